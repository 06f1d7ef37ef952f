#pragma once

#include "dates.h"

#include <cstdint>
#include <random>
#include <string>

namespace tavelo {

// Base-36 digits (0-9, a-z) of a non-negative whole number.
std::string toBase36(std::uint64_t n);
// The digits after "0." of a fraction in [0, 1) written in base 36, as many as the double's
// precision carries (as JavaScript's Number#toString(36) gives them).
std::string fractionToBase36(double fraction);

// Record ids: a random base-36 fraction followed by the creation time in base 36. Ids are only ever
// compared for equality.
class IdGenerator {
public:
  virtual ~IdGenerator() = default;
  virtual std::string next(dates::Millis now) = 0;
};

class RandomIdGenerator final : public IdGenerator {
public:
  RandomIdGenerator();
  std::string next(dates::Millis now) override;

private:
  std::mt19937_64 engine_;
};

// Predictable ids for tests: "id1", "id2", …
class SequentialIdGenerator final : public IdGenerator {
public:
  std::string next(dates::Millis) override { return "id" + std::to_string(++count_); }

private:
  std::uint64_t count_ = 0;
};

} // namespace tavelo
