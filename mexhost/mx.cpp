// mx.cpp -- libmx of our MEX host: arrays, host memory and the bookkeeping
// that lets a call be reclaimed whole when it ends.
//
// Every buffer is its own malloc block of exactly the size it holds, so that
// AddressSanitizer sees a plug-in that reads or writes past an array. An array
// without elements has no data buffer at all (its data pointers are NULL).
//
// Complex data is kept in the layout mex.h describes: two buffers (re, im)
// in the separate layout, one buffer of (real, imaginary) pairs in re in the
// interleaved one.

#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <string>
#include <unordered_set>
#include <vector>

#include "detail.h"
#include "host.h"
#include "mex.h"

// Keeps one registry of live arrays and host blocks, and builds the mx functions on it. The
// creators register an array before its buffers are allocated, so a failed allocation is undone by
// the same destroy() that ends any array. begin_call() empties the per-call lists, creation fills
// them while the call runs, and end_call() frees what is still listed once the kept results are
// taken off. Setting an array into a cell or struct also takes it off the list, because the
// container then frees it.
struct mxArray_tag {
  mxClassID cls = mxUNKNOWN_CLASS;
  bool complex = false;
  bool sparse = false;
  std::vector<mwSize> dims;  // at least two entries
  // Product of dims, set at creation. For a sparse array it counts all positions, not stored
  // values: 1000 by 1000 gives 1000000 whatever nzmax is.
  std::size_t numel = 0;
  void* re = nullptr;              // dense: numel elements; sparse: nzmax values
                                   // (interleaved complex: as many pairs)
  void* im = nullptr;              // separate complex only
  mwSize nzmax = 0;                // sparse only
  mwIndex* ir = nullptr;           // sparse: nzmax row indices
  mwIndex* jc = nullptr;           // sparse: columns + 1 column starts
  // Owned by this array; NULL marks a slot not yet set. Field f of struct element i sits at i *
  // fields.size() + f.
  std::vector<mxArray*> elements;  // cell: numel; struct: numel * fields
  std::vector<std::string> fields;
};

