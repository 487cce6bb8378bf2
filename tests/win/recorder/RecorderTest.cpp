// The bundled recorder under the real system: started and closed the way the controller does it, killed,
// and given bad input. Each test lays out a private program folder (recorder, ffmpeg, Config.ini).
#include <windows.h>
#include <tlhelp32.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <string>
#include <thread>

#include "base/FileSystem.h"
#include "base/TextConv.h"
#include "config/RecorderProfile.h"
#include "config/Settings.h"
#include "recorder/FfmpegCommand.h"
#include "recorder/win32/CBackendProbe.h"
#include "recording/CommandRunner.h"
#include "recording/VideoProbe.h"
#include "win/ProcessRunner.h"

namespace vorlix {
namespace {

using test::CChildProcess;
using test::WaitFor;

std::wstring Root() { return GetAppDirectory() + L"recorder_tree"; }
std::wstring Roaming() { return Root() + L"\\roaming"; }

// The recorder inherits the roaming folder from this process; the profile paths here follow it too.
const bool kRoamingSet = [] {
  // Runs during static initialization, before any test. Root is created before Roaming because
  // CreateDirectoryW makes only one level at a time.
  CreateDirectoryW(Root().c_str(), nullptr);
  CreateDirectoryW(Roaming().c_str(), nullptr);
  // SetEnvironmentVariableW changes only this process's environment, which every child started
  // afterwards inherits. It returns nonzero on success, so a failure leaves kRoamingSet false and
  // SetUp fails every test.
  return SetEnvironmentVariableW(L"APPDATA", Roaming().c_str()) != 0;
}();

// Deletes everything inside dir, depth first, and leaves dir itself in place. A missing folder
// makes FindFirstFileW fail, so the call returns at once. Failed deletes are ignored.
void RemoveTree(const std::wstring& dir) {
  WIN32_FIND_DATAW fd;
  HANDLE h = FindFirstFileW((dir + L"\\*").c_str(), &fd);
  if (h == INVALID_HANDLE_VALUE) return;
  do {
    std::wstring name = fd.cFileName;
    // Skips the self and parent entries; following them would recurse forever.
    if (name == L"." || name == L"..") continue;
    std::wstring path = dir + L"\\" + name;
    if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      // Empties the subfolder first, because RemoveDirectoryW fails on a folder that still has
      // entries.
      RemoveTree(path);
      RemoveDirectoryW(path.c_str());
    } else {
      DeleteFileW(path.c_str());
    }
  } while (FindNextFileW(h, &fd));
  FindClose(h);
}

// The result of ReadWholeFile is ignored, so an unreadable file gives whatever it left in s.
std::string Bytes(const std::wstring& path) {
  std::string s;
  ReadWholeFile(path, s);
  return s;
}

// Carries the target process id into the EnumWindows callback and carries the found handle back
// out.
struct FoundWindow {
  DWORD pid;
  HWND hwnd;
};

// Returning FALSE stops EnumWindows at the first window whose owning process matches; TRUE moves
// on to the next window.
BOOL CALLBACK TakeFirstOfProcess(HWND h, LPARAM p) {
  auto* f = reinterpret_cast<FoundWindow*>(p);
  DWORD owner = 0;
  GetWindowThreadProcessId(h, &owner);
  if (owner != f->pid) return TRUE;
  f->hwnd = h;
  return FALSE;
}

// The controller's rule: the first top-level window that belongs to the process.
HWND FirstTopLevelWindow(DWORD pid) {
  FoundWindow f{pid, nullptr};
  // EnumWindows visits only top-level windows. If none belongs to pid, hwnd stays nullptr, which
  // the tests poll for.
  EnumWindows(&TakeFirstOfProcess, reinterpret_cast<LPARAM>(&f));
  return f.hwnd;
}

// Each test gets a folder named after itself under Root. The recorder is copied to obs\bin\32bit,
// ffmpeg.exe sits at the folder root, and the shared roaming folder is wiped so logs and profiles
// start empty.
class RecorderTest : public ::testing::Test {
 protected:
  std::wstring m_app, m_videos;

