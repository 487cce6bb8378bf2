#pragma once
// The graphics adapters DXGI lists. dxgi.dll is loaded here, when asked, not imported: the recorder starts
// on systems without it, and then the list is unknown. A DXGI that is there but refuses to start (no
// graphics driver it can use, as under Wine without OpenGL) lists no adapter; note says why.
#include <optional>
#include <vector>

#include "recorder/backends/GpuAdapters.h"

namespace vorlix::recorder {

std::optional<std::vector<GpuAdapter>> ListGpuAdapters(std::wstring* note);

}  // namespace vorlix::recorder
