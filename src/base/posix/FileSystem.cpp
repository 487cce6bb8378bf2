/*
 * Implements the portable file operations on POSIX by narrowing each UTF-16 path with WideToAnsi
 * and calling stat, open, fopen or rename on the result. The flushed forms share one writer that
 * loops until every byte is written and then calls fsync. The write-through move also calls fsync
 * on the target's folder, so the rename itself reaches the disk. Each operation opens and closes
 * its own descriptor, so no state is kept between calls.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>

#include "base/FileSystem.h"
#include "base/TextConv.h"

namespace vorlix {
namespace {
std::string Narrow(const std::wstring& p) { return WideToAnsi(p); }
}  // namespace

wchar_t PathSeparator() { return L'/'; }

bool FileExists(const std::wstring& path) {
  struct stat st{};
  return stat(Narrow(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool DirectoryExists(const std::wstring& path) {
  struct stat st{};
  return stat(Narrow(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool CreateOneDirectory(const std::wstring& path) { return mkdir(Narrow(path).c_str(), 0777) == 0; }

bool ReadWholeFile(const std::wstring& path, std::string& bytes) {
  std::ifstream in(Narrow(path), std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  bytes = ss.str();
  return !in.bad();
}

bool WriteWholeFile(const std::wstring& path, const std::string& bytes) {
  FILE* f = std::fopen(Narrow(path).c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

bool RemoveFile(const std::wstring& path) { return unlink(Narrow(path).c_str()) == 0; }

long long FileSize(const std::wstring& path) {
  struct stat st{};
  if (stat(Narrow(path).c_str(), &st) != 0) return -1;
  return static_cast<long long>(st.st_size);
}

long long FileLastWriteMs(const std::wstring& path) {
  struct stat st{};
  if (stat(Narrow(path).c_str(), &st) != 0) return 0;
  // Seconds and nanoseconds of the modification time combine into milliseconds: tv_sec 2 with
  // tv_nsec 345678901 gives 2000 + 345 = 2345.
  return static_cast<long long>(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000;
}

bool MoveFileReplacing(const std::wstring& from, const std::wstring& to) {
  return std::rename(Narrow(from).c_str(), Narrow(to).c_str()) == 0;
}

namespace {
// Both flushed forms share this writer and differ only in the extra open flag. O_TRUNC empties an
// existing file, and O_APPEND puts every write at its end. O_CREAT makes the file in either case,
// with mode 0644 before the umask.
bool WriteFlushed(const std::wstring& path, const std::string& bytes, int flags) {
  int fd = open(Narrow(path).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | flags, 0644);
  if (fd < 0) return false;
  size_t done = 0;
  // write may store fewer bytes than asked, so the loop resumes at the offset reached; a zero or
  // negative result ends the call with false.
  while (done < bytes.size()) {
    ssize_t put = write(fd, bytes.data() + done, bytes.size() - done);
    if (put <= 0) {
      close(fd);
      return false;
    }
    done += static_cast<size_t>(put);
  }
  // fsync runs before close so the data is on the disk before success is reported; the result
  // needs both calls to succeed.
  const bool synced = fsync(fd) == 0;
  return close(fd) == 0 && synced;
}
}  // namespace

bool WriteNewFileFlushed(const std::wstring& path, const std::string& bytes) {
  return WriteFlushed(path, bytes, O_TRUNC);
}

bool AppendToFileFlushed(const std::wstring& path, const std::string& bytes) {
  return WriteFlushed(path, bytes, O_APPEND);
}

bool MoveFileWriteThrough(const std::wstring& from, const std::wstring& to) {
  if (std::rename(Narrow(from).c_str(), Narrow(to).c_str()) != 0) return false;
  // The rename is on the disk once the folder holding it is.
  const std::string target = Narrow(to);
  const size_t slash = target.find_last_of('/');
  // The folder to sync is found from the target path: "/x/y/c.ini" gives "/x/y", "/c.ini" gives
  // "/" because a slash at offset 0 is kept, and a bare name gives ".". A folder that cannot be
  // opened is skipped, and the result still reports only the rename.
  int dir = open(slash == std::string::npos ? "." : target.substr(0, slash == 0 ? 1 : slash).c_str(),
                 O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    fsync(dir);
    close(dir);
  }
  return true;
}

std::FILE* OpenFile(const std::wstring& path, const char* mode) { return std::fopen(Narrow(path).c_str(), mode); }

std::wstring GetModulePath() {
  char buf[4096];
  // readlink writes no terminator, so the returned length n bounds the string; an error or an
  // empty result gives an empty path.
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return {};
  return AnsiToWide(std::string(buf, static_cast<size_t>(n)));
}

}  // namespace vorlix
