// pool.cpp -- the worker threads behind the element loops.

#include "parallel/pool.h"

#include <algorithm>
#include <utility>

namespace parallel {

std::thread start_thread(std::function<void()> body) {
  return std::thread(std::move(body));
}

Pool::~Pool() {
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
  std::size_t wanted = std::min<std::size_t>(threads > 1 ? threads - 1 : 0, chunks - 1);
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
