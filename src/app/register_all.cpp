/*
 * Registers the types of the engine, the platform layers and the game in one fixed order, then
 * lays out the pass records.
 */
#include "app/register_all.h"

#include "game/register.h"
#include "platform/audio/register.h"
#include "platform/animation/register.h"
#include "platform/engine/describe.h"
#include "platform/engine/register.h"
#include "platform/fsm/pass_cells.h"
#include "platform/fsm/register.h"
#include "platform/particles/register.h"
#include "platform/physics2d/register.h"
#include "platform/physics3d/register.h"
#include "platform/render/register.h"
#include "platform/terrain/register.h"
#include "platform/services/register.h"

namespace kestrane {

void registerAllTypes() {
  registerEngineTypes();
  registerFsmTypes();
  registerPhysics2dTypes();
  registerPhysics3dTypes();
  registerRenderTypes();
  registerParticleTypes();
  registerAudioTypes();
  registerAnimationTypes();
  registerTerrainTypes();
  registerServices();
  // Divides platform from game: a new platform layer is registered above this call, a game type
  // below it.
  TypeRegistry::instance().beginGameTypes();
  registerGameTypes();
  // Stays last, so that the descriptions it checks are already registered.
  pass_records::layOutAll();  // a step reading a parameter its description does not mark hot stops here
}

}  // namespace kestrane
