/*
 * Fills UpdateInfo from the update service's JSON answer; an answer that fails to parse, lacks an
 * integer code of 200 or a text versionCode leaves info untouched. Otherwise an update is needed
 * whenever the remote version text differs from the local one, and description, URL, digest and
 * signature are then read from data.
 */
#include "net/update/UpdateInfo.h"

#include "base/JsonText.h"
#include "base/TextConv.h"
#include "shell/Log.h"

namespace vorlix {

void ParseUpdateInfo(const std::string& resultText, const std::string& localVersion, UpdateInfo& info) {
  if (LogEnabled(2)) LogWrite(LogBegin(2, "DlgCheckUpdate", __LINE__) << "ParseUpdateInfo info:" << resultText << '\n');
  Json::Value root;
  if (!ParseJsonText(resultText, root) || !root.isObject()) return;
  const Json::Value& code = root["code"];
  if (!code.isInt() || code.asInt() != 200) return;
  const Json::Value& data = root["data"];
  if (!data.isObject() || !data["versionCode"].isString()) return;
  if (LogEnabled(2))
    LogWrite(LogBegin(2, "DlgCheckUpdate", __LINE__) << "ParseUpdateInfo localVersion:" << localVersion << '\n');
  info.resultText = resultText;
  // Plain text inequality, not an ordering: a remote "1.2" against a local "1.3" also counts as an
  // update.
  info.needUpdate = data["versionCode"].asString() != localVersion;
  if (info.needUpdate) {
    info.description = Utf8ToWide(data["modifyDesc"].isString() ? data["modifyDesc"].asString() : std::string());
    info.url = data["url"].isString() ? data["url"].asString() : std::string();
    info.sha256.clear();
    // An absent sha256 stays empty, meaning none announced; a "-" set below never equals a hex
    // digest, so CheckInstaller then returns DigestMismatch.
    if (data.isMember("sha256")) {
      const Json::Value& digest = data["sha256"];
      // Anything but a text is kept as a value no digest equals: the service meant to send one.
      info.sha256 = digest.isString() ? digest.asString() : std::string("-");
      if (info.sha256.empty()) info.sha256 = "-";
      // Only A to F are lowered, the letters a hex digest can hold.
      for (char& c : info.sha256) {
        if (c >= 'A' && c <= 'F') c = static_cast<char>(c - 'A' + 'a');
      }
    }
    info.signature.clear();
    // An absent signature stays empty and is refused as missing before any download; "-" is
    // downloaded but fails DecodeSignature's length check, so it reads as a bad signature.
    if (data.isMember("signature")) {
      const Json::Value& signature = data["signature"];
      info.signature = signature.isString() && !signature.asString().empty() ? signature.asString() : std::string("-");
    }
    if (LogEnabled(2))
      LogWrite(LogBegin(2, "DlgCheckUpdate", __LINE__) << "ParseUpdateInfo NeedUpdate \n UpdateLog:"
                                                       << WideToAnsi(info.description) << "\n UpdateUrl:" << info.url
                                                       << '\n');
  } else if (LogEnabled(2)) {
    LogWrite(LogBegin(2, "DlgCheckUpdate", __LINE__) << "ParseUpdateInfo Do Not NeedUpdate " << '\n');
  }
}

}  // namespace vorlix
