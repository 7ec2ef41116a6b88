// process_threads.h -- the threads of the test process, read from /proc: the
// pool, threaded-command and fork tests check that workers are started and
// joined.
#ifndef TESTS_PROCESS_THREADS_H
#define TESTS_PROCESS_THREADS_H

#include <dirent.h>

#include <chrono>
#include <cstdlib>
#include <set>
#include <thread>

// The ids of this process's threads right now (empty when /proc cannot be
// read).
inline std::set<long> thread_ids() {
  std::set<long> ids;
  DIR* d = opendir("/proc/self/task");
  if (d == nullptr) return ids;
  while (dirent* e = readdir(d))
    if (e->d_name[0] != '.') ids.insert(std::strtol(e->d_name, nullptr, 10));
  closedir(d);
  return ids;
}

// The ids of this process's threads once a first thread has been started and
// joined: ThreadSanitizer starts a thread of its own at a process's first
// thread start, which a count of the workers started since must not take for
// one of them. The snapshot to take before starting workers.
inline std::set<long> thread_ids_before_workers() {
  std::thread([] {}).join();
  return thread_ids();
}

// The threads listed now that are not among `before`: the ones started since.
inline std::set<long> threads_since(const std::set<long>& before) {
  std::set<long> started;
  for (long id : thread_ids())
    if (before.count(id) == 0) started.insert(id);
  return started;
}

// Waits until every thread of the process is one of `allowed`, at most
// `deadline`, and returns the others still listed then (none: every thread
// started since is gone). A joined thread can stay listed for a moment after
// the join returns (the kernel wakes the joiner before it removes the entry),
// so the listing is read until it settles, never once right after a join.
inline std::set<long> threads_left_beyond(
    const std::set<long>& allowed, std::chrono::milliseconds deadline = std::chrono::seconds(10)) {
  const auto end = std::chrono::steady_clock::now() + deadline;
  std::set<long> left = threads_since(allowed);
  while (!left.empty() && std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    left = threads_since(allowed);
  }
  return left;
}

#endif  // TESTS_PROCESS_THREADS_H
