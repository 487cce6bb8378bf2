/*
 * Implements the portable file operations with the Win32 wide-character API, passing UTF-16 paths
 * straight through. Handles from CreateFileW live in CFileHandle owners, so every early return
 * closes them. Plain writes open the existing file in place and cut it to the new length, which
 * keeps its identity. The flushed forms create or append and call FlushFileBuffers before they
 * report success.
 */
#include <windows.h>

#include "base/FileSystem.h"
#include "base/win32/Handle.h"

namespace vorlix {

wchar_t PathSeparator() { return L'\\'; }

bool FileExists(const std::wstring& path) {
  DWORD a = GetFileAttributesW(path.c_str());
  return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

bool DirectoryExists(const std::wstring& path) {
  DWORD a = GetFileAttributesW(path.c_str());
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

bool CreateOneDirectory(const std::wstring& path) { return CreateDirectoryW(path.c_str(), nullptr) != 0; }

bool ReadWholeFile(const std::wstring& path, std::string& bytes) {
  // Other readers and writers may keep the file open meanwhile. Only sizes up to 0x7FFFFFFF are
  // read, so the length fits the DWORD that ReadFile takes. An empty file skips ReadFile and
  // succeeds with empty bytes.
  CFileHandle f(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!f) return false;
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(f.Get(), &size) || size.QuadPart > 0x7FFFFFFF) return false;
  bytes.assign(static_cast<size_t>(size.QuadPart), '\0');
  DWORD got = 0;
  if (!bytes.empty() && (!::ReadFile(f.Get(), &bytes[0], static_cast<DWORD>(bytes.size()), &got, nullptr) ||
                         got != bytes.size()))
    return false;
  return true;
}

bool WriteWholeFile(const std::wstring& path, const std::string& bytes) {
  // OPEN_ALWAYS opens the file in place or creates it, starting at offset 0. After the write,
  // SetEndOfFile cuts off any older tail, so a 100-byte file rewritten with 40 bytes ends at 40.
  CFileHandle f(CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!f) return false;
  DWORD put = 0;
  if (!bytes.empty() &&
      (!::WriteFile(f.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &put, nullptr) || put != bytes.size()))
    return false;
  return SetEndOfFile(f.Get()) != 0;
}

bool RemoveFile(const std::wstring& path) { return DeleteFileW(path.c_str()) != 0; }

long long FileSize(const std::wstring& path) {
  WIN32_FILE_ATTRIBUTE_DATA d;
  if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &d)) return -1;
  return (static_cast<long long>(d.nFileSizeHigh) << 32) | d.nFileSizeLow;
}

long long FileLastWriteMs(const std::wstring& path) {
  WIN32_FILE_ATTRIBUTE_DATA d;
  if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &d)) return 0;
  // FILETIME counts 100 ns steps since 1601; 11644473600 s lie between 1601 and 1970.
  const unsigned long long ticks =
      (static_cast<unsigned long long>(d.ftLastWriteTime.dwHighDateTime) << 32) | d.ftLastWriteTime.dwLowDateTime;
  return static_cast<long long>(ticks / 10000ULL) - 11644473600000LL;
}

bool MoveFileReplacing(const std::wstring& from, const std::wstring& to) {
  return MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
}

namespace {
bool WriteFlushed(const std::wstring& path, const std::string& bytes, DWORD disposition) {
  // OPEN_ALWAYS is the append case and asks only for FILE_APPEND_DATA, so every write lands at the
  // end. CREATE_ALWAYS with GENERIC_WRITE empties or creates the file. Others may read the file,
  // but not write it, while it is open.
  CFileHandle f(CreateFileW(path.c_str(), disposition == OPEN_ALWAYS ? FILE_APPEND_DATA : GENERIC_WRITE,
                            FILE_SHARE_READ, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!f) return false;
  DWORD put = 0;
  if (!bytes.empty() &&
      (!::WriteFile(f.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &put, nullptr) || put != bytes.size()))
    return false;
  // The data counts as written only once FlushFileBuffers has pushed it to the disk.
  return FlushFileBuffers(f.Get()) != 0;
}
}  // namespace

bool WriteNewFileFlushed(const std::wstring& path, const std::string& bytes) {
  return WriteFlushed(path, bytes, CREATE_ALWAYS);
}

bool AppendToFileFlushed(const std::wstring& path, const std::string& bytes) {
  return WriteFlushed(path, bytes, OPEN_ALWAYS);
}

bool MoveFileWriteThrough(const std::wstring& from, const std::wstring& to) {
  return MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

std::FILE* OpenFile(const std::wstring& path, const char* mode) {
  // Each narrow mode letter widens unchanged, so "r+b" becomes L"r+b" before the flag is added.
  std::wstring wmode(mode, mode + std::char_traits<char>::length(mode));
  // "N": not inherited. The C runtime's files are inheritable by default, so every process started while
  // one is open would hold it too, and it could not be removed until that process ended.
  wmode += L'N';
  return _wfopen(path.c_str(), wmode.c_str());
}

std::wstring GetModulePath() {
  std::wstring buf(MAX_PATH, L'\0');
  for (;;) {
    // GetModuleFileNameW returns the buffer size when the path was cut short, so only a count
    // below the size means the whole path fit. Otherwise the buffer doubles (260, 520, ...) and
    // the call repeats.
    DWORD n = GetModuleFileNameW(nullptr, &buf[0], static_cast<DWORD>(buf.size()));
    if (n == 0) return {};
    if (n < buf.size()) {
      buf.resize(n);
      return buf;
    }
    buf.resize(buf.size() * 2);
  }
}

}  // namespace vorlix
