#include "ui/render/UIPathEllipsis.h"

namespace vorlix {
namespace {

bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

// The part that names where the path starts: "D:\", "\\server\share\" or a leading separator.
std::size_t RootLength(const std::wstring& path) {
  if (path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1])) {
    std::size_t k = 2;
    for (int parts = 0; k < path.size() && parts < 2; ++k) {
      if (IsSeparator(path[k])) ++parts;
    }
    return k;
  }
  std::size_t first = path.find_first_of(L"\\/");
  return first == std::wstring::npos ? 0 : first + 1;
}

}  // namespace

std::wstring FitPathInMiddle(IUIRenderPainter& painter, int font, const std::wstring& path, int width) {
  const bool selected = painter.SelectStyleFont(font);
  auto fits = [&](const std::wstring& s) {
    return painter.MeasureText(s.c_str(), static_cast<int>(s.size())).cx <= width;
  };
  std::wstring out;
  const std::wstring dots = L"...";
  if (fits(path)) {
    out = path;
  } else {
    const std::size_t root = RootLength(path);
    const std::wstring head = path.substr(0, root);
    // Whole folders first, from the longest tail: "D:\...\Vorlix\videos".
    for (std::size_t k = root; k < path.size() && out.empty(); ++k) {
      if (IsSeparator(path[k]) && fits(head + dots + path.substr(k))) out = head + dots + path.substr(k);
    }
    // The last folder alone is too long: its end, behind the root if that still fits, else on its own.
    for (const std::wstring& front : {head + dots, dots}) {
      for (std::size_t keep = path.size() - root; keep > 0 && out.empty(); --keep) {
        std::wstring candidate = front + path.substr(path.size() - keep);
        if (fits(candidate)) out = candidate;
      }
      if (!out.empty()) break;
    }
    if (out.empty()) {
      out = dots;
      while (!out.empty() && !fits(out)) out.pop_back();
    }
  }
  if (selected) painter.RestoreFont();
  return out;
}

}  // namespace vorlix
