function failed = build_toolbox(outdir)
%BUILD_TOOLBOX  Compile the numtoolbox commands with this host's mex command.
%   BUILD_TOOLBOX compiles every command of the toolbox (those listed in
%   gateway/commands.txt), the library libvariate.so that genstate and
%   genrand load and libnumtoolbox_threads.so, the thread count every
%   plug-in loads, into the folder
%   build/mex-octave (in Octave) or build/mex-matlab (in MATLAB) of the
%   toolbox's source tree, copies each command's help file next to its
%   plug-in and writes Contents.m (the version line and a line per command),
%   so that the folder is ready for addpath. MATLAB's help and ver find the
%   Contents.m of a folder by the folder's name: build into a folder named
%   numtoolbox (BUILD_TOOLBOX('.../numtoolbox')) for help numtoolbox and
%   ver numtoolbox.
%   BUILD_TOOLBOX(OUTDIR) builds into the folder OUTDIR instead.
%   FAILED = BUILD_TOOLBOX(...) returns the names of the pieces that could not
%   be built, empty when every one was. Without an output argument a failure
%   is an error naming them, after every piece has been tried.
%
%   The toolbox's folder and OUTDIR may have spaces in their paths: every
%   piece is built in a temporary folder (Octave's mkoctfile splits paths at
%   spaces) and copied into OUTDIR once built.
%
%   It is meant for users without CMake, run from inside the host:
%     addpath('scripts'); build_toolbox
%     addpath('build/mex-octave')      % or build/mex-matlab
%
%   In Octave the plug-ins are built by mex (that is mkoctfile --mex), which
%   reads the compiler flags from the environment variable CXXFLAGS; it is
%   set for the build and restored afterwards. libvariate.so and
%   libnumtoolbox_threads.so are plain shared libraries, which mkoctfile
%   does not make, so they are compiled by the C++ compiler mkoctfile uses
%   (mkoctfile -p CXX) through system().
%   In MATLAB the plug-ins are built by mex -R2018a (the interleaved-complex
%   API, MATLAB's own since R2018a, in which complex data is not copied on
%   every access; the gateway helpers read it through mxGetComplexDoubles)
%   and the two libraries by the C++ compiler mex is set up with. The
%   MATLAB path is written from MATLAB's documented mex options
%   but has not been run: MATLAB is not available where this toolbox is
%   tested.

root = fileparts(fileparts(mfilename('fullpath')));
in_octave = exist('OCTAVE_VERSION', 'builtin') ~= 0;
if in_octave
  host = 'octave';
else
  host = 'matlab';
end
if nargin < 1 || isempty(outdir)
  outdir = fullfile(root, 'build', ['mex-' host]);
end
if ~exist(outdir, 'dir')
  mkdir(outdir);
end

% The flags of the CMake build: C++17, warnings on, no fused multiply-adds
% and no value-changing optimisation (the same bits as every other build),
% hidden symbols.
flags = ['-std=c++17 -Wall -Wextra -ffp-contract=off -fno-fast-math ' ...
         '-fvisibility=hidden -fvisibility-inlines-hidden'];

% Each command of the command table: its name, its sources, and whether it
% links libvariate.so.
commands = command_table(root);

if in_octave
  % mkoctfile reads CXXFLAGS from the environment in place of its own, so
  % its own come first; the caller's environment is restored at the end.
  saved_cxxflags = getenv('CXXFLAGS');
  had_cxxflags = ~isempty(saved_cxxflags);
  cxxflags = [strtrim(mkoctfile('-p', 'CXXFLAGS')) ' ' flags];
  restore = onCleanup(@() restore_env('CXXFLAGS', saved_cxxflags, had_cxxflags));
  setenv('CXXFLAGS', cxxflags);
end

% Octave 7.3's mkoctfile splits paths at spaces, so the pieces are built in
% a fresh temporary folder, from a copy of their sources there, and copied
% into OUTDIR once built: the toolbox's path and OUTDIR may hold spaces.
stage = tempname();
if any(isspace(stage))
  error('build_toolbox: the temporary folder %s holds a space; set TMPDIR to one without', stage);
end
mkdir(stage);
remove_stage = onCleanup(@() remove_folder(stage, in_octave));
src = fullfile(stage, 'src');
out = fullfile(stage, 'out');
mkdir(out);
stage_sources(root, src, commands);

failed = {};
built = {};
fprintf('build_toolbox: building for %s into %s\n', host, outdir);

% libvariate.so first: genstate links against it.
variate_ok = false;
try
  build_library(src, out, in_octave, flags, 'libvariate.so', fullfile('variate', 'variate.cpp'), '');
  place(out, outdir, 'libvariate.so');
  variate_ok = true;
  built{end + 1} = 'libvariate.so';
