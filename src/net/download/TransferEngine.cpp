/*
 * Downloads a URL into a ".fd" file beside the target and renames it to the target only after a
 * complete transfer. It resumes from an earlier partial file when the ".fd.cfg" side file holds
 * the same identity text. DownloadFile chooses between a fresh and a resumed download and writes
 * the side file. RunTransfer then configures one libcurl easy handle and runs it synchronously.
 * libcurl calls OnData and OnProgress through two free trampolines, each given a pointer to a
 * Transfer on RunTransfer's stack that holds the file, offset and reporting state; settings and
 * listener have separate locks, and cancel and quit are atomics polled during progress.
 */
#include "net/download/TransferEngine.h"

#include <curl/curl.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

#include "base/FileSystem.h"
#include "net/download/ProgressText.h"
#include "net/tls/TrustStore.h"

namespace plHttp {

using vorlix::FileExists;
using vorlix::FileSize;
using vorlix::OpenFile;
using vorlix::PathSeparator;
using vorlix::RemoveFile;

// Per-transfer state shared by the write and progress callbacks; it lives only for one
// curl_easy_perform call, so the pointers handed to libcurl never outlive it.
struct TransferEngine::Transfer {
  TransferEngine* engine = nullptr;
  CURL* curl = nullptr;
  std::FILE* file = nullptr;
  std::wstring fdPath;
  long long offset = 0;  // bytes already held when the transfer started
  // Second of the last progress report; it starts at the transfer's start time, so reports come at
  // most once per wall-clock second.
  long long lastReport = 0;
  // Stays set until the first body block, when OnData checks whether the server honoured the Range
  // request.
  bool firstBlock = true;
};

namespace {

// Limit on the whole target path in characters, checked before the ".fd" and ".fd.cfg" suffixes
// are added.
constexpr size_t kMaxPathChars = 259;
constexpr long kReceiveBufferBytes = 100 * 1024;

long long NowSeconds() { return static_cast<long long>(std::time(nullptr)); }

// libcurl's transfer-info callback; a nonzero return from OnProgress makes libcurl abort the
// transfer.
int XferInfo(void* p, curl_off_t total, curl_off_t done, curl_off_t upTotal, curl_off_t upDone) {
  auto* t = static_cast<TransferEngine::Transfer*>(p);
  return t->engine->OnProgress(*t, static_cast<double>(total), static_cast<double>(done), static_cast<double>(upTotal),
                            static_cast<double>(upDone));
}

// libcurl's write callback: size * count is the block's byte count, and returning fewer bytes
// makes libcurl stop with CURLE_WRITE_ERROR.
size_t Write(char* data, size_t size, size_t count, void* p) {
  auto* t = static_cast<TransferEngine::Transfer*>(p);
  return t->engine->OnData(*t, data, size * count);
}

// Reads the identity block of a side file; false when the file is shorter than the block.
bool ReadIdentity(std::FILE* cfg, std::string& identity) {
  // Room for the 23-byte head plus the 1024-byte block; the resize to what fread got lets
  // StoredIdentity see the true length, so a 500-byte side file yields false.
  std::string head(TransferEngine::kIdentityOffset + TransferEngine::kIdentityBlock, '\0');
  if (std::fseek(cfg, 0, SEEK_SET) != 0) return false;
  head.resize(std::fread(&head[0], 1, head.size(), cfg));
  return TransferEngine::StoredIdentity(head, identity);
}

// DownloadFile admits only identities under 1024 bytes, so memcpy stays inside the zero-filled
// block and the block always keeps at least one trailing NUL.
void WriteIdentity(std::FILE* cfg, const std::string& identity) {
  std::fseek(cfg, 0, SEEK_END);
  long size = std::ftell(cfg);
  // For a freshly created, empty side file, 23 zeros go in first, so the block lands at offset 23
  // and the file ends at 1047 bytes.
  if (size < TransferEngine::kIdentityOffset) {
    // A new side file: the unused head is zero.
    std::vector<char> zeros(static_cast<size_t>(TransferEngine::kIdentityOffset - size), 0);
    std::fwrite(zeros.data(), 1, zeros.size(), cfg);
  }
  std::vector<char> block(TransferEngine::kIdentityBlock, 0);
  std::memcpy(block.data(), identity.data(), identity.size());
  std::fseek(cfg, TransferEngine::kIdentityOffset, SEEK_SET);
  std::fwrite(block.data(), 1, block.size(), cfg);
}

}  // namespace

bool TransferEngine::StoredIdentity(const std::string& sideFile, std::string& identity) {
  identity.clear();
  if (sideFile.size() < static_cast<size_t>(kIdentityOffset + kIdentityBlock)) return false;
  const char* block = sideFile.data() + kIdentityOffset;
  // strnlen stops at the first NUL or after 1024 bytes, so a block of zeros yields an empty
  // identity.
  identity.assign(block, strnlen(block, kIdentityBlock));
  return true;
}

void TransferEngine::SetUserAgent(const std::string& userAgent) {
  std::lock_guard<std::mutex> hold(m_settings);
  m_userAgent = userAgent;
}

void TransferEngine::SetReferer(const std::string& referer) {
  std::lock_guard<std::mutex> hold(m_settings);
  m_referer = referer;
}

void TransferEngine::SetListener(IPLHttpCallback* listener) {
  std::lock_guard<std::recursive_mutex> hold(m_listenerLock);
  m_listener = listener;
}

void TransferEngine::Log(const std::string& line) {
  std::lock_guard<std::recursive_mutex> hold(m_listenerLock);
  if (m_listener) m_listener->OnLog(line);
}

int TransferEngine::DownloadFile(const std::string& url, const std::wstring& folder, const std::wstring& fileName,
                                 const std::string& identity, double lowSpeedLimit, int lowSpeedTime,
                                 const Schemes& schemes) {
  std::wstring dir = folder;
  while (!dir.empty() && (dir.back() == PathSeparator() || dir.back() == L'/')) dir.pop_back();
  std::wstring target = dir + PathSeparator() + fileName;
  // An empty name is refused because target would then name only the folder plus a separator.
  if (target.size() > kMaxPathChars || fileName.empty()) {
    Log("[HTTPSDK] the target path is too long or empty");
    return CURLE_BAD_FUNCTION_ARGUMENT;
  }
  if (identity.size() >= static_cast<size_t>(kIdentityBlock)) {
    // It would not fit the side file's block, and a cut identity could match another download's.
    Log("[HTTPSDK] the identity text is too long");
    return CURLE_BAD_FUNCTION_ARGUMENT;
  }
  // The folder may not exist yet (the installer's temp folder never does on a first update).
  vorlix::CreateDirectories(dir);

  const std::wstring fd = target + L".fd";
  const std::wstring cfgPath = target + L".fd.cfg";
  // Stored on the engine for RunTransfer to read; the double limit is truncated to whole bytes per
  // second.
  m_lowSpeedLimit = static_cast<long>(lowSpeedLimit);
  m_lowSpeedTime = lowSpeedTime;

  // Opens an existing side file for update, else creates one; if both fail, cfg is null, no
  // identity is stored and the download always starts over.
  std::FILE* cfg = OpenFile(cfgPath, "r+b");
  if (!cfg) cfg = OpenFile(cfgPath, "w+b");
  long long offset = 0;
  std::string range;
  std::string stored;
  // Resumes only when the partial file exists, the side file holds a full block, and the caller's
  // identity is nonempty and equal to it, so an empty identity always downloads the whole file.
  bool resume = cfg && FileExists(fd) && ReadIdentity(cfg, stored) && !identity.empty() && stored == identity;
  if (resume) {
    offset = FileSize(fd);
    // Open-ended range from the current size: a 5000-byte partial file asks for "5000-".
    range = std::to_string(offset) + "-";
    std::fclose(cfg);
    Log("[HTTPSDK] the breakpoint exists,resume download from breakpoint");
  } else {
    // Drops any stale partial file so the new transfer begins at byte 0.
    RemoveFile(fd);
    if (cfg) {
      WriteIdentity(cfg, identity);
      std::fclose(cfg);
    }
    Log("[HTTPSDK] the breakpoint not exist, download the whole file");
  }

  // Clears a cancel left from an earlier download; the quit flag is not reset, so after Quit every
  // later transfer aborts at its first progress callback.
  m_cancel = false;
  int result = RunTransfer(url, fd, offset, range, schemes);
  if (result == 0) {
    // Only a completed transfer renames the file and drops the side file; on failure both stay, so
    // the next call with the same identity can resume.
    vorlix::MoveFileReplacing(fd, target);
    RemoveFile(cfgPath);
  }
  return result;
}

int TransferEngine::RunTransfer(const std::string& url, const std::wstring& fdPath, long long offset,
                                const std::string& range, const Schemes& schemes) {
  Transfer t;
  t.engine = this;
  t.fdPath = fdPath;
  t.offset = offset;
  // Appends on resume and truncates otherwise; a failed open is only logged, and the first block
  // then ends the transfer with a write error because OnData returns 0.
  t.file = OpenFile(fdPath, offset > 0 ? "ab" : "wb");
  if (!t.file) Log("[HTTPSDK] open file failed");

  // Copied under the lock so a setter on another thread cannot replace the strings while libcurl
  // holds their c_str pointers.
  std::string userAgent, referer;
  {
    std::lock_guard<std::mutex> hold(m_settings);
    userAgent = m_userAgent;
    referer = m_referer;
  }
  CURL* curl = curl_easy_init();
  if (!curl) {
    if (t.file) std::fclose(t.file);
    return CURLE_FAILED_INIT;
  }
  t.curl = curl;
  t.lastReport = NowSeconds();
  curl_easy_setopt(curl, CURLOPT_DNS_CACHE_TIMEOUT, 300L);
  curl_easy_setopt(curl, CURLOPT_IPRESOLVE, static_cast<long>(CURL_IPRESOLVE_V4));
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  // Caller limits apply only when both are nonzero; otherwise the transfer aborts when it stays
  // under 1000 bytes per second for 20 seconds.
  bool custom = m_lowSpeedTime != 0 && m_lowSpeedLimit != 0;
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, custom ? m_lowSpeedTime : 20L);
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, custom ? m_lowSpeedLimit : 1000L);
  // What arrives here is the installer the program then runs: it must come from the named host.
  vorlix::net::VerifyPeersOf(curl);
  // Receive in blocks as large as curl's own tool does: a fraction of the receive calls of the default.
  curl_easy_setopt(curl, CURLOPT_BUFFERSIZE, kReceiveBufferBytes);
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &XferInfo);
  // Passing the address of the stack Transfer is valid because curl_easy_perform returns before
  // RunTransfer does.
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &t);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  // Never file:// or another scheme libcurl knows: a redirect must not reach a local file or service.
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, schemes.url);
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, schemes.redirects);
  if (!range.empty()) curl_easy_setopt(curl, CURLOPT_RANGE, range.c_str());
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Write);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
  curl_easy_setopt(curl, CURLOPT_POST, 0L);
  if (!referer.empty()) curl_easy_setopt(curl, CURLOPT_REFERER, referer.c_str());
  curl_easy_setopt(curl, CURLOPT_USERAGENT, userAgent.c_str());

  Log("[HTTPSDK] start http request ,the url is " + url);
  CURLcode code = curl_easy_perform(curl);
  Log("[HTTPSDK] finish http request ,the url is " + url);

  long status = 0;
  // Status and announced length must be read before curl_easy_cleanup frees the handle.
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  curl_off_t announced = -1;
  // For a 206 answer the announced length covers only the requested rest, so the size check adds
  // the bytes already held; -1 means no length was sent.
  curl_easy_getinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
  curl_easy_cleanup(curl);
  bool written = true;
  // fclose flushes buffered writes, so its failure also counts as a write error.
  if (t.file) written = std::fclose(t.file) == 0;
  // Results are ranked: a libcurl error first, then a refused HTTP status, then write and length
  // failures.
  if (code != CURLE_OK) return code;
  if (status != 200 && status != 206) return static_cast<int>(status);
  // Only a whole file counts as downloaded: every announced byte is on disk (t.offset is 0 again when
  // the server ignored the range).
  if (!written) return CURLE_WRITE_ERROR;
  // Example: resuming at 5000 with 3000 bytes announced, the ".fd" file must hold exactly 8000
  // bytes, else CURLE_PARTIAL_FILE.
  if (announced >= 0 && FileSize(fdPath) != t.offset + static_cast<long long>(announced)) return CURLE_PARTIAL_FILE;
  return 0;
}

