// The resend countdown's texts and what the login screen's log lines show of credentials.
#include <gtest/gtest.h>

#include <string>

#include "screens/login/LoginLogText.h"
#include "screens/login/ResendCountdown.h"

namespace vorlix {
namespace {

// The countdown starts at 60. Each Tick lowers the shown number and returns false while it runs
// from 59 down to 1. The sixtieth Tick returns true and puts the value back at 60, so the next
// Tick shows 59 again. Reset also returns the value to 60.
TEST(ResendCountdown, CountsFiftyNineSecondsInWhiteThenIsOverAndStartsAgain) {
  CResendCountdown c;
  EXPECT_EQ(c.GetValue(), 60);
  for (int expected = 59; expected >= 1; --expected) {
    ASSERT_FALSE(c.Tick()) << expected;
    // The text is the number followed by S inside a white color tag.
    EXPECT_EQ(c.GetText(), L"<c #ffffff>" + std::to_wstring(expected) + L"S</c>");
  }
  EXPECT_TRUE(c.Tick()) << "the sixtieth tick ends the wait";
  EXPECT_EQ(c.GetValue(), 60);
  EXPECT_FALSE(c.Tick());
  EXPECT_EQ(c.GetText(), L"<c #ffffff>59S</c>");
  c.Reset();
  EXPECT_EQ(c.GetValue(), 60);
}

TEST(LoginLogText, CredentialsAreMaskedAndEverythingElseStays) {
  // MaskCredential keeps the length: six characters give six stars, and empty stays empty.
  EXPECT_EQ(MaskCredential(L"482913"), L"******");
  EXPECT_EQ(MaskCredential(L""), L"");

  const std::string ok =
      R"({"code":200,"msg":"ok","data":{"loginToken":"tok-secret-1","signSecret":"sgn-secret-2","userId":"100001","member":"{\"nickName\":\"n\"}"}})";
  const std::string shown = MaskAnswerForLog(ok);
  EXPECT_EQ(shown.find("tok-secret-1"), std::string::npos) << shown;
  EXPECT_EQ(shown.find("sgn-secret-2"), std::string::npos) << shown;
  // The token becomes stars of its own length, 12, while the key name stays, so the log still
  // shows which field was present.
  EXPECT_NE(shown.find("\"loginToken\":\"************\""), std::string::npos) << shown;
  EXPECT_NE(shown.find("100001"), std::string::npos) << shown;
  EXPECT_NE(shown.find("nickName"), std::string::npos) << shown;
  EXPECT_EQ(shown.find('\n'), std::string::npos) << "one log line";

  // Answers without credentials, non-JSON text and an empty string come back byte for byte.
  for (const std::string& plain : {std::string(R"({"code":401,"msg":"no","data":null})"),
                                   std::string(R"({"code":200,"data":"post-1"})"), std::string("<html>"),
                                   std::string()})
    EXPECT_EQ(MaskAnswerForLog(plain), plain);
}

// A phone longer than five characters keeps its first three and last two characters with stars
// between, so "123456" gives "123*56"; five or fewer become all stars. The narrow overload is
// checked only for keeping the length.
TEST(LoginLogText, PhoneKeepsItsFirstThreeAndLastTwoDigits) {
  struct Case {
    const wchar_t* phone;
    const wchar_t* shown;
  } cases[] = {
      {L"13800138000", L"138******00"}, {L"+8613800138000", L"+86*********00"}, {L"123456", L"123*56"},
      {L"12345", L"*****"},             {L"1", L"*"},                           {L"", L""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MaskPhone(std::wstring(c.phone)), c.shown);
    std::string narrow;
    // Narrows by a plain cast, which keeps each character because every phone here is ASCII.
    for (const wchar_t* p = c.phone; *p; ++p) narrow += static_cast<char>(*p);
    EXPECT_EQ(MaskPhone(narrow).size(), narrow.size());
  }
}

TEST(LoginLogText, MobileInsideTheMemberTextIsMasked) {
  const std::string ok =
      R"({"code":200,"data":{"loginToken":"t","signSecret":"s","member":"{\"nickName\":\"n\",\"mobile\":\"13912345678\"}"}})";
  const std::string shown = MaskAnswerForLog(ok);
  EXPECT_EQ(shown.find("13912345678"), std::string::npos) << shown;
  // The mobile inside the member text is masked as MaskPhone does it: 11 digits leave 6 stars.
  EXPECT_NE(shown.find("139******78"), std::string::npos) << shown;
  EXPECT_NE(shown.find("nickName"), std::string::npos) << shown;

  // A member text that cannot be read is not copied into the log: it may hold the number in any form.
  const std::string odd = R"({"code":200,"data":{"member":"{\"mobile\":\"13912345678\""}})";
  EXPECT_EQ(MaskAnswerForLog(odd).find("13912345678"), std::string::npos) << MaskAnswerForLog(odd);
}

TEST(LoginLogText, AnswersTooDeepToReadAreNotWrittenAndDoNotThrow) {
  // At each depth the too-deep part sits in one of three places: the whole answer, inside data
  // next to a token, or inside the member text.
  for (int depth : {65, 1001, 2000, 100000}) {
    SCOPED_TRACE(depth);
    const std::string array = std::string(depth, '[') + std::string(depth, ']');
    const std::string inData = R"({"code":200,"data":{"loginToken":"tok-9","x":)" + array + "}}";
    std::string member;
    for (int i = 0; i < depth; ++i) member += "{\\\"a\\\":";
    member += "1" + std::string(depth, '}');
    const std::string inMember = R"({"code":200,"data":{"loginToken":"tok-9","member":")" + member + "\"}}";
    for (const std::string& answer : {array, inData, inMember}) {
      std::string shown;
      ASSERT_NO_THROW(shown = MaskAnswerForLog(answer));
      EXPECT_EQ(shown.find("tok-9"), std::string::npos);
      EXPECT_LT(shown.size(), 200u) << "not the whole answer";
    }
  }
}

}  // namespace
}  // namespace vorlix
