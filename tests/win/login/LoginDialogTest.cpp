// The login screen as a user meets it: the real dialog over no main window, driven by real clicks and
// key presses from a second thread while the test's main thread runs the dialog, against the development
// service. What the screen shows is read on the main thread.
#include <gtest/gtest.h>

#include "win/ui_hosts/HostsTestSupport.h"
#include "win/ui_hosts/TextFitCheck.h"

#include <commctrl.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "base/TextConv.h"
#include "config/Settings.h"
#include "net/PLObject.h"
#include "screens/login/LoginTexts.h"
#include "screens/login/win32/CDlgLogin.h"
#include "shell/Log.h"
#include "support/DevServiceClient.h"
#include "ui/hosts/DlgMessgeBox.h"

namespace vorlix {
namespace {

using namespace vorlix::test;
using Clock = std::chrono::steady_clock;

constexpr INT_PTR kAbandoned = 99;  // what a run the script left open ends with
constexpr UINT kMsgRunOnUi = WM_APP + 77;
const wchar_t kPhone[] = L"13800138000";

// Client points of the screen's controls (centres of their rectangles).
constexpr POINT kGetCodeButton = {233, 137};
constexpr POINT kLoginButton = {376, 120};
constexpr POINT kCloseButton = {CDlgLogin::kWidth - 18, 18};
constexpr POINT kCodeField = {100, 140};

HWND g_ui = nullptr;
DWORD g_uiThread = 0;

LRESULT CALLBACK UiProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == kMsgRunOnUi) {
    (*reinterpret_cast<const std::function<void()>*>(l))();
    return 0;
  }
  return DefWindowProcW(h, m, w, l);
}

// Runs f on the main thread, which answers sent messages in the dialog's loops.
void OnUi(const std::function<void()>& f) { SendMessageW(g_ui, kMsgRunOnUi, 0, reinterpret_cast<LPARAM>(&f)); }

bool WaitFor(const std::function<bool()>& done, int ms = 5000) {
  const auto end = Clock::now() + std::chrono::milliseconds(ms);
  while (!done()) {
    if (Clock::now() > end) return false;
    Sleep(20);
  }
  return true;
}

struct FoundWindow {
  const wchar_t* title;  // null: the login screen (found by its size)
  HWND hwnd;
};

BOOL CALLBACK FindProc(HWND h, LPARAM l) {
  auto* f = reinterpret_cast<FoundWindow*>(l);
  if (!IsWindowVisible(h)) return TRUE;
  if (f->title != nullptr) {
    wchar_t buf[128] = {};
    GetWindowTextW(h, buf, 128);
    if (std::wstring(buf) != f->title) return TRUE;
  } else {
    RECT rc;
    GetClientRect(h, &rc);
    if (rc.right != CDlgLogin::kWidth || rc.bottom != CDlgLogin::kHeight) return TRUE;
  }
  f->hwnd = h;
  return FALSE;
}

HWND FindUiWindow(const wchar_t* title) {
  FoundWindow f = {title, nullptr};
  EnumThreadWindows(g_uiThread, &FindProc, reinterpret_cast<LPARAM>(&f));
  return f.hwnd;
}

CDlgLogin* ScreenOf(HWND h) {
  return static_cast<CDlgLogin*>(reinterpret_cast<CSkinDialog*>(GetWindowLongPtrW(h, DWLP_USER)));
}

// A left click at a client point. The pointer is moved there first and the press waits until it has
// arrived: a press sent with the move may land where the pointer was before (on another button).
void Click(HWND h, POINT client) {
  const POINT pt = ClientPointToScreen(h, client.x, client.y);
  INPUT in[3] = {};
  for (INPUT& i : in) {
    i.type = INPUT_MOUSE;
    i.mi.dx = AbsoluteX(pt.x);
    i.mi.dy = AbsoluteY(pt.y);
  }
  in[0].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  in[1].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_LEFTDOWN;
  in[2].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_LEFTUP;
  SendInput(1, &in[0], sizeof(INPUT));
  WaitFor([&] {
    POINT now = {};
    GetCursorPos(&now);
    return std::abs(now.x - pt.x) <= 1 && std::abs(now.y - pt.y) <= 1;
  }, 1000);
  SendInput(2, &in[1], sizeof(INPUT));
  Sleep(60);
}

