#include "recording/CCutVideoJob.h"

#include <chrono>
#include <future>
#include <thread>
#include <utility>

#include "base/FileSystem.h"
#include "base/TextConv.h"
#include "net/UploadToken.h"
#include "recording/ClipPlanner.h"
#include "recording/CloudVideoRecord.h"
#include "shell/Log.h"

namespace vorlix {
namespace {

void Log(const std::string& text, int line) {
  if (LogEnabled(2)) LogWrite(LogBegin(2, "MainFrame", line) << text << '\n');
}

struct PlannedClip {
  int segment = -1;
  int64_t momentMs = 0;
  std::wstring clipName;
  bool done = false;        // cut and handed to the upload
  bool verified = false;    // the cut is the clip planned
  bool registered = false;  // uploaded and registered; the local copy is gone
};

// A cut that fails in the run is tried again twice, after 1 s and 2 s; after that the queue's back-off
// takes over.
constexpr int kLiveCutAttempts = 3;
constexpr int kStorageKeyExists = 614;
constexpr uint32_t kCutRetryBaseMs = 1000;

// Another process may hold the file for a moment (an inherited handle, a virus scanner); gives it two
// seconds.
bool RemoveFileWhenReleased(const std::wstring& path) {
  for (int attempt = 0; attempt < 40; ++attempt) {
    if (RemoveFile(path) || !FileExists(path)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  Log("CutVideoThread cannot remove:" + WideToAnsi(path), __LINE__);
  return false;
}

std::wstring FileNameOf(const std::wstring& path) {
  const size_t slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

}  // namespace

int64_t ICutVideoSeams::NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

int64_t ICutVideoSeams::RecordingEndMs(const std::wstring& recordingPath) { return FileLastWriteMs(recordingPath); }

void ICutVideoSeams::Sleep(uint32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

CCutVideoJob::CCutVideoJob(SessionData data, ICutVideoSeams& seams, IClipEvents& events,
                           std::shared_ptr<std::atomic<bool>> cancel, CUploadQueue* queue)
    : m_data(std::move(data)),
      m_seams(seams),
      m_events(events),
      m_onPercent([&events](int percent) { events.OnClipPercent(percent); }),
      m_cancel(std::move(cancel)),
      m_queue(queue) {}

CutPlan CCutVideoJob::PlanFor(const RecordSegment& segment, int64_t momentMs) const {
  const CutWindow window = ComputeCutWindow(segment, momentMs);
  CutPlan plan;
  plan.source = RecordingPath(m_data.videoFolder, segment);
  plan.startMs = window.startMs;
  plan.lengthMs = window.lengthMs;
  plan.recordingMs = static_cast<int64_t>(segment.durationSeconds * 1000.0 + 0.5);
  plan.output = ClipPath(m_data.videoFolder, ClipFileName(m_data.userId, momentMs));
  return plan;
}

CCutVideoJob::Outcome CCutVideoJob::Run() {
  Outcome outcome;
  if (m_data.momentsMs.empty()) {
    m_events.OnCutBegin(0);
    return outcome;
  }
  for (RecordSegment& segment : m_data.segments)
    ApplyProbedDuration(segment, m_seams.ProbeDurationMs(RecordingPath(m_data.videoFolder, segment)));

  std::vector<PlannedClip> clips;
  for (int64_t moment : m_data.momentsMs) {
    int segment = ChooseSegment(m_data.segments, moment);
    if (segment < 0) {
      Log("CutVideoThread skip recordTime:" + std::to_string(MomentSeconds(moment)), __LINE__);
      continue;
    }
    // Marks within one second share the clip's name and object key, so they are one clip: the later
    // one, whose minute reaches furthest.
    const std::wstring name = ClipFileName(m_data.userId, moment);
    if (!clips.empty() && clips.back().clipName == name) {
      clips.back().segment = segment;
      clips.back().momentMs = moment;
      continue;
    }
    PlannedClip clip;
    clip.segment = segment;
    clip.momentMs = moment;
    clip.clipName = name;
    clips.push_back(clip);
  }
  const int total = static_cast<int>(clips.size());
  outcome.planned = total;
  m_events.OnCutBegin(total);
  // Nothing to cut: the recordings stay where they are, as after a session without any mark.
  if (total == 0) return outcome;

  // Every mark is in the queue before the first cut, so a quit or a crash part-way loses none: the next
  // start cuts what was not cut (the recording is kept for it).
  auto entryFor = [this](const PlannedClip& clip) {
    const RecordSegment& segment = m_data.segments[clip.segment];
    const CutPlan plan = PlanFor(segment, clip.momentMs);
    QueuedClip entry;
    entry.key = WideToAnsi(clip.clipName);
    entry.localFile = plan.output;
    entry.momentMs = clip.momentMs;
    entry.segmentStart = segment.nStartTime;
    entry.duration = segment.duration;
    entry.folder = m_data.videoFolder;
    entry.account = m_data.userId;
    entry.source = plan.source;
    entry.cutStartMs = plan.startMs;
    entry.cutLengthMs = plan.lengthMs;
    entry.recordingMs = plan.recordingMs;
    return entry;
  };
  if (m_queue) {
    for (const PlannedClip& clip : clips)
      if (!m_queue->Plan(entryFor(clip)))
        Log("CutVideoThread cannot write the upload queue:" + WideToAnsi(m_queue->JournalPath()), __LINE__);
  }

  // The next clip is cut while the current one uploads: ffmpeg reads the disk, the upload waits on the
  // network.
  auto cancelled = [this] { return m_cancel && m_cancel->load(); };
  std::future<bool> nextCut;
  int nextIndex = -1;
  for (int i = 0; i < total && !cancelled(); ++i) {
    PlannedClip& clip = clips[i];
    const RecordSegment& segment = m_data.segments[clip.segment];
    bool verified = false;
    if (nextIndex == i) {
      verified = nextCut.get();
      nextIndex = -1;
    } else {
      ClipVideo(segment.duration, segment, clip.momentMs, &verified);
    }
    if (i + 1 < total) {
      const PlannedClip& next = clips[i + 1];
      nextIndex = i + 1;
      nextCut = std::async(std::launch::async, [this, &next] {
        const RecordSegment& s = m_data.segments[next.segment];
        bool ok = false;
        ClipVideo(s.duration, s, next.momentMs, &ok);
        return ok;
      });
    }
    m_events.OnClipIndex(i + 1, total);
    clip.verified = verified;
    // A cut started while this clip was open for the upload inherits the open file on Windows (and so
    // does the console host started with it); the file cannot go before they have ended.
    auto waitNextCut = [&] {
      if (nextIndex >= 0) nextCut.wait();
    };
    if (!verified) {
      // Never uploaded: the queue cuts it afresh after its back-off, from the recording kept for it.
      if (m_queue) m_queue->Failed(entryFor(clip).key, kCutFailed, m_seams.NowMs());
      clip.done = true;
      Log("cutvideo thread finished", __LINE__);
      continue;
    }
    bool queued = false;
    if (m_queue) {
      QueuedClip entry = entryFor(clip);
      entry.size = FileSize(entry.localFile);
      queued = m_queue->Add(entry);
      if (!queued) Log("CutVideoThread cannot write the upload queue:" + WideToAnsi(m_queue->JournalPath()), __LINE__);
    }
    if (queued) {
      if (Deliver(WideToAnsi(clip.clipName), waitNextCut)) {
        clip.registered = true;
        ++outcome.uploaded;
        m_events.OnClipSaved();
      }
    } else {
      int64_t size = 0;
      if (UploadCutedVideo(clip.clipName, size) &&
          SendCloudVideo(segment, clip.momentMs, segment.duration, clip.clipName, size) == 200) {
        clip.registered = true;
        ++outcome.uploaded;
        waitNextCut();
        RemoveFileWhenReleased(ClipPath(m_data.videoFolder, clip.clipName));
        m_events.OnClipSaved();
      }
    }
    clip.done = true;
    Log("cutvideo thread finished", __LINE__);
  }
  // Cancelled with the next clip already cut: it was never handed over, so it does not stay behind (the
  // queue still plans it, and the recording stays for it).
  if (nextIndex >= 0) {
    nextCut.get();
    RemoveFileWhenReleased(ClipPath(m_data.videoFolder, clips[nextIndex].clipName));
  }

  // Nothing was cut from a recording ffmpeg could not read, and it may still be repaired.
  std::vector<bool> recordingNeeded(m_data.segments.size(), false);
  for (size_t s = 0; s < m_data.segments.size(); ++s) recordingNeeded[s] = m_data.segments[s].durationSeconds <= 0;
  for (const PlannedClip& clip : clips) {
    bool onDisk = false;
    if (clip.done && clip.verified && !clip.registered) {
      const std::wstring path = ClipPath(m_data.videoFolder, clip.clipName);
      onDisk = FileExists(path) && FileSize(path) > 0;
      if (onDisk) ++outcome.kept;
    }
    if (!clip.registered && !onDisk) recordingNeeded[clip.segment] = true;
  }
  for (size_t s = 0; s < m_data.segments.size(); ++s) {
    const std::wstring path = RecordingPath(m_data.videoFolder, m_data.segments[s]);
    if (recordingNeeded[s]) {
      if (!FileExists(path)) continue;
      Log("CutVideoThread keep recording:" + WideToAnsi(path), __LINE__);
      outcome.recordingsKept.push_back(path);
    } else if (RemoveFileWhenReleased(path)) {
      outcome.recordingsDeleted.push_back(path);
    } else {
      outcome.recordingsKept.push_back(path);
    }
  }
  m_events.OnFinished(outcome.uploaded, outcome.kept);
  return outcome;
}

std::wstring CCutVideoJob::ClipVideo(int32_t duration, const RecordSegment& segment, int64_t momentMs,
                                     bool* verified) {
  RecordSegment logged = segment;
  logged.duration = duration;
  Log(ClipVideoBeginLogText(logged, momentMs), __LINE__);
  Log(CutVideoInfoLogText(segment), __LINE__);
  const CutPlan plan = PlanFor(segment, momentMs);
  const bool ok = CutVerified(plan, kLiveCutAttempts);
  if (verified) *verified = ok;
  return ClipFileName(m_data.userId, momentMs);
}

bool CCutVideoJob::CutVerified(const CutPlan& plan, int attempts) {
  for (int attempt = 1; attempt <= attempts; ++attempt) {
    if (attempt > 1) m_seams.Sleep(kCutRetryBaseMs << (attempt - 2));
    const std::wstring command = BuildCutCommand(plan);
    Log("ExecCmd  cmdline:" + WideToUtf8(command), __LINE__);
    const int code = m_seams.RunCut(command);
    int64_t probed = 0;
    bool ok = code == 0;
    if (ok) {
      probed = m_seams.ProbeDurationMs(plan.output);
      ok = ClipLengthAcceptable(plan, probed) && m_seams.LastFrameDecodes(plan.output);
    }
    if (ok) return true;
    Log("ClipVideo  failed code:" + std::to_string(code) + " length:" + std::to_string(probed) +
            " planned:" + std::to_string(plan.lengthMs) + " attempt:" + std::to_string(attempt),
        __LINE__);
    // What ffmpeg left is not the clip; nothing may take it for one.
    RemoveFileWhenReleased(plan.output);
  }
  return false;
}

void CCutVideoJob::RemoveRecordingIfDone(const std::wstring& source) {
  if (source.empty() || !m_queue || m_queue->NeedsRecording(source) || !FileExists(source)) return;
  if (RemoveFileWhenReleased(source)) Log("CutVideoThread removed recording:" + WideToAnsi(source), __LINE__);
}

bool CCutVideoJob::PlanMark(QueuedClip& clip, bool* empty) {
  *empty = false;
  const int64_t recordingMs = m_seams.ProbeDurationMs(clip.source);
  if (recordingMs <= 0) return false;
  const CutWindow window = CutWindowBeforeEnd(recordingMs, m_seams.RecordingEndMs(clip.source), clip.momentMs);
  if (window.lengthMs <= 0) {
    *empty = true;
    return false;
  }
  clip.cutStartMs = window.startMs;
  clip.cutLengthMs = window.lengthMs;
  clip.recordingMs = recordingMs;
  clip.duration = static_cast<int32_t>(recordingMs / 1000);
  RecordSegment logged;
  logged.nStartTime = clip.segmentStart;
  logged.duration = clip.duration;
  logged.name = FileNameOf(clip.source);
  if (logged.name.size() > 4) logged.name.resize(logged.name.size() - 4);
  Log(ClipVideoBeginLogText(logged, clip.momentMs), __LINE__);
  return true;
}

bool CCutVideoJob::DeliverQueued(const std::string& key) { return Deliver(key, {}); }

bool CCutVideoJob::Deliver(const std::string& key, const std::function<void()>& beforeRemove) {
  QueuedClip clip;
  if (!m_queue || !m_queue->Find(key, clip) || clip.state == EQueuedState::kRefused) return false;
  // Another account's clip waits for that account's login.
  if (!clip.account.empty() && !m_data.userId.empty() && clip.account != m_data.userId) return false;
  if (!m_queue->Claim(key)) return false;
  struct Holder {
    CUploadQueue& queue;
    const std::string& key;
    ~Holder() { queue.Release(key); }
  } holder{*m_queue, key};
  const std::wstring clipName = FileNameOf(clip.localFile);
  if (clip.state == EQueuedState::kMarked) {
    bool empty = false;
    if (!PlanMark(clip, &empty)) {
      if (empty) {
        Log("CutVideoThread skip recordTime:" + std::to_string(MomentSeconds(clip.momentMs)), __LINE__);
        // No clip to make; its recording stays, as a session's without a mark does.
        m_queue->Remove(key);
      } else {
        m_queue->Failed(key, kCutFailed, m_seams.NowMs());
      }
      return false;
    }
    if (!m_queue->Plan(clip)) return false;
    clip.state = EQueuedState::kPlanned;
  }
  if (clip.state == EQueuedState::kPlanned) {
    if (!CutVerified(PlanOf(clip))) {
      m_queue->Failed(key, kCutFailed, m_seams.NowMs());
      return false;
    }
    clip.size = FileSize(clip.localFile);
    if (!m_queue->Add(clip)) return false;
    // Its recording is not needed for this clip any more.
    RemoveRecordingIfDone(clip.source);
    clip.state = EQueuedState::kCut;
  }
  if (clip.state == EQueuedState::kCut || clip.state == EQueuedState::kUploading) {
    int64_t size = 0;
    int code = 0;
    // 614: the storage holds this key already, from an attempt whose success the journal missed; the key
    // is this account's clip of this second, which only this program writes.
    if (!UploadFile(clip.key, clip.localFile, size, &code) && code != kStorageKeyExists) {
      m_queue->Failed(key, code, m_seams.NowMs());
      return false;
    }
    m_queue->MarkUploaded(key);
    clip.size = size;
    clip.state = EQueuedState::kUploaded;
  }
  if (clip.state == EQueuedState::kUploaded) {
    RecordSegment segment;
    segment.nStartTime = clip.segmentStart;
    const int code = SendCloudVideo(segment, clip.momentMs, clip.duration, clipName, clip.size);
    if (code != 200) {
      m_queue->Failed(key, code, m_seams.NowMs(), true);
      return false;
    }
    // Without the journal saying so, the file must stay: the queue still lists the clip, and a later
    // pass sends and registers it again (a second entry in the cloud space rather than a missing file).
    if (!m_queue->MarkRegistered(key)) {
      Log("CutVideoThread cannot write the upload queue:" + WideToAnsi(m_queue->JournalPath()), __LINE__);
      m_queue->RegisteredUnwritten(key);
      return true;
    }
  }
  if (beforeRemove) beforeRemove();
  // A file that cannot go yet stays registered in the queue, and the next pass removes it.
  if (RemoveFileWhenReleased(clip.localFile)) m_queue->Remove(key);
  return true;
}

bool CCutVideoJob::UploadCutedVideo(const std::wstring& clipName, int64_t& size, int* codeOut) {
  return UploadFile(WideToAnsi(clipName), ClipPath(m_data.videoFolder, clipName), size, codeOut);
}

bool CCutVideoJob::UploadFile(const std::string& key, const std::wstring& localFile, int64_t& size, int* codeOut) {
  Log("UploadCutedVideo  Begin \n videoname" + key, __LINE__);
  const std::string bucket = net::kCloudBucket;
  size = FileSize(localFile);
  int code = net::kCloudLocalFileError;
  net::PutResult result;
  // A cut that wrote nothing is not sent: the storage would keep an empty object as if it were a clip.
  if (size > 0) {
    m_progress.Start(size);
    auto notify = [this](int blockIndex, int64_t /*blockSize*/, int64_t blockSent) {
      const int percent = m_progress.OnBlock(blockIndex, blockSent);
      if (percent < 0) return;
      Log("UploadCutedVideo percent:" + std::to_string(percent), __LINE__);
      m_onPercent(percent);
    };
    QueuedClip queued;
    if (m_queue && m_queue->Find(key, queued)) {
      // A block's context is kept only when the journal holds it; otherwise the next attempt sends it again.
      code = m_seams.UploadResuming(
          key, localFile, queued.contexts,
          [this, &key](int blockIndex, const std::string& ctx) { m_queue->BlockConfirmed(key, blockIndex, ctx); },
          notify, result);
    } else {
      code = m_seams.Upload(key, localFile, notify, result);
    }
  }
  if (codeOut) *codeOut = code;
  const bool ok = code == net::kCloudUploadOk;
  if (ok) {
    Log("Qiniu_Io_PutFile  success \n bucket:" + bucket + " \n filename" + key, __LINE__);
    m_seams.PrintOut("upload file " + bucket + ":" + key + " success.\n\n" + "key:\t" + result.key + "\n" +
                     "hash:\t" + result.hash + "\n");
  } else {
    Log("Qiniu_Io_PutFile  failed \n bucket:" + bucket + " \n filename" + key, __LINE__);
    Log("UploadCutedVideo  code:" + std::to_string(code), __LINE__);
    m_seams.PrintOut("upload file " + bucket + ":" + key + " error.\n");
    if (size < 0) size = 0;
  }
  m_seams.ReportUploadEvent();
  return ok;
}

int CCutVideoJob::SendCloudVideo(const RecordSegment& segment, int64_t momentMs, int32_t duration,
                                 const std::wstring& clipName, int64_t size) {
  const int32_t moment = MomentSeconds(momentMs);
  Log("SendCloudVideo  Begin \n timeStamp:" + std::to_string(moment) + " \n duration:" + std::to_string(duration) +
          " \n videoname" + WideToAnsi(clipName),
      __LINE__);
  const std::string record =
      BuildCloudVideoRecord(moment, segment.nStartTime, WideToUtf8(clipName), size, m_seams.CdnBaseUrl());
  const int result = m_seams.RegisterCloudVideo(record);
  Log("RequestCloudVideo  result code:" + std::to_string(result), __LINE__);
  m_seams.PrintOut(std::to_string(result));
  return result;
}

}  // namespace vorlix
