#pragma once
// Threads that draw bands of the frame at the same time. They touch nothing but the frame's
// pixels and textures that do not change while they run; everything else stays on the
// engine's main thread. Running a job allocates nothing.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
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

  // Wakes the helpers ahead of a run, so that they are awake by the time its work is ready;
  // they wait a little while for it and then sleep again. Without it a run wakes them itself,
  // and after a run they sleep at once.
  void prepare();
  // Calls job(context, task) once for every task in [0, count), on the helpers and on the
  // calling thread, and returns when all have finished.
  void run(int count, Job job, void* context);
  int helpers() const { return helpers_; }
  // Stops the helpers; the next run starts `helpers` new ones.
  void setHelpers(int helpers);

 private:
  void start();
  void stop();
  void work();
  void drain();

  int helpers_;
  std::vector<std::thread> threads_;
  std::mutex mutex_;
  std::condition_variable wake_, finished_;
  uint64_t wakeGeneration_ = 0;             // under mutex_; grows with each prepare
  std::atomic<uint64_t> jobGeneration_{0};  // published after the job's fields
  bool stopping_ = false;
  std::atomic<bool> stopSpinning_{false};
  int busy_ = 0;
  std::atomic<int> next_{0};
  int count_ = 0;
  Job job_ = nullptr;
  void* context_ = nullptr;
};

}  // namespace kestrane
