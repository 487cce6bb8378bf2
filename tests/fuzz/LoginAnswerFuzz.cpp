// The login worker's answer, as the login screen decides on it and writes it to the log: nothing may
// throw or crash, a stored session always has its token, and the log never shows the answer's token.
#include <cstddef>
#include <cstdint>
#include <string>

#include "screens/login/LoginAnswer.h"
#include "screens/login/LoginLogText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const auto kind = (data[0] & 1) ? vorlix::LoginRequestKind::Login : vorlix::LoginRequestKind::SendCode;
  const std::string answer(reinterpret_cast<const char*>(data + 1), size - 1);
  const vorlix::LoginReaction r = vorlix::CLoginAnswer::Decide(kind, answer);
  if (r.bStoreSession && r.token.empty()) __builtin_trap();
  if (r.bStoreSession && kind != vorlix::LoginRequestKind::Login) __builtin_trap();
  const std::string shown = vorlix::MaskAnswerForLog(answer);
  // A token long enough to be told from the rest of the text must not be in the line.
  if (r.bStoreSession && r.token.size() >= 12) {
    std::string token;
    for (wchar_t c : r.token) {
      if (c > 0x7F) return 0;
      token += static_cast<char>(c);
    }
    if (shown.find(token) != std::string::npos && answer.find(token) == answer.rfind(token)) __builtin_trap();
  }
  return 0;
}
