// ismember_sorted.cpp -- the command [tf, loc] = ismember_sorted(a, s): for
// each element of a, whether it occurs in s and the lowest index in s where
// it does, in one pass that checks both orders and merges.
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
// on several threads. Within a chunk, when s is not much longer than a, the
// walk is the branch-free merge
//     tf[i] = (x == y), loc[i] = (x == y) * (j + 1),
//     i += !(x > y),    j += (x > y)        (x = a[i], y = s[j]),
// whose one comparison per step the processor need not predict; j never
// passes an element of s equal to the current x, so where x occurs loc holds
// its first place. When s is longer than a by more than `gallop_ratio`,
// each x instead finds its place by a galloping search from the last one,
// which costs log2 of the gap rather than the gap.
//
// The order of each argument is checked in the same pass: chunk c checks the
// pairs of a within its own elements and the pairs of s in [jb[c], jb[c+1]).
// The jb run from jb[0] = 0 to jb[chunks] = ns, so those ranges cover every
// pair of s whatever the input (where an unsorted s makes jb fall, a range is
// empty and a later one covers the span again): an unsorted argument is
// always found, and the results, which are then meaningless, are discarded
// with the call. The merge advances i or
// j at every step, NaN or not, so it ends on any input.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "gateway/gateway.h"
#include "mex.h"
#include "parallel/loop.h"

namespace {

// Counts beyond this are refused, as the library's 32-bit form refuses them.
const std::size_t max_elements = 2147483647;  // 2^31 - 1

// s longer than a by this factor is searched by galloping instead of
// merging: a merge step is about a third of a search step's cost, so the
// two cost the same near log2 of the ratio times three (bench,
// ismember_sorted in commands_octave_bench.m).
const std::size_t gallop_ratio = 16;

// Nanoseconds one element of a or s costs the pass on one thread (measured
// at 10^6 and 10^7 elements, docs/performance.md), for the choice of the
// number of threads.
const double ns_per_element = 1.5;

// The pairs (x[k-1], x[k]) for k in [begin, end), begin >= 1, that break the
// order: a number after a NaN or below the number before it. A pair is in
// order when x[k-1] <= x[k] or x[k] is NaN. Four pairs a step in SSE2 lanes
// where the processor has them (every x86-64, and the 32-bit build, which
// is built for SSE2): the pass is then as fast as memory brings x, a fifth
// of the time of one pair a step (bench, ismember_sorted at |s| = 100 |a|).
bool out_of_order(const double* x, std::size_t begin, std::size_t end) {
  std::size_t k = begin;
#if defined(__SSE2__)
  __m128d in_order0 = _mm_castsi128_pd(_mm_set1_epi32(-1));
  __m128d in_order1 = in_order0;
  for (; k + 4 <= end; k += 4) {
    __m128d before0 = _mm_loadu_pd(x + k - 1), now0 = _mm_loadu_pd(x + k);
    __m128d before1 = _mm_loadu_pd(x + k + 1), now1 = _mm_loadu_pd(x + k + 2);
    in_order0 =
        _mm_and_pd(in_order0, _mm_or_pd(_mm_cmple_pd(before0, now0), _mm_cmpunord_pd(now0, now0)));
    in_order1 =
        _mm_and_pd(in_order1, _mm_or_pd(_mm_cmple_pd(before1, now1), _mm_cmpunord_pd(now1, now1)));
  }
  if (_mm_movemask_pd(_mm_and_pd(in_order0, in_order1)) != 3) return true;
#endif
  unsigned bad = 0;
  for (; k < end; ++k)
    bad |= static_cast<unsigned>(x[k] == x[k]) & static_cast<unsigned>(!(x[k - 1] <= x[k]));
  return bad != 0;
}

// The first j in [0, n) with !(s[j] < x), n if none (std::lower_bound with
// NaN above every number, as sorting places it).
std::size_t first_not_below(const double* s, std::size_t n, double x) {
  std::size_t lo = 0;
  while (n > 0) {
    std::size_t half = n / 2;
    if (s[lo + half] < x) {
      lo += half + 1;
      n -= half + 1;
    } else {
      n = half;
    }
  }
  return lo;
}

// How a chunk is walked: merged when a and s are of similar lengths,
// searched from the shorter side when one is longer by more than
// `gallop_ratio`.
enum class Walk { merge, search_s, search_a };

struct Pass {
  const double* a;
  std::size_t na;
  const double* s;
  std::size_t ns;
  mxLogical* tf;
  double* loc;            // null when loc is not asked for
  const std::size_t* ia;  // chunk c covers a[ia[c] .. ia[c+1])
  const std::size_t* jb;  // and checks s's pairs in [jb[c], jb[c+1])
  Walk walk;
  std::size_t block;     // elements of a walked at a time
  unsigned char* a_bad;  // per chunk: a pair of a out of order
  unsigned char* s_bad;  // per chunk: a pair of s out of order
};

// Marks a[i .. end) as members of nothing: their places 0 (tf is made
// false by create_logical_result).
void no_members(const Pass& p, std::size_t i, std::size_t end) {
  if (p.loc != nullptr && i < end) std::fill(p.loc + i, p.loc + end, 0.0);
}

// One merge of a[i .. end) against s from j: the state of one stream.
struct Stream {
  std::size_t i, end, j;
};

// The merge's data, copied out of the Pass into locals: a store through
// tf (bytes, which may alias anything) would otherwise make the compiler
// reload every pointer of the Pass at every step.
template <bool with_loc>
struct Merge {
  const double* a;
  const double* s;
  mxLogical* tf;
  double* loc;

