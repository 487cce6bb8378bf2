/*
 * Runs one worker thread per later encoder run. The constructor starts it, Run copies the pipe
 * into the recording through the relay until the pipe ends, and Join waits for it; only after Join
 * may the note it left be read.
 */
#include "recorder/win32/CFragmentAppender.h"

#include <vector>

namespace vorlix::recorder {

// How long fragments may wait for the run's first picture to be known before the estimate is taken.
constexpr ULONGLONG kShiftWaitMs = 3000;

CFragmentAppender::CFragmentAppender(CKernelHandle pipe, const std::wstring& recording, uint32_t lastSequence,
                                     std::function<std::optional<double>()> shift, double estimate)
    : m_pipe(std::move(pipe)), m_recording(recording), m_relay(lastSequence), m_shift(std::move(shift)),
      m_estimate(estimate) {
  // Started last, in the constructor body, when every member the thread reads is already set.
  m_thread = std::thread([this] { Run(); });
}

void CFragmentAppender::Join() {
  if (m_thread.joinable()) m_thread.join();
}

void CFragmentAppender::Run() {
  CFileHandle file(CreateFileW(m_recording.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) {
    m_note = L"the recording could not be opened to go on (error " + std::to_wstring(GetLastError()) + L")";
    return;
  }
  const ULONGLONG started = GetTickCount64();
  std::vector<char> buffer(1 << 16);
  unsigned long long written = 0;
  bool estimated = false;
  for (;;) {
    DWORD got = 0;
    // A failed read or zero bytes means the run's writing end has closed; this pass still feeds
    // the relay, then the loop ends.
    const bool more = ReadFile(m_pipe.Get(), buffer.data(), static_cast<DWORD>(buffer.size()), &got, nullptr) && got;
    // The shift comes from the run's log as soon as it shows there; failing that, the estimate is
    // used once the pipe ends or three seconds have passed since the thread began.
    if (!m_relay.HasShift()) {
      if (std::optional<double> s = m_shift()) {
        m_relay.SetShift(*s);
      } else if (!more || GetTickCount64() - started > kShiftWaitMs) {
        m_relay.SetShift(m_estimate);
        estimated = true;
      }
    }
    const std::string out = m_relay.Feed(buffer.data(), more ? got : 0);
    DWORD put = 0;
    if (!out.empty() && WriteFile(file.Get(), out.data(), static_cast<DWORD>(out.size()), &put, nullptr))
      written += put;
    if (!more) break;
  }
  m_note = std::to_wstring(m_relay.Fragments()) + L" fragments (" + std::to_wstring(written) +
           L" bytes) went on the recording" +
           (estimated ? L", placed by the moment the run was started (its first picture's was not in its log)" : L"") +
           (m_relay.Unfinished() ? L"; an unfinished fragment of " + std::to_wstring(m_relay.Unfinished()) +
                                       L" bytes was left out"
                                 : L"");
}

}  // namespace vorlix::recorder
