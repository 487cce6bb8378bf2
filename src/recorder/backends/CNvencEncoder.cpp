// NVIDIA's NVENC. ffmpeg loads the driver's nvEncodeAPI/nvcuda DLLs when the encoder opens, so on a
// machine without an NVIDIA driver the encoder is present but refuses to open.
#include "recorder/backends/Backends.h"

namespace vorlix::recorder {
namespace {

class CNvencEncoder : public IEncoderBackend {
 public:
  const wchar_t* Name() const override { return L"nvenc"; }
  const wchar_t* Label() const override { return L"NVIDIA NVENC"; }
  const char* Component() const override { return "h264_nvenc"; }
  const wchar_t* PixelFormat() const override { return L"yuv420p"; }
  std::wstring EncoderArguments(int kbps, int) const override {
    // Low-latency constant bitrate without B-frames: a fragment closes on every second's keyframe.
    return L"-c:v h264_nvenc -preset p4 -tune ll -rc cbr -bf 0 -b:v " + std::to_wstring(kbps) + L"k -maxrate " +
           std::to_wstring(kbps) + L"k -bufsize " + std::to_wstring(kbps * 2) + L"k";
  }
};

}  // namespace

const IEncoderBackend& NvencEncoder() {
  static const CNvencEncoder backend;
  return backend;
}

}  // namespace vorlix::recorder
