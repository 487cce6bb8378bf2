/*
 * Implements the painter over one GDI device context. Fills, frames, bitmap blends and plain text
 * without a selected style font go to the wrapped CGdiPainter; the rest goes straight to GDI, or
 * to GDI+ for images. SelectStyleFont and RestoreFont bracket text work. While a double-strike
 * font is selected, MeasureText, MeasureFit and DrawTextRun each add one pixel per character, so
 * measured and drawn widths agree. SetClip and RestoreClip form a stack of saved clip regions,
 * which the destructor unwinds together with the font. GradientFill's entry point is resolved from
 * msimg32.dll once per process.
 */
#include "ui/render/win32/CGdiRenderPainter.h"

#include <mutex>
#include <vector>

#include "ui/render/win32/CGdipImage.h"
#include "ui/render/win32/UIGdiStyle.h"

namespace vorlix {
namespace {

using GradientFillFn = BOOL(WINAPI*)(HDC, PTRIVERTEX, ULONG, PVOID, ULONG, ULONG);

// Only the first call loads msimg32.dll and looks up GradientFill, and std::call_once makes
// concurrent first calls wait for that one lookup. A failed load or lookup stays null, so later
// calls return null without retrying. The module is never freed.
GradientFillFn LookUpGradientFill() {
  static GradientFillFn fn = nullptr;
  static std::once_flag once;
  std::call_once(once, [] {
    HMODULE module = LoadLibraryW(L"msimg32.dll");
    if (module != nullptr) {
      fn = reinterpret_cast<GradientFillFn>(reinterpret_cast<void*>(GetProcAddress(module, "GradientFill")));
    }
  });
  return fn;
}

}  // namespace

// Puts back the context's original font and pops every saved clip, so the context leaves in the
// state it had before the first SelectStyleFont and SetClip, even when callers left clips
// unbalanced.
CGdiRenderPainter::~CGdiRenderPainter() {
  RestoreFont();
  while (!m_clips.empty()) RestoreClip();
}

void CGdiRenderPainter::DrawPlainText(const UIRect& rc, const wchar_t* text, UIColor color, unsigned format) {
  // Without a selected style font the wrapped CGdiPainter draws the text. With one, DrawTextW
  // below draws with the font already in the context.
  if (m_hOldFont == nullptr) {
    m_base.DrawPlainText(rc, text, color, format);
    return;
  }
  if (text == nullptr || *text == 0) return;
  RECT r = {rc.left, rc.top, rc.right, rc.bottom};
  // Background mode and text colour are changed only around the call and then restored.
  int oldMode = SetBkMode(m_hdc, TRANSPARENT);
  COLORREF oldColor = SetTextColor(m_hdc, color);
  DrawTextW(m_hdc, text, -1, &r, format);
  SetTextColor(m_hdc, oldColor);
  SetBkMode(m_hdc, oldMode);
}

UIFontMetrics CGdiRenderPainter::GetStyleFontMetrics(int index) {
  const UIGdiDrawFont draw = GetThemeDrawFont(index, m_hdc);
  TEXTMETRICW tm = {};
  // For a made-up bold the metrics come from the regular face actually drawn, and maxCharWidth
  // grows by the one pixel each character gains. Other fonts use the cached theme metrics.
  if (draw.doubleStrike) {
    HGDIOBJ old = SelectObject(m_hdc, draw.font);
    GetTextMetricsW(m_hdc, &tm);
    SelectObject(m_hdc, old);
    ++tm.tmMaxCharWidth;
  } else {
    tm = GetThemeFontInfo(index, m_hdc);
  }
  UIFontMetrics m;
  m.height = tm.tmHeight;
  m.ascent = tm.tmAscent;
  m.externalLeading = tm.tmExternalLeading;
  m.maxCharWidth = tm.tmMaxCharWidth;
  return m;
}

bool CGdiRenderPainter::SelectStyleFont(int index) {
  const UIGdiDrawFont draw = GetThemeDrawFont(index, m_hdc);
  // An invalid index selects nothing and returns false; FitPathInMiddle then skips RestoreFont.
  if (draw.font == nullptr) return false;
  HGDIOBJ old = SelectObject(m_hdc, draw.font);
  // Only the first selection since the last RestoreFont records the old font. After several
  // SelectStyleFont calls in a row, RestoreFont still returns to the context's own font, not to an
  // earlier style font.
  if (m_hOldFont == nullptr) m_hOldFont = old;
  m_bDoubleStrike = draw.doubleStrike;
  return true;
}

void CGdiRenderPainter::RestoreFont() {
  // With nothing selected the context is left alone; the double-strike flag is cleared either way.
  if (m_hOldFont != nullptr) SelectObject(m_hdc, m_hOldFont);
  m_hOldFont = nullptr;
  m_bDoubleStrike = false;
}

UISize CGdiRenderPainter::MeasureText(const wchar_t* text, int count) {
  SIZE sz = {};
  if (count > 0) GetTextExtentPoint32W(m_hdc, text, count, &sz);
  UISize out;
  // A double strike adds one pixel per character: 10 characters measuring 60 give 70. A count of
  // zero or less gives 0 by 0.
  out.cx = sz.cx + (m_bDoubleStrike && count > 0 ? count : 0);
  out.cy = sz.cy;
  return out;
}

int CGdiRenderPainter::MeasureFit(const wchar_t* text, int count, int maxExtent) {
  // Returns how many leading characters fit within maxExtent pixels. Empty text, no width or a GDI
  // failure give 0.
  if (count <= 0 || maxExtent <= 0) return 0;
  INT fit = 0;
  SIZE sz = {};
  if (!m_bDoubleStrike) {
    if (!GetTextExtentExPointW(m_hdc, text, count, maxExtent, &fit, nullptr, &sz)) return 0;
    return fit;
  }
  // Character i ends one pixel further right per character up to it.
  std::vector<INT> ends(static_cast<std::size_t>(count));
  if (!GetTextExtentExPointW(m_hdc, text, count, 0, nullptr, ends.data(), &sz)) return 0;
  while (fit < count && ends[static_cast<std::size_t>(fit)] + fit + 1 <= maxExtent) ++fit;
  return fit;
}

void CGdiRenderPainter::DrawTextRun(int x, int y, const wchar_t* text, int count, UIColor color) {
  if (count <= 0) return;
  int oldMode = SetBkMode(m_hdc, TRANSPARENT);
  COLORREF oldColor = SetTextColor(m_hdc, color);
  if (m_bDoubleStrike) {
    std::vector<INT> ends(static_cast<std::size_t>(count));
    std::vector<INT> advances(static_cast<std::size_t>(count));
    SIZE sz = {};
    GetTextExtentExPointW(m_hdc, text, count, 0, nullptr, ends.data(), &sz);
    for (int i = 0; i < count; ++i) {
      const std::size_t k = static_cast<std::size_t>(i);
      // Each advance is the character's own width from the cumulative ends, plus one: ends 7 and
      // 14 give advances 8 and 8. These match the widths MeasureText and MeasureFit report.
      advances[k] = ends[k] - (i > 0 ? ends[k - 1] : 0) + 1;
    }
    const UINT n = static_cast<UINT>(count);
    ExtTextOutW(m_hdc, x, y, 0, nullptr, text, n, advances.data());
    // The second pass one pixel to the right, with the same advances, makes the bold.
    ExtTextOutW(m_hdc, x + 1, y, 0, nullptr, text, n, advances.data());
  } else {
    TextOutW(m_hdc, x, y, text, count);
  }
  SetTextColor(m_hdc, oldColor);
  SetBkMode(m_hdc, oldMode);
}

void CGdiRenderPainter::DrawColorLine(int x1, int y1, int x2, int y2, UIColor color) {
  // A pen is created for each call and deleted only after the old pen is back in the context,
  // because GDI must not delete an object while it is still selected.
  HPEN pen = CreatePen(PS_SOLID, 1, color);
  HGDIOBJ old = SelectObject(m_hdc, pen);
  MoveToEx(m_hdc, x1, y1, nullptr);
  LineTo(m_hdc, x2, y2);
  SelectObject(m_hdc, old);
  DeleteObject(pen);
}

void CGdiRenderPainter::SetClip(const UIRect& rc) {
  HRGN saved = CreateRectRgn(0, 0, 0, 0);
  // GetClipRgn returns 1 and copies the region when the context has a clip. Otherwise null is
  // pushed, so RestoreClip's SelectClipRgn(null) removes clipping again. Each call pushes exactly
  // one entry, which pairs with one RestoreClip.
  if (GetClipRgn(m_hdc, saved) != 1) {
    DeleteObject(saved);
    saved = nullptr;
  }
  m_clips.push_back(saved);
  // Clip regions are in device units; a context printed with a moved origin (a child window drawn
  // into its parent's WM_PRINT) has logical units that differ.
  POINT corners[2] = {{rc.left, rc.top}, {rc.right, rc.bottom}};
  LPtoDP(m_hdc, corners, 2);
  HRGN region = CreateRectRgn(corners[0].x, corners[0].y, corners[1].x, corners[1].y);
  // RGN_AND intersects with the current clip, so nested clips can only narrow.
  ExtSelectClipRgn(m_hdc, region, RGN_AND);
  DeleteObject(region);
}

void CGdiRenderPainter::RestoreClip() {
  if (m_clips.empty()) return;
  HRGN saved = m_clips.back();
  m_clips.pop_back();
  // SelectClipRgn uses a copy of the region, so the saved one can be deleted right away.
  SelectClipRgn(m_hdc, saved);
  if (saved != nullptr) DeleteObject(saved);
}

void CGdiRenderPainter::DrawImagePart(const UIRect& dest, const IUIImage& image, const UIRect& source, bool tile) {
  const auto* gdip = dynamic_cast<const CGdipImage*>(&image);
  // Only CGdipImage images that hold a bitmap are drawn. Other images and empty rectangles are
  // skipped silently.
  if (gdip == nullptr || gdip->GetBitmap() == nullptr || dest.IsEmpty() || source.IsEmpty()) return;
  Gdiplus::Graphics g(m_hdc);
  Gdiplus::Rect src(source.left, source.top, source.GetWidth(), source.GetHeight());
  // Both ways fill the destination with a texture of the source part, mirrored at its edges: repeated
  // from the destination's origin, or scaled onto it. A rectangle fill covers exactly its pixels,
  // whereas a stretched image draw left the first column of some stretched cells unpainted (a seam
  // between nine-grid cells that came and went with the x position).
  Gdiplus::TextureBrush brush(gdip->GetBitmap(), tile ? Gdiplus::WrapModeTile : Gdiplus::WrapModeTileFlipXY, src);
  // The translation anchors the texture's origin at dest's top-left, so tiling starts there rather
  // than at the context origin.
  brush.TranslateTransform(static_cast<Gdiplus::REAL>(dest.left), static_cast<Gdiplus::REAL>(dest.top));
  if (!tile) {
    // With source 10 wide and dest 30 wide the factor is 3, so one copy of the source spans dest
    // exactly.
    brush.ScaleTransform(static_cast<Gdiplus::REAL>(dest.GetWidth()) / static_cast<Gdiplus::REAL>(source.GetWidth()),
                         static_cast<Gdiplus::REAL>(dest.GetHeight()) / static_cast<Gdiplus::REAL>(source.GetHeight()));
  }
  g.FillRectangle(&brush, dest.left, dest.top, dest.GetWidth(), dest.GetHeight());
}

void CGdiRenderPainter::DrawImagePartOpacity(const UIRect& dest, const IUIImage& image, const UIRect& source,
                                             float opacity) {
  const auto* gdip = dynamic_cast<const CGdipImage*>(&image);
  if (gdip == nullptr || gdip->GetBitmap() == nullptr || dest.IsEmpty() || source.IsEmpty()) return;
  if (!(opacity > 0.0f)) return;  // also NaN
  if (opacity > 1.0f) opacity = 1.0f;
  // Identity on the colours; the alpha row scales each pixel's own alpha.
  Gdiplus::ColorMatrix matrix = {{{1, 0, 0, 0, 0},
                                  {0, 1, 0, 0, 0},
                                  {0, 0, 1, 0, 0},
                                  {0, 0, 0, opacity, 0},
                                  {0, 0, 0, 0, 1}}};
  Gdiplus::ImageAttributes attributes;
  attributes.SetColorMatrix(&matrix, Gdiplus::ColorMatrixFlagsDefault, Gdiplus::ColorAdjustTypeBitmap);
  // The mirrored wrap keeps edge pixels from blending with the opposite side of the source while
  // scaling.
  attributes.SetWrapMode(Gdiplus::WrapModeTileFlipXY);
  Gdiplus::Graphics g(m_hdc);
  Gdiplus::Rect to(dest.left, dest.top, dest.GetWidth(), dest.GetHeight());
  g.DrawImage(gdip->GetBitmap(), to, source.left, source.top, source.GetWidth(), source.GetHeight(),
              Gdiplus::UnitPixel, &attributes);
}

bool CGdiRenderPainter::IsChildWindow(UIWindow window) {
  // IsWindow rejects stale handles before the style bits are read.
  return window != nullptr && IsWindow(window) && (GetWindowLongW(window, GWL_STYLE) & WS_CHILD) != 0;
}

bool CGdiRenderPainter::CopyParentBackground(UIWindow window, const UIRect& rc) {
  // Returns false for an empty rectangle, a window that is not a child, a missing parent or an
  // empty parent client area. Nothing is drawn then.
  if (rc.IsEmpty() || !IsChildWindow(window)) return false;
  HWND parent = GetParent(window);
  RECT client = {};
  if (parent == nullptr || !GetClientRect(parent, &client) || client.right <= 0 || client.bottom <= 0) return false;
  POINT origin = {0, 0};
  // origin becomes this window's client corner in parent coordinates. A child at (40, 20) reads
  // the parent bitmap from (40 + rc.left, 20 + rc.top).
  MapWindowPoints(window, parent, &origin, 1);
  // The parent draws itself (without its children) into a bitmap of its own: reading its window
  // instead would give back whatever this window last painted there.
  HDC memory = CreateCompatibleDC(m_hdc);
  if (memory == nullptr) return false;
  HBITMAP bitmap = CreateCompatibleBitmap(m_hdc, client.right, client.bottom);
  if (bitmap == nullptr) {
    DeleteDC(memory);
    return false;
  }
  HGDIOBJ old = SelectObject(memory, bitmap);
  SendMessageW(parent, WM_PRINT, reinterpret_cast<WPARAM>(memory), PRF_CLIENT | PRF_ERASEBKGND);
  BOOL ok = BitBlt(m_hdc, rc.left, rc.top, rc.GetWidth(), rc.GetHeight(), memory, origin.x + rc.left,
                   origin.y + rc.top, SRCCOPY);
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  // The result is the BitBlt outcome; the memory context and bitmap are released either way.
  return ok != FALSE;
}

bool CGdiRenderPainter::GradientFill(const UIRect& rc, UIColor from, UIColor to, bool vertical) {
  GradientFillFn fn = LookUpGradientFill();
  // False when msimg32's GradientFill is unavailable, so the caller knows nothing was drawn.
  if (fn == nullptr) return false;
  TRIVERTEX v[2] = {};
  v[0].x = rc.left;
  v[0].y = rc.top;
  // TRIVERTEX channels are 16 bits wide, so shifting each 8-bit channel up by 8 maps 255 to
  // 0xFF00. Alpha stays zero.
  v[0].Red = static_cast<COLOR16>(GetRValue(from) << 8);
  v[0].Green = static_cast<COLOR16>(GetGValue(from) << 8);
  v[0].Blue = static_cast<COLOR16>(GetBValue(from) << 8);
  v[1].x = rc.right;
  v[1].y = rc.bottom;
  v[1].Red = static_cast<COLOR16>(GetRValue(to) << 8);
  v[1].Green = static_cast<COLOR16>(GetGValue(to) << 8);
  v[1].Blue = static_cast<COLOR16>(GetBValue(to) << 8);
  // Vertex 0 is the upper-left corner and vertex 1 the lower-right.
  GRADIENT_RECT r = {0, 1};
  return fn(m_hdc, v, 2, &r, 1, vertical ? GRADIENT_FILL_RECT_V : GRADIENT_FILL_RECT_H) != FALSE;
}

}  // namespace vorlix
