/*
 * Turns the forms of the baby tracker into stored records and reads the stored records back as
 * lists, counts and short texts. A save function checks its form where a check exists, copies it
 * into a record and hands that to the matching add or update function, which changes AppState
 * through updateState. Added records go to the front, so collection order is newest added first,
 * and the readers rely on that. Measurements, vaccinations and milestones are tied to their
 * profile by babyId alone. The lists hold pointers into the AppState passed in, so they must not
 * outlive it.
 */
#include "baby.h"

#include "core/clock.h"
#include "core/codec.h"
#include "core/text.h"
#include "store/actions.h"
#include "store/app_store.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace tavelo {

namespace {

// A month of the age: 30 days, 10 hours, 33 minutes and 36 seconds.
constexpr dates::Millis kAgeMonthMs = 2'630'016'000;

// Works for each record type that has a babyId member, so measurements, vaccinations and
// milestones share one ownership test.
bool ofBaby(const auto& record, std::string_view babyId) {
  return record.babyId == babyId;
}

// A record with the members of `patch` written over its own.
template <class T> T merged(const T& record, const json::Object& patch) {
  // The record goes through its JSON form so that a patch can name members by key. The keys must
  // be those listed in the type's codec Fields.
  json::Value value = codec::toJson(record);
  // A patch member replaces the whole old value, nested objects included; a null in the patch is
  // written too and does not mean "leave alone".
  for (const auto& [key, member] : patch)
    value.set(key, member);
  return codec::fromJson<T>(value);
}

// A number field: empty is none; otherwise the number typed.
std::optional<double> optionalNumber(std::string_view typed) {
  const std::string t = text::trimmed(typed);
  double value = 0;
  const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
  // The finite check is needed because from_chars also accepts "inf" and "nan". A number out of
  // range sets ec and gives none as well. Zero is kept as a value here, unlike in the body log's
  // reader.
  if (t.empty() || ec != std::errc() || !std::isfinite(value))
    return std::nullopt;
  return value;
}

} // namespace

BabyProfile addBabyProfile(AppStore& store, BabyProfile profile) {
  // The id and time are stamped before the state change, so the returned copy equals the stored
  // record. An id already in the argument is replaced.
  profile.id = store.newId();
  profile.createdAt = store.nowTimestamp();
  updateState(store, [&](AppState& s) { s.babyProfiles = s.babyProfiles.prepended(profile); });
  return profile;
}

void deleteBabyProfile(AppStore& store, const std::string& id) {
  // All four collections change inside one updateState call, so no state exists in which the
  // profile is gone but its records remain. A new record type with a babyId has to be removed here
  // too, or its records would stay behind with no profile to show them.
  updateState(store, [&](AppState& s) {
    s.babyProfiles = s.babyProfiles.removedById(id);
    s.babyMeasurements =
        s.babyMeasurements.removedIf([&](const BabyMeasurement& m) { return m.babyId == id; });
    s.babyVaccines = s.babyVaccines.removedIf([&](const BabyVaccine& v) { return v.babyId == id; });
    s.babyMilestones =
        s.babyMilestones.removedIf([&](const BabyMilestone& m) { return m.babyId == id; });
  });
}

BabyMeasurement addBabyMeasurement(AppStore& store, BabyMeasurement measurement) {
  measurement.id = store.newId();
  measurement.createdAt = store.nowTimestamp();
  updateState(store,
              [&](AppState& s) { s.babyMeasurements = s.babyMeasurements.prepended(measurement); });
  return measurement;
}

void deleteBabyMeasurement(AppStore& store, const std::string& id) {
  updateState(store, [&](AppState& s) { s.babyMeasurements = s.babyMeasurements.removedById(id); });
}

BabyVaccine addBabyVaccine(AppStore& store, BabyVaccine vaccine) {
  vaccine.id = store.newId();
  vaccine.createdAt = store.nowTimestamp();
  updateState(store, [&](AppState& s) { s.babyVaccines = s.babyVaccines.prepended(vaccine); });
  return vaccine;
}

