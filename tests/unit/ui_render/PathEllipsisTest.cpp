#include <gtest/gtest.h>

#include <string>

#include "ui/render/UIPathEllipsis.h"
#include "ui/render/UIStyle.h"
#include "unit/ui_render/CRecordingPainter.h"

namespace vorlix {
namespace {

using test::CRecordingPainter;

// Font 1 of the recording painter: 7 pixels per Latin character, 14 per CJK one.
TEST(PathEllipsis, KeepsTheRootAndAsManyLastFoldersAsFit) {
  CUIStyleTable::ResetDefaults();
  struct Case {
    const wchar_t* path;
    int width;
    const wchar_t* shown;
  } cases[] = {
      {L"D:\\Videos\\Vorlix", 112, L"D:\\Videos\\Vorlix"},  // 16 characters: fits exactly
      {L"D:\\Users\\player\\Game Recordings\\Vorlix\\videos", 140, L"D:\\...\\Vorlix\\videos"},
      {L"D:\\Users\\player\\Game Recordings\\Vorlix\\videos", 139, L"D:\\...\\videos"},
      {L"D:\\Users\\player\\Game Recordings\\Vorlix\\videos", 301, L"D:\\...\\player\\Game Recordings\\Vorlix\\videos"},
      {L"\\\\server\\share\\clips\\2026\\spring", 175, L"\\\\server\\share\\...\\spring"},
      {L"D:\\游戏录像\\我的视频", 110, L"D:\\...\\我的视频"},
      // The last folder alone is too long: its end behind the root, then without the root.
      {L"D:\\a\\averyveryverylongfoldername", 112, L"D:\\...foldername"},
      {L"D:\\a\\averyveryverylongfoldername", 42, L"...ame"},
      {L"D:\\a\\b", 14, L".."},
      {L"D:\\a\\b", 0, L""},
      {L"", 10, L""},
  };
  for (const Case& c : cases) {
    CRecordingPainter p;
    const std::wstring shown = FitPathInMiddle(p, 1, c.path, c.width);
    EXPECT_EQ(shown, c.shown) << c.width;
    EXPECT_LE(p.MeasureText(shown.c_str(), static_cast<int>(shown.size())).cx, c.width) << c.width;
    EXPECT_EQ(p.selectedFont, 0) << "the font selected before comes back";
  }
}

}  // namespace
}  // namespace vorlix
