// gateway.h -- what every command's gateway shares: the call and its
// refusals, the tests of an argument's kind, shapes and broadcasting, result
// creation, data access and the element loop.
//
// A gateway is a straight read in the order of its tests:
//
//   gateway::Call call("digamma", nlhs, plhs, nrhs, prhs);
//   call.require_counts(1, 1, 1, "Usage: y = digamma(x)");
//   gateway::Operand x = gateway::numeric_argument(call, 1, gateway::Classes::double_or_single);
//   gateway::Output y = gateway::create_output(call, x.shape, gateway::single_result(x));
//   gateway::for_each_element(x, y, kernels::digamma);
//
// What goes through here: every read and write of an array's values
// (real_data, result_data, copy_values: the only code that knows the
// complex interface), the shapes and results the commands share
// (numeric_argument, size_arguments, broadcast; create_result, which first
// refuses a result no memory can hold, create_logical_result,
// create_real_sparse, create_sparse), every refusal (Call::refuse, the one
// mexErrMsgIdAndTxt) and every element loop over threads
// (for_each_element). A gateway itself asks the host only three kinds of
// thing: an argument's kind and size (mxIsDouble, mxIsSparse, mxIsComplex,
// mxGetM, mxGetNumberOfElements, ..., in the order its tests need); host
// memory for what the call keeps until it ends (mxMalloc, mxCalloc: the
// dimension lists of logsumexp and genstate, ismember_sorted's chunk
// bounds, lnpochhammer's marks); and the few results no other command
// shares, made where the command's contract fixes them: tetragamma's copy
// of a real sparse n (mxDuplicateArray), genstate's 3x1 column from a
// one-entry dimension list (mxCreateNumericArray), numtoolbox_threads's
// scalar (mxCreateDoubleScalar) and fillsparse's pattern, copied from s
// (mxGetIr, mxGetJc). Every test comes before anything that outlives the
// call, and a refusal leaves nothing behind: the host discards what the
// call obtained. Helpers allocate only from the host (mxMalloc), so a
// refusal, which does not return, leaks nothing either.
//
// Octave 7.3's dimension-list leak, which every gateway must step around:
// asked for an argument's dimension list (mxGetN and
// mxGetNumberOfDimensions ask for it, mxGetM and mxGetNumberOfElements do
// not), Octave caches the list in the argument, and when the argument is
// then duplicated (mxDuplicateArray) or converted (mxGetPr of a complex
// array converts it) the cached list is lost, never freed. So the helpers
// read an argument's values before its dimensions, and test a sparse
// argument's stored count without asking for its dimension list
// (stored_count); a gateway that duplicates or converts an argument itself
// asks it for no dimension before (tetragamma.cpp).
#ifndef GATEWAY_GATEWAY_H
#define GATEWAY_GATEWAY_H

#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "mex.h"
#include "parallel/loop.h"

namespace gateway {

// Ends the call of `command` with `message`, unchanged, and the identifier
// numtoolbox:COMMAND:MNEMONIC, through mexErrMsgIdAndTxt. `mnemonic` says in
// a word what was wrong ("usage", "notDouble", "sparse", ...), so that a
// caller can catch one kind of failure by its identifier. The one place a
// refusal is raised; a gateway normally reaches it through Call::refuse.
[[noreturn]] void refuse(const char* command, const char* mnemonic, const char* message);

// One call of a command: its name (which every refusal carries) and what
// the host passed.
class Call {
 public:
  Call(const char* command, int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[])
      : command_(command), nlhs_(nlhs), plhs_(plhs), nrhs_(nrhs), prhs_(prhs) {}

  const char* command() const { return command_; }
  int results_requested() const { return nlhs_; }
  int argument_count() const { return nrhs_; }
  // Argument k, counting from 1 as the messages do.
  const mxArray* argument(int k) const { return prhs_[k - 1]; }
  // Result slot k, counting from 1; slot 1 exists even when nlhs is 0.
  void set_result(int k, mxArray* result) const { plhs_[k - 1] = result; }

