/*
 * Uploads a local file to the cloud storage in blocks of kCloudBlockSize, each block sent as one
 * or more chunks over one reused libcurl handle. CloudPutFile reads the file one chunk at a time.
 * The first chunk of a block goes to mkblk and each later chunk goes to bput with the context the
 * previous answer returned; ReadChunkAnswer checks each answer. The last contexts of all blocks,
 * comma-joined, then go to mkfile, and ReadFileAnswer reads that answer. Blocks confirmed in an
 * earlier attempt are skipped by seeking past them. UploadToCloud and UploadToCloudResuming build
 * a token for the configured bucket and call CloudPutFile.
 */
#include "net/CloudUpload.h"

#include <curl/curl.h>
#include <json/json.h>
#include <zlib.h>

#include <cstdio>
#include <ctime>
#include <memory>
#include <vector>

#include "base/FileSystem.h"
#include "base/JsonText.h"
#include "net/Base64.h"
#include "net/Endpoints.h"
#include "net/UploadToken.h"
#include "net/tls/TrustStore.h"

namespace vorlix::net {
namespace {

// Cap on one answer body held in memory; the protocol's answers are small JSON objects.
constexpr std::size_t kMaxAnswerBytes = 64 * 1024;

// Deleter for unique_ptr, so the file is closed on every early return of CloudPutFile.
struct FileCloser {
  void operator()(std::FILE* f) const {
    if (f) std::fclose(f);
  }
};

constexpr std::size_t kMaxContextChars = 512;

// Accepts 1 to kMaxContextChars characters from letters, digits, '-', '_' and '='. For example
// "Ab-_=" passes, while "" and "a/b" fail.
bool IsContextText(const std::string& text) {
  if (text.empty() || text.size() > kMaxContextChars) return false;
  for (char c : text) {
    const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                    c == '_' || c == '=';
    if (!ok) return false;
  }
  return true;
}

// libcurl write callback that appends into the std::string passed as WRITEDATA. Returning any
// count other than the one handed in makes libcurl abort with CURLE_WRITE_ERROR. For example, with
// 60 KiB held, an 8 KiB piece would make 68 KiB, which is over 64 KiB, so the transfer stops.
std::size_t CollectAnswer(char* data, std::size_t size, std::size_t count, void* context) {
  auto* answer = static_cast<std::string*>(context);
  std::size_t bytes = size * count;
  if (answer->size() + bytes > kMaxAnswerBytes) return bytes + 1;
  answer->append(data, bytes);
  return bytes;
}

// Owns a curl_slist and frees it with the object, so it must outlive every request that was given
// its list.
struct HeaderList {
  curl_slist* list = nullptr;
  void Add(const std::string& line) { list = curl_slist_append(list, line.c_str()); }
  ~HeaderList() { curl_slist_free_all(list); }
};

// The requests of one file upload share one easy handle, so they share its connection: one connect
// (and over HTTPS one handshake) for the whole file instead of one per chunk.
class CUploadSession {
 public:
  // The header lists are filled even if curl_easy_init failed; in that case Post reports
  // CURLE_FAILED_INIT on its first call. The two lists differ only in Content-Type.
  explicit CUploadSession(const std::string& token) : m_easy(curl_easy_init()) {
    for (HeaderList* headers : {&m_chunkHeaders, &m_listHeaders}) {
      headers->Add("Authorization: UpToken " + token);
      // No 100-continue round trip before each chunk.
      headers->Add("Expect:");
    }
    m_chunkHeaders.Add("Content-Type: application/octet-stream");
    m_listHeaders.Add("Content-Type: text/plain");
    if (!m_easy) return;
    // Options shared by every request of the session are set once here; Post sets only the URL,
    // the body and the header list.
    curl_easy_setopt(m_easy, CURLOPT_POST, 1L);
    curl_easy_setopt(m_easy, CURLOPT_WRITEFUNCTION, &CollectAnswer);
    curl_easy_setopt(m_easy, CURLOPT_WRITEDATA, &m_text);
    curl_easy_setopt(m_easy, CURLOPT_CONNECTTIMEOUT, 10L);
    // A block may take a while on a slow line; give up only when it stalls.
    curl_easy_setopt(m_easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    // Together these abort a transfer that averages under 1 byte per second for 60 seconds; no
    // total timeout is set, so a slow but moving upload is never cut off.
    curl_easy_setopt(m_easy, CURLOPT_LOW_SPEED_TIME, 60L);
    curl_easy_setopt(m_easy, CURLOPT_TCP_KEEPALIVE, 1L);
    VerifyPeersOf(m_easy);
    curl_easy_setopt(m_easy, CURLOPT_NOSIGNAL, 1L);
    // Name lookups give IPv4 addresses only.
    curl_easy_setopt(m_easy, CURLOPT_IPRESOLVE, (long)CURL_IPRESOLVE_V4);
  }
  ~CUploadSession() {
    if (m_easy) curl_easy_cleanup(m_easy);
  }
  CUploadSession(const CUploadSession&) = delete;
  CUploadSession& operator=(const CUploadSession&) = delete;

  // One POST of the protocol; returns 200 with the answer's body, an HTTP status, or -(CURLcode).
  int Post(const std::string& url, bool chunk, const char* body, std::size_t size, std::string& answer) {
    // The failure is negative like every libcurl failure, so it cannot be mistaken for an HTTP
    // status.
    if (!m_easy) return -static_cast<int>(CURLE_FAILED_INIT);
    // WRITEDATA points at m_text for the handle's whole life, so the previous request's answer
    // must be dropped first.
    m_text.clear();
    curl_easy_setopt(m_easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(m_easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(size));
    // libcurl does not copy POSTFIELDS, so body must stay valid until curl_easy_perform returns.
    curl_easy_setopt(m_easy, CURLOPT_POSTFIELDS, body);
    curl_easy_setopt(m_easy, CURLOPT_HTTPHEADER, (chunk ? m_chunkHeaders : m_listHeaders).list);
    CURLcode code = curl_easy_perform(m_easy);
    // Negated so that libcurl codes never collide with HTTP statuses or kCloudUploadOk (200).
    if (code != CURLE_OK) return -static_cast<int>(code);
    long status = 0;
    curl_easy_getinfo(m_easy, CURLINFO_RESPONSE_CODE, &status);
    // Any status other than 200, including other 2xx codes, goes back as-is, and answer is left
    // untouched.
    if (status != 200) return static_cast<int>(status);
    answer = m_text;
    return 200;
  }

 private:
  CURL* m_easy;
  std::string m_text;
  HeaderList m_chunkHeaders;
  HeaderList m_listHeaders;
};

// 64-bit seek, so offsets beyond 2 GiB work on both platforms.
bool SeekFile(std::FILE* file, std::int64_t offset) {
#ifdef _WIN32
  return _fseeki64(file, offset, SEEK_SET) == 0;
#else
  return fseeko(file, static_cast<off_t>(offset), SEEK_SET) == 0;
#endif
}

}  // namespace

// zlib's crc32 is chained across pieces of at most 1 GiB. A 3 GiB buffer takes three calls, and
// the result equals a single pass over all the bytes. An empty buffer gives the initial value, 0.
std::uint32_t Crc32(const char* data, std::size_t size) {
  // zlib takes at most a uInt per call.
  uLong crc = crc32(0L, Z_NULL, 0);
  const auto* p = reinterpret_cast<const Bytef*>(data);
  while (size > 0) {
    uInt piece = size > 0x40000000u ? 0x40000000u : static_cast<uInt>(size);
    crc = crc32(crc, p, piece);
    p += piece;
    size -= piece;
  }
  return static_cast<std::uint32_t>(crc);
}

// Ceiling division. For example, 4 MiB gives 1 block, 4 MiB + 1 gives 2 blocks, and 0 gives 0
// blocks, in which case only mkfile is sent, with an empty context list.
int CloudBlockCount(std::int64_t fileSize) {
  return static_cast<int>((fileSize + kCloudBlockSize - 1) / kCloudBlockSize);
}

int CloudPutFile(const std::string& host, const std::string& token, const std::string& key,
                 const std::wstring& localFile, const PutExtra& extra, PutResult& result) {
  long long fileSize = FileSize(localFile);
  // FileSize signals a missing or unreadable file with a negative size.
  if (fileSize < 0) return kCloudLocalFileError;
  std::unique_ptr<std::FILE, FileCloser> file(OpenFile(localFile, "rb"));
  if (!file) return kCloudLocalFileError;
  // A chunk size of zero, below zero or above a block falls back to a whole block. The default of
  // 1 MiB gives four chunks per full block.
  std::int64_t chunkSize = extra.chunkSize > 0 && extra.chunkSize <= kCloudBlockSize ? extra.chunkSize
                                                                                      : kCloudBlockSize;
  // One buffer, reused for every chunk, so memory stays at one chunk.
  std::vector<char> chunk(static_cast<std::size_t>(chunkSize));
  std::string contexts;
  CUploadSession session(token);
  int blocks = CloudBlockCount(fileSize);
  // More confirmed blocks than the file has means the file changed since: start over.
  const int skipped = static_cast<int>(extra.confirmed.size()) <= blocks ? static_cast<int>(extra.confirmed.size()) : 0;
  // Skipped blocks add their stored contexts in block order and report themselves as fully sent,
  // so progress starts where it left off.
  for (int index = 0; index < skipped; ++index) {
    if (!contexts.empty()) contexts += ",";
    contexts += extra.confirmed[static_cast<std::size_t>(index)];
    // Only the last block is shorter. For example, in a 10 MiB file block 2 holds 10 − 8 = 2 MiB.
    std::int64_t blockSize = fileSize - std::int64_t(index) * kCloudBlockSize;
    if (blockSize > kCloudBlockSize) blockSize = kCloudBlockSize;
    if (extra.notify) extra.notify(index, blockSize, blockSize);
  }
  // The file position has to match the first unsent block: skipped × 4 MiB.
  if (skipped > 0 && !SeekFile(file.get(), std::int64_t(skipped) * kCloudBlockSize)) return kCloudLocalFileError;
  for (int index = skipped; index < blocks; ++index) {
    std::int64_t blockSize = fileSize - std::int64_t(index) * kCloudBlockSize;
    if (blockSize > kCloudBlockSize) blockSize = kCloudBlockSize;
    std::int64_t sent = 0;
    std::string ctx;
    // For example, a 4 MiB block with 1 MiB chunks posts mkblk/4194304 first, then
    // bput/<ctx>/1048576, bput/<ctx>/2097152 and bput/<ctx>/3145728, each with the context the
    // previous answer returned.
    while (sent < blockSize) {
      // The last chunk of a block may be shorter than chunkSize.
      std::size_t want = static_cast<std::size_t>(blockSize - sent < chunkSize ? blockSize - sent : chunkSize);
      // A short read means the file shrank or failed, so the upload stops as a local error.
      if (std::fread(chunk.data(), 1, want, file.get()) != want) return kCloudLocalFileError;
      std::string url = sent == 0 ? host + "/mkblk/" + std::to_string(blockSize)
                                  : host + "/bput/" + ctx + "/" + std::to_string(sent);
      std::string answer;
      int code = session.Post(url, true, chunk.data(), want, answer);
      // Any failure ends the upload at once. Blocks finished before it have already been reported
      // through blockDone and can be resumed.
      if (code != 200) return code;
      // ctx changes only when the answer is accepted, so the next bput uses the newest valid
      // context.
      code = ReadChunkAnswer(answer, chunk.data(), want, ctx);
      if (code != kCloudUploadOk) return code;
      sent += static_cast<std::int64_t>(want);
      if (extra.notify) extra.notify(index, blockSize, sent);
    }
    // Only each block's last context goes into the mkfile list.
    if (!contexts.empty()) contexts += ",";
    contexts += ctx;
    // Reported after the block's last chunk is accepted, so a caller that collects these in order
    // gets a list usable as confirmed.
    if (extra.blockDone) extra.blockDone(index, ctx);
  }
  std::string answer;
  // The key travels URL-safe base64 encoded in the path.
  std::string url = host + "/mkfile/" + std::to_string(fileSize) + "/key/" + UrlSafeBase64Encode(key);
  int code = session.Post(url, false, contexts.data(), contexts.size(), answer);
  if (code != 200) return code;
  return ReadFileAnswer(answer, result);
}

// The CRC check is optional. An absent or non-integer crc32 is not checked, while an integer that
// is negative or differs from the local CRC rejects the answer. ctx is written only on success.
int ReadChunkAnswer(const std::string& body, const char* chunk, std::size_t size, std::string& ctx) {
  Json::Value answer;
  if (!ParseJsonText(body, answer) || !answer.isObject()) return kCloudBadAnswer;
  const Json::Value& next = answer["ctx"];
  if (!next.isString() || !IsContextText(next.asString())) return kCloudBadAnswer;
  // The storage reports the CRC-32 of the chunk it received; a chunk damaged on the way is not built
  // into the file.
  const Json::Value& crc = answer["crc32"];
  if (crc.isIntegral() && (!crc.isUInt64() || crc.asUInt64() != Crc32(chunk, size))) return kCloudBadAnswer;
  ctx = next.asString();
  return kCloudUploadOk;
}

// Both hash and key must be strings; otherwise result is left unchanged.
int ReadFileAnswer(const std::string& body, PutResult& result) {
  Json::Value answer;
  if (!ParseJsonText(body, answer) || !answer.isObject()) return kCloudBadAnswer;
  if (!answer["hash"].isString() || !answer["key"].isString()) return kCloudBadAnswer;
  result.hash = answer["hash"].asString();
  result.key = answer["key"].asString();
  return kCloudUploadOk;
}

// The token is stamped with the current time. There are no confirmed blocks and no blockDone, and
// the default chunk size applies.
int UploadToCloud(const std::string& key, const std::wstring& localFile, const BlockProgress& notify,
                  PutResult& result) {
  PutPolicy policy;
  policy.scope = kCloudBucket;
  std::string token = MakeUploadToken(policy, kCloudAccessKey, kCloudSecretKey, std::time(nullptr));
  PutExtra extra;
  extra.notify = notify;
  return CloudPutFile(GetUploadHostUrl(), token, key, localFile, extra, result);
}

// The same token and host as UploadToCloud, plus the confirmed contexts to skip and the per-block
// callback.
int UploadToCloudResuming(const std::string& key, const std::wstring& localFile,
                          const std::vector<std::string>& confirmed,
                          const std::function<void(int blockIndex, const std::string& ctx)>& blockDone,
                          const BlockProgress& notify, PutResult& result) {
  PutPolicy policy;
  policy.scope = kCloudBucket;
  std::string token = MakeUploadToken(policy, kCloudAccessKey, kCloudSecretKey, std::time(nullptr));
  PutExtra extra;
  extra.notify = notify;
  extra.confirmed = confirmed;
  extra.blockDone = blockDone;
  return CloudPutFile(GetUploadHostUrl(), token, key, localFile, extra, result);
}

}  // namespace vorlix::net
