#pragma once
// What the main window's processing panel shows, kept in one place and fed by the clip pipeline's events:
// the session's progress over its clips, whether the user cancelled it, and the status line's note of
// clips waiting in the queue. The window only draws what this says.
#include <atomic>
#include <memory>
#include <optional>
#include <string>

#include "recording/UploadProgress.h"

namespace vorlix {

class CProcessingPanel {
 public:
  // A stopped session is handed to a worker: the flag the worker reads before each clip. Each session
  // gets a flag of its own, so a later session never revives a cancelled worker.
  std::shared_ptr<std::atomic<bool>> NewSession();
  void CutBegin(int clips) { m_progress.OnCutBegin(clips); }
  void ClipIndex(int index, int clips) { m_progress.OnClipIndex(index, clips); }
  // The bar's value for the current clip's percent; nullopt leaves the bar as it is (no clips, or the
  // user cancelled: the bar stays hidden at 0 while the worker finishes its clip).
  std::optional<int> Percent(int clipPercent);
  // The user confirmed the cancel.
  void Cancel() { m_cancel->store(true); }
  bool Cancelled() const { return m_cancel->load(); }
  // The session's clips are done.
  void Finished() { m_progress.OnCutFinished(); }

  // The queue's count (and the current clip's percent): the status line's new text, or nullopt to leave
  // it. While the session owns the line (recording, or its clips being made) the queue says nothing; a
  // note it showed is cleared once the queue is empty, and only then.
  std::optional<std::wstring> QueueStatus(int waiting, int percent, bool sessionOwnsStatus);

 private:
  CCutProgress m_progress;
  std::shared_ptr<std::atomic<bool>> m_cancel = std::make_shared<std::atomic<bool>>(false);
  bool m_bQueueStatusShown = false;
};

}  // namespace vorlix
