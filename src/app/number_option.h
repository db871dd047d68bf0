#pragma once
// Whole-number options (--frames, --seed): digits only, and a value the option can hold. The
// parser itself would take "-1" for an unsigned seed and saturate a number past its type.
#include <CLI/CLI.hpp>
#include <cstdint>

namespace kestrane {

CLI::Validator wholeNumberUpTo(uint64_t max);

}  // namespace kestrane
