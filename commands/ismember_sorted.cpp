// ismember_sorted.cpp -- the command [tf, loc] = ismember_sorted(a, s): for
// each element of a, whether it occurs in s and the lowest index in s where
// it does, in one pass that checks both orders.
//
// a and s are real dense double arrays of any shape, each non-decreasing in
// storage order with any NaNs last, as sort places them; tf is a logical
// array of a's shape, loc a double array of a's shape (0 for a non-member).
// As with ismember, NaN is a member of nothing: a NaN of a is never flagged,
// and a NaN of s, which comes after every number of s, matches nothing. -0
// and +0 are equal.
//
// Method. a is cut into chunks, each walked with its own part of s: chunk c
// starts in s at jb[c], the first element of s not below the chunk's first
// element (a binary search), so that the chunks are independent and can run
// on several threads. The numbers of each array end where its NaNs begin
// (found by a binary search); only the numbers are walked. Within a chunk
// (lib/fast/sorted_walks.h, in AVX2 lanes where the processor has them):
//   - a and s of like lengths are merged in blocks of four, every element of
//     a block of a against every element of a block of s, in blocks of the
//     chunk still in the cache after their order is checked;
//   - when s is longer than a by more than `search_ratio`, one walk reads s
//     four at a time, checking its order, and settles each element of a
//     where it falls;
//   - when a is that much longer than s, one walk reads a four at a time,
//     checking its order, and compares each four with the element of s
//     they reach.
// So every element of the longer array is read once, from memory, and the
// walk costs little more than the check alone.
//
// The order of each argument is checked in the same pass: chunk c checks the
// pairs of a within its own elements and the pairs of s in [jb[c], jb[c+1]).
// The jb run from jb[0] = 0 to jb[chunks] = ns, so those ranges cover every
// pair of s whatever the input (where an unsorted s makes jb fall, a range is
// empty and a later one covers the span again): an unsorted argument is
// always found, and the results, which are then meaningless, are discarded
// with the call. Every walk moves on at every step, so it ends on any input.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "gateway/gateway.h"
#include "mex.h"
#include "parallel/loop.h"

