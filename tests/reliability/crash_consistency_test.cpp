// A process that is killed at any moment while it changes the store leaves a store that opens,
// holds every change the process saw return, and is exactly one of the documents the stream went
// through.
#include "change_stream.h"
#include "core/json.h"
#include "host/sqlite_local_store.h"
#include "store/document_persister.h"
#include "store/state_fields.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <random>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace tavelo::reliability {
namespace {

constexpr dates::Millis kStart = 1773135000000; // 2026-03-10T09:30:00Z

dates::Millis trialClock(int trial) {
  return kStart + trial * dates::kDayMs;
}

std::string trialPrefix(int trial) {
  return "t" + std::to_string(trial) + "-";
}

// The child: runs stream `trial` over the store file, reporting each step once it has returned.
[[noreturn]] void runWriter(const std::filesystem::path& file, int trial, int reportFd) {
  SqliteLocalStore local(file);
  FixedClock clock(trialClock(trial));
  PrefixedIds ids(trialPrefix(trial));
  AppStore store(clock, ids, &local);
  if (store.loadKind() != LoadOutcome::Kind::Loaded && store.loadKind() != LoadOutcome::Kind::Empty)
    _exit(3);
  for (std::uint32_t step = 1;; ++step) {
    try {
      applyStreamStep(store, clock, static_cast<std::uint64_t>(trial), step);
    } catch (...) {
      _exit(2);
    }
    if (write(reportFd, &step, sizeof step) != static_cast<ssize_t>(sizeof step))
      _exit(4);
  }
}

struct Killed {
  std::uint32_t reported = 0; // the last step the child saw return
  int status = 0;
};

// Starts the writer, lets it report `before` steps, waits `delay` more, then kills it.
Killed runAndKill(const std::filesystem::path& file, int trial, std::uint32_t before,
                  std::chrono::microseconds delay) {
  int fds[2];
  if (pipe(fds) != 0)
    throw std::runtime_error("pipe failed");
  const pid_t pid = fork();
  if (pid < 0)
    throw std::runtime_error("fork failed");
  if (pid == 0) {
    close(fds[0]);
    runWriter(file, trial, fds[1]);
  }
  close(fds[1]);
  Killed k;
  std::uint32_t buffer[256];
  std::size_t pendingBytes = 0; // reads may split a report
  auto readSome = [&] {
    const ssize_t n =
        read(fds[0], reinterpret_cast<char*>(buffer) + pendingBytes, sizeof buffer - pendingBytes);
    if (n < 0)
      return errno == EINTR;
    if (n == 0)
      return false; // the child is gone
    pendingBytes += static_cast<std::size_t>(n);
    const std::size_t whole = pendingBytes / sizeof(std::uint32_t);
    if (whole > 0) {
      k.reported = buffer[whole - 1];
      const std::size_t rest = pendingBytes % sizeof(std::uint32_t);
      std::memmove(buffer, reinterpret_cast<char*>(buffer) + whole * sizeof(std::uint32_t), rest);
      pendingBytes = rest;
    }
    return true;
  };
  while (k.reported < before && readSome()) {
  }
  std::this_thread::sleep_for(delay);
  kill(pid, SIGKILL);
  while (readSome()) {
  }
  close(fds[0]);
  waitpid(pid, &k.status, 0);
  return k;
}

TEST(CrashConsistency, KilledAtRandomMomentsTheStoreHoldsEveryReportedChange) {
  TempFolder folder("crash");
  const auto file = folder.path() / "tavelo.db";
  std::mt19937 rng(20261215);
  constexpr int kTrials = 40;
  for (int trial = 0; trial < kTrials; ++trial) {
    SCOPED_TRACE("trial " + std::to_string(trial));
    // What the store holds before this trial; the child starts from it too. Closed before the fork.
    AppState start;
    {
      SqliteLocalStore local(file);
      FixedClock clock(trialClock(trial));
      PrefixedIds ids("unused");
      AppStore store(clock, ids, &local);
      start = store.state();
    }
    const std::uint32_t before = rng() % 30;
    const auto delay = std::chrono::microseconds(rng() % 4000);
    const Killed k = runAndKill(file, trial, before, delay);
    ASSERT_TRUE(WIFSIGNALED(k.status) && WTERMSIG(k.status) == SIGKILL)
        << "the writer stopped by itself, status " << k.status;

    // The documents the stream went through: after the last reported step, and after the next one
    // (which may have been committed just before the kill).
    FixedClock clock(trialClock(trial));
    PrefixedIds ids(trialPrefix(trial));
    AppStore replay(clock, ids);
    replay.replace(start);
    for (std::uint32_t step = 1; step <= k.reported; ++step)
      applyStreamStep(replay, clock, static_cast<std::uint64_t>(trial), step);
    const std::string reported = serializeDocument(replay.state(), true);
    applyStreamStep(replay, clock, static_cast<std::uint64_t>(trial), k.reported + 1);
    const std::string next = serializeDocument(replay.state(), true);

    ASSERT_EQ(integrityCheck(file), "ok");
    SqliteLocalStore local(file);
    const DocumentRows rows = local.readDocument();
    const std::string assembled = assembleDocumentText(rows);
    EXPECT_NO_THROW(json::parse(assembled));
    PrefixedIds loadIds("unused");
    AppStore loaded(clock, loadIds, &local);
    if (rows.empty()) {
      ASSERT_EQ(k.reported, 0u) << "a reported change is missing: the store is empty";
      continue;
    }
    ASSERT_EQ(loaded.loadKind(), LoadOutcome::Kind::Loaded) << loaded.loadProblem();
    const std::string got = serializeDocument(loaded.state(), true);
    ASSERT_EQ(firstDifference(assembled, got), "");
    ASSERT_TRUE(got == reported || got == next)
        << "after " << k.reported
        << " reported steps the store holds another document: " << firstDifference(got, reported);
  }
}

} // namespace
} // namespace tavelo::reliability
