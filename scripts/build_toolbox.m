function failed = build_toolbox(outdir)
%BUILD_TOOLBOX  Compile the numtoolbox commands with this host's mex command.
%   BUILD_TOOLBOX compiles every command of the toolbox (those listed in
%   commands/commands.txt) and the shared libraries of the build table
%   commands/build.txt (libvariate.so, which genstate and genrand load, and
%   libnumtoolbox_threads.so, the thread count every plug-in loads), with
%   the table's flags, into the folder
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
%   set for the build and restored afterwards. The shared libraries are
%   plain ones, which mkoctfile does not make, so they are compiled by the
%   C++ compiler mkoctfile uses (mkoctfile -p CXX) through system().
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

% The build table: the flags of every compilation and the libraries; and
% each command of the command table with the libraries its plug-in links.
build = build_table(root);
flags = build.flags;
if is_x86(in_octave)
  flags = [flags ' ' build.flags_x86];
end
commands = command_table(root, build);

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
stage_sources(root, src, commands, build);

failed = {};
built = {};
fprintf('build_toolbox: building for %s into %s\n', host, outdir);

% The static libraries first, each compiled once into an archive, then the
% shared ones, in table order (a library comes after those it needs): the
% plug-ins link them.
objdir = fullfile(stage, 'objects');
mkdir(objdir);
done = {};
for k = 1:numel(build.libraries)
  library = build.libraries(k);
  try
    missing = setdiff(closure(build, library.needs), done);
    if ~isempty(missing)
      error('not built, since %s, which it needs, failed', strjoin(missing, ', '));
    end
    if strcmp(library.kind, 'static')
      build_archive(src, objdir, in_octave, flags, library);
    else
      file = ['lib' library.name '.so'];
      [archives, shared] = link_inputs(build, closure(build, library.needs), objdir);
      build_library(src, out, in_octave, flags, file, library.sources, ...
                    strjoin(library.link, ' '), archives, shared);
      place(out, outdir, file);
      built{end + 1} = file;
    end
    done{end + 1} = library.name;
  catch err
    failed{end + 1} = library.name;
    fprintf('build_toolbox: FAILED %s: %s\n', library.name, err.message);
  end
end

for k = 1:size(commands, 1)
  name = commands{k, 1};
  try
    missing = setdiff(commands{k, 3}, done);
    if ~isempty(missing)
      error('not built, since %s, which it links, failed', strjoin(missing, ', '));
    end
    [archives, shared] = link_inputs(build, commands{k, 3}, objdir);
    build_command(src, out, in_octave, flags, name, commands{k, 2}, archives, shared);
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
  addpath(fullfile(root, 'scripts', 'maintainer'));
  unpath = onCleanup(@() rmpath(fullfile(root, 'scripts', 'maintainer')));
  write_contents(fullfile(outdir, 'Contents.m'), root);
  clear unpath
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

function build_library(root, outdir, in_octave, flags, name, files, link_flags, archives, shared)
% The shared library NAME (libvariate.so, libnumtoolbox_threads.so) from its
% sources FILES, with the host's C++ compiler (the mex command makes
% plug-ins, not plain shared libraries), its LINK_FLAGS, and the ARCHIVES
% and the shared libraries SHARED (in OUTDIR) it needs.
sources = '';
for k = 1:numel(files)
  require_file(fullfile(root, files{k}));
  sources = [sources ' "' fullfile(root, files{k}) '"'];
end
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
for k = 1:numel(archives)
  sources = [sources ' "' archives{k} '"'];
end
command = sprintf('%s %s %s -I"%s" -shared -Wl,-soname,%s %s -o "%s"%s -L"%s" %s', ...
                  cxx, cxxflags, pic, fullfile(root, 'lib'), name, link_flags, target, ...
                  sources, outdir, strjoin(strcat('-l', shared), ' '));
fprintf('%s\n', command);
[status, output] = system(command);
if status ~= 0
  fprintf('%s', output);
  error('the compiler exited with status %d', status);
