#include "platform/render/play_window.h"

#include <SDL.h>

#include <algorithm>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/render/png_io.h"
#include "platform/render/render_system.h"

namespace kestrane {

namespace {

// Owns what SDL hands out, in the order it must be given back.
struct Sdl {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  ~Sdl() {
    if (texture) SDL_DestroyTexture(texture);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
};

// The largest size of the screen's shape that fits nine tenths of the display.
void windowSize(int width, int height, int& w, int& h) {
  SDL_Rect usable{0, 0, width, height};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {0, 0, width, height};
  const double k = std::min({1.0, 0.9 * usable.w / width, 0.9 * usable.h / height});
  w = std::max(1, static_cast<int>(width * k));
  h = std::max(1, static_cast<int>(height * k));
}

int buttonIndex(Uint8 sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
  }
}

// SDL gives logical pixels from the top; the engine's pointer counts them from the bottom.
Vector2 toScreen(int x, int y, int height) { return {static_cast<float>(x), static_cast<float>(height - 1 - y)}; }

// Feeds the frame's window events to the input (unless a script does), and hands keys on;
// false once the window is closed.
bool pumpEvents(int height, const PlayOptions& options) {
  InputState& in = engine().input;
  in.beginFrame();
  SDL_Event e;
  bool open = true;
  std::vector<std::string> keys;
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_KEYDOWN && options.onKey) keys.emplace_back(SDL_GetKeyName(e.key.keysym.sym));
    if (options.script && e.type != SDL_QUIT && e.type != SDL_WINDOWEVENT) continue;
    switch (e.type) {
      case SDL_QUIT: open = false; break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) open = false;
        break;
      case SDL_MOUSEMOTION: in.movePointer(toScreen(e.motion.x, e.motion.y, height)); break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        in.movePointer(toScreen(e.button.x, e.button.y, height));
        in.setButton(buttonIndex(e.button.button), e.type == SDL_MOUSEBUTTONDOWN);
        break;
      case SDL_TEXTINPUT: in.type(e.text.text); break;
      case SDL_KEYDOWN:
        if (e.key.keysym.sym == SDLK_BACKSPACE) in.erase();
        if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) in.pressBack();
        break;
      default: break;
    }
  }
  if (options.script) options.script(engine().time.frameCount + 1, in);  // the frame about to run
  for (const std::string& k : keys) options.onKey(k);
  return open;
}

bool capture(SDL_Renderer* renderer, const std::string& path, std::string& error) {
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0) {
    error = std::string("cannot read the window: ") + SDL_GetError();
    return false;
  }
  std::vector<uint8_t> pixels(static_cast<size_t>(w) * h * 3);
  if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGB24, pixels.data(), w * 3) != 0) {
    error = std::string("cannot read the window: ") + SDL_GetError();
    return false;
  }
  if (!writePng(path, pixels.data(), w, h, 3, error)) {
    error = "cannot write the screenshot " + path + ": " + error;
    return false;
  }
  return true;
}

}  // namespace

bool runPlayWindow(const PlayOptions& options, std::string& error, std::string* stopped) {
  const int width = engine().settings.screenWidth, height = engine().settings.screenHeight;
  if (width <= 0 || height <= 0) {
    error = "the screen size is empty";
    return false;
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return false;
  }
  Sdl sdl;
  int ww, wh;
  windowSize(width, height, ww, wh);
  sdl.window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, ww, wh,
                                SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
  if (sdl.window) sdl.renderer = SDL_CreateRenderer(sdl.window, -1, SDL_RENDERER_PRESENTVSYNC);
  if (sdl.window && !sdl.renderer) sdl.renderer = SDL_CreateRenderer(sdl.window, -1, SDL_RENDERER_SOFTWARE);
  if (sdl.renderer) {
    // Scales the frame to the window and maps pointer events back to frame pixels.
    SDL_RenderSetLogicalSize(sdl.renderer, width, height);
    sdl.texture = SDL_CreateTexture(sdl.renderer, SDL_PIXELFORMAT_RGB24, SDL_TEXTUREACCESS_STREAMING, width, height);
  }
  if (!sdl.texture) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return false;
  }

  RenderSystem& rs = renderSystem();
  // Every frame is shown, so every frame is drawn in its drawing phase.
  struct EveryFrame {
    RenderSystem& rs;
    bool was;
    bool pointerWas;
    ~EveryFrame() {
      rs.drawEveryFrame = was;
      rs.pointerEachFrame = pointerWas;
    }
  } everyFrame{rs, rs.drawEveryFrame, rs.pointerEachFrame};
  rs.drawEveryFrame = true;
  rs.pointerEachFrame = true;
  const Uint64 ticksPerSecond = SDL_GetPerformanceFrequency();
  Uint64 next = SDL_GetPerformanceCounter();
  for (int frame = 0; options.maxFrames < 0 || frame < options.maxFrames;) {
    if (options.betweenFrames) options.betweenFrames();
    if (!pumpEvents(height, options)) {
      if (stopped) *stopped = "window closed";
      return true;
    }
    const int rate = engine().application.targetFrameRate > 0 ? engine().application.targetFrameRate : 60;
    const bool runs = !options.runFrame || options.runFrame();
    if (runs) engine().step(1.0f / static_cast<float>(rate));

    const Framebuffer& f = rs.frame();
    SDL_UpdateTexture(sdl.texture, nullptr, f.data(), static_cast<int>(f.stride()));
    SDL_SetRenderDrawColor(sdl.renderer, 0, 0, 0, 255);
    SDL_RenderClear(sdl.renderer);
    SDL_RenderCopy(sdl.renderer, sdl.texture, nullptr, nullptr);
    if (runs) ++frame;
    const bool last = engine().application.quitRequested || (options.maxFrames >= 0 && frame >= options.maxFrames);
    // The picture is read before it is shown: after presenting, the back buffer is undefined.
    if (last && !options.screenshot.empty() && !capture(sdl.renderer, options.screenshot, error)) return false;
    SDL_RenderPresent(sdl.renderer);
    if (engine().application.quitRequested) {
      if (stopped) *stopped = "quit";
      return true;
    }

    // Hold the target frame rate: wait out what is left of this frame's time.
    next += ticksPerSecond / static_cast<Uint64>(rate);
    const Uint64 now = SDL_GetPerformanceCounter();
    if (now < next) SDL_Delay(static_cast<Uint32>((next - now) * 1000 / ticksPerSecond));
    else next = now;  // running late: do not try to catch up
  }
  if (stopped) *stopped = "frames";
  return true;
}

bool playWindowRunsOn() { return false; }

}  // namespace kestrane
