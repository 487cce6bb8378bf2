#include "net/update/HeldFile.h"

#include <windows.h>

#include <algorithm>

namespace vorlix {

CHeldFile::~CHeldFile() { Close(); }

bool CHeldFile::Open(const std::wstring& path) {
  Close();
  // Shared for reading only: the loader can still map it to start it, but no writer, rename or delete
  // (another local user in an all-users temp folder) gets in until the handle is closed.
  HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  m_handle = h;
  m_path = path;
  return true;
}

bool CHeldFile::ReadAll(std::string& bytes) {
  bytes.clear();
  if (m_handle == nullptr) return false;
  HANDLE h = static_cast<HANDLE>(m_handle);
  LARGE_INTEGER size;
  if (!GetFileSizeEx(h, &size) || size.QuadPart < 0 || size.QuadPart > 0x7FFFFFFF) return false;
  LARGE_INTEGER start;
  start.QuadPart = 0;
  if (!SetFilePointerEx(h, start, nullptr, FILE_BEGIN)) return false;
  bytes.resize(static_cast<size_t>(size.QuadPart));
  size_t done = 0;
  while (done < bytes.size()) {
    DWORD got = 0;
    const DWORD want = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1u << 20));
    if (!ReadFile(h, &bytes[done], want, &got, nullptr) || got == 0) return false;
    done += got;
  }
  return true;
}

void CHeldFile::Close() {
  if (m_handle != nullptr) CloseHandle(static_cast<HANDLE>(m_handle));
  m_handle = nullptr;
}

}  // namespace vorlix
