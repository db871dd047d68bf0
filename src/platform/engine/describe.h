#pragma once
// One description per class: the public fields and operations of every component and action,
// written once, drive content loading, validation, --dump and calling operations by name.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include "platform/engine/closest_name.h"
#include "platform/engine/one_line.h"

namespace kestrane {

using json = nlohmann::json;
class TypeInfo;
class GameObject;
class Component;
class LoadContext;
struct Vector2;
struct Vector3;
struct Color;

// Everything that content can place: components and state-machine actions.
class Describable {
 public:
  virtual ~Describable() = default;
  virtual const TypeInfo& type() const = 0;
  // After its fields are read from content: checks that need several fields, or values the
  // field kind alone allows but the class cannot use (a collider's radius of 0). Fails through
  // `ctx` at the path of the component or action.
  virtual void checkLoaded(LoadContext& /*ctx*/) const {}
};

// Bad content: thrown while loading only, caught by the loader, reported once, on one line.
class ContentError : public std::runtime_error {
 public:
  explicit ContentError(const std::string& message) : std::runtime_error(oneLine(message)) {}
};

// What a field codec may ask of the loader while it reads a value.
class LoadContext {
 public:
  virtual ~LoadContext() = default;
  // Throws ContentError naming the file and the current JSON path.
  [[noreturn]] virtual void fail(const std::string& expected) = 0;
  // Descends into a key or index for error messages; pop with leave().
  virtual void enter(const std::string& key) = 0;
  virtual void enter(size_t index) = 0;
  virtual void leave() = 0;
  // Objects of the scene being loaded, by path; fails on no match or an ambiguous path.
  virtual GameObject* resolvePath(const std::string& path) = 0;
  virtual int layerByName(const std::string& name) = 0;  // -1 when unknown
  virtual bool tagExists(const std::string& tag) = 0;
  virtual bool spriteExists(const std::string& name) = 0;
  virtual bool audioExists(const std::string& name) = 0;
  // Reads a sprite that exists as a run would draw it: empty when it can be drawn, else why
  // not, naming the file.
  virtual std::string checkSprite(const std::string& /*name*/) { return {}; }
  // Decodes the clip for the run, so that playing it reads no file; empty when done, else why
  // not, naming the file.
  virtual std::string loadAudioClip(const std::string& name) {
    return audioExists(name) ? std::string() : "there is no audio/" + name + ".wav";
  }
  // Whether a scene of that name is in the content being loaded (true when nobody knows).
  virtual bool sceneExists(const std::string& /*name*/) { return true; }
  // The object and the component or action whose fields are being read.
  virtual GameObject* currentObject() = 0;
  // Runs a check once every object and component of the scene is loaded, with the JSON path
  // of the moment it was deferred (references to machines, fields of other components).
  virtual void defer(std::function<void()> check) = 0;
  // Opaque context of the layer being loaded (the state machine while its actions load).
  void* machine = nullptr;

  // Names content may pick from, for "did you mean" (empty when nobody knows).
  virtual std::vector<std::string> spriteNames() { return {}; }
  virtual std::vector<std::string> audioNames() { return {}; }
  virtual std::vector<std::string> sceneNames() { return {}; }
  virtual std::vector<std::string> tagNames() { return {}; }

