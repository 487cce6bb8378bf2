/*
 * Lays out and draws a small tag markup inside a rectangle, only through IUIRenderPainter.
 * DrawMarkup sets the clip, aligns single-line text by first measuring it with a recursive
 * UITEXT_CALCRECT call, fills the background, and finds the hot link from the link rectangles of
 * the previous call. Layout::Walk then scans characters, tags, '&', spaces and newlines in one
 * pass, draws runs and images, records link pieces and wraps at the right edge. With
 * UITEXT_CALCRECT nothing is drawn and rc receives the measured extent. The public DrawPrettyText
 * functions first replace %{n} placeholders with loaded strings.
 */
#include "ui/render/UIMarkup.h"

#include <algorithm>
#include <map>
#include <string>

#include "ui/render/UIImageList.h"
#include "ui/render/UIStringResource.h"
#include "ui/render/UIStyle.h"

namespace vorlix {
namespace {

// Numbers in tags come from texts we do not control; anything above this is as good as infinite and
// keeps all coordinate arithmetic far from overflow.
constexpr int kMaxTagNumber = 1000000;
// Width of the measuring box. A right edge beyond kMeasureWidth − 1 tells DrawMarkup's measuring
// branch to narrow rc to the text's width.
constexpr int kMeasureWidth = 9999;

bool IsLower(wchar_t c) { return c >= L'a' && c <= L'z'; }
bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

int HexValue(wchar_t c) {
  // Returns -1 for a non-hex character, which ends a <c #...> colour.
  if (c >= L'0' && c <= L'9') return c - L'0';
  if (c >= L'a' && c <= L'f') return c - L'a' + 10;
  if (c >= L'A' && c <= L'F') return c - L'A' + 10;
  return -1;
}

// Decimal digits at pos (none: 0), saturated; pos moves past them.
int ParseDecimal(const std::wstring& s, std::size_t& pos) {
  // "99999999" saturates to 1000000. With no digits the result is 0 and pos does not move.
  long long v = 0;
  while (pos < s.size() && IsDigit(s[pos])) {
    v = std::min<long long>(v * 10 + (s[pos] - L'0'), kMaxTagNumber);
    ++pos;
  }
  return static_cast<int>(v);
}

void SkipSpaces(const std::wstring& s, std::size_t& pos) {
  while (pos < s.size() && s[pos] == L' ') ++pos;
}

// "<" + letter + (space or ">"), or "</" + letter.
bool IsTagAt(const std::wstring& s, std::size_t i) {
  // "<b>", "<f 3>" and "</a>" are tags. "<B>", "<bx" and a trailing "<b" are not, and are drawn as
  // text.
  if (i + 1 >= s.size() || s[i] != L'<') return false;
  if (s[i + 1] == L'/') return i + 2 < s.size() && IsLower(s[i + 2]);
  if (!IsLower(s[i + 1])) return false;
  return i + 2 < s.size() && (s[i + 2] == L' ' || s[i + 2] == L'>');
}

struct Layout {
  // Holds references to the painter, context and text, so it is valid only during the DrawMarkup
  // call.
  Layout(IUIRenderPainter& p, const UIMarkupContext& c, const std::wstring& text) : painter(p), ctx(c), s(text) {}

  IUIRenderPainter& painter;
  const UIMarkupContext& ctx;
  const std::wstring& s;
  UIRect rc;  // the (aligned) drawing area
  UIColor clrText = 0;
  unsigned uStyle = 0;
  bool bDraw = true;
  bool bLabel = false;  // DrawPrettyTextEx: fixed line spacing instead of the external leading
  int lineSpacing = 0;  // only with bLabel
  // The caller's array that receives link rectangles, with room for nLinkCapacity entries.
  UIRect* prcLinks = nullptr;
  int nLinkCapacity = 0;
  // Index of the link piece under the mouse, taken from the previous call's rectangles; -1 when
  // there is none.
  int iHotLink = -1;

