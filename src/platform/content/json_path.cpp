/*
 * Turns a path's nodes into a root-first list of steps or into the text of an error message. Nodes
 * link only towards the root, so both walks fill a presized array from its back, relying on size()
 * being the last node's depth.
 */
#include "platform/content/json_path.h"

#include <cctype>
#include <vector>

namespace kestrane {

static bool plainName(const std::string& key) {
  if (key.empty()) return false;
  for (char ch : key)
    if (!std::isalnum(static_cast<unsigned char>(ch)) && ch != '_') return false;
  return true;
}

std::vector<JsonPath::Step> JsonPath::steps() const {
  std::vector<Step> out(size());
  size_t at = out.size();
  for (const Node* n = last_.get(); n; n = n->parent.get()) out[--at] = n->step;
  return out;
}

std::string JsonPath::str() const {
  if (empty()) return "top level";
  std::vector<const Step*> steps(size());
  size_t at = steps.size();
  // Points at the nodes' own steps instead of copying their keys; last_ keeps the nodes alive
  // meanwhile.
  for (const Node* n = last_.get(); n; n = n->parent.get()) steps[--at] = &n->step;
  std::string out;
  for (const Step* step : steps) {
    const Step& s = *step;
    if (const size_t* i = std::get_if<size_t>(&s)) {
      out += '[';
      out += std::to_string(*i);
      out += ']';
      continue;
    }
    const std::string& key = std::get<std::string>(s);
    if (plainName(key)) {
      if (!out.empty()) out += ".";
      out += key;
    } else {
      out += "[\"";
      for (char ch : key) {
        // The key a"b comes out as ["a\"b"].
        if (ch == '"' || ch == '\\') out += '\\';
        out += ch;
      }
      out += "\"]";
    }
  }
  return out;
}

}  // namespace kestrane
