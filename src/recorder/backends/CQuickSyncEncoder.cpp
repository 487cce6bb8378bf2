// Intel Quick Sync through the oneVPL dispatcher, which finds the GPU driver's runtime when the encoder
// opens; without an Intel GPU the session cannot be created and the encoder refuses to open.
#include "recorder/backends/Backends.h"

namespace vorlix::recorder {
namespace {

class CQuickSyncEncoder : public IEncoderBackend {
 public:
  const wchar_t* Name() const override { return L"qsv"; }
  const wchar_t* Label() const override { return L"Intel Quick Sync"; }
  const char* Component() const override { return "h264_qsv"; }
  const wchar_t* PixelFormat() const override { return L"nv12"; }
  std::wstring EncoderArguments(int kbps, int) const override {
    return L"-c:v h264_qsv -preset veryfast -bf 0 -b:v " + std::to_wstring(kbps) + L"k -maxrate " +
           std::to_wstring(kbps) + L"k -bufsize " + std::to_wstring(kbps * 2) + L"k";
  }
};

}  // namespace

const IEncoderBackend& QuickSyncEncoder() {
  static const CQuickSyncEncoder backend;
  return backend;
}

}  // namespace vorlix::recorder
