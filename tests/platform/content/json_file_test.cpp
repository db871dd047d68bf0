// Reading content files: where malformed JSON and repeated keys are, for the message.
#include <gtest/gtest.h>

#include "platform/content/json_file.h"
#include "platform/content/json_path.h"

namespace kestrane::test {
namespace {

// Returns the message of the ContentError that parsing throws, or "" when the text is accepted, so
// a comparison with "" means no error. An exception of another type is not caught and fails the
// test.
std::string errorOf(const std::string& text) {
  try {
    parseJsonText(text, "f.json");
  } catch (const ContentError& e) {
    return e.what();
  }
  return "";
}

TEST(JsonFile, MalformedJsonNamesLineAndColumn) {
  // The stray "}" is at column 18 of line 3.
  std::string m = errorOf("{\n  \"objects\": [\n    {\"name\": \"A\",}\n  ]\n}");
  // rfind with position 0 matches only at the very start, so the words after the opening
  // parenthesis are left unchecked.
  EXPECT_EQ(m.rfind("f.json: line 3, column 18: expected valid JSON (", 0), 0u) << m;
  EXPECT_EQ(errorOf("").rfind("f.json: line 1, column 1: expected valid JSON (", 0), 0u);
  // A complete value followed by more text is an error too, placed at the extra text: the object
  // ends at column 8 and the x is at column 10.
  EXPECT_EQ(errorOf("{\"a\": 1} x").rfind("f.json: line 1, column 10: expected valid JSON (", 0), 0u);
}

TEST(JsonFile, RepeatedKeyIsAnErrorAtItsObject) {
  EXPECT_EQ(errorOf(R"({"a": 1, "a": 2})"), "f.json: top level: expected each key once in an object (\"a\" is written twice)");
  // Indices count from 0, and the path stops at the object holding the repeated key; the key
  // itself is named in the parentheses.
  EXPECT_EQ(errorOf(R"({"objects": [{"name": "A"}, {"name": "B", "components": [{"type": "Text", "text": "x", "text": "y"}]}]})"),
            "f.json: objects[1].components[0]: expected each key once in an object (\"text\" is written twice)");
  // The same key in sibling objects is fine.
  EXPECT_EQ(errorOf(R"([{"a": 1}, {"a": 2}, [{"a": [3, {"a": 4}]}]])"), "");
}

TEST(JsonFile, MissingFileIsBadContent) {
  try {
    readJsonFile("/nonexistent/k.json");
    FAIL();
  } catch (const ContentError& e) {
    EXPECT_STREQ(e.what(), "/nonexistent/k.json: expected a readable file (there is no such file)");
  }
}

TEST(JsonFile, PathsQuoteKeysThatAreNotPlainNames) {
  JsonPath p;
  EXPECT_EQ(p.str(), "top level");
  p.push(std::string("layers"));
  p.push(std::string("Ignore Raycast"));
  EXPECT_EQ(p.str(), "layers[\"Ignore Raycast\"]");
  // Takes off only the last step, so the index that follows applies to "layers" itself.
  p.pop();
  p.push(size_t{2});
  p.push(std::string("a\"b"));
  EXPECT_EQ(p.str(), "layers[2][\"a\\\"b\"]");
}

}  // namespace
}  // namespace kestrane::test
