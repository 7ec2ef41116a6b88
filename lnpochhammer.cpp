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

#include "gateway.h"
#include "mex.h"
#include "util.h"

namespace {

// The largest count the library takes (a signed 32-bit integer).
constexpr double max_count = 2147483647.0;

bool is_count(double n) {
  return n >= 0 && n <= max_count && n == std::floor(n);
}

// One of the cached forms as an element function of two doubles; n has been
// tested to be a count.
template <double (*form)(double, int32_t)>
double of_count(double x, double n) {
  return form(x, static_cast<int32_t>(n));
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

  // Each form keeps its table between calls, so each runs in storage order
  // on this thread; the three tables are separate, so the order of the
  // three loops changes no value.
  using gateway::Kernel;
  double* p = gateway::create_result(call, shape, 1);
  gateway::for_each_element<Kernel::stateful>(shape, x, n, p, of_count<pochhammer>);
  if (nlhs >= 2) {
    double* dp = gateway::create_result(call, shape, 2);
    gateway::for_each_element<Kernel::stateful>(shape, x, n, dp, of_count<di_pochhammer>);
  }
  if (nlhs >= 3) {
    double* d2p = gateway::create_result(call, shape, 3);
    gateway::for_each_element<Kernel::stateful>(shape, x, n, d2p, of_count<tri_pochhammer>);
  }
}
