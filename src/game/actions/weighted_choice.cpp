/*
 * Copies the weights' present values into the caller's buffer, overwriting it, and leaves the pick
 * to weightedPick.
 */
#include "game/actions/weighted_choice.h"

#include "platform/fsm/fsm.h"

namespace kestrane {

int pickByWeight(const std::vector<FsmFloat>& weights, std::vector<float>& scratch) {
  scratch.resize(weights.size());
  for (size_t i = 0; i < weights.size(); ++i) scratch[i] = weights[i].value();
  return weightedPick(scratch);
}

}  // namespace kestrane