catch err
  failed{end + 1} = 'libvariate.so';
  fprintf('build_toolbox: FAILED libvariate.so: %s\n', err.message);
end
% libnumtoolbox_threads.so, the process's one thread count, which every
% plug-in links; it stays loaded once loaded (-z nodelete), so a count set
% for the session survives clear all.
threads_ok = false;
try
  build_library(src, out, in_octave, flags, 'libnumtoolbox_threads.so', ...
                fullfile('parallel', 'thread_count.cpp'), '-Wl,-z,nodelete');
  place(out, outdir, 'libnumtoolbox_threads.so');
  threads_ok = true;
  built{end + 1} = 'libnumtoolbox_threads.so';
catch err
  failed{end + 1} = 'libnumtoolbox_threads.so';
  fprintf('build_toolbox: FAILED libnumtoolbox_threads.so: %s\n', err.message);
end

for k = 1:size(commands, 1)
  name = commands{k, 1};
  try
    if commands{k, 3} && ~variate_ok
      error('not built, since libvariate.so, which it links, failed');
    end
    if ~threads_ok
      error('not built, since libnumtoolbox_threads.so, which it links, failed');
    end
    build_command(src, out, in_octave, flags, name, commands{k, 2}, commands{k, 3});
    place(out, outdir, [name '.' mexext]);
    copyfile(fullfile(src, 'help', [name '.m']), fullfile(outdir, [name '.m']));
    built{end + 1} = [name '.' mexext];
  catch err
    failed{end + 1} = name;
    fprintf('build_toolbox: FAILED %s: %s\n', name, err.message);
  end
end

% Contents.m, for ver and help: the version line and a line per command.
try
  write_contents(fullfile(outdir, 'Contents.m'), root);
  built{end + 1} = 'Contents.m';
catch err
  failed{end + 1} = 'Contents.m';
  fprintf('build_toolbox: FAILED Contents.m: %s\n', err.message);
end

fprintf('build_toolbox: built %d, failed %d', numel(built), numel(failed));
if ~isempty(built)
  fprintf(' (built: %s)', strjoin(built, ', '));
end
fprintf('\n');
if isempty(failed)
  fprintf('build_toolbox: ready for addpath(''%s'')\n', outdir);
elseif nargout == 0
  error('build_toolbox: could not build %s', strjoin(failed, ', '));
end
if nargout == 0
  clear failed
end
end

function build_library(root, outdir, in_octave, flags, name, file, link_flags)
% The shared library NAME (libvariate.so, libnumtoolbox_threads.so) from its
% one source FILE, with the host's C++ compiler: the mex command makes
% plug-ins, not plain shared libraries.
source = fullfile(root, file);
require_file(source);
target = fullfile(outdir, name);
if in_octave
  cxx = strtrim(mkoctfile('-p', 'CXX'));
  cxxflags = getenv('CXXFLAGS');  % mkoctfile's own flags and ours, set above
  pic = strtrim(mkoctfile('-p', 'CXXPICFLAG'));
else
  % The compiler mex is set up with (mex -setup C++), else g++; MATLAB's
  % optimisation flags are not known here, so -O2 as in the other builds.
  cxx = 'g++';
  try
    config = mex.getCompilerConfigurations('C++', 'Selected');
    if ~isempty(config) && ~isempty(config(1).Details.CompilerExecutable)
      cxx = config(1).Details.CompilerExecutable;
    end
  catch
  end
  cxxflags = ['-O2 ' flags];
  pic = '-fPIC';
end
command = sprintf('%s %s %s -shared -Wl,-soname,%s %s -o "%s" "%s"', ...
                  cxx, cxxflags, pic, name, link_flags, target, source);
fprintf('%s\n', command);
[status, output] = system(command);
if status ~= 0
  fprintf('%s', output);
  error('the compiler exited with status %d', status);
end
end

function build_command(root, outdir, in_octave, flags, name, sources, uses_variate)
% NAME.<mexext> from its sources with the host's mex command.
paths = cell(1, numel(sources));
for k = 1:numel(sources)
  paths{k} = fullfile(root, sources{k});
  require_file(paths{k});
end
require_file(fullfile(root, 'help', [name '.m']));
args = [{['-I' root], ['-I' fullfile(root, 'gateway')], ['-I' fullfile(root, 'variate')], ...
         ['-I' fullfile(root, 'parallel')], ['-I' fullfile(root, 'kernels')]}, paths];
if in_octave
  % Octave's mex quotes each argument in double quotes for one shell, and
  % mkoctfile hands its link command to another: \$ survives the first as
  % $, the single quotes then keep $ORIGIN from the second. The version
  % script exports mexFunction alone, as in the CMake build.
  args = [args, {'-o', fullfile(outdir, [name '.mex']), ...
                 ['-Wl,--version-script=' fullfile(root, 'cmake', 'mex.map')]}];
  if uses_variate
    args = [args, {'-lvariate'}];
  end
  args = [args, {['-L' outdir], '-lnumtoolbox_threads', '-Wl,-rpath,''\$ORIGIN'''}];
  status = mex(args{:});
  if status ~= 0
    error('mex exited with status %d', status);
  end
