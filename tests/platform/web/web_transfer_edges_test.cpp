// What a hostile or broken server can do to a transfer, against real local servers: time
// limits, answers without end, a body that inflates past the cap, a certificate nobody
// vouches for, and a redirect that would drop the encryption.

#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/web/web_request.h"
#include "platform/web/web_request_queue.h"
#include "support/local_http_server.h"

namespace bv {
namespace {

using namespace std::chrono_literals;
using test::HttpReply;
using test::LocalHttpServer;

// A port that takes no connection: its listen queue is full and it never accepts, so a
// connect waits for an answer that does not come (the kernel drops the handshake).
class FullListenQueue {
public:
    FullListenQueue() {
        listen_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof(addr);
        bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof(addr));
        listen(listen_, 0);
        getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        for (int i = 0; i < 4; ++i) {
            const int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
            connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr));
            fillers_.push_back(fd);
        }
    }
    ~FullListenQueue() {
        for (int fd : fillers_) close(fd);
        close(listen_);
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

private:
    int listen_ = -1;
    int port_ = 0;
    std::vector<int> fillers_;
};

std::string Gzipped(const std::string& text) {
    z_stream z{};
    deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY);
    std::string out(deflateBound(&z, text.size()), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    z.avail_in = static_cast<uInt>(text.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

class WebTransferEdgesTest : public testing::Test {
protected:
    WebTransferEdgesTest() {
        options_.connectTimeout = 5s;
        options_.stallTimeout = 5s;
        options_.totalTimeout = 20s;
    }

    std::shared_ptr<WebRequest> Run(const std::string& url, const WebRequestOptions& o) {
        auto r = WebRequest::Get(url);
        r->SetOptions(o);
        r->Send(queue_);
        const auto giveUp = std::chrono::steady_clock::now() + 30s;
        while (!r->IsDone() && std::chrono::steady_clock::now() < giveUp) {
            queue_.WaitForAnswers(1, 20ms);
            queue_.Pump();
        }
        EXPECT_TRUE(r->IsDone()) << url;
        return r;
    }

    WebRequestOptions options_;
    WebRequestQueue queue_;
};

TEST_F(WebTransferEdgesTest, TimeLimitsEndTheTransferWithTheirOwnReason) {
    LocalHttpServer server;
    // Never silent for the stall limit, never below one byte a second, but endless in time.
    server.Route("/slow", HttpReply::Body(std::string(400, 's')).Trickle(50ms));
    FullListenQueue nobody;

    WebRequestOptions total = options_;
    total.totalTimeout = 700ms;
    auto slow = Run(server.Url("/slow"), total);
    EXPECT_NE(slow->Error().find("Operation timed out after"), std::string::npos) << slow->Error();

    WebRequestOptions connect = options_;
    connect.connectTimeout = 300ms;
    const auto start = std::chrono::steady_clock::now();
    auto unanswered = Run(nobody.Url(), connect);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 4s);
    // curl words it "Connection timeout after 300 ms" or "Failed to connect ... after 300 ms"
    // by the moment its timer fires; either way the connect ended it.
    EXPECT_EQ(unanswered->Error().rfind("Timeout was reached: ", 0), 0u) << unanswered->Error();
    EXPECT_NE(unanswered->Error().find("onnect"), std::string::npos) << unanswered->Error();
    for (const auto& r : {slow, unanswered}) EXPECT_TRUE(r->Bytes().empty());
}

TEST_F(WebTransferEdgesTest, AnswersWithoutEndOrThatInflateAreCut) {
    LocalHttpServer server;
    server.Route("/endless", HttpReply().Endless());
    server.Route("/headers", HttpReply().EndlessHeaders());
    // 64 MiB of zeros travel as some 64 KiB of gzip.
    const std::string bomb = Gzipped(std::string(64u << 20, '\0'));
    ASSERT_LT(bomb.size(), 200u * 1024);
    server.Route("/bomb", HttpReply::Body(bomb).Header("Content-Encoding", "gzip"));
    const std::string small = Gzipped("{\"slots\":[]}");
    server.Route("/small", HttpReply::Body(small).Header("Content-Encoding", "gzip"));

    WebRequestOptions o = options_;
    o.maxBodyBytes = 1u << 20;
    EXPECT_EQ(Run(server.Url("/endless"), o)->Error(),
              "Response body larger than the limit of 1048576 bytes");
    EXPECT_EQ(Run(server.Url("/bomb"), o)->Error(),
              "Response body larger than the limit of 1048576 bytes");
    EXPECT_EQ(Run(server.Url("/headers"), o)->Error(),
              "Response headers larger than the limit of 65536 bytes");
    // A small compressed answer arrives decoded.
    auto fine = Run(server.Url("/small"), o);
    EXPECT_EQ(fine->Error(), "");
    EXPECT_EQ(fine->Text(), "{\"slots\":[]}");
}

TEST_F(WebTransferEdgesTest, CertificatesAreCheckedAndHttpsNeverRedirectsToHttp) {
    LocalHttpServer plain;
    plain.Route("/feed.json", HttpReply::Body("plain"));
    LocalHttpServer tls(LocalHttpServer::Security::SelfSignedTls);
    tls.Route("/feed.json", HttpReply::Body("secure"));
    tls.Route("/down", HttpReply::Status(302, "Found").Header("Location", plain.Url("/feed.json")));
    tls.Route("/along", HttpReply::Status(302, "Found").Header("Location", "/feed.json"));

    // Nobody vouches for the server's certificate.
    auto untrusted = Run(tls.Url("/feed.json"), options_);
    EXPECT_EQ(untrusted->Error().rfind("SSL peer certificate or SSH remote key was not OK", 0), 0u)
        << untrusted->Error();
    EXPECT_TRUE(untrusted->Bytes().empty());

    // Trusting that certificate, the same server answers: the refusal was about trust.
    WebRequestOptions trusting = options_;
    trusting.caFile = tls.CertificateFile();
    auto trusted = Run(tls.Url("/feed.json"), trusting);
    EXPECT_EQ(trusted->Error(), "");
    EXPECT_EQ(trusted->Text(), "secure");
    EXPECT_EQ(Run(tls.Url("/along"), trusting)->Text(), "secure");

    auto downgraded = Run(tls.Url("/down"), trusting);
    EXPECT_EQ(downgraded->Error().rfind("Unsupported protocol", 0), 0u) << downgraded->Error();
    EXPECT_EQ(plain.Hits("/feed.json"), 0);
    // From http a redirect may still go to http.
    plain.Route("/hop", HttpReply::Status(302, "Found").Header("Location", "/feed.json"));
    EXPECT_EQ(Run(plain.Url("/hop"), options_)->Text(), "plain");
}

}  // namespace
}  // namespace bv
