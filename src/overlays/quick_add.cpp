/*
 * Reads one line of text as an expense, a weight, a night's sleep, a habit check-in or, failing
 * these, a reminder, and saves what was read. recogniseCapture runs small scanners over the
 * trimmed text and fills a QuickCapture with a kind, that kind's fields and a preview, leaving the
 * store untouched. saveCapture later turns the same value into a store action. The kind strings
 * tie these two and captureIcon together, so a new kind needs a branch in each.
 */
#include "quick_add.h"

#include "core/clock.h"
#include "core/dates.h"
#include "core/json.h"
#include "core/text.h"
#include "core/text_case.h"
#include "health/body.h"
#include "health/sleep.h"
#include "money/transactions.h"
#include "routine/habits.h"
#include "routine/reminders.h"
#include "store/app_store.h"

#include <optional>

namespace tavelo {

namespace {

// Compares single bytes with ASCII characters, so the bytes of a multi-byte UTF-8 character do not
// match and the locale plays no part.
bool isSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}
bool isDigit(char c) {
  return c >= '0' && c <= '9';
}
char lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Whether `word` stands at `at` in `s`, ignoring case.
bool wordAt(std::string_view s, std::size_t at, std::string_view word) {
  // Only `s` is lowered, so `word` must be given in lower case. What follows the word is not
  // looked at; callers that need a word boundary test for it themselves.
  if (at + word.size() > s.size())
    return false;
  for (std::size_t i = 0; i < word.size(); ++i)
    if (lower(s[at + i]) != word[i])
      return false;
  return true;
}

std::size_t skipSpace(std::string_view s, std::size_t at) {
  while (at < s.size() && isSpace(s[at]))
    ++at;
  return at;
}

// A number at `at`: a whole run of digits (`minDigits` to `maxDigits` of them, not part of a
// longer run) optionally followed by a point and one or two digits.
struct Number {
  std::size_t start = 0;
  std::size_t end = 0;
  double value = 0;
};
std::optional<Number> numberAt(std::string_view s, std::size_t at, std::size_t minDigits,
                               std::size_t maxDigits) {
  // Scanners try one offset after another. Without this test "1500 kg" would be refused at the 1
  // and then read as 500 kg from the 5.
  if (at > 0 && isDigit(s[at - 1]))
    return std::nullopt;
  std::size_t i = at;
  while (i < s.size() && isDigit(s[i]))
    ++i;
  const std::size_t digits = i - at;
  if (digits < minDigits || digits > maxDigits)
    return std::nullopt;
  // A point without a digit after it stays outside the number: "72." reads as 72 and `end` is at
  // the point.
  if (i + 1 < s.size() && s[i] == '.' && isDigit(s[i + 1])) {
    std::size_t j = i + 1;
    while (j < s.size() && isDigit(s[j]))
      ++j;
    if (j - i - 1 > 2)
      return std::nullopt; // three or more decimals: not a number of this kind
    i = j;
  }
  return Number{at, i, text::numberOrZero(s.substr(at, i - at))};
}

// Counts UTF-8 characters by leaving out continuation bytes (10xxxxxx): the three bytes of "₹"
// count as one.
std::size_t characters(std::string_view s) {
  std::size_t n = 0;
  for (char c : s)
    n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

struct Expense {
  Number amount;
  std::string note;
};
// The first place, at the start or after white space, holding an optional currency sign, a
// number of 2 to 7 whole digits, white space and more text ("on"/"for" before it is dropped).
std::optional<Expense> expenseIn(std::string_view s) {
  static constexpr std::string_view kSigns[] = {"₹", "$", "€", "£"};
  for (std::size_t at = 0; at < s.size(); ++at) {
    // Starting only at the beginning of a word keeps the digits of "abc500 milk" from being an
    // amount.
    if (at > 0 && !isSpace(s[at - 1]))
      continue;
    std::size_t i = at;
    for (std::string_view sign : kSigns)
      if (s.substr(i, sign.size()) == sign) {
        i = skipSpace(s, i + sign.size());
        break;
      }
    // In "500 grocery" the number ends at 3, a space follows and the note is "grocery". "5 apples"
    // has too few digits and "500" alone has no note, so for both the scan moves on and finds
    // nothing.
    const std::optional<Number> n = numberAt(s, i, 2, 7);
    if (!n || n->end >= s.size() || !isSpace(s[n->end]))
      continue;
    const std::size_t afterSpace = skipSpace(s, n->end);
    if (afterSpace >= s.size())
      continue;
    // The word is dropped only when a space and more text follow: "500 on food" gives "food", "500
    // onions" keeps "onions", and "500 for" keeps "for" as its note.
    for (std::string_view word : {std::string_view("on"), std::string_view("for")}) {
      const std::size_t w = afterSpace + word.size();
      if (wordAt(s, afterSpace, word) && w < s.size() && isSpace(s[w])) {
        const std::size_t rest = skipSpace(s, w);
        if (rest < s.size())
          return Expense{*n, text::trimmed(s.substr(rest))};
      }
    }
    return Expense{*n, text::trimmed(s.substr(afterSpace))};
  }
  return std::nullopt;
}

// A number of 2 or 3 whole digits followed by "kg" (optionally "weight" before it); failing that,
// "weight" at the start followed by such a number.
std::optional<Number> weightIn(std::string_view s) {
  for (std::size_t at = 0; at < s.size(); ++at) {
    const std::optional<Number> n = numberAt(s, at, 2, 3);
    // Space before "kg" is optional, so "72kg" and "72.5 kg" both read.
    if (n && wordAt(s, skipSpace(s, n->end), "kg"))
      return n;
  }
  // "weight" has six letters, so s[6] is the character after it. In "weight 72" that is a space
  // and the number is read at 7, without "kg".
  if (wordAt(s, 0, "weight") && s.size() > 6 && isSpace(s[6]))
    return numberAt(s, skipSpace(s, 6), 2, 3);
  return std::nullopt;
}

// "slept" or "sleep", white space, a number of 1 or 2 whole digits and "h".
std::optional<Number> sleepIn(std::string_view s) {
  for (std::size_t at = 0; at < s.size(); ++at) {
    std::size_t i = 0;
    // Both words have five letters, so one offset serves for either.
    if (wordAt(s, at, "slept") || wordAt(s, at, "sleep"))
      i = at + 5;
    else
      continue;
    if (i >= s.size() || !isSpace(s[i]))
      continue;
    const std::optional<Number> n = numberAt(s, skipSpace(s, i), 1, 2);
    // Only the "h" is tested, so "7h", "7 hrs" and "7.5 hours" are all accepted.
    if (n && wordAt(s, skipSpace(s, n->end), "h"))
      return n;
  }
  return std::nullopt;
}

} // namespace

QuickCapture recogniseCapture(std::string_view typed, const Collection<Habit>& habits) {
  const std::string t = text::trimmed(typed);
  QuickCapture c;
  if (t.empty())
    return c;
  using json::numberText;
  const std::optional<Number> weight = weightIn(t);
  // A number out of range is no weight and stays free for the expense: "300 kg rice" becomes an
  // expense of 300 with the note "kg rice". Both limits are included, here and for sleep.
  const bool weightInRange = weight && weight->value >= 20 && weight->value <= 250;
  const std::optional<Number> sleep = sleepIn(t);
  const bool sleepInRange = sleep && sleep->value >= 1 && sleep->value <= 24;

  // Expenses are tried first, since a line can hold both: in "500 gym 72 kg" the amount starts at
  // 0 and the weight at 8, so it is an expense. In "72 kg today" both start at 0 and the weight
  // wins.
  if (const std::optional<Expense> e = expenseIn(t)) {
    // The number a weight or a night's sleep is read from is not an amount.
    const bool weightsIt = weightInRange && weight->start == e->amount.start;
    const bool sleepsIt = sleepInRange && sleep->start == e->amount.start;
    // A note of one character is too short, so "500 x" falls through and ends as a reminder.
    if (!weightsIt && !sleepsIt && e->amount.value > 0 && characters(e->note) >= 2) {
      c.kind = "transaction";
      c.amount = e->amount.value;
      c.note = e->note;
      c.preview = "Expense ₹" + numberText(c.amount) + " · " + c.note;
      return c;
    }
  }
  if (weightInRange) {
    c.kind = "weight";
    c.kilograms = weight->value;
    c.preview = "Weight " + numberText(c.kilograms) + " kg";
    return c;
  }
  if (sleepInRange) {
    c.kind = "sleep";
    c.hours = sleep->value;
    c.preview = "Slept " + numberText(c.hours) + "h";
    return c;
  }
  for (std::string_view verb : {"done", "did", "finished"}) {
    const std::size_t after = verb.size();
    if (!wordAt(t, 0, verb) || after >= t.size() || !isSpace(t[after]))
      continue;
    // The text is trimmed, so something always follows the space after the verb and `rest` is not
    // empty; an empty one would match every habit. The first habit in collection order whose name
    // contains it is taken: "done med" finds "Meditation".
    const std::u32string rest = text::lowered(t.substr(skipSpace(t, after)));
    for (const Habit& h : habits)
      if (text::containsLowered(h.name, rest)) {
        c.kind = "habit-checkin";
        c.habitId = h.id;
        c.preview = "Check-in: " + h.name;
        return c;
      }
    // The line can start with only one of the verbs, so the others need no try. Without a matching
    // habit the whole line, verb included, becomes a reminder.
    break;
  }
  c.kind = "reminder";
  c.title = t;
  // Only the preview is cut to 60 characters; the title keeps the full text.
  c.preview = "Reminder · " + text::firstCharacters(t, 60);
  return c;
}

std::string_view captureIcon(std::string_view kind) {
  if (kind == "transaction")
    return "💳";
  if (kind == "weight")
    return "⚖️";
  if (kind == "sleep")
    return "🌙";
  if (kind == "habit-checkin")
    return "✓";
  if (kind == "reminder")
    return "🔔";
  return "…";
}

bool saveCapture(AppStore& store, const QuickCapture& c) {
  // The date is the UTC day at the time of saving, not of typing.
  const std::string today = dates::utcDateKey(store.clock().now());
  if (c.kind == "transaction") {
    Transaction t;
    t.type = "expense";
    t.amount = c.amount;
    t.category = "Other";
    t.note = c.note;
    t.date = today;
    addTransaction(store, t);
  } else if (c.kind == "weight") {
    BodyLog b;
    b.date = today;
    b.weight = c.kilograms;
    b.personId = kSelfPersonId;
    addBodyLog(store, b);
  } else if (c.kind == "sleep") {
    SleepLog s;
    s.date = today;
    s.durationHours = c.hours;
    // The line says nothing about quality, so a fixed value is stored.
    s.quality = 3;
    s.personId = kSelfPersonId;
    addSleepLog(store, s);
  } else if (c.kind == "habit-checkin") {
    toggleHabitToday(store, c.habitId);
  } else if (c.kind == "reminder") {
    Reminder r;
    r.title = c.title;
    r.category = "Personal";
    r.type = "task";
    r.date = today;
    r.recurrence = "none";
    r.isCompleted = false;
    addReminder(store, r);
  } else {
    // An empty kind, from an empty line, saves nothing; the caller learns it from the false.
    return false;
  }
  return true;
}

} // namespace tavelo
