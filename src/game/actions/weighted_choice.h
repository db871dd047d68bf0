#pragma once
// Candidates and their weights, written by content as two lists that pair by index.
#include <string>
#include <vector>

#include "platform/engine/describe.h"
#include "platform/fsm/parameters.h"

namespace kestrane {

// A load check for a type whose list `items` pairs with its list `weights`: the two must be
// equally long (a list left out keeps the length it has). Reads nothing itself.
template <class C, class Item>
CustomIO pairedWeights(const char* items, std::vector<Item> C::*itemList, std::vector<FsmFloat> C::*weightList) {
  return {[items, itemList, weightList](Describable* d, const json& j, LoadContext& ctx) {
            auto* self = static_cast<C*>(d);
            auto length = [&](const char* key, size_t kept) {
              auto it = j.find(key);
              return it != j.end() && it->is_array() ? it->size() : kept;
            };
            const size_t n = length(items, (self->*itemList).size());
            const size_t w = length("weights", (self->*weightList).size());
            if (n != w) {
              PathStep s(ctx, std::string("weights"));
              ctx.fail("as many weights as \"" + std::string(items) + "\" has entries (" + std::to_string(n) +
                       ", not " + std::to_string(w) + ")");
            }
            return std::vector<std::string>{};
          },
          nullptr};
}

// The weighted pick over the weights' values at this moment; `scratch` keeps its room between
// calls.
int pickByWeight(const std::vector<FsmFloat>& weights, std::vector<float>& scratch);

}  // namespace kestrane
