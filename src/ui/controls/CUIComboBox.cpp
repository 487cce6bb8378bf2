/*
 * Implements a drop-down list control that keeps its items as child controls and shows them in a
 * separate popup while open. Activate measures the items, works out the popup's height and asks a
 * popup factory to open it; the popup later calls ReclaimItems and OnDropDownDestroyed when it
 * closes. Add, Remove, RemoveAll and AddItem refuse changes while the popup is open. The selection
 * index m_iCurSel is kept in step with item removal and the items' own selected state, and Paint
 * draws only the selected item's text into the closed control. m_uButtonState holds the hot,
 * pushed and captured flags that the events set and Paint reads.
 */
#include "ui/controls/CUIComboBox.h"

#include <algorithm>
#include <cwchar>
#include <string>

#include "ui/controls/CUIListLabelElement.h"
#include "ui/controls/IListItemUI.h"
#include "ui/controls/UIButtonDraw.h"
#include "ui/controls/UIControlImages.h"
#include "ui/controls/UIMeasure.h"
#include "ui/core/CUIManager.h"
#include "ui/render/UIDraw.h"
#include "ui/render/UIImageList.h"
#include "ui/render/UIMarkup.h"
#include "ui/render/UIStyle.h"

namespace vorlix {
namespace {

constexpr wchar_t kKeyUp = 0x26;
constexpr wchar_t kKeyDown = 0x28;
constexpr wchar_t kKeyF4 = 0x73;

// Process-wide override set by SetPopupFactory; null means Activate falls back to
// PlatformPopupFactory.
UIComboPopupFactory g_popupFactory = nullptr;

UISize MakeUISize(int cx, int cy) {
  UISize sz;
  sz.cx = cx;
  sz.cy = cy;
  return sz;
}

IListItemUI* ListItem(CUIControl* c) {
  // Null when c is null or does not expose the "ListItem" interface, so callers can pass GetItem
  // results for out-of-range indexes straight in.
  return c != nullptr ? static_cast<IListItemUI*>(c->GetInterface(L"ListItem")) : nullptr;
}

void SetBits(unsigned& state, unsigned bits, bool on) {
  if (on) {
    state |= bits;
  } else {
    state &= ~bits;
  }
}

}  // namespace

CUIComboBox::CUIComboBox() = default;

CUIComboBox::~CUIComboBox() {
  // The pointer is cleared before Abandon so that IsDroppedDown already reports closed while the
  // popup hands the items back.
  if (m_pWindow != nullptr) {
    IUIComboPopup* popup = m_pWindow;
    m_pWindow = nullptr;
    popup->Abandon();
  }
}

void CUIComboBox::SetPopupFactory(UIComboPopupFactory factory) { g_popupFactory = factory; }

const wchar_t* CUIComboBox::GetClass() const { return L"DropDownUI"; }

void* CUIComboBox::GetInterface(const wchar_t* name) {
  if (name != nullptr && std::wcscmp(name, L"ListOwner") == 0) return static_cast<IUIListOwner*>(this);
  return CUIContainer::GetInterface(name);
}

unsigned CUIComboBox::GetControlFlags() const { return UIFLAG_TABSTOP | UIFLAG_SETCURSOR; }

bool CUIComboBox::Add(CUIControl* control) {
  // Only items exposing the list-item interface learn their owner and index; the index is the
  // count before adding, e.g. the fourth item gets 3.
  if (control == nullptr || IsDroppedDown()) return false;
  if (IListItemUI* item = ListItem(control)) {
    item->SetOwner(this);
    item->SetIndex(GetCount());
  }
  return CUIContainer::Add(control);
}

bool CUIComboBox::Remove(CUIControl* control) {
  if (IsDroppedDown()) return false;
  // Found before removal, because afterwards the control is no longer in m_items.
  const int index = m_items.Find(control);
  if (!CUIContainer::Remove(control)) return false;
  // Later items move up one place.
  for (int i = index; i < GetCount(); ++i) {
    if (IListItemUI* item = ListItem(GetItem(i))) item->SetIndex(i);
  }
  // The selection follows the shift: with the selection at 4, removing item 2 moves it to 3, and
  // removing the selected item clears it.
  if (m_iCurSel == index) {
    m_iCurSel = -1;
  } else if (m_iCurSel > index) {
    --m_iCurSel;
  }
  return true;
}

void CUIComboBox::RemoveAll() {
  if (IsDroppedDown()) return;
  m_iCurSel = -1;
  CUIContainer::RemoveAll();
}

CUIListLabelElement* CUIComboBox::AddItem(int index, const wchar_t* text) {
  if (IsDroppedDown()) return nullptr;
  auto* item = new CUIListLabelElement();
  // For example, index 3 in a combo with id 5 gives id and name 53.
  const int id = index + 10 * m_nId;
  item->SetId(id);
  item->SetName(std::to_wstring(id).c_str());
  item->SetText(text);
  // A null or empty text makes a disabled item, which SelectItem will then refuse.
  if (text == nullptr || *text == 0) item->SetEnabled(false);
  Add(item);
  return item;
}

CStdString CUIComboBox::GetItemText(int index) const {
  CUIControl* item = GetItem(index);
  return item != nullptr ? item->GetText() : CStdString();
}

CStdString CUIComboBox::GetText() const {
  if (m_iCurSel < 0) return CStdString();
  return GetItemText(m_iCurSel);
}

void CUIComboBox::SetImage(int pngId, UIModule module) { SetImage(LoadControlPng(pngId, module)); }

void CUIComboBox::SetImage(std::shared_ptr<IUIImage> image) {
  m_pImage = std::move(image);
  Invalidate();
}

void CUIComboBox::SetDropDownSize(int cx, int cy) {
  m_szDropDown.cx = cx;
  m_szDropDown.cy = cy;
}

void CUIComboBox::SetPos(int left, int top, int right, int bottom) {
  // The items are laid out by the drop-down, never inside the combo.
  CUIControl::SetPos(left, top, right, bottom);
  // With no arrow width set, the arrow is a square at the right end: a rect 0,0,120,24 gives an
  // arrow of 96..120.
  const int side = m_cxArrow > 0 ? m_cxArrow : bottom - top;
  m_rcArrow = MakeUIRect(right - side, top, right, bottom);
}

void CUIComboBox::SetArrowWidth(int cx) {
  // Negative widths are clamped to 0, the square default; SetPos is rerun with the current rect
  // only to recompute m_rcArrow.
  m_cxArrow = cx > 0 ? cx : 0;
  SetPos(m_rcItem.left, m_rcItem.top, m_rcItem.right, m_rcItem.bottom);
  Invalidate();
}

CUIControl* CUIComboBox::FindControl(UIFindControlProc proc, void* data, std::uint32_t flags) {
  // Hit tests stop at the combo: its items are not on this window while it is closed.
  if ((flags & UIFIND_HITTEST) != 0) return CUIControl::FindControl(proc, data, flags);
  return CUIContainer::FindControl(proc, data, flags);
}

int CUIComboBox::GetCurSel() const { return m_iCurSel; }

void CUIComboBox::ClearSelection() {
  if (IListItemUI* prev = ListItem(GetItem(m_iCurSel))) prev->Select(false);
  m_iCurSel = -1;
  Invalidate();
}

bool CUIComboBox::SelectItem(int index) {
  // Reselecting the current index returns early, so it neither refocuses nor scrolls.
  if (index == m_iCurSel) return true;
  if (IListItemUI* prev = ListItem(GetItem(m_iCurSel))) prev->Select(false);
  // The old item is deselected first, so any failure below leaves no selection at all.
  m_iCurSel = -1;
  if (GetCount() == 0) {
    Invalidate();
    return false;
  }
  // Out-of-range indexes are clamped: -1 becomes 0, and 99 with five items becomes 4.
  index = std::max(0, std::min(index, GetCount() - 1));
  CUIControl* control = GetItem(index);
  IListItemUI* item = ListItem(control);
  // Hidden, disabled or non-list items are not selectable; the combo is then left with no
  // selection.
  if (item == nullptr || !control->IsVisible() || !control->IsEnabled()) {
    Invalidate();
    return false;
  }
  m_iCurSel = index;
  // Only the open list has the item on screen; focusing it while closed would take the focus from
  // the combo itself.
  if (IsDroppedDown()) control->SetFocus();
  item->Select(true);
  EnsureItemVisible(index);
  Invalidate();
  return true;
}

void CUIComboBox::EnsureItemVisible(int index) {
  CUIControl* item = GetItem(index);
  if (item == nullptr) return;
  auto* list = dynamic_cast<CUIContainer*>(item->GetParent());
  // Scrolls only when the item sits in a scrolling container other than the combo, which is the
  // case while the popup holds the items.
  if (list == nullptr || list == this || list->GetScrollBar() == nullptr) return;
  const UIRect& rcList = list->GetPos();
  const UIRect& inset = list->GetInset();
  const int top = rcList.top + inset.top, bottom = rcList.bottom - inset.bottom;
  const UIRect& rc = item->GetPos();
  if (rc.top < top) {
    // Example: inner top 100 and an item top of 80 scrolls the list up by 20.
    list->SetScrollPos(list->GetScrollPos() - (top - rc.top));
  } else if (rc.bottom > bottom) {
    list->SetScrollPos(list->GetScrollPos() + (rc.bottom - bottom));
  }
}

bool CUIComboBox::Activate() {
  if (!CUIControl::Activate()) return false;
  // The pressed look is set even when already open, so a second activation keeps it.
  m_uButtonState |= UISTATE_PUSHED | UISTATE_CAPTURED;
  if (IsDroppedDown()) return true;
  int height = 0;
  // The height passed in is 9999 so that each item reports its natural height rather than one
  // limited by the combo.
  const UISize avail = MakeUISize(m_szDropDown.cx != 0 ? m_szDropDown.cx : m_rcItem.GetWidth(), 9999);
  for (int i = 0; i < GetCount(); ++i) {
    CUIControl* item = GetItem(i);
    int cy = item->GetDesiredSize(avail).cy;
    // Items shorter than the minimum count as m_cyMinItem, and label items are fixed to it so the
    // popup lays them out at the height measured here.
    if (cy < m_cyMinItem) {
      cy = m_cyMinItem;
      if (auto* label = dynamic_cast<CUIListLabelElement*>(item)) label->SetFixedHeight(m_cyMinItem);
    }
    height += cy;
  }
  height += 6;  // the drop-down canvas's inset, top and bottom
  // Example: five items of 20 give 106, which fits the default 150 limit; ten give 206, so the
  // height becomes 150 and the list scrolls.
  m_bDropDownScrolls = height > m_cyMaxDropDown;
  if (m_bDropDownScrolls) height = m_cyMaxDropDown;
  m_szDropDown.cy = height;
  // The popup opens just below the combo, as wide as m_szDropDown.cx or, when that is 0, as the
  // combo.
  UIRect rc = MakeUIRect(m_rcItem.left, m_rcItem.bottom,
                         m_szDropDown.cx != 0 ? m_rcItem.left + m_szDropDown.cx : m_rcItem.right,
                         m_rcItem.bottom + height);
  UIComboPopupFactory factory = g_popupFactory != nullptr ? g_popupFactory : PlatformPopupFactory();
  m_pWindow = factory != nullptr ? factory(*this, rc) : nullptr;
  // With no factory or a failed open, the pressed state is undone so the combo does not stay drawn
  // as pushed.
  if (m_pWindow == nullptr) {
    m_uButtonState &= ~(UISTATE_PUSHED | UISTATE_CAPTURED);
    return false;
  }
  if (m_pManager != nullptr) m_pManager->SendNotify(this, UINOTIFY_DROPDOWN);
  Invalidate();
  return true;
}

void CUIComboBox::ReclaimItems() {
  for (int i = 0; i < GetCount(); ++i) {
    CUIControl* item = GetItem(i);
    if (m_pManager != nullptr) {
      // Each item goes back to the combo as its parent; with no manager, SetManager still
      // reparents it.
      m_pManager->InitControls(item, this);
    } else {
      item->SetManager(nullptr, this);
    }
  }
}

void CUIComboBox::OnDropDownDestroyed() {
  m_pWindow = nullptr;
  m_uButtonState &= ~(UISTATE_PUSHED | UISTATE_CAPTURED);
  Invalidate();
  CUIControl* item = GetItem(m_iCurSel);
  // The notifications go out only when an item is selected, and they go out on every close,
  // whether or not the selection changed.
  if (item == nullptr || m_pManager == nullptr) return;
  m_pManager->SendNotify(item, UINOTIFY_ITEMSELECT);
  m_pManager->SendNotify(this, UINOTIFY_SELECTCHANGED);
}

void CUIComboBox::Event(UIEvent& event) {
  // A hidden or disabled combo drops every event, including those the container would handle.
  if (!IsVisible() || !IsEnabled()) return;
  switch (event.Type) {
    case UIEVENT_SETCURSOR:
      if (m_rcItem.Contains(event.ptMouse)) {
        if (m_pManager != nullptr) m_pManager->SetCursorShape(UICursorShape::Hand);
        return;
      }
      break;
    case UIEVENT_BUTTONDOWN:
      // While open only the items' presses arrive here (the drop-down has the input).
      if (!IsDroppedDown()) {
        m_uButtonState |= UISTATE_PUSHED | UISTATE_CAPTURED;
        Invalidate();
        if (m_pManager != nullptr) m_pManager->SendNotify(this, UINOTIFY_CLICK);
        // Activate sets the pushed and captured bits again and opens the popup; if that fails it
        // clears them.
        Activate();
      }
      return;
    case UIEVENT_MOUSEMOVE:
      if ((m_uButtonState & UISTATE_CAPTURED) != 0) {
        // While captured, the pushed look stays while open or while the pointer is over the arrow,
        // and goes off elsewhere.
        SetBits(m_uButtonState, UISTATE_PUSHED, IsDroppedDown() || m_rcArrow.Contains(event.ptMouse));
        Invalidate();
      }
      break;
    case UIEVENT_BUTTONUP:
      m_uButtonState &= ~(UISTATE_PUSHED | UISTATE_CAPTURED);
      Invalidate();
      break;
    case UIEVENT_KEYDOWN:
      if (event.chKey == kKeyUp) {
        // When no selectable item is found the key is still consumed, and the selection stays as
        // it was.
        const int found = FindSelectable(m_iCurSel - 1, false);
        if (found >= 0) SelectItem(found);
        return;
      }
      if (event.chKey == kKeyDown) {
        const int found = FindSelectable(m_iCurSel + 1, true);
        if (found >= 0) SelectItem(found);
        return;
      }
      if (event.chKey == kKeyF4) {
        Activate();
        return;
      }
      break;
    case UIEVENT_MOUSEENTER:
      m_uButtonState |= UISTATE_HOT;
      Invalidate();
      break;
    case UIEVENT_MOUSELEAVE:
      m_uButtonState &= ~UISTATE_HOT;
      Invalidate();
      break;
    default:
      break;
  }
  CUIContainer::Event(event);
}

UISize CUIComboBox::GetDesiredSize(UISize available) {
  // With a fixed width and at least one item, the size is the first item's size inside the combo
  // less 8 across and 4 down; otherwise only the height is set, from the font's height plus 12.
  if (m_cxFixed != 0 && GetCount() > 0) {
    UISize inner = MakeUISize(m_rcItem.GetWidth() - 8, m_rcItem.GetHeight() - 4);
    return GetItem(0)->GetDesiredSize(inner);
  }
  UISize sz;
  sz.cy = MeasureFont1Height(m_pManager) + 12;
  return sz;
}

void CUIComboBox::Paint(IUIPainter& painter, const UIRect& rcPaint) {
  auto* p = dynamic_cast<IUIRenderPainter*>(&painter);
  if (p == nullptr || !rcPaint.Intersects(m_rcItem)) return;
  unsigned state = m_uButtonState & (UISTATE_HOT | UISTATE_PUSHED);
  if (IsFocused()) state |= UISTATE_FOCUSED;
  if (!IsEnabled()) state |= UISTATE_DISABLED;
  // The image is a horizontal strip of four equal frames: an 80-pixel-wide image gives 20-pixel
  // frames, and frame n covers n*20 to (n+1)*20.
  if (m_pImage != nullptr && m_pImage->GetWidth() >= 4) {
    const int fw = m_pImage->GetWidth() / 4;
    const int frame = PickStripFrame((state & UISTATE_DISABLED) != 0, (state & UISTATE_PUSHED) != 0,
                                     (state & UISTATE_HOT) != 0);
    DrawImage9Grid(*p, m_rcItem, MakeUIRect(frame * fw, 0, (frame + 1) * fw, m_pImage->GetHeight()), *m_pImage,
                   true);
  } else {
    DrawButtonBackground(*p, m_rcItem, state, nullptr, 0);
  }
  const UIMarkupContext ctx = MarkupContextOf(m_pManager);
  // m_sText is the control's own stored text, not GetText's selected item text; it is drawn across
  // the whole combo when set.
  if (!m_sText.IsEmpty()) {
    UIRect rc = MakeUIRect(m_rcItem.left + 1, m_rcItem.top + 1, m_rcItem.right - 1, m_rcItem.bottom - 1);
    const int color = !IsEnabled() ? 11 : ((state & UISTATE_PUSHED) != 0 ? 10 : 9);
    int links = 0;
    DrawPrettyTextStyle(*p, ctx, rc, m_sText, color, kUIColorIndexNone, nullptr, links,
                        UITEXT_SINGLELINE | UITEXT_VCENTER);
  }
  CUIControl* item = GetItem(m_iCurSel);
  if (item == nullptr) return;
  // The selected item is drawn between a 6-pixel left margin and the arrow, so a combo too narrow
  // for that draws no item.
  UIRect area = MakeUIRect(m_rcItem.left + 5 + 1, m_rcItem.top + 1, m_rcArrow.left - 1, m_rcItem.bottom - 1);
  if (area.IsEmpty()) return;
  if (ListItem(item) != nullptr) {
    int links = 0;
    CStdString text = item->GetText();
    DrawPrettyTextStyle(*p, ctx, area, text, 26, kUIColorIndexNone, nullptr, links,
                        UITEXT_SINGLELINE | UITEXT_VCENTER);
  } else {
    // Anything else paints itself there for the moment.
    const UIRect old = item->GetPos();
    // The item is moved into the area only for this paint and then put back to its previous
    // position.
    item->SetPos(area.left, area.top, area.right, area.bottom);
    item->Paint(painter, area);
    item->SetPos(old.left, old.top, old.right, old.bottom);
  }
}

}  // namespace vorlix
