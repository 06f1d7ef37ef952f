/*
 * Checks the subscription rules without a page: monthly cost, filter and order, the due text, the
 * form and its saving, and the written record. The cost, list and due tests use records built in
 * place, while the save test goes through a real store and reads the state again after each
 * change. Days are passed as text, or derived from a moment and the local time zone, which the
 * tests that depend on it fix for their own duration.
 */
#include "money/subscriptions.h"
#include "store/actions.h"
#include "store/app_state.h"
#include "support/store_fixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tavelo {
namespace {

using testing::ScopedTimeZone;
using testing::StoreFixture;

dates::Millis at(const char* iso) {
  return dates::parseIsoTimestamp(iso).value();
}

// The name is a copy of the id, taken after the id has been moved into the record. The defaults
// make it active and due on 20 March.
Subscription sub(std::string id, double amount, std::string cycle, bool active = true,
                 std::string date = "2026-03-20") {
  Subscription s;
  s.id = std::move(id);
  s.name = s.id;
  s.amount = amount;
  s.cycle = std::move(cycle);
  s.active = active;
  s.nextBillingDate = std::move(date);
  return s;
}

// Builds a collection without a store: each record is moved into a shared node of its own, in the
// order given.
Collection<Subscription> list(std::vector<Subscription> records) {
  Collection<Subscription>::List nodes;
  for (Subscription& s : records)
    nodes.push_back(std::make_shared<const Node<Subscription>>(std::move(s)));
  return Collection<Subscription>(std::move(nodes));
}

// The sum is 50 + 120 / 12 + 10 × 4.33 = 103.3. The daily one adds nothing here, unlike in the
// money report, which counts such a cycle as it stands.
TEST(SubscriptionCost, WeeklyCountsFourPointThreeThreeAndPausedNothing) {
  const auto all = list({sub("a", 50, "monthly"), sub("b", 120, "yearly"), sub("c", 10, "weekly"),
                         sub("d", 999, "monthly", false), sub("e", 70, "daily")});
  const double monthly = monthlySubscriptionCost(all);
  EXPECT_DOUBLE_EQ(monthly, 50 + 10 + 43.3);
  EXPECT_EQ(std::llround(monthly), 103);
  // The year is rounded after multiplying: 12 × 103.3 = 1239.6 → 1240, where 12 × 103 would give
  // 1236.
  EXPECT_EQ(std::llround(12 * monthly), 1240);
}

// An empty date would sort first as plain text, so it needs its own rule to come last. Records
// with the same date keep their collection order, as tie1 and tie2 show.
TEST(SubscriptionList, FiltersAndOrdersByBillingDateWithClearedDatesLast) {
  const auto all =
      list({sub("late", 1, "monthly", true, "2026-04-01"), sub("none", 1, "monthly", true, ""),
            sub("early", 1, "monthly", false, "2026-03-01"),
            sub("tie1", 1, "monthly", true, "2026-03-15"),
            sub("tie2", 1, "monthly", true, "2026-03-15")});
  auto ids = [](const std::vector<const Subscription*>& shown) {
    std::vector<std::string> out;
    for (const Subscription* s : shown)
      out.push_back(s->id);
    return out;
  };
  EXPECT_EQ(ids(subscriptionsShown(all, "all")),
            (std::vector<std::string>{"early", "tie1", "tie2", "late", "none"}));
  EXPECT_EQ(ids(subscriptionsShown(all, "active")),
            (std::vector<std::string>{"tie1", "tie2", "late", "none"}));
  EXPECT_EQ(ids(subscriptionsShown(all, "paused")), (std::vector<std::string>{"early"}));
}

// One moment seen from one time zone, with the text and flags expected for a billing date. The
// flags are never both true here, and both are false for a far date or none.
struct DueCase {
  const char* zone;
  const char* now;
  const char* date;
  const char* text;
  bool overdue;
  bool soon;
};

class DueText : public ::testing::TestWithParam<DueCase> {};

// Whole local days are counted, so the time of day makes no difference. "Soon" runs from today to
// seven days ahead: 17 March is in and 18 March is out.
TEST_P(DueText, CountsLocalCalendarDays) {
  const DueCase& c = GetParam();
  // Has to be in place before dueInfo is called, since the local day comes from it.
  ScopedTimeZone zone(c.zone);
  const DueInfo due = dueInfo(sub("s", 1, "monthly", true, c.date), at(c.now));
  EXPECT_EQ(due.text, c.text) << c.zone << " " << c.now << " " << c.date;
  EXPECT_EQ(due.overdue, c.overdue);
  EXPECT_EQ(due.soon, c.soon);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DueText,
    ::testing::Values(
        DueCase{"UTC", "2026-03-10T00:00:00Z", "2026-03-10", "Due today", false, true},
        DueCase{"UTC", "2026-03-10T23:59:00Z", "2026-03-10", "Due today", false, true},
        DueCase{"UTC", "2026-03-10T12:00:00Z", "2026-03-11", "Due in 1 days", false, true},
        DueCase{"UTC", "2026-03-10T12:00:00Z", "2026-03-17", "Due in 7 days", false, true},
        DueCase{"UTC", "2026-03-10T12:00:00Z", "2026-03-18", "Due in 8 days", false, false},
        DueCase{"UTC", "2026-03-10T12:00:00Z", "2026-03-09", "1 days overdue", true, false},
        // 22:00 UTC is already the 11th in India: the 10th is a day behind there.
        DueCase{"Asia/Kolkata", "2026-03-10T22:00:00Z", "2026-03-10", "1 days overdue", true,
                false},
        // 02:00 UTC on the 11th is still the 10th in New York.
        DueCase{"America/New_York", "2026-03-11T02:00:00Z", "2026-03-10", "Due today", false, true},
        DueCase{"UTC", "2026-03-10T12:00:00Z", "", "", false, false}));

// A quick pick overwrites the name, amount, cycle, colour and icon. Choosing a category afterwards
// replaces the icon again, so the order of the two calls decides which icon stays.
TEST(SubscriptionForm, QuickPickAndCategoryFillTheForm) {
  SubscriptionForm form = newSubscriptionForm("2026-03-10");
  EXPECT_EQ(form.nextBillingDate, "2026-03-10");
  EXPECT_EQ(form.icon, "🎬");
  applyQuickPick(form, kQuickPicks[1]); // Amazon Prime
  EXPECT_EQ(form.name, "Amazon Prime");
  EXPECT_EQ(form.amount, "1499");
  EXPECT_EQ(form.cycle, "yearly");
  EXPECT_EQ(form.color, "#00A8E1");
  EXPECT_EQ(form.icon, "📦");
  chooseCategory(form, "Music");
  EXPECT_EQ(form.icon, "🎵");
  chooseCategory(form, "Internet");
  EXPECT_EQ(form.icon, "🔄");
}

// An empty id adds a record and an existing id edits it. The date passed in is the day written
// into the price history.
TEST(SubscriptionSave, AddsEditsAndKeepsWhatTheFormDoesNotHold) {
  ScopedTimeZone zone("UTC");
  StoreFixture f;
  SubscriptionForm form = newSubscriptionForm("2026-03-10");
  form.name = "  Netflix  ";
  form.amount = "649";
  // A blank form is refused. Nothing may be stored by it, or the record read below at index 0
  // would be the wrong one.
  EXPECT_FALSE(saveSubscriptionForm(*f.store, {}, SubscriptionForm{}, "2026-03-10"));
  ASSERT_TRUE(saveSubscriptionForm(*f.store, {}, form, "2026-03-10"));
  // A copy, because its id and createdAt are still compared after the store has changed.
  const Subscription added = f.state().subscriptions[0];
  // The spaces around the typed name are trimmed.
  EXPECT_EQ(added.name, "Netflix");
  EXPECT_EQ(added.amount, 649);
  EXPECT_TRUE(added.active);
  EXPECT_TRUE(priceHistory(added).empty());

  // Paused, used, and carrying a member of another version: an edit keeps all of that but the
  // pause, and records the price it replaces.
  markSubscriptionUsed(*f.store, added.id);
  updateSubscription(*f.store, added.id, [](Subscription& s) {
    s.active = false;
    s.notes = "family plan";
    s.extra.emplace_back("sharedWith", json::Value("Anu"));
  });
  SubscriptionForm edit = formOf(f.state().subscriptions[0]);
  EXPECT_EQ(edit.amount, "649");
  edit.amount = "799";
  ASSERT_TRUE(saveSubscriptionForm(*f.store, added.id, edit, "2026-03-12"));
  const Subscription& s = f.state().subscriptions[0];
  EXPECT_TRUE(s.active);
  EXPECT_EQ(s.amount, 799);
  EXPECT_EQ(s.notes, "family plan");
  EXPECT_EQ(s.createdAt, added.createdAt);
  EXPECT_EQ(lastUsedDate(s), "2026-03-10");
  ASSERT_EQ(priceHistory(s).size(), 1u);
  // The entry pairs the old price with the day it was replaced: 649 ended on 12 March.
  EXPECT_EQ(priceHistory(s)[0].date, "2026-03-12");
  EXPECT_EQ(priceHistory(s)[0].amount, 649);
  // Written out as JSON to show that a member the record type doesn't know survives the edit and
  // is saved again.
  const json::Value written = codec::toJson(s);
  const json::Value* shared = written.find("sharedWith");
  ASSERT_NE(shared, nullptr);
  EXPECT_EQ(shared->asString(), "Anu");

  // A save that keeps the price adds no history; a second change appends, oldest first.
  ASSERT_TRUE(saveSubscriptionForm(*f.store, added.id, formOf(s), "2026-03-13"));
  EXPECT_EQ(priceHistory(f.state().subscriptions[0]).size(), 1u);
  // The form still holds everything else from the first edit, so only the price differs: 799 → 899
  // adds 799 to the history.
  edit.amount = "899";
  ASSERT_TRUE(saveSubscriptionForm(*f.store, added.id, edit, "2026-04-01"));
  const auto history = priceHistory(f.state().subscriptions[0]);
  ASSERT_EQ(history.size(), 2u);
  EXPECT_EQ(history[1].amount, 799);
  EXPECT_EQ(history[1].date, "2026-04-01");
}

// Members that were never set must not be written at all, not even as empty values, so the text is
// searched for their keys.
TEST(SubscriptionRecord, NeverSetOptionalMembersStayAbsent) {
  Subscription s = sub("s", 10, "monthly");
  const std::string text = codec::toText(s);
  EXPECT_EQ(text.find("lastUsedDate"), std::string::npos);
  EXPECT_EQ(text.find("priceHistory"), std::string::npos);
  EXPECT_FALSE(lastUsedDate(s).has_value());
}

} // namespace
} // namespace tavelo
