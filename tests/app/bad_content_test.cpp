// Bad content is refused before anything runs: one line on stderr naming the file, the JSON path
// and what was expected, and exit status 2.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zlib.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "app/kestrane_in_process.h"
#include "platform/render/png_io.h"
#include "support/temp_content.h"

namespace kestrane::test {
namespace {

// One row of the table: what to write to disk and which message must come back. writeCase turns
// the first half into files, and expectRefused compares the command's result with the second half.
// The last two members have defaults, so most rows stop after `expected`.
struct BadCase {
  std::string kind;
  // Without `whole`, this text becomes the value of "objects" in a scene file that writeCase wraps
  // around it.
  std::string objects;  // the scene's "objects" array, or the whole scene file when `whole`
  // Relative to the content folder. expectRefused turns it into the full path that the message
  // starts with.
  std::string file;     // the file the message must name
  std::string path;
  // It may stop in the middle of a sentence, which keeps rows independent of long lists such as
  // the known fields of a component.
  std::string expected;  // a part of what the message says was expected
  // Rows that test project.json replace this. They pass "[]" as `objects`, so that the scene has
  // nothing wrong in it and the project is the only thing to refuse.
  std::string project = R"({"firstScene": "Main"})";
  // Needed for mistakes at the top level of the scene, such as an unknown scene key or a wrong
  // format number, which the usual wrapping could not express.
  bool whole = false;
};

// A scene with one object, one machine and one state, and three %s gaps: the state's actions, its
// transitions, and further keys of the machine after its states. machine() fills the gaps in that
// order. The two variables exist so that rows can misspell one ("sped") or use one of the wrong
// kind ("hits" where a float is wanted).
const char* kMachine = R"([{"name": "A", "components": [{"type": "Fsm", "name": "M",
    "variables": {"speed": {"float": 0}, "hits": {"int": 0}},
    "states": [{"name": "Go", "actions": [%s], "transitions": {%s}}]%s}]}])";

// `extra` lands directly behind the states array, so it must bring its own leading comma, as in
// machine("", "", R"(, "start": "Begin")"). The other two go inside brackets or braces and may be
// empty.
std::string machine(const std::string& actions, const std::string& transitions = "", const std::string& extra = "") {
  std::string s = kMachine;
  // Each pass replaces the first %s still left, so the order of this list must match the order of
  // the gaps. A part that contained %s itself would be filled by the next part, so parts must not
  // contain it.
  for (const std::string* part : {&actions, &transitions, &extra}) s.replace(s.find("%s"), 2, *part);
  return s;
}

