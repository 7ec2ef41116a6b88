// thread_count.cpp -- libnumtoolbox_threads.so: the process's one thread
// count.

#include "parallel/thread_count.h"

#include <sched.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace {

// A whole number from 1 to NUMTOOLBOX_MAX_THREADS written in digits alone,
// else 0.
int parse_count(const char* text) {
  if (text == nullptr || *text == '\0' || std::strlen(text) > 3) return 0;
  int n = 0;
  for (const char* c = text; *c != '\0'; ++c) {
    if (*c < '0' || *c > '9') return 0;
    n = 10 * n + (*c - '0');
  }
  return n >= 1 && n <= NUMTOOLBOX_MAX_THREADS ? n : 0;
}

int read_default() {
  int from_environment = parse_count(std::getenv("NUMTOOLBOX_NUM_THREADS"));
  if (from_environment != 0) return from_environment;
  // The processors this process may run on: a process confined to a few
  // CPUs (taskset, a container's cpuset) gains nothing from more threads than
  // those and loses to their switching. hardware_concurrency() counts every
  // CPU of the machine, so it is only the fallback where the mask cannot be
  // read. Both are read once, at the first request.
  unsigned cpus = 0;
  cpu_set_t mask;
  if (sched_getaffinity(0, sizeof mask, &mask) == 0) cpus = static_cast<unsigned>(CPU_COUNT(&mask));
  if (cpus == 0) cpus = std::thread::hardware_concurrency();
  if (cpus == 0) return 1;
  return cpus > NUMTOOLBOX_MAX_THREADS ? NUMTOOLBOX_MAX_THREADS : static_cast<int>(cpus);
}

std::atomic<int> set_count{0};  // 0 until numtoolbox_set_threads

}  // namespace

extern "C" {

int numtoolbox_default_threads(void) {
  static const int count = read_default();  // thread-safe, once
  return count;
}

int numtoolbox_get_threads(void) {
  int n = set_count.load(std::memory_order_relaxed);
  return n != 0 ? n : numtoolbox_default_threads();
}

int numtoolbox_set_threads(int n) {
  if (n < 1 || n > NUMTOOLBOX_MAX_THREADS) return -1;
  set_count.store(n, std::memory_order_relaxed);
  return 0;
}

}  // extern "C"
