#include "game/level_summary.h"

#include "platform/engine/engine.h"
#include "platform/fsm/fsm.h"

namespace kestrane {

namespace {

struct Count {
  const char* variable;
  const char* label;
  int total = 0;
  bool seen = false;
};

}  // namespace

void levelSummaryLines(std::vector<std::string>& lines) {
  Count counts[] = {{"bounces", "bounces"},
                    {"triggerEvents", "trigger events"},
                    // The crates level: hits counted by tag, by layer, by either and by both, and
                    // the fountain's particles on targets.
                    {"floorHits", "floor hits"},
                    {"wallHits", "layer hits"},
                    {"bumps", "tag or layer hits"},
                    {"targetHits", "tag and layer hits"},
                    {"particleHits", "particle hits"}};
  for (GameObject* o : engine().objects())
    for (const auto& c : o->components()) {
      auto* fsm = dynamic_cast<Fsm*>(c.get());
      if (!fsm || !fsm->alive()) continue;
      for (Count& n : counts)
        if (Variable<int>* v = fsm->variables.find<int>(n.variable)) {
          n.total += v->value;
          n.seen = true;
        }
    }
  for (const Count& n : counts)
    if (n.seen) lines.push_back(std::string(n.label) + ": " + std::to_string(n.total));
}

}  // namespace kestrane
