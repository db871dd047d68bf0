// `check` tells every error of every scene in one run, each on its own line with the file and
// the JSON path, and offers the nearest name wherever content picks a name from a closed set.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/kestrane_in_process.h"
#include "support/temp_content.h"

namespace kestrane::test {
namespace {

// A machine on "A" with a float `speed`, states Go and Bounce; `actions` go in Go.
std::string machine(const std::string& actions, const std::string& extra = "") {
  // Builds the scene's "objects" array as text. `extra` is pasted right behind the closing bracket
  // of "states", still inside the Fsm, so it must be empty or start with a comma: `, "start":
  // "bounce"` gives `{"name": "Bounce"}], "start": "bounce"}]}]`. The final `}]}]` closes the
  // machine, the components, the object and the array, and the test adds the scene around it.
  return R"([{"name": "A", "components": [{"type": "Fsm", "name": "M", "variables": {"speed": {"float": 0}},
      "states": [{"name": "Go", "actions": [)" +
         actions + R"(]}, {"name": "Bounce"}])" + extra + "}]}]";
}

// One broken scene and the pieces of the single line that `check` must print for it. The text
// between `head` and `tail` is not compared, so a list of known fields in the middle can grow
// without touching the table.
struct NameCase {
  std::string kind;
  std::string objects;  // the scene's "objects"
  std::string path;
  std::string head;  // what the message says was expected, from its start
  std::string tail;  // how the message ends
};

// Each row holds exactly one mistake, because the test accepts exactly one line of errors. The
// name meant must also exist: Wait, Bounce and speed come from the types or from machine(), while
// Wall, score, ball and boom come from the files the test writes. A row that needs another name
// needs it added there too. Some rows differ from the real name by case alone, as "bounce" and "m"
// do.
std::vector<NameCase> nameCases() {
  // machine() puts `actions` in the first state of the only component of the only object, so the
  // first action has this path. The dot at the end lets a row append just its field, as in `action
  // + "type"`. Rows that break something outside the actions spell out their own path.
  const std::string action = "objects[0].components[0].states[0].actions[0].";
  return {
      {"action type", machine(R"({"type": "Wiat"})"), action + "type", "the name of an action type (\"Wiat\" is none)",
       "; did you mean \"Wait\"?"},
      {"field", machine(R"({"type": "Wait", "tiem": 1})"), action + "tiem", "a field of Wait (unknown field \"tiem\"; known: ",
       "; did you mean \"time\"?"},
      {"object key", R"([{"name": "A", "tga": "Wall"}])", "objects[0].tga", "a key of an object (unknown key \"tga\"; known: ",
       "; did you mean \"tag\"?"},
      {"state of a transition", machine("", R"(, "globalTransitions": {"HIT": "Bonce"})"),
       "objects[0].components[0].globalTransitions.HIT", "the name of a state of the machine (\"Bonce\" is none)",
       "; did you mean \"Bounce\"?"},
      {"start state", machine("", R"(, "start": "bounce")"), "objects[0].components[0].start",
       "the name of a state of the machine (\"bounce\" is none)", "; did you mean \"Bounce\"?"},
      {"variable", machine(R"({"type": "FloatAdd", "variable": {"var": "sped"}})"), action + "variable.var",
       "a float variable named \"sped\" in the machine (there is none)", "; did you mean \"speed\"?"},
      {"variable kind", R"([{"name": "A", "components": [{"type": "Fsm", "variables": {"x": {"flaot": 1}}}]}])",
       "objects[0].components[0].variables.x.flaot", "one key naming the kind: float, int,", "; did you mean \"float\"?"},
      {"global", machine(R"({"type": "IntAdd", "variable": {"global": "scroe"}})"), action + "variable.global",
       "an int variable named \"scroe\" among the globals (there is none)", "; did you mean \"score\"?"},
      {"sprite", R"([{"name": "A", "components": [{"type": "SpriteRenderer", "sprite": "bal"}]}])",
       "objects[0].components[0].sprite",
       "the name of a sprite in sprites/ (or \"circle\", \"square\"), or null (there is no sprites/bal.png); sprites: "
       "circle, square, ball, ui/knob",
       "; did you mean \"ball\"?"},
      {"audio clip", R"([{"name": "A", "components": [{"type": "AudioSource", "clip": "bomm"}]}])",
       "objects[0].components[0].clip",
       "the name of an audio clip in audio/, or null (there is no audio/bomm.wav); clips: boom", "; did you mean \"boom\"?"},
      {"operation of an event list",
       R"([{"name": "A", "components": [{"type": "Button", "onClick": [{"object": "A", "component": "Button", "method": "Clck"}]}]}])",
       "objects[0].components[0].onClick[0].method", "an operation of Button (\"Clck\" is none; operations: Click)",
       "; did you mean \"Click\"?"},
      {"operation of CallMethod", machine(R"({"type": "CallMethod", "component": "Button", "method": "Clik"})"),
       action + "method", "the name of an operation of Button (operations: Click)", "; did you mean \"Click\"?"},
      {"component type of CallMethod", machine(R"({"type": "CallMethod", "component": "Buton", "method": "Click"})"),
       action + "component", "the name of a component type", "; did you mean \"Button\"?"},
      {"field of GetField",
       machine(R"({"type": "GetField", "component": "Camera", "field": "orthographc", "value": {"var": "speed"}})"),
       action + "field", "the name of a field of Camera (fields: ", "; did you mean \"orthographic\"?"},
      {"component type of a reference",
       R"([{"name": "L", "components": [{"type": "ProgressSceneLoader", "slider": {"object": "L", "component": "Slidr"}}]}])",
       "objects[0].components[0].slider.component", "a component type that is a Slider", "; did you mean \"Slider\"?"},
      {"scene", machine(R"({"type": "LoadScene", "sceneName": "Mian"})"), action + "sceneName",
       "the name of a scene in scenes/ (no file scenes/Mian.json)", "; did you mean \"Main\"?"},
      {"tag", R"([{"name": "A", "tag": "Wal"}])", "objects[0].tag", "a tag from project.json (one of ",
       "; did you mean \"Wall\"?"},
      {"layer", R"([{"name": "A", "layer": "Defalt"}])", "objects[0].layer",
       "a layer number from 0 to 31 or a layer name from project.json", "; did you mean \"Default\"?"},
      {"enumeration", R"([{"name": "A", "components": [{"type": "Camera", "transparencySortMode": "Orthographik"}]}])",
       "objects[0].components[0].transparencySortMode", "one of Default, Perspective, Orthographic, CustomAxis",
       "; did you mean \"Orthographic\"?"},
      {"state of an animator",
       R"([{"name": "A", "components": [{"type": "Animator", "controller": {"states": [
           {"name": "Closed", "transitions": [{"to": "Opne", "exitTime": 1}]}, {"name": "Open"}]}}]}])",
       "objects[0].components[0].controller.states[0].transitions[0].to", "the name of a state of the controller",
       "; did you mean \"Open\"?"},
      {"machine of an event target",
       machine(R"({"type": "SendEvent", "eventTarget": {"object": "A", "fsm": "m"}, "sendEvent": "GO"})"),
       action + "eventTarget.fsm", "a machine named \"m\" on \"A\" (machines there: M)", "; did you mean \"M\"?"},
  };
}

