// sorted_walks.h -- the walks of the ismember_sorted command over lanes of
// four doubles: the order check, the merge of arrays of like lengths and the
// two searches of one array far longer than the other.
//
// Internal, not installed. commands/ismember_sorted.cpp includes it once for
// each kind of lanes, inside the namespace that defines them as `Lanes` (four
// doubles `Lanes::Vec` and four flags `Lanes::Mask`, with the operations the
// walks below use, and store_flags, which writes four lanes' bits as bytes
// 0 or 1), so that its templates are compiled with that namespace's
// target (AVX2, or none); hence no include guard. <algorithm>, <cstddef>,
// <cstdint>, <cstring> and <limits> come first, at file scope.
//
// Every walk gives the answer of the definition for each element of a in its
// range: whether it equals an element of s, and the lowest such place (from
// 1; 0 for none), whatever the lanes. Flags are bytes 0 or 1 (the hosts'
// mxLogical, bool or unsigned char); the flags of a walk's range are false
// when it starts (the command's result is made so) and a walk sets those of
// the members. On input out of order the answers mean nothing, but every
// walk still ends, reads and writes only within its ranges, and reports the
// order broken.

using Vec = Lanes::Vec;
using Mask = Lanes::Mask;

const double not_a_number = std::numeric_limits<double>::quiet_NaN();

// The place of s[j] counted from 1, as loc holds it. The command refuses
// arrays of 2^31 or more elements, so j + 1 is exact as a signed count, whose
// conversion is one instruction (an unsigned one tests the top bit and takes
// one of two paths).
inline double place_of(std::size_t j) {
  return static_cast<double>(static_cast<std::int64_t>(j) + 1);
}

// ---- The order.

// The lanes where (before, now) are in order: before <= now, or now is NaN
// (a NaN after anything; a number after a NaN is out of order).
inline Mask in_order(Vec before, Vec now) {
  return Lanes::any_of(Lanes::le(before, now), Lanes::nan(now));
}

// How far ahead of a walk through memory its next reads are asked for, in
// doubles: 8 KB, so that enough of them are on their way to keep memory
// busy (bench: 10.0 GB/s on one core for the order check against 8.6 GB/s
// on the hardware's own prefetching, and 43 against 28 GB/s from the
// shared cache). A request past the end of an array reads nothing.
const std::size_t prefetch_ahead = 1024;

// Asks for the cache line at `bytes` past p (as an address, since it may
// lie past the end of p's array), into every level of the cache (`near`) or
// into the second level and beyond.
template <bool near = true>
inline void prefetch(const double* p, std::size_t bytes = prefetch_ahead * sizeof(double)) {
  __builtin_prefetch(reinterpret_cast<const void*>(reinterpret_cast<std::uintptr_t>(p) + bytes), 0,
                     near ? 3 : 2);
}

// Whether a pair (x[k-1], x[k]) for k in [begin, end), begin >= 1, is out of
// order. Eight pairs a step in two chains, as fast as memory brings x.
inline bool out_of_order(const double* x, std::size_t begin, std::size_t end) {
  Mask ok0 = Lanes::all(), ok1 = Lanes::all();
  std::size_t k = begin;
  for (; k + 8 <= end; k += 8) {
    prefetch(x + k);
    ok0 = Lanes::both(ok0, in_order(Lanes::load(x + k - 1), Lanes::load(x + k)));
    ok1 = Lanes::both(ok1, in_order(Lanes::load(x + k + 3), Lanes::load(x + k + 4)));
  }
  bool bad = Lanes::bits(Lanes::both(ok0, ok1)) != 15;
  for (; k < end; ++k)
    bad |= !(x[k - 1] <= x[k]) && x[k] == x[k];
  return bad;
}

