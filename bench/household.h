#pragma once

#include "store/app_state.h"

namespace tavelo::bench {

// A family's years of records, the same on every run, dated around `todayKey` ("YYYY-MM-DD").
// Each feature seeds its own collections here, sized as a heavy household would have them.
AppState household(const std::string& todayKey);

} // namespace tavelo::bench