namespace {

using mexhost::detail::raise;

constexpr bool interleaved = MX_HAS_INTERLEAVED_COMPLEX != 0;

// Values per element in the data buffer of an array of this complexity.
std::size_t parts_in_buffer(bool complex) {
  // An interleaved complex double array of 3 elements thus gets 3 * 8 * 2 = 48 bytes in re; in the
  // separate layout re has 24 and im another 24.
  return interleaved && complex ? 2 : 1;
}

// The interleaved layout has no separate real or imaginary block to give: a
// call that asks for one of a complex array ends with a host error.
void refuse_separate_access(const mxArray_tag* a, const char* call) {
  // Real arrays pass in both layouts, since re is then a plain block of values.
  if (interleaved && a->complex)
    raise("mexhost:interleavedComplex",
          std::string(call) +
              ": a complex array has no separate real or imaginary block in the "
              "interleaved-complex interface; use mxGetComplexDoubles or mxGetData.");
}

// Everything alive, and what of it belongs to the call in progress.
struct Registry {
  // Includes arrays held inside cells and structs, not just the outermost ones.
  std::unordered_set<mxArray*> arrays;
  std::unordered_set<void*> blocks;
  bool in_call = false;
  // A subset of arrays: those made during the call and not yet owned by a container.
  std::unordered_set<mxArray*> call_arrays;
  std::unordered_set<void*> call_blocks;
};

Registry& registry() {
  static Registry* r = new Registry;  // never destroyed: plug-ins may outlive statics
  return *r;
}

// During a call the failure becomes a HostError, which ends the call like any other host error;
// outside one the caller gets the usual C++ exception.
[[noreturn]] void out_of_memory() {
  if (registry().in_call) raise("Out of memory.");
  throw std::bad_alloc();
}

// A malloc block of exactly count * size bytes, zero-filled unless `zeroed`
// is false; NULL for no bytes.
bool fill_unwritten_memory = true;  // mexhost::fill_unwritten

void* buffer(std::size_t count, std::size_t size, bool zeroed = true) {
  if (count == 0 || size == 0) return nullptr;
  // Dividing avoids the overflow it tests for: count * size could wrap to a small number and yield
  // a block far shorter than the array.
  if (count > std::numeric_limits<std::size_t>::max() / size) out_of_memory();
  void* p = zeroed ? std::calloc(count, size) : std::malloc(count * size);
  if (p == nullptr) out_of_memory();
  // Bytes of 0xFF read as NaN in a double or single and as -1 in a signed integer, so a result
  // that was never written shows up instead of passing for zero.
  if (!zeroed && fill_unwritten_memory) std::memset(p, 0xFF, count * size);
  return p;
}

std::size_t element_size(mxClassID cls) {
  switch (cls) {
    case mxDOUBLE_CLASS:
    case mxINT64_CLASS:
    case mxUINT64_CLASS:
      return 8;
    case mxSINGLE_CLASS:
    case mxINT32_CLASS:
    case mxUINT32_CLASS:
      return 4;
    case mxINT16_CLASS:
    case mxUINT16_CLASS:
    case mxCHAR_CLASS:
      return 2;
    case mxINT8_CLASS:
    case mxUINT8_CLASS:
    case mxLOGICAL_CLASS:
      return 1;
    // Containers hold pointers, so this is the size of one slot, not of what it refers to.
    case mxCELL_CLASS:
    case mxSTRUCT_CLASS:
      return sizeof(mxArray*);
    default:
      return 0;
  }
}

// True also for logical and char, which keep their values in re just as the numbers do.
// mxDuplicateArray uses it to decide whether there are buffers to copy.
bool has_numeric_data(mxClassID cls) {
  return cls != mxCELL_CLASS && cls != mxSTRUCT_CLASS && cls != mxFUNCTION_CLASS &&
         cls != mxUNKNOWN_CLASS && cls != mxVOID_CLASS;
}

std::size_t product(const std::vector<mwSize>& dims) {
  std::size_t n = 1;
  for (mwSize d : dims) {
    // The test for zero guards the division. Once n is 0 it stays 0, so later extents cannot
    // overflow.
    if (d != 0 && n > std::numeric_limits<std::size_t>::max() / d) out_of_memory();
    n *= d;
  }
  return n;
}

// Registers a new, still empty array; inside a call it belongs to the call.
mxArray* new_array(mxClassID cls, mwSize ndim, const mwSize* dims) {
  std::vector<mwSize> list(dims, dims + ndim);
  // A single extent of 5 becomes 5 by 1, and no extents at all become 1 by 1. mxGetM and mxGetN
  // rely on the first entry being there.
  while (list.size() < 2)
    list.push_back(1);
  // Computed before the array is allocated, so an overflow throws with nothing to undo.
  std::size_t numel = product(list);
  mxArray* a = new mxArray_tag;
  a->cls = cls;
  a->dims = std::move(list);
  a->numel = numel;
  Registry& r = registry();
  r.arrays.insert(a);
  if (r.in_call) r.call_arrays.insert(a);
  return a;
}

// free() ignores NULL, so this also works on an array whose construction stopped halfway.
void free_buffers(mxArray* a) {
  std::free(a->re);
  std::free(a->im);
  std::free(a->ir);
  std::free(a->jc);
}

// Frees the contents first, depth first, so an array must sit in at most one slot. Erasing it from
// both sets keeps end_call() from meeting a pointer that is already gone.
void destroy(mxArray* a) {
  for (mxArray* e : a->elements)
    if (e != nullptr) destroy(e);
  Registry& r = registry();
  r.arrays.erase(a);
  r.call_arrays.erase(a);
  free_buffers(a);
  delete a;
}

// An array placed in a container is owned by it from then on.
void adopt(mxArray* value) {
  // It stays in arrays and still counts as live; only the call's claim on it ends.
  if (value != nullptr) registry().call_arrays.erase(value);
}

mxArray* create_dense(mwSize ndim, const mwSize* dims, mxClassID cls, bool complex,
                      bool zeroed = true) {
  mxArray* a = new_array(cls, ndim, dims);
  try {
    std::size_t size = element_size(cls);
    if (cls == mxCELL_CLASS) {
      a->elements.assign(a->numel, nullptr);
    } else {
      a->re = buffer(a->numel, size * parts_in_buffer(complex), zeroed);
      // If this second allocation throws, re is already set and the handler below frees it along
      // with the registration.
      if (complex && !interleaved) a->im = buffer(a->numel, size, zeroed);
      a->complex = complex;
    }
  } catch (...) {
    destroy(a);
    throw;
  }
  return a;
}

void* copy_buffer(const void* src, std::size_t count, std::size_t size) {
  void* p = buffer(count, size);
  // An empty array has NULL for both pointers, and memcpy must not be given those even for zero
  // bytes.
  if (p != nullptr) std::memcpy(p, src, count * size);
  return p;
}

}  // namespace

