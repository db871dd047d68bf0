#pragma once
// A mutator that knows the content is JSON: most mutations parse the input, change one value of
// the document (an edge number, another kind of value, a key dropped or added, an element
// copied, a type or field name of the runtime) and write it out again, so that inputs get past
// the parser into the loader and the run. The rest are libFuzzer's own byte mutations. Every
// target links it: its source defines libFuzzer's custom mutator with it.
#include <cstddef>
#include <cstdint>

namespace kestrane::fuzz {

size_t mutateJson(uint8_t* data, size_t size, size_t maxSize, unsigned seed);

}  // namespace kestrane::fuzz
