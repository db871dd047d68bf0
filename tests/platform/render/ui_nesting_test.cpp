// UI elements take their position from the nearest ancestor that is a UI element.
#include <gtest/gtest.h>

#include "platform/engine/ui.h"
#include "platform/render/ui_walk.h"
#include "support/scene_builder.h"

namespace kestrane {
namespace {

class UiNesting : public test::EngineTest {};

TEST_F(UiNesting, AChildElementSitsRelativeToItsParentElement) {
  GameObject* canvas = test::object("Canvas");
  canvas->AddComponent<Canvas>();
  GameObject* panel = test::object("Panel", canvas);
  auto* p = panel->AddComponent<Slider>();
  p->anchoredPosition = {100, 50};
  // A plain object between them carries no rectangle of its own.
  GameObject* group = test::object("Group", panel);
  auto* b = test::object("Button", group)->AddComponent<Button>();
  b->anchoredPosition = {10, -20};
  b->size = {40, 20};
  // 200 x 100 screen: the centre is (100, 50) in top-down pixels.
  const ScreenRect r = elementRect(*b, 200, 100);
  EXPECT_FLOAT_EQ(r.x0, 100 + 100 + 10 - 20);
  EXPECT_FLOAT_EQ(r.y0, 50 - 50 + 20 - 10);
  const ScreenRect top = elementRect(*p, 200, 100);
  EXPECT_FLOAT_EQ(top.x0, 100 + 100 - 50);
}

}  // namespace
}  // namespace kestrane
