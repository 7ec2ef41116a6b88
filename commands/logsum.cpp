// logsum.cpp -- the command y = logsum(a, b): log(exp(a) + exp(b)) without
// overflow or underflow, by the library's logSum, element by element.
//
// a, b: real doubles or singles, dense of any shape or sparse with every
// element stored, broadcast as for a + b; y has the broadcast shape, sparse
// when both are sparse doubles, single when either is single (computed in
// double and rounded once).

#include "fast/util.h"
#include "gateway/gateway.h"
#include "mex.h"

extern "C" __attribute__((visibility("default"))) void mexFunction(int nlhs, mxArray* plhs[],
                                                                   int nrhs,
                                                                   const mxArray* prhs[]) {
  gateway::Call call("logsum", nlhs, plhs, nrhs, prhs);
  call.require_counts(2, 2, 1, "Usage: y = logsum(a, b)");
  gateway::Operand a = gateway::numeric_argument(call, 1, gateway::Classes::double_or_single);
  gateway::Operand b = gateway::numeric_argument(call, 2, gateway::Classes::double_or_single);
  gateway::Shape shape = gateway::broadcast(call, a, b);
  gateway::Output y = gateway::create_output(call, shape, gateway::single_result(a, b));
  gateway::for_each_element(shape, a, b, y, logSum);
}
