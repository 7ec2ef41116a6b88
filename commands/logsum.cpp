// logsum.cpp -- the command y = logsum(a, b): log(exp(a) + exp(b)) without
// overflow or underflow, by the library's logSum, element by element.
//
// a, b: real doubles, dense of any shape or sparse with every element
// stored, broadcast as for a + b; y has the broadcast shape, sparse when both
// are.

#include "fast/util.h"
#include "gateway/gateway.h"
#include "mex.h"

extern "C" __attribute__((visibility("default"))) void mexFunction(int nlhs, mxArray* plhs[],
                                                                   int nrhs,
                                                                   const mxArray* prhs[]) {
  gateway::Call call("logsum", nlhs, plhs, nrhs, prhs);
  call.require_counts(2, 2, 1, "Usage: y = logsum(a, b)");
  gateway::Operand a = gateway::numeric_argument(call, 1);
  gateway::Operand b = gateway::numeric_argument(call, 2);
  gateway::Shape shape = gateway::broadcast(call, a, b);
  double* y = gateway::create_result(call, shape);
  gateway::for_each_element(shape, a, b, y, logSum);
}
