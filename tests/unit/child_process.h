// child_process.h -- runs part of a test in a child of fork() and waits for
// it with a deadline: a child that hangs is killed and reported, so the test
// fails instead of hanging.
#ifndef TESTS_CHILD_PROCESS_H
#define TESTS_CHILD_PROCESS_H

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace child_process {

// How a child ended.
struct End {
  bool ended = false;  // false: still running at the deadline, and killed
  int status = 0;      // waitpid's status once ended
  bool clean() const { return ended && WIFEXITED(status) && WEXITSTATUS(status) == 0; }
  std::string describe() const {
    if (!ended) return "still running at the deadline (killed)";
    if (WIFEXITED(status)) return "exited with status " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status)) return "killed by signal " + std::to_string(WTERMSIG(status));
    return "ended with wait status " + std::to_string(status);
  }
};

// Waits for the child `pid` until `deadline`, then kills it.
inline End wait_for(pid_t pid, std::chrono::milliseconds deadline) {
  End end;
  const auto last = std::chrono::steady_clock::now() + deadline;
  for (;;) {
    pid_t r = waitpid(pid, &end.status, WNOHANG);
    if (r == pid) {
      end.ended = true;
      return end;
    }
    if (r < 0 || std::chrono::steady_clock::now() >= last) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  kill(pid, SIGKILL);
  waitpid(pid, &end.status, 0);
  end.ended = false;
  return end;
}

// Forks; the child runs body() and ends with exit(), so its exit handlers and
// static destructors run as any process's do, with status 0 when body()
// returned true and no expectation of the test had failed. The child's
// failed expectations print in its own output. The parent gets how the child
// ended, waiting at most `deadline`.
template <class Body>
End run(Body body, std::chrono::milliseconds deadline) {
  std::fflush(nullptr);  // nothing buffered is written twice
  pid_t pid = fork();
  if (pid < 0) {
    ADD_FAILURE() << "fork failed";
    return End{};
  }
  if (pid == 0) {
    bool ok = body();
    std::exit(ok && !::testing::Test::HasFailure() ? 0 : 1);
  }
  return wait_for(pid, deadline);
}

}  // namespace child_process

#endif  // TESTS_CHILD_PROCESS_H