// ---- Arrays of like lengths: the merge of blocks of four.
//
// a and s are cut into blocks of four from the starts of their ranges. A
// step compares the current block of a with the current block of s, every
// element with every element (four comparisons of a with one element of s
// each), adds what it found to the flags of the a block, and moves on the
// block whose last element is lower: a's when a's last is at most s's, else
// s's. So the steps move two staircases through the blocks, a block of four
// at a time and with no branch to predict.
//
// Each a block meets the s block that holds the lowest place of each of its
// elements: were a block A moved past before meeting the s block S holding
// the place m of x, either A's last would be at most the last of an s block
// before S, so x <= that last <= s[m] = x and that last, at a place below m,
// would hold x; or S would have been moved past while a block before A was
// current, its last below that block's last, which is at most x = s[m]
// within S. And an a block meets the s blocks in their order, so the first
// s block in which an element of A is found holds its lowest place, and a
// later find never replaces it.
//
// The last block of either range may be short; its missing lanes are NaN,
// which equals nothing, and its last real element stands for its last.

// One staircase: a[i .. iend) against s[j .. jend), with what was found for
// the current a block.
struct Stream {
  std::size_t i, iend, j, jend;
  Mask found;  // lanes of a[i .. i+3] found in s so far
  Vec place;   // their lowest places, 0 for the rest
};

// One step of stream m. `short_blocks`: either current block may be short
// (fewer than four left), so they are copied out padded with NaN.
template <bool with_loc, bool short_blocks>
inline void merge_step(const double* a, const double* s, unsigned char* tf, double* loc,
                       Stream& m) {
  const double* at = a + m.i;
  const double* st = s + m.j;
  std::size_t a_count = 4, s_count = 4;
  double a_copy[4], s_copy[4];
  if (short_blocks) {
    a_count = std::min<std::size_t>(m.iend - m.i, 4);
    s_count = std::min<std::size_t>(m.jend - m.j, 4);
    if (a_count < 4) {
      for (std::size_t k = 0; k < 4; ++k)
        a_copy[k] = k < a_count ? at[k] : not_a_number;
      at = a_copy;
    }
    if (s_count < 4) {
      for (std::size_t k = 0; k < 4; ++k)
        s_copy[k] = k < s_count ? st[k] : not_a_number;
      st = s_copy;
    }
  }
  Vec x = Lanes::load(at);
  Mask e0 = Lanes::eq(x, Lanes::splat_of(st));
  Mask e1 = Lanes::eq(x, Lanes::splat_of(st + 1));
  Mask e2 = Lanes::eq(x, Lanes::splat_of(st + 2));
  Mask e3 = Lanes::eq(x, Lanes::splat_of(st + 3));
  Mask equal = Lanes::any_of(Lanes::any_of(e0, e1), Lanes::any_of(e2, e3));
  if (with_loc) {
    // The first lane of the s block each lane equals, as a place from 1.
    Vec lane = Lanes::select(
        e0, Lanes::select(e1, Lanes::select(e2, Lanes::splat(3), Lanes::splat(2)), Lanes::splat(1)),
        Lanes::splat(0));
    Vec place = Lanes::add(Lanes::splat(place_of(m.j)), lane);
    m.place = Lanes::select(Lanes::but_not(equal, m.found), m.place, place);
  }
  m.found = Lanes::any_of(m.found, equal);
  if (!short_blocks || a_count == 4) {
    Lanes::store_flags(tf + m.i, Lanes::bits(m.found));
    if (with_loc) Lanes::store(loc + m.i, m.place);
  } else {
    unsigned bits = Lanes::bits(m.found);
    double places[4];
    Lanes::store(places, m.place);
    for (std::size_t k = 0; k < a_count; ++k) {
      tf[m.i + k] = static_cast<unsigned char>(bits >> k & 1);
      if (with_loc) loc[m.i + k] = places[k];
    }
  }
  bool next_a = at[a_count - 1] <= st[s_count - 1];
  Mask moved = Lanes::when(next_a);
  m.found = Lanes::but_not(m.found, moved);
  if (with_loc) m.place = Lanes::clear(moved, m.place);
  m.i += next_a ? 4 : 0;
  m.j += next_a ? 0 : 4;
}

