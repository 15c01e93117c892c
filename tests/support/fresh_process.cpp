/*
 * Turns a check's verdict into the exit code of a child process: 0 when every expectation held, 1
 * otherwise.
 */
#include "support/fresh_process.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

void FreshProcessReport::expect(bool condition, const QString& what) {
  if (condition) return;
  _passed = false;
  std::fprintf(stderr, "not so: %s\n", what.toUtf8().constData());
}

void expectInFreshProcess(const std::function<void(FreshProcessReport&)>& check, const char* stderrPattern) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // _Exit runs no exit handlers or static destructors, so stderr is flushed by hand first.
  EXPECT_EXIT(
      {
        FreshProcessReport report;
        check(report);
        std::fflush(stderr);
        std::_Exit(report.passed() ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), stderrPattern);
}
