/*
 * Opens a shared library and looks up functions in it, keeping the first failure's text in error_,
 * which holds loaded() false from then on.
 */
#include "platform/engine/system_library.h"

#include <dlfcn.h>

namespace kestrane {

SystemLibrary::SystemLibrary(const char* file) {
  handle_ = dlopen(file, RTLD_NOW | RTLD_LOCAL);
  if (!handle_) {
    const char* why = dlerror();
    error_ = why ? why : std::string(file) + ": cannot be opened";
  }
}

void* SystemLibrary::symbol(const char* name) {
  if (!handle_) return nullptr;
  // Clears older messages, so dlerror below speaks of this lookup.
  dlerror();
  void* f = dlsym(handle_, name);
  if (!f && error_.empty()) {
    const char* why = dlerror();
    error_ = why ? why : std::string(name) + ": not found";
  }
  return f;
}

}  // namespace kestrane