  // One step of the branch-free merge of stream m.
  void step(Stream& m) const {
    double x = a[m.i];
    double y = s[m.j];
    bool above = x > y;
    bool equal = x == y;
    tf[m.i] = equal;
    if (with_loc) loc[m.i] = static_cast<double>(equal) * static_cast<double>(m.j + 1);
    m.i += !above;
    m.j += above;
  }
};

// Merges a[begin .. end) from s[j]. Each step waits for the one before (its
// loads depend on the last comparison), so the range is cut in four
// streams stepped in turn, whose steps overlap in the processor (bench:
// a third of the time of one stream at 10^6 elements each); each finishes
// alone once one of them runs out.
template <bool with_loc>
void merge(const Pass& p, std::size_t begin, std::size_t end, std::size_t j) {
  const Merge<with_loc> g{p.a, p.s, p.tf, p.loc};
  const std::size_t ns = p.ns;
  Stream m0, m1, m2, m3;
  Stream* m[] = {&m0, &m1, &m2, &m3};
  for (std::size_t k = 0; k < 4; ++k) {
    m[k]->i = begin + (end - begin) * k / 4;
    m[k]->end = begin + (end - begin) * (k + 1) / 4;
    m[k]->j = k == 0 || m[k]->i == m[k]->end ? j : first_not_below(p.s, ns, p.a[m[k]->i]);
  }
  // A step moves i or j by one, so no stream can run out within the least of
  // their distances to the ends: that many steps go without a test.
  for (;;) {
    std::size_t steps = ns - m0.j;
    for (Stream* s : m) {
      steps = std::min(steps, std::min(s->end - s->i, ns - s->j));
    }
    if (steps == 0) break;
    for (; steps > 0; --steps) {
      g.step(m0);
      g.step(m1);
      g.step(m2);
      g.step(m3);
    }
  }
  for (Stream* s : m) {
    while (s->i < s->end && s->j < ns)
      g.step(*s);
    no_members(p, s->i, s->end);  // s used up
  }
}

// The first k in [from, n) with !(x[k] < v), found by doubling the step from
// `from` and then halving it: log2 of the distance, not of n.
std::size_t gallop_to(const double* x, std::size_t from, std::size_t n, double v) {
  std::size_t step = 1;
  std::size_t lo = from;
  while (lo + step <= n && x[lo + step - 1] < v) {  // x[.. lo + step - 1] < v
    lo += step;
    step *= 2;
  }
  std::size_t span = lo + step <= n ? step : n - lo;
  return lo + first_not_below(x + lo, span, v);
}

// s far longer than a: each element of a finds its place in s by galloping
// from the last one's.
void search_s(const Pass& p, std::size_t i, std::size_t end, std::size_t j) {
  const double* a = p.a;
  const double* s = p.s;
  const std::size_t ns = p.ns;
  mxLogical* tf = p.tf;
  double* loc = p.loc;
  for (; i < end; ++i) {
    double x = a[i];
    j = gallop_to(s, j, ns, x);
    bool equal = j < ns && s[j] == x;
    tf[i] = equal;
    if (loc != nullptr) loc[i] = equal ? static_cast<double>(j + 1) : 0;
  }
}

// a far longer than s: each element of s finds the run of a below it and
// the run equal to it by galloping in a; what lies between is no member.
void search_a(const Pass& p, std::size_t i, std::size_t end, std::size_t j) {
  const double* a = p.a;
  const double* s = p.s;
  const std::size_t ns = p.ns;
  mxLogical* tf = p.tf;
  double* loc = p.loc;
  for (; i < end && j < ns; ++j) {
    double y = s[j];
    std::size_t below = gallop_to(a, i, end, y);
    no_members(p, i, below);
    for (i = below; i < end && a[i] == y; ++i) {
      tf[i] = true;
      if (loc != nullptr) loc[i] = static_cast<double>(j + 1);
    }
    // A repeat of y in s then finds no element of a left equal to it, so
    // loc keeps y's first place.
  }
  no_members(p, i, end);
}

// Walks a[i .. end) from s[j] as p.walk says.
void walk(const Pass& p, std::size_t i, std::size_t end, std::size_t j) {
  switch (p.walk) {
    case Walk::search_s:
      search_s(p, i, end, j);
      break;
    case Walk::search_a:
      search_a(p, i, end, j);
      break;
    case Walk::merge:
      if (p.loc != nullptr)
        merge<true>(p, i, end, j);
      else
        merge<false>(p, i, end, j);
      break;
  }
}

// Chunk c, in blocks of p.block elements of a: each block's pairs of a and
// of its part of s are checked and then walked while they are still in the
// cache. A block's part of s runs from where its first element belongs to
// where the next block's does; like the chunks' parts, these cover every
// pair of s in [jb[c], jb[c+1]).
void run_chunk(void* context, std::size_t c) {
  const Pass& p = *static_cast<const Pass*>(context);
  const std::size_t end = p.ia[c + 1];
  std::size_t i = p.ia[c];
  std::size_t j = p.jb[c];
  bool a_bad = false, s_bad = false;
  do {
    std::size_t next = end - i > p.block ? i + p.block : end;
    std::size_t next_j = next == end ? p.jb[c + 1] : first_not_below(p.s, p.ns, p.a[next]);
    a_bad |= out_of_order(p.a, i > 0 ? i : 1, next);
    s_bad |= out_of_order(p.s, j > 0 ? j : 1, next_j);
    walk(p, i, next, j);
    i = next;
    j = next_j;
  } while (i < end);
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
  p.s = s.values;
  p.ns = ns;
  p.tf = gateway::create_logical_result(call, a.shape);
  p.loc = nlhs >= 2 ? gateway::create_result(call, a.shape, 2) : nullptr;
  p.na = na;
  // Blocks of a whose part of s comes to about block_work elements of both.
  const double block_work = 65536;
  p.block = na + ns == 0 ? 1
                         : static_cast<std::size_t>(block_work * static_cast<double>(na) /
                                                    static_cast<double>(na + ns));
  if (p.block < 16) p.block = 16;
  p.walk = ns / gallop_ratio > na   ? Walk::search_s
           : na / gallop_ratio > ns ? Walk::search_a
                                    : Walk::merge;

  // A few chunks per thread, none smaller than a few thousand elements of
  // the pass, and no more chunks than elements of a (but one, which checks
  // s when a is empty).
  int threads = parallel::threads_for(ns_per_element * static_cast<double>(na + ns));
  std::size_t chunks = threads > 1 ? static_cast<std::size_t>(threads) * 8 : 1;
  const std::size_t min_chunk_work = 4096;
  if (chunks > (na + ns) / min_chunk_work) chunks = (na + ns) / min_chunk_work;
  if (chunks > na) chunks = na;
  if (chunks < 1) chunks = 1;

  auto* ia = static_cast<std::size_t*>(mxMalloc((chunks + 1) * sizeof(std::size_t)));
  auto* jb = static_cast<std::size_t*>(mxMalloc((chunks + 1) * sizeof(std::size_t)));
  auto* bad = static_cast<unsigned char*>(mxMalloc(2 * chunks));
  for (std::size_t c = 0; c <= chunks; ++c)
    ia[c] = na / chunks * c + (na % chunks) * c / chunks;
  jb[0] = 0;
  for (std::size_t c = 1; c < chunks; ++c)
    jb[c] = first_not_below(s.values, ns, a.values[ia[c]]);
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
