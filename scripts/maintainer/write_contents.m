function write_contents(outfile, root)
%WRITE_CONTENTS  Write the toolbox's Contents.m from the command table.
%   WRITE_CONTENTS(OUTFILE) writes OUTFILE, the Contents.m that MATLAB's ver
%   and help read for the toolbox's folder, from the sources of the toolbox
%   this script belongs to:
%     line 1   "% NUMTOOLBOX  " and the package's Title (package/DESCRIPTION.in)
%     line 2   "% Version X.Y.Z DD-MMM-YYYY", the project version
%              (CMakeLists.txt) and the date of its entry in NEWS
%     then     "%   NAME - text" for each command of the command table
%              (commands/commands.txt) in table order, the text being the rest
%              of the H1 line of its help file help/NAME.m.
%   WRITE_CONTENTS(OUTFILE, ROOT) reads the sources under ROOT instead.
%
%   Every build writes it next to the plug-ins: the CMake Octave trees,
%   scripts/package.sh (into the package's inst/) and build_toolbox.m. It
%   runs in MATLAB and in Octave alike.

if nargin < 2 || isempty(root)
  root = fileparts(fileparts(fileparts(mfilename('fullpath'))));
end

version = first_token(fileread(fullfile(root, 'CMakeLists.txt')), ...
                      'project\(numtoolbox VERSION ([0-9]+\.[0-9]+\.[0-9]+)', 'CMakeLists.txt');
title = first_token(fileread(fullfile(root, 'package', 'DESCRIPTION.in')), ...
                    '^Title: *([^\r\n]*)', 'package/DESCRIPTION.in');
% The release heading in NEWS: "numtoolbox X.Y.Z (YYYY-MM-DD)".
date = first_token(fileread(fullfile(root, 'NEWS')), ...
                   ['^numtoolbox ' regexptranslate('escape', version) ...
                    ' \(([0-9]{4}-[0-9]{2}-[0-9]{2})\)'], ['NEWS (an entry for ' version ')']);
months = {'Jan', 'Feb', 'Mar', 'Apr', 'May', 'Jun', 'Jul', 'Aug', 'Sep', 'Oct', 'Nov', 'Dec'};
ymd = sscanf(date, '%d-%d-%d');
version_line = sprintf('%% Version %s %02d-%s-%04d', version, ymd(3), months{ymd(2)}, ymd(1));

table = fileread(fullfile(root, 'commands', 'commands.txt'));
names = regexp(table, '^command ([a-z_0-9]+) ', 'tokens', 'lineanchors');
width = max(cellfun(@(t) numel(t{1}), names));
lines = {['% NUMTOOLBOX  ' title], version_line, '%'};
for k = 1:numel(names)
  name = names{k}{1};
  help_file = fullfile(root, 'help', [name '.m']);
  h1 = first_token(fileread(help_file), ['^%' upper(name) ' +([^\r\n]*)'], ['help/' name '.m']);
  lines{end + 1} = sprintf('%%   %-*s - %s', width, name, h1);
end

fid = fopen(outfile, 'w');
if fid < 0
  error('write_contents: cannot write %s', outfile);
end
fprintf(fid, '%s\n', lines{:});
fclose(fid);
end

function token = first_token(text, pattern, where)
% The first group of the first match of PATTERN in TEXT (^ and $ at every
% line); an error naming
% WHERE when there is none.
match = regexp(text, pattern, 'tokens', 'once', 'lineanchors');
if isempty(match)
  error('write_contents: nothing matches %s in %s', pattern, where);
end
token = strtrim(match{1});
end
