/*
 * Plays the part of an advertising service on the engine's clock. Initialize() starts the
 * placements loading, Show() uses one up, and finish() reports the result and loads it again; the
 * delayed steps are queued on the service loop. placements_ holds when each becomes ready, and
 * showing_ names the ad on screen, during which no placement is ready.
 */
#include "platform/services/local_ad_client.h"

#include <algorithm>

#include "platform/services/service_loop.h"
#include "platform/services/service_settings.h"

namespace kestrane {

namespace {
AdClient* replacement = nullptr;

int resultNamed(const json& v, int fallback) {
  if (v.is_number_integer()) return v.get<int>();
  if (!v.is_string()) return fallback;
  const std::string s = v.get<std::string>();
  if (s == "finished") return static_cast<int>(ShowResult::Finished);
  if (s == "skipped") return static_cast<int>(ShowResult::Skipped);
  if (s == "failed") return static_cast<int>(ShowResult::Failed);
  return fallback;
}
}  // namespace

// Never deleted, so the pointer that the callbacks capture stays valid. The clear hook is
// registered once, with the first use.
LocalAdClient& localAdClient() {
  static LocalAdClient* client = [] {
    auto* c = new LocalAdClient();
    serviceLoop().onClear([c] { c->reset(); });
    return c;
  }();
  return *client;
}

AdClient& adClient() { return replacement ? *replacement : localAdClient(); }
void setAdClient(AdClient* client) { replacement = client; }

// Assigning a new value keeps the object's address, which queued callbacks still hold.
void LocalAdClient::reset() { *this = LocalAdClient(); }

void LocalAdClient::AddListener(AdListener* l) {
  if (std::find(listeners_.begin(), listeners_.end(), l) == listeners_.end()) listeners_.push_back(l);
}

void LocalAdClient::RemoveListener(AdListener* l) {
  listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), l), listeners_.end());
}

// A listener may leave while it is told something: the others are still told.
template <class F>
void LocalAdClient::notify(F f) {
  // Iterating over a copy keeps the loop valid when a listener changes the list; one added
  // meanwhile waits for the next notification.
  std::vector<AdListener*> now = listeners_;
  for (AdListener* l : now)
    if (std::find(listeners_.begin(), listeners_.end(), l) != listeners_.end()) f(*l);
}

void LocalAdClient::Initialize(const std::string& gameId, bool testMode) {
  gameId_ = gameId;
  testMode_ = testMode;
  // A repeated call updates the id and mode but does not restart loading.
  if (initialized_) return;
  initialized_ = true;
  const double delay = serviceNumber("ads", "readyAfter", 1.0);
  scheduleReady(kDefaultPlacement, delay);
  scheduleReady("Rewarded_Android", delay);
  json more = serviceValue("ads", "placements");
  if (more.is_object())
    for (auto& [id, _] : more.items()) scheduleReady(id, delay);
}

void LocalAdClient::scheduleReady(const std::string& id, double delay) {
  Placement& p = placements_[id];
  p.readyAt = engine().time.time + delay;
  p.announced = false;
  serviceLoop().after(delay, [this, id] {
    Placement& q = placements_[id];
    // An id scheduled twice, such as a built-in one repeated in the settings, is announced once. A
    // placement shown before this callback ran has readyAt -1 and is not announced.
    if (q.announced || q.readyAt < 0) return;
    q.announced = true;
    notify([&](AdListener& l) { l.OnAdReady(id); });
  });
}

bool LocalAdClient::IsReady(const std::string& placementId) {
  if (!initialized_ || !showing_.empty()) return false;
  auto it = placements_.find(placementId);
  // The small margin absorbs rounding: a clock at 0.9999999999 counts as having reached 1.0.
  return it != placements_.end() && it->second.readyAt >= 0 && engine().time.time + 1e-9 >= it->second.readyAt;
}

// A placement's own result wins over the common one, and an unknown name falls back to the level
// before it, ending at Finished.
int LocalAdClient::resultFor(const std::string& id) const {
  int result = resultNamed(serviceValue("ads", "result"), static_cast<int>(ShowResult::Finished));
  json more = serviceValue("ads", "placements");
  if (more.is_object() && more.contains(id) && more[id].is_object() && more[id].contains("result"))
    result = resultNamed(more[id]["result"], result);
  return result;
}

void LocalAdClient::Show(const std::string& placementId) {
  if (!IsReady(placementId)) {
    serviceLoop().after(0, [this, placementId] {
      notify([&](AdListener& l) { l.OnAdError("Placement " + placementId + " is not ready"); });
    });
    return;
  }
  placements_[placementId].readyAt = -1;
  showing_ = placementId;
  // Numbers the show so that its timer can be told from a later one's: if show 1 is skipped and
  // show 2 begins, the timer of show 1 finds 2 in show_ and does nothing.
  const uint64_t show = ++show_;
  const double seconds = serviceNumber("ads", "showSeconds", 2.0);
  showEnd_ = engine().time.time + seconds;
  serviceLoop().after(0, [this, placementId] { notify([&](AdListener& l) { l.OnAdStarted(placementId); }); });
  serviceLoop().after(seconds, [this, placementId, show] { finish(placementId, resultFor(placementId), show); });
}

void LocalAdClient::Skip() {
  if (showing_.empty()) return;
  const std::string id = showing_;  // finish() clears it
  finish(id, static_cast<int>(ShowResult::Skipped), show_);
}

void LocalAdClient::finish(const std::string& id, int result, uint64_t show) {
  if (show != show_ || showing_.empty()) return;  // skipped before its time ran out
  // Cleared before the listeners are told, so that one of them can start another ready placement
  // from OnAdFinished; this one has been set loading again.
  showing_.clear();
  scheduleReady(id, serviceNumber("ads", "readyAfter", 1.0));
  notify([&](AdListener& l) { l.OnAdFinished(id, result); });
}

}  // namespace kestrane
