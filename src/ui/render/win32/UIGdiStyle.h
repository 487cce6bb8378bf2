#pragma once
// The system objects of the style table, created on first use and kept for the life of the process:
// font handles, text metrics, solid brushes and 1-pixel pens of the primary colours.

#include <windows.h>

namespace vorlix {

HFONT GetThemeFont(int index);                       // null for an invalid index
TEXTMETRICW GetThemeFontInfo(int index, HDC hdc);    // all zeros for an invalid index
HBRUSH GetThemeBrush(int index);                     // null for an invalid index
HPEN GetThemePen(int index);                         // null for an invalid index

// What the painters draw a style font's text with. A bold entry whose face has no bold of its own is
// drawn as the regular face twice, one pixel apart, each character one pixel wider: the bold the system
// makes up on Windows. The one Wine makes up thickens the glyphs upwards as well and closes small gaps
// (the dot of a bold "i" runs into its stem and "Shift" reads "Shlft").
struct UIGdiDrawFont {
  HFONT font = nullptr;       // null for an invalid index
  bool doubleStrike = false;  // draw twice, x and x + 1; every character one pixel wider
};
UIGdiDrawFont GetThemeDrawFont(int index, HDC hdc);

}  // namespace vorlix
