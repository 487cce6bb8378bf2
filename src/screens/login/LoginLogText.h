#pragma once
// The login screen's log lines carry no credential in clear: the verification code and the session
// values of a login answer are written as asterisks, one a character; a phone number keeps its first
// three and last two digits, enough to tell two numbers apart in a support case.
#include <string>

namespace vorlix {

std::wstring MaskCredential(const std::wstring& value);
std::wstring MaskPhone(const std::wstring& phone);
std::string MaskPhone(const std::string& phone);
// The answer as the log shows it: data."loginToken" and data."signSecret" masked in a JSON answer, and
// "mobile" inside the JSON text data."member"; any other text unchanged. A JSON answer that cannot be
// read (too deep, for one) is not written at all: it could hold anything.
std::string MaskAnswerForLog(const std::string& answer);

}  // namespace vorlix
