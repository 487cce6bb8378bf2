/*
 * Implements each cut-worker seam by forwarding to the program's services: the video probe, the
 * command runner with the cut and check time limits, the cloud uploads, the registration request,
 * the event report, the session clock and standard output. No method keeps state; results pass
 * through unchanged, except that RunCut turns a run that failed to start or timed out into -1.
 */
#include "recording/CCutVideoServices.h"

#include <cstdio>

#include "net/Endpoints.h"
#include "net/PLObject.h"
#include "net/Reports.h"
#include "recording/ClipCheck.h"
#include "recording/CommandRunner.h"
#include "recording/SessionClock.h"
#include "recording/VideoProbe.h"

namespace vorlix {

int64_t CCutVideoServices::ProbeDurationMs(const std::wstring& recordingPath) {
  return GetVideoDurationMs(recordingPath);
}

int CCutVideoServices::RunCut(const std::wstring& commandLine) {
  const ToolRun run = RunTool(commandLine, kCutTimeoutMs);
  // A tool that could not be started, or that was ended at kCutTimeoutMs, reports -1 instead of an
  // exit code that never came.
  return run.started && !run.timedOut ? run.exitCode : -1;
}

bool CCutVideoServices::LastFrameDecodes(const std::wstring& clipPath) {
  const ToolRun run = RunTool(BuildLastFrameCommand(clipPath), kCheckTimeoutMs);
  // Passes only when the check ended with 0 within kCheckTimeoutMs and its last progress line
  // counts at least one decoded frame.
  return run.Succeeded() && DecodedFrameCount(run.output) > 0;
}

int CCutVideoServices::Upload(const std::string& key, const std::wstring& localFile,
                              const net::BlockProgress& notify, net::PutResult& result) {
  return net::UploadToCloud(key, localFile, notify, result);
}

int CCutVideoServices::UploadResuming(const std::string& key, const std::wstring& localFile,
                                      const std::vector<std::string>& confirmed,
                                      const std::function<void(int, const std::string&)>& blockDone,
                                      const net::BlockProgress& notify, net::PutResult& result) {
  return net::UploadToCloudResuming(key, localFile, confirmed, blockDone, notify, result);
}

int CCutVideoServices::RegisterCloudVideo(const std::string& json) {
  return plHttp::GetPLObject().RegisterCloudVideo(json);
}

void CCutVideoServices::ReportUploadEvent() { net::SendEventReport("uploadRec"); }

std::string CCutVideoServices::CdnBaseUrl() { return net::GetCloudCdnBaseUrl(); }

int64_t CCutVideoServices::NowMs() { return SystemSessionClock().NowMs(); }

void CCutVideoServices::PrintOut(const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  // Flushed at once so whoever reads the output sees each text when it is printed.
  std::fflush(stdout);
}

}  // namespace vorlix
