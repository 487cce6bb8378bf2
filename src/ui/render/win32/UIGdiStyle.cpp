/*
 * Keeps one process-wide cache of GDI objects for each style-table index. Cache() creates it on
 * first use and registers OnStyleChange with the style table. A colour change therefore drops the
 * brush or pen entry, and the next request recreates it, while fonts, metrics and draw fonts stay
 * for the process. GetThemeDrawFont builds on GetThemeFont and HasOwnBold: for a bold entry whose
 * chosen face lacks bold glyphs, it picks the regular face drawn twice. The cache has no locking.
 */
#include "ui/render/win32/UIGdiStyle.h"

#include <cstdint>
#include <string>
#include <vector>

#include "ui/render/UIStyle.h"

namespace vorlix {
namespace {

// The arrays are indexed directly by font or colour index, so every caller checks the index first
// through GetFontSpec or IsValidColor.
struct GdiCache {
  HFONT fonts[kUIFontLast + 1] = {};
  bool metricsKnown[kUIFontLast + 1] = {};
  TEXTMETRICW metrics[kUIFontLast + 1] = {};
  HBRUSH brushes[kUIColorLast + 1] = {};
  HPEN pens[kUIColorLast + 1] = {};
  bool drawKnown[kUIFontLast + 1] = {};
  UIGdiDrawFont draw[kUIFontLast + 1] = {};
};

GdiCache& Cache();

void OnStyleChange(UIStyleChange change, int index) {
  GdiCache& c = Cache();
  // Objects still selected somewhere are not deleted, only forgotten; they are few and small.
  if (change == UIStyleChange::Brush && CUIStyleTable::IsValidColor(index)) c.brushes[index] = nullptr;
  if (change == UIStyleChange::Pens && CUIStyleTable::IsValidColor(index)) c.pens[index] = nullptr;
}

GdiCache& Cache() {
  // The cache is created on the heap and never deleted, so it stays usable for the whole process.
  // The listener is registered exactly once, together with the cache's creation.
  static GdiCache* cache = [] {
    auto* c = new GdiCache();
    CUIStyleTable::SetListener(&OnStyleChange);
    return c;
  }();
  return *cache;
}

}  // namespace

HFONT GetThemeFont(int index) {
  const UIFontSpec* spec = CUIStyleTable::GetFontSpec(index);
  if (spec == nullptr) return nullptr;
  GdiCache& c = Cache();
  // A font is cached once created; a failed CreateFontIndirectW leaves null, and the next call
  // tries again.
  if (c.fonts[index] != nullptr) return c.fonts[index];
  if (spec->bSystemDefault) {
    c.fonts[index] = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  } else {
    LOGFONTW lf = {};
    // Starting from DEFAULT_GUI_FONT's LOGFONT keeps its other fields; only the face, height,
    // width, weight, underline and charset are replaced.
    GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof(lf), &lf);
    lstrcpynW(lf.lfFaceName, kUIStyleFontFace, LF_FACESIZE);
    lf.lfHeight = spec->height;
    lf.lfWidth = 0;
    lf.lfWeight += spec->weightAdd;
    lf.lfUnderline = spec->bUnderline ? TRUE : FALSE;
    lf.lfCharSet = DEFAULT_CHARSET;
    c.fonts[index] = CreateFontIndirectW(&lf);
  }
  // Only creating the font at index 1 is reported to the style table.
  if (index == 1 && c.fonts[index] != nullptr) CUIStyleTable::MarkFontsCreated();
  return c.fonts[index];
}

TEXTMETRICW GetThemeFontInfo(int index, HDC hdc) {
  TEXTMETRICW tm = {};
  HFONT font = GetThemeFont(index);
  if (font == nullptr || hdc == nullptr) return tm;
  GdiCache& c = Cache();
  // Metrics are measured once per index, on the first context that asks; later contexts get the
  // same values.
  if (!c.metricsKnown[index]) {
    HGDIOBJ old = SelectObject(hdc, font);
    GetTextMetricsW(hdc, &c.metrics[index]);
    SelectObject(hdc, old);
    c.metricsKnown[index] = true;
  }
  return c.metrics[index];
}

namespace {

// Whether the face the system chose for the font has bold glyphs of its own (a "Bold" face, or one whose
// style bits say bold and not regular) rather than made-up ones.
bool HasOwnBold(HFONT font, HDC hdc) {
  HGDIOBJ old = SelectObject(hdc, font);
  bool own = false;
  // A size smaller than the structure, such as zero for a font without outline metrics, counts as
  // no bold of its own.
  UINT size = GetOutlineTextMetricsW(hdc, 0, nullptr);
  if (size >= sizeof(OUTLINETEXTMETRICW)) {
    std::vector<char> buf(size);
    auto* otm = reinterpret_cast<OUTLINETEXTMETRICW*>(buf.data());
    if (GetOutlineTextMetricsW(hdc, size, otm) != 0) {
      // A made-up bold still says "regular" (0x40) beside "bold" (0x20).
      own = (otm->otmfsSelection & 0x60) == 0x20;
      // otmpStyleName holds an offset from the start of the structure, so it must lie inside the
      // buffer before the name is read there.
      const auto offset = reinterpret_cast<std::uintptr_t>(otm->otmpStyleName);
      if (!own && offset > 0 && offset < size) {
        std::wstring style(reinterpret_cast<const wchar_t*>(buf.data() + offset));
        for (const wchar_t* word : {L"Bold", L"Heavy", L"Black"}) own = own || style.find(word) != std::wstring::npos;
      }
    }
  }
  SelectObject(hdc, old);
  return own;
}

}  // namespace

UIGdiDrawFont GetThemeDrawFont(int index, HDC hdc) {
  UIGdiDrawFont out;
  out.font = GetThemeFont(index);
  const UIFontSpec* spec = CUIStyleTable::GetFontSpec(index);
  if (out.font == nullptr || spec == nullptr || spec->bSystemDefault || spec->weightAdd <= 0 || hdc == nullptr) {
    return out;
  }
  GdiCache& c = Cache();
  // This runs once per index. If the regular face cannot be created, the bold font itself is kept
  // with doubleStrike false.
  if (!c.drawKnown[index]) {
    c.drawKnown[index] = true;
    c.draw[index] = out;
    if (!HasOwnBold(out.font, hdc)) {
      LOGFONTW lf = {};
      GetObjectW(out.font, sizeof(lf), &lf);
      // Subtracting weightAdd undoes GetThemeFont's addition. A base weight of 400 with weightAdd
      // 300 gives 700 there and 400 here.
      lf.lfWeight -= spec->weightAdd;
      if (HFONT regular = CreateFontIndirectW(&lf)) c.draw[index] = UIGdiDrawFont{regular, true};
    }
  }
  return c.draw[index];
}

HBRUSH GetThemeBrush(int index) {
  if (!CUIStyleTable::IsValidColor(index)) return nullptr;
  GdiCache& c = Cache();
  // Each brush is created on first request and kept until a brush change from the style table
  // drops it.
  if (c.brushes[index] == nullptr) c.brushes[index] = CreateSolidBrush(CUIStyleTable::GetColor(index));
  return c.brushes[index];
}

HPEN GetThemePen(int index) {
  if (!CUIStyleTable::IsValidColor(index)) return nullptr;
  GdiCache& c = Cache();
  if (c.pens[index] == nullptr) c.pens[index] = CreatePen(PS_SOLID, 1, CUIStyleTable::GetColor(index));
  return c.pens[index];
}

}  // namespace vorlix
