// mvgammaln.cpp -- the command y = mvgammaln(x, d): log Gamma_d(x), the log
// of the multivariate gamma function of dimension d, by loggamma.h's
// log_multigamma, element by element: for one d, through its array form
// (kernels.h), in vector lanes where the processor has them.
//
// x, d: real doubles or singles, dense of any shape or sparse with every
// element stored, broadcast as for x + d; y has the broadcast shape, sparse
// when both are sparse doubles, single when either is single (computed in
// double and rounded once). d is taken as the library takes it (a fractional
// d adds ceil(d) terms, d <= 0 none), except that it may not exceed
// 2147483647: the terms are counted in a signed 32-bit integer.

#include <cstddef>

#include "accurate/loggamma.h"
#include "gateway/gateway.h"
#include "kernels/kernels.h"
#include "mex.h"

namespace {

// The largest d whose terms log_multigamma can count.
constexpr double max_dimension = 2147483647.0;

}  // namespace

extern "C" __attribute__((visibility("default"))) void mexFunction(int nlhs, mxArray* plhs[],
                                                                   int nrhs,
                                                                   const mxArray* prhs[]) {
  gateway::Call call("mvgammaln", nlhs, plhs, nrhs, prhs);
  call.require_counts(2, 2, 1, "Usage: y = mvgammaln(x, d)");
  gateway::Operand x = gateway::numeric_argument(call, 1, gateway::Classes::double_or_single);
  gateway::Operand d = gateway::numeric_argument(call, 2, gateway::Classes::double_or_single);
  gateway::Shape shape = gateway::broadcast(call, x, d);
  for (std::size_t i = 0; i < d.shape.count; ++i)
    if (d.at(i) > max_dimension)
      call.refuse("dimensionTooLarge", "Input argument 2 must not exceed 2147483647.");
  gateway::Output y = gateway::create_output(call, shape, gateway::single_result(x, d));
  if (d.shape.count == 1) {
    const double dimension = d.at(0);
    gateway::for_each_element(
        x, y, gateway::array_form([dimension](const double* in, double* out, std::size_t n) {
          kernels::log_multigamma(in, dimension, out, n);
        }));
  } else {
    gateway::for_each_element(shape, x, d, y, log_multigamma);
  }
}
