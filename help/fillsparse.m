%FILLSPARSE  Sparse matrix with the pattern (nonzeros) of S, values of V.
%   T = FILLSPARSE(S, V) returns a new sparse double matrix with the size and
%   the sparsity pattern of S whose stored values are the elements of V, in
%   order: stored entry k of T, counted column by column and within a column
%   in the order of S's stored row indices, is V(k). S is left unchanged and
%   its values are never read; only its size and pattern are used.
%
%   Arguments
%     S  a sparse double matrix, real or complex (its complexity plays no
%        part). Its number of stored entries, nnz(S), counts stored zeros too.
%     V  a dense double array, real or complex, of any shape, with exactly
%        nnz(S) elements, taken in storage (column-major) order.
%
%   Result
%     T  a sparse double matrix of S's size and pattern, complex exactly when
%        V is complex (with V's imaginary parts). An entry that receives a 0
%        stays stored: nothing is pruned or reordered.
%
%   Messages (Octave puts "fillsparse: " first), tested in this order:
%     Usage: s = fillsparse(s,v) where numel(v) == nnz(s)
%        not exactly two arguments.
%     Too many output arguments.
%        more than one result requested.
%     Input argument 1 must be sparse.
%     Input argument 1 must be of type double.
%        S is sparse logical.
%     Input argument 2 must not be sparse.
%     Input argument 2 must be of type double.
%        V is single, an integer, logical, char, a cell or a struct.
%     numel(v) != nnz(s)
%
%   Identifiers of the refusals (err.identifier, to catch one kind)
%     numtoolbox:fillsparse:usage
%        the wrong number of arguments or results
%     numtoolbox:fillsparse:tooManyOutputs  more than one result requested
%     numtoolbox:fillsparse:notSparse       S not sparse
%     numtoolbox:fillsparse:notDouble       an argument not of class double
%     numtoolbox:fillsparse:sparse          a sparse argument it does not take
%     numtoolbox:fillsparse:countMismatch   numel(V) not nnz(S)
%
%   Example
%     s = sparse([1 0 2; 0 3 0]);
%     t = fillsparse(s, [10 20 30])   % full(t) is [10 0 30; 0 20 0]
%     u = fillsparse(s, 2 * nonzeros(s))   % the same as 2 * s
%
%   See also SPARSE, NONZEROS, FIND, SPFUN, NNZ, TETRAGAMMA, GENSTATE.
