#pragma once
// What the recorder records with: the "gamer" profile and scene file the program edits, plus a section of
// the recorder's own in the same profile:
//   [VorlixRecorder]
//   CaptureSource=auto      auto: the chosen game's window when it exists, else the desktop; desktop: always
//   MicrophoneDevice=       the capture device to use; empty: the first one found
//   Capture=auto            auto: the first capture that works (desktop duplication, then the GDI grab);
//                           ddagrab or gdigrab: that one first, for support cases
//   Encoder=auto            auto: the first encoder that works (nvenc, qsv, mf, then x264); or one of them
//   TestOnlySoundEndpoint=  tests only: record the game sound from the capture endpoint of this name
//                           instead of the loopback of the system's output (which Wine lacks)
// The environment variable VORLIX_TEST_SOUND_ENDPOINT, when set, makes the same test-only choice: it
// reaches a recorder that the program starts, without touching the user's profile.
// VORLIX_TEST_ENCODER_FAILS_AFTER_MS, tests only: the encoder is ended this long after it started and the
// recorder treats that as the encoder failing mid-run.
#include <string>

namespace vorlix::recorder {

struct RecorderSettings {
  int outputCX = 0;  // 0: the captured size
  int outputCY = 0;
  int bitrate = 0;  // kbit/s
  int frameRate = 0;
  bool bMicrophone = false;
  std::wstring captureSource;  // "auto" or "desktop"
  std::wstring microphoneDevice;
  std::wstring testOnlySoundEndpoint;
  std::wstring captureBackend = L"auto";
  std::wstring encoderBackend = L"auto";
  int testOnlyEncoderFailsAfterMs = 0;  // 0: never
};

constexpr char kTestSoundEndpointVariable[] = "VORLIX_TEST_SOUND_ENDPOINT";
constexpr char kTestEncoderFailsVariable[] = "VORLIX_TEST_ENCODER_FAILS_AFTER_MS";

constexpr int kDefaultBitrate = 4000;
constexpr int kDefaultFrameRate = 30;

// Reads the files; values out of any sensible range fall back to the defaults above.
RecorderSettings LoadRecorderSettings();
// The program's folder seen from the recorder's own (<program>/obs/bin/32bit/): three levels up.
std::wstring ProgramDirectoryFrom(const std::wstring& recorderDirectory);
// GameTitle of the program's Config/Config.ini (read only: the program's folder is not changed).
std::wstring ReadProgramGameTitle(const std::wstring& programDirectory);

// On first start the recorder lays out its profile so the program has files to edit. Existing files are
// never touched, even when they are not what the recorder expects. Returns a note of what was created.
std::wstring EnsureRecorderProfile(int screenWidth, int screenHeight);

// A readable summary for the settings window and the log.
std::wstring DescribeSettings(const RecorderSettings& s);

}  // namespace vorlix::recorder
