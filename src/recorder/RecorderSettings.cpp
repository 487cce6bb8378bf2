/*
 * Loads the recorder's settings from the "gamer" profile, the recorder's own section and two
 * test-only environment variables, keeping each value within a usable range. On first start it
 * also lays out the profile and the scene file. It finds the program's folder three levels above
 * the recorder's and reads the game title from the program's Config.ini. DescribeSettings turns
 * the loaded settings into text.
 */
#include "recorder/RecorderSettings.h"

#include <cstdlib>

#include "base/FileSystem.h"
#include "base/TextConv.h"
#include "config/CIniFile.h"
#include "config/RecorderProfile.h"

namespace vorlix::recorder {
namespace {

constexpr char kOwnSection[] = "VorlixRecorder";

// A missing key or an unreadable profile gives def. A key that is present but empty gives an empty
// string, which is why the backend names are checked for empty after they are read.
std::wstring ReadOwn(const char* key, const std::wstring& def) {
  std::string raw;
  if (!CIniFile::ReadValue(GetRecorderProfilePath(), kOwnSection, key, raw)) return def;
  return AnsiToWide(raw);
}

// Creates every missing folder above the file.
void CreateFoldersFor(const std::wstring& file) {
  // Only PathSeparator() counts, and starting at 1 keeps a leading separator from making an empty
  // prefix. For a path from drive C: through folders P and cfg to a.ini, the prefixes are C:,
  // which is skipped because a drive is no folder, then the paths to P and to cfg. The file's own
  // name never becomes a prefix, since no separator follows it.
  for (size_t i = 1; i < file.size(); ++i) {
    if (file[i] != PathSeparator()) continue;
    std::wstring prefix = file.substr(0, i);
    if (!prefix.empty() && prefix.back() != L':' && !DirectoryExists(prefix)) CreateOneDirectory(prefix);
  }
}

std::wstring Num(int v) { return std::to_wstring(v); }

}  // namespace

RecorderSettings LoadRecorderSettings() {
  RecorderSettings s;
  s.outputCX = GetOutputWidth();
  s.outputCY = GetOutputHeight();
  // Encoders want even sizes; anything implausible means "keep the captured size".
  if (s.outputCX < 16 || s.outputCY < 16 || s.outputCX > 7680 || s.outputCY > 4320 || s.outputCX % 2 ||
      s.outputCY % 2)
    s.outputCX = s.outputCY = 0;
  s.bitrate = GetVideoBitrate();
  if (s.bitrate < 100 || s.bitrate > 100000) s.bitrate = kDefaultBitrate;
  s.frameRate = GetFrameRate();
  if (s.frameRate < 1 || s.frameRate > 240) s.frameRate = kDefaultFrameRate;
  s.bMicrophone = IsMicrophoneEnabled();
  // Any value but "desktop", including an unknown one, reads as "auto".
  s.captureSource = ReadOwn("CaptureSource", L"auto") == L"desktop" ? L"desktop" : L"auto";
  s.microphoneDevice = ReadOwn("MicrophoneDevice", L"");
  s.testOnlySoundEndpoint = ReadOwn("TestOnlySoundEndpoint", L"");
  if (const char* v = std::getenv(kTestSoundEndpointVariable); v && *v) s.testOnlySoundEndpoint = AnsiToWide(v);
  s.captureBackend = ReadOwn("Capture", L"auto");
  s.encoderBackend = ReadOwn("Encoder", L"auto");
  if (s.captureBackend.empty()) s.captureBackend = L"auto";
  if (s.encoderBackend.empty()) s.encoderBackend = L"auto";
  if (const char* v = std::getenv(kTestEncoderFailsVariable); v && *v) {
    // strtol gives 0 for text that is no number. That, and anything outside 1 ms to just under an
    // hour, leaves the setting at 0.
    const long ms = std::strtol(v, nullptr, 10);
    if (ms > 0 && ms < 3600000) s.testOnlyEncoderFailsAfterMs = static_cast<int>(ms);
  }
  return s;
}

std::wstring ProgramDirectoryFrom(const std::wstring& recorderDirectory) {
  std::wstring dir = recorderDirectory;
  for (int level = 0; level < 3; ++level) {
    while (!dir.empty() && (dir.back() == L'\\' || dir.back() == L'/')) dir.pop_back();
    size_t cut = dir.find_last_of(L"\\/");
    if (cut == std::wstring::npos) return {};
    dir.resize(cut);
  }
  return dir + PathSeparator();
}

std::wstring ReadProgramGameTitle(const std::wstring& programDirectory) {
  std::wstring ini = programDirectory + L"Config" + PathSeparator() + L"Config.ini";
  std::string raw;
  // An empty result stands alike for a missing file, a missing key and an empty GameTitle.
  if (!FileExists(ini) || !CIniFile::ReadValue(ini, "SimpleOutput", "GameTitle", raw)) return {};
  return AnsiToWide(raw);
}

std::wstring EnsureRecorderProfile(int screenWidth, int screenHeight) {
  std::wstring note;
  const std::wstring& profilePath = GetRecorderProfilePath();
  // Each file is written only when it is absent, so one can be created while the other already
  // exists.
  if (!FileExists(profilePath)) {
    CreateFoldersFor(profilePath);
    std::string ini = "[General]\r\nName=gamer\r\n\r\n[Video]\r\n";
    ini += "BaseCX=" + std::to_string(screenWidth) + "\r\nBaseCY=" + std::to_string(screenHeight) + "\r\n";
    ini += "OutputCX=1280\r\nOutputCY=720\r\nFPSCommon=" + std::to_string(kDefaultFrameRate) + "\r\n\r\n";
    ini += "[SimpleOutput]\r\nVBitrate=" + std::to_string(kDefaultBitrate) + "\r\n\r\n";
    ini += std::string("[") + kOwnSection + "]\r\nCaptureSource=auto\r\nMicrophoneDevice=\r\nCapture=auto\r\nEncoder=auto\r\n";
    note += WriteWholeFile(profilePath, ini) ? L"created " + profilePath : L"could not create " + profilePath;
  }
  const std::wstring& scenePath = GetRecorderScenePath();
  if (!FileExists(scenePath)) {
    CreateFoldersFor(scenePath);
    // The microphone starts muted: nothing is recorded from it until the user turns it on.
    const std::string scene = "{\"AuxAudioDevice1\":{\"muted\":true,\"name\":\"Mic/Aux\"},\"name\":\"gamer\"}\n";
    // Notes are joined with "; ". When both files already exist, the note is empty.
    if (!note.empty()) note += L"; ";
    note += WriteWholeFile(scenePath, scene) ? L"created " + scenePath : L"could not create " + scenePath;
  }
  return note;
}

std::wstring DescribeSettings(const RecorderSettings& s) {
  // LoadRecorderSettings zeroes both sides together, so one side decides between a size and "as
  // captured".
  std::wstring size = s.outputCX ? Num(s.outputCX) + L"x" + Num(s.outputCY) : L"as captured";
  return L"output size: " + size + L"\r\nbitrate: " + Num(s.bitrate) + L" kbit/s\r\nframe rate: " +
         Num(s.frameRate) + L" fps\r\nmicrophone: " + (s.bMicrophone ? L"on" : L"off") +
         (s.microphoneDevice.empty() ? L"" : L" (" + s.microphoneDevice + L")") + L"\r\ncapture source: " +
         (s.captureSource == L"desktop" ? L"desktop" : L"the chosen game's window, else the desktop") +
         L"\r\ngame sound: " +
         (s.testOnlySoundEndpoint.empty() ? L"loopback of the system's default output"
                                          : L"the capture endpoint \"" + s.testOnlySoundEndpoint + L"\" (test-only setting)") +
         L"\r\ncapture backend asked for: " + s.captureBackend + L"\r\nencoder asked for: " + s.encoderBackend +
         (s.testOnlyEncoderFailsAfterMs ? L"\r\nthe encoder is made to fail after " +
                                               Num(s.testOnlyEncoderFailsAfterMs) + L" ms (test-only setting)"
                                         : L"");
}

}  // namespace vorlix::recorder