end
end

function build_command(root, outdir, in_octave, flags, name, sources, archives, shared)
% NAME.<mexext> from its sources, the ARCHIVES of the static libraries it
% links and the shared libraries SHARED (in OUTDIR), with the host's mex
% command.
paths = cell(1, numel(sources));
for k = 1:numel(sources)
  paths{k} = fullfile(root, sources{k});
  require_file(paths{k});
end
require_file(fullfile(root, 'help', [name '.m']));
args = [{['-I' fullfile(root, 'lib')]}, paths, archives];
libraries = [{['-L' outdir]}, strcat('-l', shared)];
if in_octave
  % Octave's mex quotes each argument in double quotes for one shell, and
  % mkoctfile hands its link command to another: \$ survives the first as
  % $, the single quotes then keep $ORIGIN from the second. The version
  % script exports mexFunction alone, as in the CMake build.
  args = [args, {'-o', fullfile(outdir, [name '.mex']), ...
                 ['-Wl,--version-script=' fullfile(root, 'cmake', 'mex.map')]}, ...
          libraries, {'-Wl,-rpath,''\$ORIGIN'''}];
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
          {'-outdir', outdir, '-output', name}, libraries, ...
          {'LDFLAGS=$LDFLAGS -Wl,-rpath,\$ORIGIN'}];
  mex(args{:});  % raises an error when the build fails
end
end

function build = build_table(root)
% The build table commands/build.txt: build.flags and build.flags_x86 (its
% flags lines, as one string each), build.plugin (the libraries every
% plug-in links) and build.libraries, a struct per "library NAME KIND NEEDS
% SOURCES..." line in table order (name, kind, needs, sources, and link: the
% words of its "link NAME FLAGS..." line).
table = fullfile(root, 'commands', 'build.txt');
require_file(table);
lines = regexp(fileread(table), '\r?\n', 'split');
build = struct('flags', '', 'flags_x86', '', 'plugin', {{}}, ...
               'libraries', struct('name', {}, 'kind', {}, 'needs', {}, 'sources', {}, 'link', {}));
links = struct();
for k = 1:numel(lines)
  words = strsplit(strtrim(lines{k}));
  if isempty(words{1}) || words{1}(1) == '#'
    continue
  end
  switch words{1}
    case 'flags'
      build.flags = strjoin(words(2:end), ' ');
    case 'flags-x86'
      build.flags_x86 = strjoin(words(2:end), ' ');
    case 'library'
      if numel(words) < 5 || ~any(strcmp(words{3}, {'static', 'shared'}))
        error('build_toolbox: commands/build.txt: cannot read ''%s''', lines{k});
      end
      needs = setdiff(strsplit(words{4}, ','), {'-'}, 'stable');
      build.libraries(end + 1) = struct('name', words{2}, 'kind', words{3}, 'needs', {needs}, ...
                                        'sources', {words(5:end)}, 'link', {{}});
    case 'link'
      links.(words{2}) = words(3:end);
    case 'plugin'
      build.plugin = words(2:end);
    case 'public'
      % What cmake --install gives outside plug-ins; nothing to build here.
    otherwise
      error('build_toolbox: commands/build.txt: cannot read ''%s''', lines{k});
  end
end
for k = 1:numel(build.libraries)
  if isfield(links, build.libraries(k).name)
    build.libraries(k).link = links.(build.libraries(k).name);
  end
end
end

function names = closure(build, names)
% The libraries NAMES and every library they need, each once, in table
% order.
known = {build.libraries.name};
for k = 1:numel(names)
  if ~any(strcmp(names{k}, known))
    error('%s is no library of commands/build.txt', names{k});
  end
end
grown = true;
while grown
  before = numel(names);
  for k = 1:numel(build.libraries)
    if any(strcmp(build.libraries(k).name, names))
      names = union(names, build.libraries(k).needs);
    end
  end
  grown = numel(names) > before;
end
names = known(ismember(known, names));
end

