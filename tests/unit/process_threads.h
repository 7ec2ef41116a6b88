// process_threads.h -- the number of threads of the test process, read from
// /proc: the pool and threaded-command tests check that workers are started
// and joined.
#ifndef TESTS_PROCESS_THREADS_H
#define TESTS_PROCESS_THREADS_H

#include <dirent.h>

// Threads of this process right now; -1 when /proc cannot be read.
inline int process_threads() {
  int n = 0;
  DIR* d = opendir("/proc/self/task");
  if (d == nullptr) return -1;
  while (dirent* e = readdir(d))
    if (e->d_name[0] != '.') ++n;
  closedir(d);
  return n;
}

#endif  // TESTS_PROCESS_THREADS_H
