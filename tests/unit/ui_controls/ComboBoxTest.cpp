/*
 * Drives the combo box and its drop-down without windows. A test popup factory builds the
 * drop-down in its own headless manager. The tests check item ids, selection rules, keys,
 * drop-down sizing, closing with Escape, Enter or a click, and the items moving between the
 * combo's tree and the drop-down's. CHeadlessPopup::s_open is the open popup shared by the fixture
 * and the tests; Close and Abandon clear it and delete the popup, so the popup must not be used
 * after either.
 */
#include <gtest/gtest.h>

#include "ui/controls/CUIComboBox.h"
#include "ui/controls/CUIComboDropDown.h"
#include "ui/controls/CUIListLabelElement.h"
#include "ui/controls/CUIVScrollBar.h"
#include "ui/layout/CVerticalLayoutUI.h"
#include "unit/ui_controls/ControlsTestSupport.h"

namespace vorlix {
namespace {

using test::CControlsFixture;
using test::Send;

// A windowless drop-down over the portable rules: its own headless manager, closed by the test.
class CHeadlessPopup : public IUIComboPopup {
 public:
  // The open popup, or null; the tests and the fixture's destructor reach the drop-down through
  // it.
  static CHeadlessPopup* s_open;
  // The last rectangle the combo asked a popup to fill. It is kept after closing so tests can
  // check the size worked out on opening.
  static UIRect s_rc;
  CUIManager manager;
  CUIComboDropDown dropDown;

