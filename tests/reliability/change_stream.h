#pragma once

#include "core/clock.h"
#include "core/ids.h"
#include "store/app_store.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace tavelo::reliability {

// Ids that do not repeat between runs of a stream that start from the same stored document.
class PrefixedIds final : public IdGenerator {
public:
  explicit PrefixedIds(std::string prefix) : prefix_(std::move(prefix)) {}
  std::string next(dates::Millis) override { return prefix_ + std::to_string(++count_); }

private:
  std::string prefix_;
  std::uint64_t count_ = 0;
};

// One change of a long, reproducible stream: what step `step` of stream `seed` does depends only
// on those two numbers and the state, so a process that replays the stream from the same state
// reaches the same documents. Some steps are large (hundreds of records) so that an interrupted
// process is often caught inside a transaction.
void applyStreamStep(AppStore& store, FixedClock& clock, std::uint64_t seed, std::uint64_t step);

// The document a store file holds, as the application reads it: the assembled text of its rows.
std::string storedDocumentText(const std::filesystem::path& file);

// SQLite's own check of the file; "ok" when the database is sound.
std::string integrityCheck(const std::filesystem::path& file);

// "" when the texts are equal, else where they first differ with a little of each around it
// (documents are long; a full dump buries the difference).
std::string firstDifference(const std::string& a, const std::string& b);

// A new empty folder under the temporary folder, removed with the object.
class TempFolder {
public:
  explicit TempFolder(const std::string& name);
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

private:
  std::filesystem::path path_;
};

} // namespace tavelo::reliability
