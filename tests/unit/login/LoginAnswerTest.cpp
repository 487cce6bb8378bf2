// What the login screen does with each answer its worker hands over, from canned service answers.
#include <gtest/gtest.h>

#include <string>

#include "base/TextConv.h"
#include "screens/login/LoginAnswer.h"

namespace vorlix {
namespace {

// "小明" in UTF-8, as the service sends it inside the member text.
const std::string kNick = "\xE5\xB0\x8F\xE6\x98\x8E";

// Builds a successful login answer around the given member text, which must already be a JSON
// value. userId defaults to a quoted string, so a caller can pass a bare number instead, as the
// 100002 check does.
std::string LoginOk(const std::string& memberText, const std::string& userId = "\"100001\"") {
  return R"({"code":200,"msg":"ok","data":{"loginToken":"tok-1","signSecret":"sec-1","userId":)" + userId +
         R"(,"member":)" + memberText + "}}";
}

// The LoginReaction flags expected for one row. text and caption are the message box's strings and
// are compared by content.
struct Expect {
  bool store;
  bool finish;
  bool enableLogin;
  bool resetCountdown;
  const wchar_t* text;  // null: no box
  const wchar_t* caption;
};

struct Case {
  const char* name;
  LoginRequestKind kind;
  std::string answer;
  Expect expect;
};

// The six Expect values group the rows. A refusal is a well-formed object whose code is missing or
// not 200, or whose success data lacks a usable token. Anything not read as such an object,
// including "code" given as text, counts as a failed request. Only Login rows re-enable the login
// button, and only failed SendCode rows reset the countdown.
TEST(LoginAnswer, EachAnswerLeadsToItsReaction) {
  const Expect accepted = {true, true, true, false, nullptr, nullptr};
  const Expect refused = {false, false, true, false, kTextLoginRefused, kLoginFailedCaption};
  const Expect loginLost = {false, false, true, false, kTextNetworkFailed, kLoginFailedCaption};
  const Expect codeSent = {false, false, false, false, nullptr, nullptr};
  const Expect codeRefused = {false, false, false, true, kTextSendCodeRefused, kSendCodeFailedCaption};
  const Expect codeLost = {false, false, false, true, kTextNetworkFailed, kSendCodeFailedCaption};
  const auto L = LoginRequestKind::Login;
  const auto S = LoginRequestKind::SendCode;
  const Case cases[] = {
      {"login accepted", L, LoginOk(R"("{\"nickName\":\")" + kNick + R"(\"}")"), accepted},
      {"member not JSON", L, LoginOk(R"("<not json>")"), accepted},
      {"member missing", L, R"({"code":200,"data":{"loginToken":"t","signSecret":"s","userId":"1"}})", accepted},
      {"login refused", L, R"({"code":401,"msg":"code mismatch","data":null})", refused},
      {"code member missing", L, R"({"msg":"?"})", refused},
      {"success without token", L, R"({"code":200,"data":{"signSecret":"s","userId":"1"}})", refused},
      {"success, data not an object", L, R"({"code":200,"data":"x"})", refused},
      {"login: nothing came", L, "", loginLost},
      {"login: HTML", L, "<html>502 Bad Gateway</html>", loginLost},
      {"login: JSON array", L, "[200]", loginLost},
      {"login: code as text", L, R"({"code":"200","data":{"loginToken":"t"}})", loginLost},
      {"login: cut short", L, LoginOk("\"{}\"").substr(0, 30), loginLost},
      {"code sent", S, R"({"code":200,"msg":"ok","data":"post-7"})", codeSent},
      {"code refused", S, R"({"code":400,"msg":"mobile","data":null})", codeRefused},
      {"code: nothing came", S, "", codeLost},
      {"code: garbage", S, std::string(5000, '\x01'), codeLost},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const LoginReaction r = CLoginAnswer::Decide(c.kind, c.answer);
    EXPECT_EQ(r.bStoreSession, c.expect.store);
    EXPECT_EQ(r.bFinish, c.expect.finish);
    // bReportLogin is expected to follow bFinish in every row.
    EXPECT_EQ(r.bReportLogin, c.expect.finish);
    EXPECT_EQ(r.bEnableLogin, c.expect.enableLogin);
    EXPECT_EQ(r.bResetCountdown, c.expect.resetCountdown);
    // The post id is kept only for a SendCode answer that shows no box, which here is the
    // code-sent row.
    EXPECT_EQ(r.bKeepPostId, c.kind == S && c.expect.text == nullptr);
    if (c.expect.text == nullptr) {
      EXPECT_EQ(r.message.text, nullptr);
    } else {
      ASSERT_NE(r.message.text, nullptr);
      EXPECT_EQ(std::wstring(r.message.text), c.expect.text);
      EXPECT_EQ(std::wstring(r.message.caption), c.expect.caption);
      EXPECT_EQ(r.message.type, kLoginBoxError) << "refusals and failures carry the error icon";
    }
  }
}

TEST(LoginAnswer, AcceptedLoginCarriesTheSessionAndTheNickname) {
  // Wide fields come from the UTF-8 answer: the nickname equals Utf8ToWide of the same bytes.
  LoginReaction r = CLoginAnswer::Decide(LoginRequestKind::Login, LoginOk(R"("{\"nickName\":\")" + kNick + R"(\"}")"));
  EXPECT_EQ(r.token, L"tok-1");
  EXPECT_EQ(r.secret, L"sec-1");
  EXPECT_EQ(r.userId, L"100001");
  EXPECT_EQ(r.nickName, Utf8ToWide(kNick));

  // An unreadable member still ends the login with the session, and with no name rather than an old one.
  r = CLoginAnswer::Decide(LoginRequestKind::Login, LoginOk(R"("{nickName")"));
  EXPECT_TRUE(r.bFinish);
  EXPECT_EQ(r.token, L"tok-1");
  EXPECT_EQ(r.nickName, L"");

  // Here userId is the bare number 100002, not a string.
  r = CLoginAnswer::Decide(LoginRequestKind::Login, LoginOk(R"("{}")", "100002"));
  EXPECT_EQ(r.userId, L"100002") << "a numeric id keeps its digits";
}

TEST(LoginAnswer, CodeAnswerKeepsItsPostIdAndARefusalKeepsNone) {
  // On success the data string itself becomes postId.
  LoginReaction r = CLoginAnswer::Decide(LoginRequestKind::SendCode, R"({"code":200,"data":"9f2c-post"})");
  EXPECT_EQ(r.postId, L"9f2c-post");
  EXPECT_FALSE(r.bEnableLogin) << "a code answer leaves the login button alone";
  // Code 500 with the same data: postId stays empty and bKeepPostId is false.
  r = CLoginAnswer::Decide(LoginRequestKind::SendCode, R"({"code":500,"data":"9f2c-post"})");
  EXPECT_FALSE(r.bKeepPostId);
  EXPECT_EQ(r.postId, L"");
}

TEST(LoginAnswer, AnswersNestedTooDeepAreReadAsNoAnswer) {
  // Each depth builds an array nested that deep to stand for the whole answer, and a member text
  // of that many nested objects with its quotes escaped for a JSON string.
  for (int depth : {1001, 2000, 100000}) {
    SCOPED_TRACE(depth);
    const std::string array = std::string(depth, '[') + std::string(depth, ']');
    std::string member;
    for (int i = 0; i < depth; ++i) member += "{\\\"a\\\":";
    member += "1" + std::string(depth, '}');
    LoginReaction r;
    // The whole answer too deep: the request failed on the way, the user may try again.
    ASSERT_NO_THROW(r = CLoginAnswer::Decide(LoginRequestKind::Login, R"({"code":200,"data":)" + array + "}"));
    EXPECT_FALSE(r.bStoreSession);
    EXPECT_TRUE(r.bEnableLogin);
    // Only the member text too deep: the login holds, the nickname stays empty.
    ASSERT_NO_THROW(r = CLoginAnswer::Decide(LoginRequestKind::Login, LoginOk("\"" + member + "\"")));
    EXPECT_TRUE(r.bStoreSession);
    EXPECT_EQ(r.nickName, L"");
    // A SendCode answer nested too deep is treated as a lost request, so the countdown is reset.
    ASSERT_NO_THROW(r = CLoginAnswer::Decide(LoginRequestKind::SendCode, array));
    EXPECT_TRUE(r.bResetCountdown);
  }
}

}  // namespace
}  // namespace vorlix
