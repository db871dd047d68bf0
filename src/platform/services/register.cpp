/*
 * Calls the accessors at startup, loop first, so that the loop joins the engine's systems and the
 * game-services client registers its reset.
 */
#include "platform/services/register.h"

#include "platform/services/local_ad_client.h"
#include "platform/services/local_game_services.h"
#include "platform/services/service_loop.h"

namespace kestrane {

void registerServices() {
  serviceLoop();
  localAdClient();
  localGameServices();
}

}  // namespace kestrane
