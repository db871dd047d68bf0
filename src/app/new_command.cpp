// `kestrane new LEVEL`: a starter level a designer edits from: a camera, a walled box, a ball
// launched into it, a hit counter on screen and the ball's machine that counts its hits. It
// passes `check` with no warning; a content folder without project.json gets one too.
#include <CLI/CLI.hpp>
#include <filesystem>
#include <fstream>
#include <memory>

#include "app/commands.h"
#include "platform/engine/float_text.h"

namespace kestrane {

namespace {

// The name becomes a file name and the scene's name: letters, digits, '_' and '-' only, so that
// it can name no other folder.
bool plainLevelName(const std::string& name) {
  // An empty name would give a scene file called just ".json".
  if (name.empty() || name.size() > 64) return false;
  // The unsigned type matters: std::isalnum is undefined for negative values other than EOF, which
  // a plain char may hold. Refusing quotes and backslashes also lets the name go into the JSON
  // text without escaping.
  for (unsigned char c : name)
    if (!std::isalnum(c) && c != '_' && c != '-') return false;
  return true;
}

// makeLevel replaces @NAME@ with the new level's name, so the marker must stay in this text
// exactly once.
constexpr const char* kProject = R"({
  "format": 1,
  "firstScene": "@NAME@",
  "physics2d": {"gravity": [0, 0]},
  "screen": {"width": 540, "height": 960}
}
)";

// One wall of the box: x, y, width, height in world units.
std::string wall(const char* name, float x, float y, float w, float h) {
  auto n = [](float v) { return shortestFloatText(v); };
  // The size is carried by the transform's scale: the top wall, called with 0, 4.6, 5.6 and 0.3,
  // gets position (0, 4.6) and scale (5.6, 0.3). The result has no trailing comma; the caller puts
  // commas between walls.
  return std::string(R"(        {"name": ")") + name + R"(", "transform": {"position": [)" + n(x) + ", " + n(y) +
         R"(, 0], "scale": [)" + n(w) + ", " + n(h) + R"(, 1]},
         "components": [{"type": "BoxCollider2D"}, {"type": "SpriteRenderer", "sprite": "square", "color": [0.35, 0.42, 0.6, 1]}]})";
}

std::string level(const std::string& name) {
  // In the ball's machine, HIT leads from Fly to Count and FINISHED leads back. Count's actions
  // depend on their order, each reading what an earlier one stored: on the first hit, hits becomes
  // 1, number "1", label "Hits: 1", and the label then goes to the counter's text. The variable
  // "counter" finds its object by the path UI/Counter, so renaming either object means changing
  // that path too.
  return R"({
  "format": 1,
  "name": ")" + name + R"(",
  "objects": [
    {"name": "Camera", "tag": "MainCamera", "transform": {"position": [0, 0, -10]},
     "components": [{"type": "Camera", "orthographicSize": 5, "backgroundColor": [0.07, 0.09, 0.16, 1]}]},
    {"name": "Walls",
     "children": [
)" + wall("Top", 0, 4.6f, 5.6f, 0.3f) + ",\n" + wall("Bottom", 0, -4.6f, 5.6f, 0.3f) + ",\n" +
         wall("Left", -2.65f, 0, 0.3f, 9.5f) + ",\n" + wall("Right", 2.65f, 0, 0.3f, 9.5f) + R"(]},
    {"name": "Ball", "tag": "Player", "transform": {"position": [0, -2, 0], "scale": [0.5, 0.5, 1]},
     "components": [
       {"type": "Rigidbody2D", "gravityScale": 0, "velocity": [2, 3.5], "angularDrag": 0},
       {"type": "CircleCollider2D", "sharedMaterial": {"friction": 0, "bounciness": 1}},
       {"type": "SpriteRenderer", "sprite": "circle", "color": [0.95, 0.35, 0.3, 1], "sortingOrder": 2},
       {"type": "Fsm", "name": "Ball",
        "variables": {"hits": {"int": 0}, "number": {"string": "0"}, "label": {"string": "Hits: 0"},
                      "counter": {"gameObject": "UI/Counter"}},
        "start": "Fly",
        "states": [
          {"name": "Fly",
           "actions": [{"type": "Collision2dEventkkk", "gameObject": "owner", "collision": "CollisionEnter2D",
                        "sendEvent": "HIT"}],
           "transitions": {"HIT": "Count"}},
          {"name": "Count",
           "actions": [
             {"type": "IntAdd", "variable": {"var": "hits"}, "add": 1},
             {"type": "IntToString", "intVariable": {"var": "hits"}, "stringVariable": {"var": "number"}},
             {"type": "BuildString", "stringParts": ["Hits:", {"var": "number"}], "separator": " ",
              "storeResult": {"var": "label"}},
             {"type": "SetField", "gameObject": {"var": "counter"}, "component": "Text", "field": "text",
              "value": {"var": "label"}}],
           "transitions": {"FINISHED": "Fly"}}]}]},
    {"name": "UI", "components": [{"type": "Canvas"}],
     "children": [
       {"name": "Counter", "components": [{"type": "Text", "text": "Hits: 0", "anchoredPosition": [0, 400],
                                           "size": [400, 60], "fontSize": 40, "font": "Sans",
                                           "alignment": "MiddleCenter", "color": [1, 1, 1, 1]}]}]}
  ]
}
)";
}

