/*
 * Holds a file open through a stdio stream and reads it whole on demand; Open closes any earlier
 * file first, and the destructor closes the last.
 */
#include "net/update/HeldFile.h"

#include <cstdio>

#include "base/FileSystem.h"

namespace vorlix {

CHeldFile::~CHeldFile() { Close(); }

bool CHeldFile::Open(const std::wstring& path) {
  Close();
  std::FILE* f = OpenFile(path, "rb");
  if (f == nullptr) return false;
  m_handle = f;
  m_path = path;
  return true;
}

bool CHeldFile::ReadAll(std::string& bytes) {
  bytes.clear();
  if (m_handle == nullptr) return false;
  std::FILE* f = static_cast<std::FILE*>(m_handle);
  // Rewinds first, so every ReadAll returns the file from its start, not from where the last read
  // ended.
  if (std::fseek(f, 0, SEEK_SET) != 0) return false;
  char block[65536];
  size_t got;
  while ((got = std::fread(block, 1, sizeof block, f)) > 0) bytes.append(block, got);
  return std::ferror(f) == 0;
}

void CHeldFile::Close() {
  if (m_handle != nullptr) std::fclose(static_cast<std::FILE*>(m_handle));
  m_handle = nullptr;
}

}  // namespace vorlix
