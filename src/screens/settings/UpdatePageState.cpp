/*
 * Drives the settings update page through stages (Checking, Offered, UpToDate, Downloading,
 * Failed, Refused, HandedOver) and fills the UpdatePageView the page draws. Init parses a
 * handed-over answer and either asks for a check or shows the result. OnCheckAnswer ignores late
 * answers during a download. OnLinkClicked starts a download only for a signed offer. OnProgress
 * moves the bar, and OnDownloadDone ends in HandedOver, Refused or Failed.
 */
#include "screens/settings/UpdatePageState.h"

#include <cctype>

#include "net/update/InstallerDownload.h"

namespace vorlix {

const wchar_t kUpdateStatusUpToDate[] = L"已更新到最新版本";
const wchar_t kUpdateStatusDownloading[] = L"正在更新到最新版本";
const wchar_t kUpdateStatusFailed[] = L"下载失败，请稍后重试";
const wchar_t kUpdateStatusRefused[] = L"安装包未通过校验";
const wchar_t kUpdateLinkOffer[] = L"<a>有可更新版本</a>";
const wchar_t kUpdateLinkBrowser[] = L"<a>在浏览器中下载</a>";

// Reads leading digits only, capped at 100: "42.5%" gives 42, "250" stops at 250 and gives 100,
// and "" or "abc" gives 0. The early cap keeps long digit runs from overflowing.
int PercentFromText(const std::string& percentText) {
  long value = 0;
  for (char c : percentText) {
    if (!std::isdigit(static_cast<unsigned char>(c))) break;
    value = value * 10 + (c - '0');
    if (value > 100) return 100;
  }
  return static_cast<int>(value);
}

// Returns true when the caller must start a check; otherwise the stage comes from the handed-over
// answer.
bool CUpdatePageState::Init(const std::string& handedOverAnswer, bool startCheck) {
  ParseUpdateInfo(handedOverAnswer, m_localVersion, m_info);
  m_view = UpdatePageView();
  if (startCheck) {
    m_stage = UpdatePageStage::Checking;
    return true;
  }
  ShowOfferOrUpToDate();
  return false;
}

void CUpdatePageState::ShowOfferOrUpToDate() {
  m_stage = HasOffer() ? UpdatePageStage::Offered : UpdatePageStage::UpToDate;
  m_view.linkVisible = m_stage == UpdatePageStage::Offered;
  m_view.linkText = kUpdateLinkOffer;
}

void CUpdatePageState::Refuse() {
  m_stage = UpdatePageStage::Refused;
  m_view.barVisible = false;
  m_view.barValue = 0;
  m_view.statusVisible = true;
  m_view.statusText = kUpdateStatusRefused;
  m_view.linkText = kUpdateLinkBrowser;
  m_view.linkVisible = !BrowserUrl().empty();
}

std::string CUpdatePageState::BrowserUrl() const {
  // Gives an address only in the Refused stage.
  if (m_stage != UpdatePageStage::Refused) return std::string();
  // Only web addresses go to the shell: a file:// or other URL would open or run a local file.
  std::string scheme;
  for (char c : m_info.url) {
    if (c == ':') break;
    scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  const bool web = (scheme == "http" || scheme == "https") && m_info.url.compare(scheme.size(), 3, "://") == 0;
  return web ? m_info.url : std::string();
}

void CUpdatePageState::OnCheckAnswer(const std::string& answer) {
  // A late answer must not take the page out of a download the user started meanwhile.
  if (m_stage == UpdatePageStage::Downloading || m_stage == UpdatePageStage::HandedOver) return;
  ParseUpdateInfo(answer, m_localVersion, m_info);
  ShowOfferOrUpToDate();
}

bool CUpdatePageState::OnLinkClicked() {
  if (m_stage != UpdatePageStage::Offered && m_stage != UpdatePageStage::Failed) return false;
  if (!HasOffer()) return false;
  // An offer without a signature is refused, not downloaded.
  if (m_info.signature.empty()) {
    Refuse();
    return false;
  }
  m_stage = UpdatePageStage::Downloading;
  // The reset keeps an earlier attempt's announced total from judging this download.
  m_announcedTotal = 0;
  m_view.linkVisible = false;
  m_view.statusVisible = true;
  m_view.statusText = kUpdateStatusDownloading;
  m_view.barVisible = false;  // until the first report: a server without a length sends none
  m_view.barValue = 0;
  return true;
}

void CUpdatePageState::OnProgress(const std::string& percentText, long long announcedTotal) {
  if (m_stage != UpdatePageStage::Downloading) return;
  // Zero or negative totals keep the value already known.
  if (announcedTotal > 0) m_announcedTotal = announcedTotal;
  m_view.barVisible = true;
  m_view.barValue = PercentFromText(percentText);
}

bool CUpdatePageState::OnDownloadDone(int result, long long fileSize) {
  if (m_stage != UpdatePageStage::Downloading) return false;
  m_view.barVisible = false;
  // Complete means result 0, a non-empty file, and a size equal to the announced total when one
  // came. Announced 1000 with a 998-byte file is not complete.
  const bool complete = result == 0 && fileSize > 0 && (m_announcedTotal <= 0 || fileSize == m_announcedTotal);
  if (complete) {
    m_stage = UpdatePageStage::HandedOver;
    return true;
  }
  if (IsInstallerRefusal(result)) {
    Refuse();
    return false;
  }
  // Failed shows the offer link again, and OnLinkClicked accepts Failed, so the user can retry.
  m_stage = UpdatePageStage::Failed;
  m_view.barValue = 0;
  m_view.statusVisible = true;
  m_view.statusText = kUpdateStatusFailed;
  m_view.linkText = kUpdateLinkOffer;
  m_view.linkVisible = true;
  return false;
}

}  // namespace vorlix
