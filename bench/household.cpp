/*
 * Builds one large, repeatable application state for the benchmarks by computing every record from
 * its index. household() passes a default AppState through one seed function per feature; apart
 * from seedPeople, each hands a count and a lambda to records() and assigns the finished
 * collection. Remainders of the index choose people, categories and flags, while daysBefore()
 * turns offsets from the index into dates around the given day. No clock or random source is read,
 * so the same key yields the same data. Records refer to one another by id strings rebuilt from
 * the same arithmetic, so a collection's count and the remainders that point into it must change
 * together.
 */
#include "household.h"

#include "core/dates.h"

#include <memory>
#include <string>

namespace tavelo::bench {
namespace {

// Calls make(i) once per index in ascending order, so position in the collection equals the index
// used in the id. Each result is wrapped in a shared, immutable node and the whole list is handed
// over in one move. A count of 0 gives an empty list; a negative one would turn into a huge size
// in the reserve call.
template <class T, class Make> Collection<T> records(int count, Make&& make) {
  typename Collection<T>::List nodes;
  nodes.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i)
    nodes.push_back(std::make_shared<const Node<T>>(make(i)));
  return Collection<T>(std::move(nodes));
}

// The date key `days` days before `todayKey`.
std::string daysBefore(const std::string& todayKey, int days) {
  // Counting from noon UTC keeps the result in the middle of a day, so whole-day steps land on the
  // expected date. The key must be a valid date, because the parsed value is unwrapped without a
  // fallback. A negative `days` moves forward: -20 gives the date twenty days after today.
  const dates::Millis today = dates::parseIsoTimestamp(todayKey + "T12:00:00Z").value();
  return dates::utcDateKey(today - static_cast<dates::Millis>(days) * dates::kDayMs);
}

// Indexed with a remainder of 3 throughout, so the array length and those remainders belong
// together. seedPeople adds the last two ids; "self" is not added by any seed function.
const char* const kPeople[] = {"self", "p-anu", "p-ravi"};

// Extends the people already in the state instead of replacing them, unlike the collections seeded
// below. Each prepend goes to the front, so the one added last comes first.
void seedPeople(AppState& s) {
  Person anu{"p-anu", "Anu", "👩", "#EC4899", "spouse", 162.0, {}};
  Person ravi{"p-ravi", "Ravi", "👦", "#10B981", "child", 120.0, {}};
  s.people = s.people.prepended(anu).prepended(ravi);
}

void seedMedications(AppState& s, const std::string& today) {
  // Twelve medicines shared out in turn, four per person. Indexes 4 and 9 are the inactive ones.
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
  // Remainder and quotient by 12 give one log per medicine per day, going back 1666 days. Log 25,
  // for example, belongs to m1 and is dated two days ago. Both twelves must follow the number of
  // medicines above, or logs would point at ids that do not exist.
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
  // About 27 entries a day reach back 3703 days. Every seventh entry, starting with index 0, is
  // income, and the same test picks "Salary" so that type and category agree.
  s.transactions = records<Transaction>(100000, [&](int i) {
    Transaction t;
    t.id = "t" + std::to_string(i);
    t.type = i % 7 ? "expense" : "income";
    // Multiplying by 7919 scatters the amounts without a random source: index 1 gives 79.19, and
    // results stay between 0.00 and 4999.99. The product is an int and peaks near 792 million
    // here; a count above roughly 271,000 would overflow it.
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
    // Offsets run from -365 to 364, so dates span from a year ahead to almost a year back, and the
    // cycle repeats every 730 reminders. Completion depends on the index alone, not on whether the
    // date has passed.
    r.date = daysBefore(today, i % 730 - 365);
    // Three reminders out of four keep the default time, which gives pages both timed and untimed
    // entries.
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
    // One in ten has no billing date. The rest range from 20 days ago to 24 days ahead, so overdue
    // and upcoming bills both occur.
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
    // The remainder caps the day at 28, a day every month has, even if the count grows.
    r.dayOfMonth = 1 + i % 28;
    r.isActive = i % 5 != 4;
    // Keeps the "YYYY-MM" part of the key, which marks each recurring cost as already logged for
    // the current month.
    r.lastLogged = today.substr(0, 7);
    r.createdAt = "2024-01-01T08:00:00.000Z";
    return r;
  });
}

// A weighing most days and a night logged every day, for three people over ten years.
void seedBodyAndSleep(AppState& s, const std::string& today) {
  const int days = 3650;
  // Three consecutive indexes share one day, one per person: index 5 is p-ravi's entry from
  // yesterday.
  s.bodyLogs = records<BodyLog>(days * 3, [&](int i) {
    BodyLog b;
    b.id = "b" + std::to_string(i);
    b.personId = kPeople[i % 3];
    b.date = daysBefore(today, i / 3);
    // Optional values use different remainders so that their gaps overlap irregularly. Index 3
    // ends up with no weight, no body fat and no note.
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
    // Has to agree with the two times above, rounded to a tenth: 23:00 to 06:45 is 7.75 hours,
    // stored as 7.8, and 22:30 to 05:30 is 7. Change a bedtime or wake time and this expression
    // must change too.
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
  // Deadlines move from 90 days ago at index 0, through today at index 30, to 357 days ahead at
  // index 149.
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
    // Goals get from zero to four milestones, with the even-numbered steps done. Milestone ids
    // restart at m0 for each goal, so they are unique only within their goal.
    for (int m = 0; m < i % 5; ++m)
      g.milestones.push_back(
          Milestone{"m" + std::to_string(m), "Step " + std::to_string(m), m % 2 == 0, {}});
    // The remainder by 101 lets the value reach the target of 100 exactly. That happens at indexes
    // 30 and 131 (30 * 37 = 1110, and 1110 % 101 = 100), so just those two goals receive a
    // completion stamp.
    g.currentValue = (i * 37) % 101;
    if (g.currentValue >= g.targetValue)
      g.completedAt = "2026-01-01T08:00:00.000Z";
    g.createdAt = "2025-01-01T08:00:00.000Z";
    return g;
  });
}

void seedJournal(AppState& s, const std::string& today) {
  // One entry per day without gaps for 1100 days, with moods cycling from 1 to 5 and every other
  // lesson left empty.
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
  // Two notes a day over 1000 days. Missing titles, missing moods and pins follow separate
  // remainders, so cards appear in varied combinations; 40 notes are pinned.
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
    // Counts down so that dates are stored oldest first and end with today, 1096 days in all.
    // Habits outside the every-fourth group skip one day in five: habit 1 misses d = 2, since 2 *
    // 7 + 1 = 15, and then every fifth day before that.
    for (int d = 3 * 365; d >= 0; --d)
      if (i % 4 == 0 || (d * 7 + i) % 5 != 0)
        h.completedDates.push_back(daysBefore(today, d));
    h.createdAt = "2023-01-01T08:00:00.000Z";
    return h;
  });
}

