// The cut worker's run over a stopped session with fake ffmpeg, storage and service: which clips are
// made, what the main window is told, and which files stay on disk.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <algorithm>

#include "base/FileSystem.h"
#include "base/TextConv.h"
#include "config/Settings.h"
#include "recording/CCutVideoJob.h"
#include "recording/ClipCheck.h"
#include "recording/ClipPlanner.h"
#include "recording/UploadQueueResume.h"
#include "unit/clips/ClipEventsAsMessages.h"
#include "shell/WindowMessages.h"

namespace vorlix {
namespace {

// All segment starts and marks are offsets from this launch; at 1700000000000 ms the first
// recording is named 100001_original_1700000000.
constexpr int64_t kLaunch = 1700000000000;  // ms since 1970

// One window message as recorded by the fake. The equality operator lets whole vectors be compared
// with EXPECT_EQ, and the stream operator prints a mismatch as id(w,l).
struct Message {
  unsigned id;
  uintptr_t w;
  intptr_t l;
  bool operator==(const Message& o) const { return id == o.id && w == o.w && l == o.l; }
};
std::ostream& operator<<(std::ostream& os, const Message& m) { return os << m.id << "(" << m.w << "," << m.l << ")"; }

// One object serves as the cut job's seams and as its events. It records every call, and the
// cutEnds, upload and registration functions decide how each call ends. The lock guards the state
// that RunCut touches, because cuts may run on the job's helper thread.
class FakeSeams : public ICutVideoSeams, public cliptest::CClipEventsAsMessages {
 public:
  // Probe answers keyed by path. A path that is not listed probes as 0, which is how an unreadable
  // or missing recording is modelled. RunCut adds an entry for each clip it writes.
  std::map<std::wstring, int64_t> durations;
  std::vector<std::wstring> probed;
  std::vector<std::string> cuts;
  std::vector<std::string> uploadKeys;
  std::vector<std::string> records;
  std::vector<Message> messages;
  std::string out;
  int events = 0;
  // How the n-th cut (0-based, of the given command line) ends: kCutGood writes the clip planned.
  enum CutEnd { kCutGood, kCutExitError, kCutShort, kCutUndecodable };
  // By default every cut succeeds and writes the clip at its planned length.
  std::function<CutEnd(int, const std::string&)> cutEnds = [](int, const std::string&) { return kCutGood; };
  std::set<std::wstring> undecodable;
  std::vector<uint32_t> sleeps;
  // The n-th upload (0-based): sends halves of one block by default and succeeds.
  std::function<int(int, const net::BlockProgress&, int64_t)> upload = [](int, const net::BlockProgress& notify,
                                                                          int64_t size) {
    // Two notifications for block 0, at half and then at all of the size, give the progress
    // messages 50 and then 100 for one upload.
    notify(0, size, size - size / 2);
    notify(0, size, size);
    return 200;
  };
  // The index passed in is the 0-based number of the registration.
  std::function<int(int)> registration = [](int) { return 200; };
  std::mutex lock;
  std::condition_variable cutDone;
  // Waits until the given number of cuts has started.
  bool WaitCuts(size_t count) {
    std::unique_lock<std::mutex> hold(lock);
    // Times out after 5 s and returns false, so a job that never cuts ahead fails the test instead
    // of hanging it.
    return cutDone.wait_for(hold, std::chrono::seconds(5), [&] { return cuts.size() >= count; });
  }

