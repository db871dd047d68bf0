/*
 * Describes the UI components field by field and holds their behaviour: keeping a slider in range,
 * running a button's click and typing into a field. Slider, Text and Button build on UIElement's
 * description, and InputField on Button's. An input field works through Update, which reads the
 * engine's input: a press settles the focus, erasures and then typed characters change the text,
 * and the result is written to the Text it refers to.
 */
#include "platform/engine/ui.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"

namespace kestrane {

KESTRANE_DESCRIBE(Canvas, Component) {
  return b.doc("Root of a user interface drawn over the scene; its UI children draw in sorting order.").base(Component::Type()).field("sortingOrder", &Canvas::sortingOrder, "Order among canvases: a higher one draws over a lower one.").build();
}

const TypeInfo& UIElement::Type() {
  // Built on the first call, so a type that names this one as its base finds it ready in whatever
  // order types are described.
  static const TypeInfo t = TypeBuilder<UIElement>("UIElement", TypeCategory::Component)
                                .base(Component::Type())
                                .field("anchoredPosition", &UIElement::anchoredPosition, "The element's centre relative to the screen's centre, in screen pixels (y up).")
                                .field("size", &UIElement::size, "The element's width and height in screen pixels.")
                                .build();
  return t;
}

KESTRANE_DESCRIBE(Slider, Component) {
  return b.doc("A horizontal bar filled from minValue to maxValue, such as a loading bar.").base(UIElement::Type())
      .field("minValue", &Slider::minValue, "The value at which the bar is empty.")
      .field("maxValue", &Slider::maxValue, "The value at which the bar is full.")
      .field("value", &Slider::value, "The value shown (kept between minValue and maxValue).")
      .field("backgroundColor", &Slider::backgroundColor, "Colour of the bar's unfilled part.")
      .field("fillColor", &Slider::fillColor, "Colour of the bar's filled part.")
      .build();
}

// std::clamp needs its bounds in order, and a bar may run backwards: with minValue 10 and maxValue
// 0, setting 12 gives 10.
void Slider::setValue(float v) { value = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue)); }

float Slider::normalizedValue() const {
  float span = maxValue - minValue;
  // Clamps again because value is a public field that can be written without setValue. A backwards
  // bar works too: from 10 to 0, a value of 4 gives -6 / -10 = 0.6. An empty span gives 0 instead
  // of a division by zero.
  return span != 0 ? std::clamp((value - minValue) / span, 0.0f, 1.0f) : 0.0f;
}

KESTRANE_DESCRIBE(Text, Component) {
  return b.doc("A line or block of text in the user interface, with font size, colour and alignment.").base(UIElement::Type())
      .field("text", &Text::text, "The text shown (line feeds break lines).")
      .field("fontSize", &Text::fontSize, "Height of the letters in screen pixels.")
      .field("color", &Text::color, "Colour of the letters.")
      .field("alignment", &Text::alignment, "Where the text sits inside the element's rectangle.")
      .field("font", &Text::font, "Pixel: the bundled 5 x 7 font; Sans: the outline font that has every shipped language's letters.")
      .build();
}

KESTRANE_DESCRIBE(Button, Component) {
  return b.doc("A clickable rectangle of the user interface with an optional centred label; onClick runs when the pointer presses and releases over it.").base(UIElement::Type())
      .field("interactable", &Button::interactable, "Off: presses are ignored.")
      .field("color", &Button::color, "Colour of the button's rectangle.")
      .field("onClick", &Button::onClick, "What runs when the pointer presses and releases over the button.")
      .field("label", &Button::label, "A text drawn centred on the button (none when empty).")
      .field("labelSize", &Button::labelSize, "Height of the label's letters in screen pixels.")
      .field("labelColor", &Button::labelColor, "Colour of the label.")
      .method("Click", &Button::Click, "Runs onClick, as a press does.")
      .build();
}

KESTRANE_DESCRIBE(InputField, Component) {
  return b.doc("A one-line text field the player types into; its text shows in textComponent.").base(Button::Type())
      .field("text", &InputField::text, "What the player has typed (read it with GetField).")
      .field("placeholder", &InputField::placeholder, "Shown while text is empty.")
      .field("textComponent", &InputField::textComponent, "The Text that shows text (or the placeholder) with a caret while focused.")
      .field("characterLimit", &InputField::characterLimit, "Most characters text may hold (0: no limit).")
      .field("isFocused", &InputField::isFocused, kFieldReadOnly, "Working state: whether the field has the keyboard.")
      .build();
}

namespace {
size_t characters(const std::string& s) {
  size_t n = 0;
  // Counts the bytes that start a UTF-8 character; continuation bytes have the top bits 10, so a
  // two-byte letter counts once.
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}
}  // namespace

void InputField::Update() {
  const InputState& in = engine().input;
  if (in.pressed(0) && interactable) {
    const Vector2 p = in.pointer();
    // Moves the centre from screen-centre to pointer coordinates: on a screen 800 wide, an element
    // at x 0 with width 100 takes presses from 350 to 450, both edges included.
    const float cx = engine().settings.screenWidth * 0.5f + anchoredPosition.x;
    const float cy = engine().settings.screenHeight * 0.5f + anchoredPosition.y;
    isFocused = std::abs(p.x - cx) <= size.x * 0.5f && std::abs(p.y - cy) <= size.y * 0.5f;
  }
  if (isFocused) {
    // Erasures come before typing, so a full field that gets one of each in a frame has room for
    // the new character.
    for (int i = 0; i < in.erased() && !text.empty(); ++i) {
      size_t end = text.size() - 1;
      while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;  // a whole character
      text.erase(end);
    }
    for (size_t i = 0; i < in.typed().size();) {
      size_t next = i + 1;
      while (next < in.typed().size() && (static_cast<unsigned char>(in.typed()[next]) & 0xC0) == 0x80) ++next;
      // Checked before each whole character, so the limit never splits one: with a limit of 3 and
      // "ab" held, typing "cd" adds the c and stops.
      if (characterLimit > 0 && characters(text) >= static_cast<size_t>(characterLimit)) break;
      text += in.typed().substr(i, next - i);
      i = next;
    }
  }
  // Rewritten on each update, so text set on the component by other code does not last. A focused
  // empty field shows the caret alone, without the placeholder.
  if (Text* t = textComponent.get()) t->text = (text.empty() && !isFocused ? placeholder : text) + (isFocused ? "_" : "");
}

void Button::Click() {
  // The check sits here because content can call Click as well, and a disabled button must ignore
  // that too.
  if (!interactable || !isActiveAndEnabled()) return;
  onClick.Invoke();
  if (pressed) pressed();
}

}  // namespace kestrane
