#include "net/update/PublisherKey.h"

namespace vorlix {

namespace {

// THE PUBLISHER'S KEY. A release build (cmake -DVORLIX_UPDATE_KEY=production) trusts exactly this key:
// put the public half of the publisher's signing key here (python3 tools/updatesign/updatesign.py public
// KEY.pem prints it); the private half never enters this repository. Until then it is all zeros, which
// is no valid Ed25519 key: such a build refuses every installer and offers the download link instead.
[[maybe_unused]] constexpr char kPublisherKeyHex[] = "0000000000000000000000000000000000000000000000000000000000000000";

}  // namespace

const char* UpdatePublicKeyHex() {
#ifdef VORLIX_DEVELOPMENT_UPDATE_KEY
  // A development build trusts the key pair its checkout made (out/dev-keys), which the development
  // service signs with; nobody else holds that private key.
  return VORLIX_DEVELOPMENT_UPDATE_KEY;
#else
  return kPublisherKeyHex;
#endif
}

}  // namespace vorlix