// Stream m to its end: whole blocks, then the short ones; where s runs out
// first, the rest of a is no member (loc 0 wherever no flag was set).
template <bool with_loc>
inline void merge_finish(const double* a, const double* s, unsigned char* tf, double* loc,
                         Stream& m) {
  while (m.iend - m.i >= 4 && m.jend - m.j >= 4)
    merge_step<with_loc, false>(a, s, tf, loc, m);
  while (m.i < m.iend && m.j < m.jend)
    merge_step<with_loc, true>(a, s, tf, loc, m);
  if (with_loc && m.i < m.iend) {
    std::size_t block_end = std::min(m.i + 4, m.iend);
    for (std::size_t k = m.i; k < block_end; ++k)
      if (!tf[k]) loc[k] = 0;
    std::fill(loc + block_end, loc + m.iend, 0.0);
  }
}

// The first k in [lo, hi) with !(x[k] < v), hi if none (std::lower_bound,
// NaN above every number).
inline std::size_t first_not_below(const double* x, std::size_t lo, std::size_t hi, double v) {
  std::size_t n = hi - lo;
  while (n > 0) {
    std::size_t half = n / 2;
    if (x[lo + half] < v) {
      lo += half + 1;
      n -= half + 1;
    } else {
      n = half;
    }
  }
  return lo;
}

// Merges a[i .. iend) (numbers) with s[j .. jend): every s before j is below
// a[i], and the lowest place of each element is below jend. Each step waits
// for the one before (its loads follow the last comparison), so the range is
// cut into four staircases stepped in turn, whose steps overlap in the
// processor; each finishes alone once one of them nears its end. Meanwhile
// the lines from next_a and next_s on are asked for, two for each turn of
// the four, which for a block of like lengths covers the next one, so that
// memory brings it while this one is merged.
template <bool with_loc>
void merge(const double* a, const double* s, unsigned char* tf, double* loc, std::size_t i,
           std::size_t iend, std::size_t j, std::size_t jend, const double* next_a,
           const double* next_s) {
  const std::size_t n = iend - i;
  if (n < 64) {
    Stream m{i, iend, j, jend, Lanes::none(), Lanes::splat(0)};
    merge_finish<with_loc>(a, s, tf, loc, m);
    return;
  }
  Stream m[4];
  for (std::size_t k = 0; k < 4; ++k) {
    m[k].i = i + n * k / 4;
    m[k].iend = i + n * (k + 1) / 4;
    m[k].j = k == 0 ? j : first_not_below(s, j, jend, a[m[k].i]);
    m[k].found = Lanes::none();
    m[k].place = Lanes::splat(0);
  }
  // A stream's lowest places lie below the next one's start, or at it.
  for (std::size_t k = 0; k < 4; ++k)
    m[k].jend = k == 3 ? jend : std::max(m[k].j, std::min(m[k + 1].j + 1, jend));
  // A step moves one block of a or of s, so no stream runs short within the
  // least of the whole blocks left on either side: that many steps go
  // without a test.
  std::size_t ahead = 0;
  for (;;) {
    std::size_t steps = SIZE_MAX;
    for (const Stream& t : m)
      steps = std::min(steps, std::min((t.iend - t.i) / 4, (t.jend - t.j) / 4));
    if (steps == 0) break;
    for (; steps > 0; --steps) {
      prefetch<false>(next_a, ahead);
      prefetch<false>(next_s, ahead);
      ahead += 64;
      merge_step<with_loc, false>(a, s, tf, loc, m[0]);
      merge_step<with_loc, false>(a, s, tf, loc, m[1]);
      merge_step<with_loc, false>(a, s, tf, loc, m[2]);
      merge_step<with_loc, false>(a, s, tf, loc, m[3]);
    }
  }
  for (Stream& t : m)
    merge_finish<with_loc>(a, s, tf, loc, t);
}

// ---- s far longer than a: a walk over s that checks it.

