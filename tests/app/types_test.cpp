// `kestrane types`: the reference comes from the types' own descriptions, names every type with
// a line of its own, and docs/reference.md is what it prints.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/kestrane_in_process.h"
#include "app/register_all.h"
#include "platform/engine/describe.h"
#include "support/temp_content.h"

namespace kestrane::test {
namespace {

// Holds what the types command prints against the type registry, a few known descriptions and the
// reference page in docs. The first two tests parse the JSON form, while the last compares the
// default output with the page as a whole. A change to a type's description that alters the
// printed text therefore needs the page generated again.
TEST(Types, EveryRegisteredTypeIsListedWithItsOwnSummary) {
  CommandResult r = kestraneCommand({"types", "--format", "json"});
  ASSERT_EQ(r.status, 0) << r.err;
  auto listed = nlohmann::json::parse(r.out);
  std::set<std::string> names;
  for (const auto& t : listed) {
    names.insert(t["name"].get<std::string>());
    EXPECT_FALSE(t["summary"].get<std::string>().empty())
        << t["name"] << " has no summary: give its description a .doc(\"...\") line";
  }
  for (const TypeInfo* t : TypeRegistry::instance().all()) {
    // Hidden types may be missing from the listing. The comparison goes one way: a listed name
    // that the registry lacks is not noticed here.
    if (t->hidden) continue;
    EXPECT_TRUE(names.count(t->name)) << t->name;
  }
}

// A field or operation without a doc, or an action that does not say when it runs, is a hole
// the designer falls into: the reference must explain everything content can write.
TEST(Types, EveryFieldOperationAndActionIsExplained) {
  CommandResult r = kestraneCommand({"types", "--format", "json"});
  ASSERT_EQ(r.status, 0) << r.err;
  for (const auto& t : nlohmann::json::parse(r.out)) {
    const std::string name = t["name"].get<std::string>();
    for (const auto& f : t["fields"])
      EXPECT_FALSE(f["doc"].get<std::string>().empty())
          << name << "." << f["name"].get<std::string>() << " has no doc: give it one where the field is described";
    for (const auto& op : t["operations"])
      EXPECT_FALSE(op["doc"].get<std::string>().empty()) << name << "." << op["signature"].get<std::string>();
    const TypeInfo* info = TypeRegistry::instance().find(name);
    ASSERT_NE(info, nullptr);
    if (info->category == TypeCategory::Action && info->create) {
      EXPECT_FALSE(t["runs"].get<std::string>().empty()) << name << " does not say when it runs: add .runs(\"...\")";
    }
  }
}

// The schema's hover text is the same doc, given once in the description.
TEST(Types, TheSchemaDescribesEachFieldWithItsDoc) {
  CommandResult r = kestraneCommand({"schema"});
  ASSERT_EQ(r.status, 0) << r.err;
  const auto schema = nlohmann::json::parse(r.out);
  const auto& speed = schema["$defs"]["action.BallMoving"]["properties"];
  const TypeInfo* t = TypeRegistry::instance().find("BallMoving");
  ASSERT_NE(t, nullptr);
  for (const FieldInfo* f : t->allFields()) {
    if (f->flags & kFieldReadOnly) continue;
    ASSERT_TRUE(speed.contains(f->name)) << f->name;
    EXPECT_EQ(speed[f->name]["description"], f->doc + " (" + f->codec->kind() + ")") << f->name;
  }
}

TEST(Types, FieldsShowKindDefaultAndEnumerationNames) {
  CommandResult r = kestraneCommand({"types", "--format", "json"});
  ASSERT_EQ(r.status, 0) << r.err;
  const auto listed = nlohmann::json::parse(r.out);
  auto type = [&](const std::string& name) {
    for (const auto& t : listed)
      if (t["name"] == name) return t;
    return nlohmann::json();
  };
  // A field that is not found comes back as null, and looking up a key in that gives null again,
  // so the expectation fails with a readable message.
  auto field = [](const nlohmann::json& t, const std::string& name) {
    for (const auto& f : t["fields"])
      if (f["name"] == name) return f;
    return nlohmann::json();
  };
  const auto body = type("Rigidbody2D");
  EXPECT_EQ(body["category"], "component");
  EXPECT_EQ(body["origin"], "runtime");
  EXPECT_EQ(field(body, "bodyType")["default"], "Dynamic");
  EXPECT_EQ(field(body, "bodyType")["enum"], nlohmann::json::parse(R"(["Dynamic", "Kinematic", "Static"])"));
  EXPECT_EQ(field(body, "gravityScale")["default"], 1);
  const auto ball = type("BallMoving");
  EXPECT_EQ(ball["origin"], "game");
  EXPECT_EQ(ball["category"], "action");
  // An action's defaults are its reset values.
  EXPECT_EQ(field(type("Wait"), "time")["kind"], "float variable");
}

TEST(Types, TheReferencePageIsUpToDate) {
  // No format is given here while the hint below names markdown, so the two have to print the same
  // text.
  CommandResult r = kestraneCommand({"types"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string page = readFile(std::string(KESTRANE_TEST_SCENES) + "/../../docs/reference.md");
  // Comparing inside EXPECT_TRUE keeps a mismatch down to the hint, where EXPECT_EQ would print
  // both pages.
  EXPECT_TRUE(page == r.out) << "docs/reference.md is out of date: run "
                                "build/kestrane types --format markdown > docs/reference.md";
}

}  // namespace
}  // namespace kestrane::test
