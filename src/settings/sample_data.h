#pragma once

#include <string_view>

namespace tavelo {

class AppStore;
struct AppState;

// Example records a new user can load to see the pages at work. Only the marker prefix at the start
// of each record's marker field (a habit's name, a reminder's title, a transaction's note, a
// journal entry's lesson) tells them from the user's own.
inline constexpr std::string_view kSamplePrefix = "SAMPLE: ";
inline constexpr std::string_view kRemoveSampleQuestion =
    "Remove all sample records? (Anything you typed yourself will stay.)";

bool sampleDataPresent(const AppState& state);
// Adds each sample record no record already has (by its exact marker text), each through its own
// action and change; the journal entry only when no lesson carries the prefix yet. Returns how many
// records were added.
int loadSampleData(AppStore& store);
// Drops every habit, reminder, transaction and journal entry whose marker field starts with the
// prefix, in one change. Returns how many were dropped.
int removeSampleData(AppStore& store);

} // namespace tavelo
