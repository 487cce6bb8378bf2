// The guard at the system's call-in points: anything thrown becomes one report and the fallback result.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "base/Unexpected.h"

namespace vorlix {
namespace {

std::vector<std::string> g_reports;

void Collect(const char* where, const char* what) { g_reports.push_back(std::string(where) + ": " + what); }
void Fail(const char*, const char*) { throw std::runtime_error("the reporter itself fails"); }

TEST(Unexpected, ThrownBecomesOneReportAndTheFallback) {
  SetUnexpectedReporter(&Collect);
  g_reports.clear();
  EXPECT_EQ(GuardCall<long>("proc", -1, [] { return 7L; }), 7);
  EXPECT_TRUE(g_reports.empty());
  EXPECT_EQ(GuardCall<long>("proc", -1, []() -> long { throw std::length_error("Exceeded stackLimit"); }), -1);
  EXPECT_EQ(GuardCall<int>("dialog", 0, []() -> int { throw 42; }), 0);
  ASSERT_EQ(g_reports.size(), 2u);
  EXPECT_EQ(g_reports[0], "proc: Exceeded stackLimit");
  EXPECT_EQ(g_reports[1], "dialog: an exception of unknown type");

  // Nothing escapes even when reporting fails, or when nobody listens.
  SetUnexpectedReporter(&Fail);
  EXPECT_EQ(GuardCall<int>("proc", 5, []() -> int { throw std::bad_alloc(); }), 5);
  SetUnexpectedReporter(nullptr);
  EXPECT_EQ(GuardCall<int>("proc", 6, []() -> int { throw std::bad_alloc(); }), 6);
}

}  // namespace
}  // namespace vorlix
