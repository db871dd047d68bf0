#include "platform/render/worker_pool.h"

#include <algorithm>

namespace kestrane {

namespace {

// The hand-out word: the run's generation, its number of tasks and the next task to take. With
// the count in the same word, a helper that wakes after its run is over takes nothing, whatever
// the next run has begun to write.
constexpr int kTaskBits = 20;
constexpr uint64_t kTaskMask = (uint64_t{1} << kTaskBits) - 1;

uint64_t handOut(uint64_t generation, uint64_t count, uint64_t task) {
  return generation << (2 * kTaskBits) | count << kTaskBits | task;
}
uint32_t generationOf(uint64_t v) { return static_cast<uint32_t>(v >> (2 * kTaskBits)); }
uint32_t countOf(uint64_t v) { return static_cast<uint32_t>(v >> kTaskBits & kTaskMask); }
uint32_t taskOf(uint64_t v) { return static_cast<uint32_t>(v & kTaskMask); }
constexpr uint32_t kGenerationMask = (uint32_t{1} << (64 - 2 * kTaskBits)) - 1;

}  // namespace

void WorkerPool::start() {
  stopping_ = false;
  wakes_ = std::make_unique<std::atomic<uint32_t>[]>(static_cast<size_t>(helpers_));
  threads_.reserve(static_cast<size_t>(helpers_));
  for (int i = 0; i < helpers_; ++i) threads_.emplace_back([this, i] { work(i); });
}

void WorkerPool::stop() {
  stopping_ = true;
  for (size_t i = 0; i < threads_.size(); ++i) {
    wakes_[i].fetch_add(1);
    wakes_[i].notify_one();
  }
  for (std::thread& t : threads_) t.join();
  threads_.clear();
  wakes_.reset();
}

void WorkerPool::setHelpers(int helpers) {
  stop();
  helpers_ = std::max(helpers, 0);
}

void WorkerPool::work(int index) {
  std::atomic<uint32_t>& wake = wakes_[static_cast<size_t>(index)];
  uint32_t seen = 0;
  for (;;) {
    wake.wait(seen, std::memory_order_acquire);  // asleep until called
    if (stopping_.load()) return;
    seen = wake.load(std::memory_order_acquire);
    drain(seen);
  }
}

void WorkerPool::drain(uint32_t generation) {
  uint64_t v = next_.load(std::memory_order_acquire);
  for (;;) {
    if (generationOf(v) != generation || taskOf(v) >= countOf(v)) return;
    if (!next_.compare_exchange_weak(v, v + 1, std::memory_order_acq_rel)) continue;
    // The task is ours and its run cannot end before we finish it, so its job is current.
    job_(context_, static_cast<int>(taskOf(v)));
    if (done_.fetch_add(1, std::memory_order_acq_rel) + 1 == static_cast<int>(countOf(v))) done_.notify_one();
    v = next_.load(std::memory_order_acquire);
  }
}

void WorkerPool::run(int count, Job job, void* context, int helpers) {
  if (count <= 0) return;
  const int called = std::min(helpers < 0 ? helpers_ : helpers, std::min(helpers_, count - 1));
  if (called <= 0) {
    for (int t = 0; t < count; ++t) job(context, t);
    return;
  }
  if (threads_.empty()) start();
  generation_ = (generation_ + 1) & kGenerationMask;
  if (generation_ == 0) generation_ = 1;  // a sleeping helper has seen 0
  job_ = job;
  context_ = context;
  done_.store(0, std::memory_order_relaxed);
  next_.store(handOut(generation_, static_cast<uint64_t>(count), 0), std::memory_order_release);
  for (int i = 0; i < called; ++i) {
    wakes_[static_cast<size_t>(i)].store(generation_, std::memory_order_release);
    wakes_[static_cast<size_t>(i)].notify_one();
  }
  drain(generation_);
  // Over when the last task is done, whether or not every helper called has woken by then.
  for (int d = done_.load(std::memory_order_acquire); d < count; d = done_.load(std::memory_order_acquire))
    done_.wait(d, std::memory_order_acquire);
}

}  // namespace kestrane
