// DXGI desktop duplication (ffmpeg's ddagrab source): the compositor hands over the desktop as a Direct3D 11
// texture that changes only where the screen changed, with no copy through system memory on the way.
// It needs a Direct3D 11 device on the output's adapter, so Windows 8 or later with a GPU driver.
#include "recorder/backends/Backends.h"

namespace vorlix::recorder {
namespace {

class CDesktopDuplicationCapture : public ICaptureBackend {
 public:
  const wchar_t* Name() const override { return L"ddagrab"; }
  const wchar_t* Label() const override { return L"desktop duplication"; }
  const char* Component() const override { return "ddagrab"; }
  std::wstring InputArguments(int frameRate) const override {
    // The mouse pointer is drawn in, as the GDI grab does.
    return L"-f lavfi -i ddagrab=output_idx=0:draw_mouse=1:framerate=" + std::to_wstring(frameRate);
  }
  // The cropping of a game's window, its black box and the scaling run on the CPU.
  std::wstring ToSystemMemory() const override { return L"hwdownload,format=bgra"; }
  bool Mentions(const std::string& line) const override {
    for (const char* word : {"ddagrab", "DXGI", "Duplication", "AcquireNextFrame", "D3D11"})
      if (line.find(word) != std::string::npos) return true;
    return false;
  }
};

}  // namespace

const ICaptureBackend& DesktopDuplicationCapture() {
  static const CDesktopDuplicationCapture backend;
  return backend;
}

}  // namespace vorlix::recorder
