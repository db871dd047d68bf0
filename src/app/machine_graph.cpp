/*
 * Writes DOT text in two passes. The first gives each machine a cluster with its states and
 * transitions, numbered by its place in the list of machines. The second, SentEvents, searches the
 * described fields of state actions and components for events sent elsewhere and draws edges to
 * the states they lead to in the receiver. Both passes build node ids from the same numbers, so
 * the list must be complete and in cluster order before SentEvents is made.
 */
#include "app/machine_graph.h"

#include <map>
#include <set>
#include <sstream>

#include "platform/engine/references.h"
#include "platform/fsm/fsm.h"

namespace kestrane {

namespace {

// Escapes quotes and backslashes, and turns a line break into a backslash and an n, so that any
// name or path fits in one DOT string.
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

// Node ids carry the cluster number: two machines may have states of the same name.
std::string nodeId(size_t machine, const std::string& part) {
  // State Idle of machine 2 comes in as s:Idle and becomes "m2:s:Idle"; the s: keeps a state that
  // is itself named (start) or (any) apart from the points of that name.
  std::string node = "m";
  node += std::to_string(machine);
  node += ':';
  node += part;
  return dotQuoted(node);
}

void writeMachine(std::ostream& dot, const Fsm& fsm, size_t index) {
  auto id = [index](const std::string& part) { return nodeId(index, part); };
  // Graphviz draws a subgraph as a box only when its name begins with cluster.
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
          << ", style=bold];\n";
  }
  dot << "  }\n";
}

// Events that machines and components send to other machines, drawn as dashed edges from the
// sending state (or the sending component's object) to the states the event leads to there.
class SentEvents {
 public:
  // Keeps references to both arguments, so they must outlive this object; index_ is filled here
  // once, and a machine added later would get no edges.
  SentEvents(std::ostream& dot, const std::vector<const Fsm*>& machines) : dot_(dot), machines_(machines) {
    for (size_t i = 0; i < machines.size(); ++i) index_[machines[i]] = i;
  }

  void fromMachines() {
    for (size_t i = 0; i < machines_.size(); ++i)
      for (const auto& s : machines_[i]->states())
        for (const auto& a : s->actions) fromDescribed(*a, nodeId(i, "s:" + s->name), machines_[i]);
  }

  void fromComponents(const std::vector<GameObject*>& objects) {
    for (GameObject* o : objects)
      for (const auto& c : o->components()) {
        // A machine's sends are drawn by fromMachines, from the states that make them.
        if (dynamic_cast<const Fsm*>(c.get())) continue;
        const std::string node = dotQuoted("c:" + o->path() + ":" + c->type().name);
        // Keeps a component whose event lists name no event from leaving a lone note in the graph.
        if (!sendsAny(*c)) continue;
        dot_ << "  " << node << " [label=" << dotQuoted(o->path() + " (" + c->type().name + ")")
             << ", shape=note];\n";
        fromDescribed(*c, node, nullptr);
      }
  }

 private:
  static bool sendsAny(const Describable& d) {
    // Codecs are compared by address: a match tells the field's type, which is what makes the cast
    // of its address valid.
    for (const FieldInfo* f : d.type().allFields())
      if (f->codec == &CodecFor<EventList>::get())
        for (const EventCall& call : static_cast<const EventList*>(f->addressOf(&d))->calls)
          if (!call.event.empty()) return true;
    return false;
  }

