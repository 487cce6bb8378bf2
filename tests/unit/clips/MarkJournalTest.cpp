// Marks written to the journal as they are made: what the queue keeps of them, and what the next start
// makes of the marks of a session whose program was killed while it recorded.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "base/FileSystem.h"
#include "base/TextConv.h"
#include "config/Settings.h"
#include "recording/CCutVideoJob.h"
#include "recording/ClipPlanner.h"
#include "recording/UploadQueue.h"
#include "recording/clips/ClipPipeline.h"

namespace vorlix {
namespace {

constexpr int64_t kLaunchA = 1700000000000;  // the killed session's first run
constexpr int64_t kLaunchB = 1700000600000;  // its second run, after a restart
constexpr int64_t kNow = 1700001000000;      // the next start

RecordSegment RunOf(int64_t launchMs) {
  RecordSegment s;
  s.nStartTime = static_cast<int32_t>(launchMs / 1000);
  s.startMs = launchMs;
  s.name = L"100001_original_" + std::to_wstring(launchMs / 1000);
  return s;
}

// ffmpeg, the storage and the service as far as the pipeline sees them. A cut writes its clip and
// records its window; the clip then probes as exactly the length cut.
class CFakeTools : public ICutVideoSeams, public CNoClipEvents {
 public:
  struct Cut {
    std::wstring source;
    std::string from, length;
  };
  std::map<std::wstring, int64_t> recordingMs, endMs;
  std::set<std::wstring> failCutsOf;  // recordings whose cuts fail (ffmpeg's exit code 1)
  std::vector<Cut> cuts;
  std::map<std::string, int> registered;  // key -> registrations
  std::map<std::wstring, int64_t> clipMs;
  int64_t now = kNow;

