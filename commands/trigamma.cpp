// trigamma.cpp -- the command y = trigamma(x): psi'(x), the derivative of digamma,
// element by element, to full double accuracy: psi.h's polygamma(1, x), not
// util's faster trigamma (which keeps its bits for the library's callers).
//
// x: real double or single, dense of any shape or sparse with every element
// stored; y has x's shape and class, sparse when x is sparse double. A single
// x is computed in double and each value rounded once.

#include "gateway/gateway.h"
#include "kernels/kernels.h"
#include "mex.h"

extern "C" __attribute__((visibility("default"))) void mexFunction(int nlhs, mxArray* plhs[],
                                                                   int nrhs,
                                                                   const mxArray* prhs[]) {
  gateway::Call call("trigamma", nlhs, plhs, nrhs, prhs);
  call.require_counts(1, 1, 1, "Usage: y = trigamma(x)");
  gateway::Operand x = gateway::numeric_argument(call, 1, gateway::Classes::double_or_single);
  gateway::Output y = gateway::create_output(call, x.shape, gateway::single_result(x));
  gateway::for_each_element(x, y, kernels::polygamma1);
}
