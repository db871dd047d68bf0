#include "platform/services/local_game_services.h"

#include "platform/services/data_folder.h"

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

// The index is the numeric value of SignInStatus, because both functions below cast between the
// two, so the entries must stay in the enum's order. "networkError" at index 3 becomes the status
// with value 3.
constexpr std::array<const char*, 9> kStatusNames{"success",         "uiSignInRequired", "developerError",
                                                  "networkError",    "internalError",    "canceled",
                                                  "alreadyInProgress", "failed",         "notAuthenticated"};
}  // namespace

// The match is case-sensitive, and `out` is left untouched when no name fits.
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

// The client is made once and not deleted, so the pointer held by the clear hook stays valid, and
// the hook is registered only once.
LocalGameServices& localGameServices() {
  static LocalGameServices* client = [] {
    auto* c = new LocalGameServices();
    serviceLoop().onClear([c] { c->reset(); });
    return c;
  }();
  return *client;
}

// The replacement is borrowed, not owned: it must outlive its use here, and passing nullptr brings
// the local client back.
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
  // With no active client the answer is false, but it still goes through the loop, so `done` is
  // not called before this function returns.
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
  // Commits already asked for still reach the disk; their acknowledgements belong to the run
  // that ends here.
  committer_.reset();
  writer_.reset();
  store_.reset();
  *this = LocalGameServices();
}

void LocalGameServices::drainCommits() {
  if (committer_) committer_->drain();
}

void LocalGameServices::InitializeInstance(const GameServicesConfiguration& config) {
  config_ = config;
  initialized_ = true;
}

void LocalGameServices::Activate() { Social::setActive(this); }

void LocalGameServices::Authenticate(SignInInteractivity, std::function<void(SignInStatus)> done) {
  SignInStatus status = SignInStatus::Success;
  const std::string name = serviceString("gameServices", "signIn", "success");
  // An unknown name in the settings counts as a failed sign-in, not as a success.
  if (!signInStatusNamed(name, status)) status = SignInStatus::Failed;
  const double delay = serviceNumber("gameServices", "signInDelay", 0.5);
  serviceLoop().after(delay, [this, status, done = std::move(done)] {
    // Set before the callback, so that signedIn() already agrees with the status `done` receives.
    signedIn_ = status == SignInStatus::Success;
    if (done) done(status);
  });
}

// The reading connection (the leaderboard screen) is opened on first use, and again after it
// failed.
bool LocalGameServices::openStore(std::string& error) {
  const std::string path = leaderboardDatabasePath();
  // The path is compared as well, so a changed database path opens a new store instead of writing
  // to the old one.
  if (store_ && store_->isOpen() && storePath_ == path) return true;
  store_ = std::make_unique<LeaderboardStore>();
  storePath_ = path;
  return store_->open(path, error);
}

// The writer's own connection, touched only by commits (one at a time, on the committer's
// thread), opened on first use and again after it failed, so that a database that was locked
// or unreadable once does not fail every later report.
struct LocalGameServices::Writer {
  LeaderboardStore store;
  std::string path;
  bool add(const std::string& at, const std::string& board, int64_t score, const std::string& player, std::string& error) {
    if (!store.isOpen() || path != at) {
      path = at;
      if (!store.open(at, error)) {
        store.close();
        return false;
      }
    }
    if (store.add(board, score, player, error)) return true;
    store.close();
    return false;
  }
};

void LocalGameServices::ReportScore(int64_t score, const std::string& leaderboardId,
                                    std::function<void(bool)> done) {
  ++reports_;
  if (!committer_) {
    committer_ = std::make_unique<Committer>();
    // The browser writes the data folder through; the score is acknowledged once it is kept.
    committer_->afterDurable([](const Committer::Acknowledge& done) {
      afterDurableCommit();
      whenDataKept(done);
    });
    writer_ = std::make_shared<Writer>();
  }
  const bool refused = serviceString("gameServices", "reportScore", "success") != "success";
  const std::string path = leaderboardDatabasePath();
  const std::string player = serviceString("gameServices", "player", "Player");
  // The commit runs off the frame; the acknowledgement comes after it, true only once the
  // transaction has committed (a frame later at the earliest, as a service that answers over
  // the network would).
  committer_->submit(
      [writer = writer_, refused, path, leaderboardId, score, player](std::string& error) {
        if (refused) {
          error = "the service refused the score";
          return false;
        }
        return writer->add(path, leaderboardId, score, player, error);
      },
      [score, leaderboardId, done = std::move(done)](bool ok, const std::string& error) {
        if (!ok) engine().log.warning("Score " + std::to_string(score) + " for " + leaderboardId + " not stored: " + error);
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
  if (store_->skippedRows() > 0)
    engine().log.warning("Leaderboards: " + std::to_string(store_->skippedRows()) + " stored rows left out (not a score)");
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
    // Appended piece by piece: GCC 12 at -O3 warns falsely (-Wrestrict) on "literal" + string.
    std::string line = "Leaderboard ";
    line += b.id;
    line += ':';
    if (b.best.empty()) line += " no scores yet";
    for (size_t i = 0; i < b.best.size(); ++i)
      line.append(" ").append(std::to_string(i + 1)).append(". ").append(std::to_string(b.best[i].score))
          .append(" (").append(b.best[i].player).append(")");
    lines.push_back(line);
  }
  return lines;
}

void LocalGameServices::ShowLeaderboardUI() {
  for (const std::string& line : leaderboardLines()) engine().log.info(line);
  // Also set when the store could not be read; the only line is then the "unavailable" message.
  screenOpen = true;
}

}  // namespace kestrane
