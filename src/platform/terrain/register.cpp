/*
 * Adds Terrain2D to the shared type registry when registerTerrainTypes() is called.
 */
#include "platform/terrain/register.h"

#include "platform/terrain/terrain2d.h"

namespace kestrane {

void registerTerrainTypes() { TypeRegistry::instance().add<Terrain2D>(); }

}  // namespace kestrane
