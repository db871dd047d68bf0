#include <emscripten.h>

#include "platform/services/data_folder.h"

// The page mounts the data folder on IndexedDB and defines Module.kestranePersist, which writes
// the folder through (one write at a time, a further one queued while one runs). Under Node
// the folder is the host's own and there is nothing to do.
EM_JS(void, kestrane_persist_data, (), {
  if (typeof Module.kestranePersist === "function") Module.kestranePersist();
});

namespace kestrane {

void afterDurableCommit() { kestrane_persist_data(); }

}  // namespace kestrane