// A busy afternoon of timers: countdowns running, paused and finished, and a pomodoro.
void seedTimers(AppState& s) {
  // Remaining time and the running flag are set independently. Timer 6 is at zero and stopped,
  // whereas timer 13 is at zero with the flag still on. No dates are involved, which is why this
  // function takes no day key.
  s.activeTimers = records<Timer>(40, [&](int i) {
    Timer t;
    t.id = "tm" + std::to_string(i);
    t.label = std::to_string(i + 1) + " min";
    t.totalSeconds = 60 * (i + 1);
    t.remainingSeconds = i % 7 == 6 ? 0 : t.totalSeconds / 2;
    t.isRunning = i % 3 != 0;
    t.color = "#06B6D4";
    // Overwrites the label built above and turns the first timer into the pomodoro. Index 0 also
    // fails the running test, so it sits paused with 30 of its 60 seconds left.
    if (i == 0) {
      t.label = "🍅 Focus #3";
      t.mode = "pomodoro";
      t.pomodoroPhase = "work";
      t.pomodoroSession = 3;
    }
    return t;
  });
}

void seedFinance(AppState& s, const std::string& today) {
  const char* const loanTypes[] = {"personal", "home", "vehicle", "education", "other"};
  // Every fourth loan, beginning with index 0, is closed, and instalment days stay within 1 to 28.
  s.loans = records<Loan>(40, [&](int i) {
    Loan l;
    l.id = "loan" + std::to_string(i);
    l.name = "Loan " + std::to_string(i);
    l.lender = "Bank " + std::to_string(i % 7);
    l.principal = 500000 + i * 10000;
    l.outstanding = 250000 + i * 3000;
    l.interestRate = 8.5;
    l.emi = 12000 + i * 100;
    l.emiDay = 1 + i % 28;
    l.type = loanTypes[i % 5];
    l.status = i % 4 ? "active" : "closed";
    return l;
  });
  const char* const policyTypes[] = {"life", "health", "term", "car", "bike", "home"};
  s.insurance = records<InsurancePolicy>(300, [&](int i) {
    InsurancePolicy p;
    p.id = "pol" + std::to_string(i);
    p.name = "Policy " + std::to_string(i);
    p.provider = "Insurer " + std::to_string(i % 9);
    p.policyNumber = "PN" + std::to_string(100000 + i);
    p.type = policyTypes[i % 6];
    p.premium = 1000 + i * 37;
    p.coverageAmount = 500000 + i * 1000;
    // Renewals run from 40 days ago to 39 days ahead, giving lapsed and upcoming policies in one
    // list.
    p.renewalDate = daysBefore(today, 40 - i % 80);
    return p;
  });
  s.chitFunds = records<ChitFund>(60, [&](int i) {
    ChitFund c;
    c.id = "chit" + std::to_string(i);
    c.name = "Chit " + std::to_string(i);
    c.organizer = "Organizer " + std::to_string(i % 5);
    c.totalAmount = 100000 + i * 5000;
    c.monthlyInstallment = 5000;
    c.durationMonths = 20;
    c.membersCount = 20;
    // A third of the chits have been won. The remainder by 20 matches durationMonths, so the
    // winning month always lies within the chit's term.
    if (i % 3 == 0) {
      c.wonMonth = 1 + i % 20;
      c.wonAmount = 90000;
    }
    return c;
  });
  s.incomeSources = records<IncomeSource>(12, [&](int i) {
    IncomeSource src;
    src.id = "src" + std::to_string(i);
    src.name = "Source " + std::to_string(i);
    src.amount = 20000 + i * 1000;
    src.account = i % 2 ? "HDFC" : "";
    return src;
  });
  // Ten years of monthly income, several entries a month.
  s.incomeLogs = records<IncomeLog>(5000, [&](int i) {
    IncomeLog l;
    l.id = "inc" + std::to_string(i);
    l.sourceId = "src" + std::to_string(i % 12);
    l.amount = 1000 + i % 5000;
    // Spreads 5000 entries evenly over 3650 days, ending 3649 days back. Multiplication must come
    // first: 3650 / 5000 on its own is 0 in integer arithmetic and would date everything today.
    l.date = daysBefore(today, i * 3650 / 5000);
    // Derived from the date just set, so the two cannot disagree about the month.
    l.month = l.date.substr(0, 7);
    return l;
  });
  const char* const investmentTypes[] = {"mutual_fund", "stocks", "fd", "gold", "crypto"};
  s.investments = records<Investment>(200, [&](int i) {
    Investment inv;
    inv.id = "inv" + std::to_string(i);
    inv.name = "Holding " + std::to_string(i);
    inv.type = investmentTypes[i % 5];
    inv.investedAmount = 10000 + i * 500;
    // Grows faster than the invested amount but starts lower, so holdings 0 to 6 show a loss and
    // later ones a gain: 12,900 against 13,000 at index 6, 13,550 against 13,500 at index 7.
    inv.currentValue = 9000 + i * 650;
    inv.platform = "Broker " + std::to_string(i % 4);
    inv.isSip = i % 3 == 0;
    inv.status = i % 10 ? "active" : "redeemed";
    return inv;
  });
  // Two years of daily values of ten holdings.
  s.investmentValueLogs = records<InvestmentValueLog>(7300, [&](int i) {
    InvestmentValueLog l;
    l.id = "val" + std::to_string(i);
    l.investmentId = "inv" + std::to_string(i % 10);
    l.value = 10000 + i;
    l.loggedDate = daysBefore(today, i / 10);
    return l;
  });
}

