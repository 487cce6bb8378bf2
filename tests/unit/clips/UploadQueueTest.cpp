// The upload queue over a fake storage and service: where a clip stands after each kind of failure,
// what a later pass sends again, and that the journal on disk is always the last change made, whatever
// write the program was stopped at.
#include <gtest/gtest.h>
#include <json/json.h>

#include <functional>
#include <map>

#include "base/FileSystem.h"
#include "base/TextConv.h"
#include "config/Settings.h"
#include "recording/CCutVideoJob.h"
#include "recording/UploadQueue.h"
#include "recording/UploadQueueResume.h"
#include "unit/clips/ClipEventsAsMessages.h"
#include "shell/WindowMessages.h"

namespace vorlix {
namespace {

// Checks the upload queue against a fake cloud, FakeCloud, which stands in for both storage and
// the registration service and records the blocks sent, the contexts each resume received, the
// registrations, and the window messages posted. Tests add clips to a CUploadQueue and deliver
// them through CCutVideoJob::DeliverQueued or cliptest::Pass. They then open the same journal with
// a new queue and Load it to see what reached the disk. CDyingFiles and CFlakyFiles replace the
// journal's file operations to imitate a kill part-way through a write, a locked file, or a full
// disk. The pure helpers are checked with tables: failure classes, back-off delays, pass waits and
// the queue text.
constexpr int64_t kNow = 1700000000000;
// FakeCloud splits each file into this many equal blocks, so a 400-byte clip gives 100-byte
// blocks, and a clip whose upload finished holds four contexts.
constexpr int kBlocks = 4;

// A storage of kBlocks blocks per clip that may fail at one block, and a service that answers a code.
class FakeCloud : public ICutVideoSeams, public cliptest::CClipEventsAsMessages {
 public:
  // It is reset to -1 once it triggers, so only the first attempt that reaches this block fails
  // and the next one passes it.
  int failBlock = -1;       // block index that fails once
  int failCode = 503;
  // It receives the zero-based count of registration calls made so far, which lets a test answer
  // the first call differently from later ones.
  std::function<int(int)> registration = [](int) { return 200; };
  std::vector<int> blocksSent;  // every block index sent, across attempts
  // A fresh upload records 0 here; a resume records how many block contexts the queue had kept.
  std::vector<size_t> resumedWith;  // contexts handed in per upload
  int registrations = 0;
  int64_t now = kNow;

