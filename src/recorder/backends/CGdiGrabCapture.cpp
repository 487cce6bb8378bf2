// The GDI grab: BitBlt of the whole desktop into system memory every frame. It costs the most CPU, and
// it works on every Windows and under Wine, so it is the last resort.
#include "recorder/backends/Backends.h"

namespace vorlix::recorder {
namespace {

class CGdiGrabCapture : public ICaptureBackend {
 public:
  const wchar_t* Name() const override { return L"gdigrab"; }
  const wchar_t* Label() const override { return L"GDI grab"; }
  const char* Component() const override { return "gdigrab"; }
  std::wstring InputArguments(int frameRate) const override {
    return L"-f gdigrab -framerate " + std::to_wstring(frameRate) + L" -draw_mouse 1 -i desktop";
  }
  std::wstring ToSystemMemory() const override { return {}; }
  bool Mentions(const std::string& line) const override {
    return line.find("gdigrab") != std::string::npos || line.find("BitBlt") != std::string::npos;
  }
};

}  // namespace

const ICaptureBackend& GdiGrabCapture() {
  static const CGdiGrabCapture backend;
  return backend;
}

}  // namespace vorlix::recorder