void seedBabies(AppState& s, const std::string& today) {
  const char* const categories[] = {"motor", "language", "social", "cognitive", "other"};
  // The three babies were born 200, 600 and 1000 days ago. Their ids share the "b" prefix with the
  // body logs, which is harmless to keep apart because ids are built per collection.
  s.babyProfiles = records<BabyProfile>(3, [&](int i) {
    BabyProfile p;
    p.id = "b" + std::to_string(i);
    p.name = "Baby " + std::to_string(i);
    p.dob = daysBefore(today, 200 + i * 400);
    p.gender = i % 2 ? "girl" : "boy";
    p.doctorName = "Rao";
    return p;
  });
  s.babyMeasurements = records<BabyMeasurement>(3000, [&](int i) {
    BabyMeasurement m;
    m.id = "bm" + std::to_string(i);
    m.babyId = "b" + std::to_string(i % 3);
    m.date = daysBefore(today, i / 3);
    m.weight = 3.2 + (i % 300) * 0.02;
    // Every fourth measurement leaves the height unset, so weight and height series differ in
    // length.
    if (i % 4)
      m.height = 50 + (i % 300) * 0.1;
    m.notes = i % 7 ? "" : "After feeding";
    return m;
  });
  s.babyVaccines = records<BabyVaccine>(180, [&](int i) {
    BabyVaccine v;
    v.id = "bv" + std::to_string(i);
    v.babyId = "b" + std::to_string(i % 3);
    v.name = "Vaccine " + std::to_string(i);
    v.dose = "Dose " + std::to_string(i % 3 + 1);
    v.scheduledDate = daysBefore(today, 300 - i);
    // Status, dose and baby all follow the same remainder by 3, so b0 has only upcoming vaccines,
    // b1 only given ones and b2 only missed ones. Use another divisor here if a baby needs a
    // mixture.
    v.status = i % 3 == 0 ? "upcoming" : i % 3 == 1 ? "given" : "missed";
    return v;
  });
  s.babyMilestones = records<BabyMilestone>(450, [&](int i) {
    BabyMilestone m;
    m.id = "bs" + std::to_string(i);
    m.babyId = "b" + std::to_string(i % 3);
    m.title = "Milestone " + std::to_string(i);
    m.date = daysBefore(today, i);
    m.category = categories[i % 5];
    return m;
  });
}

