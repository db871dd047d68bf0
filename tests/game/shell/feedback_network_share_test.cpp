// Feedback mail and links, the form post, the reachability check and the share button.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "game/shell/check_network.h"
#include "game/shell/feedback_collector.h"
#include "game/shell/service_constants.h"
#include "game/shell/share_button.h"
#include "game/shell/shell_notice.h"
#include "platform/engine/ui.h"
#include "platform/render/png_io.h"
#include "platform/render/render_system.h"
#include "platform/services/service_loop.h"
#include "platform/services/share_sheet.h"
#include "support/https_server.h"
#include "support/scene_builder.h"

namespace kestrane {
namespace {

// Swaps the application's URL opener for a recorder, so mail and page links end up as strings in
// `opened`, where the tests compare them character by character.
class FeedbackTest : public test::EngineTest {
 protected:
  void SetUp() override {
    test::EngineTest::SetUp();
    engine().application.openUrl = [this](const std::string& url) { opened.push_back(url); };
    feedback = test::object("Feedback")->AddComponent<FeedbackCollector>();
  }
  std::vector<std::string> opened;
  FeedbackCollector* feedback;
};

TEST_F(FeedbackTest, TheMailLinkEncodesSubjectAndBody) {
  const std::string start = "mailto:" + std::string(shell::kFeedbackEmail) + "?subject=Feedback&body=";
  const std::pair<const char*, const char*> cases[] = {
      {"good game", "%3Cgood%20game%3E"},
      {"", "%3C%3E"},
      {"a&b?c#d", "%3Ca%26b%3Fc%23d%3E"},  // no header field or fragment can start inside the text
      {"line one\nline two", "%3Cline%20one%0D%0Aline%20two%3E"},
      {"\u00e9t\u00e9", "%3C%C3%A9t%C3%A9%3E"},
  };
  for (auto [text, body] : cases) {
    SCOPED_TRACE(text);
    // Emptied for each case, so that the size check below proves one call opens exactly one link.
    opened.clear();
    feedback->sendTextX = text;
    feedback->OpenEmailClient();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], start + body);
  }
}

TEST_F(FeedbackTest, LinkSpacesBecomePlusOnSearchPagesAndPercent20Elsewhere) {
  // The marker inside the address selects the plus form; the second link has spaces but no marker
  // and gets %20. The rest of the address, such as "?q=", must come through unescaped.
  const std::string search = "https://" + std::string(shell::kSearchPageMarker) + "?q=kestrane ball game";
  feedback->OpenLink(search);
  feedback->OpenLink("https://kestrane.example/a page with spaces");
  feedback->OpenLink("https://kestrane.example/plain");
  EXPECT_EQ(opened, (std::vector<std::string>{"https://" + std::string(shell::kSearchPageMarker) + "?q=kestrane+ball+game",
                                              "https://kestrane.example/a%20page%20with%20spaces",
                                              "https://kestrane.example/plain"}));
}

TEST_F(FeedbackTest, ConstantsComeFromTheSettingsWhenGiven) {
  // The settings go in before the component is created, because the address is checked right after
  // AddComponent with no frame in between. The collector made in SetUp is older than these
  // settings and is not used here.
  engine().settings.services = {{"feedback", {{"email", "qa@test.example"}}},
                                {"links", {{"searchMarker", "find.example/search"}}}};
  auto* other = test::object("Other")->AddComponent<FeedbackCollector>();
  EXPECT_EQ(other->kReceiverEmailAddress, "qa@test.example");
  other->OpenLink("https://find.example/search?q=a b");
  EXPECT_EQ(opened.back(), "https://find.example/search?q=a+b");
}

// The shell against a local HTTPS server: the form post and the probe.
class OnlineTest : public test::EngineTest {
 protected:
  void SetUp() override {
    test::EngineTest::SetUp();
    serviceLoop();
    // A failed ASSERT in SetUp makes gtest skip the test body, so no test runs without a
    // certificate and a listening server. The certificate comes first, as the server is built from
    // the same folder and name.
    ASSERT_TRUE(test::makeCertificate(dir, "server"));
    server = std::make_unique<test::HttpsServer>(dir, "server");
    ASSERT_TRUE(server->ok());
    // The probe and form addresses are taken from the running server, so this block has to follow
    // its construction.
    engine().settings.services = {{"web",
                                   {{"caFile", dir.path("server.pem")},
                                    {"timeoutSeconds", 5},
                                    {"probeUrl", server->url("/probe")},
                                    {"formUrl", server->url("/forms/formResponse")},
                                    {"formField", "246813579"}}}};
  }
  // Frames until `done` holds, for at most five seconds of wall time.
  template <class F>
  bool until(F done) {
    // Wall time, not game time, limits the wait: the server answers in real time, while frames can
    // run far faster. The short sleep leaves it room to do so, and the condition is tested once
    // more at the end so that success on the last frame counts.
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done() && std::chrono::steady_clock::now() < end) {
      frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
  }
  // Declared before the server so that it is destroyed after it: members go in reverse order, and
  // the server was set up from this folder.
  test::TempContent dir;
  std::unique_ptr<test::HttpsServer> server;
};

