## resident_loop.m MEXDIR [CALLS] -- calls each command CALLS times (100000
## by default) on each kind of argument, refused calls included (through
## try), and fails when the resident size of the process (VmRSS) grows by more
## than LIMIT_KB over a row's loop. A leak of a few bytes per call, which
## Octave hides from its own bookkeeping and valgrind may count as Octave's,
## shows here as megabytes.
##
## One row per command and kind of argument: {command, kind, builder,
## refused}. The builder returns the argument list; `refused` says whether
## the call must end in the command's error, so that a row cannot silently
## test the other path. A new command or argument kind is one more row.
1;

function kb = resident_kb ()
  status = fileread ("/proc/self/status");
  kb = str2double (regexp (status, 'VmRSS:\s*(\d+)', "tokens", "once"){1});
endfunction

## Calls `cmd` on `args` `calls` times; returns true when every call ended as
## `refused` says.
function ok = call_many (cmd, args, refused, calls)
  ok = true;
  for k = 1:calls
    try
      feval (cmd, args{:});
      ok = ok && ! refused;
    catch
      ok = ok && refused;
    end_try_catch
  endfor
endfunction

function table = argument_rows ()
  table = {
    "tetragamma", "dense",              @() {[0.5 2; 3 4]},                           false
    "tetragamma", "complex",            @() {[1+1i 2]},                               false
    "tetragamma", "sparse",             @() {sparse([1 2; 3 4])},                     false
    "tetragamma", "complex sparse",     @() {sparse([1 2; 3 4]) * (1+1i)},            false
    "tetragamma", "sparse, refused",    @() {sparse([1 0; 3 4])},                     true
    "tetragamma", "single, refused",    @() {single([1+1i 2])},                       true
    "genstate",   "none",               @() {},                                       false
    "genstate",   "dense",              @() {[1 2 3]},                                false
    "genstate",   "complex",            @() {[1 2 3] + 1i},                           false
    "genstate",   "sparse, refused",    @() {sparse([1 2 3])},                        true
    "genstate",   "dense, refused",     @() {[1 2]},                                  true
    "fillsparse", "sparse and dense",   @() {sparse([1 0; 3 4]), [5 6 7]},            false
    "fillsparse", "complex",            @() {sparse([1 0; 3 4]) * (1+1i), [5 6 7] - 2i}, false
    "fillsparse", "refused",            @() {sparse([1 0; 3 4]), [5 6]},              true
    "fillsparse", "dense, refused",     @() {[1 0; 3 4] + 1i, [5 6 7]},               true
    "digamma",    "dense",              @() {[0.5 2; 3 4]},                           false
    "digamma",    "sparse",             @() {sparse([1 2; 3 4])},                     false
    "digamma",    "complex, refused",   @() {[1+1i 2]},                               true
    "digamma",    "sparse, refused",    @() {sparse([1 0; 3 4])},                     true
    "trigamma",   "dense",              @() {[0.5 2; 3 4]},                           false
    "trigamma",   "complex sparse, refused", @() {sparse([1 2; 3 4]) * (1+1i)},       true
    "logsum",     "broadcast",          @() {[1 2; 3 4], [5 6]},                      false
    "logsum",     "sparse",             @() {sparse([1 2; 3 4]), sparse([5 6])},      false
    "logsum",     "sizes, refused",     @() {[1 2; 3 4], [5 6 7]},                    true
    "mvgammaln",  "broadcast",          @() {[3 4; 5 6], [1; 2]},                     false
    "mvgammaln",  "d, refused",         @() {[3 4], 2^31},                            true
    "lnpochhammer", "broadcast",        @() {[0.5 2; 3 4], [5 201]},                  false
    "lnpochhammer", "n, refused",       @() {[0.5 2], [1 2.5]},                       true
    "lnpochhammer", "complex, refused", @() {[0.5 2], [1 2] + 1i},                    true
    "polygamma",  "broadcast",          @() {(0:2)', [0.5 -2.5 1e15]},                false
    "polygamma",  "sparse",             @() {sparse([1 2; 3 4]), sparse([5 6; 7 8])}, false
    "polygamma",  "k, refused",         @() {[1 2.5], [1 2]},                         true
    "logsumexp",  "dense",              @() {[1 2; 3 4]},                             false
    "logsumexp",  "dense and dim",      @() {[1 2; 3 4], 2},                          false
    "logsumexp",  "complex, refused",   @() {[1 2; 3 4] + 1i},                        true
    "logsumexp",  "sparse, refused",    @() {sparse([1 2; 3 4])},                     true
    "logsumexp",  "dim, refused",       @() {[1 2; 3 4], 0.5},                        true
    "ismember_sorted", "dense",         @() {[1 2 3], [2 3 4]},                       false
    "ismember_sorted", "unsorted, refused", @() {[1 2 3], [3 2]},                     true
    "ismember_sorted", "complex, refused",  @() {[1 2 3], [2 3] + 1i},                true
    "ismember_sorted", "sparse, refused",   @() {sparse([1 2 3]), [2 3]},             true
    "genrand",    "sizes",              @() {2, 3},                                   false
    "genrand",    "sparse sizes",       @() {sparse([2 3])},                          false
    "genrand",    "size, refused",      @() {2, -1},                                  true
    "genrand",    "class name",         @() {2, 3, "double"},                         false
    "genrand",    "class name, refused", @() {2, "int8"},                             true
    "genrand",    "huge empty",         @() {0, 2^62},                                false
    "genrand",    "out of memory, refused", @() {2^59, 1},                            true
    "genrandn",   "sizes",              @() {200, 3},                                 false
    "genrandn",   "size, refused",      @() {2, -1},                                  true
    "genrande",   "sizes",              @() {200, 3},                                 false
    "genrande",   "sparse sizes",       @() {sparse([2 3])},                          false
    "genrandg",   "shapes",             @() {[0.3 2.5; 1e-3 1e8]},                    false
    "genrandg",   "shape and sizes",    @() {0.5, 100, 3},                            false
    "genrandg",   "sizes, refused",     @() {[1 2], 3},                               true
    "genrandp",   "means",              @() {[0 0.5 20 1e9]},                         false
    "genrandp",   "complex, refused",   @() {1 + 1i},                                 true
    "genrandi",   "bounds and sizes",   @() {[-3 9], 100, 3},                         false
    "genrandi",   "bounds, refused",    @() {[5 1]},                                  true
    "genrandperm", "whole",             @() {300},                                    false
    "genrandperm", "few of many",       @() {2^31 - 1, 20},                           false
    "genrandperm", "k, refused",        @() {3, 4},                                   true
    "gendirichlet", "rows",             @() {[0.5 1 1e-3], 50},                       false
    "gendirichlet", "3-D, refused",     @() {ones(1, 2, 2), 1},                       true
    "genwishart", "draws",              @() {[2 0.5; 0.5 1], 3.5, 20},                false
    "genwishart", "not SPD, refused",   @() {[1 2; 2 1], 3},                          true
    "numtoolbox_threads", "none",       @() {},                                       false
    "numtoolbox_threads", "the count in force", @() {numtoolbox_threads()},           false
    "numtoolbox_threads", "refused",    @() {0},                                      true
  };
endfunction

args = argv ();
if (numel (args) < 1)
  fprintf (2, "usage: octave-cli resident_loop.m MEXDIR [CALLS]\n");
  exit (2);
endif
addpath (args{1});
calls = 100000;
if (numel (args) >= 2)
  calls = str2double (args{2});
endif
## The count is sized by the smallest leak to find: one lost block a call,
## which costs at least 32 bytes (glibc's smallest chunk on 64-bit), 3.2 MB
## over the row; Octave 7.3 lost 80 bytes a call for a dimension list. The
## limit, 2 MB, is 20 bytes a call, below both, and nearly twice the growth
## the loops of sound commands measured: up to 1.1 MB in rows of refused
## calls, the same at 50000 calls as at 100000, so a step of the allocator
## and not a cost per call. (A planted leak of one 16-byte block a call grew
## genstate's rows by 3.1 MB.)
limit_kb = 2048;

table = argument_rows ();
failed = 0;
for r = 1:rows (table)
  [cmd, kind, builder, refused] = table{r, :};
  list = builder ();
  ## The first calls settle the allocator and the plug-in's load.
  ok = call_many (cmd, list, refused, 1000);
  before = resident_kb ();
  tic ();
  ok = call_many (cmd, list, refused, calls) && ok;
  seconds = toc ();
  grown = resident_kb () - before;
  bad = ! ok || grown > limit_kb;
  failed += bad;
  verdict = {"ok", "FAILED"}{bad + 1};
  printf ("%-18s %-22s %+8d kB in %5.1f s  %s\n", cmd, kind, grown, seconds, verdict);
  if (! ok)
    printf ("    a call did not end as the row says (refused: %d)\n", refused);
  endif
endfor
printf ("%d rows, %d failed\n", rows (table), failed);
exit (failed > 0);