// How many of eight lanes, bits 0 to 7 of `below`, lie below x before the
// first that does not: on sorted lanes, all that do. Bit 7 is clear (x is at
// most the last lane), so at most 7.
inline std::size_t lanes_below(unsigned below) {
  return static_cast<std::size_t>(__builtin_ctz(~below));
}

// The answer for a[i], whose lowest place in s is `place` if s holds it
// there (s[place] with place < ns_num, the numbers of s).
template <bool with_loc>
inline void settle(const double* s, std::size_t ns_num, unsigned char* tf, double* loc,
                   std::size_t i, double x, std::size_t place) {
  bool equal = place < ns_num && s[place] == x;
  tf[i] = equal;
  if (with_loc) loc[i] = equal ? place_of(place) : 0;
}

// a[i .. iend) (numbers) against s, whose pairs (k-1, k) for k in [j0, j1)
// it checks on the way (k = 0 has none); returns whether one is out of
// order. Every s before j0 is below a[i], the lowest place of each element
// is at most j1, and s[ns_num ..] are the NaNs. The walk reads s eight at a
// time, as the check must, and settles each element of a where it falls
// among them: the lanes below it count from the start of their eight. Once
// a is done, x is NaN, which is below nothing, so that the walk's one test
// of a step is whether x falls at or below the last of its eight.
template <bool with_loc>
bool search_s(const double* a, const double* s, unsigned char* tf, double* loc, std::size_t i,
              std::size_t iend, std::size_t j0, std::size_t j1, std::size_t ns_num) {
  const std::size_t num_end = std::max(j0, std::min(j1, ns_num));
  Mask ok0 = Lanes::all(), ok1 = Lanes::all();
  bool bad = false;
  double x = i < iend ? a[i] : not_a_number;
  std::size_t k = j0;
  if (k == 0 && k < num_end) {
    for (; x <= s[0]; x = ++i < iend ? a[i] : not_a_number)
      settle<with_loc>(s, ns_num, tf, loc, i, x, 0);
    k = 1;
  }
  for (; k + 8 <= num_end; k += 8) {
    prefetch(s + k);
    Vec now0 = Lanes::load(s + k), now1 = Lanes::load(s + k + 4);
    ok0 = Lanes::both(ok0, in_order(Lanes::load(s + k - 1), now0));
    ok1 = Lanes::both(ok1, in_order(Lanes::load(s + k + 3), now1));
    for (; x <= s[k + 7]; x = ++i < iend ? a[i] : not_a_number) {
      Vec xs = Lanes::splat(x);
      unsigned below = Lanes::bits(Lanes::lt(now0, xs)) | Lanes::bits(Lanes::lt(now1, xs)) << 4;
      settle<with_loc>(s, ns_num, tf, loc, i, x, k + lanes_below(below));
    }
  }
  for (; k < num_end; ++k) {
    bad |= !(s[k - 1] <= s[k]) && s[k] == s[k];
    for (; x <= s[k]; x = ++i < iend ? a[i] : not_a_number)
      settle<with_loc>(s, ns_num, tf, loc, i, x, k);
  }
  bad |= out_of_order(s, std::max<std::size_t>(num_end, 1), j1);
  // Above every number of s before num_end: the place is num_end, if it
  // holds x.
  for (; i < iend; x = ++i < iend ? a[i] : not_a_number)
    settle<with_loc>(s, ns_num, tf, loc, i, x, num_end);
  return bad || Lanes::bits(Lanes::both(ok0, ok1)) != 15;
}

// ---- a far longer than s: a walk over a that checks it.

