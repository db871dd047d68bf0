#pragma once
// Content-facing reference kinds: objects, components, transforms, layer masks, sprites,
// audio clips, event lists and curves.
#include <string>
#include <vector>

#include "platform/engine/describe.h"
#include "platform/engine/game_object.h"
#include "platform/engine/handle.h"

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

// A list of calls made by buttons and other components: an operation of a component, or an
// event sent to a state machine.
struct EventCall {
  Ref<GameObject> object;
  std::string component;  // with method
  std::string method;
  std::string fsm;  // with event
  std::string event;
};
struct EventList {
  std::vector<EventCall> calls;
  void Invoke() const;
};
KESTRANE_DECLARE_CODEC(EventList);
// Sends an event to the named machine on an object; installed by the state-machine layer.
using FsmEventSender = void (*)(GameObject* target, const std::string& fsm, const std::string& event);
void setFsmEventSender(FsmEventSender s);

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
