/*
 * Filters objects by tag; with a nonempty tag, null or dead objects fail.
 */
#include "platform/fsm/tag_test.h"

#include "platform/engine/game_object.h"

namespace kestrane {

bool TagTest(const std::string& tag, const GameObject* tested) {
  if (tag.empty()) return true;
  return tested && tested->alive() && tested->tag == tag;
}

}  // namespace kestrane