void seedCalm(AppState& s, const std::string& today) {
  // One session a day for three years, lasting 5, 10, 15 or 20 minutes in rotation.
  s.meditationSessions = records<MeditationSession>(3 * 365, [&](int i) {
    MeditationSession m;
    m.id = "ms" + std::to_string(i);
    m.date = daysBefore(today, i);
    m.durationSeconds = 300 + (i % 4) * 300;
    return m;
  });
  s.eyeRestEnabled = true;
  EmergencyInfo info;
  info.bloodGroup = "O+";
  info.allergies = "Penicillin";
  info.contacts = {{"Anu", "Spouse", "98450 12345", {}}};
  s.emergencyInfo = info;
}

// Four meals a day and an exercise most days for five years, a year of planned weeks, saved
// foods, and a workout every other day.
void seedDietAndWorkouts(AppState& s, const std::string& today) {
  const char* const types[] = {"breakfast", "lunch", "dinner", "snacks"};
  // Quotient and remainder by 4 give each of 1825 days a full set of four meals.
  s.dietMeals = records<DietMeal>(1825 * 4, [&](int i) {
    DietMeal m;
    m.id = "dm" + std::to_string(i);
    m.date = daysBefore(today, i / 4);
    m.mealType = types[i % 4];
    m.name = "Meal " + std::to_string(i % 40);
    m.calories = 250 + i * 37 % 500;
    m.protein = 10 + i % 25;
    m.carbs = 30 + i % 50;
    m.fat = 5 + i % 20;
    m.cost = 60 + i % 200;
    m.personId = "self";
    m.createdAt = m.date + "T08:00:00.000Z";
    return m;
  });
  const char* const kinds[] = {"cardio", "strength", "yoga", "sports", "other"};
  s.dietExercises = records<DietExercise>(1500, [&](int i) {
    DietExercise e;
    e.id = "de" + std::to_string(i);
    // Five entries cover six days: indexes 0 to 5 fall 0, 1, 2, 3, 4 and 6 days back, leaving a
    // gap at day 5.
    e.date = daysBefore(today, i * 6 / 5);
    e.name = i % 2 ? "Morning walk" : "Cycling";
    e.type = kinds[i % 5];
    e.durationMinutes = 20 + i % 40;
    e.caloriesBurned = 100 + i % 300;
    e.personId = "self";
    e.createdAt = e.date + "T07:00:00.000Z";
    return e;
  });
  // Not interchangeable with the meal types above: the order differs, and this list says "snack"
  // where that one says "snacks".
  const char* const slots[] = {"breakfast", "lunch", "snack", "dinner"};
  // Twelve plans make up a day, four slots for each of three people, from 180 days ago to 184 days
  // ahead. Index 17 is dated 179 days ago (17 / 12 = 1), takes slot 1, lunch, and belongs to
  // person 17 / 4 % 3 = 1, p-anu.
  s.mealPlans = records<MealPlan>(365 * 4 * 3, [&](int i) {
    MealPlan p;
    p.id = "mp" + std::to_string(i);
    p.date = daysBefore(today, 180 - i / 12);
    p.mealType = slots[i % 4];
    p.name = "Planned dish " + std::to_string(i % 30);
    if (i % 3)
      p.calories = 300 + i % 400;
    p.personId = kPeople[i / 4 % 3];
    p.createdAt = "2026-01-01T08:00:00.000Z";
    return p;
  });
  s.customFoods = records<CustomFood>(60, [&](int i) {
    CustomFood f;
    f.id = "cf" + std::to_string(i);
    f.name = "Saved food " + std::to_string(i);
    f.calories = 100 + i * 10;
    f.createdAt = "2025-01-01T08:00:00.000Z";
    return f;
  });
  s.workouts = records<Workout>(900, [&](int i) {
    Workout w;
    w.id = "w" + std::to_string(i);
    w.date = daysBefore(today, i * 2);
    w.name = i % 2 ? "Push day" : "Leg day";
    w.durationMinutes = 45 + i % 30;
    for (int e = 0; e < 4; ++e) {
      WorkoutExercise x;
      x.id = w.id + "e" + std::to_string(e);
      x.name = "Exercise " + std::to_string(e);
      // Each exercise has four sets whose first value falls from 10 to 7 while the second climbs
      // from 20 to 27.5. The exercise is complete before it is moved into the workout.
      for (int k = 0; k < 4; ++k)
        x.sets.push_back(WorkoutSet{10.0 - k, 20.0 + k * 2.5, {}});
      w.exercises.push_back(std::move(x));
    }
    w.createdAt = w.date + "T18:00:00.000Z";
    return w;
  });
}

