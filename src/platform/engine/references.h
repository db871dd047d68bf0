#pragma once
// Content-facing reference kinds: objects, components, transforms, layer masks, sprites,
// audio clips, event lists and curves.
#include <string>
#include <variant>
#include <vector>

#include "platform/engine/describe.h"
#include "platform/engine/game_object.h"
#include "platform/engine/handle.h"
#include "platform/engine/math.h"

namespace kestrane {

// Object reference: written as a path string or null.
template <>
struct CodecFor<Ref<GameObject>> {
  static const FieldCodec& get();
};

// Component reference: {"object": PATH, "component": TYPE} (first of that type), or null.
const FieldCodec& componentRefCodec(const TypeInfo& wanted, void (*assign)(void*, Component*),
                                    Component* (*read)(const void*));
template <class T>
struct CodecFor<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
  static const FieldCodec& get() {
    return componentRefCodec(
        T::Type(), [](void* f, Component* c) { *static_cast<Ref<T>*>(f) = Ref<T>(static_cast<T*>(c)); },
        [](const void* f) -> Component* { return static_cast<const Ref<T>*>(f)->get(); });
  }
};

// Transform reference: a path string naming that object's transform, or null.
struct TransformRef {
  Ref<GameObject> object;
  Transform* get() const {
    GameObject* o = object.get();
    return o ? &o->transform() : nullptr;
  }
  explicit operator bool() const { return get() != nullptr; }
};
KESTRANE_DECLARE_CODEC(TransformRef);

// A set of layers 0 to 31: an array of numbers or names, or {"mask": N}.
struct LayerMask {
  uint32_t value = 0;
  bool contains(int layer) const { return layer >= 0 && layer < 32 && (value >> layer) & 1u; }
};
KESTRANE_DECLARE_CODEC(LayerMask);

// A sprite or audio clip by name; none when empty. Files live in the content folder.
struct SpriteRef {
  std::string name;
  bool isNone() const { return name.empty(); }
  bool operator==(const SpriteRef&) const = default;
};
KESTRANE_DECLARE_CODEC(SpriteRef);
struct AudioClipRef {
  std::string name;
  bool isNone() const { return name.empty(); }
  bool operator==(const AudioClipRef&) const = default;
};
KESTRANE_DECLARE_CODEC(AudioClipRef);

// The constant arguments of one call of an operation, read from content as a JSON array with
// one value per argument, of the argument's kind (a gameObject as a path or null).
class ConstantArguments {
 public:
  // Reads `j` (null when the content wrote no "args") as the arguments of `type`.`m`; a wrong
  // number or kind of values fails naming the operation and its signature.
  void load(const json* j, const TypeInfo& type, const MethodInfo& m, LoadContext& ctx);
  json dump() const;
  bool empty() const { return values_.empty(); }
  size_t size() const { return values_.size(); }
  // Calls `m` on `d` with these arguments, discarding any result.
  void call(const MethodInfo& m, Describable* d) const;

 private:
  // In the order of ValueKind, from Bool.
  using Value = std::variant<bool, int, float, std::string, Vector2, Vector3, Color, Ref<GameObject>>;
  std::vector<Value> values_;
};

// "CameraShake.ShakeCamera(float, float)": an operation as load errors name it.
std::string operationName(const TypeInfo& type, const MethodInfo& m);
// Fails unless `given` values are as many as `m` takes.
void checkArgumentCount(const TypeInfo& type, const MethodInfo& m, size_t given, LoadContext& ctx);

// A list of calls made by buttons and other components: an operation of a component, or an
// event sent to a state machine.
struct EventCall {
  Ref<GameObject> object;
  std::string component;  // with method
  std::string method;
  std::string fsm;  // with event
  std::string event;
  ConstantArguments args = {};  // with method
};
struct EventList {
  std::vector<EventCall> calls;
  void Invoke() const;
};
KESTRANE_DECLARE_CODEC(EventList);
// An event call goes where the registry's event route sends it; the key "fsm" names the
// receiver on the object.

// Hermite keyframes.
struct Keyframe {
  float time = 0, value = 0, inTangent = 0, outTangent = 0;
  bool operator==(const Keyframe&) const = default;
};
struct AnimationCurve {
  std::vector<Keyframe> keys;
  float Evaluate(float t) const;
  bool operator==(const AnimationCurve&) const = default;
};
KESTRANE_DECLARE_CODEC(AnimationCurve);
AnimationCurve readCurve(const json& j, LoadContext& c);
json dumpCurve(const AnimationCurve& curve);

}  // namespace kestrane
