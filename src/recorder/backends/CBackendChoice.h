#pragma once
// Which backend of one stage (capture or encoder) the recorder uses.
//
// The first candidate, best first, whose probe passed; the profile may force one for a support case,
// which then goes first if its probe passes. A backend that fails mid-run gives way to the next one after
// it whose probe passed. The last candidate is the software path: it is taken when nothing else is left,
// even after its probe refused it, since a recording that may fail beats none. A stage that keeps failing
// (more than kMaxFailuresPerMinute within a minute) gives up, as the recorder did before it had choices.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "recorder/backends/Backends.h"

namespace vorlix::recorder {

class CBackendChoice {
 public:
  enum class FailOver { Next, Again, GiveUp };
  static constexpr int kMaxFailuresPerMinute = 3;

  // stage: "capture" or "encoder", for the notes. forced: a candidate's name, or empty / "auto" for none.
  CBackendChoice(std::wstring stage, std::vector<std::wstring> order, const std::wstring& forced);

  // The candidates to probe, in order.
  const std::vector<std::wstring>& Order() const { return m_order; }
  // Takes the probes' results; a candidate without one counts as refused.
  void Decide(const std::map<std::wstring, ProbeResult>& results);
  const std::wstring& Current() const { return m_order[m_current]; }
  bool IsLastResort() const { return m_current + 1 == m_order.size(); }

  // The current backend failed while recording (nowMs: any steady clock). Next: Current() is another
  // backend; Again: start the same one again; GiveUp: stop recording.
  FailOver OnFailure(const std::wstring& why, int64_t nowMs);

  // Every refusal with its reason and every choice, in the order they happened, for the log.
  const std::vector<std::wstring>& Notes() const { return m_notes; }
  // One line for the settings window: the choice, then what was refused and why.
  std::wstring Summary() const;

 private:
  bool Works(size_t i) const;

  std::wstring m_stage;
  std::vector<std::wstring> m_order;
  std::wstring m_forced;
  std::map<std::wstring, ProbeResult> m_results;
  size_t m_current;
  std::wstring m_why;  // why the current one is in use
  std::vector<int64_t> m_failures;
  std::vector<std::wstring> m_notes;
};

}  // namespace vorlix::recorder