  int64_t ProbeDurationMs(const std::wstring&) override { return 0; }
  int RunCut(const std::wstring&) override { return 1; }
  bool LastFrameDecodes(const std::wstring&) override { return false; }
  void Sleep(uint32_t) override {}
  // The plain upload is a failure for the test, because queued clips must go through
  // UploadResuming so they can resume.
  int Upload(const std::string&, const std::wstring&, const net::BlockProgress&, net::PutResult&) override {
    ADD_FAILURE() << "a queued clip is sent through the resuming upload";
    return 500;
  }
  int UploadResuming(const std::string& key, const std::wstring& file, const std::vector<std::string>& confirmed,
                     const std::function<void(int, const std::string&)>& blockDone, const net::BlockProgress& notify,
                     net::PutResult& result) override {
    // A missing file returns before anything is recorded, so a clip whose drive is gone leaves
    // resumedWith empty.
    if (!FileExists(file)) return net::kCloudLocalFileError;
    resumedWith.push_back(confirmed.size());
    const int64_t size = FileSize(file), block = size / kBlocks;
    // Confirmed blocks are not sent again. They are only reported to notify, so the percent still
    // counts them, and their contexts must come back in order as "ctx0", "ctx1" and so on, as
    // blockDone handed them out.
    for (int i = 0; i < static_cast<int>(confirmed.size()); ++i) {
      EXPECT_EQ("ctx" + std::to_string(i), confirmed[static_cast<size_t>(i)]);
      notify(i, block, block);
    }
    // With failBlock 2, a fresh call sends blocks 0 and 1 and then returns failCode. The resume
    // with two contexts sends blocks 2 and 3, which gives blocksSent {0, 1, 2, 3}.
    for (int i = static_cast<int>(confirmed.size()); i < kBlocks; ++i) {
      if (i == failBlock) {
        failBlock = -1;
        return failCode;
      }
      blocksSent.push_back(i);
      notify(i, block, block);
      blockDone(i, "ctx" + std::to_string(i));
    }
    result.key = key;
    return 200;
  }
  int RegisterCloudVideo(const std::string&) override { return registration(registrations++); }
  void ReportUploadEvent() override {}
  std::string CdnBaseUrl() override { return "http://cdn.test/"; }
  // It keeps the last WM_UPLOAD_PROGRESS percent and logs every message, so tests can check both
  // their order and their counts.
  void Record(unsigned message, uintptr_t wParam, intptr_t lParam) override {
    if (message == WM_UPLOAD_PROGRESS) lastPercent = static_cast<int>(wParam);
    posted.push_back({message, static_cast<int>(wParam), static_cast<int>(lParam)});
  }
  struct Posted {
    unsigned id;
    int w, l;
    bool operator==(const Posted& o) const { return id == o.id && w == o.w && l == o.l; }
  };
  std::vector<Posted> posted;
  void PrintOut(const std::string&) override {}
  int64_t NowMs() override { return now; }
  int lastPercent = -1;
};

class UploadQueue : public ::testing::Test {
 protected:
  // Each test gets a folder named after it, and its journal is deleted first, so every test starts
  // with an empty queue.
  void SetUp() override {
    m_folder = GetAppDirectory() + L"upload_queue_" +
               Utf8ToWide(::testing::UnitTest::GetInstance()->current_test_info()->name());
    CreateDirectories(m_folder);
    m_journal = m_folder + PathSeparator() + L"upload-queue.journal";
    RemoveFile(m_journal);
    m_data.videoFolder = m_folder;
    // The session's user matches the account MakeClip gives its clips, so the job may deliver
    // them.
    m_data.userId = L"100001";
  }
  // A clip of 400 bytes on disk, queued as cut.
  QueuedClip MakeClip(const std::string& name) {
    QueuedClip clip;
    clip.key = name;
    clip.localFile = m_folder + PathSeparator() + Utf8ToWide(name);
    clip.momentMs = kNow + 90000;
    clip.segmentStart = static_cast<int32_t>(kNow / 1000);
    clip.duration = 120;
    clip.size = 400;
    clip.folder = m_folder;
    clip.account = L"100001";
    // The 400 bytes match clip.size, so FakeCloud cuts them into four 100-byte blocks.
    WriteWholeFile(clip.localFile, std::string(400, 'v'));
    return clip;
  }
  QueuedClip Stored(CUploadQueue& queue, const std::string& key) {
    QueuedClip clip;
    // A missing key fails the test with the key named and returns a default clip.
    EXPECT_TRUE(queue.Find(key, clip)) << key;
    return clip;
  }
  std::wstring m_folder, m_journal;
  SessionData m_data;
};

TEST_F(UploadQueue, StorageFaultThenResumeSendsOnlyTheMissingBlocksAndRemovesTheClip) {
  FakeCloud cloud;
  // The first delivery confirms blocks 0 and 1 and then stops at block 2.
  cloud.failBlock = 2;
  CUploadQueue queue(m_journal);
  QueuedClip clip = MakeClip("100001_1700000090.mp4");
  ASSERT_TRUE(queue.Add(clip));
  EXPECT_EQ(EQueuedState::kCut, Stored(queue, clip.key).state);

  CCutVideoJob job(m_data, cloud, cloud, nullptr, &queue);
  EXPECT_FALSE(job.DeliverQueued(clip.key));
  QueuedClip stored = Stored(queue, clip.key);
  EXPECT_EQ(EQueuedState::kUploading, stored.state);
  EXPECT_EQ((std::vector<std::string>{"ctx0", "ctx1"}), stored.contexts);
  EXPECT_EQ(1, stored.attempts);
  // The first failure sets the clip to wait RetryDelayMs(1) from the fake clock's kNow.
  EXPECT_EQ(kNow + RetryDelayMs(1), stored.nextAttemptMs);
  EXPECT_TRUE(FileExists(clip.localFile));
  EXPECT_EQ(0, cloud.registrations);
  // Not before its back-off is over.
  EXPECT_TRUE(queue.Due(kNow + RetryDelayMs(1) - 1).empty());
  // The due time is inclusive: a clip is due at exactly nextAttemptMs and not a millisecond
  // earlier.
  ASSERT_EQ(1u, queue.Due(kNow + RetryDelayMs(1)).size());

  // As after a restart: a new queue reads the journal, a new job resumes at block 2.
  CUploadQueue reopened(m_journal);
  // Load brings back the two block contexts from the journal, and this is what lets the resume
  // skip blocks 0 and 1.
  ASSERT_TRUE(reopened.Load());
  cloud.now += RetryDelayMs(1);
  // The queue names the file: a job of another session (another video folder) finds it all the same.
  CCutVideoJob later(SessionData(), cloud, cloud, nullptr, &reopened);
  EXPECT_TRUE(later.DeliverQueued(clip.key));
  EXPECT_EQ((std::vector<int>{0, 1, 2, 3}), cloud.blocksSent);
  // The first call started with no contexts, and the resumed call started with ctx0 and ctx1.
  EXPECT_EQ((std::vector<size_t>{0, 2}), cloud.resumedWith);
  // It reaches 100 only because the confirmed blocks are reported to notify as well as the new
  // ones.
  EXPECT_EQ(100, cloud.lastPercent);
  EXPECT_EQ(1, cloud.registrations);
  EXPECT_FALSE(FileExists(clip.localFile));
  EXPECT_TRUE(reopened.All().empty());
  // A third queue reads the disk again, which shows the removal was written to the journal and not
  // only held in memory.
  CUploadQueue again(m_journal);
  ASSERT_TRUE(again.Load());
  EXPECT_TRUE(again.All().empty());
}

TEST_F(UploadQueue, EachFailureLeavesTheClipWhereARetryCanFinishIt) {
  struct Case {
    const char* name;
    int failBlock;           // storage fault at this block (-1: none)
    int storageCode;
    int registrationCode;    // first answer of the service
    EQueuedState state;      // after the first pass
    size_t contexts;
    bool retried;            // a later pass finishes it
  };
  // Each row gives the state after the first pass. A fault at block 0 has no context to keep, so
  // the clip stays kCut. Code 701 at block 3 drops the three contexts and goes back to kCut. Other
  // storage faults keep the contexts of the blocks already sent as kUploading. A failed
  // registration leaves the clip kUploaded with all 4 contexts, and a 400 from either side makes
  // it kRefused.
  const Case cases[] = {
      {"network drop at block 1", 1, -7, 200, EQueuedState::kUploading, 1, true},
      {"storage busy at block 0", 0, 503, 200, EQueuedState::kCut, 0, true},
      {"block contexts expired", 3, 701, 200, EQueuedState::kCut, 0, true},
      // A token whose deadline a wrong clock made: the next attempt makes a new one.
      {"storage refuses the token", 0, 401, 200, EQueuedState::kCut, 0, true},
      {"a proxy refuses the upload", 0, 407, 200, EQueuedState::kCut, 0, true},
      {"a proxy forbids the upload", 1, 403, 200, EQueuedState::kUploading, 1, true},
      {"storage refuses the content", 0, 400, 200, EQueuedState::kRefused, 0, false},
      {"service unreachable", -1, 0, 7, EQueuedState::kUploaded, 4, true},
      {"service answers no JSON", -1, 0, -5001, EQueuedState::kUploaded, 4, true},
      {"service error", -1, 0, 500, EQueuedState::kUploaded, 4, true},
      // A logout or an expired login: it waits for a login, not forever.
      {"service no longer knows the session", -1, 0, 401, EQueuedState::kUploaded, 4, true},
      {"service forbids the session", -1, 0, 403, EQueuedState::kUploaded, 4, true},
      {"service refuses the clip", -1, 0, 400, EQueuedState::kRefused, 4, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The journal is cleared for each case, and MakeClip rewrites the file under the same name, so
    // no case sees what an earlier one left.
    RemoveFile(m_journal);
    FakeCloud cloud;
    cloud.failBlock = c.failBlock;
    cloud.failCode = c.storageCode;
    // The lambda holds c by reference, which is fine because it is only used within this
    // iteration.
    cloud.registration = [&](int n) { return n == 0 ? c.registrationCode : 200; };
    CUploadQueue queue(m_journal);
    QueuedClip clip = MakeClip("100001_1700000090.mp4");
    ASSERT_TRUE(queue.Add(clip));
    CCutVideoJob job(m_data, cloud, cloud, nullptr, &queue);
    // Every case injects a failure, so the first delivery always reports false.
    EXPECT_FALSE(job.DeliverQueued(clip.key));
    QueuedClip stored = Stored(queue, clip.key);
    EXPECT_EQ(c.state, stored.state) << QueuedStateName(stored.state);
    EXPECT_EQ(c.contexts, stored.contexts.size());
    EXPECT_TRUE(FileExists(clip.localFile));

    // Well after any back-off.
    cloud.now += 24LL * 3600 * 1000;
    // Taking this count first lets the check below count only the retry's own registration.
    const int registrationsBefore = cloud.registrations;
    // The retry comes a full day later, far past the 30-minute cap on back-off, so every clip that
    // can be retried is due.
    EXPECT_EQ(c.retried, job.DeliverQueued(clip.key));
    if (c.retried) {
      EXPECT_FALSE(FileExists(clip.localFile));
      EXPECT_TRUE(queue.All().empty());
      EXPECT_EQ(registrationsBefore + 1, cloud.registrations);
    } else {
      // Listed, kept, and never sent again.
      EXPECT_EQ(1u, queue.Refused().size());
      // A refused clip is neither due nor counted as waiting, however late it is.
      EXPECT_TRUE(queue.Due(cloud.now).empty());
      EXPECT_EQ(0, queue.Waiting());
      EXPECT_EQ(registrationsBefore, cloud.registrations);
      EXPECT_TRUE(FileExists(clip.localFile));
    }
  }
}

// The same code can mean different things depending on which side answered. For storage, 401 and
// 403 are classed as network, so a new attempt with a new token can pass. For registration they
// are classed as login, so the clip waits for a login. 400 and 413 are refused in both places, and
// kCutFailed is local in both.
TEST(FailureClass, EachFailureIsClassedByWhatFixesIt) {
  const struct {
    int code;
    bool registration;
    EFailureClass expected;
  } codes[] = {
      {kCutFailed, false, EFailureClass::kLocal},         {net::kCloudLocalFileError, false, EFailureClass::kLocal},
      {401, false, EFailureClass::kNetwork},              {403, false, EFailureClass::kNetwork},
      {407, false, EFailureClass::kNetwork},              {-7, false, EFailureClass::kNetwork},
      {net::kCloudBadAnswer, false, EFailureClass::kNetwork}, {503, false, EFailureClass::kNetwork},
      {400, false, EFailureClass::kRefused},              {413, false, EFailureClass::kRefused},
      {401, true, EFailureClass::kLogin},                 {403, true, EFailureClass::kLogin},
      {7, true, EFailureClass::kNetwork},                 {-5001, true, EFailureClass::kNetwork},
      {500, true, EFailureClass::kNetwork},               {407, true, EFailureClass::kNetwork},
      {400, true, EFailureClass::kRefused},               {kCutFailed, true, EFailureClass::kLocal},
  };
  // The enums are compared as ints so that a mismatch prints as plain numbers.
  for (const auto& c : codes)
    EXPECT_EQ(static_cast<int>(c.expected), static_cast<int>(ClassifyFailure(c.code, c.registration)))
        << c.code << (c.registration ? " registration" : " storage");
}

TEST_F(UploadQueue, BackOffDoublesUpToItsCapAndOnlyLastingRefusalsAreFinal) {
  // The delay starts at 30 s and doubles with each attempt: attempt 3 gives 120000, and attempt 7
  // would give 30000 × 64 = 1,920,000, which the cap cuts to 1,800,000.
  EXPECT_EQ(30000, RetryDelayMs(1));
  EXPECT_EQ(60000, RetryDelayMs(2));
  EXPECT_EQ(120000, RetryDelayMs(3));
  EXPECT_EQ(30 * 60 * 1000, RetryDelayMs(7));
  EXPECT_EQ(30 * 60 * 1000, RetryDelayMs(1000));
  const struct {
    int code;
    bool refused;
  } codes[] = {{400, true}, {401, false}, {403, false}, {407, false}, {413, true},
               {net::kCloudLocalFileError, false}, {kCutFailed, false}, {408, false}, {429, false}, {500, false}, {503, false}, {599, false}, {701, false},
               {-7, false}, {-28, false}, {0, false}, {-5001, false}, {net::kCloudBadAnswer, false}};
  // Only 400 and 413 are final. Auth, proxy, timeout, rate-limit, server, transport and local
  // codes are all retried.
  for (const auto& c : codes) EXPECT_EQ(c.refused, IsRefusedForGood(c.code)) << c.code;

  // Each further failure waits longer.
  CUploadQueue queue(m_journal);
  QueuedClip clip = MakeClip("100001_1700000091.mp4");
  ASSERT_TRUE(queue.Add(clip));
  int64_t now = kNow;
  // Each Failed call adds an attempt, so the waits run 30 s, then 60 s, then 120 s, each one
  // counted from the time of that failure.
  for (int attempt = 1; attempt <= 3; ++attempt) {
    ASSERT_TRUE(queue.Failed(clip.key, 503, now));
    EXPECT_EQ(now + RetryDelayMs(attempt), Stored(queue, clip.key).nextAttemptMs);
    now += RetryDelayMs(attempt);
  }
}

// The wait is time until the first due clip of the given account. It is raised to
// kShortestPassWaitMs when a clip is overdue and capped at kPassIntervalMs. A registered clip
// whose file stayed uses kHeldFileRetryMs, and refused clips and other accounts' clips are
// ignored.
TEST(QueuePasses, TheNextPassComesWhenTheFirstClipOfTheAccountIsDue) {
  const int64_t now = 1'000'000;
  // Builds a clip in the given state that is due dueIn ms after now, for account "7" unless told
  // otherwise.
  auto clip = [&](EQueuedState state, int64_t dueIn, const wchar_t* account = L"7") {
    QueuedClip c;
    c.state = state;
    c.nextAttemptMs = now + dueIn;
    c.account = account;
    return c;
  };
  struct Case {
    const char* what;
    std::vector<QueuedClip> clips;
    int64_t wait;
  };
  const Case cases[] = {
      {"nothing queued", {}, kPassIntervalMs},
      {"a cut that failed on a full disk, due in 30 s", {clip(EQueuedState::kPlanned, 30'000)}, 30'000},
      {"the earliest of two", {clip(EQueuedState::kCut, 90'000), clip(EQueuedState::kUploaded, 40'000)}, 40'000},
      {"overdue: soon, but not at once", {clip(EQueuedState::kCut, -5'000)}, kShortestPassWaitMs},
      {"due after the interval", {clip(EQueuedState::kCut, 20 * 60'000)}, kPassIntervalMs},
      {"a registered clip whose file stayed", {clip(EQueuedState::kRegistered, 60'000)}, kHeldFileRetryMs},
      {"refused for good: never again", {clip(EQueuedState::kRefused, 1'000)}, kPassIntervalMs},
      {"another account's clip waits for its login", {clip(EQueuedState::kCut, 1'000, L"8")}, kPassIntervalMs},
  };
  for (const Case& c : cases) EXPECT_EQ(NextPassWaitMs(c.clips, L"7", now), c.wait) << c.what;
}

TEST_F(UploadQueue, AClipWhoseDriveIsGoneWaitsForItToComeBack) {
  FakeCloud cloud;
  CUploadQueue queue(m_journal);
  QueuedClip clip = MakeClip("100001_1700000092.mp4");
  ASSERT_TRUE(queue.Add(clip));
  const std::string bytes(400, 'v');
  // The missing file comes back as a local file error, so the clip stays kCut and waits the first
  // back-off instead of being refused.
  RemoveFile(clip.localFile);  // the video drive was unplugged
  CCutVideoJob job(m_data, cloud, cloud, nullptr, &queue);
  EXPECT_FALSE(job.DeliverQueued(clip.key));
  EXPECT_EQ(EQueuedState::kCut, Stored(queue, clip.key).state);
  EXPECT_EQ(1u, queue.Due(cloud.now + RetryDelayMs(1)).size());
  WriteWholeFile(clip.localFile, bytes);  // and plugged in again
  cloud.now += RetryDelayMs(1);
  EXPECT_TRUE(job.DeliverQueued(clip.key));
  EXPECT_TRUE(queue.All().empty());
}

TEST_F(UploadQueue, AClaimedClipIsNotWorkedOnTwice) {
  FakeCloud cloud;
  CUploadQueue queue(m_journal);
  QueuedClip clip = MakeClip("100001_1700000093.mp4");
  ASSERT_TRUE(queue.Add(clip));
  // A claimed clip is skipped by Due and refused by DeliverQueued before any upload starts, until
  // Release frees it.
  ASSERT_TRUE(queue.Claim(clip.key));
  EXPECT_TRUE(queue.Due(kNow).empty());
  CCutVideoJob job(m_data, cloud, cloud, nullptr, &queue);
  EXPECT_FALSE(job.DeliverQueued(clip.key));
  EXPECT_TRUE(cloud.resumedWith.empty());
  queue.Release(clip.key);
  EXPECT_TRUE(job.DeliverQueued(clip.key));
}

TEST_F(UploadQueue, APassFinishesWhatIsDueListsTheRefusedAndWaitsWhileHeld) {
  FakeCloud cloud;
  // The second clip's registration is refused for good, the first one's goes through.
  cloud.registration = [](int n) { return n == 1 ? 400 : 200; };
  CUploadQueue queue(m_journal);
  QueuedClip a = MakeClip("100001_1700000096.mp4"), b = MakeClip("100001_1700000097.mp4");
  ASSERT_TRUE(queue.Add(a));
  ASSERT_TRUE(queue.Add(b));

  CClipPipeline recording(queue, cloud, cloud);
  recording.SetRecording(true);
  // While recording is on, the pass leaves the queue alone and tries nothing.
  QueuePassOutcome held = recording.ResumePass(L"100001");
  EXPECT_EQ(0, held.tried);
  EXPECT_TRUE(cloud.resumedWith.empty());

  QueuePassOutcome outcome = cliptest::Pass(queue, cloud, L"100001");
  EXPECT_EQ(2, outcome.tried);
  EXPECT_EQ(1, outcome.registered);
  EXPECT_EQ(0, outcome.waiting);
  ASSERT_EQ(1u, queue.Refused().size());
  EXPECT_EQ(b.key, queue.Refused()[0].key);
  EXPECT_FALSE(FileExists(a.localFile));
  EXPECT_TRUE(FileExists(b.localFile));
  // The window hears how many wait, each clip's percent under that count, the saved clip, the end.
  ASSERT_FALSE(cloud.posted.empty());
  // The count comes first with no percent; the last message reports 0 waiting and -1 as the
  // percent.
  EXPECT_EQ((FakeCloud::Posted{WM_UPLOAD_QUEUE, 2, 0}), cloud.posted.front());
  EXPECT_EQ((FakeCloud::Posted{WM_UPLOAD_QUEUE, 0, -1}), cloud.posted.back());
  int saved = 0, percents = 0;
  for (const auto& p : cloud.posted) {
    saved += p.id == WM_CLIP_SAVED;
    // Each of the two clips reaches 100 under the count, refused or not, but only the registered
    // clip posts WM_CLIP_SAVED.
    percents += p.id == WM_UPLOAD_QUEUE && p.l == 100;
    EXPECT_NE(WM_UPLOAD_PROGRESS, p.id) << "the session's progress belongs to the cut worker";
  }
  EXPECT_EQ(1, saved);
  EXPECT_EQ(2, percents);

  // The refused clip is not tried again, however late.
  cloud.now += 365LL * 24 * 3600 * 1000;
  EXPECT_EQ(0, cliptest::Pass(queue, cloud, L"100001").tried);
  // The count stays at 2: a and b each had one registration, and b is never sent again.
  EXPECT_EQ(2, cloud.registrations);
}

TEST(WaitingUploadsText, CountWithTheCurrentPercentAndNothingWhenNoneWaits) {
  EXPECT_EQ(L"3 个视频等待上传", WaitingUploadsText(3, -1));
  EXPECT_EQ(L"1 个视频等待上传 37%", WaitingUploadsText(1, 37));
  EXPECT_EQ(L"2 个视频等待上传 100%", WaitingUploadsText(2, 100));
  // With none waiting the text is empty whatever the percent, and a percent over 100, as with 101,
  // is left out.
  EXPECT_EQ(L"", WaitingUploadsText(0, 50));
  EXPECT_EQ(L"4 个视频等待上传", WaitingUploadsText(4, 101));
}

// Journal files that stop working at the n-th operation, as a killed program does; a write it is
// stopped in leaves half of its bytes.
class CDyingFiles : public IJournalFiles {
 public:
  // The budget counts only Write and Replace calls; Read and Append always go to the real files.
  explicit CDyingFiles(int liveOperations) : m_left(liveOperations) {}
  bool Read(const std::wstring& path, std::string& bytes) override { return RealJournalFiles().Read(path, bytes); }
  bool Write(const std::wstring& path, const std::string& bytes) override {
    // With a budget of 1, the first Write succeeds and the second takes m_left from 0 to -1. That
    // second write stores half its bytes and returns false, and every later Write or Replace fails
    // without touching the disk. If the budget runs out on a Replace instead, nothing is left
    // half-written.
    if (m_left-- <= 0) {
      if (m_left == -1) RealJournalFiles().Write(path, bytes.substr(0, bytes.size() / 2));
      return false;
    }
    return RealJournalFiles().Write(path, bytes);
  }
  bool Replace(const std::wstring& from, const std::wstring& to) override {
    if (m_left-- <= 0) return false;
    return RealJournalFiles().Replace(from, to);
  }
  bool Append(const std::wstring& path, const std::string& bytes) override {
    return RealJournalFiles().Append(path, bytes);
  }
  // True once any operation was refused. The test stops at the first budget that lets a whole run
  // finish.
  bool Dead() const { return m_left < 0; }

 private:
  int m_left;
};

TEST_F(UploadQueue, TheJournalSurvivesAKillAtAnyWrite) {
  // Two clips: one uploaded with a storage fault and registered, one refused by the service twice.
  for (int live = 0;; ++live) {
    SCOPED_TRACE("killed after " + std::to_string(live) + " file operations");
    RemoveFile(m_journal);
    RemoveFile(m_journal + L".new");
    QueuedClip a = MakeClip("100001_1700000094.mp4"), b = MakeClip("100001_1700000095.mp4");
    FakeCloud cloud;
    cloud.failBlock = 2;
    // Only the first registration succeeds, so only a can ever be registered, and b's attempt gets
    // 500.
    cloud.registration = [](int n) { return n == 0 ? 200 : 500; };
    CDyingFiles dying(live);
    CUploadQueue queue(m_journal, dying);
    CCutVideoJob job(m_data, cloud, cloud, nullptr, &queue);
    // b is only added if a was, so an early kill leaves both out.
    const bool addedA = queue.Add(a), addedB = addedA && queue.Add(b);
    job.DeliverQueued(a.key);
    cloud.now += RetryDelayMs(1);
    job.DeliverQueued(a.key);
    job.DeliverQueued(b.key);

    // What the disk holds is exactly the last change that went through.
    CUploadQueue reopened(m_journal);
    ASSERT_TRUE(reopened.Load());
    // The in-memory queue and a fresh Load must serialize the same, whatever the last operation
    // did.
    EXPECT_EQ(SerializeJournal(queue.All()), SerializeJournal(reopened.All()));
    // Every clip the journal no longer holds was registered, and its file is gone only then.
    for (const QueuedClip* clip : {&a, &b}) {
      QueuedClip stored;
      if (!(clip == &a ? addedA : addedB)) {
        EXPECT_FALSE(reopened.Find(clip->key, stored));
        EXPECT_TRUE(FileExists(clip->localFile));
      } else if (!reopened.Find(clip->key, stored)) {
        // Only a can leave the journal: it is the one clip whose registration can succeed.
        EXPECT_GE(cloud.registrations, 1);
        EXPECT_EQ(a.key, clip->key);
      } else if (stored.state != EQueuedState::kRegistered) {
        EXPECT_TRUE(FileExists(clip->localFile)) << clip->key << " " << QueuedStateName(stored.state);
      }
    }
    // The next start finishes both with working files and a working service.
    FakeCloud next;
    // A day later every back-off has run out, so Due returns every clip that is left.
    next.now = kNow + 24LL * 3600 * 1000;
    CCutVideoJob resumed(m_data, next, next, nullptr, &reopened);
    for (const QueuedClip& clip : reopened.Due(next.now)) EXPECT_TRUE(resumed.DeliverQueued(clip.key)) << clip.key;
    EXPECT_TRUE(reopened.All().empty());
    // Every clip that was added ends registered with its file deleted; a clip that was never added
    // keeps its file.
    EXPECT_EQ(addedA, !FileExists(a.localFile));
    EXPECT_EQ(addedB, !FileExists(b.localFile));
    // Blocks confirmed before the kill are not sent again.
    for (size_t sent : next.resumedWith) EXPECT_LE(sent, 4u);
    if (!dying.Dead()) break;
  }
}

// Journal files whose reads fail while `locked` (a virus scanner's lock, a sharing error) and whose
// writes fail while `full`.
class CFlakyFiles : public IJournalFiles {
 public:
  // locked makes only reads fail; full makes writes, replaces and appends fail.
  bool locked = false;
  bool full = false;
  int writes = 0;
  bool Read(const std::wstring& path, std::string& bytes) override {
    return !locked && RealJournalFiles().Read(path, bytes);
  }
  bool Write(const std::wstring& path, const std::string& bytes) override {
    ++writes;
    return !full && RealJournalFiles().Write(path, bytes);
  }
  bool Replace(const std::wstring& from, const std::wstring& to) override {
    return !full && RealJournalFiles().Replace(from, to);
  }
  bool Append(const std::wstring& path, const std::string& bytes) override {
    return !full && RealJournalFiles().Append(path, bytes);
  }
};

TEST_F(UploadQueue, AJournalThatCannotBeReadIsNeverReplacedAndIsReadAgainLater) {
  {
    CUploadQueue first(m_journal);
    ASSERT_TRUE(first.Add(MakeClip("100001_1700000101.mp4")));
    ASSERT_TRUE(first.Add(MakeClip("100001_1700000102.mp4")));
  }
  std::string before;
  ASSERT_TRUE(ReadWholeFile(m_journal, before));
  CFlakyFiles files;
  files.locked = true;
  CUploadQueue queue(m_journal, files);
  // When Load fails, the queue marks itself unreadable and refuses Add, so it never writes a
  // journal built from what it failed to read.
  EXPECT_FALSE(queue.Load());
  EXPECT_FALSE(queue.Readable());
  // A new clip cannot be written over what could not be read.
  EXPECT_FALSE(queue.Add(MakeClip("100001_1700000103.mp4")));
  FakeCloud cloud;
  QueuePassOutcome held = cliptest::Pass(queue, cloud, L"100001");
  EXPECT_TRUE(held.unreadable);
  EXPECT_EQ(0, held.tried);
  ASSERT_FALSE(cloud.posted.empty());
  // The pass posts kUploadQueueUnreadable as the last message's percent, which the text turns into
  // its own notice.
  EXPECT_EQ(kUploadQueueUnreadable, cloud.posted.back().l);
  EXPECT_EQ(L"上传队列暂时无法读取，稍后重试", WaitingUploadsText(0, kUploadQueueUnreadable));
  std::string after;
  ASSERT_TRUE(ReadWholeFile(m_journal, after));
  // The journal's bytes are unchanged after the failed load, the refused Add and the held pass.
  EXPECT_EQ(before, after);

  files.locked = false;  // the lock is gone: the next pass reads it and finishes both
  // The same queue object reads the journal again on its next pass, without a new Load from the
  // test.
  QueuePassOutcome pass = cliptest::Pass(queue, cloud, L"100001");
  EXPECT_FALSE(pass.unreadable);
  EXPECT_EQ(2, pass.registered);
  EXPECT_TRUE(queue.All().empty());
}

TEST_F(UploadQueue, ForeignLinesAreSetAsideAndNothingTheyNameIsRunUploadedOrDeleted) {
  const std::wstring elsewhere = GetAppDirectory() + L"upload_queue_elsewhere";
  CreateDirectories(elsewhere);
  const std::wstring victim = elsewhere + PathSeparator() + L"100001_1700000110.mp4";
  WriteWholeFile(victim, "someone else's file");
  const std::wstring recording = m_folder + PathSeparator() + L"100001_original_1700000000.mp4";
  WriteWholeFile(recording, "recording");
  const std::string folder = WideToUtf8(m_folder), sep = WideToUtf8(std::wstring(1, PathSeparator()));
  QueuedClip good = MakeClip("100001_1700000111.mp4");
  const std::string lines[] = {
      // The earlier journal's command line: the program never runs what it reads.
      R"({"key":"100001_1700000112.mp4","file":")" + folder + sep +
          R"(100001_1700000112.mp4","state":"planned","cut":"cmd /c del /q C:\\*"})",
      // A clip outside the folder it claims.
      R"({"key":"100001_1700000110.mp4","file":")" + WideToUtf8(victim) + R"(","folder":")" + folder +
          R"(","account":"100001","state":"cut"})",
      // A folder that climbs out, a name the program does not give, a recording elsewhere.
      R"({"key":"100001_1700000113.mp4","file":")" + folder + sep + ".." + sep + R"(100001_1700000113.mp4","folder":")" +
          folder + sep + R"(..","account":"100001","state":"cut"})",
      R"({"key":"Config.ini","file":")" + folder + sep + R"(Config.ini","folder":")" + folder +
          R"(","account":"100001","state":"cut"})",
      R"({"key":"100001_1700000114.mp4","file":")" + folder + sep + R"(100001_1700000114.mp4","folder":")" + folder +
          R"(","account":"100001","state":"planned","source":")" + WideToUtf8(victim) +
          R"(","from":0,"length":60000})",
      "{not json",
  };
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  {
    CUploadQueue writer(m_journal);
    ASSERT_TRUE(writer.Add(good));
    std::string own;
    ASSERT_TRUE(ReadWholeFile(m_journal, own));
    // The foreign lines go before the queue's own line, so loading has to sort the lines one by
    // one.
    ASSERT_TRUE(WriteWholeFile(m_journal, text + own));
  }
  // A set-aside file left by another run would change the comparison below.
  RemoveFile(m_journal + L".set-aside");
  CUploadQueue queue(m_journal);
  ASSERT_TRUE(queue.Load());
  ASSERT_EQ(1u, queue.All().size());
  EXPECT_EQ(good.key, queue.All()[0].key);
  std::string aside;
  ASSERT_TRUE(ReadWholeFile(queue.SetAsidePath(), aside));
  std::string expectedAside;
  for (const std::string& line : lines) expectedAside += line + "\n";
  // The set-aside file holds every foreign line, byte for byte and in order, while the good line
  // stays queued.
  EXPECT_EQ(expectedAside, aside);

  class CWatchingCloud : public FakeCloud {
   public:
    int cuts = 0;
    // The comma counts the cut and still returns 1.
    int RunCut(const std::wstring&) override { return ++cuts, 1; }
  } cloud;
  QueuePassOutcome pass = cliptest::Pass(queue, cloud, L"100001");
  EXPECT_EQ(1, pass.registered);
  // The planned line is never cut. Only the good clip is uploaded, and the files the foreign lines
  // name are left in place.
  EXPECT_EQ(0, cloud.cuts);
  EXPECT_EQ(1u, cloud.resumedWith.size());
  EXPECT_TRUE(FileExists(victim));
  EXPECT_TRUE(FileExists(recording));
  RemoveFile(victim);
  RemoveFile(recording);
}

TEST_F(UploadQueue, ClipsAreRegisteredOnlyWithTheAccountThatRecordedThem) {
  CUploadQueue queue(m_journal);
  QueuedClip mine = MakeClip("100001_1700000120.mp4");
  QueuedClip theirs = MakeClip("200002_1700000121.mp4");
  theirs.account = L"200002";
  ASSERT_TRUE(queue.Add(mine));
  ASSERT_TRUE(queue.Add(theirs));
  FakeCloud cloud;
  // The pass handles only the logged-in account's clip; the other account's clip counts as waiting
  // and as belonging to another account.
  QueuePassOutcome first = cliptest::Pass(queue, cloud, L"100001");
  EXPECT_EQ(1, first.tried);
  EXPECT_EQ(1, first.registered);
  EXPECT_EQ(1, first.waiting);
  EXPECT_EQ(1, first.otherAccounts);
  EXPECT_TRUE(FileExists(theirs.localFile));
  // Nor through a job of the other account's session.
  CCutVideoJob job(m_data, cloud, cloud, nullptr, &queue);
  // A job whose session is user 100001 will not deliver a clip queued for 200002.
  EXPECT_FALSE(job.DeliverQueued(theirs.key));
  EXPECT_EQ(1, cloud.registrations);

  QueuePassOutcome second = cliptest::Pass(queue, cloud, L"200002");
  EXPECT_EQ(1, second.registered);
  EXPECT_TRUE(queue.All().empty());
  // The account survives the journal.
  ASSERT_TRUE(queue.Add(theirs));
  CUploadQueue reopened(m_journal);
  ASSERT_TRUE(reopened.Load());
  EXPECT_EQ(L"200002", Stored(reopened, theirs.key).account);
}

TEST_F(UploadQueue, AClipRegisteredWhileTheJournalCannotBeWrittenIsNotRegisteredAgain) {
  CFlakyFiles files;
  CUploadQueue queue(m_journal, files);
  QueuedClip clip = MakeClip("100001_1700000130.mp4");
  ASSERT_TRUE(queue.Add(clip));
  FakeCloud cloud;
  // The disk fills between the upload and the registration.
  cloud.registration = [&](int) {
    files.full = true;
    return 200;
  };
  for (int pass = 0; pass < 3; ++pass) {
    cloud.now += 24LL * 3600 * 1000;
    cliptest::Pass(queue, cloud, L"100001");
  }
  // Three passes while the disk is full make no second registration: the queue keeps the
  // registration in memory.
  EXPECT_EQ(1, cloud.registrations);
  EXPECT_TRUE(FileExists(clip.localFile));  // the journal does not yet say it is registered

  files.full = false;
  cloud.now += 24LL * 3600 * 1000;
  // Once the journal can be written, the pass records the registration without sending it again
  // and then deletes the file.
  cliptest::Pass(queue, cloud, L"100001");
  EXPECT_EQ(1, cloud.registrations);
  EXPECT_TRUE(queue.All().empty());
  EXPECT_FALSE(FileExists(clip.localFile));
}

TEST_F(UploadQueue, AJournalInTheEarlierPlaceIsTakenOverOnce) {
  const std::wstring old = m_folder + PathSeparator() + L"old.journal";
  QueuedClip waiting = MakeClip("100001_1700000140.mp4");
  const std::string folder = WideToUtf8(m_folder), sep = WideToUtf8(std::wstring(1, PathSeparator()));
  // Windows paths hold backslashes, which a JSON string must escape.
  const auto file = [&](const char* name) { return Json::valueToQuotedString((folder + sep + name).c_str()); };
  // The earlier journal named no folder and no account; a planned clip carried its command.
  const std::string legacy =
      R"({"key":"100001_1700000140.mp4","file":)" + file("100001_1700000140.mp4") + R"(,"state":"cut","size":400})" "\n"
      R"({"key":"100001_1700000141.mp4","file":)" + file("100001_1700000141.mp4") +
      R"(,"state":"planned","cut":"ffmpeg -ss 0 -i x"})" "\n";
  ASSERT_TRUE(WriteWholeFile(old, legacy));
  RemoveFile(m_journal + L".set-aside");
  CUploadQueue queue(m_journal);
  ASSERT_TRUE(queue.Load());
  // The cut line takes account 100001 and this folder, the planned line that carries a command is
  // set aside, and the old file is removed.
  ASSERT_TRUE(queue.Adopt(old, m_folder));
  EXPECT_FALSE(FileExists(old));
  ASSERT_EQ(1u, queue.All().size());
  EXPECT_EQ(L"100001", queue.All()[0].account);
  EXPECT_EQ(m_folder, queue.All()[0].folder);
  std::string aside;
  ASSERT_TRUE(ReadWholeFile(queue.SetAsidePath(), aside));
  EXPECT_NE(aside.find("100001_1700000141.mp4"), std::string::npos);
  // Taken over in another folder, the same lines name files outside it.
  ASSERT_TRUE(WriteWholeFile(old, legacy));
  // Taken over into another folder, both lines name files outside that folder, so nothing is
  // queued.
  CUploadQueue other(m_journal + L"2");
  ASSERT_TRUE(other.Adopt(old, GetAppDirectory() + L"another_folder"));
  EXPECT_TRUE(other.All().empty());
  FakeCloud cloud;
  // The clip taken over in the first folder is registered and its file deleted.
  EXPECT_EQ(1, cliptest::Pass(queue, cloud, L"100001").registered);
  EXPECT_FALSE(FileExists(waiting.localFile));
  RemoveFile(m_journal + L"2");
  RemoveFile(m_journal + L"2.set-aside");
}

}  // namespace
}  // namespace vorlix