TEST(CheckErrors, NamesFromAClosedSetSuggestTheNearest) {
  for (const NameCase& k : nameCases()) {
    SCOPED_TRACE(k.kind);
    TempContent c;
    c.write("project.json", R"({"firstScene": "Main", "tags": ["Wall"], "globals": {"score": {"int": 0}}})");
    c.write("scenes/Main.json", R"({"format": 1, "objects": )" + k.objects + "}");
    c.write("sprites/ball.png", "");  // check looks for the file, it does not decode it
    c.write("sprites/ui/knob.png", "");
    c.write("audio/boom.wav", "");
    CommandResult r = kestraneCommand({"check", "--content", c.dir()});
    EXPECT_EQ(r.status, 2);
    const std::string prefix = c.path("scenes/Main.json") + ": " + k.path + ": expected " + k.head;
    const std::string end = k.tail + "\n";
    EXPECT_EQ(r.err.rfind(prefix, 0), 0u) << r.err;
    // The suggestion ends what was expected; the names of the object, machine and state follow.
    const size_t place = r.err.rfind(" (object \"");
    const std::string told = place == std::string::npos ? r.err : r.err.substr(0, place) + "\n";
    EXPECT_TRUE(told.size() >= end.size() && told.compare(told.size() - end.size(), end.size(), end) == 0) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  }
}

