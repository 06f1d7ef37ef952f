// Writes a heavy household's store into a data folder, for the start-up benchmark
// (startup_bench.py): tavelo_seed_household FOLDER. The program then runs on FOLDER/tavelo.db.
#include "core/clock.h"
#include "core/dates.h"
#include "core/ids.h"
#include "host/sqlite_local_store.h"
#include "household.h"
#include "store/app_store.h"

#include <cstdio>
#include <filesystem>

int main(int argc, char** argv) {
  using namespace tavelo;
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s DATA_FOLDER\n", argv[0]);
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  std::filesystem::create_directories(folder);
  SystemClock clock;
  RandomIdGenerator ids;
  AppState state = bench::household(dates::localDateKey(clock.now()));
  // Pictures kept with reminders (a scan, a photo of a bill): one in 25 carries 60 KB.
  const std::string picture = "data:image/jpeg;base64," + std::string(60 * 1024, 'Q');
  int i = 0;
  state.reminders = state.reminders.mapped([&](const Reminder& r) -> std::optional<Reminder> {
    if (i++ % 25 != 0)
      return std::nullopt;
    Reminder copy = r;
    copy.images.push_back(picture);
    return copy;
  });
  SqliteLocalStore local(folder / "tavelo.db");
  AppStore store(clock, ids, &local);
  store.change([&](const AppState&) { return state; });
  std::printf("%zu transactions, %zu dose logs, %zu reminders written to %s\n",
              state.transactions.size(), state.medicationLogs.size(), state.reminders.size(),
              (folder / "tavelo.db").c_str());
  return 0;
}
