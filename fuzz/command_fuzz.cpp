// command_fuzz.cpp -- one command of the toolbox through our host, called
// with argument lists decoded from the fuzzer's input. One program serves
// every command: the build links it once and names it NAME_fuzz for each
// command NAME of the table (links to one file), and the program fuzzes the
// command its own name says.
//
// The input gives the number of results requested (0 to 4), the number of
// arguments (0 to 4) and each argument: any numeric class real or complex,
// logical, char, sparse double real or complex, sparse logical, sparse single,
// cells and structs (struct arrays too) holding further values, function
// handles; any shape of up to four dimensions (mostly of up to four elements
// each), empty arrays included; any stored pattern, with spare room beyond it. Each
// input runs one call, and the call must
//  - succeed exactly when the command's tests pass, and otherwise end with the
//    message of the first test that fails (each command's fixed messages are
//    listed below, in the order of its tests);
//  - on success leave in the first slot the result the command promises; when
//    refused, leave every slot empty;
//  - leave its arguments unchanged, and leave no array or block of the host
//    alive once its results and arguments are destroyed;
//  - for genstate, leave the seed as it was when refused.
// A failed check prints what it saw and aborts, which libFuzzer reports as a
// crash together with the input.

#include <sys/sysinfo.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "accurate/loggamma.h"
#include "accurate/psi.h"
#include "fast/util.h"
#include "fuzz_input.h"
#include "host.h"
#include "mex.h"
#include "variate/samplers.h"
#include "variate/variate.h"

