// genrand.cpp -- the command u = genrand(n) / genrand(m, n, ...) /
// genrand([m n ...]), each optionally with the class name 'double' last: an
// array of that size filled, in storage order, with draws of the variate
// library's Uniform, on (0, 1).
//
// Sizes are read as rand reads them (gateway::size_arguments): no argument
// gives one draw, one scalar n an n-by-n array, one vector its elements as
// the dimensions ([] gives 0x0), several scalars one dimension each. The
// generator is the one genstate seeds: both plug-ins load the same
// libvariate.so from their folder, so after genstate(s) the draws are the
// same in every host and build. The draws are made on the calling thread,
// one after the other: the generator's state is not locked. Every refusal
// comes before the first draw, so a refused call leaves the generator as it
// was.

#include <cstddef>

#include "gateway/gateway.h"
#include "mex.h"
#include "variate/variate.h"

extern "C" __attribute__((visibility("default"))) void mexFunction(int nlhs, mxArray* plhs[],
                                                                   int nrhs,
                                                                   const mxArray* prhs[]) {
  gateway::Call call("genrand", nlhs, plhs, nrhs, prhs);
  // Any number of sizes; one result at most.
  if (nlhs > 1)
    call.refuse("usage", "Usage: u = genrand(n), genrand(m, n, ...) or genrand([m n ...])");
  gateway::Shape shape = gateway::size_arguments(call, 1);
  double* u = gateway::create_result(call, shape);
  // One sequence of draws, in storage order on this thread: never the
  // parallel element loop.
  for (std::size_t i = 0; i < shape.count; ++i)
    u[i] = Uniform();
}
