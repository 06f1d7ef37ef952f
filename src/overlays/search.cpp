/*
 * Matches the typed text against page shortcuts and stored records, and appends what it finds to
 * one result vector in a fixed order of kinds. searchResults lowers the typed text once, then runs
 * one capped pass per kind, so the order of those passes is the order of the palette. Most kinds
 * are tested record by record through addMatches. Reminders, transactions and notes go through
 * addSearched, which scans texts lowered earlier when a SearchCache is passed and falls back to
 * addMatches when not. The cache compares its stored collection with the one handed in on every
 * call, so callers never have to invalidate it.
 */
#include "search.h"

#include "core/json.h"
#include "core/text.h"
#include "core/text_case.h"

#include <array>

namespace tavelo {

namespace {

// A member that is absent or not a string reads as empty, so callers can search or join the value
// without checking the record's shape.
std::string textMember(const JsonRecord& record, std::string_view name) {
  const json::Value* v = record.find(name);
  return v && v->isString() ? v->asString() : std::string();
}

// Up to `cap` records of `list`, in order, for which `matches` holds, each turned into a result.
template <class List, class Match, class Make>
void addMatches(std::vector<SearchResult>& out, const List& list, std::size_t cap, Match matches,
                Make make) {
  // Counts this call's own hits rather than out.size(), because `out` already holds the results of
  // earlier kinds.
  std::size_t n = 0;
  for (const auto& record : list) {
    // Tested before matching, so the scan stops as soon as the cap is reached and a cap of 0 adds
    // nothing.
    if (n == cap)
      return;
    if (matches(record)) {
      out.push_back(make(record));
      ++n;
    }
  }
}

// The texts searched in each record of the three large lists.
std::array<const std::string*, 2> transactionTexts(const Transaction& t) {
  // Pointers into the record avoid copying long texts, but they hold only while the record lives.
  // The fields must stay the same as those in SearchCache::transactions; if one place gains a
  // field and the other does not, results differ with and without a cache. The reminder and note
  // pairs follow the same rule.
  return {&t.note, &t.category};
}
std::array<const std::string*, 2> reminderTexts(const Reminder& r) {
  return {&r.title, &r.description};
}
std::array<const std::string*, 2> noteTexts(const Note& n) {
  return {&n.title, &n.content};
}

// Up to `cap` records of `list`, in order, with a text holding `needle`, each turned into a
// result: found in `kept` (the list's texts lowered before) when given, else text by text.
template <class T, class Texts, class Make>
void addSearched(std::vector<SearchResult>& out, const Collection<T>& list,
                 const text::LoweredTexts* kept, const std::u32string& needle, std::size_t cap,
                 Texts textsOf, Make make) {
  // The indices come from the kept texts and are used directly on `list`, so `kept` must have been
  // made from this same collection. A stale one would pick the wrong records or run past the end.
  if (kept) {
    for (const std::size_t i : kept->find(needle, cap))
      out.push_back(make(list[i]));
    return;
  }
  addMatches(
      out, list, cap,
      [&](const T& record) {
        // The needle has to lie within one text; a match is never pieced together from the end of
        // one field and the start of the next.
        for (const std::string* t : textsOf(record))
          if (text::containsLowered(*t, needle))
            return true;
        return false;
      },
      make);
}

// `texts` made again from `list` when the list is not the one they were made from.
template <class T, class Texts>
void refill(Collection<T>& of, bool& built, text::LoweredTexts& texts, const Collection<T>& list,
            Texts textsOf) {
  // `built` tells a slot that was never filled from one whose collection merely compares the same
  // as `list`, such as an empty one.
  if (built && of.sameAs(list))
    return;
  // Starts from nothing, so no text of the previous list remains under an index that now means
  // another record.
  texts = {};
  // Both texts of a record are added under the record's index, so a hit in either leads back to
  // the same list entry.
  for (std::size_t i = 0; i < list.size(); ++i)
    for (const std::string* t : textsOf(list[i]))
      texts.add(i, *t);
  // Keeps the collection the texts were made from, which is what the next call compares against.
  of = list;
  built = true;
}

} // namespace

// The returned reference points into the slot. It stays valid as long as the cache does, but its
// contents change when a later call passes a different list.
const text::LoweredTexts& SearchCache::transactions(const Collection<Transaction>& list) {
  refill(transactions_.of, transactions_.built, transactions_.texts, list,
         [](const Transaction& t) {
           return std::array{&t.note, &t.category};
         });
  return transactions_.texts;
}

const text::LoweredTexts& SearchCache::reminders(const Collection<Reminder>& list) {
  refill(reminders_.of, reminders_.built, reminders_.texts, list, [](const Reminder& r) {
    return std::array{&r.title, &r.description};
  });
  return reminders_.texts;
}

const text::LoweredTexts& SearchCache::notes(const Collection<Note>& list) {
  refill(notes_.of, notes_.built, notes_.texts, list, [](const Note& n) {
    return std::array{&n.title, &n.content};
  });
  return notes_.texts;
}

// The returned references are not needed here; the calls are made for their refill. Repeating this
// with unchanged lists costs just the comparisons.
void SearchCache::warm(const AppState& state) {
  transactions(state.transactions);
  reminders(state.reminders);
  notes(state.notes);
}

// Built on the first call and kept for the rest of the program, so references to its entries stay
// valid. Table order matters, since searchResults takes the first five matches: "journal" lists
// Reflect (through its sub-line) before Journal entry.
const std::vector<PageShortcut>& pageShortcuts() {
  static const std::vector<PageShortcut> all = {
      {"my-day",
       "My Day",
       "Hourly grid · list · Eisenhower matrix",
       "🗓",
       "Routine",
       "#8B5CF6",
       {"today", "plan", "agenda", "schedule"}},
      {"repeats",
       "Repeats",
       "Habits + chores + recurring reminders",
       "🔁",
       "Routine",
       "#8B5CF6",
       {"habit", "chore", "recurring"}},
      {"reflect",
       "Reflect",
       "Journal + goals",
       "📔",
       "Routine",
       "#8B5CF6",
       {"journal", "goal", "reflect"}},
      {"wealth",
       "Wealth",
       "Net-worth + investments + savings + FD",
       "💎",
       "Money",
       "#06B6D4",
       {"investment", "saving", "networth", "fd"}},
      {"outflows",
       "Outflows",
       "Transactions + recurring + subscriptions",
       "💸",
       "Money",
       "#06B6D4",
       {"expense", "spending", "subscription", "transaction"}},
      {"forecast",
       "Forecast",
       "Budgets + 90-day cash flow",
       "📈",
       "Money",
       "#06B6D4",
       {"budget", "cashflow", "projection"}},
      {"owed",
       "Owed",
       "Bill splits + lend/borrow ledger",
       "🤝",
       "Money",
       "#06B6D4",
       {"lend", "borrow", "split", "owe", "iou"}},
      {"move",
       "Move",
       "Workouts + cardio + steps",
       "🏋",
       "Health",
       "#10B981",
       {"exercise", "workout", "cardio", "steps", "fitness"}},
      {"body",
       "Body",
       "Sleep + weight + water + mood + symptoms",
       "🫀",
       "Health",
       "#10B981",
       {"sleep", "weight", "water", "mood", "symptom", "period"}},
      {"care",
       "Care",
       "Doctor visits + meds + vaccines",
       "🩺",
       "Health",
       "#10B981",
       {"doctor", "visit", "medication", "vaccine", "checkup"}},
      {"calm",
       "Calm",
       "Meditation + eye-rest + posture",
       "🧘",
       "Health",
       "#10B981",
       {"meditate", "breath", "eye", "posture", "mindful"}},
      {"alerts",
       "Alerts",
       "Unified notification timeline",
       "🔔",
       "System",
       "#F59E0B",
       {"notification", "alert", "due", "expiry"}},
      {"vault",
       "Vault",
       "Documents with expiry · insurance · PUC",
       "🗄",
       "System",
       "#64748B",
       {"document", "insurance", "expiry", "renewal", "vault"}},
      {"net-worth",
       "Net worth",
       "Detailed breakdown by component",
       "💰",
       "Money",
       "#06B6D4",
       {"net", "worth", "asset", "liability"}},
      {"workouts",
       "Workouts (log)",
       "Strength sessions and sets",
       "💪",
       "Health",
       "#10B981",
       {"workout", "sets", "reps", "strength"}},
      {"journal",
       "Journal entry",
       "3 wins · lesson · gratitude · mood",
       "📖",
       "Routine",
       "#8B5CF6",
       {"journal", "wins", "lesson", "gratitude"}},
      {"emergency",
       "Emergency SOS",
       "Big-text card for paramedics",
       "🆘",
       "Health",
       "#EF4444",
       {"sos", "emergency", "blood", "allergy", "responder"}},
  };
  return all;
}

// The caps bound the list at 31 lines: 5 pages, 3 each of five kinds, 2 each of five more, and one
// tag.
std::vector<SearchResult> searchResults(const AppState& s, std::string_view typed,
                                        SearchCache* cache) {
  std::vector<SearchResult> out;
  // Trimming serves this blank test alone. The query below keeps its spaces, so "gym " does not
  // match a title that is exactly "gym".
  if (text::trimmed(typed).empty())
    return out;
  const std::u32string q = text::lowered(typed);
  const auto has = [&q](std::string_view field) { return text::containsLowered(field, q); };
  using json::numberText;

  // A page is added once however many of its label, sub-line and keywords match.
  addMatches(
      out, pageShortcuts(), 5,
      [&](const PageShortcut& p) {
        if (has(p.label) || has(p.sub))
          return true;
        for (const char* k : p.keywords)
          if (has(k))
            return true;
        return false;
      },
      [](const PageShortcut& p) {
        return SearchResult{p.kind, p.icon, p.label, p.sub, p.page, p.colour};
      });
  // Asking the cache for its texts also refreshes them if the reminders changed since the last
  // search, so `s.reminders` is passed to both calls.
  addSearched(out, s.reminders, cache ? &cache->reminders(s.reminders) : nullptr, q, 3,
              reminderTexts, [](const Reminder& r) {
                return SearchResult{"Reminders", "🔔",      r.title, r.category + " · " + r.date,
                                    "reminders", "#F59E0B"};
              });
  addMatches(
      out, s.medications, 3, [&](const Medication& m) { return has(m.name); },
      [](const Medication& m) {
        return SearchResult{"Medications", "💊",      m.name, m.dosage + " · " + m.form,
                            "medications", "#EF4444"};
      });
  addSearched(out, s.transactions, cache ? &cache->transactions(s.transactions) : nullptr, q, 3,
              transactionTexts, [](const Transaction& t) {
                // A transaction without a note is labelled by its category, so the line is not
                // left without a name.
                return SearchResult{"Money",
                                    "💳",
                                    t.note.empty() ? t.category : t.note,
                                    t.type + " · ₹" + json::numberText(t.amount),
                                    "money",
                                    "#06B6D4"};
              });
  addMatches(
      out, s.habits, 3, [&](const Habit& h) { return has(h.name); },
      [](const Habit& h) {
        return SearchResult{"Habits", "🎯", h.name, h.frequency + " habit", "habits", "#8B5CF6"};
      });
  addSearched(out, s.notes, cache ? &cache->notes(s.notes) : nullptr, q, 3, noteTexts,
              [](const Note& n) {
                // "Untitled" is for display and is not among the searched texts, so typing it does
                // not find such notes. The sub-line shows the start of the content, and the match
                // may lie further on.
                return SearchResult{"Notes",
                                    "📝",
                                    n.title.empty() ? std::string("Untitled") : n.title,
                                    text::firstCharacters(n.content, 60),
                                    "notes",
                                    "#06B6D4"};
              });
  addMatches(
      out, s.goals, 2, [&](const Goal& g) { return has(g.title); },
      [](const Goal& g) {
        return SearchResult{
            "Goals", "🚀",
            g.title, numberText(g.currentValue) + "/" + numberText(g.targetValue) + " " + g.unit,
            "goals", "#8B5CF6"};
      });
  addMatches(
      out, s.subscriptions, 2, [&](const Subscription& sub) { return has(sub.name); },
      [](const Subscription& sub) {
        return SearchResult{"Subscriptions", "🔄",
                            sub.name,        "₹" + numberText(sub.amount) + "/" + sub.cycle,
                            "subscriptions", "#10B981"};
      });
  addMatches(
      out, s.events, 2, [&](const Event& e) { return has(e.title) || has(e.personName); },
      [](const Event& e) {
        return SearchResult{"Events", "🎊",      e.title, e.personName + " · " + e.eventDate,
                            "events", "#EC4899"};
      });
  addMatches(
      out, s.vehicles, 2, [&](const Vehicle& v) { return has(v.name) || has(v.regNumber); },
      [](const Vehicle& v) {
        // The model stands in for a missing registration number but is not itself searched.
        return SearchResult{"Vehicles", "🚗",
                            v.name,     v.regNumber.empty() ? v.model : v.regNumber,
                            "vehicle",  "#06B6D4"};
      });
  // The "#" has to be the very first character; with a space before it, this step is skipped. For
  // "#tr" the needle becomes "tr", already lowered as part of `q`.
  if (!q.empty() && q.front() == U'#') {
    const std::u32string rest = q.substr(1);
    for (const Tag& tag : s.tags)
      if (text::containsLowered(tag.name, rest)) {
        // Inserted at the front because the other kinds are already in `out`. The break keeps it
        // to the first matching tag in collection order.
        out.insert(out.begin(), SearchResult{"Tag", "🏷", "#" + tag.name, "Cross-module label",
                                             "settings", tag.color});
        break;
      }
  }
  // Templates are plain JSON records rather than a struct, so their fields are read by name
  // through textMember.
  addMatches(
      out, s.templates, 2, [&](const JsonRecord& t) { return has(textMember(t, "name")); },
      [](const JsonRecord& t) {
        return SearchResult{
            "Template", "⚡",      textMember(t, "name"), "Quick " + textMember(t, "kind"),
            "settings", "#F59E0B"};
      });
  return out;
}

// The blank test has to come first: a blank text also yields zero results and would otherwise be
// reported as a failed search.
std::string searchEmptyText(std::string_view typed, std::size_t resultCount) {
  if (text::trimmed(typed).empty())
    return "Type to search across all modules";
  if (resultCount == 0)
    return "No results for \"" + std::string(typed) + "\"";
  return {};
}

} // namespace tavelo
