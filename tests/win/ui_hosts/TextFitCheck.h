#pragma once
// Which single-line texts of a window are cut off: the window's control tree is walked and every control
// that shows is painted on its own, off screen, through the window's own fonts. The markup painter tells
// the checking painter how wide each single-line text is on an unbounded line and where it is drawn; a
// text wider than its rectangle is cut, and so is one whose glyphs, drawn again without the clip, put ink
// outside the rectangle (a face taller than the rectangle loses the tops or bottoms of its glyphs).
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "base/TextConv.h"
#include "ui/hosts/CSkinHost.h"
#include "ui/layout/IContainerUI.h"
#include "ui/render/UIMarkup.h"
#include "ui/render/win32/CGdiRenderPainter.h"

namespace vorlix {
namespace test {

struct CutText {
  int id = 0;
  std::wstring className;
  std::wstring text;
  UIRect rc;          // where the control draws the text
  int width = 0;      // what the text needs
  int inkOutside = 0;  // pixels the glyphs would cover outside rc
};

// Draws without clipping, so what would be cut off stays on the bitmap.
class CUnclippedPainter : public CGdiRenderPainter {
 public:
  using CGdiRenderPainter::CGdiRenderPainter;
  void SetClip(const UIRect&) override {}
  void RestoreClip() override {}
};

// Ink of a single-line text outside its rectangle: drawn black on white, unclipped, on a bitmap with
// room all round.
inline int InkOutside(HDC like, const UIRect& rc, const std::wstring& text, unsigned format) {
  constexpr int kRoom = 40;
  const int w = rc.GetWidth() + 2 * kRoom, h = rc.GetHeight() + 2 * kRoom;
  BITMAPINFO bi = {};
  bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
  bi.bmiHeader.biWidth = w;
  bi.bmiHeader.biHeight = -h;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  bi.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HDC dc = CreateCompatibleDC(like);
  HBITMAP bitmap = CreateDIBSection(like, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (dc == nullptr || bitmap == nullptr || bits == nullptr) {
    if (bitmap != nullptr) DeleteObject(bitmap);
    if (dc != nullptr) DeleteDC(dc);
    return 0;
  }
  HGDIOBJ old = SelectObject(dc, bitmap);
  auto* px = static_cast<std::uint32_t*>(bits);
  std::fill(px, px + static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0x00ffffffu);
  UIRect at = MakeUIRect(kRoom, kRoom, kRoom + rc.GetWidth(), kRoom + rc.GetHeight());
  {
    CUnclippedPainter painter(dc);
    int links = 0;
    DrawPrettyText(painter, UIMarkupContext(), at, text.c_str(), 0, kUIColorNoBackground, nullptr, links, format);
  }
  GdiFlush();
  int outside = 0;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const bool inside = x >= at.left && x < at.right && y >= at.top && y < at.bottom;
      if (!inside && (px[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)] &
                      0x00ffffffu) != 0x00ffffffu) {
        ++outside;
      }
    }
  }
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  return outside;
}

class CTextExtentPainter : public CGdiRenderPainter {
 public:
  explicit CTextExtentPainter(HDC hdc) : CGdiRenderPainter(hdc), m_hdc(hdc) {}
  bool WantsTextExtents() const override { return true; }
  void OnSingleLineText(const UIRect& rc, const std::wstring& text, int width, unsigned format) override {
    const int ink = width > rc.GetWidth() ? 0 : InkOutside(m_hdc, rc, text, format);
    if (width > rc.GetWidth() || ink > 0) cut.push_back({0, std::wstring(), text, rc, width, ink});
  }
  std::vector<CutText> cut;

 private:
  HDC m_hdc;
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
      << ", " << c.rc.bottom << ")";
    if (c.inkOutside > 0) s << "; " << c.inkOutside << " pixels of its glyphs fall outside";
    s << "\n";
  }
  return s.str();
}

}  // namespace test
}  // namespace vorlix
