// Parameters are cells: none, constant, or a variable shared by the machine's actions.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "platform/fsm/fsm.h"
#include "platform/fsm/parameters.h"
#include "support/scene_builder.h"

namespace kestrane {
namespace {

// With no variable bound, a write lands in the parameter itself. IsNone() tells about the binding,
// so it stays true even after a value was set.
TEST(Parameters, NoneReadsZeroAndKeepsWritesToItself) {
  FsmVector3 none;
  EXPECT_TRUE(none.IsNone());
  EXPECT_EQ(none.value(), Vector3{});
  none.setValue({1, 2, 3});
  EXPECT_EQ(none.value(), (Vector3{1, 2, 3}));  // its own private value
  EXPECT_TRUE(none.IsNone());
}

TEST(Parameters, ConstantIsTheActionsOwnValue) {
  FsmFloat k = 1.5f;
  EXPECT_FALSE(k.IsNone());
  EXPECT_FALSE(k.UsesVariable());
  k.setValue(1.0f);
  EXPECT_FLOAT_EQ(k.value(), 1.0f);
}

TEST(Parameters, ReferencesShareTheMachineVariable) {
  VariableSet vars;
  Variable<Vector3>* v = vars.add<Vector3>("velocity", {3, 4, 0});
  // Both parameters point at one variable, so what the writer stores replaces {3, 4, 0} for the
  // reader too.
  FsmVector3 reader = FsmVector3::of(v), writer = FsmVector3::of(v);
  writer.setValue({0, 0, 1});
  EXPECT_EQ(reader.value(), (Vector3{0, 0, 1}));
  EXPECT_EQ(reader.Name(), "velocity");
}

// A machine's variable headers fill blocks of more than one size: a set past them all keeps
// every variable where it was made, by name and value.
TEST(Parameters, ManyVariablesOfMixedKindsKeepTheirNamesAndValues) {
  VariableSet vars;
  std::vector<VariableBase*> made;
  // The remainder of i picks the kind: v3 is an int 3, v4 a Vector3 {4, 1, 2}, v5 a string. The
  // second loop must pick the same way, since it looks each one up by type.
  for (int i = 0; i < 60; ++i) {
    const std::string n = "v" + std::to_string(i);
    if (i % 3 == 0) made.push_back(vars.add<int>(n, i));
    else if (i % 3 == 1) made.push_back(vars.add<Vector3>(n, {static_cast<float>(i), 1, 2}));
    else made.push_back(vars.add<std::string>(n, "text of variable number " + std::to_string(i)));
  }
  for (int i = 0; i < 60; ++i) {
    const std::string n = "v" + std::to_string(i);
    // Compares addresses, not just names: parameters hold pointers to variables, so later
    // additions must not move one. An assert, because the lines below dereference what a typed
    // find returns.
    ASSERT_EQ(vars.find(n), made[static_cast<size_t>(i)]) << n;
    if (i % 3 == 0) EXPECT_EQ(vars.find<int>(n)->get(), i);
    else if (i % 3 == 1) EXPECT_EQ(vars.find<Vector3>(n)->get(), (Vector3{static_cast<float>(i), 1, 2}));
    else EXPECT_EQ(vars.find<std::string>(n)->get(), "text of variable number " + std::to_string(i));
  }
}

class GameObjectVariable : public test::EngineTest {};

TEST_F(GameObjectVariable, NotifiesOnlyWhenADifferentObjectArrives) {
  VariableSet vars;
  auto& var = *vars.add<Ref<GameObject>>("target");
  int calls = 0;
  // Captures nothing, so it can serve as a plain function pointer; the counter travels in the void
  // pointer. Unsubscribing takes the same pair of pointer and function.
  auto cb = [](void* who) { ++*static_cast<int*>(who); };
  var.subscribe(&calls, cb);
  GameObject* a = test::object("A");
  GameObject* b = test::object("B");
  FsmGameObject p = FsmGameObject::of(&var);
  p.setValue(a);
  // The same object again is not told, so calls stays at 1. Then b and null each differ from what
  // was held, which makes 3.
  p.setValue(a);
  EXPECT_EQ(calls, 1);
  p.setValue(b);
  p.setValue(nullptr);
  EXPECT_EQ(calls, 3);
  var.unsubscribe(&calls, cb);
  p.setValue(a);
  EXPECT_EQ(calls, 3);
}

TEST_F(GameObjectVariable, ASubscriberMayLeaveWhileBeingTold) {
  VariableSet vars;
  auto& var = *vars.add<Ref<GameObject>>("target");
  struct Leaver {
    Variable<Ref<GameObject>>* var;
    int calls = 0;
    static void cb(void* who) {
      auto* self = static_cast<Leaver*>(who);
      ++self->calls;
      // Takes itself off the list while the variable is still going through it. The second
      // subscriber must be told all the same, and nobody may be left at the end.
      self->var->unsubscribe(self, &Leaver::cb);
    }
  } first{&var}, second{&var};
  var.subscribe(&first, &Leaver::cb);
  var.subscribe(&second, &Leaver::cb);
  var.set(test::object("A"));
  EXPECT_EQ(first.calls, 1);
  EXPECT_EQ(second.calls, 1);
  EXPECT_EQ(var.subscriberCount(), 0u);
}

TEST_F(GameObjectVariable, ADestroyedObjectReadsAsNone) {
  VariableSet vars;
  auto& var = *vars.add<Ref<GameObject>>("target");
  GameObject* a = test::object("A");
  var.set(a);
  engine().destroy(a);
  // Read once before a frame runs and once after: the reference gives null from the moment of
  // destroy(), not only when the frame is over.
  EXPECT_EQ(var.get().get(), nullptr);
  frames(1);
  EXPECT_EQ(var.get().get(), nullptr);
}

TEST(FrameworkServices, WeightedPick) {
  engine().reset();
  // -1 means nothing was picked, as when the weights add up to zero or there are none.
  EXPECT_EQ(weightedPick({0, 0, 0}), -1);
  EXPECT_EQ(weightedPick({}), -1);
  for (int i = 0; i < 200; ++i) {
    int p = weightedPick({0, 1, 0});
    EXPECT_TRUE(p == 1 || p == -1);  // -1 only when r lands exactly on the total
  }
  int counts[2] = {0, 0};
  for (int i = 0; i < 4000; ++i) {
    int p = weightedPick({1, 3});
    if (p >= 0) ++counts[p];
  }
  // Weight 3 of a total of 4 gives 0.75. The tolerance of 0.05 is 200 picks of 4000, far wider
  // than chance spreads them, so a random run does not fail by bad luck.
  EXPECT_NEAR(counts[1] / 4000.0, 0.75, 0.05);
}

TEST(FrameworkServices, LayerListToMask) {
  struct Case {
    std::vector<int> layers;
    bool invert;
    uint32_t mask;
  } cases[] = {
      {{}, false, ~(1u << 2)},          // empty: every layer but Ignore Raycast
      {{8}, false, 1u << 8},
      {{40}, false, 1u << 8},           // n mod 32
      {{0, 1}, true, ~3u},
      {{}, true, 0xFFFFFFFFu},
  };
  // The default for an empty list holds only without invert: inverted, it gives all 32 bits,
  // Ignore Raycast's bit 2 included.
  for (const Case& c : cases) EXPECT_EQ(layerListToMask(c.layers, c.invert), c.mask);
}

TEST_F(GameObjectVariable, IntLookupFallsBackToGlobalThenDetached) {
  // The globals belong to no single machine, so they are cleared before and after, to keep "score"
  // from meeting other tests.
  globalVariables().clear();
  globalVariables().add<int>("score", 7);
  Fsm* fsm = test::object("M")->AddComponent<Fsm>();
  fsm->variables.add<int>("lives", 3);
  fsm->variables.add<float>("speed", 2.9f);
  EXPECT_EQ(findIntVariable(fsm, "lives").value(), 3);
  // Found as an int among the globals, so the parameter shares that variable and the 8 written
  // next shows up there.
  FsmInt score = findIntVariable(fsm, "score");
  score.setValue(8);
  EXPECT_EQ(globalVariables().find<int>("score")->value, 8);
  // The name belongs to a float, so the parameter gets a copy cut from 2.9 to 2. Writing 5 to it
  // must leave the float alone.
  FsmInt speed = findIntVariable(fsm, "speed");
  EXPECT_EQ(speed.value(), 2);  // converted, detached
  speed.setValue(5);
  EXPECT_FLOAT_EQ(fsm->variables.find<float>("speed")->value, 2.9f);
  EXPECT_EQ(findIntVariable(fsm, "missing").value(), 0);
  globalVariables().clear();
}

// A value past the int range holds at its nearest end; not a number reads as 0.
TEST_F(GameObjectVariable, ADetachedIntHoldsAtTheEndsOfItsRange) {
  Fsm* fsm = test::object("M")->AddComponent<Fsm>();
  // A row with text makes a string variable, one without makes a float. 3e9 lies past INT_MAX
  // (2147483647), where a bare cast to int would be undefined. Text is read as far as its number
  // goes, so " 42 apples" gives 42.
  const struct {
    const char* name;
    float f;
    const char* text;
    int expected;
  } cases[] = {
      {"big", 3e9f, nullptr, INT_MAX},
      {"small", -3e9f, nullptr, INT_MIN},
      {"infinite", INFINITY, nullptr, INT_MAX},
      {"nan", NAN, nullptr, 0},
      {"long text", 0, "99999999999999999999", INT_MAX},
      {"negative text", 0, "-4000000000", INT_MIN},
      {"text", 0, " 42 apples", 42},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.text) fsm->variables.add<std::string>(c.name, c.text);
    else fsm->variables.add<float>(c.name, c.f);
    EXPECT_EQ(findIntVariable(fsm, c.name).value(), c.expected);
  }
}

}  // namespace
}  // namespace kestrane
