// The browser's form of the play window: the page's canvas (#canvas) holds the frame at the
// screen size of project.json, pixel for pixel, and the page scales it to fit. The browser calls
// one frame at a time (emscripten_set_main_loop), at most the target frame rate. Mouse and touch
// land in the frame's pixels exactly as the native window maps its pointer; events are queued
// and fed to the input at the start of the frame, as the native window polls its own.
//
// The page can hold the loop and advance it frame by frame (kestrane_hold, kestrane_advance),
// so that a test compares a known frame with the native run's.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/render/play_window.h"
#include "platform/render/png_io.h"
#include "platform/render/render_system.h"

EM_JS(void, kestrane_show_frame, (const uint8_t* rgba, int width, int height), {
  var canvas = Module.canvas || document.getElementById("canvas");
  if (canvas.width !== width || canvas.height !== height) {
    canvas.width = width;
    canvas.height = height;
  }
  if (!Module.kestraneImage || Module.kestraneImage.width !== width || Module.kestraneImage.height !== height) {
    Module.kestraneContext = canvas.getContext("2d", {alpha: false});
    Module.kestraneImage = Module.kestraneContext.createImageData(width, height);
  }
  Module.kestraneImage.data.set(HEAPU8.subarray(rgba, rgba + width * height * 4));
  Module.kestraneContext.putImageData(Module.kestraneImage, 0, 0);
  if (Module.onKestraneFrame) Module.onKestraneFrame();
});

// The canvas's left, top, width and height on the page, in CSS pixels.
EM_JS(void, kestrane_canvas_rect, (double* out), {
  var r = (Module.canvas || document.getElementById("canvas")).getBoundingClientRect();
  HEAPF64[out >> 3] = r.left;
  HEAPF64[(out >> 3) + 1] = r.top;
  HEAPF64[(out >> 3) + 2] = r.width;
  HEAPF64[(out >> 3) + 3] = r.height;
});

// The mouse and the fingers, heard on the page with their CSS pixels as the browser gives them,
// fractions and all: emscripten's own event records keep whole CSS pixels only, and on a canvas
// scaled to the window a CSS pixel spans more than one frame pixel, so a whole one can land in
// the frame pixel beside the one touched. The mouse is heard through pointer events (its mouse
// events carry whole pixels); a touch's default (the mouse events made up from it) is prevented.
// Kinds: 0 press, 1 release, 2 move of the mouse; 3 start, 4 move, 5 end of a touch.
EM_JS(void, kestrane_listen_pointer, (), {
  var canvas = Module.canvas || document.getElementById("canvas");
  var send = function(kind, id, x, y, button) { Module._kestrane_pointer(kind, id, x, y, button); };
  var mouse = function(kind) {
    return function(e) {
      if (e.pointerType !== "mouse") return;
      send(kind, 0, e.clientX, e.clientY, kind === 2 ? -1 : e.button);
      if (kind === 0) e.preventDefault();
    };
  };
  canvas.addEventListener("pointerdown", mouse(0), true);
  document.addEventListener("pointerup", mouse(1), true);
  canvas.addEventListener("pointermove", mouse(2), true);
  var touch = function(kind) {
    return function(e) {
      for (var i = 0; i < e.changedTouches.length; i++) {
        var t = e.changedTouches[i];
        send(kind, t.identifier, t.clientX, t.clientY, 0);
      }
      e.preventDefault();
    };
  };
  canvas.addEventListener("touchstart", touch(3), {capture: true, passive: false});
  canvas.addEventListener("touchmove", touch(4), {capture: true, passive: false});
  canvas.addEventListener("touchend", touch(5), {capture: true, passive: false});
  canvas.addEventListener("touchcancel", touch(5), {capture: true, passive: false});
});

// Whether the page asked for the loop to start held (after its first frame), for a test that
// must feel a touch in an early frame.
EM_JS(int, kestrane_start_held, (), { return Module.kestraneStartHeld ? 1 : 0; });

EM_JS(void, kestrane_stopped, (const char* why), {
  if (Module.onKestraneStopped) Module.onKestraneStopped(UTF8ToString(why));
});

