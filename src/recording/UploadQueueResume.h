#pragma once
// The program's upload queue and the pass that finishes what it holds: at start-up and every few
// minutes while no session records and no cut worker runs, every due clip is resumed from its last
// confirmed block and registered.
#include <atomic>
#include <string>

#include "recording/CCutVideoJob.h"
#include "recording/UploadQueue.h"

namespace vorlix {

// The journal in the Windows user's own application data, "%LOCALAPPDATA%\\Vorlix\\upload-queue.journal"
// (another local user cannot write there, and two Windows users of one install keep a queue each).
std::wstring ProgramUploadQueuePath();
// The program's queue, read once on first use; a journal left by an earlier version in
// <program folder>\Config\ is taken over then (its clips planned in the current video folder).
CUploadQueue& ProgramUploadQueue();

// Set while a session records or a cut worker runs; a pass is not started then, so the queue never
// competes with the recorder for the disk or with the cut worker for the main window's progress.
std::atomic<int>& UploadQueueHolds();

struct QueuePassOutcome {
  int tried = 0;       // clips worked on
  int registered = 0;  // of them, registered and removed
  int waiting = 0;     // clips still waiting afterwards (refused ones not counted)
  int otherAccounts = 0;  // of them, clips another account recorded: they wait for its login
  bool unreadable = false;  // the journal exists but could not be read; nothing was done
};

// The percent value of WM_UPLOAD_QUEUE that says the journal could not be read (the pass tries again).
inline constexpr int kUploadQueueUnreadable = -2;

// One pass over the due clips of the account userId, in queue order. A journal that could not be read is
// read again first; while it cannot be, nothing is done and the window hears kUploadQueueUnreadable. Tells the main window WM_UPLOAD_QUEUE with the clips
// waiting and the current clip's percent (shell/WindowMessages.h), and WM_CLIP_SAVED per registered
// clip. A clip refused for good stays listed and is not tried again.
QueuePassOutcome RunUploadQueuePass(CUploadQueue& queue, ICutVideoSeams& seams, const std::wstring& userId);

// What the main window's status line and the tray tip say while clips wait: "N 个视频等待上传", with
// the current clip's percent appended as " 37%" when one is being sent (percent >= 0); empty for none.
// With kUploadQueueUnreadable: "上传队列暂时无法读取，稍后重试".
std::wstring WaitingUploadsText(int waiting, int percent);

}  // namespace vorlix
