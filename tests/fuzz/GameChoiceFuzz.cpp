// Window titles and executable names of other programs, joined into the game drop-down's markup and drawn
// by the markup painter: no title may crash it, read out of bounds or leave a clip behind.
#include <cstddef>
#include <cstdint>
#include <string>

#include "probes/GameDetection.h"
#include "ui/render/UIMarkup.h"
#include "unit/ui_render/CRecordingPainter.h"

using namespace vorlix;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  // Titles are UTF-16 from the system: pairs of bytes, split into name and title at the first byte's place.
  std::wstring text;
  for (std::size_t i = 1; i + 1 < size; i += 2) text += static_cast<wchar_t>(data[i] | (data[i + 1] << 8));
  const std::size_t cut = text.empty() ? 0 : data[0] % (text.size() + 1);
  WindowEntry entry{text.substr(cut), L"class", text.substr(0, cut)};
  const std::wstring item = GameChoiceItemText(entry);
  test::CRecordingPainter painter;
  UIMarkupContext ctx;
  UIRect links[2] = {};
  int n = 2;
  UIRect rc = MakeUIRect(0, 0, 200, 24);
  DrawPrettyTextStyle(painter, ctx, rc, item.c_str(), 3, 60, links, n, UITEXT_SINGLELINE | UITEXT_VCENTER);
  if (n < 0 || n > 2 || !painter.clipStack.empty()) __builtin_trap();
  return 0;
}
