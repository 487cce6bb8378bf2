#pragma once
// One way of getting the desktop's pictures into the encoder, as ffmpeg input arguments.
#include <string>

namespace vorlix::recorder {

class ICaptureBackend {
 public:
  virtual ~ICaptureBackend() = default;
  // The name a support case puts in the profile to force it, and the name the log and settings window show.
  virtual const wchar_t* Name() const = 0;
  virtual const wchar_t* Label() const = 0;
  // The name of the ffmpeg component it needs; an ffmpeg built without it does not hold the name at all.
  virtual const char* Component() const = 0;
  // The input of the whole desktop at this frame rate.
  virtual std::wstring InputArguments(int frameRate) const = 0;
  // The filters that bring its pictures into system memory for the CPU filters after it; empty when they
  // arrive there.
  virtual std::wstring ToSystemMemory() const = 0;
  // Whether a line of ffmpeg's log speaks of this capture (a failing run names the part that failed).
  virtual bool Mentions(const std::string& logLine) const = 0;
};

}  // namespace vorlix::recorder
