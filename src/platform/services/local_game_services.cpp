#include "platform/services/local_game_services.h"

#include <algorithm>
#include <array>

#include "platform/engine/engine.h"
#include "platform/services/service_loop.h"
#include "platform/services/service_settings.h"

namespace kestrane {

namespace {
GameServicesClient* replacement = nullptr;
GameServicesClient* activeClient = nullptr;
std::vector<std::string> known;

constexpr std::array<const char*, 9> kStatusNames{"success",         "uiSignInRequired", "developerError",
                                                  "networkError",    "internalError",    "canceled",
                                                  "alreadyInProgress", "failed",         "notAuthenticated"};
}  // namespace

bool signInStatusNamed(const std::string& name, SignInStatus& out) {
  for (size_t i = 0; i < kStatusNames.size(); ++i)
    if (name == kStatusNames[i]) {
      out = static_cast<SignInStatus>(i);
      return true;
    }
  return false;
}

const char* signInStatusName(SignInStatus s) {
  auto i = static_cast<size_t>(s);
  return i < kStatusNames.size() ? kStatusNames[i] : "unknown";
}

LocalGameServices& localGameServices() {
  static LocalGameServices* client = [] {
    auto* c = new LocalGameServices();
    serviceLoop().onClear([c] { c->reset(); });
    return c;
  }();
  return *client;
}

GameServicesClient& gameServicesInstance() { return replacement ? *replacement : localGameServices(); }
void setGameServicesClient(GameServicesClient* client) { replacement = client; }
void setKnownLeaderboards(std::vector<std::string> ids) { known = std::move(ids); }

void Social::setActive(GameServicesClient* client) { activeClient = client; }
GameServicesClient* Social::active() { return activeClient; }

void Social::ReportScore(int64_t score, const std::string& leaderboardId, std::function<void(bool)> done) {
  if (activeClient) {
    activeClient->ReportScore(score, leaderboardId, std::move(done));
    return;
  }
  serviceLoop().after(0, [done = std::move(done)] {
    if (done) done(false);
  });
}

void Social::ShowLeaderboardUI() {
  if (activeClient) activeClient->ShowLeaderboardUI();
  else engine().log.info("Leaderboards: no game services are active");
}

void LocalGameServices::reset() {
  if (activeClient == this) activeClient = nullptr;
  store_.reset();
  *this = LocalGameServices();
}

void LocalGameServices::InitializeInstance(const GameServicesConfiguration& config) {
  config_ = config;
  initialized_ = true;
}

void LocalGameServices::Activate() { Social::setActive(this); }

void LocalGameServices::Authenticate(SignInInteractivity, std::function<void(SignInStatus)> done) {
  SignInStatus status = SignInStatus::Success;
  const std::string name = serviceString("gameServices", "signIn", "success");
  if (!signInStatusNamed(name, status)) status = SignInStatus::Failed;
  const double delay = serviceNumber("gameServices", "signInDelay", 0.5);
  serviceLoop().after(delay, [this, status, done = std::move(done)] {
    signedIn_ = status == SignInStatus::Success;
    if (done) done(status);
  });
}

// The store is opened on first use, and opened again after it failed, so that a database that
// was locked or unreadable once does not fail every later report.
bool LocalGameServices::openStore(std::string& error) {
  const std::string path = leaderboardDatabasePath();
  if (store_ && store_->isOpen() && storePath_ == path) return true;
  store_ = std::make_unique<LeaderboardStore>();
  storePath_ = path;
  return store_->open(path, error);
}

void LocalGameServices::ReportScore(int64_t score, const std::string& leaderboardId,
                                    std::function<void(bool)> done) {
  ++reports_;
  bool ok = false;
  std::string error;
  if (serviceString("gameServices", "reportScore", "success") != "success") {
    error = "the service refused the score";
  } else if (openStore(error)) {
    ok = store_->add(leaderboardId, score, serviceString("gameServices", "player", "Player"), error);
    if (!ok) store_.reset();
  } else {
    store_.reset();
  }
  if (!ok) engine().log.warning("Score " + std::to_string(score) + " for " + leaderboardId + " not stored: " + error);
  // Acknowledged only now that the transaction has committed (or failed): a frame later, as a
  // service that answers over the network would.
  serviceLoop().after(0, [ok, done = std::move(done)] {
    if (done) done(ok);
  });
}

bool LocalGameServices::leaderboards(std::vector<Board>& out, std::string& error) {
  out.clear();
  std::vector<std::string> ids = known;
  std::vector<StoredScore> all;
  if (!openStore(error) || !store_->all(all, error)) {
    store_.reset();
    return false;
  }
  for (const StoredScore& s : all)
    if (std::find(ids.begin(), ids.end(), s.leaderboard) == ids.end()) ids.push_back(s.leaderboard);
  for (const std::string& id : ids) {
    Board board{id, {}};
    store_->best(id, 5, board.best, error);
    out.push_back(std::move(board));
  }
  return true;
}

std::vector<std::string> LocalGameServices::leaderboardLines() {
  std::vector<std::string> lines;
  std::string error;
  std::vector<Board> boards;
  if (!leaderboards(boards, error)) {
    lines.push_back("Leaderboards unavailable: " + error);
    return lines;
  }
  for (const Board& b : boards) {
    std::string line = "Leaderboard " + b.id + ":";
    if (b.best.empty()) line += " no scores yet";
    for (size_t i = 0; i < b.best.size(); ++i)
      line += " " + std::to_string(i + 1) + ". " + std::to_string(b.best[i].score) + " (" + b.best[i].player + ")";
    lines.push_back(line);
  }
  return lines;
}

void LocalGameServices::ShowLeaderboardUI() {
  for (const std::string& line : leaderboardLines()) engine().log.info(line);
  screenOpen = true;
}

}  // namespace kestrane