TEST_F(OnlineTest, SendPostsTheTextInTheFormsField) {
  auto* feedback = test::object("Feedback")->AddComponent<FeedbackCollector>();
  feedback->sendTextX = "too hard & too fast";
  feedback->Send();
  feedback->sendTextX = "changed later";  // the post has the text of the moment it was sent
  // Fatal on purpose: the lines below index the first request, which does not exist if the wait
  // ran out.
  ASSERT_TRUE(until([&] { return !server->requests().empty(); }));
  // The configured field number gets the prefix "entry.", and the ampersand in the text becomes
  // %26, since a bare one would start a new form field.
  EXPECT_EQ(server->requests()[0].body, "entry.246813579=too%20hard%20%26%20too%20fast");
  EXPECT_NE(server->requests()[0].head.find("POST /forms/formResponse"), std::string::npos);
}

TEST_F(OnlineTest, SendTellsThePlayerThatItIsUnderWayAndThenHowItWent) {
  const std::pair<int, const char*> cases[] = {{200, "Thank you! Your feedback was sent."},
                                               {503, "Feedback not sent: check the connection and try again."}};
  auto* feedback = test::object("Feedback")->AddComponent<FeedbackCollector>();
  for (auto [status, told] : cases) {
    SCOPED_TRACE(status);
    server->setReply({status, "answer", 0, false});
    // Notices are counted, not just read: from a count of n, Send raises it to n + 1 with the
    // progress line and the outcome makes it n + 2. The progress line is checked before a frame
    // has run, so Send itself must post it.
    const int before = ShellNotice::current().count;
    feedback->Send();
    EXPECT_EQ(ShellNotice::current().text, "Sending your feedback...");
    ASSERT_TRUE(until([&] { return ShellNotice::current().count == before + 2; }));
    EXPECT_EQ(ShellNotice::current().text, told);
    EXPECT_TRUE(engine().log.contains(std::string("Notice: ") + told));
  }
}

TEST_F(OnlineTest, TheCheckAtStartAndOnRequestPublishTheLatestOutcome) {
  auto* net = test::object("Net")->AddComponent<CheckNetwork>();
  // 0 means no outcome yet, 2 reachable and 1 not reachable. The first check needs no call from
  // the test, only frames.
  EXPECT_EQ(net->NetAvailable, 0);
  ASSERT_TRUE(until([&] { return net->NetAvailable != 0; }));
  EXPECT_EQ(net->NetAvailable, 2);
  EXPECT_EQ(engine().log.count("Network Available"), 1u);

  // The server still answers here, but with status 503, and that counts as not available.
  server->setReply({503, "down", 0, false});  // the network goes away
  net->CheckNetworkNow();
  EXPECT_EQ(net->NetAvailable, 2);  // a check under way changes nothing yet
  ASSERT_TRUE(until([&] { return net->NetAvailable != 2; }));
  EXPECT_EQ(net->NetAvailable, 1);
  EXPECT_EQ(engine().log.count("Network NOT Available"), 1u);
}

