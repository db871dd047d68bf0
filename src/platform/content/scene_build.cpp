/*
 * Builds one scene from its parsed document into the engine's staging area. The shape is read
 * first, then objects are made, components added, their fields read and deferred checks run; each
 * phase ends for the whole scene before the next begins. advance() spends a limited number of
 * steps per call, while buildAll() runs to the end and throws; both go through work(), which turns
 * JSON type errors into content errors. The two flat lists, entries_ and components_, carry the
 * scene from phase to phase, and a failed build discards what it staged.
 */
#include "platform/content/scene_build.h"

#include <algorithm>

#include "platform/content/json_read.h"
#include "platform/engine/closest_name.h"
#include "platform/engine/math.h"

namespace kestrane {

namespace {

constexpr int kFormat = 1;

std::string tagList(const ProjectSettings& s) {
  std::string out;
  for (const std::string& t : s.tags) out += (out.empty() ? "" : ", ") + t;
  return out;
}

std::string unknownTypeHint(const std::string& name) {
  return didYouMean(name, TypeRegistry::instance().placeableNames(TypeCategory::Component));
}

}  // namespace

// The budget is raised to at least 1 because step() decrements before it compares: a budget of 0
// would wrap round to the largest size_t and run the whole scene in one call.
SceneBuild::SceneBuild(std::shared_ptr<const json> doc, std::string file, std::string sceneName,
                       const ProjectSettings& settings, std::string contentDir, size_t budget)
    : doc_(std::move(doc)),
      sceneName_(std::move(sceneName)),
      ctx_(std::make_unique<ContentLoadContext>(std::move(file), settings, std::move(contentDir))),
      budget_(std::max<size_t>(budget, 1)) {
  ctx_->setDocument(doc_.get());
}

// Makes a build that has failed before it starts. done_ is not set here, so the first advance()
// still logs the message and ends the build, and buildAll() throws it before touching the document
// or context.
std::unique_ptr<SceneBuild> SceneBuild::failed(std::string sceneName, std::string message) {
  std::unique_ptr<SceneBuild> b(new SceneBuild());
  b->sceneName_ = std::move(sceneName);
  b->error_ = std::move(message);
  b->phase_ = Phase::Done;
  return b;
}

float SceneBuild::advance() {
  if (done_) return 1;
  if (!error_.empty()) {
    done_ = true;
    engine().log.error("Scene '" + sceneName_ + "' couldn't be loaded: " + error_);
    return 1;
  }
  // Staging is opened and closed within each call, so it does not stay open between the frames of
  // an asynchronous load.
  engine().beginStaging();
  try {
    work(budget_);
    engine().endStaging();
  } catch (const ContentError& e) {
    engine().endStaging();
    engine().discardStaged();
    error_ = e.what();
    done_ = true;
    engine().log.error("Scene '" + sceneName_ + "' couldn't be loaded: " + error_);
  }
  return done_ ? 1 : share();
}

void SceneBuild::buildAll() {
  if (!error_.empty()) throw ContentError(error_);
  engine().beginStaging();
  try {
    while (phase_ != Phase::Done) work(static_cast<size_t>(-1));
  } catch (const ContentError& e) {
    // Past this error the build cannot go on (the scene's own shape or format is wrong); what
    // was gathered before it is kept.
    if (ctx_->gathersErrors()) ctx_->keep(e.what());
    else error_ = e.what();
  }
  engine().endStaging();
  // One message per line. When errors are gathered, the one that stopped the build was put into
  // the context above and arrives here with the others.
  for (const std::string& e : ctx_->errors()) error_ += (error_.empty() ? "" : "\n") + e;
  done_ = true;
  if (error_.empty()) return;
  engine().discardStaged();
  throw ContentError(error_);
}

// Progress from 0 to 1. Components count twice, as they are visited once to be added and once to
// have their fields read: 3 objects and 4 components make 11 steps, plus the deferred checks. An
// empty total gives 0 instead of dividing by zero.
float SceneBuild::share() const {
  size_t total = entries_.size() + 2 * components_.size() + ctx_->deferredCount();
  return total == 0 ? 0.0f : std::min(1.0f, static_cast<float>(steps_) / static_cast<float>(total));
}

void SceneBuild::work(size_t budget) {
  try {
    step(budget);
  } catch (const json::exception& e) {
    // A reader that asked the document for the wrong kind: still bad content, reported at the
    // object or component being read.
    ctx_->fail(std::string("another kind of value (") + e.what() + ")");
  }
}

// Resumes where the last call stopped: phase_ and next_ hold the position, and a finished phase
// falls through to the next with the budget that is left. With a budget of 5 and 3 objects, the
// first call makes the 3 objects and adds up to 2 components.
void SceneBuild::step(size_t budget) {
  auto spend = [&] {
    ++steps_;
    return --budget > 0;
  };
  if (phase_ == Phase::Read) {
    readScene();
    phase_ = Phase::Objects;
    next_ = 0;
  }
  if (phase_ == Phase::Objects) {
    while (next_ < entries_.size()) {
      makeObject(entries_[next_++]);
      if (!spend()) return;
    }
    // The index is handed to the context once it holds all objects and before any component is
    // added.
    index_.build();
    ctx_->setObjects(&index_);
    phase_ = Phase::Components;
    next_ = 0;
  }
  if (phase_ == Phase::Components) {
    while (next_ < components_.size()) {
      addComponent(components_[next_++]);
      if (!spend()) return;
    }
    phase_ = Phase::Fields;
    next_ = 0;
  }
  if (phase_ == Phase::Fields) {
    while (next_ < components_.size()) {
      loadFields(components_[next_++]);
      if (!spend()) return;
    }
    ctx_->setCurrentObject(nullptr);
    phase_ = Phase::Checks;
  }
  if (phase_ == Phase::Checks) {
    size_t before = budget;
    bool finished = ctx_->runDeferred(budget);
    // Adds what the checks took off the budget: from 200 down to 150 is 50 steps.
    steps_ += before - budget;
    if (!finished) return;
    phase_ = Phase::Done;
    done_ = true;
  }
}

void SceneBuild::readScene() {
  const json& j = *doc_;
  LoadContext& ctx = *ctx_;
  checkKeys(j, ctx, {"format", "name", "objects"}, "a scene");
  // A file of another format, or not a list of objects, is not read any further.
  ifKey(j, "format", ctx, [&](const json& v) {
    if (readInt(v, ctx) != kFormat) ctx.fail("format 1 (the format this runtime reads)");
  });
  // Unlike the format, the name is checked in an attempt of its own, so a wrong one need not keep
  // the objects from being read when errors are gathered.
  ctx.attempt([&] {
    ifKey(j, "name", ctx, [&](const json& v) {
      if (readString(v, ctx) != sceneName_)
        ctx.fail("the scene's name as its file is named, \"" + sceneName_ + "\"");
    });
  });
  ifKey(j, "objects", ctx, [&](const json& objects) {
    if (!objects.is_array()) ctx.fail("an array of objects");
    JsonPath base;
    base.push(std::string("objects"));
    for (size_t i = 0; i < objects.size(); ++i) {
      JsonPath p = base;
      p.push(i);
      ctx.attempt([&] { collectObject(objects[i], std::move(p), -1); });
    }
  });
}

// Lists the object and its descendants, parents first, and checks the shape of each; values are
// read when the objects are made.
void SceneBuild::collectObject(const json& j, JsonPath path, int parent) {
  ctx_->setPath(path);
  checkKeys(j, *ctx_, {"name", "tag", "layer", "active", "transform", "components", "children"}, "an object");
  // The object's own position, taken before the push, is what its components and children refer
  // to. For A with children B and C the list is A (-1), B (0), C (0).
  size_t self = entries_.size();
  // The entry points into the document, which doc_ keeps alive for the whole build.
  entries_.push_back({&j, path, parent});
  ctx_->attempt([&] {
    if (auto it = j.find("components"); it != j.end()) {
      PathStep step(*ctx_, std::string("components"));
      if (!it->is_array()) ctx_->fail("an array of components");
      for (size_t k = 0; k < it->size(); ++k) components_.push_back({self, k, &(*it)[k]});
    }
  });
  if (auto it = j.find("children"); it != j.end()) {
    PathStep step(*ctx_, std::string("children"));
    if (!it->is_array()) ctx_->fail("an array of objects");
    for (size_t k = 0; k < it->size(); ++k) {
      JsonPath p = path;
      p.push(std::string("children"));
      p.push(k);
      ctx_->attempt([&] { collectObject((*it)[k], std::move(p), static_cast<int>(self)); });
    }
  }
}

void SceneBuild::makeObject(ObjectEntry& e) {
  const json& j = *e.j;
  LoadContext& ctx = *ctx_;
  ctx_->setPath(e.path);
  // Stays in use when the name is missing or refused, so that the object still exists for its
  // components and children.
  std::string name = "GameObject";
  ctx.attempt([&] {
    ifKey(j, "name", ctx, [&](const json& v) {
      std::string read = readString(v, ctx);
      if (read.empty()) ctx.fail("an object name, not an empty string");
      if (read.find('/') != std::string::npos) ctx.fail("an object name without '/' (paths join names with '/')");
      name = std::move(read);
    });
  });
  // Parents are listed before their children, so the parent's object has been made by now.
  GameObject* parent = e.parent >= 0 ? entries_[static_cast<size_t>(e.parent)].made : nullptr;
  GameObject* o = engine().createObject(name, parent);
  e.made = o;
  index_.add(o);
  ctx.attempt([&] {
    ifKey(j, "tag", ctx, [&](const json& v) {
      std::string tag = readString(v, ctx);
      if (!ctx.tagExists(tag))
        ctx.fail("a tag from project.json (one of " + tagList(ctx_->settings()) + ")" + didYouMean(tag, ctx.tagNames()));
      o->tag = tag;
    });
  });
  ctx.attempt([&] {
    ifKey(j, "layer", ctx, [&](const json& v) {
      // A value that is neither an integer nor a string leaves -1 and ends in the same message as
      // a number out of range.
      int layer = -1;
      if (v.is_number_integer()) layer = readInt(v, ctx);
      else if (v.is_string()) layer = ctx.layerByName(v.get<std::string>());
      if (layer < 0 || layer > 31) {
        std::vector<std::string> names;
        for (const auto& [n, number] : ctx_->settings().layers) names.push_back(n);
        ctx.fail("a layer number from 0 to 31 or a layer name from project.json" +
                 (v.is_string() ? didYouMean(v.get<std::string>(), names) : std::string()));
      }
      o->layer = layer;
    });
  });
  ctx.attempt([&] { ifKey(j, "active", ctx, [&](const json& v) { o->SetActive(readBool(v, ctx)); }); });
  ctx.attempt([&] {
    ifKey(j, "transform", ctx, [&](const json& t) {
      checkKeys(t, ctx, {"position", "rotation", "quaternion", "scale"}, "a transform");
      Transform& tr = o->transform();
      ctx.attempt([&] { ifKey(t, "position", ctx, [&](const json& v) { tr.setLocalPosition(readVector3(v, ctx)); }); });
      ctx.attempt([&] { ifKey(t, "rotation", ctx, [&](const json& v) { tr.setLocalEulerAngles(readVector3(v, ctx)); }); });
      ctx.attempt([&] {
        ifKey(t, "quaternion", ctx, [&](const json& v) {
          // Both keys set the same rotation; refusing the pair keeps the order of reading from
          // deciding which one wins.
          if (t.contains("rotation")) ctx.fail("either \"rotation\" or \"quaternion\", not both");
          tr.setLocalRotation(readQuaternion(v, ctx));
        });
      });
      ctx.attempt([&] { ifKey(t, "scale", ctx, [&](const json& v) { tr.setLocalScale(readVector3(v, ctx)); }); });
    });
  });
}

// Points the context at one component, such as objects[0].components[2], and at its owner. Both
// component phases call it, since the context has moved on to other components in between.
void SceneBuild::atComponent(const ComponentEntry& c) {
  JsonPath p = entries_[c.object].path;
  p.push(std::string("components"));
  p.push(c.index);
  ctx_->setPath(std::move(p));
  ctx_->setCurrentObject(entries_[c.object].made);
}

void SceneBuild::addComponent(ComponentEntry& c) {
  atComponent(c);
  // A component that cannot be made is left out; its fields are not read.
  ctx_->attempt([&] { makeComponent(c); });
  if (c.made) countAgainstLimits(c.made->type());
}

// Told once a limit, at the first component past it.
void SceneBuild::countAgainstLimits(const TypeInfo& type) {
  for (const TypeRegistry::SceneLimit& limit : TypeRegistry::instance().sceneLimits()) {
    if (!type.isA(*limit.base)) continue;
    // Equality makes the message appear once: with a limit of 2 the third component reports it and
    // the fourth, counted as 4, does not. A component can count against several limits, so the
    // loop goes on.
    if (++limited_[limit.what] == limit.most + 1)
      ctx_->attempt([&] {
        ctx_->fail("a scene of at most " + std::to_string(limit.most) + " " + limit.what + " (this is one more)");
      });
  }
}

void SceneBuild::makeComponent(ComponentEntry& c) {
  LoadContext& ctx = *ctx_;
  const json& j = *c.j;
  if (!j.is_object()) ctx.fail("a component {\"type\": TYPE, FIELD: VALUE, ...}");
  if (!j.contains("type")) ctx.fail("a component with a \"type\"");
  // From here on failures are reported at the component's "type" key.
  PathStep step(ctx, std::string("type"));
  const json& typeName = j["type"];
  if (!typeName.is_string()) ctx.fail("a component type name");
  const std::string name = typeName.get<std::string>();
  const TypeInfo* t = TypeRegistry::instance().find(name);
  if (!t) ctx.fail("a component type (unknown type \"" + name + "\"" + unknownTypeHint(name) + ")");
  if (t->hidden) ctx.fail("a component type that content places (\"" + name + "\" is added by the runtime itself)");
  if (t->category != TypeCategory::Component)
    ctx.fail("a component type (\"" + name + "\" is a state-machine action: it goes in a state's \"actions\")");
  if (!t->create) ctx.fail("a component type that can be placed (\"" + name + "\" is only a base of others)");
  std::unique_ptr<Describable> made = t->create();
  auto* comp = dynamic_cast<Component*>(made.get());
  if (!comp) ctx.fail("a component type (\"" + name + "\" does not make a component)");
  // Ownership is given up only after the cast has succeeded; until then a failure still frees the
  // new object through made.
  made.release();
  c.made = entries_[c.object].made->AddComponent(std::unique_ptr<Component>(comp));
  c.type = t;
}

// Skips components that could not be made. By now the scene's other components have been added,
// including those further down the file.
void SceneBuild::loadFields(ComponentEntry& c) {
  if (!c.made) return;
  atComponent(c);
  // Cleared for each component, so that a value left from an earlier one does not carry over.
  ctx_->machine = nullptr;
  ctx_->attempt([&] { loadDescribed(c.made, *c.type, *c.j, *ctx_); });
}

}  // namespace kestrane
