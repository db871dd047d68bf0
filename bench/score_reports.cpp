// The frame with and without a score report in it, as the play window runs it (answers land when
// they come): the shipped Level1 stepped in rounds of frames, rounds without reports and rounds
// with one report every frame alternating, each report committed to a fresh local leaderboard
// store (WAL, synchronous full). Prints the median frame time of each side, the median of the
// rounds' ratios with its range as a `ratio:` line, and what one commit costs when the frame
// itself waits for it.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/content_session.h"
#include "app/register_all.h"
#include "platform/engine/engine.h"
#include "platform/render/render_system.h"
#include "platform/services/leaderboard_store.h"
#include "platform/services/local_game_services.h"
#include "platform/services/service_loop.h"

using namespace kestrane;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kRounds = 31;
constexpr int kFramesPerRound = 20;

double seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main() {
  std::string dir = (std::filesystem::temp_directory_path() / "kestrane-bench-scores-XXXXXX").string();
  if (!mkdtemp(dir.data())) return 1;
  setenv("XDG_DATA_HOME", dir.c_str(), 1);
  registerAllTypes();
  int acknowledged = 0, reported = 0;
  size_t objects = 0;
  std::vector<double> plain, reporting, ratios, inlineCommits;
  {
    ContentSession session(KESTRANE_CONTENT_DIR);
    session.startEngine();
    serviceLoop().setPacedByGameTime(false);
    renderSystem().drawEveryFrame = true;  // as the window draws each frame
    engine().scenes.LoadScene("Level1");
    for (int i = 0; i < 60; ++i) engine().step();
    for (int r = 0; r < kRounds; ++r) {
      auto t0 = Clock::now();
      for (int k = 0; k < kFramesPerRound; ++k) engine().step();
      auto t1 = Clock::now();
      for (int k = 0; k < kFramesPerRound; ++k) {
        localGameServices().ReportScore(++reported, "bench_board", [&](bool ok) { acknowledged += ok; });
        engine().step();
      }
      auto t2 = Clock::now();
      plain.push_back(seconds(t0, t1) / kFramesPerRound);
      reporting.push_back(seconds(t1, t2) / kFramesPerRound);
      ratios.push_back(seconds(t1, t2) / seconds(t0, t1));
    }
    localGameServices().drainCommits();
    for (int i = 0; i < 5; ++i) engine().step();
    // What the frame paid when it committed itself: one add on the same store, timed alone.
    LeaderboardStore store;
    std::string error;
    if (!store.open(leaderboardDatabasePath(), error)) return 1;
    for (int i = 0; i < kRounds; ++i) {
      auto t0 = Clock::now();
      store.add("bench_board", i, "Bench", error);
      inlineCommits.push_back(seconds(t0, Clock::now()));
    }
    objects = engine().objects().size();
    renderSystem().drawEveryFrame = false;
    engine().reset();
  }
  std::sort(ratios.begin(), ratios.end());
  std::printf("Level1 (%zu objects, drawn), %d rounds of %d frames each side, alternating; %d reports, %d acknowledged as stored\n", objects, kRounds,
              kFramesPerRound, reported, acknowledged);
  std::printf("frame without reports: median %.3f ms\n", median(plain) * 1e3);
  std::printf("frame with a report:   median %.3f ms\n", median(reporting) * 1e3);
  std::printf("ratio: %.3f (median of rounds; range %.3f to %.3f)\n", ratios[ratios.size() / 2], ratios.front(),
              ratios.back());
  std::printf("one commit on the frame thread instead: median %.3f ms\n", median(inlineCommits) * 1e3);
  std::filesystem::remove_all(dir);
  return 0;
}
