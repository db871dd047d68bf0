#pragma once
// How the game's contact actions hear of contacts. The owner target picks the watched object:
// the machine's own object, whose contacts of the listened kind the machine is asked to deliver;
// or the object a game-object variable holds, through that object's contact proxy. With a proxy
// the action is registered exactly once while its state is active and not at all otherwise, and
// follows the variable to whatever object it is given. The kind may be of any contact family:
// an action of a new family names its kind and reads its family's record in onContact.
#include <string>

#include "platform/engine/handle.h"
#include "platform/fsm/action.h"
#include "platform/fsm/contact_proxy.h"

namespace kestrane {

class ContactListeningAction : public FsmStateAction {
 public:
  ContactListeningAction() { setPasses(0); }  // contacts only
  ~ContactListeningAction() override;

  FsmOwnerDefault gameObject;

  void OnPreprocess() override;
  void OnEnter() override;
  void OnExit() override;
  // The watched object must take part in 2D physics; an action of another family checks its own.
  std::string ErrorCheck() override;

  void DoContact(const ContactEvent& contact) override;

  // The proxy of the listened kind on the variable's object (found or added), or none.
  void GetProxyComponent();
  void AddCallback();
  void RemoveCallback();
  // The variable was given another object: leave the old proxy for the new object's.
  void UpdateCallback();

  ContactProxy* cachedProxy() const { return cachedProxy_.get(); }

 protected:
  // The kind chosen by the action's content.
  virtual ContactKindId listenedKind() const = 0;
  // The only tag of the other party it acts on, in every kind, when that is fixed; none when it
  // may act on any party.
  virtual const std::string* listenedTag() const { return nullptr; }
  // One contact of the watched object, from the machine's delivery or from the proxy; with the
  // machine's delivery it may be of any kind the machine was asked for.
  virtual void onContact(const ContactEvent& contact) = 0;
  bool watchesOwnObject() const { return gameObject.isOwner(); }

 private:
  static void proxyCallback(FsmStateAction* action, const ContactEvent& contact);
  static void targetChanged(void* self);
  void unsubscribe();

  Ref<ContactProxy> cachedProxy_;
  Ref<ContactProxy> registeredOn_;
  Variable<Ref<GameObject>>* subscribedTo_ = nullptr;
};

}  // namespace kestrane
