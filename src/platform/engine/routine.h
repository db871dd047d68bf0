#pragma once
// Resumable routines as coroutines: they wait for the next frame, the end of the frame or an
// asynchronous operation, and are dropped with the component that started them.
#include <memory>
#include <utility>
#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
// The browser build's standard library has coroutines only in their experimental form.
#include <experimental/coroutine>
namespace kestrane::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
}  // namespace kestrane::coro
#else
#include <coroutine>
namespace kestrane::coro {
using std::coroutine_handle;
using std::suspend_always;
}  // namespace kestrane::coro
#endif

namespace kestrane {

// Something that finishes later (a scene load, a web request).
class AsyncOperation {
 public:
  virtual ~AsyncOperation() = default;
  bool isDone = false;
  float progress = 0;
};

enum class RoutineWait { None, NextFrame, EndOfFrame, Operation };

class Routine {
 public:
  struct promise_type {
    RoutineWait wait = RoutineWait::None;
    std::shared_ptr<AsyncOperation> operation;
    Routine get_return_object() { return Routine(coro::coroutine_handle<promise_type>::from_promise(*this)); }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    coro::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { throw; }
  };
  using Handle = coro::coroutine_handle<promise_type>;
  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) { destroy(); h_ = std::exchange(o.h_, {}); }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { destroy(); }
  Handle release() { return std::exchange(h_, {}); }

 private:
  void destroy() { if (h_) h_.destroy(); }
  Handle h_;
};

namespace detail {
template <RoutineWait W>
struct WaitFor {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = W; }
  void await_resume() const noexcept {}
};
}  // namespace detail

using NextFrame = detail::WaitFor<RoutineWait::NextFrame>;
using EndOfFrame = detail::WaitFor<RoutineWait::EndOfFrame>;

// co_await WaitUntilDone(op): resumes in the frame the operation is done in.
// Not an aggregate on purpose: g++ 12 destroys an aggregate-initialised awaiter's members twice.
struct WaitUntilDone {
  explicit WaitUntilDone(std::shared_ptr<AsyncOperation> o) : op(std::move(o)) {}
  std::shared_ptr<AsyncOperation> op;
  bool await_ready() const noexcept { return !op || op->isDone; }
  void await_suspend(Routine::Handle h) const noexcept {
    h.promise().wait = RoutineWait::Operation;
    h.promise().operation = op;
  }
  void await_resume() const noexcept {}
};

}  // namespace kestrane
