## run_tests.m MEXDIR FILE... -- runs the test blocks of each FILE with the
## plug-ins of MEXDIR first on the path, prints "N passed, N failed" and
## exits with status 1 when a test failed or a file had none.
1;
args = argv ();
if (numel (args) < 2)
  fprintf (2, "usage: octave-cli run_tests.m MEXDIR FILE...\n");
  exit (2);
endif
## This folder too, for the helpers the tests share (command_table).
addpath (fileparts (mfilename ("fullpath")));
addpath (args{1});
passed = 0;
failed = 0;
for k = 2:numel (args)
  file = args{k};
  ## Where a test file finds the tables beside it (tests/reference).
  setenv ("NUMTOOLBOX_TEST_DIR", fileparts (make_absolute_filename (file)));
  [n, nmax] = test (file, "quiet", stdout);
  if (nmax == 0)
    fprintf ("%s: no tests found\n", file);
    failed += 1;
  else
    fprintf ("%s: %d of %d passed\n", file, n, nmax);
    passed += n;
    failed += nmax - n;
  endif
endfor
printf ("%d passed, %d failed\n", passed, failed);
exit (failed > 0);
