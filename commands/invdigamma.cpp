// invdigamma.cpp -- the command x = invdigamma(y): the x > 0 with psi(x) = y,
// element by element, by loggamma.h's invdigamma.
//
// y: real double or single, dense of any shape or sparse with every element
// stored; x has y's shape and class, sparse when y is sparse double. A single
// y is computed in double and each value rounded once.

#include "accurate/loggamma.h"
#include "gateway/gateway.h"
#include "mex.h"

extern "C" __attribute__((visibility("default"))) void mexFunction(int nlhs, mxArray* plhs[],
                                                                   int nrhs,
                                                                   const mxArray* prhs[]) {
  gateway::Call call("invdigamma", nlhs, plhs, nrhs, prhs);
  call.require_counts(1, 1, 1, "Usage: x = invdigamma(y)");
  gateway::Operand y = gateway::numeric_argument(call, 1, gateway::Classes::double_or_single);
  gateway::Output x = gateway::create_output(call, y.shape, gateway::single_result(y));
  gateway::for_each_element(y, x, invdigamma);
}