void seedTravel(AppState& s, const std::string& today) {
  s.travelTrips = records<TravelTrip>(40, [&](int i) {
    TravelTrip t;
    t.id = "trip" + std::to_string(i);
    t.title = "Trip number " + std::to_string(i);
    t.destination = "Goa";
    // A smaller offset means a later date, so the end, 5 less than the start, falls five days
    // after it. Trip 0 begins in 60 days and trip 2 begins today. Every tenth trip has neither
    // date, and both lines must use the same test for that.
    t.startDate = i % 10 == 9 ? "" : daysBefore(today, i * 30 - 60);
    t.endDate = i % 10 == 9 ? "" : daysBefore(today, i * 30 - 65);
    t.budget = 20000;
    // Matches the expenses below: 1200 spread over 40 trips is 30 each, at 600 apiece. Changing a
    // count or the amount there means changing this total.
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
    // Starts 30 days ahead, reaches today at index 10 and goes back 1767 days.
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
    // Every seventh chore has never been done. For the others the interval and the age vary
    // separately: chore 13 repeats every 14 days and was done 13 days ago, while chore 15 repeats
    // every 2 days and was last done 15 days ago.
    c.lastDoneDate = i % 7 == 0 ? "" : daysBefore(today, i % 20);
    c.createdAt = "2025-03-01T08:00:00.000Z";
    return c;
  });
}

