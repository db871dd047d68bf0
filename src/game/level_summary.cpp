/*
 * Gathers the report by walking the components of every engine object and picking out the state
 * machines. Each configured count is totalled afresh over the live machines and then the globals,
 * matching variables by name.
 */
#include "game/level_summary.h"

#include "platform/engine/float_text.h"

#include <charconv>

#include "game/arcade/arcade_level.h"
#include "platform/engine/engine.h"
#include "platform/fsm/fsm.h"

namespace kestrane {

namespace {

// Sums one variable name over many sets. Ints and floats are kept apart so that a count made of
// ints alone prints as a whole number; ints of 3 and floats of 0.5 print as their sum, 3.5. The
// seen flag tells a total of 0 from a name found nowhere.
struct Total {
  int ints = 0;
  float floats = 0;
  bool seen = false;
  bool anyFloat = false;
  void add(const VariableSet& set, const std::string& name) {
    if (Variable<int>* v = set.find<int>(name)) {
      ints += v->value;
      seen = true;
    } else if (Variable<float>* f = set.find<float>(name)) {
      floats += f->value;
      seen = anyFloat = true;
    }
  }
  std::string text() const {
    if (!anyFloat) return std::to_string(ints);
    return shortestFloatText(floats + static_cast<float>(ints));
  }
};

}  // namespace

void levelSummaryLines(std::vector<std::string>& lines) {
  if (const ArcadeLevel* level = ArcadeLevel::current()) {
    lines.push_back("level: " + engine().scenes.activeScene());
    lines.push_back("result: " + level->result);
    lines.push_back("stars: " + std::to_string(level->stars));
  }
  for (const ProjectSettings::SummaryCount& count : engine().settings.summary) {
    Total t;
    for (GameObject* o : engine().objects())
      for (const auto& c : o->components()) {
        // Components of other types give null here and are passed over.
        auto* fsm = dynamic_cast<Fsm*>(c.get());
        if (fsm && fsm->alive()) t.add(fsm->variables, count.variable);
      }
    t.add(globalVariables(), count.variable);
    if (t.seen) lines.push_back(count.label + ": " + t.text());
  }
}

}  // namespace kestrane
