#include "app/register_all.h"

#include "game/register.h"
#include "platform/engine/register.h"
#include "platform/fsm/register.h"

namespace kestrane {

void registerAllTypes() {
  registerEngineTypes();
  registerFsmTypes();
  registerGameTypes();
}

}  // namespace kestrane
