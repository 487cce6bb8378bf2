// x264 on the CPU: slower than any hardware encoder but always there, so it is the last resort.
#include "recorder/backends/Backends.h"

namespace vorlix::recorder {
namespace {

class CX264Encoder : public IEncoderBackend {
 public:
  const wchar_t* Name() const override { return L"x264"; }
  const wchar_t* Label() const override { return L"x264 (software)"; }
  const char* Component() const override { return "libx264"; }
  const wchar_t* PixelFormat() const override { return L"yuv420p"; }
  std::wstring EncoderArguments(int kbps, int) const override {
    return L"-c:v libx264 -preset veryfast -tune zerolatency -b:v " + std::to_wstring(kbps) + L"k -maxrate " +
           std::to_wstring(kbps) + L"k -bufsize " + std::to_wstring(kbps * 2) + L"k";
  }
};

}  // namespace

const IEncoderBackend& X264Encoder() {
  static const CX264Encoder backend;
  return backend;
}

}  // namespace vorlix::recorder