namespace mexhost::detail {

void raise(const char* message) {
  throw HostError{message != nullptr ? message : "", ""};
}

// The identifier comes first here but second in HostError; the one-argument form leaves it empty.
void raise(const char* identifier, const std::string& message) {
  throw HostError{message, identifier != nullptr ? identifier : ""};
}

// Only forgets the lists and frees nothing. Arrays made before this point, such as a call's
// inputs, are not listed and so survive end_call().
void begin_call() {
  Registry& r = registry();
  r.in_call = true;
  r.call_arrays.clear();
  r.call_blocks.clear();
}

// With keep set, the arrays in slots leave the list and outlive the call, together with their
// contents. Without it they are reclaimed like everything else the call made.
void end_call(mxArray** slots, int nslots, bool keep) {
  Registry& r = registry();
  if (keep)
    for (int i = 0; i < nslots; ++i)
      if (slots[i] != nullptr) r.call_arrays.erase(slots[i]);
  // Works on copies because destroy() erases from the registry's sets, which would upset a loop
  // running over them.
  std::vector<mxArray*> arrays(r.call_arrays.begin(), r.call_arrays.end());
  std::vector<void*> blocks(r.call_blocks.begin(), r.call_blocks.end());
  r.in_call = false;
  r.call_arrays.clear();
  r.call_blocks.clear();
  // A container made during the call owns what was set into it, so only the
  // arrays still listed here are roots; destroying them takes their contents.
  for (mxArray* a : arrays)
    if (r.arrays.count(a) != 0) destroy(a);
  for (void* b : blocks) {
    // Blocks the plug-in released itself are not here, as mxFree() took them off both sets.
    r.blocks.erase(b);
    std::free(b);
  }
}

// Counts each nested array on its own but not the data buffers: a cell holding two double matrices
// adds 3.
std::size_t live_count() {
  return registry().arrays.size() + registry().blocks.size();
}

mxArray* create_function_handle() {
  mwSize one[2] = {1, 1};
  return new_array(mxFUNCTION_CLASS, 2, one);
}

}  // namespace mexhost::detail

