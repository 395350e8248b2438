#include "platform/web/web_request_system.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/render/texture.h"
#include "platform/time/time.h"
#include "support/engine_fixture.h"
#include "support/local_http_server.h"

namespace bv::test {
namespace {

using namespace std::chrono_literals;

class Fetcher : public Behaviour {
public:
    Routine Fetch(std::shared_ptr<WebRequest> request) {
        request->OnComplete([this](WebRequest&) { log.push_back("callback"); });
        log.push_back("sent");
        co_await request;
        log.push_back("resumed:" + request->Text() + "@" + std::to_string(Time::FrameCount()));
    }
    std::vector<std::string> log;
};

class WebRequestSystemTest : public EngineTest {
protected:
    WebRequestQueue& Web() { return engine_->GetSystem<WebRequestSystem>()->Queue(); }

    LocalHttpServer server_;
};

TEST_F(WebRequestSystemTest, RoutineResumesInTheFrameThatHandsTheAnswerOver) {
    ASSERT_TRUE(engine_->GetSystem<WebRequestSystem>());
    EXPECT_EQ(&WebRequestQueue::Current(), &Web());
    server_.Route("/ad/1.json", HttpReply::Body("{}"));
    auto* fetcher = GameObject::Create("IAS")->AddComponent<Fetcher>();
    Frames(1);

    // Not sent by the caller: awaiting sends it.
    auto request = WebRequest::Get(server_.Url("/ad/1.json"));
    fetcher->StartRoutine(fetcher->Fetch(request));
    EXPECT_TRUE(request->IsSent());
    EXPECT_EQ(fetcher->log, std::vector<std::string>{"sent"});
    ASSERT_TRUE(Web().WaitForAnswers(1, 10s));
    EXPECT_EQ(fetcher->log.size(), 1u);  // arrived, but no frame has handed it over yet

    Frames(1);
    EXPECT_EQ(fetcher->log, (std::vector<std::string>{"sent", "callback", "resumed:{}@2"}));

    // Awaiting a request that is done already goes straight on.
    fetcher->log.clear();
    fetcher->StartRoutine(fetcher->Fetch(request));
    EXPECT_EQ(fetcher->log, (std::vector<std::string>{"sent", "resumed:{}@2"}));
}

class BannerLoader : public Behaviour {
public:
    void Start() override {
        banner_ = WebRequest::GetTexture(url);
        banner_->OnComplete([this](WebRequest& r) { texture = r.Texture(); });
        banner_->Send();
        StartRoutine(WaitForFeed());
    }
    Routine WaitForFeed() {
        auto feed = WebRequest::Get(url);
        co_await feed;
        texture = nullptr;  // must never run once the loader is gone
    }
    std::string url;
    std::shared_ptr<Texture> texture;

private:
    std::shared_ptr<WebRequest> banner_;
};

TEST_F(WebRequestSystemTest, DestroyingTheOwnerAbortsItsRequests) {
    server_.Route("/silent", HttpReply().Silent());
    auto* object = GameObject::Create("Banner");
    auto* loader = object->AddComponent<BannerLoader>();
    loader->url = server_.Url("/silent");
    Frames(1);
    EXPECT_EQ(Web().Pending(), 2u);

    GameObject::Destroy(object);
    Frames(1);
    EXPECT_EQ(Web().Pending(), 0u);
    // Both transfers are given up at once, not when their limits run out; the answers to
    // the aborts find nobody at the next hand-over.
    ASSERT_TRUE(Web().WaitForAnswers(2, 10s));
    Frames(1);
}

TEST_F(WebRequestSystemTest, EngineEndAbortsTransfersAndRestoresTheQueue) {
    server_.Route("/silent", HttpReply().Silent());
    bool called = false;
    auto stuck = WebRequest::Get(server_.Url("/silent"));
    stuck->OnComplete([&](WebRequest&) { called = true; });
    stuck->Send();
    EXPECT_EQ(Web().Pending(), 1u);
    // Joins the worker with the transfer still open; a hang here fails by timeout.
    engine_.reset();
    // No engine, no engine queue: nothing may send into the one that is gone.
    EXPECT_EQ(WebRequestQueue::CurrentOrNull(), nullptr);
    EXPECT_TRUE(stuck->IsDone());
    EXPECT_EQ(stuck->Error(), "Request aborted");
    EXPECT_FALSE(called);
}

}  // namespace
}  // namespace bv::test