else
  % MATLAB's mex takes compiler and linker flags as NAME=value arguments in
  % which it expands $NAME itself. Its own linker flags carry its own
  % version script, which exports mexFunction, so ours is not added. The run
  % path $ORIGIN, for finding libvariate.so next to genstate, is untested:
  % if genstate cannot load libvariate.so, start MATLAB with this folder on
  % LD_LIBRARY_PATH.
  args = [{'-R2018a', ['CXXFLAGS=$CXXFLAGS ' flags]}, args, ...
          {'-outdir', outdir, '-output', name}];
  if uses_variate
    args = [args, {'-lvariate'}];
  end
  args = [args, {['-L' outdir], '-lnumtoolbox_threads', 'LDFLAGS=$LDFLAGS -Wl,-rpath,\$ORIGIN'}];
  mex(args{:});  % raises an error when the build fails
end
end

function commands = command_table(root)
% The rows {name, sources, uses_variate} of the command table's "command
% NAME LIBRARIES CATEGORY" lines: every command is built from its gateway and
% the gateway helpers with the element loop (parallel/), with
% kernels/kernels.cpp when it links kernels, util.cpp when it links util and
% psi.cpp when it links psi and loggamma.cpp when it links loggamma.
table = fullfile(root, 'gateway', 'commands.txt');
require_file(table);
lines = regexp(fileread(table), '\r?\n', 'split');
commands = cell(0, 3);
for k = 1:numel(lines)
  words = strsplit(strtrim(lines{k}));
  if numel(words) < 3 || ~strcmp(words{1}, 'command')
    continue
  end
  libraries = strsplit(words{3}, ',');
  sources = {[words{2} '.cpp'], fullfile('gateway', 'gateway.cpp'), ...
             fullfile('parallel', 'pool.cpp'), fullfile('parallel', 'loop.cpp')};
  if any(strcmp(libraries, 'kernels'))
    sources{end + 1} = fullfile('kernels', 'kernels.cpp');
  end
  if any(strcmp(libraries, 'util'))
    sources{end + 1} = 'util.cpp';
  end
  if any(strcmp(libraries, 'loggamma'))
    sources{end + 1} = 'loggamma.cpp';
  end
  if any(strcmp(libraries, 'psi'))
    sources{end + 1} = 'psi.cpp';
  end
  commands(end + 1, :) = {words{2}, sources, any(strcmp(libraries, 'variate'))};
end
end

function stage_sources(root, src, commands)
% Copies into SRC what the builds read: each command's sources and help file,
% the headers, variate's sources and the version script, in their folders.
files = [commands(:, 2)', {{'util.h', 'fast_series.h', 'psi.h', 'psi_series.h', 'psi_tables.inc', 'loggamma.h', 'loggamma_tables.inc', fullfile('gateway', 'gateway.h'), ...
                           fullfile('variate', 'variate.h'), ...
                           fullfile('variate', 'variate.cpp'), fullfile('cmake', 'mex.map'), ...
                           fullfile('parallel', 'pool.h'), fullfile('parallel', 'loop.h'), ...
                           fullfile('parallel', 'thread_count.h'), ...
                           fullfile('parallel', 'thread_count.cpp'), ...
                           fullfile('kernels', 'kernels.h')}}];
files = [files{:}];
for k = 1:size(commands, 1)
  files{end + 1} = fullfile('help', [commands{k, 1} '.m']);
end
for k = 1:numel(files)
  from = fullfile(root, files{k});
  require_file(from);
  folder = fileparts(fullfile(src, files{k}));
  if ~exist(folder, 'dir')
    mkdir(folder);
  end
  copyfile(from, fullfile(src, files{k}));
end
end

function place(from, to, file)
% Copies FILE from the folder FROM into the folder TO. What is there is
% deleted first, so a plug-in a session still has loaded keeps its old file
% rather than seeing it rewritten under it.
target = fullfile(to, file);
if exist(target, 'file')
  delete(target);
end
[ok, message] = copyfile(fullfile(from, file), target);
if ~ok
  error('could not copy %s into %s: %s', file, to, message);
end
end

function remove_folder(folder, in_octave)
if in_octave
  confirm = confirm_recursive_rmdir(false);
  rmdir(folder, 's');
  confirm_recursive_rmdir(confirm);
else
  rmdir(folder, 's');
end
end

function require_file(path)
if ~exist(path, 'file')
  error('%s is missing', path);
end
end

function restore_env(name, value, was_set)
if was_set
  setenv(name, value);
else
  unsetenv(name);
end
end
