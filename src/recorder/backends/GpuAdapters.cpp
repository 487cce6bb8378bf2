#include "recorder/backends/GpuAdapters.h"

#include <cstdio>
#include <cstring>

namespace vorlix::recorder {
namespace {

bool IsDevice(const GpuAdapter& a) { return !a.bSoftware && a.vendorId != kVendorMicrosoft && a.vendorId != 0; }

bool Any(const std::vector<GpuAdapter>& adapters, unsigned vendor) {
  for (const GpuAdapter& a : adapters)
    if (IsDevice(a) && (vendor == 0 || a.vendorId == vendor)) return true;
  return false;
}

}  // namespace

std::optional<ProbeResult> RefusedByAdapters(const char* component,
                                             const std::optional<std::vector<GpuAdapter>>& adapters) {
  if (!adapters) return std::nullopt;
  struct Need {
    const char* component;
    unsigned vendor;  // 0: any graphics device with a driver of its own
    const wchar_t* reason;
  };
  static const Need needs[] = {
      {"h264_nvenc", kVendorNvidia, L"no NVIDIA graphics adapter"},
      {"h264_qsv", kVendorIntel, L"no Intel graphics adapter"},
      // Hardware encoders register with Media Foundation through a GPU's driver.
      {"h264_mf", 0, L"no graphics adapter with a driver of its own"},
      // Desktop duplication hands over the desktop as a texture of the adapter that shows it.
      {"ddagrab", 0, L"no graphics adapter with a driver of its own"},
  };
  for (const Need& n : needs) {
    if (std::strcmp(n.component, component) != 0) continue;
    if (Any(*adapters, n.vendor)) return std::nullopt;
    return ProbeResult{false, n.reason};
  }
  return std::nullopt;
}

std::wstring DescribeAdapters(const std::optional<std::vector<GpuAdapter>>& adapters) {
  if (!adapters) return L"unknown (the system's adapter list could not be read)";
  if (adapters->empty()) return L"none";
  std::wstring out;
  for (const GpuAdapter& a : *adapters) {
    wchar_t vendor[16];
    std::swprintf(vendor, 16, L"%04x", a.vendorId);
    if (!out.empty()) out += L"; ";
    out += a.name + L" (" + vendor + (a.bSoftware ? L", software" : L"") + L")";
  }
  return out;
}

}  // namespace vorlix::recorder
