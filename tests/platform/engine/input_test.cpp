/*
 * Feeds the engine's InputState by hand, one simulated frame at a time, and reads the result back
 * through the static Input calls. beginFrame has to come before a frame's button changes, since it
 * ends the press or release reported for the frame before.
 */
#include "platform/engine/input.h"

#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "support/scene_builder.h"

namespace kestrane::test {
namespace {

class InputTest : public EngineTest {};

TEST_F(InputTest, PressAndReleaseLastOneFrameWhileHeldLasts) {
  InputState& in = engine().input;
  in.beginFrame();
  in.movePointer({12, 34});
  in.setButton(0, true);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
  EXPECT_EQ(Input::mousePosition(), (Vector3{12, 34, 0}));

  in.beginFrame();
  in.setButton(0, true);  // still down: no new press
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));

  in.beginFrame();
  in.setButton(0, false);
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_FALSE(Input::GetMouseButton(1)) << "other buttons are untouched";

  in.beginFrame();
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
}

TEST_F(InputTest, UnknownButtonsAreNeverDownAndAResetForgetsThePointer) {
  InputState& in = engine().input;
  // Neither 7 nor -1 is a button the engine tracks: setting them has to be harmless, and asking
  // about them gives false.
  in.setButton(7, true);
  in.setButton(-1, true);
  EXPECT_FALSE(Input::GetMouseButton(7));
  EXPECT_FALSE(Input::GetMouseButtonDown(-1));
  in.movePointer({5, 5});
  in.setButton(2, true);
  engine().reset();
  EXPECT_EQ(Input::mousePosition(), (Vector3{}));
  EXPECT_FALSE(Input::GetMouseButton(2));
}

}  // namespace
}  // namespace kestrane::test
