// genrande.cpp -- the command x = genrande(n) / genrande(m, n, ...) /
// genrande([m n ...]): standard exponential draws (the ziggurat;
// variate/samplers.h) from the generator genstate seeds, sizes as rande
// reads them, double or (the class name 'single' last) each draw rounded
// once to single. The draws come in blocks of the output, each from its own
// stream of the call's key (gateway/draws.h), so they are the same on any
// number of threads. Every refusal comes before the key is drawn: a refused
// call leaves the generator as it was.

#include "gateway/draws.h"
#include "gateway/gateway.h"
#include "mex.h"
#include "variate/samplers.h"

extern "C" __attribute__((visibility("default"))) void mexFunction(int nlhs, mxArray* plhs[],
                                                                   int nrhs,
                                                                   const mxArray* prhs[]) {
  gateway::Call call("genrande", nlhs, plhs, nrhs, prhs);
  if (nlhs > 1)
    call.refuse("usage", "Usage: x = genrande(n), genrande(m, n, ...) or genrande([m n ...])");
  bool single = false;
  gateway::Shape shape = gateway::size_arguments(call, 1, &single);
  gateway::Output x = gateway::create_output(call, shape, single);
  const uint64_t key = gateway::take_key();
  gateway::for_blocks(shape.count, gateway::kElementsPerBlock, key,
                      [&](samplers::Stream& st, std::size_t begin, std::size_t end) {
                        for (std::size_t i = begin; i < end; ++i)
                          gateway::store(x, i, samplers::exponential(st));
                      });
}
