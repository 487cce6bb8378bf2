#pragma once
// The one public key whose signatures make a downloaded installer runnable.
#include <string>

namespace vorlix {

// 64 hex digits of the Ed25519 public key installers must be signed with (see PublisherKey.cpp).
const char* UpdatePublicKeyHex();

}  // namespace vorlix
