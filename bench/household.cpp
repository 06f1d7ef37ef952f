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

void seedSubscriptions(AppState& s, const std::string& today) {
  const char* const cycles[] = {"monthly", "yearly", "weekly"};
  s.subscriptions = records<Subscription>(60, [&](int i) {
    Subscription sub;
    sub.id = "sub" + std::to_string(i);
    sub.name = "Service " + std::to_string(i);
    sub.amount = 99 + (i * 37) % 1500;
    sub.cycle = cycles[i % 3];
    sub.nextBillingDate = i % 10 == 9 ? "" : daysBefore(today, 20 - i % 45);
    sub.active = i % 7 != 6;
    sub.createdAt = "2024-01-01T08:00:00.000Z";
    return sub;
  });
  s.recurringExpenses = records<RecurringExpense>(24, [&](int i) {
    RecurringExpense r;
    r.id = "re" + std::to_string(i);
    r.title = "Monthly cost " + std::to_string(i);
    r.amount = 500 + i * 250;
    r.category = i % 2 ? "Housing" : "Utilities";
    r.dayOfMonth = 1 + i % 28;
    r.isActive = i % 5 != 4;
    r.lastLogged = today.substr(0, 7);
    r.createdAt = "2024-01-01T08:00:00.000Z";
    return r;
  });
}

// A weighing most days and a night logged every day, for three people over ten years.
void seedBodyAndSleep(AppState& s, const std::string& today) {
  const int days = 3650;
  s.bodyLogs = records<BodyLog>(days * 3, [&](int i) {
    BodyLog b;
    b.id = "b" + std::to_string(i);
    b.personId = kPeople[i % 3];
    b.date = daysBefore(today, i / 3);
    if (i % 7 != 3)
      b.weight = (i % 3 == 2 ? 30 : 62) + (i * 37 % 90) / 10.0;
    if (i % 4 == 0)
      b.bodyFat = 18 + (i * 13 % 60) / 10.0;
    if (i % 9 == 0)
      b.note = "After morning walk";
    b.createdAt = b.date + "T07:00:00.000Z";
    return b;
  });
  s.sleepLogs = records<SleepLog>(days * 3, [&](int i) {
    SleepLog l;
    l.id = "s" + std::to_string(i);
    l.personId = kPeople[i % 3];
    l.date = daysBefore(today, i / 3);
    l.bedtime = i % 2 ? "23:00" : "22:30";
    l.wakeTime = i % 5 ? "06:45" : "05:30";
    l.durationHours = i % 5 ? (i % 2 ? 7.8 : 8.3) : (i % 2 ? 6.5 : 7);
    l.quality = i % 5 + 1;
    if (i % 11 == 0)
      l.note = "Woke up once";
    l.createdAt = l.date + "T07:00:00.000Z";
    return l;
  });
}

void seedGoals(AppState& s, const std::string& today) {
  const char* const categories[] = {"Health", "Finance", "Career", "Fitness", "Travel"};
  s.goals = records<Goal>(150, [&](int i) {
    Goal g;
    g.id = "g" + std::to_string(i);
    g.title = "Goal number " + std::to_string(i);
    g.description = i % 3 ? "Why this goal matters to the household" : "";
    g.category = categories[i % 5];
    g.targetValue = 100;
    g.unit = "km";
    g.deadline = daysBefore(today, 90 - i * 3);
    g.color = i % 2 ? "#8B5CF6" : "#06B6D4";
    for (int m = 0; m < i % 5; ++m)
      g.milestones.push_back(
          Milestone{"m" + std::to_string(m), "Step " + std::to_string(m), m % 2 == 0, {}});
    g.currentValue = (i * 37) % 101;
    if (g.currentValue >= g.targetValue)
      g.completedAt = "2026-01-01T08:00:00.000Z";
    g.createdAt = "2025-01-01T08:00:00.000Z";
    return g;
  });
}

