#include "platform/fsm/contact_proxy.h"

namespace kestrane {

KESTRANE_DESCRIBE(ContactProxy2D, Component) {
  return b.base(Component::Type()).field("kind", &ContactProxy2D::kind, kFieldReadOnly).hidden().build();
}

ContactProxy2D* ContactProxy2D::GetOrAdd(GameObject* o, ContactKind2D kind) {
  if (!o || !o->alive()) return nullptr;
  for (auto& c : o->components()) {
    auto* p = dynamic_cast<ContactProxy2D*>(c.get());
    if (p && p->alive() && p->kind == kind) return p;
  }
  auto proxy = std::make_unique<ContactProxy2D>();
  proxy->kind = kind;
  return static_cast<ContactProxy2D*>(o->AddComponent(std::move(proxy)));
}

void ContactProxy2D::AddCallback(FsmStateAction* action, ContactHandler handler) {
  callbacks_.push_back({action, Ref<Fsm>(&action->fsm()), handler});
}

void ContactProxy2D::RemoveCallback(FsmStateAction* action, ContactHandler handler) {
  for (auto it = callbacks_.rbegin(); it != callbacks_.rend(); ++it)
    if (it->action == action && it->handler == handler) {
      callbacks_.erase(std::next(it).base());
      return;
    }
}

void ContactProxy2D::collision(ContactKind2D k, const Collision2D& c) {
  if (k != kind) return;
  ContactInfo info{k, &c, c.collider, c.gameObject};
  dispatch(info);
}

void ContactProxy2D::trigger(ContactKind2D k, Collider2D* c) {
  if (k != kind) return;
  ContactInfo info{k, nullptr, c, nullptr};
  dispatch(info);
}

void ContactProxy2D::OnParticleCollision(GameObject* o) {
  if (kind != ContactKind2D::Particle) return;
  ContactInfo info{kind, nullptr, nullptr, o};
  dispatch(info);
}

// Calls those registered when the contact arrived, in registration order; changes made by the
// callbacks apply from the next contact on.
void ContactProxy2D::dispatch(const ContactInfo& info) {
  if (callbacks_.empty()) return;
  std::vector<Callback> nested;
  std::vector<Callback>& list = dispatching_ ? nested : calling_;
  list.assign(callbacks_.begin(), callbacks_.end());
  bool outer = !dispatching_;
  dispatching_ = true;
  for (const Callback& cb : list) {
    if (!alive()) break;
    if (!cb.machine.get()) continue;
    cb.handler(cb.action, info);
  }
  if (outer) dispatching_ = false;
}

}  // namespace kestrane
