// mex_testing.h -- helpers for tests that call a command through our host:
// load the built plug-in, build arguments, run a call, read the result.
#ifndef TESTS_MEX_TESTING_H
#define TESTS_MEX_TESTING_H

#include <gtest/gtest.h>

#include <complex>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "host.h"
#include "mex.h"

namespace mex_testing {

// The plug-in NAME from the build's plug-in folder, loaded once per process
// (as a host keeps a plug-in loaded across calls).
inline const mexhost::Plugin& plugin(const std::string& name) {
  static std::map<std::string, mexhost::Plugin> loaded;
  auto it = loaded.find(name);
  if (it == loaded.end())
    it = loaded.emplace(name, mexhost::load_plugin(std::string(MEX_DIR) + "/" + name + MEX_SUFFIX))
             .first;
  return it->second;
}

// Owns the arrays a test builds, and destroys them when it ends.
struct Arrays {
  std::vector<mxArray*> owned;
  ~Arrays() {
    for (mxArray* a : owned)
      mxDestroyArray(a);
  }
  mxArray* keep(mxArray* a) {
    owned.push_back(a);
    return a;
  }

  // A dense double array of the given dimensions, column-major values.
  mxArray* dense(const std::vector<mwSize>& dims, const std::vector<double>& re,
                 const std::vector<double>& im = {}) {
    mxArray* a = keep(mxCreateNumericArray(dims.size(), dims.data(), mxDOUBLE_CLASS,
                                           im.empty() ? mxREAL : mxCOMPLEX));
    if (!re.empty()) std::memcpy(mxGetPr(a), re.data(), re.size() * sizeof(double));
    if (!im.empty()) std::memcpy(mxGetPi(a), im.data(), im.size() * sizeof(double));
    return a;
  }
  mxArray* row(const std::vector<double>& re) { return dense({1, re.size()}, re); }
  mxArray* scalar(double v) { return dense({1, 1}, {v}); }

  // A sparse double array from its stored entries, given column by column as
  // (row, column, value) with an optional imaginary part.
  struct Entry {
    mwIndex row, column;
    double re, im = 0;
  };
  mxArray* sparse(mwSize m, mwSize n, const std::vector<Entry>& entries, bool complex = false,
                  mwSize room = 0) {
    mwSize nzmax = std::max<mwSize>(room, entries.size());
    mxArray* a = keep(mxCreateSparse(m, n, nzmax, complex ? mxCOMPLEX : mxREAL));
    mwIndex* jc = mxGetJc(a);
    for (std::size_t k = 0; k < entries.size(); ++k) {
      mxGetIr(a)[k] = entries[k].row;
      mxGetPr(a)[k] = entries[k].re;
      if (complex) mxGetPi(a)[k] = entries[k].im;
      for (mwIndex c = entries[k].column + 1; c <= n; ++c)
        jc[c] = k + 1;
    }
    return a;
  }

  // An array of any numeric class, its elements zero.
  mxArray* numeric(mxClassID cls, const std::vector<mwSize>& dims) {
    return keep(mxCreateNumericArray(dims.size(), dims.data(), cls, mxREAL));
  }
};

// A call that a command must refuse, and the message it must give.
struct Refusal {
  const char* reason;
  int nlhs;
  std::vector<const mxArray*> args;
  const char* message;
};

// One call of a command; its results are destroyed with it.
struct Call {
  mexhost::Outcome outcome;
  Call(const std::string& command, int nlhs, const std::vector<const mxArray*>& args)
      : outcome(mexhost::call(plugin(command), nlhs, args)) {}
  ~Call() {
    for (mxArray* a : outcome.results)
      mxDestroyArray(a);
  }
  Call(const Call&) = delete;
  Call& operator=(const Call&) = delete;
  bool ok() const { return outcome.ok; }
  const std::string& message() const { return outcome.message; }
  const mxArray* result() const { return outcome.results.at(0); }
};

inline std::vector<double> real_values(const mxArray* a) {
  std::size_t n = mxIsSparse(a) ? mxGetJc(a)[mxGetN(a)] : mxGetNumberOfElements(a);
  const double* p = mxGetPr(a);
  return p == nullptr ? std::vector<double>{} : std::vector<double>(p, p + n);
}

inline std::vector<mwSize> dimensions(const mxArray* a) {
  const mwSize* d = mxGetDimensions(a);
  return std::vector<mwSize>(d, d + mxGetNumberOfDimensions(a));
}

// Bitwise equality, so that NaN equals NaN and -0 differs from +0.
inline bool same_bits(double a, double b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace mex_testing

#endif  // TESTS_MEX_TESTING_H
