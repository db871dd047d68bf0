#pragma once
// The fields of bodies and colliders that Box2D mirrors tell the physics when they are written,
// so that a step brings Box2D in line with what changed instead of comparing every body and
// collider with it. They read like the plain values (`rb->velocity.y`, `points.size()`); a write
// is an assignment or a call that changes the value (`velocity = v`, `radius *= 2`,
// `velocity.y = 0`, `points.push_back(p)`, `points.set(i, p)`). Nothing else gives write access:
// the kinds are closed (final, no base to write through) and no mutable reference to the value
// underneath is handed out, but to the physics world for its own write-back of what Box2D
// simulated (`raw()`, `setRaw()`), which is no change to send back. The checked build
// (KESTRANE_SYNC_CHECK) stops at the first write that reaches a value some other way.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/engine/field_writes.h"
#include "platform/engine/math.h"
#include "platform/physics2d/physics_material2d.h"

namespace kestrane {

class Physics2DWorld;

// Which body or collider a field belongs to, for the physics' list of what changed. Unset until
// the component is registered with the world: the first sync reads everything anyway.
class SyncMark {
 public:
  void touch() {
    if (world_) queue();
  }

 private:
  friend class Physics2DWorld;
  void queue();
  Physics2DWorld* world_ = nullptr;
  uint32_t slot_ = 0;
  bool body_ = false;
  uint8_t bit_ = 1;  // what the mark says changed, in the world's per-component flags
};

// Where a field finds the mark of the component it is a member of: a fixed distance away
// within that component (fields are never copied or moved out of it), which keeps a field
// as small as its value and two bytes.
class MarkDistance {
 public:
  MarkDistance(const void* field, SyncMark& m)
      : distance_(static_cast<int16_t>(reinterpret_cast<const char*>(&m) - reinterpret_cast<const char*>(field))) {}
  SyncMark& mark(void* field) const { return *reinterpret_cast<SyncMark*>(static_cast<char*>(field) + distance_); }

 private:
  int16_t distance_;
};

// A number, flag or enumeration.
template <class T>
class Synced final {
 public:
  explicit Synced(SyncMark& m, T v = T{}) : value_(v), to_(this, m) {}
  // A copy would tell the wrong component of its writes: read the value instead.
  Synced(const Synced&) = delete;
  Synced& operator=(const Synced& o) { return *this = o.value_; }
  // Writing the value a field holds changes nothing Box2D has: no mark (the ball's actions
  // cancel a spin that is already 0 every step).
  Synced& operator=(const T& v) {
    if (value_ == v) return *this;
    value_ = v;
    touched();
    return *this;
  }
  operator const T&() const { return value_; }  // NOLINT: reads like the value
  const T& get() const { return value_; }
  Synced& operator+=(const T& v) { return *this = value_ + v; }
  Synced& operator-=(const T& v) { return *this = value_ - v; }
  Synced& operator*=(const T& v) { return *this = value_ * v; }
  Synced& operator/=(const T& v) { return *this = value_ / v; }

  void touched() { to_.mark(this).touch(); }

 private:
  friend class Physics2DWorld;
  template <class>
  friend class Synced;
  // For the physics' own write-back of what Box2D simulated, which is no change to send back.
  T& raw() { return value_; }
  T value_;
  MarkDistance to_;
};

// A vector: its coordinates read and write on their own too.
template <>
class Synced<Vector2> final {
 public:
  explicit Synced(SyncMark& m, Vector2 v = {}) : x(m, v.x), y(m, v.y) {}
  Synced(const Synced&) = delete;
  Synced& operator=(const Synced& o) { return *this = o.get(); }
  Synced& operator=(const Vector2& v) {
    if (get() == v) return *this;
    x.raw() = v.x;
    y.raw() = v.y;
    x.touched();
    return *this;
  }
  operator Vector2() const { return get(); }  // NOLINT: reads like the value
  Vector2 get() const { return {x, y}; }
  bool operator==(const Vector2& v) const { return get() == v; }
  Synced& operator+=(Vector2 v) { return *this = get() + v; }
  Synced& operator-=(Vector2 v) { return *this = get() - v; }
  Vector2 operator+(Vector2 v) const { return get() + v; }
  Vector2 operator-(Vector2 v) const { return get() - v; }
  Vector2 operator-() const { return -get(); }
  Vector2 operator*(float s) const { return get() * s; }
  Vector2 operator/(float s) const { return get() / s; }
  float sqrMagnitude() const { return get().sqrMagnitude(); }
  float magnitude() const { return get().magnitude(); }
  Vector2 normalized() const { return get().normalized(); }

  void touched() { x.touched(); }

  Synced<float> x, y;

 private:
  friend class Physics2DWorld;
  // For the physics' own write-back, which is no change to send back.
  void setRaw(Vector2 v) {
    x.raw() = v.x;
    y.raw() = v.y;
  }
};

// A material: friction and bounciness read and write on their own too.
template <>
class Synced<PhysicsMaterial2D> final {
 public:
  explicit Synced(SyncMark& m, PhysicsMaterial2D v = {}) : friction(m, v.friction), bounciness(m, v.bounciness) {}
  Synced(const Synced&) = delete;
  Synced& operator=(const Synced& o) { return *this = o.get(); }
  Synced& operator=(const PhysicsMaterial2D& v) {
    friction.raw() = v.friction;
    bounciness.raw() = v.bounciness;
    friction.touched();
    return *this;
  }
  operator PhysicsMaterial2D() const { return get(); }  // NOLINT: reads like the value
  PhysicsMaterial2D get() const { return {friction, bounciness}; }
  bool operator==(const PhysicsMaterial2D& v) const { return get() == v; }

