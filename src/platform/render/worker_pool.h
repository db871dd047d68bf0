#pragma once
// Threads that draw bands of the frame at the same time. They touch nothing but the frame's
// pixels and textures that do not change while they run; everything else stays on the
// engine's main thread. Running a job allocates nothing.
//
// Idle helpers sleep (no spinning), and a run is over as soon as its last task is finished:
// a helper that wakes too late to find work is not waited for.
#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

namespace kestrane {

class WorkerPool {
 public:
  using Job = void (*)(void* context, int task);

  // Helper threads besides the caller; started when first needed.
  explicit WorkerPool(int helpers) : helpers_(helpers) {}
  ~WorkerPool() { stop(); }
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  // Calls job(context, task) once for every task in [0, count), on the calling thread and on up
  // to `helpers` of the helpers (all of them when negative), and returns when all have finished.
  void run(int count, Job job, void* context, int helpers = -1);
  int helpers() const { return helpers_; }
  // Stops the helpers; the next run starts `helpers` new ones.
  void setHelpers(int helpers);

 private:
  void start();
  void stop();
  void work(int index);
  // Takes and does tasks of the run `generation` until none is left.
  void drain(uint32_t generation);

  int helpers_;
  std::vector<std::thread> threads_;
  std::unique_ptr<std::atomic<uint32_t>[]> wakes_;  // one a helper: the run it is called to
  std::atomic<uint64_t> next_{0};                   // the tasks being handed out
  std::atomic<int> done_{0};                        // tasks of the current run finished
  std::atomic<bool> stopping_{false};
  // The current run's; written only while no task is outstanding.
  Job job_ = nullptr;
  void* context_ = nullptr;
  uint32_t generation_ = 0;
};

}  // namespace kestrane
