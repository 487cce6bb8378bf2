#include "screens/login/LoginLogText.h"

#include <json/json.h>

#include "base/JsonText.h"

namespace vorlix {

namespace {

constexpr size_t kPhoneKeptFront = 3;
constexpr size_t kPhoneKeptBack = 2;

template <typename Text>
Text MaskPhoneText(const Text& phone, typename Text::value_type star) {
  // Five characters or fewer are starred entirely: "12345" becomes "*****".
  if (phone.size() <= kPhoneKeptFront + kPhoneKeptBack) return Text(phone.size(), star);
  Text masked = phone;
  // For "01234567890" (11 characters), indices 3 to 8 are starred, giving "012******90".
  for (size_t i = kPhoneKeptFront; i + kPhoneKeptBack < masked.size(); ++i) masked[i] = star;
  return masked;
}

std::string WriteCompact(const Json::Value& value) {
  Json::StreamWriterBuilder writer;
  // No indentation keeps the rewritten answer on one log line.
  writer["indentation"] = "";
  writer["emitUTF8"] = true;
  return Json::writeString(writer, value);
}

// "member" is a JSON text inside the answer; its "mobile" is the user's phone number.
bool MaskMember(Json::Value& data) {
  if (!data.isMember("member") || !data["member"].isString()) return false;
  Json::Value member;
  if (!ParseJsonText(data["member"].asString(), member) || !member.isObject()) {
    // An unreadable member text is replaced, not kept, and counts as masked.
    data["member"] = "(unreadable)";
    return true;
  }
  // Without "mobile" the member text is left as it is.
  if (!member.isMember("mobile")) return false;
  const Json::Value& mobile = member["mobile"];
  // A non-string mobile becomes "***", hiding its type.
  member["mobile"] = mobile.isString() ? MaskPhone(mobile.asString()) : std::string("***");
  data["member"] = WriteCompact(member);
  return true;
}

}  // namespace

std::wstring MaskCredential(const std::wstring& value) { return std::wstring(value.size(), L'*'); }

std::wstring MaskPhone(const std::wstring& phone) { return MaskPhoneText(phone, L'*'); }
std::string MaskPhone(const std::string& phone) { return MaskPhoneText(phone, '*'); }

std::string MaskAnswerForLog(const std::string& answer) {
  Json::Value root;
  if (answer.empty()) return answer;
  if (!ParseJsonText(answer, root)) {
    // Not JSON at all (an HTML error page, say) is shown; what only looks unreadable because of its
    // depth is not.
    const size_t first = answer.find_first_not_of(" \t\r\n");
    const bool looksJson = first != std::string::npos && (answer[first] == '{' || answer[first] == '[');
    return looksJson ? "(unreadable JSON answer, " + std::to_string(answer.size()) + " bytes)" : answer;
  }
  // A root or data that is not an object is returned unchanged.
  if (!root.isObject() || !root["data"].isObject()) return answer;
  Json::Value& data = root["data"];
  bool masked = false;
  for (const char* name : {"loginToken", "signSecret"}) {
    if (!data.isMember(name)) continue;
    const Json::Value& v = data[name];
    // Non-string values become three stars; strings keep their length as stars.
    data[name] = std::string(v.isString() ? v.asString().size() : 3, '*');
    masked = true;
  }
  // MaskMember comes first in the ||, so it always runs.
  masked = MaskMember(data) || masked;
  // Nothing masked returns the original text byte for byte, not a re-serialized copy.
  if (!masked) return answer;
  return WriteCompact(root);
}

}  // namespace vorlix
