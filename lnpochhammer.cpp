// lnpochhammer.cpp -- the command [p, dp, d2p] = lnpochhammer(x, n): the log
// rising factorial log (x)_n = log x(x+1)...(x+n-1) and its first and second
// derivatives in x, by the library's cached forms pochhammer, di_pochhammer
// and tri_pochhammer, element by element.
//
// x, n: real doubles, dense of any shape or sparse with every element
// stored, broadcast as for x + n; each result has the broadcast shape,
// sparse when both are. n must hold whole numbers from 0 to 2147483647, the
// counts the library takes. Only the results asked for are computed.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <thread>

#include "gateway.h"
#include "loop.h"
#include "mex.h"
#include "thread_count.h"
#include "util.h"

namespace {

// The largest count the library takes (a signed 32-bit integer).
constexpr double max_count = 2147483647.0;

bool is_count(double n) {
  return n >= 0 && n <= max_count && n == std::floor(n);
}

// Below this many elements, or on one thread, the forms run in one pass.
constexpr std::size_t min_parallel = 4096;

// The elements of the broadcast at which the cached tables start again
// (util.h): a count the tables hold whose x is not == the x of the element
// before it with such a count. From each such element on, a form's values
// depend on nothing before it, so the runs between them may go to different
// threads; the first run's values can depend on the calls before this one,
// so it stays on the calling thread. One bit per element, in host memory,
// set on the calling thread before the loop.
class Runs {
 public:
  Runs(const gateway::Broadcast& walk, const double* x, const double* n, std::size_t count)
      : count_(count), last_(count) {
    bits_ = static_cast<std::uint64_t*>(mxCalloc(count / 64 + 1, sizeof(std::uint64_t)));
    bool seen = false;
    double previous = 0;
    walk.walk([&](std::size_t i, std::size_t ix, std::size_t in) {
      if (!(n[in] >= 1 && n[in] <= UTIL_POCHHAMMER_TABLE_COUNTS)) return;
      if (seen && x[ix] != previous) {
        bits_[i / 64] |= std::uint64_t{1} << (i % 64);
        last_ = i;
      }
      seen = true;
      previous = x[ix];
    });
    touches_ = seen;
  }

  // Whether any element has a count the tables hold: if none does, the
  // forms never touch their tables, and every element is on its own.
  bool touches() const { return touches_; }

  // The first element at or after i that starts a run, or the count.
  std::size_t next(std::size_t i) const {
    while (i < count_) {
      std::uint64_t word = bits_[i / 64] >> (i % 64);
      if (word != 0) return i + static_cast<std::size_t>(__builtin_ctzll(word));
      i = (i / 64 + 1) * 64;
    }
    return count_;
  }

  // The start of the last run, or the count when the first run is the only one.
  std::size_t last() const { return last_; }

 private:
  std::size_t count_;
  std::size_t last_;
  bool touches_ = false;
  std::uint64_t* bits_;
};

// out = form(x, n) over the broadcast, with the bits of one pass in storage
// order on the calling thread. Each range of the loop takes the runs that
// start in it; each range but the first (the calling thread's, which holds
// the first run) starts its thread's table again with a call at NaN, as the
// run's first element would. The calling thread's table is then left as
// that pass leaves it: if another thread took the last run, or the calling
// thread took a range after it, the last run is walked once more here. When
// no count touches the tables, the elements go anywhere and no table is
// started again.
template <double (*form)(double, int32_t)>
void cached_form(const gateway::Shape& shape, const gateway::Operand& x, const gateway::Operand& n,
                 const Runs* runs, double* out) {
  gateway::Broadcast walk(shape, x.shape, n.shape);
  auto element = [&](std::size_t i, std::size_t ix, std::size_t in) {
    out[i] = form(x.values[ix], static_cast<int32_t>(n.values[in]));
  };
  if (runs == nullptr) {
    walk.walk(element);
    return;
  }
  if (!runs->touches()) {
    parallel::for_elements(shape.count, [&](std::size_t begin, std::size_t end) {
      walk.walk_range(begin, end, element);
    });
    return;
  }
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const std::thread::id caller = std::this_thread::get_id();
  bool caller_ends_in_last_run = false;  // written on the calling thread alone
  parallel::for_elements(shape.count, [&](std::size_t begin, std::size_t end) {
    std::size_t from = begin == 0 ? 0 : runs->next(begin);
    std::size_t to = runs->next(end);
    if (from >= to) return;
    if (begin != 0) form(nan, 1);
    walk.walk_range(from, to, element);
    if (std::this_thread::get_id() == caller) caller_ends_in_last_run = to == shape.count;
  });
  if (runs->last() < shape.count && !caller_ends_in_last_run) {
    form(nan, 1);
    walk.walk_range(runs->last(), shape.count, element);
  }
}

}  // namespace

extern "C" __attribute__((visibility("default"))) void mexFunction(int nlhs, mxArray* plhs[],
                                                                   int nrhs,
                                                                   const mxArray* prhs[]) {
  gateway::Call call("lnpochhammer", nlhs, plhs, nrhs, prhs);
  call.require_counts(2, 2, 3, "Usage: [p, dp, d2p] = lnpochhammer(x, n)");
  gateway::Operand x = gateway::numeric_argument(call, 1);
  gateway::Operand n = gateway::numeric_argument(call, 2);
  gateway::Shape shape = gateway::broadcast(call, x, n);
  for (std::size_t i = 0; i < n.shape.count; ++i)
    if (!is_count(n.values[i]))
      call.refuse("notCount", "Input argument 2 must hold whole numbers from 0 to 2147483647.");

  // The results asked for together (the run marks below are a bit per
  // element beside them), before anything is sized by the broadcast.
  gateway::require_memory(call, gateway::result_bytes(shape, nlhs > 1 ? nlhs : 1));

  // Each form keeps its table between calls, so each gives the values of one
  // pass in storage order (cached_form); the three tables are separate and
  // start again at the same elements, so the order of the three loops
  // changes no value.
  std::optional<Runs> split;
  if (shape.count >= min_parallel && numtoolbox_get_threads() > 1) {
    gateway::Broadcast walk(shape, x.shape, n.shape);
    if (walk.dimensions() <= gateway::Broadcast::max_range_dims)
      split.emplace(walk, x.values, n.values, shape.count);
  }
  const Runs* runs = split ? &*split : nullptr;
  double* p = gateway::create_result(call, shape, 1);
  cached_form<pochhammer>(shape, x, n, runs, p);
  if (nlhs >= 2) {
    double* dp = gateway::create_result(call, shape, 2);
    cached_form<di_pochhammer>(shape, x, n, runs, dp);
  }
  if (nlhs >= 3) {
    double* d2p = gateway::create_result(call, shape, 3);
    cached_form<tri_pochhammer>(shape, x, n, runs, d2p);
  }
}