// Rows are plain data and independent of each other. Columns in the expected positions count from
// 1 in the file as written. In the first row the stray } is the 27th character. In the row with
// 300 opening brackets, the 257th is the first one past the limit of 256, hence column 257.
std::vector<BadCase> cases() {
  return {
      {"malformed JSON", R"({"objects": [{"name": "A",}]})", "scenes/Main.json", "line 1, column 27",
       "valid JSON (syntax error while parsing object key - unexpected '}'; expected string literal)", R"({"firstScene": "Main"})", true},
      {"repeated key", R"([{"name": "A", "name": "B"}])", "scenes/Main.json", "objects[0]",
       "each key once in an object (\"name\" is written twice)"},
      {"unknown component type", R"([{"name": "A", "components": [{"type": "Camra"}]}])", "scenes/Main.json",
       "objects[0].components[0].type", "a component type (unknown type \"Camra\"; did you mean \"Camera\"?)"},
      {"action placed as a component", R"([{"name": "A", "components": [{"type": "Wait"}]}])", "scenes/Main.json",
       "objects[0].components[0].type", "a component type (\"Wait\" is a state-machine action"},
      {"unknown action type", machine(R"({"type": "Waitt"})"), "scenes/Main.json",
       "objects[0].components[0].states[0].actions[0].type", "the name of an action type (\"Waitt\" is none)"},
      {"unknown component field", R"([{"name": "A", "components": [{"type": "Camera", "fov": 40}]}])",
       "scenes/Main.json", "objects[0].components[0].fov", "a field of Camera (unknown field \"fov\"; known: enabled,"},
      {"unknown action field", machine(R"({"type": "Wait", "tme": 1})"), "scenes/Main.json",
       "objects[0].components[0].states[0].actions[0].tme", "a field of Wait (unknown field \"tme\""},
      {"unknown object key", R"([{"name": "A", "transform": {"posiiton": [0, 0, 0]}}])", "scenes/Main.json",
       "objects[0].transform.posiiton", "a key of a transform (unknown key \"posiiton\"; known: position, rotation,"},
      {"unknown scene key", R"({"objects": [], "object": []})", "scenes/Main.json", "object",
       "a key of a scene (unknown key \"object\"", R"({"firstScene": "Main"})", true},
      {"wrong kind of value", R"([{"name": "A", "components": [{"type": "Camera", "orthographicSize": "big"}]}])",
       "scenes/Main.json", "objects[0].components[0].orthographicSize", "a number"},
      {"wrong kind of vector", R"([{"name": "A", "transform": {"position": [1, 2]}}])", "scenes/Main.json",
       "objects[0].transform.position", "an array of 3 numbers [x, y, z]"},
      {"wrong kind of object", R"([{"name": "A", "components": {"type": "Camera"}}])", "scenes/Main.json",
       "objects[0].components", "an array of components"},
      {"both rotation forms", R"([{"name": "A", "transform": {"rotation": [0, 0, 1], "quaternion": [0, 0, 0, 1]}}])",
       "scenes/Main.json", "objects[0].transform.quaternion", "either \"rotation\" or \"quaternion\", not both"},
      {"unknown enumeration name",
       R"([{"name": "A", "components": [{"type": "Camera", "transparencySortMode": "Ortho"}]}])", "scenes/Main.json",
       "objects[0].components[0].transparencySortMode", "one of Default, Perspective, Orthographic, CustomAxis"},
      {"unknown tag", R"([{"name": "A", "tag": "Enemy"}])", "scenes/Main.json", "objects[0].tag",
       "a tag from project.json (one of Untagged, Respawn, Finish, EditorOnly, MainCamera, Player, GameController)"},
      {"unknown layer name", R"([{"name": "A", "layer": "Water2"}])", "scenes/Main.json", "objects[0].layer",
       "a layer number from 0 to 31 or a layer name from project.json"},
      {"layer out of range", R"([{"name": "A", "layer": 32}])", "scenes/Main.json", "objects[0].layer",
       "a layer number from 0 to 31"},
      {"name with a slash", R"([{"name": "A/B"}])", "scenes/Main.json", "objects[0].name",
       "an object name without '/'"},
      {"unknown object path",
       R"([{"name": "L", "components": [{"type": "ProgressSceneLoader", "slider": {"object": "UI/Bar"}}]}])",
       "scenes/Main.json", "objects[0].components[0].slider.object",
       "the path of an object in this scene (no object \"UI/Bar\"; objects at the scene root: L)"},
      {"ambiguous object path",
       R"([{"name": "L", "components": [{"type": "ProgressSceneLoader", "progressText": {"object": "T"}}]},
           {"name": "T", "components": [{"type": "Text"}]}, {"name": "T"}])",
       "scenes/Main.json", "objects[0].components[0].progressText.object",
       "a path that names one object (\"T\" names 2 objects"},
      {"component reference to an object without it",
       R"([{"name": "L", "components": [{"type": "ProgressSceneLoader", "slider": {"object": "L"}}]}])",
       "scenes/Main.json", "objects[0].components[0].slider", "an object that has a Slider (\"L\" has none)"},
      {"unknown event-list operation",
       R"([{"name": "B", "components": [{"type": "Button", "onClick": [{"object": "B", "component": "Button", "method": "Press"}]}]}])",
       "scenes/Main.json", "objects[0].components[0].onClick[0].method", "an operation of Button"},
      {"unknown variable", machine(R"({"type": "FloatAdd", "variable": {"var": "sped"}, "add": 1})"),
       "scenes/Main.json", "objects[0].components[0].states[0].actions[0].variable.var",
       "a float variable named \"sped\" in the machine (there is none)"},
      {"variable of another kind", machine(R"({"type": "FloatAdd", "variable": {"var": "hits"}})"),
       "scenes/Main.json", "objects[0].components[0].states[0].actions[0].variable.var",
       "a float variable named \"hits\" in the machine (\"hits\" is an int)"},
      {"unknown global", machine(R"({"type": "IntAdd", "variable": {"global": "score"}})"), "scenes/Main.json",
       "objects[0].components[0].states[0].actions[0].variable.global",
       "int variable named \"score\" among the globals (there is none)"},
      {"unknown state", machine("", R"("HIT": "Nowhere")"), "scenes/Main.json",
       "objects[0].components[0].states[0].transitions.HIT",
       "the name of a state of the machine (\"Nowhere\" is none)"},
      {"unknown start state", machine("", "", R"(, "start": "Begin")"), "scenes/Main.json",
       "objects[0].components[0].start", "the name of a state of the machine (\"Begin\" is none)"},
      {"unknown event-target machine",
       machine(R"({"type": "SendEvent", "eventTarget": {"object": "A", "fsm": "Other"}, "sendEvent": "GO"})"),
       "scenes/Main.json", "objects[0].components[0].states[0].actions[0].eventTarget.fsm",
       "a machine named \"Other\" on \"A\""},
      {"unknown machine of an event list",
       R"([{"name": "A", "components": [{"type": "Button", "onClick": [{"object": "A", "fsm": "M", "event": "GO"}]}]}])",
       "scenes/Main.json", "objects[0].components[0].onClick[0].fsm", "a machine named \"M\" on \"A\""},
      {"unknown event-target object",
       machine(R"({"type": "SendEvent", "eventTarget": {"object": "B"}, "sendEvent": "GO"})"),
       "scenes/Main.json", "objects[0].components[0].states[0].actions[0].eventTarget.object",
       "the path of an object in this scene (no object \"B\""},
      {"unknown operation for CallMethod",
       machine(R"({"type": "CallMethod", "gameObject": "owner", "component": "Button", "method": "Press"})"),
       "scenes/Main.json", "objects[0].components[0].states[0].actions[0].method", "the name of an operation of Button"},
      {"field of another kind for SetField",
       machine(R"({"type": "SetField", "component": "Camera", "field": "orthographic", "value": {"var": "speed"}})"),
       "scenes/Main.json", "objects[0].components[0].states[0].actions[0].value",
       "a bool variable, the kind of Camera.orthographic"},
      {"scene named unlike its file", R"({"name": "Level1", "objects": []})", "scenes/Main.json", "name",
       "the scene's name as its file is named, \"Main\"", R"({"firstScene": "Main"})", true},
      {"newer scene format", R"({"format": 2})", "scenes/Main.json", "format",
       "format 1 (the format this runtime reads)", R"({"firstScene": "Main"})", true},
      {"first scene missing", "[]", "project.json", "firstScene",
       "the name of a scene in scenes/ (no file scenes/Menu.json; scenes: Main)", "{}"},
      {"project value of the wrong kind", "[]", "project.json", "time.fixedDeltaTime", "a number",
       R"({"firstScene": "Main", "time": {"fixedDeltaTime": "fast"}})"},
      {"project time step not positive", "[]", "project.json", "time.fixedDeltaTime", "a number of seconds from 0.0001 to 1",
       R"({"firstScene": "Main", "time": {"fixedDeltaTime": 0}})"},
      {"unknown project key", "[]", "project.json", "physics",
       "a key of project.json (unknown key \"physics\"; known: format, firstScene,",
       R"({"firstScene": "Main", "physics": {}})"},
      {"unknown global kind", "[]", "project.json", "globals.score.integer", "one key naming the kind",
       R"({"firstScene": "Main", "globals": {"score": {"integer": 0}}})"},
      {"layer name in project out of range", "[]", "project.json", "layers.Obstacle", "a layer number from 0 to 31",
       R"({"firstScene": "Main", "layers": {"Obstacle": 40}})"},
      {"sorting layer listed twice", "[]", "project.json", "sortingLayers[1]",
       "each sorting layer once (\"Back\" is listed twice)", R"({"firstScene": "Main", "sortingLayers": ["Back", "Back"]})"},
      {"summary count without a variable", "[]", "project.json", "summary[0].variable", "a variable name",
       R"({"firstScene": "Main", "summary": [{"label": "hits"}]})"},
      {"malformed project.json", "[]", "project.json", "line 1, column 2", "valid JSON", "{,}"},
      {"weights of another length than the sprites",
       machine(R"({"type": "SwapSpriteRandom", "sprites": ["circle", "square"], "weights": [1, 1, 1]})"),
       "scenes/Main.json", "objects[0].components[0].states[0].actions[0].weights",
       "as many weights as \"sprites\" has entries (2, not 3)"},
      {"clips without weights left at their reset length",
       machine(R"({"type": "SetRandomAudioClipPlay", "audioClips": [null]})"), "scenes/Main.json",
       "objects[0].components[0].states[0].actions[0].weights",
       "as many weights as \"audioClips\" has entries (1, not 3)"},
      {"missing audio clip", R"([{"name": "A", "components": [{"type": "AudioSource", "clip": "boom"}]}])",
       "scenes/Main.json", "objects[0].components[0].clip",
       "the name of an audio clip in audio/, or null (there is no audio/boom.wav)"},
      // Numbers past what the runtime holds, and nesting past what it walks.
      {"number past double range in a scene", R"([{"name": "A", "transform": {"position": [1e400, 0, 0]}}])",
       "scenes/Main.json", "line 1, column 55", "a number within double range (1e400 is not)"},
      {"number past double range in project.json", "[]", "project.json", "line 1, column 51",
       "a number within double range (-1e400 is not)", R"({"firstScene": "Main", "time": {"fixedDeltaTime": -1e400}})"},
      {"vector component past single precision", R"([{"name": "A", "transform": {"scale": [1, 1e39, 1]}}])",
       "scenes/Main.json", "objects[0].transform.scale", "an array of 3 numbers [x, y, z] within single precision"},
      {"curve key past single precision",
       R"([{"name": "A", "components": [{"type": "Fsm", "variables": {"c": {"curve": {"keys": [[0, 1e39, 0, 0]]}}}}]}])",
       "scenes/Main.json", "objects[0].components[0].variables.c.curve.keys[0][1]", "a number within single precision"},
      {"nesting past 256 levels", std::string(300, '[') + std::string(300, ']'), "scenes/Main.json",
       "line 1, column 257", "at most 256 levels of arrays and objects inside each other", R"({"firstScene": "Main"})", true},
      // Shapes the physics cannot hold.
      {"circle of radius 0", R"([{"name": "A", "components": [{"type": "CircleCollider2D", "radius": 0}]}])",
       "scenes/Main.json", "objects[0].components[0].radius", "a radius greater than 0 and at most 10000"},
      {"circle of negative radius", R"([{"name": "A", "components": [{"type": "CircleCollider2D", "radius": -1}]}])",
       "scenes/Main.json", "objects[0].components[0].radius", "a radius greater than 0"},
      {"circle past the mass computation", R"([{"name": "A", "components": [{"type": "Rigidbody2D"}, {"type": "CircleCollider2D", "radius": 1e38}]}])",
       "scenes/Main.json", "objects[0].components[1].radius", "a radius greater than 0 and at most 10000"},
      {"box without height", R"([{"name": "A", "components": [{"type": "BoxCollider2D", "size": [1, 0]}]}])",
       "scenes/Main.json", "objects[0].components[0].size", "a size whose sides are greater than 0"},
      {"polygon on one line",
       R"([{"name": "A", "components": [{"type": "PolygonCollider2D", "points": [[0, 0], [1, 1], [2, 2]]}]}])",
       "scenes/Main.json", "objects[0].components[0].points", "points that enclose an area"},
      {"polygon of two points", R"([{"name": "A", "components": [{"type": "PolygonCollider2D", "points": [[0, 0], [1, 1]]}]}])",
       "scenes/Main.json", "objects[0].components[0].points", "at least 3 points apart from each other"},
      {"edge of one point", R"([{"name": "A", "components": [{"type": "EdgeCollider2D", "points": [[0, 0]]}]}])",
       "scenes/Main.json", "objects[0].components[0].points", "at least 2 points apart from each other"},
      {"edge point out of reach", R"([{"name": "A", "components": [{"type": "EdgeCollider2D", "points": [[0, 0], [1e6, 0]]}]}])",
       "scenes/Main.json", "objects[0].components[0].points[1]", "a point within 10000 of the object"},
      {"collider offset out of reach", R"([{"name": "A", "components": [{"type": "CircleCollider2D", "offset": [0, -2e4]}]}])",
       "scenes/Main.json", "objects[0].components[0].offset", "a point within 10000 of the object"},
      // Project settings that would stall or exhaust a run.
      {"time step too short", "[]", "project.json", "time.fixedDeltaTime", "a number of seconds from 0.0001 to 1",
       R"({"firstScene": "Main", "time": {"fixedDeltaTime": 1e-7}})"},
      {"longest frame too long", "[]", "project.json", "time.maximumDeltaTime", "a number of seconds from 0.0001 to 1",
       R"({"firstScene": "Main", "time": {"maximumDeltaTime": 60}})"},
      {"screen too wide", "[]", "project.json", "screen.width", "a number of pixels from 1 to 16384",
       R"({"firstScene": "Main", "screen": {"width": 2000000000, "height": 2000000000}})"},
      // A scene loader that names a scene the content does not have.
      {"scene loader naming no scene",
       R"([{"name": "L", "components": [{"type": "ProgressSceneLoader", "sceneName": "Level9"}]}])", "scenes/Main.json",
       "objects[0].components[0].sceneName", "the name of a scene in scenes/ (no file scenes/Level9.json)"},
      {"scene-loading action naming no scene", machine(R"({"type": "LoadScene", "sceneName": "Level9"})"),
       "scenes/Main.json", "objects[0].components[0].states[0].actions[0].sceneName",
       "the name of a scene in scenes/ (no file scenes/Level9.json)"},
  };
}

