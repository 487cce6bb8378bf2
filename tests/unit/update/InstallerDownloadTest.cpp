// The installer download as the update worker runs it: only a file the development service signed with
// this checkout's development key (the key this build trusts) is left to be started, and it stays held.
#include <gtest/gtest.h>
#include <json/json.h>

#include <string>

#include "base/FileSystem.h"
#include "config/Settings.h"
#include "net/PLObject.h"
#include "net/Sha256.h"
#include "net/download/TransferEngine.h"
#include "net/update/HeldFile.h"
#include "net/update/InstallerDownload.h"
#include "net/update/PublisherKey.h"
#include "net/update/UpdateInfo.h"
#include "support/DevServiceClient.h"
#include "unit/net/CannedServer.h"

using namespace vorlix;
using namespace vorlix::test;

namespace {

std::string Installer(int salt = 0) {
  std::string bytes = "MZ";
  for (int i = 0; i < 300000; ++i) bytes += static_cast<char>((i * 37 + i / 511 + salt) & 0xFF);
  return bytes;
}

// The development service speaks plain HTTP; the https rule of the real download is checked on its own
// (HttpsOnly below), so here the installer comes through the ordinary download.
class CPlainDownloads : public plHttp::CPLObject {
 public:
  using CPLObject::CPLObject;
  int DownloadInstallerFile(const std::string& url, const std::wstring& folder, const std::wstring& name) override {
    return DownloadFile(url, folder, name);
  }
};

class InstallerDownload : public ::testing::Test {
 protected:
  void SetUp() override {
    m_base = ServiceUrl();
    ASSERT_FALSE(m_base.empty());
    Control("POST", "reset");
    m_folder = GetAppDirectory() + L"installer_download_test";
    CreateDirectories(m_folder);
    Clean();
  }
  void TearDown() override {
    HoldCheckedInstaller(nullptr);
    Clean();
    Control("POST", "reset");
  }
  void Clean() {
    HoldCheckedInstaller(nullptr);
    for (const wchar_t* name : {L"install.exe", L"install.exe.fd", L"install.exe.fd.cfg"}) RemoveFile(Path(name));
  }
  std::wstring Path(const wchar_t* name) const { return m_folder + PathSeparator() + name; }
  // A program from an earlier update attempt, which must never be started in place of this one.
  void LeaveStaleInstaller() { ASSERT_TRUE(WriteWholeFile(Path(L"install.exe"), "MZ stale")); }
  // What the update check announces for the file the service serves now.
  InstallerAnnouncement Announced(const Json::Value& latest = Json::Value()) {
    // The service merges settings: every case states the whole section.
    Json::Value config;
    config["latest"]["versionCode"] = "V9.9.9.9";
    config["latest"]["url"] = Json::Value::null;
    config["latest"]["sha256"] = Json::Value::null;
    config["latest"]["signature"] = Json::Value::null;
    config["latest"]["badly_signed"] = false;
    for (const std::string& name : latest.getMemberNames()) config["latest"][name] = latest[name];
    Control("POST", "config", config);
    plHttp::CPLObject http({}, m_base, m_base + "/print");
    std::string answer;
    http.CheckUpdate("V1.0.0.0", answer);
    UpdateInfo info;
    ParseUpdateInfo(answer, "V1.0.0.0", info);
    EXPECT_TRUE(info.needUpdate) << answer;
    return InstallerAnnouncement{info.url, info.sha256, info.signature};
  }
  int Download(const InstallerAnnouncement& announced) {
    CPlainDownloads http({}, m_base, m_base + "/print");
    return DownloadInstaller(http, announced, m_folder, UpdatePublicKeyHex());
  }
  std::string m_base;
  std::wstring m_folder;
};

}  // namespace