void seedVehicles(AppState& s, const std::string& today) {
  const char* const types[] = {"car", "bike", "scooter", "truck", "other", "car"};
  s.vehicles = records<Vehicle>(6, [&](int i) {
    Vehicle v;
    v.id = "veh" + std::to_string(i);
    v.name = "Vehicle " + std::to_string(i);
    // Indexed without a remainder, so the array needs at least as many entries as there are
    // vehicles; a seventh vehicle would read past its end.
    v.type = types[i];
    v.make = "Make " + std::to_string(i);
    v.model = "Model " + std::to_string(i);
    v.year = 2015 + i;
    v.regNumber = "MH12AB" + std::to_string(1000 + i);
    v.currentKm = 40000 + i * 5000;
    v.serviceDueKm = 42000 + i * 5000;
    // Negative offsets put this date and the two below it in the future: insurance 20 to 70 days
    // ahead, PUC 10 to 35, service 25 down to 20.
    v.insuranceExpiry = daysBefore(today, -20 - i * 10);
    v.pucExpiry = daysBefore(today, -10 - i * 5);
    v.serviceDueDate = daysBefore(today, -25 + i);
    // The literal zero before the day works only while the number has one digit, that is, for up
    // to nine vehicles.
    v.createdAt = "2024-01-0" + std::to_string(1 + i) + "T08:00:00.000Z";
    return v;
  });
  // Six years of fuel and upkeep: about two entries a week per vehicle.
  const char* const logTypes[] = {"fuel", "fuel", "fuel", "service", "insurance", "fine", "other"};
  s.vehicleLogs = records<VehicleLog>(4000, [&](int i) {
    VehicleLog l;
    l.id = "vl" + std::to_string(i);
    l.vehicleId = "veh" + std::to_string(i % 6);
    l.logType = logTypes[i % 7];
    l.amount = 500 + (i * 37) % 4000;
    if (i % 3)
      l.kmReading = 40000 - i * 3;
    l.date = daysBefore(today, i / 2);
    l.description = i % 4 ? "Fill-up at station " + std::to_string(i % 13) : "";
    return l;
  });
  const char* const docTypes[] = {"rc", "insurance", "puc", "service", "tax", "other"};
  // Documents with a small file each: the page must never decode them to list them.
  const std::string file = "data:image/png;base64," + std::string(4000, 'A');
  s.vehicleDocuments = records<VehicleDocument>(60, [&](int i) {
    VehicleDocument d;
    d.id = "vd" + std::to_string(i);
    d.vehicleId = "veh" + std::to_string(i % 6);
    d.title = "Document " + std::to_string(i);
    // Every seventh document gets a type that is not in the array, so the page also meets one
    // outside the usual set.
    d.docType = i % 7 == 6 ? "permit" : docTypes[i % 6];
    d.fileName = "scan" + std::to_string(i) + ".png";
    d.mimeType = "image/png";
    d.dataUri = file;
    // Agrees with the payload: 4000 base64 characters stand for 3000 bytes, four characters for
    // every three.
    d.sizeBytes = 3000;
    d.expiryDate = i % 2 ? daysBefore(today, -i) : "";
    d.notes = i % 3 ? "" : "Kept in the glovebox";
    d.createdAt = "2025-0" + std::to_string(1 + i % 9) + "-10T08:00:00.000Z";
    return d;
  });
}

