#pragma once
// The graphics adapters the system lists, and what a GPU backend needs of them. A backend whose hardware is
// not there cannot work: it is refused before a probe process is started for it, which on a machine without
// that hardware (and under Wine) keeps the recorder's start as quick as the software path's.
#include <optional>
#include <string>
#include <vector>

#include "recorder/backends/Backends.h"

namespace vorlix::recorder {

struct GpuAdapter {
  unsigned vendorId = 0;
  bool bSoftware = false;  // a renderer on the CPU (WARP), not a device
  std::wstring name;
};

constexpr unsigned kVendorNvidia = 0x10DE;
constexpr unsigned kVendorIntel = 0x8086;
constexpr unsigned kVendorMicrosoft = 0x1414;  // the basic display and render drivers: no GPU driver of its own

// Why the backend needing this ffmpeg component cannot work with these adapters; none: it may, and the
// probe decides. No list (the system could not be asked) proves nothing either.
std::optional<ProbeResult> RefusedByAdapters(const char* component, const std::optional<std::vector<GpuAdapter>>& adapters);

// "NVIDIA GeForce RTX 3060 (10de)", joined by "; ", for the log.
std::wstring DescribeAdapters(const std::optional<std::vector<GpuAdapter>>& adapters);

}  // namespace vorlix::recorder
