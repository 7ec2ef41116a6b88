// The threaded commands in a child of fork, through our host: a host process
// that forks once a plug-in's workers are started (as Octave's parallel maps
// and any forking script do) must see its child's calls give the same bits
// on every thread count, and the child end cleanly, its plug-ins' exit
// handlers run at the unload; the parent goes on with its workers. Each
// child is waited for with a deadline, so a hang fails the test.
//
// The test links the libnumtoolbox_threads.so the plug-ins load, so it sets
// the count they use.

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "accurate/psi.h"
#include "child_process.h"
#include "fast/util.h"
#include "mex_testing.h"
#include "parallel/thread_count.h"
#include "process_threads.h"

namespace {

std::string plugin_path(const std::string& name) {
  return std::string(MEX_DIR) + "/" + name + MEX_SUFFIX;
}

// The plug-ins a test loads, unloaded (their exit handlers first) when
// unload_all() is called, as a host does at its exit, or at the end.
struct Plugins {
  std::map<std::string, mexhost::Plugin> loaded;
  ~Plugins() { unload_all(); }
  const mexhost::Plugin& operator[](const std::string& name) {
    auto it = loaded.find(name);
    if (it == loaded.end())
      it = loaded.emplace(name, mexhost::load_plugin(plugin_path(name))).first;
    return it->second;
  }
  void unload_all() {
    for (auto& entry : loaded)
      mexhost::unload_plugin(entry.second);
    loaded.clear();
  }
};

// Arguments of both signs, enough for every thread to get chunks.
std::vector<double> arguments(std::size_t n) {
  std::vector<double> x(n);
  std::uint64_t state = 17;
  for (double& v : x) {
    state = state * 6364136223846793005u + 1442695040888963407u;
    v = 60 * (static_cast<double>(state >> 11) * 0x1p-53) - 30;
  }
  return x;
}
const std::vector<double> x = arguments(200000);

// A call of NAME on x (and x reversed for a two-argument command) against
// the library, bit for bit.
struct Command {
  const char* name;
  double (*unary)(double);
  double (*binary)(double, double);
};
// digamma and trigamma compute psi.h's polygamma of order 0 and 1.
double polygamma0(double v) {
  return polygamma(0, v);
}
double polygamma1(double v) {
  return polygamma(1, v);
}
const Command digamma_command{"digamma", polygamma0, nullptr};
const Command trigamma_command{"trigamma", polygamma1, nullptr};
const Command logsum_command{"logsum", nullptr, logSum};

bool same_as_library(Plugins& plugins, const Command& c) {
  mex_testing::Arrays args;
  std::vector<double> y(x.rbegin(), x.rend());
  std::vector<const mxArray*> in{args.row(x)};
  if (c.binary != nullptr) in.push_back(args.row(y));
  mexhost::Outcome outcome = mexhost::call(plugins[c.name], 1, in);
  EXPECT_TRUE(outcome.ok) << c.name << ": " << outcome.message;
  if (!outcome.ok) return false;
  std::vector<double> result = mex_testing::real_values(outcome.results[0]);
  mxDestroyArray(outcome.results[0]);
  int wrong = 0;
  for (std::size_t i = 0; i < x.size(); ++i) {
    double want = c.binary != nullptr ? c.binary(x[i], y[i]) : c.unary(x[i]);
    if (!mex_testing::same_bits(result[i], want) && wrong++ < 3)
      ADD_FAILURE() << c.name << " element " << i;
  }
  return wrong == 0;
}

// The child's calls: each command on each thread count.
void calls_on_every_count(Plugins& plugins, const std::vector<Command>& commands) {
  for (int threads : {1, 2, 3, 8, 15}) {
    SCOPED_TRACE(threads);
    numtoolbox_set_threads(threads);
    for (const Command& c : commands)
      same_as_library(plugins, c);
  }
}

// The child ends as a host does: every plug-in unloaded (its exit handler
// stops its pool), and then no thread left but the one the child began with.
bool ends_like_a_host(Plugins& plugins, const std::set<long>& at_start) {
  plugins.unload_all();
  std::set<long> left = threads_left_beyond(at_start);
  EXPECT_TRUE(left.empty()) << left.size() << " workers left after the unload";
  return true;
}

const std::chrono::seconds deadline(60);

class Fork : public ::testing::Test {
 protected:
  // The parent: digamma's pool started on 8 threads.
  void SetUp() override {
    numtoolbox_set_threads(8);
    ASSERT_TRUE(same_as_library(plugins, digamma_command));
    parent_threads = thread_ids();
  }
  // The parent's calls after the child: the same bits, on the workers it had.
  void TearDown() override {
    numtoolbox_set_threads(8);
    EXPECT_TRUE(same_as_library(plugins, digamma_command));
    EXPECT_TRUE(threads_left_beyond(parent_threads).empty()) << "the parent's pool started again";
    numtoolbox_set_threads(numtoolbox_default_threads());
  }
  Plugins plugins;
  std::set<long> parent_threads;
};

TEST_F(Fork, TheChildCallsTheStartedCommandAndOthers) {
  child_process::End end = child_process::run(
      [&] {
        const std::set<long> at_start = thread_ids();
        calls_on_every_count(plugins, {digamma_command, trigamma_command, logsum_command});
        return ends_like_a_host(plugins, at_start);
      },
      deadline);
  EXPECT_TRUE(end.clean()) << "the child " << end.describe();
}

TEST_F(Fork, TheChildsFirstCallIsAnotherCommands) {
  child_process::End end = child_process::run(
      [&] {
        const std::set<long> at_start = thread_ids();
        calls_on_every_count(plugins, {logsum_command});
        return ends_like_a_host(plugins, at_start);
      },
      deadline);
  EXPECT_TRUE(end.clean()) << "the child " << end.describe();
}

TEST_F(Fork, AChildThatCallsNothing) {
  child_process::End end =
      child_process::run([&] { return ends_like_a_host(plugins, thread_ids()); }, deadline);
  EXPECT_TRUE(end.clean()) << "the child " << end.describe();
}

TEST_F(Fork, AChildOfAChild) {
  child_process::End end = child_process::run(
      [&] {
        const std::set<long> at_start = thread_ids();
        calls_on_every_count(plugins, {digamma_command});
        child_process::End grandchild = child_process::run(
            [&] {
              const std::set<long> at_start = thread_ids();
              calls_on_every_count(plugins, {digamma_command, trigamma_command});
              return ends_like_a_host(plugins, at_start);
            },
            deadline);
        EXPECT_TRUE(grandchild.clean()) << "the grandchild " << grandchild.describe();
        return ends_like_a_host(plugins, at_start);
      },
      2 * deadline);
  EXPECT_TRUE(end.clean()) << "the child " << end.describe();
}

// A plug-in whose pool was started and which was then unloaded (clear all)
// leaves nothing that runs in a later child: its fork handler went with it.
TEST_F(Fork, APluginUnloadedBeforeTheFork) {
  {
    Plugins gone;
    EXPECT_TRUE(same_as_library(gone, {"tetragamma", tetragamma, nullptr}));
  }
  ASSERT_EQ(dlopen(plugin_path("tetragamma").c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr)
      << "tetragamma is still loaded";
  child_process::End end = child_process::run(
      [&] {
        const std::set<long> at_start = thread_ids();
        calls_on_every_count(plugins, {digamma_command});
        return ends_like_a_host(plugins, at_start);
      },
      deadline);
  EXPECT_TRUE(end.clean()) << "the child " << end.describe();
}

}  // namespace
