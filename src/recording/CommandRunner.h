#pragma once
// Runs a command line as a hidden child process and collects everything it writes to standard output and
// standard error, polling every 50 ms so a talkative tool never stalls on a full pipe.
#include <cstdint>
#include <string>

namespace vorlix {

// The command line is in the system's narrow code page. Returns the joined output once the process has
// ended; empty when it could not be started. There is no time limit.
std::wstring ExecCmd(const std::string& commandLine);

// How a tool run ended.
struct ToolRun {
  bool started = false;   // false: the process could not be created
  bool timedOut = false;  // the limit passed; the tool and everything it started were ended
  int exitCode = -1;      // the tool's own exit code when it ended by itself
  std::wstring output;    // standard output and standard error, joined
  bool Succeeded() const { return started && !timedOut && exitCode == 0; }
};

// The same runner on a UTF-16 command line (on Windows handed to the system as it is, so a path the
// narrow code page cannot hold still reaches the tool), with a time limit: once timeoutMs has passed
// (0: none) the tool's whole process tree is ended and the run reports timedOut.
ToolRun RunTool(const std::wstring& commandLine, uint32_t timeoutMs);

}  // namespace vorlix
