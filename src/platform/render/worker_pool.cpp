#include "platform/render/worker_pool.h"

#include <chrono>

namespace kestrane {

// How long an awakened helper waits for work before it sleeps again.
static constexpr auto kSpin = std::chrono::milliseconds(2);

// Waits a moment without giving up the processor, lightly enough that a thread sharing the
// core keeps most of it.
static inline void relax() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#elif defined(__aarch64__)
  asm volatile("yield");
#else
  std::this_thread::yield();
#endif
}

void WorkerPool::start() {
  stopping_ = false;
  stopSpinning_ = false;
  threads_.reserve(static_cast<size_t>(helpers_));
  for (int i = 0; i < helpers_; ++i) threads_.emplace_back([this] { work(); });
}

void WorkerPool::stop() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  stopSpinning_ = true;
  wake_.notify_all();
  for (std::thread& t : threads_) t.join();
  threads_.clear();
}

void WorkerPool::setHelpers(int helpers) {
  stop();
  helpers_ = helpers < 0 ? 0 : helpers;
}

void WorkerPool::drain() {
  for (int t = next_.fetch_add(1); t < count_; t = next_.fetch_add(1)) job_(context_, t);
}

void WorkerPool::work() {
  uint64_t seenWake = 0, seenJob = 0;
  for (;;) {
    {
      // Asleep until asked to get ready (prepare) or given work (run).
      std::unique_lock<std::mutex> lock(mutex_);
      wake_.wait(lock, [&] {
        return stopping_ || wakeGeneration_ != seenWake || jobGeneration_.load() != seenJob;
      });
      if (stopping_) return;
      seenWake = wakeGeneration_;
    }
    const auto until = std::chrono::steady_clock::now() + kSpin;
    while (jobGeneration_.load(std::memory_order_acquire) == seenJob && !stopSpinning_.load() &&
           std::chrono::steady_clock::now() < until)
      for (int i = 0; i < 64; ++i) relax();
    const uint64_t job = jobGeneration_.load(std::memory_order_acquire);
    if (job == seenJob) continue;  // woken early and nothing came: sleep again
    seenJob = job;
    drain();
    std::lock_guard<std::mutex> lock(mutex_);
    if (--busy_ == 0) finished_.notify_one();
  }
}

void WorkerPool::prepare() {
  if (helpers_ == 0) return;
  if (threads_.empty()) start();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ++wakeGeneration_;
  }
  wake_.notify_all();
}

void WorkerPool::run(int count, Job job, void* context) {
  if (count <= 0) return;
  if (helpers_ == 0 || count == 1) {
    for (int t = 0; t < count; ++t) job(context, t);
    return;
  }
  if (threads_.empty()) start();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    job_ = job;
    context_ = context;
    count_ = count;
    next_.store(0);
    busy_ = static_cast<int>(threads_.size());
    jobGeneration_.fetch_add(1, std::memory_order_release);
  }
  wake_.notify_all();
  drain();
  std::unique_lock<std::mutex> lock(mutex_);
  finished_.wait(lock, [&] { return busy_ == 0; });
}

}  // namespace kestrane
