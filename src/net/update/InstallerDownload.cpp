/*
 * Runs one installer update attempt. It releases and deletes any earlier installer and refuses an
 * unsigned announcement before downloading. It then downloads through the request object, opens
 * the file in a held handle, reads it through that handle and checks it. A trusted file goes to
 * the process-wide holder; every other outcome deletes the file and returns a libcurl code, an
 * HTTP status or a negative refusal code.
 */
#include "net/update/InstallerDownload.h"

#include <memory>

#include "base/FileSystem.h"
#include "net/update/HeldFile.h"
#include "net/update/InstallerCheck.h"
#include "shell/Log.h"

namespace vorlix {

namespace {

// CURLE_UNSUPPORTED_PROTOCOL: the URL or a redirect was not https (DownloadInstallerFile allows no other).
constexpr int kCurlUnsupportedProtocol = 1;

void LogRefusal(const std::string& why) {
  if (LogEnabled(2)) LogWrite(LogBegin(2, "DlgCheckUpdate", __LINE__) << "installer refused: " << why << '\n');
}

}  // namespace

bool IsInstallerRefusal(int result) {
  return result == kInstallerDigestMismatch || result == kInstallerSignatureMissing ||
         result == kInstallerSignatureBad || result == kInstallerNotHttps || result == kInstallerNotHeld;
}

int DownloadInstaller(plHttp::CPLObject& request, const InstallerAnnouncement& announced, const std::wstring& folder,
                      const std::string& publicKeyHex) {
  std::wstring dir = folder;
  while (!dir.empty() && (dir.back() == PathSeparator() || dir.back() == L'/')) dir.pop_back();
  const std::wstring target = dir + PathSeparator() + kInstallerFileName;
  // The earlier held handle is released first, because while it is open the old file cannot be
  // deleted on the next line.
  HoldCheckedInstaller(nullptr);
  RemoveFile(target);
  // Without a signature nothing could make the file runnable: spare the download.
  if (announced.signature.empty()) {
    LogRefusal("the update answer carries no signature");
    return kInstallerSignatureMissing;
  }
  int result = request.DownloadInstallerFile(announced.url, folder, kInstallerFileName);
  if (result != 0) {
    RemoveFile(target);
    // Only this libcurl code becomes a refusal; other codes and HTTP statuses pass through
    // unchanged.
    if (result == kCurlUnsupportedProtocol) {
      LogRefusal("not https: " + announced.url + " or a redirect from it");
      return kInstallerNotHttps;
    }
    return result;
  }
  auto held = std::make_unique<CHeldFile>();
  std::string bytes;
  // Reading through the handle that stays open means the checked bytes are the bytes later
  // started.
  if (!held->Open(target) || !held->ReadAll(bytes)) {
    // Closed before the delete, which the open handle would block.
    held.reset();
    RemoveFile(target);
    LogRefusal("cannot hold the downloaded file");
    return kInstallerNotHeld;
  }
  const InstallerVerdict verdict = CheckInstaller(bytes, announced.signature, announced.sha256, publicKeyHex);
  if (verdict != InstallerVerdict::Trusted) {
    held.reset();
    RemoveFile(target);
    LogRefusal(InstallerVerdictText(verdict));
    switch (verdict) {
      case InstallerVerdict::SignatureMissing:
        return kInstallerSignatureMissing;
      case InstallerVerdict::DigestMismatch:
        return kInstallerDigestMismatch;
      // Covers SignatureBad and any other verdict that is not Trusted.
      default:
        return kInstallerSignatureBad;
    }
  }
  HoldCheckedInstaller(std::move(held));
  return 0;
}

}  // namespace vorlix
