#pragma once

#include "core/clock.h"
#include "core/dates.h"
#include "core/ids.h"
#include "store/app_store.h"
#include "store/local_store.h"

#include <memory>
#include <string>

namespace tavelo::testing {

// 2026-03-10T09:30:00.000Z, a Tuesday.
inline constexpr dates::Millis kTuesdayMorning = 1773135000000;

// An AppStore over an in-memory local store with a fixed clock and predictable ids. reopen()
// builds a new AppStore over the same local store, as a restart does.
struct StoreFixture {
  FixedClock clock{kTuesdayMorning};
  SequentialIdGenerator ids;
  MemoryLocalStore local;
  std::unique_ptr<AppStore> store = std::make_unique<AppStore>(clock, ids, &local);

  AppStore& reopen() {
    store.reset();
    store = std::make_unique<AppStore>(clock, ids, &local);
    return *store;
  }
  const AppState& state() const { return store->state(); }
};

// Sets TZ for the life of the object.
class ScopedTimeZone {
public:
  explicit ScopedTimeZone(const char* zone);
  ~ScopedTimeZone();
  ScopedTimeZone(const ScopedTimeZone&) = delete;
  ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

private:
  std::string previous_;
  bool hadPrevious_;
};

} // namespace tavelo::testing
