#include "platform/engine/ui.h"

#include <algorithm>

namespace kestrane {

KESTRANE_DESCRIBE(Canvas, Component) {
  return b.base(Component::Type()).field("sortingOrder", &Canvas::sortingOrder).build();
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
  return b.base(UIElement::Type())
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
  return b.base(UIElement::Type())
      .field("text", &Text::text)
      .field("fontSize", &Text::fontSize)
      .field("color", &Text::color)
      .field("alignment", &Text::alignment)
      .field("font", &Text::font)
      .build();
}

KESTRANE_DESCRIBE(Button, Component) {
  return b.base(UIElement::Type())
      .field("interactable", &Button::interactable)
      .field("color", &Button::color)
      .field("onClick", &Button::onClick)
      .method("Click", &Button::Click)
      .build();
}

void Button::Click() {
  if (interactable && isActiveAndEnabled()) onClick.Invoke();
}

}  // namespace kestrane
