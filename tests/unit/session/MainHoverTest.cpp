#include "screens/main/MainHover.h"

#include <gtest/gtest.h>

#include "screens/main/MainWindowIds.h"

namespace vorlix {
namespace {

TEST(MainHover, UserPanelStaysOpenOverItsOwnControls) {
  for (int id : {kIdUserIcon, kIdUserPanel, kIdUserName, kIdLogoutLink}) {
    HoverDecision d = DecideHover(true, true, id, true);
    EXPECT_TRUE(d.showUserPanel) << id;
    EXPECT_FALSE(d.hideUserPanel) << id;
  }
  HoverDecision away = DecideHover(true, true, kIdCloudLink, true);
  EXPECT_TRUE(away.hideUserPanel);
  EXPECT_FALSE(DecideHover(true, true, kIdCloudLink, false).hideUserPanel);
}

TEST(MainHover, TipsOverRecordAndReplayOnly) {
  EXPECT_EQ(DecideHover(true, true, kIdRecordButton, false).tip, HoverTip::Record);
  EXPECT_EQ(DecideHover(true, true, kIdReplayButton, false).tip, HoverTip::Replay);
  EXPECT_EQ(DecideHover(true, true, kIdStatusLine, false).tip, HoverTip::None);
  // The record tip lies on the right, the replay tip on the left.
  EXPECT_EQ(TipLayout(HoverTip::Record).background.left, 235);
  EXPECT_EQ(TipLayout(HoverTip::Replay).background.left, 45);
}

// Each bubble's pointer (the middle of its top) is over its button's middle, and the text keeps the inset
// from the sides and clear of the pointer, inside the bubble.
TEST(MainHover, TipTextsSitInsideTheirBubbles) {
  struct Case {
    HoverTip tip;
    int buttonMiddle;
  } cases[] = {{HoverTip::Record, 365}, {HoverTip::Replay, 185}};
  for (const Case& c : cases) {
    const HoverTipLayout& t = TipLayout(c.tip);
    EXPECT_EQ((t.background.left + t.background.right) / 2, c.buttonMiddle);
    EXPECT_GE(t.textRect.left - t.background.left, kTipInset);
    EXPECT_GE(t.background.right - t.textRect.right, kTipInset);
    EXPECT_GE(t.textRect.top - t.background.top, t.background.GetHeight() / 8 + 4);
    EXPECT_LE(t.textRect.bottom, t.background.bottom);
  }
}

TEST(MainHover, NothingChangesWithoutAVisibleControl) {
  EXPECT_FALSE(DecideHover(false, false, 0, true).handled);
  EXPECT_FALSE(DecideHover(true, false, kIdRecordButton, true).handled);
}

}  // namespace
}  // namespace vorlix
