#pragma once

#include "dates.h"

#include <chrono>

namespace tavelo {

// The time source of the application; tests put a FixedClock in its place.
class Clock {
public:
  virtual ~Clock() = default;
  virtual dates::Millis now() const = 0;
};

class SystemClock final : public Clock {
public:
  dates::Millis now() const override {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
  }
};

class FixedClock final : public Clock {
public:
  explicit FixedClock(dates::Millis t = 0) : now_(t) {}
  dates::Millis now() const override { return now_; }
  void set(dates::Millis t) { now_ = t; }
  void advance(dates::Millis by) { now_ += by; }

private:
  dates::Millis now_;
};

} // namespace tavelo
