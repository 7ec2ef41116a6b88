// The worker pool: every chunk once whatever the number of threads, workers
// that cannot be started, workers left out of a task, and the join; and the
// process's thread count.

#include "parallel/pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "parallel/thread_count.h"
#include "process_threads.h"

namespace {

// Counts the runs of each chunk and notes the threads that ran them.
struct Tally {
  std::vector<std::atomic<int>> runs;
  std::mutex mutex;
  std::set<std::thread::id> threads;
  explicit Tally(std::size_t chunks) : runs(chunks) {}
  static void chunk(void* context, std::size_t c) {
    Tally& t = *static_cast<Tally*>(context);
    t.runs[c].fetch_add(1);
    std::lock_guard<std::mutex> lock(t.mutex);
    t.threads.insert(std::this_thread::get_id());
  }
  void expect_each_once() {
    for (std::size_t c = 0; c < runs.size(); ++c)
      EXPECT_EQ(runs[c].load(), 1) << "chunk " << c;
  }
};

TEST(Pool, EveryChunkOnceOnAtMostTheThreadsAskedFor) {
  struct Case {
    const char* reason;
    std::size_t chunks;
    int threads;
  };
  const Case cases[] = {
      {"one thread: the caller alone", 100, 1},
      {"two threads", 100, 2},
      {"every core", 1000, 15},
      {"more threads than chunks: only chunks - 1 workers", 3, 8},
      {"one chunk", 1, 8},
      {"fewer threads than the pool has: the rest sleep", 50, 3},
      {"no chunks", 0, 4},
  };
  parallel::Pool pool;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    Tally tally(c.chunks);
    pool.run(c.chunks, c.threads, Tally::chunk, &tally);
    tally.expect_each_once();
    EXPECT_LE(tally.threads.size(), static_cast<std::size_t>(c.threads));
    EXPECT_LE(pool.workers(), 14) << "never more workers than the largest task asked for";
  }
}

TEST(Pool, ManyTasksInARow) {
  // Tasks too short for a late worker to miss one or take part in the next.
  parallel::Pool pool;
  for (int round = 0; round < 2000; ++round) {
    Tally tally(7);
    pool.run(7, 1 + round % 6, Tally::chunk, &tally);
    for (auto& r : tally.runs)
      ASSERT_EQ(r.load(), 1) << "round " << round;
  }
}

// Starts at most `allowed` threads in the process, then fails as a system out
// of threads does.
std::atomic<int> allowed{0};
std::thread limited_start(std::function<void()> body) {
  if (allowed.fetch_sub(1) <= 0)
    throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
  return std::thread(std::move(body));
}

TEST(Pool, AThreadThatCannotStartLeavesItsWorkToTheOthers) {
  for (int start : {0, 1, 3}) {
    SCOPED_TRACE(start);
    allowed = start;
    parallel::Pool pool(limited_start);
    Tally tally(200);
    pool.run(200, 8, Tally::chunk, &tally);
    tally.expect_each_once();
    EXPECT_EQ(pool.workers(), start);
    EXPECT_LE(tally.threads.size(), static_cast<std::size_t>(start + 1));
    // A later task tries again and gets what the system now gives.
    allowed = 2;
    Tally again(200);
    pool.run(200, 8, Tally::chunk, &again);
    again.expect_each_once();
    EXPECT_EQ(pool.workers(), start + 2);
  }
}

TEST(Pool, DestructionJoinsEveryWorker) {
  int before = process_threads();
  {
    parallel::Pool pool;
    Tally tally(64);
    pool.run(64, 6, Tally::chunk, &tally);
    EXPECT_EQ(process_threads(), before + pool.workers());
  }
  EXPECT_EQ(process_threads(), before);
}

TEST(ThreadCount, SetWithinItsRangeOnly) {
  int before = numtoolbox_get_threads();
  EXPECT_GE(before, 1);
  EXPECT_LE(before, NUMTOOLBOX_MAX_THREADS);
  for (int refused : {0, -1, NUMTOOLBOX_MAX_THREADS + 1}) {
    EXPECT_EQ(numtoolbox_set_threads(refused), -1) << refused;
    EXPECT_EQ(numtoolbox_get_threads(), before) << "a refused count changes nothing";
  }
  EXPECT_EQ(numtoolbox_set_threads(3), 0);
  EXPECT_EQ(numtoolbox_get_threads(), 3);
  EXPECT_EQ(numtoolbox_set_threads(NUMTOOLBOX_MAX_THREADS), 0);
  EXPECT_EQ(numtoolbox_get_threads(), NUMTOOLBOX_MAX_THREADS);
  EXPECT_EQ(numtoolbox_default_threads(), before) << "the default stays what it was";
}

// CTest runs this with NUMTOOLBOX_NUM_THREADS set to each case of a table
// and EXPECTED_DEFAULT to the count it must give ("cores" for the machine's).
TEST(ThreadCount, DefaultFromTheEnvironmentOrTheCores) {
  const char* expected = std::getenv("EXPECTED_DEFAULT");
  if (expected == nullptr) GTEST_SKIP() << "run by CTest with EXPECTED_DEFAULT";
  int want = std::string(expected) == "cores"
                 ? static_cast<int>(std::thread::hardware_concurrency())
                 : std::atoi(expected);
  EXPECT_EQ(numtoolbox_default_threads(), want);
}

}  // namespace
