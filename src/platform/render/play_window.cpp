/*
 * Shows the running game in an SDL window. runPlayWindow() opens the window, then repeats one
 * pass: hooks and events, an engine step, copying the renderer's frame into a texture, presenting
 * it, and waiting for the next deadline. All SDL calls go through the pointers in video(), so
 * library.loaded() has to be checked before the first of them. Setup failures and a failed
 * screenshot return false with an error; a closed window, a quit request or a reached frame limit
 * returns true.
 */
#include "platform/render/play_window.h"

#include <SDL.h>

#include <algorithm>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/system_library.h"
#include "platform/render/png_io.h"
#include "platform/render/render_system.h"

namespace kestrane {

namespace {

// SDL, opened by the first window: a command that opens none never loads it (nor X11, Wayland,
// PulseAudio and the rest of what it links).
struct SdlVideo {
  SystemLibrary library{"libSDL2-2.0.so.0"};
  // decltype takes just the type from SDL's header and does not use the function, so these members
  // create no link dependency on SDL.
  decltype(&::SDL_CreateRenderer) CreateRenderer = nullptr;
  decltype(&::SDL_CreateTexture) CreateTexture = nullptr;
  decltype(&::SDL_CreateWindow) CreateWindow = nullptr;
  decltype(&::SDL_Delay) Delay = nullptr;
  decltype(&::SDL_DestroyRenderer) DestroyRenderer = nullptr;
  decltype(&::SDL_DestroyTexture) DestroyTexture = nullptr;
  decltype(&::SDL_DestroyWindow) DestroyWindow = nullptr;
  decltype(&::SDL_GetDisplayUsableBounds) GetDisplayUsableBounds = nullptr;
  decltype(&::SDL_GetError) GetError = nullptr;
  decltype(&::SDL_GetKeyName) GetKeyName = nullptr;
  decltype(&::SDL_GetPerformanceCounter) GetPerformanceCounter = nullptr;
  decltype(&::SDL_GetPerformanceFrequency) GetPerformanceFrequency = nullptr;
  decltype(&::SDL_GetRendererOutputSize) GetRendererOutputSize = nullptr;
  decltype(&::SDL_InitSubSystem) InitSubSystem = nullptr;
  decltype(&::SDL_PollEvent) PollEvent = nullptr;
  decltype(&::SDL_QuitSubSystem) QuitSubSystem = nullptr;
  decltype(&::SDL_RenderClear) RenderClear = nullptr;
  decltype(&::SDL_RenderCopy) RenderCopy = nullptr;
  decltype(&::SDL_RenderPresent) RenderPresent = nullptr;
  decltype(&::SDL_RenderReadPixels) RenderReadPixels = nullptr;
  decltype(&::SDL_RenderSetLogicalSize) RenderSetLogicalSize = nullptr;
  decltype(&::SDL_SetRenderDrawColor) SetRenderDrawColor = nullptr;
  decltype(&::SDL_UpdateTexture) UpdateTexture = nullptr;
  // A further SDL function needs both a member above and a bind here; without the bind its pointer
  // stays null.
  SdlVideo() {
    library.bind(CreateRenderer, "SDL_CreateRenderer");
    library.bind(CreateTexture, "SDL_CreateTexture");
    library.bind(CreateWindow, "SDL_CreateWindow");
    library.bind(Delay, "SDL_Delay");
    library.bind(DestroyRenderer, "SDL_DestroyRenderer");
    library.bind(DestroyTexture, "SDL_DestroyTexture");
    library.bind(DestroyWindow, "SDL_DestroyWindow");
    library.bind(GetDisplayUsableBounds, "SDL_GetDisplayUsableBounds");
    library.bind(GetError, "SDL_GetError");
    library.bind(GetKeyName, "SDL_GetKeyName");
    library.bind(GetPerformanceCounter, "SDL_GetPerformanceCounter");
    library.bind(GetPerformanceFrequency, "SDL_GetPerformanceFrequency");
    library.bind(GetRendererOutputSize, "SDL_GetRendererOutputSize");
    library.bind(InitSubSystem, "SDL_InitSubSystem");
    library.bind(PollEvent, "SDL_PollEvent");
    library.bind(QuitSubSystem, "SDL_QuitSubSystem");
    library.bind(RenderClear, "SDL_RenderClear");
    library.bind(RenderCopy, "SDL_RenderCopy");
    library.bind(RenderPresent, "SDL_RenderPresent");
    library.bind(RenderReadPixels, "SDL_RenderReadPixels");
    library.bind(RenderSetLogicalSize, "SDL_RenderSetLogicalSize");
    library.bind(SetRenderDrawColor, "SDL_SetRenderDrawColor");
    library.bind(UpdateTexture, "SDL_UpdateTexture");
  }
};

// The static is built on the first call and shared by all later ones, so the library is opened
// once.
const SdlVideo& video() {
  static const SdlVideo s;
  return s;
}

// Owns what SDL hands out, in the order it must be given back.
struct Sdl {
  // Null until created, so the destructor can also clean up after a setup that stopped halfway.
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  // The texture belongs to the renderer and the renderer to the window, hence this order. The last
  // call pairs with InitSubSystem in runPlayWindow(), so an Sdl may exist only after that has
  // succeeded.
  ~Sdl() {
    if (texture) video().DestroyTexture(texture);
    if (renderer) video().DestroyRenderer(renderer);
    if (window) video().DestroyWindow(window);
    video().QuitSubSystem(SDL_INIT_VIDEO);
  }
};

// The largest size of the screen's shape that fits nine tenths of the display.
void windowSize(int width, int height, int& w, int& h) {
  SDL_Rect usable{0, 0, width, height};
  if (video().GetDisplayUsableBounds(0, &usable) != 0) usable = {0, 0, width, height};
  // The 1.0 keeps a small screen from being enlarged. A 1080 x 1920 screen on a 1920 x 1080
  // display gets k = 0.506, a window of about 546 x 972.
  const double k = std::min({1.0, 0.9 * usable.w / width, 0.9 * usable.h / height});
  w = std::max(1, static_cast<int>(width * k));
  h = std::max(1, static_cast<int>(height * k));
}

// SDL numbers the middle button before the right one, so the values cannot simply be shifted.
// Other buttons give -1.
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
  while (video().PollEvent(&e)) {
    // Copied into a string at once, since SDL's name is only sure to last until the next
    // GetKeyName call. This stands before the script test, so onKey hears real keys even while a
    // script drives the input.
    if (e.type == SDL_KEYDOWN && options.onKey) keys.emplace_back(video().GetKeyName(e.key.keysym.sym));
    // Quit and window events pass, so a scripted run can still be closed by hand.
    if (options.script && e.type != SDL_QUIT && e.type != SDL_WINDOWEVENT) continue;
    switch (e.type) {
      case SDL_QUIT: open = false; break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) open = false;
        break;
      case SDL_MOUSEMOTION: in.movePointer(toScreen(e.motion.x, e.motion.y, height)); break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        // Moves the pointer first, so that the press or release counts at its own position even if
        // no motion event came before.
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
  // Handed on after the queue is empty and the script has run, also in the pass that closes the
  // window.
  for (const std::string& k : keys) options.onKey(k);
  return open;
}

// Reads the renderer's output, so the picture has the window's size in pixels, which can differ
// from the game's screen size.
bool capture(SDL_Renderer* renderer, const std::string& path, std::string& error) {
  int w = 0, h = 0;
  if (video().GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0) {
    error = std::string("cannot read the window: ") + video().GetError();
    return false;
  }
  std::vector<uint8_t> pixels(static_cast<size_t>(w) * h * 3);
  if (video().RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGB24, pixels.data(), w * 3) != 0) {
    error = std::string("cannot read the window: ") + video().GetError();
    return false;
  }
  if (!writePng(path, pixels.data(), w, h, 3, error)) {
    // writePng has put its reason in error; the right side is built before the assignment, so the
    // reason is kept behind the path.
    error = "cannot write the screenshot " + path + ": " + error;
    return false;
  }
  return true;
}

}  // namespace

