/*
 * Finds and opens the program's upload queue journal, taking over entries from the journal's
 * former place in the app's Config folder, and turns a queue's clips into the wait before the next
 * pass and the status text.
 */
#include "recording/UploadQueueResume.h"

#include <algorithm>

#include "base/FileSystem.h"
#include "base/TextConv.h"
#include "config/Settings.h"
#include "shell/Log.h"

namespace vorlix {
namespace {

void Log(const std::string& text, int line) {
  if (LogEnabled(2)) LogWrite(LogBegin(2, "MainFrame", line) << text << '\n');
}

}  // namespace

std::wstring ProgramUploadQueuePath() {
  std::wstring base = QueryLocalAppDataFolder();
  // Without a profile folder the program's own one is all there is.
  const std::wstring folder = base.empty() ? GetAppDirectory() + L"Config" : base + PathSeparator() + L"Vorlix";
  CreateDirectories(folder);
  return folder + PathSeparator() + L"upload-queue.journal";
}

std::unique_ptr<CUploadQueue> OpenProgramUploadQueue(const std::wstring& journalPath) {
  auto queue = std::make_unique<CUploadQueue>(journalPath);
  if (!queue->Load()) {
    Log("upload queue unreadable:" + WideToAnsi(queue->JournalPath()), __LINE__);
    // An unreadable queue is still returned, its changes failing until a later Load, and no
    // takeover is tried.
    return queue;
  }
  const std::wstring old = GetAppDirectory() + L"Config" + PathSeparator() + L"upload-queue.journal";
  // Without a profile folder both paths are equal and nothing is adopted.
  if (old != queue->JournalPath() && FileExists(old) && !queue->Adopt(old, GetVideoSavePath()))
    Log("upload queue not taken over:" + WideToAnsi(old), __LINE__);
  return queue;
}

int64_t NextPassWaitMs(const std::vector<QueuedClip>& clips, const std::wstring& account, int64_t nowMs) {
  int64_t wait = kPassIntervalMs;
  for (const QueuedClip& clip : clips) {
    if (clip.account != account || clip.state == EQueuedState::kRefused) continue;
    // An overdue clip gives a negative wait, raised to the shortest; registered clips wait
    // kHeldFileRetryMs.
    const int64_t until = clip.state == EQueuedState::kRegistered ? kHeldFileRetryMs : clip.nextAttemptMs - nowMs;
    wait = std::min(wait, std::max(until, kShortestPassWaitMs));
  }
  return wait;
}

std::wstring WaitingUploadsText(int waiting, int percent) {
  // A fixed message when the queue is unreadable; nothing when no clip waits.
  if (percent == kUploadQueueUnreadable) return L"上传队列暂时无法读取，稍后重试";
  if (waiting <= 0) return std::wstring();
  std::wstring text = std::to_wstring(waiting) + L" 个视频等待上传";
  // The percentage is shown only between 0 and 100.
  if (percent >= 0 && percent <= 100) text += L" " + std::to_wstring(percent) + L"%";
  return text;
}

}  // namespace vorlix
