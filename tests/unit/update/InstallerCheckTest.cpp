// Which downloaded installers may run: only the bytes the holder of the key signed, and when a digest is
// announced, the file with that digest.
#include <gtest/gtest.h>
#include <sodium.h>

#include <string>

#include "net/Sha256.h"
#include "net/update/InstallerCheck.h"
#include "net/update/PublisherKey.h"

namespace vorlix {
namespace {

// Each KeyPair makes a fresh libsodium signing key pair when built, so two instances (the
// publisher and the stranger below) hold different keys; sodium_init must have run first, which
// the test does before building them.
struct KeyPair {
  unsigned char pk[crypto_sign_PUBLICKEYBYTES];
  unsigned char sk[crypto_sign_SECRETKEYBYTES];
  KeyPair() { crypto_sign_keypair(pk, sk); }
  // The 32-byte public key becomes 64 lowercase hex characters; the extra byte of the buffer holds
  // the terminator, and the result is copied into the string before the buffer goes out of scope.
  std::string PublicHex() const {
    char hex[2 * sizeof pk + 1];
    return sodium_bin2hex(hex, sizeof hex, pk, sizeof pk);
  }
  std::string Sign(const std::string& bytes) const {
    unsigned char sig[crypto_sign_BYTES];
    crypto_sign_detached(sig, nullptr, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), sk);
    // A detached signature is 64 bytes, so its padded Base64 is 88 characters, the length the
    // malformed-signature cases below imitate.
    return Base64(std::string(reinterpret_cast<char*>(sig), sizeof sig));
  }
  static std::string Base64(const std::string& raw) {
    // The encoded length counts the terminating NUL, so for 64 bytes the buffer is 89 long and the
    // resize below trims it to the 88 text characters.
    std::string out(sodium_base64_ENCODED_LEN(raw.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(&out[0], out.size(), reinterpret_cast<const unsigned char*>(raw.data()), raw.size(),
                      sodium_base64_VARIANT_ORIGINAL);
    out.resize(out.size() - 1);
    return out;
  }
};

// The installer is 70002 bytes starting with "MZ", and its content is fixed, so every call gives
// the same bytes and the same digest.
std::string Installer() {
  std::string bytes = "MZ";
  for (int i = 0; i < 70000; ++i) bytes += static_cast<char>((i * 37 + i / 511) & 0xFF);
  return bytes;
}

TEST(InstallerCheck, OnlyThePublishersSignatureOverTheseBytesMakesItRunnable) {
  ASSERT_GE(sodium_init(), 0);
  const KeyPair publisher, stranger;
  const std::string file = Installer();
  std::string flipped = file;
  // XOR with 0x40 changes exactly one byte of the copy, leaving its length unchanged.
  flipped[flipped.size() / 3] ^= 0x40;
  const std::string good = publisher.Sign(file);
  std::string tampered = good;
  // Swapping one character inside the signature keeps it 88 characters of valid Base64, so it
  // decodes but no longer verifies.
  tampered[10] = tampered[10] == 'A' ? 'B' : 'A';
  const std::string digest = net::Sha256Hex(file);
  std::string upper = digest;
  // Only the hex letters a to f are raised to capitals, so the digest announced in capitals still
  // names the same file.
  for (char& c : upper) c = static_cast<char>(c >= 'a' && c <= 'f' ? c - 'a' + 'A' : c);
  const std::string zeros(64, '0');

  struct Case {
    const char* name;
    std::string bytes, signature, sha256, key;
    InstallerVerdict verdict;
  } cases[] = {
      {"signed, no digest announced", file, good, "", publisher.PublicHex(), InstallerVerdict::Trusted},
      {"signed, digest announced", file, good, digest, publisher.PublicHex(), InstallerVerdict::Trusted},
      {"signed, digest in capitals", file, good, upper, publisher.PublicHex(), InstallerVerdict::Trusted},
      {"no signature", file, "", digest, publisher.PublicHex(), InstallerVerdict::SignatureMissing},
      {"one byte of the file changed", flipped, good, "", publisher.PublicHex(), InstallerVerdict::SignatureBad},
      {"signature changed", file, tampered, "", publisher.PublicHex(), InstallerVerdict::SignatureBad},
      {"valid signature over another file", file, publisher.Sign(flipped), "", publisher.PublicHex(),
       InstallerVerdict::SignatureBad},
      {"signed by someone else", file, stranger.Sign(file), "", publisher.PublicHex(), InstallerVerdict::SignatureBad},
      {"signed, another file's digest", file, good, net::Sha256Hex(flipped), publisher.PublicHex(),
       InstallerVerdict::DigestMismatch},
      {"signed, unusable digest", file, good, "-", publisher.PublicHex(), InstallerVerdict::DigestMismatch},
      {"not base64", file, std::string(88, '!'), "", publisher.PublicHex(), InstallerVerdict::SignatureBad},
      {"unpadded", file, good.substr(0, 86), "", publisher.PublicHex(), InstallerVerdict::SignatureBad},
      {"a line break after it", file, good + "\n", "", publisher.PublicHex(), InstallerVerdict::SignatureBad},
      {"63 bytes", file, KeyPair::Base64(std::string(63, 'x')), "", publisher.PublicHex(),
       InstallerVerdict::SignatureBad},
      {"the marker of a non-text member", file, "-", "", publisher.PublicHex(), InstallerVerdict::SignatureBad},
      {"a key of zeros (the unset publisher key)", file, good, "", zeros, InstallerVerdict::SignatureBad},
      {"a key that is not hex", file, good, "", std::string(64, 'g'), InstallerVerdict::SignatureBad},
      {"an empty file signed", "", publisher.Sign(""), "", publisher.PublicHex(), InstallerVerdict::Trusted},
  };
  // Each case gives the installer bytes, the Base64 signature, the announced hex digest (empty
  // when none is announced) and the hex key, and expects exactly one verdict.
  for (const Case& c : cases) {
    EXPECT_EQ(CheckInstaller(c.bytes, c.signature, c.sha256, c.key), c.verdict) << c.name;
  }
}

TEST(InstallerCheck, TheBuiltInKeyIsAKeyAndRefusesWhatOthersSigned) {
  const std::string key = UpdatePublicKeyHex();
  // A 64-character key is the hex form of a 32-byte signing key.
  ASSERT_EQ(key.size(), 64u);
  const KeyPair stranger;
  const std::string file = Installer();
  EXPECT_EQ(CheckInstaller(file, stranger.Sign(file), "", key), InstallerVerdict::SignatureBad);
}

}  // namespace
}  // namespace vorlix
