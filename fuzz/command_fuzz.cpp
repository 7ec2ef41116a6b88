// command_fuzz.cpp -- one command of the toolbox (FUZZ_COMMAND, set by the
// build) through our host, called with argument lists decoded from the
// fuzzer's input.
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

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "fuzz_input.h"
#include "host.h"
#include "mex.h"
#include "util.h"
#include "variate.h"

namespace {

using Args = std::vector<const mxArray*>;

[[noreturn]] void fail(const std::string& what) {
  std::fprintf(stderr, "%s_fuzz: %s\n", FUZZ_COMMAND, what.c_str());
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
  // The index of the message the call must end with, or -1 for success.
  int (*verdict)(int nlhs, const Args& args);
  void (*check_result)(const Args& args, const mxArray* result);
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

const Command commands[] = {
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

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  for (const Command& c : commands)
    if (std::strcmp(c.name, FUZZ_COMMAND) == 0) command = &c;
  if (command == nullptr) fail("no checks for this command");
  plugin = mexhost::load_plugin(std::string(MEX_DIR) + "/" + FUZZ_COMMAND + MEX_SUFFIX);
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
  const Seed seed_before = seed_in_force();
  const int verdict = command->verdict(nlhs, args);

  mexhost::Outcome outcome = mexhost::call(plugin, nlhs, args);

  require(outcome.results.size() == static_cast<std::size_t>(nlhs > 1 ? nlhs : 1),
          "not one slot per result requested");
  if (verdict < 0) {
    require(outcome.ok, "a valid call was refused with \"" + outcome.message + "\"");
    require(outcome.results[0] != nullptr, "no result in the first slot");
    command->check_result(args, outcome.results[0]);
  } else {
    const std::string& expected = command->messages[verdict];
    require(!outcome.ok, "accepted a call that must end with \"" + expected + "\"");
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
