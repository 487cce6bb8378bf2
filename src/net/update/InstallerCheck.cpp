/*
 * Decides whether downloaded installer bytes may run. It decodes the hex public key and the base64
 * signature with strict length checks, then verifies the detached Ed25519 signature over the whole
 * byte string, and only then compares an announced SHA-256 digest. Any decoding or verification
 * failure maps to SignatureBad, so DigestMismatch only ever describes a correctly signed file.
 */
#include "net/update/InstallerCheck.h"

#include <sodium.h>

#include <cstring>

#include "net/Sha256.h"

namespace vorlix {

namespace {

// Needs exactly 64 hex digits and a full 32-byte decode; no characters are ignored, so spaces or a
// prefix fail.
bool DecodeHexKey(const std::string& hex, unsigned char (&key)[crypto_sign_PUBLICKEYBYTES]) {
  size_t length = 0;
  return hex.size() == 2 * crypto_sign_PUBLICKEYBYTES &&
         sodium_hex2bin(key, sizeof key, hex.data(), hex.size(), nullptr, &length, nullptr) == 0 &&
         length == sizeof key;
}

bool DecodeSignature(const std::string& text, unsigned char (&signature)[crypto_sign_BYTES]) {
  // Exactly the padded form of 64 bytes: anything longer or shorter is not a signature of ours.
  if (text.size() != sodium_base64_ENCODED_LEN(crypto_sign_BYTES, sodium_base64_VARIANT_ORIGINAL) - 1) return false;
  size_t length = 0;
  const char* end = nullptr;
  // The encoded-length macro counts a trailing NUL, hence the minus one above; end must also reach
  // the text's end, so trailing characters after valid base64 are refused.
  return sodium_base642bin(signature, sizeof signature, text.data(), text.size(), nullptr, &length, &end,
                           sodium_base64_VARIANT_ORIGINAL) == 0 &&
         length == sizeof signature && end == text.data() + text.size();
}

// Lowers ASCII letters only; every other byte passes through unchanged.
std::string Lowercase(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

}  // namespace

InstallerVerdict CheckInstaller(const std::string& bytes, const std::string& signatureBase64,
                                const std::string& expectedSha256, const std::string& publicKeyHex) {
  // Checked first, so an answer without a signature reads as missing even when the key could not
  // be decoded.
  if (signatureBase64.empty()) return InstallerVerdict::SignatureMissing;
  // sodium_init only picks faster code paths and seeds the random source; it is safe to call again.
  if (sodium_init() < 0) return InstallerVerdict::SignatureBad;
  unsigned char key[crypto_sign_PUBLICKEYBYTES];
  unsigned char signature[crypto_sign_BYTES];
  if (!DecodeHexKey(publicKeyHex, key) || !DecodeSignature(signatureBase64, signature))
    return InstallerVerdict::SignatureBad;
  if (crypto_sign_verify_detached(signature, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                                  key) != 0)
    return InstallerVerdict::SignatureBad;
  // An empty expected digest means none was announced, and this step is skipped.
  if (!expectedSha256.empty() && Lowercase(expectedSha256) != net::Sha256Hex(bytes))
    return InstallerVerdict::DigestMismatch;
  return InstallerVerdict::Trusted;
}

const char* InstallerVerdictText(InstallerVerdict verdict) {
  switch (verdict) {
    case InstallerVerdict::Trusted:
      return "signed by the publisher";
    case InstallerVerdict::SignatureMissing:
      return "no signature";
    case InstallerVerdict::SignatureBad:
      return "bad signature";
    case InstallerVerdict::DigestMismatch:
      return "digest mismatch";
  }
  // Reached only for a value outside the enumerators.
  return "?";
}

}  // namespace vorlix
