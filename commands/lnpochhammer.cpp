// lnpochhammer.cpp -- the command [p, dp, d2p] = lnpochhammer(x, n): the log
// rising factorial log (x)_n = log x(x+1)...(x+n-1) and its first and second
// derivatives in x, by loggamma.h's log_rising, log_rising_d1 and
// log_rising_d2, element by element.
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
#include "mex.h"

namespace {

// The largest count the library takes (a signed 32-bit integer).
constexpr double max_count = 2147483647.0;

bool is_count(double n) {
  return n >= 0 && n <= max_count && n == std::floor(n);
}

// The library's form of a count held as a double (is_count holds).
template <double (*form)(double, int32_t)>
double of_count(double x, double n) {
  return form(x, static_cast<int32_t>(n));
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
  gateway::require_memory(call, gateway::result_bytes(shape, nlhs > 1 ? nlhs : 1,
                                                      single ? sizeof(float) : sizeof(double)));

  gateway::Output p = gateway::create_output(call, shape, single, 1);
  gateway::for_each_element(shape, x, n, p, of_count<log_rising>);
  if (nlhs >= 2) {
    gateway::Output dp = gateway::create_output(call, shape, single, 2);
    gateway::for_each_element(shape, x, n, dp, of_count<log_rising_d1>);
  }
  if (nlhs >= 3) {
    gateway::Output d2p = gateway::create_output(call, shape, single, 3);
    gateway::for_each_element(shape, x, n, d2p, of_count<log_rising_d2>);
  }
}
