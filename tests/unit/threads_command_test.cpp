// The elementwise commands on several threads through our host: the same
// bits on every thread count, and workers that never outlive the plug-in
// (stopped and joined by its exit handler when the host unloads it).
//
// The test links the libnumtoolbox_threads.so the plug-ins load, so it sets
// the count they use.

#include <dirent.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "mex_testing.h"
#include "thread_count.h"
#include "util.h"

namespace {

// Threads of this process right now.
int process_threads() {
  int n = 0;
  DIR* d = opendir("/proc/self/task");
  if (d == nullptr) return -1;
  while (dirent* e = readdir(d))
    if (e->d_name[0] != '.') ++n;
  closedir(d);
  return n;
}

// Enough elements, of both signs, for every thread to get chunks: a mix of
// random arguments, random bit patterns and the special values.
std::vector<double> large_input() {
  std::vector<double> x;
  std::uint64_t state = 5;
  auto next = [&state] {
    std::uint64_t z = (state += 0x9e3779b97f4a7c15u);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9u;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebu;
    return z ^ (z >> 31);
  };
  for (int i = 0; i < 300000; ++i)
    x.push_back(60 * (static_cast<double>(next() >> 11) * 0x1p-53) - 30);
  for (int i = 0; i < 100000; ++i) {
    std::uint64_t b = next();
    double v;
    std::memcpy(&v, &b, sizeof v);
    x.push_back(v);
  }
  const double inf = std::numeric_limits<double>::infinity();
  for (double v : {0.0, -0.0, inf, -inf, std::nan(""), 1e-4, 8.0, -3.0})
    x.push_back(v);
  return x;
}

struct Command {
  const char* name;
  double (*f)(double);
};
const Command commands[] = {{"tetragamma", tetragamma}};

TEST(ThreadedCommands, SameBitsOnEveryThreadCount) {
  const std::vector<double> x = large_input();
  for (const Command& c : commands) {
    SCOPED_TRACE(c.name);
    for (int threads : {1, 2, 3, 8, 15, 64}) {
      SCOPED_TRACE(threads);
      numtoolbox_set_threads(threads);
      mex_testing::Arrays args;
      mex_testing::Call call(c.name, 1, {args.row(x)});
      ASSERT_TRUE(call.ok()) << call.message();
      std::vector<double> y = mex_testing::real_values(call.result());
      ASSERT_EQ(y.size(), x.size());
      int wrong = 0;
      for (std::size_t i = 0; i < x.size(); ++i)
        if (!mex_testing::same_bits(y[i], c.f(x[i])) && wrong++ < 5)
          ADD_FAILURE() << "element " << i << " x = " << x[i];
    }
  }
  numtoolbox_set_threads(numtoolbox_default_threads());
}

TEST(ThreadedCommands, UnloadingStopsTheWorkers) {
  const std::vector<double> x = large_input();
  numtoolbox_set_threads(6);
  for (const Command& c : commands) {
    SCOPED_TRACE(c.name);
    const std::string path = std::string(MEX_DIR) + "/" + c.name + MEX_SUFFIX;
    // A plug-in another test of this process keeps loaded shares this one's
    // pool: unloading once stops it, so the count starts without workers.
    mexhost::Plugin first = mexhost::load_plugin(path);
    mexhost::unload_plugin(first);
    int before = process_threads();
    for (int round = 0; round < 10; ++round) {
      SCOPED_TRACE(round);
      mexhost::Plugin plugin = mexhost::load_plugin(path);
      mex_testing::Arrays args;
      mexhost::Outcome outcome = mexhost::call(plugin, 1, {args.row(x)});
      ASSERT_TRUE(outcome.ok) << outcome.message;
      EXPECT_TRUE(mex_testing::same_bits(mxGetPr(outcome.results[0])[7], c.f(x[7])));
      mxDestroyArray(outcome.results[0]);
      int during = process_threads();
      EXPECT_GT(during, before) << "the call started workers";
      EXPECT_LE(during, before + 5) << "at most the count less the calling thread";
      mexhost::unload_plugin(plugin);
      EXPECT_EQ(process_threads(), before) << "every worker joined before the unload";
    }
  }
  numtoolbox_set_threads(numtoolbox_default_threads());
}

}  // namespace
