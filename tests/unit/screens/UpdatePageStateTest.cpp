/*
 * Tests CUpdatePageState, which turns update answers and download events into a stage and a view
 * of link, status text and progress bar. A page gets the local version, then Init with an answer
 * received earlier and whether to run its own check, then OnCheckAnswer, OnLinkClicked, OnProgress
 * and OnDownloadDone in turn. The stage, the view and the return values are checked after each
 * call.
 */
#include <gtest/gtest.h>

#include <string>

#include "net/update/InstallerDownload.h"
#include "screens/settings/UpdatePageState.h"

namespace vorlix {
namespace {

const char kLocal[] = "V1.0.0.1";

// The page only passes the signature on (the download checks it); any text stands for one here.
std::string Answer(const std::string& versionCode, const std::string& url = "https://127.0.0.1:1/download/install.exe",
                   const std::string& signature = "\"signature\":\"c2lnbmVk\",") {
  // The signature argument brings its own trailing comma, so passing an empty one gives an answer
  // with no signature field at all.
  return "{\"code\":200,\"msg\":\"ok\",\"data\":{" + signature + "\"versionCode\":\"" + versionCode +
         "\",\"modifyDesc\":\"fixes\",\"url\":\"" + url + "\"}}";
}

// A page whose own check found an offer.
CUpdatePageState Offered() {
  // Any version other than kLocal is offered, older ones too, as the first test shows.
  CUpdatePageState page(kLocal);
  page.Init(std::string(), true);
  page.OnCheckAnswer(Answer("V2.0.0.0"));
  return page;
}

TEST(UpdatePageState, TheOwnCheckDecidesWhetherTheLinkShows) {
  CUpdatePageState page(kLocal);
  // Init returns true when the page runs its own check, and the answer passed in is not shown
  // while Checking.
  EXPECT_TRUE(page.Init(Answer("V2.0.0.0"), true));
  EXPECT_EQ(page.Stage(), UpdatePageStage::Checking);
  EXPECT_TRUE(page.IsBusy());
  EXPECT_FALSE(page.View().linkVisible) << "hidden until the page's own answer";
  page.OnCheckAnswer(Answer(kLocal));
  EXPECT_EQ(page.Stage(), UpdatePageStage::UpToDate);
  EXPECT_FALSE(page.View().linkVisible);
  EXPECT_FALSE(page.IsBusy());

  CUpdatePageState older(kLocal);
  older.Init(std::string(), true);
  older.OnCheckAnswer(Answer("V0.9.0.0"));  // the service may roll a build back
  EXPECT_EQ(older.Stage(), UpdatePageStage::Offered);
  EXPECT_TRUE(older.View().linkVisible);
  EXPECT_EQ(older.Info().url, "https://127.0.0.1:1/download/install.exe");
}

TEST(UpdatePageState, WithoutItsOwnCheckThePageShowsTheHandedOverAnswer) {
  CUpdatePageState page(kLocal);
  // Without its own check, Init returns false and shows the answer passed in at once.
  EXPECT_FALSE(page.Init(Answer("V2.0.0.0"), false));
  EXPECT_EQ(page.Stage(), UpdatePageStage::Offered);
  EXPECT_TRUE(page.View().linkVisible);
}

TEST(UpdatePageState, AnUnusableAnswerKeepsWhatThePageKnew) {
  // Empty, not JSON, a code other than 200, no data, data without versionCode, and a JSON array:
  // none changes the stage, so a fresh page ends UpToDate and a page with an earlier offer stays
  // Offered.
  const std::string unusable[] = {"", "not json", "{\"code\":500,\"data\":{\"versionCode\":\"V2.0.0.0\"}}",
                                  "{\"code\":200}", "{\"code\":200,\"data\":{\"url\":\"http://x/i.exe\"}}", "[1,2]"};
  for (const std::string& text : unusable) {
    CUpdatePageState fresh(kLocal);
    fresh.Init(std::string(), true);
    fresh.OnCheckAnswer(text);
    EXPECT_EQ(fresh.Stage(), UpdatePageStage::UpToDate) << text;
    EXPECT_FALSE(fresh.View().linkVisible) << text;

    // The start-up check had found an offer: it still stands.
    CUpdatePageState known(kLocal);
    known.Init(Answer("V2.0.0.0"), true);
    known.OnCheckAnswer(text);
    EXPECT_EQ(known.Stage(), UpdatePageStage::Offered) << text;
    EXPECT_TRUE(known.View().linkVisible) << text;
  }
}

// needUpdate is set, but with an empty url there is nothing to download, so the link stays hidden
// and a click starts nothing.
TEST(UpdatePageState, AnOfferWithoutAnInstallerShowsNoLink) {
  CUpdatePageState page(kLocal);
  page.Init(std::string(), true);
  page.OnCheckAnswer(Answer("V2.0.0.0", ""));
  EXPECT_TRUE(page.Info().needUpdate);
  EXPECT_FALSE(page.View().linkVisible);
  EXPECT_FALSE(page.OnLinkClicked());
}

TEST(UpdatePageState, ACompleteDownloadIsHandedOver) {
  CUpdatePageState page = Offered();
  ASSERT_TRUE(page.OnLinkClicked());
  EXPECT_EQ(page.Stage(), UpdatePageStage::Downloading);
  EXPECT_TRUE(page.IsBusy());
  EXPECT_FALSE(page.View().linkVisible);
  EXPECT_TRUE(page.View().statusVisible);
  EXPECT_EQ(page.View().statusText, kUpdateStatusDownloading);
  EXPECT_FALSE(page.View().barVisible) << "no bar before the first report";
  EXPECT_FALSE(page.OnLinkClicked()) << "a second click while downloading starts nothing";

  // The second argument is the announced length that OnDownloadDone later compares with the file
  // size.
  page.OnProgress("57", 1000);
  EXPECT_TRUE(page.View().barVisible);
  EXPECT_EQ(page.View().barValue, 57);
  page.OnProgress("", 1000);  // the speed not known yet
  EXPECT_EQ(page.View().barValue, 0);
  page.OnProgress("100", 1000);
  EXPECT_EQ(page.View().barValue, 100);

  EXPECT_TRUE(page.OnDownloadDone(0, 1000));
  EXPECT_EQ(page.Stage(), UpdatePageStage::HandedOver);
  EXPECT_FALSE(page.View().barVisible);
  EXPECT_FALSE(page.IsBusy());
  EXPECT_FALSE(page.OnLinkClicked());
}

// With no progress report no length was announced, so any positive size completes.
TEST(UpdatePageState, AServerWithoutALengthStillCompletesWithoutABar) {
  CUpdatePageState page = Offered();
  ASSERT_TRUE(page.OnLinkClicked());
  EXPECT_TRUE(page.OnDownloadDone(0, 5002));
  EXPECT_EQ(page.Stage(), UpdatePageStage::HandedOver);
}

// A nonzero result fails, and so does a zero result with a size of -1, a size of 0, or a size
// unlike the announced length. Each goes to Failed with the link shown again, and a later try with
// matching sizes completes.
TEST(UpdatePageState, AFailedOrIncompleteDownloadIsNeverHandedOver) {
  struct Case {
    const char* what;
    long long announced;  // 0: no report came
    int result;
    long long fileSize;
  } cases[] = {
      {"connection cut mid-way", 1000, 18, -1},
      {"refused by the server", 0, 404, -1},
      {"cancelled", 1000, 42, -1},
      {"shorter than announced", 1000, 0, 999},
      {"longer than announced", 1000, 0, 1001},
      {"reported done but no file", 0, 0, -1},
      {"empty file", 0, 0, 0},
  };
  for (const Case& c : cases) {
    CUpdatePageState page = Offered();
    ASSERT_TRUE(page.OnLinkClicked());
    if (c.announced > 0) page.OnProgress("50", c.announced);
    EXPECT_FALSE(page.OnDownloadDone(c.result, c.fileSize)) << c.what;
    EXPECT_EQ(page.Stage(), UpdatePageStage::Failed) << c.what;
    EXPECT_EQ(page.View().statusText, kUpdateStatusFailed) << c.what;
    EXPECT_TRUE(page.View().statusVisible) << c.what;
    EXPECT_TRUE(page.View().linkVisible) << c.what << ": the link is offered again";
    EXPECT_FALSE(page.View().barVisible) << c.what;
    // The next try starts over and may succeed.
    ASSERT_TRUE(page.OnLinkClicked()) << c.what;
    EXPECT_EQ(page.View().statusText, kUpdateStatusDownloading);
    page.OnProgress("100", 2000);
    EXPECT_TRUE(page.OnDownloadDone(0, 2000)) << c.what;
  }
}

// During a download a check answer changes neither the stage nor the offer; with no download
// running, progress and done are ignored and done returns false.
TEST(UpdatePageState, LateMessagesChangeNothing) {
  CUpdatePageState page = Offered();
  ASSERT_TRUE(page.OnLinkClicked());
  page.OnCheckAnswer(Answer(kLocal));  // an answer arriving during the download
  EXPECT_EQ(page.Stage(), UpdatePageStage::Downloading);
  EXPECT_EQ(page.Info().url, "https://127.0.0.1:1/download/install.exe");

  CUpdatePageState idle = Offered();
  idle.OnProgress("50", 1000);  // no download runs
  EXPECT_FALSE(idle.View().barVisible);
  EXPECT_FALSE(idle.OnDownloadDone(0, 1000));
  EXPECT_EQ(idle.Stage(), UpdatePageStage::Offered);
}

TEST(UpdatePageState, PercentTexts) {
  struct Case {
    const char* text;
    int value;
  } cases[] = {{"", 0}, {"0", 0}, {"57", 57}, {"100", 100}, {"250", 100}, {"abc", 0}, {"7x", 7}, {"-5", 0}};
  // Leading digits are read and clamped to 0..100: "250" gives 100, "7x" gives 7, and "-5" or
  // "abc" give 0.
  for (const Case& c : cases) EXPECT_EQ(PercentFromText(c.text), c.value) << c.text;
}

// These verdicts lead to Refused instead of Failed: the link switches to the browser text,
// BrowserUrl gives the installer's url, and later clicks download nothing.
TEST(UpdatePageState, AnUntrustedInstallerOffersItsLinkForTheBrowserAndRunsNothing) {
  // Refused after the download: the download's own verdicts.
  for (int result : {kInstallerSignatureBad, kInstallerSignatureMissing, kInstallerDigestMismatch, kInstallerNotHttps,
                     kInstallerNotHeld}) {
    CUpdatePageState page = Offered();
    ASSERT_TRUE(page.OnLinkClicked());
    EXPECT_FALSE(page.OnDownloadDone(result, 1000)) << result;
    EXPECT_EQ(page.Stage(), UpdatePageStage::Refused) << result;
    EXPECT_EQ(page.View().statusText, kUpdateStatusRefused);
    EXPECT_EQ(page.View().linkText, kUpdateLinkBrowser);
    EXPECT_TRUE(page.View().linkVisible);
    EXPECT_EQ(page.BrowserUrl(), "https://127.0.0.1:1/download/install.exe");
    EXPECT_FALSE(page.OnLinkClicked()) << "the link now opens the browser; it never downloads again";
  }
  // Refused before any download: the answer carries no signature.
  CUpdatePageState unsigned_(kLocal);
  unsigned_.Init(std::string(), true);
  // With no signature the link still shows; the first click refuses instead of downloading, and
  // only then does BrowserUrl give the url.
  unsigned_.OnCheckAnswer(Answer("V2.0.0.0", "http://example.invalid/i.exe", ""));
  EXPECT_TRUE(unsigned_.View().linkVisible);
  EXPECT_EQ(unsigned_.BrowserUrl(), "") << "only a refused installer goes to the browser";
  EXPECT_FALSE(unsigned_.OnLinkClicked());
  EXPECT_EQ(unsigned_.Stage(), UpdatePageStage::Refused);
  EXPECT_EQ(unsigned_.BrowserUrl(), "http://example.invalid/i.exe");

  // Anything but a web address is never handed to the shell, which would open or run a local file.
  for (const char* url : {"file:///C:/Windows/System32/calc.exe", "C:/x.exe", "javascript:alert(1)", "ftp://h/i.exe",
                          "https:/one-slash"}) {
    // Each of these urls is refused at the click with no browser url, and the link is hidden.
    CUpdatePageState page(kLocal);
    page.Init(std::string(), true);
    page.OnCheckAnswer(Answer("V2.0.0.0", url, ""));
    EXPECT_FALSE(page.OnLinkClicked()) << url;
    EXPECT_EQ(page.Stage(), UpdatePageStage::Refused) << url;
    EXPECT_EQ(page.BrowserUrl(), "") << url;
    EXPECT_FALSE(page.View().linkVisible) << url;
  }
  // A plain failure is not a refusal: the link downloads again.
  CUpdatePageState failed = Offered();
  ASSERT_TRUE(failed.OnLinkClicked());
  // A nonzero result that is none of the installer verdicts is a plain failure, so the offer link
  // comes back.
  EXPECT_FALSE(failed.OnDownloadDone(28, -1));
  EXPECT_EQ(failed.Stage(), UpdatePageStage::Failed);
  EXPECT_EQ(failed.View().linkText, kUpdateLinkOffer);
  EXPECT_TRUE(failed.OnLinkClicked());
}

}  // namespace
}  // namespace vorlix
