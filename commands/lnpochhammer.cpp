// lnpochhammer.cpp -- the command [p, dp, d2p] = lnpochhammer(x, n): the log
// rising factorial log (x)_n = log x(x+1)...(x+n-1) and its first and second
// derivatives in x, by loggamma.h's log_rising_all (the values of
// log_rising, log_rising_d1 and log_rising_d2), the results asked for in one
// pass: for one n over every x the kernels' array form, otherwise element
// by element over the broadcast.
//
// x, n: real doubles or singles, dense of any shape or sparse with every
// element stored, broadcast as for x + n; each result has the broadcast
// shape, sparse when both are sparse doubles, single when either is single
// (computed in double and rounded once). n must hold whole numbers from 0 to
// 2147483647, the counts the library takes. Only the results asked for are
// computed.

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "accurate/loggamma.h"
#include "gateway/gateway.h"
#include "kernels/kernels.h"
#include "mex.h"

namespace {

// The largest count the library takes (a signed 32-bit integer).
constexpr double max_count = 2147483647.0;

bool is_count(double n) {
  return n >= 0 && n <= max_count && n == std::floor(n);
}

}  // namespace

extern "C" __attribute__((visibility("default"))) void mexFunction(int nlhs, mxArray* plhs[],
                                                                   int nrhs,
                                                                   const mxArray* prhs[]) {
  gateway::Call call("lnpochhammer", nlhs, plhs, nrhs, prhs);
  call.require_counts(2, 2, 3, "Usage: [p, dp, d2p] = lnpochhammer(x, n)");
  gateway::Operand x = gateway::numeric_argument(call, 1, gateway::Classes::double_or_single);
  gateway::Operand n = gateway::numeric_argument(call, 2, gateway::Classes::double_or_single);
  gateway::Shape shape = gateway::broadcast(call, x, n);
  for (std::size_t i = 0; i < n.shape.count; ++i)
    if (!is_count(n.at(i)))
      call.refuse("notCount", "Input argument 2 must hold whole numbers from 0 to 2147483647.");

  // The results asked for together, before anything is sized by the
  // broadcast.
  const bool single = gateway::single_result(x, n);
  const int results = nlhs > 1 ? nlhs : 1;
  gateway::require_memory(
      call, gateway::result_bytes(shape, results, single ? sizeof(float) : sizeof(double)));

  gateway::Output outs[gateway::max_results];
  for (int j = 0; j < results; ++j)
    outs[j] = gateway::create_output(call, shape, single, j + 1);
  if (n.shape.count == 1) {
    // One count for every x: the kernels' array form.
    const int32_t count = static_cast<int32_t>(n.at(0));
    gateway::for_each_element(
        x, outs, results,
        gateway::results_form([count](const double* in, double* const* to, std::size_t m) {
          kernels::log_rising(in, count, to[0], to[1], to[2], m);
        }));
  } else {
    gateway::for_each_element(
        shape, x, n, outs, results, [results](double xv, double nv, double* values) {
          log_rising_all(xv, static_cast<int32_t>(nv), values, results > 1 ? values + 1 : nullptr,
                         results > 2 ? values + 2 : nullptr);
        });
  }
}