  // Runs `read`, one piece of content (a field, a component, an object, a state, an action, a
  // check). A load that stops at the first error lets bad content go on up; a load that gathers
  // every error (`kestrane check`) records it instead and returns false, so that the caller
  // skips the broken piece and goes on with the next. The load is refused in the end either way.
  template <class F>
  bool attempt(F&& read) {
    if (!gathersErrors()) {
      read();
      return true;
    }
    try {
      read();
      return true;
    } catch (const ContentError& e) {
      keep(e.what());
    } catch (const nlohmann::json::exception& e) {
      // A reader that asked the document for the wrong kind: still bad content, here.
      keep(located(std::string("another kind of value (") + e.what() + ")"));
    }
    return false;
  }
  virtual bool gathersErrors() const { return false; }
  // Records one error message (file, JSON path and what was expected).
  virtual void keep(const std::string& message) { throw ContentError(message); }
  // The message fail() would throw for `expected` at the current path.
  virtual std::string located(const std::string& expected) const { return "expected " + expected; }
  // Whether the loader keeps warnings about content that loads (`kestrane check` does), and one
  // such warning at the current path. A loader that keeps none is never asked to.
  virtual bool keepsWarnings() const { return false; }
  virtual void warn(const std::string& /*text*/) {}
};

// Scoped JSON path step for error messages.
class PathStep {
 public:
  template <class K>
  PathStep(LoadContext& c, K key) : c_(c) { c_.enter(key); }
  ~PathStep() { c_.leave(); }
  PathStep(const PathStep&) = delete;
  PathStep& operator=(const PathStep&) = delete;
 private:
  LoadContext& c_;
};

// Reads and writes one kind of field.
class FieldCodec {
 public:
  virtual ~FieldCodec() = default;
  virtual std::string kind() const = 0;  // "float", "vector3", "object reference", ...
  virtual void load(const json& j, void* field, LoadContext& ctx) const = 0;
  virtual json dump(const void* field) const = 0;
  // The names an enumeration accepts, in value order; empty for other kinds.
  virtual std::vector<std::string> enumNames() const { return {}; }
};

template <class T, class Enable = void>
struct CodecFor;  // specialised per field type: static const FieldCodec& get();

// Names of an enumeration, by value starting at 0; specialise with
// `static constexpr std::array names{"A", "B"};`
template <class E>
struct EnumNames;

template <class E, class = void>
struct HasEnumNames : std::false_type {};
template <class E>
struct HasEnumNames<E, std::void_t<decltype(EnumNames<E>::names)>> : std::true_type {};

enum FieldFlags : uint32_t {
  kFieldDefault = 0,
  kFieldReadOnly = 1,  // working state: dumped, never read from content
  kFieldWritten = 2,   // an action's result: the variable parameter it stores into
  kFieldIgnored = 4,   // accepted with the data, read by no step (check warns when content sets it)
  // Read every step by a pass that runs from a record kept apart from the object (fsm/pass_cells.h):
  // the record holds the field's cell, and with kFieldHotValue also the value the field holds
  // while it has no variable (for fields that are often constants).
  kFieldHot = 8,
  kFieldHotValue = 16 | kFieldHot,
};

// What a record keeps of a field marked hot. The layer that owns the field's kind says, by
// specialising HotFieldOf<F> with `static const HotFieldKind& get(bool keepsValue)`.
struct HotFieldKind {
  uint16_t bytes, align;
  // Points the field at its cell in a record, once and at every binding of the field from then
  // on; `fromBase` is the field's distance from the start of the object.
  void (*bind)(void* field, void* cell, uint16_t fromBase);
};
template <class F>
struct HotFieldOf {};

struct FieldInfo {
  std::string name;
  const FieldCodec* codec;
  std::function<void*(Describable*)> address;
  uint32_t flags = kFieldDefault;
  std::string doc;  // one line for the reference, `types` and the schema: what the field means
  // Fields marked hot: what a record keeps of them, and where the field lies in its class.
  const HotFieldKind* hot = nullptr;
  ptrdiff_t offset = -1;
  const void* addressOf(const Describable* d) const { return address(const_cast<Describable*>(d)); }
};

// Where a data member lies in C (a member of a base given as one of C).
template <class C, class F, class Owner>
ptrdiff_t memberOffset(F Owner::*member) {
  using InC = F C::*;
  static_assert(sizeof(InC) == sizeof(ptrdiff_t), "a data member pointer is the member's offset");
  return __builtin_bit_cast(ptrdiff_t, static_cast<InC>(member));  // std::bit_cast is newer than some standard libraries we build with
}

// The kinds of values an operation takes and gives, named as content names variable kinds.
// Other stands for a result that no variable can hold (a list, a record); its name says what.
enum class ValueKind : uint8_t { Void, Bool, Int, Float, String, Vector2, Vector3, Color, GameObject, Other };
const char* valueKindName(ValueKind k);  // "bool", "int", ..., "gameObject"

template <class T>
struct ValueKindOf {
  static constexpr bool known = false;
};
#define KESTRANE_VALUE_KIND(T, K)                 \
  template <>                                     \
  struct ValueKindOf<T> {                         \
    static constexpr bool known = true;           \
    static constexpr ValueKind kind = ValueKind::K; \
  }
KESTRANE_VALUE_KIND(bool, Bool);
KESTRANE_VALUE_KIND(int, Int);
KESTRANE_VALUE_KIND(float, Float);
KESTRANE_VALUE_KIND(std::string, String);
KESTRANE_VALUE_KIND(Vector2, Vector2);
KESTRANE_VALUE_KIND(Vector3, Vector3);
KESTRANE_VALUE_KIND(Color, Color);
KESTRANE_VALUE_KIND(GameObject*, GameObject);
#undef KESTRANE_VALUE_KIND

// A public operation. Arguments are passed as an array of pointers, one per argument, each to a
// value of the argument's kind (a GameObject* for gameObject); the result, when the caller wants
// it, is written to `result`, a value of the result's type (a GameObject* for gameObject, the
// operation's own return type for Other). Calling allocates nothing of its own.
struct MethodInfo {
  static constexpr size_t kMaxArgs = 8;
  std::string name;
  std::vector<ValueKind> args;
  ValueKind result = ValueKind::Void;
  std::string resultName;  // valueKindName(result), or what an Other result is
  std::function<void(Describable*, void* const* args, void* result)> call;
  std::string doc;  // one line: what calling it does
  // "ShakeCamera(float, float)", "GetTraduction(string) -> string".
  std::string signature() const;
};

namespace describe_detail {
template <class F>
struct MemberFn;
template <class O, class R, class... A>
struct MemberFn<R (O::*)(A...)> {
  using Owner = O;
  using Result = R;
  using Args = std::tuple<A...>;
};
template <class O, class R, class... A>
struct MemberFn<R (O::*)(A...) const> : MemberFn<R (O::*)(A...)> {};
template <class O, class R, class... A>
struct MemberFn<R (O::*)(A...) noexcept> : MemberFn<R (O::*)(A...)> {};
template <class O, class R, class... A>
struct MemberFn<R (O::*)(A...) const noexcept> : MemberFn<R (O::*)(A...)> {};

template <class T, class = void>
struct HasCodec : std::false_type {};
template <class T>
struct HasCodec<T, std::void_t<decltype(CodecFor<T>::get())>> : std::true_type {};

template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {
  using Element = T;
};

// What content may be told a result is, for a type no variable can hold.
template <class R>
std::string otherName() {
  if constexpr (IsVector<R>::value) {
    using E = typename IsVector<R>::Element;
    if constexpr (ValueKindOf<E>::known) return std::string("list of ") + valueKindName(ValueKindOf<E>::kind);
    else return "list of " + otherName<E>();
  } else {
    static_assert(HasCodec<R>::value, "an operation's result is void, a value kind, a list or a described kind");
    return CodecFor<R>::get().kind();
  }
}

template <class A>
decltype(auto) argument(void* p) {
  using V = std::remove_cvref_t<A>;
  static_assert(ValueKindOf<V>::known,
                "an operation's arguments are bool, int, float, std::string, Vector2, Vector3, Color or GameObject*");
  return *static_cast<V*>(p);
}
}  // namespace describe_detail

enum class TypeCategory { Component, Action };

// Optional whole-object loading and dumping for types whose content is not a flat field list
// (the state machine component).
struct CustomIO {
  // Reads the keys the type handles itself; returns the keys it consumed.
  std::function<std::vector<std::string>(Describable*, const json&, LoadContext&)> load;
  std::function<void(const Describable*, json&)> dump;
};

class TypeInfo {
 public:
  std::string name;
  TypeCategory category = TypeCategory::Component;
  const TypeInfo* base = nullptr;
  std::vector<FieldInfo> fields;
  std::vector<MethodInfo> methods;
  std::function<std::unique_ptr<Describable>()> create;
  CustomIO custom;
  bool hidden = false;  // created by the runtime, never written by content
  std::string summary;  // one line for the reference: what the class does for content
  // Values of the object that other layers find by what they stand for (the colour an
  // animation's colour curves drive, "tint"), not by a field name; content never writes a role.
  std::vector<FieldInfo> roles;
  // Actions: when the work runs (on enter, every frame, every physics step, after the frame,
  // on a contact) and what it writes.
  std::string runs;
  // Actions whose only effect is the variables they write (kFieldWritten): with none of them
  // set, the action does nothing at all.
  bool resultsOnly = false;

