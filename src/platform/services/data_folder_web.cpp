#include <emscripten.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/services/data_folder.h"

// The page mounts the data folder on IndexedDB and defines Module.kestranePersist(n), which
// writes the folder through (one write at a time, a further one queued while one runs) and then
// calls kestrane_data_written with the number of the last commit that write began after. Under
// Node the folder is the host's own: every commit is kept once it is made.
EM_JS(int, kestrane_persist_data, (double commit), {
  if (typeof Module.kestranePersist !== "function") return 0;
  Module.kestranePersist(commit);
  return 1;
});

namespace kestrane {

namespace {

using Then = std::function<void(bool, const std::string&)>;

struct Writes {
  uint64_t made = 0;  // commits made, numbered from 1
  uint64_t kept = 0;  // the last of them written through
  std::vector<std::pair<uint64_t, Then>> waiting;
};

Writes& writes() {
  static Writes w;
  return w;
}

}  // namespace

void afterDurableCommit() {
  Writes& w = writes();
  ++w.made;
  if (!kestrane_persist_data(static_cast<double>(w.made))) w.kept = w.made;
}

void whenDataKept(Then then) {
  Writes& w = writes();
  if (w.kept >= w.made) {
    then(true, {});
    return;
  }
  w.waiting.emplace_back(w.made, std::move(then));
}

bool dataKept() { return writes().kept >= writes().made; }

}  // namespace kestrane

// The page, once a write of the data folder has finished: every commit up to `commit` is in
// IndexedDB (ok), or that write failed, and what waited for it hears so.
extern "C" EMSCRIPTEN_KEEPALIVE void kestrane_data_written(double commit, int ok) {
  using namespace kestrane;
  Writes& w = writes();
  const auto upTo = static_cast<uint64_t>(commit);
  if (ok && upTo > w.kept) w.kept = upTo;
  std::vector<Then> done;
  for (auto it = w.waiting.begin(); it != w.waiting.end();) {
    if (it->first > upTo) {
      ++it;
      continue;
    }
    done.push_back(std::move(it->second));
    it = w.waiting.erase(it);
  }
  for (Then& then : done) then(ok != 0, ok ? std::string() : std::string("the browser could not write its storage"));
}
