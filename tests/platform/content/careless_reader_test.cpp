// A field reader that asks the document for the wrong kind still gives one content error.
#include <gtest/gtest.h>

#include "app/register_all.h"
#include "platform/content/content_folder.h"
#include "support/scene_builder.h"
#include "support/temp_content.h"

namespace kestrane {

// Reads {"x": NUMBER} without checking the shape first.
struct Careless {
  float x = 0;
};
// This specialization must come before the description of CarelessHolder, which uses it for the
// "value" field.
template <>
struct CodecFor<Careless> {
  static const FieldCodec& get() {
    // at() throws when "x" is missing and get<float>() when it is not a number. The reader ignores
    // its LoadContext, so these library exceptions are its only way to fail.
    static const SimpleCodec<Careless> c(
        "careless", [](const json& j, Careless& v, LoadContext&) { v.x = j.at("x").get<float>(); },
        [](const Careless& v) -> json { return {{"x", v.x}}; });
    return c;
  }
};

class CarelessHolder : public Component {
  KESTRANE_TYPE(CarelessHolder)
 public:
  Careless value;
};
KESTRANE_DESCRIBE(CarelessHolder, Component) {
  return b.base(Component::Type()).field("value", &CarelessHolder::value).build();
}

namespace test {
namespace {

TEST(CarelessReader, LibraryErrorBecomesAContentErrorAtTheComponent) {
  engine().reset();
  registerAllTypes();
  // The test's own type is added to the registry so that the scene can name it.
  TypeRegistry::instance().add<CarelessHolder>();
  TempContent c;
  c.scene("Main", R"({"objects": [{"name": "A", "components": [{"type": "CarelessHolder", "value": {"x": "one"}}]}]})");
  ContentFolder folder(c.dir());
  try {
    folder.validate("Main");
    FAIL() << "accepted";
  } catch (const ContentError& e) {
    std::string m = e.what();
    // rfind with position 0 tests for a prefix. The path ends at the component, not at "value",
    // and the library's own words follow the bracket.
    EXPECT_EQ(m.rfind(c.path("scenes/Main.json") + ": objects[0].components[0]: expected another kind of value (", 0), 0u)
        << m;
  }
  // A refused scene leaves no objects behind in the engine.
  EXPECT_TRUE(engine().objects().empty());
  engine().reset();
}

}  // namespace
}  // namespace test
}  // namespace kestrane
