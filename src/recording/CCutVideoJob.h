#pragma once
// The cut worker's run over a stopped session: probe every recording once, map each replay moment onto
// the recording that was running, cut the 60 seconds before it, upload the clip, register it, and tell
// what happens through IClipEvents; it never touches a control itself. It is the one delivery path of
// the clip pipeline (clips/ClipPipeline.h), for a session's clips and for queued ones alike.
//
// What it guarantees beyond the plain flow:
//   - moments that map onto no recording are dropped before counting, so the progress can reach 100;
//     marks within the same second are one clip (they share its name and object key);
//   - a cut counts only once verified (ClipCheck.h); a failed one is cut afresh after a short wait, and
//     with a queue the queue's back-off takes over after that; a broken file is never uploaded;
//   - a clip leaves the folder only once it is uploaded and registered; a clip whose upload or
//     registration failed stays and is counted as kept;
//   - a recording is deleted only when every moment mapping into it gave a verified clip that was
//     registered or is kept on disk (a cancelled or failed cut keeps it), and this holds for every segment;
//   - the cancel flag is read before each clip; the clip in progress is finished;
//   - the next clip is cut while the current one uploads (RunCut may run on a second thread).
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "net/CloudUpload.h"
#include "recording/ClipCheck.h"
#include "recording/RecordSegment.h"
#include "recording/UploadProgress.h"
#include "recording/UploadQueue.h"
#include "recording/clips/IClipEvents.h"

namespace vorlix {

// Everything the run needs from outside, so tests can run it with fakes.
class ICutVideoSeams {
 public:
  virtual ~ICutVideoSeams() = default;
  // Length of a recording in milliseconds; 0 when it is missing or unreadable.
  virtual int64_t ProbeDurationMs(const std::wstring& recordingPath) = 0;
  // Runs the cut command line; returns ffmpeg's exit code, or -1 when it could not start or ran out of
  // time (ClipCheck.h).
  virtual int RunCut(const std::wstring& commandLine) = 0;
  // Whether the clip's last frames decode.
  virtual bool LastFrameDecodes(const std::wstring& clipPath) = 0;
  // When the recording was last written (ms since 1970): where its last frame lies when its stop is not
  // known. The file's last-write time by default.
  virtual int64_t RecordingEndMs(const std::wstring& recordingPath);
  // The wait between two attempts at a cut.
  virtual void Sleep(uint32_t ms);
  // Uploads the file under key with block progress; 200 when the storage stored it.
  virtual int Upload(const std::string& key, const std::wstring& localFile, const net::BlockProgress& notify,
                     net::PutResult& result) = 0;
  // Sends the registration record; returns the service's code (200 when registered).
  // The same upload resuming after the blocks already confirmed; blockDone receives each block the
  // storage completes. Without an override the upload starts from block 0 and reports no blocks.
  virtual int UploadResuming(const std::string& key, const std::wstring& localFile,
                             const std::vector<std::string>& confirmed,
                             const std::function<void(int, const std::string&)>& blockDone,
                             const net::BlockProgress& notify, net::PutResult& result) {
    (void)confirmed;
    (void)blockDone;
    return Upload(key, localFile, notify, result);
  }
  virtual int RegisterCloudVideo(const std::string& json) = 0;
  // Wall-clock time in ms since 1970, for the queue's back-off.
  virtual int64_t NowMs();
  // The "uploadRec" event report, waited for.
  virtual void ReportUploadEvent() = 0;
  // Base address of the uploaded clips, ending in "/".
  virtual std::string CdnBaseUrl() = 0;
  // Text for the program's standard output.
  virtual void PrintOut(const std::string& text) = 0;
};

class CCutVideoJob {
 public:
  struct Outcome {
    int planned = 0;   // moments that mapped onto a recording
    int uploaded = 0;  // clips uploaded and registered
    int kept = 0;      // clips left in the folder
    std::vector<std::wstring> recordingsDeleted;
    std::vector<std::wstring> recordingsKept;
  };

  // With a queue, every clip is written to it before its upload and leaves it only once registered.
  CCutVideoJob(SessionData data, ICutVideoSeams& seams, IClipEvents& events,
               std::shared_ptr<std::atomic<bool>> cancel, CUploadQueue* queue = nullptr);

  // The whole run; OnCutBegin first and, when there was something to do, OnFinished last.
  Outcome Run();

  // One cut, verified; returns the clip file name (not the path). *verified says whether it is the clip
  // planned; a file that is not stays off the disk.
  std::wstring ClipVideo(int32_t duration, const RecordSegment& segment, int64_t momentMs, bool* verified = nullptr);
  // Cuts plan.output from its recording and checks it; removes a broken file. attempts > 1 cuts afresh
  // after a growing wait.
  bool CutVerified(const CutPlan& plan, int attempts = 1);
  // Uploads the clip from the folder under its own name; size receives its bytes. The clip stays on disk.
  // With a queue the upload resumes after the clip's confirmed blocks and records each new one. code
  // receives the storage's result when given.
  bool UploadCutedVideo(const std::wstring& clipName, int64_t& size, int* code = nullptr);
  // Registers an uploaded clip; returns the service's code.
  int SendCloudVideo(const RecordSegment& segment, int64_t momentMs, int32_t duration, const std::wstring& clipName,
                     int64_t size);

  // Takes a queued clip from where it stands to registered and removed (local file deleted); false when
  // it stays queued (failed, refused, or another worker holds it).
  bool DeliverQueued(const std::string& key);

  const SessionData& Data() const { return m_data; }
  // Where the current clip's upload percent goes (the events' OnClipPercent unless set).
  void ReportPercentTo(std::function<void(int)> sink) { m_onPercent = std::move(sink); }

 private:
  SessionData m_data;
  ICutVideoSeams& m_seams;
  IClipEvents& m_events;
  std::function<void(int)> m_onPercent;
  std::shared_ptr<std::atomic<bool>> m_cancel;
  bool Deliver(const std::string& key, const std::function<void()>& beforeRemove);
  bool UploadFile(const std::string& key, const std::wstring& localFile, int64_t& size, int* code);

  CutPlan PlanFor(const RecordSegment& segment, int64_t momentMs) const;
  // Gives a mark its window in the recording as it stands now; false when the recording cannot be read.
  // *empty says the mark lies before anything the recording holds (no clip to make).
  bool PlanMark(QueuedClip& clip, bool* empty);
  // Deletes a recording the queue no longer needs a cut from.
  void RemoveRecordingIfDone(const std::wstring& source);

  CUploadQueue* m_queue;
  CUploadProgress m_progress;
};

}  // namespace vorlix