  // Ends the call with `message` and the identifier
  // numtoolbox:COMMAND:MNEMONIC (gateway::refuse).
  [[noreturn]] void refuse(const char* mnemonic, const char* message) const;

  // Refuses with "usage" and `usage` unless min_args <= nrhs <= max_args
  // and nlhs <= max_results (0 results requested always passes).
  void require_counts(int min_args, int max_args, int max_results, const char* usage) const;

 private:
  const char* command_;
  int nlhs_;
  mxArray** plhs_;
  int nrhs_;
  const mxArray** prhs_;
};

// ---- Data access: the one place that reads or writes an array's doubles.

// Compiled against either complex interface (MX_HAS_INTERLEAVED_COMPLEX or
// not), with the same results.

// The real doubles of a double array: every element of a dense one, the
// stored entries of a sparse one, in storage order. Of a complex array, the
// real parts (with the interleaved interface a copy in host memory).
const double* real_data(const mxArray* a);
// The writable doubles of a real double result the gateway created.
double* result_data(mxArray* result);
// Copies the first `count` values of the double array `from` (elements when
// dense, stored entries when sparse) into the new double array `to` of the
// same complexity: the real parts and, of a complex array, the imaginary
// parts, each part one block copy.
void copy_values(mxArray* to, const mxArray* from, std::size_t count);

// The stored-entry count of a sparse array: its last column start.
std::size_t stored_count(const mxArray* sparse);
// True for a sparse array that stores every one of its elements.
bool stores_every_element(const mxArray* sparse);

// ---- Shapes and broadcasting.

// A dimension list: `ndims` entries (at least 2) at `dims`, `count` their
// product. The list belongs to an argument or to the host (mxMalloc).
struct Shape {
  mwSize ndims;
  const mwSize* dims;
  std::size_t count;
  bool sparse;  // a 2-D sparse array that stores every element
};

// Dimension d (from 0) of `s`, 1 beyond its last.
inline std::size_t extent(const Shape& s, mwSize d) {
  return d < s.ndims ? static_cast<std::size_t>(s.dims[d]) : 1;
}

// "2x3x4": the dimensions of `s` into `text` (of `size` bytes), cut short
// with "..." when they do not fit.
void format_shape(const Shape& s, char* text, std::size_t size);

// ---- Conversions between the classes.
//
// Float to double exactly, double to float rounded as a cast rounds (to
// nearest, in the rounding mode in force): the one place the class-generic
// loops below and the commands' own single paths convert. With SSE2 (x86-64,
// and the 32-bit tree's -msse2) they are the whole-register cvtps2pd and
// cvtpd2ps, which give each lane the bits of the scalar cvtss2sd and
// cvtsd2ss a cast compiles to, but write their whole destination: the
// scalar forms merge into the old value of theirs, so each conversion waits
// for whatever last wrote that register (in a loop that calls a function
// per element, the previous element's result, which chains the elements one
// after another); and a block converts four at a time.

// The value at p as a double.
inline double widened(const float* p) {
#if defined(__SSE2__)
  return _mm_cvtsd_f64(_mm_cvtps_pd(_mm_load_ss(p)));
#else
  return static_cast<double>(*p);
#endif
}
inline double widened(const double* p) {
  return *p;
}

// to[j] = from[j] for j < n, converted; with SSE2 four at a time, the last
// n % 4 (all n without SSE2) by the casts themselves.
inline void convert_values(const float* from, double* to, std::size_t n) {
  std::size_t j = 0;
#if defined(__SSE2__)
  for (; j + 4 <= n; j += 4) {
    const __m128 v = _mm_loadu_ps(from + j);
    _mm_storeu_pd(to + j, _mm_cvtps_pd(v));
    _mm_storeu_pd(to + j + 2, _mm_cvtps_pd(_mm_movehl_ps(v, v)));
  }
#endif
  for (; j < n; ++j)
    to[j] = static_cast<double>(from[j]);
}
inline void convert_values(const double* from, float* to, std::size_t n) {
  std::size_t j = 0;
#if defined(__SSE2__)
  for (; j + 4 <= n; j += 4) {
    const __m128 low = _mm_cvtpd_ps(_mm_loadu_pd(from + j));
    const __m128 high = _mm_cvtpd_ps(_mm_loadu_pd(from + j + 2));
    _mm_storeu_ps(to + j, _mm_movelh_ps(low, high));
  }
#endif
  for (; j < n; ++j)
    to[j] = static_cast<float>(from[j]);
}
inline void convert_values(const double* from, double* to, std::size_t n) {
  for (std::size_t j = 0; j < n; ++j)
    to[j] = from[j];
}

// An argument ready for the element loop: its real values and its shape.
// A double argument's values are `values`; a single one's are `singles`
// (`single` set, `values` null), which the class-generic loops below read
// as doubles, each converted exactly.
struct Operand {
  const double* values;
  Shape shape;
  const float* singles = nullptr;
  bool single = false;

