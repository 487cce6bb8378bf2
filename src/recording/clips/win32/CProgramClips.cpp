#include "recording/clips/win32/CProgramClips.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <utility>

#include "config/Settings.h"
#include "recording/CCutVideoServices.h"
#include "recording/RecorderCommandLine.h"
#include "recording/UploadQueueResume.h"
#include "recording/clips/ClipPipeline.h"
#include "recording/clips/win32/CClipEventsToWindow.h"

namespace vorlix {
namespace {

// A journal another program holds is read again soon: until then nothing waiting can move.
constexpr auto kUnreadableRetry = std::chrono::seconds(10);

}  // namespace

struct CProgramClips::CParts {
  CParts(HWND window, const std::wstring& journalPath)
      : queue(OpenProgramUploadQueue(journalPath)), events(window), pipeline(*queue, services, events) {}
  std::unique_ptr<CUploadQueue> queue;
  CCutVideoServices services;
  CClipEventsToWindow events;
  CClipPipeline pipeline;
  std::atomic<bool> resumeStarted{false};
  std::atomic<bool> stopping{false};
};

CProgramClips::CProgramClips(HWND window, const std::wstring& journalPath)
    : m_parts(std::make_shared<CParts>(window, journalPath)) {}

CProgramClips::~CProgramClips() { m_parts->stopping = true; }

void CProgramClips::StartSession(SessionData data, std::shared_ptr<std::atomic<bool>> cancel) {
  // Held from here, before the window says the recording stopped: a pass in between would take the
  // session's marks for a killed session's.
  m_parts->pipeline.SessionHandedOver();
  std::thread([parts = m_parts, data = std::move(data), cancel = std::move(cancel)]() mutable {
    parts->pipeline.ProcessSession(std::move(data), std::move(cancel), true);
  }).detach();
}

void CProgramClips::StartResume() {
  if (m_parts->resumeStarted.exchange(true)) return;
  std::thread([parts = m_parts] {
    while (!parts->stopping) {
      const std::wstring account = SafeFileNamePart(GetUserId());
      const QueuePassOutcome pass = parts->pipeline.ResumePass(account);
      if (pass.unreadable) {
        std::this_thread::sleep_for(kUnreadableRetry);
        continue;
      }
      // Looked at every second: a clip that failed meanwhile (a cut onto a full disk) is tried again
      // when its back-off is over, not at the end of a long wait begun before it was queued.
      const auto waitFromNow = [&] {
        return parts->services.NowMs() + NextPassWaitMs(parts->queue->All(), account, parts->services.NowMs());
      };
      for (int64_t passAt = waitFromNow(); !parts->stopping && parts->services.NowMs() < passAt;
           passAt = std::min(passAt, waitFromNow()))
        std::this_thread::sleep_for(std::chrono::seconds(1));
    }
  }).detach();
}

void CProgramClips::SetRecording(bool recording) { m_parts->pipeline.SetRecording(recording); }
void CProgramClips::LoginChanged() { m_parts->pipeline.LoginChanged(); }
IMarkJournal& CProgramClips::Marks() { return m_parts->pipeline; }
CUploadQueue& CProgramClips::Queue() { return *m_parts->queue; }

}  // namespace vorlix
