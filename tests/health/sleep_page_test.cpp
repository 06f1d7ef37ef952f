/*
 * Opens the sleep page over a test store and works it as a user would, by pressing, typing and
 * clicking, then compares both the stored logs and the text on screen. The first test goes from an
 * empty page through a refused and then an accepted entry, the second from seeded nights through
 * the period and person filters to a delete. The page stays open throughout each test, so the
 * later figures also show that it follows changes to the store. Steps build on earlier ones within
 * a test, so their order matters.
 */
#include "health/SleepPage.h"
#include "health/sleep.h"
#include "shell/person_filter.h"
#include "shell/theme.h"
#include "shell/ui/card_list.h"
#include "shell/ui/charts.h"
#include "store/actions.h"
#include "support/page_fixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace tavelo {
namespace {

// Finds the card by accessible name and style class together, then the label by the class of its
// part. When nothing matches it returns "no " plus the card's name, so a failed comparison prints
// which card was missing instead of an empty string.
QString statText(QWidget& page, const QString& card, const char* part) {
  for (QFrame* f : page.findChildren<QFrame*>())
    if (f->accessibleName() == card && hasStyleClass(f, "stat-card"))
      for (QLabel* l : f->findChildren<QLabel*>())
        if (hasStyleClass(l, part))
          return l->text();
  return "no " + card;
}

// A header without this label yields a null QString, which differs from all the subtitles expected
// below.
QString headerSub(ui::Page& page) {
  for (QLabel* l : page.header()->findChildren<QLabel*>())
    if (hasStyleClass(l, "page-sub"))
      return l->text();
  return {};
}

class SleepPageTest : public testing::PageFixture {
protected:
  SleepPage& open() { return openPage<SleepPage>("health", "sleep"); }
  // Bedtime and wake time stay 23:00 and 07:00 whatever the hours, so a night of 4.5 hours shows
  // that the page reads the stored duration and does not work it out again from the times.
  void add(const std::string& date, double hours, double quality, const std::string& person = "") {
    SleepLog l;
    l.personId = person;
    l.date = date;
    l.bedtime = "23:00";
    l.wakeTime = "07:00";
    l.durationHours = hours;
    l.quality = quality;
    addSleepLog(*f.store, l);
  }
  // A second person is what makes the filter and the person badges appear. The returned id is
  // needed both to assign a log and to find the filter chip.
  std::string addRavi() {
    Person ravi;
    ravi.name = "Ravi";
    ravi.avatar = "👦";
    ravi.color = "#EC4899";
    ravi.relationship = "Child";
    return addPerson(*f.store, ravi).id;
  }
};

TEST_F(SleepPageTest, LoggingANightRefusesEmptiedTimesAndThenFillsTheCards) {
  SleepPage& page = open();
  EXPECT_EQ(headerSub(page), "0 logs total");
  EXPECT_TRUE(shows(&page, "No sleep logs yet"));
  EXPECT_FALSE(page.findChild<PersonFilter*>()->isVisible()) << "one person: no filter";
  // With no nights the averages are dashes, not zeros, so missing data cannot be taken for a bad
  // night.
  EXPECT_EQ(statText(page, "Avg Duration", "stat-value"), "—");
  EXPECT_EQ(statText(page, "Avg Quality", "stat-value"), "— / 5");
  EXPECT_EQ(statText(page, "Avg Quality", "stat-sub"), "No data");
  EXPECT_FALSE(page.chart()->isVisible());

  press(&page, "+ Log Sleep");
  SleepDialog* dialog = page.dialog();
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(dialog->isOpen());
  EXPECT_EQ(named<QComboBox>(dialog, "For"), nullptr) << "one person: no choice";
  // The form opens with 23:00 and 07:00, hence 8h before anything is typed.
  EXPECT_EQ(dialog->durationLine()->text(), "Duration: 8h");
  fill(dialog, "Bedtime (previous night)", "23:30");
  fill(dialog, "Wake time", "06:45");
  // From 23:30 to 06:45 is 435 minutes or 7.25 hours, and the half tenth goes up to 7.3.
  EXPECT_EQ(dialog->durationLine()->text(), "Duration: 7.3h");
  press(dialog, "4 — Good");
  fill(dialog, "Note (optional)", " vivid dreams ");

  // Emptying one time leaves no duration to show. The button stays enabled, so the refusal has to
  // come from the press: the dialog stays open with a message and nothing is stored.
  named<QLineEdit>(dialog, "Wake time")->clear();
  EXPECT_EQ(dialog->durationLine()->text(), "Duration: —h");
  ASSERT_TRUE(dialog->primaryButton()->isEnabled()) << "Save Log is always enabled";
  press(dialog, "Save Log");
  EXPECT_TRUE(dialog->isOpen());
  EXPECT_EQ(dialog->message().toStdString(), kSleepTimesMissing);
  EXPECT_TRUE(f.state().sleepLogs.empty()) << "no entry without a duration";

  // Typing again removes the message. The quality and note entered before the refusal are not
  // typed a second time, so the values saved below also show that the refusal kept them.
  fill(dialog, "Wake time", "06:45");
  EXPECT_TRUE(dialog->message().isEmpty());
  press(dialog, "Save Log");
  EXPECT_FALSE(dialog->isOpen());
  ASSERT_EQ(f.state().sleepLogs.size(), 1u);
  const SleepLog& saved = f.state().sleepLogs[0];
  // No choice of person was offered, so the log goes to "self".
  EXPECT_EQ(saved.personId, "self");
  EXPECT_EQ(saved.date, "2026-03-10");
  EXPECT_DOUBLE_EQ(saved.durationHours, 7.3);
  EXPECT_EQ(saved.quality, 4);
  EXPECT_EQ(saved.note, "vivid dreams");

  EXPECT_EQ(headerSub(page), "1 logs total");
  EXPECT_EQ(statText(page, "Avg Duration", "stat-value"), "7.3h");
  EXPECT_EQ(statText(page, "Avg Quality", "stat-value"), "4.0 / 5");
  EXPECT_EQ(statText(page, "Avg Quality", "stat-sub"), "😊 Good");
  EXPECT_EQ(statText(page, "Nights Tracked", "stat-value"), "1");
  const ui::CardRow row = page.list()->cards()->card(0);
  EXPECT_EQ(row.sub, "23:30 → 06:45 · 7.3h sleep · vivid dreams");
  EXPECT_EQ(row.value, "7.3h");
  // 7.3 hours is in the good band, which starts at 7. The card shows that band in green, while the
  // chart in the next test uses the primary tone for it.
  EXPECT_EQ(row.valueTone, ui::Tone::Green);
  ASSERT_EQ(row.badges.size(), 1u) << "no person badge while there is one person";
  EXPECT_EQ(row.badges[0].text, "😊 Good");

  press(&page, "+ Log Sleep");
  EXPECT_EQ(named<QLineEdit>(page.dialog(), "Wake time")->text(), "07:00") << "a fresh form";
  EXPECT_EQ(page.dialog()->form().quality, "3");
}

TEST_F(SleepPageTest, PeriodPersonFilterAndTheChartOfTheNights) {
  // The person and the nights go in before the page opens, so its first drawing already has two
  // people and five logs.
  const std::string ravi = addRavi();
  add("1999-01-01", 9, 5);
  add("2026-02-20", 7, 3);
  add("2026-03-07", 6, 2, ravi);
  add("2026-03-08", 4.5, 1);
  add("2026-03-09", 8, 4);
  SleepPage& page = open();
  EXPECT_TRUE(page.findChild<PersonFilter*>()->isVisible());
  EXPECT_EQ(headerSub(page), "5 logs total");
  // The page opens on the seven day period: 7, 8 and 9 March count. Thirty days would also take in
  // 20 February and give 4. The header above ignores the period and counts all five.
  EXPECT_EQ(statText(page, "Nights Tracked", "stat-value"), "3");
  EXPECT_EQ(statText(page, "Avg Duration", "stat-value"), "6.2h"); // 18.5 / 3 = 6.17

  // The chart: oldest first, 6 px an hour, in the colours of the bands.
  ui::BarChart* chart = page.chart();
  ASSERT_TRUE(chart->isVisible());
  ASSERT_EQ(chart->bars().size(), 3u);
  EXPECT_EQ(chart->bars()[0].label, "07");
  // The bars are 6, 4.5 and 8 hours: fair from 5 up to 7, poor below 5, good from 7.
  EXPECT_EQ(chart->bars()[0].paint, ui::Paint(ui::Tone::Amber));
  EXPECT_EQ(chart->bars()[1].paint, ui::Paint(ui::Tone::Red));
  EXPECT_EQ(chart->bars()[2].paint, ui::Paint(ui::Tone::Primary));
  // 6 × 6, 4.5 × 6 and 8 × 6 pixels.
  EXPECT_EQ(chart->scale(chart->plotRect().height()).heights, (std::vector<double>{36, 27, 48}));
  EXPECT_EQ(chart->accessibleDescription(), "2026-03-07: 6h, 2026-03-08: 4.5h, 2026-03-09: 8h");

  // Cards run newest first, so Ravi's night of 7 March is the third card although it is the first
  // bar.
  const ui::CardRow ravisRow = page.list()->cards()->card(2);
  ASSERT_EQ(ravisRow.badges.size(), 2u);
  EXPECT_EQ(ravisRow.badges[0].text, "👦 Ravi");

  // Unlike the period, the person filter also narrows the header count, from five logs to one.
  QTest::mouseClick(page.findChild<PersonFilter*>()->chipFor(QString::fromStdString(ravi)),
                    Qt::LeftButton);
  EXPECT_EQ(headerSub(page), "1 logs total");
  EXPECT_EQ(statText(page, "Nights Tracked", "stat-value"), "1");
  EXPECT_FALSE(chart->isVisible()) << "one night draws no chart";

  // Everyone has to be chosen again first, or "All" would cover just Ravi's single night.
  press(&page, "👥 Everyone");
  press(&page, "All");
  EXPECT_EQ(statText(page, "Nights Tracked", "stat-value"), "4") << "1999 is left out";
  EXPECT_EQ(headerSub(page), "5 logs total");

  ui::CardList* list = page.list();
  // The id is taken before the click, because afterwards row 0 is another night. The click is
  // aimed at the middle of the delete area in viewport coordinates, and no question comes before
  // the delete.
  const std::string first = list->cards()->idAt(0);
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->actionRect(0, "delete").center());
  EXPECT_EQ(f.state().sleepLogs.findById(first), nullptr) << "deleted at once";
  EXPECT_EQ(statText(page, "Nights Tracked", "stat-value"), "3");
}

} // namespace
} // namespace tavelo
