/*
 * Runs web requests against a local HTTP server and a temporary folder and checks how they end. A
 * request is sent into a queue whose worker carries out the transfer; the answer waits there until
 * Pump() on the calling thread publishes it and runs the callback. Tests that care about this gap
 * call WaitForAnswers() and Pump() themselves, the others use Run(), which does both until the
 * request is done. Options have to be set before sending. The tests also pin down what happens to
 * aborted, dropped and left-over requests.
 */
#include "platform/web/web_request.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>
#include <stdexcept>
#include <thread>
#include <tuple>

#include "platform/core/log.h"
#include "platform/render/texture.h"
#include "platform/web/web_address.h"
#include "platform/web/web_request_queue.h"
#include "support/local_http_server.h"
#include "support/temp_dir.h"

namespace bv {
namespace {

using namespace std::chrono_literals;
using test::HttpReply;

// Compared byte for byte as text, and also used as a body that is no image.
constexpr const char* kFeed = R"({"slots":[{"slotid":"11","adurl":"a","imgurl":"b"}]})";

// Six pixels of four bytes each, all different, so swapped channels, rows or columns would show
// after decoding. Pixel 5, for example, is 200, 105, 255, 105. The last byte is never 255, so lost
// transparency shows as well.
Bitmap Checker() {
    Bitmap image;
    image.width = 3;
    image.height = 2;
    for (int i = 0; i < 6; ++i) {
        image.pixels.insert(image.pixels.end(), {uint8_t(40 * i), uint8_t(255 - 30 * i),
                                                 uint8_t(i % 2 ? 255 : 0), uint8_t(100 + i)});
    }
    return image;
}

void WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // file can be read right after the call.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

// A port on which nothing listens: bound once to learn a free number, then released.
int ClosedPort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    // The zeroed address leaves the port at 0, which asks the system to pick a free one.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof(addr);
    bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr));
    // Reads back the port the system chose; it is in network byte order until ntohs converts it.
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    close(fd);
    return ntohs(addr.sin_port);
}

class WebRequestTest : public testing::Test {
protected:
    WebRequestTest() {
        // Generous for a loaded machine, short enough that a hang shows quickly.
        options_.connectTimeout = 5s;
        options_.stallTimeout = 5s;
        options_.totalTimeout = 10s;
        // The folder these tests own; file addresses are read only inside it.
        options_.fileRoot = dir_.Path();
        // Applies to requests that bring no options of their own. Tests that need other limits
        // copy options_ and change the copy.
        queue_.SetDefaultOptions(options_);

        server_.Route("/feed.json", HttpReply::Body(kFeed));
        png_ = EncodePngBytes(Checker());
        server_.Route("/banner.png", HttpReply::Body(std::string(png_.begin(), png_.end())));
    }

    // Steps frames until the request is published (or a generous limit passes).
    void PumpUntilDone(const std::shared_ptr<WebRequest>& request) {
        // Longer than the 10 s total limit of the default options, so such a request ends by its
        // own limit before this one.
        const auto giveUp = std::chrono::steady_clock::now() + 20s;
        while (!request->IsDone() && std::chrono::steady_clock::now() < giveUp) {
            // Waits in short slices because the answer that arrives may belong to another request;
            // the loop pumps and looks again.
            queue_.WaitForAnswers(1, 20ms);
            queue_.Pump();
        }
        // A fatal check here only leaves this helper, not the test that called it.
        ASSERT_TRUE(request->IsDone()) << request->Url();
    }

    // A request to a server that never answers, with limits far beyond the test's length.
    std::shared_ptr<WebRequest> SendHanging() {
        server_.Route("/silent", HttpReply().Silent());
        // Limits of 60 s mean that an end seen within a test comes from an abort or a shutdown and
        // not from a timeout.
        WebRequestOptions o = options_;
        o.stallTimeout = 60s;
        o.totalTimeout = 60s;
        auto request = WebRequest::Get(server_.Url("/silent"));
        request->SetOptions(o);
        request->Send(queue_);
        return request;
    }

    // Sends into the fixture's queue explicitly, so no engine is needed. Returns the same request,
    // which lets a caller create, run and keep it in one expression.
    std::shared_ptr<WebRequest> Run(std::shared_ptr<WebRequest> request) {
        request->Send(queue_);
        PumpUntilDone(request);
        return request;
    }

    test::LocalHttpServer server_;
    test::TempDir dir_;
    WebRequestOptions options_;
    // Declared after the server and the folder, so it is destroyed before them and its transfers
    // end while both still exist.
    WebRequestQueue queue_;
    std::vector<uint8_t> png_;
};