  // Walk state.
  UIFontMetrics tm;
  // Pen position; y is the top of the current line.
  int x = 0;
  int y = 0;
  // Height of the current line. It grows with larger fonts, links and mid-line images, and resets
  // at each new line.
  int cyLine = 0;
  // Left offset for wrapped lines, set by <x> and by images at the start of a line.
  int indent = 0;
  UIColor clrCur = 0;
  int nLinks = 0;
  bool bInLink = false;
  // Whether the current link piece is the hot one, which is then underlined.
  bool bPieceHot = false;
  UIPoint ptLinkStart;
  // Lowest image bottom, so a measured height also covers images taller than their line.
  int cyImageBottom = 0;
  int cyLastRunBottom = 0;
  bool bAnyRun = false;

  int LineHeightOf(const UIFontMetrics& m) const {
    // A height of 16 with external leading 2 gives 18; with bLabel and lineSpacing 4 it gives 20.
    return m.height + (bLabel ? lineSpacing : m.externalLeading);
  }

  void SelectFont(int index) {
    // An invalid index keeps the previous font and its metrics.
    if (!painter.SelectStyleFont(index)) return;
    tm = painter.GetStyleFontMetrics(index);
    // Within a line the height only grows, so a smaller font does not shrink it.
    cyLine = std::max(cyLine, LineHeightOf(tm));
  }

  int RunTop() const {
    // With VCENTER each run is centred in its line: cyLine 20 and font height 14 put the top at y
    // + 3.
    if ((uStyle & UITEXT_VCENTER) != 0) return y + (cyLine - tm.height) / 2;
    return y;
  }

  void DrawRun(const wchar_t* p, int count, int width) {
    // Runs count for bAnyRun and cyLastRunBottom even when nothing is drawn. The underline sits on
    // the cell's last row in clrText.
    int top = RunTop();
    if (bDraw) {
      painter.DrawTextRun(x, top, p, count, clrCur);
      if (bInLink && bPieceHot) {
        int row = top + tm.height - 1;
        painter.DrawColorLine(x, row, x + width, row, clrText);
      }
    }
    cyLastRunBottom = top + tm.height;
    bAnyRun = true;
  }

  void StoreLinkPiece() {
    // A piece spans from its start to the current x over the full line height. Pieces beyond
    // capacity are dropped and not counted.
    if (nLinks < nLinkCapacity && prcLinks != nullptr) {
      prcLinks[nLinks] = MakeUIRect(ptLinkStart.x, ptLinkStart.y, x, y + cyLine);
      ++nLinks;
    }
  }

  void StartLinkPiece() {
    ptLinkStart = MakeUIPoint(x, y);
    // Pieces are matched by index: the k-th piece of this pass is hot when the mouse was inside
    // the k-th rectangle of the previous pass.
    bPieceHot = iHotLink >= 0 && iHotLink == nLinks;
  }

