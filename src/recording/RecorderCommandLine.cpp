/*
 * Builds what a recorder run is launched with: the user id is made safe for file names, joined
 * with the launch time into the recording's name, and set into the parameter string;
 * RestartPeriodMs reads the test override of the restart period.
 */
#include "recording/RecorderCommandLine.h"

#include <cstdlib>

namespace vorlix {

std::wstring SafeFileNamePart(const std::wstring& text) {
  std::wstring out = text;
  for (wchar_t& c : out) {
    if (c <= 0x20 || c == 0x7F || c == L'<' || c == L'>' || c == L':' || c == L'"' || c == L'/' || c == L'\\' || c == L'|' ||
        c == L'?' || c == L'*')
      c = L'_';
  }
  return out;
}

std::wstring FormatRecordingName(const std::wstring& userId, int32_t launchTime) {
  return SafeFileNamePart(userId) + L"_original_" + std::to_wstring(launchTime);
}

std::wstring BuildRecorderParameters(const std::wstring& videoFolder, const std::wstring& name) {
  std::wstring p = L"--startrecording";
  p += L" --start_no_show";
  p += L" --file_save \"";
  p += videoFolder + L"\"";
  p += L" --file_name ";
  p += name;
  return p;
}

uint32_t RestartPeriodMs(const char* testOverride) {
  if (!testOverride || !*testOverride) return kRestartPeriodMs;
  char* end = nullptr;
  unsigned long long v = std::strtoull(testOverride, &end, 10);
  // strtoull also takes leading blanks and a minus sign; these checks send " 500", "-5" and
  // "500ms" back to the hour.
  if (*end != '\0' || *testOverride < '0' || *testOverride > '9') return kRestartPeriodMs;
  if (v < 100 || v > kRestartPeriodMs) return kRestartPeriodMs;
  return static_cast<uint32_t>(v);
}

}  // namespace vorlix