void updateBabyVaccine(AppStore& store, const std::string& id, const json::Object& patch) {
  updateState(store, [&](AppState& s) {
    // The merge builds a new vaccination from the old one and assigns it whole. The id is not
    // stamped again, so a patch should leave "id" out.
    s.babyVaccines = s.babyVaccines.updatedById(id, [&](BabyVaccine& v) { v = merged(v, patch); });
  });
}

void deleteBabyVaccine(AppStore& store, const std::string& id) {
  updateState(store, [&](AppState& s) { s.babyVaccines = s.babyVaccines.removedById(id); });
}

void markVaccineGiven(AppStore& store, const std::string& id) {
  // The patch names two members, so everything else on the record stays. A given date stored
  // earlier is overwritten.
  updateBabyVaccine(
      store, id,
      json::Object{{"status", "given"}, {"givenDate", dates::utcDateKey(store.clock().now())}});
}

BabyMilestone addBabyMilestone(AppStore& store, BabyMilestone milestone) {
  milestone.id = store.newId();
  milestone.createdAt = store.nowTimestamp();
  updateState(store,
              [&](AppState& s) { s.babyMilestones = s.babyMilestones.prepended(milestone); });
  return milestone;
}

void deleteBabyMilestone(AppStore& store, const std::string& id) {
  updateState(store, [&](AppState& s) { s.babyMilestones = s.babyMilestones.removedById(id); });
}

Pregnancy addPregnancy(AppStore& store, const json::Object& fields) {
  // The caller's fields are laid over a default record first. The three assignments below come
  // after the merge so that they win: fields with status "ended" still give an "active" record
  // with a fresh id.
  Pregnancy p = merged(Pregnancy{}, fields);
  p.id = store.newId();
  p.status = "active";
  p.createdAt = store.nowTimestamp();
  updateState(store, [&](AppState& s) { s.pregnancies = s.pregnancies.prepended(p); });
  return p;
}

void updatePregnancy(AppStore& store, const std::string& id, const json::Object& patch) {
  updateState(store, [&](AppState& s) {
    s.pregnancies = s.pregnancies.updatedById(id, [&](Pregnancy& p) { p = merged(p, patch); });
  });
}

void deletePregnancy(AppStore& store, const std::string& id) {
  updateState(store, [&](AppState& s) { s.pregnancies = s.pregnancies.removedById(id); });
}

std::optional<std::int64_t> babyAgeMonths(std::string_view dob, dates::Millis now) {
  const std::optional<dates::Millis> born = dates::utcMidnight(dob);
  if (!born)
    return std::nullopt;
  const dates::Millis span = now - *born;
  // Floored, so a birth still to come is a month below zero at once.
  std::int64_t months = span / kAgeMonthMs;
  // Integer division rounds toward zero, so a negative span with a remainder needs one month less:
  // -1.5 months divides to -1 and becomes -2. Exactly -1 month has no remainder and stays -1.
  if (span % kAgeMonthMs != 0 && span < 0)
    --months;
  return months;
}

std::string babyAgeText(std::string_view dob, dates::Millis now) {
  const std::optional<std::int64_t> months = babyAgeMonths(dob, now);
  if (!months)
    return {};
  // Months are used alone up to 23. From 24 on the age is split, so 24 gives "2 years 0 months"
  // and 27 gives "2 years 3 months". Negative ages take this branch too and read "-1 months".
  if (*months < 24)
    return std::to_string(*months) + " months";
  return std::to_string(*months / 12) + " years " + std::to_string(*months % 12) + " months";
}

const BabyProfile* selectedBabyProfile(const AppState& state, std::string_view chosenId) {
  // A chosen id can be empty or belong to a deleted profile; both fall through to the first
  // profile. The result is null only when there are no profiles.
  if (const BabyProfile* chosen = state.babyProfiles.findById(chosenId))
    return chosen;
  return state.babyProfiles.empty() ? nullptr : &*state.babyProfiles.begin();
}

