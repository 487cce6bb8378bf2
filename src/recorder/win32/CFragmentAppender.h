#pragma once
// Moves a later encoder run's output from its pipe onto the recording, on a thread of its own: whole
// fragments only, numbered on and put on the recording's timeline (CFragmentRelay).
#include <windows.h>

#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "base/win32/Handle.h"
#include "recorder/FragmentJoin.h"

namespace vorlix::recorder {

class CFragmentAppender {
 public:
  // shift: the run's first picture after the recording's first, in seconds, once known; estimate: what
  // to take when it is not known by the time fragments come in for a few seconds.
  CFragmentAppender(CKernelHandle pipe, const std::wstring& recording, uint32_t lastSequence,
                    std::function<std::optional<double>()> shift, double estimate);
  ~CFragmentAppender() { Join(); }
  CFragmentAppender(const CFragmentAppender&) = delete;
  CFragmentAppender& operator=(const CFragmentAppender&) = delete;

  // Waits until the run's output has ended (the run exits or is stopped) and everything is written.
  void Join();
  // For the log, after Join.
  std::wstring Note() const { return m_note; }

 private:
  void Run();

  CKernelHandle m_pipe;
  std::wstring m_recording;
  CFragmentRelay m_relay;
  std::function<std::optional<double>()> m_shift;
  double m_estimate;
  std::wstring m_note;
  std::thread m_thread;
};

}  // namespace vorlix::recorder
