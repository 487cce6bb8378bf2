// The cloud storage's answers to a chunk and to the file: a context taken from an answer is never empty and
// holds only the storage's alphabet (it goes into the next URL's path and the list of contexts).
#include <cstddef>
#include <cstdint>
#include <string>

#include "net/CloudUpload.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string body(reinterpret_cast<const char*>(data), size);
  static const char kChunk[] = "chunk bytes";
  std::string ctx = "kept";
  const int code = vorlix::net::ReadChunkAnswer(body, kChunk, sizeof kChunk - 1, ctx);
  if (code == vorlix::net::kCloudUploadOk) {
    if (ctx.empty() || ctx.size() > 512) __builtin_trap();
    for (char c : ctx)
      if (c == '/' || c == '?' || c == ',' || c == '#' || c == '%' || c == '\r' || c == '\n' || c == ' ')
        __builtin_trap();
  } else if (code != vorlix::net::kCloudBadAnswer || ctx != "kept") {
    __builtin_trap();
  }
  vorlix::net::PutResult result;
  const int file = vorlix::net::ReadFileAnswer(body, result);
  if (file != vorlix::net::kCloudUploadOk && file != vorlix::net::kCloudBadAnswer) __builtin_trap();
  return 0;
}