  // An action with an event target sends its event fields there; event lists name their own.
  void fromDescribed(const Describable& d, const std::string& from, const Fsm* own) {
    // Collected first and used after the loop, since the target field may be described after the
    // events it applies to; event lists carry their own receivers and are drawn at once.
    const FsmEventTarget* target = nullptr;
    std::vector<const FsmEvent*> events;
    for (const FieldInfo* f : d.type().allFields()) {
      const void* field = f->addressOf(&d);
      if (f->codec == &CodecFor<FsmEventTarget>::get()) target = static_cast<const FsmEventTarget*>(field);
      else if (f->codec == &CodecFor<FsmEvent>::get()) events.push_back(static_cast<const FsmEvent*>(field));
      else if (f->codec == &CodecFor<EventList>::get())
        for (const EventCall& call : static_cast<const EventList*>(field)->calls)
          if (!call.event.empty()) edgesTo(from, receiver(call.object.get(), call.fsm), call.event);
    }
    // An event sent to the machine itself follows transitions that writeMachine has already drawn;
    // a broadcast skips the sender below for the same reason.
    if (!target || target->target == FsmEventTarget::Target::Self) return;
    for (const FsmEvent* e : events) {
      if (e->IsNone()) continue;
      for (const Fsm* m : receivers(*target))
        if (m != own) edgesTo(from, m, e->name());
    }
  }

  // An empty name takes the object's first machine, and so does a name that matches none: with
  // machines Move and Sound, Sound finds the second and Jump falls back to Move.
  const Fsm* receiver(GameObject* o, const std::string& name) const {
    if (!o) return nullptr;
    const Fsm* first = nullptr;
    for (const auto& c : o->components())
      if (auto* m = dynamic_cast<const Fsm*>(c.get())) {
        if (!first) first = m;
        if (name.empty() || m->name == name) return m;
      }
    return first;
  }

  std::vector<const Fsm*> receivers(const FsmEventTarget& t) const {
    std::vector<const Fsm*> out;
    switch (t.target) {
      case FsmEventTarget::Target::Self: break;
      case FsmEventTarget::Target::Broadcast: out = machines_; break;
      case FsmEventTarget::Target::GameObject:
        for (const Fsm* m : machines_)
          if (&m->gameObject() == t.object.get()) out.push_back(m);
        break;
      case FsmEventTarget::Target::GameObjectFsm:
        if (const Fsm* m = receiver(t.object.get(), t.fsmName)) out.push_back(m);
        break;
    }
    return out;
  }

  void edgesTo(const std::string& from, const Fsm* to, const std::string& event) {
    if (!to) return;
    auto it = index_.find(to);
    // Graphviz makes a node for any id an edge mentions, so a machine outside the drawn set gets
    // no edge.
    if (it == index_.end()) return;
    // A set, because several states may lead to the same one: Idle and Run both going to Hurt on
    // HIT give a single edge to Hurt.
    std::set<std::string> targets;
    auto add = [&](const FsmTransition& t) {
      if (t.event.name() == event) targets.insert(t.to->name);
    };
    for (const FsmTransition& t : to->globalTransitions()) add(t);
    for (const auto& s : to->states())
      for (const FsmTransition& t : s->transitions) add(t);
    for (const std::string& state : targets) {
      const std::string edge = from + " -> " + nodeId(it->second, "s:" + state);
      // Two actions of one state sending the same event would otherwise draw the edge twice.
      if (!drawn_.insert(edge + event).second) continue;
      dot_ << "  " << edge << " [label=" << dotQuoted(event) << ", style=dashed, color=blue, constraint=false];\n";
    }
  }

  std::ostream& dot_;
  const std::vector<const Fsm*>& machines_;
  std::map<const Fsm*, size_t> index_;
  std::set<std::string> drawn_;
};

}  // namespace

std::string machineGraph(const std::string& title, const std::vector<GameObject*>& objects) {
  std::ostringstream dot;
  dot << "digraph " << dotQuoted(title) << " {\n";
  dot << "  node [shape=box, style=rounded];\n";
  std::vector<const Fsm*> machines;
  for (GameObject* o : objects)
    for (const auto& c : o->components())
      if (auto* fsm = dynamic_cast<const Fsm*>(c.get())) {
        writeMachine(dot, *fsm, machines.size());
        machines.push_back(fsm);
      }
  SentEvents sent(dot, machines);
  sent.fromMachines();
  sent.fromComponents(objects);
  dot << "}\n";
  return dot.str();
}

}  // namespace kestrane