TEST_F(WebRequestTest, AnswerIsPublishedOnlyAtThePumpOnTheMainThread) {
    int calls = 0;
    std::thread::id callbackThread;
    auto feed = WebRequest::Get(server_.Url("/feed.json"));
    feed->OnComplete([&](WebRequest& r) {
        ++calls;
        // Recorded here and compared after the pump, to show that the callback ran on the pumping
        // thread and not on the worker.
        callbackThread = std::this_thread::get_id();
        EXPECT_TRUE(r.IsDone());
    });
    feed->Send(queue_);

    ASSERT_TRUE(queue_.WaitForAnswers(1, 10s));
    // The answer has arrived, but nothing of it may be visible before the pump: neither the state
    // nor the bytes nor the callback.
    EXPECT_FALSE(feed->IsDone());
    EXPECT_TRUE(feed->Bytes().empty());
    EXPECT_EQ(calls, 0);

    EXPECT_EQ(queue_.Pump(), 1u);
    EXPECT_TRUE(feed->IsDone());
    EXPECT_TRUE(feed->Ok());
    EXPECT_EQ(feed->Error(), "");
    EXPECT_EQ(feed->ResponseCode(), 200);
    EXPECT_EQ(feed->Text(), kFeed);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(callbackThread, std::this_thread::get_id());

    // An answer is handed over once; a second pump finds nothing and does not repeat the callback.
    EXPECT_EQ(queue_.Pump(), 0u);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(queue_.Pending(), 0u);
}

TEST_F(WebRequestTest, TextureIsDecodedFromNetworkAndFile) {
    const Bitmap expected = Checker();
    // The game appends its own cache path to "file:///" unescaped; FileUrl escapes.
    const auto plain = dir_.Path() / "racer_42.png";
    // A space, a percent sign, a hash and a question mark would each change the meaning of an
    // address if left unescaped.
    const auto odd = dir_.Path() / "50% off #1?.png";
    WriteFile(plain, png_);
    WriteFile(odd, png_);

    for (const std::string& url :
         {server_.Url("/banner.png"), "file://" + plain.string(), FileUrl(odd)}) {
        SCOPED_TRACE(url);
        auto r = Run(WebRequest::GetTexture(url));
        ASSERT_EQ(r->Error(), "");
        // A texture request keeps the encoded bytes beside the decoded pixels.
        EXPECT_EQ(r->Bytes(), png_);
        ASSERT_TRUE(r->Texture());
        EXPECT_EQ(r->Texture()->Width(), expected.width);
        EXPECT_EQ(r->Texture()->Height(), expected.height);
        EXPECT_EQ(r->Texture()->Pixels(), expected.pixels);
    }
    // A data request keeps the bytes and makes no texture of them.
    EXPECT_FALSE(Run(WebRequest::Get(server_.Url("/banner.png")))->Texture());
}

