## Threaded calls in a child of fork, as a process-based parallel map or any
## forking script makes them once the plug-ins' workers are started: the
## child's calls give the one-thread bits on every thread count, it ends
## with the status it gives exit (its plug-ins' exit handlers run as it
## exits), and the parent goes on. Each child is waited for with a deadline
## and killed past it, so a hang fails the test. Not part of the package's
## tests: a child of `pkg test` would run its own copy of the test run.

## How the child PID ended, waiting at most SECONDS: "exit N", "signal N",
## or "hung" (then killed).
%!function how = child_end (pid, seconds)
%!  t0 = tic ();
%!  while (true)
%!    [p, status] = waitpid (pid, WNOHANG ());
%!    if (p == pid)
%!      if (WIFEXITED (status))
%!        how = sprintf ("exit %d", WEXITSTATUS (status));
%!      elseif (WIFSIGNALED (status))
%!        how = sprintf ("signal %d", WTERMSIG (status));
%!      else
%!        how = sprintf ("status %d", status);
%!      endif
%!      return;
%!    endif
%!    if (toc (t0) > seconds)
%!      kill (pid, SIG ().KILL);
%!      waitpid (pid);
%!      how = "hung";
%!      return;
%!    endif
%!    pause (0.01);
%!  endwhile
%!endfunction

## Forks; the child evaluates BODY (a function handle returning true when
## its checks hold) and exits with 0 when it did, else 1, whatever happens.
%!function how = in_child (body, seconds)
%!  fflush (stdout);
%!  fflush (stderr);
%!  pid = fork ();
%!  if (pid == 0)
%!    ok = false;
%!    try
%!      ok = body ();
%!    catch err
%!      fprintf (stderr, "child: %s\n", err.message);
%!    end_try_catch
%!    exit (! ok);
%!  endif
%!  how = child_end (pid, seconds);
%!endfunction

## The arguments and, for each command, its one-thread result.
%!function [x, s, ref] = inputs ()
%!  rand ("state", 11);
%!  x = [0.5 + 49.5 * rand(1, 150000), -50 * rand(1, 150000)];
%!  s = x(1:300:end);  # logsum (s, s') broadcasts to 10^6 elements
%!  k = numtoolbox_threads ();
%!  numtoolbox_threads (1);
%!  ref = {digamma(x), trigamma(x), logsum(s, s')};
%!  numtoolbox_threads (k);
%!endfunction

## True when each command named gives its one-thread bits on every count.
%!function ok = same_bits_on_every_count (names)
%!  [x, s, ref] = inputs ();
%!  calls = struct ("digamma", @() digamma (x), "trigamma", @() trigamma (x),
%!                  "logsum", @() logsum (s, s'));
%!  slot = struct ("digamma", 1, "trigamma", 2, "logsum", 3);
%!  ok = true;
%!  for threads = [1 2 3 8 15]
%!    numtoolbox_threads (threads);
%!    for k = 1:numel (names)
%!      y = calls.(names{k}) ();
%!      r = ref{slot.(names{k})};
%!      ok = ok && isequal (typecast (y(:), "uint64"), typecast (r(:), "uint64"));
%!    endfor
%!  endfor
%!endfunction

## The parent's pools started (digamma's and polygamma's, on 8 threads).
%!function start_pools ()
%!  numtoolbox_threads (8);
%!  digamma (rand (1, 2e6) + 1);
%!  polygamma (1, rand (1, 2e6) + 1);
%!endfunction

%!test
%! ## The child calls the commands whose pools are started, and another.
%! start_pools ();
%! how = in_child (@() same_bits_on_every_count ({"digamma", "trigamma", "logsum"}), 120);
%! assert (how, "exit 0");
%! assert (same_bits_on_every_count ({"digamma"}));
%! numtoolbox_threads (nproc ());

%!test
%! ## The child's first call is another command's than the started pools'.
%! start_pools ();
%! how = in_child (@() same_bits_on_every_count ({"logsum"}), 120);
%! assert (how, "exit 0");
%! numtoolbox_threads (nproc ());

%!test
%! ## A child that calls nothing: its exit stops pools whose workers it lacks.
%! start_pools ();
%! assert (in_child (@() true, 120), "exit 0");
%! ## and a child's failed check is its exit status.
%! assert (in_child (@() false, 120), "exit 1");
%! assert (same_bits_on_every_count ({"digamma"}));
%! numtoolbox_threads (nproc ());

%!test
%! ## A child of a child, each with its own workers before it forks.
%! start_pools ();
%! grandchild = @() same_bits_on_every_count ({"digamma", "trigamma"});
%! child = @() same_bits_on_every_count ({"digamma"}) ...
%!             && strcmp (in_child (grandchild, 120), "exit 0") ...
%!             && same_bits_on_every_count ({"digamma"});
%! assert (in_child (child, 240), "exit 0");
%! numtoolbox_threads (nproc ());