function [archives, shared] = link_inputs(build, names, objdir)
% What a link of the libraries NAMES takes: the archives in OBJDIR of the
% static ones, each before those it needs (the reverse of table order), so
% that the linker takes from each only what the plug-in calls, as in the
% CMake build; and the names of the shared ones.
archives = {};
shared = {};
for k = numel(build.libraries):-1:1
  library = build.libraries(k);
  if any(strcmp(library.name, names))
    if strcmp(library.kind, 'static')
      archives{end + 1} = fullfile(objdir, ['lib' library.name '.a']);
    else
      shared = [{library.name}, shared];
    end
  end
end
end

function build_archive(root, objdir, in_octave, flags, library)
% OBJDIR/libNAME.a from the static library's sources, each compiled by the
% host's mex command (for its mex.h) into OBJDIR.
objects = '';
for k = 1:numel(library.sources)
  source = fullfile(root, library.sources{k});
  require_file(source);
  [~, stem] = fileparts(source);
  object = fullfile(objdir, [library.name '_' stem '.o']);
  if in_octave
    status = mex('-c', ['-I' fullfile(root, 'lib')], source, '-o', object);
    if status ~= 0
      error('mex exited with status %d', status);
    end
    ar = strtrim(mkoctfile('-p', 'AR'));
  else
    scratch = tempname(objdir);
    mkdir(scratch);
    mex('-R2018a', ['CXXFLAGS=$CXXFLAGS ' flags], '-c', ['-I' fullfile(root, 'lib')], source, ...
        '-outdir', scratch);
    movefile(fullfile(scratch, [stem '.o']), object);
    ar = 'ar';
  end
  objects = [objects ' "' object '"'];
end
archive = fullfile(objdir, ['lib' library.name '.a']);
command = sprintf('%s rcs "%s"%s', ar, archive, objects);
[status, output] = system(command);
if status ~= 0
  fprintf('%s\n%s', command, output);
  error('ar exited with status %d', status);
end
end

function x86 = is_x86(in_octave)
% Whether the plug-ins are built for 32-bit x86, where the table's
% flags-x86 are added.
if in_octave
  x86 = ~isempty(regexp(computer(), '^i[3-6]86', 'once'));
else
  x86 = any(strcmp(computer('arch'), {'glnx86', 'win32'}));
end
end

function commands = command_table(root, build)
% The rows {name, sources, libraries} of the command table's "command NAME
% LIBRARIES CATEGORY" lines: every command is built from its gateway
% commands/NAME.cpp and linked with the libraries of the build table's
% plugin line and its LIBRARIES, and with every library they need.
table = fullfile(root, 'commands', 'commands.txt');
require_file(table);
lines = regexp(fileread(table), '\r?\n', 'split');
commands = cell(0, 3);
for k = 1:numel(lines)
  words = strsplit(strtrim(lines{k}));
  if numel(words) < 3 || ~strcmp(words{1}, 'command')
    continue
  end
  libraries = setdiff(strsplit(words{3}, ','), {'-'}, 'stable');
  commands(end + 1, :) = {words{2}, {fullfile('commands', [words{2} '.cpp'])}, ...
                          closure(build, [build.plugin, libraries])};
end
end

function stage_sources(root, src, commands, build)
% Copies into SRC what the builds read, in their folders: each command's
% gateway and help file, every library's sources with the headers beside
% them, and the version script.
files = [commands(:, 2)', {build.libraries.sources}, {{fullfile('cmake', 'mex.map')}}];
files = unique([files{:}]);
for k = 1:size(commands, 1)
  files{end + 1} = fullfile('help', [commands{k, 1} '.m']);
end
folders = unique(cellfun(@fileparts, [build.libraries.sources], 'UniformOutput', false));
for k = 1:numel(folders)
  for pattern = {'*.h', '*.inc'}
    found = dir(fullfile(root, folders{k}, pattern{1}));
    for j = 1:numel(found)
      files{end + 1} = fullfile(folders{k}, found(j).name);
    end
  end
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
