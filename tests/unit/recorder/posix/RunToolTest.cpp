// The time limit and exit codes of a tool run, natively: the commands are shell lines and the check of
// the ended process tree reads /proc. Windows has its own cases (tests/win/recording).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

#include "base/TextConv.h"
#include "config/Settings.h"
#include "recording/CommandRunner.h"

namespace vorlix {
namespace {

TEST(RunTool, TheExitCodeIsReadAndAToolThatCannotStartSaysSo) {
  const struct {
    const char* command;
    int exitCode;
  } cases[] = {{"exit 0", 0}, {"exit 1", 1}, {"exit 69", 69}, {"vorlix_no_such_tool_here -i x", 127}};
  for (const auto& c : cases) {
    const ToolRun run = RunTool(Utf8ToWide(c.command), 10000);
    EXPECT_TRUE(run.started) << c.command;
    EXPECT_FALSE(run.timedOut) << c.command;
    EXPECT_EQ(c.exitCode, run.exitCode) << c.command;
    EXPECT_EQ(c.exitCode == 0, run.Succeeded()) << c.command;
  }
}

TEST(RunTool, ATimeLimitEndsTheToolAndEverythingItStarted) {
  const std::string pidFile = WideToAnsi(GetAppDirectory()) + "run_tool_child.pid";
  std::remove(pidFile.c_str());
  const auto begun = std::chrono::steady_clock::now();
  // The shell starts a child of its own that would outlive it by half a minute.
  const ToolRun run = RunTool(Utf8ToWide("sleep 30 & echo $! > '" + pidFile + "'; echo started; wait"), 500);
  const auto took = std::chrono::steady_clock::now() - begun;
  EXPECT_TRUE(run.started);
  EXPECT_TRUE(run.timedOut);
  EXPECT_FALSE(run.Succeeded());
  EXPECT_NE(run.output.find(L"started"), std::wstring::npos);
  EXPECT_LT(took, std::chrono::seconds(10));
  std::ifstream in(pidFile);
  long pid = 0;
  ASSERT_TRUE(in >> pid);
  // Gone, or a zombie waiting for init to reap it.
  bool alive = true;
  for (int i = 0; i < 100 && alive; ++i) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string pidText, name, state;
    alive = static_cast<bool>(stat >> pidText >> name >> state) && state != "Z";
    if (alive) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_FALSE(alive) << "the tool's child " << pid << " still runs";
  std::remove(pidFile.c_str());
}

}  // namespace
}  // namespace vorlix
