#include "game/core/contact_listening_action.h"

#include "game/core/check_physics2d_setup.h"
#include "platform/fsm/fsm.h"

namespace kestrane {

ContactListeningAction::~ContactListeningAction() {
  // A machine freed without leaving its state (the engine dropping everything) must leave no
  // subscriber or callback behind that names this action.
  RemoveCallback();
  unsubscribe();
}

void ContactListeningAction::OnPreprocess() {
  if (gameObject.isUnset()) gameObject = FsmOwnerDefault::owner();
  if (watchesOwnObject()) fsm().handleContact(listenedKind(), listenedTag());
  else GetProxyComponent();  // so that the proxy exists before the state is first entered
}

void ContactListeningAction::OnEnter() {
  if (watchesOwnObject()) return;
  // A proxy found earlier is used for as long as it exists: a change of the variable while the
  // state was inactive goes unnoticed until the variable changes again.
  if (!cachedProxy_.get()) GetProxyComponent();
  AddCallback();
  unsubscribe();
  if (auto* v = gameObject.gameObject.variable()) {
    v->subscribe(this, &ContactListeningAction::targetChanged);
    subscribedTo_ = v;
  }
}

void ContactListeningAction::OnExit() {
  if (watchesOwnObject()) return;
  RemoveCallback();
  unsubscribe();
}

std::string ContactListeningAction::ErrorCheck() {
  GameObject* watched = gameObject.isUnset() ? Owner() : resolve(gameObject);
  return CheckPhysics2dSetup(watched);
}

void ContactListeningAction::GetProxyComponent() {
  cachedProxy_.reset();
  GameObject* o = gameObject.gameObject.value().get();
  if (!o) return;
  cachedProxy_ = ContactProxy::GetOrAdd(o, listenedKind());
}

void ContactListeningAction::AddCallback() {
  ContactProxy* p = cachedProxy_.get();
  if (!p) return;
  RemoveCallback();  // never two registrations
  p->AddCallback(this, &ContactListeningAction::proxyCallback);
  registeredOn_ = p;
}

void ContactListeningAction::RemoveCallback() {
  if (ContactProxy* p = registeredOn_.get()) p->RemoveCallback(this, &ContactListeningAction::proxyCallback);
  registeredOn_.reset();
}

void ContactListeningAction::UpdateCallback() {
  RemoveCallback();
  GetProxyComponent();
  AddCallback();
}

void ContactListeningAction::unsubscribe() {
  if (!subscribedTo_) return;
  subscribedTo_->unsubscribe(this, &ContactListeningAction::targetChanged);
  subscribedTo_ = nullptr;
}

void ContactListeningAction::proxyCallback(FsmStateAction* action, const ContactEvent& contact) {
  static_cast<ContactListeningAction*>(action)->onContact(contact);
}

void ContactListeningAction::targetChanged(void* self) { static_cast<ContactListeningAction*>(self)->UpdateCallback(); }

// The machine's own contacts reach the handler only when the own object is the watched one;
// otherwise the proxy delivers.
void ContactListeningAction::DoContact(const ContactEvent& contact) {
  if (watchesOwnObject()) onContact(contact);
}

}  // namespace kestrane
