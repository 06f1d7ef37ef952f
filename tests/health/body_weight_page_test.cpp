/*
 * Drives the body weight page through its own widgets and compares what it shows with what the
 * store then holds. One test logs a weight in the dialog, types a height and follows both into the
 * BMI. The other seeds logs with add() to check the period buttons, the chart, the list and the
 * switch to another person. Both rely on the fixture's fixed day, 10 March 2026, and on the page
 * redrawing itself after a store change.
 */
#include "health/BodyWeightPage.h"
#include "health/body.h"
#include "shell/person_filter.h"
#include "shell/theme.h"
#include "shell/ui/card_list.h"
#include "shell/ui/charts.h"
#include "store/actions.h"
#include "support/page_fixture.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace tavelo {
namespace {

// A card without the wanted label falls through to the same text as a missing card, so a failed
// comparison reads "no BMI" in either case.
QString statText(QWidget& page, const QString& card, const char* part) {
  for (QFrame* f : page.findChildren<QFrame*>())
    if (f->accessibleName() == card && hasStyleClass(f, "stat-card"))
      for (QLabel* l : f->findChildren<QLabel*>())
        if (hasStyleClass(l, part))
          return l->text();
  return "no " + card;
}

QString headerSub(ui::Page& page) {
  for (QLabel* l : page.header()->findChildren<QLabel*>())
    if (hasStyleClass(l, "page-sub"))
      return l->text();
  return {};
}

class BodyWeightPageTest : public testing::PageFixture {
protected:
  BodyWeightPage& open() { return openPage<BodyWeightPage>("health", "weight"); }
  // Writes straight to the store, past the dialog and its checks. A log with an empty person
  // counts as Me: the second test seeds four this way and the header reads 4 logs for Me.
  void add(const std::string& date, std::optional<double> weight,
           std::optional<double> bodyFat = std::nullopt, const std::string& person = "") {
    BodyLog l;
    l.personId = person;
    l.date = date;
    l.weight = weight;
    l.bodyFat = bodyFat;
    addBodyLog(*f.store, l);
  }
  // Leaves the height field as a user does, by moving the keyboard on.
  void typeHeight(BodyWeightPage& page, const QString& text) {
    // Qt gives keyboard focus only within the active window, and without it the Tab below would
    // not make the field lose focus.
    QApplication::setActiveWindow(shell.get());
    QLineEdit* height = page.heightField();
    height->setFocus();
    // Selecting all and pressing Backspace empties the old height, or the typed digits could be
    // added to it.
    height->selectAll();
    QTest::keyClick(height, Qt::Key_Backspace);
    QTest::keyClicks(height, text);
    QTest::keyClick(height, Qt::Key_Tab);
    QApplication::processEvents();
  }
};

TEST_F(BodyWeightPageTest, LoggingAWeightAndSettingTheHeightGiveTheBmi) {
  updateProfile(*f.store, [](Profile& p) { p.height = std::nullopt; });
  BodyWeightPage& page = open();
  EXPECT_EQ(headerSub(page), "0 logs for Me");
  EXPECT_TRUE(shows(&page, "No logs yet"));
  EXPECT_EQ(statText(page, "Current Weight", "stat-value"), "—");
  EXPECT_EQ(statText(page, "Current Weight", "stat-sub"), "No data yet");

  press(&page, "+ Log Today");
  BodyDialog* dialog = page.dialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_FALSE(dialog->primaryButton()->isEnabled()) << "both fields empty";
  // Text in one field is enough to enable Save, while the value is judged only on the press, so 0
  // gets this far and is then refused.
  fill(dialog, "Weight (kg)", "0");
  ASSERT_TRUE(dialog->primaryButton()->isEnabled());
  press(dialog, "Save Log");
  EXPECT_TRUE(dialog->isOpen()) << "a zero weight is no weight";
  EXPECT_FALSE(dialog->message().isEmpty());
  EXPECT_TRUE(f.state().bodyLogs.empty());
  fill(dialog, "Weight (kg)", "70");
  fill(dialog, "Note", " after run ");
  press(dialog, "Save Log");
  EXPECT_FALSE(dialog->isOpen());
  ASSERT_EQ(f.state().bodyLogs.size(), 1u);
  EXPECT_EQ(f.state().bodyLogs[0].weight, 70);
  EXPECT_EQ(f.state().bodyLogs[0].note, "after run");

  EXPECT_EQ(headerSub(page), "1 logs for Me");
  EXPECT_EQ(statText(page, "Current Weight", "stat-value"), "70 kg");
  EXPECT_EQ(statText(page, "Current Weight", "stat-sub"), "Logged 10 Mar 2026");
  EXPECT_EQ(statText(page, "BMI", "stat-value"), "—");
  EXPECT_EQ(statText(page, "BMI", "stat-sub"), "Set height below");

  // BMI is the weight over the height in metres squared: 70 / (1.75 × 1.75) = 22.86, shown as
  // 22.9.
  typeHeight(page, "175");
  EXPECT_EQ(f.state().people.findById("self")->heightCm, 175);
  EXPECT_EQ(f.state().profile->height, 175) << "self's height is also the profile's";
  EXPECT_EQ(statText(page, "BMI", "stat-value"), "22.9");
  EXPECT_EQ(statText(page, "BMI", "stat-sub"), "Normal");
  EXPECT_EQ(page.list()->cards()->card(0).badges.back().text, "BMI 22.9");

  const int writes = f.local.documentWrites();
  typeHeight(page, "175");
  EXPECT_EQ(f.local.documentWrites(), writes) << "passing through the field stores nothing";

  // Zero clears the height instead of storing 0, for the person and the profile alike, and the BMI
  // card goes back to its prompt.
  typeHeight(page, "0");
  EXPECT_EQ(f.state().people.findById("self")->heightCm, std::nullopt);
  EXPECT_EQ(f.state().profile->height, std::nullopt);
  EXPECT_EQ(page.heightField()->text(), "");
  EXPECT_EQ(statText(page, "BMI", "stat-sub"), "Set height below");
}

TEST_F(BodyWeightPageTest, PeriodTrendListAndAnotherPerson) {
  Person ravi;
  ravi.name = "Ravi";
  ravi.avatar = "👦";
  ravi.color = "#10B981";
  ravi.heightCm = 120;
  const std::string raviId = addPerson(*f.store, ravi).id;
  add("2025-12-01", 80);
  add("2026-03-08", 74, 21);
  add("2026-03-01", 70);
  add("2026-03-05", 72); // added last: the current log, though not the latest date
  BodyWeightPage& page = open();
  EXPECT_EQ(headerSub(page), "4 logs for Me");
  EXPECT_EQ(statText(page, "Current Weight", "stat-value"), "72 kg");
  EXPECT_EQ(statText(page, "Current Weight", "stat-sub"), "Logged 5 Mar 2026");
  EXPECT_EQ(statText(page, "Body Fat", "stat-value"), "—") << "the current log has none";

  ui::BarChart* chart = page.chart();
  ASSERT_TRUE(chart->isVisible());
  ASSERT_EQ(chart->bars().size(), 3u);
  EXPECT_EQ(chart->bars()[0].label, "03-01");
  // The lightest log in view is drawn at 20 and the heaviest at 80, the rest in proportion: 72
  // between 70 and 74 gives 20 + 60 × 2/4 = 50.
  EXPECT_EQ(chart->scale(chart->plotRect().height()).heights, (std::vector<double>{20, 50, 80}));
  EXPECT_EQ(chart->accessibleDescription(),
            "2026-03-01: 70 kg, 2026-03-05: 72 kg, 2026-03-08: 74 kg");

  ui::CardList* list = page.list();
  ASSERT_EQ(list->cards()->rowCount(), 3);
  EXPECT_EQ(list->cards()->card(0).title, "8 Mar 2026") << "newest date first";
  EXPECT_EQ(list->cards()->card(0).badges[2].text, "21% fat");

  press(&page, "3 Months");
  EXPECT_EQ(list->cards()->rowCount(), 3) << "1 December is before the 90 days";
  // With December's 80 kg in view the scale runs from 70 to 80, so 72 drops from 50 to 20 + 60 ×
  // 2/10 = 32.
  press(&page, "All");
  EXPECT_EQ(list->cards()->rowCount(), 4);
  EXPECT_EQ(chart->scale(chart->plotRect().height()).heights,
            (std::vector<double>{80, 20, 32, 44}));

  QTest::mouseClick(page.findChild<PersonFilter*>()->chipFor(QString::fromStdString(raviId)),
                    Qt::LeftButton);
  EXPECT_EQ(headerSub(page), "0 logs for Ravi");
  EXPECT_TRUE(shows(&page, "No logs yet"));
  EXPECT_EQ(page.heightField()->text(), "120");
  EXPECT_EQ(statText(page, "BMI", "stat-sub"), "") << "a height but no weight";
  press(&page, "+ Log Today");
  QComboBox* forField = named<QComboBox>(page.dialog(), "For");
  ASSERT_NE(forField, nullptr);
  EXPECT_EQ(forField->currentData().toString().toStdString(), raviId);
  page.dialog()->close();

  press(&page, "😊 Me");
  // Read before the click, because row 0 is another log once this one is gone.
  const std::string first = list->cards()->idAt(0);
  // A scroll area takes mouse events on its viewport, so the click is aimed there, at the middle
  // of the row's delete rectangle.
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->actionRect(0, "delete").center());
  EXPECT_EQ(f.state().bodyLogs.findById(first), nullptr) << "deleted at once";
  EXPECT_EQ(headerSub(page), "3 logs for Me");
}

} // namespace
} // namespace tavelo
