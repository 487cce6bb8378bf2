// The storage's answers as the upload reads them: a context is taken only in the storage's own alphabet,
// since it goes into the next request's URL path and into the file's list of contexts.
#include <gtest/gtest.h>

#include <string>

#include "net/CloudUpload.h"

namespace vorlix::net {
namespace {

TEST(CloudAnswer, AChunkAnswerGivesAContextOnlyInTheStoragesAlphabet) {
  const std::string chunk = "chunk bytes";
  // The CRC as decimal text, for the row where the answer reports the chunk's own checksum.
  const std::string crc = std::to_string(Crc32(chunk.data(), chunk.size()));
  // Accepted contexts are at most 512 characters of letters, digits, '-', '_' and '='. A 513th
  // character, '/', '?', ',' or a line break each give kCloudBadAnswer, as does a crc32 that
  // differs from the chunk's own.
  struct Case {
    const char* name;
    std::string body;
    int code;
    std::string ctx;
  } cases[] = {
      {"a context", R"({"ctx":"Ab-_9=","offset":11})", kCloudUploadOk, "Ab-_9="},
      {"with the chunk's CRC", R"({"ctx":"c1","crc32":)" + crc + "}", kCloudUploadOk, "c1"},
      {"another CRC", R"({"ctx":"c1","crc32":1})", kCloudBadAnswer, "kept"},
      {"a negative CRC", R"({"ctx":"c1","crc32":-1})", kCloudBadAnswer, "kept"},
      {"no context", R"({"offset":11})", kCloudBadAnswer, "kept"},
      {"an empty context", R"({"ctx":""})", kCloudBadAnswer, "kept"},
      {"a path in the context", R"({"ctx":"a/../../mkfile/1"})", kCloudBadAnswer, "kept"},
      {"a query in the context", R"({"ctx":"a?x=1"})", kCloudBadAnswer, "kept"},
      {"a comma (the list's separator)", R"({"ctx":"a,b"})", kCloudBadAnswer, "kept"},
      {"a line break", R"({"ctx":"a\r\nHost: x"})", kCloudBadAnswer, "kept"},
      {"a very long context", R"({"ctx":")" + std::string(513, 'a') + "\"}", kCloudBadAnswer, "kept"},
      {"the longest context", R"({"ctx":")" + std::string(512, 'a') + "\"}", kCloudUploadOk, std::string(512, 'a')},
      {"not JSON", "<html>", kCloudBadAnswer, "kept"},
      {"nested too deep", std::string(5000, '[') + std::string(5000, ']'), kCloudBadAnswer, "kept"},
  };
  // ctx starts as "kept" so each rejected row shows that a bad answer leaves the caller's context
  // untouched; only accepted answers overwrite it.
  for (const Case& c : cases) {
    std::string ctx = "kept";
    EXPECT_EQ(ReadChunkAnswer(c.body, chunk.data(), chunk.size(), ctx), c.code) << c.name;
    EXPECT_EQ(ctx, c.ctx) << c.name;
  }
}

TEST(CloudAnswer, TheFileAnswerNeedsHashAndKey) {
  PutResult r;
  EXPECT_EQ(ReadFileAnswer(R"({"hash":"Fh","key":"clip.mp4"})", r), kCloudUploadOk);
  EXPECT_EQ(r.hash, "Fh");
  EXPECT_EQ(r.key, "clip.mp4");
  // A missing field, a hash that is not a string, an array or empty text each give kCloudBadAnswer
  // and leave the result's hash empty.
  for (const char* body : {R"({"hash":"Fh"})", R"({"key":"k"})", R"({"hash":1,"key":"k"})", "[]", ""}) {
    PutResult other;
    EXPECT_EQ(ReadFileAnswer(body, other), kCloudBadAnswer) << body;
    EXPECT_EQ(other.hash, "") << body;
  }
}

}  // namespace
}  // namespace vorlix::net
