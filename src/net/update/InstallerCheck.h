#pragma once
// Whether a downloaded installer may run: it must carry the publisher's Ed25519 signature, made over the
// whole file with the private half of the key built into the program (PublisherKey.h), and, when the
// update answer announces one, have that SHA-256 as well. The update answer travels over plain HTTP, so
// its digest alone proves nothing: whoever answers chooses both file and digest. Only the signature does.
#include <string>

namespace vorlix {

enum class InstallerVerdict {
  Trusted,
  SignatureMissing,  // the answer carried none
  SignatureBad,      // not base64 of 64 bytes, or not the publisher's signature over these bytes
  DigestMismatch,    // signed, but not the file the answer announced
};

// bytes: the whole file, read through the handle that stays open until it runs. signatureBase64: the
// answer's "signature" (standard alphabet, padded). expectedSha256: UpdateInfo::sha256 (empty: none
// announced). publicKeyHex: 64 hex digits.
InstallerVerdict CheckInstaller(const std::string& bytes, const std::string& signatureBase64,
                                const std::string& expectedSha256, const std::string& publicKeyHex);

const char* InstallerVerdictText(InstallerVerdict verdict);

}  // namespace vorlix