// Writes both files directly, so that `project` can be malformed or lack keys. The scene is named
// Main, the name the default project starts with.
void writeCase(const TempContent& c, const BadCase& b) {
  c.write("project.json", b.project);
  // The wrapping adds 12 characters in front of `objects`, which matters for rows that expect a
  // column. In the row with 1e400 in a scene, the number starts at character 43 of the row's text
  // and is therefore expected at column 55.
  c.write("scenes/Main.json", b.whole ? b.objects : R"({"objects": )" + b.objects + "}");
}

// Checks the full contract of a refusal: the status, an empty standard output, and a single line
// that begins with file and path. The tests below that build their own folders repeat parts of
// this by hand, because they have no BadCase to pass.
void expectRefused(const CommandResult& r, const TempContent& c, const BadCase& b) {
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "") << "nothing may run or print before the content is refused";
  // Message layout is file, path, then the expectation, separated by colons. The row's `path` must
  // match completely, since the text right after it is fixed.
  std::string prefix = c.path(b.file) + ": " + b.path + ": expected ";
  // rfind with start position 0 can match only at the very beginning, so this asks whether the
  // message starts with the prefix. Other output in front of it would fail here.
  EXPECT_EQ(r.err.rfind(prefix, 0), 0u) << r.err;
  // The search begins behind the prefix so that words in the file name or the JSON path cannot
  // stand in for the expectation.
  EXPECT_NE(r.err.find(b.expected, prefix.size()), std::string::npos) << r.err;
  // The count includes the newline that ends the message. A second error, or a line break inside
  // the message, would make it 2.
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << "one message, one line: " << r.err;
}