// stopped may be null; otherwise it receives "window closed", "quit" or "frames" when the result
// is true.
bool runPlayWindow(const PlayOptions& options, std::string& error, std::string* stopped) {
  const int width = engine().settings.screenWidth, height = engine().settings.screenHeight;
  if (width <= 0 || height <= 0) {
    error = "the screen size is empty";
    return false;
  }
  if (!video().library.loaded()) {
    // The text comes from the library wrapper: without SDL there is no GetError to call.
    error = "cannot open a window: " + video().library.error();
    return false;
  }
  if (video().InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("cannot open a window: ") + video().GetError();
    return false;
  }
  // From here on, every return gives back what has been created so far.
  Sdl sdl;
  int ww, wh;
  windowSize(width, height, ww, wh);
  sdl.window = video().CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, ww, wh,
                                SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
  if (sdl.window) sdl.renderer = video().CreateRenderer(sdl.window, -1, SDL_RENDERER_PRESENTVSYNC);
  // Falls back to software drawing where no renderer with vertical sync can be had. A failed step
  // leaves the later pointers null, so the single texture test below covers window, renderer and
  // texture.
  if (sdl.window && !sdl.renderer) sdl.renderer = video().CreateRenderer(sdl.window, -1, SDL_RENDERER_SOFTWARE);
  if (sdl.renderer) {
    // Scales the frame to the window and maps pointer events back to frame pixels.
    video().RenderSetLogicalSize(sdl.renderer, width, height);
    sdl.texture = video().CreateTexture(sdl.renderer, SDL_PIXELFORMAT_RGB24, SDL_TEXTUREACCESS_STREAMING, width, height);
  }
  if (!sdl.texture) {
    error = std::string("cannot open a window: ") + video().GetError();
    return false;
  }

  RenderSystem& rs = renderSystem();
  // Every frame is shown, so every frame is drawn in its drawing phase.
  struct EveryFrame {
    // Puts both flags of the shared render system back on whichever return ends the loop.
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
  const Uint64 ticksPerSecond = video().GetPerformanceFrequency();
  Uint64 next = video().GetPerformanceCounter();
  // The count goes up in the body, for passes that step the engine; paused passes do not use up
  // maxFrames. A negative maxFrames means no limit.
  for (int frame = 0; options.maxFrames < 0 || frame < options.maxFrames;) {
    if (options.betweenFrames) options.betweenFrames();
    if (!pumpEvents(height, options)) {
      if (stopped) *stopped = "window closed";
      return true;
    }
    // Read on each pass, so a rate changed by the game holds from the next one. Zero or less means
    // 60.
    const int rate = engine().application.targetFrameRate > 0 ? engine().application.targetFrameRate : 60;
    // While runFrame says no, the engine stands still but the last picture is presented again and
    // events are still read.
    const bool runs = !options.runFrame || options.runFrame();
    // The step is fixed by the rate, 1/60 s at 60, however long the previous pass really took.
    if (runs) engine().step(1.0f / static_cast<float>(rate));

    const Framebuffer& f = rs.frame();
    video().UpdateTexture(sdl.texture, nullptr, f.data(), static_cast<int>(f.stride()));
    video().SetRenderDrawColor(sdl.renderer, 0, 0, 0, 255);
    // Blackens the borders that the logical size leaves when the window has another shape than the
    // frame.
    video().RenderClear(sdl.renderer);
    video().RenderCopy(sdl.renderer, sdl.texture, nullptr, nullptr);
    if (runs) ++frame;
    // Worked out after the count, so with maxFrames at 1 the first frame run is already the last.
    const bool last = engine().application.quitRequested || (options.maxFrames >= 0 && frame >= options.maxFrames);
    // The picture is read before it is shown: after presenting, the back buffer is undefined.
    if (last && !options.screenshot.empty() && !capture(sdl.renderer, options.screenshot, error)) return false;
    video().RenderPresent(sdl.renderer);
    // Tested after presenting, so the frame that asked to quit is still shown.
    if (engine().application.quitRequested) {
      if (stopped) *stopped = "quit";
      return true;
    }

    // Hold the target frame rate: wait out what is left of this frame's time.
    next += ticksPerSecond / static_cast<Uint64>(rate);
    const Uint64 now = video().GetPerformanceCounter();
    // At 60 frames with 4 ms used, 12.67 ms remain and the delay is 12. The lost fraction does not
    // add up, because next advances from the previous deadline and not from the time of waking.
    if (now < next) video().Delay(static_cast<Uint32>((next - now) * 1000 / ticksPerSecond));
    else next = now;  // running late: do not try to catch up
  }
  if (stopped) *stopped = "frames";
  return true;
}

// runPlayWindow() comes back only when its loop has ended.
bool playWindowRunsOn() { return false; }

}  // namespace kestrane