std::vector<const BabyMeasurement*> babyGrowth(const AppState& state, std::string_view babyId) {
  std::vector<const BabyMeasurement*> out;
  for (const BabyMeasurement& m : state.babyMeasurements)
    if (ofBaby(m, babyId))
      out.push_back(&m);
  // Dates are compared as text, which matches time order for year-first date keys; an empty date
  // sorts last. The sort must be stable so that, of two measurements on one day, the one added
  // later stays first.
  std::stable_sort(out.begin(), out.end(), [](const BabyMeasurement* a, const BabyMeasurement* b) {
    return a->date > b->date;
  });
  return out;
}

std::string measurementLine(const BabyMeasurement& m) {
  std::string line;
  // Adds one part if it was measured. The separator depends on the line so far, not on the part's
  // position, so a missing weight leaves no leading dot: height 70 and head 41 give "Height: 70 cm
  // · Head: 41 cm". With nothing measured the line stays empty.
  auto part = [&](const char* label, const std::optional<double>& value, const char* unit) {
    if (!value)
      return;
    if (!line.empty())
      line += " · ";
    line += label + json::numberText(*value) + unit;
  };
  part("Weight: ", m.weight, " kg");
  part("Height: ", m.height, " cm");
  part("Head: ", m.headCircumference, " cm");
  return line;
}

std::vector<const BabyVaccine*> babyVaccines(const AppState& state, std::string_view babyId,
                                             std::string_view filter) {
  std::vector<const BabyVaccine*> out;
  // "all" is tested apart because it is a filter and not a status. A record whose status is none
  // of the known ones shows up only under "all".
  for (const BabyVaccine& v : state.babyVaccines)
    if (ofBaby(v, babyId) && (filter == "all" || v.status == filter))
      out.push_back(&v);
  return out;
}

std::string_view vaccineSymbol(std::string_view status) {
  if (status == "given")
    return "✅";
  if (status == "missed")
    return "❌";
  // "upcoming" and any unknown status share the clock.
  return "⏰";
}

std::vector<MilestoneGroup> babyMilestoneGroups(const AppState& state, std::string_view babyId) {
  std::vector<MilestoneGroup> groups;
  // Walking the fixed list, not the records, gives the groups their order. Each group's category
  // is a view of that constant list, so it stays valid on its own; the milestone pointers do not.
  for (std::string_view category : kMilestoneCategories) {
    MilestoneGroup group{category, {}};
    for (const BabyMilestone& m : state.babyMilestones)
      if (ofBaby(m, babyId) && m.category == category)
        group.milestones.push_back(&m);
    if (group.milestones.empty())
      continue;
    std::stable_sort(
        group.milestones.begin(), group.milestones.end(),
        [](const BabyMilestone* a, const BabyMilestone* b) { return a->date > b->date; });
    groups.push_back(std::move(group));
  }
  return groups;
}

BabyCounts babyCounts(const AppState& state, std::string_view babyId) {
  BabyCounts counts;
  for (const BabyMeasurement& m : state.babyMeasurements)
    counts.measurements += ofBaby(m, babyId) ? 1 : 0;
  // Only vaccinations with status "given" count: three records of which one is given add 1.
  for (const BabyVaccine& v : state.babyVaccines)
    counts.vaccinesGiven += ofBaby(v, babyId) && v.status == "given" ? 1 : 0;
  // The category is not looked at, so this count can be higher than the number of milestones in
  // babyMilestoneGroups.
  for (const BabyMilestone& m : state.babyMilestones)
    counts.milestones += ofBaby(m, babyId) ? 1 : 0;
  return counts;
}

bool canSave(const BabyProfileForm& form) {
  return !form.name.empty();
}

