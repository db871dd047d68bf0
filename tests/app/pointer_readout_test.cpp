// The play window's pointer readout (F2) tells the pointer's place as input files count it and
// in world units under the main camera.
#include <gtest/gtest.h>

#include "app/pointer_readout.h"
#include "platform/engine/camera.h"
#include "platform/engine/game_object.h"
#include "support/scene_builder.h"

namespace kestrane::test {
namespace {

class PointerReadoutLine : public EngineTest {};

TEST_F(PointerReadoutLine, TellsScreenPixelsAndWorldUnits) {
  engine().settings.screenWidth = 540;
  engine().settings.screenHeight = 960;
  EXPECT_EQ(pointerReadoutLine({378, 576}), "screen 378, 576 px   world: no main camera");
  object("Camera", nullptr, {2, 0, -10})->AddComponent<Camera>();
  // 96 pixels a unit around the centre (270, 480), seen from x = 2.
  EXPECT_EQ(pointerReadoutLine({400, 610}), "screen 400, 610 px   world 3.35, 1.35");
}

}  // namespace
}  // namespace kestrane::test
