// The recorder's command line (its own program reads it): split into arguments and taken apart. Nothing
// may crash; splitting never invents arguments out of blanks alone.
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/TextConv.h"
#include "recorder/RecorderArgs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::wstring line = vorlix::Utf8ToWide(std::string(reinterpret_cast<const char*>(data), size));
  const std::vector<std::wstring> args = vorlix::recorder::SplitCommandLine(line);
  if (line.find_first_not_of(L" \t") == std::wstring::npos && !args.empty()) __builtin_trap();
  if (args.size() > line.size() + 1) __builtin_trap();
  vorlix::recorder::ParseRecorderArgs(args);
  return 0;
}