// The close button, and the wait until the screen has gone, so no click is left for the next screen.
std::string ReadFile(const std::wstring& path);

BOOL CALLBACK DescribeProc(HWND w, LPARAM l) {
  wchar_t title[128] = {};
  GetWindowTextW(w, title, 128);
  RECT rc = {};
  GetWindowRect(w, &rc);
  *reinterpret_cast<std::string*>(l) += " [" + WideToUtf8(title) + " " + std::to_string(rc.right - rc.left) + "x" +
                                         std::to_string(rc.bottom - rc.top) + (IsWindowVisible(w) ? " visible" : "") +
                                         (IsWindowEnabled(w) ? " enabled" : "") + "]";
  return TRUE;
}

// The close button, and the wait until the screen has gone, so no click is left for the next screen.
bool CloseByButton(HWND h) {
  Click(h, kCloseButton);
  if (WaitFor([&] { return !IsWindowVisible(h); })) return true;
  std::string windows;
  EnumThreadWindows(g_uiThread, &DescribeProc, reinterpret_cast<LPARAM>(&windows));
  ADD_FAILURE() << "the close button did not end the screen; foreground " << GetForegroundWindow() << ", screen "
                << h << ", the test's windows:" << windows << "\nthe screen's log:\n"
                << ReadFile(GetAppDirectory() + L"login-test.log");
  return false;
}

void Type(const std::wstring& text) {
  for (wchar_t c : text) {
    Key(static_cast<WORD>(c >= L'a' && c <= L'z' ? c - L'a' + L'A' : c));
    Sleep(10);
  }
}

// The left button held down (or let go) away from every window, as the hit test reads its state.
void LeftButton(bool down) {
  INPUT in = {};
  in.type = INPUT_MOUSE;
  in.mi.dx = AbsoluteX(2);
  in.mi.dy = AbsoluteY(GetSystemMetrics(SM_CYSCREEN) - 3);
  in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | (down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP);
  SendInput(1, &in, sizeof(INPUT));
  WaitFor([&] { return ((GetAsyncKeyState(VK_LBUTTON) & 0x8000) != 0) == down; }, 1000);
}

void AltEnter() {
  INPUT in[4] = {};
  for (INPUT& i : in) i.type = INPUT_KEYBOARD;
  in[0].ki.wVk = VK_MENU;
  in[1].ki.wVk = VK_RETURN;
  in[2].ki.wVk = VK_RETURN;
  in[2].ki.dwFlags = KEYEVENTF_KEYUP;
  in[3].ki.wVk = VK_MENU;
  in[3].ki.dwFlags = KEYEVENTF_KEYUP;
  SendInput(4, in, sizeof(INPUT));
  Sleep(60);
}

std::wstring FieldText(HWND h, int id) {
  std::wstring text;
  OnUi([&] {
    if (CUINEdit* edit = ScreenOf(h)->FindNativeEdit(id)) text = edit->GetText().GetData();
  });
  return text;
}

// Types into the focused field and waits until the field holds the text: the system delivers input
// after posted messages, so what comes next must not overtake the keys.
void TypeInto(HWND h, int id, const std::wstring& text) {
  const std::wstring before = FieldText(h, id);
  Type(text);
  std::wstring now;
  const bool arrived = WaitFor([&] { return (now = FieldText(h, id)) == before + text; }, 2000);
  EXPECT_TRUE(arrived) << "field " << id << " holds \"" << WideToUtf8(now) << "\"";
}

struct ButtonState {
  std::wstring text;
  bool enabled = false;
};

ButtonState ButtonOf(CDlgLogin* dlg, int id) {
  ButtonState s;
  OnUi([&] {
    if (CUIControl* c = dlg->GetControl(id)) {
      s.text = c->GetText().GetData();
      s.enabled = c->IsEnabled();
    }
  });
  return s;
}

std::string SmsCode(const std::wstring& phone) {
  HttpAnswer a = HttpCall("GET", ServiceUrl() + "/__test__/sms?phone=" + WideToUtf8(phone));
  if (a.status != 200) return std::string();
  Json::Value v;
  std::istringstream(a.body) >> v;
  return v["code"].asString();
}

// The skinned message box on the screen: its caption, text and how much of its icon is red (the error
// icon is; the information icon is blue).
struct BoxSeen {
  HWND hwnd = nullptr;
  std::wstring text;
  int redIconPixels = 0;
};

