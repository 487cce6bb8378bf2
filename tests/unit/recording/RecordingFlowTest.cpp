/*
 * Drives CRecordingFlow through start, hourly restart, stop and moment marks against a platform
 * that logs each call as one text line and a clock that moves only when told. The platform moves
 * the clock by fixed amounts for a cue and for stopping a running recorder, so every expected
 * stamp can be computed from kT0. Each test then compares the logged steps, the segments the
 * session holds or hands over in SessionData, and the lines sent to a mark journal.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "base/FileSystem.h"
#include "base/TextConv.h"
#include "config/Settings.h"
#include "recording/RecorderCommandLine.h"
#include "recording/RecordingFlow.h"
#include "shell/Log.h"
#include "unit/recording/FakeClock.h"

namespace vorlix {
namespace {

using test::CFakeClock;

constexpr int64_t kT0 = 1700000000000;  // 2023-11-14 22:13:20 UTC
// Each PlayCue advances the clock this much, so a launch after the start cue happens at kT0 + 800.
constexpr int64_t kCueMs = 800;
constexpr int64_t kCloseMs = 1000;  // an obeying recorder ends within the first round

// Records every platform step as one line and lets time pass as the real steps would.
class CFakePlatform : public IRecordingPlatform {
 public:
  explicit CFakePlatform(CFakeClock& clock) : m_clock(clock) {}
  std::wstring UserId() override { return userId; }
  std::wstring VideoFolder() override { return L"C:\\Videos"; }
  std::wstring RecorderPath() override { return L"C:\\Vorlix\\obs/bin/32bit/obs32.exe"; }
  RecorderProblem CheckRecorder() override { return check; }
  void PrepareProfile() override { steps.push_back("profile"); }
  void FillGameTitle() override { steps.push_back("game title"); }
  // A launch counts as running only when `launch` is None; endedAtMs is cleared either way, so a
  // death set for the previous run does not stamp the new one.
  RecorderProblem LaunchRecorder(const std::wstring& parameters, const std::wstring&) override {
    steps.push_back("launch " + WideToUtf8(parameters));
    if (launch == RecorderProblem::None) running = true;
    endedAtMs = 0;
    return launch;
  }
  // The close time is charged only while a recorder runs, so the stop inside the first StartRecord
  // adds nothing and each restart's stop adds 1000 ms.
  void StopRecorder() override {
    steps.push_back("stop recorder");
    if (running) m_clock.Advance(kCloseMs);
    running = false;
  }
  // Zero means the recorder is still alive; any other value is the millisecond it died, which the
  // flow uses as that run's stop stamp.
  int64_t RecorderEndedAtMs() override { return endedAtMs; }
  void PlayCue(RecordCue cue) override {
    steps.push_back("cue " + WideToUtf8(CueFile(cue)));
    m_clock.Advance(kCueMs);
  }
  void SetRestartTimer(uint32_t periodMs) override {
    steps.push_back("set timer " + std::to_string(periodMs));
    timerMs = periodMs;
  }
  void KillRestartTimer() override {
    steps.push_back("kill timer");
    timerMs = 0;
  }
  void Report(const char* eventName) override { steps.push_back(std::string("report ") + eventName); }

  // Hands back the steps logged since the previous Take and empties the list, so each check sees
  // only the steps of the action before it.
  std::vector<std::string> Take() { return std::exchange(steps, {}); }

  std::wstring userId = L"12345";
  RecorderProblem check = RecorderProblem::None;
  RecorderProblem launch = RecorderProblem::None;
  bool running = false;
  int64_t endedAtMs = 0;  // set by a test: the recorder died at that moment
  uint32_t timerMs = 0;
  std::vector<std::string> steps;

 private:
  CFakeClock& m_clock;
};

// The name carries the launch second, truncated: kT0 + 800 gives 1700000000.
std::string Launch(int64_t ms) {
  return "launch --startrecording --start_no_show --file_save \"C:\\Videos\" --file_name 12345_original_" +
         std::to_string(ms / 1000);
}

// One flow over a clock starting at kT0, restarting every 3600000 ms.
class RecordingFlowTest : public ::testing::Test {
 protected:
  CFakeClock m_clock{kT0};
  CFakePlatform m_platform{m_clock};
  CRecordingFlow m_flow{m_platform, m_clock, 3600000};

  // What the timer does when it fires: the hour since the last launch has passed.
  void HourlyRestart() {
    // The restart is timed from the last launch, the start of the newest segment, not from the
    // previous restart.
    m_clock.Set(m_flow.Session().Segments().back().startMs + 3600000);
    EXPECT_TRUE(m_flow.RestartObs());
  }
};

TEST_F(RecordingFlowTest, StartPlaysTheCueLaunchesArmsTheHourAndReports) {
  std::wstring message = L"untouched";
  ASSERT_TRUE(m_flow.StartRecord(&message));
  EXPECT_EQ(message, L"untouched");
  // The cue plays before the launch, so the launch stamp is kT0 + 800; the stop of a leftover
  // recorder comes before the profile and costs nothing here because none runs.
  EXPECT_EQ(m_platform.Take(), (std::vector<std::string>{"kill timer", "cue audio/record_start.wav", "stop recorder",
                                                         "profile", "game title", Launch(kT0 + kCueMs),
                                                         "set timer 3600000", "report startRec"}));
  ASSERT_EQ(m_flow.Session().Segments().size(), 1u);
  EXPECT_EQ(m_flow.Session().StartCount(), 1);
  EXPECT_EQ(m_flow.Session().Segments()[0].name, L"12345_original_1700000000");
  // Seconds, truncated from the launch millisecond kT0 + 800.
  EXPECT_EQ(m_flow.Session().RecordStartTime(), 1700000000);
}

TEST_F(RecordingFlowTest, TwoAndAHalfHoursMakeThreeSegmentsStampedAtEachRestartWithoutSound) {
  m_platform.userId = L"12345";
  ASSERT_TRUE(m_flow.StartRecord(nullptr));
  const int64_t launch0 = kT0 + kCueMs;
  m_platform.Take();

  HourlyRestart();
  // The first restart fires an hour after launch0.
  const int64_t restart1 = launch0 + 3600000;
  HourlyRestart();
  // Stopping the first run takes 1000 ms, so the second launch is at restart1 + 1000 and the next
  // hour counts from there.
  const int64_t restart2 = restart1 + kCloseMs + 3600000;
  const std::vector<std::string> restartSteps = m_platform.Take();
  for (const std::string& s : restartSteps) EXPECT_EQ(s.find("cue"), std::string::npos) << "no sound: " << s;
  EXPECT_EQ(restartSteps, (std::vector<std::string>{"stop recorder", "profile", "game title",
                                                   Launch(restart1 + kCloseMs), "stop recorder", "profile",
                                                   "game title", Launch(restart2 + kCloseMs)}));

  // The stop cue then adds 800, so the last segment ends at kT0 + 9000800.
  m_clock.Set(kT0 + 9000000);  // 2 h 30 min after the start
  SessionData handed;
  m_flow.StopRecord(true, &handed);
  const int64_t stop = kT0 + 9000000 + kCueMs;
  EXPECT_EQ(m_platform.Take(), (std::vector<std::string>{"kill timer", "cue audio/record_stop.wav", "stop recorder"}));

  ASSERT_EQ(handed.segments.size(), 3u);
  const int64_t starts[] = {launch0, restart1 + kCloseMs, restart2 + kCloseMs};
  // A segment ends when its recorder is asked to stop and the next begins after the close, so the
  // segments of one session leave a kCloseMs gap between them.
  const int64_t stops[] = {restart1, restart2, stop};
  for (size_t i = 0; i < 3; ++i) {
    const RecordSegment& s = handed.segments[i];
    EXPECT_EQ(s.startMs, starts[i]) << i;
    EXPECT_EQ(s.stopMs, stops[i]) << i;
    EXPECT_EQ(s.nStartTime, static_cast<int32_t>(starts[i] / 1000)) << i;
    EXPECT_EQ(s.nStopTime, static_cast<int32_t>(stops[i] / 1000)) << i;
    EXPECT_EQ(s.name, L"12345_original_" + std::to_wstring(starts[i] / 1000)) << i;
  }
  EXPECT_EQ(handed.videoFolder, L"C:\\Videos");
  EXPECT_EQ(handed.userId, L"12345");
  EXPECT_TRUE(m_flow.Session().Segments().empty()) << "the worker owns the segments now";
}

// A stop without upload writes nothing to the SessionData passed in and stamps no stop time; after
// a second start only that run's segment is held.
TEST_F(RecordingFlowTest, StopWithoutClipsStampsNothingAndHandsNothingOver) {
  ASSERT_TRUE(m_flow.StartRecord(nullptr));
  m_clock.Advance(5000);
  m_flow.StopRecord(false, nullptr);
  SessionData untouched;
  untouched.userId = L"marker";
  ASSERT_TRUE(m_flow.StartRecord(nullptr));
  m_clock.Advance(5000);
  m_platform.Take();
  m_flow.StopRecord(false, &untouched);
  EXPECT_EQ(m_platform.Take(), (std::vector<std::string>{"kill timer", "cue audio/record_stop.wav", "stop recorder"}));
  EXPECT_EQ(untouched.userId, L"marker");
  EXPECT_TRUE(untouched.segments.empty());
  ASSERT_EQ(m_flow.Session().Segments().size(), 1u);
  EXPECT_EQ(m_flow.Session().Segments()[0].nStopTime, 0);
  EXPECT_EQ(m_flow.Session().Segments()[0].stopMs, 0);
}

// A mark while not recording is dropped without any platform step; marks of a session stopped
// without clips carry into the next session and are handed over with its own when that one stops
// with clips.
TEST_F(RecordingFlowTest, MomentsOfASessionEndedWithoutClipsReachTheNextSessionsWorker) {
  m_flow.ThirtySecond(false);
  EXPECT_TRUE(m_flow.Session().MomentsMs().empty()) << "no mark while not recording";
  EXPECT_EQ(m_platform.Take(), std::vector<std::string>{});

  ASSERT_TRUE(m_flow.StartRecord(nullptr));
  m_clock.Advance(30000);
  // kT0 + 800 + 30000: the start cue moved the clock before the 30 s.
  const int64_t first = m_clock.NowMs();
  m_platform.Take();
  m_flow.ThirtySecond(true);
  EXPECT_EQ(m_platform.Take(), (std::vector<std::string>{"cue audio/record_creating.wav", "report reRec"}));
  m_flow.StopRecord(false, nullptr);  // logout

  ASSERT_TRUE(m_flow.StartRecord(nullptr));
  EXPECT_EQ(m_flow.Session().MomentsMs(), std::vector<int64_t>{first}) << "a new session keeps the moments";
  m_clock.Advance(61234);
  const int64_t second = m_clock.NowMs();
  m_flow.ThirtySecond(true);
  SessionData handed;
  m_flow.StopRecord(true, &handed);
  // Both marks, kept in milliseconds, including the one made before the logout.
  EXPECT_EQ(handed.momentsMs, (std::vector<int64_t>{first, second})) << "milliseconds, in the order marked";
  ASSERT_EQ(handed.segments.size(), 1u);
  EXPECT_TRUE(m_flow.Session().MomentsMs().empty());
}

// Each mark reaches the journal at once, with the run recording at that moment; a session given up
// without clips drops its marks there, one stopped with clips leaves them for its worker.
class CMarkLog : public IMarkJournal {
 public:
  // One line per mark with the folder, the user id, the run's name and the moment.
  void OnMark(const std::wstring& folder, const std::wstring& userId, const RecordSegment& segment,
              int64_t momentMs) override {
    lines.push_back("mark " + WideToUtf8(folder) + " " + WideToUtf8(userId) + " " + WideToUtf8(segment.name) + " " +
                    std::to_string(momentMs));
  }
  // One line per abandoned session, naming the folder and every segment of that session.
  void OnMarksAbandoned(const std::wstring& folder, const std::vector<RecordSegment>& segments) override {
    std::string line = "abandon " + WideToUtf8(folder);
    for (const RecordSegment& s : segments) line += " " + WideToUtf8(s.name);
    lines.push_back(line);
  }
  std::vector<std::string> lines;
};

// Marks reach the journal at once, each with the segment that was the newest when it was made; a
// restart between two marks puts them in different runs.
TEST_F(RecordingFlowTest, EachMarkIsJournaledWithTheRunRecordingAtThatMoment) {
  CMarkLog journal;
  m_flow.SetMarkJournal(&journal);
  m_flow.ThirtySecond(false);
  EXPECT_TRUE(journal.lines.empty()) << "no mark outside a session";

  m_platform.userId = L"12/45";
  ASSERT_TRUE(m_flow.StartRecord(nullptr));
  m_clock.Advance(20000);
  const int64_t first = m_clock.NowMs();
  m_flow.ThirtySecond(true);
  HourlyRestart();
  m_clock.Advance(1500);
  const int64_t second = m_clock.NowMs();
  m_flow.ThirtySecond(true);
  const std::vector<RecordSegment> runs = m_flow.Session().Segments();
  ASSERT_EQ(runs.size(), 2u);
  // The user id as the clip's name carries it.
  const std::string user = WideToUtf8(SafeFileNamePart(L"12/45"));
  EXPECT_EQ(journal.lines, (std::vector<std::string>{
                               "mark C:\\Videos " + user + " " + WideToUtf8(runs[0].name) + " " + std::to_string(first),
                               "mark C:\\Videos " + user + " " + WideToUtf8(runs[1].name) + " " + std::to_string(second)}));

  SessionData handed;
  m_flow.StopRecord(true, &handed);
  // No abandon line: the handed-over session keeps its marks.
  EXPECT_EQ(journal.lines.size(), 2u) << "a session stopped with clips keeps its marks for the worker";

  ASSERT_TRUE(m_flow.StartRecord(nullptr));
  m_clock.Advance(5000);
  m_flow.ThirtySecond(true);
  const std::string run = WideToUtf8(m_flow.Session().Segments().back().name);
  m_flow.StopRecord(false, nullptr);  // logout: the session is given up
  ASSERT_EQ(journal.lines.size(), 4u);
  EXPECT_EQ(journal.lines[3], "abandon C:\\Videos " + run);
}

// Check problems end the start before any cue, launch problems after the start cue. In every case
// the leftover recorder is stopped, no timer is armed, no segment is kept, startRec is not
// reported and the message holds the user text for the problem.
TEST_F(RecordingFlowTest, ARecorderThatCannotStartIsNoRecording) {
  struct Case {
    RecorderProblem check, launch;
    bool cuePlayed;
  } cases[] = {
      {RecorderProblem::MissingRecorder, RecorderProblem::None, false},
      {RecorderProblem::NoVideoFolder, RecorderProblem::None, false},
      {RecorderProblem::FolderNotWritable, RecorderProblem::None, false},
      {RecorderProblem::None, RecorderProblem::LaunchFailed, true},
      {RecorderProblem::None, RecorderProblem::ExitedAtOnce, true},
  };
  for (const Case& c : cases) {
    CFakeClock clock(kT0);
    CFakePlatform platform(clock);
    platform.check = c.check;
    platform.launch = c.launch;
    platform.running = true;  // a recorder left over from an earlier run
    CRecordingFlow flow(platform, clock, 3600000);
    std::wstring message;
    // A failed check wins: the launch is never reached.
    const RecorderProblem expected = c.check != RecorderProblem::None ? c.check : c.launch;
    EXPECT_FALSE(flow.StartRecord(&message)) << LogTextFor(expected);
    EXPECT_EQ(message, UserMessageFor(expected));
    EXPECT_FALSE(message.empty());
    EXPECT_EQ(flow.LastProblem(), expected);
    EXPECT_TRUE(flow.Session().Segments().empty()) << "no file is expected from a run that never started";
    EXPECT_EQ(flow.Session().StartCount(), 0);
    EXPECT_EQ(platform.timerMs, 0u) << "no restart is armed";
    EXPECT_FALSE(platform.running) << "nothing records, not even the leftover";
    bool cue = false, report = false;
    for (const std::string& s : platform.steps) {
      cue |= s.find("cue") == 0;
      report |= s == "report startRec";
    }
    EXPECT_EQ(cue, c.cuePlayed) << LogTextFor(expected);
    EXPECT_FALSE(report) << LogTextFor(expected);
  }
}

// The failed launch stamps the old segment at the restart moment and adds none; StartCount stays
// 1. The recorder was not running then, so the next launch costs no close time and starts exactly
// at restart1 + 3600000.
TEST_F(RecordingFlowTest, AFailedHourlyRestartKeepsTheEarlierSegmentsAndTheNextRestartRecovers) {
  ASSERT_TRUE(m_flow.StartRecord(nullptr));
  const int64_t restart1 = m_flow.Session().Segments()[0].startMs + 3600000;
  m_platform.launch = RecorderProblem::ExitedAtOnce;
  m_clock.Set(restart1);
  EXPECT_FALSE(m_flow.RestartObs());
  ASSERT_EQ(m_flow.Session().Segments().size(), 1u);
  EXPECT_EQ(m_flow.Session().Segments()[0].stopMs, restart1);

  m_platform.launch = RecorderProblem::None;
  m_clock.Set(restart1 + 3600000);
  EXPECT_TRUE(m_flow.RestartObs());
  ASSERT_EQ(m_flow.Session().Segments().size(), 2u);
  EXPECT_EQ(m_flow.Session().StartCount(), 2);
  EXPECT_EQ(m_flow.Session().Segments()[0].stopMs, restart1) << "its recorder stopped at the first restart";
  EXPECT_EQ(m_flow.Session().Segments()[1].startMs, restart1 + 3600000);
}

// Backslashes and the colon become underscores and the dots stay, so the name holds no separator;
// the handed-over user id is that same cleaned form.
TEST_F(RecordingFlowTest, UnsafeUserIdStillNamesFilesInTheVideoFolder) {
  m_platform.userId = L"..\\..\\evil:1";
  ASSERT_TRUE(m_flow.StartRecord(nullptr));
  EXPECT_EQ(m_flow.Session().Segments()[0].name, L".._.._evil_1_original_1700000000");
  SessionData handed;
  m_flow.StopRecord(true, &handed);
  EXPECT_EQ(handed.userId, L".._.._evil_1") << "the clips are named after it too";
}

// Logs at level 2 to a file; the expected lines must appear in this order, with other lines
// allowed between them, and the log settings are put back before the file is read.
TEST_F(RecordingFlowTest, LogLinesOfASession) {
  const std::string path = WideToAnsi(GetAppDirectory()) + "recording_flow_test.log";
  RemoveFile(AnsiToWide(path));
  ConfigureLog(2, LOG_FILE, path);
  ASSERT_TRUE(m_flow.StartRecord(nullptr));
  m_flow.ThirtySecond(true);
  m_clock.Set(kT0 + 10000);
  m_flow.StopRecord(false, nullptr);
  ConfigureLog(4, LOG_TIME | LOG_FILE, "");
  std::string text;
  ReadWholeFile(AnsiToWide(path), text);
  RemoveFile(AnsiToWide(path));
  // Drops the CR of each CRLF so the expected "\n" lines match.
  for (size_t cr; (cr = text.find("\r\n")) != std::string::npos;) text.erase(cr, 1);  // text mode on Windows
  const char* expected[] = {
      "StartRecord\n",
      "RestartObs\n",
      "TerminateObsProcess stopTime:1700000000\n",
      "StartObs\n",
      "start obs exe path: C:\\Vorlix\\obs/bin/32bit/obs32.exe cmd:--startrecording --start_no_show --file_save "
      "\"C:\\Videos\" --file_name 12345_original_1700000000\n",
      "ThirtySecond Begin m_bRecording:true\n",
      "StopRecord bUpload:false\n",
      "TerminateObsProcess stopTime:1700000010\n",
  };
  size_t at = 0;
  for (const char* line : expected) {
    size_t found = text.find(line, at);
    EXPECT_NE(found, std::string::npos) << "missing or out of order: " << line << "\nin:\n" << text;
    // Searching on from one past the match's start keeps the lines in order, and a missing line
    // does not stop the search for the rest.
    if (found != std::string::npos) at = found + 1;
  }
}

// A recorder that died mid-run wrote nothing after its death: its run is stamped as ended then, not when
// the user stopped or the hour came round, so the moments map onto the file as it was recorded.
TEST_F(RecordingFlowTest, ARunThatDiedByItselfIsStampedWithTheMomentItDied) {
  struct Case {
    const char* how;
    bool restart;  // ended by the hourly restart instead of the user's stop
    int64_t diedAfterMs;  // after the launch; 0: still running at the stop
  };
  const Case cases[] = {{"killed, then stopped", false, 7000}, {"killed, then the hour came", true, 1200000},
                        {"running at the stop", false, 0}};
  for (const Case& c : cases) {
    CFakeClock clock{kT0};
    CFakePlatform platform{clock};
    CRecordingFlow flow{platform, clock, 3600000};
    ASSERT_TRUE(flow.StartRecord(nullptr));
    const int64_t launch = flow.Session().Segments().back().startMs;
    if (c.diedAfterMs) platform.endedAtMs = launch + c.diedAfterMs;
    clock.Set(launch + (c.restart ? 3600000 : 10000));
    // A user stop plays the stop cue before stopping, so the request lands 800 ms after the clock
    // was set; a restart asks at once.
    const int64_t stopAsked = clock.NowMs() + (c.restart ? 0 : kCueMs);
    if (c.restart) {
      ASSERT_TRUE(flow.RestartObs());
    }
    SessionData handed;
    flow.StopRecord(true, &handed);
    ASSERT_GE(handed.segments.size(), 1u) << c.how;
    // A death time wins over the stop request: in the restart case the run died 1200000 ms after
    // launch and ends there, not at the hour.
    const int64_t expected = c.diedAfterMs ? launch + c.diedAfterMs : stopAsked;
    EXPECT_EQ(handed.segments[0].stopMs, expected) << c.how;
    EXPECT_EQ(handed.segments[0].nStopTime, static_cast<int32_t>(expected / 1000)) << c.how;
    if (c.restart) {
      // The next run is a new recorder, alive until the user's stop.
      ASSERT_EQ(handed.segments.size(), 2u);
      EXPECT_GT(handed.segments[1].stopMs, handed.segments[1].startMs);
    }
  }
}

}  // namespace
}  // namespace vorlix
