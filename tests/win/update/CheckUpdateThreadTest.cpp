/*
 * Runs CCheckUpdateThread against the development service, which each test resets in SetUp and
 * then configures through Control, PutDownload and ConfigureDownloads. A hidden window made on the
 * test thread receives the worker's WM_CHECK_UPDATE_RESULT, and WaitForResult pumps this thread's
 * queue until that message arrives. In check mode wParam is UPDATE_CHECK_DONE and lParam points at
 * the answer text. In download mode lParam carries the outcome: 0 for success, an HTTP status, or
 * a signature code. An installer that passes its checks is held, and TakeCheckedInstaller hands it
 * over.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "base/FileSystem.h"
#include "config/Settings.h"
#include "net/update/HeldFile.h"
#include "net/update/InstallerDownload.h"
#include "net/update/UpdateInfo.h"
#include "net/update/win32/CCheckUpdateThread.h"
#include "shell/WindowMessages.h"
#include "support/DevServiceClient.h"

namespace vorlix {
namespace {

using namespace vorlix::test;

// In a later test RegisterClassW fails because the class already exists. The window is still
// created from the class registered first, which uses the same DefWindowProcW.
HWND MakeReceiver() {
  WNDCLASSW wc{};
  wc.lpfnWndProc = DefWindowProcW;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = L"UpdateReceiver";
  RegisterClassW(&wc);
  return CreateWindowExW(0, wc.lpszClassName, L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, wc.hInstance, nullptr);
}

// Waits for the update message on this thread's queue.
bool WaitForResult(HWND w, MSG& out, DWORD ms) {
  // Unsigned subtraction keeps the elapsed time right even when the tick count wraps around.
  DWORD start = GetTickCount();
  while (GetTickCount() - start < ms) {
    MSG m;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
      if (m.hwnd == w && m.message == WM_CHECK_UPDATE_RESULT) {
        out = m;
        return true;
      }
      // Any other message is dispatched and dropped. The loop polls every 20 ms and gives up with
      // false once ms have passed.
      DispatchMessageW(&m);
    }
    Sleep(20);
  }
  return false;
}

class CheckUpdateThread : public ::testing::Test {
 protected:
  void SetUp() override {
    // Resets the development service so no earlier test's configuration or recorded requests carry
    // over; the check test below expects exactly one request.
    Control("POST", "reset", Json::Value(Json::objectValue));
    m_window = MakeReceiver();
  }
  void TearDown() override { DestroyWindow(m_window); }
  HWND m_window = nullptr;
};

TEST_F(CheckUpdateThread, CheckPostsTheAnswerTextAndTheRuleReadsIt) {
  Json::Value cfg;
  cfg["latest"]["versionCode"] = "V9.0.0.1";
  cfg["latest"]["modifyDesc"] = "new build";
  cfg["latest"]["url"] = ServiceUrl() + "/download/install.exe";
  Control("POST", "config", cfg);

  CCheckUpdateThread worker(m_window, CCheckUpdateThread::kCheck);
  ASSERT_TRUE(worker.Start());
  MSG m{};
  ASSERT_TRUE(WaitForResult(m_window, m, 20000));
  EXPECT_EQ(m.wParam, UPDATE_CHECK_DONE);
  // lParam points at the answer text. It is copied into a string at once and must equal the
  // worker's own result text.
  std::string text = reinterpret_cast<const char*>(m.lParam);
  EXPECT_EQ(text, worker.GetResultText());
  ASSERT_TRUE(worker.Join(5000));

  UpdateInfo info;
  ParseUpdateInfo(text, "V1.0.0.1", info);
  EXPECT_TRUE(info.needUpdate) << text;
  EXPECT_EQ(info.url, ServiceUrl() + "/download/install.exe");
  EXPECT_EQ(info.description, L"new build");
  Json::Value reqs = RecordedRequests("update_check")["requests"];
  ASSERT_EQ(reqs.size(), 1u);
  EXPECT_TRUE(reqs[0]["problems"].empty()) << reqs[0]["problems"];
  EXPECT_EQ(reqs[0]["body"].asString(), "versionCode=V1.0.0.1&type=3") << "the program's own version resource";
}

// The handle is destroyed before the worker starts. After the worker ends, this thread's queue
// must hold no result message.
TEST_F(CheckUpdateThread, CheckPostsNothingWhenTheWindowIsGone) {
  HWND gone = MakeReceiver();
  DestroyWindow(gone);
  CCheckUpdateThread worker(gone, CCheckUpdateThread::kCheck);
  ASSERT_TRUE(worker.Start());
  ASSERT_TRUE(worker.Join(20000));
  MSG m;
  EXPECT_FALSE(PeekMessageW(&m, nullptr, WM_CHECK_UPDATE_RESULT, WM_CHECK_UPDATE_RESULT, PM_REMOVE));
}

// The development service speaks plain HTTP; the https rule of the real installer download has tests of
// its own (tests/unit/update), so here the installer comes through the ordinary download.
class CPlainDownloads : public plHttp::CPLObject {
 public:
  using CPLObject::CPLObject;
  // Returns DownloadFile's result unchanged, so a refused download's status comes back as the
  // worker's result.
  int DownloadInstallerFile(const std::string& url, const std::wstring& folder, const std::wstring& name) override {
    return DownloadFile(url, folder, name);
  }
};

// Starts with no temp folder and no installer, so the worker has to create the folder itself. The
// served file is "MZ" plus 5000 bytes, 5002 in all.
TEST_F(CheckUpdateThread, DownloadPutsTheInstallerIntoTheTempFolder) {
  std::wstring temp = GetAppDirectory() + L"temp";
  RemoveFile(temp + L"\\install.exe");
  RemoveDirectoryW(temp.c_str());
  std::string url = PutDownload("install.exe", std::string("MZ") + std::string(5000, 'x'));
  // The service's answer signs what it serves with the development key this build trusts.
  Json::Value cfg;
  cfg["latest"]["versionCode"] = "V9.0.0.0";
  Control("POST", "config", cfg);
  std::string answer;
  CPlainDownloads http({}, ServiceUrl(), ServiceUrl() + "/print");
  // Asks the service once, as the program would, to get the signature the download is checked
  // against.
  http.CheckUpdate("V1.0.0.0", answer);
  UpdateInfo info;
  ParseUpdateInfo(answer, "V1.0.0.0", info);
  ASSERT_EQ(info.url, url) << answer;

  CCheckUpdateThread worker(m_window, CCheckUpdateThread::kDownload, url, &http);
  worker.SetSignature(info.signature);
  ASSERT_TRUE(worker.Start());
  MSG m{};
  ASSERT_TRUE(WaitForResult(m_window, m, 20000));
  EXPECT_EQ(m.wParam, UPDATE_DOWNLOAD_DONE);
  EXPECT_EQ(m.lParam, 0);
  ASSERT_TRUE(worker.Join(5000));
  EXPECT_EQ(FileSize(temp + L"\\install.exe"), 5002);
  // No .fd or .fd.cfg file is left beside the finished installer.
  EXPECT_FALSE(FileExists(temp + L"\\install.exe.fd"));
  EXPECT_FALSE(FileExists(temp + L"\\install.exe.fd.cfg"));
  // The returned held file is dropped at the end of this statement. That releases the installer,
  // so the refused download below is free to remove it.
  EXPECT_TRUE(TakeCheckedInstaller() != nullptr);

  // A refused download still reports, with the status as result.
  Json::Value faults;
  faults["status"] = 404;
  ConfigureDownloads(faults);
  CCheckUpdateThread refused(m_window, CCheckUpdateThread::kDownload, url, &http);
  refused.SetSignature(info.signature);
  ASSERT_TRUE(refused.Start());
  ASSERT_TRUE(WaitForResult(m_window, m, 20000));
  EXPECT_EQ(m.lParam, 404);
  refused.Join(5000);
  EXPECT_FALSE(FileExists(temp + L"\\install.exe")) << "the earlier installer is not left to be started";
  // Clears the download faults so later tests get normal downloads.
  ConfigureDownloads(Json::Value(Json::objectValue));
}

// The signature and digest of the update answer reach the download: a file they do not fit is not handed
// over; the one that fits is held so that nobody can write, rename or delete it until it is released.
TEST_F(CheckUpdateThread, DownloadKeepsOnlyTheSignedInstallerAndHoldsIt) {
  std::wstring temp = GetAppDirectory() + L"temp";
  std::wstring path = temp + L"\\install.exe";
  std::string installer = std::string("MZ") + std::string(5000, 'y');
  std::string url = PutDownload("install.exe", installer);
  Json::Value cfg;
  cfg["latest"]["versionCode"] = "V9.0.0.0";
  Control("POST", "config", cfg);
  std::string answer;
  CPlainDownloads http({}, ServiceUrl(), ServiceUrl() + "/print");
  http.CheckUpdate("V1.0.0.0", answer);
  UpdateInfo info;
  ParseUpdateInfo(answer, "V1.0.0.0", info);
  // A 64-character digest and an 88-character signature show that the answer carried both.
  ASSERT_EQ(info.sha256.size(), 64u) << answer;
  ASSERT_EQ(info.signature.size(), 88u) << answer;

  // The first pass serves the file the answer describes. The second changes one byte and serves it
  // under the same name, while the digest and signature still come from the first answer.
  for (bool tampered : {false, true}) {
    if (tampered) {
      installer[100] = 'z';
      PutDownload("install.exe", installer);
    }
    CCheckUpdateThread worker(m_window, CCheckUpdateThread::kDownload, info.url, &http);
    worker.SetExpectedSha256(info.sha256);
    worker.SetSignature(info.signature);
    ASSERT_TRUE(worker.Start());
    MSG m{};
    ASSERT_TRUE(WaitForResult(m_window, m, 20000));
    EXPECT_EQ(m.lParam, tampered ? kInstallerSignatureBad : 0);
    worker.Join(5000);
    // A file that fails the check is not left at the path, and nothing is held for it.
    EXPECT_EQ(FileExists(path), !tampered);
    std::unique_ptr<CHeldFile> held = TakeCheckedInstaller();
    EXPECT_EQ(held != nullptr, !tampered);
    if (held == nullptr) continue;
    // Held: no writer and no delete gets in; a reader (the loader) does.
    HANDLE writer = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_EQ(writer, INVALID_HANDLE_VALUE);
    if (writer != INVALID_HANDLE_VALUE) CloseHandle(writer);
    EXPECT_FALSE(DeleteFileW(path.c_str()));
    EXPECT_FALSE(MoveFileExW(path.c_str(), (path + L".moved").c_str(), MOVEFILE_REPLACE_EXISTING));
    HANDLE reader = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_EXECUTE, FILE_SHARE_READ | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_NE(reader, INVALID_HANDLE_VALUE);
    if (reader != INVALID_HANDLE_VALUE) CloseHandle(reader);
    // Releasing the hold lets even an exclusive writer open the file.
    held.reset();
    writer = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_NE(writer, INVALID_HANDLE_VALUE) << "released";
    if (writer != INVALID_HANDLE_VALUE) CloseHandle(writer);
  }
  Json::Value reset;
  reset["latest"]["signature"] = Json::Value::null;
  Control("POST", "config", reset);
}

// An answer without a signature downloads nothing at all.
TEST_F(CheckUpdateThread, AnUnsignedOfferDownloadsNothing) {
  std::wstring path = GetAppDirectory() + L"temp\\install.exe";
  CPlainDownloads http({}, ServiceUrl(), ServiceUrl() + "/print");
  // Without a SetSignature call the worker has no signature to check against.
  CCheckUpdateThread worker(m_window, CCheckUpdateThread::kDownload, PutDownload("install.exe", "MZ unsigned"), &http);
  ASSERT_TRUE(worker.Start());
  MSG m{};
  ASSERT_TRUE(WaitForResult(m_window, m, 20000));
  EXPECT_EQ(m.lParam, kInstallerSignatureMissing);
  worker.Join(5000);
  // The file is neither written nor held.
  EXPECT_FALSE(FileExists(path));
  EXPECT_TRUE(TakeCheckedInstaller() == nullptr);
}

}  // namespace
}  // namespace vorlix
