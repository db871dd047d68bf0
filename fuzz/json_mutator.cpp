/*
 * Turns one fuzzing input into the next for libFuzzer, whose call reaches mutateJson through the C
 * hook. The text is parsed into a document, mutateOne makes one to three edits to it, and the
 * result is written back over the input. Byte mutation takes over for about one input in five, and
 * wherever the JSON path cannot go on: nesting too deep, text that does not parse, or a result
 * over maxSize. The choices made here are drawn from the seed.
 */
#include "fuzz/json_mutator.h"

#include <cstring>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "app/register_all.h"
#include "platform/engine/describe.h"

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

namespace kestrane::fuzz {

namespace {

using json = nlohmann::json;

// Names the loader looks for: every type and field the runtime describes, and the names the
// fuzzing projects and scenes use.
const std::vector<std::string>& names() {
  static const std::vector<std::string> all = [] {
    // The list is built once, on the first call; the types must be registered before the registry
    // is read, or their names could be absent from it.
    registerAllTypes();
    std::vector<std::string> out = {"owner", "broadcast", "self", "Main", "Menu", "Ball", "Wall", "Floor", "Camera",
                                    "MainCamera", "Player", "Zone", "Obstacle", "FINISHED", "GO", "var", "global",
                                    "object", "component", "children", "components", "transform", "position",
                                    "rotation", "scale", "states", "actions", "transitions", "variables", "name",
                                    "type", "tag", "layer", "active", "score", "push", "label"};
    for (const TypeInfo* t : TypeRegistry::instance().all()) {
      out.push_back(t->name);
      for (const FieldInfo* f : t->allFields()) out.push_back(f->name);
      for (const MethodInfo& m : t->methods) out.push_back(m.name);
    }
    return out;
  }();
  return all;
}

// Several sit on either side of a limit: 3e38 still fits a float while 3.5e38 does not, and
// 2147483648 is one past the largest 32-bit int.
const double kEdgeNumbers[] = {0,     -0.0,  1,      -1,     0.5,     1e-7,   1e-45, 0.0001, 16384, 16385,
                               1e4,   1e6,   -1e6,   1e30,   3e38,    -3e38,  3.5e38, 1e300, -1e300, 2147483647.0,
                               2147483648.0, -2147483649.0, 4294967296.0, 9.3e18};

// Every value of the document, parents before children.
void collect(json& j, std::vector<json*>& out) {
  // An explicit stack instead of recursion, so deep nesting costs heap and not call stack. The
  // pointers hold only until the document is edited, so each edit collects them anew.
  std::vector<json*> todo{&j};
  while (!todo.empty()) {
    json* v = todo.back();
    todo.pop_back();
    out.push_back(v);
    if (v->is_structured())
      for (auto& child : *v) todo.push_back(&child);
  }
}

json anyValue(std::minstd_rand& rng, const json& donor) {
  switch (rng() % 9) {
    case 0: return nullptr;
    case 1: return rng() % 2 == 0;
    case 2: return kEdgeNumbers[rng() % std::size(kEdgeNumbers)];
    // 0 to 63 less 8 gives -8 to 55; the cast comes first, so that small draws go negative instead
    // of wrapping.
    case 3: return static_cast<int64_t>(rng() % 64) - 8;
    case 4: return names()[rng() % names().size()];
    case 5: return json::array();
    case 6: return json::object();
    case 7: return json::array({kEdgeNumbers[rng() % std::size(kEdgeNumbers)], kEdgeNumbers[rng() % std::size(kEdgeNumbers)]});
    default: return donor;
  }
}

void mutateOne(json& root, std::minstd_rand& rng) {
  std::vector<json*> nodes;
  collect(root, nodes);
  json& v = *nodes[rng() % nodes.size()];
  // A copy, since v may be the donor itself or a parent of it, and assigning to v would destroy
  // what is being read.
  const json donor = *nodes[rng() % nodes.size()];
  // A case that does not fit the value falls through to the next: draw 0 on a string goes on to
  // swap in a name, and draw 2 on a number ends in the default, which also takes 4 and 5.
  switch (rng() % 6) {
    case 0:  // an edge number where a number was
      if (v.is_number()) {
        v = kEdgeNumbers[rng() % std::size(kEdgeNumbers)];
        return;
      }
      [[fallthrough]];
    case 1:  // a name the runtime knows where a string was
      if (v.is_string()) {
        v = names()[rng() % names().size()];
        return;
      }
      [[fallthrough]];
    case 2:  // a key dropped, or one added
      if (v.is_object() && !v.empty() && rng() % 2 == 0) {
        auto it = v.begin();
        std::advance(it, static_cast<long>(rng() % v.size()));
        v.erase(it);
        return;
      }
      if (v.is_object()) {
        v[names()[rng() % names().size()]] = anyValue(rng, donor);
        return;
      }
      [[fallthrough]];
    case 3:  // an element copied, or dropped
      if (v.is_array() && !v.empty()) {
        size_t i = rng() % v.size();
        if (rng() % 3 == 0) v.erase(i);
        else v.push_back(v[i]);
        return;
      }
      [[fallthrough]];
    default:  // another value altogether, or a copy of another part of the document
      v = anyValue(rng, donor);
  }
}

// Writing a document out again walks it recursively: deep inputs are left to byte mutations.
bool shallow(const uint8_t* data, size_t size) {
  int depth = 0;
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == '[' || data[i] == '{') {
      if (++depth > 200) return false;
    } else if (data[i] == ']' || data[i] == '}') {
      --depth;
    }
  }
  return true;
}

}  // namespace

size_t mutateJson(uint8_t* data, size_t size, size_t maxSize, unsigned seed) {
  std::minstd_rand rng(seed);
  if (rng() % 5 == 0 || !shallow(data, size)) return LLVMFuzzerMutate(data, size, maxSize);
  json doc = json::parse(data, data + size, nullptr, false);
  if (doc.is_discarded()) return LLVMFuzzerMutate(data, size, maxSize);
  int times = 1 + static_cast<int>(rng() % 3);
  for (int i = 0; i < times; ++i) mutateOne(doc, rng);
  std::string text = doc.dump(rng() % 2 ? -1 : 1);
  // The input is still untouched here, so the byte mutation has a whole one to work on.
  if (text.size() > maxSize) return LLVMFuzzerMutate(data, size, maxSize);
  std::memcpy(data, text.data(), text.size());
  return text.size();
}

}  // namespace kestrane::fuzz

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned seed) {
  return kestrane::fuzz::mutateJson(data, size, maxSize, seed);
}