void writeFile(const std::filesystem::path& p, const std::string& text) {
  // Creates the scenes folder, or the whole content folder, when needed; folders that already
  // exist are no error.
  std::filesystem::create_directories(p.parent_path());
  // Binary mode keeps the line ends as they are in the text on every platform. Opening also
  // empties an existing file, so callers check for one first.
  std::ofstream out(p, std::ios::binary);
  out << text;
  // Also catches a file that could not be opened, since the stream is then already in a failed
  // state.
  if (!out) throw UsageError("cannot write " + p.string());
}

struct NewOptions {
  std::string name;
  std::string content = KESTRANE_CONTENT_DIR;
};

// Both refusals, for a bad name and for an existing level, come before the first write, so a
// refused call leaves the folder unchanged.
int makeLevel(const NewOptions& o, CommandIO& io) {
  if (!plainLevelName(o.name))
    throw UsageError("a level name is 1 to 64 letters, digits, '_' or '-' (\"" + o.name + "\" is not)");
  namespace fs = std::filesystem;
  const fs::path scene = fs::path(o.content) / "scenes" / (o.name + ".json");
  if (fs::exists(scene)) throw UsageError(scene.string() + " exists already: new never writes over a level");
  const fs::path project = fs::path(o.content) / "project.json";
  // An existing project file is kept as it is, so adding a second level does not change which
  // scene comes first.
  if (!fs::exists(project)) {
    std::string text = kProject;
    // The 6 is the length of the marker @NAME@; for a level called "intro" the line becomes
    // "firstScene": "intro".
    text.replace(text.find("@NAME@"), 6, o.name);
    writeFile(project, text);
    io.out << "wrote " << project.string() << '\n';
  }
  writeFile(scene, level(o.name));
  io.out << "wrote " << scene.string() << "\nnext: kestrane check " << o.name << " --content " << o.content
         << ", then kestrane play " << o.name << " --content " << o.content << '\n';
  return kExitDone;
}

}  // namespace

Command addNewCommand(CLI::App& app) {
  // The parser fills these options in after this function has returned, so the callback shares
  // ownership to keep them alive until it runs.
  auto o = std::make_shared<NewOptions>();
  CLI::App* sub = app.add_subcommand("new", "write a starter level: camera, walled box, ball, hit counter, one machine");
  sub->add_option("LEVEL", o->name, "the level's name (scenes/LEVEL.json)")->required();
  addContentOption(*sub, o->content);
  return {sub, [o](CommandIO& io) { return makeLevel(*o, io); }};
}

}  // namespace kestrane
