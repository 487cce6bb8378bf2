/*
 * A phone-and-code login dialog. "Get code" starts a CLoginThread for the phone number and a
 * countdown on that button. Login starts another thread with the phone, the code and the post id
 * kept from the last code answer. Workers post WM_LOGIN_RESULT carrying a pointer to their answer
 * text. OnLoginInfo logs it masked, marks that worker answered, asks CLoginAnswer::Decide what to
 * do, and applies the flags, which may store the session and close with 1. m_workers owns every
 * thread object; one is freed only after it has answered and its thread has ended. The destructor
 * waits for all of them.
 */
#include "screens/login/win32/CDlgLogin.h"

#include "base/Clock.h"
#include "base/TextConv.h"
#include "config/Settings.h"
#include "net/Reports.h"
#include "screens/login/LoginAnswer.h"
#include "screens/login/LoginLogText.h"
#include "shell/Log.h"
#include "shell/WindowMessages.h"

namespace vorlix {

namespace {

// Sent by the screen to itself after an answer, when the answering worker has had time to end.
constexpr UINT kMsgReleaseWorkers = WM_APP + 20;
// A timer id of its own, apart from kCountdownTimer, retries releasing workers every 20 ms.
constexpr UINT_PTR kReleaseRetryTimer = 1015;
constexpr UINT kReleaseRetryMs = 20;

// The drag strip is the top 30 pixels, less the right 50, which holds the close button at w-26 to
// w-10.
constexpr int kDragStripHeight = 30;
constexpr int kDragStripRightGap = 50;

// Written only when level 2 is enabled, tagged with the caller's line.
void LogLine(int line, const std::string& text) {
  if (LogEnabled(2)) LogWrite(LogBegin(2, "DlgLogin", line) << text << '\n');
}

}  // namespace

CDlgLogin::CDlgLogin() : CSkinDialog(kTemplateId) {}

CDlgLogin::~CDlgLogin() {
  // The window goes first. JoinWorkers then waits for every worker thread before m_workers frees
  // their objects.
  if (m_hWnd != nullptr && IsWindow(m_hWnd)) DestroyWindow(m_hWnd);
  JoinWorkers();
}

BOOL CDlgLogin::OnInitDialog() {
  CSkinDialog::OnInitDialog();
  // The size is set before CenterOnOwner, which measures the window rect.
  SetWindowPos(m_hWnd, nullptr, 0, 0, kWidth, kHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  ::ShowWindow(m_hWnd, SW_SHOW);
  SetSkinImages(411, 411, 411, 411, m_hResourceModule);
  CenterOnOwner();
  SetRoundCorners(5);
  // BuildUI gives the phone edit the focus, and returning FALSE keeps it there.
  BuildUI();
  // The focus is placed by hand: the system would give it to the first tab stop only when told.
  return FALSE;
}

void CDlgLogin::BuildUI() {
  RECT client = {};
  GetClientRect(m_hWnd, &client);
  const int w = client.right;
  // The layout follows the client rect; w places the close button 26 pixels from the right edge.
  GetRoot()->SetPos(0, 0, client.right, client.bottom);

  if (CUIButton* close = AddButton(kIdClose, RECT{w - 26, 10, w - 10, 26})) close->SetImage(1205, m_hResourceModule);

  AddLabel(0, RECT{37, 45, 140, 70}, L"<c #00ffdd><b>手机登录</b></c>");

  if (CUIComboBox* country = AddCombo(kIdCountry, RECT{37, 82, 93, 107})) {
    country->SetImage(1203, m_hResourceModule);
    // The picture's arrow is 16 pixels wide; an arrow square as high as the combo would leave the code
    // 24 pixels, less than the bold "+86" needs.
    country->SetArrowWidth(16);
    country->AddItem(0, L"<c #7c829c><b>+86</b></c>");
    country->SelectItem(0);
  }

  // Native edits are real child windows, so focus and text go through their HWND.
  UINativeEditRecord phone;
  phone.id = kIdPhone;
  phone.rc = RECT{110, 87, 260, 107};
  phone.placeholder = L"请输入手机号";
  if (CUINEdit* edit = AddNativeEdit(phone)) {
    edit->SetBkColor(RGB(0x1a, 0x27, 0x30));
    edit->SetTextColor(RGB(0x7c, 0x82, 0x9c));
    ::SetFocus(edit->GetHWND());
  }

  UINativeEditRecord code;
  code.id = kIdCode;
  code.rc = RECT{37, 130, 177, 150};
  code.placeholder = L"请输入验证码";
  if (CUINEdit* edit = AddNativeEdit(code)) {
    edit->SetBkColor(RGB(0x1a, 0x22, 0x27));
    edit->SetTextColor(RGB(0x7c, 0x82, 0x9c));
  }

  // The button starts with the idle text; OnCountdownTick replaces it while counting.
  if (CUIButton* getCode = AddButton(kIdGetCode, RECT{198, 124, 269, 150}, CResendCountdown::IdleText())) {
    getCode->SetImage(1223, m_hResourceModule);
    const UIColor grey = UIRgb(0x7c, 0x82, 0x9c);
    getCode->SetTextColors(grey, grey, grey, UIRgb(0x70, 0x7b, 0x8d));
  }

  if (CUIButton* login = AddButton(kIdLogin, RECT{351, 95, 401, 145})) {
    login->SetImage(1224, m_hResourceModule);
    const UIColor white = UIRgb(0xff, 0xff, 0xff);
    login->SetTextColors(white, white, white, UIRgb(0x70, 0x7b, 0x8d));
  }
}

// Centres on the owner when it is visible and not minimized, otherwise on the work area, then
// pushes the result inside the work area. Example: work area 0 to 1920, owner from 1700 to 2300,
// dialog 420 wide: x = 1700 + 90 = 1790, and 1790 + 420 > 1920 moves x to 1500.
void CDlgLogin::CenterOnOwner() {
  RECT work = {};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  RECT area = work;
  HWND owner = GetWindow(m_hWnd, GW_OWNER);
  if (owner != nullptr && IsWindowVisible(owner) && !IsIconic(owner)) GetWindowRect(owner, &area);
  RECT rc = {};
  GetWindowRect(m_hWnd, &rc);
  const int cx = rc.right - rc.left;
  const int cy = rc.bottom - rc.top;
  int x = area.left + (area.right - area.left - cx) / 2;
  int y = area.top + (area.bottom - area.top - cy) / 2;
  // Right and bottom are clamped before left and top, so a dialog larger than the work area sticks
  // to its top-left corner.
  if (x + cx > work.right) x = work.right - cx;
  if (y + cy > work.bottom) y = work.bottom - cy;
  if (x < work.left) x = work.left;
  if (y < work.top) y = work.top;
  SetWindowPos(m_hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT CDlgLogin::OnNcHitTest(LPARAM lParam, bool& bHandled) {
  RECT strip = {};
  GetClientRect(m_hWnd, &strip);
  strip.bottom = strip.top + kDragStripHeight;
  strip.right -= kDragStripRightGap;
  MapWindowPoints(m_hWnd, nullptr, reinterpret_cast<POINT*>(&strip), 2);
  // The short casts keep negative screen coordinates, as on a monitor left of or above the primary
  // one.
  POINT pt = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
  // Returning 0 with bHandled false leaves the hit test to the default handling.
  if (!PtInRect(&strip, pt)) return 0;
  LRESULT hit = DefWindowProcW(m_hWnd, WM_NCHITTEST, 0, lParam);
  // The caption is claimed only over client area with the left button down; a plain hover stays a
  // client hit.
  if (hit != HTCLIENT || (GetAsyncKeyState(VK_LBUTTON) & 0x8000) == 0) return 0;
  bHandled = true;
  return HTCAPTION;
}

LRESULT CDlgLogin::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& bHandled) {
  switch (uMsg) {
    case WM_NCHITTEST: {
      LRESULT hit = OnNcHitTest(lParam, bHandled);
      if (bHandled) return hit;
      break;
    }
    case WM_COMMAND:
      // Enter in a dialog arrives as an IDOK click, and it logs in.
      if (LOWORD(wParam) == IDOK && HIWORD(wParam) == BN_CLICKED) {
        OnUILogin();
        bHandled = true;
        return 0;
      }
      break;
    case WM_TIMER:
      if (wParam == kCountdownTimer) {
        OnCountdownTick();
        bHandled = true;
        return 0;
      }
      if (wParam == kReleaseRetryTimer) {
        // A one-shot timer: ReleaseFinishedWorkers sets it again if some answered worker is still
        // running.
        KillTimer(m_hWnd, kReleaseRetryTimer);
        ReleaseFinishedWorkers();
        bHandled = true;
        return 0;
      }
      break;
    case WM_LOGIN_RESULT:
      bHandled = true;
      return OnLoginInfo(wParam, lParam);
    case kMsgReleaseWorkers:
      ReleaseFinishedWorkers();
      bHandled = true;
      return 0;
    case WM_SHOWWINDOW:
      // WM_SHOWWINDOW is consumed here and never reaches CSkinDialog.
      bHandled = true;
      return 0;
    default:
      break;
  }
  return CSkinDialog::HandleMessage(uMsg, wParam, lParam, bHandled);
}

BOOL CDlgLogin::PreTranslateMessage(MSG* msg) {
  // Alt+Enter arrives as WM_SYSKEYDOWN; on this dialog or any child it logs in as well.
  if (msg == nullptr || msg->message != WM_SYSKEYDOWN || msg->wParam != VK_RETURN || m_hWnd == nullptr) return FALSE;
  if (msg->hwnd != m_hWnd && !IsChild(m_hWnd, msg->hwnd)) return FALSE;
  OnUILogin();
  return TRUE;
}

void CDlgLogin::Notify(const UINotification& msg) {
  if (msg.Type != UINOTIFY_CLICK || msg.pSender == nullptr) return;
  switch (msg.pSender->GetId()) {
    case kIdClose:
      Close(0);
      break;
    case kIdLogin:
      OnUILogin();
      break;
    case kIdGetCode:
      OnUIGetToken();
      break;
    default:
      break;
  }
}

void CDlgLogin::SetButtonEnabled(int id, bool enabled) {
  if (CUIControl* button = GetControl(id)) button->SetEnabled(enabled);
}

void CDlgLogin::FocusEdit(int id) {
  if (CUINEdit* edit = FindNativeEdit(id)) ::SetFocus(edit->GetHWND());
}

// On failure the unique_ptr frees the worker at once. On success m_pThread points at the newest
// worker and m_workers owns it.
bool CDlgLogin::StartWorker(std::unique_ptr<CLoginThread> worker) {
  if (worker->GetHandle() == nullptr || !worker->Start()) return false;
  m_pThread = worker.get();
  m_workers.push_back(Worker{std::move(worker), false});
  return true;
}

void CDlgLogin::OnUIGetToken() {
  LogLine(__LINE__, "OnUIGetToken start");
  CUINEdit* phoneEdit = FindNativeEdit(kIdPhone);
  const std::wstring phone = phoneEdit != nullptr ? std::wstring(phoneEdit->GetText().GetData()) : std::wstring();
  if (phone.empty()) {
    LogLine(__LINE__, "OnUIGetToken Error: UserName Is Empty");
    MessageBox(kTextPhoneEmpty, kLoginCaption, kLoginBoxInfo);
    FocusEdit(kIdPhone);
    return;
  }
  // The screen is in its waiting state before the worker runs, so however early the answer comes, it
  // finds the state it undoes.
  SetButtonEnabled(kIdGetCode, false);
  FocusEdit(kIdCode);
  // The countdown runs from before the request, so an early answer still finds it to stop.
  SetTimer(m_hWnd, kCountdownTimer, m_nCountdownPeriodMs, nullptr);
  if (!StartWorker(std::make_unique<CLoginThread>(m_hWnd, phone))) {
    // StopCountdown re-enables the button and restores the idle text.
    StopCountdown();
    MessageBox(kTextNetworkFailed, kSendCodeFailedCaption, kLoginBoxError);
  }
}

void CDlgLogin::OnCountdownTick() {
  // Tick returning true means the countdown has run out.
  if (m_countdown.Tick()) {
    StopCountdown();
    return;
  }
  if (CUIControl* button = GetControl(kIdGetCode)) button->SetText(m_countdown.GetText().c_str());
}

void CDlgLogin::StopCountdown() {
  KillTimer(m_hWnd, kCountdownTimer);
  m_countdown.Reset();
  if (CUIControl* button = GetControl(kIdGetCode)) {
    button->SetEnabled(true);
    button->SetText(CResendCountdown::IdleText());
  }
}

void CDlgLogin::OnUILogin() {
  LogLine(__LINE__, "OnUILogin start");
  CUINEdit* phoneEdit = FindNativeEdit(kIdPhone);
  CUINEdit* codeEdit = FindNativeEdit(kIdCode);
  if (phoneEdit == nullptr || codeEdit == nullptr) {
    LogLine(__LINE__, "OnUILogin Error: lpEdtUserName == NULL || lpEdtPassword == NULL");
    MessageBox(kTextFieldsMissing, kLoginCaption, kLoginBoxInfo);
    return;
  }
  const std::wstring phone = phoneEdit->GetText().GetData();
  const std::wstring code = codeEdit->GetText().GetData();
  // Only masked values reach the log: the phone keeps its ends and the code is all stars.
  LogLine(__LINE__, "OnUILogin Input UserName:" + WideToAnsi(MaskPhone(phone)) +
                        " Token:" + WideToAnsi(MaskCredential(code)));
  if (phone.empty()) {
    LogLine(__LINE__, "OnUILogin Error: UserName Is Empty");
    MessageBox(kTextPhoneEmpty, kLoginCaption, kLoginBoxInfo);
    FocusEdit(kIdPhone);
    return;
  }
  if (code.empty()) {
    LogLine(__LINE__, "OnUILogin Error: Password Is Empty");
    MessageBox(kTextCodeEmpty, kLoginCaption, kLoginBoxInfo);
    FocusEdit(kIdCode);
    return;
  }
  // Login stays disabled until an answer sets bEnableLogin, or until the worker fails to start.
  SetButtonEnabled(kIdLogin, false);
  m_strPhone = phone;
  m_strCode = code;
  // m_strPostId comes from the last successful code answer and is empty if there was none.
  if (!StartWorker(std::make_unique<CLoginThread>(m_hWnd, phone, code, m_strPostId))) {
    SetButtonEnabled(kIdLogin, true);
    MessageBox(kTextNetworkFailed, kLoginFailedCaption, kLoginBoxError);
  }
}

LRESULT CDlgLogin::OnLoginInfo(WPARAM kind, LPARAM answer) {
  // The LPARAM points to the worker's NUL-terminated answer and is copied at once. Zero gives
  // empty text, which Decide treats as a network failure.
  const std::string text = answer != 0 ? std::string(reinterpret_cast<const char*>(answer)) : std::string();
  LogLine(__LINE__, "OnLoginInfo Start");
  LogLine(__LINE__, "OnLoginInfo response:" + MaskAnswerForLog(text));
  // Other kinds are logged only.
  if (kind != LOGIN_VERIFY_DONE && kind != SEND_CODE_DONE) return 0;
  // The posted release runs after this handler returns, when the worker has had time to leave its
  // send.
  MarkAnswered(answer);
  // The worker is still inside its send; it is released once it has ended.
  PostMessageW(m_hWnd, kMsgReleaseWorkers, 0, 0);

  const LoginReaction r =
      CLoginAnswer::Decide(kind == LOGIN_VERIFY_DONE ? LoginRequestKind::Login : LoginRequestKind::SendCode, text);
  // The session is stored before any message box or Close.
  if (r.bStoreSession) {
    SetUserId(r.userId);
    SetUserToken(r.token);
    SetUserSecret(r.secret);
    SetLoginTime(GetUnixTime32());
    SetUserName(r.nickName);
  }
  if (r.bKeepPostId) m_strPostId = r.postId;
  if (r.bResetCountdown) StopCountdown();
  if (r.bEnableLogin) SetButtonEnabled(kIdLogin, true);
  if (r.message.text != nullptr) MessageBox(r.message.text, r.message.caption, r.message.type);
  if (r.bReportLogin) net::SendEventReport("login");
  // DoModal then returns 1; the close button gives 0.
  if (r.bFinish) Close(1);
  return 0;
}

void CDlgLogin::MarkAnswered(LPARAM answer) {
  for (Worker& w : m_workers)
    if (reinterpret_cast<LPARAM>(w.thread->GetAnswer().c_str()) == answer) w.bAnswered = true;
}

void CDlgLogin::ReleaseFinishedWorkers() {
  bool waiting = false;
  for (auto it = m_workers.begin(); it != m_workers.end();) {
    // A worker goes only when it has answered and Join with zero wait reports its thread ended;
    // m_pThread is cleared if it pointed there.
    if (it->bAnswered && it->thread->Join(0)) {
      if (m_pThread == it->thread.get()) m_pThread = nullptr;
      it = m_workers.erase(it);
      continue;
    }
    // Answered workers still running keep the retry alive. Unanswered ones wait for their own
    // answer's release.
    waiting = waiting || it->bAnswered;
    ++it;
  }
  if (waiting && m_hWnd != nullptr) SetTimer(m_hWnd, kReleaseRetryTimer, kReleaseRetryMs, nullptr);
}

void CDlgLogin::JoinWorkers() {
  for (Worker& w : m_workers) {
    HANDLE h = w.thread->GetHandle();
    if (h == nullptr) continue;
    // A worker may be sending its answer at this moment; taking sent messages keeps it from waiting on us.
    while (MsgWaitForMultipleObjects(1, &h, FALSE, INFINITE, QS_SENDMESSAGE) == WAIT_OBJECT_0 + 1) {
      MSG msg;
      PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
  }
  m_workers.clear();
  // m_pThread pointed into m_workers, so it is cleared with it.
  m_pThread = nullptr;
}

int ShowLoginDialog(HWND owner) {
  CDlgLogin dlg;
  // Returns 1 after a login and 0 when closed.
  return static_cast<int>(dlg.DoModal(owner));
}

}  // namespace vorlix
