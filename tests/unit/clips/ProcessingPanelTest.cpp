// The processing panel's one piece of state, driven by the pipeline's events as the window receives them.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "recording/UploadQueueResume.h"
#include "recording/clips/ProcessingPanel.h"

namespace vorlix {
namespace {

// The panel keeps one piece of state and turns the cut worker's clip index and in-clip percent
// into a single bar value, where nullopt means the bar is left alone. The first test runs a
// two-clip session through a cancel and then a fresh session. NewSession hands out a cancel flag
// that Cancel sets and the worker reads, and Finished closes the session before the next
// NewSession. The second test feeds queue counts to QueueStatus and checks when the status line is
// written, left as it is, or cleared.
TEST(ProcessingPanel, TheBarCoversTheSessionsClipsAndStaysPutAfterACancel) {
  CProcessingPanel panel;
  EXPECT_EQ(panel.Percent(50), std::nullopt) << "no session's clips: the bar is left alone";
  auto flag = panel.NewSession();
  panel.CutBegin(2);
  struct Step {
    int index, percent;
    std::optional<int> bar;
  } steps[] = {{1, 0, 0}, {1, 50, 25}, {1, 100, 50}, {2, 40, 70}, {2, 100, 100}};
  for (const Step& s : steps) {
    // The bar spreads the session over its clips: clip 1 at 50 gives 25, and clip 2 at 40 gives
    // (100 + 40) / 2 = 70.
    panel.ClipIndex(s.index, 2);
    EXPECT_EQ(panel.Percent(s.percent), s.bar) << s.index << " " << s.percent;
  }
  panel.Cancel();
  EXPECT_TRUE(flag->load()) << "the worker reads the cancel";
  EXPECT_TRUE(panel.Cancelled());
  EXPECT_EQ(panel.Percent(100), std::nullopt) << "the bar stays hidden at 0 while the worker finishes its clip";
  panel.Finished();

  // The next session's worker starts uncancelled, and the cancelled one stays cancelled.
  auto next = panel.NewSession();
  // Each session gets its own flag object, so cancelling one never touches a later one.
  EXPECT_FALSE(next->load());
  EXPECT_TRUE(flag->load());
  EXPECT_FALSE(panel.Cancelled());
  panel.CutBegin(1);
  panel.ClipIndex(1, 1);
  // In a one-clip session the bar equals the clip's own percent.
  EXPECT_EQ(panel.Percent(30), std::optional<int>(30));
}

TEST(ProcessingPanel, TheQueuesNoteIsSetWhenItCountsAndClearedOnceWhenTheQueueEmpties) {
  CProcessingPanel panel;
  const std::wstring two = L"<c #9abecc>" + WaitingUploadsText(2, -1) + L"</c>";
  const std::wstring oneAt40 = L"<c #9abecc>" + WaitingUploadsText(1, 40) + L"</c>";
  struct Step {
    const char* what;
    int waiting, percent;
    bool sessionOwns;
    std::optional<std::wstring> status;
  } steps[] = {
      {"an empty queue leaves a line it never wrote", 0, -1, false, std::nullopt},
      {"two wait", 2, -1, false, two},
      {"one sent, with its percent", 1, 40, false, oneAt40},
      {"a session records: its line", 1, 60, true, std::nullopt},
      {"the queue empties", 0, -1, false, std::wstring()},
      {"and stays empty: the line is not cleared again", 0, -1, false, std::nullopt},
      {"unreadable", 0, kUploadQueueUnreadable, false,
       L"<c #9abecc>" + WaitingUploadsText(0, kUploadQueueUnreadable) + L"</c>"},
  };
  // The panel remembers whether it wrote the line, so each step depends on the ones before it: an
  // empty string clears a line it wrote, and nullopt leaves the line untouched.
  for (const Step& s : steps) EXPECT_EQ(panel.QueueStatus(s.waiting, s.percent, s.sessionOwns), s.status) << s.what;
}

}  // namespace
}  // namespace vorlix
