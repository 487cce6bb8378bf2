// The download's side file "P.fd.cfg" as found on disk (any bytes, any length): the identity read from it
// fits its block and stops at the first NUL.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "net/download/TransferEngine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string side(reinterpret_cast<const char*>(data), size);
  std::string identity = "kept";
  const bool read = plHttp::TransferEngine::StoredIdentity(side, identity);
  const std::size_t whole = plHttp::TransferEngine::kIdentityOffset + plHttp::TransferEngine::kIdentityBlock;
  if (read != (size >= whole)) __builtin_trap();
  if (!read && !identity.empty()) __builtin_trap();
  if (identity.size() > static_cast<std::size_t>(plHttp::TransferEngine::kIdentityBlock)) __builtin_trap();
  if (identity.find('\0') != std::string::npos) __builtin_trap();
  if (read && side.compare(plHttp::TransferEngine::kIdentityOffset, identity.size(), identity) != 0) __builtin_trap();
  return 0;
}
