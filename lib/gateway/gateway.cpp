// gateway.cpp -- the shared helpers of the command gateways (gateway.h).

#include "gateway/gateway.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>

#if defined(__linux__)
#include <sys/mman.h>
#include <sys/sysinfo.h>
#endif

namespace gateway {

namespace {

// Room for any message: a fixed text and two shapes cut to fit.
constexpr std::size_t message_size = 256;
// Room for "numtoolbox:COMMAND:MNEMONIC": names are far shorter.
constexpr std::size_t identifier_size = 128;
constexpr std::size_t shape_text_size = 96;

// A dimension list of `ndims` entries from the host, reclaimed with the call.
mwSize* new_dims(mwSize ndims) {
  return static_cast<mwSize*>(mxMalloc(static_cast<std::size_t>(ndims) * sizeof(mwSize)));
}

}  // namespace

// ---- The call.

void refuse(const char* command, const char* mnemonic, const char* message) {
  char identifier[identifier_size];
  std::snprintf(identifier, sizeof identifier, "numtoolbox:%s:%s", command, mnemonic);
  // Through "%s", so that the message reaches the user as it is written.
  mexErrMsgIdAndTxt(identifier, "%s", message);
  __builtin_unreachable();
}

void Call::refuse(const char* mnemonic, const char* message) const {
  gateway::refuse(command_, mnemonic, message);
}

void Call::require_counts(int min_args, int max_args, int max_results, const char* usage) const {
  if (nrhs_ < min_args || nrhs_ > max_args || nlhs_ > max_results) refuse("usage", usage);
}

void refuse_argument(const Call& call, int k, const char* mnemonic, const char* what) {
  char message[message_size];
  std::snprintf(message, sizeof message, "Input argument %d must %s", k, what);
  call.refuse(mnemonic, message);
}

// ---- Data access.
//
// The separate-complex interface keeps an array's real and imaginary parts
// in two blocks (mxGetPr, mxGetPi); the interleaved one
// (MX_HAS_INTERLEAVED_COMPLEX, as mex -R2018a and mkoctfile --mex -R2018a
// compile) keeps (real, imaginary) pairs in one block, reached through
// mxGetDoubles and mxGetComplexDoubles, and has no separate blocks to give.
// These functions are the only code that knows which one it is compiled for.

const double* real_data(const mxArray* a) {
#if MX_HAS_INTERLEAVED_COMPLEX
  if (!mxIsComplex(a)) return mxGetDoubles(a);
  // The real parts lie between the imaginary ones: gathered into a block of
  // host memory (reclaimed when the call ends), so that the element loop
  // reads them in a row, as it reads any other argument.
  std::size_t count = mxIsSparse(a) ? stored_count(a) : mxGetNumberOfElements(a);
  if (count == 0) return nullptr;
  const mxComplexDouble* pairs = mxGetComplexDoubles(a);
  double* real = static_cast<double*>(mxMalloc(count * sizeof(double)));
  for (std::size_t i = 0; i < count; ++i)
    real[i] = pairs[i].real;
  return real;
#else
  return mxGetPr(a);
#endif
}

// The floats of a real single array: its elements, or the stored entries of
// our host's sparse single.
const float* single_data(const mxArray* a) {
#if MX_HAS_INTERLEAVED_COMPLEX
  return mxGetSingles(a);
#else
  return static_cast<const float*>(mxGetData(a));
#endif
}

float* single_result_data(mxArray* result) {
#if MX_HAS_INTERLEAVED_COMPLEX
  return mxGetSingles(result);
#else
  return static_cast<float*>(mxGetData(result));
#endif
}

double* result_data(mxArray* result) {
#if MX_HAS_INTERLEAVED_COMPLEX
  return mxGetDoubles(result);
#else
  return mxGetPr(result);
#endif
}

void copy_values(mxArray* to, const mxArray* from, std::size_t count) {
  if (count == 0) return;  // the blocks of an array without values may be null
#if MX_HAS_INTERLEAVED_COMPLEX
  // One block either way: the pairs of a complex array, the doubles of a
  // real one.
  if (mxIsComplex(from)) {
    mxComplexDouble* pairs = mxGetComplexDoubles(to);
    std::memcpy(pairs, mxGetComplexDoubles(from), count * sizeof(mxComplexDouble));
  } else {
    double* values = mxGetDoubles(to);
    std::memcpy(values, mxGetDoubles(from), count * sizeof(double));
  }
#else
  // The real parts, then for a complex array the imaginary parts; for each,
  // the destination is asked before the source.
  double* values = mxGetPr(to);
  std::memcpy(values, mxGetPr(from), count * sizeof(double));
  if (mxIsComplex(from)) {
    double* imaginary = mxGetPi(to);
    std::memcpy(imaginary, mxGetPi(from), count * sizeof(double));
  }
#endif
}

std::size_t stored_count(const mxArray* sparse) {
  // The column count as the element count over the row count asks for no
  // dimension list (mxGetN would); an array without rows stores nothing.
  std::size_t rows = mxGetM(sparse);
  if (rows == 0) return 0;
  std::size_t columns = mxGetNumberOfElements(sparse) / rows;
  return static_cast<std::size_t>(mxGetJc(sparse)[columns]);
}

bool stores_every_element(const mxArray* sparse) {
  return stored_count(sparse) == mxGetNumberOfElements(sparse);
}

// ---- Shapes.

void format_shape(const Shape& s, char* text, std::size_t size) {
  std::size_t used = 0;
  text[0] = '\0';
  for (mwSize d = 0; d < s.ndims; ++d) {
    char part[32];
    int n = std::snprintf(part, sizeof part, d == 0 ? "%zu" : "x%zu",
                          static_cast<std::size_t>(s.dims[d]));
    if (used + static_cast<std::size_t>(n) + 4 > size) {  // room for "..." and the end
      std::memcpy(text + used, "...", 4);
      return;
    }
    std::memcpy(text + used, part, static_cast<std::size_t>(n) + 1);
    used += static_cast<std::size_t>(n);
  }
}

namespace {

// The class test every argument of numbers starts with: true for a single
// argument that `accepted` lets through.
bool test_class(const Call& call, int k, Classes accepted) {
  const mxArray* a = call.argument(k);
  if (mxIsDouble(a)) return false;
  if (accepted == Classes::double_or_single) {
    if (mxIsSingle(a)) return true;
    refuse_argument(call, k, "notDouble", "be of type double or single.");
  }
  refuse_argument(call, k, "notDouble", "be of type double.");
}

// A single argument's operand: its floats, its dimensions after them, never
// sparse (a sparse one, which stores every element, reads as dense).
Operand single_operand(const mxArray* a) {
  Operand x;
  x.values = nullptr;
  x.single = true;
  x.singles = single_data(a);
  if (mxIsSparse(a)) {
    mwSize* dims = new_dims(2);
    dims[0] = static_cast<mwSize>(mxGetM(a));
    dims[1] = static_cast<mwSize>(mxGetN(a));
    x.shape = {2, dims, mxGetNumberOfElements(a), false};
  } else {
    x.shape = {mxGetNumberOfDimensions(a), mxGetDimensions(a), mxGetNumberOfElements(a), false};
  }
  return x;
}

}  // namespace

Operand numeric_argument(const Call& call, int k, Classes accepted) {
  const mxArray* a = call.argument(k);
  bool single = test_class(call, k, accepted);
  if (mxIsComplex(a)) refuse_argument(call, k, "complex", "be real.");
  if (single) {
    if (mxIsSparse(a) && !stores_every_element(a))
      refuse_argument(call, k, "sparse", "be dense or sparse with every element stored.");
    return single_operand(a);
  }
  Operand x;
  if (mxIsSparse(a)) {
    if (!stores_every_element(a))
      refuse_argument(call, k, "sparse", "be dense or sparse with every element stored.");
    // Its dimensions after its values, and never its dimension list (see
    // gateway.h): a real argument is neither converted nor duplicated, but
    // the helpers keep one order for every argument.
    x.values = real_data(a);
    mwSize* dims = new_dims(2);
    dims[0] = static_cast<mwSize>(mxGetM(a));
    dims[1] = static_cast<mwSize>(mxGetN(a));
    x.shape = {2, dims, mxGetNumberOfElements(a), true};
  } else {
    x.values = real_data(a);
    x.shape = {mxGetNumberOfDimensions(a), mxGetDimensions(a), mxGetNumberOfElements(a), false};
  }
  return x;
}

Operand dense_argument(const Call& call, int k, Classes accepted) {
  const mxArray* a = call.argument(k);
  bool single = test_class(call, k, accepted);
  if (mxIsComplex(a)) refuse_argument(call, k, "complex", "be real.");
  if (mxIsSparse(a)) refuse_argument(call, k, "sparse", "not be sparse.");
  if (single) return single_operand(a);
  Operand x;
  x.values = real_data(a);
  x.shape = {mxGetNumberOfDimensions(a), mxGetDimensions(a), mxGetNumberOfElements(a), false};
  return x;
}

double scalar_argument(const Call& call, int k, Classes accepted, bool* single) {
  Operand x = numeric_argument(call, k, accepted);
  if (x.shape.count != 1) refuse_argument(call, k, "notScalar", "be a scalar.");
  if (single != nullptr) *single = x.single;
  return x.at(0);
}

Shape broadcast(const Call& call, const Operand& a, const Operand& b) {
  const Shape& sa = a.shape;
  const Shape& sb = b.shape;
  mwSize ndims = sa.ndims > sb.ndims ? sa.ndims : sb.ndims;
  mwSize* dims = new_dims(ndims);
  std::size_t count = 1;
  for (mwSize d = 0; d < ndims; ++d) {
    std::size_t ea = extent(sa, d);
    std::size_t eb = extent(sb, d);
    if (ea != eb && ea != 1 && eb != 1) {
      char ta[shape_text_size];
      char tb[shape_text_size];
      char message[message_size];
      format_shape(sa, ta, sizeof ta);
      format_shape(sb, tb, sizeof tb);
      std::snprintf(message, sizeof message, "Arguments must have compatible sizes (%s and %s).",
                    ta, tb);
      call.refuse("sizeMismatch", message);
    }
    std::size_t e = ea == 1 ? eb : ea;
    dims[d] = static_cast<mwSize>(e);
    if (__builtin_mul_overflow(count, e, &count)) count = SIZE_MAX;
  }
  while (ndims > 2 && dims[ndims - 1] == 1)
    --ndims;
  return {ndims, dims, count, sa.sparse && sb.sparse};
}

// ---- Sizes.

namespace {

// The most elements a double array may have: its bytes must be countable
// in a signed size.
constexpr std::size_t max_elements = PTRDIFF_MAX / sizeof(double);
// The most the nonzero extents of any array, empty or not, may multiply to:
// Octave's dimension vector refuses more (its index type less one).
constexpr std::size_t max_extent_product = PTRDIFF_MAX - 1;
// 2^64 (2^32 in 32 bits): every whole double below it converts to a size.
const double size_range = std::ldexp(1.0, std::numeric_limits<std::size_t>::digits);

// True for the text `name`: a char row of its characters. Its characters
// are read before its dimensions (see gateway.h).
bool names(const mxArray* a, const char* name) {
  const std::size_t length = std::strlen(name);
  const mxChar* text = static_cast<const mxChar*>(mxGetData(a));
  if (mxGetNumberOfElements(a) != length) return false;
  if (mxGetNumberOfDimensions(a) != 2 || mxGetM(a) != 1) return false;
  for (std::size_t i = 0; i < length; ++i)
    if (text[i] != static_cast<mxChar>(name[i])) return false;
  return true;
}

}  // namespace

std::size_t size_value(const Call& call, int k, double v) {
  if (!(v >= 0 && std::isfinite(v) && std::floor(v) == v))
    refuse_argument(call, k, "badSize", "hold sizes: whole numbers from 0.");
  return v < size_range ? static_cast<std::size_t>(v) : SIZE_MAX;
}

Shape array_shape(const Call& call, const std::size_t* extents, std::size_t ndims) {
  // An empty array needs its shape described, one with elements its bytes
  // counted too: the nonzero extents multiply to at most the bound of each.
  bool empty = false;
  for (std::size_t d = 0; d < ndims; ++d)
    if (extents[d] == 0) empty = true;
  const std::size_t most = empty ? max_extent_product : max_elements;
  std::size_t product = 1;
  for (std::size_t d = 0; d < ndims; ++d) {
    std::size_t e = extents[d];
    if (e == 0) continue;
    if (product > most / e) call.refuse("tooLarge", "The requested array is too large.");
    product *= e;
  }

  while (ndims > 2 && extents[ndims - 1] == 1)
    --ndims;
  mwSize* dims = new_dims(static_cast<mwSize>(ndims));
  for (std::size_t d = 0; d < ndims; ++d)
    dims[d] = static_cast<mwSize>(extents[d]);
  return {static_cast<mwSize>(ndims), dims, empty ? 0 : product, false};
}

Shape size_arguments(const Call& call, int first, bool* single) {
  int last = call.argument_count();
  if (single != nullptr) *single = false;
  if (last >= first && mxIsChar(call.argument(last))) {
    const mxArray* name = call.argument(last);
    if (single == nullptr) {
      if (!names(name, "double"))
        call.refuse("badClass", "The class name must be 'double' (only double arrays are made).");
    } else if (names(name, "single")) {
      *single = true;
    } else if (!names(name, "double")) {
      call.refuse("badClass", "The class name must be 'double' or 'single'.");
    }
    --last;
  }

  // The extents, at least two, from the size arguments.
  std::size_t ndims = 2;
  std::size_t* extents = nullptr;
  if (last < first) {
    extents = static_cast<std::size_t*>(mxMalloc(ndims * sizeof(std::size_t)));
    extents[0] = extents[1] = 1;
  } else if (last == first) {
    Operand v = numeric_argument(call, first);
    std::size_t count = v.shape.count;
    bool vector = v.shape.ndims == 2 && (v.shape.dims[0] == 1 || v.shape.dims[1] == 1);
    if (count > 1 && !vector) refuse_argument(call, first, "notVector", "be a scalar or a vector.");
    if (count > 2) ndims = count;
    extents = static_cast<std::size_t*>(mxMalloc(ndims * sizeof(std::size_t)));
    for (std::size_t d = 0; d < ndims; ++d)
      extents[d] = count == 0 ? 0 : size_value(call, first, v.values[count == 1 ? 0 : d]);
  } else {
    ndims = static_cast<std::size_t>(last - first + 1);
    extents = static_cast<std::size_t*>(mxMalloc(ndims * sizeof(std::size_t)));
    for (int k = first; k <= last; ++k)
      extents[k - first] = size_value(call, k, scalar_argument(call, k));
  }
  return array_shape(call, extents, ndims);
}

// ---- Results.

namespace {

// The most bytes a result can take: the computer's memory and swap space
// together, and never more than PTRDIFF_MAX, past which no block can be had
// (malloc refuses it: pointer differences within it could not be counted),
// so that a byte count saturated at SIZE_MAX never passes.
std::size_t system_memory() {
  std::size_t most = PTRDIFF_MAX;
#if defined(__linux__)
  struct sysinfo info;
  if (sysinfo(&info) == 0) {
    unsigned long long units = static_cast<unsigned long long>(info.totalram) + info.totalswap;
    unsigned long long bytes;
    if (!__builtin_mul_overflow(units, info.mem_unit, &bytes) && bytes < most)
      most = static_cast<std::size_t>(bytes);
  }
#endif
  return most;
}

}  // namespace

std::size_t result_bytes(const Shape& s, int results, std::size_t element) {
  std::size_t per_element = element + (s.sparse ? sizeof(mwIndex) : 0);
  std::size_t bytes;
  std::size_t starts = 0;  // the column starts of a sparse result
  if (s.sparse && __builtin_mul_overflow(extent(s, 1), sizeof(mwIndex), &starts)) return SIZE_MAX;
  if (__builtin_mul_overflow(s.count, per_element, &bytes) ||
      __builtin_add_overflow(bytes, starts + (s.sparse ? sizeof(mwIndex) : 0), &bytes) ||
      __builtin_mul_overflow(bytes, static_cast<std::size_t>(results), &bytes))
    return SIZE_MAX;
  return bytes;
}

void require_memory(const Call& call, std::size_t bytes) {
  static const std::size_t memory = system_memory();
  if (bytes > memory)
    call.refuse("outOfMemory",
                "Out of memory: the result is larger than the memory and swap space of this "
                "computer.");
}

double* scratch_doubles(const Call& call, std::size_t count, std::size_t beside) {
  std::size_t bytes;
  if (__builtin_mul_overflow(count, sizeof(double), &bytes) ||
      __builtin_add_overflow(bytes, beside, &bytes))
    bytes = SIZE_MAX;
  require_memory(call, bytes);
  return static_cast<double*>(mxMalloc((count > 0 ? count : 1) * sizeof(double)));
}

// Asks the kernel to back the 2 MiB-aligned pages inside [p, p + bytes)
// with huge pages when it can (Linux with transparent huge pages on
// request): a large fresh result is then faulted in 512 times fewer steps,
// which on first touch costs more than most commands' arithmetic. A hint
// only: refused or ignored, nothing changes but the time.
void ask_for_huge_pages(void* p, std::size_t bytes) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  constexpr std::uintptr_t kHuge = std::uintptr_t{1} << 21;
  if (bytes < 4 * kHuge) return;
  const std::uintptr_t begin = (reinterpret_cast<std::uintptr_t>(p) + kHuge - 1) & ~(kHuge - 1);
  const std::uintptr_t end = (reinterpret_cast<std::uintptr_t>(p) + bytes) & ~(kHuge - 1);
  if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
  (void)p;
  (void)bytes;
#endif
}