  // Element i as a double, whatever the class (exact for a single).
  double at(std::size_t i) const { return single ? widened(singles + i) : values[i]; }
};

// The classes an argument of numbers may have: double alone (the default,
// refused otherwise as "Input argument K must be of type double."), or
// double and single (refused as "... must be of type double or single.").
// Either way the refusal's mnemonic is notDouble.
enum class Classes { double_only, double_or_single };

// Argument k of a command on doubles, tested in this order:
//   class double   "Input argument K must be of type double."   (notDouble)
//   real           "Input argument K must be real."             (complex)
//   dense, or sparse with every element stored
//                  "Input argument K must be dense or sparse with every
//                   element stored."                           (sparse)
// A sparse argument is accepted as the dense array it equals; its values
// are then every element in column-major order. With
// Classes::double_or_single a single argument passes too (class first, as
// for a double); a single operand never makes a result sparse (no host has
// sparse singles; our host's, which stores every element, reads as dense).
Operand numeric_argument(const Call& call, int k, Classes accepted = Classes::double_only);

// Argument k as the previous, and also a scalar: "Input argument K must be a
// scalar." (notScalar). For a parameter that does not broadcast. Its value
// as a double (a single converted exactly); *single, when given, says
// whether it was single.
double scalar_argument(const Call& call, int k, Classes accepted = Classes::double_only,
                       bool* single = nullptr);

// Argument k of a command that takes dense doubles alone, tested in this
// order:
//   class double   "Input argument K must be of type double."   (notDouble)
//   real           "Input argument K must be real."             (complex)
//   dense          "Input argument K must not be sparse."       (sparse)
// With Classes::double_or_single a single argument passes too.
Operand dense_argument(const Call& call, int k, Classes accepted = Classes::double_only);

// Ends the call with "Input argument K must WHAT" (`what` goes on from
// "must", its full stop included), refused as `mnemonic`.
[[noreturn]] void refuse_argument(const Call& call, int k, const char* mnemonic, const char* what);

// The shape of a op b for an element-wise op, as Octave and MATLAB broadcast
// `+`: in each dimension the extents are equal or one of them is 1 (then the
// other's, 0 included). Anything else is refused: "Arguments must have
// compatible sizes (2x3 and 4x1)." (sizeMismatch). Trailing singleton
// dimensions beyond the second are dropped. The result is sparse when both
// operands are (both are then 2-D and store every element). Its count is
// SIZE_MAX when the elements are more than a size can count (two arguments
// of 2^16 elements each do it in 32 bits); create_result refuses such a
// shape as out of memory.
Shape broadcast(const Call& call, const Operand& a, const Operand& b);

// ---- Sizes, as rand reads them.

// The shape of the array a random-number command makes, from its arguments
// first .. last, read as rand reads sizes:
//   (none)         1x1
//   n              n-by-n
//   [m n p ...]    a row or column of sizes, one per dimension (an empty
//                  array gives 0x0, one element n-by-n)
//   m, n, p, ...   one scalar per dimension
// optionally followed by the class name 'double' (or 'single', when the
// caller passes `single`, which is then set for 'single' and cleared
// otherwise). Trailing extents of 1
// beyond the second are dropped; an extent of 0 makes the array empty,
// however large the others are. Tested in this order:
//   a last argument that is text: the class name
//       "The class name must be 'double' (only double arrays are made)."
//       or, taking 'single' too,
//       "The class name must be 'double' or 'single'."          (badClass)
//   each size argument K in turn: the tests of numeric_argument, then
//     alone     "Input argument K must be a scalar or a vector." (notVector)
//     among several   "Input argument K must be a scalar."       (notScalar)
//     its values "Input argument K must hold sizes: whole numbers from 0."
//                (negative, not whole, NaN, infinite)            (badSize)
//   the shape, which no array can have when its nonzero extents multiply
//   past PTRDIFF_MAX - 1 (2^63 - 2; the most Octave's dimension vector
//   holds, empty arrays included), or when it has elements and more than
//   PTRDIFF_MAX / 8 of them (their bytes must be countable in a signed
//   size)
//       "The requested array is too large."                      (tooLarge)
// Its dimensions live in host memory; its count is the element count. A
// shape that can be had but not filled is create_result's to refuse.
Shape size_arguments(const Call& call, int first, bool* single = nullptr);

// One size, v, of argument k, by the rule above: a whole number from 0, else
// "Input argument K must hold sizes: whole numbers from 0." (badSize); past
// what a size holds, SIZE_MAX (which array_shape refuses). For a command
// that reads a count of its own (gendirichlet's rows, genwishart's draws).
std::size_t size_value(const Call& call, int k, double v);

// The shape of `ndims` (at least 2) extents, as size_arguments makes it:
// refused as "The requested array is too large." (tooLarge) by the bounds
// above, trailing extents of 1 beyond the second dropped, its dimensions in
// host memory.
Shape array_shape(const Call& call, const std::size_t* extents, std::size_t ndims);

// ---- Results: the one place that creates them.

// The bytes `results` real double arrays of shape `s` take: 8 per element
// (`element` bytes: 4 for single) and, when `s` is sparse (every element
// stored), a row index per element and the column starts. SIZE_MAX when a
// size cannot count them.
std::size_t result_bytes(const Shape& s, int results = 1, std::size_t element = sizeof(double));

// Refuses with "Out of memory: the result is larger than the memory and swap
// space of this computer." (outOfMemory) when `bytes` are more than the
// computer's memory and swap space together (read once per plug-in), or
// than PTRDIFF_MAX, the most any block can be (the bound on a system that
// does not say its memory; 2^31 - 1 in 32 bits). Every element of a result
// is written, so such a result could never be made: the host would refuse
// it with its own message, or, where memory is promised beyond what there
// is, end the process when it is filled.
// create_result checks the one result it makes; a command that makes
// several checks their total first, and one that sizes scratch memory by
// its result takes it from scratch_doubles.
void require_memory(const Call& call, std::size_t bytes);

// `count` doubles of host memory for a command's own work, uninitialised
// (never null: one double for none), refused first by require_memory when
// they and `beside` bytes (what the call makes or holds with them: its
// result, its other scratch) are more than the computer's memory. So a
// request whose result fits but whose result and scratch together do not is
// refused as outOfMemory before either is made (and before any draw), not
// by the host's own failure, which carries no identifier, nor, where memory
// is promised beyond what there is, by the end of the process when they are
// filled.
double* scratch_doubles(const Call& call, std::size_t count, std::size_t beside = 0);

// A real double array of shape `s` in result slot `slot` (default 1), its
// values left for the caller to fill (the returned pointer). A sparse `s`
// gives a sparse array storing every element, in column-major order, so it
// is filled like a dense one. Refused first by require_memory.
double* create_result(const Call& call, const Shape& s, int slot = 1);

// A result of either class: a double one as create_result makes it, or a
// dense single array of s's dimensions. Its values are `data`, doubles or
// floats as `single` says, left for the caller to fill.
struct Output {
  void* data;
  bool single;
};
// The class of a result of element-wise operands, as for + in the host: single
// when any operand is single, else double.
inline bool single_result(const Operand& a) {
  return a.single;
}
inline bool single_result(const Operand& a, const Operand& b) {
  return a.single || b.single;
}
// The result of shape `s` in slot `slot`, single when `single` is set;
// refused first by require_memory at its own element size.
Output create_output(const Call& call, const Shape& s, bool single, int slot = 1);
// Writes v to element i of `out`, rounded once to single for a single result.
inline void store(const Output& out, std::size_t i, double v) {
  if (out.single)
    static_cast<float*>(out.data)[i] = static_cast<float>(v);
  else
    static_cast<double*>(out.data)[i] = v;
}

// A logical array of shape `s` (dense) in result slot `slot` (default 1),
// its elements false, for the caller to fill (the returned pointer). It
// never calls back into the interpreter, where a name resolves on the
// user's path.
mxLogical* create_logical_result(const Call& call, const Shape& s, int slot = 1);

// A real sparse array with the pattern of the sparse array `like` (its first
// stored_count(like) row indices and its column starts), its values left to
// fill. Not placed in a slot.
mxArray* create_real_sparse(const mxArray* like);

// A new sparse double array, rows x columns with room for `nzmax` entries,
// complex when `complex` is set; not placed in a slot. mxCreateSparse, save
// that in Octave 7.3's interleaved-complex interface a complex one gets a
// value block of nzmax doubles, half of its nzmax (real, imaginary) pairs, so
// the block is replaced there by one of the full size.
mxArray* create_sparse(mwSize rows, mwSize columns, mwSize nzmax, bool complex);

// ---- The element loop.

// The element loop of a pure element function f (its value at an element
// depends on that element alone): in chunks on as many threads as the work
// is worth (parallel/loop.h), in vector lanes where it has an array form.
// out[i] is f of the inputs at i, the same bits whatever the number of
// threads. A function with state between calls (util's cached Pochhammer
// forms) needs a loop of its own.
//
// out[i] = f(in[i]) for i = 0 .. count-1.
template <class F>
void for_each_element(std::size_t count, const double* in, double* out, F f) {
  parallel::for_elements(count, [&](std::size_t begin, std::size_t end) {
    for (std::size_t i = begin; i < end; ++i)
      out[i] = f(in[i]);
  });
}

// The same for an array form of a pure function (kernels.h):
// f(in + begin, out + begin, end - begin) over the chunks.
using ArrayForm = void (*)(const double* in, double* out, std::size_t n);
inline void for_each_element(std::size_t count, const double* in, double* out, ArrayForm f) {
  parallel::for_elements(
      count, [&](std::size_t begin, std::size_t end) { f(in + begin, out + begin, end - begin); });
}

// An array form that carries what the call fixes for every element (the d
// of log_multigamma): a callable f(in, out, n), taken wherever an ArrayForm
// is, made by array_form(f).
template <class F>
struct BoundArrayForm {
  F f;
  void operator()(const double* in, double* out, std::size_t n) const { f(in, out, n); }
};
template <class F>
BoundArrayForm<F> array_form(F f) {
  return {f};
}
template <class F>
void for_each_element(std::size_t count, const double* in, double* out, BoundArrayForm<F> f) {
  parallel::for_elements(
      count, [&](std::size_t begin, std::size_t end) { f(in + begin, out + begin, end - begin); });
}

// ---- The class-generic element loop.
//
// The same loops over operands and results of either class: each element
// read as a double (a single converted exactly), the function evaluated in
// double, and its value rounded once to single for a single result. A double
// operand into a double result takes the loops above, so the double
// commands keep their speed and bits.

namespace detail {

// out[i] = f(in[i]) over [begin, end), converting as the types say.
template <class In, class Out, class F>
void convert_range(const In* in, Out* out, std::size_t begin, std::size_t end, F& f) {
  for (std::size_t i = begin; i < end; ++i)
    out[i] = static_cast<Out>(f(widened(in + i)));
}

// An array form fed in blocks of doubles on the stack: each block converted
// in, computed, and rounded out. A block is small enough for the first
// cache level and long enough to keep the vector lanes busy.
constexpr std::size_t form_block = 256;
template <class In, class Out, class Form>
void convert_blocks(const In* in, Out* out, std::size_t begin, std::size_t end, const Form& f) {
  double from[form_block];
  double to[form_block];
  for (std::size_t s = begin; s < end; s += form_block) {
    std::size_t n = end - s < form_block ? end - s : form_block;
    convert_values(in + s, from, n);
    f(from, to, n);
    convert_values(to, out + s, n);
  }
}
template <class In, class Out>
void convert_range(const In* in, Out* out, std::size_t begin, std::size_t end,
                   void (*f)(const double*, double*, std::size_t)) {
  convert_blocks(in, out, begin, end, f);
}
template <class In, class Out, class F>
void convert_range(const In* in, Out* out, std::size_t begin, std::size_t end,
                   BoundArrayForm<F>& f) {
  convert_blocks(in, out, begin, end, f);
}

template <class In, class Out, class F>
void convert_loop(std::size_t count, const In* in, Out* out, F f) {
  parallel::for_elements(
      count, [&](std::size_t begin, std::size_t end) { convert_range(in, out, begin, end, f); });
}

}  // namespace detail

// out = f(x) element by element, x and out of either class (out single when
// x is; a double x may go to a single out when another argument made it so).
// f is a pure function of a double, an ArrayForm or a BoundArrayForm.
template <class F>
void for_each_element(const Operand& x, const Output& out, F f) {
  const std::size_t n = x.shape.count;
  if (!x.single && !out.single) {
    for_each_element(n, x.values, static_cast<double*>(out.data), f);
  } else if (x.single && out.single) {
    detail::convert_loop(n, x.singles, static_cast<float*>(out.data), f);
  } else if (out.single) {
    detail::convert_loop(n, x.values, static_cast<float*>(out.data), f);
  } else {
    detail::convert_loop(n, x.singles, static_cast<double*>(out.data), f);
  }
}

// ---- Several results of one pass.
//
// A command whose results share their work (lnpochhammer's value and its
// derivatives) fills them in one pass: the results asked for, at most
// max_results, each an Output of the broadcast shape.
constexpr int max_results = 3;

// An array form of several results: f(in, outs, n) fills outs[j][0 .. n-1]
// for each result j asked for (the others' pointers null), made by
// results_form(f).
template <class F>
struct ResultsForm {
  F f;
};
template <class F>
ResultsForm<F> results_form(F f) {
  return {f};
}

// outs[j] = the j-th result of f over x, for j < results, x and the results
// of either class (the results all of one). Double operand and results take
// the form over the chunks of the arrays themselves; otherwise it is fed
// blocks of doubles on the stack (as for one result above), each result
// rounded once to single for a single result.
template <class F>
void for_each_element(const Operand& x, const Output* outs, int results, ResultsForm<F> form) {
  const std::size_t n = x.shape.count;
  if (!x.single && !outs[0].single) {
    parallel::for_elements(n, [&](std::size_t begin, std::size_t end) {
      double* to[max_results] = {};
      for (int j = 0; j < results; ++j)
        to[j] = static_cast<double*>(outs[j].data) + begin;
      form.f(x.values + begin, to, end - begin);
    });
    return;
  }
  parallel::for_elements(n, [&](std::size_t begin, std::size_t end) {
    const std::size_t block = detail::form_block;
    double from[block];
    double values[max_results][block];
    for (std::size_t s = begin; s < end; s += block) {
      std::size_t m = end - s < block ? end - s : block;
      if (x.single)
        convert_values(x.singles + s, from, m);
      else
        convert_values(x.values + s, from, m);
      double* to[max_results] = {};
      for (int j = 0; j < results; ++j)
        to[j] = values[j];
      form.f(from, to, m);
      for (int j = 0; j < results; ++j) {
        if (outs[j].single)
          convert_values(values[j], static_cast<float*>(outs[j].data) + s, m);
        else
          convert_values(values[j], static_cast<double*>(outs[j].data) + s, m);
      }
    }
  });
}

// The walk of a broadcast: for each element of the result, in storage order,
// the positions of the elements of a and b it comes from. Its steps live in
// host memory.
class Broadcast {
 public:
  Broadcast(const Shape& result, const Shape& a, const Shape& b);

