#pragma once

#include <QString>

#include <functional>

// What a check run in a fresh process found: each thing that was not so is written to the
// standard error at once, which the test shows when the check fails.
class FreshProcessReport {
 public:
  void expect(bool condition, const QString& what);
  bool passed() const { return _passed; }

 private:
  bool _passed = true;
};

// Runs `check` in a new run of this test program that does nothing else (GoogleTest's death-test
// machinery in its "threadsafe" style, which starts the program again rather than forking it):
// nothing is loaded or cached there yet, whichever tests ran before in this process. The test
// fails unless every expectation of the report held and the process's standard error (where the
// log goes) matches `stderrPattern`.
void expectInFreshProcess(const std::function<void(FreshProcessReport&)>& check, const char* stderrPattern = "");
