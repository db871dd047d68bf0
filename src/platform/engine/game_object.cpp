/*
 * Links objects into a tree and carries the active state down it. SetActive and setParent both end
 * in refreshActive, which recomputes the flag for the whole subtree and, where it flipped, has
 * notifyActivation send the hooks. Components join here, then the engine is told of them.
 */
#include "platform/engine/game_object.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/engine/structure_changes.h"

namespace kestrane {

GameObject::GameObject(std::string n) : name(std::move(n)), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::SetActive(bool on) {
  if (activeSelf_ == on) return;
  activeSelf_ = on;
  refreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

// Updates activeInHierarchy below this object and sends the enable and disable hooks.
void GameObject::refreshActive(bool parentActive) {
  // Switched on under an inactive parent, true && false stays false, so no hook is sent.
  bool now = activeSelf_ && parentActive;
  bool changed = now != activeInHierarchy_;
  activeInHierarchy_ = now;
  // A staged object only records the flag; commitStaged() awakens its components later.
  if (changed && !staged_ && alive()) notifyActivation();
  for (GameObject* c : children_) c->refreshActive(now);
}

void GameObject::notifyActivation() {
  // By index, with the size read again each turn: a hook may add components and reallocate the
  // vector.
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (!c->alive()) continue;
    if (activeInHierarchy_) {
      engine().awaken(c);
    } else if (c->enabledNotified_) {
      // Cleared before the call, so each OnEnable is matched by at most one OnDisable.
      c->enabledNotified_ = false;
      c->OnDisable();
    }
  }
}

void GameObject::setParent(GameObject* p) {
  if (p == parent_ || p == this) return;
  for (GameObject* a = p; a; a = a->parent_)
    if (a == this) return;  // would make a cycle
  if (parent_) {
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  }
  parent_ = p;
  structureChanged();
  if (p) p->children_.push_back(this);
  // A watched transform moves in the world with its new parent, which is watched from now on.
  if (transform_.watched_) {
    ++Transform::watchedWrites_;
    transform_.watched_ = false;
    transform_.watch();
  }
  refreshActive(p ? p->activeInHierarchy_ : true);
}

std::string GameObject::path() const {
  return parent_ ? parent_->path() + "/" + name : name;
}

GameObject* GameObject::findChild(const std::string& childName) const {
  for (GameObject* c : children_)
    if (c->alive() && c->name == childName) return c;
  return nullptr;
}

Component* GameObject::AddComponent(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  raw->owner_ = this;
  components_.push_back(std::move(c));
  ++componentsVersion_;
  structureChanged();
  // Comes last because Awake may run inside this call and needs the owner and the list in place.
  engine().componentAdded(raw);
  return raw;
}

Component* GameObject::GetComponent(const TypeInfo& t) const {
  for (auto& c : components_)
    if (c->alive() && c->type().isA(t)) return c.get();
  return nullptr;
}

}  // namespace kestrane