void saveBabyProfileForm(AppStore& store, const BabyProfileForm& form) {
  // The check is repeated here so that a call without it stores nothing. The caller gets no sign
  // of the refusal.
  if (!canSave(form))
    return;
  BabyProfile p;
  p.name = form.name;
  p.avatarEmoji = form.avatarEmoji;
  p.dob = form.dob;
  p.gender = form.gender;
  p.bloodGroup = form.bloodGroup;
  p.doctorName = form.doctorName;
  p.doctorPhone = form.doctorPhone;
  addBabyProfile(store, std::move(p));
}

MeasurementForm newMeasurementForm(std::string todayKey) {
  MeasurementForm form;
  form.date = std::move(todayKey);
  return form;
}

void saveMeasurementForm(AppStore& store, const std::string& babyId, const MeasurementForm& form) {
  // No field is required: a form without numbers still becomes a dated record, with the three
  // values null.
  BabyMeasurement m;
  m.babyId = babyId;
  m.date = form.date;
  m.weight = optionalNumber(form.weight);
  m.height = optionalNumber(form.height);
  m.headCircumference = optionalNumber(form.headCircumference);
  m.notes = form.notes;
  addBabyMeasurement(store, std::move(m));
}

VaccineForm formOf(const BabyVaccine& v) {
  // The values are matched by position to VaccineForm's members, and all are strings, so a changed
  // order there would still compile and mix up the fields. A missing given date becomes "", which
  // saveVaccineForm turns back into null.
  return VaccineForm{v.name,    v.dose,     v.scheduledDate, v.givenDate.value_or(""),
                     v.givenBy, v.hospital, v.status};
}

bool canSave(const VaccineForm& form) {
  return !form.name.empty();
}

void saveVaccineForm(AppStore& store, const std::string& babyId, const std::string& editId,
                     const VaccineForm& form) {
  if (!canSave(form))
    return;
  // An emptied date must reach the patch as null. Leaving the key out would make the merge keep
  // the old date.
  const json::Value givenDate =
      form.givenDate.empty() ? json::Value(nullptr) : json::Value(form.givenDate);
  // The patch leaves out "notes", "id" and "createdAt", which is what preserves them. It does name
  // babyId, so an edit ties the vaccination to the baby passed in.
  if (!editId.empty()) {
    updateBabyVaccine(store, editId,
                      json::Object{{"babyId", babyId},
                                   {"name", form.name},
                                   {"scheduledDate", form.scheduledDate},
                                   {"givenDate", givenDate},
                                   {"dose", form.dose},
                                   {"givenBy", form.givenBy},
                                   {"hospital", form.hospital},
                                   {"status", form.status}});
    return;
  }
  BabyVaccine v;
  v.babyId = babyId;
  v.name = form.name;
  v.scheduledDate = form.scheduledDate;
  // A new record starts without a given date, so an empty field needs no assignment; storing ""
  // would make it count as present.
  if (!form.givenDate.empty())
    v.givenDate = form.givenDate;
  v.dose = form.dose;
  v.givenBy = form.givenBy;
  v.hospital = form.hospital;
  v.status = form.status;
  addBabyVaccine(store, std::move(v));
}

MilestoneForm newMilestoneForm(std::string todayKey) {
  MilestoneForm form;
  form.date = std::move(todayKey);
  return form;
}

bool canSave(const MilestoneForm& form) {
  return !form.title.empty();
}

void saveMilestoneForm(AppStore& store, const std::string& babyId, const MilestoneForm& form) {
  if (!canSave(form))
    return;
  // The id and createdAt are left empty, since addBabyMilestone fills them.
  BabyMilestone m;
  m.babyId = babyId;
  m.title = form.title;
  m.emoji = form.emoji;
  m.date = form.date;
  m.category = form.category;
  m.description = form.description;
  addBabyMilestone(store, std::move(m));
}

} // namespace tavelo
