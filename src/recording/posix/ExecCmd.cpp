#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

#include "base/TextConv.h"
#include "recording/CommandRunner.h"

namespace vorlix {
namespace {

// Reads whatever the pipe holds now, in chunks of at most 1023 bytes, without ever blocking.
// Returns false once every writer has closed the pipe.
bool Drain(int readEnd, std::string& bytes) {
  char buf[1024];
  for (;;) {
    ssize_t got = read(readEnd, buf, 1023);
    if (got > 0) {
      bytes.append(buf, static_cast<size_t>(got));
      continue;
    }
    if (got < 0 && errno == EINTR) continue;
    return got < 0;  // empty for now (EAGAIN), or closed
  }
}

int64_t MonotonicMs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return int64_t(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

}  // namespace

std::wstring ExecCmd(const std::string& commandLine) { return RunTool(AnsiToWide(commandLine), 0).output; }

// The same contract as on Windows: the shell parses the line and searches the path; standard output and
// standard error share one pipe, polled every 50 ms; standard input is empty so no tool waits for keys.
// The tool leads a process group of its own, which stands in for the Windows job: a time limit ends the
// whole group.
ToolRun RunTool(const std::wstring& commandLine, uint32_t timeoutMs) {
  ToolRun run;
  const std::string narrow = WideToAnsi(commandLine);
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return run;
  pid_t pid = fork();
  if (pid < 0) {
    close(fds[0]);
    close(fds[1]);
    return run;
  }
  if (pid == 0) {
    setpgid(0, 0);
    int devNull = open("/dev/null", O_RDONLY);
    if (devNull >= 0) dup2(devNull, 0);
    dup2(fds[1], 1);
    dup2(fds[1], 2);
    execl("/bin/sh", "sh", "-c", narrow.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  setpgid(pid, pid);  // also here, so the group exists before the limit can strike
  run.started = true;
  close(fds[1]);
  fcntl(fds[0], F_SETFL, fcntl(fds[0], F_GETFL) | O_NONBLOCK);

  std::string bytes;
  bool open = true;
  const int64_t begun = MonotonicMs();
  int status = 0;
  for (;;) {
    // A pipe closed early (the tool shut its outputs but runs on) would make poll return at once.
    pollfd p{fds[0], POLLIN, 0};
    poll(&p, open ? 1 : 0, 50);
    pid_t done = waitpid(pid, &status, WNOHANG);
    if (open) open = Drain(fds[0], bytes);
    if (done == pid) break;
    if (done < 0 && errno != EINTR) {
      status = -1;
      break;
    }
    if (timeoutMs != 0 && MonotonicMs() - begun >= timeoutMs) {
      run.timedOut = true;
      kill(-pid, SIGKILL);
      waitpid(pid, &status, 0);
      if (open) Drain(fds[0], bytes);
      break;
    }
  }
  close(fds[0]);
  if (!run.timedOut && status != -1 && WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
  run.output = AnsiToWide(bytes);
  return run;
}

}  // namespace vorlix
