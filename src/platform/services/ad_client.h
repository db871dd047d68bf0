#pragma once
// The advertising service client: listeners, initialisation, readiness per placement, showing.
// Every notification reaches the listeners on the main thread.
#include <string>
#include <vector>

namespace kestrane {

// Outcome of a show, as the service numbers it.
enum class ShowResult : int { Failed = 0, Skipped = 1, Finished = 2 };

class AdListener {
 public:
  virtual ~AdListener() = default;
  virtual void OnAdReady(const std::string& placementId) = 0;
  virtual void OnAdError(const std::string& message) = 0;
  virtual void OnAdStarted(const std::string& placementId) = 0;
  virtual void OnAdFinished(const std::string& placementId, int result) = 0;
};

class AdClient {
 public:
  virtual ~AdClient() = default;
  virtual void AddListener(AdListener* l) = 0;
  virtual void RemoveListener(AdListener* l) = 0;
  virtual void Initialize(const std::string& gameId, bool testMode) = 0;
  // The default placement, then a named one.
  virtual bool IsReady() = 0;
  virtual bool IsReady(const std::string& placementId) = 0;
  virtual void Show() = 0;
  virtual void Show(const std::string& placementId) = 0;
};

// The client the game talks to: the local stand-in unless a test put another in its place.
AdClient& adClient();
void setAdClient(AdClient* client);  // nullptr: the local stand-in again

}  // namespace kestrane
