// Random sprites and clips picked by weight, and lists of a parent's children or descendants.
#include <gtest/gtest.h>

#include "game/actions/k_array_list_get_all_child.h"
#include "game/actions/set_random_audio_clip_play.h"
#include "game/actions/swap_sprite_random.h"
#include "game/machine_fixture.h"
#include "platform/audio/audio_clip_library.h"
#include "platform/fsm/object_list.h"
#include "support/temp_content.h"

namespace kestrane {
namespace {

// Gives a Bumper a sprite renderer showing "plain" and a machine that starts in Rest, so that
// nothing is drawn until a test sends HIT. Each HIT enters the state holding the swap action, and
// REST leaves it so that the next HIT counts as a new entry. Tests set weights through sprites()
// and read back what the renderer shows.
class RandomActions : public test::MachineFixture {
 protected:
  void SetUp() override {
    MachineFixture::SetUp();
    bumper = test::object("Bumper");
    renderer = bumper->AddComponent<SpriteRenderer>();
    renderer->sprite = SpriteRef{"plain"};
    fsm = machine(bumper, "Look");
    hit = fsm->addState("Hit");
    rest = fsm->addState("Rest");
    fsm->addGlobalTransition("HIT", hit);
    fsm->addGlobalTransition("REST", rest);
    fsm->setStartState(rest);
    swap = test::addAction<SwapSpriteRandom>(fsm, hit);
    swap->gameObject = FsmOwnerDefault::owner();
  }
  // Replaces the entries the action starts with. Sprite i is named "s" plus i and gets weight i,
  // so the two lists stay the same length and a shown name tells which entry was picked.
  void sprites(std::vector<float> weights) {
    swap->sprites.clear();
    swap->weights.clear();
    for (size_t i = 0; i < weights.size(); ++i) {
      swap->sprites.push_back(SpriteRef{"s" + std::to_string(i)});
      swap->weights.push_back(FsmFloat(weights[i]));
    }
  }
  // The sprite shown after each of n entries of the swapping state.
  std::vector<std::string> shown(int n) {
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i) {
      // The name is read right after the event, before REST, because leaving the state may put the
      // old sprite back.
      fsm->SendEvent("HIT");
      out.push_back(renderer->sprite.name);
      fsm->SendEvent("REST");
    }
    return out;
  }
  GameObject* bumper;
  SpriteRenderer* renderer;
  Fsm* fsm;
  FsmState *hit, *rest;
  SwapSpriteRandom* swap;
};

// A last index of -1 stands for no pick yet, so the first draw has nothing to avoid repeating.
TEST_F(RandomActions, AResetActionHasThreeEmptyEntriesOfWeightOne) {
  EXPECT_EQ(swap->sprites.size(), 3u);
  ASSERT_EQ(swap->weights.size(), 3u);
  for (const FsmFloat& w : swap->weights) EXPECT_EQ(w.value(), 1);
  EXPECT_EQ(swap->lastIndex(), -1);
}

TEST_F(RandomActions, OnlyTheWeightedEntryComesUpWithRepeats) {
  sprites({0, 1, 0});
  swap->Repeat = true;
  frames(1);
  for (const std::string& s : shown(20)) EXPECT_EQ(s, "s1");
}

// With two entries and no repeats, the one not shown last is the only choice left, so neighbours
// in the sequence must differ whatever the random numbers are.
TEST_F(RandomActions, WithoutRepeatsTwoEqualEntriesAlternate) {
  sprites({1, 1});
  frames(1);
  std::vector<std::string> seen = shown(12);
  for (size_t i = 1; i < seen.size(); ++i) EXPECT_NE(seen[i], seen[i - 1]) << i;
}

// Entry 1 is the only one with weight, so after its first pick any draw can only repeat it. The
// action must accept that and not go on drawing for a different one, or the entry would never end.
TEST_F(RandomActions, ADrawThatCanOnlyRepeatEndsAfterOneDraw) {
  sprites({0, 1, 0});
  frames(1);
  EXPECT_EQ(shown(3), (std::vector<std::string>{"s1", "s1", "s1"}));
  // With no weight at all nothing can be picked, yet the action still finishes.
  sprites({0, 0, 0});
  EXPECT_EQ(shown(2), (std::vector<std::string>{"s1", "s1"})) << "no pick: the sprite stays";
  EXPECT_TRUE(swap->Finished());
}

TEST_F(RandomActions, ResetOnExitPutsBackWhatWasShownBeforeTheEntry) {
  sprites({1});
  swap->Repeat = true;
  swap->resetOnExit = true;
  frames(1);
  fsm->SendEvent("HIT");
  EXPECT_EQ(renderer->sprite.name, "s0");
  fsm->SendEvent("REST");
  EXPECT_EQ(renderer->sprite.name, "plain");
}

// A missing renderer is logged and leaves the action unfinished, unlike a draw without a pick,
// which finishes.
TEST_F(RandomActions, NoRendererLogsTheActionErrorAndDoesNotFinish) {
  renderer->setEnabled(false);
  engine().destroy(renderer);
  frames(1);
  fsm->SendEvent("HIT");
  EXPECT_TRUE(engine().log.contains("SwapSingleSprite: Missing SpriteRenderer!"));
  EXPECT_FALSE(swap->Finished());
}

TEST_F(RandomActions, TheFirstClipOfWeightsOneZeroZeroAlwaysPlays) {
  test::TempContent content;
  // A tenth of a second of silence at 8 kHz, 8-bit mono.
  std::string wav = "RIFF____WAVEfmt " + std::string("\x10\0\0\0\x01\0\x01\0\x40\x1f\0\0\x40\x1f\0\0\x01\0\x08\0", 20) +
                    "data" + std::string("\x20\x03\0\0", 4) + std::string(800, '\x80');
  for (const char* name : {"a", "b", "c"}) content.write(std::string("audio/") + name + ".wav", wav);
  engine().settings.contentDir = content.dir();
  std::string error;
  for (const char* name : {"a", "b", "c"}) ASSERT_TRUE(audioClips().load(content.dir(), name, error)) << error;
  auto* source = bumper->AddComponent<AudioSource>();
  // Keeps the source silent by itself, so that isPlaying below can be credited to the action.
  source->playOnAwake = false;
  auto* play = test::addAction<SetRandomAudioClipPlay>(fsm, hit);
  play->gameObject = FsmOwnerDefault::owner();
  play->audioClips = {AudioClipRef{"a"}, AudioClipRef{"b"}, AudioClipRef{"c"}};
  // The whole weight lies on the first clip, so ten entries in a row must give "a", repeats
  // included.
  play->weights = {FsmFloat(1.0f), FsmFloat(0.0f), FsmFloat(0.0f)};
  frames(1);
  for (int i = 0; i < 10; ++i) {
    fsm->SendEvent("HIT");
    EXPECT_EQ(source->clip.name, "a");
    EXPECT_TRUE(source->isPlaying);
    fsm->SendEvent("REST");
  }
  play->weights = {FsmFloat(0.0f), FsmFloat(0.0f), FsmFloat(0.0f)};
  // Stops what the loop left playing; otherwise isPlaying would be true even if the action did
  // nothing.
  source->Stop();
  fsm->SendEvent("HIT");
  EXPECT_EQ(source->clip.name, "a") << "no pick: the clip it has plays";
  EXPECT_TRUE(source->isPlaying);
}

// Builds a three-level tree under Pickups: A with A1, B with B1 and B1a below it, and C. B is
// switched off, which takes its branch out of the active objects. The collector holds two lists
// told apart by reference name, and the action is pointed at "pickups", so the other list shows
// whether anything is written to the wrong place.
class ChildList : public test::MachineFixture {
 protected:
  void SetUp() override {
    MachineFixture::SetUp();
    collector = test::object("Collector");
    list = collector->AddComponent<ObjectList>();
    list->referenceName = "pickups";
    other = collector->AddComponent<ObjectList>();
    other->referenceName = "other";
    pickups = test::object("Pickups");
    a = test::object("A", pickups);
    b = test::object("B", pickups);
    c = test::object("C", pickups);
    a1 = test::object("A1", a);
    b1 = test::object("B1", b);
    b1a = test::object("B1a", b1);
    b->SetActive(false);
    fsm = machine(collector, "Collect");
    action = test::addAction<KArrayListGetAllChild>(fsm, fsm->addState("Collect"));
    action->gameObject = FsmOwnerDefault::owner();
    action->reference = std::string("pickups");
    action->parent = FsmGameObject(Ref<GameObject>(pickups));
  }
  // Unpacks the list values into plain pointers for comparison; std::get throws if a value is not
  // an object reference.
  std::vector<GameObject*> objects(const ObjectList& l) {
    std::vector<GameObject*> out;
    for (const ListValue& v : l.values) out.push_back(std::get<Ref<GameObject>>(v).get());
    return out;
  }
  GameObject *collector, *pickups, *a, *b, *c, *a1, *b1, *b1a;
  ObjectList *list, *other;
  Fsm* fsm;
  KArrayListGetAllChild* action;
};

// B is inactive and is still listed under the action's initial settings, while the grandchildren
// are left out.
TEST_F(ChildList, DepthZeroTakesEveryDirectChildInSiblingOrder) {
  list->AddObject(collector);  // replaced as a whole
  action->takeOnlyDepth0 = true;
  frames(1);
  EXPECT_EQ(objects(*list), (std::vector<GameObject*>{a, b, c}));
  EXPECT_TRUE(other->values.empty());
  EXPECT_TRUE(action->Finished());
}

// The order is depth first, with each object before its own children. B1 and B1a are not switched
// off themselves but are skipped because B is inactive above them.
TEST_F(ChildList, DeepCollectionTakesActiveDescendantsWithOrWithoutTheParent) {
  action->includeInactive = false;
  frames(1);
  EXPECT_EQ(objects(*list), (std::vector<GameObject*>{a, a1, c}));
  action->includeParent = true;
  action->includeInactive = true;
  // Collects again without entering the state a second time. The seven entries replace the earlier
  // three, with the parent in front.
  action->getAllChilds(pickups);
  EXPECT_EQ(objects(*list), (std::vector<GameObject*>{pickups, a, a1, b, b1, b1a, c}));
}

// Both lists staying empty shows that an unknown name does not fall back to the first list found.
TEST_F(ChildList, NoMatchingListTouchesNothingAndStillFinishes) {
  action->reference = std::string("gems");
  frames(1);
  EXPECT_TRUE(list->values.empty() && other->values.empty());
  EXPECT_TRUE(action->Finished());
}

}  // namespace
}  // namespace kestrane