TEST_F(WebRequestTest, FailuresEndWithAClearError) {
    server_.Route("/boom", HttpReply::Status(500, "Internal Server Error"));
    server_.Route("/to-file",
                  HttpReply::Status(302, "Found").Header("Location", "file:///etc/hostname"));
    // Redirects to itself, so only the redirect limit can end it.
    server_.Route("/loop", HttpReply::Status(302, "Found").Header("Location", "/loop"));
    const std::string dir = dir_.Path().string();
    std::filesystem::create_directory(dir_.Path() / "sub");
    // A link inside the folder to a file outside it, and a way out through "..".
    std::filesystem::create_symlink("/etc/hostname", dir_.Path() / "link.png");
    // With a folder /tmp/abc this leads to /tmp/abc-not/x.png, whose text still begins with the
    // folder's path. A plain comparison of string starts would let it through, so the check has to
    // work on whole path parts after resolving the dots.
    const std::string up =
        "file://" + dir + "/sub/../../" + dir_.Path().filename().string() + "-not/x.png";
    const std::string closed = "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/";
    const auto at = [&](std::string path) { return server_.Url(path); };

    // Fields in order: trace name, address, start of the expected error, response code, request
    // kind, and whether the folder for file addresses is set.
    const std::vector<
        std::tuple<const char*, std::string, std::string, long, WebRequest::Kind, bool>>
        cases = {
            {"404", at("/missing"), "HTTP/1.1 404 Not Found", 404, WebRequest::Kind::Data, true},
            {"500", at("/boom"), "HTTP/1.1 500 Internal Server Error", 500, WebRequest::Kind::Data,
             true},
            {"missing file", "file://" + dir + "/absent.png",
             "Cannot open file: " + dir + "/absent.png (No such file", 0, WebRequest::Kind::Texture,
             true},
            {"folder", "file://" + dir + "/sub", "Not a regular file: " + dir + "/sub", 0,
             WebRequest::Kind::Data, true},
            {"outside the folder", "file:///etc/hostname",
             "File address outside the folder of this request: /etc/hostname", 0,
             WebRequest::Kind::Data, true},
            {"the folder itself", "file://" + dir, "File address outside the folder", 0,
             WebRequest::Kind::Data, true},
            {"out by ..", up, "File address outside the folder", 0, WebRequest::Kind::Data, true},
            {"out by a link", "file://" + dir + "/link.png", "File address outside the folder", 0,
             WebRequest::Kind::Data, true},
            {"ftp", "ftp://127.0.0.1/x", "Unsupported web address scheme: ftp", 0,
             WebRequest::Kind::Data, true},
            {"javascript", "javascript:alert(1)", "Unsupported web address scheme: javascript", 0,
             WebRequest::Kind::Data, true},
            {"empty", "", "Empty web address", 0, WebRequest::Kind::Data, true},
            {"no scheme", "banner.png", "Web address has no scheme: banner.png", 0,
             WebRequest::Kind::Data, true},
            {"remote file", "file://example.com/etc/passwd", "File address names another host", 0,
             WebRequest::Kind::Data, true},
            {"file refused", "file:///etc/hostname", "File addresses are not allowed", 0,
             WebRequest::Kind::Data, false},
            {"redirect to file", at("/to-file"), "Unsupported protocol", 302,
             WebRequest::Kind::Data, true},
            {"redirect loop", at("/loop"), "Number of redirects hit maximum amount", 302,
             WebRequest::Kind::Data, true},
            {"not an image", at("/feed.json"), "Image decode failed", 200,
             WebRequest::Kind::Texture, true},
            {"refused", closed, "Couldn't connect to server", 0, WebRequest::Kind::Data, true},
        };
    for (const auto& [name, url, error, code, kind, withFolder] : cases) {
        SCOPED_TRACE(name);
        auto r =
            kind == WebRequest::Kind::Texture ? WebRequest::GetTexture(url) : WebRequest::Get(url);
        WebRequestOptions o = options_;
        // With no folder set, file addresses are refused altogether, before the question of inside
        // or outside comes up.
        if (!withFolder) o.fileRoot.clear();
        r->SetOptions(o);
        Run(r);
        EXPECT_FALSE(r->Ok());
        // Only the start is compared, because what follows may hold system texts or paths that
        // differ between machines.
        EXPECT_EQ(r->Error().substr(0, error.size()), error) << r->Error();
        // The code is 0 when no HTTP answer came. It stays 302 when a redirect was not followed
        // and 200 when the transfer worked but the image did not decode.
        EXPECT_EQ(r->ResponseCode(), code);
        EXPECT_FALSE(r->Texture());
    }
    // The first request plus one for each redirect that was followed.
    EXPECT_EQ(server_.Hits("/loop"), options_.maxRedirects + 1);
}

TEST_F(WebRequestTest, ErrorStatusKeepsTheBody) {
    auto r = Run(WebRequest::Get(server_.Url("/missing")));
    // An error status makes the request fail, yet the body the server sent with it can still be
    // read.
    EXPECT_EQ(r->Text(), "no route /missing");
}

TEST_F(WebRequestTest, StalledServerIsAbortedAtTheStallLimit) {
    server_.Route("/silent", HttpReply().Silent());
    server_.Route("/half", HttpReply::Body(std::string(1000, 'x')).StallAfter(10));
    WebRequestOptions o = options_;
    // 300 ms against 30 s in total, so the two limits cannot be confused.
    o.stallTimeout = 300ms;
    o.totalTimeout = 30s;
    for (const char* path : {"/silent", "/half"}) {
        SCOPED_TRACE(path);
        auto r = WebRequest::Get(server_.Url(path));
        r->SetOptions(o);
        Run(r);
        // The stall text, not the total timeout's, shows which limit ended it.
        EXPECT_EQ(r->Error(), "Transfer stalled: no data for 300 ms");
        // The second server sends part of the body before it stops; those bytes must not be handed
        // out as if they were an answer.
        EXPECT_TRUE(r->Bytes().empty());
    }
}

