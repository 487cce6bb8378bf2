#pragma once
// A file held open so that it stays the file that was read: on Windows nobody can write, rename or delete
// it while the handle is open (it is shared for reading only), so the installer that was checked is the
// one that starts. Elsewhere a plain read handle (POSIX has no such sharing rule; nothing runs there).
#include <memory>
#include <string>

namespace vorlix {

class CHeldFile {
 public:
  CHeldFile() = default;
  ~CHeldFile();
  CHeldFile(const CHeldFile&) = delete;
  CHeldFile& operator=(const CHeldFile&) = delete;

  // False when the file is missing or someone else has it open for writing.
  bool Open(const std::wstring& path);
  // The whole file through the held handle; false when it cannot be read to its end.
  bool ReadAll(std::string& bytes);
  void Close();
  bool IsOpen() const { return m_handle != nullptr; }
  const std::wstring& Path() const { return m_path; }

 private:
  void* m_handle = nullptr;
  std::wstring m_path;
};

// The installer that passed its check, held until the main window has started it. Setting one releases
// the one held before; Take hands it over (null when none is held).
void HoldCheckedInstaller(std::unique_ptr<CHeldFile> file);
std::unique_ptr<CHeldFile> TakeCheckedInstaller();

}  // namespace vorlix