BoxSeen WaitForBox(const wchar_t* caption) {
  BoxSeen seen;
  if (!WaitFor([&] { return (seen.hwnd = FindUiWindow(caption)) != nullptr; }, 8000)) return seen;
  Sleep(300);  // painted
  OnUi([&] {
    auto* box = static_cast<DlgMessgeBox*>(reinterpret_cast<CSkinDialog*>(GetWindowLongPtrW(seen.hwnd, DWLP_USER)));
    if (CUIControl* text = box->GetControl(kMsgBoxTextId)) seen.text = text->GetText().GetData();
    const UIRect rc = box->GetLayout().rcIcon;
    POINT origin = ClientPointToScreen(seen.hwnd, rc.left, rc.top);
    HDC screen = GetDC(nullptr);
    for (int y = 0; y < rc.bottom - rc.top; ++y)
      for (int x = 0; x < rc.right - rc.left; ++x) {
        COLORREF c = GetPixel(screen, origin.x + x, origin.y + y);
        if (GetRValue(c) > 150 && GetGValue(c) < 100 && GetBValue(c) < 100) ++seen.redIconPixels;
      }
    ReleaseDC(nullptr, screen);
  });
  return seen;
}

// Every single-line text of the screen, in the state it is in, fits where it is drawn.
void ExpectTextsFit(CDlgLogin& dlg, HWND h, const char* state) {
  std::vector<CutText> cut;
  OnUi([&] { cut = FindCutTexts(dlg, h); });
  EXPECT_TRUE(cut.empty()) << state << ":\n" << DescribeCutTexts(cut);
}

// A screen area as PNG into VORLIX_SCREENSHOT_DIR (when set): what the user sees, children and boxes on
// top included.
void Screenshot(const RECT& rc, const wchar_t* name) {
  wchar_t dir[MAX_PATH] = {};
  if (GetEnvironmentVariableW(L"VORLIX_SCREENSHOT_DIR", dir, MAX_PATH) == 0) return;
  const int w = rc.right - rc.left, h = rc.bottom - rc.top;
  HDC screen = GetDC(nullptr);
  HDC mem = CreateCompatibleDC(screen);
  HBITMAP bmp = CreateCompatibleBitmap(screen, w, h);
  HGDIOBJ old = SelectObject(mem, bmp);
  BitBlt(mem, 0, 0, w, h, screen, rc.left, rc.top, SRCCOPY);
  SelectObject(mem, old);
  {
    Gdiplus::Bitmap image(bmp, nullptr);
    UINT count = 0, size = 0;
    Gdiplus::GetImageEncodersSize(&count, &size);
    std::vector<BYTE> buf(size);
    auto* codecs = reinterpret_cast<Gdiplus::ImageCodecInfo*>(buf.data());
    Gdiplus::GetImageEncoders(count, size, codecs);
    const std::wstring path = std::wstring(dir) + L"\\" + name;
    for (UINT i = 0; i < count; ++i)
      if (std::wstring(codecs[i].MimeType) == L"image/png") image.Save(path.c_str(), &codecs[i].Clsid, nullptr);
  }
  DeleteObject(bmp);
  DeleteDC(mem);
  ReleaseDC(nullptr, screen);
}

RECT WindowRect(HWND h) {
  RECT rc = {};
  GetWindowRect(h, &rc);
  return rc;
}

