// genrandp.cpp -- the command k = genrandp(lambda, ...): Poisson draws of
// mean lambda (inversion below 10, Hormann's PTRS from 10, a cost that does
// not grow with lambda; variate/samplers.h) from the generator genstate
// seeds, as randp reads its arguments: lambda alone gives draws of its size,
// one for each element; a scalar lambda with sizes (as randn reads them)
// fills that size; an array lambda with sizes must have that size. An
// element of lambda that is negative, infinite or NaN gives NaN. lambda may
// be single (read exactly as doubles); the result is double, or with the
// class name 'single' last each draw rounded once to single, as randp's.
//
// The draws come in blocks of the output, each from its own stream of the
// call's key (gateway/draws.h), so they are the same on any number of
// threads. Every refusal comes before the key is drawn: a refused call
// leaves the generator as it was.

#include "gateway/draws.h"
#include "gateway/gateway.h"
#include "mex.h"
#include "variate/samplers.h"

extern "C" __attribute__((visibility("default"))) void mexFunction(int nlhs, mxArray* plhs[],
                                                                   int nrhs,
                                                                   const mxArray* prhs[]) {
  gateway::Call call("genrandp", nlhs, plhs, nrhs, prhs);
  if (nrhs < 1 || nlhs > 1)
    call.refuse("usage",
                "Usage: k = genrandp(lambda), genrandp(lambda, n), genrandp(lambda, m, n, ...) or "
                "genrandp(lambda, [m n ...])");
  gateway::Parameter lambda = gateway::parameter_and_sizes(call);
  gateway::Output k = gateway::create_output(call, lambda.shape, lambda.single);
  const uint64_t key = gateway::take_key();
  gateway::draw_elements<samplers::Poisson>(lambda.shape.count, lambda.p, key, k);
}
