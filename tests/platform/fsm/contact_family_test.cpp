// A family of contacts the framework has never seen: one enumeration and one record type are all
// it takes for machines and proxies to deliver its contacts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/fsm/contact_proxy.h"
#include "platform/fsm/fsm.h"
#include "support/scene_builder.h"

namespace kestrane {

// Defines two small contact families, Sonar and Lamp, and sends their contacts through a state
// machine and through proxies. Each family ties an enumeration of kinds to a record type and a
// name by specializing templates. A contact travels as a ContactEvent holding a kind and a record,
// and reaches the action's DoContact or a proxy callback. Both end in one note function, which
// writes what arrived, and by which way, to a shared list the tests compare.
enum class SonarKind : uint8_t { Ping, Echo };
template <>
struct EnumNames<SonarKind> {
  // Looked up by the enumerator's value, so the order must match the enumeration: Ping is 0, Echo
  // is 1.
  static constexpr std::array names{"Ping", "Echo"};
};
struct SonarRecord {
  float distance = 0;
};
template <>
struct ContactFamily<SonarKind> {
  using Record = SonarRecord;
  // Comes before the kind's own name in a full kind name, as in "Sonar Ping".
  static constexpr const char* name = "Sonar";
};

// A second family, to show that a record is never read as another family's.
enum class LampKind : uint8_t { On };
template <>
struct EnumNames<LampKind> {
  static constexpr std::array names{"On"};
};
template <>
struct ContactFamily<LampKind> {
  using Record = int;
  static constexpr const char* name = "Lamp";
};

namespace {

// Shared by all tests here, so the fixture empties it before each one.
std::vector<std::string> heard;

class SonarAction : public FsmStateAction {
 public:
  static const TypeInfo& Type() {
    static const TypeInfo t =
        TypeBuilder<SonarAction>("SonarAction", TypeCategory::Action).base(FsmStateAction::Type()).build();
    return t;
  }
  const TypeInfo& type() const override { return Type(); }
  // Read in OnEnter, so a test has to set it before the machine begins.
  bool finishOnEnter = false;
  void OnEnter() override {
    if (finishOnEnter) Finish();
  }
  void DoContact(const ContactEvent& contact) override { note("machine", contact); }
  // as() gives the record and fills in k only for a Sonar contact. For another family it gives
  // null, and k must not be read then, as it was never set; the name comes from the contact's own
  // kind instead.
  static void note(const std::string& via, const ContactEvent& contact) {
    SonarKind k;
    if (const SonarRecord* r = contact.as(k))
      heard.push_back(via + " " + EnumNames<SonarKind>::names[static_cast<size_t>(k)] + " " +
                      std::to_string(static_cast<int>(r->distance)));
    else
      heard.push_back(via + " other family: " + contact.kind.name());
  }
  static void viaProxy(FsmStateAction*, const ContactEvent& contact) { note("proxy", contact); }
};

class ContactFamilies : public test::EngineTest {
 protected:
  // Builds a machine with one state and one action but doesn't start it. Tests first ask for the
  // kinds they want with handleContact, then call prepare and begin.
  void SetUp() override {
    EngineTest::SetUp();
    heard.clear();
    owner = test::object("Owner");
    fsm = owner->AddComponent<Fsm>();
    FsmState* listen = fsm->addState("Listen");
    action = fsm->addAction<SonarAction>(listen);
    fsm->setStartState(listen);
  }
  GameObject* owner;
  Fsm* fsm;
  SonarAction* action;
};

TEST_F(ContactFamilies, MachineDeliversOnlyTheKindsItWasAskedFor) {
  fsm->handleContact(SonarKind::Echo);
  fsm->handleContact(LampKind::On);
  fsm->prepare();
  fsm->begin();
  EXPECT_TRUE(fsm->hears(SonarKind::Echo));
  EXPECT_FALSE(fsm->hears(SonarKind::Ping));
  SonarRecord near{3}, far{40};
  int lamp = 1;
  fsm->OnContact(ContactEvent::of(SonarKind::Ping, near));  // not asked for
  fsm->OnContact(ContactEvent::of(SonarKind::Echo, far));
  fsm->OnContact(ContactEvent::of(LampKind::On, lamp));
  // The Ping is missing because only Echo and On were asked for. The Lamp contact does reach the
  // action, but its int record isn't read as a SonarRecord, so it takes the "other family" branch.
  EXPECT_EQ(heard, (std::vector<std::string>{"machine Echo 40", "machine other family: Lamp On"}));
}

// Finishing stops the per-frame, physics-step and after-frame hooks only.
TEST_F(ContactFamilies, FinishedActionsStillHearTheirContactsButLeftStatesDoNot) {
  action->finishOnEnter = true;
  FsmState* other = fsm->addState("Other");
  fsm->addGlobalTransition("LEAVE", other);
  fsm->handleContact(SonarKind::Ping);
  fsm->prepare();
  fsm->begin();
  ASSERT_TRUE(action->Finished());
  SonarRecord r{5};
  fsm->OnContact(ContactEvent::of(SonarKind::Ping, r));
  // The global transition moves the machine to Other, which has no actions, so the second Ping has
  // nobody to hear it even though the machine still handles that kind.
  fsm->SendEvent("LEAVE");
  fsm->OnContact(ContactEvent::of(SonarKind::Ping, r));
  EXPECT_EQ(heard, (std::vector<std::string>{"machine Ping 5"}));
}

TEST_F(ContactFamilies, ProxyPassesItsKindOnToItsCallbacks) {
  GameObject* watched = test::object("Watched");
  ContactProxy* p = ContactProxy::GetOrAdd(watched, SonarKind::Ping);
  EXPECT_EQ(ContactProxy::GetOrAdd(watched, SonarKind::Ping), p);  // shared
  EXPECT_NE(ContactProxy::GetOrAdd(watched, SonarKind::Echo), p);  // one per kind
  EXPECT_EQ(std::string(p->kind.name()), "Sonar Ping");
  p->AddCallback(action, &SonarAction::viaProxy);
  SonarRecord r{7};
  // The proxy was made for Ping, so it drops this Echo even when handed it directly; only the Ping
  // after it reaches the callback.
  p->OnContact(ContactEvent::of(SonarKind::Echo, r));
  p->OnContact(ContactEvent::of(SonarKind::Ping, r));
  EXPECT_EQ(heard, (std::vector<std::string>{"proxy Ping 7"}));
  EXPECT_TRUE(p->hears(SonarKind::Ping));
  EXPECT_FALSE(p->hears(SonarKind::Echo));
}

}  // namespace
}  // namespace kestrane
