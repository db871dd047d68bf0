// Checks that fields leave for the end run once every field of the scene is read, and report
// at the path and object where they were left.
#include <gtest/gtest.h>

#include "app/register_all.h"
#include "platform/content/content_folder.h"
#include "platform/engine/ui.h"
#include "support/scene_builder.h"
#include "support/temp_content.h"

namespace kestrane {

// Names an object whose Text must read "ready" once the scene is loaded.
struct ReadyPeer {
  std::string path;
  std::string checkedFrom;  // the object being read when the check ran
};
template <>
struct CodecFor<ReadyPeer> {
  static const FieldCodec& get() {
    static const SimpleCodec<ReadyPeer> c(
        "ready peer",
        [](const json& j, ReadyPeer& v, LoadContext& ctx) {
          v.path = readString(j, ctx);
          ctx.defer([&v, &ctx] {
            v.checkedFrom = ctx.currentObject() ? ctx.currentObject()->path() : "";
            Text* t = ctx.resolvePath(v.path)->GetComponent<Text>();
            if (!t || t->text != "ready") ctx.fail("a Text that reads \"ready\" on \"" + v.path + "\"");
          });
        },
        [](const ReadyPeer& v) -> json { return v.path; });
    return c;
  }
};

class PeerWatcher : public Component {
  KESTRANE_TYPE(PeerWatcher)
 public:
  ReadyPeer peer;
};
KESTRANE_DESCRIBE(PeerWatcher, Component) { return b.base(Component::Type()).field("peer", &PeerWatcher::peer).build(); }

namespace test {
namespace {

class DeferredChecks : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    registerAllTypes();
    TypeRegistry::instance().add<PeerWatcher>();
  }
  // The watcher comes first in the file, the Text it checks after it.
  std::string scene(const std::string& text) {
    return R"({"objects": [{"name": "W", "children": [{"name": "Watcher", "components": [
               {"type": "Text"}, {"type": "PeerWatcher", "peer": "Later"}]}]},
             {"name": "Later", "components": [{"type": "Text", "text": ")" + text + R"("}]}]})";
  }
};

TEST_F(DeferredChecks, RunAfterEveryFieldIsReadAtTheirOwnObject) {
  TempContent c;
  c.scene("Main", scene("ready"));
  ContentFolder folder(c.dir());
  auto build = folder.startBuild("Main");
  build->buildAll();
  auto* watcher = build->objects()[1]->GetComponent<PeerWatcher>();
  ASSERT_TRUE(watcher);
  EXPECT_EQ(watcher->peer.checkedFrom, "W/Watcher");
  engine().discardStaged();
}

TEST_F(DeferredChecks, FailAtThePathWhereTheyWereLeft) {
  TempContent c;
  c.scene("Main", scene("not yet"));
  ContentFolder folder(c.dir());
  try {
    folder.validate("Main");
    FAIL() << "accepted";
  } catch (const ContentError& e) {
    EXPECT_EQ(std::string(e.what()), c.path("scenes/Main.json") +
                                         ": objects[0].children[0].components[1].peer: expected a Text that reads "
                                         "\"ready\" on \"Later\" (object \"W/Watcher\")");
  }
  EXPECT_TRUE(engine().objects().empty());
}

}  // namespace
}  // namespace test
}  // namespace kestrane
