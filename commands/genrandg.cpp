// genrandg.cpp -- the command [g, logg] = genrandg(a, ...): gamma draws of
// shape a and scale 1 (Marsaglia and Tsang, the boost for a < 1 taken in
// logs; variate/samplers.h) from the generator genstate seeds, as randg
// reads its arguments: a alone gives draws of a's size, one for each
// element; a scalar a with sizes (as randn reads them) fills that size; an
// array a with sizes must have that size. logg, when asked for, holds the
// logs of the draws, finite for every a > 0 even where g underflows to 0.
// An element of a that is not positive and finite gives NaN in both. a may
// be single (read exactly as doubles); the results are double, or with the
// class name 'single' last each draw and each log rounded once to single,
// as randg's.
//
// The draws come in blocks of the output, each from its own stream of the
// call's key (gateway/draws.h), so they are the same on any number of
// threads. Every refusal comes before the key is drawn: a refused call
// leaves the generator as it was.

#include <type_traits>

#include "gateway/draws.h"
#include "gateway/gateway.h"
#include "mex.h"
#include "variate/samplers.h"

extern "C" __attribute__((visibility("default"))) void mexFunction(int nlhs, mxArray* plhs[],
                                                                   int nrhs,
                                                                   const mxArray* prhs[]) {
  gateway::Call call("genrandg", nlhs, plhs, nrhs, prhs);
  if (nrhs < 1 || nlhs > 2)
    call.refuse("usage",
                "Usage: [g, logg] = genrandg(a), genrandg(a, n), genrandg(a, m, n, ...) or "
                "genrandg(a, [m n ...])");
  gateway::Parameter a = gateway::parameter_and_sizes(call);
  const std::size_t element = a.single ? sizeof(float) : sizeof(double);
  gateway::require_memory(call, gateway::result_bytes(a.shape, nlhs == 2 ? 2 : 1, element));
  gateway::Output g = gateway::create_output(call, a.shape, a.single);
  gateway::Output logg = {nullptr, a.single};
  if (nlhs == 2) logg = gateway::create_output(call, a.shape, a.single, 2);
  const uint64_t key = gateway::take_key();
  const bool scalar = a.p.shape.count == 1;
  gateway::with_classes(a.p, g, [&](const auto* p, auto* draws) {
    using Out = std::remove_pointer_t<decltype(draws)>;
    Out* logs = static_cast<Out*>(logg.data);
    gateway::for_blocks(
        a.shape.count, gateway::kElementsPerBlock, key,
        [&](samplers::Stream& st, std::size_t begin, std::size_t end) {
          samplers::Normal normal;
          for (std::size_t i = begin; i < end; ++i) {
            double log_draw;
            draws[i] = static_cast<Out>(samplers::gamma(
                st, normal, gateway::widened(p + (scalar ? 0 : i)), logs ? &log_draw : nullptr));
            if (logs) logs[i] = static_cast<Out>(log_draw);
          }
        });
  });
}
