#pragma once
// The game-services client: a configuration, one shared instance, activation as the engine's
// active social platform, sign-in, score reports and the leaderboard screen. Every completion
// callback is called once, on the main thread.
#include <cstdint>
#include <functional>
#include <string>

namespace kestrane {

struct GameServicesConfiguration {
  bool enableSavedGames = false;
  bool requestEmail = false;
  bool requestIdToken = false;
  bool requestServerAuthCode = false;
  bool forceRefresh = false;
  bool hidePopups = false;

};

// Starts from the defaults; the game asks only for a server authorisation code.
class GameServicesConfigurationBuilder {
 public:
  GameServicesConfigurationBuilder& RequestServerAuthCode(bool forceRefresh) {
    c_.requestServerAuthCode = true;
    c_.forceRefresh = forceRefresh;
    return *this;
  }
  GameServicesConfiguration Build() const { return c_; }

 private:
  GameServicesConfiguration c_;
};

// How far sign-in may ask the player.
enum class SignInInteractivity : int { NoPrompt = 0, CanPromptAlways = 1, CanPromptOnce = 2 };

// The answer to a sign-in: success or the failure.
enum class SignInStatus : int {
  Success = 0,
  UiSignInRequired = 1,
  DeveloperError = 2,
  NetworkError = 3,
  InternalError = 4,
  Canceled = 5,
  AlreadyInProgress = 6,
  Failed = 7,
  NotAuthenticated = 8,
};
// "success", "uiSignInRequired", ...; false for an unknown name.
bool signInStatusNamed(const std::string& name, SignInStatus& out);
const char* signInStatusName(SignInStatus s);

class GameServicesClient {
 public:
  virtual ~GameServicesClient() = default;
  virtual void InitializeInstance(const GameServicesConfiguration& config) = 0;
  // From now on the engine's social platform is this client.
  virtual void Activate() = 0;
  virtual void Authenticate(SignInInteractivity level, std::function<void(SignInStatus)> done) = 0;
  virtual void ReportScore(int64_t score, const std::string& leaderboardId, std::function<void(bool)> done) = 0;
  virtual void ShowLeaderboardUI() = 0;
};

// The client's shared instance: the local stand-in unless a test put another in its place.
GameServicesClient& gameServicesInstance();
void setGameServicesClient(GameServicesClient* client);  // nullptr: the local stand-in again

// The engine's generic social interface: it reaches the activated client. Before any client is
// activated a report fails (its callback says false, a frame later) and the screen logs that
// nobody is signed in.
namespace Social {
void ReportScore(int64_t score, const std::string& leaderboardId, std::function<void(bool)> done);
void ShowLeaderboardUI();
void setActive(GameServicesClient* client);
GameServicesClient* active();
}  // namespace Social

}  // namespace kestrane
