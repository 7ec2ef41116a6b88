// pool.h -- a pool of worker threads that runs one task at a time, split
// into chunks, on the calling thread and as many workers as asked for.
//
// The calling thread always takes part, and every participant takes the next
// chunk not yet taken until none is left, so a task finishes whatever number
// of workers could be started. Workers are started on demand, on the calling
// thread, and sleep between tasks; a worker that cannot be started is simply
// not there, and its share falls to the others. The pool runs no host call:
// the chunks must not call the host (mx*, mex*) nor throw.
//
// A child of fork() has only the thread that forked: the parent's workers do
// not exist there, and its locks may be held by threads that never come
// back. A pool that finds itself in such a child (told by a pthread_atfork
// handler) starts again from nothing at its next task, or at its
// destruction: it forgets the parent's thread handles without joining them
// and makes its locks anew, and the child's tasks start workers of its own.
// The parent's pool goes on as before.
#ifndef PARALLEL_POOL_H
#define PARALLEL_POOL_H

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace parallel {

// One chunk of a task: chunk is in [0, chunks).
using ChunkFunction = void (*)(void* context, std::size_t chunk);

// Starts a thread running `body`, as std::thread does: throws when the
// system cannot start one. Tests pass one that fails on purpose.
using ThreadStarter = std::thread (*)(std::function<void()> body);

std::thread start_thread(std::function<void()> body);

class Pool {
 public:
  explicit Pool(ThreadStarter starter = start_thread);
  // Stops and joins every worker; never while run() is in progress.
  ~Pool();
  Pool(const Pool&) = delete;
  Pool& operator=(const Pool&) = delete;

  // Runs fn(context, c) for every c in [0, chunks), each exactly once, on the
  // calling thread and up to threads - 1 workers (started now if the pool has
  // fewer), and returns when every chunk is done. One task at a time: run()
  // is called from one thread only.
  void run(std::size_t chunks, int threads, ChunkFunction fn, void* context);

  // Workers started so far.
  int workers() const { return static_cast<int>(threads_.size()); }

 private:
  void work(int index, std::uint64_t seen);
  void drain();
  // In a child of fork, the parent's workers and locks left behind.
  void start_again_after_fork();

  ThreadStarter starter_;
  // The forks counted when this pool's workers and locks were made
  // (pool.cpp): another count means this is a child of that process.
  unsigned long forks_;
  // False when the child handler could not be registered: then a child could
  // not tell, and the pool starts no workers at all.
  bool fork_safe_;
  std::vector<std::thread> threads_;
  std::mutex mutex_;
  std::condition_variable wake_;  // a new task, or stop
  std::condition_variable done_;  // the last helper left the task
  // Guarded by mutex_: the task's number, how many workers (those of index
  // below helpers_) take part in it, how many of them are still at it.
  std::uint64_t generation_ = 0;
  int helpers_ = 0;
  int busy_ = 0;
  bool stopping_ = false;
  // The task in progress; set before its generation is announced.
  ChunkFunction fn_ = nullptr;
  void* context_ = nullptr;
  std::size_t chunks_ = 0;
  std::atomic<std::size_t> next_{0};
};

}  // namespace parallel

#endif  // PARALLEL_POOL_H
