/*
 * Connects the state machines to the engine through the shared TypeRegistry. The component and
 * action types go in first, then a pair of functions through which event lists send to machines
 * and ask whether a machine exists, and last the loader of one project section. The two functions
 * capture nothing, so they work from their arguments alone and can be called long after this has
 * returned.
 */
#include "platform/fsm/register.h"

#include "platform/engine/references.h"
#include "platform/fsm/actions/flow_actions.h"
#include "platform/fsm/actions/get_last_hit2d.h"
#include "platform/fsm/actions/list_actions.h"
#include "platform/fsm/actions/object_actions.h"
#include "platform/fsm/actions/scene_actions.h"
#include "platform/fsm/actions/string_actions.h"
#include "platform/fsm/actions/variable_actions.h"
#include "platform/fsm/contact_proxy.h"
#include "platform/fsm/fsm.h"
#include "platform/fsm/object_list.h"
#include "platform/fsm/variables.h"

namespace kestrane {

void registerFsmTypes() {
  auto& r = TypeRegistry::instance();
  r.add<Fsm>();
  r.add<ContactProxy>();
  r.add<Wait>();
  r.add<SendEvent>();
  r.add<DebugLog>();
  r.add<SetFloatValue>();
  r.add<SetIntValue>();
  r.add<SetBoolValue>();
  r.add<SetStringValue>();
  r.add<SetVector2Value>();
  r.add<SetVector3Value>();
  r.add<SetGameObject>();
  r.add<IntCompare>();
  r.add<FloatCompare>();
  r.add<BoolTest>();
  r.add<IntAdd>();
  r.add<FloatAdd>();
  r.add<GetPosition>();
  r.add<SetPosition>();
  r.add<Translate>();
  r.add<ActivateGameObject>();
  r.add<DestroyObject>();
  r.add<CallMethod>();
  r.add<GetField>();
  r.add<SetField>();
  r.add<IntToString>();
  r.add<FloatToString>();
  r.add<BuildString>();
  r.add<LoadScene>();
  r.add<GetMouseButtonDown>();
  r.add<GetMouseButtonUp>();
  r.add<GetMouseButton>();
  r.add<GetMousePosition>();
  r.add<GetLastHit2D>();
  // Lists.
  r.add<ObjectList>();
  r.add<ObjectListCount>();
  r.add<ObjectListGet>();
  // Event lists reach machines by their names; project.json's "globals" are the machines'
  // global variables.
  r.setEventRoute({[](GameObject* target, const std::string& fsmName, const std::string& event) {
                     FsmEventTarget t;
                     // With no machine name the event is addressed to the object, with one to the
                     // machine of that name on it: "Door" gives GameObjectFsm with fsmName "Door",
                     // "" gives GameObject.
                     t.target = fsmName.empty() ? FsmEventTarget::Target::GameObject : FsmEventTarget::Target::GameObjectFsm;
                     t.object = target;
                     t.fsmName = fsmName;
                     Fsm::SendToTarget(t, FsmEvent::named(event));
                   },
                   [](GameObject* target, const std::string& fsmName) {
                     // A null target leaves the list empty, so the answer is false. The name must
                     // match exactly, and one match among the object's machines is enough.
                     std::vector<Fsm*> machines;
                     if (target) target->GetComponents(machines);
                     for (Fsm* m : machines)
                       if (m->name == fsmName) return true;
                     return false;
                   }});
  // The loader fills whichever set globalVariables() gives at the time it runs, so under a
  // ScopedGlobalVariables the running scene's globals stay untouched.
  r.addProjectSection("globals", &loadGlobalVariables);
}

}  // namespace kestrane