namespace kestrane {

namespace {

struct QueuedEvent {
  enum Kind { Move, Press, Release, Type, Erase } kind;
  Vector2 at;
  std::string text;
};

struct WebPlay {
  PlayOptions options;
  int width = 0, height = 0;
  int frame = 0;
  double next = 0;  // when the next frame is due, in the page's milliseconds
  bool hold = false;
  int advance = 0;
  bool running = false;
  std::vector<QueuedEvent> queue;
  std::vector<uint8_t> rgba;
  bool touchDown = false;
  long touchId = -1;
};

WebPlay* play = nullptr;

// A point of the page (CSS pixels, as events give them) in the frame's pixels from the bottom,
// as the native window maps its logical pixels. The canvas's place is asked each time: the page
// scales it to the window.
Vector2 toScreen(double clientX, double clientY) {
  double r[4] = {0, 0, 0, 0};
  kestrane_canvas_rect(r);
  if (r[2] <= 0 || r[3] <= 0) return {};
  const int px = std::clamp(static_cast<int>(std::floor((clientX - r[0]) * play->width / r[2])), 0, play->width - 1);
  const int py = std::clamp(static_cast<int>(std::floor((clientY - r[1]) * play->height / r[3])), 0, play->height - 1);
  return {static_cast<float>(px), static_cast<float>(play->height - 1 - py)};
}

int buttonIndex(int b) {
  switch (b) {
    case 0: return 0;  // left
    case 1: return 2;  // middle
    case 2: return 1;  // right
    default: return -1;
  }
}

void onMouse(int kind, double clientX, double clientY, int button) {
  const Vector2 at = toScreen(clientX, clientY);
  play->queue.push_back({QueuedEvent::Move, at, {}});
  const int b = buttonIndex(button);
  if (kind == 0 && b >= 0) play->queue.push_back({QueuedEvent::Press, at, std::to_string(b)});
  if (kind == 1 && b >= 0) play->queue.push_back({QueuedEvent::Release, at, std::to_string(b)});
}

// The first finger down is the pointer, its touch the left button; other fingers are ignored.
void onTouch(int kind, long id, double clientX, double clientY) {
  const Vector2 at = toScreen(clientX, clientY);
  if (kind == 3 && !play->touchDown) {
    play->touchDown = true;
    play->touchId = id;
    play->queue.push_back({QueuedEvent::Move, at, {}});
    play->queue.push_back({QueuedEvent::Press, at, "0"});
  } else if (play->touchDown && id == play->touchId) {
    play->queue.push_back({QueuedEvent::Move, at, {}});
    if (kind == 5) {
      play->touchDown = false;
      play->queue.push_back({QueuedEvent::Release, at, "0"});
    }
  }
}

EM_BOOL onKey(int, const EmscriptenKeyboardEvent* e, void*) {
  if (!play) return EM_FALSE;
  if (std::string(e->key) == "Backspace") {
    play->queue.push_back({QueuedEvent::Erase, {}, {}});
    return EM_TRUE;
  }
  // A key that types one character has it as its name (one UTF-8 sequence).
  const std::string key = e->key;
  const bool oneCharacter = !key.empty() && key.size() <= 4 &&
                            (key.size() == 1 || (static_cast<unsigned char>(key[0]) >= 0xC0));
  if (oneCharacter && !e->ctrlKey && !e->metaKey && !e->altKey) {
    play->queue.push_back({QueuedEvent::Type, {}, key});
    return EM_TRUE;
  }
  return EM_FALSE;
}

void feedInput() {
  InputState& in = engine().input;
  in.beginFrame();
  for (const QueuedEvent& q : play->queue) {
    switch (q.kind) {
      case QueuedEvent::Move: in.movePointer(q.at); break;
      case QueuedEvent::Press: in.setButton(std::stoi(q.text), true); break;
      case QueuedEvent::Release: in.setButton(std::stoi(q.text), false); break;
      case QueuedEvent::Type: in.type(q.text); break;
      case QueuedEvent::Erase: in.erase(); break;
    }
  }
  play->queue.clear();
}

void show() {
  const Framebuffer& f = renderSystem().frame();
  const int w = f.width(), h = f.height();
  play->rgba.resize(static_cast<size_t>(w) * h * 4);
  uint8_t* out = play->rgba.data();
  for (int y = 0; y < h; ++y) {
    const uint8_t* row = f.row(y);
    for (int x = 0; x < w; ++x, out += 4) {
      out[0] = row[3 * x];
      out[1] = row[3 * x + 1];
      out[2] = row[3 * x + 2];
      out[3] = 255;
    }
  }
  kestrane_show_frame(play->rgba.data(), w, h);
}

void stop(const char* why) {
  emscripten_cancel_main_loop();
  play->running = false;
  if (!play->options.screenshot.empty()) {
    const Framebuffer& f = renderSystem().frame();
    std::string error;
    if (!writePng(play->options.screenshot, f.data(), f.width(), f.height(), 3, error))
      engine().log.error("cannot write the screenshot " + play->options.screenshot + ": " + error);
  }
  kestrane_stopped(why);
}

void oneFrame() {
  const int rate = engine().application.targetFrameRate > 0 ? engine().application.targetFrameRate : 60;
  const double now = emscripten_get_now();
  if (play->hold) {
    if (play->advance <= 0) return;
    --play->advance;
  } else {
    // Hold the target frame rate on displays that refresh faster; never catch up.
    if (now + 0.5 < play->next) return;
    play->next = std::max(play->next + 1000.0 / rate, now);
  }
  if (play->options.betweenFrames) play->options.betweenFrames();
  feedInput();
  engine().step(1.0f / static_cast<float>(rate));
  ++play->frame;
  show();
  if (engine().application.quitRequested) stop("quit");
  else if (play->options.maxFrames >= 0 && play->frame >= play->options.maxFrames) stop("frames");
}

}  // namespace

bool runPlayWindow(const PlayOptions& options, std::string& error, std::string* stopped) {
  const int width = engine().settings.screenWidth, height = engine().settings.screenHeight;
  if (width <= 0 || height <= 0) {
    error = "the screen size is empty";
    return false;
  }
  // Lives as long as the page: the loop outlives this call.
  play = new WebPlay;
  play->options = options;
  // What the caller keeps on its stack is gone once the page runs the frames: the content is
  // packed (nothing to reload between frames) and why the loop stopped goes to the page.
  play->options.betweenFrames = nullptr;
  play->options.script = nullptr;
  play->options.runFrame = nullptr;
  (void)stopped;
  play->width = width;
  play->height = height;
  play->running = true;
  play->hold = kestrane_start_held() != 0;
  play->advance = play->hold ? 1 : 0;
  play->next = emscripten_get_now();
  RenderSystem& rs = renderSystem();
  rs.drawEveryFrame = true;
  rs.pointerEachFrame = true;
  kestrane_listen_pointer();
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_TRUE, onKey);
  // The page's frames call oneFrame from now on. The call returns rather than leaving main by
  // throwing (what an endless loop would do): with WebAssembly's own exceptions a throw would
  // run every destructor on its way out, the command's undoing of the engine's hooks included.
  emscripten_set_main_loop(oneFrame, 0, 0);
  return true;
}

