#pragma once
// User-interface data elements. They are laid out in screen pixels: `anchoredPosition` is the
// element's centre relative to the screen's centre (y up), `size` its width and height.
#include <functional>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/references.h"

namespace kestrane {

class Canvas : public Component {
  KESTRANE_TYPE(Canvas)
 public:
  int sortingOrder = 0;
};

class UIElement : public Component {
 public:
  Vector2 anchoredPosition{0, 0};
  Vector2 size{100, 30};
  static const TypeInfo& Type();
  const TypeInfo& type() const override { return Type(); }
};

class Slider : public UIElement {
  KESTRANE_TYPE(Slider)
 public:
  float minValue = 0;
  float maxValue = 1;
  float value = 0;
  Color backgroundColor{0.2f, 0.2f, 0.2f, 1};
  Color fillColor{0.3f, 0.8f, 0.3f, 1};
  void setValue(float v);
  float normalizedValue() const;
};

// Where a text sits inside its element's rectangle.
enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };
template <>
struct EnumNames<TextAnchor> {
  static constexpr std::array names{"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
                                    "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight"};
};

// The typeface of a text: the bundled 5 x 7 pixel font, or the outline UI font, which has the
// letters of every language the game ships (with kerning and smooth edges).
enum class TextFont { Pixel, Sans };
template <>
struct EnumNames<TextFont> {
  static constexpr std::array names{"Pixel", "Sans"};
};

class Text : public UIElement {
  KESTRANE_TYPE(Text)
 public:
  std::string text;
  int fontSize = 14;
  Color color = Color::black();
  TextAnchor alignment = TextAnchor::UpperLeft;
  TextFont font = TextFont::Pixel;
};

class Button : public UIElement {
  KESTRANE_TYPE(Button)
 public:
  bool interactable = true;
  Color color = Color::white();
  EventList onClick;
  // A text drawn centred on the button in the UI's outline font (none when empty).
  std::string label;
  int labelSize = 14;
  Color labelColor = Color::black();
  // Called after onClick, for buttons that game code builds (not content; not in the dump).
  std::function<void()> pressed;
  void Click();  // the pointer pressed it
};

// A one-line text the player types: a press on it gives it the keyboard, a press elsewhere
// takes it away. It shows `text` (or `placeholder` while empty) in its `textComponent`, with a
// caret while it has the keyboard. Content reads `text` with GetField.
class InputField : public Button {
  KESTRANE_TYPE(InputField)
 public:
  std::string text;
  std::string placeholder;
  Ref<Text> textComponent;
  int characterLimit = 0;  // 0: no limit (counted in characters, not bytes)
  bool isFocused = false;
  void Update() override;
};

}  // namespace kestrane
