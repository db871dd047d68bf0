#pragma once
// Finds out whether the internet can be reached by fetching the game's probe page, and
// publishes the answer in `NetAvailable`: 0 no check has completed yet, 1 the latest completed
// check failed, 2 it succeeded. Checks may overlap; the one that completes last decides.
#include <functional>

#include "platform/engine/component.h"
#include "platform/engine/routine.h"

namespace kestrane {

class CheckNetwork : public Component {
  KESTRANE_TYPE(CheckNetwork)
 public:
  int NetAvailable = 0;

  void Start() override { CheckNetworkNow(); }
  void CheckNetworkNow();

 private:
  Routine checkInternetConnection(std::function<void(bool)> action);
  void onResult(bool connected);
};

}  // namespace kestrane
