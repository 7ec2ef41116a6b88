// loop.h -- the element loop of the elementwise commands: one thread for a
// small array, chunks over the plug-in's worker threads for a large one.
//
// The pool is the plug-in's own: started at the first call that needs it,
// kept between calls, and stopped and joined by the handler registered with
// mexAtExit before the host unloads the plug-in. The number of threads is the
// process's one count (thread_count.h). for_elements and for_ranges are
// called on the host's calling thread, inside a call; the body runs on
// several threads at once and must not call the host nor throw. The ranges cover every element
// exactly once, so a body that writes element i from element i alone gives the same result whatever
// the number of threads.
#ifndef PARALLEL_LOOP_H
#define PARALLEL_LOOP_H

#include <chrono>
#include <cstddef>

#include "parallel/pool.h"
#include "parallel/thread_count.h"

namespace parallel {

// The threads a task of `work_ns` nanoseconds on one thread is worth, at
// most the count in force. On k threads it takes about work_ns / k plus
// k * wake_ns_per_thread to wake and join the workers, least for
// k = sqrt(work_ns / wake_ns_per_thread); below 2 that is one thread, so
// a task under 4 wake-ups' worth of work stays on the calling thread.
int threads_for(double work_ns);

// What each worker woken adds to a task (bench/parallel_bench, wake/K: about
// 14 us for one worker, 115 us for fourteen, on the 15-processor machine of
// docs/performance.md).
extern const double wake_ns_per_thread;

// The plug-in's pool, started on first use and registered with mexAtExit;
// null when it cannot be made.
Pool* plugin_pool();

// Chunks of at least this many elements, a multiple of 8 so that two
// threads share no cache line of a result of doubles at a chunk's edge.
constexpr std::size_t min_chunk_elements = 1024;

// Calls body(begin, end) for consecutive ranges that cover [0, count): once
// over the whole on one thread when `threads` is 1, else in chunks of at
// least min_chunk items on up to `threads` threads (the caller's among
// them).
template <class Body>
void for_ranges(std::size_t count, int threads, const Body& body,
                std::size_t min_chunk = min_chunk_elements) {
  Pool* pool = threads > 1 && count > min_chunk ? plugin_pool() : nullptr;
  if (pool == nullptr) {
    if (count > 0) body(std::size_t{0}, count);
    return;
  }
  // A few chunks per thread, so that a thread slowed by dearer elements (or
  // by the machine) leaves more of the rest to the others.
  std::size_t chunks = static_cast<std::size_t>(threads) * 8;
  std::size_t size = (count + chunks - 1) / chunks;
  size = size < min_chunk ? min_chunk : (size + 7) / 8 * 8;
  struct Task {
    const Body* body;
    std::size_t count, size;
  } task{&body, count, size};
  auto run_chunk = [](void* context, std::size_t c) {
    const Task& t = *static_cast<const Task*>(context);
    std::size_t begin = c * t.size;
    std::size_t end = begin + t.size < t.count ? begin + t.size : t.count;
    (*t.body)(begin, end);
  };
  pool->run((count + size - 1) / size, threads, run_chunk, &task);
}

// Calls body(begin, end) for consecutive ranges that cover [0, count), on as
// many threads as the work is worth. The work is measured, not guessed: the
// first `probe` elements run on the calling thread under the clock, and the
// rest, estimated from them, goes to threads_for. So the threshold follows
// the function, its path (vector or scalar, x > 0 or x < 0: five times
// apart for the polygamma functions), the data and the machine, with no
// table of costs. An array whose first elements are far cheaper or dearer
// than the rest is misjudged, which costs time only: the ranges are the same
// elements whatever the threads.
//
// for_items does the same for items that each take about the work of
// `weight` elements (logsumexp's runs of `weight` elements each): its probe
// and its chunks hold at least the elements' count of theirs in items, at
// least one.
template <class Body>
void for_items(std::size_t count, std::size_t weight, const Body& body) {
  const std::size_t elements = min_chunk_elements;
  const std::size_t probe = weight > 1 ? (elements + weight - 1) / weight : elements;
  if (count < 2 * probe || numtoolbox_get_threads() == 1) {
    if (count > 0) body(std::size_t{0}, count);
    return;
  }
  std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
  body(std::size_t{0}, probe);
  double probe_ns =
      std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
  double rest_ns = probe_ns * static_cast<double>(count - probe) / static_cast<double>(probe);
  for_ranges(
      count - probe, threads_for(rest_ns),
      [&](std::size_t begin, std::size_t end) { body(probe + begin, probe + end); }, probe);
}
template <class Body>
void for_elements(std::size_t count, const Body& body) {
  for_items(count, 1, body);
}

}  // namespace parallel

#endif  // PARALLEL_LOOP_H
