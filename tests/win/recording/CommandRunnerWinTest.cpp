// The command runner against the real process and pipe calls.
#include <windows.h>
#include <tlhelp32.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <thread>

#include "base/FileSystem.h"
#include "base/TextConv.h"
#include "base/win32/Handle.h"
#include "config/RecorderProfile.h"
#include "config/Settings.h"
#include "recording/CommandRunner.h"
#include "recording/VideoProbe.h"

namespace vorlix {
namespace {

TEST(ExecCmdWin, AProgramThatCannotStartGivesEmptyOutput) {
  EXPECT_EQ(ExecCmd("vorlix_no_such_program_here.exe -i x"), L"");
  EXPECT_EQ(ExecCmd("\"" + WideToAnsi(GetAppDirectory()) + "missing folder\\tool.exe\""), L"");
}

TEST(ExecCmdWin, TheToolIsFoundBesideTheRunningProgram) {
  // ffmpeg.exe sits beside this test; the bare name must reach it, as the probe and the cutter rely on.
  const std::wstring out = ExecCmd("ffmpeg -hide_banner -version");
  EXPECT_NE(out.find(L"ffmpeg version"), std::wstring::npos) << WideToUtf8(out);
}

TEST(RunToolWin, TheExitCodeIsReadAndTheLimitEndsTheWholeProcessTree) {
  EXPECT_EQ(0, RunTool(L"ffmpeg -hide_banner -version", 30000).exitCode);
  const ToolRun missing = RunTool(L"ffmpeg -hide_banner -i \"" + GetAppDirectory() + L"no such input.mp4\"", 30000);
  EXPECT_TRUE(missing.started);
  EXPECT_NE(0, missing.exitCode);
  EXPECT_FALSE(RunTool(L"vorlix_no_such_program_here.exe", 30000).started);

  // A copy under a name of its own, started by cmd, so the check below sees only this tree.
  const std::wstring image = L"vorlix_tree_probe.exe";
  ASSERT_TRUE(CopyFileW((GetAppDirectory() + L"ffmpeg.exe").c_str(), (GetAppDirectory() + image).c_str(), FALSE));
  const DWORD begun = GetTickCount();
  const ToolRun run = RunTool(L"cmd /c \"" + GetAppDirectory() + image +
                                  L"\" -hide_banner -re -f lavfi -i testsrc=size=64x48:rate=5 -c:v rawvideo -f null -",
                              3000);
  EXPECT_TRUE(run.timedOut) << WideToUtf8(run.output);
  EXPECT_LT(GetTickCount() - begun, 20000u);
  bool left = true;
  for (int i = 0; i < 100 && left; ++i) {
    left = false;
    CKernelHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot.Get(), &entry); more; more = Process32NextW(snapshot.Get(), &entry))
      left = left || _wcsicmp(entry.szExeFile, image.c_str()) == 0;
    if (left) Sleep(50);
  }
  EXPECT_FALSE(left) << "the tool cmd started outlived the time limit";
  DeleteFileW((GetAppDirectory() + image).c_str());
}

// A folder the narrow code page cannot name (Thai is in neither 1252 nor 936): the tool still gets it.
TEST(RunToolWin, TheToolStartedWhileAFileIsOpenDoesNotKeepItFromBeingRemoved) {
  // An upload reads a clip while the next clip's cut starts; once the upload is done, the clip must go
  // at once, not when some tool that happened to start meanwhile ends. Two ways this program holds a file:
  // the C runtime's (inheritable by default) and a handle made inheritable on purpose (as a pipe is).
  struct Holder {
    const char* name;
    std::function<std::function<void()>(const std::wstring&)> open;  // returns the close
  };
  const Holder holders[] = {
      {"OpenFile",
       [](const std::wstring& path) -> std::function<void()> {
         std::FILE* f = OpenFile(path, "rb");
         return [f] { if (f) std::fclose(f); };
       }},
      {"an inheritable handle",
       [](const std::wstring& path) -> std::function<void()> {
         SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, TRUE};
         HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, &sa, OPEN_EXISTING, 0, nullptr);
         return [h] { if (h != INVALID_HANDLE_VALUE) CloseHandle(h); };
       }},
  };
  for (const Holder& holder : holders) {
    SCOPED_TRACE(holder.name);
    const std::wstring path = GetAppDirectory() + L"vorlix_held_by_a_child.bin";
    ASSERT_TRUE(WriteWholeFile(path, std::string(4096, 'x')));
    const std::function<void()> close = holder.open(path);
    ToolRun run;
    std::thread tool([&] {
      run = RunTool(L"ffmpeg -hide_banner -re -f lavfi -i testsrc=size=64x48:rate=5 -t 4 -c:v rawvideo -f null -",
                    60000);
    });
    Sleep(1500);
    close();
    const bool removed = RemoveFile(path);
    const DWORD error = GetLastError();
    tool.join();
    EXPECT_TRUE(run.started);
    EXPECT_FALSE(run.timedOut);
    EXPECT_TRUE(removed) << "error " << error << ": the tool inherited the file's handle";
    RemoveFile(path);
  }
}

TEST(RunToolWin, AFolderOutsideTheCodePageReachesTheTool) {
  const std::wstring folder = GetAppDirectory() + L"คลิป_วิดีโอ";
  CreateDirectories(folder);
  const std::wstring video = folder + L"\\clip.mp4";
  DeleteFileW(video.c_str());
  const ToolRun made = RunTool(L"ffmpeg -hide_banner -y -f lavfi -i testsrc=size=64x48:rate=10 -t 3 -c:v libx264 "
                               L"-pix_fmt yuv420p \"" + video + L"\"",
                               60000);
  EXPECT_EQ(0, made.exitCode) << WideToUtf8(made.output);
  EXPECT_TRUE(FileExists(video));
  const int64_t ms = GetVideoDurationMs(video);
  EXPECT_GE(ms, 2900);
  EXPECT_LE(ms, 3100);
  DeleteFileW(video.c_str());
}

// The recorder may hold its files open while the program edits them: reads share writing, writes share
// reading.
TEST(RecorderFilesWin, ReadsAndWritesShareWithTheRecorderHoldingTheFile) {
  const std::wstring path = GetAppDirectory() + L"shared_scene.json";
  ASSERT_TRUE(WriteWholeFile(path, "{\"a\":1}"));
  {
    CFileHandle writer(CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                   OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(writer);
    EXPECT_EQ(profile::ReadWholeFile(path), "{\"a\":1}");
  }
  {
    CFileHandle reader(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                   OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(reader);
    profile::WriteWholeFile(path, "{\"a\":2}\n");
  }
  EXPECT_EQ(profile::ReadWholeFile(path), "{\"a\":2}\n");
  {
    // A holder that refuses to share writing keeps the file as it was.
    CFileHandle exclusive(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(exclusive);
    profile::WriteWholeFile(path, "lost");
  }
  EXPECT_EQ(profile::ReadWholeFile(path), "{\"a\":2}\n");
  RemoveFile(path);
}

}  // namespace
}  // namespace vorlix
