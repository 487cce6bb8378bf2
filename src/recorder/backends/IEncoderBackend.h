#pragma once
// One H.264 encoder the recorder can hand its pictures to, as ffmpeg output arguments.
#include <string>

#include "recorder/RecorderSettings.h"

namespace vorlix::recorder {

class IEncoderBackend {
 public:
  virtual ~IEncoderBackend() = default;
  virtual const wchar_t* Name() const = 0;
  virtual const wchar_t* Label() const = 0;
  // The name of the ffmpeg component it needs; an ffmpeg built without it does not hold the name at all.
  virtual const char* Component() const = 0;
  // The pixel format it takes from system memory.
  virtual const wchar_t* PixelFormat() const = 0;
  // The codec and rate-control arguments for this bitrate and frame rate. Keyframes, fragments and the
  // container are the same for every encoder and are not part of this.
  virtual std::wstring EncoderArguments(int bitrateKbps, int frameRate) const = 0;
};

}  // namespace vorlix::recorder
