#include "platform/engine/ui.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"

namespace kestrane {

KESTRANE_DESCRIBE(Canvas, Component) {
  return b.doc("Root of a user interface drawn over the scene; its UI children draw in sorting order.").base(Component::Type()).field("sortingOrder", &Canvas::sortingOrder).build();
}

const TypeInfo& UIElement::Type() {
  static const TypeInfo t = TypeBuilder<UIElement>("UIElement", TypeCategory::Component)
                                .base(Component::Type())
                                .field("anchoredPosition", &UIElement::anchoredPosition)
                                .field("size", &UIElement::size)
                                .build();
  return t;
}

KESTRANE_DESCRIBE(Slider, Component) {
  return b.doc("A horizontal bar filled from minValue to maxValue, such as a loading bar.").base(UIElement::Type())
      .field("minValue", &Slider::minValue)
      .field("maxValue", &Slider::maxValue)
      .field("value", &Slider::value)
      .field("backgroundColor", &Slider::backgroundColor)
      .field("fillColor", &Slider::fillColor)
      .build();
}

void Slider::setValue(float v) { value = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue)); }

float Slider::normalizedValue() const {
  float span = maxValue - minValue;
  return span != 0 ? std::clamp((value - minValue) / span, 0.0f, 1.0f) : 0.0f;
}

KESTRANE_DESCRIBE(Text, Component) {
  return b.doc("A line or block of text in the user interface, with font size, colour and alignment.").base(UIElement::Type())
      .field("text", &Text::text)
      .field("fontSize", &Text::fontSize)
      .field("color", &Text::color)
      .field("alignment", &Text::alignment)
      .field("font", &Text::font)
      .build();
}

KESTRANE_DESCRIBE(Button, Component) {
  return b.doc("A clickable rectangle of the user interface with an optional centred label; onClick runs when the pointer presses and releases over it.").base(UIElement::Type())
      .field("interactable", &Button::interactable)
      .field("color", &Button::color)
      .field("onClick", &Button::onClick)
      .field("label", &Button::label)
      .field("labelSize", &Button::labelSize)
      .field("labelColor", &Button::labelColor)
      .method("Click", &Button::Click)
      .build();
}

KESTRANE_DESCRIBE(InputField, Component) {
  return b.doc("A one-line text field the player types into; its text shows in textComponent.").base(Button::Type())
      .field("text", &InputField::text)
      .field("placeholder", &InputField::placeholder)
      .field("textComponent", &InputField::textComponent)
      .field("characterLimit", &InputField::characterLimit)
      .field("isFocused", &InputField::isFocused, kFieldReadOnly)
      .build();
}

namespace {
size_t characters(const std::string& s) {
  size_t n = 0;
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}
}  // namespace

void InputField::Update() {
  const InputState& in = engine().input;
  if (in.pressed(0) && interactable) {
    const Vector2 p = in.pointer();
    const float cx = engine().settings.screenWidth * 0.5f + anchoredPosition.x;
    const float cy = engine().settings.screenHeight * 0.5f + anchoredPosition.y;
    isFocused = std::abs(p.x - cx) <= size.x * 0.5f && std::abs(p.y - cy) <= size.y * 0.5f;
  }
  if (isFocused) {
    for (int i = 0; i < in.erased() && !text.empty(); ++i) {
      size_t end = text.size() - 1;
      while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;  // a whole character
      text.erase(end);
    }
    for (size_t i = 0; i < in.typed().size();) {
      size_t next = i + 1;
      while (next < in.typed().size() && (static_cast<unsigned char>(in.typed()[next]) & 0xC0) == 0x80) ++next;
      if (characterLimit > 0 && characters(text) >= static_cast<size_t>(characterLimit)) break;
      text += in.typed().substr(i, next - i);
      i = next;
    }
  }
  if (Text* t = textComponent.get()) t->text = (text.empty() && !isFocused ? placeholder : text) + (isFocused ? "_" : "");
}

void Button::Click() {
  if (!interactable || !isActiveAndEnabled()) return;
  onClick.Invoke();
  if (pressed) pressed();
}

}  // namespace kestrane
