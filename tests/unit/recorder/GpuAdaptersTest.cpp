// Which GPU backends the listed graphics adapters rule out before any probe process starts.
#include <gtest/gtest.h>

#include "base/TextConv.h"
#include "recorder/backends/GpuAdapters.h"

namespace vorlix::recorder {
namespace {

// Each adapter is a vendor id, a software-renderer flag and a description.
const GpuAdapter kGeForce{kVendorNvidia, false, L"NVIDIA GeForce RTX 3060"};
const GpuAdapter kUhd{kVendorIntel, false, L"Intel(R) UHD Graphics 630"};
const GpuAdapter kRadeon{0x1002, false, L"AMD Radeon RX 6600"};
const GpuAdapter kBasicDisplay{kVendorMicrosoft, false, L"Microsoft Basic Display Adapter"};
// Same vendor as the basic display adapter, but flagged as a software renderer.
const GpuAdapter kWarp{kVendorMicrosoft, true, L"Microsoft Basic Render Driver"};
const GpuAdapter kSoftwareOther{0x1234, true, L"a software renderer"};

// By these cases: nvenc needs an NVIDIA adapter and qsv an Intel one. mf and ddagrab need any
// adapter that is neither software nor the basic Microsoft driver. An unreadable list refuses
// nothing.
TEST(GpuAdapters, EachGpuBackendNeedsItsHardwareAndTheSoftwarePathNone) {
  using List = std::optional<std::vector<GpuAdapter>>;
  const wchar_t* none = nullptr;
  const wchar_t* noNvidia = L"no NVIDIA graphics adapter";
  const wchar_t* noIntel = L"no Intel graphics adapter";
  const wchar_t* noGpu = L"no graphics adapter with a driver of its own";
  struct Case {
    const char* what;
    List adapters;
    // Refusal reasons (nullptr: may work, the probe decides) for nvenc, qsv, mf, ddagrab.
    const wchar_t* nvenc;
    const wchar_t* qsv;
    const wchar_t* mf;
    const wchar_t* ddagrab;
  } cases[] = {
      {"the list could not be read", std::nullopt, none, none, none, none},
      {"DXGI lists nothing (as under Wine)", List{std::vector<GpuAdapter>{}}, noNvidia, noIntel, noGpu, noGpu},
      {"only Microsoft's basic drivers", List{{kBasicDisplay, kWarp}}, noNvidia, noIntel, noGpu, noGpu},
      {"a software renderer of another vendor", List{{kSoftwareOther}}, noNvidia, noIntel, noGpu, noGpu},
      {"an NVIDIA card", List{{kGeForce, kWarp}}, none, noIntel, none, none},
      {"Intel graphics", List{{kUhd, kWarp}}, noNvidia, none, none, none},
      {"an AMD card", List{{kRadeon}}, noNvidia, noIntel, none, none},
      {"a laptop with Intel and NVIDIA", List{{kUhd, kGeForce, kWarp}}, none, none, none, none},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // libx264 and gdigrab never need a GPU, so no adapter list refuses them.
    const std::pair<const char*, const wchar_t*> expected[] = {
        {"h264_nvenc", c.nvenc}, {"h264_qsv", c.qsv}, {"h264_mf", c.mf}, {"ddagrab", c.ddagrab},
        {"libx264", none}, {"gdigrab", none}};
    for (const auto& [component, reason] : expected) {
      SCOPED_TRACE(component);
      const std::optional<ProbeResult> r = RefusedByAdapters(component, c.adapters);
      // An assert, so that a refusal that should not be there stops the case before its reason is
      // compared.
      ASSERT_EQ(r.has_value(), reason != nullptr);
      if (r) {
        EXPECT_FALSE(r->bWorks);
        // Compared as UTF-8 so that a mismatch prints readably.
        EXPECT_EQ(WideToUtf8(r->reason), WideToUtf8(reason));
      }
    }
  }
}

// DescribeAdapters prints each description with its vendor in hex, adding "software" where
// flagged, and "none" for an empty list.
TEST(GpuAdapters, TheLogNamesEachAdapterWithItsVendor) {
  EXPECT_EQ(WideToUtf8(DescribeAdapters(std::nullopt)), "unknown (the system's adapter list could not be read)");
  EXPECT_EQ(WideToUtf8(DescribeAdapters(std::vector<GpuAdapter>{})), "none");
  EXPECT_EQ(WideToUtf8(DescribeAdapters(std::vector<GpuAdapter>{kGeForce, kWarp})),
            "NVIDIA GeForce RTX 3060 (10de); Microsoft Basic Render Driver (1414, software)");
}

}  // namespace
}  // namespace vorlix::recorder
