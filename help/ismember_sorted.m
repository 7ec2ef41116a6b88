%ISMEMBER_SORTED  Membership test for sorted arrays, like ismember.
%   TF = ISMEMBER_SORTED(A, S) is a logical array of the size of A, true
%   where the element of A occurs in S. A and S must both be sorted in
%   non-decreasing order (in storage order, whatever their shapes), with any
%   NaNs last, as SORT leaves them. For such input TF is what ISMEMBER(A, S)
%   gives, found in one pass over both arrays instead of a sort or a search.
%
%   Arguments
%     A, S  real dense double arrays of any size, each with at most
%           2^31 - 1 elements. The command checks that each is sorted, in
%           one pass, and refuses it otherwise.
%
%   Result
%     TF  a logical array of the size of A. As with ISMEMBER, NaN is a member
%         of nothing (not even of an S holding NaN); -0 and 0 are equal;
%         -Inf and Inf are members where S holds them. An empty S gives all
%         false; an empty A an empty TF of its size.
%
%   Speed: with 10^6 elements in each array, about the time ISMEMBER takes
%   in Octave (0.95 of its speed, docs/performance.md): the merging pass's
%   branches are as hard to predict as ISMEMBER's search.
%
%   Accuracy: exact. Membership is IEEE equality of doubles, nothing is
%   rounded, and TF is ISMEMBER's answer (the tests compare the two on sorted
%   arrays with repeats, NaNs, signed zeros and infinities).
%
%   Messages (Octave puts "ismember_sorted: " first)
%     Usage: tf = ismember_sorted(a, s)
%        not two arguments, or more than one result requested.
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
%     s = sort(data);  tf = ismember_sorted(sort(queries), s);
%
%   See also ISMEMBER, SORT, ISSORTED.
