// A pool in a process where the fork handler cannot be registered (the C
// library's registration fails only when memory runs out): a child of fork
// could then not tell that its workers are gone, so the pool starts none and
// its caller does every task alone.
//
// The registration is made to fail by defining the C library's entry point
// of pthread_atfork in this program, which the pool's call reaches first.

#include <gtest/gtest.h>

#include <cerrno>
#include <cstddef>
#include <vector>

#include "parallel/pool.h"

extern "C" int __register_atfork(void (*)(void), void (*)(void), void (*)(void), void*) {
  return ENOMEM;
}

namespace {

TEST(PoolWithoutForkHandler, TheCallerDoesEveryTaskAlone) {
  parallel::Pool pool;
  for (int threads : {2, 8, 15}) {
    SCOPED_TRACE(threads);
    std::vector<int> runs(100);
    pool.run(
        runs.size(), threads,
        [](void* context, std::size_t c) { ++(*static_cast<std::vector<int>*>(context))[c]; },
        &runs);
    for (std::size_t c = 0; c < runs.size(); ++c)
      EXPECT_EQ(runs[c], 1) << "chunk " << c;
    EXPECT_EQ(pool.workers(), 0);
  }
}

}  // namespace
