#pragma once
// A scene object: name, tag, layer, active flag, place in the hierarchy, components.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/transform.h"

namespace kestrane {

class GameObject : public Handled, public InObjectArena {
 public:
  explicit GameObject(std::string name = "GameObject");
  ~GameObject() override;

  std::string name;
  std::string tag = "Untagged";
  int layer = 0;

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool on);
  bool CompareTag(const std::string& t) const { return tag == t; }

  GameObject* parent() const { return parent_; }
  const std::vector<GameObject*>& children() const { return children_; }
  // Keeps the local transform as it is (the world pose follows the new parent).
  void setParent(GameObject* p);
  // Names from the scene root joined by '/'.
  std::string path() const;
  GameObject* findChild(const std::string& childName) const;

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  // Changes whenever a component joins or leaves the list, so that what is worked out from the
  // list (which components listen for contacts) can be kept until then.
  uint32_t componentsVersion() const { return componentsVersion_; }
  Component* AddComponent(std::unique_ptr<Component> c);
  template <class T, class... A>
  T* AddComponent(A&&... args) {
    auto c = std::make_unique<T>(std::forward<A>(args)...);
    Component::madeAs(*c);
    return static_cast<T*>(AddComponent(std::move(c)));
  }
  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (c->alive())
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  Component* GetComponent(const TypeInfo& t) const;
  template <class T>
  void GetComponents(std::vector<T*>& out) const {
    for (auto& c : components_)
      if (c->alive())
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  }
  // Depth first: this object, then its descendants.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (GameObject* c : children_)
      if (T* t = c->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent_)
      if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
  }

  bool dontDestroyOnLoad = false;
  bool staged() const { return staged_; }

 private:
  friend class Engine;
  void refreshActive(bool parentActive);
  void notifyActivation();
  // On a cache line of its own: the physics' write-back writes the transform of every body that
  // moved, every step, and a transform across two lines costs it two.
  alignas(64) Transform transform_;
  static_assert(sizeof(Transform) <= 64, "the transform no longer fits one cache line");
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool staged_ = false;  // built by a scene load that has not replaced the old scene yet
  GameObject* parent_ = nullptr;
  std::vector<GameObject*> children_;
  std::vector<std::unique_ptr<Component>> components_;
  uint32_t componentsVersion_ = 0;
};

inline bool Component::isActiveAndEnabled() const {
  return enabled && alive() && owner_ && owner_->activeInHierarchy() && !owner_->staged();
}

}  // namespace kestrane