  // The order is fixed: build the tree, attach it to this popup's manager, attach the drop-down,
  // size the root at origin 0,0 to the rectangle's width and height, and only then run
  // OnFirstLayout.
  CHeadlessPopup(CUIComboBox& combo, const UIRect& rc) : dropDown(combo) {
    CUIControl* root = dropDown.BuildTree();
    manager.AttachRoot(root);
    dropDown.Attach(manager);
    root->SetPos(0, 0, rc.GetWidth(), rc.GetHeight());
    dropDown.OnFirstLayout();
  }
  static IUIComboPopup* Open(CUIComboBox& combo, const UIRect& rc) {
    s_rc = rc;
    s_open = new CHeadlessPopup(combo, rc);
    return s_open;
  }
  // The items go back to the combo first, then s_open is cleared and Finish runs. The popup then
  // deletes itself.
  void Close() override {
    dropDown.ReturnItems();
    s_open = nullptr;
    dropDown.Finish();
    delete this;
  }
  // Unlike Close, this neither asks the drop-down to return the items nor calls Finish.
  void Abandon() override {
    dropDown.Abandon();
    s_open = nullptr;
    delete this;
  }
  // When OnKeyDown returns true the key ends the drop-down, and the popup closes and deletes
  // itself.
  void Key(wchar_t key) {
    if (dropDown.OnKeyDown(key)) Close();
  }
};
CHeadlessPopup* CHeadlessPopup::s_open = nullptr;
UIRect CHeadlessPopup::s_rc;

struct ComboFixture {
  CControlsFixture f;
  CUIComboBox* combo;
  // The factory is installed before the combo is added, so any opening in a test goes through the
  // headless popup. Items get indexes 0, 1, 2 in order, and the combo gives each one the id and
  // name 120 plus its index.
  explicit ComboFixture(std::initializer_list<const wchar_t*> texts) {
    RegisterStandardControls();
    CUIComboBox::SetPopupFactory(&CHeadlessPopup::Open);
    combo = f.Add(new CUIComboBox(), 12, MakeUIRect(10, 20, 110, 44));
    int i = 0;
    for (const wchar_t* t : texts) combo->AddItem(i++, t);
  }
  // This runs before the member fixture f is destroyed, so a popup still open returns its items
  // while the combo's tree still exists. Removing the factory keeps it from reaching later tests.
  ~ComboFixture() {
    if (CHeadlessPopup::s_open != nullptr) CHeadlessPopup::s_open->Close();
    CUIComboBox::SetPopupFactory(nullptr);
  }
  CUIControl* Item(int i) { return combo->GetItem(i); }
};

// The empty middle item is disabled, so selecting it fails and nothing becomes selected. Items can
// also be found by name through the combo's manager.
TEST(ComboBox, AddItemIdsNamesAndEmptyItemsDisabled) {
  ComboFixture c({L"a", L"", L"c"});
  ASSERT_EQ(3, c.combo->GetCount());
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(i + 120, c.Item(i)->GetId());
    EXPECT_STREQ(std::to_wstring(i + 120).c_str(), c.Item(i)->GetName().GetData());
    auto* item = static_cast<IListItemUI*>(c.Item(i)->GetInterface(L"ListItem"));
    EXPECT_EQ(i, item->GetIndex());
    EXPECT_EQ(static_cast<IUIListOwner*>(c.combo), item->GetOwner());
  }
  EXPECT_FALSE(c.Item(1)->IsEnabled());
  EXPECT_FALSE(c.combo->SelectItem(1));
  EXPECT_EQ(-1, c.combo->GetCurSel());
  EXPECT_EQ(c.f.manager.FindControlByName(L"122"), c.Item(2));
}

// Each case uses a fresh four-item combo whose empty second item is disabled. Out-of-range indexes
// clamp, so 9 becomes 3 and -5 becomes 0. Asking for the disabled index 1 returns false and also
// clears the earlier selection, leaving -1.
TEST(ComboBox, SelectItemRules) {
  struct Case {
    int first;   // selected before (-1 none)
    int index;   // asked for
    bool result;
    int curSel;  // afterwards
  } cases[] = {
      {0, 0, true, 0},     // same index
      {0, 2, true, 2},
      {0, 9, true, 3},     // clamped to the last
      {0, -5, true, 0},    // clamped to the first
      {2, 1, false, -1},   // disabled: nothing stays selected
      {-1, 3, true, 3},
  };
  for (const Case& k : cases) {
    ComboFixture c({L"a", L"", L"c", L"d"});
    if (k.first >= 0) {
      ASSERT_TRUE(c.combo->SelectItem(k.first));
    }
    EXPECT_EQ(k.result, c.combo->SelectItem(k.index)) << k.first << "->" << k.index;
    EXPECT_EQ(k.curSel, c.combo->GetCurSel()) << k.first << "->" << k.index;
    for (int i = 0; i < 4; ++i) {
      auto* item = static_cast<IListItemUI*>(c.Item(i)->GetInterface(L"ListItem"));
      EXPECT_EQ(i == k.curSel, item->IsSelected()) << i;
    }
    // The combo's text mirrors the selected item's text, and it is empty when nothing is selected.
    EXPECT_STREQ(k.curSel >= 0 ? c.combo->GetItemText(k.curSel).GetData() : L"", c.combo->GetText().GetData());
  }
  ComboFixture empty({});
  EXPECT_FALSE(empty.combo->SelectItem(0));
}

// From no selection, Down picks 0, then skips the disabled 1 to reach 2 and stays there at the
// end; Up skips 1 back to 0. F4 opens the drop-down and sends one DropDown notification for
// control 12.
TEST(ComboBox, KeysUpDownSkipDisabledAndF4Opens) {
  ComboFixture c({L"a", L"", L"c"});
  auto key = [&](wchar_t k) {
    UIEvent e;
    e.Type = UIEVENT_KEYDOWN;
    e.chKey = k;
    c.combo->Event(e);
  };
  key(0x28);
  EXPECT_EQ(0, c.combo->GetCurSel());
  key(0x28);
  EXPECT_EQ(2, c.combo->GetCurSel());
  key(0x28);
  EXPECT_EQ(2, c.combo->GetCurSel());
  key(0x26);
  EXPECT_EQ(0, c.combo->GetCurSel());
  EXPECT_FALSE(c.combo->IsDroppedDown());
  key(0x73);
  EXPECT_TRUE(c.combo->IsDroppedDown());
  EXPECT_EQ(1, c.f.log.Count(UINOTIFY_DROPDOWN, 12));
}

// Per the case comments, rows are 16 high plus a 6-pixel inset, and 150 is the cap. Nine rows fit
// exactly and a tenth turns the list into a scrolling one. The popup spans the combo's left and
// right and starts at its bottom, 44.
TEST(ComboBox, OpeningSizesTheDropDownAndRefusesChanges) {
  struct Case {
    int items;
    int height;
    bool scrolls;
  } cases[] = {
      {3, 3 * 16 + 6, false},  // rows of font 1 + 2, plus the canvas inset
      {9, 9 * 16 + 6, false},  // 150 exactly
      {10, 150, true},
  };
  for (const Case& k : cases) {
    ComboFixture c({});
    for (int i = 0; i < k.items; ++i) c.combo->AddItem(i, L"x");
    Send(c.combo, UIEVENT_BUTTONDOWN, 20, 30);
    ASSERT_TRUE(c.combo->IsDroppedDown());
    EXPECT_EQ(MakeUIRect(10, 44, 110, 44 + k.height), CHeadlessPopup::s_rc) << k.items;
    EXPECT_EQ(k.scrolls, c.combo->IsDropDownScrolling());
    EXPECT_EQ(1, c.f.log.Count(UINOTIFY_CLICK, 12));
    EXPECT_EQ(k.scrolls, CHeadlessPopup::s_open->dropDown.GetList()->GetScrollBar() != nullptr);
    // While open the item list is fixed.
    const int count = c.combo->GetCount();
    auto* late = new CUIListLabelElement();
    EXPECT_FALSE(c.combo->Add(late));
    delete late;
    EXPECT_EQ(nullptr, c.combo->AddItem(50, L"late"));
    c.combo->RemoveAll();
    EXPECT_EQ(count, c.combo->GetCount());
    // Pressing again does not open a second one.
    Send(c.combo, UIEVENT_BUTTONDOWN, 20, 30);
    EXPECT_EQ(1, c.f.log.Count(UINOTIFY_DROPDOWN, 12));
  }
}

// The fixed height of 4 is raised to 10, so the popup is 10 + 16 + 6 high. The set width of 200
// makes it 200 wide from the combo's left of 10, while height 0 leaves the height worked out from
// the rows.
TEST(ComboBox, ShortItemsAreRaisedToTheMinimumHeight) {
  ComboFixture c({L"a", L"b"});
  static_cast<CUIListLabelElement*>(c.Item(0))->SetFixedHeight(4);
  c.combo->SetDropDownSize(200, 0);
  c.combo->Activate();
  EXPECT_EQ(MakeUIRect(10, 44, 210, 44 + 10 + 16 + 6), CHeadlessPopup::s_rc);
  EXPECT_EQ(10, static_cast<CUIListLabelElement*>(c.Item(0))->GetFixedHeight());
}

// Only items 0, 2 and 3 are enabled, so Down from 0 lands on 2. Escape with nothing selected
// leaves -1 and reports nothing. A click needs a button-down on item 3 and then a release that
// OnButtonUp accepts.
TEST(ComboBox, ClosingReportsTheSelectionAndEscapeRestoresIt) {
  struct Case {
    int before;        // selection when it opens
    wchar_t key;       // what closes it (0: a click on an item)
    int after;
    bool notifies;     // ItemSelect + SelectChanged
  } cases[] = {
      {0, 0x1B, 0, true},   // Escape after moving down: back to the first, still reported
      {-1, 0x1B, -1, false},
      {0, 0x0D, 2, true},   // Enter keeps the move
      {0, 0, 3, true},      // an item pressed and released
  };
  for (const Case& k : cases) {
    ComboFixture c({L"a", L"", L"c", L"d"});
    if (k.before >= 0) c.combo->SelectItem(k.before);
    c.combo->Activate();
    CHeadlessPopup* popup = CHeadlessPopup::s_open;
    ASSERT_NE(nullptr, popup);
    // The items live in the drop-down's tree now.
    EXPECT_EQ(&popup->manager, c.Item(0)->GetManager());
    if (k.key != 0) {
      popup->Key(0x28);  // other keys reach the combo: Down
      if (k.before >= 0) {
        EXPECT_EQ(2, c.combo->GetCurSel());
      }
      // Inside the popup's manager, the focus follows the selection.
      EXPECT_EQ(c.Item(c.combo->GetCurSel()), popup->manager.GetFocus());
      popup->Key(k.key);
    } else {
      Send(c.Item(3), UIEVENT_BUTTONDOWN, 5, 5);
      // The test closes the popup itself once OnButtonUp has accepted the release.
      EXPECT_TRUE(popup->dropDown.OnButtonUp(MakeUIPoint(5, 5), MakeUIRect(0, 0, 100, 70)));
      popup->Close();
    }
    EXPECT_FALSE(c.combo->IsDroppedDown());
    EXPECT_EQ(k.after, c.combo->GetCurSel()) << k.key;
    // ItemSelect is logged under the chosen item's id, 120 plus its index, or -1 when nothing is
    // selected.
    const int itemId = k.after >= 0 ? 120 + k.after : -1;
    EXPECT_EQ(k.notifies ? 1 : 0, c.f.log.Count(UINOTIFY_ITEMSELECT, itemId));
    EXPECT_EQ(k.notifies ? 1 : 0, c.f.log.Count(UINOTIFY_SELECTCHANGED, 12));
    if (k.notifies) {
      // ItemSelect comes before SelectChanged.
      EXPECT_EQ(std::to_string(UINOTIFY_SELECTCHANGED) + ":12", c.f.log.lines.back());
    }
    // Back in the combo's tree, and the combo has the focus.
    EXPECT_EQ(&c.f.manager, c.Item(0)->GetManager());
    EXPECT_EQ(c.combo, c.Item(0)->GetParent());
    EXPECT_EQ(c.combo, c.f.manager.GetFocus());
    EXPECT_EQ(0u, c.combo->GetState() & 0x10u);
  }
}

// Twenty rows exceed the 150 cap, so the list scrolls, and opening scrolls item 15 fully into
// view. On a 100-wide client, a release at x 99 falls on the scroll strip and is not taken as a
// choice, and neither is one below the client at y 160. A release at 50,50 is taken.
TEST(ComboBox, ReleaseOnTheScrollStripKeepsItOpenAndTheSelectionScrollsIntoView) {
  ComboFixture c({});
  for (int i = 0; i < 20; ++i) c.combo->AddItem(i, L"x");
  RegisterStandardControls();
  c.combo->SelectItem(15);
  c.combo->Activate();
  CHeadlessPopup* popup = CHeadlessPopup::s_open;
  CVerticalLayoutUI* list = popup->dropDown.GetList();
  ASSERT_NE(nullptr, list->GetScrollBar());
  const UIRect& rc = c.Item(15)->GetPos();
  EXPECT_LE(rc.bottom, list->GetPos().bottom);
  EXPECT_GE(rc.top, list->GetPos().top);
  EXPECT_GT(list->GetScrollPos(), 0);
  const UIRect client = MakeUIRect(0, 0, 100, 150);
  EXPECT_FALSE(popup->dropDown.OnButtonUp(MakeUIPoint(99, 50), client));
  EXPECT_TRUE(popup->dropDown.OnButtonUp(MakeUIPoint(50, 50), client));
  EXPECT_FALSE(popup->dropDown.OnButtonUp(MakeUIPoint(50, 160), client));
}

// The fixture is heap-allocated so it can be deleted while the popup is open. Destroying the combo
// must close the popup as well and leave s_open null.
TEST(ComboBox, DestroyedWhileOpenTakesItsItemsBack) {
  auto* f = new CControlsFixture();
  CUIComboBox::SetPopupFactory(&CHeadlessPopup::Open);
  auto* combo = f->Add(new CUIComboBox(), 13, MakeUIRect(0, 0, 100, 24));
  combo->AddItem(0, L"a");
  combo->Activate();
  ASSERT_NE(nullptr, CHeadlessPopup::s_open);
  delete f;  // the tree, the combo and its items go; the popup with them
  EXPECT_EQ(nullptr, CHeadlessPopup::s_open);
  CUIComboBox::SetPopupFactory(nullptr);
}

// The selected item's text runs from 5 pixels in to the arrow part: by default a square as high as the
// combo, or as wide as set for a picture with a narrower arrow.
TEST(ComboBox, TheSelectedTextEndsAtTheArrowPart) {
  // Collects the rectangle of each single-line text the combo paints.
  class CExtentPainter : public test::CRecordingPainter {
   public:
    bool WantsTextExtents() const override { return true; }
    void OnSingleLineText(const UIRect& rc, const std::wstring&, int, unsigned) override { areas.push_back(rc); }
    std::vector<UIRect> areas;
  };
  struct Case {
    int arrowWidth;
    int arrowLeft;
  } cases[] = {{0, 86}, {16, 94}, {-3, 86}};
  for (const Case& c : cases) {
    ComboFixture fx({L"+86"});
    fx.combo->SelectItem(0);
    fx.combo->SetArrowWidth(c.arrowWidth);
    EXPECT_EQ(fx.combo->GetArrowRect(), MakeUIRect(c.arrowLeft, 20, 110, 44)) << c.arrowWidth;
    CExtentPainter p;
    fx.combo->Paint(p, fx.combo->GetPos());
    ASSERT_EQ(p.areas.size(), 1u) << c.arrowWidth;
    EXPECT_EQ(p.areas[0], MakeUIRect(16, 21, c.arrowLeft - 1, 43)) << c.arrowWidth;
  }
}

}  // namespace
}  // namespace vorlix