  int64_t ProbeDurationMs(const std::wstring& path) override {
    if (recordingMs.count(path)) return FileExists(path) ? recordingMs[path] : 0;
    return clipMs.count(path) && FileExists(path) ? clipMs[path] : 0;
  }
  int64_t RecordingEndMs(const std::wstring& path) override { return endMs[path]; }
  int RunCut(const std::wstring& command) override {
    // ffmpeg -ss <s> -i "<recording>" -t <s> -c:v copy -c:a copy "<clip>" -y
    const std::string text = WideToUtf8(command);
    auto word = [&](const std::string& after) {
      const size_t at = text.find(after) + after.size();
      return text.substr(at, text.find(' ', at) - at);
    };
    const size_t in = text.find("-i \"") + 4, inEnd = text.find('"', in);
    const size_t outEnd = text.rfind('"'), out = text.rfind('"', outEnd - 1) + 1;
    Cut cut{Utf8ToWide(text.substr(in, inEnd - in)), word("-ss "), word("-t ")};
    cuts.push_back(cut);
    if (failCutsOf.count(cut.source)) return 1;
    const std::wstring clip = Utf8ToWide(text.substr(out, outEnd - out));
    WriteWholeFile(clip, std::string(1000, 'c'));
    clipMs[clip] = static_cast<int64_t>(std::stod(cut.length) * 1000 + 0.5);
    return 0;
  }
  bool LastFrameDecodes(const std::wstring& clip) override { return FileExists(clip); }
  void Sleep(uint32_t) override {}
  int Upload(const std::string&, const std::wstring& file, const net::BlockProgress&, net::PutResult&) override {
    return FileExists(file) ? 200 : net::kCloudLocalFileError;
  }
  int RegisterCloudVideo(const std::string& json) override {
    const size_t at = json.find("100001_");
    ++registered[json.substr(at, json.find(".mp4", at) + 4 - at)];
    return 200;
  }
  int64_t NowMs() override { return now; }
  void ReportUploadEvent() override {}
  std::string CdnBaseUrl() override { return "http://cdn.test/"; }
  void PrintOut(const std::string&) override {}
};

class MarkJournal : public ::testing::Test {
 protected:
  void SetUp() override {
    m_folder = GetAppDirectory() + L"mark_journal_" +
               Utf8ToWide(::testing::UnitTest::GetInstance()->current_test_info()->name());
    CreateDirectories(m_folder);
    m_journal = m_folder + PathSeparator() + L"upload-queue.journal";
    RemoveFile(m_journal);
  }
  std::wstring Recording(const RecordSegment& run) { return RecordingPath(m_folder, run); }
  std::string Key(int64_t momentMs) { return WideToUtf8(ClipFileName(L"100001", momentMs)); }
  std::wstring m_folder, m_journal;
};

TEST_F(MarkJournal, WhatTheQueueKeepsOfAMark) {
  CFakeTools tools;
  CUploadQueue queue(m_journal);
  CClipPipeline pipeline(queue, tools, tools);
  const RecordSegment a = RunOf(kLaunchA), b = RunOf(kLaunchB);
  const int64_t first = kLaunchA + 30100, sameSecond = kLaunchA + 30900, other = kLaunchB + 5000;
  pipeline.OnMark(m_folder, L"100001", a, first);
  pipeline.OnMark(m_folder, L"100001", a, sameSecond);
  pipeline.OnMark(m_folder, L"100001", b, other);

  struct Expect {
    const char* what;
    std::string key;
    int64_t moment;
    std::wstring source;
  } expected[] = {
      {"marks within one second are one: the later one, whose minute reaches furthest", Key(first), sameSecond,
       Recording(a)},
      {"each mark names the run that recorded it", Key(other), other, Recording(b)},
  };
  // Read back as the next start reads it.
  CUploadQueue reread(m_journal);
  ASSERT_TRUE(reread.Load());
  ASSERT_EQ(reread.All().size(), 2u);
  EXPECT_EQ(reread.SetAsideCount(), 0);
  for (const Expect& e : expected) {
    QueuedClip clip;
    ASSERT_TRUE(reread.Find(e.key, clip)) << e.what;
    EXPECT_EQ(clip.state, EQueuedState::kMarked) << e.what;
    EXPECT_EQ(clip.momentMs, e.moment) << e.what;
    EXPECT_EQ(clip.source, e.source) << e.what;
    EXPECT_EQ(clip.localFile, ClipPath(m_folder, Utf8ToWide(e.key))) << e.what;
    EXPECT_EQ(clip.segmentStart, static_cast<int32_t>(e.source == Recording(a) ? kLaunchA / 1000 : kLaunchB / 1000));
    EXPECT_TRUE(reread.NeedsRecording(e.source)) << e.what;
  }

  // The session stopped with clips: its worker plans the mark, with the window it knows from the stop.
  QueuedClip planned;
  ASSERT_TRUE(queue.Find(Key(other), planned));
  planned.cutStartMs = 0;
  planned.cutLengthMs = 5000;
  ASSERT_TRUE(queue.Plan(planned));
  ASSERT_TRUE(queue.Find(Key(other), planned));
  EXPECT_EQ(planned.state, EQueuedState::kPlanned);
  EXPECT_EQ(planned.cutLengthMs, 5000);
  // A mark never takes back a clip that went further.
  pipeline.OnMark(m_folder, L"100001", b, other + 100);
  ASSERT_TRUE(queue.Find(Key(other), planned));
  EXPECT_EQ(planned.state, EQueuedState::kPlanned);
  EXPECT_EQ(planned.momentMs, other);

  // A session given up (a logout) drops its marks, nothing else.
  pipeline.OnMarksAbandoned(m_folder, std::vector<RecordSegment>{a, b});
  ASSERT_EQ(queue.All().size(), 1u);
  EXPECT_EQ(queue.All()[0].key, Key(other));
  EXPECT_FALSE(queue.NeedsRecording(Recording(a)));
}

TEST_F(MarkJournal, AMarkWithoutItsRecordingIsSetAside) {
  const RecordSegment a = RunOf(kLaunchA);
  QueuedClip mark;
  mark.key = Key(kLaunchA + 9000);
  mark.localFile = ClipPath(m_folder, Utf8ToWide(mark.key));
  mark.momentMs = kLaunchA + 9000;
  mark.folder = m_folder;
  mark.account = L"100001";
  mark.state = EQueuedState::kMarked;
  struct Case {
    const char* what;
    std::wstring source;
    size_t accepted;
  } cases[] = {
      {"its recording in its folder", Recording(a), 1},
      {"no recording", L"", 0},
      {"a recording elsewhere", L"/tmp/100001_original_1700000000.mp4", 0},
  };
  for (const Case& c : cases) {
    mark.source = c.source;
    std::vector<std::string> aside;
    EXPECT_EQ(ParseJournal(SerializeJournal({mark}), &aside).size(), c.accepted) << c.what;
    EXPECT_EQ(aside.size(), 1 - c.accepted) << c.what;
  }
}

TEST_F(MarkJournal, AKilledSessionsMarksAreCutFromItsRecordingsAndEachGoesWhenAllItsMarksAreDone) {
  const RecordSegment a = RunOf(kLaunchA), b = RunOf(kLaunchB);
  CFakeTools tools;
  // What the kill left: the first run complete (300 s, last written 2 s after its last frame was taken),
  // the second cut short after 50 s.
  for (const RecordSegment& run : std::vector<RecordSegment>{a, b}) WriteWholeFile(Recording(run), std::string(5000, 'r'));
  tools.recordingMs[Recording(a)] = 300000;
  tools.endMs[Recording(a)] = kLaunchA + 302000;
  tools.recordingMs[Recording(b)] = 50000;
  tools.endMs[Recording(b)] = kLaunchB + 51000;
  const int64_t m1 = kLaunchA + 100500, m2 = kLaunchA + 250250, m3 = kLaunchB + 40000;
  {
    CUploadQueue killed(m_journal);
    CClipPipeline pipeline(killed, tools, tools);
    pipeline.SetRecording(true);
    for (const auto& [run, moment] : std::vector<std::pair<RecordSegment, int64_t>>{{a, m1}, {a, m2}, {b, m3}})
      pipeline.OnMark(m_folder, L"100001", run, moment);
    EXPECT_EQ(pipeline.ResumePass(L"100001").tried, 0) << "nothing is cut from a recording still written";
  }

  // The next start; the second run's cuts fail at first.
  CUploadQueue queue(m_journal);
  ASSERT_TRUE(queue.Load());
  CClipPipeline pipeline(queue, tools, tools);
  tools.failCutsOf.insert(Recording(b));
  QueuePassOutcome pass = pipeline.ResumePass(L"100001");
  EXPECT_EQ(pass.registered, 2);
  EXPECT_EQ(pass.waiting, 1);
  EXPECT_FALSE(FileExists(Recording(a))) << "every mark in it has its clip";
  EXPECT_TRUE(FileExists(Recording(b))) << "its mark has no clip yet";

  tools.failCutsOf.clear();
  tools.now += 3600000;
  pass = pipeline.ResumePass(L"100001");
  EXPECT_EQ(pass.registered, 1);
  EXPECT_EQ(pass.waiting, 0);
  EXPECT_FALSE(FileExists(Recording(b)));
  EXPECT_TRUE(queue.All().empty());

  // Each mark's minute, counted back from where its recording ends, registered once.
  struct Expect {
    int64_t moment;
    std::wstring source;
    CutWindow window;
  } expected[] = {
      {m1, Recording(a), {40500 - 2000 + 0, 60000}},
      {m2, Recording(a), {190250 - 2000, 60000}},
      {m3, Recording(b), {0, 39000}},
  };
  for (const Expect& e : expected) {
    EXPECT_EQ(tools.registered[Key(e.moment)], 1) << Key(e.moment);
    bool cut = false;
    for (const CFakeTools::Cut& c : tools.cuts)
      cut |= c.source == e.source && c.from == FormatSeconds(e.window.startMs) &&
             c.length == FormatSeconds(e.window.lengthMs);
    EXPECT_TRUE(cut) << Key(e.moment) << " from " << FormatSeconds(e.window.startMs);
    EXPECT_FALSE(FileExists(ClipPath(m_folder, Utf8ToWide(Key(e.moment)))));
  }
  EXPECT_EQ(tools.registered.size(), 3u);
}

TEST_F(MarkJournal, AMarkBeforeAnythingRecordedGivesNoClip) {
  const RecordSegment a = RunOf(kLaunchA);
  CFakeTools tools;
  WriteWholeFile(Recording(a), std::string(5000, 'r'));
  // The recorder's file holds 2 s and was last written 11.5 s after the mark: the mark lies before its
  // first frame.
  tools.recordingMs[Recording(a)] = 2000;
  tools.endMs[Recording(a)] = kLaunchA + 12000;
  CUploadQueue queue(m_journal);
  CClipPipeline pipeline(queue, tools, tools);
  pipeline.OnMark(m_folder, L"100001", a, kLaunchA + 500);
  const QueuePassOutcome pass = pipeline.ResumePass(L"100001");
  EXPECT_EQ(pass.registered, 0);
  EXPECT_TRUE(queue.All().empty());
  EXPECT_TRUE(tools.cuts.empty());
  EXPECT_TRUE(FileExists(Recording(a))) << "kept, as a session's without a mark";
}

}  // namespace
}  // namespace vorlix
