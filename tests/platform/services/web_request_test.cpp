// Web requests against a local HTTPS server with a certificate made for the test: answers,
// failures of every kind, the hard time limit, and frames that keep going while a request hangs.
#include <gtest/gtest.h>

#include <chrono>

#include "platform/services/service_loop.h"
#include "platform/services/web_request.h"
#include "support/https_server.h"
#include "support/scene_builder.h"

namespace kestrane {
namespace {

using Clock = std::chrono::steady_clock;

class WebTest : public test::EngineTest {
 protected:
  void SetUp() override {
    test::EngineTest::SetUp();
    serviceLoop();
    ASSERT_TRUE(test::makeCertificate(dir, "trusted"));
    ASSERT_TRUE(test::makeCertificate(dir, "stranger"));
    server = std::make_unique<test::HttpsServer>(dir, "trusted");
    ASSERT_TRUE(server->ok());
    settings(5);
  }
  void settings(double timeout, const std::string& ca = "trusted") {
    engine().settings.services = {{"web", {{"timeoutSeconds", timeout}, {"caFile", dir.path(ca + ".pem")}}}};
  }
  // Frames until the request is done, for at most `seconds` of wall time.
  bool finish(const std::shared_ptr<WebRequest>& r, double seconds = 10) {
    auto end = Clock::now() + std::chrono::duration<double>(seconds);
    while (!r->isDone && Clock::now() < end) {
      frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return r->isDone;
  }
  test::TempContent dir;
  std::unique_ptr<test::HttpsServer> server;
};

TEST_F(WebTest, AGetAndAFormPostReachTheServer) {
  server->setReply({200, "hello", 0, false});
  auto get = Web::Get(server->url("/probe"));
  ASSERT_TRUE(finish(get));
  EXPECT_EQ(get->error, "");
  EXPECT_EQ(get->responseCode, 200);
  EXPECT_EQ(get->text, "hello");

  WWWForm form;
  form.AddField("entry.123456789", "a&b=c d\u00e9\n");
  auto post = Web::Post(server->url("/formResponse"), form);
  ASSERT_TRUE(finish(post));
  EXPECT_EQ(post->error, "");
  auto requests = server->requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].head.rfind("GET /probe HTTP/1.1", 0), 0u) << requests[0].head;
  EXPECT_EQ(requests[1].head.rfind("POST /formResponse HTTP/1.1", 0), 0u) << requests[1].head;
  EXPECT_NE(requests[1].head.find("Content-Type: application/x-www-form-urlencoded"), std::string::npos);
  EXPECT_EQ(requests[1].body, "entry.123456789=a%26b%3Dc%20d%C3%A9%0A");
}

TEST_F(WebTest, EveryKindOfFailureEndsTheRequestWithAnError) {
  // An error status.
  server->setReply({500, "broken", 0, false});
  auto r500 = Web::Get(server->url());
  ASSERT_TRUE(finish(r500));
  EXPECT_EQ(r500->responseCode, 500);
  EXPECT_NE(r500->error, "");

  // A certificate nobody vouches for.
  settings(5, "stranger");
  auto wrongCert = Web::Get(server->url());
  ASSERT_TRUE(finish(wrongCert));
  EXPECT_NE(wrongCert->error, "");
  EXPECT_EQ(wrongCert->responseCode, 0);

  // Nobody listening on the port.
  settings(5);
  const std::string closed = server->url();
  server.reset();
  auto refused = Web::Get(closed);
  ASSERT_TRUE(finish(refused));
  EXPECT_NE(refused->error, "");
}

TEST_F(WebTest, ASlowAnswerWithinTheLimitArrivesAndAHangingOneIsCutOff) {
  server->setReply({200, "late", 300, false});
  auto slow = Web::Get(server->url());
  ASSERT_TRUE(finish(slow));
  EXPECT_EQ(slow->error, "");
  EXPECT_EQ(slow->text, "late");

  settings(0.5);
  server->setReply({200, "", 0, true});
  const auto started = Clock::now();
  auto hung = Web::Get(server->url());
  ASSERT_TRUE(finish(hung, 5));
  EXPECT_NE(hung->error, "");
  EXPECT_LT(std::chrono::duration<double>(Clock::now() - started).count(), 4.0);
}

// In the play window (answers not paced by game time) no frame waits for the network.
TEST_F(WebTest, FramesKeepGoingWhileARequestHangs) {
  serviceLoop().setPacedByGameTime(false);
  server->setReply({200, "", 0, true});
  auto hung = Web::Get(server->url());
  const auto started = Clock::now();
  frames(120);
  const double wall = std::chrono::duration<double>(Clock::now() - started).count();
  EXPECT_FALSE(hung->isDone);
  EXPECT_EQ(engine().time.frameCount, 120);
  // Two seconds of game went by in a small part of the five-second limit the request has.
  EXPECT_LT(wall, 2.5);
  serviceLoop().setPacedByGameTime(true);
}

// Paced by game time (a headless run), an answer lands in the frame after its request however
// long the network takes, so that a seeded run repeats; one that never comes in its time limit
// lands as an error in that same frame.
TEST_F(WebTest, PacedAnswersLandInTheFrameAfterTheRequest) {
  for (int delayMs : {0, 150, 400}) {
    SCOPED_TRACE(delayMs);
    server->setReply({200, "late", delayMs, false});
    frames(1);
    const int64_t asked = engine().time.frameCount;
    auto r = Web::Get(server->url());
    frames(1);
    EXPECT_TRUE(r->isDone);
    EXPECT_EQ(r->text, "late");
    EXPECT_EQ(engine().time.frameCount, asked + 1);
  }
  // A limit past what a request could use holds at an hour.
  settings(1e300);
  server->setReply({200, "far", 0, false});
  auto far = Web::Get(server->url());
  frames(1);
  EXPECT_EQ(far->text, "far");

  settings(0.3);
  server->setReply({200, "", 0, true});
  auto hung = Web::Get(server->url());
  frames(1);
  EXPECT_TRUE(hung->isDone);
  EXPECT_NE(hung->error, "");
}

TEST(PercentEncoding, KeepsOnlyUnreservedCharacters) {
  EXPECT_EQ(percentEncode("Az09-._~"), "Az09-._~");
  EXPECT_EQ(percentEncode("a b&c?d#e\r\n<>"), "a%20b%26c%3Fd%23e%0D%0A%3C%3E");
  EXPECT_EQ(percentEncode("\u044f"), "%D1%8F");
}

}  // namespace
}  // namespace kestrane
