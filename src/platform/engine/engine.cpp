#include "platform/engine/engine.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "platform/engine/destroy_requests.h"
#include "platform/engine/references.h"
#include "platform/engine/structure_changes.h"

namespace kestrane {

Engine::Engine() = default;
Engine::~Engine() {
  // As in reset(): the systems let go of what they built (the physics world and every link a
  // body or collider keeps into it) before the objects those links belong to are freed.
  for (EngineSystem* s : systems_) s->clear();
  for (auto& r : routines_) r.handle.destroy();
}

namespace detail {
Engine theEngine;
}

Engine& Engine::get() { return detail::theEngine; }

EngineSystem::~EngineSystem() { detail::theEngine.removeSystem(this); }

void Engine::reset() {
  for (EngineSystem* s : systems_) s->clear();
  for (auto& r : routines_) r.handle.destroy();
  routines_.clear();
  live_.clear();
  staged_.clear();
  components_.clear();
  stagedComponents_.clear();
  pendingStart_.clear();
  fixedList_.clear();
  updateList_.clear();
  lateList_.clear();
  hookListsDirty_ = true;
  // Children before parents is not needed: every object is owned here, none by another.
  owned_.clear();
  staging_ = false;
  destroyPending_ = false;
  time = TimeState{};
  log = Log{};
  random.setSeed(0);
  scenes = SceneManager{};
  application = Application{};
  settings = ProjectSettings{};
  input = InputState{};
  trace = nullptr;
}

void Application::OpenURL(const std::string& url) {
  if (openUrl) openUrl(url);
  else engine().log.info("Open URL: " + url);
}

GameObject* Engine::createObject(const std::string& name, GameObject* parent) {
  owned_.push_back(std::make_unique<GameObject>(name));
  GameObject* o = owned_.back().get();
  if (staging_ || (parent && parent->staged_)) {
    o->staged_ = true;
    staged_.push_back(o);
  } else {
    live_.push_back(o);
  }
  if (parent) o->setParent(parent);
  return o;
}

GameObject* Engine::find(const std::string& path) const {
  for (GameObject* o : live_)
    if (o->alive() && o->path() == path) return o;
  return nullptr;
}

namespace {
uint64_t destroyRequests_ = 0;
}  // namespace

uint64_t destroyRequests() { return destroyRequests_; }

static void markDestroyed(GameObject* o) {
  o->markDestroyRequested();
  for (auto& c : o->components()) {
    if (!c->alive()) continue;
    c->markDestroyRequested();
    c->destroyRequested();
  }
  for (GameObject* ch : o->children()) markDestroyed(ch);
}

void Engine::destroy(GameObject* o) {
  if (!o || !o->alive()) return;
  ++destroyRequests_;
  markDestroyed(o);
  destroyPending_ = true;
}

void Engine::destroy(Component* c) {
  if (!c || !c->alive()) return;
  ++destroyRequests_;
  c->markDestroyRequested();
  c->destroyRequested();
  destroyPending_ = true;
}

void Engine::componentAdded(Component* c) {
  if (c->owner_->staged_) {
    stagedComponents_.push_back(c);
    return;
  }
  c->passOrder_ = ++passOrders_;
  components_.push_back(c);
  pendingStart_.push_back(c);
  hookListsDirty_ = true;
  awaken(c);
}

// Awake once the object is active; OnEnable whenever it is active and enabled.
void Engine::awaken(Component* c) {
  if (!c->alive() || !c->owner_->activeInHierarchy() || c->owner_->staged_) return;
  if (!c->awoken_) {
    c->awoken_ = true;
    c->Awake();
  }
  if (c->enabled && !c->enabledNotified_ && c->alive() && c->owner_->activeInHierarchy()) {
    c->enabledNotified_ = true;
    c->OnEnable();
  }
}

void Engine::commitStaged() {
  std::vector<GameObject*> objs;
  objs.swap(staged_);
  std::vector<Component*> comps;
  comps.swap(stagedComponents_);
  for (GameObject* o : objs) {
    o->staged_ = false;
    live_.push_back(o);
  }
  for (GameObject* o : objs)
    if (!o->parent()) o->refreshActive(true);
  for (Component* c : comps) c->passOrder_ = ++passOrders_;
  components_.insert(components_.end(), comps.begin(), comps.end());
  pendingStart_.insert(pendingStart_.end(), comps.begin(), comps.end());
  hookListsDirty_ = true;
  for (Component* c : comps) awaken(c);
}

void Engine::discardStaged() {
  // Every descendant of a staged object is staged too: marking each one alone marks them all,
  // once each, however deep they nest.
  for (GameObject* o : staged_) {
    o->markDestroyRequested();
    for (auto& c : o->components()) c->markDestroyRequested();
  }
  for (GameObject* o : staged_) o->staged_ = false;
  live_.insert(live_.end(), staged_.begin(), staged_.end());
  components_.insert(components_.end(), stagedComponents_.begin(), stagedComponents_.end());
  staged_.clear();
  stagedComponents_.clear();
  destroyPending_ = true;
  freeDestroyed();
}

void Engine::unloadScene() {
  for (GameObject* o : live_)
    if (!o->parent() && !o->dontDestroyOnLoad) destroy(o);
}

void Engine::addSystem(EngineSystem* s) {
  if (std::find(systems_.begin(), systems_.end(), s) == systems_.end()) systems_.push_back(s);
}

void Engine::removeSystem(EngineSystem* s) {
  systems_.erase(std::remove(systems_.begin(), systems_.end(), s), systems_.end());
}

float Engine::headlessDeltaTime() const {
  int rate = application.targetFrameRate > 0 ? application.targetFrameRate : 60;
  return 1.0f / static_cast<float>(rate);
}

void Engine::step() { step(headlessDeltaTime()); }

// Start, in creation order, for every component that is active and enabled and has not
// started; the others wait in the list.
void Engine::runStarts() {
  const size_t n = pendingStart_.size();
  size_t kept = 0;
  for (size_t i = 0; i < n; ++i) {
    Component* c = pendingStart_[i];
    if (!c->alive()) continue;
    if (!c->isActiveAndEnabled()) {
      pendingStart_[kept++] = c;
      continue;
    }
    c->started_ = true;
    c->Start();
  }
  // Components added by those Starts sit after the first n: they start next frame.
  pendingStart_.erase(pendingStart_.begin() + static_cast<std::ptrdiff_t>(kept),
                      pendingStart_.begin() + static_cast<std::ptrdiff_t>(n));
}

void Engine::rebuildHookLists() {
  hookListsDirty_ = false;
  fixedList_.clear();
  updateList_.clear();
  lateList_.clear();
  for (Component* c : components_) {
    if (c->wantsHook(Component::kFixedUpdate)) fixedList_.add(c);
    if (c->wantsHook(Component::kUpdate)) updateList_.add(c);
    if (c->wantsHook(Component::kLateUpdate)) lateList_.add(c);
  }
}

void Engine::HookList::add(Component* c) {
  const Component* last = list.empty() ? nullptr : list.back();
  if (last && typeid(*c) == typeid(*last)) ++runs.back().count;
  else runs.push_back({static_cast<uint32_t>(list.size()), 1});
  list.push_back(c);
}

// Components added during a pass wait for the next one: the lists are rebuilt only between
// passes, so a pass walks its list as it stood when the pass began (nothing is freed before the
// end of the frame).
void Engine::HookList::run(Component::Hook h) const {
  for (const Run& r : runs) list[r.begin]->runHook(h, list.data() + r.begin, r.count);
}

// A physics step: each system's simulate (the 2D world brings itself in line with the scene,
// steps Box2D and writes moved bodies back; the 3D world the same on Bullet, reports its contacts
// and moves its followers), then each system's contacts to their listeners (the 2D world's), then
// the physics-step hooks (FixedUpdate: behaviours, then the machines' physics-step pass).
const std::vector<Engine::Stage>& Engine::physicsStepStages() {
  static const std::vector<Stage> stages = {
      {"simulate", &Engine::simulate},
      {"report contacts", &Engine::reportContacts},
      {"physics-step hooks", &Engine::physicsStepHooks},
  };
  return stages;
}

// A frame: time, pending scene loads, Start of new components and each system's beginFrame;
// zero or more physics steps; the per-frame passes (each system's update, then Update:
// behaviours, then the machines' frame pass); routines waiting for the next frame; the
// after-frame passes (animators, then LateUpdate); drawing; routines waiting for the end of the
// frame; then the objects destroyed during the frame are freed.
const std::vector<Engine::Stage>& Engine::frameStages() {
  static const std::vector<Stage> stages = {
      {"begin", &Engine::beginFrame},
      {"physics steps", &Engine::physicsSteps},
      {"per-frame passes", &Engine::perFramePasses},
      {"routines", &Engine::nextFrameRoutines},
      {"after-frame passes", &Engine::afterFramePasses},
      {"drawing", &Engine::drawing},
      {"end-of-frame routines", &Engine::endOfFrameRoutines},
      {"deferred destruction", &Engine::freeDestroyed},
  };
  return stages;
}

void Engine::step(float dt) {
  time.fixedDeltaTime = settings.fixedDeltaTime;
  time.maximumDeltaTime = settings.maximumDeltaTime;
  dt = std::min(dt, time.maximumDeltaTime);
  time.unscaledDeltaTime = dt;
  dt *= std::clamp(time.timeScale, 0.0f, 1.0f);
  time.deltaTime = dt;
  time.time += dt;
  ++time.frameCount;
  for (const Stage& s : frameStages()) (this->*s.run)();
}

void Engine::beginFrame() {
  scenes.advance();
  runStarts();
  for (EngineSystem* s : systems_) s->beginFrame();
}

// Physics steps from the accumulator, at most as many as fit in the longest frame.
void Engine::physicsSteps() {
  const float fixed = time.fixedDeltaTime;
  const int maxSteps = std::max(1, static_cast<int>(std::ceil(time.maximumDeltaTime / fixed)));
  time.accumulator += time.deltaTime;
  int steps = 0;
  while (time.accumulator + 1e-7 >= fixed && steps < maxSteps) {
    time.inFixedStep = true;
    for (const Stage& s : physicsStepStages()) (this->*s.run)();
    time.inFixedStep = false;
    time.accumulator -= fixed;
    ++steps;
  }
  if (steps == maxSteps) time.accumulator = std::min<double>(time.accumulator, fixed);
}

void Engine::simulate() {
  for (EngineSystem* s : systems_) s->simulate(time.fixedDeltaTime);
}

void Engine::reportContacts() {
  for (EngineSystem* s : systems_) s->reportContacts();
}

void Engine::physicsStepHooks() {
  if (hookListsDirty_) rebuildHookLists();
  fixedList_.run(Component::kFixedUpdate);
}

void Engine::perFramePasses() {
  for (EngineSystem* s : systems_) s->update();
  if (hookListsDirty_) rebuildHookLists();
  updateList_.run(Component::kUpdate);
}

void Engine::nextFrameRoutines() { resumeRoutines(RoutineWait::NextFrame); }

void Engine::afterFramePasses() {
  for (EngineSystem* s : systems_) s->animate(time.deltaTime);
  if (hookListsDirty_) rebuildHookLists();
  lateList_.run(Component::kLateUpdate);
}

void Engine::drawing() {
  for (EngineSystem* s : systems_) s->draw();
}

void Engine::endOfFrameRoutines() { resumeRoutines(RoutineWait::EndOfFrame); }

void Engine::startRoutine(Component* owner, Routine r) {
  Routine::Handle h = r.release();
  if (!h) return;
  h.resume();
  if (h.done()) {
    h.destroy();
    return;
  }
  routines_.push_back({h, Ref<Component>(owner), time.frameCount});
}

// Resumes every routine that waits for this phase (or whose operation is done); a routine that
// starts waiting during this pass is resumed in a later one.
void Engine::resumeRoutines(RoutineWait phase) {
  resumeScratch_.clear();
  size_t kept = 0;
  for (RoutineEntry& e : routines_) {
    Component* owner = e.owner.get();
    if (!owner || !owner->gameObject().activeInHierarchy()) {
      e.handle.destroy();
      continue;
    }
    auto& p = e.handle.promise();
    bool ready = false;
    if (phase == RoutineWait::EndOfFrame) {
      ready = p.wait == RoutineWait::EndOfFrame;
    } else if (e.frame < time.frameCount) {
      ready = p.wait == RoutineWait::NextFrame ||
              (p.wait == RoutineWait::Operation && (!p.operation || p.operation->isDone));
    }
    if (ready) resumeScratch_.push_back(e);
    else routines_[kept++] = e;
  }
  routines_.resize(kept);
  for (RoutineEntry& e : resumeScratch_) {
    auto& p = e.handle.promise();
    p.wait = RoutineWait::None;
    p.operation.reset();
    e.handle.resume();
    if (e.handle.done()) {
      e.handle.destroy();
    } else {
      e.frame = time.frameCount;
      routines_.push_back(e);
    }
  }
  resumeScratch_.clear();
}

void Engine::freeDestroyed() {
  while (destroyPending_) {
    destroyPending_ = false;
    for (EngineSystem* s : systems_) s->beforeFree();
    // Last hooks, in creation order; a hook may destroy more, handled in the next round.
    std::vector<Component*> dying;
    for (Component* c : components_)
      if (!c->alive()) dying.push_back(c);
    for (Component* c : dying) {
      if (c->enabledNotified_) {
        c->enabledNotified_ = false;
        c->OnDisable();
      }
      if (c->awoken_) c->OnDestroy();
    }
    auto dead = [](Component* c) { return !c->alive(); };
    components_.erase(std::remove_if(components_.begin(), components_.end(), dead), components_.end());
    hookListsDirty_ = true;
    pendingStart_.erase(std::remove_if(pendingStart_.begin(), pendingStart_.end(), dead), pendingStart_.end());
    // Components destroyed on their own, on objects that stay.
    for (GameObject* o : live_) {
      if (!o->alive()) continue;
      auto& cs = o->components_;
      auto end = std::remove_if(cs.begin(), cs.end(), [](auto& c) { return !c->alive(); });
      if (end == cs.end()) continue;
      cs.erase(end, cs.end());
      ++o->componentsVersion_;
      structureChanged();
    }
    // Objects: leave a surviving parent, then free.
    for (GameObject* o : live_) {
      if (o->alive()) continue;
      GameObject* p = o->parent_;
      if (p && p->alive()) {
        auto& sib = p->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), o), sib.end());
      }
    }
    live_.erase(std::remove_if(live_.begin(), live_.end(), [](GameObject* o) { return !o->alive(); }),
                live_.end());
    owned_.erase(std::remove_if(owned_.begin(), owned_.end(),
                                [](auto& o) { return !o->alive() && !o->staged_; }),
                 owned_.end());
  }
}

}  // namespace kestrane
