/*
 * Helpers for actions: a random index drawn by weight, a bit mask built from layer numbers, and an
 * int variable looked up by name with a fallback that is never null.
 */
#include <cmath>
#include <cstdlib>

#include "platform/engine/engine.h"
#include "platform/engine/held_number.h"
#include "platform/fsm/fsm.h"

namespace kestrane {

int weightedPick(const std::vector<float>& weights) {
  float total = 0;
  for (float w : weights) total += w;
  float r = engine().random.Range(0.0f, total);
  // Walks the weights, taking each off the draw until the rest falls inside one. With weights 1
  // and 3 and a draw of 2.5, the first leaves 1.5, which is below 3, so index 1 is picked.
  for (size_t i = 0; i < weights.size(); ++i) {
    if (r < weights[i]) return static_cast<int>(i);
    r -= weights[i];
  }
  // Reached when the list is empty or all weights are zero, since 0 < 0 is false; callers must
  // expect -1.
  return -1;
}

namespace {

// Numbers wrap at 32, which keeps the shift defined: 33 gives bit 1, -1 gives bit 31.
uint32_t layerBit(int n) { return 1u << (static_cast<uint32_t>(n) % 32u); }

uint32_t finishMask(uint32_t mask, bool invert) {
  if (invert) mask = ~mask;
  // A mask is never returned as zero: an empty list without invert becomes every bit but bit 2.
  // The test comes after the inversion, so a list naming all 32 layers, inverted, ends there too.
  if (mask == 0) mask = ~(1u << 2);
  return mask;
}

}  // namespace

uint32_t layerListToMask(const std::vector<int>& layers, bool invert) {
  uint32_t mask = 0;
  for (int n : layers) mask |= layerBit(n);
  return finishMask(mask, invert);
}

uint32_t layerListToMask(const std::vector<FsmInt>& layers, bool invert) {
  uint32_t mask = 0;
  for (const FsmInt& n : layers) mask |= layerBit(n.value());
  return finishMask(mask, invert);
}

// The machine's own int wins over a global of the same name.
FsmInt findIntVariable(const Fsm* fsm, const std::string& name) {
  if (fsm)
    if (auto* v = fsm->variables.find<int>(name)) return FsmInt::of(v);
  if (auto* g = globalVariables().find<int>(name)) return FsmInt::of(g);
  // Detached: its own cell, which nothing else sees.
  int initial = 0;
  // A machine variable of another kind lends its value once, as a start: true gives 1. Later
  // changes to it are not followed.
  if (VariableBase* other = fsm ? fsm->variables.find(name) : nullptr) {
    switch (other->kind) {
      case VarKind::Float: {
        initial = heldInt(static_cast<Variable<float>*>(other)->value);
        break;
      }
      case VarKind::Bool: initial = static_cast<Variable<bool>*>(other)->value ? 1 : 0; break;
      case VarKind::String: initial = heldIntOfText(static_cast<Variable<std::string>*>(other)->value); break;
      default: break;
    }
  }
  return FsmInt(initial);
}

}  // namespace kestrane
