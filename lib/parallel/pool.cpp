// pool.cpp -- the worker threads behind the element loops.

#include "parallel/pool.h"

#include <pthread.h>

#include <algorithm>
#include <new>
#include <utility>

namespace parallel {

namespace {

// The forks this copy of the code has been through: the child handler adds
// one in every child, while the child has its one thread. The parent never
// writes it, so a pool reads it without a lock.
unsigned long forks = 0;

void count_fork() {
  ++forks;
}

// Registers the child handler once per loaded copy of this code (each
// plug-in links its own; the C library drops a plug-in's handler when the
// plug-in is unloaded). It fails only when the process is out of memory.
bool fork_handler_registered() {
  static const bool registered = pthread_atfork(nullptr, nullptr, count_fork) == 0;
  return registered;
}

}  // namespace

std::thread start_thread(std::function<void()> body) {
  return std::thread(std::move(body));
}

Pool::Pool(ThreadStarter starter)
    : starter_(starter), forks_(forks), fork_safe_(fork_handler_registered()) {}

void Pool::start_again_after_fork() {
  // Each handle names a thread of the parent. Joining or detaching it would
  // act on a descriptor the child's thread library has already taken back,
  // and destroying a joinable std::thread calls std::terminate: each is
  // overwritten with an empty handle instead, which ends its lifetime
  // without its destructor.
  for (std::thread& t : threads_)
    new (&t) std::thread();
  threads_.clear();
  // The parent's workers sleep in wake_'s count of waiters, which its
  // destruction would wait on for ever, and one of them may have held the
  // mutex at the fork: the three are made anew, as the C library makes its
  // own locks anew in a child.
  new (&mutex_) std::mutex();
  new (&wake_) std::condition_variable();
  new (&done_) std::condition_variable();
  forks_ = forks;
}

Pool::~Pool() {
  if (forks_ != forks) start_again_after_fork();  // in a child: nothing to stop
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (std::thread& t : threads_)
    t.join();
}

void Pool::drain() {
  for (std::size_t c = next_.fetch_add(1, std::memory_order_relaxed); c < chunks_;
       c = next_.fetch_add(1, std::memory_order_relaxed))
    fn_(context_, c);
}

void Pool::work(int index, std::uint64_t seen) {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    // A worker left out of a task (index >= helpers_) sleeps on; it joins
    // the next task that includes it.
    wake_.wait(lock, [&] { return stopping_ || (generation_ != seen && index < helpers_); });
    if (stopping_) return;
    seen = generation_;
    lock.unlock();
    drain();
    lock.lock();
    if (--busy_ == 0) done_.notify_one();
  }
}

void Pool::run(std::size_t chunks, int threads, ChunkFunction fn, void* context) {
  if (chunks == 0) return;
  if (forks_ != forks) start_again_after_fork();
  // Without the child handler a child of fork could not tell that the
  // workers are gone: the caller then does every task alone.
  std::size_t wanted =
      fork_safe_ ? std::min<std::size_t>(threads > 1 ? threads - 1 : 0, chunks - 1) : 0;
  // Start what is missing; the first thread that cannot be started ends the
  // attempt for this task (the next task tries again). The room is made
  // first, so that a started thread always finds its place.
  try {
    threads_.reserve(wanted);
  } catch (...) {
    wanted = threads_.size();
  }
  while (threads_.size() < wanted) {
    int index = static_cast<int>(threads_.size());
    std::uint64_t seen = generation_;  // before this task is announced
    try {
      threads_.push_back(starter_([this, index, seen] { work(index, seen); }));
    } catch (...) {
      break;
    }
  }
  int helpers = static_cast<int>(std::min(wanted, threads_.size()));

  fn_ = fn;
  context_ = context;
  chunks_ = chunks;
  next_.store(0, std::memory_order_relaxed);
  if (helpers == 0) {
    drain();
    return;
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ++generation_;
    helpers_ = helpers;
    busy_ = helpers;
  }
  wake_.notify_all();
  drain();
  // The helpers' writes are visible here: each left the task under the mutex.
  std::unique_lock<std::mutex> lock(mutex_);
  done_.wait(lock, [&] { return busy_ == 0; });
}

}  // namespace parallel
