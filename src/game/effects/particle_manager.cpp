/*
 * Steps through an object's children like slides. Start collects the children into particles and
 * activates the first; GoForward and GoBackward then deactivate the child at pCurrent, activate
 * its neighbour with wrap-around and refresh the label. Until Start has run pLength is 0, and both
 * steps do nothing. Children added or removed after Start do not change the list.
 */
#include "game/effects/particle_manager.h"

#include "platform/engine/engine.h"
#include "platform/engine/references.h"

namespace kestrane {

KESTRANE_DESCRIBE(ParticleManager, Component) {
  return b.doc("Shows the children of its object one at a time, forward and backward, naming the one shown.").base(Component::Type())
      .field("pLength", &ParticleManager::pLength, kFieldReadOnly, "Working state: how many children there are to show.")
      .field("pCurrent", &ParticleManager::pCurrent, kFieldReadOnly, "Working state: index of the child shown.")
      .field("pText", &ParticleManager::pText, "Text label that shows the name of the child shown.")
      .field("pTest", &ParticleManager::pTest, kFieldReadOnly, "Working state: a counter used while collecting the children.")
      .field("particles", &ParticleManager::particles, kFieldReadOnly, "Working state: the children, collected at Start.")
      .field("disableObject", &ParticleManager::disableObject, "On: goToDisable is deactivated at Start.")
      .field("goToDisable", &ParticleManager::goToDisable, "The object deactivated at Start with disableObject.")
      .method("GoForward", &ParticleManager::GoForward, "Shows the next child (after the last: the first).")
      .method("GoBackward", &ParticleManager::GoBackward, "Shows the previous child (before the first: the last).")
      .build();
}

void ParticleManager::Start() {
  const auto& children = gameObject().children();
  // The list gets its full size first, because the loop below writes by index. pTest is that
  // index, and it ends equal to the number of children.
  particles.assign(children.size(), Ref<GameObject>());
  pTest = 0;
  for (GameObject* child : children) particles[static_cast<size_t>(pTest++)] = Ref<GameObject>(child);
  pLength = static_cast<int>(particles.size());
  pCurrent = 0;
  if (pLength == 0) {
    engine().log.warning("ParticleManager has no children to show on: " + gameObject().name);
  } else {
    // Turns on the first child and leaves the active state of the others as it finds it.
    activate(0, true);
    showName();
  }
  // Done whether or not there are children, and after the first child has been activated.
  if (disableObject)
    if (GameObject* o = goToDisable.get()) o->SetActive(false);
}

// Skips an index outside the list, and a child whose reference no longer resolves, so callers need
// not check either.
void ParticleManager::activate(int index, bool on) {
  if (index < 0 || index >= pLength) return;
  if (GameObject* o = particles[static_cast<size_t>(index)].get()) o->SetActive(on);
}

// A child that no longer resolves blanks the label, so the name of the child shown before does not
// linger.
void ParticleManager::showName() {
  Text* label = pText.get();
  if (!label || pCurrent < 0 || pCurrent >= pLength) return;
  GameObject* o = particles[static_cast<size_t>(pCurrent)].get();
  label->text = o ? o->name : std::string();
}

void ParticleManager::GoForward() {
  if (pLength == 0) return;
  activate(pCurrent, false);
  // With 3 children the index goes 0, 1, 2 and back to 0. A single child is turned off and then on
  // again.
  if (pCurrent + 1 < pLength) {
    activate(pCurrent + 1, true);
    ++pCurrent;
  } else {
    pCurrent = 0;
    activate(0, true);
  }
  showName();
}

void ParticleManager::GoBackward() {
  if (pLength == 0) return;
  activate(pCurrent, false);
  // With 3 children, stepping back from index 0 lands on 3 - 1 = 2.
  if (pCurrent < 1) {
    pCurrent = pLength - 1;
    activate(pCurrent, true);
  } else {
    activate(pCurrent - 1, true);
    --pCurrent;
  }
  showName();
}

}  // namespace kestrane