  int64_t ProbeDurationMs(const std::wstring& path) override {
    std::lock_guard<std::mutex> hold(lock);
    probed.push_back(path);
    auto it = durations.find(path);
    return it == durations.end() ? 0 : it->second;
  }
  int ProbesOf(const std::wstring& path) {
    std::lock_guard<std::mutex> hold(lock);
    return static_cast<int>(std::count(probed.begin(), probed.end(), path));
  }
  // Called on the job's thread or on its helper for the next clip.
  int RunCut(const std::wstring& wide) override {
    const std::string command = WideToUtf8(wide);
    int n = 0;
    {
      std::lock_guard<std::mutex> hold(lock);
      // The cut's index is taken and stored under the lock before the notify, so WaitCuts sees the
      // new count as soon as it wakes.
      n = static_cast<int>(cuts.size());
      cuts.push_back(command);
    }
    cutDone.notify_all();
    const CutEnd end = cutEnds(n, command);
    // The clip path is the last quoted text: ... "<clip>" -y
    size_t close = command.rfind('"');
    // This takes the text between the last two quotes, which is the clip path because
    // BuildCutCommand puts the output last.
    size_t open = command.rfind('"', close - 1);
    const std::wstring clip = Utf8ToWide(command.substr(open + 1, close - open - 1));
    // 400 bytes, so halves and quarters are whole percentages.
    std::string bytes = "clip bytes of " + command;
    // A 400-byte clip makes the default upload's halves and the later quarter-block notifications
    // come out as whole percentages, 50 and 25.
    bytes.resize(400, '.');
    // An ffmpeg that fails still leaves what it wrote so far.
    WriteWholeFile(clip, end == kCutShort || end == kCutExitError ? bytes.substr(0, 100) : bytes);
    // ... -t <length> -c:v ...
    const size_t t = command.find(" -t ") + 4;
    // Reads the planned length back from the command. For example, "-t 45.250" gives
    // 45.25*1000+0.5, which truncates to 45250.
    const int64_t lengthMs = static_cast<int64_t>(std::stod(command.substr(t)) * 1000 + 0.5);
    std::lock_guard<std::mutex> hold(lock);
    // A short cut probes as a third of its plan (60000 gives 20000), so the job's length check
    // must reject it even though ffmpeg exited with 0.
    durations[clip] = end == kCutShort ? lengthMs / 3 : lengthMs;
    if (end == kCutUndecodable)
      undecodable.insert(clip);
    else
      undecodable.erase(clip);
    // Only kCutExitError returns a nonzero exit code. Short and undecodable cuts must be caught by
    // probing and decoding.
    return end == kCutExitError ? 1 : 0;
  }
  bool LastFrameDecodes(const std::wstring& clip) override {
    std::lock_guard<std::mutex> hold(lock);
    return FileExists(clip) && !undecodable.count(clip);
  }
  // Moves the fake clock forward so that a queued clip's back-off can be made to expire without
  // waiting.
  int64_t laterMs = 0;  // how far the fake's clock runs ahead of the real one
  int64_t NowMs() override { return ICutVideoSeams::NowMs() + laterMs; }
  void Sleep(uint32_t ms) override {
    std::lock_guard<std::mutex> hold(lock);
    // Records the pause without sleeping. The retry tests expect 1000 ms and then 2000 ms.
    sleeps.push_back(ms);
  }
  int Upload(const std::string& key, const std::wstring& file, const net::BlockProgress& notify,
             net::PutResult& result) override {
    const int n = static_cast<int>(uploadKeys.size());
    uploadKeys.push_back(key);
    result.key = key;
    // The fake hash "Fhash<n>" shows up in the job's output text, which tells the uploads apart.
    result.hash = "Fhash" + std::to_string(n);
    return upload(n, notify, FileSize(file));
  }
  int RegisterCloudVideo(const std::string& json) override {
    records.push_back(json);
    return registration(static_cast<int>(records.size()) - 1);
  }
  void ReportUploadEvent() override { ++events; }
  // Each registered url is expected to be this base followed by the clip's key.
  std::string CdnBaseUrl() override { return "http://cdn.test/cdn/"; }
  void Record(unsigned id, uintptr_t w, intptr_t l) override { messages.push_back({id, w, l}); }
  void PrintOut(const std::string& text) override { out += text; }

  // The percentages of all WM_UPLOAD_PROGRESS messages, in order.
  std::vector<uintptr_t> Progress() const {
    std::vector<uintptr_t> p;
    for (const Message& m : messages)
      if (m.id == WM_UPLOAD_PROGRESS) p.push_back(m.w);
    return p;
  }
  // Returns an all-zero message when nothing was posted, so EXPECT_EQ fails cleanly instead of
  // reading past the end.
  Message Last() const { return messages.empty() ? Message{0, 0, 0} : messages.back(); }
};

class CutVideoJob : public ::testing::Test {
 protected:
  void SetUp() override {
    // One folder per test name, so tests never see each other's recordings or clips.
    m_folder = GetAppDirectory() + L"clip_job_" +
               Utf8ToWide(::testing::UnitTest::GetInstance()->current_test_info()->name());
    CreateDirectories(m_folder);
    m_cancel = std::make_shared<std::atomic<bool>>(false);
    m_data.videoFolder = m_folder;
    m_data.userId = L"100001";
  }
  void TearDown() override {
    // Only recordings and clips are removed here; the tests that use a journal delete it
    // themselves.
    for (const RecordSegment& s : m_data.segments) RemoveFile(RecordingPath(m_folder, s));
    for (int64_t m : m_data.momentsMs) RemoveFile(ClipPath(m_folder, ClipFileName(L"100001", m)));
  }
  // A recorder run launched startMs after kLaunch, lasting spanS seconds, whose file holds durationMs and
  // exists on disk (unless durationMs is 0).
  void AddSegment(int64_t startMs, int spanS, int64_t durationMs) {
    RecordSegment s;
    s.startMs = kLaunch + startMs;
    // For example, a span of 300 s with durationMs 297000 gives the recording a 3 s delay between
    // launch and first frame.
    s.stopMs = s.startMs + int64_t(spanS) * 1000;
    s.nStartTime = MomentSeconds(s.startMs);
    s.nStopTime = MomentSeconds(s.stopMs);
    s.name = L"100001_original_" + std::to_wstring(s.nStartTime);
    m_data.segments.push_back(s);
    const std::wstring path = RecordingPath(m_folder, s);
    // A zero duration adds neither a file nor a probe answer. Tests that need an unreadable file
    // that exists write it themselves.
    if (durationMs > 0) {
      WriteWholeFile(path, "recording");
      m_fake.durations[path] = durationMs;
    }
  }
  void Mark(int64_t afterLaunchMs) { m_data.momentsMs.push_back(kLaunch + afterLaunchMs); }
  std::wstring Clip(size_t mark) const { return ClipPath(m_folder, ClipFileName(L"100001", m_data.momentsMs[mark])); }
  bool Recording(size_t segment) const { return FileExists(RecordingPath(m_folder, m_data.segments[segment])); }
  CCutVideoJob::Outcome Run() {
    // No queue is passed here, so nothing is journaled and a failure is final for this run.
    CCutVideoJob job(m_data, m_fake, m_fake, m_cancel);
    return job.Run();
  }

