// The quit confirmation run modally over a stand-in main window and answered with real clicks: the three
// results, the two settings it writes, and what it starts from.
#include <gtest/gtest.h>

#include "base/FileSystem.h"
#include "config/Settings.h"
#include "screens/dialogs/win32/CDlgQuitConfirm.h"
#include "win/settings/ScreensTestSupport.h"
#include "win/ui_hosts/TextFitCheck.h"

namespace vorlix {
namespace {

using test::CModalDriver;

// Centres of the dialog's controls in its client area.
POINT Centre(int id) {
  // Any id not listed here falls to (0, 0), the top-left corner of the client area, so only these
  // six controls can be clicked by Run.
  switch (id) {
    case CDlgQuitConfirm::kCloseId: return {376, 18};
    case CDlgQuitConfirm::kOkId: return {251, 154};
    case CDlgQuitConfirm::kCancelId: return {336, 154};
    case CDlgQuitConfirm::kMinimizeId: return {90, 75};
    case CDlgQuitConfirm::kExitId: return {90, 95};
    case CDlgQuitConfirm::kDontRemindId: return {30, 162};
    default: return {0, 0};
  }
}

// Each test starts with no config file and a visible popup owner in the foreground, so the modal
// dialog has a window to disable, centre on and hand the focus back to.
class QuitConfirmTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::ApplyProductSkin();
    // With the config file gone, the getters read their defaults, so each test sees only what the
    // dialog itself wrote.
    RemoveFile(GetConfigPath());
    // The owner sits at (100, 100) and is 552 x 304; the centring check below is worked from these
    // numbers.
    m_owner = CreateWindowExW(0, L"STATIC", L"主窗口", WS_POPUP | WS_VISIBLE, 100, 100, 552, 304, nullptr, nullptr,
                              nullptr, nullptr);
    SetForegroundWindow(m_owner);
  }
  void TearDown() override {
    DestroyWindow(m_owner);
    RemoveFile(GetConfigPath());
  }

  // Clicks the controls in order (waiting for the dialog first) and returns the dialog's result.
  int Run(const std::vector<int>& clicks, bool* sawPreselection = nullptr, int preselected = 0) {
    CDlgQuitConfirm dlg;
    std::vector<CModalDriver::Step> steps;
    steps.push_back([&dlg, sawPreselection, preselected] {
      if (dlg.GetHWND() == nullptr || !IsWindowVisible(dlg.GetHWND())) return false;
      if (sawPreselection != nullptr) {
        // The result is dereferenced without a check, so preselected must name a control that
        // answers to "UIChecked", here one of the two choice buttons.
        auto* c = static_cast<IUIChecked*>(dlg.GetControl(preselected)->GetInterface(L"UIChecked"));
        *sawPreselection = c->GetCheck() != 0;
      }
      return true;
    });
    for (int id : clicks)
      steps.push_back([&dlg, id] {
        POINT p = Centre(id);
        test::ClickClient(dlg.GetHWND(), p.x, p.y);
        return true;
      });
    // SetWindowToClose tells the driver which window is the dialog, read through a lambda because
    // the HWND exists only once DoModal has created it.
    CModalDriver driver(steps, 120, 8000);
    driver.SetWindowToClose([&dlg] { return dlg.GetHWND(); });
    int result = static_cast<int>(dlg.DoModal(m_owner));
    EXPECT_FALSE(driver.TimedOut());
    // A modal dialog disables its owner while it runs; the owner being enabled again shows the
    // dialog undid that on every way out.
    EXPECT_TRUE(IsWindowEnabled(m_owner));
    return result;
  }

  HWND m_owner = nullptr;
};

// Each case gives the clicks, the dialog result and the two stored values. OK alone keeps the
// preselected minimise choice, so it gives 1 and writes MinimizeOnClose=1 and ConfirmQuit=1.
// Ticking the don't-remind box turns ConfirmQuit to 0, and choosing exit turns the result and
// MinimizeOnClose to 0.
TEST_F(QuitConfirmTest, ConfirmingGivesTheChosenResultAndWritesBothSettings) {
  struct Case {
    const char* what;
    std::vector<int> clicks;
    int result;
    int minimizeOnClose;
    int confirmQuit;
  } cases[] = {
      {"minimise, the default", {CDlgQuitConfirm::kOkId}, 1, 1, 1},
      {"quit", {CDlgQuitConfirm::kExitId, CDlgQuitConfirm::kOkId}, 0, 0, 1},
      {"minimise, do not ask again", {CDlgQuitConfirm::kDontRemindId, CDlgQuitConfirm::kOkId}, 1, 1, 0},
      {"quit, do not ask again",
       {CDlgQuitConfirm::kExitId, CDlgQuitConfirm::kDontRemindId, CDlgQuitConfirm::kOkId},
       0,
       0,
       0},
  };
  for (const Case& c : cases) {
    // The file is removed on every pass so a case starts from the defaults, not from what the
    // previous case wrote.
    RemoveFile(GetConfigPath());
    EXPECT_EQ(Run(c.clicks), c.result) << c.what;
    EXPECT_EQ(GetMinimizeOnClose(), c.minimizeOnClose) << c.what;
    EXPECT_EQ(GetConfirmQuit(), c.confirmQuit) << c.what;
  }
}

