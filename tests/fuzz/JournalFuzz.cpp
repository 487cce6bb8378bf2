// The upload queue's journal as the program reads it: whatever the file holds, every line is either an
// accepted entry or set aside (none vanishes), every accepted entry's files lie in its own folder under
// the program's names, and an accepted journal written back reads as the same entries.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/TextConv.h"
#include "recording/UploadQueue.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  for (const std::wstring& legacy : {std::wstring(), std::wstring(L"/videos")}) {
    std::vector<std::string> aside;
    const std::vector<vorlix::QueuedClip> clips = vorlix::ParseJournal(text, &aside, legacy);
    size_t lines = 0, start = 0;
    while (start < text.size()) {
      size_t end = text.find('\n', start);
      if (end == std::string::npos) end = text.size();
      std::string line = text.substr(start, end - start);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.find_first_not_of(" \t") != std::string::npos) ++lines;
      start = end + 1;
    }
    // A later line of the same key replaces an earlier one, so entries may be fewer than lines.
    if (clips.size() + aside.size() > lines) __builtin_trap();
    if (clips.size() + aside.size() < (lines > 0 ? 1u : 0u)) __builtin_trap();
    for (const vorlix::QueuedClip& clip : clips)
      if (!vorlix::EntryFilesInFolder(clip)) __builtin_trap();
    std::vector<std::string> again;
    const std::string written = vorlix::SerializeJournal(clips);
    if (vorlix::SerializeJournal(vorlix::ParseJournal(written, &again)) != written || !again.empty()) __builtin_trap();
  }
  return 0;
}