  std::wstring m_folder;
  SessionData m_data;
  FakeSeams m_fake;
  std::shared_ptr<std::atomic<bool>> m_cancel;
};

TEST_F(CutVideoJob, TwoMarksAcrossAnHourlyRestartAreCutUploadedAndRegistered) {
  AddSegment(0, 3605, 3602000);        // 3 s until the first frame
  AddSegment(3605000, 120, 117500);    // 2.5 s
  // The first mark lies 125.5 s into the recording, so its cut window starts at 65.5 s and lasts
  // 60 s. Its clip is named after (kLaunch+128500)/1000 = 1700000128.
  Mark(3000 + 125500);                 // 125.5 s into the first recording
  // The second mark lies 45.25 s into the second recording, which is less than a minute, so its
  // cut starts at 0.000 and lasts 45.250.
  Mark(3605000 + 2500 + 45250);        // 45.25 s into the second
  CCutVideoJob::Outcome o = Run();

  // Each recording once, and each clip to verify it.
  EXPECT_EQ(1, m_fake.ProbesOf(RecordingPath(m_folder, m_data.segments[0])));
  EXPECT_EQ(1, m_fake.ProbesOf(RecordingPath(m_folder, m_data.segments[1])));
  // The recordings are probed once to plan the cuts, and each clip once more to check the length
  // it came out with.
  EXPECT_EQ(1, m_fake.ProbesOf(Clip(0)));
  ASSERT_EQ(m_fake.cuts.size(), 2u);
  const std::string sep = WideToUtf8(std::wstring(1, PathSeparator()));
  const std::string folder = WideToUtf8(m_folder);
  EXPECT_EQ(m_fake.cuts[0], "ffmpeg -ss 65.500 -i \"" + folder + sep + "100001_original_1700000000.mp4\" -t 60.000 "
                            "-c:v copy -c:a copy \"" + folder + sep + "100001_1700000128.mp4\" -y");
  EXPECT_EQ(m_fake.cuts[1], "ffmpeg -ss 0.000 -i \"" + folder + sep + "100001_original_1700003605.mp4\" -t 45.250 "
                            "-c:v copy -c:a copy \"" + folder + sep + "100001_1700003652.mp4\" -y");
  EXPECT_EQ(m_fake.uploadKeys, (std::vector<std::string>{"100001_1700000128.mp4", "100001_1700003652.mp4"}));
  ASSERT_EQ(m_fake.records.size(), 2u);
  EXPECT_NE(m_fake.records[0].find("\"duration\" : \"60\""), std::string::npos);
  EXPECT_NE(m_fake.records[0].find("\"url\" : \"http://cdn.test/cdn/100001_1700000128.mp4\""), std::string::npos);
  EXPECT_NE(m_fake.records[1].find("\"duration\" : \"47\""), std::string::npos);  // from launch, whole seconds
  EXPECT_NE(m_fake.records[1].find("\"title\" : \"1700003652\""), std::string::npos);

  // The clip index is 1-based with the total in lParam. Each clip's 50 and 100 come from the
  // default upload's two notifications.
  const std::vector<Message> expected = {
      {WM_CUT_BEGIN, 2, 0},       {WM_CUT_CLIP_INDEX, 1, 2}, {WM_UPLOAD_PROGRESS, 50, 0}, {WM_UPLOAD_PROGRESS, 100, 0},
      {WM_CLIP_SAVED, 0, 0},      {WM_CUT_CLIP_INDEX, 2, 2}, {WM_UPLOAD_PROGRESS, 50, 0}, {WM_UPLOAD_PROGRESS, 100, 0},
      {WM_CLIP_SAVED, 0, 0},      {WM_CUT_FINISHED, 2, 0}};
  EXPECT_EQ(m_fake.messages, expected);
  EXPECT_EQ(m_fake.events, 2);
  EXPECT_EQ(m_fake.out,
            "upload file video-cloud:100001_1700000128.mp4 success.\n\nkey:\t100001_1700000128.mp4\nhash:\tFhash0\n200"
            "upload file video-cloud:100001_1700003652.mp4 success.\n\nkey:\t100001_1700003652.mp4\nhash:\tFhash1\n200");
  EXPECT_EQ(o.uploaded, 2);
  EXPECT_EQ(o.kept, 0);
  EXPECT_FALSE(FileExists(Clip(0)));
  EXPECT_FALSE(FileExists(Clip(1)));
  EXPECT_FALSE(Recording(0));  // every recording of the session, not only the first
  EXPECT_FALSE(Recording(1));
}

TEST_F(CutVideoJob, MomentsOutsideEveryRecordingAreDroppedBeforeCounting) {
  AddSegment(0, 300, 297000);
  // This mark and the next one fall before the only recording, so only two of the four marks are
  // counted and cut.
  Mark(-7200000);  // left over from a session ended by logout
  Mark(-5000);
  Mark(100000);
  Mark(200000);
  CCutVideoJob::Outcome o = Run();
  EXPECT_EQ(o.planned, 2);
  ASSERT_FALSE(m_fake.messages.empty());
  EXPECT_EQ(m_fake.messages.front(), (Message{WM_CUT_BEGIN, 2, 0}));
  EXPECT_EQ(m_fake.cuts.size(), 2u);

  // Replayed through the main window's arithmetic, the bar ends full.
  CCutProgress bar;
  int shown = 0;
  for (const Message& m : m_fake.messages) {
    if (m.id == WM_CUT_BEGIN) bar.OnCutBegin(int(m.w));
    if (m.id == WM_CUT_CLIP_INDEX) bar.OnClipIndex(int(m.w), int(m.l));
    // The main window's own progress arithmetic must reach 100 from exactly these messages.
    if (m.id == WM_UPLOAD_PROGRESS) shown = bar.OnProgerssMsg(int(m.w));
  }
  EXPECT_EQ(shown, 100);
  EXPECT_EQ(m_fake.Last(), (Message{WM_CUT_FINISHED, 2, 0}));
}

TEST_F(CutVideoJob, NothingToCutTouchesNoFile) {
  AddSegment(0, 300, 297000);
  // No mark at all, then only marks before the recording.
  for (int round = 0; round < 2; ++round) {
    m_fake.messages.clear();
    CCutVideoJob::Outcome o = Run();
    EXPECT_EQ(m_fake.messages, (std::vector<Message>{{WM_CUT_BEGIN, 0, 0}})) << round;
    EXPECT_EQ(o.planned, 0);
    EXPECT_TRUE(m_fake.cuts.empty());
    EXPECT_TRUE(Recording(0));
    Mark(-60000);
  }
}

TEST_F(CutVideoJob, CancelDuringTheThirdOfFiveFinishesItAndKeepsTheRecording) {
  AddSegment(0, 900, 897000);
  // Five marks, at 103 s, 203 s and so on up to 503 s after launch, all in the one recording.
  for (int i = 1; i <= 5; ++i) Mark(3000 + i * 100000);
  m_fake.upload = [this](int n, const net::BlockProgress& notify, int64_t size) {
    // This is the third upload (index 2), so the job sees the cancel only after the fourth clip's
    // cut has started ahead.
    if (n == 2) *m_cancel = true;  // the user cancels while the third uploads
    notify(0, size, size);
    return 200;
  };
  CCutVideoJob::Outcome o = Run();
  EXPECT_EQ(m_fake.cuts.size(), 4u);  // the fourth was cut ahead while the third uploaded
  EXPECT_EQ(m_fake.uploadKeys.size(), 3u);
  EXPECT_EQ(m_fake.records.size(), 3u);
  EXPECT_EQ(m_fake.Last(), (Message{WM_CUT_FINISHED, 3, 0}));
  EXPECT_EQ(o.uploaded, 3);
  EXPECT_EQ(o.kept, 0);
  EXPECT_FALSE(FileExists(Clip(2)));
  EXPECT_FALSE(FileExists(Clip(3)));  // cut ahead, never handed over: not left behind
  EXPECT_FALSE(FileExists(Clip(4)));
  EXPECT_TRUE(Recording(0));  // marks four and five were never cut from it
}

TEST_F(CutVideoJob, WithAQueueAQuitAfterTheFirstOfThreeLosesNoneAndRegistersEachOnce) {
  AddSegment(0, 900, 897000);
  for (int i = 1; i <= 3; ++i) Mark(3000 + i * 100000);
  // The journal is deleted first so that a leftover from an earlier run cannot add entries.
  const std::wstring journal = m_folder + PathSeparator() + L"upload-queue.journal";
  RemoveFile(journal);
  CUploadQueue queue(journal);
  m_fake.upload = [this](int n, const net::BlockProgress& notify, int64_t size) {
    // With a queue, a quit during the first upload must leave the other two marks journaled as
    // kPlanned rather than lose them.
    if (n == 0) *m_cancel = true;  // the program quits while the first uploads
    notify(0, size, size);
    return 200;
  };
  CCutVideoJob job(m_data, m_fake, m_fake, m_cancel, &queue);
  CCutVideoJob::Outcome o = job.Run();
  EXPECT_EQ(1, o.uploaded);
  EXPECT_TRUE(Recording(0));  // the other two marks still need it
  {
    CUploadQueue left(journal);
    ASSERT_TRUE(left.Load());
    ASSERT_EQ(2u, left.All().size());
    for (const QueuedClip& clip : left.All()) EXPECT_EQ(EQueuedState::kPlanned, clip.state) << clip.key;
  }

  // The next start: a pass cuts and sends what was left, and nothing twice.
  CUploadQueue reopened(journal);
  ASSERT_TRUE(reopened.Load());
  const size_t cutsBefore = m_fake.cuts.size();
  // The next start's pass must cut and register exactly the two clips that were left, with no new
  // recording probe needed to find them.
  QueuePassOutcome pass = cliptest::Pass(reopened, m_fake, L"100001");
  EXPECT_EQ(2, pass.registered);
  EXPECT_EQ(cutsBefore + 2, m_fake.cuts.size());
  ASSERT_EQ(3u, m_fake.uploadKeys.size());
  std::set<std::string> keys(m_fake.uploadKeys.begin(), m_fake.uploadKeys.end());
  // Three distinct keys among three uploads means no clip was sent twice across the session and
  // the pass.
  EXPECT_EQ(3u, keys.size());
  EXPECT_EQ(3u, m_fake.records.size());
  EXPECT_TRUE(reopened.All().empty());
  for (size_t i = 0; i < 3; ++i) EXPECT_FALSE(FileExists(Clip(i))) << i;
  // A second pass finds nothing left to try.
  EXPECT_EQ(0, cliptest::Pass(reopened, m_fake, L"100001").tried);
  RemoveFile(journal);
}

TEST_F(CutVideoJob, TheNextClipIsCutWhileTheCurrentOneUploads) {
  AddSegment(0, 300, 297000);
  Mark(100000);
  Mark(200000);
  Mark(250000);
  std::vector<size_t> cutsSeen;
  m_fake.upload = [&](int n, const net::BlockProgress& notify, int64_t size) {
    // Each upload waits until the next clip's cut has begun beside it.
    if (n < 2) {
      // Upload n waits until cut n+2 has begun, which is the next clip's cut. A job that cut only
      // after each upload finished would time out here.
      EXPECT_TRUE(m_fake.WaitCuts(static_cast<size_t>(n) + 2));
    }
    {
      std::lock_guard<std::mutex> hold(m_fake.lock);
      cutsSeen.push_back(m_fake.cuts.size());
    }
    notify(0, size, size);
    return 200;
  };
  Run();
  // The first two uploads see the next cut already started; the third has no next clip, so the
  // count stays at 3.
  EXPECT_EQ(cutsSeen, (std::vector<size_t>{2, 3, 3}));
  EXPECT_EQ(m_fake.Last(), (Message{WM_CUT_FINISHED, 3, 0}));
}

TEST_F(CutVideoJob, StorageFaultKeepsThatClipAndRegistersOnlyTheOthers) {
  AddSegment(0, 300, 297000);
  Mark(100000);
  Mark(200000);
  m_fake.upload = [](int n, const net::BlockProgress& notify, int64_t size) {
    notify(0, size, size / 2);
    // The second upload fails with 500 after half its bytes have been reported. That clip is kept
    // on disk and never registered.
    if (n == 1) return 500;
    notify(0, size, size);
    return 200;
  };
  CCutVideoJob::Outcome o = Run();
  EXPECT_EQ(m_fake.uploadKeys.size(), 2u);
  ASSERT_EQ(m_fake.records.size(), 1u);
  EXPECT_NE(m_fake.records[0].find(WideToUtf8(ClipFileName(L"100001", m_data.momentsMs[0]))), std::string::npos);
  EXPECT_EQ(m_fake.Last(), (Message{WM_CUT_FINISHED, 1, 1}));
  EXPECT_EQ(o.kept, 1);
  EXPECT_FALSE(FileExists(Clip(0)));
  EXPECT_TRUE(FileExists(Clip(1)));
  EXPECT_EQ(m_fake.events, 2);  // reported after failure too
  // The failed key, 1700000200, is the mark taken 200000 ms after launch.
  EXPECT_NE(m_fake.out.find("upload file video-cloud:100001_1700000200.mp4 error.\n"), std::string::npos);
  // The kept clip holds the moment, so the recording is not needed any more.
  EXPECT_FALSE(Recording(0));
}

TEST_F(CutVideoJob, RefusedRegistrationKeepsTheClipOnDisk) {
  AddSegment(0, 300, 297000);
  Mark(100000);
  // The upload succeeds but the registration is refused, so the clip counts as kept and stays on
  // disk for a later try.
  m_fake.registration = [](int) { return 401; };
  CCutVideoJob::Outcome o = Run();
  EXPECT_EQ(m_fake.records.size(), 1u);
  EXPECT_EQ(m_fake.Last(), (Message{WM_CUT_FINISHED, 0, 1}));
  EXPECT_EQ(o.kept, 1);
  EXPECT_TRUE(FileExists(Clip(0)));
  EXPECT_NE(m_fake.out.find("success.\n\n"), std::string::npos);
  // The output ends with the refused registration's status code.
  EXPECT_EQ(m_fake.out.substr(m_fake.out.size() - 3), "401");
}

TEST_F(CutVideoJob, ACutWithoutAFileIsNotUploadedAndItsRecordingStays) {
  AddSegment(0, 300, 297000);
  AddSegment(300000, 300, 297000);
  Mark(200000);
  Mark(500000);
  // ffmpeg fails on the first recording every time
  const std::string first = WideToUtf8(RecordingPath(m_folder, m_data.segments[0]));
  // Every cut taken from the first recording exits with an error, matched by the recording's path
  // in the command.
  m_fake.cutEnds = [first](int, const std::string& command) {
    return command.find(first) != std::string::npos ? FakeSeams::kCutExitError : FakeSeams::kCutGood;
  };
  CCutVideoJob::Outcome o = Run();
  // Three tries on the first mark and one good cut on the second make four cuts.
  EXPECT_EQ(m_fake.cuts.size(), 4u);  // tried three times
  EXPECT_FALSE(FileExists(Clip(0)));  // what it wrote is no clip
  EXPECT_EQ(m_fake.uploadKeys, (std::vector<std::string>{WideToUtf8(ClipFileName(L"100001", m_data.momentsMs[1]))}));
  EXPECT_EQ(m_fake.events, 1);  // the broken cut never reached the upload
  EXPECT_EQ(m_fake.Last(), (Message{WM_CUT_FINISHED, 1, 0}));
  // Only the recording whose mark produced no clip is reported as kept; the other one is deleted.
  EXPECT_EQ(o.recordingsKept, (std::vector<std::wstring>{RecordingPath(m_folder, m_data.segments[0])}));
  EXPECT_TRUE(Recording(0));
  EXPECT_FALSE(Recording(1));
}

TEST_F(CutVideoJob, AnUnreadableRecordingFailsItsMarksAndIsNeverDeleted) {
  AddSegment(0, 300, 297000);
  // The second recording has no probed duration but does exist on disk, so its mark is still
  // counted and tried.
  AddSegment(300000, 300, 0);  // ffmpeg cannot read it
  WriteWholeFile(RecordingPath(m_folder, m_data.segments[1]), "not a video");
  Mark(100000);
  Mark(450000);
  const std::string second = WideToUtf8(RecordingPath(m_folder, m_data.segments[1]));
  m_fake.cutEnds = [second](int, const std::string& command) {
    return command.find(second) != std::string::npos ? FakeSeams::kCutExitError : FakeSeams::kCutGood;
  };
  CCutVideoJob::Outcome o = Run();
  // cuts[0] is the first mark's good cut and cuts[1] to cuts[3] are the three tries on the
  // unreadable recording.
  ASSERT_EQ(m_fake.cuts.size(), 4u);
  EXPECT_NE(m_fake.cuts[1].find(WideToUtf8(RecordingPath(m_folder, m_data.segments[1]))), std::string::npos);
  EXPECT_EQ(m_fake.messages.front(), (Message{WM_CUT_BEGIN, 2, 0}));
  // The final prompt can say that one mark gave nothing.
  EXPECT_EQ(m_fake.Last(), (Message{WM_CUT_FINISHED, 1, 0}));
  EXPECT_FALSE(Recording(0));
  EXPECT_TRUE(Recording(1));
  EXPECT_EQ(o.recordingsKept.size(), 1u);
}

TEST_F(CutVideoJob, WithoutFfmpegEveryMarkFailsVisiblyAndNothingIsDeleted) {
  AddSegment(0, 300, 0);
  AddSegment(300000, 300, 0);
  WriteWholeFile(RecordingPath(m_folder, m_data.segments[0]), "recording");
  WriteWholeFile(RecordingPath(m_folder, m_data.segments[1]), "recording");
  Mark(-60000);  // left over from an earlier session: dropped
  Mark(100000);
  Mark(450000);
  // Every cut fails, so both counted marks end without a clip and neither recording is deleted.
  m_fake.cutEnds = [](int, const std::string&) { return FakeSeams::kCutExitError; };
  Run();
  EXPECT_EQ(m_fake.messages.front(), (Message{WM_CUT_BEGIN, 2, 0}));
  EXPECT_EQ(m_fake.Last(), (Message{WM_CUT_FINISHED, 0, 0}));
  EXPECT_TRUE(m_fake.uploadKeys.empty());
  EXPECT_TRUE(Recording(0));
  EXPECT_TRUE(Recording(1));
}

TEST_F(CutVideoJob, EachUploadStartsWithAnEmptyProgressTable) {
  AddSegment(0, 300, 297000);
  Mark(100000);
  Mark(200000);
  m_fake.upload = [](int n, const net::BlockProgress& notify, int64_t size) {
    if (n == 0) {
      notify(0, size, size / 2);
      // Block 1 adds a quarter on top of block 0's half, which shows as 75. The upload then fails
      // with -7.
      notify(1, size, size / 4);  // then the connection broke
      return -7;
    }
    // The second upload begins again from its own 25 rather than adding to the 75 left from the
    // failed one.
    notify(0, size, size / 4);
    notify(0, size, size);
    return 200;
  };
  Run();
  EXPECT_EQ(m_fake.Progress(), (std::vector<uintptr_t>{50, 75, 25, 100}));
  EXPECT_EQ(m_fake.Last(), (Message{WM_CUT_FINISHED, 1, 1}));
}

TEST_F(CutVideoJob, MarksWithinOneSecondAreOneClip) {
  AddSegment(0, 300, 297000);
  // Marks 0.8 s apart become one clip. The later mark lies 97.9 s into the recording (100900 minus
  // the 3 s delay), so its minute starts at 37.9 s.
  Mark(100100);
  Mark(100900);
  CCutVideoJob::Outcome o = Run();
  EXPECT_EQ(1, o.planned);
  ASSERT_EQ(m_fake.cuts.size(), 1u);
  // The later mark's minute: it reaches furthest.
  EXPECT_NE(m_fake.cuts[0].find("-ss 37.900 "), std::string::npos) << m_fake.cuts[0];
  EXPECT_EQ(m_fake.uploadKeys.size(), 1u);
  EXPECT_EQ(m_fake.records.size(), 1u);
  EXPECT_EQ(m_fake.Last(), (Message{WM_CUT_FINISHED, 1, 0}));
  EXPECT_FALSE(Recording(0));
}

TEST_F(CutVideoJob, ABrokenCutIsCutAgainAndNeverUploaded) {
  const struct {
    const char* name;
    FakeSeams::CutEnd end;
  } ends[] = {{"ffmpeg ends with an error", FakeSeams::kCutExitError},
              {"the clip is shorter than planned", FakeSeams::kCutShort},
              {"its last frame does not decode", FakeSeams::kCutUndecodable}};
  for (const auto& e : ends) {
    SCOPED_TRACE(e.name);
    for (bool healsOnRetry : {true, false}) {
      SCOPED_TRACE(healsOnRetry ? "then succeeds" : "every time");
      // Segments and marks are reset for each case. AddSegment writes the recording again, since
      // an earlier case may have deleted it.
      m_data.segments.clear();
      m_data.momentsMs.clear();
      AddSegment(0, 300, 297000);
      Mark(100000);
      // A fresh fake for each case keeps the counts of cuts, sleeps and uploads separate. Copying
      // durations lets it probe the recording.
      FakeSeams fake;
      fake.durations = m_fake.durations;
      const FakeSeams::CutEnd end = e.end;
      fake.cutEnds = [end, healsOnRetry](int n, const std::string&) {
        // The first cut always ends the chosen broken way. A healing case then succeeds on the
        // second try; the other breaks on all three tries.
        return n == 0 || !healsOnRetry ? end : FakeSeams::kCutGood;
      };
      CCutVideoJob job(m_data, fake, fake, m_cancel);
      CCutVideoJob::Outcome o = job.Run();
      if (healsOnRetry) {
        EXPECT_EQ(fake.cuts.size(), 2u);
        EXPECT_EQ(fake.sleeps, (std::vector<uint32_t>{1000}));
        EXPECT_EQ(fake.uploadKeys.size(), 1u);
        EXPECT_EQ(fake.records.size(), 1u);
        EXPECT_EQ(o.uploaded, 1);
        EXPECT_FALSE(Recording(0));
      } else {
        EXPECT_EQ(fake.cuts.size(), 3u);
        EXPECT_EQ(fake.sleeps, (std::vector<uint32_t>{1000, 2000}));
        EXPECT_TRUE(fake.uploadKeys.empty());
        EXPECT_TRUE(fake.records.empty());
        EXPECT_EQ(fake.Last(), (Message{WM_CUT_FINISHED, 0, 0}));
        EXPECT_FALSE(FileExists(Clip(0)));
        EXPECT_TRUE(Recording(0));
      }
    }
  }
}

TEST_F(CutVideoJob, AClipShorterThanPlannedCountsWhenItReachesTheRecordingsEnd) {
  // The window from 60 s to 120 s runs past the 118 s recording, so a clip that stops near the
  // recording's end can still be accepted.
  CutPlan plan;
  plan.startMs = 60000;
  plan.lengthMs = 60000;
  plan.recordingMs = 118000;  // the keyframe grid ends the copy a little early
  EXPECT_TRUE(ClipLengthAcceptable(plan, 59600));
  EXPECT_TRUE(ClipLengthAcceptable(plan, 60400));
  EXPECT_TRUE(ClipLengthAcceptable(plan, 61400));   // began at the keyframe before the window
  EXPECT_FALSE(ClipLengthAcceptable(plan, 61600));
  EXPECT_TRUE(ClipLengthAcceptable(plan, 57600));   // reaches 117.6 s of 118 s
  EXPECT_FALSE(ClipLengthAcceptable(plan, 57000));  // stops 1 s before the end
  EXPECT_FALSE(ClipLengthAcceptable(plan, 0));
  plan.recordingMs = 0;  // unknown length: only the planned one counts
  EXPECT_FALSE(ClipLengthAcceptable(plan, 57600));
  // The count is read from the last "frame=" in ffmpeg's \r-separated progress text. Text with no
  // frame line gives 0.
  EXPECT_EQ(7, DecodedFrameCount(L"frame=    1 fps=0.0\rframe=    7 fps=0.0 q=-0.0 Lsize=N/A"));
  EXPECT_EQ(0, DecodedFrameCount(L"moov atom not found"));
}

TEST_F(CutVideoJob, WithAQueueAFailedCutIsCutAgainLaterAndItsRecordingGoesOnlyThen) {
  AddSegment(0, 300, 297000);
  Mark(100000);
  Mark(200000);
  const std::wstring journal = m_folder + PathSeparator() + L"upload-queue.journal";
  RemoveFile(journal);
  CUploadQueue queue(journal);
  // ffmpeg is killed in every cut of the second mark during the session's run.
  bool killing = true;
  const std::string second = WideToUtf8(Clip(1));
  m_fake.cutEnds = [&](int, const std::string& command) {
    return killing && command.find(second) != std::string::npos ? FakeSeams::kCutExitError : FakeSeams::kCutGood;
  };
  CCutVideoJob job(m_data, m_fake, m_fake, m_cancel, &queue);
  CCutVideoJob::Outcome o = job.Run();
  EXPECT_EQ(1, o.uploaded);
  // The recording stays because the second mark has no clip yet.
  EXPECT_TRUE(Recording(0));
  QueuedClip left;
  ASSERT_TRUE(queue.Find(WideToUtf8(ClipFileName(L"100001", m_data.momentsMs[1])), left));
  EXPECT_EQ(EQueuedState::kPlanned, left.state);
  EXPECT_EQ(kCutFailed, left.lastCode);
  EXPECT_GT(left.nextAttemptMs, m_fake.NowMs());

  killing = false;
  // The failed clip's nextAttemptMs is still ahead of the fake clock, so the pass tries nothing.
  EXPECT_EQ(0, cliptest::Pass(queue, m_fake, L"100001").tried);  // not before its back-off
  // Moving the fake clock forward by the first retry delay makes the clip due, so the next pass
  // cuts, uploads and registers it.
  m_fake.laterMs = RetryDelayMs(1);
  QueuePassOutcome pass = cliptest::Pass(queue, m_fake, L"100001");
  EXPECT_EQ(1, pass.registered);
  EXPECT_EQ(2u, m_fake.records.size());
  EXPECT_TRUE(queue.All().empty());
  EXPECT_FALSE(FileExists(Clip(1)));
  EXPECT_FALSE(Recording(0));  // every mark in it now has its clip registered
  RemoveFile(journal);
}

}  // namespace
}  // namespace vorlix