  // Acts on the tag at i and returns the index after its ">"; true in lineEnd for <p>.
  std::size_t DoTag(std::size_t i, bool& lineEnd) {
    // IsTagAt has already checked that s[i + 1], and for a closing tag s[i + 2], exist.
    bool closing = s[i + 1] == L'/';
    wchar_t letter = closing ? s[i + 2] : s[i + 1];
    std::size_t arg = i + (closing ? 3 : 2);
    if (closing) {
      switch (letter) {
        case L'a':
          // Closing a link stores its last piece and returns to the text colour and font 1.
          if (bInLink) StoreLinkPiece();
          bInLink = false;
          clrCur = clrText;
          SelectFont(1);
          break;
        case L'b':
        case L'f':
          SelectFont(1);
          break;
        case L'c':
          clrCur = clrText;
          break;
        default:
          break;
      }
    } else {
      // One space after the letter is skipped before the argument.
      if (arg < s.size() && s[arg] == L' ') ++arg;
      switch (letter) {
        case L'a': {
          clrCur = clrText;
          // The line takes the height of style font 5, but the font already selected stays in use.
          UIFontMetrics link = painter.GetStyleFontMetrics(5);
          cyLine = std::max(cyLine, LineHeightOf(link));
          bInLink = true;
          StartLinkPiece();
          break;
        }
        case L'b':
          SelectFont(2);
          break;
        case L'c':
          if (arg < s.size() && s[arg] == L'#') {
            // Up to six hex digits are read, and fewer end up in the low bits: "#f0" gives
            // 0x0000f0. Without '#' the argument is a style colour index.
            ++arg;
            unsigned v = 0;
            for (int k = 0; k < 6 && arg < s.size() && HexValue(s[arg]) >= 0; ++k, ++arg) {
              v = (v << 4) | static_cast<unsigned>(HexValue(s[arg]));
            }
            clrCur = UIRgb((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
          } else {
            clrCur = CUIStyleTable::GetColor(ParseDecimal(s, arg));
          }
          break;
        case L'f':
          // An invalid font number is ignored by SelectFont.
          SelectFont(ParseDecimal(s, arg));
          break;
        case L'h':
          // The rule lies 5 pixels below the line top and runs to the right edge less the indent.
          // The line height is then set to 12, even if it was larger.
          if (bDraw) {
            UIColor rule = CUIStyleTable::GetColor(52);
            painter.DrawColorLine(x, y + 5, rc.right - indent, y + 5, rule);
          }
          cyLine = 12;
          break;
        case L'i': {
          // <i key frame>: the two numbers are separated by spaces, and missing numbers read as 0.
          int key = ParseDecimal(s, arg);
          SkipSpaces(s, arg);
          int frame = ParseDecimal(s, arg);
          DoImage(key, frame);
          break;
        }
        case L'p':
          // Ends the line with 5 extra pixels and resets indent, font and colour for the next
          // line.
          cyLine += 5;
          indent = 0;
          SelectFont(1);
          clrCur = clrText;
          lineEnd = true;
          break;
        case L'x': {
          // Sets the indent and moves the pen forward to it; a pen already past the indent stays
          // where it is.
          indent = ParseDecimal(s, arg);
          if (x < rc.left + indent) x = rc.left + indent;
          break;
        }
        default:
          break;
      }
    }
    // Resumes after the next '>'. When there is none, the rest of the text is consumed.
    std::size_t gt = s.find(L'>', i);
    return gt == std::wstring::npos ? s.size() : gt + 1;
  }

  void DoImage(int key, int frame) {
    UIListImage entry = CUIImageList::Find(key);
    // The box is square, at least 16 pixels, and 16 when the key is not in the list.
    int size = entry.image ? std::max(16, entry.frameWidth) : 16;
    bool lineStart = x == rc.left + indent;
    // An image at the start of a line does not raise the line height; cyImageBottom accounts for
    // it instead.
    if (!lineStart) cyLine = std::max(cyLine, size);
    if (entry.image && bDraw && entry.frameWidth > 0) {
      int w = entry.frameWidth;
      int h = entry.image->GetHeight();
      // The frame offset is 64-bit so a large frame number cannot overflow. A frame past the
      // image's width is not drawn, but the pen still advances.
      long long srcLeft = static_cast<long long>(frame) * w;
      if (srcLeft + w <= entry.image->GetWidth()) {
        // Centred vertically in the line, or in the image box when that is taller.
        int top = y + (std::max(cyLine, size) - h) / 2;
        UIRect dst = MakeUIRect(x, top, x + w, top + h);
        UIRect src = MakeUIRect(static_cast<int>(srcLeft), 0, static_cast<int>(srcLeft) + w, h);
        painter.DrawImagePart(dst, *entry.image, src, false);
      }
    }
    cyImageBottom = std::max(cyImageBottom, y + size);
    // The pen advances by the size plus an eighth: 32 gives 36.
    int advance = size + size / 8;
    x += advance;
    // An image at the start of a line becomes part of the indent, so wrapped lines line up after
    // it.
    if (lineStart) indent = x - rc.left;
  }

  // A run of ordinary characters from i; returns the index after what was drawn and sets shortened.
  std::size_t DoRun(std::size_t i, bool lineHasContent, bool& shortened) {
    // Starts one past i, so a '<' that is not a tag is taken as the run's first character rather
    // than looping.
    std::size_t j = i + 1;
    std::size_t lastSpace = std::wstring::npos;
    // Every character is at least a pixel wide, so no more than the free width (plus the one that
    // reaches the edge) can matter for this line; stopping there keeps huge texts in narrow boxes linear.
    long long room = std::max<long long>(1, static_cast<long long>(rc.right) - x + 2);
    // rc.right 100 and x 90 give room 12, so at most 12 characters are scanned.
    std::size_t end = static_cast<std::size_t>(std::min<long long>(static_cast<long long>(s.size()), static_cast<long long>(i) + room));
    while (j < end && s[j] != L'<' && s[j] != L'&' && s[j] != L'\n') {
      if (s[j] == L' ') lastSpace = j;
      ++j;
    }
    const wchar_t* p = s.c_str() + i;
    int cnt = static_cast<int>(j - i);
    int k = cnt;
    // Measures only when the widest-character estimate could reach the edge.
    long long estimate = static_cast<long long>(cnt) * tm.maxCharWidth;
    if (x + estimate >= rc.right) {
      int fit = painter.MeasureFit(p, cnt, rc.right - x);
      if (fit < cnt) {
        shortened = true;
        k = fit + 1;  // the character that reaches the edge is counted
        if ((uStyle & UITEXT_WORDBREAK) != 0 && lastSpace != std::wstring::npos &&
            static_cast<int>(lastSpace - i) < k) {
          // With word break the run ends before the last space that fits, and Walk skips that
          // space when the next line starts.
          k = static_cast<int>(lastSpace - i);
        }
        // Ellipsis mode gives up two more characters to make room for "...".
        if ((uStyle & UITEXT_END_ELLIPSIS) != 0 && k > 2) k -= 2;
        // The counted edge character is dropped again if it does not fit whole: fit 5 gives k 6,
        // then 5 when 6 overflow.
        if (k > 0 && rc.right < x + painter.MeasureText(p, k).cx) --k;
        // Always move on: a line too narrow for even one character still shows (clipped) one.
        if (k == 0 && !lineHasContent) k = 1;
      }
    }
    if (k > 0) {
      int width = painter.MeasureText(p, k).cx;
      DrawRun(p, k, width);
      x += width;
    }
    if (shortened) {
      // Pushing x to the edge makes Walk end the line.
      x = std::max(x, rc.right);
      // The dots are drawn 10 pixels inside the right edge at the line top, not at RunTop.
      if (bDraw && (uStyle & UITEXT_END_ELLIPSIS) != 0) painter.DrawTextRun(rc.right - 10, y, L"...", 3, clrCur);
    }
    // k can be 0 when nothing fits on a line that already has content; Walk then wraps and retries
    // the same characters.
    return i + static_cast<std::size_t>(k);
  }

  // Walks the whole text; returns true when text remained undrawn.
  bool Walk() {
    x = rc.left;
    y = rc.top;
    clrCur = clrText;
    // Every walk starts in font 1, with that font's line height.
    painter.SelectStyleFont(1);
    tm = painter.GetStyleFontMetrics(1);
    cyLine = LineHeightOf(tm);
    std::size_t i = 0;
    std::size_t lineStartIndex = 0;
    const std::size_t n = s.size();
    while (i < n) {
      bool lineEnd = false;
      bool shortened = false;
      wchar_t c = s[i];
      if (c == L'\n') {
        lineEnd = true;
      } else if (IsTagAt(s, i)) {
        i = DoTag(i, lineEnd);
      } else if (c == L'&') {
        ++i;
        // With NOPREFIX, '&' is drawn literally. Otherwise it is hidden, and an underscore is
        // drawn without advancing, so it lies under the next character.
        if ((uStyle & UITEXT_NOPREFIX) != 0) {
          int w = painter.MeasureText(L"&", 1).cx;
          DrawRun(L"&", 1, w);
          x += w;
        } else if (ctx.bShowAccelerators && bDraw) {
          painter.DrawTextRun(x, RunTop(), L"_", 1, clrCur);
        }
      } else if (c == L' ') {
        int w = painter.MeasureText(L" ", 1).cx;
        DrawRun(L" ", 1, w);
        x += w;
        ++i;
      } else {
        i = DoRun(i, i > lineStartIndex, shortened);
      }
      // The line ends at the right edge only once it has consumed something, so a run that returns
      // 0 wraps instead of looping.
      if (!lineEnd && x >= rc.right && i > lineStartIndex) lineEnd = true;
      if (!lineEnd) continue;

      if (bInLink) StoreLinkPiece();
      // A single-line walk stops at the first line end and reports whether text is left.
      if ((uStyle & UITEXT_SINGLELINE) != 0) return i < n;
      if (i < n && s[i] == L'\n') ++i;
      while (i < n && s[i] == L' ') ++i;
      if (i >= n) break;  // nothing follows: the last line stays the current one
      x = rc.left + indent;
      y += cyLine;
      // The next line starts with the height of the font in use.
      cyLine = LineHeightOf(tm);
      lineStartIndex = i;
      // A link that continues across the wrap starts a new piece on the new line.
      if (bInLink) StartLinkPiece();
    }
    return false;
  }
};

void DrawMarkup(IUIRenderPainter& painter, const UIMarkupContext& ctx, UIRect& rc, const std::wstring& text,
                UIColor clrText, UIColor clrBack, UIRect* prcLinks, int& nLinkRects, unsigned uStyle, bool bLabel,
                int lineSpacing, UIRect* prcOut) {
  // For an empty rectangle nothing is drawn, and rc and nLinkRects are left unchanged.
  if (rc.IsEmpty()) return;
  const bool bDraw = (uStyle & UITEXT_CALCRECT) == 0;
  if (bDraw) painter.SetClip(rc);

  UIRect area = rc;
  const bool singleLine = (uStyle & UITEXT_SINGLELINE) != 0;
  // Alignment needs the text's size first. A measuring call with the alignment bits cleared lays
  // the text out in a 9999×100 box and cannot recurse again.
  if (bDraw && singleLine &&
      ((uStyle & (UITEXT_VCENTER | UITEXT_CENTER | UITEXT_RIGHT)) != 0 || painter.WantsTextExtents())) {
    UIRect measured = MakeUIRect(0, 0, kMeasureWidth, 100);
    int none = 0;
    DrawMarkup(painter, ctx, measured, text, clrText, kUIColorNoBackground, nullptr, none,
               (uStyle & ~(UITEXT_VCENTER | UITEXT_CENTER | UITEXT_RIGHT)) | UITEXT_CALCRECT, bLabel, lineSpacing,
               nullptr);
    int textWidth = measured.GetWidth();
    int textHeight = measured.GetHeight();
    if (painter.WantsTextExtents()) painter.OnSingleLineText(rc, text, textWidth, uStyle);
    if ((uStyle & UITEXT_VCENTER) != 0) {
      // A 30-pixel rectangle with an 18-pixel text moves the top down 6.
      area.top = rc.top + (rc.GetHeight() - textHeight) / 2;
      area.bottom = area.top + textHeight;
    }
    if ((uStyle & UITEXT_CENTER) != 0) {
      // A 200-pixel rectangle with a 120-pixel text shifts the area 40 to the right.
      int shift = (rc.GetWidth() - textWidth) / 2;
      area.left += shift;
      area.right += shift;
    } else if ((uStyle & UITEXT_RIGHT) != 0) {
      area.left = rc.right - textWidth;
    }
  }

  // The background covers the aligned area, not the whole rectangle.
  if (bDraw && clrBack != kUIColorNoBackground) painter.FillColorRect(area, clrBack);

  // A negative count is treated as 0.
  int capacity = prcLinks != nullptr ? std::max(0, nLinkRects) : 0;
  int iHot = -1;
  // The first rectangle from the previous call that contains the mouse becomes the hot link.
  for (int k = 0; k < capacity; ++k) {
    if (prcLinks[k].Contains(ctx.ptMouse)) {
      iHot = k;
      break;
    }
  }

  Layout layout(painter, ctx, text);
  layout.rc = area;
  layout.clrText = clrText;
  layout.uStyle = uStyle;
  layout.bDraw = bDraw;
  layout.bLabel = bLabel;
  layout.lineSpacing = lineSpacing;
  layout.prcLinks = prcLinks;
  layout.nLinkCapacity = capacity;
  layout.iHotLink = iHot;
  bool remained = layout.Walk();

  // Unused slots are cleared, and the caller learns how many pieces were stored.
  for (int k = layout.nLinks; k < capacity; ++k) prcLinks[k] = UIRect();
  nLinkRects = layout.nLinks;

  if (!bDraw) {
    // Measuring sets the bottom to the last line's bottom or the lowest image. Only the measuring
    // box's right edge shrinks to the text, plus 3 when text remained.
    rc.bottom = std::max(layout.y + layout.cyLine, layout.cyImageBottom);
    if (rc.right > kMeasureWidth - 1) rc.right = layout.x + (remained ? 3 : 0);
  }
  if (prcOut != nullptr) {
    // Spans from x 0 across the rectangle's width and ends 4 pixels below the last run, or 4 below
    // rc.top when nothing was drawn.
    int bottom = layout.bAnyRun ? layout.cyLastRunBottom : rc.top;
    *prcOut = MakeUIRect(0, rc.top, rc.GetWidth(), bottom + 4);
  }
  // Restores the font in both modes, because Walk always selects one.
  painter.RestoreFont();
  if (bDraw) painter.RestoreClip();
}

bool PlaceholderAt(const wchar_t* t, std::size_t& len, unsigned& id) {
  // Matches "%{digits}" at t. The terminating null stops the digit scan, "%{}" reads as id 0, and
  // values saturate at 0xFFFFFFFF.
  if (t[0] != L'%' || t[1] != L'{') return false;
  std::size_t k = 2;
  unsigned long long v = 0;
  while (IsDigit(t[k])) {
    v = std::min<unsigned long long>(v * 10 + static_cast<unsigned>(t[k] - L'0'), 0xFFFFFFFFull);
    ++k;
  }
  if (t[k] != L'}') return false;
  len = k + 1;
  id = static_cast<unsigned>(v);
  return true;
}

}  // namespace

std::wstring ExpandResourcePlaceholders(const wchar_t* text) {
  std::wstring out;
  if (text == nullptr) return out;
  // Each distinct placeholder is looked up once; inserted texts are not scanned again, so a resource
  // that names itself cannot make the text grow without end.
  std::map<std::wstring, std::wstring> seen;
  for (const wchar_t* p = text; *p != 0;) {
    std::size_t len = 0;
    unsigned id = 0;
    if (PlaceholderAt(p, len, id)) {
      std::wstring token(p, len);
      auto it = seen.find(token);
      // Ids above 0xFFFF expand to an empty string. "%{5}" and "%{05}" are separate tokens, each
      // looked up once.
      if (it == seen.end()) it = seen.emplace(token, id <= 0xFFFF ? LoadUIString(id) : std::wstring()).first;
      out += it->second;
      p += len;
    } else {
      // Any other character is copied as it is.
      out += *p++;
    }
  }
  return out;
}

void DrawPrettyText(IUIRenderPainter& painter, const UIMarkupContext& ctx, UIRect& rc, const wchar_t* text,
                    UIColor clrText, UIColor clrBack, UIRect* prcLinks, int& nLinkRects, unsigned uStyle) {
  std::wstring expanded = ExpandResourcePlaceholders(text);
  DrawMarkup(painter, ctx, rc, expanded, clrText, clrBack, prcLinks, nLinkRects, uStyle, false, 0, nullptr);
}

void DrawPrettyTextEx(IUIRenderPainter& painter, const UIMarkupContext& ctx, UIRect& rc, const wchar_t* text,
                      UIColor clrText, UIColor clrBack, UIRect* prcLinks, int& nLinkRects, unsigned uStyle,
                      int lineSpacing, UIRect* prcOut) {
  std::wstring expanded = ExpandResourcePlaceholders(text);
  DrawMarkup(painter, ctx, rc, expanded, clrText, clrBack, prcLinks, nLinkRects, uStyle, true, lineSpacing,
             prcOut);
}

void DrawPrettyTextStyle(IUIRenderPainter& painter, const UIMarkupContext& ctx, UIRect& rc, const wchar_t* text,
                         int iTextColor, int iBackColor, UIRect* prcLinks, int& nLinkRects, unsigned uStyle) {
  // kUIColorIndexNone means no background fill; any other index is looked up in the style table.
  UIColor back = iBackColor == kUIColorIndexNone ? kUIColorNoBackground : CUIStyleTable::GetColor(iBackColor);
  DrawPrettyText(painter, ctx, rc, text, CUIStyleTable::GetColor(iTextColor), back, prcLinks, nLinkRects, uStyle);
}

}  // namespace vorlix
