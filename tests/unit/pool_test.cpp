// The worker pool: every chunk once whatever the number of threads, workers
// that cannot be started, workers left out of a task, the join, no wake-up
// lost, and a child of fork starting again; and the process's thread count.

#include "parallel/pool.h"

#include <gtest/gtest.h>
#include <sched.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "child_process.h"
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
  const std::set<long> before = thread_ids_before_workers();
  {
    parallel::Pool pool;
    Tally tally(64);
    pool.run(64, 6, Tally::chunk, &tally);
    EXPECT_EQ(pool.workers(), 5);
    EXPECT_EQ(threads_since(before).size(), 5u) << "a thread for each worker";
  }
  EXPECT_TRUE(threads_left_beyond(before).empty()) << "every worker gone after the destruction";
}

// A fresh pool starts a worker only for a chunk the caller leaves: at most
// chunks - 1 of them, however many threads are asked for (a pool that ran
// larger tasks before already has more, and would not show it).
TEST(Pool, AFreshPoolStartsNoWorkerItsChunksCannotUse) {
  struct Case {
    const char* reason;
    std::size_t chunks;
    int threads, workers;
  };
  const Case cases[] = {
      {"one chunk: the caller alone", 1, 8, 0}, {"two chunks: one worker", 2, 8, 1},
      {"three chunks: two workers", 3, 8, 2},   {"as many chunks as threads", 8, 8, 7},
      {"more chunks than threads", 100, 4, 3},  {"one thread", 100, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    parallel::Pool pool;
    Tally tally(c.chunks);
    pool.run(c.chunks, c.threads, Tally::chunk, &tally);
    tally.expect_each_once();
    EXPECT_EQ(pool.workers(), c.workers);
  }
}

// Starts each worker so that it enters the pool's code just as the caller,
// back from the start, announces the task: the worker tests the task's
// number while the caller changes it. A few spins' delay, different at each
// start, moves the worker across the caller's steps.
std::atomic<unsigned> racing_starts{0};
std::thread racing_start(std::function<void()> body) {
  auto gate = std::make_shared<std::atomic<int>>(0);
  const unsigned spins = racing_starts.fetch_add(1) % 64 * 16;
  std::thread t([gate, spins, body = std::move(body)] {
    gate->store(1);
    while (gate->load() != 2) {
    }
    for (std::atomic<unsigned> i{0}; i.load(std::memory_order_relaxed) < spins;
         i.fetch_add(1, std::memory_order_relaxed)) {
    }
    body();
  });
  while (gate->load() != 1) {
  }
  gate->store(2);
  return t;
}

// A task announced while its new worker tests for one: announced without the
// lock, the wake-up can come between the worker's test and its sleep and is
// lost, the worker sleeps through the task and the caller waits for it for
// ever (within a few hundred tasks). The tasks run in a child, which a hang
// leaves running at the deadline.
TEST(Pool, NoWakeUpIsLost) {
  child_process::End end = child_process::run(
      [] {
        for (int round = 0; round < 2000; ++round) {
          parallel::Pool pool(racing_start);
          Tally tally(2);
          pool.run(2, 2, Tally::chunk, &tally);
          for (auto& r : tally.runs)
            if (r.load() != 1) return false;
        }
        return true;
      },
      std::chrono::seconds(60));
  EXPECT_TRUE(end.clean()) << "the tasks' child " << end.describe();
}

// A pool whose workers are started, in a child of fork: the child's one
// thread finds no worker of the parent's, starts its own, and its tasks and
// its pool's destruction end (the parent's handles dropped, not joined);
// the parent's pool goes on with its workers. A child that only destroys the
// pool, a grandchild, and a fork while a task is in progress (from another
// thread) alike.
bool child_runs_tasks(parallel::Pool& pool) {
  const std::set<long> before = thread_ids();
  for (int threads = 1; threads <= 16; ++threads) {
    SCOPED_TRACE(threads);
    Tally tally(200);
    pool.run(200, threads, Tally::chunk, &tally);
    tally.expect_each_once();
  }
  EXPECT_EQ(pool.workers(), 15) << "the child's own workers";
  EXPECT_EQ(threads_since(before).size(), 15u);
  return true;
}

std::unique_ptr<parallel::Pool> started_pool() {
  auto pool = std::make_unique<parallel::Pool>();
  Tally tally(100);
  pool->run(100, 8, Tally::chunk, &tally);
  EXPECT_EQ(pool->workers(), 7);
  return pool;
}

void parent_goes_on(parallel::Pool& pool, const std::set<long>& workers) {
  Tally tally(300);
  pool.run(300, 8, Tally::chunk, &tally);
  tally.expect_each_once();
  EXPECT_EQ(pool.workers(), 7);
  EXPECT_TRUE(threads_left_beyond(workers).empty()) << "no worker started again in the parent";
}

const std::chrono::seconds child_deadline(60);

TEST(PoolAfterFork, TheChildRunsTasksOnEveryThreadCount) {
  std::unique_ptr<parallel::Pool> pool = started_pool();
  const std::set<long> threads = thread_ids();
  child_process::End end = child_process::run(
      [&] {
        child_runs_tasks(*pool);
        pool.reset();
        return true;
      },
      child_deadline);
  EXPECT_TRUE(end.clean()) << "the child " << end.describe();
  parent_goes_on(*pool, threads);
}

TEST(PoolAfterFork, AChildThatRunsNoTaskDestroysThePool) {
  std::unique_ptr<parallel::Pool> pool = started_pool();
  const std::set<long> threads = thread_ids();
  child_process::End end = child_process::run(
      [&] {
        pool.reset();
        return true;
      },
      child_deadline);
  EXPECT_TRUE(end.clean()) << "the child " << end.describe();
  parent_goes_on(*pool, threads);
}

TEST(PoolAfterFork, AChildOfAChild) {
  std::unique_ptr<parallel::Pool> pool = started_pool();
  const std::set<long> threads = thread_ids();
  child_process::End end = child_process::run(
      [&] {
        child_runs_tasks(*pool);  // the child's own workers, then a fork
        child_process::End grandchild = child_process::run(
            [&] {
              child_runs_tasks(*pool);
              pool.reset();
              return true;
            },
            child_deadline);
        EXPECT_TRUE(grandchild.clean()) << "the grandchild " << grandchild.describe();
        Tally tally(50);
        pool->run(50, 4, Tally::chunk, &tally);
        tally.expect_each_once();
        pool.reset();
        return true;
      },
      2 * child_deadline);
  EXPECT_TRUE(end.clean()) << "the child " << end.describe();
  parent_goes_on(*pool, threads);
}

// Every participant of the task holds one chunk until released; the main
// thread forks meanwhile, so the child inherits a pool in mid-task.
TEST(PoolAfterFork, AForkDuringATask) {
  std::unique_ptr<parallel::Pool> pool = started_pool();
  const std::set<long> threads = thread_ids();
  struct Held {
    std::atomic<int> started{0};
    std::atomic<bool> release{false};
    static void chunk(void* context, std::size_t) {
      Held& h = *static_cast<Held*>(context);
      h.started.fetch_add(1);
      while (!h.release.load())
        std::this_thread::yield();
    }
  } held;
  std::thread caller([&] { pool->run(8, 8, Held::chunk, &held); });
  const auto last = std::chrono::steady_clock::now() + child_deadline;
  while (held.started.load() < 8 && std::chrono::steady_clock::now() < last)
    std::this_thread::yield();
  ASSERT_EQ(held.started.load(), 8) << "every participant holding a chunk";
  child_process::End end = child_process::run(
      [&] {
        child_runs_tasks(*pool);
        pool.reset();
        return true;
      },
      child_deadline);
  held.release = true;
  caller.join();
  EXPECT_TRUE(end.clean()) << "the child " << end.describe();
  parent_goes_on(*pool, threads);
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

// Run by CTest alone in its process, before any count is read: confined to
// one CPU, the process's default is one thread, whatever the machine holds.
TEST(ThreadCount, DefaultFollowsTheAffinityMask) {
  if (std::getenv("CONFINE_TO_ONE_CPU") == nullptr) GTEST_SKIP() << "run by CTest";
  cpu_set_t mask;
  ASSERT_EQ(sched_getaffinity(0, sizeof mask, &mask), 0);
  int first = 0;
  while (!CPU_ISSET(first, &mask))
    ++first;
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(first, &one);
  ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
  EXPECT_EQ(numtoolbox_default_threads(), 1);
}

// CTest runs this with NUMTOOLBOX_NUM_THREADS set to each case of a table
// and EXPECTED_DEFAULT to the count it must give ("cores" for the CPUs this
// process may run on, as its affinity mask says; CTest also runs it confined
// to one CPU by taskset).
TEST(ThreadCount, DefaultFromTheEnvironmentOrTheCores) {
  const char* expected = std::getenv("EXPECTED_DEFAULT");
  if (expected == nullptr) GTEST_SKIP() << "run by CTest with EXPECTED_DEFAULT";
  cpu_set_t mask;
  ASSERT_EQ(sched_getaffinity(0, sizeof mask, &mask), 0);
  int want = std::string(expected) == "cores" ? CPU_COUNT(&mask) : std::atoi(expected);
  EXPECT_EQ(numtoolbox_default_threads(), want);
}

}  // namespace
