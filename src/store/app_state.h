/*
 * Holds the application's state as one copyable value and tells the codec which named fields its
 * common records have. Actions work through updateState on a copy of AppState, whose lists and
 * larger objects sit behind shared pointers, so an untouched slice keeps its pointer and sameState
 * can compare slices by identity. The Fields specialisations pair names with members for the
 * codec, while FeatureLayout, keyed by feature, has its own writer and reader. The member
 * initialisers are the state before anything is loaded or changed.
 */
#pragma once

#include "core/codec.h"
#include "core/collection.h"
#include "core/json.h"
#include "health/baby_records.h"
#include "health/body_records.h"
#include "health/calm_records.h"
#include "health/diet_records.h"
#include "health/emergency_records.h"
#include "health/medication_records.h"
#include "health/sleep_records.h"
#include "health/workout_records.h"
#include "money/finance_records.h"
#include "money/owed_records.h"
#include "money/recurring_expense_records.h"
#include "money/savings_goal_records.h"
#include "money/subscription_records.h"
#include "money/transaction_records.h"
#include "money/vehicle_records.h"
#include "routine/chore_records.h"
#include "routine/event_records.h"
#include "routine/goal_records.h"
#include "routine/habit_records.h"
#include "routine/journal_records.h"
#include "routine/note_records.h"
#include "routine/reminder_records.h"
#include "routine/timer_records.h"
#include "routine/travel_records.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tavelo {

// A bare character pointer: compare it with a std::string or string_view, since == between two
// char pointers compares addresses, not text.
inline constexpr const char* kSelfPersonId = "self";

struct Settings {
  std::string themeMode = "dark"; // "dark", "light" or "auto"
  bool notificationsEnabled = false;
  bool soundEnabled = true;
  // Set when the tour is skipped or dismissed by its backdrop as well as when finished, so true
  // does not mean that all five cards were seen.
  bool tourCompleted = false;
  std::optional<std::string> lastSyncAt;
  json::SparseObject extra;
};

struct Tag {
  std::string id;
  std::string name;
  std::string color;
  json::SparseObject extra;
};

struct Profile {
  std::string name = "User";
  std::string avatar = "😊";
  std::string currency = "₹";
  // Empty means no height was given, which stays distinct from a stored 0.
  std::optional<double> height;
  json::SparseObject extra;
};

struct Person {
  std::string id;
  std::string name;
  std::string avatar;
  std::string color;
  std::string relationship;
  std::optional<double> heightCm;
  json::SparseObject extra;
};

struct FeatureLayoutEntry {
  bool hidden = false;
  // Separate from the position in FeatureLayout::entries, which follows when a key was first
  // stored. Entries left at the default share 0, so this number alone need not be unique.
  std::int64_t order = 0;
  json::SparseObject extra;
};

// Feature key ("health.sleep") → entry, in the order the keys were first stored.
struct FeatureLayout {
  // A vector of pairs keeps the stored order, which a sorted map would lose. Growing it can move
  // the elements, so don't hold a pointer to an entry across an insertion.
  std::vector<std::pair<std::string, FeatureLayoutEntry>> entries;
  const FeatureLayoutEntry* find(std::string_view key) const;
  void put(const std::string& key, FeatureLayoutEntry entry);
};

struct Engagement {
  // touchToday counts days by UTC date key, so the day can differ from the local one: 23:30 at
  // UTC−5 already belongs to the next day.
  std::optional<std::string> lastActiveYMD;
  std::int64_t dayStreak = 0;
  std::int64_t bestDayStreak = 0;
  std::int64_t daysActive = 0;
  std::optional<std::string> questDoneYMD;
  std::int64_t questsCompleted = 0;
  json::SparseObject extra;
};

Person selfPerson();

// The whole application state. Copying it copies pointers only; every change builds a new state
// that shares whatever it did not touch.
struct AppState {
  // Navigation and appearance.
  std::string module = "routine";
  // Agrees with moduleHomePage for the default module, "routine" → "routine-home"; change the two
  // defaults together.
  std::string page = "routine-home"; // not persisted
  std::string theme = "dark";
  // Copies of the state share this object, so an edit has to put a new one here. Altering it in
  // place would change earlier states too, and sameState would see the same pointer and report no
  // change.
  Shared<Settings> settings;
  Collection<Tag> tags;
  Collection<JsonRecord> templates;
  Shared<Profile> profile;
  // A new state starts with this one person, not with an empty list.
  Collection<Person> people{selfPerson()};
  bool pinEnabled = false;
  std::string pinHash;
  bool lockOnMinimize = false;