  Synced<float> friction, bounciness;
};

// A list of points. It is read as a list (`get()`, which a function taking
// `const std::vector<Vector2>&` accepts, or the calls below); every way in to change it marks
// the collider, and the list itself is not handed out for writing: a helper that edits a
// `std::vector<Vector2>&` edits a copy, to be written back whole.
template <>
class Synced<std::vector<Vector2>> final {
 public:
  using List = std::vector<Vector2>;
  using const_iterator = List::const_iterator;
  explicit Synced(SyncMark& m, std::initializer_list<Vector2> v = {}) : list_(v), to_(this, m) {}
  Synced(const Synced&) = delete;
  Synced& operator=(const Synced& o) { return *this = o.get(); }
  Synced& operator=(const List& v) {
    write() = v;
    return *this;
  }
  Synced& operator=(List&& v) {
    write() = std::move(v);
    return *this;
  }
  Synced& operator=(std::initializer_list<Vector2> v) {
    write() = v;
    return *this;
  }
  operator const List&() const { return list_; }  // NOLINT: reads like the value
  const List& get() const { return list_; }
  bool operator==(const List& v) const { return list_ == v; }

  size_t size() const { return list_.size(); }
  bool empty() const { return list_.empty(); }
  const_iterator begin() const { return list_.begin(); }
  const_iterator end() const { return list_.end(); }
  const Vector2& operator[](size_t i) const { return list_[i]; }
  const Vector2& front() const { return list_.front(); }
  const Vector2& back() const { return list_.back(); }
  const Vector2* data() const { return list_.data(); }

  template <class... A>
  void assign(A&&... a) { write().assign(std::forward<A>(a)...); }
  void assign(std::initializer_list<Vector2> v) { write().assign(v); }
  void push_back(Vector2 p) { write().push_back(p); }
  void pop_back() { write().pop_back(); }
  void clear() { write().clear(); }
  void resize(size_t n) { write().resize(n); }
  void resize(size_t n, Vector2 p) { write().resize(n, p); }
  void reserve(size_t n) { list_.reserve(n); }  // no change of value
  // One point, written whole.
  void set(size_t i, Vector2 p) {
    if (list_[i] == p) return;
    write()[i] = p;
  }
  // Points [at, at + (last - first)), written from a range.
  template <class It>
  void overwrite(size_t at, It first, It last) {
    std::copy(first, last, write().begin() + static_cast<std::ptrdiff_t>(at));
  }
  void insert(size_t at, Vector2 p) { write().insert(list_.begin() + static_cast<std::ptrdiff_t>(at), p); }
  void erase(size_t at) { write().erase(list_.begin() + static_cast<std::ptrdiff_t>(at)); }

  void touched() { to_.mark(this).touch(); }

 private:
  List& write() {
    touched();
    return list_;
  }
  List list_;
  MarkDistance to_;
};

// A field that says one thing with another field of its component (a body's bodyType and
// isKinematic): a write brings the partner in line at once, through `follow(value, partner)`,
// which the pair's kinds define. The partner's value is written as a plain synced field, so that
// following goes one way only. It holds its value as a synced field rather than being one, so
// that there is no base to write the value through past the partner.
template <class T, class U>
class PairedSynced final {
 public:
  PairedSynced(SyncMark& m, PairedSynced<U, T>& partner, T v)
      : value_(m, v),
        toPartner_(static_cast<int16_t>(reinterpret_cast<char*>(&partner) - reinterpret_cast<char*>(this))) {}
  PairedSynced(const PairedSynced&) = delete;
  PairedSynced& operator=(const PairedSynced&) = delete;
  PairedSynced& operator=(const T& v) {
    value_ = v;
    follow(v, partner().value_);
    return *this;
  }
  operator const T&() const { return value_; }  // NOLINT: reads like the value
  const T& get() const { return value_.get(); }

 private:
  template <class, class>
  friend class PairedSynced;
  PairedSynced<U, T>& partner() {
    return *reinterpret_cast<PairedSynced<U, T>*>(reinterpret_cast<char*>(this) + toPartner_);
  }
  Synced<T> value_;
  int16_t toPartner_;  // from this field to the partner, both members of one component
};

// Reads and dumps a synced field as its plain kind; a write through the codec marks it. F is the
// field's own class, for a field that does more on a write than Synced<T> does.
template <class T, class F = Synced<T>>
class SyncedCodec : public WrappedFieldCodec {
 public:
  const FieldCodec& plain() const override { return CodecFor<T>::get(); }
  std::string kind() const override { return plain().kind(); }
  std::vector<std::string> enumNames() const override { return plain().enumNames(); }
  void load(const json& j, void* field, LoadContext& ctx) const override {
    T v = of(field).get();  // what the content leaves out keeps its value
    loadPlain(plain(), j, &v, ctx);
    of(field) = v;
  }
  json dump(const void* field) const override {
    const T v = of(field).get();
    return dumpPlain(plain(), &v);
  }
  void read(const void* field, void* out) const override { *static_cast<T*>(out) = of(field).get(); }
  void write(void* field, const void* in) const override { of(field) = *static_cast<const T*>(in); }

 private:
  static F& of(void* f) { return *static_cast<F*>(f); }
  static const F& of(const void* f) { return *static_cast<const F*>(f); }
};

template <class T>
struct CodecFor<Synced<T>> {
  static const FieldCodec& get() {
    static const SyncedCodec<T> c;
    return c;
  }
};
template <class T, class U>
struct CodecFor<PairedSynced<T, U>> {
  static const FieldCodec& get() {
    static const SyncedCodec<T, PairedSynced<T, U>> c;
    return c;
  }
};

}  // namespace kestrane
