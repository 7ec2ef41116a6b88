// polygamma.cpp -- the command y = polygamma(k, x): psi^(k)(x), the k-th
// derivative of digamma, to full double accuracy, by the library's
// polygamma (psi.h), element by element.
//
// k, x: real doubles or singles, dense of any shape or sparse with every
// element stored, broadcast as for k + x; y has the broadcast shape, sparse
// when both are sparse doubles, single when either is single (computed in
// double and rounded once). k must hold whole numbers from 0 to 2147483647, the orders the
// library takes.

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "accurate/psi.h"
#include "gateway/gateway.h"
#include "kernels/kernels.h"
#include "mex.h"

namespace {

// The largest order the library takes (a signed 32-bit integer).
constexpr double max_order = 2147483647.0;

bool is_order(double k) {
  return k >= 0 && k <= max_order && k == std::floor(k);
}

// The library's polygamma as an element function of two doubles; k has
// been tested to be an order.
double of_order(double k, double x) {
  return polygamma(static_cast<int32_t>(k), x);
}

}  // namespace

extern "C" __attribute__((visibility("default"))) void mexFunction(int nlhs, mxArray* plhs[],
                                                                   int nrhs,
                                                                   const mxArray* prhs[]) {
  gateway::Call call("polygamma", nlhs, plhs, nrhs, prhs);
  call.require_counts(2, 2, 1, "Usage: y = polygamma(k, x)");
  gateway::Operand k = gateway::numeric_argument(call, 1, gateway::Classes::double_or_single);
  gateway::Operand x = gateway::numeric_argument(call, 2, gateway::Classes::double_or_single);
  gateway::Shape shape = gateway::broadcast(call, k, x);
  for (std::size_t i = 0; i < k.shape.count; ++i)
    if (!is_order(k.at(i)))
      call.refuse("notOrder", "Input argument 1 must hold whole numbers from 0 to 2147483647.");
  gateway::Output y = gateway::create_output(call, shape, gateway::single_result(k, x));
  if (k.shape.count == 1) {
    // One order for every element, the common call: the one-argument loop
    // over x, without the broadcast's walk (the same values).
    // Orders 0, 1 and 2 take the array forms of kernels.h.
    int32_t order = static_cast<int32_t>(k.at(0));
    const gateway::ArrayForm forms[] = {kernels::polygamma0, kernels::polygamma1,
                                        kernels::polygamma2};
    if (order <= 2) {
      gateway::for_each_element(x, y, forms[order]);
      return;
    }
    gateway::for_each_element(x, y, [order](double v) { return polygamma(order, v); });
    return;
  }
  gateway::for_each_element(shape, k, x, y, of_order);
}
