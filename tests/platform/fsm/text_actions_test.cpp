// Numbers into text, for UI counters and timers.
#include <gtest/gtest.h>

#include <climits>

#include "platform/fsm/actions/string_actions.h"
#include "platform/fsm/fsm.h"
#include "support/scene_builder.h"

namespace kestrane {
namespace {

// Pins down the text that numeric and string actions produce, first through the formatting
// functions alone and then through actions run by a state machine. The fixture builds an Fsm with
// one state and one string variable while the engine is staging. A test then adds its actions and
// calls start, which commits the staged scene and runs frames, after which the string variables
// hold the results.
TEST(TextActions, FloatFormats) {
  struct Case {
    float value;
    const char* format;
    const char* text;
  } cases[] = {
      {3.14159f, "F2", "3.14"}, {2.5f, "0.0", "2.5"},  {0.1f, "", "0.1"},       {-0.001f, "F2", "0.00"},
      {7.0f, "F0", "7"},        {7.6f, "0", "8"},      {1234.5f, "f1", "1234.5"}, {-3.25f, "0.000", "-3.250"},
  };
  // The format becomes a count of decimals first, and that count drives the formatting. -0.001 at
  // two decimals must give 0.00, with no minus sign left on the rounded zero.
  for (const Case& c : cases) EXPECT_EQ(formatFloat(c.value, floatFormatDecimals(c.format)), c.text) << c.format;
  for (const char* bad : {"%s", "F", "F10", "#.##", ".00", "0.0x"}) EXPECT_EQ(floatFormatDecimals(bad), -2) << bad;
}

class TextActionMachine : public test::EngineTest {
 protected:
  void SetUp() override {
    test::EngineTest::SetUp();
    engine().beginStaging();
    fsm = test::object("Owner")->AddComponent<Fsm>();
    state = fsm->addState("Show");
    text = fsm->variables.add<std::string>("text");
  }
  void start(int n) {
    engine().endStaging();
    engine().commitStaged();
    frames(n);
  }
  Fsm* fsm;
  FsmState* state;
  Variable<std::string>* text;
};

TEST_F(TextActionMachine, IntToStringEveryFrameFollowsTheVariable) {
  // INT_MIN has no positive counterpart in int, so a conversion that negates first would overflow
  // here.
  auto* count = fsm->variables.add<int>("count", INT_MIN);
  auto* a = fsm->addAction<IntToString>(state);
  a->intVariable = FsmInt::of(count);
  a->stringVariable = FsmString::of(text);
  a->everyFrame = true;
  start(1);
  EXPECT_EQ(text->value, "-2147483648");
  count->value = 42;
  frames(1);
  EXPECT_EQ(text->value, "42");
}

TEST_F(TextActionMachine, AnUnknownFloatFormatWarnsOnceAndShowsTheShortestText) {
  auto* a = fsm->addAction<FloatToString>(state);
  a->floatVariable = 0.5f;
  a->format = std::string("%n");
  a->stringVariable = FsmString::of(text);
  a->everyFrame = true;
  // Several frames, so that a warning given on each run would be counted more than once.
  start(5);
  EXPECT_EQ(text->value, "0.5");
  EXPECT_EQ(engine().log.count("unknown format '%n'"), 1u);
}

TEST_F(TextActionMachine, BuildStringJoinsWithTheSeparator) {
  auto* a = fsm->addAction<BuildString>(state);
  a->stringParts = {FsmString(std::string("a")), FsmString(std::string("b")), FsmString(std::string("c"))};
  a->separator = std::string(", ");
  a->storeResult = FsmString::of(text);
  auto* closed = fsm->variables.add<std::string>("closed");
  auto* b = fsm->addAction<BuildString>(state);
  b->stringParts = {FsmString::of(text), FsmString(std::string("d"))};  // reads what a wrote
  b->separator = std::string(";");
  // Also puts the separator after the last part, hence the closing ";" in the expected text.
  b->addToEnd = true;
  b->storeResult = FsmString::of(closed);
  start(1);
  EXPECT_EQ(text->value, "a, b, c");
  EXPECT_EQ(closed->value, "a, b, c;d;");
}

}  // namespace
}  // namespace kestrane
