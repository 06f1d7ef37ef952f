// Store benchmarks: what a user feels with a large household store.
#include "core/clock.h"
#include "core/ids.h"
#include "core/json.h"
#include "host/sqlite_local_store.h"
#include "store/actions.h"
#include "store/app_store.h"
#include "store/state_fields.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <sqlite3.h>
#include <unistd.h>

namespace tavelo {
namespace {

namespace fs = std::filesystem;

// Calls make with 0 to count - 1 in order and wraps each result in its own immutable node. The
// Collection then cuts the list into chunks of 64, so 5000 records give 79 chunks, the last
// holding 8.
template <class T = JsonRecord, class Make> Collection<T> records(int count, Make&& make) {
  typename Collection<T>::List nodes;
  nodes.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i)
    nodes.push_back(std::make_shared<const Node<T>>(make(i)));
  return Collection<T>(std::move(nodes));
}

// Month and day cycle separately, so i = 30 gives 2025-07-03. Days stop at 28, which keeps the
// date valid in February too. The dates repeat after 84 records and don't run in order.
std::string dateOf(int i) {
  return "2025-" + std::string(i % 12 < 9 ? "0" : "") + std::to_string(i % 12 + 1) + "-" +
         std::string(i % 28 < 9 ? "0" : "") + std::to_string(i % 28 + 1);
}

// TAVELO_STORE_SCALE=10 runs everything on ten such households in one store.
int scale() {
  const char* text = std::getenv("TAVELO_STORE_SCALE");
  const int n = text ? std::atoi(text) : 1;
  return n > 0 ? n : 1;
}

AppState largeHousehold() {
  std::mt19937 rng(7);
  AppState s;
  const int k = scale();
  s.transactions = records<Transaction>(100000 * k, [&](int i) {
    Transaction t;
    t.id = "t" + std::to_string(i);
    t.type = i % 7 ? "expense" : "income";
    t.amount = static_cast<double>(rng() % 500000) / 100;
    t.category = i % 3 ? "Groceries" : "Transport";
    t.note = "Purchase number " + std::to_string(i);
    t.date = dateOf(i);
    t.createdAt = "2025-06-01T10:00:00.000Z";
    return t;
  });
  s.medicationLogs = records<MedicationLog>(20000 * k, [&](int i) {
    MedicationLog l;
    l.id = "l" + std::to_string(i);
    l.medicationId = "m" + std::to_string(i % 8);
    l.date = dateOf(i);
    l.scheduledTime = "08:00";
    l.status = i % 5 ? "taken" : "pending";
    return l;
  });
  // One reminder in 25 carries this text of about 60 KB. At scale 1 that is 200 pictures, some 12
  // MB, which a rewrite of the whole document has to write out again each time.
  const std::string picture = "data:image/jpeg;base64," + std::string(60 * 1024, 'Q');
  s.reminders = records<Reminder>(5000 * k, [&](int i) {
    Reminder r;
    r.id = "r" + std::to_string(i);
    r.title = "Reminder " + std::to_string(i);
    r.date = dateOf(i);
    r.time = "09:00";
    r.category = "personal";
    r.type = "event";
    r.isCompleted = i % 2 == 0;
    if (i % 25 == 0)
      r.images.push_back(picture);
    r.createdAt = "2025-06-01T10:00:00.000Z";
    return r;
  });
  s.bodyLogs = records<BodyLog>(5000 * k, [&](int i) {
    BodyLog b;
    b.id = "b" + std::to_string(i);
    b.personId = "self";
    b.date = dateOf(i);
    b.weight = 70 + (i % 50) / 10.0;
    b.createdAt = "2025-06-01T10:00:00.000Z";
    return b;
  });
  s.sleepLogs = records<SleepLog>(5000 * k, [&](int i) {
    SleepLog l;
    l.id = "s" + std::to_string(i);
    l.personId = "self";
    l.date = dateOf(i);
    l.bedtime = "23:00";
    l.wakeTime = "06:30";
    l.durationHours = 7.5;
    l.quality = i % 5 + 1;
    return l;
  });
  return s;
}

// The process id in the name keeps two runs at once apart. Declare it before whatever opens the
// file: locals are destroyed in reverse order, so the folder is then removed last.
struct TempStore {
  fs::path folder = fs::temp_directory_path() / ("tavelo-bench-" + std::to_string(::getpid()));
  TempStore() { fs::remove_all(folder); }
  ~TempStore() { fs::remove_all(folder); }
  fs::path file() const { return folder / "tavelo.db"; }
};

// Writes the large store once, through the store itself.
void fill(const fs::path& file, const Clock& clock, IdGenerator& ids) {
  // Both objects go away on return, the store before the local store it was given, so the
  // benchmarks open the file afresh.
  SqliteLocalStore local(file);
  AppStore store(clock, ids, &local);
  const AppState big = largeHousehold();
  store.change([&](const AppState&) { return big; });
}

double ms(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

// Sorts the caller's samples in place and picks by index, without interpolation: 200 samples give
// entries 100 and 180, while 10 give entries 5 and 9, the latter being the slowest. The empty
// check must come before the indexing.
void report(benchmark::State& state, std::vector<double>& times) {
  std::sort(times.begin(), times.end());
  if (times.empty())
    return;
  state.counters["median_ms"] = times[times.size() / 2];
  state.counters["p90_ms"] = times[times.size() * 9 / 10];
}

// Marks one dose log taken or pending again: a small action on a long list.
void toggleDoseLog(AppStore& store, int i) {
  // Stepping by 7919, which shares no factor with 20000, spreads the changes over the list: i = 1
  // hits l7919 and i = 3 hits l3757. The modulus must match the number of logs largeHousehold
  // makes, or the id may not exist.
  const std::string id = "l" + std::to_string((i * 7919) % (20000 * scale()));
  store.change([&](const AppState& s) {
    AppState n = s;
    // Copies the one chunk of up to 64 logs that holds the id and shares the rest. The record is
    // made anew even when its status stays the same, as for l0 at i = 0.
    n.medicationLogs = n.medicationLogs.updatedById(
        id, [&](MedicationLog& l) { l.status = i % 2 ? "taken" : "pending"; });
    return n;
  });
}

void BM_SmallActionWithWrite(benchmark::State& state) {
  TempStore temp;
  SystemClock clock;
  RandomIdGenerator ids;
  fill(temp.file(), clock, ids);
  SqliteLocalStore local(temp.file());
  AppStore store(clock, ids, &local);
  std::vector<double> times;
  int i = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    toggleDoseLog(store, i);
    times.push_back(ms(std::chrono::steady_clock::now() - start));
    ++i;
  }
  report(state, times);
}
BENCHMARK(BM_SmallActionWithWrite)->Iterations(200)->Unit(benchmark::kMillisecond);

void BM_AddTransactionWithWrite(benchmark::State& state) {
  TempStore temp;
  SystemClock clock;
  RandomIdGenerator ids;
  fill(temp.file(), clock, ids);
  SqliteLocalStore local(temp.file());
  AppStore store(clock, ids, &local);
  std::vector<double> times;
  int i = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    store.change([&](const AppState& s) {
      AppState n = s;
      Transaction t;
      t.id = store.newId();
      t.type = "expense";
      t.amount = 120;
      t.category = "Food";
      t.note = "Tea";
      t.date = "2026-12-15";
      t.createdAt = store.nowTimestamp();
      // When the first chunk is full, it stays shared and the new record starts a chunk of its
      // own, which the next 63 additions join.
      n.transactions = n.transactions.prepended(std::move(t));
      return n;
    });
    times.push_back(ms(std::chrono::steady_clock::now() - start));
    ++i;
  }
  report(state, times);
}
BENCHMARK(BM_AddTransactionWithWrite)->Iterations(200)->Unit(benchmark::kMillisecond);

