/*
 * Turns the pipeline's progress and queue reports into what the panel draws, using the current
 * session's cancel flag and a remembered bit for whether a queue note is on the status line.
 */
#include "recording/clips/ProcessingPanel.h"

#include "recording/UploadQueueResume.h"

namespace vorlix {

std::shared_ptr<std::atomic<bool>> CProcessingPanel::NewSession() {
  // A worker still holding the earlier pointer keeps that flag's value.
  m_cancel = std::make_shared<std::atomic<bool>>(false);
  return m_cancel;
}

std::optional<int> CProcessingPanel::Percent(int clipPercent) {
  const int value = m_progress.OnProgerssMsg(clipPercent);
  if (value < 0 || Cancelled()) return std::nullopt;
  return value;
}

std::optional<std::wstring> CProcessingPanel::QueueStatus(int waiting, int percent, bool sessionOwnsStatus) {
  if (sessionOwnsStatus) return std::nullopt;
  const std::wstring text = WaitingUploadsText(waiting, percent);
  // An empty text clears the line only once, after a note; otherwise the line keeps whatever it
  // shows.
  if (text.empty() && !m_bQueueStatusShown) return std::nullopt;
  m_bQueueStatusShown = !text.empty();
  return text.empty() ? std::wstring() : L"<c #9abecc>" + text + L"</c>";
}

}  // namespace vorlix
