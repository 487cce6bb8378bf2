#pragma once
// A folder path too long for its place, shortened in the middle: the root stays, then "...", then as
// many of the last folders as fit ("D:\...\Vorlix\videos"), so the user still sees where it starts and
// which folder it is.

#include <string>

#include "ui/render/IUIRenderPainter.h"

namespace vorlix {

// path as it is when it fits width pixels in style font `font`, else shortened in the middle to fit;
// with no room at all, what is left of "...".
std::wstring FitPathInMiddle(IUIRenderPainter& painter, int font, const std::wstring& path, int width);

}  // namespace vorlix
