#pragma once
// The last line of defence at the boundary where the system calls us (window procedures): an exception
// that escapes there would cross into the system's code and end the process. GuardCall runs the handler
// and turns anything thrown into one report through the registered reporter (the run log, set at start-up)
// and a fallback result.
#include <exception>

namespace vorlix {

using UnexpectedReporter = void (*)(const char* where, const char* what);

// Null restores the default, which reports nothing.
void SetUnexpectedReporter(UnexpectedReporter reporter);
void ReportUnexpected(const char* where, const char* what) noexcept;

template <typename Result, typename Handler>
Result GuardCall(const char* where, Result fallback, Handler&& handler) noexcept {
  try {
    return handler();
  } catch (const std::exception& e) {
    ReportUnexpected(where, e.what());
  } catch (...) {
    ReportUnexpected(where, "an exception of unknown type");
  }
  return fallback;
}

}  // namespace vorlix
