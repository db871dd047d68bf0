/*
 * Draws each value from one counter shared by the whole process.
 */
#include "platform/contacts/made_order.h"

namespace kestrane {

uint64_t MadeOrder::next() {
  static uint64_t made = 0;
  return ++made;
}

}  // namespace kestrane