  // Fields of the bases first, then this type's, in declaration order.
  std::vector<const FieldInfo*> allFields() const;
  const FieldInfo* findField(std::string_view n) const;
  const MethodInfo* findMethod(std::string_view n) const;
  // Names of the fields content may write, and of the operations, bases first.
  std::vector<std::string> fieldNames() const;
  std::vector<std::string> methodNames() const;
  bool isA(const TypeInfo& other) const;
  // The role of that name, this type's own or else the nearest base's; `depth`, when asked,
  // tells how many bases lie below the type that declares it (more: more specific).
  const FieldInfo* findRole(std::string_view n, int* depth = nullptr) const;
  // Calls a public argument-less operation; false when the type has none of that name (or
  // the operation takes arguments).
  bool invoke(Describable* d, std::string_view method) const;
  json dump(const Describable* d) const;
};

// A base named by its type, for descriptions that are also read at compile time
// (KESTRANE_DESCRIBE_PLANNED).
template <class B>
struct DescribedType {};
template <class B>
inline constexpr DescribedType<B> describedType{};

// Told about every object a type's create makes, as its own type; a family of types that wants
// to know (components, component.h) adds an overload for them, found where the type is described.
inline void describedMade(Describable*) {}

template <class C>
class TypeBuilder {
 public:
  TypeBuilder(const char* name, TypeCategory cat) {
    t_.name = name;
    t_.category = cat;
    if constexpr (!std::is_abstract_v<C>) {
      t_.create = [] {
        C* made = new C();
        describedMade(made);
        return std::unique_ptr<Describable>(made);
      };
    }
  }
  using Built = TypeInfo;
  TypeBuilder& base(const TypeInfo& b) { t_.base = &b; return *this; }
  // Every field carries its one-line doc where it is described: field(name, member, "doc") or
  // field(name, member, flags, "doc").
  template <class B>
  TypeBuilder& base(DescribedType<B>) { return base(B::Type()); }
  template <class F, class Owner>
  TypeBuilder& field(const char* name, F Owner::*member, const char* doc) {
    return field(name, member, kFieldDefault, doc);
  }
  template <class F, class Owner>
  TypeBuilder& field(const char* name, F Owner::*member, uint32_t flags = kFieldDefault, const char* doc = "") {
    static_assert(std::is_base_of_v<Owner, C>);
    t_.fields.push_back(FieldInfo{name, &CodecFor<F>::get(),
                                  [member](Describable* d) -> void* {
                                    return &(static_cast<C*>(d)->*member);
                                  },
                                  flags, doc});
    if (flags & kFieldHot) {
      if constexpr (requires { HotFieldOf<F>::get(true); }) {
        t_.fields.back().hot = &HotFieldOf<F>::get((flags & kFieldHotValue) == kFieldHotValue);
        t_.fields.back().offset = memberOffset<C>(member);
      } else {
        throw std::logic_error(t_.name + "." + name + " is marked hot, but a record cannot keep a field of its kind");
      }
    }
    return *this;
  }
  // A field kept outside the object, reached through `get` (C& -> F&): a working value that a
  // pass keeps next to its rows.
  template <class Get>
  TypeBuilder& fieldAt(const char* name, Get get, uint32_t flags = kFieldDefault, const char* doc = "") {
    using F = std::remove_reference_t<std::invoke_result_t<Get, C&>>;
    if (flags & kFieldHot) throw std::logic_error(t_.name + "." + name + " is marked hot, but lies outside the object");
    t_.fields.push_back(FieldInfo{name, &CodecFor<F>::get(),
                                  [get](Describable* d) -> void* { return &get(*static_cast<C*>(d)); }, flags, doc});
    return *this;
  }
  // A role (see TypeInfo::roles): a member, or a value reached through `get` (C& -> F&).
  template <class F, class Owner>
  TypeBuilder& role(const char* name, F Owner::*member) {
    static_assert(std::is_base_of_v<Owner, C>);
    return role(name, [member](C& c) -> F& { return c.*member; });
  }
  template <class Get>
  TypeBuilder& role(const char* name, Get get) {
    using F = std::remove_reference_t<std::invoke_result_t<Get, C&>>;
    t_.roles.push_back(FieldInfo{name, &CodecFor<F>::get(),
                                 [get](Describable* d) -> void* { return &get(*static_cast<C*>(d)); }, kFieldReadOnly, ""});
    return *this;
  }
  // A part of the object that a codec of its own reads and dumps, given the whole object (the
  // states of a machine, which need the machine).
  TypeBuilder& part(const char* name, const FieldCodec& codec, uint32_t flags = kFieldDefault, const char* doc = "") {
    t_.fields.push_back(
        FieldInfo{name, &codec, [](Describable* d) -> void* { return static_cast<C*>(d); }, flags, doc});
    return *this;
  }
  // A public operation `R Fn(Args...)` (const or not): the argument and result kinds are read
  // from its signature.
  template <class Fn>
  TypeBuilder& method(const char* name, Fn fn, const char* doc = "") {
    using Traits = describe_detail::MemberFn<Fn>;
    static_assert(std::is_base_of_v<typename Traits::Owner, C>);
    addMethod<typename Traits::Result>(name, fn, static_cast<typename Traits::Args*>(nullptr));
    t_.methods.back().doc = doc;
    return *this;
  }
  TypeBuilder& custom(CustomIO io) { t_.custom = std::move(io); return *this; }
  TypeBuilder& hidden() { t_.hidden = true; return *this; }
  TypeBuilder& doc(const char* summary) { t_.summary = summary; return *this; }
  TypeBuilder& runs(const char* when) { t_.runs = when; return *this; }
  TypeBuilder& resultsOnly() { t_.resultsOnly = true; return *this; }
  TypeInfo build() { return std::move(t_); }

