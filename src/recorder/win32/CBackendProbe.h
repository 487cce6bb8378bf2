#pragma once
// Runs the capture and encoder probes, all at once, each with the same time limit.
#include <map>
#include <string>
#include <vector>

#include "recorder/backends/Backends.h"

namespace vorlix::recorder {

struct ProbeRun {
  std::wstring key;      // whatever names the candidate for the caller
  std::wstring command;  // the probe's ffmpeg command line
};

// scratch: a path prefix for the probes' output files, which are removed once read.
std::map<std::wstring, ProbeResult> RunProbes(const std::vector<ProbeRun>& runs, const std::wstring& scratch);

}  // namespace vorlix::recorder
