// loop.cpp -- the plug-in's pool and the choice of the number of threads.

#include "parallel/loop.h"

#include <cmath>
#include <new>

#include "mex.h"
#include "parallel/thread_count.h"

namespace parallel {

const double wake_ns_per_thread = 8000;

namespace {

Pool* pool = nullptr;

// Run by the host before it unloads the plug-in: no worker may be left
// sleeping in code that is about to be unmapped.
void stop_pool() {
  delete pool;
  pool = nullptr;
}

}  // namespace

Pool* plugin_pool() {
  if (pool == nullptr) {
    pool = new (std::nothrow) Pool;
    if (pool != nullptr) mexAtExit(stop_pool);
  }
  return pool;
}

int threads_for(double work_ns) {
  double best = std::sqrt(work_ns / wake_ns_per_thread);
  if (!(best >= 2)) return 1;
  int in_force = numtoolbox_get_threads();
  return best < in_force ? static_cast<int>(best) : in_force;
}

}  // namespace parallel