// a[i0 .. i1) against s[j .. jn), checking a's pairs (k-1, k) for k in
// [i0, i1) on the way (k = 0 has none); returns whether one is out of order.
// a[na_num ..] are the NaNs, members of nothing. Every s before j is below
// a[i0], and the lowest place of each number is below jn. The walk reads a
// four at a time, comparing each four with y, the first element of s not
// below the one before them, and, where s holds elements below the last of
// the four, with each of those too.
template <bool with_loc>
bool search_a(const double* a, const double* s, unsigned char* tf, double* loc, std::size_t i0,
              std::size_t i1, std::size_t na_num, std::size_t j, std::size_t jn) {
  const std::size_t num_end = std::max(i0, std::min(i1, na_num));
  double y = j < jn ? s[j] : not_a_number;  // NaN past the end: equal to nothing, below nothing
  Vec ys = Lanes::splat(y);
  Vec place = Lanes::splat(place_of(j));
  Mask ok = Lanes::all();
  bool bad = false;
  std::size_t k = i0;
  if (k == 0 && k < num_end) {
    // a[0] alone: it has no pair.
    double x = a[0];
    while (y < x)
      y = ++j < jn ? s[j] : not_a_number;
    tf[0] = x == y;
    if (with_loc) loc[0] = x == y ? place_of(j) : 0;
    ys = Lanes::splat(y);
    place = Lanes::splat(place_of(j));
    k = 1;
  }
  // Eight at a time, then four: two groups share each step of y, halving
  // the loop's tests of y against the last of a group.
  for (; k + 8 <= num_end; k += 8) {
    prefetch(a + k);
    Vec x0 = Lanes::load(a + k), x1 = Lanes::load(a + k + 4);
    ok = Lanes::both(ok, in_order(Lanes::load(a + k - 1), x0));
    ok = Lanes::both(ok, in_order(Lanes::load(a + k + 3), x1));
    Mask found0 = Lanes::eq(x0, ys), found1 = Lanes::eq(x1, ys);
    Vec places0 = Lanes::select(found0, Lanes::splat(0), place);
    Vec places1 = Lanes::select(found1, Lanes::splat(0), place);
    while (y < a[k + 7]) {
      y = ++j < jn ? s[j] : not_a_number;
      ys = Lanes::splat(y);
      place = Lanes::splat(place_of(j));
      Mask equal0 = Lanes::eq(x0, ys), equal1 = Lanes::eq(x1, ys);
      if (with_loc) {
        places0 = Lanes::select(Lanes::but_not(equal0, found0), places0, place);
        places1 = Lanes::select(Lanes::but_not(equal1, found1), places1, place);
      }
      found0 = Lanes::any_of(found0, equal0);
      found1 = Lanes::any_of(found1, equal1);
    }
    Lanes::store_flags(tf + k, Lanes::bits(found0));
    Lanes::store_flags(tf + k + 4, Lanes::bits(found1));
    if (with_loc) {
      Lanes::store(loc + k, places0);
      Lanes::store(loc + k + 4, places1);
    }
  }
  for (; k + 4 <= num_end; k += 4) {
    prefetch(a + k);
    Vec x = Lanes::load(a + k);
    ok = Lanes::both(ok, in_order(Lanes::load(a + k - 1), x));
    Mask found = Lanes::eq(x, ys);
    Vec places = Lanes::select(found, Lanes::splat(0), place);
    while (y < a[k + 3]) {
      y = ++j < jn ? s[j] : not_a_number;
      ys = Lanes::splat(y);
      place = Lanes::splat(place_of(j));
      Mask equal = Lanes::eq(x, ys);
      if (with_loc) places = Lanes::select(Lanes::but_not(equal, found), places, place);
      found = Lanes::any_of(found, equal);
    }
    Lanes::store_flags(tf + k, Lanes::bits(found));
    if (with_loc) Lanes::store(loc + k, places);
  }
  for (; k < num_end; ++k) {
    double x = a[k];
    bad |= !(a[k - 1] <= x) && x == x;
    while (y < x)
      y = ++j < jn ? s[j] : not_a_number;
    tf[k] = x == y;
    if (with_loc) loc[k] = x == y ? place_of(j) : 0;
  }
  bad |= out_of_order(a, std::max<std::size_t>(num_end, 1), i1);
  if (with_loc) std::fill(loc + num_end, loc + i1, 0.0);
  return bad || Lanes::bits(ok) != 15;
}
