/*
 * Turns the content forms of action parameters into live ones and dumps them again: variable
 * bindings, events, owner targets, event targets and references to a variable of any kind.
 * Variable names are looked up during the load, in the machine the context carries or among the
 * globals, so a variable must exist before a parameter naming it is read. Event names become small
 * ids in one table shared by the whole program. A machine named by an event target is the
 * exception to checking at once: that check is deferred through the context.
 */
#include "platform/fsm/parameters.h"

#include <unordered_map>

#include "platform/engine/closest_name.h"
#include "platform/fsm/fsm.h"

namespace kestrane {

// ---- variable parameters --------------------------------------------------------------

bool FsmVarCodecBase::isBinding(const json& j) {
  // Exactly one key is required, so an object with "var" and anything beside it does not count as
  // a binding.
  return j.is_object() && j.size() == 1 && (j.contains("var") || j.contains("global"));
}

// Expects j to have passed isBinding. The result is the variable found in the set itself, so the
// parameter and the machine share one value.
VariableBase* FsmVarCodecBase::bind(const json& j, VarKind k, LoadContext& ctx) {
  bool global = j.contains("global");
  const char* key = global ? "global" : "var";
  PathStep step(ctx, key);
  if (!j[key].is_string()) ctx.fail("a variable name");
  const std::string name = j[key].get<std::string>();
  const VariableSet* set = global ? &globalVariables() : nullptr;
  if (!global) {
    // The cast checks nothing: whoever fills ctx.machine must put an Fsm there, or null outside a
    // machine.
    auto* fsm = static_cast<Fsm*>(ctx.machine);
    if (!fsm) ctx.fail("a constant: {\"var\": NAME} is only known inside a state machine");
    set = &fsm->variables;
  }
  VariableBase* v = set->find(name);
  std::string what = withArticle(k) + " variable named \"" + name + "\"" +
                     (global ? " among the globals" : " in the machine");
  // Suggestions are asked for with the wanted kind, since a close name of another kind would fail
  // on the next line.
  if (!v) ctx.fail(what + " (there is none)" + didYouMean(name, set->names(&k)));
  // Kinds must match exactly; an int variable does not bind to a float parameter.
  if (v->kind != k) ctx.fail(what + " (\"" + name + "\" is " + withArticle(v->kind) + ")");
  return v;
}

// ---- events -----------------------------------------------------------------------------

namespace {
// Two directions of one table: names[id] gives the name, ids gives the id back. They must grow
// together, and FINISHED must stay at 0, the id Finished() uses.
struct EventNames {
  std::vector<std::string> names{"FINISHED"};
  std::unordered_map<std::string, int> ids{{"FINISHED", 0}};
};
EventNames& eventNames() {
  static EventNames n;
  return n;
}
}  // namespace

// Gives equal names equal ids, so events compare as ints. The first new name gets 1, the next 2,
// and asking again for the first gives 1. Ids follow the order of first use and may differ between
// runs, which is why the codec dumps names.
FsmEvent FsmEvent::named(const std::string& name) {
  EventNames& n = eventNames();
  auto it = n.ids.find(name);
  if (it != n.ids.end()) return {it->second};
  int id = static_cast<int>(n.names.size());
  n.names.push_back(name);
  n.ids.emplace(name, id);
  return {id};
}

const std::string& FsmEvent::name() const {
  static const std::string none;
  // A negative id means no event and gives an empty name; the static exists so that a reference
  // can be returned.
  return id >= 0 ? eventNames().names[static_cast<size_t>(id)] : none;
}

const FsmEvent& FsmEvent::Finished() {
  static const FsmEvent f{0};
  return f;
}

const FieldCodec& CodecFor<FsmEvent>::get() {
  static const SimpleCodec<FsmEvent> c(
      "event",
      [](const json& j, FsmEvent& e, LoadContext& ctx) {
        if (j.is_null()) { e = {}; return; }
        if (!j.is_string() || j.get<std::string>().empty()) ctx.fail("an event name or null");
        // A name not met before is added to the table, not refused, so loading does not depend on
        // who mentions an event first.
        e = FsmEvent::named(j.get<std::string>());
      },
      [](const FsmEvent& e) -> json { return e.IsNone() ? json(nullptr) : json(e.name()); });
  return c;
}

// ---- owner targets ----------------------------------------------------------------------

const FieldCodec& CodecFor<FsmOwnerDefault>::get() {
  static const SimpleCodec<FsmOwnerDefault> c(
      "owner target",
      [](const json& j, FsmOwnerDefault& o, LoadContext& ctx) {
        if (j.is_null()) { o = {}; return; }
        if (j == "owner") { o = FsmOwnerDefault::owner(); return; }
        // Only a variable binding gets through here; a plain object path falls to the failure
        // below.
        if (FsmVarCodecBase::isBinding(j)) {
          o.mode = FsmOwnerDefault::Mode::Variable;
          CodecFor<FsmGameObject>::get().load(j, &o.gameObject, ctx);
          return;
        }
        ctx.fail("\"owner\", {\"var\": NAME} or {\"global\": NAME} of a gameObject variable, or null");
      },
      [](const FsmOwnerDefault& o) -> json {
        switch (o.mode) {
          case FsmOwnerDefault::Mode::Unset: return nullptr;
          case FsmOwnerDefault::Mode::Owner: return "owner";
          case FsmOwnerDefault::Mode::Variable: {
            const Variable<Ref<GameObject>>* v = o.gameObject.variable();
            // Compares the variable itself, not just its name, because a machine may have a
            // variable with the same name as a global. In that case the lookup finds the other
            // variable and the dump says "var".
            bool global = v && globalVariables().find(v->name()) == v;
            json out{{global ? "global" : "var", o.gameObject.Name()}};
            GameObject* g = o.gameObject.value().get();
            // Adds the path of the object the variable holds now, or null when it holds none.
            out["value"] = g ? json(g->path()) : json(nullptr);
            return out;
          }
        }
        return nullptr;
      });
  return c;
}

// ---- event targets ----------------------------------------------------------------------

const FieldCodec& CodecFor<FsmEventTarget>::get() {
  static const SimpleCodec<FsmEventTarget> c(
      "event target",
      [](const json& j, FsmEventTarget& t, LoadContext& ctx) {
        const char* shape = "\"self\", \"broadcast\", {\"object\": PATH} or {\"object\": PATH, \"fsm\": NAME}";
        // Starting from the default keeps an earlier object or machine name from surviving a
        // reload; null and "self" both stop at this default.
        t = {};
        if (j.is_null() || j == "self") return;
        if (j == "broadcast") { t.target = FsmEventTarget::Target::Broadcast; return; }
        if (!j.is_object() || !j.contains("object") || !j["object"].is_string()) ctx.fail(shape);
        // Unknown keys fail instead of being skipped: a misspelt "fsm" would otherwise pass as a
        // target that names only the object.
        for (auto& [k, v] : j.items())
          if (k != "object" && k != "fsm") {
            PathStep s(ctx, k);
            ctx.fail(shape);
          }
        {
          // The braces end this path step before the one for "fsm" begins.
          PathStep s(ctx, "object");
          t.object = ctx.resolvePath(j["object"].get<std::string>());
        }
        if (!j.contains("fsm")) { t.target = FsmEventTarget::Target::GameObject; return; }
        PathStep s(ctx, "fsm");
        if (!j["fsm"].is_string()) ctx.fail("a machine name");
        t.target = FsmEventTarget::Target::GameObjectFsm;
        t.fsmName = j["fsm"].get<std::string>();
        // Machines of other objects may not be loaded yet: check once the scene is.
        Ref<GameObject> obj = t.object;
        std::string fsmName = t.fsmName;
        // The check captures copies of the object and name, because t may have moved or gone by
        // the time it runs. The context is captured by reference and must outlive the deferred
        // checks.
        ctx.defer([obj, fsmName, &ctx] {
          std::vector<Fsm*> machines;
          // A missing object leaves the list empty, so it ends in the same failure with no
          // machines listed.
          if (GameObject* o = obj.get()) o->GetComponents(machines);
          std::vector<std::string> names;
          for (Fsm* m : machines) {
            // One machine of that name is enough; the names gathered so far matter only for the
            // failure message.
            if (m->name == fsmName) return;
            names.push_back(m->name);
          }
          ctx.fail("a machine named \"" + fsmName + "\" on \"" + (obj ? obj->path() : std::string()) + "\" (machines there: " +
                   nameList(names) + ")" + didYouMean(fsmName, names));
        });
      },
      [](const FsmEventTarget& t) -> json {
        switch (t.target) {
          case FsmEventTarget::Target::Self: return "self";
          case FsmEventTarget::Target::Broadcast: return "broadcast";
          case FsmEventTarget::Target::GameObject:
            return json{{"object", t.object ? json(t.object->path()) : json(nullptr)}};
          case FsmEventTarget::Target::GameObjectFsm:
            return json{{"object", t.object ? json(t.object->path()) : json(nullptr)}, {"fsm", t.fsmName}};
        }
        return nullptr;
      });
  return c;
}

// ---- any variable -------------------------------------------------------------------------

const FieldCodec& CodecFor<FsmVarAny>::get() {
  static const SimpleCodec<FsmVarAny> c(
      "variable",
      [](const json& j, FsmVarAny& a, LoadContext& ctx) {
        // Cleared before anything is read, so null leaves no variable bound.
        a = {};
        if (j.is_null()) return;
        if (!j.is_object() || j.size() != 1 || !(j.contains("var") || j.contains("global")))
          ctx.fail("{\"var\": NAME}, {\"global\": NAME} or null");
        bool global = j.contains("global");
        const char* key = global ? "global" : "var";
        PathStep s(ctx, key);
        if (!j[key].is_string()) ctx.fail("a variable name");
        std::string name = j[key].get<std::string>();
        auto* fsm = static_cast<Fsm*>(ctx.machine);
        // Outside a machine a "var" has no set to search; it then fails like an unknown name, but
        // without suggestions. Unlike bind, this accepts whatever kind the variable has.
        const VariableSet* set = global ? &globalVariables() : (fsm ? &fsm->variables : nullptr);
        a.variable = set ? set->find(name) : nullptr;
        if (!a.variable)
          ctx.fail(std::string("a variable named \"") + name + "\"" + (global ? " among the globals" : " in the machine") +
                   (set ? didYouMean(name, set->names()) : std::string()));
      },
      [](const FsmVarAny& a) -> json { return a.variable ? a.variable->dump() : json(nullptr); });
  return c;
}

}  // namespace kestrane
