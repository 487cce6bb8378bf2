/*
 * Runs the recorder. It loads the profile, opens a window that can show the settings, and, when
 * asked to record, chooses a capture and an encoder by probing them and starts ffmpeg on the
 * recording. When a run ends by itself, OnEncoderEnded blames the capture or the encoder, moves
 * that stage on to its next choice and starts another run. That run either appends whole fragments
 * to the kept file through a CFragmentAppender or begins the file anew. Run's loop sleeps on
 * window messages, the ffmpeg process and the follow timer.
 */
#include "recorder/win32/CRecorderApp.h"

#include <algorithm>
#include <vector>

#include "base/FileSystem.h"
#include "base/TextConv.h"
#include "base/Unexpected.h"
#include "config/RecorderProfile.h"
#include "config/Settings.h"
#include "recorder/FfmpegCommand.h"
#include "recorder/win32/CBackendProbe.h"
#include "recorder/win32/GpuAdapterList.h"
#include "recording/CommandRunner.h"
#include "shell/Log.h"

namespace vorlix::recorder {
namespace {

void Log(const std::wstring& text) {
  // Writes only when log level 2 is on; the text is converted to a narrow string first.
  if (LogEnabled(2)) LogWrite(LogBegin(2, "Recorder", 0) << WideToAnsi(text) << '\n');
}

std::wstring OneLine(std::wstring text) {
  // Each CRLF pair becomes "; ", so a two-line description comes out as "a; b" on one log line.
  for (size_t at; (at = text.find(L"\r\n")) != std::wstring::npos;) text.replace(at, 2, L"; ");
  return text;
}

void CreateFolders(const std::wstring& dir) {
  // Creates each missing folder along the path from the top down: for C:\a\b it checks C:\a and
  // then C:\a\b, skipping C: because it ends in a colon.
  for (size_t i = 1; i <= dir.size(); ++i) {
    if (i < dir.size() && dir[i] != L'\\') continue;
    std::wstring prefix = dir.substr(0, i);
    if (prefix.back() != L':' && !DirectoryExists(prefix)) CreateOneDirectory(prefix);
  }
}

// The client area of the window with this title in the coordinates of the desktop picture (whose
// corner is the virtual screen's); none when there is no such window or it shows nothing.
std::optional<CaptureRect> ClientAreaOf(const std::wstring& title) {
  HWND hwnd = FindWindowW(nullptr, title.c_str());
  if (!hwnd || !IsWindowVisible(hwnd) || IsIconic(hwnd)) return std::nullopt;
  RECT client;
  POINT corner{0, 0};
  if (!GetClientRect(hwnd, &client) || !ClientToScreen(hwnd, &corner)) return std::nullopt;
  // A client rectangle's corner is 0,0, so right and bottom are its size; the screen corner is
  // moved by the virtual screen's origin, e.g. a corner at 100,50 with the virtual screen starting
  // at -1920,0 lands at 2020,50.
  return CaptureRect{corner.x - GetSystemMetrics(SM_XVIRTUALSCREEN), corner.y - GetSystemMetrics(SM_YVIRTUALSCREEN),
                     client.right, client.bottom};
}

std::wstring Describe(const CaptureRect& r) {
  return std::to_wstring(r.cx) + L"x" + std::to_wstring(r.cy) + L" at " + std::to_wstring(r.x) + L"," +
         std::to_wstring(r.y);
}

// How often the game's window is looked up while recording it.
constexpr DWORD kFollowIntervalMs = 250;

double UnixSecondsNow() {
  FILETIME ft;
  GetSystemTimeAsFileTime(&ft);
  const ULONGLONG t = (ULONGLONG{ft.dwHighDateTime} << 32) | ft.dwLowDateTime;
  // FILETIME counts 100-nanosecond ticks, so dividing the difference by 1e7 gives seconds.
  return static_cast<double>(t - 116444736000000000ULL) / 1e7;
}

}  // namespace

void CRecorderApp::StartLogs() {
  std::wstring roaming = GetRoamingAppDataPath();
  // Without a roaming profile folder, the logs go beside the program.
  std::wstring dir = roaming.empty() ? GetAppDirectory() + L"logs" : roaming + L"\\vorlix\\logs";
  CreateFolders(dir);
  // Every file of this start shares the stem: the recorder log, each run's ffmpeg log and the
  // probes' scratch files.
  const std::wstring stem = dir + L"\\recorder_" + AnsiToWide(GetTimeString());
  m_logStem = stem;
  m_logPath = stem + L".log";
  m_ffmpegLogPath = stem + L"_ffmpeg.log";
  ConfigureLog(2, LOG_TIME | LOG_LEVEL | LOG_FILE, WideToAnsi(m_logPath));
}

std::function<std::optional<double>()> CRecorderApp::PictureStart() const {
  // Copied now because StartRun points m_ffmpegLogPath at a new file for each run; the callback
  // keeps reading the log of the run it was made for.
  const std::wstring ffmpegLog = m_ffmpegLogPath;
  return [ffmpegLog]() -> std::optional<double> {
    std::string text;
    if (!ReadWholeFile(ffmpegLog, text)) return std::nullopt;
    return FirstInputStart(text);
  };
}

std::vector<AudioInput> CRecorderApp::MicrophoneInputs(const std::wstring& ffmpeg) {
  if (!m_settings.bMicrophone) {
    Log(L"microphone is off in the scene file: recording without it");
    return {};
  }
  SoundEndpoint endpoint;
  // An empty device name means the system's default capture device.
  endpoint.kind = m_settings.microphoneDevice.empty() ? SoundEndpoint::Kind::DefaultCapture
                                                      : SoundEndpoint::Kind::NamedCapture;
  endpoint.name = m_settings.microphoneDevice;
  std::wstring description, error;
  if (m_microphone.Open(endpoint, L"microphone", PictureStart(), &description, &error)) {
    Log(L"microphone: " + description);
    return {AudioInput{L"wav", m_microphone.PipeName(), kSoundPipeInputOptions}};
  }
  // When the sound endpoint cannot be opened, ffmpeg itself lists the DirectShow devices and one
  // of those is used instead.
  Log(L"microphone: " + error + L"; trying DirectShow");
  const std::wstring listing =
      ExecCmd(WideToAnsi(QuoteArgument(ffmpeg) + L" -hide_banner -list_devices true -f dshow -i dummy"));
  if (LacksDshowInput(listing)) {
    Log(L"microphone is on, but this ffmpeg has no DirectShow input: recording without it");
    return {};
  }
  std::vector<std::wstring> devices = ParseDshowAudioDevices(listing);
  if (devices.empty()) {
    Log(L"microphone is on, but no audio capture device exists: recording without it");
    return {};
  }
  // The configured device wins when it is listed; otherwise the first is taken, e.g. a setting of
  // "USB Mic" with only "Line In" listed records from "Line In".
  std::wstring device = devices.front();
  for (const std::wstring& d : devices)
    if (d == m_settings.microphoneDevice) device = d;
  Log(L"microphone: " + device);
  return {AudioInput{L"dshow", L"audio=" + device, L""}};
}

std::vector<AudioInput> CRecorderApp::GameSoundInputs() {
  std::wstring description, error;
  SoundEndpoint endpoint;
  if (!m_settings.testOnlySoundEndpoint.empty()) {
    endpoint.kind = SoundEndpoint::Kind::NamedCapture;
    endpoint.name = m_settings.testOnlySoundEndpoint;
  }
  if (!m_sound.Open(endpoint, L"game sound", PictureStart(), &description, &error)) {
    Log(L"game sound: " + error + L"; recording without it");
    return {};
  }
  Log(L"game sound: " + description);
  return {AudioInput{L"wav", m_sound.PipeName(), kSoundPipeInputOptions}};
}

bool CRecorderApp::StartRecording() {
  if (m_args.name.empty() || m_args.folder.empty()) {
    m_status = L"not recording: the folder or the file name is missing on the command line";
    Log(m_status);
    return false;
  }
  if (!DirectoryExists(m_args.folder)) {
    m_status = L"not recording: the folder " + m_args.folder + L" does not exist";
    Log(m_status);
    return false;
  }
  const std::wstring ffmpeg = m_programDir + L"ffmpeg.exe";
  if (!FileExists(ffmpeg)) {
    m_status = L"not recording: " + ffmpeg + L" is missing";
    Log(m_status);
    return false;
  }
  m_ffmpegExe = ffmpeg;
  const std::wstring title = ReadProgramGameTitle(m_programDir);
  const int desktopCX = GetSystemMetrics(SM_CXVIRTUALSCREEN), desktopCY = GetSystemMetrics(SM_CYVIRTUALSCREEN);
  // A window is looked up only when the program settings name a game; ChooseCapture then decides
  // between that window and the whole desktop.
  m_capture = ChooseCapture(m_settings, title, title.empty() ? std::nullopt : ClientAreaOf(title), desktopCX, desktopCY);
  Log(m_capture.bWindow ? L"capture source: window \"" + m_capture.title + L"\" (" + m_capture.reason + L"), " +
                              Describe(m_capture.region) + L" of the desktop, followed by its title"
                        : L"capture source: desktop (" + m_capture.reason + L")");
  m_output = RecordingPath(m_args);
  // Backends are chosen once per recording; later runs only move along these choices.
  ChooseBackends(ffmpeg);
  return StartRun(true);
}

void CRecorderApp::ChooseBackends(const std::wstring& ffmpeg) {
  m_captureChoice.emplace(L"capture", Names(CaptureBackends()), m_settings.captureBackend);
  m_encoderChoice.emplace(L"encoder", Names(EncoderBackends()), m_settings.encoderBackend);
  // The software path is what the recorder always took: it goes unprobed (its failure shows in its run),
  // so that a machine without any hardware backend starts recording no later than it used to.
  // A candidate the ffmpeg.exe is built without, or whose graphics hardware the system does not list, is
  // refused without starting a process for it.
  const ULONGLONG began = GetTickCount64();
  std::string binary;
  // The whole ffmpeg.exe is read so that RefusedByBuild can look for component names in it; the
  // copy is cleared once every candidate has been checked.
  ReadWholeFile(ffmpeg, binary);
  std::wstring adapterNote;
  const std::optional<std::vector<GpuAdapter>> adapters = ListGpuAdapters(&adapterNote);
  Log(L"graphics adapters: " + DescribeAdapters(adapters) + (adapterNote.empty() ? L"" : L" (" + adapterNote + L")"));
  // The build is checked before the adapters; a refusal by either keeps a candidate from being
  // probed.
  const auto refusal = [&](const char* component) {
    std::optional<ProbeResult> r = RefusedByBuild(binary, component);
    return r ? r : RefusedByAdapters(component, adapters);
  };
  std::map<std::wstring, ProbeResult> refused;
  std::vector<ProbeRun> runs;
  const std::vector<const ICaptureBackend*> captures = CaptureBackends();
  const std::vector<const IEncoderBackend*> encoders = EncoderBackends();
  // The last entry of each list is the software path: it is left out here and marked working
  // below.
  for (size_t i = 0; i + 1 < captures.size(); ++i) {
    if (std::optional<ProbeResult> r = refusal(captures[i]->Component())) refused[captures[i]->Name()] = *r;
    else runs.push_back({captures[i]->Name(), CaptureProbeCommand(ffmpeg, *captures[i])});
  }
  for (size_t i = 0; i + 1 < encoders.size(); ++i) {
    if (std::optional<ProbeResult> r = refusal(encoders[i]->Component())) refused[encoders[i]->Name()] = *r;
    else runs.push_back({encoders[i]->Name(), EncoderProbeCommand(ffmpeg, *encoders[i])});
  }
  binary.clear();
  std::map<std::wstring, ProbeResult> all = runs.empty() ? std::map<std::wstring, ProbeResult>{}
                                                         : RunProbes(runs, m_logStem + L"_probe_");
  // Each name went either into runs or into refused, so this insert adds entries without
  // overwriting any.
  all.insert(refused.begin(), refused.end());
  all[captures.back()->Name()] = ProbeResult{true, L""};
  all[encoders.back()->Name()] = ProbeResult{true, L""};
  std::map<std::wstring, ProbeResult> captureResults, encoderResults;
  // A name that FindCapture knows is a capture result; every other name is taken as an encoder's.
  for (const auto& [name, result] : all) (FindCapture(name) ? captureResults : encoderResults)[name] = result;
  m_captureChoice->Decide(captureResults);
  m_encoderChoice->Decide(encoderResults);
  Log(L"backend probes took " + std::to_wstring(GetTickCount64() - began) + L" ms (" + std::to_wstring(runs.size()) +
      L" probe runs)");
  for (const std::wstring& note : m_captureChoice->Notes()) Log(note);
  for (const std::wstring& note : m_encoderChoice->Notes()) Log(note);
}

bool CRecorderApp::StartRun(bool first, uint32_t lastSequence) {
  ++m_run;
  // Run 1 logs to _ffmpeg.log and run 3 to _ffmpeg_3.log. This must be set before the sound inputs
  // and PictureStart below capture the path.
  m_ffmpegLogPath = m_logStem + (m_run == 1 ? std::wstring(L"_ffmpeg.log") : L"_ffmpeg_" + std::to_wstring(m_run) + L".log");
  const ICaptureBackend* grab = FindCapture(m_captureChoice->Current());
  const IEncoderBackend* encoder = FindEncoder(m_encoderChoice->Current());
  Log(L"run " + std::to_wstring(m_run) + L": capture " + grab->Label() + L", encoder " + encoder->Label() +
      (first ? L"" : L", going on with " + m_output));
  // The sound inputs are opened anew for each run and stopped when it ends or fails to start.
  std::vector<AudioInput> audio = GameSoundInputs();
  for (AudioInput& mic : MicrophoneInputs(m_ffmpegExe)) audio.push_back(mic);
  // The file's header describes the first run's stream: another encoder's parameter sets travel with
  // its pictures.
  if (first) m_firstEncoder = encoder->Name();
  const VideoPath video{grab, encoder, !first && m_firstEncoder != encoder->Name()};
  // The first run writes the recording itself; a later one writes to its standard output, which
  // the appender puts on the recording.
  const std::wstring command =
      BuildRecordCommand(m_ffmpegExe, m_settings, m_capture, audio, first ? m_output : L"pipe:1", video);
  Log(L"ffmpeg: " + command);
  DWORD error = 0;
  CKernelHandle pipe;
  // Taken just before the start; minus the recording's first picture time, it gives the fallback
  // shift for this run.
  const double launched = UnixSecondsNow();
  if (!m_ffmpeg.Start(command, m_ffmpegLogPath, &error, first ? nullptr : &pipe)) {
    StopSound();
    m_status = L"not recording: ffmpeg could not start (error " + std::to_wstring(error) + L")";
    Log(m_status);
    return false;
  }
  m_runStarted = GetTickCount64();
  m_bWritesFile = first;
  if (!first) {
    // A later run is only started once the recording's first picture time is known, which
    // OnEncoderEnded checks beforehand.
    const double recordingStart = *m_firstPicture;
    auto pictureStart = PictureStart();
    m_appender = std::make_unique<CFragmentAppender>(
        std::move(pipe), m_output, lastSequence,
        [pictureStart, recordingStart]() -> std::optional<double> {
          if (std::optional<double> p = pictureStart()) return *p - recordingStart;
          return std::nullopt;
        },
        launched - recordingStart);
  }
  if (m_capture.bWindow) {
    // The follower starts from m_capture.region, which OnEncoderEnded has updated from the
    // previous run's follower.
    m_follower.emplace(m_capture.region, GetSystemMetrics(SM_CXVIRTUALSCREEN), GetSystemMetrics(SM_CYVIRTUALSCREEN));
    m_followTitle = m_capture.title;
  }
  m_status = L"recording to " + m_output;
  Log(m_status + L" (ffmpeg process " + std::to_wstring(m_ffmpeg.Id()) + L", its log " + m_ffmpegLogPath + L")");
  if (m_text) SetWindowTextW(m_text, SettingsText().c_str());
  return true;
}

void CRecorderApp::StopSound() {
  m_sound.Stop();
  m_microphone.Stop();
}

void CRecorderApp::OnEncoderEnded() {
  // The window's last known region is kept so the next run starts where the picture was.
  if (m_follower) m_capture.region = m_follower->Region();
  m_follower.reset();
  // The process handle was signalled, so the exit code is final; the appender can then be joined,
  // because only the child held the writing end of its pipe.
  const DWORD code = m_ffmpeg.Finish();
  StopSound();
  if (m_appender) {
    m_appender->Join();
    Log(L"run " + std::to_wstring(m_run) + L": " + m_appender->Note());
    m_appender.reset();
  }
  std::string log;
  ReadWholeFile(m_ffmpegLogPath, log);
  // Only a run that wrote the file itself sets the recording's first picture time, and only while
  // none is set.
  if (m_bWritesFile && !m_firstPicture) m_firstPicture = FirstInputStart(log);
  const bool testFailure = m_bTestFailing;
  m_bTestFailing = false;
  const ICaptureBackend* grab = FindCapture(m_captureChoice->Current());
  // The capture is blamed only when its log names a capture failure; a failure made by the test
  // switch and every other one fall on the encoder.
  const bool captureFailed = !testFailure && FailedInCapture(log, *grab);
  const std::wstring why = testFailure ? std::wstring(L"made to fail by the test-only switch")
                                       : L"ffmpeg ended by itself with exit code " + std::to_wstring(code);
  CBackendChoice& stage = captureFailed ? *m_captureChoice : *m_encoderChoice;
  const CBackendChoice::FailOver next = stage.OnFailure(why, static_cast<int64_t>(GetTickCount64()));
  Log(stage.Notes().back());

  bool going = false;
  // GiveUp leaves going false, so the failure is reported and a hidden recorder closes.
  if (next != CBackendChoice::FailOver::GiveUp) {
    const std::optional<WholeBoxes> boxes = CutToWholeBoxes(m_output);
    // Going on needs a file header, whole boxes and the recording's first picture time;
    // lastSequence lets the next run number its fragments on from the kept ones.
    if (boxes && boxes->bHeader && m_firstPicture) {
      Log(L"the recording keeps its first " + std::to_wstring(boxes->end) + L" bytes, up to fragment " +
          std::to_wstring(boxes->lastSequence));
      going = StartRun(false, boxes->lastSequence);
    } else {
      // Nothing playable was written yet: the next run begins the file anew.
      Log(L"the recording holds no playable part yet; it begins again");
      m_firstPicture.reset();
      going = StartRun(true);
    }
  }
  if (going) return;
  m_status = L"ffmpeg ended by itself with exit code " + std::to_wstring(code) + L"; see " + m_ffmpegLogPath;
  Log(m_status);
  if (m_text) SetWindowTextW(m_text, SettingsText().c_str());
  // A hidden recorder has nothing left to show, so its window is destroyed, and WM_DESTROY ends
  // the message loop.
  if (!m_bShown && m_hwnd) DestroyWindow(m_hwnd);
}

void CRecorderApp::FollowWindow() {
  // Called from Run's loop every kFollowIntervalMs; each command from the follower is typed on
  // ffmpeg's input, and the first one that cannot be sent stops the rest.
  if (!m_follower || !m_ffmpeg.Running()) return;
  std::wstring note;
  for (const FilterCommand& c : m_follower->Follow(ClientAreaOf(m_followTitle), &note)) {
    if (!m_ffmpeg.Send(KeyboardText(c))) {
      Log(L"could not pass a command to ffmpeg; the picture stays as it is");
      break;
    }
  }
  if (!note.empty()) Log(note);
}

void CRecorderApp::StopRecording(const char* why) {
  // The follower is dropped first so no more commands go to a stopping ffmpeg; a second call, as
  // WM_CLOSE followed by WM_DESTROY makes, finds ffmpeg not running and returns.
  m_follower.reset();
  if (!m_ffmpeg.Running()) return;
  Log(AnsiToWide(why) + L": stopping ffmpeg");
  // Gives ffmpeg fifteen seconds to end on its own after q before it is killed.
  DWORD code = m_ffmpeg.Stop(15000);
  StopSound();
  if (m_appender) {
    m_appender->Join();
    Log(L"run " + std::to_wstring(m_run) + L": " + m_appender->Note());
    m_appender.reset();
  }
  Log(L"ffmpeg ended with exit code " + std::to_wstring(code) + L"; recording " + m_output);
}

std::wstring CRecorderApp::SettingsText() const {
  // Both choices are set together in ChooseBackends, so a set capture choice means the encoder
  // choice is set too.
  const std::wstring backends =
      m_captureChoice ? L"\r\n\r\ncapture: " + m_captureChoice->Summary() + L"\r\nencoder: " + m_encoderChoice->Summary()
                      : std::wstring(L"\r\n\r\ncapture and encoder: not probed (no ffmpeg.exe)");
  return DescribeSettings(m_settings) + backends + L"\r\n\r\nsound endpoints now:\r\n" + DescribeDefaultEndpoints() +
         L"\r\n\r\nprofile: " + GetRecorderProfilePath() +
         L"\r\nscene: " + GetRecorderScenePath() + L"\r\nprogram settings: " + m_programDir +
         L"Config\\Config.ini\r\nffmpeg: " + m_programDir + L"ffmpeg.exe\r\nlog: " + m_logPath +
         (m_status.empty() ? L"" : L"\r\n\r\n" + m_status);
}

LRESULT CALLBACK CRecorderApp::WndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_NCCREATE) {
    auto* cs = reinterpret_cast<CREATESTRUCTW*>(lp);
    // The this pointer passed to CreateWindowExW is stored at WM_NCCREATE; any message arriving
    // before it goes to the default procedure.
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
  }
  auto* self = reinterpret_cast<CRecorderApp*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (self == nullptr) return DefWindowProcW(hwnd, msg, wp, lp);
  return GuardCall<LRESULT>("recorder window", 0, [&] { return self->OnMessage(hwnd, msg, wp, lp); });
}

