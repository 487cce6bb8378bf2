#pragma once
// Where the program keeps its upload queue, and what the window says while clips wait.
#include <memory>
#include <string>
#include <vector>

#include "recording/UploadQueue.h"
#include "recording/clips/IClipEvents.h"

namespace vorlix {

// The journal in the Windows user's own application data, "%LOCALAPPDATA%\\Vorlix\\upload-queue.journal"
// (another local user cannot write there, and two Windows users of one install keep a queue each).
std::wstring ProgramUploadQueuePath();
// The queue of that journal, read; a journal left by an earlier version in <program folder>\Config\ is
// taken over (its clips planned in the current video folder). A journal that cannot be read leaves the
// queue unreadable: the passes read it again.
std::unique_ptr<CUploadQueue> OpenProgramUploadQueue(const std::wstring& journalPath);

struct QueuePassOutcome {
  int tried = 0;       // clips worked on
  int registered = 0;  // of them, registered and removed
  int waiting = 0;     // clips still waiting afterwards (refused ones not counted)
  int otherAccounts = 0;  // of them, clips another account recorded: they wait for its login
  bool unreadable = false;  // the journal exists but could not be read; nothing was done
};

// How long the program's queue thread waits before its next pass over the account's clips: until the
// first one's back-off is over (at least kShortestPassWaitMs, so a clip failing at once does not spin),
// soon while a registered clip's file is still there (another program held it when it was to go), and
// kPassIntervalMs at most, so that a clip added meanwhile is not left for long.
inline constexpr int64_t kPassIntervalMs = 3 * 60 * 1000;
inline constexpr int64_t kShortestPassWaitMs = 1000;
inline constexpr int64_t kHeldFileRetryMs = 5000;
int64_t NextPassWaitMs(const std::vector<QueuedClip>& clips, const std::wstring& account, int64_t nowMs);

// The percent value that says the journal could not be read (the pass tries again).
inline constexpr int kUploadQueueUnreadable = kClipsWaitingUnreadable;

// What the main window's status line and the tray tip say while clips wait: "N 个视频等待上传", with
// the current clip's percent appended as " 37%" when one is being sent (percent >= 0); empty for none.
// With kUploadQueueUnreadable: "上传队列暂时无法读取，稍后重试".
std::wstring WaitingUploadsText(int waiting, int percent);

}  // namespace vorlix
