#include "base/Unexpected.h"

#include <atomic>

namespace vorlix {

namespace {

std::atomic<UnexpectedReporter> g_reporter{nullptr};

}  // namespace

void SetUnexpectedReporter(UnexpectedReporter reporter) { g_reporter = reporter; }

void ReportUnexpected(const char* where, const char* what) noexcept {
  UnexpectedReporter reporter = g_reporter.load();
  if (reporter == nullptr) return;
  try {
    reporter(where, what);
  } catch (...) {
    // A reporter that fails has nowhere left to report to.
  }
}

}  // namespace vorlix