TEST_F(WebRequestTest, TrickleBelowTheLowSpeedLimitIsAborted) {
    // A byte every 100 ms never goes silent for the 1 s stall limit, but stays far below
    // 500 bytes per second.
    server_.Route("/trickle", HttpReply::Body(std::string(200, 't')).Trickle(100ms));
    WebRequestOptions o = options_;
    o.stallTimeout = 1s;
    o.lowSpeedBytesPerSecond = 500;
    o.totalTimeout = 30s;
    auto r = WebRequest::Get(server_.Url("/trickle"));
    r->SetOptions(o);
    const auto start = std::chrono::steady_clock::now();
    Run(r);
    // The whole body would take 200 * 100 ms = 20 s, so ending within 15 s proves that the
    // transfer was cut off and neither completed nor ran into the 30 s limit.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 15s);
    EXPECT_EQ(r->Error().substr(0, 20), "Timeout was reached:") << r->Error();
    EXPECT_NE(r->Error().find("too slow"), std::string::npos) << r->Error();
    EXPECT_TRUE(r->Bytes().empty());
}

TEST_F(WebRequestTest, StalledTransferHoldsNobodyBackAndShutdownAbortsIt) {
    auto stuck = SendHanging();
    auto feed = Run(WebRequest::Get(server_.Url("/feed.json")));
    EXPECT_TRUE(feed->Ok());
    // The hanging request was sent first, so the feed's success shows that transfers do not wait
    // in line behind each other.
    EXPECT_FALSE(stuck->IsDone());

    queue_.Shutdown();
    // Shutdown ends the transfer but publishes nothing; the request changes only at the next pump,
    // as with any answer.
    EXPECT_FALSE(stuck->IsDone());
    queue_.Pump();
    EXPECT_EQ(stuck->Error(), "Request aborted");

    auto late = WebRequest::Get(server_.Url("/feed.json"));
    // Sending after the shutdown still gives the request an end with an error, so its owner is not
    // left waiting.
    late->Send(queue_);
    queue_.Pump();
    EXPECT_EQ(late->Error(), "Web requests are shut down");
}

TEST_F(WebRequestTest, DroppedRequestIsAbortedWithoutItsCallback) {
    bool called = false;
    {
        auto dropped = SendHanging();
        dropped->OnComplete([&](WebRequest&) { called = true; });
    }
    // The queue does not keep a request alive: when the last owner lets go, it no longer counts as
    // pending.
    EXPECT_EQ(queue_.Pending(), 0u);
    // The worker gives the transfer up now, not when its 60 s limits run out.
    ASSERT_TRUE(queue_.WaitForAnswers(1, 10s));
    // The aborted transfer does deliver an answer, but with the request gone there is nobody to
    // publish it to, so it is not counted.
    EXPECT_EQ(queue_.Pump(), 0u);
    EXPECT_FALSE(called);

    // Also when the answer had already arrived.
    {
        auto dropped = WebRequest::Get(server_.Url("/feed.json"));
        dropped->OnComplete([&](WebRequest&) { called = true; });
        dropped->Send(queue_);
        // Waits inside the block, so the answer is already in the queue when the request is
        // dropped.
        ASSERT_TRUE(queue_.WaitForAnswers(1, 10s));
    }
    EXPECT_EQ(queue_.Pump(), 0u);
    EXPECT_FALSE(called);
}

TEST_F(WebRequestTest, QueueEndFinishesWhatIsLeftWithoutCallbacks) {
    server_.Route("/silent", HttpReply().Silent());
    bool called = false;
    std::shared_ptr<WebRequest> stuck;
    std::shared_ptr<WebRequest> arrived;
    std::weak_ptr<WebRequest> selfHeld;
    {
        // A queue of its own, so that its destructor can be tested while the requests outlive it.
        WebRequestQueue queue;
        queue.SetDefaultOptions(options_);
        arrived = WebRequest::Get(server_.Url("/feed.json"));
        arrived->OnComplete([&](WebRequest&) { called = true; });
        arrived->Send(queue);
        // Makes sure this answer is waiting unpumped when the queue ends. It is then discarded,
        // and the request reports an abort with no bytes.
        ASSERT_TRUE(queue.WaitForAnswers(1, 10s));
        stuck = WebRequest::Get(server_.Url("/silent"));
        stuck->OnComplete([&](WebRequest&) { called = true; });
        stuck->Send(queue);
        // Held only by its own callback: must still be freed (the sanitizer build sees it).
        auto cycle = WebRequest::Get(server_.Url("/silent"));
        // The request owns the callback and the callback owns the request, so the count cannot
        // reach zero by itself. The queue's end has to drop the callback to break the circle.
        cycle->OnComplete([&called, keep = cycle](WebRequest&) { called = true; });
        cycle->Send(queue);
        selfHeld = cycle;
    }
    EXPECT_FALSE(called);
    // The weak pointer keeps nothing alive, so it shows whether the request was really freed.
    EXPECT_TRUE(selfHeld.expired());
    for (const auto& r : {stuck, arrived}) {
        EXPECT_TRUE(r->IsDone());
        EXPECT_EQ(r->Error(), "Request aborted");
        EXPECT_TRUE(r->Bytes().empty());
    }
    stuck->Abort();  // harmless once the queue is gone
}

