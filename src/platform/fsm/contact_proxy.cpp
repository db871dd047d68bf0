/*
 * Passes an object's contacts of one kind on to actions registered from other machines. GetOrAdd
 * finds or creates the proxy, actions add and remove their handlers, and OnContact calls a copy of
 * the list, so handlers may change the registrations meanwhile.
 */
#include "platform/fsm/contact_proxy.h"

namespace kestrane {

KESTRANE_DESCRIBE(ContactProxy, Component) {
  return b.base(Component::Type()).field("kind", &ContactProxy::kind, kFieldReadOnly).hidden().build();
}

ContactProxy* ContactProxy::GetOrAdd(GameObject* o, ContactKindId kind) {
  if (!o || !o->alive()) return nullptr;
  for (auto& c : o->components()) {
    auto* p = dynamic_cast<ContactProxy*>(c.get());
    if (p && p->alive() && p->kind == kind) return p;
  }
  auto proxy = std::make_unique<ContactProxy>();
  proxy->kind = kind;
  // The constructor leaves the proxy hearing no kind, so without this call no contact would reach
  // it.
  proxy->setHeardKinds(kind);
  return static_cast<ContactProxy*>(o->AddComponent(std::move(proxy)));
}

void ContactProxy::AddCallback(FsmStateAction* action, ContactHandler handler) {
  callbacks_.push_back({action, Ref<Fsm>(&action->fsm()), handler});
}

void ContactProxy::RemoveCallback(FsmStateAction* action, ContactHandler handler) {
  for (auto it = callbacks_.rbegin(); it != callbacks_.rend(); ++it)
    if (it->action == action && it->handler == handler) {
      // A reverse iterator's base() is one element further on, so it is advanced first to erase
      // the match itself.
      callbacks_.erase(std::next(it).base());
      return;
    }
}

// Calls those registered when the contact arrived, in registration order; changes made by the
// callbacks apply from the next contact on.
void ContactProxy::OnContact(const ContactEvent& info) {
  if (info.kind != kind || callbacks_.empty()) return;
  std::vector<Callback> nested;
  // A contact raised by a handler gets a local list, because the outer loop is still walking
  // calling_.
  std::vector<Callback>& list = dispatching_ ? nested : calling_;
  list.assign(callbacks_.begin(), callbacks_.end());
  bool outer = !dispatching_;
  dispatching_ = true;
  for (const Callback& cb : list) {
    // A handler may have destroyed this proxy or a machine later in the list, so both are checked
    // before each call.
    if (!alive()) break;
    if (!cb.machine.get()) continue;
    cb.handler(cb.action, info);
  }
  if (outer) dispatching_ = false;
}

}  // namespace kestrane
