// tetragamma.cpp -- the command x = tetragamma(n): psi''(n), element by
// element.
//
// A dense n of any shape gives a real double array of its shape. A sparse n
// is accepted only when every element is stored, and gives a sparse result
// with n's pattern. Only real parts are used: a complex n gives a real result.

#include <cstddef>

#include "gateway.h"
#include "mex.h"
#include "util.h"

extern "C" __attribute__((visibility("default"))) void mexFunction(int nlhs, mxArray* plhs[],
                                                                   int nrhs,
                                                                   const mxArray* prhs[]) {
  gateway::Call call("tetragamma", nlhs, plhs, nrhs, prhs);
  call.require_counts(1, 1, 1, "Usage: x = tetragamma(n)");
  const mxArray* n = call.argument(1);
  // The values are read as doubles and a sparse copy is written as doubles,
  // so any other class would be read or written past its end.
  if (!mxIsDouble(n)) call.refuse("notDouble", "Input argument 1 must be of type double.");

  const double* values;
  std::size_t count;
  double* result;
  if (mxIsSparse(n)) {
    // Tested before anything is copied, so a refused n costs no copy.
    if (!gateway::stores_every_element(n)) call.refuse("sparse", "Cannot handle sparse n.");
    // The result keeps n's pattern but never its imaginary part: the new
    // values are the tetragamma of the real parts alone.
    mxArray* x = mxIsComplex(n) ? gateway::create_real_sparse(n) : mxDuplicateArray(n);
    call.set_result(1, x);
    values = gateway::real_data(n);
    count = mxGetNumberOfElements(n);
    result = gateway::result_data(x);
  } else {
    // The values before the dimensions: reading those of a complex n
    // converts it, which Octave 7.3 would do at the cost of a lost block had
    // its dimensions been asked first.
    values = gateway::real_data(n);
    gateway::Shape shape = {mxGetNumberOfDimensions(n), mxGetDimensions(n),
                            mxGetNumberOfElements(n), false};
    count = shape.count;
    result = gateway::create_result(call, shape);
  }
  gateway::for_each_element(count, values, result, tetragamma);
}
