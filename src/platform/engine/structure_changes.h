#pragma once
// How many times, since the program began, something changed that decides who hears an
// object's contacts: a component added or removed, an object given another parent, a
// destruction asked for, the contact kinds a receiver acts on, the body a collider belongs to.
// A system that keeps such answers between steps (the contact dispatch of each physics family)
// sees at a glance that they still hold.
#include <cstdint>

namespace kestrane {

namespace detail {
inline uint64_t structureChanges = 0;
}
inline uint64_t structureChanges() { return detail::structureChanges; }
inline void structureChanged() { ++detail::structureChanges; }

}  // namespace kestrane
