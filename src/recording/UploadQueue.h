#pragma once
// Every cut clip waits here until the service has registered it, so that no failed upload, network drop,
// quit or crash loses one. The queue is a journal file of one JSON record per line. Each change writes
// the whole journal to a temporary file beside it and renames that over the journal: the rename replaces
// the file in one step, so a reader finds either the old or the new journal, never half of one. A
// journal of a few short lines needs no database: nothing to link into the 32-bit program, nothing to
// repair after a crash, and a user can open it in a text editor to see what waits.
//
// A mark is written as kMarked the moment it is made (the recording running then, the moment), so a
// program killed while it records loses no mark: the next start cuts it from that recording, which the
// recorder's fragments keep readable up to the last whole one. When the session stops normally its marks
// become kPlanned like any stopped session's.
// A mark of a stopped session is written as kPlanned with what its cut needs (the recording, the window,
// the clip's path), so a quit before its cut loses nothing either. The journal holds data only: the
// program builds the command itself, and an entry is accepted only when its files lie in the video folder
// it was planned for and carry the names the program gives them (a journal another local user could
// write can make the program neither run a command nor upload or delete another file). A clip goes through kCut -> kUploading (k blocks confirmed) -> kUploaded -> kRegistered and leaves the
// journal; its local file is deleted only after kRegistered is written. A clip the storage or the
// service refuses for good becomes kRefused: it stays listed (and on disk) and is not tried again.
// Other failures are retried with a back-off that doubles up to a cap.
//
// All members lock one mutex, so the cut worker and the resume thread may share one queue; Claim keeps
// a clip from being worked on by both at once.
#include <cstdint>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "recording/ClipCheck.h"

namespace vorlix {

enum class EQueuedState { kMarked, kPlanned, kCut, kUploading, kUploaded, kRegistered, kRefused };

const char* QueuedStateName(EQueuedState state);

struct QueuedClip {
  std::string key;          // the object key (the clip's file name); unique in the queue
  std::wstring localFile;   // full path of the clip
  int64_t momentMs = 0;     // the replay moment
  int32_t segmentStart = 0; // the recorder run's launch, seconds since 1970 (for the registered duration)
  int32_t duration = 0;     // the recording's duration in seconds as the cut saw it
  int64_t size = 0;         // bytes of the clip as cut
  std::vector<std::string> contexts;  // last contexts of the blocks the storage confirmed, in order
  EQueuedState state = EQueuedState::kCut;
  int attempts = 0;         // failed attempts so far
  int64_t nextAttemptMs = 0;  // not tried again before this time (ms since 1970)
  int lastCode = 0;         // the code of the last failure
  std::wstring folder;      // the video folder the clip was planned in; every file lies directly in it
  std::wstring account;     // the user id that recorded it; only that account registers it
  std::wstring source;      // the recording it is cut from (empty for a clip cut before it was queued)
  int64_t cutStartMs = 0;   // the cut window in the recording
  int64_t cutLengthMs = 0;
  int64_t recordingMs = 0;  // the recording's probed length
};

// The cut a planned clip needs.
CutPlan PlanOf(const QueuedClip& clip);
// Whether the clip's files lie directly in its folder under the names the program gives them:
// "<account>_<seconds>.mp4" for the clip (its key) and "<name>.mp4" for the recording.
bool EntryFilesInFolder(const QueuedClip& clip);

// The journal's file operations, so tests can stop the writer between any two of them.
class IJournalFiles {
 public:
  virtual ~IJournalFiles() = default;
  virtual bool Read(const std::wstring& path, std::string& bytes) = 0;
  virtual bool Write(const std::wstring& path, const std::string& bytes) = 0;
  virtual bool Replace(const std::wstring& from, const std::wstring& to) = 0;
  // Adds lines to the file beside the journal that keeps what could not be read.
  virtual bool Append(const std::wstring& path, const std::string& bytes) = 0;
};
IJournalFiles& RealJournalFiles();

// A cut that ffmpeg did not finish or whose clip did not verify (ClipCheck.h).
inline constexpr int kCutFailed = -1100;

// What fixes a failure, and so when to try again:
//   kLogin   the service no longer takes the session (logout, expired token): after the back-off, and at
//            once after a new login;
//   kLocal   ffmpeg, the drive or the disk: after the back-off;
//   kNetwork the network, a proxy, the storage or the service busy or down: after the back-off;
//   kRefused the storage or the service refused this clip's content: never again (it stays listed).
// stageRegister: the code is the service's answer to the registration, else the storage's or a cut's.
enum class EFailureClass { kLogin, kLocal, kNetwork, kRefused };
EFailureClass ClassifyFailure(int code, bool stageRegister);

// Whether a failure code can change by trying again later. Storage codes come from net/CloudUpload.h
// (HTTP statuses, -(CURLcode), kCloudLocalFileError, kCloudBadAnswer); registration codes from the
// service.
bool IsRefusedForGood(int code);
// The failure of a registration (the service's code) that nothing but a change of content can fix.
bool IsRegistrationRefusedForGood(int code);
// Wait before the next attempt after the given number of failed attempts (1 = the first failure).
int64_t RetryDelayMs(int attempts);

class CUploadQueue {
 public:
  explicit CUploadQueue(std::wstring journalPath, IJournalFiles& files = RealJournalFiles());