// Runs the whole table through `check`. The `run` command is covered by separate tests, since it
// goes through the same refusals but could also leave traces such as a dump.
TEST(BadContent, EachKindIsRefusedWithFilePathAndExpectation) {
  for (const BadCase& b : cases()) {
    // Names the row in each failure reported from inside expectRefused, whose own line number
    // would be the same for all rows.
    SCOPED_TRACE(b.kind);
    // Made anew for each row, so that no file of an earlier row is left to be refused instead.
    TempContent c;
    writeCase(c, b);
    expectRefused(kestraneCommand({"check", "--content", c.dir()}), c, b);
  }
}

// Shows that `run` reads all scenes up front, not just the one it starts with. Otherwise a mistake
// in a later scene would surface only once the game got there.
TEST(BadContent, RunRefusesABadSceneBeforeTheFirstFrame) {
  // The first scene is fine; a scene that would only be loaded later is not.
  TempContent c;
  c.write("project.json", R"({"firstScene": "Good"})");
  c.write("scenes/Good.json", R"({"objects": [{"name": "A"}]})");
  // Nothing refers to Later.json: neither the project nor Good.json names it. Lying in scenes/ is
  // enough for it to be checked.
  c.write("scenes/Later.json", R"({"objects": [{"name": "A", "components": [{"type": "Camera", "depth": "x"}]}]})");
  std::string dump = c.path("dump.json");
  // Asks for frames and a dump, so that starting the run would leave something to find afterwards.
  CommandResult r = kestraneCommand({"run", "--content", c.dir(), "--frames", "5", "--dump", dump});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "");
  // Compares the entire text, unlike the table, and so also fixes the object named at the end and
  // the single newline.
  EXPECT_EQ(r.err, c.path("scenes/Later.json") + ": objects[0].components[0].depth: expected a number (object \"A\")\n");
  // Even an empty dump file would show that the run had got as far as opening its output.
  EXPECT_FALSE(std::filesystem::exists(dump));
}

