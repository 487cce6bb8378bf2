/*
 * Starts every probe's ffmpeg first and only then waits for each in turn, so the probes run side
 * by side under one shared deadline. Each probe's diagnostics go to a numbered file under the
 * scratch prefix; that file is read, removed and handed to ReadProbe with the exit code and
 * whether the probe timed out.
 */
#include "recorder/win32/CBackendProbe.h"

#include <memory>

#include "base/FileSystem.h"
#include "recorder/win32/CFfmpegProcess.h"

namespace vorlix::recorder {

std::map<std::wstring, ProbeResult> RunProbes(const std::vector<ProbeRun>& runs, const std::wstring& scratch) {
  struct Running {
    const ProbeRun* run;
    std::wstring output;
    std::unique_ptr<CFfmpegProcess> process;
  };
  std::map<std::wstring, ProbeResult> results;
  std::vector<Running> running;
  for (size_t i = 0; i < runs.size(); ++i) {
    Running r{&runs[i], scratch + std::to_wstring(i) + L".txt", std::make_unique<CFfmpegProcess>()};
    // Start appends to an existing file, so a leftover from an earlier start is removed first.
    RemoveFile(r.output);
    DWORD error = 0;
    if (!r.process->Start(runs[i].command, r.output, &error)) {
      results[runs[i].key] = ProbeResult{false, L"ffmpeg could not start (error " + std::to_wstring(error) + L")"};
      continue;
    }
    running.push_back(std::move(r));
  }
  const ULONGLONG deadline = GetTickCount64() + kProbeTimeoutMs;
  for (Running& r : running) {
    const ULONGLONG now = GetTickCount64();
    // A probe waited on later gets only what is left of the shared limit, down to zero.
    const bool timedOut = WaitForSingleObject(r.process->Handle(), now < deadline ? static_cast<DWORD>(deadline - now)
                                                                                  : 0) == WAIT_TIMEOUT;
    if (timedOut) r.process->Kill();
    const DWORD code = timedOut ? r.process->Stop(2000) : r.process->Finish();
    std::string text;
    ReadWholeFile(r.output, text);
    RemoveFile(r.output);
    results[r.run->key] = ReadProbe(timedOut, code, text);
  }
  return results;
}

}  // namespace vorlix::recorder
