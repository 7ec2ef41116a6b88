// genrand.cpp -- the command u = genrand(n) / genrand(m, n, ...) /
// genrand([m n ...]), each optionally with the class name 'double' or
// 'single' last: an array of that size and class filled, in storage order,
// with draws of the variate library's Uniform, on (0, 1) (a single one
// through UniformSingle, on (0, 1) too).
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
  bool single = false;
  gateway::Shape shape = gateway::size_arguments(call, 1, &single);
  gateway::Output u = gateway::create_output(call, shape, single);
  // One sequence of draws, in storage order on this thread: never the
  // parallel element loop. A single draw is the double draw's top 23 bits
  // (UniformSingle), one draw per element either way.
  if (single) {
    float* v = static_cast<float*>(u.data);
    for (std::size_t i = 0; i < shape.count; ++i)
      v[i] = UniformSingle(Uniform());
    return;
  }
  double* v = static_cast<double*>(u.data);
  for (std::size_t i = 0; i < shape.count; ++i)
    v[i] = Uniform();
}