// The clip exists but cannot be decoded, in contrast to the "missing audio clip" row, where there
// is no file at all. The message has to give the decoder's reason along with the file.
TEST(BadContent, AnUnreadableAudioClipNamesTheFile) {
  TempContent c;
  c.scene("Main", R"({"objects": [{"name": "A", "components": [{"type": "AudioSource", "clip": "boom"}]}]})");
  // The length 12 is spelled out because the text contains zero bytes, and a string built from the
  // pointer alone would end at the first of them. The file holds the RIFF header and the WAVE mark
  // and then stops, so no chunk follows.
  c.write("audio/boom.wav", std::string("RIFF\x04\0\0\0WAVE", 12));
  CommandResult r = kestraneCommand({"check", "--content", c.dir()});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, c.path("scenes/Main.json") +
                       ": objects[0].components[0].clip: expected an audio clip that can be read (audio/boom.wav: "
                       "it has no format chunk) (object \"A\")\n");
}

// These entries carry a scene's file name but are not readable files. Skipping them silently would
// hide a scene from its author, so both commands must refuse the folder even though Main itself is
// fine.
TEST(BadContent, SceneEntriesThatCannotBeReadAreRefused) {
  namespace fs = std::filesystem;
  // Pairs a way to damage the folder with the reason the message must give.
  struct Entry {
    std::string kind;
    // A function and not file contents, because folders and links cannot be made by writing text.
    // It runs after the good scene is in place and receives the folder it should damage.
    std::function<void(const TempContent&)> make;
    std::string why;
  };
  // Of the two arguments to create_symlink, the first is what the link leads to and the second is
  // the link itself. The broken link is thus Later.json, leading to a Gone.json that is never
  // created.
  const std::vector<Entry> entries = {
      {"folder", [](const TempContent& c) { fs::create_directories(c.path("scenes/Later.json")); }, "it is a folder"},
      {"broken link", [](const TempContent& c) { fs::create_symlink(c.path("scenes/Gone.json"), c.path("scenes/Later.json")); },
       "it is a link that leads nowhere or in a circle"},
      {"link loop",
       [](const TempContent& c) {
         // Creating a link does not require its target to exist, so this first half of the loop
         // can be made before Loop.json is there.
         fs::create_symlink(c.path("scenes/Loop.json"), c.path("scenes/Later.json"));
         // Now each of the two leads to the other, and following either one never reaches a file.
         fs::create_symlink(c.path("scenes/Later.json"), c.path("scenes/Loop.json"));
       },
       "it is a link that leads nowhere or in a circle"},
  };
  for (const Entry& e : entries) {
    SCOPED_TRACE(e.kind);
    TempContent c;
    c.scene("Main", R"({"objects": []})");
    // Later.json or its like is added next to a valid Main, so a refusal can only be due to the
    // new entry.
    e.make(c);
    // Built inside the loop because both command lines contain the path of this case's own folder.
    const std::vector<std::vector<std::string>> commands = {{"check", "--content", c.dir()},
                                                            {"run", "--content", c.dir(), "--frames", "1"}};
    for (const auto& command : commands) {
      CommandResult r = kestraneCommand(command);
      EXPECT_EQ(r.status, 2) << command[0];
      // Cuts the message down to the file name. There is no JSON path in it, because nothing
      // inside the file could be read.
      std::string at = r.err.substr(0, r.err.find(": expected"));
      // In the loop case both entries are bad and only one message is printed. Either name is
      // accepted, so the test does not depend on the order in which the folder is listed. For the
      // other two cases only Later.json exists to be named.
      EXPECT_TRUE(at == c.path("scenes/Later.json") || at == c.path("scenes/Loop.json")) << r.err;
      EXPECT_NE(r.err.find("expected a readable scene file (" + e.why + ")"), std::string::npos) << r.err;
      EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
  }
}

// A PNG of `side` x `side` pixels, every one opaque red.
std::string pngFile(int side) {
  // Four bytes for each pixel, each set to 255. The cast widens the first factor so that the whole
  // product is computed as size_t and not as int.
  std::vector<uint8_t> pixels(static_cast<size_t>(side) * side * 4, 255), out;
  std::string error;
  // EXPECT_TRUE and not ASSERT_TRUE, since the ASSERT macros return without a value and so cannot
  // be used in a function that returns a string.
  EXPECT_TRUE(encodePng(pixels.data(), side, side, 4, out, error)) << error;
  return std::string(out.begin(), out.end());
}

// The same file whose header claims other sides (its checksum made right again).
std::string withSides(std::string png, uint32_t width, uint32_t height) {
  // In a PNG the width is at bytes 16 to 19 and the height at bytes 20 to 23, behind the 8-byte
  // signature and the length and type of the header chunk. Both are stored with the highest byte
  // first: 30000 is 0x7530, so the four bytes become 00 00 75 30.
  for (int i = 0; i < 4; ++i) {
    png[16 + i] = static_cast<char>(width >> (24 - 8 * i));
    png[20 + i] = static_cast<char>(height >> (24 - 8 * i));
  }
  // A chunk's checksum covers its type and data but not its length field. For the header chunk
  // that is 4 + 13 = 17 bytes, starting at byte 12. If the old checksum stayed, a reader could
  // refuse the file for that and the size limits would go untested.
  const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(png.data() + 12), 17);
  // The checksum sits right behind those bytes, at 12 + 17 = 29, again with the highest byte
  // first.
  for (int i = 0; i < 4; ++i) png[29 + i] = static_cast<char>(crc >> (24 - 8 * i));
  return png;
}