  void SetUp() override {
    ASSERT_TRUE(kRoamingSet);
    const std::wstring name = AnsiToWide(::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Wiping roaming here means Log() and FirstRunLog() read only what this test's recorders
    // wrote.
    RemoveTree(Roaming());
    m_app = Root() + L"\\" + name + L"\\";
    RemoveTree(m_app);
    // Parents come before children in this list, since CreateDirectoryW creates one level per
    // call.
    for (const std::wstring& d : {m_app, m_app + L"obs", m_app + L"obs\\bin", m_app + L"obs\\bin\\32bit",
                                  m_app + L"Config", m_app + L"videos"})
      CreateDirectoryW(d.c_str(), nullptr);
    m_videos = m_app + L"videos";
    // FALSE lets the copy overwrite an existing file of the same name.
    ASSERT_TRUE(CopyFileW(RECORDER_EXE, Recorder().c_str(), FALSE));
    ASSERT_TRUE(CopyFileW(FFMPEG_EXE, (m_app + L"ffmpeg.exe").c_str(), FALSE));
  }

  std::wstring Recorder() const { return m_app + L"obs\\bin\\32bit\\obs32.exe"; }
  std::wstring Recording(const wchar_t* name) const { return m_videos + L"\\" + name + L".mp4"; }

  // Starts the recorder as the controller does: record at once, no window shown, into folder under
  // the given base name, with the recorder's own folder as working directory. The folder is quoted
  // so a path with spaces stays one argument. The name is not quoted, so it must contain no
  // spaces.
  bool Start(CChildProcess& p, const std::wstring& folder, const std::wstring& name) {
    return p.Start(Recorder(), L"--startrecording --start_no_show --file_save \"" + folder + L"\" --file_name " + name,
                   m_app + L"obs\\bin\\32bit\\");
  }

  // Joins every recorder_*.log in the roaming logs folder in the order FindFirstFileW returns
  // them. Files whose names contain _ffmpeg are left out. Without logs the result is empty.
  static std::string Log() {
    std::string all;
    WIN32_FIND_DATAW fd;
    const std::wstring dir = Roaming() + L"\\vorlix\\logs\\";
    HANDLE h = FindFirstFileW((dir + L"recorder_*.log").c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE) return all;
    do {
      std::wstring n = fd.cFileName;
      if (n.find(L"_ffmpeg") == std::wstring::npos) all += Bytes(dir + n);
    } while (FindNextFileW(h, &fd));
    FindClose(h);
    return all;
  }

  // The recorder's encoder, named in its log.
  static DWORD EncoderId() {
    std::string log = Log();
    size_t at = log.find("(ffmpeg process ");
    // 16 is the length of "(ffmpeg process ", so stoul starts at the digits and stops at the first
    // non-digit: "(ffmpeg process 1234)" gives 1234. A missing line gives 0, which callers treat
    // as "encoder not started yet".
    return at == std::string::npos ? 0 : static_cast<DWORD>(std::stoul(log.substr(at + 16)));
  }
};

TEST_F(RecorderTest, RecordsUntilTheControllerClosesItThenTheFileCutsWithinASecond) {
  CChildProcess rec;
  ASSERT_TRUE(Start(rec, m_videos, L"42_original_1700000000"));
  HWND window = nullptr;
  // Polls for up to 10 s. The lambda stores the handle so it can be used once the wait succeeds.
  ASSERT_TRUE(WaitFor([&] { return (window = FirstTopLevelWindow(rec.Id())) != nullptr; }, 10000));
  wchar_t cls[64] = {};
  GetClassNameW(window, cls, 64);
  EXPECT_STREQ(cls, L"VorlixRecorder");
  // --start_no_show keeps the window hidden while it records.
  EXPECT_FALSE(IsWindowVisible(window));
  // Recording time is counted from the encoder's start, which the log names; then the file gets
  // about 5 s.
  ASSERT_TRUE(WaitFor([] { return EncoderId() != 0; }, 10000)) << Log();
  Sleep(5000);

  // WM_CLOSE and then WM_DESTROY, each sent synchronously, in the order the controller uses.
  SendMessageW(window, WM_CLOSE, 0, 0);
  SendMessageW(window, WM_DESTROY, 0, 0);
  // Starts at 99 rather than 0, so the check below passes only if Wait wrote the real exit code.
  DWORD code = 99;
  ASSERT_TRUE(rec.Wait(5000, &code)) << "the recorder did not exit after WM_CLOSE";
  EXPECT_EQ(code, 0u);
  const std::string log = Log();
  EXPECT_NE(log.find("capture source: desktop (no game is chosen)"), std::string::npos) << log;
  EXPECT_NE(log.find("asked to close: stopping ffmpeg"), std::string::npos) << log;
  EXPECT_NE(log.find("ffmpeg ended with exit code 0"), std::string::npos) << log;

  // The first start laid out the profile the program edits.
  EXPECT_TRUE(FileExists(GetRecorderProfilePath()));
  EXPECT_TRUE(FileExists(GetRecorderScenePath()));

  const std::wstring file = Recording(L"42_original_1700000000");
  const int seconds = GetVideoDuration(file);
  // 5 s of recording plus encoder start and stop; the 4 to 6 s range allows for start-up delay and
  // rounding.
  EXPECT_GE(seconds, 4);
  EXPECT_LE(seconds, 6);
  const std::wstring cut = m_videos + L"\\cut.mp4";
  // A stream-copy cut of 2 s from the 2 s mark can only begin at a keyframe. A result of 1 to 3 s
  // therefore shows the recording has keyframes close enough to cut within about a second.
  ExecCmd(WideToAnsi(L"ffmpeg -ss 2 -i \"" + file + L"\" -t 2 -c:v copy -c:a copy \"" + cut + L"\" -y"));
  const int cutSeconds = GetVideoDuration(cut);
  EXPECT_GE(cutSeconds, 1);
  EXPECT_LE(cutSeconds, 3);
}

// A window of the test process that stands in for the game.
class CGameWindow {
 public:
  // The window and its message loop live on their own thread, since a window's messages are
  // handled by the thread that created it. The constructor blocks until m_hwnd is set or 5 s have
  // passed.
  explicit CGameWindow(const wchar_t* title) {
    m_thread = std::thread([this, title] {
      // Kept so the destructor can post WM_QUIT to this thread's queue.
      m_threadId = GetCurrentThreadId();
      WNDCLASSW wc{};
      wc.lpfnWndProc = DefWindowProcW;
      wc.hInstance = GetModuleHandleW(nullptr);
      wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
      wc.lpszClassName = L"VorlixStandInGame";
      RegisterClassW(&wc);
      // An odd size, which the encoder cannot take as it is.
      HWND hwnd = CreateWindowW(L"VorlixStandInGame", title, WS_POPUP | WS_VISIBLE, 200, 150, 321, 241, nullptr,
                                nullptr, wc.hInstance, nullptr);
      // Published only after CreateWindowW returns, which releases the constructor's wait. If
      // creation fails it stays nullptr and the constructor returns after the timeout.
      m_hwnd = hwnd;
      MSG msg;
      while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
      // DestroyWindow must run on the thread that created the window, so it happens here after the
      // loop ends.
      if (hwnd) DestroyWindow(hwnd);
    });
    WaitFor([this] { return m_hwnd != nullptr; }, 5000);
  }
  ~CGameWindow() {
    // GetMessageW returns 0 on WM_QUIT, ending the loop, so join returns once the window is
    // destroyed.
    PostThreadMessageW(m_threadId, WM_QUIT, 0, 0);
    m_thread.join();
  }