std::string ReadFile(const std::wstring& path) {
  std::ifstream f(WideToAnsi(path), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

class LoginScreen : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ApplyProductSkin();
    Gdiplus::GdiplusStartupInput input;
    Gdiplus::GdiplusStartup(&s_gdiplus, &input, nullptr);
    WNDCLASSW wc{};
    wc.lpfnWndProc = UiProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"LoginTestUi";
    RegisterClassW(&wc);
    g_ui = CreateWindowExW(0, wc.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
    g_uiThread = GetCurrentThreadId();
  }
  static void TearDownTestSuite() {
    DestroyWindow(g_ui);
    Gdiplus::GdiplusShutdown(s_gdiplus);
  }

  void SetUp() override {
    Control("POST", "reset", Json::Value(Json::objectValue));
    DeleteFileW(GetConfigPath().c_str());
    plHttp::GetPLObject().SetSession(plHttp::SessionValues{});
    m_logPath = GetAppDirectory() + L"login-test.log";
    DeleteFileW(m_logPath.c_str());
    ConfigureLog(2, LOG_TIME | LOG_LEVEL | LOG_FILE, WideToAnsi(m_logPath));
  }
  void TearDown() override { ConfigureLog(0, 0, std::string()); }

  // Shows the screen with show() on this thread while script drives it from another; whatever the
  // script leaves open is closed, so a failed check never hangs the run.
  INT_PTR Run(const std::function<INT_PTR()>& show, const std::function<void(HWND)>& script) {
    std::atomic<bool> driven{false};
    std::thread driver([&] {
      HWND h = nullptr;
      if (WaitFor([&] { return (h = FindUiWindow(nullptr)) != nullptr; })) {
        OnUi([&] { SetForegroundWindow(h); });
        Sleep(150);
        script(h);
      } else {
        ADD_FAILURE() << "the login screen did not appear";
      }
      for (int i = 0; i < 5; ++i) {
        HWND box = nullptr;
        const wchar_t* caption = nullptr;
        for (const wchar_t* c : {kLoginCaption, kLoginFailedCaption, kSendCodeFailedCaption})
          if ((box = FindUiWindow(caption = c)) != nullptr) break;
        if (box == nullptr) break;
        ADD_FAILURE() << "a message box was left open: " << WideToUtf8(caption) << ": "
                      << WideToUtf8(WaitForBox(caption).text);
        PostMessageW(box, WM_CLOSE, 0, 0);
        Sleep(200);
      }
      OnUi([&] {
        if (HWND left = FindUiWindow(nullptr)) ScreenOf(left)->Close(kAbandoned);
      });
      driven = true;
    });
    const INT_PTR result = show();
    // The driver may still want the main thread for its last look.
    while (!driven) {
      MSG msg;
      while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
      MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
    driver.join();
    return result;
  }
  INT_PTR RunScreen(CDlgLogin& dlg, const std::function<void(HWND)>& script) {
    return Run([&] { return dlg.DoModal(nullptr); }, script);
  }

  // Types the phone number, presses "获取" and returns the code the service texted.
  std::string RequestCode(HWND h, const std::wstring& phone = kPhone) {
    TypeInto(h, CDlgLogin::kIdPhone, phone);
    Click(h, kGetCodeButton);
    std::string code;
    WaitFor([&] { return !(code = SmsCode(phone)).empty(); }, 8000);
    return code;
  }

  std::string Log() const { return ReadFile(m_logPath); }

  std::wstring m_logPath;
  static ULONG_PTR s_gdiplus;
};

ULONG_PTR LoginScreen::s_gdiplus = 0;

TEST_F(LoginScreen, CodeRequestReachesTheServiceAndTheButtonCountsDown) {
  CDlgLogin dlg;
  Clock::time_point pressed;
  ButtonState oneSecondLater;
  const INT_PTR result = RunScreen(dlg, [&](HWND h) {
    // The screen as it opens: its size, centred on the work area, the phone field focused.
    RECT work = {};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    RECT rc = WindowRect(h);
    EXPECT_EQ(rc.right - rc.left, CDlgLogin::kWidth);
    EXPECT_EQ(rc.bottom - rc.top, CDlgLogin::kHeight);
    EXPECT_NEAR((rc.left + rc.right) / 2, (work.left + work.right) / 2, 1);
    EXPECT_NEAR((rc.top + rc.bottom) / 2, (work.top + work.bottom) / 2, 1);
    HWND focus = nullptr, phone = nullptr, code = nullptr;
    OnUi([&] {
      focus = GetFocus();
      phone = dlg.FindNativeEdit(CDlgLogin::kIdPhone)->GetHWND();
      code = dlg.FindNativeEdit(CDlgLogin::kIdCode)->GetHWND();
    });
    EXPECT_EQ(focus, phone);
    // The grey hints of the empty fields (the one with the focus hides its own while it has it).
    for (auto [edit, hint] : {std::pair<HWND, const wchar_t*>{phone, L"请输入手机号"}, {code, L"请输入验证码"}}) {
      wchar_t buf[64] = {};
      EXPECT_TRUE(SendMessageW(edit, EM_GETCUEBANNER, reinterpret_cast<WPARAM>(buf), 64));
      EXPECT_STREQ(buf, hint);
    }
    EXPECT_EQ(ButtonOf(&dlg, CDlgLogin::kIdGetCode).text, L"获取");
    ExpectTextsFit(dlg, h, "empty");
    Screenshot(rc, L"login-empty.png");

    TypeInto(h, CDlgLogin::kIdPhone, kPhone);
    Click(h, kGetCodeButton);
    EXPECT_TRUE(WaitFor([&] { return !ButtonOf(&dlg, CDlgLogin::kIdGetCode).enabled; }, 1000));
    pressed = Clock::now();
    OnUi([&] { focus = GetFocus(); });
    EXPECT_EQ(focus, code) << "the code field is next";

    ASSERT_TRUE(WaitFor([&] { return !SmsCode(kPhone).empty(); }, 8000)) << "the service texted no code";
    Json::Value reqs = RecordedRequests("send_code")["requests"];
    ASSERT_EQ(reqs.size(), 1u);
    EXPECT_EQ(reqs[0]["body"].asString(), "mobile=13800138000&type=1&isTest=0");
    EXPECT_TRUE(reqs[0]["problems"].empty()) << reqs[0]["problems"];

    std::this_thread::sleep_until(pressed + std::chrono::milliseconds(1450));
    oneSecondLater = ButtonOf(&dlg, CDlgLogin::kIdGetCode);
    ExpectTextsFit(dlg, h, "counting down");
    Screenshot(WindowRect(h), L"login-countdown.png");
    EXPECT_TRUE(CloseByButton(h));
  });
  EXPECT_EQ(result, 0) << "the close button";
  EXPECT_EQ(oneSecondLater.text, L"<c #ffffff>59S</c>");
  EXPECT_FALSE(oneSecondLater.enabled);
  EXPECT_EQ(dlg.GetPostId(), Utf8ToWide(Control("GET", "sms?phone=13800138000")["postId"].asString()));
  EXPECT_EQ(dlg.GetWorkerCount(), 0u) << "the answered worker was released";
}

TEST_F(LoginScreen, TestOnlyShortTickRunsTheWholeWaitAndGivesTheButtonBack) {
  CDlgLogin dlg;
  dlg.SetCountdownPeriodForTests(10);
  std::vector<ButtonState> seen;
  RunScreen(dlg, [&](HWND h) {
    TypeInto(h, CDlgLogin::kIdPhone, kPhone);
    Click(h, kGetCodeButton);
    ASSERT_TRUE(WaitFor([&] { return !ButtonOf(&dlg, CDlgLogin::kIdGetCode).enabled; }));
    ASSERT_TRUE(WaitFor([&] {
      ButtonState s = ButtonOf(&dlg, CDlgLogin::kIdGetCode);
      if (seen.empty() || seen.back().text != s.text || seen.back().enabled != s.enabled) seen.push_back(s);
      return s.enabled && s.text == L"获取";
    }, 20000));
    EXPECT_EQ(dlg.GetCountdown(), 60);
    // The button works again: a second request goes out.
    Click(h, kGetCodeButton);
    EXPECT_TRUE(WaitFor([&] { return RecordedRequests("send_code")["requests"].size() == 2u; }));
    EXPECT_TRUE(CloseByButton(h));
  });
  ASSERT_GE(seen.size(), 3u);
  bool counted = false;
  for (size_t i = 0; i + 1 < seen.size(); ++i) {
    EXPECT_FALSE(seen[i].enabled) << "no early return at " << i;
    counted = counted || seen[i].text.find(L"<c #ffffff>") == 0;
  }
  EXPECT_TRUE(counted) << "the seconds were shown";
  EXPECT_EQ(seen.back().text, L"获取");
}

TEST_F(LoginScreen, TheTextedCodeLogsInByButtonOrAltEnterAndStoresTheSession) {
  struct Way {
    const char* name;
    std::function<void(HWND)> press;
  };
  const Way ways[] = {
      {"login button", [](HWND h) { Click(h, kLoginButton); }},
      {"Alt+Enter", [](HWND) { AltEnter(); }},
      {"the dialog's IDOK command", [](HWND h) { PostMessageW(h, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0); }},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    SetUp();
    SetUserName(L"an earlier user");
    std::string code;
    const int32_t before = static_cast<int32_t>(time(nullptr));
    const INT_PTR result = Run([] { return ShowLoginDialog(nullptr); }, [&](HWND h) {
      code = RequestCode(h);
      ASSERT_FALSE(code.empty());
      TypeInto(h, CDlgLogin::kIdCode, Utf8ToWide(code));  // the focus is in the code field already
      way.press(h);
      WaitFor([&] { return FindUiWindow(nullptr) == nullptr; }, 8000);
    });
    ASSERT_EQ(result, 1);

    Json::Value sessions = Control("GET", "sessions")["sessions"];
    ASSERT_EQ(sessions.size(), 1u) << sessions;
    const Json::Value& s = sessions[0];
    EXPECT_EQ(GetUserToken(), Utf8ToWide(s["token"].asString()));
    EXPECT_EQ(GetUserSecret(), Utf8ToWide(s["secret"].asString()));
    EXPECT_EQ(GetUserId(), Utf8ToWide(s["user_id"].asString()));
    // As far as the narrow code page of the settings file can hold it.
    EXPECT_EQ(GetUserName(), AnsiToWide(WideToAnsi(L"玩家8000")));
    EXPECT_NE(GetUserName(), L"an earlier user");
    const std::string ini = ReadFile(GetConfigPath());
    EXPECT_NE(ini.find("[User]"), std::string::npos) << ini;
    EXPECT_NE(ini.find("Token=" + s["token"].asString()), std::string::npos) << ini;
    EXPECT_GE(GetLoginTime(), before);
    EXPECT_LE(GetLoginTime(), static_cast<int32_t>(time(nullptr)));
    // The request object holds the same session at once, and the "login" report went out signed with it.
    EXPECT_EQ(plHttp::GetPLObject().GetSession().userToken, s["token"].asString());
    Json::Value events = Control("GET", "events")["events"];
    ASSERT_EQ(events.size(), 1u) << events;
    EXPECT_EQ(events[0]["type"].asString(), "login") << events;
    Json::Value reports = RecordedRequests("event")["requests"];
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_TRUE(reports[0]["problems"].empty()) << reports[0]["problems"];

    Json::Value logins = RecordedRequests("login")["requests"];
    ASSERT_EQ(logins.size(), 1u);
    EXPECT_NE(logins[0]["body"].asString().find("&postId=" + Control("GET", "sms?phone=13800138000")["postId"].asString()),
              std::string::npos);
    // The phone number, the code and the session's secrets never reach the log in clear; the number keeps
    // its first three and last two digits, in the input line and in the answer's member text alike.
    const std::string log = Log();
    EXPECT_NE(log.find("OnUILogin Input UserName:138******00 Token:" + std::string(code.size(), '*')),
              std::string::npos)
        << log;
    EXPECT_EQ(log.find("13800138000"), std::string::npos) << log;
    EXPECT_NE(log.find("\\\"mobile\\\":\\\"138******00\\\""), std::string::npos) << log;
    EXPECT_EQ(log.find("Token:" + code), std::string::npos);
    EXPECT_EQ(log.find(s["token"].asString()), std::string::npos);
    EXPECT_EQ(log.find(s["secret"].asString()), std::string::npos);
    EXPECT_NE(log.find("OnLoginInfo response:"), std::string::npos);
  }
}

TEST_F(LoginScreen, ARefusedCodeShowsTheErrorBoxAndGivesTheLoginButtonBack) {
  CDlgLogin dlg;
  BoxSeen refusal, empty;
  const INT_PTR result = RunScreen(dlg, [&](HWND h) {
    // Nothing typed: told so, and nothing goes out.
    Click(h, kGetCodeButton);
    empty = WaitForBox(kLoginCaption);
    Key(VK_RETURN);
    ASSERT_TRUE(WaitFor([] { return FindUiWindow(kLoginCaption) == nullptr; }));
    EXPECT_TRUE(RecordedRequests("send_code")["requests"].empty());
    EXPECT_EQ(ButtonOf(&dlg, CDlgLogin::kIdGetCode).text, L"获取");

    const std::string code = RequestCode(h);
    ASSERT_FALSE(code.empty());
    Click(h, kCodeField);
    TypeInto(h, CDlgLogin::kIdCode, code == "000000" ? L"111111" : L"000000");
    Click(h, kLoginButton);
    refusal = WaitForBox(kLoginFailedCaption);
    ASSERT_NE(refusal.hwnd, nullptr);
    EXPECT_TRUE(ButtonOf(&dlg, CDlgLogin::kIdLogin).enabled);
    RECT shot = WindowRect(h);
    RECT box = WindowRect(refusal.hwnd);
    UnionRect(&shot, &shot, &box);
    Screenshot(shot, L"login-refused.png");
    Key(VK_RETURN);
    ASSERT_TRUE(WaitFor([] { return FindUiWindow(kLoginFailedCaption) == nullptr; }));
    EXPECT_TRUE(ButtonOf(&dlg, CDlgLogin::kIdLogin).enabled);
    // Both workers answered and are released once they have ended.
    EXPECT_TRUE(WaitFor([&] {
      size_t n = 0;
      OnUi([&] { n = dlg.GetWorkerCount(); });
      return n == 0;
    }));
    EXPECT_TRUE(CloseByButton(h));
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(empty.text, kTextPhoneEmpty);
  EXPECT_EQ(empty.redIconPixels, 0) << "an input problem is no error";
  EXPECT_EQ(refusal.text, kTextLoginRefused);
  EXPECT_GT(refusal.redIconPixels, 30) << "the error icon";
  EXPECT_TRUE(Control("GET", "sessions")["sessions"].empty());
  EXPECT_EQ(GetUserToken(), L"");
}

TEST_F(LoginScreen, OnlyTheTopStripLeftOfTheCloseButtonsColumnDragsTheScreen) {
  struct Case {
    const char* name;
    POINT at;
    bool buttonDown;
    LRESULT hit;
  };
  const Case cases[] = {
      {"top strip, button down", {200, 12}, true, HTCAPTION},
      {"top strip, button up", {200, 12}, false, HTCLIENT},
      {"just below the strip", {200, 31}, true, HTCLIENT},
      {"the close button's column", {CDlgLogin::kWidth - 45, 12}, true, HTCLIENT},
      {"over the close button", kCloseButton, true, HTCLIENT},
      {"login button", kLoginButton, true, HTCLIENT},
  };
  CDlgLogin dlg;
  RunScreen(dlg, [&](HWND h) {
    for (const Case& c : cases) {
      LeftButton(c.buttonDown);
      const POINT pt = ClientPointToScreen(h, c.at.x, c.at.y);
      const LRESULT hit = SendMessageW(h, WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y));
      EXPECT_EQ(hit, c.hit) << c.name;
    }
    LeftButton(false);
    EXPECT_TRUE(CloseByButton(h));
  });
}

// Answers that are not what the service normally says, replaced by the service's overrides.
TEST_F(LoginScreen, BrokenAnswersLeaveTheScreenUsable) {
  struct Case {
    const char* name;
    const char* path;
    int status;
    std::string body;
    const wchar_t* phone;
    bool login;                 // the login button (else "获取")
    const wchar_t* caption;     // the box expected; null: none, the screen ends with 1
    const wchar_t* text;
  };
  const Case cases[] = {
      {"code request answered with HTML", "/api/v1.0/send/code", 502, "<html>bad gateway</html>", kPhone, false,
       kSendCodeFailedCaption, kTextNetworkFailed},
      {"number with letters", nullptr, 0, "", L"138abc", false, kSendCodeFailedCaption, kTextSendCodeRefused},
      {"forty digits", nullptr, 0, "", L"1234567890123456789012345678901234567890", false, kSendCodeFailedCaption,
       kTextSendCodeRefused},
      {"login answered with garbage", "/api/v1.0/login/verification", 200, "not json at all", kPhone, true,
       kLoginFailedCaption, kTextNetworkFailed},
      {"login accepted, member unreadable", "/api/v1.0/login/verification", 200,
       R"({"code":200,"msg":"ok","data":{"loginToken":"tk","signSecret":"sc","userId":"100009","member":"{oops"}})",
       kPhone, true, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    SetUserName(L"an earlier user");
    if (c.path != nullptr) {
      Json::Value cfg;
      cfg["overrides"][c.path]["status"] = c.status;
      cfg["overrides"][c.path]["body"] = c.body;
      Control("POST", "config", cfg);
    }
    CDlgLogin dlg;
    BoxSeen box;
    ButtonState after;
    const INT_PTR result = RunScreen(dlg, [&](HWND h) {
      TypeInto(h, CDlgLogin::kIdPhone, c.phone);
      if (c.login) {
        Click(h, kCodeField);
        TypeInto(h, CDlgLogin::kIdCode, L"123456");
        Click(h, kLoginButton);
      } else {
        Click(h, kGetCodeButton);
      }
      if (c.caption == nullptr) {
        WaitFor([&] { return FindUiWindow(nullptr) == nullptr; }, 8000);
        return;
      }
      box = WaitForBox(c.caption);
      ASSERT_NE(box.hwnd, nullptr);
      Key(VK_RETURN);
      ASSERT_TRUE(WaitFor([&] { return FindUiWindow(c.caption) == nullptr; }));
      after = ButtonOf(&dlg, c.login ? CDlgLogin::kIdLogin : CDlgLogin::kIdGetCode);
      EXPECT_TRUE(CloseByButton(h));
    });
    if (c.login) {
      Json::Value logins = RecordedRequests("login")["requests"];
      ASSERT_EQ(logins.size(), 1u);
      const std::string body = logins[0]["body"].asString();
      EXPECT_EQ(body.substr(body.size() - 8), "&postId=") << "no code was asked for in this screen: " << body;
    }
    if (c.caption == nullptr) {
      EXPECT_EQ(result, 1);
      EXPECT_EQ(GetUserToken(), L"tk");
      EXPECT_EQ(GetUserId(), L"100009");
      EXPECT_EQ(GetUserName(), L"") << "no name is better than the earlier user's";
      continue;
    }
    EXPECT_EQ(result, 0);
    EXPECT_EQ(box.text, c.text);
    EXPECT_GT(box.redIconPixels, 30);
    EXPECT_TRUE(after.enabled) << "the button of the failed request works again";
    if (!c.login) {
      EXPECT_EQ(after.text, L"获取");
    }
    EXPECT_EQ(GetUserToken(), L"");
    EXPECT_EQ(GetUserName(), L"an earlier user");
  }
}

TEST_F(LoginScreen, ClosingDuringASlowLoginIsImmediateAndWaitsForItsWorker) {
  Json::Value cfg;
  cfg["overrides"]["/api/v1.0/login/verification"]["status"] = 200;
  cfg["overrides"]["/api/v1.0/login/verification"]["body"] = R"({"code":401,"msg":"slow","data":null})";
  cfg["overrides"]["/api/v1.0/login/verification"]["delay"] = 5;
  Control("POST", "config", cfg);
  Clock::time_point closed, gone;
  Clock::time_point started = Clock::now();
  const INT_PTR result = Run([] { return ShowLoginDialog(nullptr); }, [&](HWND h) {
    TypeInto(h, CDlgLogin::kIdPhone, kPhone);
    Click(h, kCodeField);
    TypeInto(h, CDlgLogin::kIdCode, L"123456");
    Click(h, kLoginButton);
    // The service's record of the request appears only once it has been answered: the button tells.
    ASSERT_TRUE(WaitFor([&] { return !ButtonOf(ScreenOf(h), CDlgLogin::kIdLogin).enabled; }, 1000));
    // Still answering input while the request is out: typing goes into the field.
    Click(h, kCodeField);
    Key(VK_END);
    TypeInto(h, CDlgLogin::kIdCode, L"7");
    Click(h, kCloseButton);
    closed = Clock::now();
    WaitFor([&] { return !IsWindowVisible(h); });
    gone = Clock::now();
  });
  const auto returned = Clock::now();
  EXPECT_EQ(result, 0);
  EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(gone - closed).count(), 500);
  EXPECT_GE(std::chrono::duration_cast<std::chrono::milliseconds>(returned - started).count(), 5000)
      << "the screen waited for its worker before it went";
  EXPECT_EQ(FindUiWindow(kLoginFailedCaption), nullptr) << "a closed screen shows no late answer";
  EXPECT_EQ(RecordedRequests("login")["requests"].size(), 1u) << "the request had gone out";
}

// Not part of the run: the screen for a user outside the process (tests/e2e/test_login_dialog.py plays one
// through the X display). Prints what the screen ended with.
TEST_F(LoginScreen, DISABLED_WaitsForAnOutsideUser) {
  const int result = ShowLoginDialog(nullptr);
  std::printf("login screen result: %d\n", result);
  std::fflush(stdout);
  EXPECT_EQ(result, 1);
  EXPECT_FALSE(GetUserToken().empty());
}

}  // namespace
}  // namespace vorlix