// The naive way: the same action, then the whole document serialised afresh and written as one
// text, durably.
void BM_SmallActionWithWholeDocumentRewrite(benchmark::State& state) {
  TempStore temp;
  fs::create_directories(temp.folder);
  sqlite3* db = nullptr;
  sqlite3_open(temp.file().c_str(), &db);
  // With a write-ahead log, synchronous=FULL syncs the log at each commit, so the samples include
  // getting the text to disk.
  sqlite3_exec(db,
               "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;"
               "CREATE TABLE kv(key TEXT PRIMARY KEY, value TEXT NOT NULL);",
               nullptr, nullptr, nullptr);
  sqlite3_stmt* put = nullptr;
  sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO kv(key, value) VALUES('tavelo-store-v3', ?1)", -1,
                     &put, nullptr);
  SystemClock clock;
  RandomIdGenerator ids;
  AppStore store(clock, ids, nullptr);
  const AppState big = largeHousehold();
  store.change([&](const AppState&) { return big; });
  std::vector<double> times;
  int i = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    toggleDoseLog(store, i);
    const std::string text = serializeDocument(store.state(), true);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    // SQLITE_STATIC makes SQLite read the text in place, without a copy, so it must stay alive and
    // unchanged through sqlite3_step.
    sqlite3_bind_text(put, 1, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
    sqlite3_step(put);
    // Without the reset, the next iteration could not bind a new text to the statement.
    sqlite3_reset(put);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    times.push_back(ms(std::chrono::steady_clock::now() - start));
    ++i;
  }
  state.counters["document_MB"] =
      static_cast<double>(serializeDocument(store.state()).size()) / 1e6;
  report(state, times);
  // sqlite3_close refuses to close while a statement is still open, so this comes first.
  sqlite3_finalize(put);
  sqlite3_close(db);
}
BENCHMARK(BM_SmallActionWithWholeDocumentRewrite)->Iterations(10)->Unit(benchmark::kMillisecond);

void BM_LoadLargeStore(benchmark::State& state) {
  TempStore temp;
  SystemClock clock;
  RandomIdGenerator ids;
  fill(temp.file(), clock, ids);
  std::vector<double> times;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    // Opened anew for each sample. The clock is read before the two are destroyed, so closing is
    // left out of the median and p90 but counted in the framework's own time.
    SqliteLocalStore local(temp.file());
    AppStore store(clock, ids, &local);
    benchmark::DoNotOptimize(store.state().transactions.size());
    times.push_back(ms(std::chrono::steady_clock::now() - start));
  }
  report(state, times);
}
BENCHMARK(BM_LoadLargeStore)->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace tavelo

// Supplies main, which runs what the BENCHMARK lines registered before it started.
BENCHMARK_MAIN();
