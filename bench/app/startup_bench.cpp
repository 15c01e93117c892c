// Start-up to the first frame, as a person starts the program: a new process of the terminal
// program (landscape, demo store packaged, a new terminal's empty data folder, so its login
// page) until its first window is painted, beside an empty Qt Widgets window started the same
// way (the named baseline, "empty Qt Widgets window"). Each round is a whole process; its peak
// memory is the child's high-water mark. Goal: at most 1.5x the time and 2x the memory.
// Under X when DISPLAY is set (xvfb-run gives one), otherwise on the offscreen platform.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "support/median.h"

namespace {

using bench_support::median;

struct Start {
  double seconds = 0;
  double peakMegabytes = 0;
  bool ok = false;
};

// Starts `program` with POS_FIRST_FRAME=exit and a fresh data folder; the time until it printed
// "first frame", and its peak memory once it ended.
Start startOnce(const char* program) {
  Start result;
  char dir[] = "/tmp/pos-startup-XXXXXX";
  if (!mkdtemp(dir)) return result;
  int out[2];
  if (pipe(out) != 0) return result;
  const auto begin = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(out[1], STDOUT_FILENO);
    close(out[0]);
    close(out[1]);
    setenv("POS_FIRST_FRAME", "exit", 1);
    setenv("POS_DATA_DIR", dir, 1);
    if (!getenv("DISPLAY")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    execl(program, program, static_cast<char*>(nullptr));
    _exit(127);
  }
  close(out[1]);
  std::string seen;
  char buffer[256];
  ssize_t n = 0;
  while (seen.find("first frame") == std::string::npos && (n = read(out[0], buffer, sizeof buffer)) > 0) {
    seen.append(buffer, std::size_t(n));
  }
  result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  result.ok = seen.find("first frame") != std::string::npos;
  close(out[0]);
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  result.peakMegabytes = double(usage.ru_maxrss) / 1024.0;
  std::string rm = std::string("rm -rf ") + dir;
  if (std::system(rm.c_str()) != 0) std::fputs("could not remove the data folder\n", stderr);
  return result;
}

// The figures are the rounds' medians: a start the machine held up (another process scheduled
// in, the disk cache evicted) moves a mean but not a median.
void BM_StartupToFirstFrameOverEmptyWindow(benchmark::State& state) {
  std::vector<double> program, baseline;
  double programMb = 0, baselineMb = 0;
  for (auto _ : state) {
    // Alternated, so that the machine's load falls on both alike.
    const Start b = startOnce(POS_EMPTY_WINDOW_PATH);
    const Start p = startOnce(POS_TERMINAL_PATH);
    if (!b.ok || !p.ok) {
      state.SkipWithError("a process did not report its first frame");
      return;
    }
    state.SetIterationTime(p.seconds);
    program.push_back(p.seconds);
    baseline.push_back(b.seconds);
    programMb = std::max(programMb, p.peakMegabytes);
    baselineMb = std::max(baselineMb, b.peakMegabytes);
  }
  state.counters["program_ms"] = 1000 * median(program);
  state.counters["empty_window_ms"] = 1000 * median(baseline);
  state.counters["ratio_vs_empty_window"] = median(program) / median(baseline);
  state.counters["program_peak_MB"] = programMb;
  state.counters["empty_window_peak_MB"] = baselineMb;
  state.counters["memory_ratio_vs_empty_window"] = programMb / baselineMb;
  state.SetLabel(getenv("DISPLAY") ? "under X; baseline: empty Qt Widgets window"
                                   : "offscreen; baseline: empty Qt Widgets window");
}
BENCHMARK(BM_StartupToFirstFrameOverEmptyWindow)->UseManualTime()->Iterations(21)->Unit(benchmark::kMillisecond);

}  // namespace