LRESULT CRecorderApp::OnMessage(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_CLOSE:
      StopRecording("asked to close");
      DestroyWindow(hwnd);
      return 0;
    case WM_DESTROY:
      // The controller sends WM_DESTROY after WM_CLOSE; it may also come alone.
      StopRecording("window destroyed");
      // Only the recorder's own window ends the message loop; m_hwnd is cleared so that
      // OnEncoderEnded does not destroy it again.
      if (hwnd == m_hwnd) {
        Log(L"recorder exits");
        m_hwnd = nullptr;
        PostQuitMessage(0);
      }
      return 0;
    case WM_SIZE:
      // Keeps an 8-pixel margin around the text: a 640x360 client area gives a 624x344 text box.
      if (m_text) MoveWindow(m_text, 8, 8, LOWORD(lp) - 16, HIWORD(lp) - 16, TRUE);
      return 0;
    default:
      return DefWindowProcW(hwnd, msg, wp, lp);
  }
}

int CRecorderApp::Run(HINSTANCE instance, const RecorderArgs& args) {
  m_args = args;
  m_programDir = ProgramDirectoryFrom(GetAppDirectory());
  StartLogs();
  Log(L"recorder starts in " + GetAppDirectory() + (args.bStartRecording ? L", recording" : L", settings only") +
      (args.bNoShow ? L", hidden" : L", shown"));
  const std::wstring created =
      EnsureRecorderProfile(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
  if (!created.empty()) Log(L"first start: " + created);
  m_settings = LoadRecorderSettings();
  Log(L"settings: " + OneLine(DescribeSettings(m_settings)));

  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = WndProc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = kRecorderWindowClass;
  RegisterClassExW(&wc);
  m_hwnd = CreateWindowExW(0, kRecorderWindowClass, kRecorderWindowTitle, WS_OVERLAPPEDWINDOW, 120, 120, 640, 360,
                           nullptr, nullptr, instance, this);
  if (!m_hwnd) {
    Log(L"the recorder window could not be created");
    return 2;
  }

  bool recording = args.bStartRecording && StartRecording();
  const bool shown = !args.bNoShow;
  m_bShown = shown;
  // The settings window tells which capture and encoder a recording would take here, and why.
  if (shown && !m_captureChoice && FileExists(m_programDir + L"ffmpeg.exe")) ChooseBackends(m_programDir + L"ffmpeg.exe");
  if (!recording && !shown) {
    // Neither recording nor shown: the window is destroyed, and the messages that leaves behind,
    // WM_QUIT among them, are drained before returning 1.
    DestroyWindow(m_hwnd);
    MSG drop;
    while (PeekMessageW(&drop, nullptr, 0, 0, PM_REMOVE)) {
    }
    return 1;
  }
  if (shown) {
    m_text = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", SettingsText().c_str(),
                             WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL, 8, 8,
                             600, 300, m_hwnd, nullptr, instance, nullptr);
    SendMessageW(m_text, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), TRUE);
    ShowWindow(m_hwnd, SW_SHOWNORMAL);
    UpdateWindow(m_hwnd);
  }

  // Sleeps until a message arrives, the encoder ends, or the game's window is due for a look.
  ULONGLONG nextFollow = GetTickCount64() + kFollowIntervalMs;
  for (;;) {
    // Handle is null when no ffmpeg runs; then only messages are waited for.
    HANDLE waitFor = m_ffmpeg.Handle();
    DWORD timeout = INFINITE;
    if (m_follower) {
      const ULONGLONG now = GetTickCount64();
      if (now >= nextFollow) {
        FollowWindow();
        nextFollow = now + kFollowIntervalMs;
      }
      // nextFollow lies ahead of now here, so the timeout is the time left until the next look.
      timeout = static_cast<DWORD>(nextFollow - now);
    }
    // The test switch kills the encoder once, this many milliseconds after its run started, the
    // way a real failure would end it.
    if (m_settings.testOnlyEncoderFailsAfterMs && !m_bTestFailDone && m_ffmpeg.Running()) {
      const ULONGLONG now = GetTickCount64(), due = m_runStarted + m_settings.testOnlyEncoderFailsAfterMs;
      if (now >= due) {
        m_bTestFailDone = m_bTestFailing = true;
        Log(L"test-only switch: the encoder is ended as a failing one would end");
        m_ffmpeg.Kill();
      } else {
        timeout = std::min<DWORD>(timeout, static_cast<DWORD>(due - now));
      }
    }
    DWORD r = MsgWaitForMultipleObjects(waitFor ? 1 : 0, &waitFor, FALSE, timeout, QS_ALLINPUT);
    if (r == WAIT_TIMEOUT) continue;
    // With a handle, WAIT_OBJECT_0 means ffmpeg ended; without one, it means input arrived, and
    // the messages below are handled.
    if (waitFor && r == WAIT_OBJECT_0) {
      OnEncoderEnded();
      continue;
    }
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      // The loop ends only on WM_QUIT, which is posted when the recorder's window is destroyed,
      // and returns its exit code.
      if (msg.message == WM_QUIT) return static_cast<int>(msg.wParam);
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }
}

}  // namespace vorlix::recorder
