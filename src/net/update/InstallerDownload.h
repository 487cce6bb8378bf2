#pragma once
// The installer download of the update page, as the update worker runs it: only a file signed by the
// publisher (InstallerCheck.h) is left in place, held open until the main window starts it.
#include <string>

#include "net/PLObject.h"

namespace vorlix {

inline constexpr wchar_t kInstallerFileName[] = L"install.exe";
// Refusals of a completed download, or of a URL no installer may come from. None of them runs anything;
// the page offers the link to open in the browser instead (IsInstallerRefusal).
inline constexpr int kInstallerDigestMismatch = -5101;
inline constexpr int kInstallerSignatureMissing = -5102;
inline constexpr int kInstallerSignatureBad = -5103;
inline constexpr int kInstallerNotHttps = -5104;  // the URL or a redirect was not https
inline constexpr int kInstallerNotHeld = -5105;   // the file could not be opened and read for its check

bool IsInstallerRefusal(int result);

// What the update answer says about the installer.
struct InstallerAnnouncement {
  std::string url;
  std::string sha256;     // UpdateInfo::sha256
  std::string signature;  // UpdateInfo::signature
};

// Downloads the announced URL (https only, redirects included) to folder\install.exe. An installer left
// from an earlier attempt is removed first, so a failed attempt never leaves a file that would be
// started. The file is then opened so nobody can change it, read through that handle and checked
// against publicKeyHex; a trusted one stays held (HoldCheckedInstaller) for the main window to start.
// Returns 0 then, else the download's result (a libcurl code or an HTTP status) or a refusal above.
int DownloadInstaller(plHttp::CPLObject& request, const InstallerAnnouncement& announced, const std::wstring& folder,
                      const std::string& publicKeyHex);

}  // namespace vorlix