  // Feature collections. Those whose feature is not built yet hold their records as JSON objects,
  // exactly as read, so that nothing stored is lost or altered.
  Collection<Reminder> reminders;
  Collection<Medication> medications;
  Collection<MedicationLog> medicationLogs;
  Collection<Transaction> transactions;
  Collection<Budget> budgets;
  Collection<Habit> habits;
  Collection<Timer> activeTimers; // not persisted
  Shared<PomodoroConfig> pomodoroConfig;
  Collection<Note> notes;
  Collection<Subscription> subscriptions;
  Collection<Goal> goals;
  Collection<BodyLog> bodyLogs;
  Collection<SleepLog> sleepLogs;
  Collection<Loan> loans;
  Collection<InsurancePolicy> insurance;
  Collection<ChitFund> chitFunds;
  Collection<IncomeSource> incomeSources;
  Collection<IncomeLog> incomeLogs;
  Collection<Investment> investments;
  Collection<InvestmentValueLog> investmentValueLogs;
  Collection<RecurringExpense> recurringExpenses;
  Collection<BabyProfile> babyProfiles;
  Collection<BabyMeasurement> babyMeasurements;
  Collection<BabyVaccine> babyVaccines;
  Collection<BabyMilestone> babyMilestones;
  Collection<DietMeal> dietMeals;
  Collection<DietExercise> dietExercises;
  Collection<Vehicle> vehicles;
  Collection<VehicleLog> vehicleLogs;
  Collection<VehicleDocument> vehicleDocuments;
  Collection<MealPlan> mealPlans;
  Collection<TravelTrip> travelTrips;
  Collection<TravelExpense> travelExpenses;
  Collection<Event> events;
  Collection<JournalEntry> journalEntries;
  Collection<Chore> chores;
  Collection<SavingsGoal> savingsGoals;
  Collection<LendBorrowEntry> lendBorrow;
  Collection<BillSplit> billSplits;
  Collection<Workout> workouts;
  Collection<CustomFood> customFoods;
  Collection<MeditationSession> meditationSessions;
  Collection<Pregnancy> pregnancies;
  Shared<EmergencyInfo> emergencyInfo;

  // Layout, locale, eye-rest and posture.
  Shared<FeatureLayout> featureLayout;
  std::string appLocale = "en";
  bool eyeRestEnabled = false;
  // Held as whole minutes, although setEyeRestIntervalMin accepts a double.
  std::int64_t eyeRestIntervalMin = 20;
  bool postureEnabled = false;
  std::int64_t postureIntervalMin = 45;

  Shared<Engagement> engagement;
};

// True when every field of `a` is the identical value of `b` (pointer identity for lists and
// objects, equality for plain values).
bool sameState(const AppState& a, const AppState& b);

// "health" → "health-home", …
std::string moduleHomePage(std::string_view module);

namespace codec {
// A new member needs an entry here as well, or the codec's field list does not know of it. The
// quoted name is independent of the member's name, so renaming the member need not touch stored
// data. `extra` is left out of this list and of those below.
template <> struct Fields<Settings> {
  static constexpr auto list = std::tuple{
      field("themeMode", &Settings::themeMode),
      field("notificationsEnabled", &Settings::notificationsEnabled),
      field("soundEnabled", &Settings::soundEnabled),
      field("tourCompleted", &Settings::tourCompleted), field("lastSyncAt", &Settings::lastSyncAt)};
};
template <> struct Fields<Tag> {
  static constexpr auto list =
      std::tuple{field("id", &Tag::id), field("name", &Tag::name), field("color", &Tag::color)};
};
template <> struct Fields<Profile> {
  static constexpr auto list =
      std::tuple{field("name", &Profile::name), field("avatar", &Profile::avatar),
                 field("currency", &Profile::currency), field("height", &Profile::height)};
};
template <> struct Fields<Person> {
  static constexpr auto list = std::tuple{field("id", &Person::id),
                                          field("name", &Person::name),
                                          field("avatar", &Person::avatar),
                                          field("color", &Person::color),
                                          field("relationship", &Person::relationship),
                                          field("heightCm", &Person::heightCm)};
};
// Has to be declared before the FeatureLayout functions below, which use the codec on single
// entries.
template <> struct Fields<FeatureLayoutEntry> {
  static constexpr auto list = std::tuple{field("hidden", &FeatureLayoutEntry::hidden),
                                          field("order", &FeatureLayoutEntry::order)};
};
template <> struct Fields<Engagement> {
  static constexpr auto list = std::tuple{field("lastActiveYMD", &Engagement::lastActiveYMD),
                                          field("dayStreak", &Engagement::dayStreak),
                                          field("bestDayStreak", &Engagement::bestDayStreak),
                                          field("daysActive", &Engagement::daysActive),
                                          field("questDoneYMD", &Engagement::questDoneYMD),
                                          field("questsCompleted", &Engagement::questsCompleted)};
};

// The layout is a JSON object keyed by feature; it is written by hand.
template <> inline void writeValue(const FeatureLayout& v, std::string& out) {
  out.push_back('{');
  // Puts a comma before every entry but the first: two entries give {"a":…,"b":…}, and an empty
  // layout gives {}.
  bool first = true;
  for (const auto& [key, entry] : v.entries) {
    if (!first)
      out.push_back(',');
    first = false;
    // The key's quotes come from writeString; nothing here adds them.
    json::writeString(key, out);
    out.push_back(':');
    writeRecord(entry, out);
  }
  out.push_back('}');
}
// A full specialisation is an ordinary function to the linker, so `inline` is what lets several
// source files include this header.
template <> inline void readValue(const json::Value& j, FeatureLayout& v) {
  // Without this, reading into a layout already in use would append to its old entries. The loop
  // then appends directly, without put(), and so keeps the order in which the object yields its
  // keys.
  v.entries.clear();
  for (const auto& [key, value] : j.asObject())
    v.entries.emplace_back(key, fromJson<FeatureLayoutEntry>(value));
}
} // namespace codec

} // namespace tavelo
