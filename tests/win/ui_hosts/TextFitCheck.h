#pragma once
// Which single-line texts of a window are cut off: the window's control tree is walked and every control
// that shows is painted on its own, off screen, through the window's own fonts; the markup painter tells
// the checking painter how wide each single-line text is on an unbounded line, and a text wider than the
// rectangle it is drawn into is reported with the control that draws it.
#include <windows.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "base/TextConv.h"
#include "ui/hosts/CSkinHost.h"
#include "ui/layout/IContainerUI.h"
#include "ui/render/win32/CGdiRenderPainter.h"

namespace vorlix {
namespace test {

struct CutText {
  int id = 0;
  std::wstring className;
  std::wstring text;
  UIRect rc;      // where the control draws the text
  int width = 0;  // what the text needs
};

class CTextExtentPainter : public CGdiRenderPainter {
 public:
  using CGdiRenderPainter::CGdiRenderPainter;
  bool WantsTextExtents() const override { return true; }
  void OnSingleLineText(const UIRect& rc, const std::wstring& text, int width) override {
    if (width > rc.GetWidth()) cut.push_back({0, std::wstring(), text, rc, width});
  }
  std::vector<CutText> cut;
};

namespace detail {

inline void PaintShown(CUIControl* control, HDC dc, std::vector<CutText>& out) {
  if (control == nullptr || !control->IsVisible()) return;
  auto* container = static_cast<IContainerUI*>(control->GetInterface(L"Container"));
  // A drop-down keeps its items as children but draws only the chosen one, itself.
  if (container != nullptr && control->GetInterface(L"ListOwner") == nullptr) {
    for (int i = 0; i < container->GetCount(); ++i) PaintShown(container->GetItem(i), dc, out);
    return;
  }
  CTextExtentPainter painter(dc);
  control->Paint(painter, control->GetPos());
  for (CutText& c : painter.cut) {
    c.id = control->GetId();
    c.className = control->GetClass();
    out.push_back(c);
  }
}

}  // namespace detail

// Call on the thread that owns the window.
inline std::vector<CutText> FindCutTexts(CSkinHost& host, HWND window) {
  std::vector<CutText> out;
  RECT client = {};
  GetClientRect(window, &client);
  HDC windowDc = GetDC(window);
  HDC dc = CreateCompatibleDC(windowDc);
  HBITMAP bitmap = CreateCompatibleBitmap(windowDc, std::max<LONG>(client.right, 1), std::max<LONG>(client.bottom, 1));
  HGDIOBJ old = SelectObject(dc, bitmap);
  detail::PaintShown(host.GetRoot(), dc, out);
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  ReleaseDC(window, windowDc);
  return out;
}

// One line per cut text, for a failure message; empty when none.
inline std::string DescribeCutTexts(const std::vector<CutText>& cut) {
  std::ostringstream s;
  for (const CutText& c : cut) {
    s << WideToUtf8(c.className) << " " << c.id << ": \"" << WideToUtf8(c.text) << "\" needs " << c.width
      << " px, drawn into " << c.rc.GetWidth() << " px (" << c.rc.left << ", " << c.rc.top << ", " << c.rc.right
      << ", " << c.rc.bottom << ")\n";
  }
  return s.str();
}

}  // namespace test
}  // namespace vorlix
