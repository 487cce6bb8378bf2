#include "net/tls/TrustStore.h"

#include <curl/curl.h>

#include <mutex>

namespace vorlix::net {

namespace {

// Read once per process: building the PEM from the system's store costs tens of milliseconds a time
// (hundreds the first time), which every transfer used to pay. An authority added or removed while the
// program runs counts from its next start.
const std::string& ProcessAuthorities() {
  static std::once_flag once;
  static std::string pem;
  std::call_once(once, [] { pem = SystemAuthoritiesPem(); });
  return pem;
}

}  // namespace

void VerifyPeersOf(void* handle) {
  CURL* easy = static_cast<CURL*>(handle);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  const std::string& pem = ProcessAuthorities();
  if (!pem.empty()) {
    curl_blob blob;
    // The text lives as long as the process, so no handle needs a copy of its own.
    blob.data = const_cast<char*>(pem.data());
    blob.len = pem.size();
    blob.flags = CURL_BLOB_NOCOPY;
    curl_easy_setopt(easy, CURLOPT_CAINFO_BLOB, &blob);
  }
}

}  // namespace vorlix::net
