/*
 * Gives the C++ tests one libcurl request helper, HttpCall, which returns the HTTP status and the
 * collected body. The control helpers build their URLs under /__test__/ on the base that
 * ServiceUrl reads from the environment, and parse the JSON that comes back. A missing variable or
 * a status other than 200 fails the calling test through gtest without stopping it, so a test goes
 * on with an empty string or a null value.
 */
#include "support/DevServiceClient.h"

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace vorlix::test {
namespace {
// libcurl's write callback appends each piece to the std::string given as WRITEDATA and returns
// the whole byte count, because returning less makes libcurl abort the transfer.
size_t Collect(char* p, size_t size, size_t n, void* out) {
  static_cast<std::string*>(out)->append(p, size * n);
  return size * n;
}
}  // namespace

std::string ServiceUrl() {
  const char* url = std::getenv("VORLIX_SERVICE_URL");
  if (!url || !*url) {
    ADD_FAILURE() << "VORLIX_SERVICE_URL is not set: start the development service "
                     "(python3 tools/devservice --port 0 --data DIR) and export its URL";
    return {};
  }
  std::string s = url;
  while (!s.empty() && s.back() == '/') s.pop_back();
  return s;
}

HttpAnswer HttpCall(const std::string& method, const std::string& url, const std::string& body,
                    const std::string& contentType) {
  HttpAnswer a;
  CURL* c = curl_easy_init();
  curl_easy_setopt(c, CURLOPT_URL, url.c_str());
  curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, method.c_str());
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &Collect);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &a.body);
  curl_easy_setopt(c, CURLOPT_TIMEOUT, 30L);
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_slist* headers = nullptr;
  // The service's test controls answer only the run's token (scripts/lib/devservice.sh exports it).
  const char* token = std::getenv("VORLIX_SERVICE_TEST_TOKEN");
  // The token header is added only for control routes, and only when the variable is set and not
  // empty.
  if (url.find("/__test__/") != std::string::npos && token != nullptr && *token != '\0')
    headers = curl_slist_append(headers, (std::string("X-Vorlix-Test-Token: ") + token).c_str());
  // Every method except GET sends the body, even an empty one. The empty "Expect:" header stops
  // curl from waiting for a 100-continue before it sends the body.
  if (method != "GET") {
    curl_easy_setopt(c, CURLOPT_POSTFIELDS, body.data());
    curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
    headers = curl_slist_append(headers, ("Content-Type: " + contentType).c_str());
    headers = curl_slist_append(headers, "Expect:");
  }
  if (headers != nullptr) curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers);
  // On a transport failure the status stays 0, so a caller's EXPECT_EQ(..., 200) fails and shows
  // the empty body.
  if (curl_easy_perform(c) == CURLE_OK) curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &a.status);
  curl_slist_free_all(headers);
  curl_easy_cleanup(c);
  return a;
}

Json::Value Control(const std::string& method, const std::string& path, const Json::Value& body) {
  // A null body is sent as nothing at all; any other body is sent as compact JSON text.
  std::string text = body.isNull() ? std::string() : Json::FastWriter().write(body);
  HttpAnswer a = HttpCall(method, ServiceUrl() + "/__test__/" + path, text);
  EXPECT_EQ(a.status, 200) << method << " " << path << ": " << a.body;
  Json::Value v;
  // The parse result is ignored, so an empty or unparsable answer comes back as a null Value.
  Json::Reader().parse(a.body, v);
  return v;
}

std::string PutDownload(const std::string& name, const std::string& bytes) {
  HttpAnswer a = HttpCall("PUT", ServiceUrl() + "/__test__/download/" + name, bytes, "application/octet-stream");
  EXPECT_EQ(a.status, 200) << a.body;
  Json::Value v;
  Json::Reader().parse(a.body, v);
  // A missing "url" member reads as an empty string.
  return v["url"].asString();
}

void ConfigureDownloads(const Json::Value& download) {
  Json::Value cfg;
  cfg["download"] = download;
  Control("POST", "config", cfg);
}

Json::Value RecordedRequests(const std::string& route) { return Control("GET", "requests?route=" + route); }

}  // namespace vorlix::test