void seedJournal(AppState& s, const std::string& today) {
  s.journalEntries = records<JournalEntry>(1100, [&](int i) {
    JournalEntry e;
    e.id = "j" + std::to_string(i);
    e.date = daysBefore(today, i);
    e.wins = "Closed the bug fix · Cooked dinner · Called mom";
    e.lesson = i % 2 ? "Don't skip lunch when in deep work" : "";
    e.gratitude = "Family";
    e.mood = 1 + i % 5;
    e.createdAt = e.date + "T21:00:00.000Z";
    return e;
  });
}

void seedNotes(AppState& s, const std::string& today) {
  const char* const moods[] = {"great", "good", "okay", "bad", "awful"};
  s.notes = records<Note>(2000, [&](int i) {
    Note n;
    n.id = "n" + std::to_string(i);
    n.title = i % 4 ? "Note number " + std::to_string(i) : "";
    n.content = "Thoughts of the day, written at some length so that the card wraps its text "
                "over three lines and cuts the rest.\nSee https://example.com/" +
                std::to_string(i);
    if (i % 3)
      n.mood = moods[i % 5];
    n.tags = {"work", "ideas"};
    n.color = "#1A1F2E";
    n.pinned = i % 50 == 0;
    n.createdAt = daysBefore(today, i / 2) + "T10:00:00.000Z";
    n.updatedAt = n.createdAt;
    return n;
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

void seedTravel(AppState& s, const std::string& today) {
  s.travelTrips = records<TravelTrip>(40, [&](int i) {
    TravelTrip t;
    t.id = "trip" + std::to_string(i);
    t.title = "Trip number " + std::to_string(i);
    t.destination = "Goa";
    t.startDate = i % 10 == 9 ? "" : daysBefore(today, i * 30 - 60);
    t.endDate = i % 10 == 9 ? "" : daysBefore(today, i * 30 - 65);
    t.budget = 20000;
    t.totalSpent = 30 * 600;
    t.createdAt = "2025-03-01T08:00:00.000Z";
    return t;
  });
  s.travelExpenses = records<TravelExpense>(1200, [&](int i) {
    TravelExpense e;
    e.id = "tx" + std::to_string(i);
    e.tripId = "trip" + std::to_string(i % 40);
    e.category = i % 3 == 0 ? "food" : i % 3 == 1 ? "hotel" : "transport";
    e.amount = 600;
    e.description = "Expense " + std::to_string(i);
    e.date = daysBefore(today, i % 90);
    e.createdAt = "2025-03-01T08:00:00.000Z";
    return e;
  });
}

void seedEventsAndChores(AppState& s, const std::string& today) {
  s.events = records<Event>(600, [&](int i) {
    Event e;
    e.id = "ev" + std::to_string(i);
    e.title = "Occasion " + std::to_string(i);
    e.eventType = i % 2 == 0 ? "moi" : "birthday";
    e.eventDate = daysBefore(today, i * 3 - 30);
    e.personName = "Priya";
    e.myContribution = 501;
    e.theirContribution = i % 3 == 0 ? 1001 : 0;
    e.createdAt = "2025-03-01T08:00:00.000Z";
    return e;
  });
  s.chores = records<Chore>(40, [&](int i) {
    Chore c;
    c.id = "ch" + std::to_string(i);
    c.name = "Chore " + std::to_string(i);
    c.everyNDays = 1 + i % 14;
    c.lastDoneDate = i % 7 == 0 ? "" : daysBefore(today, i % 20);
    c.createdAt = "2025-03-01T08:00:00.000Z";
    return c;
  });
}

} // namespace

AppState household(const std::string& todayKey) {
  AppState s;
  seedPeople(s);
  seedMedications(s, todayKey);
  seedTransactions(s, todayKey);
  seedReminders(s, todayKey);
  seedSubscriptions(s, todayKey);
  seedBodyAndSleep(s, todayKey);
  seedGoals(s, todayKey);
  seedJournal(s, todayKey);
  seedNotes(s, todayKey);
  seedHabits(s, todayKey);
  seedTimers(s);
  seedTravel(s, todayKey);
  seedEventsAndChores(s, todayKey);
  return s;
}

} // namespace tavelo::bench
