#pragma once
// The one owner of everything between a stopped session (or a start-up with clips in the queue) and the
// last registration. A stopped session's marks go through ProcessSession, what the queue holds through
// ResumePass; both deliver a clip by the same path (CCutVideoJob), and both tell the window what happens
// through one events interface.
//
// While a session records or its clips are processed, no pass starts, and a pass already running stops
// after its current clip: the recorder keeps the disk, the session's clips keep the window's progress.
//
// The session's clips are processed once the session has stopped. A later change can hand a mark to
// the pipeline while the session still records (ProcessSession takes any SessionData whose recordings
// are complete); the queue, the verified cut and the delivery do not depend on when that happens.
#include <atomic>
#include <memory>
#include <string>

#include "recording/CCutVideoJob.h"
#include "recording/RecordingFlow.h"
#include "recording/UploadQueue.h"
#include "recording/UploadQueueResume.h"
#include "recording/clips/IClipEvents.h"

namespace vorlix {

// Marks reach the journal as they are made (IMarkJournal): a session whose program is killed leaves them
// there, and the next start's pass cuts them from that session's recordings.
class CClipPipeline : public IMarkJournal {
 public:
  CClipPipeline(CUploadQueue& queue, ICutVideoSeams& seams, IClipEvents& events);

  // A stopped session's marks: planned into the queue, cut, verified, uploaded and registered.
  // handedOver: SessionHandedOver was called for it.
  CCutVideoJob::Outcome ProcessSession(SessionData data, std::shared_ptr<std::atomic<bool>> cancel,
                                       bool handedOver = false);

  // One pass over the queue's due clips of the account userId, in queue order. A journal that could not
  // be read is read again first; while it cannot be, nothing is done and the window hears
  // kClipsWaitingUnreadable. The window hears how many clips wait with the current clip's percent, each
  // clip saved, and the end (percent -1). A clip refused for good stays listed and is not tried again.
  QueuePassOutcome ResumePass(const std::wstring& userId);

  void OnMark(const std::wstring& videoFolder, const std::wstring& userId, const RecordSegment& segment,
              int64_t momentMs) override;
  void OnMarksAbandoned(const std::wstring& videoFolder, const std::vector<RecordSegment>& segments) override;

  void SetRecording(bool recording) { m_bRecording = recording; }
  // A stopped session is handed over: passes wait for it from now until its ProcessSession has ended
  // (its marks, still in the journal as marks, are its own to plan).
  void SessionHandedOver() { ++m_sessions; }
  // A new login: clips whose registration waited for one are due at the next pass.
  void LoginChanged() { m_queue.LoginChanged(); }
  CUploadQueue& Queue() { return m_queue; }

 private:
  bool Held() const { return m_bRecording.load() || m_sessions.load() > 0; }

  CUploadQueue& m_queue;
  ICutVideoSeams& m_seams;
  IClipEvents& m_events;
  std::atomic<bool> m_bRecording{false};
  std::atomic<int> m_sessions{0};
  bool m_bSetAsideTold = false;  // touched by the passes only, one at a time
};

}  // namespace vorlix
