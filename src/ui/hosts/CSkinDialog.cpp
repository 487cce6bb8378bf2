/*
 * Hosts a skinned dialog on the system dialog manager. CreateFromTemplate builds the window from a
 * resource template when the module has one, otherwise from an empty in-memory popup, and hands
 * `this` to the static DialogProc, which keeps it in DWLP_USER and routes every later message
 * through ProcessWindowMessage and HandleMessage into m_pm. DoModal runs its own message loop that
 * stops once Close sets m_bEndModal, while a modeless dialog is destroyed by Close directly.
 * OnInitDialog registers the object with the app module's message loop and creates the root, and
 * Unregister undoes that registration at WM_DESTROY and in the destructor. Native edits from
 * AddNativeEdit are owned by m_edits, and their labels are handed to m_pRoot.
 */
#include "ui/hosts/CSkinDialog.h"

#include "base/Unexpected.h"
#include "ui/render/win32/UIGdiStyle.h"

namespace vorlix {

namespace {

// Stands in for a template the resource module lacks: an empty borderless popup, which is all a
// skinned dialog needs from its template.
struct EmptyPopupTemplate {
  // The header comes first, so its address is the start of the template. The three zero words
  // after it mean no menu, the default dialog class and an empty title, as the in-memory dialog
  // template format requires.
  DLGTEMPLATE dlg;
  WORD menu = 0;
  WORD windowClass = 0;
  WORD title = 0;
};

// HandleMessage swallows key downs for these four keys, so they reach neither m_pm nor the dialog
// manager.
bool IsArrowKey(WPARAM key) { return key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN; }

}  // namespace

// A null module falls back to Module(), so m_pAppModule is never null after construction.
CSkinDialog::CSkinDialog(UINT templateId, CAppModule* appModule)
    : m_nTemplateId(templateId), m_pAppModule(appModule != nullptr ? appModule : &Module()) {}

// Unregister comes first so the message loop stops holding this object. A second Unregister from
// WM_DESTROY returns early because m_pLoop is then null.
CSkinDialog::~CSkinDialog() {
  Unregister();
  if (m_hWnd != nullptr && IsWindow(m_hWnd)) DestroyWindow(m_hWnd);
}

HWND CSkinDialog::CreateFromTemplate(HWND hWndOwner) {
  // The module is chosen in this order: one already set, then the toolkit's resource instance,
  // then the executable. It is stored so that later image loads in AddNativeEdit use the same
  // module.
  HMODULE module = m_hResourceModule != nullptr ? m_hResourceModule : CUIManager::GetResourceInstance();
  if (module == nullptr) module = GetModuleHandleW(nullptr);
  m_hResourceModule = module;
  // This value arrives as the lParam of WM_INITDIALOG, where DialogProc binds the window to this
  // object.
  LPARAM self = reinterpret_cast<LPARAM>(this);
  // The template is used only when the id is nonzero and the module holds it; every other case
  // falls through to the empty popup.
  if (m_nTemplateId != 0 && FindResourceW(module, MAKEINTRESOURCEW(m_nTemplateId), MAKEINTRESOURCEW(5)) != nullptr)
    return CreateDialogParamW(module, MAKEINTRESOURCEW(m_nTemplateId), hWndOwner, &CSkinDialog::DialogProc, self);
  // Value-initialised, so the control count, the position and the trailing words are all zero.
  EmptyPopupTemplate t = {};
  t.dlg.style = WS_POPUP | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
  // These sizes are in dialog units, as DLGTEMPLATE requires.
  t.dlg.cx = 200;
  t.dlg.cy = 100;
  return CreateDialogIndirectParamW(module, &t.dlg, hWndOwner, &CSkinDialog::DialogProc, self);
}

INT_PTR CSkinDialog::DoModal(HWND hWndOwner) {
  // Refused with -1 when a window already exists, whether from an earlier DoModal or from Create.
  if (m_hWnd != nullptr) return -1;
  m_bModal = true;
  m_bEndModal = false;
  // IDCANCEL is the result when the window goes away without a Close call.
  m_nResult = IDCANCEL;
  HWND hWnd = CreateFromTemplate(hWndOwner);
  if (hWnd == nullptr) {
    m_bModal = false;
    return -1;
  }
  // The system's own dialog loop would answer Enter, Escape and the arrows itself; this one lets the
  // toolkit's pre-translation see every message first.
  const bool ownerEnabled = hWndOwner != nullptr && IsWindowEnabled(hWndOwner);
  // The owner is disabled only when it was enabled, so the re-enable after the loop restores
  // exactly what was changed here.
  if (ownerEnabled) EnableWindow(hWndOwner, FALSE);
  // m_bEndModal can already be set if Close ran during WM_INITDIALOG; the dialog is then never
  // shown.
  if (!m_bEndModal && IsWindow(hWnd)) ::ShowWindow(hWnd, SW_SHOWNORMAL);
  MSG msg = {};
  while (!m_bEndModal && IsWindow(hWnd)) {
    BOOL r = GetMessageW(&msg, nullptr, 0, 0);
    // A GetMessageW error is skipped and the loop keeps waiting.
    if (r == -1) continue;
    // WM_QUIT is posted again so the outer loop still sees it, and the dialog ends with the result
    // it has so far.
    if (r == 0) {
      PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    // The dialog's own filter first: a modal run has no thread loop to offer it the messages.
    if (PreTranslateMessage(&msg)) continue;
    if (CUIManager::TranslateUIMessage(&msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  // The owner comes back before the dialog goes, so the activation returns to it.
  if (ownerEnabled) EnableWindow(hWndOwner, TRUE);
  // Destroying the window sends WM_DESTROY (unregister, drop the layer) and WM_NCDESTROY, which
  // clears m_hWnd for the next DoModal.
  if (IsWindow(hWnd)) DestroyWindow(hWnd);
  if (hWndOwner != nullptr && IsWindow(hWndOwner)) SetForegroundWindow(hWndOwner);
  m_bModal = false;
  return m_nResult;
}

HWND CSkinDialog::Create(HWND hWndOwner) {
  // Returns null without creating anything when a window already exists.
  if (m_hWnd != nullptr) return nullptr;
  m_bModal = false;
  return CreateFromTemplate(hWndOwner);
}

// Both paths store the result. A modal dialog only raises the flag and leaves destruction to
// DoModal; a modeless one is destroyed at once.
void CSkinDialog::Close(INT_PTR result) {
  if (m_hWnd == nullptr) return;
  m_nResult = result;
  if (m_bModal) {
    m_bEndModal = true;
    PostMessageW(m_hWnd, WM_NULL, 0, 0);  // wakes the loop if this came from outside a message
  } else {
    DestroyWindow(m_hWnd);
  }
}

void CSkinDialog::ShowWindow(bool show, bool takeFocus) {
  if (m_hWnd == nullptr) return;
  ::ShowWindow(m_hWnd, show ? (takeFocus ? SW_SHOWNORMAL : SW_SHOWNOACTIVATE) : SW_HIDE);
}

CUINEdit* CSkinDialog::AddNativeEdit(const UINativeEditRecord& record) {
  // The root exists only after OnInitDialog has run CreateRoot, so a dialog without a window gets
  // no edit.
  if (m_hWnd == nullptr || m_pRoot == nullptr) return nullptr;
  // The edit stays owned by this unique_ptr until it moves into m_edits, so a failed Create at the
  // next steps frees it.
  auto edit = std::make_unique<CUINEdit>();
  edit->SetPadding(record.paddingX, record.paddingY);
  const RECT& rc = record.rc;
  // A background label is made only for a nonzero image id, and it covers the whole record
  // rectangle, padding included.
  if (record.backgroundImageId != 0) {
    auto* background = new CUILabel;
    background->SetPos(rc.left, rc.top, rc.right, rc.bottom);
    background->SetImage(record.backgroundImageId, m_hResourceModule);
    // When Add succeeds, the root takes the label; otherwise the label is deleted here.
    if (m_pRoot->Add(background))
      edit->SetBackgroundLabel(background);
    else
      delete background;
  }
  // A placeholder label is always made, with empty text when the record has none.
  auto* placeholder = new CUILabel;
  placeholder->SetPos(rc.left, rc.top, rc.right, rc.bottom);
  placeholder->SetText(record.placeholder != nullptr ? record.placeholder : L"");
  if (m_pRoot->Add(placeholder))
    edit->SetPlaceholderLabel(placeholder);
  else
    delete placeholder;
  // The native control sits inside the padding: rc (10,10,110,40) with padding 4,2 gives
  // (14,12,106,38).
  RECT inner = {rc.left + record.paddingX, rc.top + record.paddingY, rc.right - record.paddingX,
                rc.bottom - record.paddingY};
  DWORD styles = record.multiLine ? static_cast<DWORD>(ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL) : 0;
  if (edit->Create(m_hWnd, inner, L"", styles, record.id) == nullptr) return nullptr;
  // The placeholder text also goes into the native control as its cue banner.
  if (record.placeholder != nullptr) edit->SetCueBanner(record.placeholder);
  edit->SetFont(GetThemeFont(1));
  m_edits.push_back(std::move(edit));
  // The returned pointer refers to the element in m_edits, which keeps ownership.
  return m_edits.back().get();
}

CUINEdit* CSkinDialog::FindNativeEdit(int id) const {
  // A linear search in which the first edit with a matching id wins when ids repeat.
  for (const auto& edit : m_edits)
    if (edit->GetId() == id) return edit.get();
  return nullptr;
}

void CSkinDialog::Unregister() {
  // Safe to call repeatedly: once m_pLoop is null there is nothing to remove.
  if (m_pLoop == nullptr) return;
  m_pLoop->RemoveMessageFilter(this);
  m_pLoop->RemoveIdleHandler(this);
  m_pLoop = nullptr;
}

BOOL CSkinDialog::OnInitDialog() {
  if (m_pAppModule != nullptr) {
    // The dialog registers as message filter and idle handler only when the module has a message
    // loop; Unregister reverses both registrations.
    m_pLoop = m_pAppModule->GetMessageLoop();
    if (m_pLoop != nullptr) {
      m_pLoop->AddMessageFilter(this);
      m_pLoop->AddIdleHandler(this);
    }
  }
  CreateRoot(this);
  // DialogProc returns this value directly, and TRUE lets the system place the initial focus.
  return TRUE;
}

INT_PTR CALLBACK CSkinDialog::DialogProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  CSkinDialog* self = nullptr;
  // Messages that arrive before WM_INITDIALOG find zero in DWLP_USER and get FALSE at the null
  // check below.
  if (uMsg == WM_INITDIALOG) {
    self = reinterpret_cast<CSkinDialog*>(lParam);
    SetWindowLongPtrW(hWnd, DWLP_USER, lParam);
    if (self != nullptr) self->m_hWnd = hWnd;
  } else {
    self = reinterpret_cast<CSkinDialog*>(GetWindowLongPtrW(hWnd, DWLP_USER));
  }
  if (self == nullptr) return FALSE;
  LRESULT result = 0;
  BOOL handled = GuardCall<BOOL>("dialog procedure", FALSE, [&] {
    return self->ProcessWindowMessage(hWnd, uMsg, wParam, lParam, result);
  });
  // Detaching after the handler lets the destructor, Create and DoModal see that no window is
  // left.
  if (uMsg == WM_NCDESTROY) {
    SetWindowLongPtrW(hWnd, DWLP_USER, 0);
    self->m_hWnd = nullptr;
  }
  // FALSE lets the dialog manager do its default processing.
  if (!handled) return FALSE;
  switch (uMsg) {
    // These answer through the procedure's own result.
    case WM_INITDIALOG:
    case WM_CHARTOITEM:
    case WM_VKEYTOITEM:
    case WM_COMPAREITEM:
    case WM_QUERYDRAGICON:
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
      return static_cast<INT_PTR>(result);
    default:
      // Every other message returns its value through DWLP_MSGRESULT, and TRUE marks it handled.
      SetWindowLongPtrW(hWnd, DWLP_MSGRESULT, result);
      return TRUE;
  }
}

BOOL CSkinDialog::ProcessWindowMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lResult) {
  switch (uMsg) {
    case WM_INITDIALOG:
      lResult = OnInitDialog();
      return TRUE;
    // Returns FALSE so that default processing still runs after the cleanup.
    case WM_DESTROY:
      Unregister();
      DestroyLayer();
      return FALSE;
    case kMsgLayerUpdate:
      UpdateLayer();
      lResult = 0;
      return TRUE;
    default:
      break;
  }
  bool handled = false;
  lResult = HandleMessage(uMsg, wParam, lParam, handled);
  return handled ? TRUE : FALSE;
}

LRESULT CSkinDialog::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& bHandled) {
  switch (uMsg) {
    // The layer is updated synchronously through kMsgLayerUpdate, and the message then continues
    // to m_pm.
    case WM_ENABLE:
      SendMessageW(m_hWnd, kMsgLayerUpdate, 0, 0);
      break;
    case WM_TIMER:
      // Timers other than the layer retry timer go on to m_pm.
      if (wParam == kLayerRetryTimer) {
        OnLayerTimer();
        bHandled = true;
        return 0;
      }
      break;
    case WM_KEYDOWN: {
      // Every key down is marked handled, so the dialog manager never acts on it. Arrows stop
      // here; other keys reach m_pm with its result ignored.
      bHandled = true;
      if (IsArrowKey(wParam)) return 0;
      LRESULT ignored = 0;
      m_pm.MessageHandler(uMsg, wParam, lParam, ignored);
      return 0;
    }
    case WM_LBUTTONDOWN:
      ::SetFocus(m_hWnd);
      break;
    default:
      break;
  }
  LRESULT result = 0;
  if (m_pm.MessageHandler(uMsg, wParam, lParam, result)) {
    bHandled = true;
    return result;
  }
  // The dialog default would turn a close request into a command nobody sends back; end the dialog
  // the way its cancel would.
  if (uMsg == WM_CLOSE) {
    Close(IDCANCEL);
    bHandled = true;
  }
  return 0;
}

}  // namespace vorlix