// Splits text at its line breaks. "a\nb\n" gives "a" and "b" with no empty entry after the last
// break, so the size of the result is the number of lines; an empty text gives none, and a blank
// line in the middle is kept as an empty string.
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  // The header has no step: the last statement of the body moves `at` to the start of the next
  // line.
  for (size_t at = 0; at < text.size();) {
    size_t end = text.find('\n', at);
    // Without a further line break `end` is npos, and npos - at is still longer than what is left,
    // so substr() takes the rest of the text.
    out.push_back(text.substr(at, end - at));
    // npos needs its own branch: npos + 1 wraps to 0, which would start again at the first line
    // and never finish.
    at = end == std::string::npos ? text.size() : end + 1;
  }
  return out;
}

// A quoted key or name that holds a line break or another control character is shown escaped:
// every error stays on a line of its own, in `check` and in `run` alike.
TEST(CheckErrors, ControlCharactersInQuotedNamesAreEscaped) {
  TempContent c;
  c.write("project.json", R"({"firstScene": "Main"})");
  // In a raw string the backslashes reach the file as they stand, so these are JSON escapes. The
  // parser turns them into a real line break, a control character, a carriage return and a tab.
  // Each of the three objects holds one bad name: a key, a component type and a start state.
  c.write("scenes/Main.json", R"({"format": 1, "objects": [{"name": "A", "compon\nts": []},
      {"name": "B", "components": [{"type": "Wa\u0001it"}]},
      {"name": "C", "components": [{"type": "Fsm", "states": [{"name": "Go"}], "start": "G\r\to"}]}]})");
  const std::string main = c.path("scenes/Main.json") + ": ";
  CommandResult check = kestraneCommand({"check", "--content", c.dir()});
  EXPECT_EQ(check.status, 2);
  // Three errors, three line breaks. The bad key is quoted twice in its message, in the path and
  // in the text, so printing its break raw would bring the count to 5.
  EXPECT_EQ(std::count(check.err.begin(), check.err.end(), '\n'), 3) << check.err;
  // The doubled backslashes stand for one backslash in the output, so the text looked for shows
  // the escape and not the character. A key like this is also written in brackets and quotes in
  // the path, where a plain one follows a dot.
  for (const std::string& told :
       {main + "objects[0][\"compon\\nts\"]: expected a key of an object (unknown key \"compon\\nts\";",
        main + "objects[1].components[0].type: expected a component type (unknown type \"Wa\\u0001it\"",
        main + "objects[2].components[0].start: expected the name of a state of the machine (\"G\\r\\to\" is none)"})
    EXPECT_NE(check.err.find(told), std::string::npos) << told << "\n" << check.err;
  // A run stops at the first error, so it tells only the key of the first object, and that one
  // must be escaped as well.
  CommandResult run = kestraneCommand({"run", "--content", c.dir(), "--frames", "1"});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  EXPECT_NE(run.err.find("compon\\nts"), std::string::npos) << run.err;
}

