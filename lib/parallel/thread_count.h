/*
 * thread_count.h -- the number of threads the toolbox's element loops use,
 * one setting for the whole process.
 *
 * Every plug-in is a shared object of its own with its own pool of workers,
 * but they all read the count here: this is libnumtoolbox_threads.so, which
 * each such plug-in links and finds next to itself ($ORIGIN), so the dynamic
 * loader gives them all one copy. It is linked to stay loaded once loaded
 * (-z nodelete): a count set with numtoolbox_threads(n) lasts the session,
 * also through `clear all`, which unloads every plug-in.
 *
 * The count in force is the one last set, else the environment variable
 * NUMTOOLBOX_NUM_THREADS when it holds a whole number from 1 to
 * NUMTOOLBOX_MAX_THREADS (digits only), else the logical CPUs the process
 * may run on (its affinity mask, as taskset or a container's cpuset sets it).
 * The variable and the CPUs are read once, at the first request. Safe to call
 * from any thread.
 */
#ifndef PARALLEL_THREAD_COUNT_H
#define PARALLEL_THREAD_COUNT_H

#ifdef __cplusplus
extern "C" {
#endif

/* The largest count accepted: far above any machine the toolbox runs on,
 * low enough that a typo cannot ask for thousands of threads. */
#define NUMTOOLBOX_MAX_THREADS 256

#define NUMTOOLBOX_THREADS_API __attribute__((visibility("default")))

/* The count in force, from 1 to NUMTOOLBOX_MAX_THREADS. */
NUMTOOLBOX_THREADS_API int numtoolbox_get_threads(void);

/* Sets the count for the rest of the process; returns 0, or -1 (and changes
 * nothing) when n is not from 1 to NUMTOOLBOX_MAX_THREADS. */
NUMTOOLBOX_THREADS_API int numtoolbox_set_threads(int n);

/* The count without a setting: the variable, else the CPUs. */
NUMTOOLBOX_THREADS_API int numtoolbox_default_threads(void);

#ifdef __cplusplus
}
#endif

#endif /* PARALLEL_THREAD_COUNT_H */
