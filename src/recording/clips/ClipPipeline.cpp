/*
 * Sits between the mark journal, the cut job and the window. OnMark and OnMarksAbandoned write or
 * drop marks in the queue as they happen, ProcessSession runs a stopped session through one
 * CCutVideoJob, and ResumePass delivers the queue's due clips of one account through another job.
 * Passes stay out while m_bRecording is set or m_sessions is above zero, checked before a pass and
 * again before each clip.
 */
#include "recording/clips/ClipPipeline.h"

#include <algorithm>
#include <utility>

#include "base/TextConv.h"
#include "recording/ClipPlanner.h"
#include "shell/Log.h"

namespace vorlix {
namespace {

void Log(const std::string& text, int line) {
  if (LogEnabled(2)) LogWrite(LogBegin(2, "MainFrame", line) << text << '\n');
}

}  // namespace

CClipPipeline::CClipPipeline(CUploadQueue& queue, ICutVideoSeams& seams, IClipEvents& events)
    : m_queue(queue), m_seams(seams), m_events(events) {}

// The clip's name comes only from the account and the moment, and its key is that name in narrow
// form. Its source is the segment's recording in the same folder. A failed write is logged and the
// session goes on.
void CClipPipeline::OnMark(const std::wstring& videoFolder, const std::wstring& userId,
                           const RecordSegment& segment, int64_t momentMs) {
  QueuedClip mark;
  const std::wstring name = ClipFileName(userId, momentMs);
  mark.key = WideToAnsi(name);
  mark.localFile = ClipPath(videoFolder, name);
  mark.momentMs = momentMs;
  mark.segmentStart = segment.nStartTime;
  mark.folder = videoFolder;
  mark.account = userId;
  mark.source = RecordingPath(videoFolder, segment);
  if (!m_queue.Mark(mark))
    Log("CutVideoThread cannot write the upload queue:" + WideToAnsi(m_queue.JournalPath()), __LINE__);
}

// Each segment maps to its recording path, and the queue drops the marks taken from those
// recordings.
void CClipPipeline::OnMarksAbandoned(const std::wstring& videoFolder, const std::vector<RecordSegment>& segments) {
  std::vector<std::wstring> recordings;
  for (const RecordSegment& segment : segments) recordings.push_back(RecordingPath(videoFolder, segment));
  if (!m_queue.ForgetMarks(recordings))
    Log("CutVideoThread cannot write the upload queue:" + WideToAnsi(m_queue.JournalPath()), __LINE__);
}

// A handed-over session was already counted by SessionHandedOver, so only an unannounced one is
// counted here. The decrement after Run balances both: StartSession takes m_sessions from 0 to 1,
// this call keeps it at 1 while the job runs, and it ends at 0.
CCutVideoJob::Outcome CClipPipeline::ProcessSession(SessionData data, std::shared_ptr<std::atomic<bool>> cancel,
                                                    bool handedOver) {
  if (!handedOver) ++m_sessions;
  CCutVideoJob job(std::move(data), m_seams, m_events, std::move(cancel), &m_queue);
  CCutVideoJob::Outcome outcome = job.Run();
  --m_sessions;
  return outcome;
}

QueuePassOutcome CClipPipeline::ResumePass(const std::wstring& userId) {
  QueuePassOutcome outcome;
  if (Held()) return outcome;
  // The queue was opened before the run log began; the first pass says what its reading set aside.
  if (!m_bSetAsideTold && m_queue.SetAsideCount() > 0)
    Log("upload queue set aside:" + std::to_string(m_queue.SetAsideCount()) + " lines to " +
            WideToAnsi(m_queue.SetAsidePath()),
        __LINE__);
  // Set even when nothing was set aside, so the note is logged at most once, on the first pass not
  // held.
  m_bSetAsideTold = true;
  if (!m_queue.Readable()) {
    if (!m_queue.Load()) {
      outcome.unreadable = true;
      Log("upload queue unreadable:" + WideToAnsi(m_queue.JournalPath()), __LINE__);
      m_events.OnClipsWaiting(0, kClipsWaitingUnreadable);
      return outcome;
    }
    Log("upload queue read:" + std::to_string(m_queue.All().size()) + " clips", __LINE__);
  }
  // What a full disk kept from the journal goes first, before anything could be offered twice.
  m_queue.WritePending();
  int waiting = m_queue.Waiting();
  // Due is judged by the services' clock. The filter below keeps only userId's clips, but an empty
  // userId keeps every account's.
  std::vector<QueuedClip> due = m_queue.Due(m_seams.NowMs());
  // Another account's clips are registered only by that account.
  due.erase(std::remove_if(due.begin(), due.end(),
                           [&](const QueuedClip& c) { return !userId.empty() && c.account != userId; }),
            due.end());
  // With nothing due the pass is silent: no count now and no closing -1.
  if (!due.empty()) m_events.OnClipsWaiting(waiting, 0);
  SessionData data;
  data.userId = userId;
  CCutVideoJob job(data, m_seams, m_events, nullptr, &m_queue);
  // The session's progress bar belongs to a session; a queued clip's percent goes with the count.
  job.ReportPercentTo([this, &waiting](int percent) { m_events.OnClipsWaiting(waiting, percent); });
  for (const QueuedClip& clip : due) {
    // A session started meanwhile: the rest waits for the next pass.
    if (Held()) break;
    ++outcome.tried;
    if (job.DeliverQueued(clip.key)) {
      ++outcome.registered;
      m_events.OnClipSaved();
    }
    waiting = m_queue.Waiting();
  }
  outcome.waiting = m_queue.Waiting();
  for (const QueuedClip& clip : m_queue.All())
    if (clip.state != EQueuedState::kRefused && clip.account != userId) ++outcome.otherAccounts;
  if (!due.empty()) m_events.OnClipsWaiting(outcome.waiting, -1);
  return outcome;
}

}  // namespace vorlix
