/*
 * Computes the geometry of a skinned message box without touching any window or painter.
 * LayoutMessageBox takes the style metrics, the type bits and the measured icon, text and
 * close-frame sizes. It returns the box size, an eight-point outline with cut corners, and
 * rectangles for the close button, title, icon, text and each button. The low four bits of type
 * choose the button set and the next four the icon index. MessageBoxResultFor maps a clicked
 * control id to the value the box returns.
 */
#include "ui/hosts/UIMessageBoxLayout.h"

#include <algorithm>

namespace vorlix {

namespace {

// Any unrecognised low nibble gives a single button with the OK id. The rectangles stay empty
// until LayoutMessageBox places them.
std::vector<UIMessageBoxButton> ButtonSet(unsigned type) {
  switch (type & 0x0F) {
    case kMsgBoxOkCancel:
      return {{kMsgBoxOkId, L"确定", L"ok", {}}, {kMsgBoxCancelId, L"取消", L"cancel", {}}};
    case kMsgBoxYesNoCancel:
      return {{kMsgBoxYesId, L"是", L"ok", {}}, {kMsgBoxNoId, L"否", L"cancel", {}},
              {kMsgBoxCancelId, L"取消", L"cancel", {}}};
    case kMsgBoxYesNo:
      return {{kMsgBoxYesId, L"是", L"ok", {}}, {kMsgBoxNoId, L"否", L"cancel", {}}};
    default:
      return {{kMsgBoxOkId, L"确定", L"ok", {}}};
  }
}

}  // namespace

UIMessageBoxLayout LayoutMessageBox(const UIMessageBoxStyle& style, unsigned type, UISize icon, UISize text,
                                    UISize closeFrame) {
  UIMessageBoxLayout out;
  const int m = style.nMargin;
  const int bw = style.cxButton;
  const int bh = style.cyButton;
  const int gap = style.nButtonGap;

  // The box is as wide as icon plus text or two buttons, each with three margins: m 10, icon 32,
  // text 200 gives 262; bw 80 gives 190; the width is 262.
  int width = std::max(3 * m + icon.cx + text.cx, 3 * m + 2 * bw);
  // The three-button set adds a fixed extra width.
  if ((type & 0x0F) == kMsgBoxYesNoCancel) width += kMsgBoxYesNoCancelExtra;
  // Title bar plus three margins (above the content, between content and buttons, below the
  // buttons) plus the button height plus the taller of icon and text.
  const int height = style.nTitleHeight + 3 * m + bh + std::max(icon.cy, text.cy);
  out.size.cx = width;
  out.size.cy = height;

  const int c = style.nCornerSize;
  // Eight points that cut each corner diagonally by c pixels.
  out.region = {MakeUIPoint(c, 0),          MakeUIPoint(width - c, 0), MakeUIPoint(width, c),
                MakeUIPoint(width, height - c), MakeUIPoint(width - c, height), MakeUIPoint(c, height),
                MakeUIPoint(0, height - c), MakeUIPoint(0, c)};

  // The close button is right-aligned nCloseRight pixels from the edge.
  const int closeLeft = width - style.nCloseRight - closeFrame.cx;
  out.rcClose = MakeUIRect(closeLeft, style.nCloseTop, closeLeft + closeFrame.cx, style.nCloseTop + closeFrame.cy);
  const bool titleSet = style.xTitle != 0 || style.yTitle != 0;
  // When xTitle and yTitle are both zero, the title starts one close-frame width from the left,
  // level with the close button's top.
  const int titleLeft = titleSet ? style.xTitle : closeFrame.cx;
  const int titleTop = titleSet ? style.yTitle : style.nCloseTop;
  // As high as the close button, and down to the end of the title bar where that is lower: a face with a
  // taller cell than the close button's frame kept only the tops of the caption's glyphs.
  out.rcTitle = MakeUIRect(titleLeft, titleTop, closeLeft, std::max(titleTop + closeFrame.cy, style.nTitleHeight));

  const int contentTop = style.nTitleHeight + m;
  out.rcIcon = MakeUIRect(m, contentTop, m + icon.cx, contentTop + icon.cy);
  const int buttonTop = height - (bh + m);
  // The text starts right of the icon, 5 pixels below the content top, and ends at the top of the
  // button row.
  out.rcText = MakeUIRect(2 * m + icon.cx, contentTop + 5, width - m, buttonTop);

  out.buttons = ButtonSet(type);
  const int n = static_cast<int>(out.buttons.size());
  // The row is centred whatever the number of buttons.
  int x = (width - n * bw - (n - 1) * gap) / 2;
  for (UIMessageBoxButton& b : out.buttons) {
    b.rc = MakeUIRect(x, buttonTop, x + bw, buttonTop + bh);
    x += bw + gap;
  }
  return out;
}

int MessageBoxIconIndex(unsigned type) {
  // Bits 4–7 choose the icon, and anything unrecognised gives index 4.
  switch (type & 0xF0) {
    case kMsgBoxIconExclamation:
      return 1;
    case kMsgBoxIconQuestion:
      return 2;
    case kMsgBoxIconError:
      return 3;
    default:
      return 4;
  }
}

int MessageBoxResultFor(int controlId) {
  switch (controlId) {
    case kMsgBoxOkId:
      return 1;
    case kMsgBoxCancelId:
    // The close button returns the same value as cancel. Unknown ids return -1.
    case kMsgBoxCloseId:
      return 2;
    case kMsgBoxYesId:
      return 6;
    case kMsgBoxNoId:
      return 7;
    default:
      return -1;
  }
}

}  // namespace vorlix