 private:
  template <class R, class Fn, class... A>
  TypeBuilder& addMethod(const char* name, Fn fn, std::tuple<A...>*) {
    static_assert(sizeof...(A) <= MethodInfo::kMaxArgs);
    using V = std::remove_cvref_t<R>;
    MethodInfo m;
    m.name = name;
    m.args = {ValueKindOf<std::remove_cvref_t<A>>::kind...};
    if constexpr (std::is_void_v<R>) {
      m.result = ValueKind::Void;
    } else if constexpr (ValueKindOf<V>::known) {
      m.result = ValueKindOf<V>::kind;
    } else {
      m.result = ValueKind::Other;
      m.resultName = describe_detail::otherName<V>();
    }
    if (m.result != ValueKind::Other) m.resultName = valueKindName(m.result);
    m.call = [fn](Describable* d, void* const* args, void* result) {
      (void)args;
      auto run = [&]<size_t... I>(std::index_sequence<I...>) -> decltype(auto) {
        return (static_cast<C*>(d)->*fn)(describe_detail::argument<A>(args[I])...);
      };
      if constexpr (std::is_void_v<R>) {
        (void)result;
        run(std::index_sequence_for<A...>{});
      } else if (result) {
        *static_cast<V*>(result) = run(std::index_sequence_for<A...>{});
      } else {
        (void)run(std::index_sequence_for<A...>{});
      }
    };
    t_.methods.push_back(std::move(m));
    return *this;
  }
  TypeInfo t_;
};

// Declares the description of a class; define it with KESTRANE_DESCRIBE in the source file.
#define KESTRANE_TYPE(Class)                                        \
 public:                                                            \
  static const ::kestrane::TypeInfo& Type();                        \
  const ::kestrane::TypeInfo& type() const override { return Type(); }

// KESTRANE_DESCRIBE(BallMoving, Action) { return std::move(b.field(...).field(...)); }
#define KESTRANE_DESCRIBE(Class, Category)                                               \
  static ::kestrane::TypeInfo Class##_describe(::kestrane::TypeBuilder<Class>& b);        \
  const ::kestrane::TypeInfo& Class::Type() {                                             \
    static const ::kestrane::TypeInfo t = [] {                                            \
      ::kestrane::TypeBuilder<Class> b(#Class, ::kestrane::TypeCategory::Category);       \
      return Class##_describe(b);                                                         \
    }();                                                                                  \
    return t;                                                                             \
  }                                                                                       \
  static ::kestrane::TypeInfo Class##_describe(::kestrane::TypeBuilder<Class>& b)

// The same, for a class whose description is also read at compile time, by other builders than
// TypeBuilder (a pass laying out its records from the fields marked hot, fsm/pass_cells.h): the
// body is a template over the builder `b`, and names its base as `.base(describedType<Base>)`.
#define KESTRANE_DESCRIBE_PLANNED(Class, Category)                                        \
  template <class Builder>                                                                \
  constexpr typename Builder::Built describeFields(Builder& b, ::kestrane::DescribedType<Class>); \
  const ::kestrane::TypeInfo& Class::Type() {                                             \
    static const ::kestrane::TypeInfo t = [] {                                            \
      ::kestrane::TypeBuilder<Class> b(#Class, ::kestrane::TypeCategory::Category);       \
      return describeFields(b, ::kestrane::describedType<Class>);                         \
    }();                                                                                  \
    return t;                                                                             \
  }                                                                                       \
  template <class Builder>                                                                \
  constexpr typename Builder::Built describeFields(Builder& b, ::kestrane::DescribedType<Class>)

class TypeRegistry {
 public:
  static TypeRegistry& instance();
  void add(const TypeInfo& t);
  template <class T>
  void add() { add(T::Type()); }
  const TypeInfo* find(std::string_view name) const;
  // The names of the types of a category that content places (not hidden, not only a base).
  std::vector<std::string> placeableNames(TypeCategory category) const;
  // Types added from here on are the game's own (the reference lists them apart from the
  // runtime's); set once every runtime layer has registered.
  void beginGameTypes() {
    if (gameFrom_ == SIZE_MAX) gameFrom_ = types_.size();
  }
  bool isGameType(const TypeInfo& t) const;
  const std::vector<const TypeInfo*>& all() const { return types_; }

  // Besides types, the layers register what the content loader and the engine's own kinds hand
  // on without knowing what it means; each is looked up by the name content uses for it.

  // Makes the file of a resource named in content ready to use (an audio clip of audio/):
  // false with `error` set when it cannot be read. Registered by the layer that plays it.
  using ResourceLoader = bool (*)(const std::string& contentDir, const std::string& name, std::string& error);
  void addResourceLoader(std::string kind, ResourceLoader load) { put(resources_, std::move(kind), load); }
  ResourceLoader resourceLoader(std::string_view kind) const;

  // Reads a top-level section of project.json (given what the project says it is when it
  // leaves it out) into the layer that registered it; bad content fails through `ctx`.
  using ProjectSectionReader = void (*)(const json& section, LoadContext& ctx);
  void addProjectSection(std::string key, ProjectSectionReader read) { put(sections_, std::move(key), read); }
  ProjectSectionReader projectSection(std::string_view key) const;

  // Where the event calls of event lists go: a layer above registers how an event reaches the
  // receivers of a name on an object (all of them for an empty name) and whether an object has
  // a receiver of a name. The engine knows neither what a receiver is nor what an event does.
  struct EventRoute {
    void (*send)(GameObject* target, const std::string& receiver, const std::string& event) = nullptr;
    bool (*has)(GameObject* target, const std::string& receiver) = nullptr;
  };
  void setEventRoute(EventRoute r) { eventRoute_ = r; }
  const EventRoute& eventRoute() const { return eventRoute_; }

  // How many components of a kind one scene may hold: components whose type is `base` or derives
  // from it count against the limit named `what` (limits of one name share one count, so the 2D
  // and 3D colliders are counted together). Registered by the layer that knows the cost.
  struct SceneLimit {
    const TypeInfo* base = nullptr;
    std::string what;
    size_t most = 0;
  };
  void addSceneLimit(const TypeInfo& base, std::string what, size_t most) {
    for (SceneLimit& l : sceneLimits_)
      if (l.base == &base && l.what == what) {  // a layer registered twice
        l.most = most;
        return;
      }
    sceneLimits_.push_back({&base, std::move(what), most});
  }
  const std::vector<SceneLimit>& sceneLimits() const { return sceneLimits_; }

 private:
  template <class F>
  struct Named {
    std::string name;
    F f;
  };
  // Registering a name again replaces what it named (a layer registered twice).
  template <class F>
  static void put(std::vector<Named<F>>& list, std::string name, F f) {
    for (auto& n : list)
      if (n.name == name) {
        n.f = f;
        return;
      }
    list.push_back({std::move(name), f});
  }
  std::vector<const TypeInfo*> types_;
  size_t gameFrom_ = SIZE_MAX;
  std::vector<Named<ResourceLoader>> resources_;
  std::vector<Named<ProjectSectionReader>> sections_;
  EventRoute eventRoute_;
  std::vector<SceneLimit> sceneLimits_;
};

// Reads the described fields of `d` from a JSON object, in description order (bases first), so
// that a field may rely on those described before it: unknown keys are errors, keys left out
// keep their values. `reserved` keys are skipped (read by the caller: "type", ...).
void loadDescribed(Describable* d, const TypeInfo& t, const json& j, LoadContext& ctx,
                   const std::vector<std::string>& reserved = {"type"});

// ---- codecs of the plain kinds --------------------------------------------------------

template <class T>
class SimpleCodec : public FieldCodec {
 public:
  using Loader = void (*)(const json&, T&, LoadContext&);
  using Dumper = json (*)(const T&);
  SimpleCodec(const char* kind, Loader l, Dumper d) : kind_(kind), load_(l), dump_(d) {}
  std::string kind() const override { return kind_; }
  void load(const json& j, void* f, LoadContext& c) const override { load_(j, *static_cast<T*>(f), c); }
  json dump(const void* f) const override { return dump_(*static_cast<const T*>(f)); }
 private:
  const char* kind_;
  Loader load_;
  Dumper dump_;
};

template <class E>
class EnumCodec : public FieldCodec {
 public:
  std::string kind() const override { return "enumeration"; }
  std::vector<std::string> enumNames() const override {
    return std::vector<std::string>(EnumNames<E>::names.begin(), EnumNames<E>::names.end());
  }
  void load(const json& j, void* f, LoadContext& c) const override {
    const auto& names = EnumNames<E>::names;
    if (j.is_number_integer()) {
      auto v = j.get<int64_t>();
      if (v >= 0 && v < static_cast<int64_t>(names.size())) {
        *static_cast<E*>(f) = static_cast<E>(v);
        return;
      }
    } else if (j.is_string()) {
      for (size_t i = 0; i < names.size(); ++i)
        if (j.get<std::string>() == names[i]) {
          *static_cast<E*>(f) = static_cast<E>(i);
          return;
        }
    }
    std::string expected = "one of";
    for (size_t i = 0; i < names.size(); ++i) expected += std::string(i ? ", " : " ") + names[i];
    if (j.is_string()) expected += didYouMean(j.get<std::string>(), enumNames());
    c.fail(expected);
  }
  json dump(const void* f) const override {
    auto v = static_cast<size_t>(*static_cast<const E*>(f));
    const auto& names = EnumNames<E>::names;
    return v < names.size() ? json(names[v]) : json(static_cast<int64_t>(v));
  }
};

template <class E>
struct CodecFor<E, std::enable_if_t<std::is_enum_v<E> && HasEnumNames<E>::value>> {
  static const FieldCodec& get() {
    static const EnumCodec<E> c;
    return c;
  }
};

#define KESTRANE_DECLARE_CODEC(T) \
  template <>                     \
  struct CodecFor<T> {            \
    static const FieldCodec& get(); \
  }

// Lists: a JSON array of the element kind.
template <class T>
class ListCodec : public FieldCodec {
 public:
  std::string kind() const override { return "list of " + CodecFor<T>::get().kind(); }
  void load(const json& j, void* f, LoadContext& c) const override {
    auto& v = *static_cast<std::vector<T>*>(f);
    if (!j.is_array()) c.fail("an array (" + kind() + ")");
    v.clear();
    v.resize(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
      PathStep s(c, i);
      CodecFor<T>::get().load(j[i], &v[i], c);
    }
  }
  json dump(const void* f) const override {
    json out = json::array();
    for (const T& e : *static_cast<const std::vector<T>*>(f)) out.push_back(CodecFor<T>::get().dump(&e));
    return out;
  }
};
template <class T>
struct CodecFor<std::vector<T>> {
  static const FieldCodec& get() {
    static const ListCodec<T> c;
    return c;
  }
};

struct Vector2;
struct Vector3;
struct Quaternion;
struct Color;
KESTRANE_DECLARE_CODEC(bool);
KESTRANE_DECLARE_CODEC(int);
KESTRANE_DECLARE_CODEC(float);
KESTRANE_DECLARE_CODEC(std::string);
KESTRANE_DECLARE_CODEC(Vector2);
KESTRANE_DECLARE_CODEC(Vector3);
KESTRANE_DECLARE_CODEC(Quaternion);
KESTRANE_DECLARE_CODEC(Color);

// Helpers for codecs of other layers.
float readFloat(const json& j, LoadContext& c);
int readInt(const json& j, LoadContext& c);
bool readBool(const json& j, LoadContext& c);
std::string readString(const json& j, LoadContext& c);
Vector2 readVector2(const json& j, LoadContext& c);
Vector3 readVector3(const json& j, LoadContext& c);
Quaternion readQuaternion(const json& j, LoadContext& c);
Color readColor(const json& j, LoadContext& c);
json dumpVector2(const Vector2& v);
json dumpVector3(const Vector3& v);
json dumpQuaternion(const Quaternion& q);
json dumpColor(const Color& c);
// Floats are single precision: dump the shortest decimal that reads back as the same float.
json dumpFloat(float f);

}  // namespace kestrane
