/*
 * Holds one stage's candidates in order and which of them is current. The constructor checks a
 * forced name, Decide picks from the probe results, and OnFailure moves on during recording. All
 * three append to m_notes, in the order things happened.
 */
#include "recorder/backends/CBackendChoice.h"

#include <algorithm>

namespace vorlix::recorder {

CBackendChoice::CBackendChoice(std::wstring stage, std::vector<std::wstring> order, const std::wstring& forced)
    : m_stage(std::move(stage)), m_order(std::move(order)), m_current(m_order.size() - 1) {
  if (forced.empty() || forced == L"auto") return;
  // An unknown forced name leaves m_forced empty, so Decide treats the stage as auto.
  if (std::find(m_order.begin(), m_order.end(), forced) == m_order.end()) {
    m_notes.push_back(L"the profile names an unknown " + m_stage + L" \"" + forced + L"\"; ignored");
    return;
  }
  m_forced = forced;
}

bool CBackendChoice::Works(size_t i) const {
  auto it = m_results.find(m_order[i]);
  return it != m_results.end() && it->second.bWorks;
}

void CBackendChoice::Decide(const std::map<std::wstring, ProbeResult>& results) {
  m_results = results;
  for (const std::wstring& name : m_order) {
    auto it = m_results.find(name);
    // An unprobed candidate is recorded as refused but gets no note.
    if (it == m_results.end()) m_results[name] = ProbeResult{false, L"not probed"};
    else if (!it->second.bWorks) m_notes.push_back(m_stage + L" " + name + L" refused: " + it->second.reason);
  }
  if (!m_forced.empty()) {
    const size_t at = std::find(m_order.begin(), m_order.end(), m_forced) - m_order.begin();
    if (Works(at)) {
      m_current = at;
      m_why = L"forced by the profile";
      m_notes.push_back(m_stage + L": " + Current() + L" (" + m_why + L")");
      return;
    }
    m_notes.push_back(L"the profile forces the " + m_stage + L" " + m_forced +
                      L", which was refused; taking the first that works");
  }
  for (size_t i = 0; i < m_order.size(); ++i) {
    if (!Works(i)) continue;
    m_current = i;
    m_why = i == 0 ? L"the best one, and it works" : L"the first that works";
    m_notes.push_back(m_stage + L": " + Current() + L" (" + m_why + L")");
    return;
  }
  // Reached only when no candidate works: the last one is taken whatever its probe said.
  m_current = m_order.size() - 1;
  m_why = L"every candidate was refused; the last resort is tried anyway";
  m_notes.push_back(m_stage + L": " + Current() + L" (" + m_why + L")");
}

CBackendChoice::FailOver CBackendChoice::OnFailure(const std::wstring& why, int64_t nowMs) {
  // Failures 60 s old or older drop out before the new one counts, so the fourth failure within a
  // minute gives up.
  m_failures.erase(std::remove_if(m_failures.begin(), m_failures.end(),
                                  [nowMs](int64_t at) { return nowMs - at >= 60000; }),
                   m_failures.end());
  m_failures.push_back(nowMs);
  const std::wstring failed = Current();
  // Once the failed backend is no longer current, Summary lists it as refused with this reason.
  m_results[failed] = ProbeResult{false, L"failed while recording: " + why};
  if (static_cast<int>(m_failures.size()) > kMaxFailuresPerMinute) {
    m_notes.push_back(m_stage + L" " + failed + L" failed while recording (" + why + L"), " +
                      std::to_wstring(m_failures.size()) + L" failures within a minute: giving up");
    return FailOver::GiveUp;
  }
  // Only candidates after the current one are tried, and refused ones are skipped except the last.
  // With nvenc, qsv, mf and x264, if nvenc fails, qsv was refused and mf passed, mf is taken. When
  // the last resort itself fails, nothing follows it and Again is returned.
  for (size_t i = m_current + 1; i < m_order.size(); ++i) {
    if (!Works(i) && i + 1 < m_order.size()) continue;
    m_current = i;
    m_why = L"after " + failed + L" failed while recording";
    m_notes.push_back(m_stage + L" " + failed + L" failed while recording (" + why + L"); going on with " +
                      Current());
    return FailOver::Next;
  }
  m_why = L"started again after it failed while recording";
  m_notes.push_back(m_stage + L" " + failed + L" failed while recording (" + why +
                    L"); nothing comes after it, starting it again");
  return FailOver::Again;
}

std::wstring CBackendChoice::Summary() const {
  std::wstring text = Current() + L" (" + m_why + L")";
  for (const std::wstring& name : m_order) {
    auto it = m_results.find(name);
    if (it != m_results.end() && !it->second.bWorks && name != Current())
      text += L"; " + name + L" refused: " + it->second.reason;
  }
  return text;
}

}  // namespace vorlix::recorder