double* create_result(const Call& call, const Shape& s, int slot) {
  require_memory(call, result_bytes(s));
  mxArray* result;
  if (s.sparse) {
    // Every element stored: column c holds rows 0 .. m-1 from entry c * m.
    std::size_t rows = extent(s, 0);
    std::size_t columns = extent(s, 1);
    result =
        mxCreateSparse(static_cast<mwSize>(rows), static_cast<mwSize>(columns), s.count, mxREAL);
    mwIndex* ir = mxGetIr(result);
    mwIndex* jc = mxGetJc(result);
    for (std::size_t c = 0; c <= columns; ++c)
      jc[c] = static_cast<mwIndex>(c * rows);
    for (std::size_t i = 0; i < s.count; ++i)
      ir[i] = static_cast<mwIndex>(i % rows);
  } else {
    // The caller writes every element: no zero-fill.
    result = mxCreateUninitNumericArray(s.ndims, s.dims, mxDOUBLE_CLASS, mxREAL);
  }
  call.set_result(slot, result);
  double* data = result_data(result);
  ask_for_huge_pages(data, s.count * sizeof(double));
  return data;
}

Output create_output(const Call& call, const Shape& s, bool single, int slot) {
  if (!single) return {create_result(call, s, slot), false};
  // Dense whatever s says: no host has sparse singles.
  Shape dense = s;
  dense.sparse = false;
  require_memory(call, result_bytes(dense, 1, sizeof(float)));
  mxArray* result = mxCreateUninitNumericArray(s.ndims, s.dims, mxSINGLE_CLASS, mxREAL);
  call.set_result(slot, result);
  float* data = single_result_data(result);
  ask_for_huge_pages(data, s.count * sizeof(float));
  return {data, true};
}