// Savings goals with a few years of contributions, lend / borrow entries and shared bills, and
// three years of monthly budgets (the forecast lists every budget record).
void seedWealthAndOwed(AppState& s, const std::string& today) {
  s.savingsGoals = records<SavingsGoal>(200, [&](int i) {
    SavingsGoal g;
    g.id = "sg" + std::to_string(i);
    g.name = "Goal " + std::to_string(i);
    g.targetAmount = 50'000 + 1'000 * (i % 40);
    // Stored newest first at 30-day steps, the oldest 1050 days back. The goal's creation date,
    // 1100 days ago, must stay earlier than that if more contributions are added.
    for (int c = 0; c < 36; ++c)
      g.contributions.push_back(
          {g.id + "-" + std::to_string(c), daysBefore(today, 30 * c), 1'500.0, "monthly", {}});
    // Compares the sum of the contributions, 36 * 1500 = 54,000, with the target. A target of
    // 54,000 (index 4) counts as reached, and 55,000 (index 5) does not. The 36 and 1500 repeat
    // the loop's figures.
    g.status = 1'500 * 36 >= g.targetAmount ? "reached" : "active";
    g.createdAt = daysBefore(today, 1'100) + "T08:00:00.000Z";
    return g;
  });
  const char* const people[] = {"Ravi", "Anu", "Kumar", "Priya", "Suresh", "Meena"};
  s.lendBorrow = records<LendBorrowEntry>(2'000, [&](int i) {
    LendBorrowEntry e;
    e.id = "lb" + std::to_string(i);
    e.personName = people[i % 6];
    e.direction = i % 3 == 0 ? "borrowed" : "lent";
    e.amount = 200 + 50 * (i % 30);
    e.date = daysBefore(today, i);
    e.note = i % 4 == 0 ? "" : "for groceries";
    e.settled = i % 5 != 0;
    if (e.settled)
      e.settledAt = daysBefore(today, i / 2) + "T10:00:00.000Z";
    e.createdAt = e.date + "T09:00:00.000Z";
    return e;
  });
  s.billSplits = records<BillSplit>(1'000, [&](int i) {
    BillSplit b;
    b.id = "bs" + std::to_string(i);
    b.title = "Dinner " + std::to_string(i);
    b.date = daysBefore(today, i);
    b.payerName = "Me";
    b.totalAmount = 1'200;
    for (int p = 0; p < 4; ++p)
      b.participants.push_back({p == 0 ? "Me" : people[p], 300, p == 0 || i % 2 == 0, {}});
    b.createdAt = b.date + "T21:00:00.000Z";
    return b;
  });
  const char* const categories[] = {"Food & Dining", "Transport", "Shopping",  "Bills",
                                    "Health",        "Fun",       "Education", "Other"};
  // Eight categories for each of 36 steps of 30 days; the date is then cut to its "YYYY-MM" part.
  // Both eights must match the length of the category array.
  s.budgets = records<Budget>(36 * 8, [&](int i) {
    Budget b;
    b.id = "bu" + std::to_string(i);
    b.category = categories[i % 8];
    b.limit = 2'000 + 500 * (i % 8);
    b.month = daysBefore(today, 30 * (i / 8)).substr(0, 7);
    return b;
  });
}

// Labels and quick templates as a long-time user keeps them (the search palette reads both).
void seedTagsAndTemplates(AppState& s) {
  s.tags = records<Tag>(40, [](int i) {
    return Tag{"tag" + std::to_string(i), "Label " + std::to_string(i), "#8B5CF6", {}};
  });
  // Templates are plain JSON objects here, not a typed record, so the key names are spelled out by
  // hand. Odd indexes are reminders and even ones transactions.
  s.templates = records<JsonRecord>(20, [](int i) {
    json::Object t;
    t.emplace_back("id", json::Value("tpl" + std::to_string(i)));
    t.emplace_back("name", json::Value("Template " + std::to_string(i)));
    t.emplace_back("kind", json::Value(i % 2 ? "reminder" : "transaction"));
    return json::Value(std::move(t));
  });
}

} // namespace

// No seed function reads what another has written, so their order does not affect the result. A
// new feature needs its own call here, and a collection should be assigned by one function only,
// since a second assignment would replace the first.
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
  seedFinance(s, todayKey);
  seedBabies(s, todayKey);
  seedCalm(s, todayKey);
  seedDietAndWorkouts(s, todayKey);
  seedTravel(s, todayKey);
  seedEventsAndChores(s, todayKey);
  seedVehicles(s, todayKey);
  seedWealthAndOwed(s, todayKey);
  seedTagsAndTemplates(s);
  return s;
}

} // namespace tavelo::bench