size_t TransferEngine::OnData(Transfer& t, const char* data, size_t size) {
  long status = 0;
  curl_easy_getinfo(t.curl, CURLINFO_RESPONSE_CODE, &status);
  // Error bodies are swallowed: returning the full size lets libcurl finish without writing them,
  // so RunTransfer reports the HTTP status instead of a write error.
  if (status != 200 && status != 206) {
    Log("[HTTPSDK] download error ,the error code is " + std::to_string(status));
    return size;
  }
  if (t.firstBlock) {
    t.firstBlock = false;
    // A 200 answer to a resumed request means the body starts at byte 0, so the partial file is
    // truncated and the offset cleared for the size check.
    if (status == 200 && t.offset > 0) {
      // The server ignored the Range and sends the whole file: appending would corrupt it, so start over.
      if (t.file) std::fclose(t.file);
      t.file = OpenFile(t.fdPath, "wb");
      t.offset = 0;
    }
  }
  // With no file (failed open or reopen) returning 0 stops libcurl with CURLE_WRITE_ERROR.
  if (!t.file) return 0;
  return std::fwrite(data, 1, size, t.file);
}

int TransferEngine::OnProgress(Transfer& t, double bodyTotal, double bodyDone, double upTotal, double upDone) {
  // Checked before the listener test, so a cancel stops the transfer even with no listener;
  // returning 1 ends it with CURLE_ABORTED_BY_CALLBACK.
  if (m_quit || m_cancel) {
    Log("[HTTPSDK] user cancel the download task,or the app quit");
    return 1;
  }
  // Held through the listener call, which is what lets SetListener wait for a report in progress.
  std::lock_guard<std::recursive_mutex> hold(m_listenerLock);
  // bodyTotal stays 0 while the body size is still unknown.
  if (bodyTotal == 0 || !m_listener) return 0;
  long long now = NowSeconds();
  if (now <= t.lastReport) return 0;
  curl_off_t speedBytes = 0;
  curl_easy_getinfo(t.curl, CURLINFO_SPEED_DOWNLOAD_T, &speedBytes);
  double speed = static_cast<double>(speedBytes);
  ProgressTexts texts = MakeProgressTexts(speed, bodyTotal, bodyDone, static_cast<double>(t.offset));
  t.lastReport = now;
  // Totals are shifted by the resumed offset so the listener sees the whole file: offset 5000,
  // bodyTotal 3000, bodyDone 1000 report 8000 and 6000.
  m_listener->onProgressCallback(texts.speed, texts.remaining, texts.percent, static_cast<double>(t.offset) + bodyTotal,
                                 static_cast<double>(t.offset) + bodyDone, upTotal, upDone);
  return 0;
}

}  // namespace plHttp