mxLogical* create_logical_result(const Call& call, const Shape& s, int slot) {
  // Made by the plug-in, never by calling back into the interpreter: a call
  // such as builtin ("false", dims) would be resolved on the user's path, so
  // a function of the user's could run inside the command (and hand back an
  // array it shares). Octave 7.3 converts a plug-in's logical result element
  // by element on return (bench/ismember_octave_bench.m measures that floor).
  mxArray* result = mxCreateLogicalArray(s.ndims, s.dims);
  call.set_result(slot, result);
  return static_cast<mxLogical*>(mxGetData(result));
}

mxArray* create_sparse(mwSize rows, mwSize columns, mwSize nzmax, bool complex) {
  mxArray* s = mxCreateSparse(rows, columns, nzmax, complex ? mxCOMPLEX : mxREAL);
#if MX_HAS_INTERLEAVED_COMPLEX && defined(HAVE_OCTAVE)
  std::size_t room = static_cast<std::size_t>(mxGetNzmax(s));
  if (complex && room > 0) {
    auto* pairs = static_cast<mxComplexDouble*>(mxCalloc(room, sizeof(mxComplexDouble)));
    mxFree(mxGetComplexDoubles(s));  // the short block, which s lets go of
    mxSetComplexDoubles(s, pairs);
  }
#endif
  return s;
}

