// sampling_testing.h -- what the sampling commands' tests share: the block
// scheme written again from its definition (so a command's draws can be
// compared bit for bit with the samplers of variate/samplers.h), the
// comparison of thread counts and repeated seeds, and refusals that must
// leave the generator as it was (among them requests just past the
// computer's memory).
//
// The tests link the libvariate.so the plug-ins load, so SetSeed here seeds
// the commands' generator.
#ifndef TESTS_SAMPLING_TESTING_H
#define TESTS_SAMPLING_TESTING_H

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "mex_testing.h"
#include "parallel/thread_count.h"
#include "variate/samplers.h"
#include "variate/variate.h"

namespace sampling_testing {

using mex_testing::Call;

// The commands' elements per block (gateway/draws.h).
constexpr std::size_t kElementsPerBlock = 4096;

// The key a call takes after SetSeed(seed): two uniforms of the generator.
inline uint64_t key_after(int32_t a, int32_t b, int32_t c) {
  SetSeed(a, b, c);
  const double u1 = Uniform();
  const double u2 = Uniform();
  return samplers::key_from_uniforms(u1, u2);
}

// count units in blocks of `per_block`, unit i from body(stream, i) with
// the stream of its block: the scheme the commands follow.
template <class Body>
void by_blocks(std::size_t count, std::size_t per_block, uint64_t key, Body body) {
  for (std::size_t b = 0; b * per_block < count; ++b) {
    samplers::Stream st(key, b);
    samplers::Normal normal;
    for (std::size_t i = b * per_block; i < count && i < (b + 1) * per_block; ++i)
      body(st, normal, i);
  }
}

inline bool same_bits(const std::vector<double>& a, const std::vector<double>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (!mex_testing::same_bits(a[i], b[i])) return false;
  return true;
}

// The call's results (every slot asked for) on 1 thread and on `many`, after
// the same seed, give the same bits, and leave the generator at the same
// point; and a second call after the seed again gives them once more.
inline void same_on_any_threads(const std::string& command, int nlhs,
                                const std::vector<const mxArray*>& args, int many = 8) {
  std::vector<std::vector<double>> first;
  double after_first = 0;
  for (int threads : {1, many, many}) {
    SCOPED_TRACE(testing::Message() << threads << " threads");
    numtoolbox_set_threads(threads);
    SetSeed(3, 1, 4);
    Call call(command, nlhs, args);
    ASSERT_TRUE(call.ok()) << call.message();
    std::vector<std::vector<double>> got;
    for (int k = 0; k < (nlhs > 1 ? nlhs : 1); ++k)
      got.push_back(mex_testing::real_values(call.outcome.results.at(k)));
    const double after = Uniform();
    if (first.empty()) {
      first = got;
      after_first = after;
      continue;
    }
    for (std::size_t k = 0; k < got.size(); ++k)
      EXPECT_TRUE(same_bits(got[k], first[k])) << "result " << k + 1;
    EXPECT_EQ(after, after_first) << "the generator after the call";
  }
  numtoolbox_set_threads(numtoolbox_default_threads());
}

// The sizes rand reads, after the arguments `before` (the parameter of
// genrandg, genrandp and genrandi): each row's dimensions, and a result of
// real dense doubles.
inline void sizes_as_rand(const std::string& command, mex_testing::Arrays& a,
                          const std::vector<const mxArray*>& before) {
  const struct {
    const char* reason;
    std::vector<const mxArray*> args;
    std::vector<mwSize> dims;
  } cases[] = {
      {"no size: one draw", {}, {1, 1}},
      {"n: n by n", {a.scalar(3)}, {3, 3}},
      {"0: 0x0", {a.scalar(0)}, {0, 0}},
      {"m, n, p", {a.scalar(2), a.scalar(3), a.scalar(4)}, {2, 3, 4}},
      {"trailing 1 dropped", {a.scalar(2), a.scalar(3), a.scalar(1)}, {2, 3}},
      {"zero beside a huge extent", {a.scalar(0), a.scalar(1e8)}, {0, 100000000}},
      {"row of sizes", {a.row({2, 3, 4})}, {2, 3, 4}},
      {"[]: 0x0", {a.dense({0, 0}, {})}, {0, 0}},
      {"sparse sizes, all stored", {a.sparse(1, 2, {{0, 0, 2.0}, {0, 1, 3.0}})}, {2, 3}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reason);
    std::vector<const mxArray*> args = before;
    args.insert(args.end(), c.args.begin(), c.args.end());
    Call call(command, 1, args);
    ASSERT_TRUE(call.ok()) << call.message();
    EXPECT_TRUE(mxIsDouble(call.result()) && !mxIsComplex(call.result()) &&
                !mxIsSparse(call.result()));
    EXPECT_EQ(mex_testing::dimensions(call.result()), c.dims);
  }
}

// The refusals of the size arguments from argument `first` on, after the
// arguments `before`.
inline std::vector<std::pair<std::vector<const mxArray*>, std::string>> bad_sizes(
    mex_testing::Arrays& a, const std::vector<const mxArray*>& before) {
  const int first = static_cast<int>(before.size()) + 1;
  auto arg = [&](std::vector<const mxArray*> sizes) {
    std::vector<const mxArray*> args = before;
    args.insert(args.end(), sizes.begin(), sizes.end());
    return args;
  };
  auto at = [&](int k, const char* what) {
    return "Input argument " + std::to_string(k) + " must " + what;
  };
  return {
      {arg({a.scalar(-1)}), at(first, "hold sizes: whole numbers from 0.")},
      {arg({a.scalar(2.5)}), at(first, "hold sizes: whole numbers from 0.")},
      {arg({a.scalar(2), a.scalar(std::nan(""))}),
       at(first + 1, "hold sizes: whole numbers from 0.")},
      {arg({a.dense({2, 2}, {1, 2, 3, 4})}), at(first, "be a scalar or a vector.")},
      {arg({a.scalar(2), a.row({1, 2})}), at(first + 1, "be a scalar.")},
      {arg({a.numeric(mxSINGLE_CLASS, {1, 1})}), at(first, "be of type double.")},
      {arg({a.dense({1, 1}, {2}, {1})}), at(first, "be real.")},
      {arg({a.scalar(1e10), a.scalar(1e10)}), "The requested array is too large."},
  };
}

// The refusals of a class name last, after the arguments `before` (the
// parameter and a size): another class, and 'Single' (the case matters).
inline std::vector<std::pair<std::vector<const mxArray*>, std::string>> bad_class_names(
    mex_testing::Arrays& a, const std::vector<const mxArray*>& before) {
  const std::string message = "The class name must be 'double' or 'single'.";
  std::vector<std::pair<std::vector<const mxArray*>, std::string>> cases;
  for (const char* name : {"int8", "Single"}) {
    std::vector<const mxArray*> args = before;
    args.push_back(a.keep(mxCreateString(name)));
    cases.push_back({args, message});
  }
  return cases;
}

// A refused call: its message, the identifier the command table gives it,
// and the generator untouched.
struct Refused {
  std::string reason;  // owned: a case may be made from a temporary's text
  int nlhs;
  std::vector<const mxArray*> args;
  std::string message;
};

inline void refuses(const std::string& command, const std::vector<Refused>& cases) {
  for (const Refused& c : cases) {
    SCOPED_TRACE(c.reason);
    SetSeed(5, 6, 7);
    const double first = Uniform();
    SetSeed(5, 6, 7);
    Call call(command, c.nlhs, c.args);
    ASSERT_FALSE(call.ok());
    EXPECT_EQ(call.message(), c.message);
    EXPECT_EQ(call.identifier(), mex_testing::table_identifier(command, c.message));
    EXPECT_FALSE(call.identifier().empty());
    EXPECT_EQ(Uniform(), first) << "a refused call drew from the generator";
  }
}

const char out_of_memory[] =
    "Out of memory: the result is larger than the memory and swap space of this computer.";

// The computer's memory and swap space together, at most PTRDIFF_MAX: what
// the commands let a call's result and scratch take before they refuse it
// as out of memory. Read from /proc/meminfo (kB), apart from the commands'
// own reading of the kernel's counts.
inline std::size_t computer_memory() {
  unsigned long long kilobytes = 0;
  if (std::FILE* f = std::fopen("/proc/meminfo", "r")) {
    char line[256];
    unsigned long long v;
    while (std::fgets(line, sizeof line, f))
      if (std::sscanf(line, "MemTotal: %llu kB", &v) == 1 ||
          std::sscanf(line, "SwapTotal: %llu kB", &v) == 1)
        kilobytes += v;
    std::fclose(f);
  }
  const unsigned long long most = PTRDIFF_MAX;
  return static_cast<std::size_t>(kilobytes != 0 && kilobytes < most / 1024 ? kilobytes * 1024
                                                                            : most);
}

// While it lives, the process's address space is held to a little more
// than it maps now, so that a request past the computer's memory that a
// command wrongly lets through fails to allocate (and is reported as the
// host's own refusal) rather than filling the memory of the computer.
class AddressSpaceCap {
 public:
  AddressSpaceCap() {
    unsigned long long pages = 0;
    if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
      if (std::fscanf(f, "%llu", &pages) != 1) pages = 0;
      std::fclose(f);
    }
    held_ = pages != 0 && getrlimit(RLIMIT_AS, &before_) == 0;
    if (!held_) return;
    const unsigned long long margin = 512ull << 20;
    rlimit cap = before_;
    const unsigned long long want =
        pages * static_cast<unsigned long long>(sysconf(_SC_PAGESIZE)) + margin;
    if (before_.rlim_cur == RLIM_INFINITY || want < before_.rlim_cur)
      cap.rlim_cur = static_cast<rlim_t>(want);
    held_ = setrlimit(RLIMIT_AS, &cap) == 0;
  }
  ~AddressSpaceCap() {
    if (held_) setrlimit(RLIMIT_AS, &before_);
  }
  AddressSpaceCap(const AddressSpaceCap&) = delete;
  AddressSpaceCap& operator=(const AddressSpaceCap&) = delete;

 private:
  rlimit before_{};
  bool held_ = false;
};

// `cases` refused as out of memory under an AddressSpaceCap, the generator
// as it was.
inline void refuses_past_memory(const std::string& command, std::vector<Refused> cases) {
  for (Refused& c : cases)
    c.message = out_of_memory;
  AddressSpaceCap cap;
  refuses(command, cases);
}

}  // namespace sampling_testing

#endif  // TESTS_SAMPLING_TESTING_H
