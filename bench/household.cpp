#include "household.h"

#include "core/dates.h"

#include <memory>
#include <string>

namespace tavelo::bench {
namespace {

template <class T, class Make> Collection<T> records(int count, Make&& make) {
  typename Collection<T>::List nodes;
  nodes.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i)
    nodes.push_back(std::make_shared<const Node<T>>(make(i)));
  return Collection<T>(std::move(nodes));
}

// The date key `days` days before `todayKey`.
std::string daysBefore(const std::string& todayKey, int days) {
  const dates::Millis today = dates::parseIsoTimestamp(todayKey + "T12:00:00Z").value();
  return dates::utcDateKey(today - static_cast<dates::Millis>(days) * dates::kDayMs);
}

const char* const kPeople[] = {"self", "p-anu", "p-ravi"};

void seedPeople(AppState& s) {
  Person anu{"p-anu", "Anu", "👩", "#EC4899", "spouse", 162.0, {}};
  Person ravi{"p-ravi", "Ravi", "👦", "#10B981", "child", 120.0, {}};
  s.people = s.people.prepended(anu).prepended(ravi);
}

void seedMedications(AppState& s, const std::string& today) {
  s.medications = records<Medication>(12, [&](int i) {
    Medication m;
    m.id = "m" + std::to_string(i);
    m.personId = kPeople[i % 3];
    m.name = "Medicine " + std::to_string(i);
    m.dosage = "500 mg";
    m.scheduledTimes =
        i % 2 ? std::vector<std::string>{"08:00", "20:00"} : std::vector<std::string>{"09:00"};
    m.isActive = i % 5 != 4;
    m.createdAt = "2020-01-01T08:00:00.000Z";
    return m;
  });
  s.medicationLogs = records<MedicationLog>(20000, [&](int i) {
    MedicationLog l;
    l.id = "l" + std::to_string(i);
    l.medicationId = "m" + std::to_string(i % 12);
    l.date = daysBefore(today, i / 12);
    l.scheduledTime = "08:00";
    l.status = i % 5 ? "taken" : "pending";
    return l;
  });
}

void seedTransactions(AppState& s, const std::string& today) {
  const char* const categories[] = {"Groceries", "Transport", "Bills", "Dining", "Health"};
  s.transactions = records<Transaction>(100000, [&](int i) {
    Transaction t;
    t.id = "t" + std::to_string(i);
    t.type = i % 7 ? "expense" : "income";
    t.amount = static_cast<double>((i * 7919) % 500000) / 100;
    t.category = i % 7 ? categories[i % 5] : "Salary";
    t.note = "Purchase number " + std::to_string(i);
    t.date = daysBefore(today, i / 27);
    t.createdAt = t.date + "T10:00:00.000Z";
    return t;
  });
}

void seedReminders(AppState& s, const std::string& today) {
  s.reminders = records<Reminder>(5000, [&](int i) {
    Reminder r;
    r.id = "r" + std::to_string(i);
    r.title = "Reminder number " + std::to_string(i);
    r.category = "personal";
    r.type = "task";
    r.date = daysBefore(today, i % 730 - 365);
    if (i % 4 == 0)
      r.time = "09:30";
    r.isCompleted = i % 5 == 0;
    r.createdAt = "2025-03-01T08:00:00.000Z";
    return r;
  });
}

// Three years of ticks each; every fourth habit never missed a day, so its streak hits the cap.
void seedHabits(AppState& s, const std::string& today) {
  const char* const icons[] = {"🏃", "🧘", "📚", "💧", "🥗", "😴"};
  const char* const colours[] = {"#06B6D4", "#8B5CF6", "#EF4444", "#F59E0B", "#10B981"};
  s.habits = records<Habit>(80, [&](int i) {
    Habit h;
    h.id = "h" + std::to_string(i);
    h.personId = kPeople[i % 3];
    h.name = "Habit number " + std::to_string(i);
    h.icon = icons[i % 6];
    h.color = colours[i % 5];
    h.frequency = i % 5 ? "daily" : "weekly";
    for (int d = 3 * 365; d >= 0; --d)
      if (i % 4 == 0 || (d * 7 + i) % 5 != 0)
        h.completedDates.push_back(daysBefore(today, d));
    h.createdAt = "2023-01-01T08:00:00.000Z";
    return h;
  });
}

// A busy afternoon of timers: countdowns running, paused and finished, and a pomodoro.
void seedTimers(AppState& s) {
  s.activeTimers = records<Timer>(40, [&](int i) {
    Timer t;
    t.id = "tm" + std::to_string(i);
    t.label = std::to_string(i + 1) + " min";
    t.totalSeconds = 60 * (i + 1);
    t.remainingSeconds = i % 7 == 6 ? 0 : t.totalSeconds / 2;
    t.isRunning = i % 3 != 0;
    t.color = "#06B6D4";
    if (i == 0) {
      t.label = "🍅 Focus #3";
      t.mode = "pomodoro";
      t.pomodoroPhase = "work";
      t.pomodoroSession = 3;
    }
    return t;
  });
}

} // namespace

AppState household(const std::string& todayKey) {
  AppState s;
  seedPeople(s);
  seedMedications(s, todayKey);
  seedTransactions(s, todayKey);
  seedReminders(s, todayKey);
  seedHabits(s, todayKey);
  seedTimers(s);
  return s;
}

} // namespace tavelo::bench
