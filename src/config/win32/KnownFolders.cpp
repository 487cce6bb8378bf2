/*
 * Resolves the videos and local application data folders through the shell's known-folder lookup,
 * returning an empty string when the lookup fails.
 */
#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>

#include "config/Settings.h"

namespace vorlix {

namespace {
std::wstring QueryKnownFolder(REFKNOWNFOLDERID id) {
  PWSTR p = nullptr;
  std::wstring out;
  if (SUCCEEDED(SHGetKnownFolderPath(id, 0, nullptr, &p)) && p) out = p;
  // Runs on every path, because the lookup may allocate even when it fails, and CoTaskMemFree
  // accepts null.
  CoTaskMemFree(p);
  return out;
}
}  // namespace

std::wstring QueryVideosFolder() { return QueryKnownFolder(FOLDERID_Videos); }

std::wstring QueryLocalAppDataFolder() { return QueryKnownFolder(FOLDERID_LocalAppData); }

}  // namespace vorlix
