// Fuzzes a scene that is loaded and then run for 30 frames: what passes the checks must run.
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
  runAndCheck({"run", "--content", content.dir(), "--frames", "30"});
  return 0;
}
