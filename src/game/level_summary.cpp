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
  Count counts[] = {{"bounces", "bounces"}, {"triggerEvents", "trigger events"}};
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
