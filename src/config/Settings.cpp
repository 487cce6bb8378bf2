/*
 * Implements every setting as a one-line getter or setter over a handful of helpers that open
 * Config.ini through CIniFile on each call. Strings go through the UTF-16 forms, and integers and
 * flags through the narrow ones. Each call resolves the path again, which also recreates a missing
 * Config folder. Getters supply their own defaults, and setters ignore whether the write
 * succeeded.
 */
#include "config/Settings.h"

#include "base/FileSystem.h"
#include "base/TextConv.h"
#include "config/CIniFile.h"

namespace vorlix {
namespace {

// String reads behave as a 260-character buffer with its terminator would.
constexpr size_t kReadChars = 259;

// Any slot other than StartStop maps to HotKeyBack.
const char* SlotSection(HotkeySlot slot) { return slot == HotkeySlot::StartStop ? "HotKeyRecord" : "HotKeyBack"; }

std::wstring ReadString(const char* section, const char* key, const std::wstring& def) {
  std::wstring v;
  // An absent key gives the default without its trailing spaces. Both the default and a found
  // value are cut to kReadChars, so a 300-character value reads as its first 259.
  if (!CIniFile::ReadValueW(GetConfigPath(), section, key, v)) return CIniFile::DefaultOf(def).substr(0, kReadChars);
  if (v.size() > kReadChars) v.resize(kReadChars);
  return v;
}

int ReadInt(const char* section, const char* key, int def) {
  std::string raw;
  // A key with an empty value also gives the default, while text without digits parses to 0.
  if (!CIniFile::ReadValue(GetConfigPath(), section, key, raw) || raw.empty()) return def;
  return CIniFile::ParseInt(raw);
}

void WriteString(const char* section, const char* key, const std::wstring& value) {
  CIniFile::WriteValueW(GetConfigPath(), section, key, value);
}

void WriteInt(const char* section, const char* key, int value) {
  CIniFile::WriteValue(GetConfigPath(), section, key, std::to_string(value));
}

void WriteFlag(const char* section, const char* key, bool on) {
  CIniFile::WriteValue(GetConfigPath(), section, key, on ? "1" : "0");
}

}  // namespace

const std::wstring& GetAppDirectory() {
  // The directory is computed once, on first use, and the static's initialisation is thread-safe.
  // A module path with no separator gives an empty folder, so Config is then a relative path.
  static const std::wstring dir = [] {
    std::wstring p = GetModulePath();
    size_t cut = p.find_last_of(PathSeparator());
    return cut == std::wstring::npos ? std::wstring() : p.substr(0, cut + 1);
  }();
  return dir;
}

std::wstring GetConfigPath() {
  std::wstring folder = GetAppDirectory() + L"Config";
  // Only this one folder level is created, and whether that worked is not checked.
  if (!DirectoryExists(folder)) CreateOneDirectory(folder);
  return folder + PathSeparator() + L"Config.ini";
}

int GetMinimizeOnClose() { return ReadInt("Misc", "MinimizeOnClose", 1); }
void SetMinimizeOnClose(bool on) { WriteFlag("Misc", "MinimizeOnClose", on); }
int GetConfirmQuit() { return ReadInt("Misc", "ConfirmQuit", 1); }
void SetConfirmQuit(bool on) { WriteFlag("Misc", "ConfirmQuit", on); }

std::wstring GetVideoSavePath() {
  // The Videos folder is asked for once, on the first call, and reused as the default from then
  // on.
  static const std::wstring videos = QueryVideosFolder();
  return ReadString("SimpleOutput", "FilePath", videos);
}
void SetVideoSavePath(const std::wstring& path) { WriteString("SimpleOutput", "FilePath", path); }
std::wstring GetGameTitle() { return ReadString("SimpleOutput", "GameTitle", L""); }
void SetGameTitle(const std::wstring& title) { WriteString("SimpleOutput", "GameTitle", title); }

int GetHotkeyCtrl(HotkeySlot slot) { return ReadInt(SlotSection(slot), "Ctrl", 0); }
void SetHotkeyCtrl(HotkeySlot slot, bool on) { WriteFlag(SlotSection(slot), "Ctrl", on); }
int GetHotkeyShift(HotkeySlot slot) { return ReadInt(SlotSection(slot), "Shift", 1); }
void SetHotkeyShift(HotkeySlot slot, bool on) { WriteFlag(SlotSection(slot), "Shift", on); }
int GetHotkeyAlt(HotkeySlot slot) { return ReadInt(SlotSection(slot), "Alt", 0); }
void SetHotkeyAlt(HotkeySlot slot, bool on) { WriteFlag(SlotSection(slot), "Alt", on); }
int GetHotkeyKey(HotkeySlot slot) {
  return ReadInt(SlotSection(slot), "HotKey", slot == HotkeySlot::StartStop ? 122 : 121);
}
void SetHotkeyKey(HotkeySlot slot, int virtualKey) { WriteInt(SlotSection(slot), "HotKey", virtualKey); }

std::wstring GetUserToken() { return ReadString("User", "Token", L""); }
void SetUserToken(const std::wstring& token) { WriteString("User", "Token", token); }
std::wstring GetUserSecret() { return ReadString("User", "Secret", L""); }
void SetUserSecret(const std::wstring& secret) { WriteString("User", "Secret", secret); }
int GetLoginTime() { return ReadInt("User", "Date", 0); }
void SetLoginTime(int seconds) { WriteInt("User", "Date", seconds); }
std::wstring GetUserId() { return ReadString("User", "UserId", L""); }
void SetUserId(const std::wstring& id) { WriteString("User", "UserId", id); }
std::wstring GetUserName() { return ReadString("User", "UserName", L""); }
void SetUserName(const std::wstring& name) { WriteString("User", "UserName", name); }

bool IsSessionExpired(int32_t loginTime, int32_t now) {
  // Both sides widen to 64 bits so that loginTime + 2592000 cannot overflow int32. Expiry is
  // inclusive: a login at 1000 has expired at now 2593000 but not at 2592999.
  return static_cast<int64_t>(now) >= static_cast<int64_t>(loginTime) + kSessionSeconds;
}

}  // namespace vorlix