namespace {

using Args = std::vector<const mxArray*>;

// The command under test: the program's name less its "_fuzz".
std::string fuzz_command = "command";

[[noreturn]] void fail(const std::string& what) {
  std::fprintf(stderr, "%s_fuzz: %s\n", fuzz_command.c_str(), what.c_str());
  std::abort();
}

void require(bool ok, const std::string& what) {
  if (!ok) fail(what);
}

bool same_bytes(const void* a, const void* b, std::size_t n) {
  return n == 0 || std::memcmp(a, b, n) == 0;
}

std::size_t stored_count(const mxArray* s) {
  return static_cast<std::size_t>(mxGetJc(s)[mxGetN(s)]);
}

// ---- Arguments decoded from the input ----

const char* const field_names[] = {"a", "b", "value"};

// Up to `max_ndim` dimensions of mostly up to `max_dim` each; a byte from
// 0xe0 on gives a dimension up to 31 instead, so that every element count up
// to 31 occurs, as long as the array stays within 4096 elements.
std::vector<mwSize> shape(fuzz::Input& in, unsigned max_ndim, unsigned max_dim) {
  std::vector<mwSize> dims(in.choice(max_ndim + 1));
  std::size_t numel = 1;
  for (mwSize& d : dims) {
    uint8_t b = in.byte();
    d = b >= 0xe0 && numel * (b - 0xe0) <= 4096 ? b - 0xe0 : b % (max_dim + 1);
    numel *= d;
  }
  return dims;
}

// n doubles at p, p + stride, ... (a stride of 2 steps over the other part of
// interleaved complex data).
void fill_doubles(fuzz::Input& in, double* p, std::size_t n, std::size_t stride) {
  for (std::size_t i = 0; i < n; ++i)
    p[i * stride] = in.real();
}

// Value k of a real double or single array as a double (a single exactly).
double value_at(const mxArray* a, std::size_t k);

// The real and imaginary parts of a double array's first n values.
void fill_parts(fuzz::Input& in, const mxArray* a, std::size_t n) {
  mexhost::DoubleParts p = mexhost::double_parts(a);
  fill_doubles(in, p.re, n, p.stride);
  if (p.im != nullptr) fill_doubles(in, p.im, n, p.stride);
}

// Value k of a double array's data: its real or its imaginary part.
double real_part(const mxArray* a, std::size_t k) {
  mexhost::DoubleParts p = mexhost::double_parts(a);
  return p.re[k * p.stride];
}
double value_at(const mxArray* a, std::size_t k) {
  if (mxIsSingle(a)) return static_cast<const float*>(mxGetData(a))[k];
  return real_part(a, k);
}

double imag_part(const mxArray* a, std::size_t k) {
  mexhost::DoubleParts p = mexhost::double_parts(a);
  return p.im[k * p.stride];
}

// Another class's data: in the interleaved layout one block holds both parts
// (mxGetElementSize counts both), in the separate layout a second block the
// imaginary parts.
void fill_bytes(fuzz::Input& in, const mxArray* a, std::size_t n) {
  in.bytes(mxGetData(a), n * mxGetElementSize(a));
  if (mxIsComplex(a) && !MX_HAS_INTERLEAVED_COMPLEX)
    in.bytes(mxGetImagData(a), n * mxGetElementSize(a));
}

mxArray* dense(fuzz::Input& in, mxClassID cls) {
  std::vector<mwSize> dims = shape(in, 4, 4);
  mxArray* a;
  if (cls == mxLOGICAL_CLASS) {
    a = mxCreateLogicalArray(dims.size(), dims.data());
    mxLogical* p = static_cast<mxLogical*>(mxGetData(a));
    for (std::size_t i = 0; i < mxGetNumberOfElements(a); ++i)
      p[i] = in.flag();
    return a;
  }
  if (cls == mxCHAR_CLASS) {
    a = mxCreateCharArray(dims.size(), dims.data());
    in.bytes(mxGetData(a), mxGetNumberOfElements(a) * sizeof(mxChar));
    return a;
  }
  bool complex = in.flag();
  a = mxCreateNumericArray(dims.size(), dims.data(), cls, complex ? mxCOMPLEX : mxREAL);
  std::size_t n = mxGetNumberOfElements(a);
  if (cls == mxDOUBLE_CLASS)
    fill_parts(in, a, n);
  else
    fill_bytes(in, a, n);
  return a;
}

// A sparse array of up to 5x5 with a valid pattern (row indices ascending in
// each column) and up to two entries of spare room.
mxArray* sparse(fuzz::Input& in) {
  unsigned kind = in.choice(4);  // double real, double complex, logical, single
  mwSize m = in.choice(6);
  mwSize n = in.choice(6);
  std::vector<unsigned> masks(n);
  std::size_t stored = 0;
  for (unsigned& mask : masks) {
    mask = in.byte() & ((1u << m) - 1);
    stored += __builtin_popcount(mask);
  }
  mwSize nzmax = stored + in.choice(3);
  mxArray* a = kind == 0   ? mxCreateSparse(m, n, nzmax, mxREAL)
               : kind == 1 ? mxCreateSparse(m, n, nzmax, mxCOMPLEX)
               : kind == 2 ? mxCreateSparseLogicalMatrix(m, n, nzmax)
                           : mexhost::create_sparse_single(m, n, nzmax);
  mwIndex* ir = mxGetIr(a);
  mwIndex* jc = mxGetJc(a);
  std::size_t k = 0;
  for (mwSize c = 0; c < n; ++c) {
    jc[c] = k;
    for (mwSize r = 0; r < m; ++r)
      if (masks[c] & (1u << r)) ir[k++] = r;
  }
  jc[n] = k;
  if (kind <= 1) {
    fill_parts(in, a, stored);
  } else if (kind == 2) {
    mxLogical* p = static_cast<mxLogical*>(mxGetData(a));
    for (std::size_t i = 0; i < stored; ++i)
      p[i] = true;
  } else {
    in.bytes(mxGetData(a), stored * sizeof(float));
  }
  return a;
}

mxArray* array(fuzz::Input& in, int depth);

mxArray* cell(fuzz::Input& in, int depth) {
  std::vector<mwSize> dims = shape(in, 3, 3);
  mxArray* a = mxCreateCellArray(dims.size(), dims.data());
  for (std::size_t i = 0; i < mxGetNumberOfElements(a); ++i)
    if (in.flag()) mxSetCell(a, i, array(in, depth + 1));
  return a;
}

mxArray* structure(fuzz::Input& in, int depth) {
  int nfields = static_cast<int>(in.choice(4));
  std::vector<mwSize> dims = shape(in, 3, 3);
  mxArray* a =
      mxCreateStructArray(dims.size(), dims.data(), nfields, const_cast<const char**>(field_names));
  for (std::size_t i = 0; i < mxGetNumberOfElements(a); ++i)
    for (int f = 0; f < nfields; ++f)
      if (in.flag()) mxSetField(a, i, field_names[f], array(in, depth + 1));
  return a;
}

mxArray* array(fuzz::Input& in, int depth) {
  static const mxClassID other_numeric[] = {mxSINGLE_CLASS, mxINT8_CLASS,   mxUINT8_CLASS,
                                            mxINT16_CLASS,  mxUINT16_CLASS, mxINT32_CLASS,
                                            mxUINT32_CLASS, mxINT64_CLASS,  mxUINT64_CLASS};
  unsigned kind = in.choice(11);
  // Containers nest two deep at most.
  if (depth >= 2 && (kind == 8 || kind == 9)) kind = 0;
  switch (kind) {
    case 0:
    case 1:
    case 2:
      return dense(in, mxDOUBLE_CLASS);
    case 3:
      return dense(in, other_numeric[in.choice(9)]);
    case 4:
      return dense(in, mxLOGICAL_CLASS);
    case 5:
      return dense(in, mxCHAR_CLASS);
    case 6:
    case 7:
      return sparse(in);
    case 8:
      return cell(in, depth);
    case 9:
      return structure(in, depth);
    default:
      return mexhost::create_function_handle();
  }
}

// Every byte of an array and of what it holds, to show that a call left its
// arguments as they were.
void snapshot(const mxArray* a, std::string& out) {
  auto put = [&out](const void* p, std::size_t n) {
    if (n > 0) out.append(static_cast<const char*>(p), n);
  };
  mxClassID cls = mxGetClassID(a);
  bool flags[2] = {mxIsComplex(a), mxIsSparse(a)};
  mwSize ndim = mxGetNumberOfDimensions(a);
  put(&cls, sizeof cls);
  put(flags, sizeof flags);
  put(&ndim, sizeof ndim);
  put(mxGetDimensions(a), ndim * sizeof(mwSize));
  std::size_t numel = mxGetNumberOfElements(a);
  if (cls == mxCELL_CLASS) {
    for (std::size_t i = 0; i < numel; ++i) {
      const mxArray* e = mxGetCell(a, i);
      out += e != nullptr ? '+' : '-';
      if (e != nullptr) snapshot(e, out);
    }
  } else if (cls == mxSTRUCT_CLASS) {
    int nfields = mxGetNumberOfFields(a);
    put(&nfields, sizeof nfields);
    for (std::size_t i = 0; i < numel; ++i)
      for (int f = 0; f < nfields; ++f) {
        const mxArray* e = mxGetField(a, i, field_names[f]);
        out += e != nullptr ? '+' : '-';
        if (e != nullptr) snapshot(e, out);
      }
  } else if (cls != mxFUNCTION_CLASS) {
    std::size_t size = mxGetElementSize(a);
    std::size_t count = mxIsSparse(a) ? mxGetNzmax(a) : numel;
    put(mxGetData(a), count * size);
    if (mxIsComplex(a) && !MX_HAS_INTERLEAVED_COMPLEX) put(mxGetImagData(a), count * size);
    if (mxIsSparse(a)) {
      put(mxGetIr(a), count * sizeof(mwIndex));
      put(mxGetJc(a), (mxGetN(a) + 1) * sizeof(mwIndex));
    }
  }
}

std::string snapshot(const mxArray* a) {
  std::string out;
  snapshot(a, out);
  return out;
}

// ---- The commands: their fixed messages, in the order of their tests, which
// of them a call must end with, and what a successful call returns. ----

struct Command {
  const char* name;
  std::vector<std::string> messages;
  // The index of the message the call must end with, or -1 for success;
  // -2 when the message is the one `message` gives.
  int (*verdict)(int nlhs, const Args& args);
  void (*check_result)(const Args& args, const mxArray* result);
  std::string (*message)(int nlhs, const Args& args) = nullptr;
  // True for a valid call that would take too long for a fuzzer's input
  // (mvgammaln sums d log-gammas per element); such inputs are skipped.
  bool (*too_costly)(const Args& args) = nullptr;
};

using Seed = std::array<int32_t, 3>;

Seed seed_in_force() {
  Seed s;
  GetSeed(&s[0], &s[1], &s[2]);
  return s;
}

void require_dims(const mxArray* result, const mxArray* like) {
  mwSize nd = mxGetNumberOfDimensions(like);
  require(mxGetNumberOfDimensions(result) == nd &&
              same_bytes(mxGetDimensions(result), mxGetDimensions(like), nd * sizeof(mwSize)),
          "the result does not have the argument's dimensions");
}

// tetragamma(n): psi'' of every element of a double n; a sparse n only with
// every element stored.
int tetragamma_verdict(int nlhs, const Args& args) {
  if (args.size() != 1 || nlhs > 1) return 0;
  const mxArray* n = args[0];
  if (!mxIsDouble(n)) return 1;
  if (mxIsSparse(n) && stored_count(n) != mxGetNumberOfElements(n)) return 2;
  return -1;
}

void tetragamma_result(const Args& args, const mxArray* x) {
  const mxArray* n = args[0];
  require(mxIsDouble(x) && !mxIsComplex(x) && mxIsSparse(x) == mxIsSparse(n),
          "the result is not a real double array, sparse exactly when n is");
  require_dims(x, n);
  std::size_t count = mxGetNumberOfElements(n);
  if (mxIsSparse(n)) {
    require(same_bytes(mxGetJc(x), mxGetJc(n), (mxGetN(n) + 1) * sizeof(mwIndex)) &&
                same_bytes(mxGetIr(x), mxGetIr(n), count * sizeof(mwIndex)),
            "the sparse result does not have n's pattern");
  }
  for (std::size_t i = 0; i < count; ++i) {
    double expected = tetragamma(real_part(n, i));
    require(same_bytes(&mxGetPr(x)[i], &expected, sizeof expected),
            "element " + std::to_string(i) + " is not the library's tetragamma");
  }
}

// genstate / genstate(new_seed): reads, resets (scalar 0) or sets (three
// numbers) the seed and returns the seed in force.
int genstate_verdict(int nlhs, const Args& args) {
  if (nlhs > 1 || args.size() > 1) return 0;
  if (args.empty()) return -1;
  const mxArray* a = args[0];
  if (mxIsSparse(a)) return 1;
  if (!mxIsDouble(a)) return 2;
  std::size_t n = mxGetNumberOfElements(a);
  if (n == 1 && real_part(a, 0) == 0.0) return -1;
  if (n == 3) return -1;
  return 3;
}

// A seed element: truncated toward zero, NaN to 0, the nearest bound beyond
// the signed 32-bit range.
int32_t seed_element(double x) {
  if (std::isnan(x)) return 0;
  if (x <= -2147483648.0) return std::numeric_limits<int32_t>::min();
  if (x >= 2147483647.0) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(std::trunc(x));
}

void genstate_result(const Args& args, const mxArray* r) {
  require(mxIsDouble(r) && !mxIsComplex(r) && !mxIsSparse(r) && mxGetNumberOfDimensions(r) == 2 &&
              mxGetM(r) == 3 && mxGetN(r) == 1,
          "the result is not a real 3x1 double");
  Seed seed = seed_in_force();
  for (int i = 0; i < 3; ++i)
    require(mxGetPr(r)[i] == seed[i], "the result is not the seed in force");
  if (args.empty()) return;
  const mxArray* x = args[0];
  Seed expected = {1, 2, 3};  // variate's default seed
  if (mxGetNumberOfElements(x) == 3)
    expected = {seed_element(real_part(x, 0)), seed_element(real_part(x, 1)),
                seed_element(real_part(x, 2))};
  require(seed == expected, "the seed in force is not the one given, or not the default");
}

// numtoolbox_threads / numtoolbox_threads(n): reads or sets the thread
// count, a real double scalar holding a whole number from 1 to 256.
int numtoolbox_threads_verdict(int nlhs, const Args& args) {
  if (nlhs > 1 || args.size() > 1) return 0;
  if (args.empty()) return -1;
  const mxArray* n = args[0];
  if (!mxIsDouble(n)) return 1;
  if (mxGetNumberOfElements(n) != 1 || mxIsSparse(n) || mxIsComplex(n)) return 2;
  double v = real_part(n, 0);
  return v >= 1 && v <= 256 && std::floor(v) == v ? -1 : 2;
}

void numtoolbox_threads_result(const Args& args, const mxArray* r) {
  require(mxIsDouble(r) && !mxIsComplex(r) && !mxIsSparse(r) && mxGetNumberOfElements(r) == 1,
          "the result is not a real double scalar");
  double count = mxGetPr(r)[0];
  require(count >= 1 && count <= 256 && std::floor(count) == count,
          "the result is not a count from 1 to 256");
  if (!args.empty()) require(count == real_part(args[0], 0), "the result is not the count set");
}

// fillsparse(s, v): s's pattern with v's values.
int fillsparse_verdict(int nlhs, const Args& args) {
  if (args.size() != 2) return 0;
  if (nlhs > 1) return 1;
  const mxArray* s = args[0];
  const mxArray* v = args[1];
  if (!mxIsSparse(s)) return 2;
  if (!mxIsDouble(s)) return 3;
  if (mxIsSparse(v)) return 4;
  if (!mxIsDouble(v)) return 5;
  if (mxGetNumberOfElements(v) != stored_count(s)) return 6;
  return -1;
}

void fillsparse_result(const Args& args, const mxArray* r) {
  const mxArray* s = args[0];
  const mxArray* v = args[1];
  std::size_t nnz = stored_count(s);
  require(mxIsSparse(r) && mxIsDouble(r) && mxIsComplex(r) == mxIsComplex(v),
          "the result is not sparse double, complex exactly when v is");
  require(mxGetNumberOfDimensions(r) == 2 && mxGetM(r) == mxGetM(s) && mxGetN(r) == mxGetN(s) &&
              mxGetNzmax(r) == nnz,
          "the result does not have s's size, or room for nnz(s) entries");
  require(same_bytes(mxGetJc(r), mxGetJc(s), (mxGetN(s) + 1) * sizeof(mwIndex)) &&
              same_bytes(mxGetIr(r), mxGetIr(s), nnz * sizeof(mwIndex)),
          "the result does not have s's pattern");
  for (std::size_t k = 0; k < nnz; ++k) {
    double got = real_part(r, k), want = real_part(v, k);
    require(same_bytes(&got, &want, sizeof got), "the stored values are not v's");
    if (!mxIsComplex(v)) continue;
    got = imag_part(r, k);
    want = imag_part(v, k);
    require(same_bytes(&got, &want, sizeof got), "the imaginary parts are not v's");
  }
}

// ---- The element-wise commands on real doubles: the shared rules.

// The message of the first shared rule that argument k (from 1) breaks, or
// "": class double (or single, for a command that takes it), real, dense or
// sparse with every element stored.
std::string argument_rule(const mxArray* a, int k, bool takes_single = false) {
  std::string arg = "Input argument " + std::to_string(k) + " must ";
  if (takes_single && !mxIsDouble(a) && !mxIsSingle(a)) return arg + "be of type double or single.";
  if (!takes_single && !mxIsDouble(a)) return arg + "be of type double.";
  if (mxIsComplex(a)) return arg + "be real.";
  if (mxIsSparse(a) && stored_count(a) != mxGetNumberOfElements(a))
    return arg + "be dense or sparse with every element stored.";
  return "";
}

std::vector<std::size_t> dims_of(const mxArray* a) {
  std::vector<std::size_t> d(mxGetDimensions(a), mxGetDimensions(a) + mxGetNumberOfDimensions(a));
  return d;
}

std::string shape_text(const std::vector<std::size_t>& d) {
  std::string t;
  for (std::size_t k = 0; k < d.size(); ++k)
    t += (k ? "x" : "") + std::to_string(d[k]);
  return t;
}

// The broadcast of two shapes, or an empty list when they do not agree;
// trailing singletons beyond the second dimension dropped.
std::vector<std::size_t> broadcast_dims(std::vector<std::size_t> a, std::vector<std::size_t> b) {
  std::size_t n = std::max(a.size(), b.size());
  a.resize(n, 1);
  b.resize(n, 1);
  std::vector<std::size_t> r(n);
  for (std::size_t d = 0; d < n; ++d) {
    if (a[d] != b[d] && a[d] != 1 && b[d] != 1) return {};
    r[d] = a[d] == 1 ? b[d] : a[d];
  }
  while (r.size() > 2 && r.back() == 1)
    r.pop_back();
  return r;
}

// The expected message of a call of an element-wise command taking `nargs`
// arguments, by the shared rules, or "" for success.
std::string shared_rules(int nlhs, const Args& args, std::size_t nargs, const std::string& usage) {
  if (args.size() != nargs || nlhs > 1) return usage;
  for (std::size_t k = 0; k < nargs; ++k) {
    std::string m = argument_rule(args[k], static_cast<int>(k) + 1, true);
    if (!m.empty()) return m;
  }
  if (nargs == 2 && broadcast_dims(dims_of(args[0]), dims_of(args[1])).empty())
    return "Arguments must have compatible sizes (" + shape_text(dims_of(args[0])) + " and " +
           shape_text(dims_of(args[1])) + ").";
  return "";
}

int shared_verdict(int, const Args&) {
  return -2;
}

// A result of the element-wise command: real of the broadcast shape, single
// when any argument is (then dense), else double and sparse when every
// argument is; each element f of the elements it comes from (as doubles), in
// storage order, rounded once to single for a single result.
void check_elementwise(const Args& args, const mxArray* y,
                       double (*element)(const Args& args, std::size_t i,
                                         const std::vector<std::size_t>& dims)) {
  std::vector<std::size_t> dims = dims_of(args[0]);
  bool sparse = mxIsSparse(args[0]);
  bool single = false;
  for (std::size_t k = 0; k < args.size(); ++k) {
    if (k > 0) dims = broadcast_dims(dims, dims_of(args[k]));
    sparse = sparse && mxIsSparse(args[k]);
    single = single || mxIsSingle(args[k]);
  }
  if (single) {
    require(mxIsSingle(y) && !mxIsComplex(y) && !mxIsSparse(y),
            "the result of a single argument is not a real dense single array");
    require(dims_of(y) == dims, "the result does not have the broadcast shape");
    for (std::size_t i = 0; i < mxGetNumberOfElements(y); ++i) {
      float expected = static_cast<float>(element(args, i, dims));
      require(same_bytes(&static_cast<const float*>(mxGetData(y))[i], &expected, sizeof expected),
              "element " + std::to_string(i) + " is not the library's value rounded to single");
    }
    return;
  }
  require(mxIsDouble(y) && !mxIsComplex(y) && mxIsSparse(y) == sparse,
          "the result is not a real double array, sparse exactly when every argument is");
  require(dims_of(y) == dims, "the result does not have the broadcast shape");
  std::size_t count = mxGetNumberOfElements(y);
  if (sparse) require(stored_count(y) == count, "the sparse result does not store every element");
  for (std::size_t i = 0; i < count; ++i) {
    double expected = element(args, i, dims);
    require(same_bytes(&mxGetPr(y)[i], &expected, sizeof expected),
            "element " + std::to_string(i) + " is not the library's value");
  }
}

// The element of argument a that element i of a result of shape `dims` comes
// from under broadcasting.
double broadcast_element(const mxArray* a, std::size_t i, const std::vector<std::size_t>& dims) {
  std::vector<std::size_t> ad = dims_of(a);
  ad.resize(dims.size(), 1);
  std::size_t index = 0;
  std::size_t stride = 1;
  for (std::size_t d = 0; d < dims.size(); ++d) {
    std::size_t sub = i % dims[d];
    i /= dims[d];
    if (ad[d] != 1) index += sub * stride;
    stride *= ad[d];
  }
  return value_at(a, index);
}

// The digamma and trigamma commands compute psi.h's polygamma of order 0
// and 1 (util's fast forms keep their bits for the library's callers).
template <int order>
double polygamma_of_order(double x) {
  return polygamma(order, x);
}

template <double (*f)(double)>
double unary_element(const Args& args, std::size_t i, const std::vector<std::size_t>&) {
  return f(value_at(args[0], i));
}

template <double (*f)(double)>
void unary_result(const Args& args, const mxArray* y) {
  check_elementwise(args, y, unary_element<f>);
}

template <const char* usage>
std::string unary_message(int nlhs, const Args& args) {
  return shared_rules(nlhs, args, 1, usage);
}

template <double (*f)(double, double)>
double binary_element(const Args& args, std::size_t i, const std::vector<std::size_t>& dims) {
  return f(broadcast_element(args[0], i, dims), broadcast_element(args[1], i, dims));
}

template <double (*f)(double, double)>
void binary_result(const Args& args, const mxArray* y) {
  check_elementwise(args, y, binary_element<f>);
}

// The elements of argument 2 that the shared rules leave to a value test:
// true when one of them fails `ok`.
bool any_second_fails(const Args& args, bool (*ok)(double)) {
  const mxArray* b = args[1];
  for (std::size_t i = 0; i < mxGetNumberOfElements(b); ++i)
    if (!ok(value_at(b, i))) return true;
  return false;
}

std::string logsum_message(int nlhs, const Args& args) {
  return shared_rules(nlhs, args, 2, "Usage: y = logsum(a, b)");
}

bool countable_dimension(double d) {
  return !(d > 2147483647.0);
}

std::string mvgammaln_message(int nlhs, const Args& args) {
  std::string m = shared_rules(nlhs, args, 2, "Usage: y = mvgammaln(x, d)");
  if (m.empty() && any_second_fails(args, countable_dimension))
    m = "Input argument 2 must not exceed 2147483647.";
  return m;
}

bool whole_count(double n) {
  return n >= 0 && n <= 2147483647.0 && n == std::floor(n);
}

// More than a million log-gamma terms over the whole call.
bool mvgammaln_too_costly(const Args& args) {
  if (args.size() != 2 || !(mxIsDouble(args[1]) || mxIsSingle(args[1])) || mxIsComplex(args[1]))
    return false;
  double terms = 0;
  std::size_t count = mxIsSparse(args[1]) ? stored_count(args[1]) : mxGetNumberOfElements(args[1]);
  for (std::size_t i = 0; i < count; ++i)
    if (value_at(args[1], i) > 0) terms += value_at(args[1], i);
  std::size_t other = mxGetNumberOfElements(args[0]);
  return terms * static_cast<double>(other > 0 ? other : 1) > 1e6;
}

std::string lnpochhammer_message(int nlhs, const Args& args) {
  const char* usage = "Usage: [p, dp, d2p] = lnpochhammer(x, n)";
  if (nlhs > 3) return usage;
  std::string m = shared_rules(nlhs > 1 ? 1 : nlhs, args, 2, usage);
  if (m.empty() && any_second_fails(args, whole_count))
    m = "Input argument 2 must hold whole numbers from 0 to 2147483647.";
  return m;
}

bool whole_order(double k) {
  return k >= 0 && k <= 2147483647.0 && k == std::floor(k);
}

bool any_first_fails(const Args& args, bool (*ok)(double)) {
  const mxArray* a = args[0];
  for (std::size_t i = 0; i < mxGetNumberOfElements(a); ++i)
    if (!ok(value_at(a, i))) return true;
  return false;
}

std::string polygamma_message(int nlhs, const Args& args) {
  std::string m = shared_rules(nlhs, args, 2, "Usage: y = polygamma(k, x)");
  if (m.empty() && any_first_fails(args, whole_order))
    m = "Input argument 1 must hold whole numbers from 0 to 2147483647.";
  return m;
}

// polygamma's result: psi.h's polygamma of the order and x at each element.
double polygamma_of(double k, double x) {
  return polygamma(static_cast<int32_t>(k), x);
}

// lnpochhammer's results: each one asked for is loggamma.h's form over the
// broadcast.
double log_rising_of(double x, double n) {
  return log_rising(x, static_cast<int32_t>(n));
}
double di_log_rising(double x, double n) {
  return log_rising_d1(x, static_cast<int32_t>(n));
}
double tri_log_rising(double x, double n) {
  return log_rising_d2(x, static_cast<int32_t>(n));
}

// Every result slot of the call being checked (lnpochhammer fills up to 3).
const std::vector<mxArray*>* call_results = nullptr;

void lnpochhammer_result(const Args& args, const mxArray*) {
  static double (*const elements[3])(const Args&, std::size_t, const std::vector<std::size_t>&) = {
      binary_element<log_rising_of>, binary_element<di_log_rising>, binary_element<tri_log_rising>};
  for (std::size_t k = 0; k < call_results->size(); ++k) {
    require(k < 3 && (*call_results)[k] != nullptr, "a result asked for is missing");
    check_elementwise(args, (*call_results)[k], elements[k]);
  }
}

// ---- logsumexp, ismember_sorted and genrand

// A command on dense doubles alone (or singles, for one that takes them):
// class, then real, then not sparse.
std::string dense_rule(const mxArray* a, int k, bool takes_single = false) {
  std::string arg = "Input argument " + std::to_string(k) + " must ";
  if (takes_single && !mxIsDouble(a) && !mxIsSingle(a)) return arg + "be of type double or single.";
  if (!takes_single && !mxIsDouble(a)) return arg + "be of type double.";
  if (mxIsComplex(a)) return arg + "be real.";
  if (mxIsSparse(a)) return arg + "not be sparse.";
  return "";
}

std::string logsumexp_message(int nlhs, const Args& args) {
  const char* usage = "Usage: y = logsumexp(x) or y = logsumexp(x, dim)";
  if (args.empty() || args.size() > 2 || nlhs > 1) return usage;
  std::string m = dense_rule(args[0], 1, true);
  if (!m.empty() || args.size() == 1) return m;
  m = dense_rule(args[1], 2, true);
  if (!m.empty()) return m;
  if (mxGetNumberOfElements(args[1]) != 1) return "Input argument 2 must be a scalar.";
  double d = value_at(args[1], 0);
  if (!(d >= 1 && d == std::floor(d) && std::isfinite(d)))
    return "Input argument 2 must be a positive whole number.";
  return "";
}

// logsumexp's result: sum's shape ([] as 0x1, the first non-singleton
// dimension by default, a dim beyond the last leaving every element alone),
// each element the library's logsumexp of its slice gathered apart.
void logsumexp_result(const Args& args, const mxArray* y) {
  std::vector<std::size_t> xd = dims_of(args[0]);
  if (xd.size() == 2 && xd[0] == 0 && xd[1] == 0) xd[1] = 1;
  std::size_t along = 0;
  if (args.size() == 2) {
    double d = value_at(args[1], 0);
    along = d > static_cast<double>(xd.size()) ? xd.size() : static_cast<std::size_t>(d) - 1;
  } else {
    while (along + 1 < xd.size() && xd[along] == 1)
      ++along;
  }
  std::vector<std::size_t> yd = xd;
  if (along < yd.size()) yd[along] = 1;
  while (yd.size() > 2 && yd.back() == 1)
    yd.pop_back();
  const bool single = mxIsSingle(args[0]);
  require((single ? mxIsSingle(y) : mxIsDouble(y)) && !mxIsComplex(y) && !mxIsSparse(y),
          "the result is not real dense, of x's class");
  require(dims_of(y) == yd, "the result does not have sum's shape");
  std::size_t length = along < xd.size() ? xd[along] : 1;
  for (std::size_t k = 0; k < mxGetNumberOfElements(y); ++k) {
    std::vector<std::size_t> sub(xd.size());
    std::size_t rest = k;
    for (std::size_t d = 0; d < xd.size(); ++d) {
      std::size_t e = d == along ? 1 : xd[d];
      sub[d] = rest % e;
      rest /= e;
    }
    std::vector<double> slice;
    for (std::size_t j = 0; j < length; ++j) {
      if (along < xd.size()) sub[along] = j;
      std::size_t index = 0;
      for (std::size_t d = xd.size(); d-- > 0;)
        index = index * xd[d] + sub[d];
      slice.push_back(value_at(args[0], index));
    }
    double expected = logsumexp(slice.data(), slice.size(), 1);
    if (single) {
      float rounded = static_cast<float>(expected);
      require(same_bytes(&static_cast<const float*>(mxGetData(y))[k], &rounded, sizeof rounded),
              "element " + std::to_string(k) + " is not the library's logsumexp rounded to single");
      continue;
    }
    require(same_bytes(&mxGetPr(y)[k], &expected, sizeof expected),
            "element " + std::to_string(k) + " is not the library's logsumexp of its slice");
  }
}

bool sorted_nan_last(const mxArray* a) {
  std::size_t n = mxGetNumberOfElements(a);
  for (std::size_t i = 1; i < n; ++i) {
    double x = real_part(a, i);
    if (!std::isnan(x) && !(real_part(a, i - 1) <= x)) return false;
  }
  return true;
}

std::string ismember_sorted_message(int nlhs, const Args& args) {
  if (args.size() != 2 || nlhs > 2) return "Usage: [tf, loc] = ismember_sorted(a, s)";
  for (int k = 1; k <= 2; ++k) {
    std::string m = dense_rule(args[k - 1], k);
    if (!m.empty()) return m;
  }
  for (int k = 1; k <= 2; ++k)
    if (!sorted_nan_last(args[k - 1]))
      return "Input argument " + std::to_string(k) +
             " must be sorted in non-decreasing order, NaNs last.";
  return "";
}

// ismember_sorted's results: a logical array of a's shape, true exactly
// where a's element equals one of s (IEEE equality: NaN is a member of
// nothing), and when asked for, loc: a double array of a's shape holding the
// first place in s (from 1) of each member, 0 for the rest.
void ismember_sorted_result(const Args& args, const mxArray* tf) {
  require(mxIsLogical(tf) && !mxIsSparse(tf), "the result is not a dense logical array");
  require_dims(tf, args[0]);
  const mxArray* loc = call_results->size() > 1 ? (*call_results)[1] : nullptr;
  if (call_results->size() > 1) {
    require(loc != nullptr, "loc was asked for and is missing");
    require(mxIsDouble(loc) && !mxIsComplex(loc) && !mxIsSparse(loc),
            "loc is not a real dense double array");
    require_dims(loc, args[0]);
  }
  const mxLogical* flags = static_cast<const mxLogical*>(mxGetData(tf));
  std::size_t ns = mxGetNumberOfElements(args[1]);
  for (std::size_t i = 0; i < mxGetNumberOfElements(args[0]); ++i) {
    std::size_t first = 0;  // the first place, from 1; 0 for none
    for (std::size_t j = 0; j < ns && first == 0; ++j)
      if (real_part(args[1], j) == real_part(args[0], i)) first = j + 1;
    require(flags[i] == (first != 0), "element " + std::to_string(i) + " is not ismember's answer");
    if (loc != nullptr)
      require(mxGetPr(loc)[i] == static_cast<double>(first),
              "place " + std::to_string(i) + " is not the first in s");
  }
}

// True for the class name 'double': a 1x6 char row.
bool names_class(const mxArray* a, const std::string& name) {
  if (!mxIsChar(a) || mxGetNumberOfDimensions(a) != 2 || mxGetM(a) != 1 ||
      mxGetNumberOfElements(a) != name.size())
    return false;
  const mxChar* text = static_cast<const mxChar*>(mxGetData(a));
  for (std::size_t i = 0; i < name.size(); ++i)
    if (text[i] != static_cast<mxChar>(name[i])) return false;
  return true;
}

// The extents genrand reads (a size past what a size holds as SIZE_MAX), or
// the message of a refusal of the call or of an argument in `message`. A
// last argument of text is the class name, and only 'double' and 'single'
// pass.
std::vector<std::size_t> genrand_sizes(int nlhs, Args args, std::string& message,
                                       bool takes_single = true) {
  const char* usage = "Usage: u = genrand(n), genrand(m, n, ...) or genrand([m n ...])";
  const double size_range = std::ldexp(1.0, std::numeric_limits<std::size_t>::digits);
  std::vector<std::size_t> dims;
  message.clear();
  if (nlhs > 1) {
    message = usage;
    return dims;
  }
  if (!args.empty() && mxIsChar(args.back())) {
    if (!takes_single && !names_class(args.back(), "double")) {
      message = "The class name must be 'double' (only double arrays are made).";
      return dims;
    }
    if (!names_class(args.back(), "double") && !names_class(args.back(), "single")) {
      message = "The class name must be 'double' or 'single'.";
      return dims;
    }
    args.pop_back();
  }
  auto size_of = [&](double v, std::size_t k) -> std::size_t {
    if (!(v >= 0 && std::isfinite(v) && v == std::floor(v)) && message.empty())
      message = "Input argument " + std::to_string(k) + " must hold sizes: whole numbers from 0.";
    if (!message.empty()) return 0;
    return v < size_range ? static_cast<std::size_t>(v) : SIZE_MAX;
  };
  if (args.empty()) return {1, 1};
  if (args.size() == 1) {
    const mxArray* a = args[0];
    message = argument_rule(a, 1);
    if (!message.empty()) return dims;
    std::size_t count = mxGetNumberOfElements(a);
    bool vector = mxGetNumberOfDimensions(a) == 2 && (mxGetM(a) == 1 || mxGetN(a) == 1);
    if (count > 1 && !vector) {
      message = "Input argument 1 must be a scalar or a vector.";
      return dims;
    }
    if (count == 0) return {0, 0};
    if (count == 1) {
      std::size_t n = size_of(real_part(a, 0), 1);
      return {n, n};
    }
    for (std::size_t i = 0; i < count; ++i)
      dims.push_back(size_of(real_part(a, i), 1));
    return dims;
  }
  for (std::size_t k = 1; k <= args.size(); ++k) {
    message = argument_rule(args[k - 1], static_cast<int>(k));
    if (message.empty() && mxGetNumberOfElements(args[k - 1]) != 1)
      message = "Input argument " + std::to_string(k) + " must be a scalar.";
    if (!message.empty()) return dims;
    dims.push_back(size_of(real_part(args[k - 1], 0), k));
    if (!message.empty()) return dims;
  }
  return dims;
}

// The product of the nonzero extents, exactly, or 2^64 once it passes that.
unsigned __int128 nonzero_product(const std::vector<std::size_t>& dims) {
  const unsigned __int128 cap = static_cast<unsigned __int128>(1) << 64;
  unsigned __int128 p = 1;
  for (std::size_t d : dims)
    if (d != 0) p = p * d > cap ? cap : p * d;
  return p;
}

bool has_zero(const std::vector<std::size_t>& dims) {
  return std::find(dims.begin(), dims.end(), 0) != dims.end();
}

// The computer's memory and swap space together, in bytes.
unsigned long long memory_and_swap() {
  struct sysinfo info;
  if (sysinfo(&info) != 0) fail("sysinfo failed");
  return (static_cast<unsigned long long>(info.totalram) + info.totalswap) * info.mem_unit;
}

// genrand's message: of the call and its arguments; then of the shape, which
// no array has when its nonzero extents multiply past PTRDIFF_MAX - 1 or it
// has elements and more than PTRDIFF_MAX / 8 of them; then of its memory.
std::string genrand_message(int nlhs, const Args& args) {
  std::string message;
  std::vector<std::size_t> dims = genrand_sizes(nlhs, args, message);
  if (!message.empty()) return message;
  unsigned __int128 p = nonzero_product(dims);
  bool empty = has_zero(dims);
  if (p > static_cast<unsigned __int128>(PTRDIFF_MAX) - 1 ||
      (!empty && p > static_cast<unsigned __int128>(PTRDIFF_MAX / sizeof(double))))
    return "The requested array is too large.";
  const std::size_t element =
      !args.empty() && names_class(args.back(), "single") ? sizeof(float) : sizeof(double);
  if (!empty && p * element > memory_and_swap())
    return "Out of memory: the result is larger than the memory and swap space of this computer.";
  return "";
}

// genrand's result: real dense double of the sizes read, trailing ones past
// the second dropped, every element a draw: an odd multiple of 2^-53 in (0, 1).
void genrand_result(const Args& args, const mxArray* u) {
  std::string message;
  std::vector<std::size_t> dims = genrand_sizes(0, args, message);
  while (dims.size() > 2 && dims.back() == 1)
    dims.pop_back();
  const bool single = !args.empty() && names_class(args.back(), "single");
  require((single ? mxIsSingle(u) : mxIsDouble(u)) && !mxIsComplex(u) && !mxIsSparse(u),
          "the result is not real dense of the class named");
  require(dims_of(u) == dims, "the result does not have the sizes asked for");
  if (single) {
    for (std::size_t i = 0; i < mxGetNumberOfElements(u); ++i) {
      double v = static_cast<const float*>(mxGetData(u))[i] * 16777216.0;  // 2^24: exact
      require(v > 0 && v < 16777216.0 && std::fmod(v, 2.0) == 1.0,
              "element " + std::to_string(i) + " is not a single draw of UniformSingle");
    }
    return;
  }
  for (std::size_t i = 0; i < mxGetNumberOfElements(u); ++i) {
    double v = mxGetPr(u)[i] * 9007199254740992.0;  // 2^53: exact
    require(v > 0 && v < 9007199254740992.0 && std::fmod(v, 2.0) == 1.0,
            "element " + std::to_string(i) + " is not a draw of Uniform");
  }
}

// A genrand call that would fill more than 10^4 elements: time and memory,
// not a fault, and fewer runs of the fuzzer (a fill of 10^6 draws under the
// sanitizers takes a good part of a second). Refused calls cost nothing.
bool genrand_too_costly(const Args& args) {
  if (!genrand_message(0, args).empty()) return false;
  std::string message;
  std::vector<std::size_t> dims = genrand_sizes(0, args, message);
  return !has_zero(dims) && nonzero_product(dims) > 10000;
}

// ---- The sampling commands

constexpr char genrandn_name[] = "genrandn";
constexpr char genrande_name[] = "genrande";
constexpr char genrandg_name[] = "genrandg";
constexpr char genrandp_name[] = "genrandp";
constexpr char genrandi_name[] = "genrandi";

// The shape the size arguments from index `first` of args give, as
// genrand reads them (its class name last included), or the refusal's
// message, its argument numbers counted from the first argument of the call.
std::vector<std::size_t> sampler_sizes(const Args& args, std::size_t first, std::string& message,
                                       bool takes_single = false) {
  Args sizes(args.begin() + static_cast<std::ptrdiff_t>(first), args.end());
  std::vector<std::size_t> dims = genrand_sizes(0, sizes, message, takes_single);
  const std::string prefix = "Input argument ";
  if (message.compare(0, prefix.size(), prefix) == 0) {
    std::size_t end = message.find(' ', prefix.size());
    int k = std::stoi(message.substr(prefix.size(), end - prefix.size()));
    message = prefix + std::to_string(k + static_cast<int>(first)) + message.substr(end);
  }
  if (!message.empty()) return dims;
  unsigned __int128 p = nonzero_product(dims);
  bool empty = has_zero(dims);
  if (p > static_cast<unsigned __int128>(PTRDIFF_MAX) - 1 ||
      (!empty && p > static_cast<unsigned __int128>(PTRDIFF_MAX / sizeof(double))))
    message = "The requested array is too large.";
  while (dims.size() > 2 && dims.back() == 1)
    dims.pop_back();
  return dims;
}

// The host's refusal of `count` doubles (times `results`) past memory.
std::string memory_message(std::size_t count, int results, std::size_t element = sizeof(double)) {
  const unsigned __int128 bytes = static_cast<unsigned __int128>(count) * element * results;
  if (bytes > memory_and_swap() || bytes > static_cast<unsigned __int128>(PTRDIFF_MAX))
    return "Out of memory: the result is larger than the memory and swap space of this computer.";
  return "";
}

std::size_t element_count(const std::vector<std::size_t>& dims) {
  return has_zero(dims) ? 0 : static_cast<std::size_t>(nonzero_product(dims));
}

// The shape of a sampler's result, or the refusal's message: the sizes
// from argument first + 1 on after the usage test and, for the commands of a
// parameter (first = 1), the parameter's tests.
std::vector<std::size_t> sampler_shape(const std::string& name, int nlhs, const Args& args,
                                       std::string& message) {
  message.clear();
  const bool parameter = name == "genrandg" || name == "genrandp" || name == "genrandi";
  const int most_results = name == "genrandg" ? 2 : 1;
  const char* usage =
      name == "genrandn"   ? "Usage: x = genrandn(n), genrandn(m, n, ...) or genrandn([m n ...])"
      : name == "genrande" ? "Usage: x = genrande(n), genrande(m, n, ...) or genrande([m n ...])"
      : name == "genrandg" ? "Usage: [g, logg] = genrandg(a), genrandg(a, n), genrandg(a, m, n, "
                             "...) or genrandg(a, [m n ...])"
      : name == "genrandp" ? "Usage: k = genrandp(lambda), genrandp(lambda, n), genrandp(lambda, "
                             "m, n, ...) or genrandp(lambda, [m n ...])"
                           : "Usage: r = genrandi(imax, ...) or genrandi([imin imax], ...), sizes "
                             "as randi takes them";
  if (nlhs > most_results || (parameter && args.empty())) {
    message = usage;
    return {};
  }
  // Every sampler takes the class name 'single' too, and its parameter (of
  // genrandg, genrandp, genrandi) may be single.
  const bool single = !args.empty() && names_class(args.back(), "single");
  const std::size_t element = single ? sizeof(float) : sizeof(double);
  if (!parameter) {
    std::vector<std::size_t> dims = sampler_sizes(args, 0, message, true);
    if (message.empty()) message = memory_message(element_count(dims), 1, element);
    return dims;
  }
  message = argument_rule(args[0], 1, true);
  if (!message.empty()) return {};
  const std::size_t n0 = mxGetNumberOfElements(args[0]);
  if (name == "genrandi") {
    const double imin = n0 == 2 ? value_at(args[0], 0) : 1;
    const double imax = n0 >= 1 ? value_at(args[0], n0 - 1) : 0;
    auto whole = [](double v) { return std::floor(v) == v && std::fabs(v) <= 0x1p53; };
    if ((n0 != 1 && n0 != 2) || !whole(imin) || !whole(imax) || !(imin <= imax)) {
      message =
          "Input argument 1 must be imax or [imin imax]: whole numbers of magnitude at most "
          "2^53, imin <= imax (imax >= 1 alone).";
      return {};
    }
    if (imax - imin >= 0x1p53) {
      message = "The range imin..imax must hold at most 2^53 values.";
      return {};
    }
    std::vector<std::size_t> dims = sampler_sizes(args, 1, message, true);
    if (message.empty() && single && (std::fabs(imin) > 0x1p24 || std::fabs(imax) > 0x1p24))
      message =
          "With 'single', imin and imax must be of magnitude at most 2^24 (flintmax('single')).";
    if (message.empty()) message = memory_message(element_count(dims), 1, element);
    return dims;
  }
  std::vector<std::size_t> own = dims_of(args[0]);
  if (args.size() == 1 || (args.size() == 2 && mxIsChar(args[1]))) {
    if (args.size() == 2) sampler_sizes(args, 1, message, true);
    if (message.empty()) message = memory_message(element_count(own), nlhs == 2 ? 2 : 1, element);
    return own;
  }
  std::vector<std::size_t> dims = sampler_sizes(args, 1, message, true);
  if (!message.empty()) return {};
  std::vector<std::size_t> a = own, b = dims;
  while (a.size() > 2 && a.back() == 1)
    a.pop_back();
  if (n0 != 1 && a != b) message = "Input argument 1 must be a scalar or of the requested size.";
  if (message.empty()) message = memory_message(element_count(dims), nlhs == 2 ? 2 : 1, element);
  return dims;
}

std::string sampler_message_of(const char* name, int nlhs, const Args& args) {
  std::string message;
  sampler_shape(name, nlhs, args, message);
  return message;
}
template <const char* Name>
std::string sampler_message(int nlhs, const Args& args) {
  return sampler_message_of(Name, nlhs, args);
}

// The result: real dense, of the class named (double when none is), of the
// shape asked for, each a value the distribution can take (NaN exactly where
// a parameter cannot be used; a gamma draw may round to 0 in single).
template <const char* Name>
void sampler_result(const Args& args, const mxArray* r) {
  std::string message;
  const std::string name = Name;
  std::vector<std::size_t> dims = sampler_shape(name, 0, args, message);
  const bool single = !args.empty() && names_class(args.back(), "single");
  require((single ? mxIsSingle(r) : mxIsDouble(r)) && !mxIsComplex(r) && !mxIsSparse(r),
          "the result is not real dense, of the class named");
  require(dims_of(r) == dims, "the result does not have the shape asked for");
  const bool scalar = !args.empty() && mxGetNumberOfElements(args[0]) == 1;
  for (std::size_t i = 0; i < mxGetNumberOfElements(r); ++i) {
    const double v = value_at(r, i);
    const std::string at = "element " + std::to_string(i);
    if (name == "genrandn") {
      require(std::isfinite(v), at + " is not finite");
    } else if (name == "genrande") {
      require(v > 0 && std::isfinite(v), at + " is not a positive finite draw");
    } else if (name == "genrandi") {
      const std::size_t n0 = mxGetNumberOfElements(args[0]);
      const double imin = n0 == 2 ? value_at(args[0], 0) : 1;
      require(v >= imin && v <= value_at(args[0], n0 - 1) && v == std::floor(v),
              at + " is not a whole number within the bounds");
    } else {
      const double p = value_at(args[0], scalar ? 0 : i);
      const bool usable =
          name == "genrandg" ? p > 0 && std::isfinite(p) : p >= 0 && std::isfinite(p);
      require(std::isnan(v) == !usable, at + " is NaN exactly where the parameter is unusable");
      if (usable) require(v >= 0 && (name == "genrandg" || v == std::floor(v)), at + " is no draw");
    }
  }
}

// More than 10^4 elements asked for: time and memory, not a fault.
template <const char* Name>
bool sampler_too_costly(const Args& args) {
  std::string message;
  std::vector<std::size_t> dims = sampler_shape(Name, 0, args, message);
  double count = 1;
  for (std::size_t d : dims)
    count *= static_cast<double>(d);
  if (message.empty() && !(count <= 1e4)) return true;
  // And, as genrand_too_costly, any call whose size values multiply past
  // 10^4 (a shape the model misreads must not reach the host's memory).
  const std::string name = Name;
  const bool parameter = name == "genrandg" || name == "genrandp" || name == "genrandi";
  Args sizes(args.begin() + (parameter && !args.empty() ? 1 : 0), args.end());
  return genrand_too_costly(sizes);
}

// genrandperm, gendirichlet, genwishart: the refusal, in the gateways'
// order, or "" for a call that must succeed.
std::string scalar_rule(const mxArray* a, int k, bool takes_single = false) {
  std::string m = argument_rule(a, k, takes_single);
  if (m.empty() && mxGetNumberOfElements(a) != 1)
    m = "Input argument " + std::to_string(k) + " must be a scalar.";
  return m;
}

std::string genrandperm_message(int nlhs, const Args& args) {
  if (args.empty() || args.size() > 2 || nlhs > 1)
    return "Usage: p = genrandperm(n) or genrandperm(n, k)";
  std::string m = scalar_rule(args[0], 1);
  if (!m.empty()) return m;
  const double n = real_part(args[0], 0);
  if (!(n >= 0 && n <= 2147483647 && std::floor(n) == n))
    return "Input argument 1 must be a whole number from 0 to 2147483647.";
  if (args.size() == 1) return "";
  m = scalar_rule(args[1], 2);
  if (!m.empty()) return m;
  const double k = real_part(args[1], 0);
  if (!(k >= 0 && k <= n && std::floor(k) == k))
    return "Input argument 2 must be a whole number from 0 to n.";
  return "";
}

void genrandperm_result(const Args& args, const mxArray* p) {
  const double n = real_part(args[0], 0);
  const double k = args.size() == 2 ? real_part(args[1], 0) : n;
  require(mxIsDouble(p) && !mxIsComplex(p) && !mxIsSparse(p),
          "the result is not real dense double");
  require(dims_of(p) == std::vector<std::size_t>{1, static_cast<std::size_t>(k)},
          "the result is not 1-by-k");
  std::vector<double> v(mxGetPr(p), mxGetPr(p) + mxGetNumberOfElements(p));
  std::sort(v.begin(), v.end());
  for (std::size_t i = 0; i < v.size(); ++i)
    require(v[i] >= 1 && v[i] <= n && v[i] == std::floor(v[i]) && (i == 0 || v[i] != v[i - 1]),
            "the result is not k distinct values of 1..n");
}

bool genrandperm_too_costly(const Args& args) {
  return !args.empty() && argument_rule(args[0], 1).empty() &&
         mxGetNumberOfElements(args[0]) == 1 && !(std::fabs(real_part(args[0], 0)) <= 1e5);
}

// A count (gendirichlet's rows, genwishart's draws) read as genrand reads a
// size: a whole number from 0, else the badSize message in `message`; past
// what a size holds, SIZE_MAX.
std::size_t count_of(double v, int k, std::string& message) {
  if (!(v >= 0 && std::isfinite(v) && v == std::floor(v))) {
    message = "Input argument " + std::to_string(k) + " must hold sizes: whole numbers from 0.";
    return 0;
  }
  return v < std::ldexp(1.0, std::numeric_limits<std::size_t>::digits) ? static_cast<std::size_t>(v)
                                                                       : SIZE_MAX;
}

// The shape test genrand's sizes take: nonzero extents past PTRDIFF_MAX - 1,
// or more than PTRDIFF_MAX / 8 elements, are too large.
bool too_large(const std::vector<std::size_t>& dims) {
  const unsigned __int128 p = nonzero_product(dims);
  return p > static_cast<unsigned __int128>(PTRDIFF_MAX) - 1 ||
         (!has_zero(dims) && p > static_cast<unsigned __int128>(PTRDIFF_MAX / sizeof(double)));
}

std::string gendirichlet_message(int nlhs, const Args& args) {
  if (args.empty() || args.size() > 2 || nlhs > 1) return "Usage: x = gendirichlet(alpha, n)";
  std::string m = argument_rule(args[0], 1, true);
  if (!m.empty()) return m;
  if (mxGetNumberOfDimensions(args[0]) != 2)
    return "Input argument 1 must be a matrix: one row of alpha, or one row for each draw.";
  if (args.size() == 1) return "";
  m = scalar_rule(args[1], 2);
  if (!m.empty()) return m;
  const std::size_t n = count_of(real_part(args[1], 0), 2, m);
  if (!m.empty()) return m;
  if (mxGetM(args[0]) != 1 && n != mxGetM(args[0]))
    return "Input argument 2 must be the number of rows of alpha, or alpha a single row.";
  if (too_large({n, mxGetN(args[0])})) return "The requested array is too large.";
  return "";
}

void gendirichlet_result(const Args& args, const mxArray* x) {
  const std::size_t rows =
      args.size() == 2 ? static_cast<std::size_t>(real_part(args[1], 0)) : mxGetM(args[0]);
  const std::size_t k = mxGetN(args[0]);
  const bool single = mxIsSingle(args[0]);
  require((single ? mxIsSingle(x) : mxIsDouble(x)) && !mxIsComplex(x) && !mxIsSparse(x),
          "the result is not real dense, of alpha's class");
  require(dims_of(x) == std::vector<std::size_t>{rows, k}, "the result is not n-by-K");
  if (k == 0) return;  // n empty rows, however large n
  // A single row: the double row (within K * 2.3e-16 of a sum of 1) with
  // each entry rounded once, which moves the sum by at most 2^-24 of it and
  // 2^-150 an entry.
  const double tolerance =
      static_cast<double>(k) * 2.3e-16 + (single ? 0x1p-24 + static_cast<double>(k) * 0x1p-150 : 0);
  for (std::size_t i = 0; i < rows; ++i) {
    double sum = 0;
    bool nan = false;
    for (std::size_t j = 0; j < k; ++j) {
      const double v = value_at(x, i + j * rows);
      nan = nan || std::isnan(v);
      sum += v;
    }
    // A row of an unusable alpha (checked whole by the unit tests), or of none.
    if (nan || k == 0) continue;
    require(std::fabs(sum - 1) <= tolerance * (1 + 1e-9), "a row does not sum to 1");
  }
}

bool gendirichlet_too_costly(const Args& args) {
  if (args.empty() || !(mxIsDouble(args[0]) || mxIsSingle(args[0]))) return false;
  double n =
      args.size() == 2 && argument_rule(args[1], 2).empty() && mxGetNumberOfElements(args[1]) == 1
          ? std::fabs(real_part(args[1], 0))
          : 1;
  return !(n * static_cast<double>(mxGetNumberOfElements(args[0])) <= 1e4);
}

std::string genwishart_message(int nlhs, const Args& args) {
  if (args.size() < 2 || args.size() > 3 || nlhs > 1)
    return "Usage: w = genwishart(sigma, nu) or genwishart(sigma, nu, n)";
  std::string m = argument_rule(args[0], 1, true);
  if (!m.empty()) return m;
  if (mxGetNumberOfDimensions(args[0]) != 2 || mxGetM(args[0]) != mxGetN(args[0]))
    return "Input argument 1 must be a square matrix.";
  const std::size_t d = mxGetM(args[0]);
  std::vector<double> s(d * d), l(d * d);
  for (std::size_t i = 0; i < d * d; ++i)
    s[i] = value_at(args[0], i);
  if (!samplers::cholesky(s.data(), d, l.data()))
    return "Input argument 1 must be symmetric positive definite.";
  m = scalar_rule(args[1], 2, true);
  if (!m.empty()) return m;
  if (args.size() == 2) return "";
  m = scalar_rule(args[2], 3);
  if (!m.empty()) return m;
  const std::size_t n = count_of(real_part(args[2], 0), 3, m);
  if (!m.empty()) return m;
  if (too_large({d, d, n})) return "The requested array is too large.";
  return "";
}

void genwishart_result(const Args& args, const mxArray* w) {
  const std::size_t d = mxGetM(args[0]);
  const std::size_t n = args.size() == 3 ? static_cast<std::size_t>(real_part(args[2], 0)) : 1;
  std::vector<std::size_t> dims = {d, d};
  if (n != 1) dims.push_back(n);
  const bool single = mxIsSingle(args[0]) || mxIsSingle(args[1]);
  require((single ? mxIsSingle(w) : mxIsDouble(w)) && !mxIsComplex(w) && !mxIsSparse(w),
          "the result is not real dense, single when sigma or nu is");
  require(dims_of(w) == dims, "the result is not d-by-d-by-n");
  if (d == 0) return;  // n empty matrices, however large n
  const char* v = static_cast<const char*>(mxGetData(w));
  const std::size_t e = mxGetElementSize(w);
  for (std::size_t m = 0; m < n; ++m)
    for (std::size_t i = 0; i < d; ++i)
      for (std::size_t j = 0; j < d; ++j)
        require(same_bytes(v + (m * d * d + i + j * d) * e, v + (m * d * d + j + i * d) * e, e),
                "a draw is not exactly symmetric");
}

bool genwishart_too_costly(const Args& args) {
  if (args.empty() || !(mxIsDouble(args[0]) || mxIsSingle(args[0]))) return false;
  double n =
      args.size() == 3 && argument_rule(args[2], 3).empty() && mxGetNumberOfElements(args[2]) == 1
          ? std::fabs(real_part(args[2], 0))
          : 1;
  const double e = static_cast<double>(mxGetNumberOfElements(args[0]));
  return !(e <= 400 && n * e <= 1e4);
}

constexpr char digamma_usage[] = "Usage: y = digamma(x)";
constexpr char trigamma_usage[] = "Usage: y = trigamma(x)";
constexpr char invdigamma_usage[] = "Usage: x = invdigamma(y)";

const Command commands[] = {
    {"digamma",
     {},
     shared_verdict,
     unary_result<polygamma_of_order<0>>,
     unary_message<digamma_usage>},
    {"trigamma",
     {},
     shared_verdict,
     unary_result<polygamma_of_order<1>>,
     unary_message<trigamma_usage>},
    {"invdigamma", {}, shared_verdict, unary_result<invdigamma>, unary_message<invdigamma_usage>},
    {"logsum", {}, shared_verdict, binary_result<logSum>, logsum_message},
    {"mvgammaln",
     {},
     shared_verdict,
     binary_result<log_multigamma>,
     mvgammaln_message,
     mvgammaln_too_costly},
    {"lnpochhammer", {}, shared_verdict, lnpochhammer_result, lnpochhammer_message},
    {"polygamma", {}, shared_verdict, binary_result<polygamma_of>, polygamma_message},
    {"logsumexp", {}, shared_verdict, logsumexp_result, logsumexp_message},
    {"ismember_sorted", {}, shared_verdict, ismember_sorted_result, ismember_sorted_message},
    {"genrand", {}, shared_verdict, genrand_result, genrand_message, genrand_too_costly},
    {"genrandn",
     {},
     shared_verdict,
     sampler_result<genrandn_name>,
     sampler_message<genrandn_name>,
     sampler_too_costly<genrandn_name>},
    {"genrande",
     {},
     shared_verdict,
     sampler_result<genrande_name>,
     sampler_message<genrande_name>,
     sampler_too_costly<genrande_name>},
    {"genrandg",
     {},
     shared_verdict,
     sampler_result<genrandg_name>,
     sampler_message<genrandg_name>,
     sampler_too_costly<genrandg_name>},
    {"genrandp",
     {},
     shared_verdict,
     sampler_result<genrandp_name>,
     sampler_message<genrandp_name>,
     sampler_too_costly<genrandp_name>},
    {"genrandi",
     {},
     shared_verdict,
     sampler_result<genrandi_name>,
     sampler_message<genrandi_name>,
     sampler_too_costly<genrandi_name>},
    {"genrandperm",
     {},
     shared_verdict,
     genrandperm_result,
     genrandperm_message,
     genrandperm_too_costly},
    {"gendirichlet",
     {},
     shared_verdict,
     gendirichlet_result,
     gendirichlet_message,
     gendirichlet_too_costly},
    {"genwishart",
     {},
     shared_verdict,
     genwishart_result,
     genwishart_message,
     genwishart_too_costly},
    {"numtoolbox_threads",
     {"Usage: count = numtoolbox_threads or numtoolbox_threads(count)",
      "Input argument 1 must be of type double.",
      "The number of threads must be a whole number from 1 to 256."},
     numtoolbox_threads_verdict,
     numtoolbox_threads_result},
    {"tetragamma",
     {"Usage: x = tetragamma(n)", "Input argument 1 must be of type double.",
      "Cannot handle sparse n."},
     tetragamma_verdict,
     tetragamma_result},
    {"genstate",
     {"Usage: seed = genstate; (or) genstate(new_seed);", "Cannot handle sparse matrices.  Sorry.",
      "Input argument 1 must be of type double.", "seed must be 0 or a vector of 3 numbers."},
     genstate_verdict,
     genstate_result},
    {"fillsparse",
     {"Usage: s = fillsparse(s,v) where numel(v) == nnz(s)", "Too many output arguments.",
      "Input argument 1 must be sparse.", "Input argument 1 must be of type double.",
      "Input argument 2 must not be sparse.", "Input argument 2 must be of type double.",
      "numel(v) != nnz(s)"},
     fillsparse_verdict,
     fillsparse_result},
};

const Command* command = nullptr;
mexhost::Plugin plugin;
// This command's refusals, from the command table: the mnemonic of its
// identifier and the message.
struct Refusal {
  std::string mnemonic, message;
};
std::vector<Refusal> table_refusals;

// The identifier the table gives `message`, one of the command's messages (a
// * there standing for a size such as 2x3); empty when it lists no such
// message.
std::string table_identifier(const std::string& message) {
  for (const Refusal& refusal : table_refusals) {
    const std::string& pattern = refusal.message;
    std::size_t m = 0;
    std::size_t p = 0;
    bool ok = true;
    while (ok && p < pattern.size()) {
      if (pattern[p] == '*') {
        std::size_t start = m;
        while (m < message.size() && (std::isdigit(static_cast<unsigned char>(message[m])) ||
                                      (message[m] == 'x' && m > start)))
          ++m;
        ok = m > start;
        ++p;
      } else {
        ok = m < message.size() && message[m++] == pattern[p++];
      }
    }
    if (ok && m == message.size()) return "numtoolbox:" + fuzz_command + ":" + refusal.mnemonic;
  }
  return "";
}

void read_table() {
  std::FILE* f = std::fopen(COMMAND_TABLE, "r");
  if (f == nullptr) fail("cannot read " COMMAND_TABLE);
  const std::string prefix = "refusal " + fuzz_command + " ";
  char line[512];
  while (std::fgets(line, sizeof line, f) != nullptr) {
    std::string text(line);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
      text.pop_back();
    if (text.compare(0, prefix.size(), prefix) != 0) continue;
    std::size_t space = text.find(' ', prefix.size());
    if (space == std::string::npos) fail("a refusal line without a message: " + text);
    table_refusals.push_back(
        {text.substr(prefix.size(), space - prefix.size()), text.substr(space + 1)});
  }
  std::fclose(f);
  if (table_refusals.empty()) fail("no refusals in the command table");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  std::string name = *argc > 0 ? (*argv)[0] : "";
  name = name.substr(name.find_last_of('/') + 1);
  const std::string suffix = "_fuzz";
  if (name.size() <= suffix.size() ||
      name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
    fail("run as NAME_fuzz, NAME a command of the table (the build makes those names)");
  fuzz_command = name.substr(0, name.size() - suffix.size());
  for (const Command& c : commands)
    if (fuzz_command == c.name) command = &c;
  if (command == nullptr) fail("no checks for this command");
  read_table();
  plugin = mexhost::load_plugin(std::string(MEX_DIR) + "/" + fuzz_command + MEX_SUFFIX);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  fuzz::Input in(data, size);
  const std::size_t live_before = mexhost::live_blocks();
  int nlhs = static_cast<int>(in.choice(5));
  int nrhs = static_cast<int>(in.choice(5));
  std::vector<mxArray*> owned;
  Args args;
  std::vector<std::string> before;
  for (int i = 0; i < nrhs; ++i) {
    owned.push_back(array(in, 0));
    args.push_back(owned.back());
    before.push_back(snapshot(owned.back()));
  }
  if (command->too_costly != nullptr && command->too_costly(args)) {
    for (mxArray* a : owned)
      mxDestroyArray(a);
    return 0;
  }
  const Seed seed_before = seed_in_force();
  int verdict = command->verdict(nlhs, args);
  std::string expected_message;
  if (verdict == -2) {
    expected_message = command->message(nlhs, args);
    verdict = expected_message.empty() ? -1 : 0;
  } else if (verdict >= 0) {
    expected_message = command->messages[verdict];
  }

  mexhost::Outcome outcome = mexhost::call(plugin, nlhs, args);
  require(outcome.results.size() == static_cast<std::size_t>(nlhs > 1 ? nlhs : 1),
          "not one slot per result requested");
  if (verdict < 0) {
    require(outcome.ok, "a valid call was refused with \"" + outcome.message + "\"");
    require(outcome.results[0] != nullptr, "no result in the first slot");
    call_results = &outcome.results;
    command->check_result(args, outcome.results[0]);
  } else {
    const std::string& expected = expected_message;
    require(!outcome.ok, "accepted a call that must end with \"" + expected + "\"");
    const std::string identifier = table_identifier(outcome.message);
    require(!identifier.empty(), "\"" + outcome.message + "\" is not in the command table");
    require(outcome.identifier == identifier,
            "\"" + outcome.message + "\" came with the identifier \"" + outcome.identifier +
                "\", not \"" + identifier + "\"");
    require(outcome.message == expected,
            "ended with \"" + outcome.message + "\", not \"" + expected + "\"");
    for (mxArray* r : outcome.results)
      require(r == nullptr, "a refused call left a result");
    require(seed_in_force() == seed_before, "a refused call changed the seed");
  }
  for (int i = 0; i < nrhs; ++i)
    require(snapshot(args[i]) == before[i], "argument " + std::to_string(i + 1) + " was changed");

  for (mxArray* r : outcome.results)
    mxDestroyArray(r);
  for (mxArray* a : owned)
    mxDestroyArray(a);
  require(mexhost::live_blocks() == live_before, "the call left host arrays or blocks alive");
  return 0;
}
