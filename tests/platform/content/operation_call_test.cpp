// Operations with arguments and results: described once, called by CallMethod and event lists,
// and refused at load when a call does not fit the signature.
#include <gtest/gtest.h>

#include "app/register_all.h"
#include "platform/content/content_folder.h"
#include "platform/engine/ui.h"
#include "platform/fsm/actions/object_actions.h"
#include "platform/fsm/fsm.h"
#include "support/scene_builder.h"
#include "support/temp_content.h"

namespace kestrane {

// A component whose operations cover the argument and result kinds.
class Abacus : public Component {
  KESTRANE_TYPE(Abacus)
 public:
  int total = 0;
  std::string lastText;
  Vector3 lastPoint;
  GameObject* lastObject = nullptr;
  // Adds up rather than overwrites, so the total shows both the arguments and how many calls were
  // made.
  void Add(int n) { total += n; }
  // A const member, so the description has to accept const and non-const operations alike.
  float Scale(float a, float b) const { return a * b; }
  // Covers a string taken by reference and one returned by value; both appear as "string" in the
  // signature.
  std::string Greet(const std::string& who) {
    lastText = who;
    return "Hello " + who;
  }
  // Records its argument before looking at it, then gives the parent's object. A null argument or
  // a root object gives null.
  GameObject* Parent(GameObject* o) {
    lastObject = o;
    return o ? o->transform().parent() ? &o->transform().parent()->gameObject() : nullptr : nullptr;
  }
  // Takes four kinds in one call and folds them into one point, so a swapped or lost argument
  // changes the result. The colour's alpha is not used, and with on false the last point stays as
  // it was.
  void Mark(bool on, Vector2 a, Vector3 b, Color c) {
    if (on) lastPoint = Vector3{a.x, a.y, 0} + b + Vector3{c.r, c.g, c.b};
  }
  // Returns a list, a result that can be described and called but not stored in a variable.
  std::vector<GameObject*> Everything() { return {&gameObject()}; }
};

// The description ties names in scene files to the members. The last... fields are not described,
// so tests read them straight from the component.
KESTRANE_DESCRIBE(Abacus, Component) {
  return b.base(Component::Type())
      .field("total", &Abacus::total, kFieldReadOnly)
      .method("Add", &Abacus::Add)
      .method("Scale", &Abacus::Scale)
      .method("Greet", &Abacus::Greet)
      .method("Parent", &Abacus::Parent)
      .method("Mark", &Abacus::Mark)
      .method("Everything", &Abacus::Everything)
      .build();
}

namespace test {
namespace {

// Checks that parameter and result kinds come from the C++ types alone. An operation that returns
// nothing has no arrow in its signature.
TEST(OperationDescription, SignatureIsReadFromTheMemberFunction) {
  struct Case {
    const char* name;
    const char* signature;
  };
  for (const Case& c : std::vector<Case>{{"Add", "Add(int)"},
                                         {"Scale", "Scale(float, float) -> float"},
                                         {"Greet", "Greet(string) -> string"},
                                         {"Parent", "Parent(gameObject) -> gameObject"},
                                         {"Mark", "Mark(bool, vector2, vector3, color)"},
                                         {"Everything", "Everything() -> list of gameObject"}}) {
    const MethodInfo* m = Abacus::Type().findMethod(c.name);
    ASSERT_NE(m, nullptr) << c.name;
    EXPECT_EQ(m->signature(), c.signature);
  }
  // The signature text can spell out a list, but its kind is Other, which no variable holds.
  // Loading refuses to store such a result.
  EXPECT_EQ(Abacus::Type().findMethod("Everything")->result, ValueKind::Other);
  EXPECT_EQ(Abacus::Type().findMethod("Greet")->result, ValueKind::String);
}

class OperationCalls : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    registerAllTypes();
    // Abacus exists only in this test, so it joins the registry after the program's own types.
    TypeRegistry::instance().add<Abacus>();
  }
  void TearDown() override {
    // The engine was given a raw pointer to the folder, and the fixture's members are destroyed
    // after TearDown, so the source is cleared first.
    engine().scenes.setSource(nullptr);
    EngineTest::TearDown();
  }
  // A scene with the abacus on "Box" (a child of "Shelf") and a machine on "Box" whose start
  // state runs `actions`.
  static std::string scene(const std::string& actions, const std::string& extra = "") {
    // The extra text is pasted between two components, so it must end with a comma when it is not
    // empty. It then takes index 1 and moves the machine to index 2.
    return R"({"objects": [{"name": "Shelf", "children": [{"name": "Box", "components": [
        {"type": "Abacus"}, )" +
           extra + R"(
        {"type": "Fsm", "name": "M",
         "variables": {"n": {"int": 2}, "f": {"float": 1.5}, "s": {"string": "x"}, "o": {"gameObject": null},
                       "v": {"vector3": [0, 0, 0]}},
         "states": [{"name": "Go", "actions": [)" +
           actions + R"(]}]}]}]}]})";
  }
  // Writes the scene, then opens the folder and loads through the scene manager. A failed ASSERT
  // leaves only this helper, not the calling test.
  void load(const std::string& text) {
    content.scene("Main", text);
    folder = std::make_unique<ContentFolder>(content.dir());
    engine().scenes.setSource(folder.get());
    ASSERT_TRUE(engine().scenes.LoadScene("Main"));
  }
  // The load error the text gives, or "" when it loads.
  std::string error(const std::string& text) {
    // Only validates, without setting a scene source. The folder is opened inside the try, so a
    // ContentError from opening it is returned as well.
    content.scene("Main", text);
    try {
      ContentFolder f(content.dir());
      f.validate("Main");
    } catch (const ContentError& e) {
      return e.what();
    }
    return "";
  }
  // Looks the object up on each call, so it follows whichever scene is loaded. It expects
  // "Shelf/Box" to exist.
  Abacus* abacus() { return engine().find("Shelf/Box")->GetComponent<Abacus>(); }
  Fsm* machine() { return engine().find("Shelf/Box")->GetComponent<Fsm>(); }
  TempContent content;
  std::unique_ptr<ContentFolder> folder;
};

TEST_F(OperationCalls, CallMethodPassesConstantsAndVariablesAndStoresTheResult) {
  // The variable n is 2 in the file and becomes 5 before the first Add, so the total is 5 + 10 =
  // 15. An argument fixed at load would give 12.
  load(scene(R"(
      {"type": "SetIntValue", "variable": {"var": "n"}, "value": 5},
      {"type": "CallMethod", "component": "Abacus", "method": "Add", "args": [{"var": "n"}]},
      {"type": "CallMethod", "component": "Abacus", "method": "Add", "args": [10]},
      {"type": "CallMethod", "component": "Abacus", "method": "Scale", "args": [{"var": "f"}, 4],
       "store": {"var": "f"}},
      {"type": "CallMethod", "component": "Abacus", "method": "Greet", "args": ["Ann"], "store": {"var": "s"}},
      {"type": "CallMethod", "component": "Abacus", "method": "Parent", "args": ["Shelf/Box"], "store": {"var": "o"}},
      {"type": "CallMethod", "component": "Abacus", "method": "Mark",
       "args": [true, [1, 2], [10, 20, 30], [0.5, 0.5, 0.5, 1]]},
      {"type": "CallMethod", "component": "Abacus", "method": "Everything"})"));
  // One frame is enough for the start state to run the whole list in order.
  frames(1);
  // The first call reads n when it runs: the earlier action's write in the same pass is seen.
  EXPECT_EQ(abacus()->total, 15);
  // 1.5 * 4 = 6 goes back into f, the same variable that gave the argument.
  EXPECT_FLOAT_EQ(machine()->variables.find<float>("f")->value, 6.0f);
  EXPECT_EQ(machine()->variables.find<std::string>("s")->value, "Hello Ann");
  // The constant "Shelf/Box" is a path that became an object reference. Its parent replaces the
  // null that "o" started with.
  EXPECT_EQ(abacus()->lastObject, engine().find("Shelf/Box"));
  EXPECT_EQ(machine()->variables.find<Ref<GameObject>>("o")->value.get(), engine().find("Shelf"));
  // (1, 2, 0) + (10, 20, 30) + (0.5, 0.5, 0.5) is (11.5, 22.5, 30.5).
  EXPECT_EQ(abacus()->lastPoint, (Vector3{11.5f, 22.5f, 30.5f}));
  // The dump shows the arguments and where the result went.
  json d = machine()->activeState()->actions[3]->type().dump(machine()->activeState()->actions[3].get());
  // The dump gives the variable's present value: f is 6 by now, though the call itself was made
  // with 1.5.
  EXPECT_EQ(d["args"], json::array({6, 4}));
  EXPECT_EQ(d["store"], "f");
}

TEST_F(OperationCalls, EventListPassesConstantArguments) {
  // The machine's action list is empty here, so changes to the abacus come from the button alone.
  load(scene("", R"({"type": "Button", "onClick": [
      {"object": "Shelf/Box", "component": "Abacus", "method": "Add", "args": [7]},
      {"object": "Shelf/Box", "component": "Abacus", "method": "Greet", "args": ["Bo"]}]},)"));
  Button* button = engine().find("Shelf/Box")->GetComponent<Button>();
  button->onClick.Invoke();
  button->onClick.Invoke();
  // Two invocations of Add(7) make 14: the stored constant is passed again each time.
  EXPECT_EQ(abacus()->total, 14);
  EXPECT_EQ(abacus()->lastText, "Bo");
  EXPECT_EQ(CodecFor<EventList>::get().dump(&button->onClick)[0]["args"], json::array({7}));
}

// Each case breaks one rule: the number of arguments, the kind of a constant or variable, or where
// a result may go. Both callers, the action and the event list, are checked against the same
// signatures.
TEST_F(OperationCalls, CallsThatDoNotFitTheSignatureAreRefused) {
  struct Case {
    const char* what;
    std::string text;
    std::string message;  // a part of the message
  };
  // The tail of the path to the machine's single action. The event list cases start at
  // components[1] instead, where the extra Button sits.
  const std::string action = "states[0].actions[0]";
  std::vector<Case> cases{
      {"too few arguments", scene(R"({"type": "CallMethod", "component": "Abacus", "method": "Scale", "args": [1]})"),
       action + ".args: expected 2 arguments for Abacus.Scale(float, float) -> float (1 given)"},
      {"arguments left out", scene(R"({"type": "CallMethod", "component": "Abacus", "method": "Add"})"),
       action + ".args: expected 1 argument for Abacus.Add(int) (0 given)"},
      {"constant of another kind",
       scene(R"({"type": "CallMethod", "component": "Abacus", "method": "Greet", "args": [3]})"),
       action + ".args[0]: expected a string for argument 1 of Abacus.Greet(string) -> string"},
      {"variable of another kind",
       scene(R"({"type": "CallMethod", "component": "Abacus", "method": "Add", "args": [{"var": "f"}]})"),
       action + ".args[0]: expected an int for argument 1 of Abacus.Add(int) (\"f\" is a float variable)"},
      {"store from an operation without result",
       scene(R"({"type": "CallMethod", "component": "Abacus", "method": "Add", "args": [1], "store": {"var": "n"}})"),
       action + ".store: expected no \"store\": Abacus.Add(int) gives no result"},
      {"store of a list",
       scene(R"({"type": "CallMethod", "component": "Abacus", "method": "Everything", "store": {"var": "o"}})"),
       action + ".store: expected no \"store\": Abacus.Everything() -> list of gameObject gives a result that no"},
      {"store in a variable of another kind",
       scene(R"({"type": "CallMethod", "component": "Abacus", "method": "Greet", "args": ["a"], "store": {"var": "n"}})"),
       action + ".store: expected a string variable for the result of Abacus.Greet(string) -> string (\"n\" is an int)"},
      {"event list with arguments of another kind",
       scene("", R"({"type": "Button", "onClick": [
           {"object": "Shelf/Box", "component": "Abacus", "method": "Mark", "args": [true, [1, 2], [1, 2], [1, 1, 1, 1]]}]},)"),
       "components[1].onClick[0].args[2]: expected [x, y, z] for argument 3 of Abacus.Mark(bool, vector2, vector3, color)"},
      {"event list with too many arguments",
       scene("", R"({"type": "Button", "onClick": [
           {"object": "Shelf/Box", "component": "Abacus", "method": "Add", "args": [1, 2]}]},)"),
       "components[1].onClick[0].args: expected 1 argument for Abacus.Add(int) (2 given)"},
  };
  for (const Case& c : cases) {
    // Adds the case's name to a failure, as the loop gives each case the same line.
    SCOPED_TRACE(c.what);
    // A scene that loads gives "", which contains none of the messages, so a call wrongly accepted
    // fails here too.
    EXPECT_NE(error(c.text).find(c.message), std::string::npos) << error(c.text);
  }
}

}  // namespace
}  // namespace test
}  // namespace kestrane