bool playWindowRunsOn() { return play && play->running; }

}  // namespace kestrane

// The page's handles on the loop: hold it, advance a held loop by frames, read its frame count.
extern "C" EMSCRIPTEN_KEEPALIVE void kestrane_hold(int hold) {
  if (kestrane::play) kestrane::play->hold = hold != 0;
}
extern "C" EMSCRIPTEN_KEEPALIVE void kestrane_advance(int frames) {
  if (kestrane::play) kestrane::play->advance += frames;
}
// The page's mouse and fingers (kestrane_listen_pointer), queued for the next frame.
extern "C" EMSCRIPTEN_KEEPALIVE void kestrane_pointer(int kind, int id, double clientX, double clientY, int button) {
  if (!kestrane::play) return;
  if (kind < 3) kestrane::onMouse(kind, clientX, clientY, button);
  else kestrane::onTouch(kind, id, clientX, clientY);
}
extern "C" EMSCRIPTEN_KEEPALIVE int kestrane_frame() { return kestrane::play ? kestrane::play->frame : 0; }
extern "C" EMSCRIPTEN_KEEPALIVE const char* kestrane_scene() { return kestrane::engine().scenes.activeScene().c_str(); }
// The frame the active scene began in, counted as kestrane_frame counts (the page's frames are the
// engine's): a scene's scripted input counts its frames from there, as `run --input` does.
extern "C" EMSCRIPTEN_KEEPALIVE int kestrane_scene_since() {
  return static_cast<int>(kestrane::engine().scenes.activeSinceFrame());
}
