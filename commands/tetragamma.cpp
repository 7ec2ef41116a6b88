// tetragamma.cpp -- the command x = tetragamma(n): psi''(n), element by
// element.
//
// A dense n of any shape gives a real double array of its shape. A sparse n
// is accepted only when every element is stored, and gives a sparse result
// with n's pattern. Only real parts are used: a complex n gives a real result.

#include <cstddef>

#include "gateway/gateway.h"
#include "kernels/kernels.h"
#include "mex.h"

extern "C" __attribute__((visibility("default"))) void mexFunction(int nlhs, mxArray* plhs[],
                                                                   int nrhs,
                                                                   const mxArray* prhs[]) {
  gateway::Call call("tetragamma", nlhs, plhs, nrhs, prhs);
  call.require_counts(1, 1, 1, "Usage: x = tetragamma(n)");
  const mxArray* n = call.argument(1);
  // The values are read as doubles and a sparse copy is written as doubles,
  // so any other class would be read or written past its end.
  if (!mxIsDouble(n)) call.refuse("notDouble", "Input argument 1 must be of type double.");

  // Octave 7.3's dimension-list leak (gateway.h): n is asked for no
  // dimension before its values are read (the conversion of a complex n)
  // and, when real and sparse, duplicated; the dense path asks only after
  // reading them.
  bool sparse = mxIsSparse(n);
  // Refused on the stored count before anything is read or copied, so that a
  // huge sparse n holding few entries is refused at once.
  if (sparse && !gateway::stores_every_element(n)) call.refuse("sparse", "Cannot handle sparse n.");

  const double* values = gateway::real_data(n);
  std::size_t count = mxGetNumberOfElements(n);
  double* result;
  if (sparse) {
    // The result keeps n's pattern but never its imaginary part: the new
    // values are the tetragamma of the real parts alone.
    mxArray* x = mxIsComplex(n) ? gateway::create_real_sparse(n) : mxDuplicateArray(n);
    call.set_result(1, x);
    result = gateway::result_data(x);
  } else {
    gateway::Shape shape = {mxGetNumberOfDimensions(n), mxGetDimensions(n), count, false};
    result = gateway::create_result(call, shape);
  }
  gateway::for_each_element(count, values, result, kernels::tetragamma);
}