TEST_F(InstallerDownload, OnlyTheSignedAnnouncedFileStaysAndIsHeld) {
  const std::string installer = Installer();
  const std::string other = Installer(1);
  Json::Value badly, unsigned_, wrongDigest, upper;
  badly["badly_signed"] = true;
  unsigned_["signature"] = "";
  wrongDigest["sha256"] = net::Sha256Hex(other);
  std::string capitals = net::Sha256Hex(installer);
  for (char& c : capitals) c = static_cast<char>(c >= 'a' && c <= 'f' ? c - 'a' + 'A' : c);
  upper["sha256"] = capitals;

  struct Case {
    const char* name;
    Json::Value latest;
    bool signOther;  // the announced signature is the service's valid one for another file
    int result;
  } cases[] = {
      {"signed with the development key", Json::Value(), false, 0},
      {"digest in capitals", upper, false, 0},
      {"signed over other bytes", badly, false, kInstallerSignatureBad},
      {"no signature", unsigned_, false, kInstallerSignatureMissing},
      {"a valid signature of another file", Json::Value(), true, kInstallerSignatureBad},
      {"signed, but another file's digest", wrongDigest, false, kInstallerDigestMismatch},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LeaveStaleInstaller();
    InstallerAnnouncement announced;
    if (c.signOther) {
      PutDownload("install.exe", other);
      const std::string otherSignature = Announced().signature;
      PutDownload("install.exe", installer);
      announced = Announced();
      announced.signature = otherSignature;
    } else {
      PutDownload("install.exe", installer);
      announced = Announced(c.latest);
    }
    EXPECT_EQ(Download(announced), c.result);
    std::unique_ptr<CHeldFile> held = TakeCheckedInstaller();
    if (c.result == 0) {
      ASSERT_TRUE(held != nullptr);
      EXPECT_EQ(held->Path(), Path(L"install.exe"));
      std::string bytes;
      ASSERT_TRUE(held->ReadAll(bytes));
      EXPECT_TRUE(bytes == installer);
    } else {
      EXPECT_TRUE(held == nullptr);
      EXPECT_FALSE(FileExists(Path(L"install.exe"))) << "neither the stale nor the refused file stays";
    }
    held.reset();
    Clean();
  }
}

TEST_F(InstallerDownload, AFailedOrShortDownloadLeavesNothingToStart) {
  const std::string installer = Installer();
  // The connection ends before the announced length; libcurl's own check and ours both refuse it.
  CannedServer shortServer([&](const std::string&, const CannedServer::Send& send) {
    send("HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(installer.size()) + "\r\nConnection: close\r\n\r\n" +
         installer.substr(0, installer.size() - 1000));
  });
  PutDownload("install.exe", installer);
  InstallerAnnouncement announced = Announced();
  LeaveStaleInstaller();
  InstallerAnnouncement cut = announced;
  cut.url = shortServer.BaseUrl() + "/install.exe";
  EXPECT_NE(Download(cut), 0);
  EXPECT_FALSE(FileExists(Path(L"install.exe")));

  Json::Value fault;
  fault["status"] = 500;
  ConfigureDownloads(fault);
  LeaveStaleInstaller();
  EXPECT_EQ(Download(announced), 500);
  EXPECT_FALSE(FileExists(Path(L"install.exe")));
  EXPECT_TRUE(TakeCheckedInstaller() == nullptr);
}

// The real installer download takes https only: a plain http or file URL, or an https server that
// redirects to one, is refused before anything is written.
TEST_F(InstallerDownload, HttpsOnly) {
  const std::string installer = Installer();
  PutDownload("install.exe", installer);
  InstallerAnnouncement announced = Announced();
  ASSERT_EQ(announced.url.rfind("http://", 0), 0u) << "the service under test speaks http";
  CannedServer redirect([&](const std::string&, const CannedServer::Send& send) {
    send("HTTP/1.1 302 Found\r\nLocation: " + announced.url + "\r\nContent-Length: 0\r\n\r\n");
  });
  const std::string fileUrl = "file:///" + std::string("etc/hostname");
  for (const std::string& url : {announced.url, fileUrl, std::string("ftp://127.0.0.1/install.exe")}) {
    SCOPED_TRACE(url);
    LeaveStaleInstaller();
    InstallerAnnouncement a = announced;
    a.url = url;
    plHttp::CPLObject http({}, m_base, m_base + "/print");
    EXPECT_EQ(DownloadInstaller(http, a, m_folder, UpdatePublicKeyHex()), kInstallerNotHttps);
    EXPECT_FALSE(FileExists(Path(L"install.exe")));
    EXPECT_FALSE(FileExists(Path(L"install.exe.fd")) && FileSize(Path(L"install.exe.fd")) > 0);
  }
  // The redirect rule on its own: a download that may start on http but follow https only.
  plHttp::TransferEngine engine;
  plHttp::TransferEngine::Schemes schemes;
  schemes.redirects = "https";
  EXPECT_EQ(engine.DownloadFile(redirect.BaseUrl() + "/install.exe", m_folder, L"install.exe", "", 0, 0, schemes),
            1 /* CURLE_UNSUPPORTED_PROTOCOL */);
  EXPECT_FALSE(FileExists(Path(L"install.exe")));
  schemes.redirects = "http,https";
  EXPECT_EQ(engine.DownloadFile(redirect.BaseUrl() + "/install.exe", m_folder, L"install.exe", "", 0, 0, schemes), 0)
      << "the same redirect where http is allowed";
}
