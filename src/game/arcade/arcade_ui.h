#pragma once
// What the arcade components share: building their on-screen panels in code (canvases, texts,
// buttons), the texts of the player's language, short sounds, and where a world point shows on
// the screen.
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/math.h"
#include "platform/engine/references.h"
#include "platform/engine/ui.h"

namespace kestrane {

class ProgressStore;
class SpriteRenderer;

namespace arcade {

// The game's palette.
inline constexpr Color kInk{0.96f, 0.97f, 1, 1};
inline constexpr Color kDim{0.66f, 0.72f, 0.86f, 1};
inline constexpr Color kGold{1, 0.82f, 0.26f, 1};
inline constexpr Color kPanel{0.09f, 0.11f, 0.2f, 0.94f};
inline constexpr Color kGreen{0.2f, 0.68f, 0.38f, 1};
inline constexpr Color kBlue{0.25f, 0.45f, 0.85f, 1};
inline constexpr Color kGrey{0.26f, 0.3f, 0.42f, 1};
inline constexpr Color kRed{0.85f, 0.28f, 0.3f, 1};

GameObject* canvas(const std::string& name, int sortingOrder, GameObject* parent = nullptr);
Text* text(GameObject* parent, const std::string& name, Vector2 at, Vector2 size, int fontSize, Color color,
           TextAnchor alignment, const std::string& value);
// A button with its label; `pressed` runs when the player clicks it, after the click sound.
// Call loadClick() once (the level or level select does) so that the sound is ready.
Button* button(GameObject* parent, const std::string& name, Vector2 at, Vector2 size, Color color,
               const std::string& label, int labelSize, std::function<void()> pressed);
// A plain rectangle that takes presses over it (so the world behind hears none).
Button* panel(GameObject* parent, const std::string& name, Vector2 at, Vector2 size, Color color);

// The text of `key` in the player's language; the key itself when the table lacks it. Loads
// the language table from the global `language` first when nothing has loaded it yet.
std::string tr(const std::string& key);
// "★★☆": `stars` of three.
std::string starText(int stars);

// Reads audio/click.wav of the content, when there is one, for the buttons.
void loadClick();
// Reads the clip into the run's library (once) so that a source can play it.
void loadClip(const AudioClipRef& clip);
// Plays `clip` once from a small pool of sources on `host`.
void playSound(GameObject& host, const AudioClipRef& clip, float volume = 1);

// Where a world point shows, in screen pixels from the centre (y up), through the main camera.
Vector2 screenOffsetOf(Vector3 world);

// The sprites of an object and its children, with the colours they started with, so that a
// hit can flash them towards another colour and let them fade back.
class Flash {
 public:
  void capture(GameObject& root);
  // amount 0: the captured colours; 1: `to` (its alpha kept from each sprite).
  void apply(Color to, float amount);
  // The sprite shown by every captured renderer that showed `from`.
  void setSprite(const std::string& name);

 private:
  struct Part {
    Ref<SpriteRenderer> renderer;
    Color color;
  };
  std::vector<Part> parts_;
};

// Shakes the main camera, when it has a CameraShake.
void shakeCamera(float amount, float duration);

// Loads the language table from the global `language` (through a GameMultiLang added to
// `host`) when nothing has loaded one yet: a level started directly still speaks the player's.
void ensureLanguage(GameObject& host);

// The menu's loader survives the loads it makes (the shell's rule), so each visit of the menu
// would leave one behind: the scenes after it let go of every loader whose load is over.
void dropFinishedLoaders();

// A whole number kept as a setting of the progress store; `fallback` when unset or not a number.
int storedInt(const ProgressStore* store, const std::string& key, int fallback = 0);

// The global int `difficulty` held to 0..2, and the global string `language`.
int difficulty();
std::string language();

}  // namespace arcade

}  // namespace kestrane
