/*
 * Manages medications and their daily dose logs in the store and prepares both for display.
 * ensureTodayLogs creates the day's pending logs, todayDoseRows pairs each scheduled time with its
 * log, and markDoseTaken completes a log by its id, so a dose needs a log before it can be marked.
 * A log is matched to a dose by medication id, date key and the exact text of the time. Form edits
 * pass canSave before they reach the add or update action.
 */
#include "medications.h"

#include "core/clock.h"
#include "core/dates.h"
#include "core/text.h"
#include "store/actions.h"
#include "store/app_store.h"

#include <algorithm>

namespace tavelo {

namespace {

// Compares the resolved person, so a medication with an empty personId is found under the "self"
// filter.
bool inScope(const Medication& m, std::string_view personFilter) {
  return personFilter == "all" || personOf(m) == personFilter;
}

} // namespace

std::string_view personOf(const Medication& medication) {
  // The view may point into the medication's own string, so it must not outlive the record.
  return medication.personId.empty() ? std::string_view(kSelfPersonId)
                                     : std::string_view(medication.personId);
}

Medication addMedication(AppStore& store, Medication medication) {
  medication.id = store.newId();
  medication.createdAt = store.nowTimestamp();
  updateState(store, [&](AppState& s) { s.medications = s.medications.prepended(medication); });
  return medication;
}

void updateMedication(AppStore& store, const std::string& id,
                      const std::function<void(Medication&)>& edit) {
  updateState(store, [&](AppState& s) { s.medications = s.medications.updatedById(id, edit); });
}

void deleteMedication(AppStore& store, const std::string& id) {
  // Both removals belong to one update, so the change leaves no logs behind that name a missing
  // medication.
  updateState(store, [&](AppState& s) {
    s.medications = s.medications.removedById(id);
    s.medicationLogs =
        s.medicationLogs.removedIf([&](const MedicationLog& l) { return l.medicationId == id; });
  });
}

void markDoseTaken(AppStore& store, const std::string& logId) {
  const std::string now = store.nowTimestamp();
  updateState(store, [&](AppState& s) {
    s.medicationLogs = s.medicationLogs.updatedById(logId, [&](MedicationLog& l) {
      l.status = "taken";
      l.takenAt = now;
    });
  });
}

void ensureTodayLogs(AppStore& store) {
  // todayDoseRows must be given a key of this same UTC form, or the logs made here will not be
  // matched to their rows.
  const std::string today = dates::utcDateKey(store.clock().now());
  // This is a reference to the live state, not a copy; it and the pointers collected from it are
  // used only until the update at the end.
  const AppState& before = store.state();
  // The logs as they stand before the pass: what this pass builds does not count.
  std::vector<const MedicationLog*> todays;
  for (const MedicationLog& l : before.medicationLogs)
    if (l.date == today)
      todays.push_back(&l);
  auto logged = [&](const std::string& medicationId, const std::string& time) {
    return std::any_of(todays.begin(), todays.end(), [&](const MedicationLog* l) {
      return l->medicationId == medicationId && l->scheduledTime == time;
    });
  };
  Collection<MedicationLog>::List built;
  for (const Medication& m : before.medications) {
    if (!m.isActive)
      continue;
    for (const std::string& time : m.scheduledTimes) {
      if (logged(m.id, time))
        continue;
      // The status and takenAt keep their defaults, which make the log a pending one.
      MedicationLog log;
      log.id = store.newId();
      log.medicationId = m.id;
      log.date = today;
      log.scheduledTime = time;
      built.push_back(std::make_shared<const Node<MedicationLog>>(std::move(log)));
    }
  }
  if (built.empty())
    return;
  updateState(store,
              [&](AppState& s) { s.medicationLogs = s.medicationLogs.appendedNodes(built); });
}

MedicationForm newMedicationForm(std::string_view personFilter) {
  MedicationForm form;
  if (personFilter != "all")
    form.personId = std::string(personFilter);
  return form;
}

MedicationForm formOf(const Medication& m) {
  return MedicationForm{std::string(personOf(m)), m.name,  m.dosage, m.form,
                        m.scheduledTimes,         m.color, m.notes};
}

bool canSave(const MedicationForm& form) {
  return !text::trimmed(form.name).empty();
}

void saveMedicationForm(AppStore& store, const std::string& editId, const MedicationForm& form) {
  if (!canSave(form))
    return;
  // Used for adding and editing alike. On an edit it runs on the existing record, so what it does
  // not set, such as id and createdAt, stays.
  auto fill = [&](Medication& m) {
    m.personId = form.personId;
    m.name = text::trimmed(form.name);
    m.dosage = text::trimmed(form.dosage);
    m.form = form.form;
    // On an edit the old times are still in the record and would otherwise be kept beside the new
    // ones. From "08:00", "" and "20:00" two times remain.
    m.scheduledTimes.clear();
    for (const std::string& t : form.scheduledTimes)
      if (!t.empty())
        m.scheduledTimes.push_back(t);
    m.isActive = true;
    m.color = form.color;
    m.notes = text::trimmed(form.notes);
  };
  if (editId.empty()) {
    Medication m;
    fill(m);
    addMedication(store, std::move(m));
  } else {
    // Existing logs are not moved when a time changes: after 08:00 becomes 09:00, today's 08:00
    // log remains and the next ensureTodayLogs adds one for 09:00.
    updateMedication(store, editId, fill);
  }
}

std::vector<DoseRow> todayDoseRows(const AppState& state, std::string_view personFilter,
                                   std::string_view todayKey) {
  std::vector<const MedicationLog*> todays;
  for (const MedicationLog& l : state.medicationLogs)
    if (l.date == todayKey)
      todays.push_back(&l);
  std::vector<DoseRow> rows;
  // Rows grow from the medications and not from the logs, so a time without a log still gets a
  // row, with a null log, and a log for a time no longer scheduled gets none.
  for (const Medication& m : state.medications) {
    if (!m.isActive || !inScope(m, personFilter))
      continue;
    for (const std::string& time : m.scheduledTimes) {
      auto found = std::find_if(todays.begin(), todays.end(), [&](const MedicationLog* l) {
        return l->medicationId == m.id && l->scheduledTime == time;
      });
      rows.push_back(DoseRow{&m, time, found == todays.end() ? nullptr : *found});
    }
  }
  // Times compare as text, which gives clock order because "HH:MM" is zero-padded: "08:00" comes
  // before "20:00".
  std::stable_sort(rows.begin(), rows.end(),
                   [](const DoseRow& a, const DoseRow& b) { return a.time < b.time; });
  return rows;
}

std::vector<const Medication*>
medicationsInScope(const AppState& state, std::string_view personFilter, std::string_view status) {
  std::vector<const Medication*> out;
  for (const Medication& m : state.medications) {
    if (!inScope(m, personFilter))
      continue;
    // A status other than these two excludes nothing, which is how "all" works.
    if ((status == "active" && !m.isActive) || (status == "paused" && m.isActive))
      continue;
    out.push_back(&m);
  }
  return out;
}

} // namespace tavelo