extern "C" {

// ---- Queries ----

mxClassID mxGetClassID(const mxArray* a) {
  return a->cls;
}

const char* mxGetClassName(const mxArray* a) {
  switch (a->cls) {
    case mxCELL_CLASS:
      return "cell";
    case mxSTRUCT_CLASS:
      return "struct";
    case mxLOGICAL_CLASS:
      return "logical";
    case mxCHAR_CLASS:
      return "char";
    case mxDOUBLE_CLASS:
      return "double";
    case mxSINGLE_CLASS:
      return "single";
    case mxINT8_CLASS:
      return "int8";
    case mxUINT8_CLASS:
      return "uint8";
    case mxINT16_CLASS:
      return "int16";
    case mxUINT16_CLASS:
      return "uint16";
    case mxINT32_CLASS:
      return "int32";
    case mxUINT32_CLASS:
      return "uint32";
    case mxINT64_CLASS:
      return "int64";
    case mxUINT64_CLASS:
      return "uint64";
    case mxFUNCTION_CLASS:
      return "function_handle";
    default:
      return "unknown";
  }
}

bool mxIsDouble(const mxArray* a) {
  return a->cls == mxDOUBLE_CLASS;
}
bool mxIsSingle(const mxArray* a) {
  return a->cls == mxSINGLE_CLASS;
}
bool mxIsComplex(const mxArray* a) {
  return a->complex;
}
bool mxIsSparse(const mxArray* a) {
  return a->sparse;
}
bool mxIsLogical(const mxArray* a) {
  return a->cls == mxLOGICAL_CLASS;
}
bool mxIsChar(const mxArray* a) {
  return a->cls == mxCHAR_CLASS;
}
bool mxIsCell(const mxArray* a) {
  return a->cls == mxCELL_CLASS;
}
bool mxIsStruct(const mxArray* a) {
  return a->cls == mxSTRUCT_CLASS;
}
bool mxIsNumeric(const mxArray* a) {
  // Relies on the class ids from double to uint64 being one unbroken run in the enum.
  return a->cls >= mxDOUBLE_CLASS && a->cls <= mxUINT64_CLASS;
}
bool mxIsEmpty(const mxArray* a) {
  return a->numel == 0;
}

size_t mxGetM(const mxArray* a) {
  return a->dims[0];
}

// Folds all dimensions after the first into columns, so 2 by 3 by 4 gives 12.
size_t mxGetN(const mxArray* a) {
  std::size_t n = 1;
  for (std::size_t k = 1; k < a->dims.size(); ++k)
    n *= a->dims[k];
  return n;
}

size_t mxGetNumberOfElements(const mxArray* a) {
  return a->numel;
}
mwSize mxGetNumberOfDimensions(const mxArray* a) {
  return a->dims.size();
}
const mwSize* mxGetDimensions(const mxArray* a) {
  // Points into the array's own vector, so it is valid only as long as the array lives.
  return a->dims.data();
}
size_t mxGetElementSize(const mxArray* a) {
  // A complex double gives 16 in the interleaved layout and 8 in the separate one, where each
  // block has its own elements.
  return element_size(a->cls) * parts_in_buffer(a->complex);
}
mwSize mxGetNzmax(const mxArray* a) {
  return a->sparse ? a->nzmax : a->numel;
}

// ---- Data ----

double* mxGetPr(const mxArray* a) {
  refuse_separate_access(a, "mxGetPr");
  return static_cast<double*>(a->re);
}
double* mxGetPi(const mxArray* a) {
  refuse_separate_access(a, "mxGetPi");
  // NULL for a real array, which is how a caller can tell there is no imaginary part.
  return static_cast<double*>(a->im);
}
void* mxGetData(const mxArray* a) {
  return a->re;
}
void* mxGetImagData(const mxArray* a) {
  refuse_separate_access(a, "mxGetImagData");
  return a->im;
}

#if MX_HAS_INTERLEAVED_COMPLEX
mxDouble* mxGetDoubles(const mxArray* a) {
  // A wrong class or complexity gives NULL, not a host error, and so does an array without
  // elements.
  return a->cls == mxDOUBLE_CLASS && !a->complex ? static_cast<mxDouble*>(a->re) : nullptr;
}
mxComplexDouble* mxGetComplexDoubles(const mxArray* a) {
  return a->cls == mxDOUBLE_CLASS && a->complex ? static_cast<mxComplexDouble*>(a->re) : nullptr;
}
mxSingle* mxGetSingles(const mxArray* a) {
  return a->cls == mxSINGLE_CLASS && !a->complex ? static_cast<mxSingle*>(a->re) : nullptr;
}
mxComplexSingle* mxGetComplexSingles(const mxArray* a) {
  return a->cls == mxSINGLE_CLASS && a->complex ? static_cast<mxComplexSingle*>(a->re) : nullptr;
}
#endif
mwIndex* mxGetIr(const mxArray* a) {
  return a->ir;
}
mwIndex* mxGetJc(const mxArray* a) {
  // Entries jc[j] up to but not including jc[j + 1] of ir and the data belong to column j. NULL
  // for a dense array.
  return a->jc;
}

// ---- Creation ----

mxArray* mxCreateNumericArray(mwSize ndim, const mwSize* dims, mxClassID classid,
                              mxComplexity complexity) {
  bool numeric = classid >= mxDOUBLE_CLASS && classid <= mxUINT64_CLASS;
  if (!numeric) raise("mxCreateNumericArray: the class is not numeric.");
  return create_dense(ndim, dims, classid, complexity == mxCOMPLEX);
}

mxArray* mxCreateUninitNumericArray(mwSize ndim, const mwSize* dims, mxClassID classid,
                                    mxComplexity complexity) {
  bool numeric = classid >= mxDOUBLE_CLASS && classid <= mxUINT64_CLASS;
  if (!numeric) raise("mxCreateUninitNumericArray: the class is not numeric.");
  // The last argument skips zero-filling; the contents are then 0xFF bytes, or whatever malloc
  // left if the fill is switched off.
  return create_dense(ndim, dims, classid, complexity == mxCOMPLEX, false);
}

mxArray* mxCreateNumericMatrix(mwSize m, mwSize n, mxClassID classid, mxComplexity complexity) {
  mwSize dims[2] = {m, n};
  return mxCreateNumericArray(2, dims, classid, complexity);
}

mxArray* mxCreateDoubleMatrix(mwSize m, mwSize n, mxComplexity complexity) {
  return mxCreateNumericMatrix(m, n, mxDOUBLE_CLASS, complexity);
}

mxArray* mxCreateDoubleScalar(double value) {
  // Being real, it passes the check in mxGetPr in either layout.
  mxArray* a = mxCreateDoubleMatrix(1, 1, mxREAL);
  *mxGetPr(a) = value;
  return a;
}

mxArray* mxCreateLogicalArray(mwSize ndim, const mwSize* dims) {
  return create_dense(ndim, dims, mxLOGICAL_CLASS, false);
}

mxArray* mxCreateLogicalMatrix(mwSize m, mwSize n) {
  mwSize dims[2] = {m, n};
  return mxCreateLogicalArray(2, dims);
}

mxArray* mxCreateCharArray(mwSize ndim, const mwSize* dims) {
  return create_dense(ndim, dims, mxCHAR_CLASS, false);
}

mxArray* mxCreateString(const char* text) {
  std::size_t length = std::strlen(text);
  // Empty text makes a 0 by 0 array, not 1 by 0, while "abc" makes 1 by 3.
  mwSize dims[2] = {length == 0 ? 0u : 1u, length};
  mxArray* a = mxCreateCharArray(2, dims);
  mxChar* chars = static_cast<mxChar*>(a->re);
  // The cast keeps bytes above 127 positive: 0xE9 becomes 233, where a signed char would widen to
  // 0xFFE9. With no text the loop never touches the NULL data pointer.
  for (std::size_t k = 0; k < length; ++k)
    chars[k] = static_cast<unsigned char>(text[k]);
  return a;
}

static mxArray* create_sparse(mwSize m, mwSize n, mwSize nzmax, mxClassID cls, bool complex) {
  mwSize dims[2] = {m, n};
  mxArray* a = new_array(cls, 2, dims);
  try {
    a->sparse = true;
    a->complex = complex;
    a->nzmax = nzmax;
    std::size_t size = element_size(cls);
    // With nzmax 0 the values and row indices are NULL, but jc is still allocated.
    a->re = buffer(nzmax, size * parts_in_buffer(complex));
    if (complex && !interleaved) a->im = buffer(nzmax, size);
    a->ir = static_cast<mwIndex*>(buffer(nzmax, sizeof(mwIndex)));
    // n + 1 would wrap to 0, and buffer() would then return NULL for jc instead of failing.
    if (n == std::numeric_limits<mwSize>::max()) out_of_memory();
    // The zero fill already describes a valid matrix with no entries: 4 columns get five zeros, so
    // each column starts and ends at 0.
    a->jc = static_cast<mwIndex*>(buffer(n + 1, sizeof(mwIndex)));
  } catch (...) {
    destroy(a);
    throw;
  }
  return a;
}

mxArray* mxCreateSparse(mwSize m, mwSize n, mwSize nzmax, mxComplexity complexity) {
  return create_sparse(m, n, nzmax, mxDOUBLE_CLASS, complexity == mxCOMPLEX);
}

mxArray* mxCreateSparseLogicalMatrix(mwSize m, mwSize n, mwSize nzmax) {
  return create_sparse(m, n, nzmax, mxLOGICAL_CLASS, false);
}

mxArray* mxCreateCellArray(mwSize ndim, const mwSize* dims) {
  return create_dense(ndim, dims, mxCELL_CLASS, false);
}

mxArray* mxCreateCellMatrix(mwSize m, mwSize n) {
  mwSize dims[2] = {m, n};
  return mxCreateCellArray(2, dims);
}

mxArray* mxCreateStructArray(mwSize ndim, const mwSize* dims, int nfields,
                             const char** fieldnames) {
  mxArray* a = new_array(mxSTRUCT_CLASS, ndim, dims);
  for (int f = 0; f < nfields; ++f)
    a->fields.emplace_back(fieldnames[f]);
  // A 2 by 1 struct with 3 fields gets 6 slots, grouped by element.
  a->elements.assign(a->numel * a->fields.size(), nullptr);
  return a;
}

mxArray* mxCreateStructMatrix(mwSize m, mwSize n, int nfields, const char** fieldnames) {
  mwSize dims[2] = {m, n};
  return mxCreateStructArray(2, dims, nfields, fieldnames);
}

mxArray* mxDuplicateArray(const mxArray* a) {
  // The copy is a new array of its own, so during a call it belongs to that call even if the
  // source does not.
  mxArray* c = new_array(a->cls, a->dims.size(), a->dims.data());
  try {
    c->complex = a->complex;
    c->sparse = a->sparse;
    c->nzmax = a->nzmax;
    c->fields = a->fields;
    std::size_t size = element_size(a->cls);
    std::size_t parts = parts_in_buffer(a->complex);
    // A factor of 0 makes the im copies below ask for no elements, which leaves im NULL.
    std::size_t separate_im = a->complex && !interleaved ? 1 : 0;
    if (a->sparse) {
      c->re = copy_buffer(a->re, a->nzmax, size * parts);
      c->im = copy_buffer(a->im, a->nzmax * separate_im, size);
      c->ir = static_cast<mwIndex*>(copy_buffer(a->ir, a->nzmax, sizeof(mwIndex)));
      c->jc = static_cast<mwIndex*>(copy_buffer(a->jc, mxGetN(a) + 1, sizeof(mwIndex)));
    } else if (has_numeric_data(a->cls)) {
      c->re = copy_buffer(a->re, a->numel, size * parts);
      c->im = copy_buffer(a->im, a->numel * separate_im, size);
    }
    // Sized with NULLs first, so that if a nested copy throws, destroy() finds only finished
    // copies and empty slots.
    c->elements.assign(a->elements.size(), nullptr);
    for (std::size_t k = 0; k < a->elements.size(); ++k)
      if (a->elements[k] != nullptr) {
        c->elements[k] = mxDuplicateArray(a->elements[k]);
        // The recursive call listed the nested copy as the call's own. Left there, end_call()
        // would free it even when the outer copy is returned.
        adopt(c->elements[k]);
      }
  } catch (...) {
    destroy(c);
    throw;
  }
  return c;
}

void mxDestroyArray(mxArray* a) {
  if (a == nullptr) return;
  // The pointer is looked up before it is followed, so an unknown one ends in a host error.
  if (registry().arrays.count(a) == 0) raise("mxDestroyArray: not an array of this host.");
  destroy(a);
}

// ---- Cells and structs ----

mxArray* mxGetCell(const mxArray* cell, mwIndex i) {
  // NULL can mean an unset slot, a bad index or an array that is not a cell. The cell keeps
  // ownership of what is returned.
  if (cell->cls != mxCELL_CLASS || i >= cell->elements.size()) return nullptr;
  return cell->elements[i];
}

void mxSetCell(mxArray* cell, mwIndex i, mxArray* value) {
  if (cell->cls != mxCELL_CLASS || i >= cell->elements.size())
    raise("mxSetCell: index out of range.");
  if (cell->elements[i] != nullptr) destroy(cell->elements[i]);
  // Otherwise end_call() would destroy value as a root while a returned cell still pointed to it.
  // A NULL value simply empties the slot.
  adopt(value);
  cell->elements[i] = value;
}

int mxGetNumberOfFields(const mxArray* s) {
  return static_cast<int>(s->fields.size());
}

// Element 2 and the second of 3 fields give 2 * 3 + 1 = 7. The largest size_t stands for not
// found; it fails the callers' comparison with elements.size(), so one test covers a wrong class,
// index or name.
static std::size_t field_slot(const mxArray* s, mwIndex i, const char* name) {
  if (s->cls == mxSTRUCT_CLASS && i < s->numel)
    for (std::size_t f = 0; f < s->fields.size(); ++f)
      if (s->fields[f] == name) return i * s->fields.size() + f;
  return std::numeric_limits<std::size_t>::max();
}

mxArray* mxGetField(const mxArray* s, mwIndex i, const char* name) {
  std::size_t slot = field_slot(s, i, name);
  return slot < s->elements.size() ? s->elements[slot] : nullptr;
}

void mxSetField(mxArray* s, mwIndex i, const char* name, mxArray* value) {
  std::size_t slot = field_slot(s, i, name);
  if (slot >= s->elements.size()) raise("mxSetField: no such field or index.");
  if (s->elements[slot] != nullptr) destroy(s->elements[slot]);
  adopt(value);
  s->elements[slot] = value;
}

// ---- Host memory ----

void* mxCalloc(size_t count, size_t size) {
  if (size != 0 && count > std::numeric_limits<std::size_t>::max() / size) out_of_memory();
  // A request for no bytes still gets a block of its own (of size zero, so
  // that any access to it is caught by AddressSanitizer).
  void* p = std::calloc(count, size);
  // calloc may answer NULL for zero bytes without having failed; after this line NULL can only
  // mean that memory ran out.
  if (p == nullptr && (count == 0 || size == 0)) p = std::malloc(1);
  if (p == nullptr) out_of_memory();
  Registry& r = registry();
  r.blocks.insert(p);
  // Unlike an array, a block cannot be kept: end_call() frees every one still listed.
  if (r.in_call) r.call_blocks.insert(p);
  return p;
}

void* mxMalloc(size_t bytes) {
  void* p = mxCalloc(bytes, 1);
  // Overwrites the zeros from mxCalloc so that code counting on them shows itself. With the fill
  // off the block stays zeroed.
  if (fill_unwritten_memory && bytes != 0) std::memset(p, 0xFF, bytes);
  return p;
}

void mxFree(void* block) {
  if (block == nullptr) return;
  Registry& r = registry();
  // The erase doubles as the lookup, so a pointer the registry does not hold raises before
  // anything is freed.
  if (r.blocks.erase(block) == 0) raise("mxFree: not a block of this host.");
  r.call_blocks.erase(block);
  std::free(block);
}

}  // extern "C"

namespace mexhost {

// Affects later allocations only; existing arrays and blocks keep their contents.
void fill_unwritten(bool on) {
  fill_unwritten_memory = on;
}

}  // namespace mexhost

namespace mexhost::detail {

// Gives the host a sparse single array, a class the mxCreateSparse functions above do not offer.
mxArray* create_sparse_single(mwSize m, mwSize n, mwSize nzmax) {
  return create_sparse(m, n, nzmax, mxSINGLE_CLASS, false);
}

}  // namespace mexhost::detail