 private:
  std::thread m_thread;
  // Written on the window thread and read on the test thread, hence atomic.
  std::atomic<DWORD> m_threadId{0};
  std::atomic<HWND> m_hwnd{nullptr};
};

TEST_F(RecorderTest, CapturesTheChosenGameWindowAndLeavesUnreadableProfileFilesAlone) {
  CGameWindow game(L"Vorlix Stand-in Game");
  ASSERT_TRUE(WriteWholeFile(m_app + L"Config\\Config.ini", "[SimpleOutput]\r\nGameTitle=Vorlix Stand-in Game\r\n"));
  // One level per call, parents first, so the profile and scene paths can be written.
  CreateDirectoryW((Roaming() + L"\\vorlix").c_str(), nullptr);
  CreateDirectoryW((Roaming() + L"\\vorlix\\basic").c_str(), nullptr);
  CreateDirectoryW((Roaming() + L"\\vorlix\\basic\\profiles").c_str(), nullptr);
  CreateDirectoryW((Roaming() + L"\\vorlix\\basic\\profiles\\gamer").c_str(), nullptr);
  CreateDirectoryW((Roaming() + L"\\vorlix\\basic\\scenes").c_str(), nullptr);
  // The length is given explicitly because the literal contains NUL bytes, which would otherwise
  // end the string early.
  const std::string junkProfile = std::string("\x89PNG\r\n\x1a\n\0\0binary", 16);
  // The JSON is cut off mid-value, so it cannot be parsed.
  const std::string junkScene = "{\"AuxAudioDevice1\": {\"muted\": fal";
  ASSERT_TRUE(WriteWholeFile(GetRecorderProfilePath(), junkProfile));
  ASSERT_TRUE(WriteWholeFile(GetRecorderScenePath(), junkScene));

  CChildProcess rec;
  ASSERT_TRUE(Start(rec, m_videos, L"game"));
  ASSERT_TRUE(WaitFor([] { return EncoderId() != 0; }, 10000)) << Log();
  Sleep(3000);
  HWND window = FirstTopLevelWindow(rec.Id());
  ASSERT_NE(window, nullptr);
  SendMessageW(window, WM_CLOSE, 0, 0);
  SendMessageW(window, WM_DESTROY, 0, 0);
  ASSERT_TRUE(rec.Wait(5000));

  const std::string log = Log();
  EXPECT_NE(log.find("capture source: window \"Vorlix Stand-in Game\""), std::string::npos) << log;
  EXPECT_NE(log.find("output size: as captured"), std::string::npos) << log;
  EXPECT_NE(log.find("microphone is off"), std::string::npos) << log;
  EXPECT_GE(GetVideoDuration(Recording(L"game")), 2);
  // The recorder must not rewrite files it cannot read, so the bytes are compared exactly.
  EXPECT_EQ(Bytes(GetRecorderProfilePath()), junkProfile);
  EXPECT_EQ(Bytes(GetRecorderScenePath()), junkScene);
}

TEST_F(RecorderTest, AKilledRecorderTakesItsEncoderAlongAndLeavesAReadableFile) {
  // With the microphone on but no capture device (or no device input in ffmpeg) it records video only.
  for (const wchar_t* d : {L"\\vorlix", L"\\vorlix\\basic", L"\\vorlix\\basic\\scenes"})
    CreateDirectoryW((Roaming() + d).c_str(), nullptr);
  // An unmuted microphone in the scene file makes the recorder look for a capture device.
  ASSERT_TRUE(WriteWholeFile(GetRecorderScenePath(), "{\"AuxAudioDevice1\":{\"muted\":false}}\n"));
  CChildProcess rec;
  ASSERT_TRUE(Start(rec, m_videos, L"killed"));
  ASSERT_TRUE(WaitFor([] { return EncoderId() != 0; }, 10000)) << Log();
  const DWORD encoder = EncoderId();
  // The encoder is opened with SYNCHRONIZE before the kill, so its exit can still be waited on
  // afterwards.
  CKernelHandle encoderProcess(OpenProcess(SYNCHRONIZE, FALSE, encoder));
  ASSERT_TRUE(encoderProcess);
  Sleep(4000);
  // Killing gives the recorder no WM_CLOSE, so it never gets to stop ffmpeg itself.
  rec.Kill();
  // WAIT_OBJECT_0 means the encoder process ended within 5 s of the kill.
  EXPECT_EQ(WaitForSingleObject(encoderProcess.Get(), 5000), WAIT_OBJECT_0) << "ffmpeg outlived its recorder";
  EXPECT_GE(GetVideoDuration(Recording(L"killed")), 1);
  const std::string log = Log();
  EXPECT_NE(log.find("microphone is on, but"), std::string::npos) << log;
  EXPECT_NE(log.find("recording without it"), std::string::npos) << log;
}

// The ffmpeg log of the recorder's first encoder run (later runs have logs of their own).
std::string FirstRunLog() {
  std::string all;
  WIN32_FIND_DATAW fd;
  const std::wstring dir = Roaming() + L"\\vorlix\\logs\\";
  HANDLE h = FindFirstFileW((dir + L"recorder_*_ffmpeg.log").c_str(), &fd);
  if (h == INVALID_HANDLE_VALUE) return all;
  // Only the first match FindFirstFileW returns is read. The test takes that to be run 1's log,
  // since it is called before any later run starts.
  all = Bytes(dir + fd.cFileName);
  FindClose(h);
  return all;
}

// The presentation times of a file's video packets, in seconds, as ffmpeg's demuxer reads them.
std::vector<double> VideoPacketTimes(const std::wstring& file) {
  // -debug_ts prints one line per packet with its timestamps. -map 0:v -c copy -f null - reads the
  // video packets without decoding or writing a file.
  const std::string log =
      WideToUtf8(ExecCmd(WideToAnsi(L"ffmpeg -hide_banner -debug_ts -i \"" + file + L"\" -map 0:v -c copy -f null -")));
  // One line per packet: "demuxer -> ist_index:0 type:video ..." (ffmpeg 5), "demuxer -> ist_index:0:0
  // type:video ..." (ffmpeg 7).
  std::vector<double> out;
  // ++at moves past the current match, so the next find looks for the next packet line.
  for (size_t at = 0; (at = log.find("demuxer -> ist_index:", at)) != std::string::npos; ++at) {
    const size_t end = log.find('\n', at);
    const std::string line = log.substr(at, end == std::string::npos ? std::string::npos : end - at);
    const size_t t = line.find("pkt_pts_time:");
    // Lines of other stream types, or lines without a presentation time, are skipped.
    if (line.find(" type:video ") == std::string::npos || t == std::string::npos) continue;
    // 13 is the length of "pkt_pts_time:". strtod reads the number up to the next space:
    // "pkt_pts_time:0.2 " gives 0.2.
    out.push_back(std::strtod(line.c_str() + t + 13, nullptr));
  }
  return out;
}

TEST_F(RecorderTest, ProbesRefuseTheGpuBackendsAndItRecordsWithTheGdiGrabAndX264WithoutLosingASecond) {
  CChildProcess rec;
  ASSERT_TRUE(Start(rec, m_videos, L"probed"));
  ASSERT_TRUE(WaitFor([] { return EncoderId() != 0; }, 10000)) << Log();
  const std::string log = Log();
  for (const char* part : {"capture ddagrab refused: ", "encoder nvenc refused: ", "encoder qsv refused: ",
                           "encoder mf refused: ", "capture: gdigrab (the first that works)",
                           "encoder: x264 (the first that works)", "run 1: capture GDI grab, encoder x264 (software)",
                           " -f gdigrab ", " -c:v libx264 "})
    EXPECT_NE(log.find(part), std::string::npos) << part << " in " << log;
  // What the probes add to the start: the recorder started recording this much later than before.
  const size_t took = log.find("backend probes took ");
  ASSERT_NE(took, std::string::npos) << log;
  // 20 is the length of "backend probes took ", so stoi reads the millisecond count that follows.
  EXPECT_LT(std::stoi(log.substr(took + 20)), 1000) << log;
  // Waits until FirstInputStart finds a value in run 1's ffmpeg log, so the close comes while the
  // encoder is running.
  ASSERT_TRUE(WaitFor([] { return recorder::FirstInputStart(FirstRunLog()).has_value(); }, 10000)) << FirstRunLog();
  HWND window = FirstTopLevelWindow(rec.Id());
  SendMessageW(window, WM_CLOSE, 0, 0);
  ASSERT_TRUE(rec.Wait(10000));
}

// The probe runner with the real ffmpeg.exe: what works passes; a GPU backend is refused with ffmpeg's own
// reason, which says that this build lacks it (ffmpeg 5.1) or, in a build with it (ffmpeg 7.1, setup's
// VORLIX_FFMPEG=7), that Wine has no GPU driver for it; a run that gives no answer in time is ended and
// refused.
TEST_F(RecorderTest, ProbesRunAtOnceAndTellWhatWorksAndWhyTheRestWasRefused) {
  const std::wstring ffmpeg = m_app + L"ffmpeg.exe";
  std::string binary;
  // The binary's bytes let RefusedByBuild decide which of a refusal's two messages to expect.
  ASSERT_TRUE(ReadWholeFile(ffmpeg, binary));
  struct Refusal {
    const wchar_t* key;
    const char* component;
    std::wstring command;
    const wchar_t* inBuild;   // what ffmpeg says first when the backend's driver or device is missing
    const wchar_t* notBuilt;  // what it says when the build lacks the backend (nullptr: any message)
  };
  const std::vector<Refusal> refusals = {
      {L"nvenc", "h264_nvenc", recorder::EncoderProbeCommand(ffmpeg, recorder::NvencEncoder()),
       L"Cannot load nvcuda.dll", L"Unrecognized option"},
      {L"qsv", "h264_qsv", recorder::EncoderProbeCommand(ffmpeg, recorder::QuickSyncEncoder()),
       L"Error creating a MFX session", nullptr},
      {L"mf", "h264_mf", recorder::EncoderProbeCommand(ffmpeg, recorder::MediaFoundationEncoder()),
       L"could not find any MFT", nullptr},
      {L"ddagrab", "ddagrab", recorder::CaptureProbeCommand(ffmpeg, recorder::DesktopDuplicationCapture()),
       L"Failed to create Direct3D device", L"ddagrab"},
  };
  // The two runs expected to work, plus one that never answers.
  std::vector<recorder::ProbeRun> runs = {
      {L"x264", recorder::EncoderProbeCommand(ffmpeg, recorder::X264Encoder())},
      {L"gdigrab", recorder::CaptureProbeCommand(ffmpeg, recorder::GdiGrabCapture())},
      // Never ends by itself.
      {L"silent", recorder::QuoteArgument(ffmpeg) + L" -hide_banner -nostdin -f lavfi -i color=s=64x64:r=5 "
                                                     L"-c:v rawvideo -f null -"},
  };
  // Refusal runs are appended after those three, so the probe_ file indices below cover every run.
  for (const Refusal& c : refusals) runs.push_back({c.key, c.command});
  const ULONGLONG began = GetTickCount64();
  // All runs go to RunProbes in one call. Results are keyed by each run's key, and operator[]
  // below inserts a default result for any key missing from the map.
  std::map<std::wstring, recorder::ProbeResult> r = recorder::RunProbes(runs, m_app + L"probe_");
  const ULONGLONG took = GetTickCount64() - began;
  EXPECT_TRUE(r[L"x264"].bWorks) << WideToUtf8(r[L"x264"].reason);
  EXPECT_TRUE(r[L"gdigrab"].bWorks) << WideToUtf8(r[L"gdigrab"].reason);
  for (const Refusal& c : refusals) {
    SCOPED_TRACE(WideToUtf8(c.key));
    EXPECT_FALSE(r[c.key].bWorks);
    EXPECT_FALSE(r[c.key].reason.empty());
    // The build either lacks the component or has it but cannot open it. nullptr accepts any
    // non-empty reason.
    const wchar_t* expected = recorder::RefusedByBuild(binary, c.component) ? c.notBuilt : c.inBuild;
    if (expected) {
      EXPECT_NE(r[c.key].reason.find(expected), std::wstring::npos) << WideToUtf8(r[c.key].reason);
    }
  }
  EXPECT_FALSE(r[L"silent"].bWorks);
  EXPECT_EQ(r[L"silent"].reason, L"no pictures within 4 s");
  // All at once: the time limit once, not per probe.
  EXPECT_GE(took, recorder::kProbeTimeoutMs);
  EXPECT_LT(took, recorder::kProbeTimeoutMs + 4000);
  // Each run's temporary probe_<index>.txt must be gone once RunProbes returns.
  for (int i = 0; i < static_cast<int>(runs.size()); ++i)
    EXPECT_FALSE(FileExists(m_app + L"probe_" + std::to_wstring(i) + L".txt"));
}

TEST_F(RecorderTest, AnEncoderFailingMidRunIsFollowedByTheNextRunInTheSameFileOnOneTimeline) {
  // Set only around Start, so the child inherits it and later recorders in this process do not.
  ASSERT_TRUE(SetEnvironmentVariableW(L"VORLIX_TEST_ENCODER_FAILS_AFTER_MS", L"3000"));
  CChildProcess rec;
  const bool started = Start(rec, m_videos, L"failed_over");
  // Cleared before the assert, so a failed start does not leave the switch set.
  SetEnvironmentVariableW(L"VORLIX_TEST_ENCODER_FAILS_AFTER_MS", nullptr);
  ASSERT_TRUE(started);
  // Up to 15 s for the forced failure at 3 s and the restart that follows.
  ASSERT_TRUE(WaitFor([] { return Log().find("run 2: capture GDI grab") != std::string::npos; }, 15000)) << Log();
  Sleep(5000);
  HWND window = FirstTopLevelWindow(rec.Id());
  SendMessageW(window, WM_CLOSE, 0, 0);
  SendMessageW(window, WM_DESTROY, 0, 0);
  DWORD code = 99;
  ASSERT_TRUE(rec.Wait(10000, &code));
  EXPECT_EQ(code, 0u);
  const std::string log = Log();
  for (const char* part : {"test-only switch: the encoder is ended",
                           "encoder x264 failed while recording (made to fail by the test-only switch); nothing comes "
                           "after it, starting it again",
                           "going on with ", " pipe:1", "fragments (", "asked to close: stopping ffmpeg"})
    EXPECT_NE(log.find(part), std::string::npos) << part << " in " << log;
  EXPECT_EQ(log.find("placed by the moment the run was started"), std::string::npos) << log;

  // One file that decodes to its end without an error, 3 s before the failure and 5 s after the second run
  // began, on one timeline: the only hole is the second run's start.
  const std::wstring file = Recording(L"failed_over");
  // -v error prints only errors, so decoding the whole file to null gives empty output when every
  // frame decodes.
  EXPECT_EQ(WideToUtf8(ExecCmd(WideToAnsi(L"ffmpeg -hide_banner -v error -i \"" + file + L"\" -c:v rawvideo -f null -"))), "");
  const std::vector<double> times = VideoPacketTimes(file);
  ASSERT_GT(times.size(), 150u);
  int holes = 0;
  for (size_t i = 1; i < times.size(); ++i) {
    // Strictly rising timestamps mean both runs share one timeline.
    ASSERT_GT(times[i], times[i - 1]) << i;
    EXPECT_LT(times[i] - times[i - 1], 2.5) << "at " << times[i - 1];
    // Gaps over 0.3 s count as holes. The restart is allowed to make one; any other gap fails the
    // check above it.
    if (times[i] - times[i - 1] > 0.3) ++holes;
  }
  EXPECT_LE(holes, 1);
  // 3 s before the failure plus 5 s after the restart, less the restart gap, gives at least 7 s.
  EXPECT_GE(times.back(), 7.0);
  EXPECT_GE(GetVideoDuration(file), 7);
}

TEST_F(RecorderTest, WithoutFfmpegOrFolderItLogsWhyAndEnds) {
  struct Case {
    const char* name;
    bool removeFfmpeg;
    std::wstring folder;
    const char* logged;
  } cases[] = {
      {"missing ffmpeg", true, m_videos, "ffmpeg.exe is missing"},
      {"missing folder", false, m_videos + L"\\not there", "does not exist"},
      {"folder on no drive", false, L"Q:\\nowhere", "does not exist"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Roaming is wiped per case, so Log() holds only this case's recorder log.
    RemoveTree(Roaming());
    if (c.removeFfmpeg) DeleteFileW((m_app + L"ffmpeg.exe").c_str());
    CChildProcess rec;
    ASSERT_TRUE(Start(rec, c.folder, L"nothing"));
    DWORD code = 0;
    ASSERT_TRUE(rec.Wait(15000, &code));
    // Each of these cases must end on its own with exit code 1.
    EXPECT_EQ(code, 1u);
    EXPECT_NE(Log().find(c.logged), std::string::npos) << Log();
    EXPECT_FALSE(FileExists(c.folder + L"\\nothing.mp4"));
  }
}

TEST_F(RecorderTest, WithoutArgumentsItShowsItsSettingsAndWhereItsFilesAre) {
  // Its folder does not exist, so this run ends the way the folder cases above do.
  CChildProcess first;  // lays out the profile, then records nothing and ends
  ASSERT_TRUE(Start(first, m_videos + L"\\absent", L"x"));
  ASSERT_TRUE(first.Wait(15000));
  // These set what the window below must show: the first preset as 960x540, 8000 kbit/s and 60
  // fps.
  SetOutputResolution(kResolutionPresets[0]);
  SetVideoBitrate(8000);
  SetFrameRate(60);

  CChildProcess rec;
  // An empty command line makes the recorder show its settings window instead of recording.
  ASSERT_TRUE(rec.Start(Recorder(), L"", m_app + L"obs\\bin\\32bit\\"));
  HWND window = nullptr;
  // Unlike the recording runs, this one must wait for the window to be visible.
  ASSERT_TRUE(WaitFor([&] { return (window = FirstTopLevelWindow(rec.Id())) != nullptr && IsWindowVisible(window); },
                      10000));
  // Reads the first EDIT child of the window, which holds the settings text.
  HWND text = FindWindowExW(window, nullptr, L"EDIT", nullptr);
  ASSERT_NE(text, nullptr);
  wchar_t buf[4096] = {};
  // With a 4096 buffer, WM_GETTEXT copies at most 4095 characters plus the terminator; longer text
  // is cut off.
  SendMessageW(text, WM_GETTEXT, 4096, reinterpret_cast<LPARAM>(buf));
  const std::wstring shown = buf;
  for (const std::wstring& part : {std::wstring(L"output size: 960x540"), std::wstring(L"bitrate: 8000 kbit/s"),
                                   std::wstring(L"frame rate: 60 fps"), std::wstring(L"microphone: off"),
                                   std::wstring(L"game sound: loopback of the system's default output"),
                                   std::wstring(L"sound endpoints now:\r\noutput (game sound by loopback): "),
                                   // Under Wine no GPU backend opens: the software path is chosen, and the
                                   // window says why the others were not.
                                   std::wstring(L"capture: gdigrab (the first that works); ddagrab refused: "),
                                   std::wstring(L"encoder: x264 (the first that works); nvenc refused: "),
                                   std::wstring(L"; qsv refused: "), std::wstring(L"; mf refused: "),
                                   GetRecorderProfilePath(), GetRecorderScenePath()})
    EXPECT_NE(shown.find(part), std::wstring::npos) << WideToUtf8(part) << " in " << WideToUtf8(shown);
  SendMessageW(window, WM_CLOSE, 0, 0);
  EXPECT_TRUE(rec.Wait(5000));
}

}  // namespace
}  // namespace vorlix
