#pragma once
// The cut worker's real surroundings: ffmpeg through the command runner, the cloud-storage client, the
// service's registration request, the event report and the program's standard output.
#include <functional>

#include "recording/CCutVideoJob.h"

namespace vorlix {

class CCutVideoServices : public ICutVideoSeams {
 public:
  int64_t ProbeDurationMs(const std::wstring& recordingPath) override;
  int RunCut(const std::wstring& commandLine) override;
  bool LastFrameDecodes(const std::wstring& clipPath) override;
  int Upload(const std::string& key, const std::wstring& localFile, const net::BlockProgress& notify,
             net::PutResult& result) override;
  int UploadResuming(const std::string& key, const std::wstring& localFile, const std::vector<std::string>& confirmed,
                     const std::function<void(int, const std::string&)>& blockDone, const net::BlockProgress& notify,
                     net::PutResult& result) override;
  int RegisterCloudVideo(const std::string& json) override;
  void ReportUploadEvent() override;
  std::string CdnBaseUrl() override;
  void PrintOut(const std::string& text) override;
  // The program's steady clock (SessionClock.h): a clock set back cannot hold a retry for hours.
  int64_t NowMs() override;
};

}  // namespace vorlix
