// The advertising manager's state codes, against a scripted client (for the order of calls)
// and against the local stand-in (readiness, show time and result on game time).
#include <gtest/gtest.h>

#include "game/shell/ad_manager.h"
#include "platform/services/local_ad_client.h"
#include "platform/services/service_loop.h"
#include "support/scene_builder.h"

namespace kestrane {
namespace {

// Ready when told; a show may finish while it is still being asked for.
class ScriptedAds : public AdClient {
 public:
  bool ready = false;
  int finishDuringShow = -1;  // the result to announce from inside Show
  std::vector<std::string> calls;
  std::vector<AdListener*> listeners;
  void AddListener(AdListener* l) override {
    calls.push_back("listen");
    listeners.push_back(l);
  }
  void RemoveListener(AdListener* l) override {
    calls.push_back("leave");
    std::erase(listeners, l);
  }
  void Initialize(const std::string& id, bool test) override {
    calls.push_back("init " + id + (test ? " test" : ""));
  }
  bool IsReady() override { return ready; }
  bool IsReady(const std::string&) override { return ready; }
  void Show() override { Show("video"); }
  void Show(const std::string& p) override {
    calls.push_back("show " + p);
    if (finishDuringShow >= 0)
      for (AdListener* l : listeners) l->OnAdFinished(p, finishDuringShow);
  }
};

class AdManagerTest : public test::EngineTest {
 protected:
  void SetUp() override {
    test::EngineTest::SetUp();
    serviceLoop();
    setAdClient(&ads);
    ads_ = test::object("Ads")->AddComponent<AdManager>();
    frames(1);
  }
  void TearDown() override {
    setAdClient(nullptr);
    test::EngineTest::TearDown();
  }
  ScriptedAds ads;
  AdManager* ads_;
};

TEST_F(AdManagerTest, ListensAndInitialisesBeforeTheFirstFrameAndLeavesWhenDestroyed) {
  ASSERT_EQ(ads.calls.size(), 2u);
  EXPECT_EQ(ads.calls[0], "listen");
  EXPECT_EQ(ads.calls[1], "init " + ads_->gameId);
  EXPECT_EQ(ads_->gameId.size(), 7u);
  engine().destroy(&ads_->gameObject());
  frames(1);
  EXPECT_EQ(ads.calls.back(), "leave");
  EXPECT_TRUE(ads.listeners.empty());
}

TEST_F(AdManagerTest, NotReadyIsStateFiveWithItsLineAndNoShow) {
  ads_->ShowRewardedVideo();
  EXPECT_EQ(ads_->state, 5);
  EXPECT_TRUE(engine().log.contains("Rewarded video is not ready at the moment! Please try again later!"));
  ads_->ShowInterstitialAd();
  EXPECT_EQ(ads_->state, 5);
  EXPECT_TRUE(engine().log.contains("Interstitial ad not ready at the moment! Please try again later!"));
  EXPECT_EQ(ads.calls.size(), 2u);  // listen, init: no show
}

TEST_F(AdManagerTest, TheFinishResultSetsTheStateWhateverThePlacement) {
  ads.ready = true;
  const std::pair<int, int> results[] = {{2, 2}, {1, 3}, {0, 4}, {7, 1}, {-1, 1}};
  for (auto [result, state] : results) {
    SCOPED_TRACE(result);
    ads_->ShowRewardedVideo();
    EXPECT_EQ(ads_->state, 1);
    ads_->OnAdFinished("video", result);  // the interstitial's placement still counts
    EXPECT_EQ(ads_->state, state);
  }
}

TEST_F(AdManagerTest, AFinishDuringTheShowCallIsOverwrittenForInterstitialsAndKeptForRewarded) {
  ads.ready = true;
  ads.finishDuringShow = 2;
  ads_->ShowInterstitialAd();
  EXPECT_EQ(ads_->state, 1);
  ads_->ShowRewardedVideo();
  EXPECT_EQ(ads_->state, 2);
  EXPECT_EQ(ads.calls.back(), "show Rewarded_Android");
}

// The stand-in: ready after ads.readyAfter, shows for ads.showSeconds, ends with the result of
// the placement or of all ads.
class LocalAdsTest : public test::EngineTest {
 protected:
  void start(const json& settings) {
    engine().settings.services = {{"ads", settings}};
    manager = test::object("Ads")->AddComponent<AdManager>();
    frames(1);
  }
  double now() const { return engine().time.time; }
  void framesUntil(double t) {
    while (now() + 1e-9 < t) frames(1);
  }
  AdManager* manager = nullptr;
};

TEST_F(LocalAdsTest, ReadinessShowTimeAndResultsFollowTheSettings) {
  start({{"readyAfter", 0.5}, {"showSeconds", 1.0}, {"result", "skipped"},
         {"placements", {{"Rewarded_Android", {{"result", "finished"}}}}}});
  manager->ShowRewardedVideo();
  EXPECT_EQ(manager->state, 5);
  framesUntil(0.55);
  const double shown = now();
  manager->ShowRewardedVideo();
  EXPECT_EQ(manager->state, 1);
  EXPECT_EQ(localAdClient().showing(), "Rewarded_Android");
  framesUntil(shown + 0.95);
  EXPECT_EQ(manager->state, 1);
  framesUntil(shown + 1.05);
  EXPECT_EQ(manager->state, 2);
  // The interstitial has been ready all along; it ends with the result of all ads.
  manager->ShowInterstitialAd();
  EXPECT_EQ(manager->state, 1);
  framesUntil(now() + 1.05);
  EXPECT_EQ(manager->state, 3);
}

TEST_F(LocalAdsTest, ASkippedShowEndsAtOnceAndAnUnknownResultLeavesTheState) {
  start({{"readyAfter", 0.0}, {"showSeconds", 5.0}, {"result", 9}});
  frames(1);
  manager->ShowRewardedVideo();
  frames(1);
  localAdClient().Skip();
  EXPECT_EQ(manager->state, 3);
  framesUntil(now() + 6);  // the show's own end never comes
  EXPECT_EQ(manager->state, 3);
  manager->ShowRewardedVideo();
  framesUntil(now() + 5.1);
  EXPECT_EQ(manager->state, 1);
}

}  // namespace
}  // namespace kestrane
