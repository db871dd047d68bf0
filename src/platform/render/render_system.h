#pragma once
// Draws each frame of the engine: the main camera's background, the renderers back to front,
// the user interface over them and, when asked, the debug view on top. A frame is drawn in the
// engine's drawing phase when `drawEveryFrame` is on (the play window, screenshots of a run);
// otherwise the drawing phase only notes that a new frame is due and the frame is drawn when it
// is first read, so that headless runs that look at no pixel draw none. Either way what the
// end-of-frame routines read is the scene as the drawing phase left it.
#include <atomic>
#include <cstdint>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/render/debug_overlay.h"
#include "platform/render/draw_list.h"
#include "platform/render/framebuffer.h"
#include "platform/render/light.h"
#include "platform/render/ui_pointer.h"
#include "platform/render/ui_walk.h"
#include "platform/render/worker_pool.h"

namespace kestrane {

class Renderer;

class RenderSystem : public EngineSystem {
 public:
  void draw() override;
  // The engine drops everything: the frame, the pressed button and the loaded sprites go too.
  void clear() override;

  bool drawEveryFrame = false;

  // Draws the scene as it is now into the frame, at the screen size of the project.
  void renderFrame();
  // The latest frame, drawn first if it is due.
  const Framebuffer& currentFrame();
  // The pixels as they are, without drawing.
  const Framebuffer& frame() const { return frame_; }
  // The engine frame the picture shows; -1 before anything was drawn.
  int64_t frameNumber() const { return frameNumber_; }

  // Sends the frame's pointer to the user interface (buttons) at the start of every frame, when
  // something feeds the input (the play window, a scripted input).
  bool pointerEachFrame = false;
  // Drawn over everything, UI included, while it is not empty (a reload that failed).
  std::string notice;
  void beginFrame() override {
    if (pointerEachFrame) dispatchPointer();
  }
  void dispatchPointer();
  const UiPointer& pointer() const { return pointer_; }

  // The debug view: when on, every source fills the overlay before it is drawn.
  bool debugDraw = false;
  void addDebugOverlaySource(DebugOverlaySource source) { sources_.push_back(std::move(source)); }
  void clearDebugOverlaySources() { sources_.clear(); }
  const DebugOverlay& overlay() const { return overlay_; }

  // Index of a sorting layer in the project's list; unknown names count as "Default".
  static int sortingLayerIndex(const std::string& name);

  // Threads that help draw the scene's bands of rows (0: the main thread draws alone). The
  // picture is the same whatever the number. How many of them a frame calls, and how its rows
  // are cut into bands, follows what the previous frame cost: a frame too small to repay
  // waking a helper is drawn by the main thread alone, and a frame never calls more drawing
  // threads than the processors the program may run on.
  void setDrawThreads(int helpers) { pool_.setHelpers(helpers); }
  int drawThreads() const { return pool_.helpers(); }
  // The least work, in nanoseconds, that each drawing thread must have before one more is
  // called: waking a helper can take tens of microseconds on a busy machine. 0 calls them all,
  // however few the processors.
  int64_t shareWorthAThread = 250'000;
  // Helpers the last frame called.
  int helpersCalled() const { return helpersCalled_; }
  static constexpr int kBandRows = DrawList::kBinRows;

 private:
  struct DrawItem {
    const Renderer* renderer;
    int layer, order;
    float depth;  // drawn from the largest down
    size_t sequence;
  };
  // One pass over the objects: renderers (sorted), lights and canvases.
  void collect(const Camera* camera, const CameraView& view);
  // Cuts the rows into bands of about equal cost for the helpers it calls; returns how many.
  int planBands();
  // The frame's one job for the helpers: first the chunks of renderers, then the bands of rows,
  // each of which waits until every chunk is in its list.
  static void frameTask(void* self, int task);
  void emitChunk(int chunk);
  // Draws blocks [first, end) of rows, noting what each cost.
  void drawBlocks(int first, int end);

  Framebuffer frame_;
  int64_t frameNumber_ = -1;
  bool due_ = false;  // a drawing phase passed since the frame was drawn
  std::vector<DrawItem> items_;
  // The sorted renderers in consecutive chunks, each adding to its own list: drawing the
  // lists in order draws the renderers in order.
  static constexpr int kChunk = 64;
  std::vector<DrawList> lists_;
  int listsUsed_ = 0;
  std::atomic<int> listsDone_{0};
  // What the last frame cost, in nanoseconds: each block of kBandRows rows, and each chunk's
  // lists. This frame's bands are runs of whole blocks.
  std::vector<int64_t> blockCost_, chunkCost_;
  struct Band {
    int first, end;  // blocks
  };
  std::vector<Band> bands_;
  int helpersCalled_ = 0;
  const CameraView* view_ = nullptr;  // during the frame only
  Rgba8 background_;
  WorkerPool pool_{defaultDrawThreads()};
  static int defaultDrawThreads();
  Lighting lighting_;
  UiWalk ui_;
  UiPointer pointer_;
  DebugOverlay overlay_;
  std::vector<DebugOverlaySource> sources_;
};

RenderSystem& renderSystem();

}  // namespace kestrane