  // Reads the journal (a missing one is an empty queue); false when it exists but cannot be read. The
  // queue then changes nothing on disk (every change fails) until a later Load succeeds, so a journal
  // held for a moment by another program is never replaced by a partial one. Lines that cannot be
  // accepted go to SetAsidePath() before anything is written.
  bool Load();
  bool Readable() const;
  const std::wstring& JournalPath() const { return m_path; }
  std::wstring SetAsidePath() const { return m_path + L".set-aside"; }
  // Lines the last Load set aside.
  int SetAsideCount() const;
  // Takes over the entries of a journal in an earlier place (those not queued here already) and removes
  // that file; lines naming no folder are taken as planned in legacyFolder. False when it stays.
  bool Adopt(const std::wstring& oldJournal, const std::wstring& legacyFolder);

  // Each change returns false when the journal could not be written; the change is then not made.
  // Adds a clip in state kCut; a clip already queued under the key is replaced (a new cut rewrote it).
  bool Add(const QueuedClip& clip);
  // Adds a clip still to be cut in state kPlanned, unless the key is queued already; a mark of the key
  // still waiting for its window (kMarked) is replaced.
  bool Plan(const QueuedClip& clip);
  // Adds a mark just made (kMarked): its recording (source) and moment, no window yet. A later mark of
  // the same second replaces an earlier one still marked (its minute reaches further); a key queued in
  // any other state stays as it is.
  bool Mark(const QueuedClip& clip);
  // A session given up (a logout): its marks still waiting in these recordings are dropped.
  bool ForgetMarks(const std::vector<std::wstring>& sources);
  bool BlockConfirmed(const std::string& key, int blockIndex, const std::string& ctx);
  bool MarkUploaded(const std::string& key);
  bool MarkRegistered(const std::string& key);
  bool Remove(const std::string& key);
  // A failed attempt: refused for good, or retried after the back-off from nowMs. A stored block
  // context the storage no longer knows (code 701) is dropped, so the next attempt starts at block 0.
  // A registration's code is read as the service's (ClassifyFailure).
  bool Failed(const std::string& key, int code, int64_t nowMs, bool stageRegister = false);
  // A clip registered while the journal could not say so: it is not offered again (that would register it
  // twice), and the next change that can be written records it as registered.
  void RegisteredUnwritten(const std::string& key);
  // Tries to write what RegisteredUnwritten held back; true when nothing is held back any more.
  bool WritePending();
  // A new login: clips that waited for one are due at once.
  void LoginChanged();

  // Clips that may be worked on now: not refused, not claimed, their back-off over.
  std::vector<QueuedClip> Due(int64_t nowMs) const;
  std::vector<QueuedClip> All() const;
  std::vector<QueuedClip> Refused() const;
  bool Find(const std::string& key, QueuedClip& clip) const;
  // Clips not refused: what still waits for upload or registration.
  int Waiting() const;
  // Whether a clip still to be cut (planned or marked) needs this recording.
  bool NeedsRecording(const std::wstring& source) const;

  // One worker at a time per clip; Claim fails when another holds it.
  bool Claim(const std::string& key);
  void Release(const std::string& key);

 private:
  bool Commit(std::vector<QueuedClip> next);
  QueuedClip* Locate(std::vector<QueuedClip>& clips, const std::string& key);

  std::wstring m_path;
  IJournalFiles& m_files;
  mutable std::mutex m_lock;
  std::vector<QueuedClip> m_clips;
  std::set<std::string> m_claimed;
  bool m_bUnreadable = false;
  int m_setAside = 0;
  std::set<std::string> m_registeredUnwritten;
};

// The journal's text and back; exposed for tests and for the command that lists the queue.
std::string SerializeJournal(const std::vector<QueuedClip>& clips);
// Lines that do not read as an accepted entry go to *setAside (each without its line end) when given.
// legacyFolder is the folder assumed for lines of the earlier journal, which named none (their account is
// the clip name's); without it such lines are set aside.
std::vector<QueuedClip> ParseJournal(const std::string& text, std::vector<std::string>* setAside = nullptr,
                                     const std::wstring& legacyFolder = std::wstring());

}  // namespace vorlix