TEST_F(QuitConfirmTest, DismissingGivesTwoAndWritesNothing) {
  // Close and cancel both return 2. The exit choice and the ticked box made before them must not
  // be stored.
  for (int id : {CDlgQuitConfirm::kCloseId, CDlgQuitConfirm::kCancelId}) {
    // Choices made before dismissing are not kept either.
    EXPECT_EQ(Run({CDlgQuitConfirm::kExitId, CDlgQuitConfirm::kDontRemindId, id}), 2) << id;
    // No config file at all means nothing was written, not even the defaults.
    EXPECT_FALSE(FileExists(GetConfigPath())) << id;
  }
}

TEST_F(QuitConfirmTest, TheStoredChoiceIsPreselected) {
  bool checked = false;
  // A stored "do not minimise" must open with the exit choice ticked; OK then returns 0 without
  // another click.
  SetMinimizeOnClose(false);
  EXPECT_EQ(Run({CDlgQuitConfirm::kOkId}, &checked, CDlgQuitConfirm::kExitId), 0);
  EXPECT_TRUE(checked);
  SetMinimizeOnClose(true);
  EXPECT_EQ(Run({CDlgQuitConfirm::kOkId}, &checked, CDlgQuitConfirm::kMinimizeId), 1);
  EXPECT_TRUE(checked);
}

TEST_F(QuitConfirmTest, ShowQuitConfirmRunsOverTheOwnerWithItsSize) {
  RECT rc = {};
  HWND owner = m_owner;
  std::vector<CModalDriver::Step> steps = {[&rc, owner] {
    HWND dlg = test::FindOwnedDialog(owner);
    if (dlg == nullptr) return false;
    GetWindowRect(dlg, &rc);
    test::ClickClient(dlg, Centre(CDlgQuitConfirm::kCancelId).x, Centre(CDlgQuitConfirm::kCancelId).y);
    return true;
  }};
  CModalDriver driver(steps, 120, 8000);
  driver.SetWindowToClose([owner] { return test::FindOwnedDialog(owner); });
  EXPECT_EQ(ShowQuitConfirm(m_owner), 2);
  EXPECT_EQ(rc.right - rc.left, CDlgQuitConfirm::kWidth);
  EXPECT_EQ(rc.bottom - rc.top, CDlgQuitConfirm::kHeight);
  // Centred on the owner (100, 100, 552 x 304).
  EXPECT_NEAR((rc.left + rc.right) / 2, 100 + 552 / 2, 1);
  EXPECT_NEAR((rc.top + rc.bottom) / 2, 100 + 304 / 2, 1);
}

// With either choice stored, every text of the dialog fits where it is drawn; the picture (with
// VORLIX_SCREENSHOT_DIR set) shows the default choice.
TEST_F(QuitConfirmTest, EveryTextFitsAndThePicture) {
  const std::wstring dir = test::ScreenshotDir();
  // Both stored choices are checked, since each ticks a different button and the text layout
  // around it may differ.
  for (int minimize : {0, 1}) {
    SetMinimizeOnClose(minimize);
    CDlgQuitConfirm dlg;
    std::vector<test::CutText> cut;
    bool saved = false;
    CModalDriver driver({[&] {
                           if (dlg.GetHWND() == nullptr || !IsWindowVisible(dlg.GetHWND())) return false;
                           cut = test::FindCutTexts(dlg, dlg.GetHWND());
                           // The pointer is parked in the screen's bottom-right corner and 300 ms
                           // are pumped so that no hover highlight shows in the saved picture.
                           if (minimize == 1 && !dir.empty()) {
                             SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 2, GetSystemMetrics(SM_CYSCREEN) - 2);
                             test::Pump(300);
                             saved = test::SaveScreenOfWindowPng(dlg.GetHWND(), dir + L"quit-confirm.png");
                           }
                           return true;
                         }},
                        200, 8000);
    driver.SetWindowToClose([&dlg] { return dlg.GetHWND(); });
    dlg.DoModal(m_owner);
    EXPECT_FALSE(driver.TimedOut());
    EXPECT_TRUE(cut.empty()) << "MinimizeOnClose=" << minimize << ":\n" << test::DescribeCutTexts(cut);
    if (minimize == 1 && !dir.empty()) {
      EXPECT_TRUE(saved);
    }
  }
}

}  // namespace
}  // namespace vorlix