mxArray* create_real_sparse(const mxArray* like) {
  std::size_t columns = mxGetN(like);
  const mwIndex* jc = mxGetJc(like);
  std::size_t stored = static_cast<std::size_t>(jc[columns]);
  mxArray* x = mxCreateSparse(mxGetM(like), columns, stored, mxREAL);
  if (stored > 0) std::memcpy(mxGetIr(x), mxGetIr(like), stored * sizeof(mwIndex));
  std::memcpy(mxGetJc(x), jc, (columns + 1) * sizeof(mwIndex));
  return x;
}

// ---- The broadcast walk.

Broadcast::Broadcast(const Shape& result, const Shape& a, const Shape& b)
    : count_(result.count), ndims_(result.ndims) {
  same_ = a.count == result.count && b.count == result.count;
  std::size_t n = static_cast<std::size_t>(ndims_);
  extent_ = static_cast<std::size_t*>(mxMalloc(n * sizeof(std::size_t)));
  step_a_ = static_cast<std::ptrdiff_t*>(mxMalloc(n * sizeof(std::ptrdiff_t)));
  step_b_ = static_cast<std::ptrdiff_t*>(mxMalloc(n * sizeof(std::ptrdiff_t)));
  index_ = static_cast<std::size_t*>(mxMalloc(n * sizeof(std::size_t)));
  // An operand's position moves by its stride along a dimension it spans,
  // and stays put along one it is broadcast over (extent 1).
  std::ptrdiff_t stride_a = 1;
  std::ptrdiff_t stride_b = 1;
  for (mwSize d = 0; d < ndims_; ++d) {
    extent_[d] = extent(result, d);
    std::size_t ea = extent(a, d);
    std::size_t eb = extent(b, d);
    step_a_[d] = ea == 1 ? 0 : stride_a;
    step_b_[d] = eb == 1 ? 0 : stride_b;
    stride_a *= static_cast<std::ptrdiff_t>(ea);
    stride_b *= static_cast<std::ptrdiff_t>(eb);
  }
}

}  // namespace gateway