// Puts many kinds of mistakes into one scene, adds a second broken scene and a third that loads,
// and matches the output line by line against the starts of the expected messages.
TEST(CheckErrors, EveryErrorOfEverySceneIsToldInOneRun) {
  TempContent c;
  // Declares no tags, so "Enemy" on the first object is unknown.
  c.write("project.json", R"({"firstScene": "Main"})");
  // Broken objects, components, fields, actions, states, calls and references, side by side
  // with good ones; the broken pieces are skipped, never half built.
  c.write("scenes/Main.json", R"({"format": 1, "objects": [
      {"name": "A", "tag": "Enemy", "transform": {"position": [0, 0]},
       "components": [{"type": "Camra"}, {"type": "Camera", "fov": 40, "depth": "x"}, {"type": "CircleCollider2D", "radius": 0}]},
      "not an object",
      {"name": "B", "components": [{"type": "Fsm", "name": "M", "variables": {"v": {"float": "fast"}, "n": {"int": 1}},
        "states": [{"name": "Go", "actions": [{"type": "Waitt"}, {"type": "FloatAdd", "variable": {"var": "nope"}},
                                              {"type": "IntAdd", "variable": {"var": "n"}, "add": 1},
                                              {"type": "SendEvent", "eventTarget": {"object": "Nobody"}, "sendEvent": "GO"}],
                    "transitions": {"HIT": "Nowhere", "GO": "Go"}},
                   {"name": "Go"}, {"actions": []}],
        "start": "Begin"}]},
      {"name": "C", "components": [{"type": "Button", "onClick": [{"object": "C", "component": "Button", "method": "Press"},
                                                                   {"object": "C", "fsm": "Nope", "event": "GO"}]}],
       "children": [{"name": "D", "layer": 99}]},
      {"name": "F", "components": [{"type": "Animator", "controller": {"states": [
        {"name": "Closed", "speed": "slow", "transitions": [{"to": "Opne", "exitTime": 1}, {"to": "Open", "exitTime": 1}]},
        {"name": "Open", "transitions": [{"to": "Closed"}]}]}}]}]})");
  // Neither broken scene has warnings told (Other lacks "format"); a scene that loads has.
  c.write("scenes/Other.json", R"({"objects": [{"name": "E", "active": "yes"}]})");
  // Sound apart from the missing "format", so it loads and gets the warning. Other.json lacks
  // "format" too, but it has an error and so only that is told.
  c.write("scenes/Quiet.json", R"({"objects": []})");
  CommandResult r = kestraneCommand({"check", "--content", c.dir()});
  EXPECT_EQ(r.status, 2);
  // Compared as a whole: warnings go to the output and errors to the error stream, and an "ok:"
  // line here would fail the test.
  EXPECT_EQ(r.out, "warning: " + c.path("scenes/Quiet.json") + ": top level: no \"format\": write \"format\": 1 so that "
                   "later formats can read it\n")
      << "the warnings of the scenes that load, and no summary";
  const std::string main = c.path("scenes/Main.json") + ": ";
  // B is objects[2] although the entry before it is broken: a skipped entry keeps its place in the
  // numbering.
  const std::string fsm = "objects[2].components[0].";
  // Each entry is the start of one line, and their order here does not matter. Sound neighbours
  // must stay silent: the IntAdd at actions[2] has no entry, and the SendEvent behind it is still
  // actions[3]. Of the two states named "Go" it is the second, states[1], that is told.
  const std::vector<std::string> expected = {
      main + "objects[1]: expected an object with the keys ",
      main + "objects[0].tag: expected a tag from project.json",
      main + "objects[0].transform.position: expected an array of 3 numbers",
      main + "objects[3].children[0].layer: expected a layer number from 0 to 31",
      main + "objects[0].components[0].type: expected a component type (unknown type \"Camra\"; did you mean \"Camera\"?)",
      main + "objects[0].components[1].fov: expected a field of Camera (unknown field \"fov\"",
      main + "objects[0].components[1].depth: expected a number",
      main + "objects[0].components[2].radius: expected a radius greater than 0",
      main + fsm + "variables.v.float: expected a number",
      main + fsm + "states[2]: expected a state {\"name\"",
      main + fsm + "states[1].name: expected a state name used once in the machine",
      main + fsm + "states[0].actions[0].type: expected the name of an action type (\"Waitt\" is none)",
      main + fsm + "states[0].actions[1].variable.var: expected a float variable named \"nope\" in the machine",
      main + fsm + "states[0].actions[3].eventTarget.object: expected the path of an object in this scene (no object \"Nobody\"",
      main + fsm + "states[0].transitions.HIT: expected the name of a state of the machine (\"Nowhere\" is none)",
      main + fsm + "start: expected the name of a state of the machine (\"Begin\" is none)",
      main + "objects[3].components[0].onClick[0].method: expected an operation of Button",
      main + "objects[3].components[0].onClick[1].fsm: expected a machine named \"Nope\" on \"C\"",
      main + "objects[4].components[0].controller.states[0].speed: expected a number",
      main + "objects[4].components[0].controller.states[0].transitions[0].to: expected the name of a state of the controller",
      main + "objects[4].components[0].controller.states[1].transitions[0]: expected a transition with conditions, an exit time",
      c.path("scenes/Other.json") + ": objects[0].active: expected true or false",
  };
  std::vector<std::string> got = lines(r.err);
  // The equal count rules out errors nobody listed. Each entry has a path of its own, so no line
  // can match two entries, and with the loop below every line is accounted for.
  EXPECT_EQ(got.size(), expected.size()) << r.err;
  // Asking for exactly one match also catches an error that is told twice, for instance by two
  // passes over the same object.
  for (const std::string& e : expected)
    EXPECT_EQ(std::count_if(got.begin(), got.end(), [&](const std::string& l) { return l.rfind(e, 0) == 0; }), 1)
        << "expected one line starting: " << e << "\ngot:\n" << r.err;

  // A run still refuses the scene at its first error, with one message.
  r = kestraneCommand({"run", "--content", c.dir(), "--frames", "1"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(lines(r.err).size(), 1u) << r.err;
}

}  // namespace
}  // namespace kestrane::test
