#include "app/machine_graph.h"

#include <sstream>

#include "platform/fsm/fsm.h"

namespace kestrane {

namespace {

std::string dotQuoted(const std::string& s) {
  std::string out = "\"";
  for (char ch : s) {
    if (ch == '"' || ch == '\\') out += '\\';
    if (ch == '\n') {
      out += "\\n";
      continue;
    }
    out += ch;
  }
  return out + "\"";
}

void writeMachine(std::ostream& dot, const Fsm& fsm, size_t index) {
  // Node ids carry the cluster number: two machines may have states of the same name.
  auto id = [index](const std::string& part) {
    std::string node = "m";
    node += std::to_string(index);
    node += ':';
    node += part;
    return dotQuoted(node);
  };
  dot << "  subgraph " << dotQuoted("cluster_" + std::to_string(index)) << " {\n";
  dot << "    label=" << dotQuoted(fsm.path()) << ";\n";
  if (FsmState* start = fsm.startState()) {
    dot << "    " << id("(start)") << " [shape=point, width=0.12];\n";
    dot << "    " << id("(start)") << " -> " << id("s:" + start->name) << ";\n";
  }
  for (const auto& s : fsm.states()) dot << "    " << id("s:" + s->name) << " [label=" << dotQuoted(s->name) << "];\n";
  for (const auto& s : fsm.states())
    for (const FsmTransition& t : s->transitions)
      dot << "    " << id("s:" + s->name) << " -> " << id("s:" + t.to->name) << " [label=" << dotQuoted(t.event.name())
          << "];\n";
  if (!fsm.globalTransitions().empty()) {
    dot << "    " << id("(any)") << " [shape=point, width=0.08, xlabel=\"any state\"];\n";
    for (const FsmTransition& t : fsm.globalTransitions())
      dot << "    " << id("(any)") << " -> " << id("s:" + t.to->name) << " [label=" << dotQuoted(t.event.name())
          << ", style=dashed];\n";
  }
  dot << "  }\n";
}

}  // namespace

std::string machineGraph(const std::string& title, const std::vector<GameObject*>& objects) {
  std::ostringstream dot;
  dot << "digraph " << dotQuoted(title) << " {\n";
  dot << "  node [shape=box, style=rounded];\n";
  size_t index = 0;
  for (GameObject* o : objects)
    for (const auto& c : o->components())
      if (auto* fsm = dynamic_cast<const Fsm*>(c.get())) writeMachine(dot, *fsm, index++);
  dot << "}\n";
  return dot.str();
}

}  // namespace kestrane
