#pragma once

namespace kestrane {
// Adds the machine component, the contact proxy and the standard actions to the registry, and
// lets event lists reach machines.
void registerFsmTypes();
}  // namespace kestrane
