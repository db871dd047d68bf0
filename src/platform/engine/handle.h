#pragma once
// Generational handles: a stored reference to an object or component resolves to the live
// thing or to nothing, once it has been destroyed, everywhere at once.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace kestrane {

struct Id {
  uint32_t index = 0;  // 0 is never a live slot
  uint32_t generation = 0;
  constexpr explicit operator bool() const { return index != 0; }
  constexpr bool operator==(const Id&) const = default;
};

class Handled;

// The slots of every live object and component.
class HandleTable {
 public:
  HandleTable() { slots_.push_back({}); }
  Id add(Handled* h);
  void remove(Id id);
  Handled* resolve(Id id) const {
    if (id.index == 0 || id.index >= slots_.size()) return nullptr;
    const Slot& s = slots_[id.index];
    return s.generation == id.generation ? s.ptr : nullptr;
  }
  // Grows whenever something is freed or asked to be destroyed: a pointer found alive while it
  // stays the same still points at the live thing.
  uint64_t losses() const { return removals_ + destroyRequests_; }
  void noteDestroyRequest() { ++destroyRequests_; }

 private:
  struct Slot {
    Handled* ptr = nullptr;
    uint32_t generation = 0;
  };
  std::vector<Slot> slots_;
  std::vector<uint32_t> free_;
  uint64_t removals_ = 0;
  uint64_t destroyRequests_ = 0;
};

HandleTable& handles();

// Base of everything a handle can name.
class Handled {
 public:
  Handled() : id_(handles().add(this)) {}
  virtual ~Handled() { handles().remove(id_); }
  Handled(const Handled&) = delete;
  Handled& operator=(const Handled&) = delete;
  Id id() const { return id_; }
  // Destroyed objects and components count as absent as soon as destruction is requested.
  bool alive() const { return !destroyRequested_; }
  void markDestroyRequested() {
    destroyRequested_ = true;
    handles().noteDestroyRequest();
  }

 private:
  Id id_;
  bool destroyRequested_ = false;
};

// A non-owning reference that resolves to nothing once its target is destroyed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT
  Ref(T* p) : id_(p ? static_cast<const Handled*>(p)->id() : Id{}) {}  // NOLINT
  T* get() const {
    Handled* h = handles().resolve(id_);
    return h && h->alive() ? static_cast<T*>(h) : nullptr;
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return id_ == o.id_; }
  bool operator==(const T* p) const { return get() == p; }
  Id id() const { return id_; }
  bool isSet() const { return static_cast<bool>(id_); }  // set, alive or not
  void reset() { id_ = {}; }

 private:
  Id id_;
};

// A reference that remembers what it last resolved to, for one used over and over (a component
// an action works on every step): while nothing has been freed or asked to be destroyed since,
// it touches neither the handle table nor the thing itself. It resolves exactly as a Ref does.
template <class T>
class RememberedRef {
 public:
  RememberedRef() = default;
  RememberedRef(T* p) : ptr_(p && p->alive() ? p : nullptr), seen_(handles().losses()), ref_(p) {}  // NOLINT
  T* get() const {
    const uint64_t now = handles().losses();
    if (now != seen_) {
      T* p = static_cast<T*>(handles().resolve(ref_.id()));
      ptr_ = p && p->alive() ? p : nullptr;
      seen_ = now;
    }
    return ptr_;
  }
  // What get() gave last, without looking again: for asking for its memory ahead of use.
  T* last() const { return ptr_; }
  Id id() const { return ref_.id(); }

 private:
  // What a use that finds nothing freed reads, first.
  mutable T* ptr_ = nullptr;
  mutable uint64_t seen_ = 0;
  Ref<T> ref_;
};

}  // namespace kestrane
