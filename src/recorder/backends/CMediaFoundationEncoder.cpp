// The hardware H.264 encoder that a GPU driver registers with Media Foundation (AMD's among them).
// Only hardware transforms are accepted: Microsoft's software one is no better than x264 here.
#include "recorder/backends/Backends.h"

namespace vorlix::recorder {
namespace {

class CMediaFoundationEncoder : public IEncoderBackend {
 public:
  const wchar_t* Name() const override { return L"mf"; }
  const wchar_t* Label() const override { return L"Media Foundation hardware"; }
  const char* Component() const override { return "h264_mf"; }
  const wchar_t* PixelFormat() const override { return L"nv12"; }
  std::wstring EncoderArguments(int kbps, int) const override {
    return L"-c:v h264_mf -hw_encoding 1 -rate_control cbr -scenario display_remoting -b:v " +
           std::to_wstring(kbps) + L"k";
  }
};

}  // namespace

const IEncoderBackend& MediaFoundationEncoder() {
  static const CMediaFoundationEncoder backend;
  return backend;
}

}  // namespace vorlix::recorder
