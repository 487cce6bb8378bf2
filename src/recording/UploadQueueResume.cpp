#include "recording/UploadQueueResume.h"

#include <algorithm>

#include "base/FileSystem.h"
#include "base/TextConv.h"
#include "config/Settings.h"
#include "shell/Log.h"
#include "shell/WindowMessages.h"

namespace vorlix {
namespace {

// The clip's messages of the cut worker, turned into the queue's own: the main window's session
// progress belongs to the cut worker.
class CQueueSeams : public ICutVideoSeams {
 public:
  CQueueSeams(ICutVideoSeams& inner, int& waiting) : m_inner(inner), m_waiting(waiting) {}
  int64_t ProbeDurationMs(const std::wstring& path) override { return m_inner.ProbeDurationMs(path); }
  int RunCut(const std::wstring& commandLine) override { return m_inner.RunCut(commandLine); }
  bool LastFrameDecodes(const std::wstring& clipPath) override { return m_inner.LastFrameDecodes(clipPath); }
  void Sleep(uint32_t ms) override { m_inner.Sleep(ms); }
  int Upload(const std::string& key, const std::wstring& file, const net::BlockProgress& notify,
             net::PutResult& result) override {
    return m_inner.Upload(key, file, notify, result);
  }
  int UploadResuming(const std::string& key, const std::wstring& file, const std::vector<std::string>& confirmed,
                     const std::function<void(int, const std::string&)>& blockDone, const net::BlockProgress& notify,
                     net::PutResult& result) override {
    return m_inner.UploadResuming(key, file, confirmed, blockDone, notify, result);
  }
  int RegisterCloudVideo(const std::string& json) override { return m_inner.RegisterCloudVideo(json); }
  void ReportUploadEvent() override { m_inner.ReportUploadEvent(); }
  std::string CdnBaseUrl() override { return m_inner.CdnBaseUrl(); }
  // Only the percent goes on; the rest of the job's messages speak of a session.
  void Post(unsigned message, uintptr_t wParam, intptr_t /*lParam*/) override {
    if (message == WM_UPLOAD_PROGRESS)
      m_inner.Post(WM_UPLOAD_QUEUE, static_cast<uintptr_t>(m_waiting), static_cast<intptr_t>(wParam));
  }
  void PrintOut(const std::string& text) override { m_inner.PrintOut(text); }
  int64_t NowMs() override { return m_inner.NowMs(); }

 private:
  ICutVideoSeams& m_inner;
  int& m_waiting;
};

std::wstring FolderOf(const std::wstring& path) {
  const size_t slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
}

}  // namespace

std::wstring ProgramUploadQueuePath() {
  std::wstring base = QueryLocalAppDataFolder();
  // Without a profile folder the program's own one is all there is.
  const std::wstring folder = base.empty() ? GetAppDirectory() + L"Config" : base + PathSeparator() + L"Vorlix";
  CreateDirectories(folder);
  return folder + PathSeparator() + L"upload-queue.journal";
}

CUploadQueue& ProgramUploadQueue() {
  static CUploadQueue* queue = [] {
    auto* q = new CUploadQueue(ProgramUploadQueuePath());
    if (!q->Load()) {
      if (LogEnabled(2))
        LogWrite(LogBegin(2, "MainFrame", __LINE__) << "upload queue unreadable:" << WideToAnsi(q->JournalPath()) << '\n');
    } else {
      if (q->SetAsideCount() > 0 && LogEnabled(2))
        LogWrite(LogBegin(2, "MainFrame", __LINE__) << "upload queue set aside:" << q->SetAsideCount() << " lines to "
                                                   << WideToAnsi(q->SetAsidePath()) << '\n');
      const std::wstring old = GetAppDirectory() + L"Config" + PathSeparator() + L"upload-queue.journal";
      if (old != q->JournalPath() && FileExists(old) && !q->Adopt(old, GetVideoSavePath()) && LogEnabled(2))
        LogWrite(LogBegin(2, "MainFrame", __LINE__) << "upload queue not taken over:" << WideToAnsi(old) << '\n');
    }
    return q;
  }();
  return *queue;
}

std::atomic<int>& UploadQueueHolds() {
  static std::atomic<int> holds{0};
  return holds;
}

std::wstring WaitingUploadsText(int waiting, int percent) {
  if (percent == kUploadQueueUnreadable) return L"上传队列暂时无法读取，稍后重试";
  if (waiting <= 0) return std::wstring();
  std::wstring text = std::to_wstring(waiting) + L" 个视频等待上传";
  if (percent >= 0 && percent <= 100) text += L" " + std::to_wstring(percent) + L"%";
  return text;
}

QueuePassOutcome RunUploadQueuePass(CUploadQueue& queue, ICutVideoSeams& seams, const std::wstring& userId) {
  QueuePassOutcome outcome;
  if (!queue.Readable()) {
    if (!queue.Load()) {
      outcome.unreadable = true;
      if (LogEnabled(2))
        LogWrite(LogBegin(2, "MainFrame", __LINE__) << "upload queue unreadable:" << WideToAnsi(queue.JournalPath()) << '\n');
      seams.Post(WM_UPLOAD_QUEUE, 0, kUploadQueueUnreadable);
      return outcome;
    }
    if (LogEnabled(2))
      LogWrite(LogBegin(2, "MainFrame", __LINE__) << "upload queue read:" << static_cast<int32_t>(queue.All().size()) << " clips" << '\n');
  }
  // What a full disk kept from the journal goes first, before anything could be offered twice.
  queue.WritePending();
  int waiting = queue.Waiting();
  CQueueSeams queueSeams(seams, waiting);
  std::vector<QueuedClip> due = queue.Due(seams.NowMs());
  // Another account's clips are registered only by that account.
  due.erase(std::remove_if(due.begin(), due.end(),
                           [&](const QueuedClip& c) { return !userId.empty() && c.account != userId; }),
            due.end());
  if (!due.empty()) seams.Post(WM_UPLOAD_QUEUE, static_cast<uintptr_t>(waiting), 0);
  for (const QueuedClip& clip : due) {
    // A session started meanwhile: the rest waits for the next pass.
    if (UploadQueueHolds().load() > 0) break;
    SessionData data;
    data.videoFolder = FolderOf(clip.localFile);
    data.userId = userId;
    CCutVideoJob job(data, queueSeams, nullptr, &queue);
    ++outcome.tried;
    if (job.DeliverQueued(clip.key)) {
      ++outcome.registered;
      seams.Post(WM_CLIP_SAVED, 0, 0);
    }
    waiting = queue.Waiting();
  }
  outcome.waiting = queue.Waiting();
  for (const QueuedClip& clip : queue.All())
    if (clip.state != EQueuedState::kRefused && clip.account != userId) ++outcome.otherAccounts;
  if (!due.empty()) seams.Post(WM_UPLOAD_QUEUE, static_cast<uintptr_t>(outcome.waiting), -1);
  return outcome;
}

}  // namespace vorlix
