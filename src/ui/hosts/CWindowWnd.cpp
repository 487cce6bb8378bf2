/*
 * Wraps a Win32 window in an object. Create registers either the object's own class with
 * WindowProc or a superclass of an existing class with ControlProc. Both procedures bind the
 * object to the HWND at WM_NCCREATE, through user data or a window property, and pass messages to
 * the virtual HandleMessage, whose default forwards to m_OldWndProc. Subclass attaches an object
 * to an existing window through the same property and ControlProc. At WM_NCDESTROY, FinalMessage
 * lets the previous procedure run, detaches the object and calls OnFinalMessage last. ShowModal
 * runs a local message loop until the window is gone, and the remaining helpers centre, resize,
 * set icons and load strings.
 */
#include "ui/hosts/CWindowWnd.h"

#include "base/Unexpected.h"
#include "ui/core/CUIManager.h"

namespace vorlix {

namespace {

// The instance classes are registered in; the executable's module is used when the toolkit has set
// none.
HINSTANCE ClassInstance() {
  HINSTANCE instance = CUIManager::GetClassInstance();
  return instance != nullptr ? instance : GetModuleHandleW(nullptr);
}

// The same fallback for the instance that SetIcon loads icons from.
HINSTANCE ResourceInstance() {
  HINSTANCE instance = CUIManager::GetResourceInstance();
  return instance != nullptr ? instance : GetModuleHandleW(nullptr);
}

// A class that is already registered counts as success, so each Create can register again.
// GetLastError is only meaningful straight after the failed registration call.
bool RegisteredOrExists(ATOM atom) { return atom != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS; }

}  // namespace

HWND CWindowWnd::Create(HWND hwndParent, const wchar_t* pstrName, DWORD dwStyle, DWORD dwExStyle, const RECT& rc,
                        HMENU hMenu) {
  // A rectangle (10,20,110,70) becomes position 10,20 and size 100×50.
  return Create(hwndParent, pstrName, dwStyle, dwExStyle, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top,
                hMenu);
}

HWND CWindowWnd::Create(HWND hwndParent, const wchar_t* pstrName, DWORD dwStyle, DWORD dwExStyle, int x, int y,
                        int cx, int cy, HMENU hMenu) {
  // A superclass is used when GetSuperClassName gives a name, otherwise the object's own class. A
  // failed registration returns null without creating anything.
  if (GetSuperClassName() != nullptr ? !RegisterSuperclass() : !RegisterWindowClass()) return nullptr;
  // The procedures fill m_hWnd at WM_NCCREATE; the result covers a window that refused creation.
  HWND hWnd = CreateWindowExW(dwExStyle, GetWindowClassName(), pstrName, dwStyle, x, y, cx, cy, hwndParent, hMenu,
                              ClassInstance(), this);
  // Clears m_hWnd when creation failed after WM_NCCREATE had already set it.
  if (hWnd == nullptr) m_hWnd = nullptr;
  return hWnd;
}

bool CWindowWnd::RegisterWindowClass() {
  // A function-local static, so the brush is created once on the first registration and shared by
  // every class registered here.
  static HBRUSH grey = CreateSolidBrush(RGB(0x80, 0x80, 0x80));
  WNDCLASSW wc = {};
  wc.style = GetClassStyle();
  wc.lpfnWndProc = &CWindowWnd::WindowProc;
  wc.hInstance = ClassInstance();
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = grey;
  wc.lpszClassName = GetWindowClassName();
  return RegisteredOrExists(RegisterClassW(&wc));
}

bool CWindowWnd::RegisterSuperclass() {
  WNDCLASSEXW wc = {};
  wc.cbSize = sizeof(wc);
  // The class is looked up first among the system classes (null instance), then in the class
  // instance; registration fails when neither has it.
  if (!GetClassInfoExW(nullptr, GetSuperClassName(), &wc) && !GetClassInfoExW(ClassInstance(), GetSuperClassName(), &wc))
    return false;
  // Every object of the class forwards to the system class's own procedure.
  m_OldWndProc = wc.lpfnWndProc;
  // ControlProc finds the object through the window property, the same binding Subclass uses.
  wc.lpfnWndProc = &CWindowWnd::ControlProc;
  wc.hInstance = ClassInstance();
  wc.lpszClassName = GetWindowClassName();
  return RegisteredOrExists(RegisterClassExW(&wc));
}

LRESULT CALLBACK CWindowWnd::WindowProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  CWindowWnd* self = nullptr;
  if (uMsg == WM_NCCREATE) {
    auto* cs = reinterpret_cast<CREATESTRUCTW*>(lParam);
    // lpCreateParams is the `this` that Create passed to CreateWindowExW.
    self = static_cast<CWindowWnd*>(cs->lpCreateParams);
    if (self != nullptr) {
      self->m_hWnd = hWnd;
      // Messages sent before WM_NCCREATE find no user data and go to DefWindowProcW below.
      SetWindowLongPtrW(hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
  } else {
    self = reinterpret_cast<CWindowWnd*>(GetWindowLongPtrW(hWnd, GWLP_USERDATA));
    // WM_NCDESTROY never reaches HandleMessage; FinalMessage takes it instead.
    if (uMsg == WM_NCDESTROY && self != nullptr) return FinalMessage(self, hWnd, wParam, lParam, false);
  }
  if (self != nullptr)
    return GuardCall<LRESULT>("window procedure", 0, [&] { return self->HandleMessage(uMsg, wParam, lParam); });
  return DefWindowProcW(hWnd, uMsg, wParam, lParam);
}

LRESULT CALLBACK CWindowWnd::ControlProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  CWindowWnd* self = nullptr;
  if (uMsg == WM_NCCREATE) {
    auto* cs = reinterpret_cast<CREATESTRUCTW*>(lParam);
    self = static_cast<CWindowWnd*>(cs->lpCreateParams);
    if (self != nullptr) {
      self->m_hWnd = hWnd;
      // Bound by property, so FinalMessage removes the binding by property as well.
      SetPropW(hWnd, kWindowObjectProperty, self);
    }
  } else {
    self = static_cast<CWindowWnd*>(GetPropW(hWnd, kWindowObjectProperty));
    if (uMsg == WM_NCDESTROY && self != nullptr) return FinalMessage(self, hWnd, wParam, lParam, true);
  }
  if (self != nullptr)
    return GuardCall<LRESULT>("control procedure", 0, [&] { return self->HandleMessage(uMsg, wParam, lParam); });
  return DefWindowProcW(hWnd, uMsg, wParam, lParam);
}

LRESULT CWindowWnd::FinalMessage(CWindowWnd* self, HWND hWnd, WPARAM wParam, LPARAM lParam, bool byProperty) {
  // The previous procedure sees WM_NCDESTROY while the binding still exists; only afterwards is
  // the object detached.
  LRESULT result = CallWindowProcW(self->m_OldWndProc, hWnd, WM_NCDESTROY, wParam, lParam);
  if (byProperty)
    RemovePropW(hWnd, kWindowObjectProperty);
  else
    SetWindowLongPtrW(hWnd, GWLP_USERDATA, 0);
  // A subclassed object restores the window's previous procedure.
  if (self->m_bSubclassed) self->Unsubclass();
  self->m_hWnd = nullptr;
  // Called last, after m_hWnd is cleared. The object is not touched afterwards because this call
  // may delete it.
  self->OnFinalMessage(hWnd);
  return result;
}

LRESULT CWindowWnd::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
  // By default every message goes to the previous procedure, so a subclass overrides only what it
  // needs.
  return CallPreviousProc(uMsg, wParam, lParam);
}

