/*
 * Keeps the upload queue as a list in memory mirrored to a journal of one JSON record per line,
 * plus the free helpers it relies on: the check that an entry's files lie in its folder under the
 * program's names, the failure classes and the back-off. Each journaled change copies m_clips,
 * edits the copy and hands it to Commit, which writes it to a ".new" file and replaces the journal
 * with it; only when both steps succeed does the copy become m_clips. Load and Adopt read through
 * ParseJournal, whose rejected lines go to the set-aside file first. Every public member takes
 * m_lock; m_claimed and m_registeredUnwritten live only in memory.
 */
#include "recording/UploadQueue.h"

#include <json/json.h>

#include <algorithm>
#include <sstream>
#include <utility>

#include "base/FileSystem.h"
#include "base/JsonText.h"
#include "base/TextConv.h"
#include "net/CloudUpload.h"

namespace vorlix {
namespace {

constexpr int kContextExpired = 701;  // the storage no longer knows a block context
// Back-off starts at 30 s and doubles per failure up to 30 min; Due also uses the cap to spot a
// wait stamped before the clock was set back.
constexpr int64_t kFirstRetryMs = 30 * 1000;
constexpr int64_t kLongestRetryMs = 30 * 60 * 1000;

// Each call forwards to one base/FileSystem helper; tests pass their own IJournalFiles to stop the
// writer between steps.
class CRealJournalFiles : public IJournalFiles {
 public:
  bool Read(const std::wstring& path, std::string& bytes) override { return ReadWholeFile(path, bytes); }
  bool Write(const std::wstring& path, const std::string& bytes) override { return WriteNewFileFlushed(path, bytes); }
  bool Replace(const std::wstring& from, const std::wstring& to) override { return MoveFileWriteThrough(from, to); }
  bool Append(const std::wstring& path, const std::string& bytes) override {
    return AppendToFileFlushed(path, bytes);
  }
};

// Every state, tried in turn by ParseJournal against the record's state name; a name matching none
// leaves the clip's default kCut, so "bogus" reads as kCut.
const EQueuedState kStates[] = {EQueuedState::kMarked, EQueuedState::kPlanned, EQueuedState::kCut, EQueuedState::kUploading, EQueuedState::kUploaded,
                                EQueuedState::kRegistered, EQueuedState::kRefused};

// The file name part of a path inside folder, or empty when the path does not lie directly in it.
std::wstring NameInFolder(const std::wstring& folder, const std::wstring& path) {
  const std::wstring prefix = folder + PathSeparator();
  // The path must be longer than the folder plus separator, so the folder itself yields empty, and
  // an empty folder is refused outright rather than matching any path that starts with a
  // separator.
  if (folder.empty() || path.size() <= prefix.size() || path.compare(0, prefix.size(), prefix) != 0) return {};
  const std::wstring name = path.substr(prefix.size());
  // The rest must be a single name: "sub\a.mp4", "C:x" or "a..mp4" give empty, so for folder
  // "C:\v" only paths like "C:\v\a.mp4" yield "a.mp4".
  if (name.find_first_of(L"\\/:") != std::wstring::npos || name.find(L"..") != std::wstring::npos) return {};
  return name;
}

bool EndsWith(const std::wstring& text, const std::wstring& end) {
  // Strictly longer, so a text that is only the ending (".mp4") does not count.
  return text.size() > end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

bool AllDigits(const std::wstring& text) {
  // An empty text is not taken as digits, so a name with nothing between prefix and ending fails.
  return !text.empty() && text.find_first_not_of(L"0123456789") == std::wstring::npos;
}

}  // namespace

// The clip's own local file is the cut's output; the window and recording length are copied as
// stored.
CutPlan PlanOf(const QueuedClip& clip) {
  CutPlan plan;
  plan.source = clip.source;
  plan.startMs = clip.cutStartMs;
  plan.lengthMs = clip.cutLengthMs;
  plan.recordingMs = clip.recordingMs;
  plan.output = clip.localFile;
  return plan;
}

// The account must be non-empty and hold no separator, colon or dot, so the prefix built from it
// stays inside one file name.
bool EntryFilesInFolder(const QueuedClip& clip) {
  // A folder given relative or with climbing parts could name any place.
  if (clip.folder.find(L"..") != std::wstring::npos || clip.account.empty() ||
      clip.account.find_first_of(L"\\/:.") != std::wstring::npos)
    return false;
  // The clip's name must equal its key and be "<account>_<digits>.mp4": for account "42",
  // "42_123.mp4" leaves "123" between prefix and ending and passes, while "42_.mp4" leaves nothing
  // and fails.
  const std::wstring clipName = NameInFolder(clip.folder, clip.localFile);
  const std::wstring prefix = clip.account + L"_";
  if (clipName.empty() || WideToUtf8(clipName) != clip.key || !EndsWith(clipName, L".mp4") ||
      clipName.compare(0, prefix.size(), prefix) != 0 ||
      !AllDigits(clipName.substr(prefix.size(), clipName.size() - prefix.size() - 4)))
    return false;
  // A clip cut before it was queued has no recording to check.
  if (clip.source.empty()) return true;
  const std::wstring recording = NameInFolder(clip.folder, clip.source);
  // The recording too must lie directly in the folder, end in ".mp4" and contain "_original_".
  return !recording.empty() && EndsWith(recording, L".mp4") && recording.find(L"_original_") != std::wstring::npos;
}

namespace {
// A clip entering the queue at this state: no stored blocks, no failed attempts, due at once.
QueuedClip Fresh(const QueuedClip& clip, EQueuedState state) {
  QueuedClip fresh = clip;
  fresh.state = state;
  fresh.contexts.clear();
  fresh.attempts = 0;
  fresh.nextAttemptMs = 0;
  fresh.lastCode = 0;
  return fresh;
}
}  // namespace

// These names are the journal's state strings; ParseJournal matches them back, so changing one
// makes older journals read that state as kCut.
const char* QueuedStateName(EQueuedState state) {
  switch (state) {
    case EQueuedState::kMarked: return "marked";
    case EQueuedState::kPlanned: return "planned";
    case EQueuedState::kCut: return "cut";
    case EQueuedState::kUploading: return "uploading";
    case EQueuedState::kUploaded: return "uploaded";
    case EQueuedState::kRegistered: return "registered";
    case EQueuedState::kRefused: return "refused";
  }
  // Reached only for a value outside the enum; "cut" matches what an unknown name parses to.
  return "cut";
}

// One function-local instance shared by every queue built with the default argument.
IJournalFiles& RealJournalFiles() {
  static CRealJournalFiles files;
  return files;
}

EFailureClass ClassifyFailure(int code, bool stageRegister) {
  // A failed cut or local file error is local whichever stage reported it, so it is retried and
  // never refused.
  if (code == kCutFailed || code == net::kCloudLocalFileError) return EFailureClass::kLocal;
  if (stageRegister) {
    // The service's 401 and 403 speak of the session (a logout, an expired token), not of the clip.
    if (code == 401 || code == 403) return EFailureClass::kLogin;
    // It read the record and refused it.
    if (code == 400 || code == 413 || code == 422) return EFailureClass::kRefused;
    // Any other registration code, 415 included, is treated as passing trouble and retried.
    return EFailureClass::kNetwork;
  }
  // The storage's 401 comes from a token whose deadline a wrong clock made; the next attempt makes a new
  // one. 403 and 407 are as often a proxy's as the storage's. Only a refusal of the request's content
  // is final.
  if (code == 400 || code == 413 || code == 415 || code == 422) return EFailureClass::kRefused;
  // For the storage 401, 403 and 407 land here and are retried, while 415 is refused: the same 415
  // at registration would be retried.
  return EFailureClass::kNetwork;
}

// Both read the code through ClassifyFailure, so the refusal lists are kept in one place; this one
// reads it as the storage's.
bool IsRefusedForGood(int code) { return ClassifyFailure(code, false) == EFailureClass::kRefused; }
bool IsRegistrationRefusedForGood(int code) { return ClassifyFailure(code, true) == EFailureClass::kRefused; }

int64_t RetryDelayMs(int attempts) {
  int64_t delay = kFirstRetryMs;
  // Doubling stops once the cap is reached, so a large attempt count cannot overflow: 1 gives 30
  // s, 3 gives 120 s, 7 would give 1920 s and is held at 1800 s; 0 or less gives 30 s.
  for (int i = 1; i < attempts && delay < kLongestRetryMs; ++i) delay *= 2;
  return std::min(delay, kLongestRetryMs);
}

std::string SerializeJournal(const std::vector<QueuedClip>& clips) {
  Json::FastWriter writer;
  std::string text;
  for (const QueuedClip& clip : clips) {
    Json::Value record(Json::objectValue);
    record["key"] = clip.key;
    record["file"] = WideToUtf8(clip.localFile);
    record["moment"] = Json::Int64(clip.momentMs);
    record["start"] = clip.segmentStart;
    record["duration"] = clip.duration;
    record["size"] = Json::Int64(clip.size);
    record["state"] = QueuedStateName(clip.state);
    record["attempts"] = clip.attempts;
    record["next"] = Json::Int64(clip.nextAttemptMs);
    record["code"] = clip.lastCode;
    Json::Value contexts(Json::arrayValue);
    for (const std::string& ctx : clip.contexts) contexts.append(ctx);
    record["blocks"] = contexts;
    record["folder"] = WideToUtf8(clip.folder);
    record["account"] = WideToUtf8(clip.account);
    // The cut fields are written only for clips with a recording, so such clips read back with
    // them as 0.
    if (!clip.source.empty()) {
      record["source"] = WideToUtf8(clip.source);
      record["from"] = Json::Int64(clip.cutStartMs);
      record["length"] = Json::Int64(clip.cutLengthMs);
      record["recorded"] = Json::Int64(clip.recordingMs);
    }
    text += writer.write(record);  // one line, ending in a line feed
  }
  return text;
}

std::vector<QueuedClip> ParseJournal(const std::string& text, std::vector<std::string>* setAside,
                                     const std::wstring& legacyFolder) {
  std::vector<QueuedClip> clips;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    // A journal saved with CRLF line ends still parses.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Blank lines are skipped without being set aside.
    if (line.find_first_not_of(" \t") == std::string::npos) continue;
    Json::Value record;
    // A line that does not read as an accepted entry is set aside rather than taking the others with it.
    auto reject = [&] {
      if (setAside) setAside->push_back(line);
    };
    // Only key, file and a folder (or a legacy folder to assume) are required; every other field
    // falls back to a default below.
    if (!ParseJsonText(line, record) || !record.isObject() || !record["key"].isString() ||
        !record["file"].isString() || !(record["folder"].isString() || !legacyFolder.empty())) {
      reject();
      continue;
    }
    QueuedClip clip;
    clip.key = record["key"].asString();
    clip.localFile = Utf8ToWide(record["file"].asString());
    // A missing or wrongly typed number reads as 0 rather than rejecting the line.
    clip.momentMs = record["moment"].isIntegral() ? record["moment"].asInt64() : 0;
    clip.segmentStart = record["start"].isInt() ? record["start"].asInt() : 0;
    clip.duration = record["duration"].isInt() ? record["duration"].asInt() : 0;
    clip.size = record["size"].isIntegral() ? record["size"].asInt64() : 0;
    const std::string state = record["state"].isString() ? record["state"].asString() : "";
    for (EQueuedState s : kStates)
      if (state == QueuedStateName(s)) clip.state = s;
    clip.attempts = record["attempts"].isInt() ? record["attempts"].asInt() : 0;
    clip.nextAttemptMs = record["next"].isIntegral() ? record["next"].asInt64() : 0;
    clip.lastCode = record["code"].isInt() ? record["code"].asInt() : 0;
    if (record["folder"].isString()) {
      clip.folder = Utf8ToWide(record["folder"].asString());
      if (record["account"].isString()) clip.account = Utf8ToWide(record["account"].asString());
    } else {
      clip.folder = legacyFolder;
      // The account is the key up to its last underscore: "42_123.mp4" gives "42"; a key without
      // one leaves the account empty, which EntryFilesInFolder then rejects.
      const size_t cut = clip.key.rfind('_');
      if (cut != std::string::npos) clip.account = Utf8ToWide(clip.key.substr(0, cut));
    }
    if (record["source"].isString()) clip.source = Utf8ToWide(record["source"].asString());
    clip.cutStartMs = record["from"].isIntegral() ? record["from"].asInt64() : 0;
    clip.cutLengthMs = record["length"].isIntegral() ? record["length"].asInt64() : 0;
    clip.recordingMs = record["recorded"].isIntegral() ? record["recorded"].asInt64() : 0;
    if (record["blocks"].isArray())
      for (const Json::Value& ctx : record["blocks"])
        if (ctx.isString()) clip.contexts.push_back(ctx.asString());
    // A clip still to be cut needs its recording and a window inside it; a mark needs its recording.
    const bool cutPlanned = !clip.source.empty() && clip.cutStartMs >= 0 && clip.cutLengthMs > 0;
    // A planned clip without a recording and a window of positive length, or a mark without a
    // recording and a positive moment, could not be cut, so it is set aside.
    if (!EntryFilesInFolder(clip) || (clip.state == EQueuedState::kPlanned && !cutPlanned) ||
        (clip.state == EQueuedState::kMarked && (clip.source.empty() || clip.momentMs <= 0))) {
      reject();
      continue;
    }
    // A later line with the same key replaces an earlier one and moves to the end, keeping keys
    // unique.
    clips.erase(std::remove_if(clips.begin(), clips.end(), [&](const QueuedClip& c) { return c.key == clip.key; }),
                clips.end());
    clips.push_back(std::move(clip));
  }
  return clips;
}

// The files object is held by reference and must outlive the queue.
CUploadQueue::CUploadQueue(std::wstring journalPath, IJournalFiles& files)
    : m_path(std::move(journalPath)), m_files(files) {}

bool CUploadQueue::Load() {
  std::lock_guard<std::mutex> hold(m_lock);
  m_clips.clear();
  m_bUnreadable = false;
  // A missing journal is an empty, readable queue; the set-aside count is not touched on this
  // path.
  if (!FileExists(m_path)) return true;
  std::string text;
  std::vector<std::string> aside;
  if (m_files.Read(m_path, text)) {
    // A failed append of the rejected lines makes the whole load fail, so no later Commit can
    // overwrite the journal while those lines exist only in it.
    m_clips = ParseJournal(text, &aside);
    m_setAside = static_cast<int>(aside.size());
    std::string lines;
    for (const std::string& line : aside) lines += line + "\n";
    if (lines.empty() || m_files.Append(SetAsidePath(), lines)) return true;
  }
  // Written over now, the journal would lose whatever it holds that this reading did not get.
  m_clips.clear();
  m_bUnreadable = true;
  return false;
}

int CUploadQueue::SetAsideCount() const {
  std::lock_guard<std::mutex> hold(m_lock);
  return m_setAside;
}

bool CUploadQueue::Readable() const {
  std::lock_guard<std::mutex> hold(m_lock);
  return !m_bUnreadable;
}

bool CUploadQueue::Adopt(const std::wstring& oldJournal, const std::wstring& legacyFolder) {
  std::string text;
  // No old journal means nothing to take over.
  if (!FileExists(oldJournal)) return true;
  if (!m_files.Read(oldJournal, text)) return false;
  std::vector<std::string> aside;
  // Parsed before taking the lock, so the file read does not hold up the workers.
  std::vector<QueuedClip> old = ParseJournal(text, &aside, legacyFolder);
  std::lock_guard<std::mutex> hold(m_lock);
  // Checked before the set-aside append, so an unreadable queue writes nothing at all.
  if (m_bUnreadable) return false;
  std::string lines;
  for (const std::string& line : aside) lines += line + "\n";
  if (!lines.empty() && !m_files.Append(SetAsidePath(), lines)) return false;
  std::vector<QueuedClip> next = m_clips;
  // A key already queued here wins over the old journal's entry.
  for (QueuedClip& clip : old)
    if (!Locate(next, clip.key)) next.push_back(std::move(clip));
  if (!Commit(std::move(next))) return false;
  // If the old file cannot be removed the call fails, but its entries are committed already, so a
  // later Adopt finds them queued and adds nothing twice.
  return RemoveFile(oldJournal) || !FileExists(oldJournal);
}

bool CUploadQueue::NeedsRecording(const std::wstring& source) const {
  std::lock_guard<std::mutex> hold(m_lock);
  // Only clips still to be cut count, and the recording path must match exactly.
  for (const QueuedClip& clip : m_clips)
    if ((clip.state == EQueuedState::kPlanned || clip.state == EQueuedState::kMarked) && clip.source == source)
      return true;
  return false;
}

void CUploadQueue::RegisteredUnwritten(const std::string& key) {
  std::lock_guard<std::mutex> hold(m_lock);
  // Held only in memory: Due hides the key and the next Commit writes its kUploaded entry as
  // kRegistered.
  m_registeredUnwritten.insert(key);
}

bool CUploadQueue::WritePending() {
  std::lock_guard<std::mutex> hold(m_lock);
  // With nothing held back nothing is written; otherwise the unchanged list is rewritten so Commit
  // can apply the held-back states.
  return m_registeredUnwritten.empty() || Commit(m_clips);
}

bool CUploadQueue::Commit(std::vector<QueuedClip> next) {
  // An unreadable journal refuses every write, keeping the file as another program left it.
  if (m_bUnreadable) return false;
  for (QueuedClip& clip : next)
    if (m_registeredUnwritten.count(clip.key) && clip.state == EQueuedState::kUploaded)
      clip.state = EQueuedState::kRegistered;
  const std::wstring temp = m_path + L".new";
  // A failure at either step leaves m_clips and the held-back keys as they were, so the caller's
  // change is not made.
  if (!m_files.Write(temp, SerializeJournal(next)) || !m_files.Replace(temp, m_path)) return false;
  m_clips = std::move(next);
  // Cleared after any successful write, including keys that found no kUploaded clip to change.
  m_registeredUnwritten.clear();
  return true;
}

// The pointer points into the given vector and is invalid once that vector grows or is erased
// from.
QueuedClip* CUploadQueue::Locate(std::vector<QueuedClip>& clips, const std::string& key) {
  for (QueuedClip& clip : clips)
    if (clip.key == key) return &clip;
  return nullptr;
}

bool CUploadQueue::Add(const QueuedClip& clip) {
  std::lock_guard<std::mutex> hold(m_lock);
  std::vector<QueuedClip> next = m_clips;
  next.erase(std::remove_if(next.begin(), next.end(), [&](const QueuedClip& c) { return c.key == clip.key; }),
             next.end());
  // Any entry of the key is dropped and a fresh kCut clip appended, so stored block contexts and
  // attempts start over.
  next.push_back(Fresh(clip, EQueuedState::kCut));
  return Commit(std::move(next));
}

bool CUploadQueue::Plan(const QueuedClip& clip) {
  std::lock_guard<std::mutex> hold(m_lock);
  const QueuedClip* queued = Locate(m_clips, clip.key);
  // A key queued in any state but kMarked is left as it is and reported as success.
  if (queued && queued->state != EQueuedState::kMarked) return true;
  std::vector<QueuedClip> next = m_clips;
  QueuedClip planned = clip;
  planned.state = EQueuedState::kPlanned;
  planned.contexts.clear();
  if (QueuedClip* marked = Locate(next, clip.key)) {
    // The mark's failed attempts count on: its back-off goes on where it stood.
    planned.attempts = marked->attempts;
    planned.nextAttemptMs = marked->nextAttemptMs;
    planned.lastCode = marked->lastCode;
    *marked = planned;
  } else {
    // Without a mark the caller's attempts, next time and code are kept as given.
    next.push_back(planned);
  }
  return Commit(std::move(next));
}

bool CUploadQueue::Mark(const QueuedClip& clip) {
  std::lock_guard<std::mutex> hold(m_lock);
  std::vector<QueuedClip> next = m_clips;
  const QueuedClip marked = Fresh(clip, EQueuedState::kMarked);
  if (QueuedClip* queued = Locate(next, clip.key)) {
    // A non-mark, or a mark a worker has claimed, is left alone and reported as success.
    if (queued->state != EQueuedState::kMarked || m_claimed.count(clip.key)) return true;
    *queued = marked;
  } else {
    next.push_back(marked);
  }
  return Commit(std::move(next));
}

bool CUploadQueue::ForgetMarks(const std::vector<std::wstring>& sources) {
  std::lock_guard<std::mutex> hold(m_lock);
  std::vector<QueuedClip> next = m_clips;
  const auto given = [&](const QueuedClip& c) {
    return c.state == EQueuedState::kMarked && !m_claimed.count(c.key) &&
           std::find(sources.begin(), sources.end(), c.source) != sources.end();
  };
  next.erase(std::remove_if(next.begin(), next.end(), given), next.end());
  // Nothing matched, so nothing is written.
  if (next.size() == m_clips.size()) return true;
  return Commit(std::move(next));
}

bool CUploadQueue::BlockConfirmed(const std::string& key, int blockIndex, const std::string& ctx) {
  std::lock_guard<std::mutex> hold(m_lock);
  std::vector<QueuedClip> next = m_clips;
  QueuedClip* clip = Locate(next, key);
  // Blocks are confirmed in order; anything else means the upload started over.
  if (!clip || blockIndex < 0 || blockIndex > static_cast<int>(clip->contexts.size())) return false;
  clip->contexts.resize(static_cast<size_t>(blockIndex));
  clip->contexts.push_back(ctx);
  // Set whatever the state was before.
  clip->state = EQueuedState::kUploading;
  return Commit(std::move(next));
}

bool CUploadQueue::MarkUploaded(const std::string& key) {
  std::lock_guard<std::mutex> hold(m_lock);
  std::vector<QueuedClip> next = m_clips;
  QueuedClip* clip = Locate(next, key);
  if (!clip) return false;
  clip->state = EQueuedState::kUploaded;
  // Registration's back-off starts afresh; lastCode stays, which LoginChanged reads.
  clip->attempts = 0;
  clip->nextAttemptMs = 0;
  return Commit(std::move(next));
}

bool CUploadQueue::MarkRegistered(const std::string& key) {
  std::lock_guard<std::mutex> hold(m_lock);
  std::vector<QueuedClip> next = m_clips;
  QueuedClip* clip = Locate(next, key);
  // Only an uploaded clip can become registered.
  if (!clip || clip->state != EQueuedState::kUploaded) return false;
  clip->state = EQueuedState::kRegistered;
  return Commit(std::move(next));
}

bool CUploadQueue::Remove(const std::string& key) {
  std::lock_guard<std::mutex> hold(m_lock);
  std::vector<QueuedClip> next = m_clips;
  next.erase(std::remove_if(next.begin(), next.end(), [&](const QueuedClip& c) { return c.key == key; }),
             next.end());
  // A key that is not queued still rewrites the journal.
  return Commit(std::move(next));
}

void CUploadQueue::LoginChanged() {
  std::lock_guard<std::mutex> hold(m_lock);
  // Only the time of the next attempt changes; the journal keeps the old one until the next change.
  for (QueuedClip& clip : m_clips)
    if (clip.state == EQueuedState::kUploaded && (clip.lastCode == 401 || clip.lastCode == 403)) clip.nextAttemptMs = 0;
}

bool CUploadQueue::Failed(const std::string& key, int code, int64_t nowMs, bool stageRegister) {
  std::lock_guard<std::mutex> hold(m_lock);
  std::vector<QueuedClip> next = m_clips;
  QueuedClip* clip = Locate(next, key);
  if (!clip) return false;
  clip->lastCode = code;
  // Every failure counts, refusals included.
  ++clip->attempts;
  if (code == kContextExpired) {
    clip->contexts.clear();
    // With the contexts gone, an interrupted upload goes back to kCut and starts at block 0.
    if (clip->state == EQueuedState::kUploading) clip->state = EQueuedState::kCut;
  }
  if (ClassifyFailure(code, stageRegister) == EFailureClass::kRefused) {
    clip->state = EQueuedState::kRefused;
    // Due skips refused clips, so no time is kept for them.
    clip->nextAttemptMs = 0;
  } else {
    // The third failure at time T waits until T plus 120 000 ms.
    clip->nextAttemptMs = nowMs + RetryDelayMs(clip->attempts);
  }
  return Commit(std::move(next));
}

std::vector<QueuedClip> CUploadQueue::Due(int64_t nowMs) const {
  std::lock_guard<std::mutex> hold(m_lock);
  std::vector<QueuedClip> due;
  for (const QueuedClip& clip : m_clips)
    // A wait longer than any back-off was stamped by a clock set back since: it is over.
    if (clip.state != EQueuedState::kRefused && !m_claimed.count(clip.key) &&
        (clip.nextAttemptMs <= nowMs || clip.nextAttemptMs - nowMs > kLongestRetryMs) &&
        !m_registeredUnwritten.count(clip.key))
      due.push_back(clip);
  // Copies are returned; changes go through the key-based members.
  return due;
}

std::vector<QueuedClip> CUploadQueue::All() const {
  std::lock_guard<std::mutex> hold(m_lock);
  return m_clips;
}

std::vector<QueuedClip> CUploadQueue::Refused() const {
  std::lock_guard<std::mutex> hold(m_lock);
  std::vector<QueuedClip> refused;
  for (const QueuedClip& clip : m_clips)
    if (clip.state == EQueuedState::kRefused) refused.push_back(clip);
  return refused;
}

bool CUploadQueue::Find(const std::string& key, QueuedClip& clip) const {
  std::lock_guard<std::mutex> hold(m_lock);
  for (const QueuedClip& c : m_clips)
    if (c.key == key) {
      clip = c;
      return true;
    }
  return false;
}

int CUploadQueue::Waiting() const {
  std::lock_guard<std::mutex> hold(m_lock);
  // Registered clips still in the journal count as waiting.
  return static_cast<int>(std::count_if(m_clips.begin(), m_clips.end(),
                                        [](const QueuedClip& c) { return c.state != EQueuedState::kRefused; }));
}

bool CUploadQueue::Claim(const std::string& key) {
  std::lock_guard<std::mutex> hold(m_lock);
  // False when the key is held already; the key need not be queued, and claims do not outlive the
  // process.
  return m_claimed.insert(key).second;
}

void CUploadQueue::Release(const std::string& key) {
  std::lock_guard<std::mutex> hold(m_lock);
  m_claimed.erase(key);
}

}  // namespace vorlix
