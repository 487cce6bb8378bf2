// What the recorder reads from ffmpeg: its log (the first input's start time) and its DirectShow device
// listing. Nothing may crash; a start time read is a finite number.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/TextConv.h"
#include "recorder/FfmpegCommand.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::optional<double> start = vorlix::recorder::FirstInputStart(text);
  if (start && !std::isfinite(*start)) __builtin_trap();
  for (const std::wstring& device : vorlix::recorder::ParseDshowAudioDevices(vorlix::Utf8ToWide(text)))
    if (device.empty()) __builtin_trap();
  return 0;
}
