// Fuzzes project.json: read, checked, and a few frames of a small level run with it.
#include "fuzz/fuzz_content.h"

using namespace kestrane::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static FuzzContent content;
  static const bool ready = [] {
    content.write("scenes/Main.json", kSmallScene);
    content.write("scenes/Menu.json", kSmallScene);
    return true;
  }();
  (void)ready;
  content.write("project.json", data, size);
  runAndCheck({"run", "--content", content.dir(), "--frames", "3"});
  return 0;
}
