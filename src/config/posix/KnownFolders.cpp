/*
 * Finds the user's videos and local data folders from environment variables, falling back to a
 * folder under HOME. An unset or empty variable counts as missing, and an empty result means
 * nothing was found.
 */
#include <cstdlib>

#include "base/TextConv.h"
#include "config/Settings.h"

namespace vorlix {

std::wstring QueryVideosFolder() {
  if (const char* xdg = std::getenv("XDG_VIDEOS_DIR"); xdg && *xdg) return AnsiToWide(xdg);
  if (const char* home = std::getenv("HOME"); home && *home) return AnsiToWide(std::string(home) + "/Videos");
  return {};
}

std::wstring QueryLocalAppDataFolder() {
  if (const char* local = std::getenv("LOCALAPPDATA"); local && *local) return AnsiToWide(local);
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return AnsiToWide(xdg);
  if (const char* home = std::getenv("HOME"); home && *home) return AnsiToWide(std::string(home) + "/.local/share");
  return {};
}

}  // namespace vorlix
