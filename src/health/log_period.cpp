/*
 * Finds where a log page's period starts and rounds figures for display, using plain calculations
 * on the arguments.
 */
#include "log_period.h"

#include <cmath>

namespace tavelo {

std::string periodStartKey(std::string_view period, dates::Millis now) {
  int days = 0;
  if (period == "7d")
    days = 7;
  else if (period == "30d")
    days = 30;
  else if (period == "90d")
    days = 90;
  else
    return "2000-01-01";
  return dates::utcDateKey(dates::shiftLocalDays(now, -days));
}

double roundHalfUp(double value, int decimals) {
  const double scale = std::pow(10.0, decimals);
  // 2.25 to one place: 22.5 + 0.5 floors to 23, giving 2.3.
  return std::floor(value * scale + 0.5 + 1e-9) / scale;
}

} // namespace tavelo
