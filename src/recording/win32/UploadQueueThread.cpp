/*
 * Runs one background thread that works through the upload queue every few minutes.
 * SetUploadQueueRecording adds a hold to the shared UploadQueueHolds counter while a recording
 * runs, and no pass runs while any hold is counted. Passes report to the given window by posted
 * messages.
 */
#include "recording/win32/UploadQueueThread.h"

#include <atomic>
#include <chrono>
#include <thread>

#include "config/Settings.h"
#include "recording/CCutVideoServices.h"
#include "recording/RecorderCommandLine.h"
#include "recording/UploadQueueResume.h"

namespace vorlix {
namespace {

constexpr auto kPassInterval = std::chrono::minutes(3);
// A journal another program holds is read again soon: until then nothing waiting can move.
constexpr auto kUnreadableRetry = std::chrono::seconds(10);
std::atomic<bool> g_recording{false};

}  // namespace

void SetUploadQueueRecording(bool recording) {
  // exchange returns the previous state, so only a change moves the count: true, true, false gives
  // +1, nothing, -1.
  if (g_recording.exchange(recording) != recording) UploadQueueHolds() += recording ? 1 : -1;
}

void StartUploadQueueResume(HWND target) {
  static std::atomic<bool> started{false};
  // Only the first call starts a thread; later calls, even with another window, do nothing.
  if (started.exchange(true)) return;
  std::thread([target] {
    CCutVideoServices services([target](unsigned message, uintptr_t wParam, intptr_t lParam) {
      PostMessageW(target, message, static_cast<WPARAM>(wParam), static_cast<LPARAM>(lParam));
    });
    for (;;) {
      QueuePassOutcome pass;
      if (UploadQueueHolds().load() == 0)
        pass = RunUploadQueuePass(ProgramUploadQueue(), services, SafeFileNamePart(GetUserId()));
      // The short retry follows only a pass that found the journal unreadable.
      if (pass.unreadable)
        std::this_thread::sleep_for(kUnreadableRetry);
      else
        std::this_thread::sleep_for(kPassInterval);
    }
  }).detach();
}

}  // namespace vorlix
