/*
 * Checks the search behind the palette as plain functions over an AppState, with no widgets.
 * everySource() builds one state with matches in each kind of record, and the tests compare the
 * kinds, labels and sub-lines that searchResults gives for a typed text. Results come source by
 * source in a fixed order, so many expectations go by position, and a change to the fixture can
 * shift them. The last test runs the same searches with and without a SearchCache and expects
 * equal answers.
 */
#include "core/json.h"
#include "overlays/search.h"
#include "support/vehicle_fixtures.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tavelo {
namespace {

// Walks backwards because prepended puts each item in front: for a, b, c the list grows as c, then
// b c, then a b c, which is the order given.
template <class T> Collection<T> listOf(std::vector<T> items) {
  Collection<T> c;
  for (auto it = items.rbegin(); it != items.rend(); ++it)
    c = c.prepended(*it);
  return c;
}

// Each value is stored as a JSON string, and members keep the order given.
JsonRecord record(std::vector<std::pair<std::string, std::string>> members) {
  json::Object o;
  for (auto& [k, v] : members)
    o.emplace_back(k, json::Value(v));
  return json::Value(std::move(o));
}

// One store touching every source the palette reads; each record holds "zeta" somewhere it is
// searched, and one field that is not searched holds "omega".
AppState everySource() {
  AppState s;
  std::vector<Reminder> reminders;
  // Odd reminders hold the word in the title and even ones in the description, so all ten match
  // and only the cap can cut them to three.
  for (int i = 0; i < 10; ++i) {
    Reminder r;
    r.id = "r" + std::to_string(i);
    r.title = i % 2 ? "Zeta call " + std::to_string(i) : "Call " + std::to_string(i);
    r.description = i % 2 ? "" : "about zeta";
    r.category = "personal";
    r.date = "2026-03-1" + std::to_string(i);
    reminders.push_back(r);
  }
  s.reminders = listOf(reminders);
  Medication m;
  m.id = "m1";
  m.name = "Zetamol";
  m.dosage = "500mg";
  m.form = "tablet";
  m.notes = "omega";
  // Copies Zetamol, then replaces the name and notes, so "zeta" is left only in a field that must
  // not match. It stands first in the list, where a wrong match would show up ahead of Zetamol.
  Medication other = m;
  other.id = "m2";
  other.name = "Aspirin";
  other.notes = "zeta"; // notes are not searched
  s.medications = listOf(std::vector<Medication>{other, m});
  // One transaction has a note and the other has none, to cover both choices of label. The amounts
  // 45.5 and 120000 show that numbers are printed without padded decimals or an exponent.
  Transaction noted{"t1", "expense", 45.5, "Food", "2026-03-01", "Zeta lunch", "", {}};
  Transaction bare{"t2", "income", 120000, "Zeta fund", "2026-03-02", "", "", {}};
  s.transactions = listOf(std::vector<Transaction>{noted, bare});
  Habit h;
  h.id = "h1";
  h.name = "Zeta stretch";
  h.frequency = "weekly";
  s.habits = listOf(std::vector<Habit>{h});
  Note titled;
  titled.id = "n1";
  titled.title = "";
  // 75 characters, to show the sub-line being cut at 60: five for "zeta " and 55 of the x's. The
  // empty title gives the label "Untitled".
  titled.content = "zeta " + std::string(70, 'x');
  s.notes = listOf(std::vector<Note>{titled});
  Goal g;
  g.id = "g1";
  g.title = "Zeta run";
  g.currentValue = 3.5;
  g.targetValue = 10;
  g.unit = "km";
  // The same goal three times, id included: two are expected back, so the cap applies and equal
  // records are not merged.
  s.goals = listOf(std::vector<Goal>{g, g, g});
  Subscription sub;
  sub.id = "s1";
  sub.name = "Zeta TV";
  sub.amount = 1499;
  sub.cycle = "yearly";
  s.subscriptions = listOf(std::vector<Subscription>{sub});
  Event e;
  e.id = "e1";
  e.title = "Wedding";
  e.personName = "Zeta Rao";
  e.eventDate = "2026-05-01";
  s.events = listOf(std::vector<Event>{e});
  // The first vehicle matches only by its registration number. The second matches by name and has
  // no number, so its sub-line falls back to the model.
  s.vehicles =
      listOf(std::vector<Vehicle>{testing::vehicleOf("v1", "Car", "KA01 ZETA", "", "", "", "Swift"),
                                  testing::vehicleOf("v2", "Zeta bike", "", "", "", "", "Pulsar")});
  // "Zetas" holds the searched word too, yet no tag is expected for a plain "ZETA": tags answer
  // only to a text that begins with "#".
  s.tags =
      listOf(std::vector<Tag>{{"tg1", "Work", "#8B5CF6", {}}, {"tg2", "Zetas", "#EC4899", {}}});
  s.templates = listOf(std::vector<JsonRecord>{
      record({{"id", "tp1"}, {"name", "Zeta bill"}, {"kind", "transaction"}})});
  s.profile = Profile{"User", "😊", "$", std::nullopt, {}};
  return s;
}

std::vector<std::string> kindsOf(const std::vector<SearchResult>& results) {
  std::vector<std::string> out;
  for (const SearchResult& r : results)
    out.push_back(r.kind);
  return out;
}

TEST(SearchResults, EverySourceCappedAndInItsOrder) {
  // Typed in capitals against mixed case, so this also checks that case is ignored.
  const std::vector<SearchResult> got = searchResults(everySource(), "ZETA");
  EXPECT_EQ(kindsOf(got),
            (std::vector<std::string>{"Reminders", "Reminders", "Reminders", "Medications", "Money",
                                      "Money", "Habits", "Notes", "Goals", "Goals", "Subscriptions",
                                      "Events", "Vehicles", "Vehicles", "Template"}));
  // The first three reminders in collection order, matched by title or description.
  EXPECT_EQ(got[0].label, "Call 0");
  EXPECT_EQ(got[0].sub, "personal · 2026-03-10");
  EXPECT_EQ(got[1].label, "Zeta call 1");
  EXPECT_EQ(got[2].label, "Call 2");
  EXPECT_EQ(got[3], (SearchResult{"Medications", "💊", "Zetamol", "500mg · tablet", "medications",
                                  "#EF4444"}));
  // The amount as stored, with "₹" whatever the profile's currency; the category for no note.
  EXPECT_EQ(got[4],
            (SearchResult{"Money", "💳", "Zeta lunch", "expense · ₹45.5", "money", "#06B6D4"}));
  EXPECT_EQ(got[5].label, "Zeta fund");
  EXPECT_EQ(got[5].sub, "income · ₹120000");
  EXPECT_EQ(got[6].sub, "weekly habit");
  EXPECT_EQ(got[7].label, "Untitled");
  EXPECT_EQ(got[7].sub, "zeta " + std::string(55, 'x'));
  // 3.5 keeps its fraction while 10 is printed without one.
  EXPECT_EQ(got[8].sub, "3.5/10 km");
  EXPECT_EQ(got[10].sub, "₹1499/yearly");
  EXPECT_EQ(got[11].sub, "Zeta Rao · 2026-05-01");
  EXPECT_EQ(got[12].sub, "KA01 ZETA") << "the registration number";
  EXPECT_EQ(got[13].sub, "Pulsar") << "the model when there is no registration number";
  EXPECT_EQ(got[13].page, "vehicle");
  EXPECT_EQ(got[14], (SearchResult{"Template", "⚡", "Zeta bill", "Quick transaction", "settings",
                                   "#F59E0B"}));
  // The word stands only in Zetamol's notes.
  EXPECT_TRUE(searchResults(everySource(), "omega").empty()) << "unsearched fields";
}

TEST(SearchResults, PageShortcutsFirstAtMostFiveByLabelSubLineOrKeyword) {
  const AppState s = everySource();
  struct Case {
    const char* typed;
    std::vector<std::string> labels; // the shortcuts listed, in order
  } cases[] = {
      {"sleep", {"Body"}},                       // a keyword; the Sleep page has no row
      {"journal", {"Reflect", "Journal entry"}}, // keyword, then label
      {"e", {"My Day", "Repeats", "Reflect", "Wealth", "Outflows"}}, // capped at five
      {"big-text", {"Emergency SOS"}},                               // the sub-line
      {"strength", {"Workouts (log)"}},
      {"  ", {}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> labels;
    // Records and shortcuts come back in one list, so a result counts as a shortcut only when both
    // its label and page are in the shortcut table. The labels keep the order of the results.
    for (const SearchResult& r : searchResults(s, c.typed))
      for (const PageShortcut& p : pageShortcuts())
        if (r.label == p.label && r.page == p.page)
          labels.push_back(r.label);
    EXPECT_EQ(labels, c.labels) << c.typed;
  }
  const std::vector<SearchResult> body = searchResults(s, "sleep");
  ASSERT_FALSE(body.empty());
  EXPECT_EQ(body[0], (SearchResult{"Health", "🫀", "Body",
                                   "Sleep + weight + water + mood + symptoms", "body", "#10B981"}));
  // Pins the size of the table; adding or removing a shortcut means changing this number.
  EXPECT_EQ(pageShortcuts().size(), 17u);
}

TEST(SearchResults, TheTextIsMatchedAsTypedSpacesIncluded) {
  AppState s;
  Note a;
  a.id = "a";
  a.title = "Deep sleep notes";
  Note b;
  b.id = "b";
  b.title = "Sleepless";
  s.notes = listOf(std::vector<Note>{a, b});
  // Keeps only notes, because "sleep" also finds the Body shortcut.
  const auto labels = [&](const char* typed) {
    std::vector<std::string> out;
    for (const SearchResult& r : searchResults(s, typed))
      if (r.kind == "Notes")
        out.push_back(r.label);
    return out;
  };
  EXPECT_EQ(labels("sleep"), (std::vector<std::string>{"Deep sleep notes", "Sleepless"}));
  // In "Sleepless" the word has no space before it and an "l" after it, so a space typed on either
  // side rules that note out.
  EXPECT_EQ(labels(" sleep"), (std::vector<std::string>{"Deep sleep notes"})) << "leading space";
  EXPECT_EQ(labels("sleep "), (std::vector<std::string>{"Deep sleep notes"})) << "trailing space";
  EXPECT_TRUE(searchResults(s, " \t ").empty()) << "blank";
  EXPECT_EQ(searchEmptyText("", 0), "Type to search across all modules");
  EXPECT_EQ(searchEmptyText("   ", 0), "Type to search across all modules");
  // The message quotes the text with its spaces, though a text of nothing but spaces counts as
  // empty.
  EXPECT_EQ(searchEmptyText(" qq ", 0), "No results for \" qq \"");
  // With results to show there is no message.
  EXPECT_EQ(searchEmptyText("q", 2), "");
}

TEST(SearchResults, AHashPutsTheFirstTagHoldingTheRestOnTop) {
  const AppState s = everySource();
  struct Case {
    const char* typed;
    const char* tag; // the label on top, or "" for none
    std::size_t others;
  } cases[] = {
      {"#zet", "#Zetas", 0}, // nothing else holds "#zet"
      {"#", "#Work", 0},     // a lone "#" takes the first tag
      {"#WOR", "#Work", 0},  {"#nothing", "", 0}, {" #work", "", 0}, // does not begin with "#"
  };
  // The part after "#" may stand anywhere in a tag's name and in any case, so "#WOR" finds Work.
  // An empty rest is held by every name, so a lone "#" gives the first tag in the collection.
  for (const Case& c : cases) {
    const std::vector<SearchResult> got = searchResults(s, c.typed);
    if (*c.tag) {
      ASSERT_FALSE(got.empty()) << c.typed;
      EXPECT_EQ(got[0].label, c.tag) << c.typed;
      EXPECT_EQ(got[0].kind, "Tag");
      EXPECT_EQ(got[0].sub, "Cross-module label");
      EXPECT_EQ(got[0].page, "settings");
      // One for the tag itself, plus whatever else matched.
      EXPECT_EQ(got.size(), 1 + c.others) << c.typed;
    } else {
      // Other kinds of result would be allowed here; only a tag on top is ruled out.
      EXPECT_TRUE(got.empty() || got[0].kind != "Tag") << c.typed;
    }
  }
  EXPECT_EQ(searchResults(s, "#zet")[0].colour, "#EC4899") << "the tag's own colour";
  // The other results still need the whole text, "#" included.
  AppState withHash = s;
  Note n;
  n.id = "n";
  n.title = "Ideas #work";
  withHash.notes = listOf(std::vector<Note>{n});
  EXPECT_EQ(kindsOf(searchResults(withHash, "#work")), (std::vector<std::string>{"Tag", "Notes"}));
}

TEST(SearchResults, LettersOutsideAsciiFoldToo) {
  AppState s;
  Habit h;
  h.id = "h";
  // Letters that take two bytes each in UTF-8, from two scripts; folding byte by byte as ASCII
  // would leave them unmatched.
  h.name = "ÉTUDE Ёлка";
  s.habits = listOf(std::vector<Habit>{h});
  EXPECT_EQ(searchResults(s, "étude ё").size(), 1u);
  EXPECT_EQ(searchResults(s, "ЁЛКА").size(), 1u);
  EXPECT_TRUE(searchResults(s, "etude").empty()) << "accents are not dropped";
}

// The palette keeps the large lists' texts lowered between keystrokes; what it finds is what a
// plain search finds, and a list that changes is read afresh.
TEST(SearchResults, TheKeptTextsFindWhatAPlainSearchFinds) {
  AppState s = everySource();
  std::vector<Transaction> many;
  for (int i = 0; i < 8; ++i)
    many.push_back({"x" + std::to_string(i),
                    "expense",
                    10.0 + i,
                    i % 3 ? "Food" : "ÉTUDE",
                    "2026-03-01",
                    i % 2 ? "Zeta " + std::to_string(i) : "",
                    "",
                    {}});
  // Not valid UTF-8: C3 opens a two-byte letter that never comes, and FF occurs in no UTF-8 text.
  // The cached search must treat such bytes just as the plain one does.
  many.push_back({"bad", "expense", 1, "caf\xC3", "2026-03-01", "\xFFzeta", "", {}});
  s.transactions = listOf(many);
  SearchCache cache;
  const char* typed[] = {"zeta",  "ZETA 3", "food", "étude", "e",     "od", "fooddz",
                         "a\xC3", "\xFF",   "zz",   "#zet",  " call", "x"};
  // One cache serves all the texts in turn, so anything wrongly carried over from an earlier text
  // would show as a difference.
  for (const char* t : typed)
    EXPECT_EQ(searchResults(s, t, &cache), searchResults(s, t)) << t;

  // "foodz" would be found if the category ran on into the note.
  EXPECT_TRUE(searchResults(s, "foodzeta", &cache).empty());

  Note fresh;
  fresh.id = "n2";
  fresh.title = "Omega plan";
  // The cache has already read the old notes. The new collection must be noticed, or "omega" would
  // find nothing.
  s.notes = s.notes.prepended(fresh);
  EXPECT_EQ(kindsOf(searchResults(s, "omega", &cache)), (std::vector<std::string>{"Notes"}));
}

} // namespace
} // namespace tavelo