namespace {

// Counts beyond this are refused, as the library's 32-bit form refuses them.
const std::size_t max_elements = 2147483647;  // 2^31 - 1

// s longer than a by this factor is walked by the search in s instead of
// merged, and a longer than s by it by the search in a: on one thread at
// 10^6 elements in the longer, the merge and either search take the same
// time near a ratio of 20 (the merge 0.8 to 0.9 of a search's time at 16,
// 1.1 at 24, 1.3 at 32).
const std::size_t search_ratio = 20;

// The walks over one kind of lanes.
struct Walks {
  bool (*out_of_order)(const double* x, std::size_t begin, std::size_t end);
  void (*merge[2])(const double* a, const double* s, unsigned char* tf, double* loc, std::size_t i,
                   std::size_t iend, std::size_t j, std::size_t jend, const double* next_a,
                   const double* next_s);
  bool (*search_s[2])(const double* a, const double* s, unsigned char* tf, double* loc,
                      std::size_t i, std::size_t iend, std::size_t j0, std::size_t j1,
                      std::size_t ns_num);
  bool (*search_a[2])(const double* a, const double* s, unsigned char* tf, double* loc,
                      std::size_t i0, std::size_t i1, std::size_t na_num, std::size_t j,
                      std::size_t jn);
};

// Four doubles in four plain doubles, flags in four bits: any processor.
namespace plain {

struct Lanes {
  struct Vec {
    double v[4];
  };
  using Mask = unsigned;
  static Vec load(const double* p) { return Vec{{p[0], p[1], p[2], p[3]}}; }
  static Vec splat(double x) { return Vec{{x, x, x, x}}; }
  static Vec splat_of(const double* p) { return splat(*p); }
  static void store(double* p, Vec v) { std::memcpy(p, v.v, sizeof v.v); }
  static Vec add(Vec a, Vec b) {
    for (int k = 0; k < 4; ++k)
      a.v[k] += b.v[k];
    return a;
  }
  // Where m is set, b; elsewhere a.
  static Vec select(Mask m, Vec a, Vec b) {
    for (int k = 0; k < 4; ++k)
      if (m >> k & 1) a.v[k] = b.v[k];
    return a;
  }
  // Where m is set, 0; elsewhere v.
  static Vec clear(Mask m, Vec v) { return select(m, v, splat(0)); }
  static Mask eq(Vec a, Vec b) {
    Mask m = 0;
    for (int k = 0; k < 4; ++k)
      m |= static_cast<Mask>(a.v[k] == b.v[k]) << k;
    return m;
  }
  static Mask le(Vec a, Vec b) {
    Mask m = 0;
    for (int k = 0; k < 4; ++k)
      m |= static_cast<Mask>(a.v[k] <= b.v[k]) << k;
    return m;
  }
  static Mask lt(Vec a, Vec b) {
    Mask m = 0;
    for (int k = 0; k < 4; ++k)
      m |= static_cast<Mask>(a.v[k] < b.v[k]) << k;
    return m;
  }
  static Mask nan(Vec a) {
    Mask m = 0;
    for (int k = 0; k < 4; ++k)
      m |= static_cast<Mask>(a.v[k] != a.v[k]) << k;
    return m;
  }
  static Mask any_of(Mask a, Mask b) { return a | b; }
  static Mask both(Mask a, Mask b) { return a & b; }
  // Set in a and not in b.
  static Mask but_not(Mask a, Mask b) { return a & ~b; }
  static Mask all() { return 15u; }
  static Mask none() { return 0u; }
  static Mask when(bool b) { return b ? 15u : 0u; }
  static unsigned bits(Mask m) { return m; }
  // Lane k of `bits` to tf[k].
  static void store_flags(unsigned char* tf, unsigned bits) {
    for (int k = 0; k < 4; ++k)
      tf[k] = static_cast<unsigned char>(bits >> k & 1);
  }
};

#include "fast/sorted_walks.h"

const Walks walks = {out_of_order,
                     {merge<false>, merge<true>},
                     {search_s<false>, search_s<true>},
                     {search_a<false>, search_a<true>}};

}  // namespace plain

#if defined(__x86_64__)
// Everything from here to avx2_end.h is compiled for AVX2; it runs only
// where the processor has it.
#include "kernels/avx2_begin.h"

namespace avx2 {

// Four doubles in one AVX register; a flag is a lane of all ones.
struct Lanes {
  using Vec = __m256d;
  using Mask = __m256d;
  static Vec load(const double* p) { return _mm256_loadu_pd(p); }
  static Vec splat(double x) { return _mm256_set1_pd(x); }
  static Vec splat_of(const double* p) { return _mm256_broadcast_sd(p); }
  static void store(double* p, Vec v) { _mm256_storeu_pd(p, v); }
  static Vec add(Vec a, Vec b) { return _mm256_add_pd(a, b); }
  static Vec select(Mask m, Vec a, Vec b) { return _mm256_blendv_pd(a, b, m); }
  static Vec clear(Mask m, Vec v) { return _mm256_andnot_pd(m, v); }
  static Mask eq(Vec a, Vec b) { return _mm256_cmp_pd(a, b, _CMP_EQ_OQ); }
  static Mask le(Vec a, Vec b) { return _mm256_cmp_pd(a, b, _CMP_LE_OQ); }
  static Mask lt(Vec a, Vec b) { return _mm256_cmp_pd(a, b, _CMP_LT_OQ); }
  static Mask nan(Vec a) { return _mm256_cmp_pd(a, a, _CMP_UNORD_Q); }
  static Mask any_of(Mask a, Mask b) { return _mm256_or_pd(a, b); }
  static Mask both(Mask a, Mask b) { return _mm256_and_pd(a, b); }
  static Mask but_not(Mask a, Mask b) { return _mm256_andnot_pd(b, a); }
  static Mask all() { return _mm256_castsi256_pd(_mm256_set1_epi64x(-1)); }
  static Mask none() { return _mm256_setzero_pd(); }
  static Mask when(bool b) {
    return _mm256_castsi256_pd(_mm256_set1_epi64x(-static_cast<long long>(b)));
  }
  static unsigned bits(Mask m) { return static_cast<unsigned>(_mm256_movemask_pd(m)); }
  // Lane k of `bits` to tf[k], in one store: the bits spread out to the low
  // bits of four bytes by one multiplication (the four shifted copies do not
  // overlap, so nothing carries), byte k the k-th in memory (x86 is
  // little-endian).
  static void store_flags(unsigned char* tf, unsigned bits) {
    std::uint32_t bytes = (static_cast<std::uint32_t>(bits) * 0x204081u) & 0x01010101u;
    std::memcpy(tf, &bytes, 4);
  }
};

#include "fast/sorted_walks.h"

const Walks walks = {out_of_order,
                     {merge<false>, merge<true>},
                     {search_s<false>, search_s<true>},
                     {search_a<false>, search_a<true>}};

}  // namespace avx2

#include "kernels/avx2_end.h"
#endif  // __x86_64__

// The AVX2 walks where the processor has them (asked once), unless the
// environment variable NUMTOOLBOX_KERNELS is "scalar", as for the kernels of
// the polygamma commands; else the plain ones. Both give the same answers.
const Walks& chosen_walks() {
#if defined(__x86_64__)
  static const bool vector = [] {
    const char* choice = std::getenv("NUMTOOLBOX_KERNELS");
    return __builtin_cpu_supports("avx2") &&
           !(choice != nullptr && std::strcmp(choice, "scalar") == 0);
  }();
  if (vector) return avx2::walks;
#endif
  return plain::walks;
}

// How a chunk is walked: merged when a and s are of similar lengths,
// searched from the shorter side when one is longer by more than
// `search_ratio`.
enum class Walk { merge, search_s, search_a };

struct Pass {
  const double* a;
  std::size_t na, na_num;  // a[na_num ..] are its NaNs
  const double* s;
  std::size_t ns, ns_num;  // s[ns_num ..] are its NaNs
  unsigned char* tf;
  double* loc;            // null when loc is not asked for
  const std::size_t* ia;  // chunk c covers a[ia[c] .. ia[c+1])
  const std::size_t* jb;  // and checks s's pairs in [jb[c], jb[c+1])
  Walk walk;
  std::size_t block;  // elements of a merged at a time
  const Walks* walks;
  unsigned char* a_bad;  // per chunk: a pair of a out of order
  unsigned char* s_bad;  // per chunk: a pair of s out of order
};

// The first of [0, n) that is NaN, n if none (NaNs last, as sorting places
// them).
std::size_t first_nan(const double* x, std::size_t n) {
  std::size_t lo = 0;
  while (n > 0) {
    std::size_t half = n / 2;
    if (x[lo + half] == x[lo + half]) {
      lo += half + 1;
      n -= half + 1;
    } else {
      n = half;
    }
  }
  return lo;
}

// Where x falls in s, searched from `from`: the first element of s's numbers
// not below x, and for a NaN the end of the numbers.
std::size_t place_in_s(const Pass& p, std::size_t from, double x) {
  if (x != x) return p.ns_num;
  return plain::first_not_below(p.s, std::min(from, p.ns_num), p.ns_num, x);
}

// Chunk c. The merge goes in blocks of p.block elements of a: each block's
// pairs of a and of its part of s are checked and then merged while they are
// still in the cache. A block's part of s runs from where its first element
// falls to where the next block's does; like the chunks' parts, these cover
// every pair of s in [jb[c], jb[c+1]).
void run_chunk(void* context, std::size_t c) {
  const Pass& p = *static_cast<const Pass*>(context);
  const Walks& w = *p.walks;
  const int with_loc = p.loc != nullptr;
  const std::size_t i0 = p.ia[c], i1 = p.ia[c + 1];
  const std::size_t j0 = p.jb[c], j1 = p.jb[c + 1];
  // The numbers of the chunk end at a_num; the rest are NaNs.
  const std::size_t a_num = std::max(i0, std::min(i1, p.na_num));
  // The lowest place of each element of the chunk is at most j1.
  const std::size_t s_end = std::max(std::min(j0, p.ns_num), std::min(j1 + 1, p.ns_num));
  bool a_bad = false, s_bad = false;
  switch (p.walk) {
    case Walk::search_s:
      a_bad = w.out_of_order(p.a, std::max<std::size_t>(i0, 1), i1);
      s_bad = w.search_s[with_loc](p.a, p.s, p.tf, p.loc, i0, a_num, j0, j1, p.ns_num);
      break;
    case Walk::search_a:
      s_bad = w.out_of_order(p.s, std::max<std::size_t>(j0, 1), j1);
      a_bad =
          w.search_a[with_loc](p.a, p.s, p.tf, p.loc, i0, i1, p.na_num, std::min(j0, s_end), s_end);
      break;
    case Walk::merge: {
      std::size_t i = i0, j = j0;
      do {
        std::size_t next = i1 - i > p.block ? i + p.block : i1;
        std::size_t next_j = next == i1 ? j1 : place_in_s(p, j, p.a[next]);
        a_bad |= w.out_of_order(p.a, std::max<std::size_t>(i, 1), next);
        s_bad |= w.out_of_order(p.s, std::max<std::size_t>(j, 1), next_j);
        std::size_t merge_end = std::min(next, a_num);
        if (i < merge_end) {
          std::size_t from = std::min(j, p.ns_num);
          std::size_t to = std::max(from, std::min(next_j + 1, p.ns_num));
          w.merge[with_loc](p.a, p.s, p.tf, p.loc, i, merge_end, from, to, p.a + next,
                            p.s + std::min(next_j, p.ns));
        }
        i = next;
        j = next_j;
      } while (i < i1);
      break;
    }
  }
  // The chunk's NaNs are members of nothing (tf is false from the start).
  if (p.loc != nullptr && p.walk != Walk::search_a) std::fill(p.loc + a_num, p.loc + i1, 0.0);
  p.a_bad[c] = a_bad;
  p.s_bad[c] = s_bad;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) void mexFunction(int nlhs, mxArray* plhs[],
                                                                   int nrhs,
                                                                   const mxArray* prhs[]) {
  gateway::Call call("ismember_sorted", nlhs, plhs, nrhs, prhs);
  call.require_counts(2, 2, 2, "Usage: [tf, loc] = ismember_sorted(a, s)");
  gateway::Operand a = gateway::dense_argument(call, 1);
  gateway::Operand s = gateway::dense_argument(call, 2);
  if (a.shape.count > max_elements)
    call.refuse("tooMany", "Input argument 1 must have at most 2^31 - 1 elements.");
  if (s.shape.count > max_elements)
    call.refuse("tooMany", "Input argument 2 must have at most 2^31 - 1 elements.");

  const std::size_t na = a.shape.count;
  const std::size_t ns = s.shape.count;
  Pass p;
  p.a = a.values;
  p.na = na;
  p.na_num = first_nan(a.values, na);
  p.s = s.values;
  p.ns = ns;
  p.ns_num = first_nan(s.values, ns);
  p.tf = reinterpret_cast<unsigned char*>(gateway::create_logical_result(call, a.shape));
  p.loc = nlhs >= 2 ? gateway::create_result(call, a.shape, 2) : nullptr;
  p.walks = &chosen_walks();
  // Blocks of a whose part of s comes to about block_work elements of both.
  const double block_work = 65536;
  p.block = na + ns == 0 ? 1
                         : static_cast<std::size_t>(block_work * static_cast<double>(na) /
                                                    static_cast<double>(na + ns));
  if (p.block < 16) p.block = 16;
  p.walk = ns / search_ratio > na   ? Walk::search_s
           : na / search_ratio > ns ? Walk::search_a
                                    : Walk::merge;

  // Nanoseconds of the pass on one thread (measured at 10^6 and 10^7
  // elements, bench/ismember_octave_bench.m), for the choice of the number
  // of threads: the merge's per element of both arrays; a search's per
  // element of the longer array, about the time memory takes to bring it,
  // and per element of the shorter one, where the walk stops to settle it.
  const double per_merged = 1.5, per_element = 0.8, per_search = 15;
  double work = per_merged * static_cast<double>(na + ns);
  if (p.walk == Walk::search_s) work = per_element * ns + per_search * na;
  if (p.walk == Walk::search_a) work = per_element * na + per_search * ns;
  // A few chunks per thread, none smaller than a few thousand elements of
  // the pass, and no more chunks than elements of a (but one, which checks
  // s when a is empty).
  int threads = parallel::threads_for(work);
  std::size_t chunks = threads > 1 ? static_cast<std::size_t>(threads) * 8 : 1;
  const std::size_t min_chunk_work = 4096;
  if (chunks > (na + ns) / min_chunk_work) chunks = (na + ns) / min_chunk_work;
  if (chunks > na) chunks = na;
  if (chunks < 1) chunks = 1;
  // And at least four blocks to a chunk, so that memory brings all but its
  // first while the one before is merged (10^6 like lengths on five
  // threads: 0.57 ms against 0.67 with a block to a chunk).
  p.block = std::min(p.block, std::max<std::size_t>(16, na / chunks / 4));

  auto* ia = static_cast<std::size_t*>(mxMalloc((chunks + 1) * sizeof(std::size_t)));
  auto* jb = static_cast<std::size_t*>(mxMalloc((chunks + 1) * sizeof(std::size_t)));
  auto* bad = static_cast<unsigned char*>(mxMalloc(2 * chunks));
  for (std::size_t c = 0; c <= chunks; ++c)
    ia[c] = na / chunks * c + (na % chunks) * c / chunks;
  jb[0] = 0;
  for (std::size_t c = 1; c < chunks; ++c)
    jb[c] = place_in_s(p, 0, a.values[ia[c]]);
  jb[chunks] = ns;
  p.ia = ia;
  p.jb = jb;
  p.a_bad = bad;
  p.s_bad = bad + chunks;

  parallel::Pool* pool = chunks > 1 ? parallel::plugin_pool() : nullptr;
  if (pool != nullptr) {
    pool->run(chunks, threads, run_chunk, &p);
  } else {
    for (std::size_t c = 0; c < chunks; ++c)
      run_chunk(&p, c);
  }

  // The first argument's order is reported first, as when each was checked
  // in a pass of its own.
  for (std::size_t c = 0; c < chunks; ++c)
    if (p.a_bad[c])
      call.refuse("notSorted",
                  "Input argument 1 must be sorted in non-decreasing order, NaNs last.");
  for (std::size_t c = 0; c < chunks; ++c)
    if (p.s_bad[c])
      call.refuse("notSorted",
                  "Input argument 2 must be sorted in non-decreasing order, NaNs last.");
}
