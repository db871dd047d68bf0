/*
 * Builds on-screen elements in code and gives the arcade components one place for text lookup,
 * pooled sounds, sprite flashes, camera helpers and stored settings. Almost all of it is free
 * functions working on engine-wide state: the engine object, the audio clip library, the global
 * variables and the language table. Clips have to be loaded before they are played, and a language
 * table has to be loaded before lookups give anything but the key. Flash is the one type with
 * state of its own, and it must capture an object before it can tint it.
 */
#include "game/arcade/arcade_ui.h"

#include <algorithm>
#include <filesystem>

#include "game/effects/camera_shake.h"
#include "game/shell/game_multi_lang.h"
#include "game/shell/progress_scene_loader.h"
#include "platform/render/sprite_renderer.h"
#include "platform/audio/audio_clip_library.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/camera.h"
#include "platform/engine/engine.h"
#include "platform/fsm/variables.h"
#include "platform/services/progress_store.h"

namespace kestrane::arcade {

GameObject* canvas(const std::string& name, int sortingOrder, GameObject* parent) {
  GameObject* o = engine().createObject(name, parent);
  o->layer = 5;  // UI
  o->AddComponent<Canvas>()->sortingOrder = sortingOrder;
  return o;
}

namespace {
// Shared by text() and button(): the element gets the same layer 5 as its canvas, and its type
// decides the rest.
template <class T>
T* element(GameObject* parent, const std::string& name, Vector2 at, Vector2 size) {
  GameObject* o = engine().createObject(name, parent);
  o->layer = 5;
  T* e = o->AddComponent<T>();
  e->anchoredPosition = at;
  e->size = size;
  return e;
}
}  // namespace

Text* text(GameObject* parent, const std::string& name, Vector2 at, Vector2 size, int fontSize, Color color,
           TextAnchor alignment, const std::string& value) {
  Text* t = element<Text>(parent, name, at, size);
  t->fontSize = fontSize;
  t->color = color;
  t->alignment = alignment;
  t->font = TextFont::Sans;
  t->text = value;
  return t;
}

Button* button(GameObject* parent, const std::string& name, Vector2 at, Vector2 size, Color color,
               const std::string& label, int labelSize, std::function<void()> pressed) {
  Button* b = element<Button>(parent, name, at, size);
  b->color = color;
  b->label = label;
  b->labelSize = labelSize;
  b->labelColor = kInk;
  // Every button the game builds answers with a click (content's audio/click.wav, when it has one).
  if (pressed) {
    // The click plays on the topmost ancestor, so all buttons under one root share that object's
    // voices instead of each growing its own. Holding it through a Ref lets the callback find the
    // host gone: the sound is then skipped, but `call` still runs.
    GameObject* host = parent;
    while (host && host->parent()) host = host->parent();
    Ref<GameObject> where(host);
    b->pressed = [where, call = std::move(pressed)] {
      static const AudioClipRef click{"click"};
      if (GameObject* h = where.get()) {
        if (audioClips().find(engine().settings.contentDir, click.name)) playSound(*h, click, 0.6f);
      }
      call();
    };
  }
  return b;
}

// With no callback, `pressed` stays unset, so a press on a panel neither clicks nor runs anything.
Button* panel(GameObject* parent, const std::string& name, Vector2 at, Vector2 size, Color color) {
  return button(parent, name, at, size, color, "", 14, nullptr);
}

// Only reads the table; ensureLanguage() is what loads one. Until then each key comes back
// unchanged.
std::string tr(const std::string& key) {
  const GameMultiLang::Table* table = GameMultiLang::Fields();
  if (!table) return key;
  auto it = table->find(key);
  return it == table->end() ? key : it->second;
}

// Two stars give two filled and one hollow; values below 0 or above 3 still give three characters.
std::string starText(int stars) {
  std::string s;
  for (int i = 0; i < 3; ++i) s += i < stars ? "\u2605" : "\u2606";
  return s;
}

void loadClick() {
  std::error_code ec;
  // Checking for the file first keeps content without a click from logging the warning loadClip()
  // gives on a failed load. The error_code form of exists() reports trouble as false instead of
  // throwing.
  if (std::filesystem::exists(std::filesystem::path(engine().settings.contentDir) / AudioClipLibrary::fileOf("click"), ec))
    loadClip(AudioClipRef{"click"});
}

void loadClip(const AudioClipRef& clip) {
  if (clip.isNone()) return;
  const std::string& dir = engine().settings.contentDir;
  if (audioClips().find(dir, clip.name)) return;
  std::string error;
  if (!audioClips().load(dir, clip.name, error)) engine().log.warning("No sound " + clip.name + ": " + error);
}

void playSound(GameObject& host, const AudioClipRef& clip, float volume) {
  if (clip.isNone()) return;
  // A few voices on the host, used in turn, so that quick hits overlap instead of cutting off.
  constexpr size_t kVoices = 4;
  std::vector<AudioSource*> sources;
  host.GetComponents(sources);
  // Looping sources are left out, so a music loop on the same host is neither reused nor counted
  // as a voice.
  sources.erase(std::remove_if(sources.begin(), sources.end(), [](AudioSource* s) { return s->loop; }), sources.end());
  AudioSource* use = nullptr;
  for (AudioSource* s : sources)
    if (!s->isPlaying) {
      use = s;
      break;
    }
  if (!use && sources.size() < kVoices) {
    use = host.AddComponent<AudioSource>();
    use->playOnAwake = false;
  }
  // All four voices are busy, so the one furthest into its clip is cut off: with times 0.1, 0.4,
  // 0.2 and 0.3, the second is reused.
  if (!use) use = *std::max_element(sources.begin(), sources.end(),
                                    [](AudioSource* a, AudioSource* b) { return a->time < b->time; });
  use->clip = clip;
  use->volume = std::clamp(volume, 0.0f, 1.0f);
  use->Play();
}

Vector2 screenOffsetOf(Vector3 world) {
  const Camera* cam = Camera::main();
  if (!cam) return {0, 0};
  const Vector3 c = cam->gameObject().transform().position();
  // orthographicSize is half the view's height in world units. A screen 1080 high with size 5
  // gives 108 pixels a unit, so a point 2 units right of the camera lands at x = 216. The floor of
  // 0.01 avoids dividing by zero.
  const float ppu = static_cast<float>(engine().settings.screenHeight) / (2 * std::max(cam->orthographicSize, 0.01f));
  return {(world.x - c.x) * ppu, (world.y - c.y) * ppu};
}

// Walks the whole tree with an explicit stack and takes the colours as they are now. Children
// added later are not tinted, and capturing during a flash would make the tinted colours the base.
void Flash::capture(GameObject& root) {
  parts_.clear();
  std::vector<GameObject*> todo{&root};
  while (!todo.empty()) {
    GameObject* o = todo.back();
    todo.pop_back();
    if (auto* r = o->GetComponent<SpriteRenderer>()) parts_.push_back({Ref<SpriteRenderer>(r), r->color});
    for (GameObject* c : o->children()) todo.push_back(c);
  }
}

// Blends from the captured colour, not the current one, so calls in each frame do not add up. A
// captured red of 0.2 sent towards 1 at amount 0.5 gives 0.6.
void Flash::apply(Color to, float amount) {
  const float t = std::clamp(amount, 0.0f, 1.0f);
  for (Part& p : parts_)
    if (SpriteRenderer* r = p.renderer.get())
      r->color = {p.color.r + (to.r - p.color.r) * t, p.color.g + (to.g - p.color.g) * t,
                  p.color.b + (to.b - p.color.b) * t, p.color.a};
}

void Flash::setSprite(const std::string& name) {
  for (Part& p : parts_)
    if (SpriteRenderer* r = p.renderer.get(); r && r->sprite.name != "glow") r->SetSprite(name);
}

void shakeCamera(float amount, float duration) {
  Camera* cam = Camera::main();
  if (!cam) return;
  if (auto* shake = cam->gameObject().GetComponent<CameraShake>()) shake->ShakeCamera(amount, duration);
}

void ensureLanguage(GameObject& host) {
  if (GameMultiLang::Fields()) return;
  auto* lang = host.AddComponent<GameMultiLang>();
  lang->defaultLang = language();
  lang->LoadLanguage();
}

void dropFinishedLoaders() {
  for (GameObject* o : engine().objects())
    if (auto* loader = o->GetComponent<ProgressSceneLoader>(); loader && o->dontDestroyOnLoad && !loader->operation)
      engine().destroy(o);
}

int storedInt(const ProgressStore* store, const std::string& key, int fallback) {
  if (!store) return fallback;
  const std::string v = store->setting(key);
  // At most nine digits, so the largest value, 999999999, fits a 32-bit int and the loop cannot
  // overflow. A sign, space or decimal point also gives the fallback: "-5" is refused, "042" reads
  // as 42.
  if (v.empty() || v.size() > 9) return fallback;
  int n = 0;
  for (char c : v) {
    if (c < '0' || c > '9') return fallback;
    n = n * 10 + (c - '0');
  }
  return n;
}

int difficulty() {
  Variable<int>* d = globalVariables().find<int>("difficulty");
  // A missing variable means 1, the middle setting; a stored 7 is held to 2.
  return d ? std::clamp(d->value, 0, 2) : 1;
}

std::string language() {
  Variable<std::string>* l = globalVariables().find<std::string>("language");
  return l && !l->value.empty() ? l->value : "en";
}

}  // namespace kestrane::arcade