LRESULT CWindowWnd::CallPreviousProc(UINT uMsg, WPARAM wParam, LPARAM lParam) {
  // Once detached (m_hWnd null), messages are answered with 0.
  if (m_hWnd == nullptr) return 0;
  return CallWindowProcW(m_OldWndProc, m_hWnd, uMsg, wParam, lParam);
}

HWND CWindowWnd::Subclass(HWND hWnd) {
  // One window per object: an object that is already subclassed refuses a second window.
  if (hWnd == nullptr || !IsWindow(hWnd) || m_bSubclassed) return nullptr;
  // The property is set before the procedure swap so that ControlProc finds the object on the very
  // first message.
  if (!SetPropW(hWnd, kWindowObjectProperty, this)) return nullptr;
  auto previous = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CWindowWnd::ControlProc)));
  // SetWindowLongPtrW returns the old procedure, or null on failure; the property is then removed
  // again.
  if (previous == nullptr) {
    RemovePropW(hWnd, kWindowObjectProperty);
    return nullptr;
  }
  m_OldWndProc = previous;
  m_bSubclassed = true;
  m_hWnd = hWnd;
  return hWnd;
}

void CWindowWnd::Unsubclass() {
  if (!m_bSubclassed || m_hWnd == nullptr) return;
  // When the window is already gone, only the object's own state is reset.
  if (IsWindow(m_hWnd)) {
    SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_OldWndProc));
    RemovePropW(m_hWnd, kWindowObjectProperty);
  }
  // Later CallPreviousProc calls then reach the default procedure.
  m_OldWndProc = ::DefWindowProcW;
  m_bSubclassed = false;
  m_hWnd = nullptr;
}

void CWindowWnd::ShowWindow(bool bShow, bool bTakeFocus) {
  if (m_hWnd == nullptr || !IsWindow(m_hWnd)) return;
  ::ShowWindow(m_hWnd, bShow ? (bTakeFocus ? SW_SHOWNORMAL : SW_SHOWNOACTIVATE) : SW_HIDE);
}

