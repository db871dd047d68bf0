#pragma once
// The engine: owns every scene object, runs the frame loop and the clocks.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/input.h"
#include "platform/engine/log.h"
#include "platform/engine/math.h"
#include "platform/engine/random.h"
#include "platform/engine/routine.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/time_state.h"

namespace kestrane {

// Settings from project.json that the engine and its systems read.
struct ProjectSettings {
  std::string firstScene = "Menu";
  std::vector<std::string> tags{"Untagged", "Respawn", "Finish", "EditorOnly", "MainCamera", "Player",
                                "GameController"};
  std::map<std::string, int> layers{{"Default", 0}, {"TransparentFX", 1}, {"Ignore Raycast", 2},
                                    {"Water", 4}, {"UI", 5}};
  float fixedDeltaTime = 0.02f;
  float maximumDeltaTime = 0.3333f;
  Vector2 gravity{0, -9.81f};
  bool queriesHitTriggers = true;
  bool queriesStartInColliders = true;
  int screenWidth = 1080;
  int screenHeight = 1920;
  // Sorting layers of renderers, drawn back to front in this order.
  std::vector<std::string> sortingLayers{"Default"};
  json services = json::object();
  std::string contentDir;
  // The game's counts at the end of a headless run: "label: N", the sum of the variable of that
  // name over every live machine.
  struct SummaryCount {
    std::string variable;
    std::string label;
  };
  std::vector<SummaryCount> summary;
};

// A part of the runtime that the frame loop drives (2D physics, 3D physics, rendering).
class EngineSystem {
 public:
  // Leaves the engine's list, so that the engine's own end never calls a system that is gone.
  virtual ~EngineSystem();
  // One physics step: simulate and report contacts; the engine then calls FixedUpdate hooks.
  // At the start of a frame, once its number is set and new components have started, before any
  // physics step or per-frame hook.
  virtual void beginFrame() {}
  virtual void simulate(float /*dt*/) {}
  // After every system's simulate of a physics step: the step's contacts to their listeners.
  virtual void reportContacts() {}
  // Each frame, before the behaviours' per-frame hooks (services deliver their answers here).
  virtual void update() {}
  // After the frame's behaviour and machine hooks and routines, before the after-frame hooks
  // (animation).
  virtual void animate(float /*dt*/) {}
  // After the frame's after-frame hooks.
  virtual void draw() {}
  // Just before destroyed objects are freed at the end of the frame.
  virtual void beforeFree() {}
  // The engine is about to drop everything (reset).
  virtual void clear() {}
};

class Application {
 public:
  int targetFrameRate = -1;  // -1: not set; headless runs use 60
  bool quitRequested = false;
  void Quit() { quitRequested = true; }
  static void DontDestroyOnLoad(GameObject* o) { if (o) o->dontDestroyOnLoad = true; }
  // The desktop opener or a recording stand-in, set by the services layer.
  std::function<void(const std::string&)> openUrl;
  void OpenURL(const std::string& url);
};

class Engine {
 public:
  Engine();
  ~Engine();
  static Engine& get();

  // Drops every object, routine and log entry and starts the clocks again.
  void reset();

  GameObject* createObject(const std::string& name, GameObject* parent = nullptr);
  // Marks the object, its descendants and their components absent now; frees them at frame end.
  void destroy(GameObject* o);
  void destroy(Component* c);
  // Live objects, in creation order (staged ones excluded).
  const std::vector<GameObject*>& objects() const { return live_; }
  GameObject* find(const std::string& path) const;

  // Objects made while staging wait, without hooks, until commitStaged() puts them in the scene.
  void beginStaging() { staging_ = true; }
  void endStaging() { staging_ = false; }
  void commitStaged();
  void discardStaged();
  // Destroys every live object that does not survive scene loads.
  void unloadScene();

  // One headless frame: Δt is exactly 1 / target frame rate (60 when none is set).
  void step();
  void step(float dt);

  // The stages of a physics step and of a frame, in the order the game fixes (engine.cpp).
  struct Stage {
    const char* name;
    void (Engine::*run)();
  };
  static const std::vector<Stage>& physicsStepStages();
  static const std::vector<Stage>& frameStages();
  float headlessDeltaTime() const;

  void addSystem(EngineSystem* s);
  void removeSystem(EngineSystem* s);

  // Routines: run now until their first wait, dropped when their owner is destroyed.
  void startRoutine(Component* owner, Routine r);
  size_t routineCount() const { return routines_.size(); }

  // Registered by the component base: called when a component joins the scene.
  void componentAdded(Component* c);
  // A component changed which per-step hooks it wants.
  void hooksChanged() { hookListsDirty_ = true; }

  TimeState time;
  Log log;
  Random random;
  SceneManager scenes;
  Application application;
  ProjectSettings settings;
  InputState input;
  // Machine events for --trace, one JSON line each; empty when not tracing.
  std::function<void(const std::string&)> trace;

 private:
  void runStarts();
  void resumeRoutines(RoutineWait phase);
  void freeDestroyed();
  // The stages.
  void beginFrame();
  void physicsSteps();
  void simulate();
  void reportContacts();
  void physicsStepHooks();
  void perFramePasses();
  void nextFrameRoutines();
  void afterFramePasses();
  void drawing();
  void endOfFrameRoutines();
  void awaken(Component* c);
  friend class GameObject;
  friend class Component;

  std::vector<std::unique_ptr<GameObject>> owned_;
  std::vector<GameObject*> live_;
  std::vector<GameObject*> staged_;
  std::vector<Component*> components_;  // live components, creation order
  std::vector<Component*> stagedComponents_;
  std::vector<Component*> pendingStart_;  // live components that have not started yet
  // Per-step passes walk only the components that want the hook, in creation order, a run of
  // neighbours of one type at a time.
  struct HookList {
    struct Run {
      uint32_t begin, count;
    };
    std::vector<Component*> list;
    std::vector<Run> runs;
    void clear() {
      list.clear();
      runs.clear();
    }
    void add(Component* c);
    void run(Component::Hook h) const;
  };
  HookList fixedList_, updateList_, lateList_;
  bool hookListsDirty_ = true;
  // Grows with every component that joins the passes, across resets: the order of the passes.
  uint64_t passOrders_ = 0;
  void rebuildHookLists();
  std::vector<EngineSystem*> systems_;
  bool staging_ = false;
  bool destroyPending_ = false;
  struct RoutineEntry {
    Routine::Handle handle;
    Ref<Component> owner;
    int64_t frame;  // when it last started waiting
  };
  std::vector<RoutineEntry> routines_;
  std::vector<RoutineEntry> resumeScratch_;
};

namespace detail {
extern Engine theEngine;
}
inline Engine& engine() { return detail::theEngine; }

}  // namespace kestrane
