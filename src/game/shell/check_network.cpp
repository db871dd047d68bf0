/*
 * Runs each check as a routine that fetches the probe page, waits for the answer and passes the
 * verdict to onResult. The result goes to NetAvailable for content and to the shared ShellSummary,
 * which also holds the request while it is pending.
 */
#include "game/shell/check_network.h"

#include "game/shell/service_constants.h"
#include "game/shell/shell_summary.h"
#include "platform/engine/engine.h"
#include "platform/services/web_request.h"

namespace kestrane {

KESTRANE_DESCRIBE(CheckNetwork, Component) {
  return b.doc("Fetches the probe page and publishes whether the internet is reachable in NetAvailable (0, 1, 2).").base(Component::Type())
      .field("NetAvailable", &CheckNetwork::NetAvailable, "Published: 0 no check completed yet, 1 the latest check failed, 2 it succeeded.")
      .method("CheckNetworkNow", &CheckNetwork::CheckNetworkNow, "Starts another reachability check (also run at Start).")
      .build();
}

void CheckNetwork::CheckNetworkNow() {
  // The callback captures this, so the component must still exist when the answer arrives; the
  // routine is started with the component as its owner.
  engine().startRoutine(this, checkInternetConnection([this](bool connected) { onResult(connected); }));
}

// The callback is taken by value so that it lives in the coroutine's own frame; a reference to the
// caller's temporary would dangle after the wait.
Routine CheckNetwork::checkInternetConnection(std::function<void(bool)> action) {
  std::shared_ptr<WebRequest> request = Web::Get(shell::probeUrl());
  ShellSummary::current().probe = request;
  co_await WaitUntilDone(request);
  // An empty error text is what counts as reachable.
  action(request->error.empty());
}

void CheckNetwork::onResult(bool connected) {
  ShellSummary& summary = ShellSummary::current();
  summary.network = connected ? "Network Available" : "Network NOT Available";
  summary.probe = nullptr;
  if (connected) {
    engine().log.info("Network Available");
    NetAvailable = 2;
  } else {
    engine().log.info("Network NOT Available");
    NetAvailable = 1;
  }
}

}  // namespace kestrane