  // Calls visit(i, ia, ib) for each result element i in increasing order.
  template <class Visit>
  void walk(Visit visit) const;

  // The same for the elements begin .. end-1 alone. It keeps its position
  // on its own stack, so ranges may be walked on several threads at once;
  // at most max_range_dims dimensions.
  template <class Visit>
  void walk_range(std::size_t begin, std::size_t end, Visit visit) const;
  static constexpr mwSize max_range_dims = 64;
  mwSize dimensions() const { return ndims_; }

 private:
  std::size_t count_;
  mwSize ndims_;
  std::size_t* extent_;     // the result's extents
  std::ptrdiff_t* step_a_;  // how far a's position moves along each dimension
  std::ptrdiff_t* step_b_;
  std::size_t* index_;  // the walk's position in each dimension
  bool same_;           // a and b both have the result's shape
};

template <class Visit>
void Broadcast::walk(Visit visit) const {
  if (count_ == 0) return;
  if (same_) {
    for (std::size_t i = 0; i < count_; ++i)
      visit(i, i, i);
    return;
  }
  // Dimension 0 innermost; the others advance like an odometer.
  const std::size_t rows = extent_[0];
  std::ptrdiff_t ia = 0;
  std::ptrdiff_t ib = 0;
  for (mwSize d = 0; d < ndims_; ++d)
    index_[d] = 0;
  for (std::size_t i = 0; i < count_;) {
    std::ptrdiff_t ra = ia;
    std::ptrdiff_t rb = ib;
    for (std::size_t r = 0; r < rows; ++r, ++i) {
      visit(i, static_cast<std::size_t>(ra), static_cast<std::size_t>(rb));
      ra += step_a_[0];
      rb += step_b_[0];
    }
    for (mwSize d = 1; d < ndims_; ++d) {
      ia += step_a_[d];
      ib += step_b_[d];
      if (++index_[d] < extent_[d]) break;
      ia -= step_a_[d] * static_cast<std::ptrdiff_t>(extent_[d]);
      ib -= step_b_[d] * static_cast<std::ptrdiff_t>(extent_[d]);
      index_[d] = 0;
    }
  }
}

template <class Visit>
void Broadcast::walk_range(std::size_t begin, std::size_t end, Visit visit) const {
  if (begin >= end) return;
  if (same_) {
    for (std::size_t i = begin; i < end; ++i)
      visit(i, i, i);
    return;
  }
  // The position of element `begin` in each dimension, and in a and b.
  std::size_t index[max_range_dims];
  std::size_t rest = begin;
  std::ptrdiff_t ia = 0;
  std::ptrdiff_t ib = 0;
  for (mwSize d = 0; d < ndims_; ++d) {
    index[d] = rest % extent_[d];
    rest /= extent_[d];
    ia += step_a_[d] * static_cast<std::ptrdiff_t>(index[d]);
    ib += step_b_[d] * static_cast<std::ptrdiff_t>(index[d]);
  }
  // Then as walk: dimension 0 innermost, the others like an odometer.
  const std::size_t rows = extent_[0];
  for (std::size_t i = begin; i < end;) {
    for (; index[0] < rows && i < end; ++index[0], ++i) {
      visit(i, static_cast<std::size_t>(ia), static_cast<std::size_t>(ib));
      ia += step_a_[0];
      ib += step_b_[0];
    }
    if (i == end) break;
    ia -= step_a_[0] * static_cast<std::ptrdiff_t>(rows);
    ib -= step_b_[0] * static_cast<std::ptrdiff_t>(rows);
    index[0] = 0;
    for (mwSize d = 1; d < ndims_; ++d) {
      ia += step_a_[d];
      ib += step_b_[d];
      if (++index[d] < extent_[d]) break;
      ia -= step_a_[d] * static_cast<std::ptrdiff_t>(extent_[d]);
      ib -= step_b_[d] * static_cast<std::ptrdiff_t>(extent_[d]);
      index[d] = 0;
    }
  }
}

// out[i] = f(a[ia], b[ib]) over the broadcast of a and b to `result`, in
// ranges on as many threads as the work is worth (one walk on the calling
// thread for more dimensions than a range can walk).
namespace detail {

// element(i, ia, ib) over the broadcast of shapes sa and sb to `result`.
template <class Element>
void broadcast_walk(const Shape& result, const Shape& sa, const Shape& sb, Element element) {
  Broadcast walk(result, sa, sb);
  if (walk.dimensions() > Broadcast::max_range_dims) {
    walk.walk(element);
    return;
  }
  parallel::for_elements(result.count, [&](std::size_t begin, std::size_t end) {
    walk.walk_range(begin, end, element);
  });
}

// out[i] = f(x[ia], y[ib]) over the broadcast, each value read as a double
// and written as Out (the identity for doubles).
template <class X, class Y, class Out, class F>
void broadcast_loop(const Shape& result, const Shape& sa, const Shape& sb, const X* x, const Y* y,
                    Out* out, F f) {
  broadcast_walk(result, sa, sb, [&](std::size_t i, std::size_t ia, std::size_t ib) {
    out[i] = static_cast<Out>(f(widened(x + ia), widened(y + ib)));
  });
}

}  // namespace detail

template <class F>
void for_each_element(const Shape& result, const Operand& a, const Operand& b, double* out, F f) {
  detail::broadcast_loop(result, a.shape, b.shape, a.values, b.values, out, f);
}

// The same with operands and result of either class (single_result): each
// pair of elements read as doubles, f evaluated in double, its value rounded
// once for a single result.
template <class F>
void for_each_element(const Shape& result, const Operand& a, const Operand& b, const Output& out,
                      F f) {
  if (!out.single) {
    // Double operands alone make a double result.
    for_each_element(result, a, b, static_cast<double*>(out.data), f);
    return;
  }
  float* y = static_cast<float*>(out.data);
  if (a.single && b.single)
    detail::broadcast_loop(result, a.shape, b.shape, a.singles, b.singles, y, f);
  else if (a.single)
    detail::broadcast_loop(result, a.shape, b.shape, a.singles, b.values, y, f);
  else
    detail::broadcast_loop(result, a.shape, b.shape, a.values, b.singles, y, f);
}

// The results outs[j], j < results, of f(a[ia], b[ib], values) over the
// broadcast of a and b, f writing the j-th result's value to values[j], in
// ranges on as many threads as the work is worth; each pair of elements
// read as doubles, each value rounded once for a single result.
template <class F>
void for_each_element(const Shape& result, const Operand& a, const Operand& b, const Output* outs,
                      int results, F f) {
  detail::broadcast_walk(result, a.shape, b.shape,
                         [&](std::size_t i, std::size_t ia, std::size_t ib) {
                           double values[max_results];
                           f(a.at(ia), b.at(ib), values);
                           for (int j = 0; j < results; ++j)
                             store(outs[j], i, values[j]);
                         });
}

}  // namespace gateway

#endif  // GATEWAY_GATEWAY_H
