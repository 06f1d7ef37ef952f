/*
 * Checks the reports page: tiles and charts for the chosen tab and period, and the export through
 * a preview to a printed page or a PDF file. The tests record data in the store, move the page by
 * pressing its buttons and read the tiles through their accessible texts. The fixture's day is 10
 * March 2026, and the expected periods, streaks, chart positions and file name all count from it.
 * The last test also reads the saved PDF back as text when the tool for it is installed.
 */
#include "money/ReportsPage.h"
#include "money/reports.h"
#include "money/transactions.h"
#include "routine/habits.h"
#include "shell/ui/charts.h"
#include "shell/ui/document_preview.h"
#include "support/page_fixture.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tavelo {
namespace {

using testing::PageFixture;
using testing::require;

class ReportsPageTest : public PageFixture {
protected:
  ReportsPage& open() { return openPage<ReportsPage>("money", "reports"); }

  // The category is the same for every entry, so tests differ only in amount, date, note and type.
  void spend(double amount, std::string date, std::string note = {}, std::string type = "expense") {
    Transaction t;
    t.type = std::move(type);
    t.amount = amount;
    t.category = "Food";
    t.date = std::move(date);
    t.note = std::move(note);
    addTransaction(*f.store, t);
  }

  // A tile's value and the line under it, as a screen reader hears them.
  static QString tile(QWidget* root, const QString& name) {
    // `isVisibleTo` leaves out tiles on a hidden tab, even if they carry the same name. A tile
    // that is not found gives an empty text, which fails the comparison in the test.
    for (auto* card : root->findChildren<ui::StatCard*>())
      if (card->accessibleName() == name && card->isVisibleTo(root))
        return card->accessibleDescription();
    return {};
  }
  static ui::BarChart* chart(QWidget* root, const QString& title) {
    for (auto* c : root->findChildren<ui::BarChart*>())
      if (c->accessibleName() == title && c->isVisibleTo(root))
        return c;
    return nullptr;
  }
};

TEST_F(ReportsPageTest, MoneyTabFollowsThePeriodAndTheStore) {
  // Within the 30 days there are 5,000 of income and 120 + 80 = 200 of expense, which leaves
  // 4,800.
  spend(5000, "2026-03-10", "salary", "income");
  spend(120, "2026-03-09");
  spend(80, "2026-03-01");
  ReportsPage& page = open();
  EXPECT_EQ(page.tab(), "money");
  EXPECT_EQ(page.period(), "30d");
  EXPECT_EQ(tile(&page, "Income"), "₹5,000, 1 entries");
  EXPECT_EQ(tile(&page, "Expense"), "₹200, 2 entries");
  EXPECT_EQ(tile(&page, "Net"), "₹4,800, Saved");
  EXPECT_EQ(tile(&page, "Recurring"), "₹0, EMI + subs / month");
  EXPECT_TRUE(shows(&page, "Expense by category"));
  EXPECT_FALSE(shows(&page, "Loan progress"));

  ui::BarChart* spending = &require(chart(&page, "Spending — last 14 days"), "the spending chart");
  ASSERT_EQ(spending->bars().size(), 14u);
  // The last of the 14 bars, index 13, is today, 10 March. Index 12 is therefore the 9th and index
  // 4 the 1st.
  EXPECT_EQ(spending->bars()[12].value, 120);
  EXPECT_EQ(spending->bars()[4].value, 80);

  press(&page, "Week");
  EXPECT_EQ(page.period(), "7d");
  EXPECT_EQ(tile(&page, "Expense"), "₹120, 1 entries");
  // The chart is looked up again after the change of period, since the earlier pointer may belong
  // to a chart that was replaced. The expense of 1 March is now outside the period, and its bar
  // drops to 0 although the chart still spans 14 days.
  spending = &require(chart(&page, "Spending — last 14 days"), "the spending chart");
  EXPECT_EQ(spending->bars()[4].value, 0) << "before the week";

  // The tiles follow the store without another press. Expenses are now 9,120, so the net is 5,000
  // − 9,120 = −4,120; the tile shows the figure without its sign and says "Deficit".
  spend(9000, "2026-03-10");
  EXPECT_EQ(tile(&page, "Net"), "₹4,120, Deficit");
}

TEST_F(ReportsPageTest, RoutineAndHealthTabsWithNothingRecorded) {
  ReportsPage& page = open();
  press(&page, "📋 Routine");
  EXPECT_EQ(page.tab(), "routine");
  EXPECT_EQ(tile(&page, "Habits today"), "0/0, daily");
  EXPECT_EQ(tile(&page, "Best streak"), "0d, —");
  EXPECT_EQ(tile(&page, "Reminders done"), "0%, 0 / 0");
  EXPECT_FALSE(shows(&page, "Reminders by category"));

  Habit h;
  h.name = "<i>Stretch</i>";
  const std::string id = addHabit(*f.store, h).id;
  // Today and yesterday are both completed, which makes a streak of two days.
  updateHabit(*f.store, id, [](Habit& x) { x.completedDates = {"2026-03-10", "2026-03-09"}; });
  EXPECT_EQ(tile(&page, "Best streak"), "2d, <i>Stretch</i>");
  // The name is shown as typed, never as markup.
  for (auto* label : page.findChildren<QLabel*>()) {
    // A QLabel left to its default guesses the format and would show this name in italics, without
    // the tags.
    if (label->text() == "<i>Stretch</i>") {
      EXPECT_EQ(label->textFormat(), Qt::PlainText);
    }
  }

  press(&page, "🩺 Health");
  EXPECT_EQ(tile(&page, "Med adherence"), "0%, 0 taken · 0 missed");
  EXPECT_EQ(tile(&page, "Weight Δ"), "0kg, —");
  EXPECT_TRUE(chart(&page, "Sleep — last 14 days"));
  EXPECT_TRUE(chart(&page, "Calories — last 14 days"));
}

TEST_F(ReportsPageTest, ExportShowsThePreviewThatPrintsAndSavesAPdf) {
  spend(1234.5, "2026-03-02", "<b>Dosa</b> & chai");
  spend(50, "2026-02-27", "February tea");
  ReportsPage& page = open();
  // Tab and period are changed first to show that the report's heading names the current choice,
  // "health · 90d", and not the one the page opened with.
  press(&page, "🩺 Health");
  press(&page, "90 days");
  press(&page, "📄 Export PDF");
  ui::DocumentPreview* preview = &require(page.preview(), "the report's preview");
  EXPECT_TRUE(preview->isWindow());
  EXPECT_EQ(preview->size(), QSize(900, 700));
  EXPECT_EQ(preview->windowTitle(), "Tavelo Report");
  EXPECT_NE(preview->document().html.indexOf("health · 90d · Generated "), -1);

  press(preview, "Print…");
  ASSERT_EQ(platform.printed.size(), 1u);
  EXPECT_EQ(platform.printed[0].title, "Tavelo Report");
  EXPECT_EQ(platform.printed[0].widthMm, kReportPageWidthMm);
  EXPECT_EQ(platform.printed[0].marginMm, kReportMarginMm);

  // Cancelled: nothing written, nothing said.
  press(preview, "Save as PDF…");
  // No save path has been set yet, which the page takes as a cancelled choice. The request still
  // shows the suggested name, with the day in it, and the file filter.
  ASSERT_EQ(platform.savePathRequests.size(), 1u);
  EXPECT_EQ(platform.savePathRequests[0], "tavelo-report-2026-03-10.pdf | PDF documents (*.pdf)");
  EXPECT_TRUE(platform.messages.empty());

  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // The folder does not exist, so writing fails, and exactly one message must tell the user.
  platform.savePath = dir.filePath("no-such-folder/report.pdf").toStdString();
  press(preview, "Save as PDF…");
  ASSERT_EQ(platform.messages.size(), 1u);
  EXPECT_NE(platform.messages[0].find("Could not save the PDF"), std::string::npos);

  const QString path = dir.filePath("report.pdf");
  platform.savePath = path.toStdString();
  press(preview, "Save as PDF…");
  ASSERT_TRUE(QFile::exists(path));

  const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
  // Comes last because a skip ends the test; everything that does not need the tool has been
  // checked by now.
  if (pdftotext.isEmpty())
    GTEST_SKIP() << "pdftotext (poppler-utils) is not installed: the PDF's text is not checked";
  QProcess reader;
  // "-" makes the tool write the text to its standard output instead of a file.
  reader.start(pdftotext, {path, "-"});
  ASSERT_TRUE(reader.waitForFinished(10000));
  const QString text = QString::fromUtf8(reader.readAllStandardOutput());
  for (const char* section :
       {"Tavelo Report", "Transactions this month", "Subscriptions", "Habits", "Goals"})
    EXPECT_TRUE(text.contains(section)) << section << "\n" << text.toStdString();
  // The note has to be escaped when it goes into the report's HTML, otherwise its tags would turn
  // into bold type and vanish from the text.
  EXPECT_TRUE(text.contains("<b>Dosa</b> & chai")) << text.toStdString();
  EXPECT_TRUE(text.contains("₹1234.5")) << text.toStdString();
  // 27 February lies within the chosen 90 days, but this section goes by the calendar month and
  // not by the period.
  EXPECT_FALSE(text.contains("February tea")) << "not this month";
  EXPECT_TRUE(text.contains("No data.")) << text.toStdString();
}

} // namespace
} // namespace tavelo
