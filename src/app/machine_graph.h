#pragma once
// The state machines of a set of objects as a Graphviz DOT graph: one cluster per machine, its
// states as nodes (the start state marked by an entry arrow), transitions as edges labelled
// with their events, global transitions as dashed edges from the machine's "any state" point,
// and events sent from one machine (or a component's event list, such as a button's) to another
// as dotted blue edges to the states that event leads to there.
#include <string>
#include <vector>

namespace kestrane {

class GameObject;

std::string machineGraph(const std::string& title, const std::vector<GameObject*>& objects);

}  // namespace kestrane