TEST_F(WebRequestTest, AbortWinsOverAnAnswer) {
    auto stuck = SendHanging();
    stuck->Abort();
    // The abort is not published by Abort() itself; it comes through the queue like an answer and
    // needs a pump.
    PumpUntilDone(stuck);
    EXPECT_EQ(stuck->Error(), "Request aborted");

    // Arrived but not yet handed over: the game asked to stop, so it sees the abort.
    auto feed = WebRequest::Get(server_.Url("/feed.json"));
    feed->Send(queue_);
    ASSERT_TRUE(queue_.WaitForAnswers(1, 10s));
    feed->Abort();
    queue_.Pump();
    EXPECT_EQ(feed->Error(), "Request aborted");
    EXPECT_TRUE(feed->Bytes().empty());
}

TEST_F(WebRequestTest, OversizedBodyIsAborted) {
    const std::string big(64 * 1024, 'b');
    server_.Route("/big", HttpReply::Body(big));
    server_.Route("/big-unsized", HttpReply::Body(big).Unsized());
    const auto file = dir_.Path() / "big.png";
    WriteFile(file, std::vector<uint8_t>(big.begin(), big.end()));
    WebRequestOptions o = options_;
    // 16 * 1024 = 16384 bytes, the number the error texts below repeat; the bodies are four times
    // as large.
    o.maxBodyBytes = 16 * 1024;

    const std::vector<std::pair<std::string, std::string>> cases = {
        {server_.Url("/big"), "Response body larger than the limit of 16384 bytes"},
        {server_.Url("/big-unsized"), "Response body larger than the limit of 16384 bytes"},
        {FileUrl(file), "File larger than the limit of 16384 bytes"},
    };
    for (const auto& [url, error] : cases) {
        SCOPED_TRACE(url);
        auto r = WebRequest::Get(url);
        r->SetOptions(o);
        Run(r);
        EXPECT_EQ(r->Error(), error);
        // What was read before the limit struck is dropped, so nobody works on a body that was cut
        // off.
        EXPECT_TRUE(r->Bytes().empty());
    }
    // Exactly at the limit is still fine.
    server_.Route("/edge", HttpReply::Body(std::string(16 * 1024, 'e')).Unsized());
    auto edge = WebRequest::Get(server_.Url("/edge"));
    edge->SetOptions(o);
    Run(edge);
    EXPECT_EQ(edge->Error(), "");
    // The limit counts as allowed: 16384 bytes pass, and only a larger body is refused.
    EXPECT_EQ(edge->Bytes().size(), 16u * 1024);
}

TEST_F(WebRequestTest, CallbackMaySendTheNextRequest) {
    std::shared_ptr<WebRequest> second;
    auto first = WebRequest::Get(server_.Url("/feed.json"));
    first->OnComplete([&](WebRequest&) {
        // Stored outside the callback, because a request held only by a local variable would be
        // dropped and aborted when the callback returns.
        second = WebRequest::GetTexture(server_.Url("/banner.png"));
        second->Send(queue_);
    });
    Run(first);
    ASSERT_TRUE(second);
    // Run() stops pumping once the first request is done, so the one sent during that pump has not
    // been published yet.
    EXPECT_FALSE(second->IsDone());
    PumpUntilDone(second);
    ASSERT_TRUE(second->Texture());
    EXPECT_EQ(second->Texture()->Width(), 3);
}

TEST_F(WebRequestTest, ThrowingCallbackIsLoggedAndThePumpGoesOn) {
    LogCapture log;
    auto bad = WebRequest::Get(server_.Url("/feed.json"));
    bad->OnComplete([](WebRequest&) { throw std::runtime_error("parse failed"); });
    bool goodRan = false;
    auto good = WebRequest::Get(server_.Url("/feed.json"));
    good->OnComplete([&](WebRequest&) { goodRan = true; });
    bad->Send(queue_);
    good->Send(queue_);
    // Both answers have to be there before the pump, so that a single call handles the throwing
    // callback and the other one together.
    ASSERT_TRUE(queue_.WaitForAnswers(2, 10s));
    // The request whose callback threw still counts as published; the exception goes to the log
    // and does not leave Pump().
    EXPECT_EQ(queue_.Pump(), 2u);
    EXPECT_TRUE(goodRan);
    EXPECT_TRUE(log.Has("Web request callback failed: parse failed"));
}

}  // namespace
}  // namespace bv
