%ISMEMBER_SORTED  Membership test and places for sorted arrays, like ismember.
%   TF = ISMEMBER_SORTED(A, S) is a logical array of the size of A, true
%   where the element of A occurs in S. A and S must both be sorted in
%   non-decreasing order (in storage order, whatever their shapes), with any
%   NaNs last, as SORT leaves them. For such input TF is what ISMEMBER(A, S)
%   gives, found in one pass over both arrays instead of a search per
%   element.
%
%   [TF, LOC] = ISMEMBER_SORTED(A, S) also gives LOC, a double array of the
%   size of A: for each member the lowest index in S where it occurs, as
%   MATLAB documents ISMEMBER's LOC, and 0 for the rest. (Octave 7.3's own
%   ISMEMBER gives the highest index where S repeats a value.)
%
%   Arguments
%     A, S  real dense double arrays of any size, each with at most
%           2^31 - 1 elements. The command checks that each is sorted, in
%           the same pass, and refuses it otherwise.
%
%   Results
%     TF   a logical array of the size of A. As with ISMEMBER, NaN is a
%          member of nothing (not even of an S holding NaN); -0 and 0 are
%          equal; -Inf and Inf are members where S holds them. An empty S
%          gives all false; an empty A an empty TF of its size.
%     LOC  the lowest index in S of each member (where S holds -0 and 0,
%          the first of them for either), 0 for a non-member.
%
%   Method: A is cut into chunks, each starting in S where a binary search
%   places its first element, and the chunks run on the threads that
%   NUMTOOLBOX_THREADS sets; the answers are the same on any number of
%   threads. Within a chunk, arrays of like lengths are merged in blocks of
%   four, every element of a block of A against every element of a block of
%   S, without branches and in AVX2 registers where the processor has them;
%   when one array is more than 20 times as long as the other, one walk
%   reads the longer one a few elements at a time and settles each element
%   of the shorter one where it falls among them. The order of both arrays
%   is checked in the same pass, as memory brings them.
%
%   Speed against ISMEMBER (Octave 7.3, bench/ismember_octave_bench.m, one
%   run on 13 processors, docs/performance.md, medians of seven rounds):
%   arrays of like lengths or one 100 times the other, 10^6 and 10^7
%   elements in the longer, TF alone: 4.2 to 6.9 times as fast on one
%   thread and 6.5 to 22 times on the 13 processors (the least when A is
%   100 times S, where Octave's conversion of a long logical result on
%   return takes much of the time). [TF, LOC]: 1.6 to 5.1 times on one
%   thread and 1.8 to 17 times on 13, where a LOC as long as A mostly costs
%   what Octave takes to receive a new double array: the bench's floor
%   under [TF, LOC] (a plug-in returning a logical and a written double
%   array of A's length, no work) alone takes about half of ISMEMBER's time
%   when A is 100 times S and a fifth for like lengths, on one thread
%   whatever the thread count, so no [TF, LOC] there can be more than about
%   2 or 5 times as fast.
%
%   Accuracy: exact. Membership is IEEE equality of doubles, nothing is
%   rounded, and TF is ISMEMBER's answer (the tests compare the two on sorted
%   arrays with repeats, NaNs, signed zeros and infinities, and LOC with the
%   first index FIND gives).
%
%   Messages (Octave puts "ismember_sorted: " first)
%     Usage: [tf, loc] = ismember_sorted(a, s)
%        not two arguments, or more than two results requested.
%     (N is the place of the argument at fault: 1, 2, ...)
%     Input argument N must be of type double.
%     Input argument N must be real.
%     Input argument N must not be sparse.
%     Input argument N must have at most 2^31 - 1 elements.
%     Input argument N must be sorted in non-decreasing order, NaNs last.
%        an element smaller than the one before it, or a number after a NaN.
%     Each test is made for A, then for S, before the next test.
%
%   Identifiers of the refusals (err.identifier, to catch one kind)
%     numtoolbox:ismember_sorted:usage
%        the wrong number of arguments or results
%     numtoolbox:ismember_sorted:notDouble  an argument not of class double
%     numtoolbox:ismember_sorted:complex    a complex argument
%     numtoolbox:ismember_sorted:sparse     a sparse argument it does not take
%     numtoolbox:ismember_sorted:tooMany    more than 2^31 - 1 elements
%     numtoolbox:ismember_sorted:notSorted
%        an argument not in non-decreasing order, NaNs last
%
%   Example
%     tf = ismember_sorted([1 2 2 5 NaN], [2 3 5 NaN])   % [0 1 1 1 0]
%     [tf, loc] = ismember_sorted([1 5 5 7], [1 1 5 5 5 9])  % [1 1 1 0], [1 3 3 0]
%     s = sort(data);  tf = ismember_sorted(sort(queries), s);
%
%   See also ISMEMBER, SORT, ISSORTED.
