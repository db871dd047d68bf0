// Fuzzes reading and checking one scene file, as `kestrane check` does.
#include "fuzz/fuzz_content.h"

using namespace kestrane::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static FuzzContent content;
  static const bool ready = [] {
    content.write("project.json", kFuzzProject);
    return true;
  }();
  (void)ready;
  content.write("scenes/Main.json", data, size);
  runAndCheck({"check", "--content", content.dir()});
  return 0;
}
