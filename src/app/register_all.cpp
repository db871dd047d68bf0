#include "app/register_all.h"

#include "platform/engine/register.h"

namespace kestrane {

void registerAllTypes() {
  registerEngineTypes();
}

}  // namespace kestrane
