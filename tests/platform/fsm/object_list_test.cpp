// List components: found by reference name, checked before use, read by the standard actions,
// and shown whole in the dump.
#include <gtest/gtest.h>

#include "platform/fsm/actions/list_actions.h"
#include "platform/fsm/fsm.h"
#include "platform/fsm/object_list.h"
#include "support/scene_builder.h"

namespace kestrane {
namespace {

// Builds one holder with two lists, first left empty and gems with an object at index 0 and the
// int 7 at index 1, plus a machine whose single state a test can fill with list actions. run()
// then ends staging, commits and plays one frame, in which the state is entered and the actions
// read the lists. Results are checked in the machine's variables, in the engine log or in the dump
// of the component.
class ObjectLists : public test::EngineTest {
 protected:
  void SetUp() override {
    test::EngineTest::SetUp();
    engine().beginStaging();
    holder = test::object("Holder");
    first = holder->AddComponent<ObjectList>();
    first->referenceName = "first";
    gems = holder->AddComponent<ObjectList>();
    gems->referenceName = "gems";
    gem = test::object("Gem", holder);
    gems->AddObject(gem);
    gems->Add(ListValue(7));
    fsm = holder->AddComponent<Fsm>();
    fsm->name = "Read";
    state = fsm->addState("Read");
  }
  void run() {
    engine().endStaging();
    engine().commitStaged();
    frames(1);
  }
  GameObject *holder, *gem;
  ObjectList *first, *gems;
  Fsm* fsm;
  FsmState* state;
};

TEST_F(ObjectLists, FoundByReferenceNameOrFirstWhenTheNameIsEmpty) {
  EXPECT_EQ(ObjectList::Find(holder, "gems"), gems);
  EXPECT_EQ(ObjectList::Find(holder, ""), first);
  // Unlike Fsm::Find, an unknown name gives no fallback; the log entry is checked after IsValid
  // has been handed a null list.
  EXPECT_EQ(ObjectList::Find(holder, "coins"), nullptr);
  EXPECT_EQ(ObjectList::Find(nullptr, ""), nullptr);
  EXPECT_FALSE(ObjectList::IsValid(nullptr, holder, "coins"));
  EXPECT_TRUE(engine().log.contains("ObjectList: no list with reference \"coins\" on Holder"));
  EXPECT_TRUE(ObjectList::IsValid(gems, holder, "gems"));
}

TEST_F(ObjectLists, CountAndElementGoIntoVariablesOfTheirKind) {
  // -1 cannot be a count, so 2 afterwards shows that the action wrote it.
  auto* count = fsm->variables.add<int>("count", -1);
  auto* picked = fsm->variables.add<Ref<GameObject>>("picked");
  auto* number = fsm->variables.add<int>("number");
  auto* c = fsm->addAction<ObjectListCount>(state);
  c->Reset();
  c->reference = std::string("gems");
  c->count = FsmInt::of(count);
  auto* g = fsm->addAction<ObjectListGet>(state);
  g->Reset();
  g->reference = std::string("gems");
  // The index stays as Reset() leaves it, 0, where the object is.
  g->result.variable = picked;
  auto* n = fsm->addAction<ObjectListGet>(state);
  n->Reset();
  n->reference = std::string("gems");
  n->index = 1;
  n->result.variable = number;
  run();
  EXPECT_EQ(count->value, 2);
  EXPECT_EQ(picked->value.get(), gem);
  EXPECT_EQ(number->value, 7);
  EXPECT_TRUE(engine().log.entries().empty());
}

TEST_F(ObjectLists, AnIndexOutsideOrAVariableOfAnotherKindStoresNothingAndWarns) {
  auto* number = fsm->variables.add<int>("number", 5);
  auto* outside = fsm->addAction<ObjectListGet>(state);
  outside->Reset();
  outside->reference = std::string("gems");
  // Two values make 0 and 1 the valid indices, so 2 is the first one outside.
  outside->index = 2;
  outside->result.variable = number;
  auto* wrongKind = fsm->addAction<ObjectListGet>(state);
  wrongKind->Reset();
  wrongKind->reference = std::string("gems");
  // Index 0 holds an object, which an int variable cannot take. Both actions aim at number, so its
  // 5 would change if either one stored something.
  wrongKind->result.variable = number;
  run();
  EXPECT_EQ(number->value, 5);
  EXPECT_TRUE(engine().log.contains("ObjectListGet: index 2 is outside the list of Holder (2 values)"));
  EXPECT_TRUE(engine().log.contains("ObjectListGet: value 0 of Holder is gameObject, not an int"));
}

TEST_F(ObjectLists, TheDumpShowsTheValuesWithObjectsByPath) {
  run();
  json d = gems->type().dump(gems);
  EXPECT_EQ(d["referenceName"], "gems");
  EXPECT_EQ(d["values"], json::parse(R"([{"gameObject": "Holder/Gem"}, {"int": 7}])"));
  engine().destroy(gem);
  frames(1);
  // The destroyed object's entry keeps its place at index 0 and is dumped as null instead of being
  // removed.
  EXPECT_EQ(gems->type().dump(gems)["values"][0], json::parse(R"({"gameObject": null})"));
}

}  // namespace
}  // namespace kestrane
