/*
 * Answers what field codecs ask while a scene loads: which object a path names, which layers,
 * tags, sprites and clips exist, and how an error reads with its file and JSON path.
 * SceneObjectIndex has to be built before paths are resolved through it. Checks that must wait are
 * queued by defer() and run by runDeferred(), which first puts back the place where each was
 * queued. Errors leave as ContentError through raise(), while keep() and warn() collect messages
 * without repeats.
 */
#include "platform/content/content_context.h"

#include <algorithm>
#include <filesystem>

#include "platform/content/scene_place.h"

namespace kestrane {

// Objects with the same path share one entry, which is how resolvePath() can tell an ambiguous
// path from a unique one.
void SceneObjectIndex::build() {
  byPath_.clear();
  // Parents come before their children: each path is its parent's plus one name, so deep
  // scenes cost what their paths' length does, not that length again for every ancestor.
  std::unordered_map<const GameObject*, const std::string*> pathOf;
  pathOf.reserve(objects_.size());
  for (GameObject* o : objects_) {
    auto parent = o->parent() ? pathOf.find(o->parent()) : pathOf.end();
    // With the parent at "Canvas", a child "Knob" gets "Canvas/Knob". A root, or an object whose
    // parent was not indexed before it, asks path() for the whole path instead.
    std::string path = parent != pathOf.end() ? *parent->second + "/" + o->name : o->path();
    auto& entry = *byPath_.try_emplace(std::move(path)).first;
    entry.second.push_back(o);
    // Points at the key inside byPath_ rather than a copy. An unordered_map keeps its elements in
    // place when it rehashes, so these pointers survive later insertions.
    pathOf[o] = &entry.first;
  }
}

// The result is null for an unknown path, and otherwise points into the index, so it is good only
// until the next build().
const std::vector<GameObject*>* SceneObjectIndex::find(const std::string& path) const {
  auto it = byPath_.find(path);
  return it == byPath_.end() ? nullptr : &it->second;
}

// Lists at most 12 names to keep a message readable: 13 objects give 12 names and ", ...".
static std::string nameList(const std::vector<GameObject*>& objects) {
  const size_t shown = 12;
  std::string out;
  for (size_t i = 0; i < objects.size() && i < shown; ++i) out += (i ? ", " : "") + objects[i]->name;
  if (objects.size() > shown) out += ", ...";
  return out;
}

// For "A/B/C" it tries "A", then "A/B", and describes the children of the last one that names
// exactly one object. The full path is not tried, as the caller has already failed to resolve it.
// If not even the first name is found, the scene's roots are listed.
std::string SceneObjectIndex::hint(const std::string& path) const {
  const GameObject* known = nullptr;
  std::string knownPath;
  for (size_t slash = path.find('/'); slash != std::string::npos; slash = path.find('/', slash + 1)) {
    const auto* hit = find(path.substr(0, slash));
    // A prefix shared by several objects stops the walk too, since it is unclear whose children to
    // list.
    if (!hit || hit->size() != 1) break;
    known = hit->front();
    knownPath = path.substr(0, slash);
  }
  if (known) {
    if (known->children().empty()) return "\"" + knownPath + "\" has no children";
    return "children of \"" + knownPath + "\": " + nameList(known->children());
  }
  std::vector<GameObject*> roots;
  for (GameObject* o : objects_)
    if (!o->parent()) roots.push_back(o);
  if (roots.empty()) return "the scene has no objects";
  return "objects at the scene root: " + nameList(roots);
}

ContentLoadContext::ContentLoadContext(std::string file, const ProjectSettings& settings, std::string contentDir)
    : file_(std::move(file)), settings_(settings), contentDir_(std::move(contentDir)) {}

void ContentLoadContext::fail(const std::string& expected) { raise(expected); }

void ContentLoadContext::raise(const std::string& expected) const { throw ContentError(located(expected)); }

// The caller's text must read on from "expected". The place in the scene is added only when
// setDocument() gave a document to look it up in.
std::string ContentLoadContext::located(const std::string& expected) const {
  const std::string place = document_ ? scenePlace(*document_, path_).suffix() : std::string();
  return file_ + ": " + path_.str() + ": expected " + expected + place;
}

void ContentLoadContext::keep(const std::string& told) {
  // Flattened before the comparison, because the kept messages are already in that form.
  const std::string message = oneLine(told);
  // One broken piece can be met twice (a check deferred on it), but is told once.
  for (const std::string& e : errors_)
    if (e == message) return;
  errors_.push_back(message);
}

void ContentLoadContext::warn(const std::string& text) {
  if (!keepWarnings_) return;
  // The JSON path is part of what is compared, so the same text at two paths is kept twice.
  const std::string message = file_ + ": " + path_.str() + ": " + oneLine(text);
  for (const std::string& w : warnings_)
    if (w == message) return;
  warnings_.push_back(message);
}

// Returns only when exactly one object has the path; a missing index, an empty path, no match and
// several matches all end in a ContentError.
GameObject* ContentLoadContext::resolvePath(const std::string& path) {
  if (!objects_) fail("null (no scene objects exist here)");
  if (path.empty()) fail("an object path (names from the scene root joined by '/'), not an empty string");
  const auto* hit = objects_->find(path);
  if (hit && hit->size() == 1) return hit->front();
  if (hit) {
    fail("a path that names one object (\"" + path + "\" names " + std::to_string(hit->size()) +
         " objects: give them different names)");
  }
  // A path such as "/Canvas" matches no usual object path, so the message adds the rule about
  // slashes to the hint.
  std::string shape;
  if (path.front() == '/' || path.back() == '/' || path.find("//") != std::string::npos)
    shape = ", and a path has no leading, trailing or doubled '/'";
  raise("the path of an object in this scene (no object \"" + path + "\"; " + objects_->hint(path) + shape + ")");
}

// An unknown layer gives -1 rather than an error, leaving the caller to decide.
int ContentLoadContext::layerByName(const std::string& name) {
  auto it = settings_.layers.find(name);
  return it == settings_.layers.end() ? -1 : it->second;
}

bool ContentLoadContext::tagExists(const std::string& tag) {
  for (const std::string& t : settings_.tags)
    if (t == tag) return true;
  return false;
}

// Compares whole path parts: "ui/../knob" is refused although it would stay inside the folder,
// while "knob..old" passes.
bool safeResourceName(const std::string& name) {
  if (name.empty() || name.front() == '/') return false;
  for (const auto& part : std::filesystem::path(name))
    if (part == "..") return false;
  return true;
}

bool ContentLoadContext::spriteExists(const std::string& name) {
  // Shapes the renderer draws without a file.
  if (name == "circle" || name == "square") return true;
  // With an error_code, a file system error counts as no such file instead of throwing a
  // filesystem_error past the loader.
  std::error_code ec;
  return safeResourceName(name) && std::filesystem::is_regular_file(contentDir_ + "/sprites/" + name + ".png", ec);
}

// Returns "" when there is nothing to complain about. Failures are remembered like successes, so a
// broken sprite is not decoded again for each field that names it.
std::string ContentLoadContext::checkSprite(const std::string& name) {
  if (name == "circle" || name == "square") return {};
  auto known = spriteChecks_->find(name);
  if (known != spriteChecks_->end()) return known->second;
  // Decoded whole by the layer that draws sprites (found through the registry), as the renderer
  // will: a truncated file fails only past its header.
  const std::string file = "sprites/" + name + ".png";
  std::string error;
  const auto load = TypeRegistry::instance().resourceLoader("sprite");
  // With no sprite loader registered there is nothing to decode with, and the sprite passes.
  std::string why = !load || load(contentDir_, name, error) ? std::string() : file + ": " + error;
  spriteChecks_->emplace(name, why);
  return why;
}

// Names under `folder` with that extension, without it, sorted: sprites/ui/knob.png is "ui/knob".
static std::vector<std::string> resourceNames(const std::string& folder, const std::string& extension) {
  namespace fs = std::filesystem;
  std::vector<std::string> names;
  std::error_code ec;
  // A folder that is missing gives an empty list, and an error on the way ends the walk with the
  // names found so far.
  for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->path().extension() != extension || !it->is_regular_file(ec)) continue;
    fs::path rel = fs::relative(it->path(), folder, ec);
    // The generic form joins folders with '/' on every platform, matching how content writes
    // names.
    names.push_back(rel.replace_extension().generic_string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> ContentLoadContext::spriteNames() {
  std::vector<std::string> names = resourceNames(contentDir_ + "/sprites", ".png");
  // Put in after the sort, so the two built-in shapes lead the list instead of standing in
  // alphabetical order.
  names.insert(names.begin(), {"circle", "square"});
  return names;
}

std::vector<std::string> ContentLoadContext::audioNames() { return resourceNames(contentDir_ + "/audio", ".wav"); }

bool ContentLoadContext::audioExists(const std::string& name) {
  std::error_code ec;
  return safeResourceName(name) && std::filesystem::is_regular_file(contentDir_ + "/audio/" + name + ".wav", ec);
}

// The clip is read by the layer that plays clips, found through the registry; a build that is
// dropped has it checked, not decoded.
std::string ContentLoadContext::loadAudioClip(const std::string& name) {
  std::string error;
  const auto load = TypeRegistry::instance().resourceLoader(keepNoResources_ ? "audio check" : "audio");
  // A loader that returns false has to say why in error, because an empty result means the clip is
  // fine.
  if (load && !load(contentDir_, name, error)) return error;
  return {};
}

// Whatever the check captures must live until runDeferred() reaches it.
void ContentLoadContext::defer(std::function<void()> check) {
  deferred_.push_back({path_, current_, machine, std::move(check)});
}

// The budget is the caller's and is used up across calls, while nextDeferred_ remembers where to
// go on. With 5 checks waiting and a budget of 3, the first call runs 3 and returns false; a
// second call with 3 runs the other 2 and returns true with 1 left.
bool ContentLoadContext::runDeferred(size_t& budget) {
  // A check may defer another; it runs in this same pass.
  while (nextDeferred_ < deferred_.size()) {
    if (budget == 0) return false;
    --budget;
    // The check sees the loader as it was when it was deferred.
    JsonPath savedPath = path_;
    GameObject* savedObject = current_;
    void* savedMachine = machine;
    // The index moves on before the check runs, so a check that ends in an exception is not run
    // again.
    Deferred& d = deferred_[nextDeferred_++];
    path_ = d.path;
    current_ = d.object;
    machine = d.machine;
    // Moved out of the queue first: a check that defers another may make deferred_ reallocate,
    // which would leave d dangling and destroy the function while it runs.
    std::function<void()> check = std::move(d.check);
    attempt(check);
    path_ = std::move(savedPath);
    current_ = savedObject;
    machine = savedMachine;
  }
  return true;
}

}  // namespace kestrane