bool CWindowWnd::ShowModal() {
  if (m_hWnd == nullptr || !IsWindow(m_hWnd)) return false;
  // Locals only from here on: the object may delete itself when its window goes.
  HWND hWnd = m_hWnd;
  // The owner is disabled for the loop and enabled again afterwards.
  HWND hWndParent = GetWindow(hWnd, GW_OWNER);
  if (hWndParent != nullptr) EnableWindow(hWndParent, FALSE);
  ::ShowWindow(hWnd, SW_SHOWNORMAL);
  bool closed = true;
  MSG msg = {};
  // The loop ends only when the window is destroyed (returns true) or on WM_QUIT (returns false).
  while (IsWindow(hWnd)) {
    BOOL r = GetMessageW(&msg, nullptr, 0, 0);
    // A GetMessageW error is skipped.
    if (r == -1) continue;
    if (r == 0) {
      // The outer loop still has to see the quit request.
      PostQuitMessage(static_cast<int>(msg.wParam));
      closed = false;
      break;
    }
    if (CUIManager::TranslateUIMessage(&msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  if (hWndParent != nullptr) {
    // The owner is enabled before it is brought forward, because a disabled window cannot be
    // activated.
    EnableWindow(hWndParent, TRUE);
    SetForegroundWindow(hWndParent);
  }
  return closed;
}

void CWindowWnd::Close() {
  // Posted, so the call returns at once and the window closes during its own message processing.
  if (m_hWnd != nullptr && IsWindow(m_hWnd)) PostMessageW(m_hWnd, WM_CLOSE, 0, 0);
}

// Centres the window on its owner's window rectangle, or on the work area of the nearest monitor
// when it has no owner, and keeps it inside that work area.
void CenterWindowOnOwner(HWND hWnd) {
  if (hWnd == nullptr || !IsWindow(hWnd)) return;
  RECT rcWnd;
  GetWindowRect(hWnd, &rcWnd);
  HWND hWndOwner = GetWindow(hWnd, GW_OWNER);
  MONITORINFO mi = {};
  mi.cbSize = sizeof(mi);
  GetMonitorInfoW(MonitorFromWindow(hWndOwner != nullptr ? hWndOwner : hWnd, MONITOR_DEFAULTTONEAREST), &mi);
  RECT rcArea = mi.rcWork;
  RECT rcCenter = rcArea;
  if (hWndOwner != nullptr) GetWindowRect(hWndOwner, &rcCenter);
  int w = rcWnd.right - rcWnd.left;
  int h = rcWnd.bottom - rcWnd.top;
  // An owner at (100,100,500,400) and a 200×100 window give x = 300 − 100 = 200 and y = 250 − 50 =
  // 200.
  int x = (rcCenter.left + rcCenter.right) / 2 - w / 2;
  int y = (rcCenter.top + rcCenter.bottom) / 2 - h / 2;
  // Inside the work area; a window larger than the area keeps its top-left corner in view.
  if (x + w > rcArea.right) x = rcArea.right - w;
  if (y + h > rcArea.bottom) y = rcArea.bottom - h;
  if (x < rcArea.left) x = rcArea.left;
  if (y < rcArea.top) y = rcArea.top;
  SetWindowPos(hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CWindowWnd::CenterWindow() { CenterWindowOnOwner(m_hWnd); }

void CWindowWnd::ResizeClient(int cx, int cy) {
  if (m_hWnd == nullptr || !IsWindow(m_hWnd)) return;
  RECT rc;
  if (!GetClientRect(m_hWnd, &rc)) return;
  // -1 keeps the current client dimension. GetClientRect gives left and top 0, so right and bottom
  // are the width and height.
  if (cx != -1) rc.right = cx;
  if (cy != -1) rc.bottom = cy;
  DWORD style = static_cast<DWORD>(GetWindowLongW(m_hWnd, GWL_STYLE));
  DWORD exStyle = static_cast<DWORD>(GetWindowLongW(m_hWnd, GWL_EXSTYLE));
  // AdjustWindowRectEx must know whether a menu bar adds height; only non-child windows are asked
  // for a menu.
  BOOL hasMenu = (style & WS_CHILD) == 0 && GetMenu(m_hWnd) != nullptr;
  // Grows the client rectangle by the frame, caption and menu to the full window size, which is
  // what SetWindowPos takes.
  if (!AdjustWindowRectEx(&rc, style, hasMenu, exStyle)) return;
  SetWindowPos(m_hWnd, nullptr, 0, 0, rc.right - rc.left, rc.bottom - rc.top,
               SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
}

void CWindowWnd::SetIcon(UINT nRes) {
  if (m_hWnd == nullptr) return;
  HINSTANCE instance = ResourceInstance();
  // The same icon resource is loaded at the system's large and small icon sizes, and each one is
  // sent only if it loaded.
  auto* hBig = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(nRes), IMAGE_ICON, GetSystemMetrics(SM_CXICON),
                                            GetSystemMetrics(SM_CYICON), LR_DEFAULTCOLOR));
  auto* hSmall = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(nRes), IMAGE_ICON,
                                              GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON),
                                              LR_DEFAULTCOLOR));
  if (hBig != nullptr) SendMessageW(m_hWnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(hBig));
  if (hSmall != nullptr) SendMessageW(m_hWnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(hSmall));
}

std::wstring CWindowWnd::LoadString(UINT id) const {
  // LoadStringW truncates strings longer than the buffer. n counts characters without the
  // terminator, and a missing resource gives an empty string.
  wchar_t buffer[256] = {};
  int n = ::LoadStringW(ClassInstance(), id, buffer, 256);
  return n > 0 ? std::wstring(buffer, static_cast<std::size_t>(n)) : std::wstring();
}

}  // namespace vorlix