// Sprites and clips are read when the scene that names them is built: one that cannot be read
// (or is past its limits) is a load error naming the file and the reason, for check and run alike.
TEST(BadContent, SpritesAndClipsThatCannotBeReadAreRefused) {
  // The two scenes differ only in the kind of asset they name, "s" or "c". Each row then supplies
  // the file for that name, so the scene text is valid throughout.
  const std::string sprite = R"({"objects": [{"name": "A", "components": [{"type": "SpriteRenderer", "sprite": "s"}]}]})";
  const std::string clip = R"({"objects": [{"name": "A", "components": [{"type": "AudioSource", "clip": "c"}]}]})";
  // A valid 4 x 4 image from which the damaged ones are derived. It is used undamaged at the end
  // of the test.
  const std::string good = pngFile(4);
  // `file` is where `bytes` are written, and `expected` is a part of the message. The limits are
  // tested apart from each other: 30000 a side breaks both, while 8192 x 4096 keeps to the side
  // limit but has 33554432 pixels, twice the 16777216 allowed. The truncated row drops 20 bytes,
  // which is more than the 12 of a PNG's closing chunk, so the cut reaches into the chunk before
  // it. The audio rows pass explicit lengths because their bytes include zeros.
  const struct {
    std::string kind, scene, file, bytes, expected;
  } cases[] = {
      {"not a PNG", sprite, "sprites/s.png", "GIF89a", "a sprite that can be read (sprites/s.png: "},
      {"truncated", sprite, "sprites/s.png", good.substr(0, good.size() - 20), "a sprite that can be read (sprites/s.png: "},
      {"30000 a side", sprite, "sprites/s.png", withSides(good, 30000, 30000),
       "a sprite that can be read (sprites/s.png: it is 30000 x 30000 pixels (at most 8192 a side and 16777216 in all))"},
      {"8192 x 4096", sprite, "sprites/s.png", withSides(good, 8192, 4096),
       "(sprites/s.png: it is 8192 x 4096 pixels (at most 8192 a side and 16777216 in all))"},
      {"no channels", clip, "audio/c.wav",
       std::string("RIFF\x24\0\0\0WAVEfmt \x10\0\0\0\x01\0\0\0\x40\x1f\0\0\0\0\0\0\0\0\x10\0data\0\0\0\0", 44),
       "an audio clip that can be read (audio/c.wav: it has 0 channels (mono or stereo only))"},
      {"a float sample that is not a number", clip, "audio/c.wav",
       std::string("RIFF\x28\0\0\0WAVEfmt \x10\0\0\0\x03\0\x01\0\x40\x1f\0\0\0\x7d\0\0\x04\0\x20\0data\x04\0\0\0\0\0\xc0\x7f", 48),
       "an audio clip that can be read (audio/c.wav: sample 0 is not a finite number)"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.kind);
    TempContent c;
    c.scene("Main", k.scene);
    c.write(k.file, k.bytes);
    // `run` is given no number of frames. It does not need one, because it must stop while
    // loading.
    for (const char* command : {"check", "run"}) {
      CommandResult r = kestraneCommand({command, "--content", c.dir()});
      EXPECT_EQ(r.status, 2) << command;
      EXPECT_EQ(r.out, "");
      // The common part of the path ends before the field name, since that is "sprite" in some
      // rows and "clip" in others.
      EXPECT_EQ(r.err.rfind(c.path("scenes/Main.json") + ": objects[0].components[0].", 0), 0u) << r.err;
      EXPECT_NE(r.err.find(k.expected), std::string::npos) << r.err;
      // Decoders can have several complaints about one file, but only one line may reach the user.
      EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
  }
  // The control: the same scene with the undamaged image must pass. Without it, the sprite rows
  // would also succeed if every sprite were refused.
  TempContent c;
  c.scene("Main", sprite);
  c.write("sprites/s.png", good);
  EXPECT_EQ(kestraneCommand({"check", "--content", c.dir()}).status, 0);
}

// A sprite is decoded once for all the scenes of a folder; each scene that names a broken one is
// still told so.
TEST(BadContent, ABrokenSpriteIsRefusedInEveryScene) {
  // The same text serves for both scenes, so they name the same sprite file.
  const std::string sprite = R"({"objects": [{"name": "A", "components": [{"type": "SpriteRenderer", "sprite": "s"}]}]})";
  TempContent c;
  c.scene("Main", sprite);
  c.scene("Other", sprite);
  c.write("sprites/s.png", "GIF89a");
  // One command reads both scenes. If the result of the first decoding were kept only when it
  // succeeded, or reported only once, the second scene's message would be missing.
  CommandResult r = kestraneCommand({"check", "--content", c.dir()});
  EXPECT_EQ(r.status, 2);
  // Looks for both messages without regard to their order. More than one line is right here,
  // unlike in the tests above that count newlines, because each scene has its own error.
  for (const char* scene : {"scenes/Main.json", "scenes/Other.json"})
    EXPECT_NE(r.err.find(c.path(scene) + ": objects[0].components[0].sprite: expected a sprite that can be read (sprites/s.png: "),
              std::string::npos)
        << r.err;
}

// A pipe or a folder where a file should be is a file that is not there: nothing waits on it.
TEST(BadContent, APipeOrFolderWhereAFileShouldBeIsMissing) {
  TempContent c;
  // Puts a harmless scene in the folder, so that project.json is the only thing to complain about.
  c.write("scenes/Menu.json", R"({"objects": []})");
  // Opening a pipe for reading normally waits until something opens it for writing, which nothing
  // here does. A loader that opened the file before looking at its kind would hang this test
  // instead of failing it. The assertion stops the test if the pipe cannot be made, since the
  // message would then be a different one.
  ASSERT_EQ(mkfifo(c.path("project.json").c_str(), 0600), 0);
  CommandResult r = kestraneCommand({"check", "--content", c.dir()});
  EXPECT_EQ(r.status, 2);
  // The reason differs from the one for an absent file, "there is no such file", which the last
  // test expects.
  EXPECT_EQ(r.err, c.path("project.json") + ": expected a readable file (it is not a plain file)\n");
}

// Colliders piled in one spot: what check accepts, run finishes or stops with exit 2 and one
// message naming the scene, never by running out of memory.
TEST(BadContent, PilesOfCollidersEndWithOneMessage) {
  // Builds a scene of n objects named O0, O1 and so on, each with the same components. None has a
  // transform, so they all lie at the same spot and every collider overlaps every other.
  auto pile = [](int n, const std::string& components) {
    std::string objects;
    // The comma goes in front of each object except the first, which keeps the array valid JSON
    // for any n.
    for (int i = 0; i < n; ++i)
      objects += std::string(i ? "," : "") + R"({"name": "O)" + std::to_string(i) + R"(", "components": [)" + components + "]}";
    return R"({"objects": [)" + objects + "]}";
  };
  TempContent many;
  // One more than the limit of 4096. Counting from 0, the collider that breaks the limit belongs
  // to the last object, O4096, and the message must point at that one.
  many.scene("Main", pile(4097, R"({"type": "CircleCollider2D"})"));
  // The count is known from the scene alone, so `check` and `run` must refuse it with the same
  // words, before any physics is set up.
  for (const std::vector<std::string>& command : {std::vector<std::string>{"check", "--content", many.dir()},
                                                  {"run", "--content", many.dir(), "--frames", "1"}}) {
    CommandResult r = kestraneCommand(command);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, many.path("scenes/Main.json") +
                         ": objects[4096].components[0]: expected a scene of at most 4096 colliders (this is one more) (object \"O4096\")\n");
  }
  TempContent crowd;
  // Far below the collider limit, but 400 colliders in one spot make 400 * 399 / 2 = 79800
  // touching pairs, more than the 65536 allowed. With 362 there would be 65341 pairs and the limit
  // would hold. Each object has a Rigidbody2D so that the colliders belong to separate moving
  // bodies.
  crowd.scene("Main", pile(400, R"({"type": "Rigidbody2D"}, {"type": "CircleCollider2D"})"));
  // Touching pairs arise only when the physics runs, so `check` accepts this scene. That makes the
  // failure below one that happens during the run.
  EXPECT_EQ(kestraneCommand({"check", "--content", crowd.dir()}).status, 0);
  // Five frames leave room for the failure to show, which the message places in frame 2.
  CommandResult r = kestraneCommand({"run", "--content", crowd.dir(), "--frames", "5"});
  EXPECT_EQ(r.status, 2);
  // No JSON path or object is named, because the limit is broken by the pile as a whole and not by
  // a single collider.
  EXPECT_EQ(r.err, crowd.path("scenes/Main.json") +
                       ": expected at most 65536 pairs of 2D colliders touching at once (more touched in frame 2)\n");
}

// Two steps of absence: first no folder at all, then a folder that has a scene but no
// project.json. Each gets its own message, and only the second names a file.
TEST(BadContent, MissingContentFolderOrProjectIsRefused) {
  CommandResult r = kestraneCommand({"check", "--content", "/nonexistent/content"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "/nonexistent/content: expected a content folder (no such folder)\n");
  TempContent c;
  // With a scene present, the folder looks like content, and the lack of a project is the first
  // thing that can be wrong with it.
  c.write("scenes/Menu.json", "{}");
  r = kestraneCommand({"check", "--content", c.dir()});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, c.path("project.json") + ": expected a readable file (there is no such file)\n");
}

}  // namespace
}  // namespace kestrane::test
