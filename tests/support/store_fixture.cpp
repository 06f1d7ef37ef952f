/*
 * Switches the process's time zone through TZ and puts the earlier setting back on destruction.
 */
#include "store_fixture.h"

#include <cstdlib>
#include <ctime>

namespace tavelo::testing {

ScopedTimeZone::ScopedTimeZone(const char* zone) {
  const char* old = std::getenv("TZ");
  // An unset TZ differs from an empty one, so its presence is kept apart from its text.
  hadPrevious_ = old != nullptr;
  if (old)
    previous_ = old;
  setenv("TZ", zone, 1);
  tzset();
}

ScopedTimeZone::~ScopedTimeZone() {
  if (hadPrevious_)
    setenv("TZ", previous_.c_str(), 1);
  else
    unsetenv("TZ");
  tzset();
}

} // namespace tavelo::testing
