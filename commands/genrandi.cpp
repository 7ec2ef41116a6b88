// genrandi.cpp -- the command r = genrandi(imax, ...) / genrandi([imin imax],
// ...): integers uniform on 1..imax or imin..imax, exactly (Lemire's method
// with rejection, no modulo bias; variate/samplers.h), from the generator
// genstate seeds, sizes as randi reads them. The bounds are whole numbers
// of magnitude at most 2^53 with imin <= imax (imax >= 1 alone) and at most
// 2^53 values between them, so every draw is an exact double; they may be
// single (read exactly). With the class name 'single' last the draws are
// single, and, as MATLAB's randi asks, the bounds of magnitude at most 2^24
// (flintmax('single')), so every draw is an exact single.
//
// The draws come in blocks of the output, each from its own stream of the
// call's key (gateway/draws.h), so they are the same on any number of
// threads. Every refusal comes before the key is drawn: a refused call
// leaves the generator as it was.

#include <cmath>
#include <type_traits>

#include "gateway/draws.h"
#include "gateway/gateway.h"
#include "mex.h"
#include "variate/samplers.h"

namespace {

// The largest magnitude of a bound, and the most values a range may hold:
// 2^53, the last integer before doubles skip some.
const double kLargestBound = 0x1p53;
// The largest magnitude of a bound of single draws: 2^24, flintmax('single'),
// the last integer before singles skip some, so every draw is exact.
const double kLargestSingle = 0x1p24;

bool whole(double v) {
  return std::floor(v) == v && std::fabs(v) <= kLargestBound;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) void mexFunction(int nlhs, mxArray* plhs[],
                                                                   int nrhs,
                                                                   const mxArray* prhs[]) {
  gateway::Call call("genrandi", nlhs, plhs, nrhs, prhs);
  if (nrhs < 1 || nlhs > 1)
    call.refuse("usage",
                "Usage: r = genrandi(imax, ...) or genrandi([imin imax], ...), sizes as randi "
                "takes them");
  gateway::Operand bounds = gateway::numeric_argument(call, 1, gateway::Classes::double_or_single);
  const std::size_t nb = bounds.shape.count;
  const double imin = nb == 2 ? bounds.at(0) : 1;
  const double imax = nb >= 1 ? bounds.at(nb - 1) : 0;
  if ((nb != 1 && nb != 2) || !whole(imin) || !whole(imax) || !(imin <= imax))
    gateway::refuse_argument(call, 1, "badBounds",
                             "be imax or [imin imax]: whole numbers of magnitude at most 2^53, "
                             "imin <= imax (imax >= 1 alone).");
  // imax - imin is exact below 2^54 in magnitude, so is the test.
  if (imax - imin >= kLargestBound)
    call.refuse("rangeTooLarge", "The range imin..imax must hold at most 2^53 values.");
  const uint64_t range = static_cast<uint64_t>(imax - imin) + 1;
  bool single = false;
  gateway::Shape shape = gateway::size_arguments(call, 2, &single);
  if (single && (std::fabs(imin) > kLargestSingle || std::fabs(imax) > kLargestSingle))
    call.refuse("tooLargeForSingle",
                "With 'single', imin and imax must be of magnitude at most 2^24 "
                "(flintmax('single')).");
  gateway::Output r = gateway::create_output(call, shape, single);
  const uint64_t key = gateway::take_key();
  auto fill = [&](auto* values) {
    using Out = std::remove_pointer_t<decltype(values)>;
    gateway::for_blocks(
        shape.count, gateway::kElementsPerBlock, key,
        [&](samplers::Stream& st, std::size_t begin, std::size_t end) {
          for (std::size_t i = begin; i < end; ++i)
            values[i] = static_cast<Out>(imin + static_cast<double>(samplers::bounded(st, range)));
        });
  };
  if (single)
    fill(static_cast<float*>(r.data));
  else
    fill(static_cast<double*>(r.data));
}