// Puts a scripted share sheet in place of the real one. It decodes the picture during the call,
// because the next share writes to the same file and would replace it.
class ShareTest : public test::EngineTest {
 protected:
  void SetUp() override {
    test::EngineTest::SetUp();
    serviceLoop();
    // Sends the cache folder into the test's own temporary directory, so that the files there can
    // be counted and blocked.
    setenv("XDG_CACHE_HOME", cache.dir().c_str(), 1);
    engine().addSystem(&renderSystem());
    engine().settings.screenWidth = 64;
    engine().settings.screenHeight = 48;
    engine().settings.services = {{"share", {{"result", "Shared"}, {"app", "org.kestrane.mail"}}}};
    setShareSheet([this](const NativeShare& r) {
      requests.push_back({r.files(), r.subject(), r.text(), r.url()});
      Image img;
      std::string error;
      EXPECT_TRUE(readPng(r.files().at(0), img, error)) << error;
      pictures.push_back(img);
      // The answer is given from inside the sheet call, and `answer` is read at that moment, so a
      // test may change it between shares.
      r.callback()(answer, "org.kestrane.mail");
    });
    GameObject* camera = test::object("Camera", nullptr, {0, 0, -10});
    camera->tag = "MainCamera";
    cam = camera->AddComponent<Camera>();
    cam->orthographic = true;
    share = test::object("Share")->AddComponent<ShareButton>();
    share->shareMessage = "Beat my score!";
  }
  void TearDown() override {
    // The installed sheet captures this fixture, so it must be gone before the fixture is
    // destroyed.
    setShareSheet(nullptr);
    unsetenv("XDG_CACHE_HOME");
    engine().removeSystem(&renderSystem());
    test::EngineTest::TearDown();
  }
  struct Seen {
    std::vector<std::string> files;
    std::string subject, text, url;
  };
  test::TempContent cache;
  ShareResult answer = ShareResult::Shared;  // what the sheet answers
  Camera* cam;
  ShareButton* share;
  std::vector<Seen> requests;
  std::vector<Image> pictures;
};

TEST_F(ShareTest, EachShareOverwritesOnePictureOfItsOwnFrame) {
  cam->backgroundColor = {1, 0, 0, 1};
  frames(1);
  share->ClickShareButton();
  frames(1);
  // Changed only after a frame has completed the first share, so a red and then a blue picture
  // show that each share captures its own frame.
  cam->backgroundColor = {0, 0, 1, 1};
  share->ClickShareButton();
  frames(1);
  ASSERT_EQ(requests.size(), 2u);
  const std::string file = cache.path("kestrane/shared img.png");
  for (const Seen& s : requests) {
    EXPECT_EQ(s.files, std::vector<std::string>{file});
    EXPECT_EQ(s.subject, "Kestrane");
    EXPECT_EQ(s.text, "Beat my score!");
    EXPECT_EQ(s.url, shell::kShareLink);
  }
  ASSERT_EQ(pictures.size(), 2u);
  EXPECT_EQ(pictures[0].width, 64);
  EXPECT_EQ(pictures[0].height, 48);
  // Indexes 0 and 2 are the red and blue channels of the first pixel.
  EXPECT_GT(pictures[0].pixels[0], 200);  // red, then blue
  EXPECT_GT(pictures[1].pixels[2], 200);
  EXPECT_LT(pictures[1].pixels[0], 50);
  // Counts the entries in the folder: one after two shares means the second picture replaced the
  // first.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(cache.path("kestrane")), {}), 1);
  EXPECT_EQ(engine().log.count("Share result: Shared, selected app: org.kestrane.mail"), 2u);
}

TEST_F(ShareTest, AnUnwritableCacheSharesNothing) {
  // A plain file takes the name of the folder, so the picture cannot be written below it. The
  // sheet must then not open at all, and the player gets a notice.
  cache.write("kestrane", "a file where the folder should be");
  share->ClickShareButton();
  frames(1);
  EXPECT_TRUE(requests.empty());
  EXPECT_TRUE(engine().log.contains("Could not write the screenshot"));
  EXPECT_EQ(ShellNotice::current().text, "Could not share: the picture could not be saved.");
}

TEST_F(ShareTest, ThePlayerIsToldWhatTheSheetAnswered) {
  const std::pair<ShareResult, const char*> cases[] = {{ShareResult::Shared, "Shared. Thank you!"},
                                                       {ShareResult::NotShared, "Sharing cancelled."},
                                                       {ShareResult::Unknown, "The share sheet closed."}};
  for (auto [result, told] : cases) {
    SCOPED_TRACE(told);
    answer = result;
    const int before = ShellNotice::current().count;
    share->ClickShareButton();
    frames(1);
    // One notice per share, unlike feedback, which also announces that it is under way.
    EXPECT_EQ(ShellNotice::current().count, before + 1);
    EXPECT_EQ(ShellNotice::current().text, told);
    EXPECT_TRUE(ShellNotice::current().up(engine().time.time));
  }
}

}  // namespace
}  // namespace kestrane
