/*
 * Turns the store's records into one of three report tabs, money, routine or health, for a chosen
 * period, and opens the same selection as a printable document. Choosing a tab or period stores
 * its key and calls rebuild(), which gets the figures from a report function and hands them to the
 * matching build method. A store change takes the same path when readsChanged() finds a
 * difference. The content is made anew on a rebuild from the small helpers at the top, so its
 * widgets aren't updated in place. exportReport() goes back to the store with the same keys
 * instead of reading the widgets.
 */
#include "ReportsPage.h"

#include "core/clock.h"
#include "core/money.h"
#include "money/reports.h"
#include "money/transactions.h"
#include "shell/theme.h"
#include "shell/ui/charts.h"
#include "shell/ui/document_preview.h"
#include "shell/ui/line_list.h"

#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace tavelo {

using ui::column;
using ui::qs;
using ui::row;

namespace {

constexpr int kRingSize = 160;
constexpr int kLineSpacing = 10; // as a card's rows
constexpr int kLegendSpacing = 6;
constexpr int kTilesPerRow = 4;

// One list serves all three tabs, so a new sleep log also rebuilds an open money tab. A collection
// that a report starts to read has to be added here, or the page would keep old figures until the
// tab, the period or a listed collection changes.
bool readsChanged(const AppState& next, const AppState& previous) {
  return !next.transactions.sameAs(previous.transactions) ||
         !next.subscriptions.sameAs(previous.subscriptions) || !next.loans.sameAs(previous.loans) ||
         !next.vehicles.sameAs(previous.vehicles) || !next.profile.sameAs(previous.profile) ||
         !next.reminders.sameAs(previous.reminders) || !next.habits.sameAs(previous.habits) ||
         !next.goals.sameAs(previous.goals) || !next.events.sameAs(previous.events) ||
         !next.activeTimers.sameAs(previous.activeTimers) ||
         !next.sleepLogs.sameAs(previous.sleepLogs) || !next.bodyLogs.sameAs(previous.bodyLogs) ||
         !next.dietMeals.sameAs(previous.dietMeals) ||
         !next.dietExercises.sameAs(previous.dietExercises) ||
         !next.medications.sameAs(previous.medications) ||
         !next.medicationLogs.sameAs(previous.medicationLogs) ||
         !next.babyProfiles.sameAs(previous.babyProfiles) ||
         !next.babyMeasurements.sameAs(previous.babyMeasurements) ||
         !next.babyVaccines.sameAs(previous.babyVaccines);
}

// A text of a record, never read as markup.
QLabel* plain(const QString& text, const QString& styles, QWidget* parent) {
  QLabel* l = ui::label(text, styles, parent);
  l->setTextFormat(Qt::PlainText);
  return l;
}

// A tile: label, value in a tone's text style ("" for the primary colour) and a line under it.
ui::StatCard* tile(QWidget* parent, const QString& name, const QString& value, const QString& sub,
                   const QString& tone = "text-primary") {
  auto* card = new ui::StatCard({}, name, value, sub, parent);
  addStyleClass(card->valueLabel(), tone);
  // The line under the value may be a record's name (the best streak's habit).
  for (QLabel* l : card->findChildren<QLabel*>())
    l->setTextFormat(Qt::PlainText);
  // Joins the value and the line under it for screen readers: "12%" and "3 / 25" become "12%, 3 /
  // 25". An empty line adds no stray comma.
  card->setAccessibleDescription(value + (sub.isEmpty() ? QString() : ", " + sub));
  return card;
}

// Fills the grid row by row: with perRow 3, the fifth card has i = 4 and lands in row 4 / 3 = 1,
// column 4 % 3 = 1.
QGridLayout* tiles(std::initializer_list<ui::StatCard*> cards, int perRow = kTilesPerRow) {
  auto* grid = new QGridLayout();
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setSpacing(14);
  int i = 0;
  for (ui::StatCard* c : cards) {
    grid->addWidget(c, i / perRow, i % perRow);
    ++i;
  }
  for (int col = 0; col < perRow; ++col)
    grid->setColumnStretch(col, 1);
  return grid;
}

// Gives back the frame and its layout: callers put their content into the layout with the frame as
// parent, and the frame still has to be added to the page.
std::pair<QFrame*, QVBoxLayout*> card(const QString& title, QWidget* parent) {
  QFrame* f = ui::frame("card", parent);
  f->setAccessibleName(title);
  auto* box = column(10);
  f->setLayout(box);
  box->addWidget(ui::sectionTitle(title, f));
  return {f, box};
}

// A name with a figure in the muted text colour, after a colour key when there is one.
ui::Line quietLine(const QString& name, const QString& figure,
                   std::optional<ui::Paint> key = std::nullopt) {
  ui::Line line;
  line.name = name;
  line.figure = figure;
  line.figurePaint = ui::Tone::Muted;
  line.key = std::move(key);
  line.strongFigure = false;
  return line;
}

ui::LineList* lines(const QString& name, std::vector<ui::Line> entries, int spacing,
                    QWidget* parent) {
  auto* list = new ui::LineList(std::move(entries), spacing, parent);
  list->setAccessibleName(name);
  return list;
}

// The one-letter weekday of a date key in the user's locale.
QString weekdayLetter(const std::string& key) {
  const std::optional<int> day = dates::weekday(key);
  if (!day)
    return {};
  // QLocale counts from Monday as 1 to Sunday as 7, so a 0 for Sunday has to become 7; a 3 stays
  // 3, Wednesday.
  const int qtDay = *day == 0 ? 7 : *day;
  const QString name = QLocale().dayName(qtDay, QLocale::NarrowFormat);
  // The "C" locale (no language set) names days by digits.
  if (!name.isEmpty() && name.front().isDigit())
    return QLocale(QLocale::English).dayName(qtDay, QLocale::NarrowFormat);
  return name;
}

QWidget* dayChart(const QString& title, const std::vector<ReportDay>& days, ui::Paint paint,
                  const QString& unit, QWidget* parent) {
  auto [f, box] = card(title, parent);
  // An empty series returns early with a titled card and a note, so callers can add the result
  // without a check of their own.
  if (days.empty()) {
    box->addWidget(ui::label("No data", "text-sm text-3", f));
    return f;
  }
  auto* chart = new ui::BarChart(title, f);
  std::vector<ui::BarChart::Bar> bars;
  QStringList details;
  // Bars and details are filled in step, one of each per day, so that the same position in both
  // lists means the same day. The unit goes straight after the number, as the "h" of the sleep
  // chart does.
  for (const ReportDay& d : days) {
    const QString value = ui::chartNumber(d.value) + unit;
    bars.push_back({weekdayLetter(d.key), d.value, value, paint});
    details << qs(d.key) + ": " + value;
  }
  chart->setBars(std::move(bars), std::move(details));
  box->addWidget(chart);
  return f;
}

QWidget* ringCard(const QString& title, const std::vector<ReportSlice>& slices,
                  const QString& centre, const QString& sub, QWidget* parent) {
  auto [f, box] = card(title, parent);
  // A ring needs a total above 0 to have shares. Slices that are all 0 therefore give the note,
  // and the centre text isn't shown.
  if (sliceTotal(slices) <= 0) {
    box->addWidget(ui::label("No data", "text-sm text-3", f));
    return f;
  }
  auto* line = row(18);
  auto* ring = new ui::RingChart(title, f);
  ring->setFixedSize(kRingSize, kRingSize);
  std::vector<ui::RingChart::Segment> segments;
  for (const ReportSlice& s : slices)
    segments.push_back({qs(s.label), s.value, ui::Paint::named(qs(s.colour)), {}});
  ring->setSegments(std::move(segments));
  ring->setCentre(centre, sub);
  line->addWidget(ring);
  // The legend walks the same slices in the same order and with the same colour names as the ring,
  // so its keys match the segments. The ring gets a slice's value, while the legend prints the
  // percent already worked out in the report.
  std::vector<ui::Line> entries;
  for (const ReportSlice& s : slices)
    entries.push_back(
        quietLine(qs(s.label), QString::number(s.percent) + "%", ui::Paint::named(qs(s.colour))));
  auto* legend = column(0);
  legend->addWidget(lines(title + " legend", std::move(entries), kLegendSpacing, f));
  legend->addStretch(1);
  line->addLayout(legend, 1);
  box->addLayout(line);
  return f;
}

// A name with a figure on the right and a bar under them; the figure takes a record's own
// colour, or purple for the purple bars.
ui::Line progressLine(const QString& name, const QString& figure, int percent,
                      const ui::Paint& paint) {
  const ui::Paint figurePaint =
      paint.isData() || paint.tone() == ui::Tone::Purple ? paint : ui::Paint(ui::Tone::Text);
  ui::Line line;
  line.name = name;
  line.figure = figure;
  // Clamped so that the bar stays within its range while the figure, passed in as text, keeps the
  // true number: 130 percent draws a full bar of 1.0, 45 draws 0.45. Dividing by 100 instead of
  // 100.0 would be whole-number division and leave just 0 or 1.
  line.bar = std::clamp(percent, 0, 100) / 100.0;
  line.barPaint = paint;
  line.figurePaint = figurePaint;
  return line;
}

// A card of many lines: one painted widget rather than a row of labels a line.
QWidget* linesCard(const QString& title, std::vector<ui::Line> entries, QWidget* parent) {
  auto [f, box] = card(title, parent);
  box->addWidget(lines(title, std::move(entries), kLineSpacing, f));
  return f;
}

QString number(double value) {
  return ui::chartNumber(value);
}

// Rounds first and then groups with no decimals, so 1234.6 is shown as 1235 with the grouping that
// money::grouped() applies.
QString whole(double value) {
  return qs(money::grouped(nearestInteger(value), 0));
}

} // namespace

ReportsPage::ReportsPage(PageContext& context, QWidget* parent)
    : Page("📊 Reports", {}, parent), store_(context.store), platform_(context.platform) {
  QPushButton* exportButton = addHeaderButton("📄 Export PDF", "btn btn-outline btn-sm");
  connect(exportButton, &QPushButton::clicked, this, [this] { exportReport(); });

  tabs_ =
      new ui::Segmented({{"money", "💳 Money"}, {"routine", "📋 Routine"}, {"health", "🩺 Health"}},
                        ui::Segmented::Look::Tabs, this);
  tabs_->setAccessibleName("Report");
  // Set before the signal is connected, so showing the starting tab can't call rebuild(); the
  // first build comes at the end of the constructor, once both selectors exist.
  tabs_->setCurrent(tab_);
  connect(tabs_, &ui::Segmented::selected, this, [this](const QString& key) {
    tab_ = key;
    rebuild();
  });
  body()->addWidget(tabs_, 0, Qt::AlignLeft);
  periods_ =
      new ui::Segmented({{"7d", "Week"}, {"30d", "Month"}, {"90d", "90 days"}, {"all", "All time"}},
                        ui::Segmented::Look::Chips, this);
  periods_->setAccessibleName("Period");
  periods_->setCurrent(period_);
  connect(periods_, &ui::Segmented::selected, this, [this](const QString& key) {
    period_ = key;
    rebuild();
  });
  body()->addWidget(periods_, 0, Qt::AlignLeft);

  observation_ = Observation(store_.observe([this](const AppState& next, const AppState& previous) {
    if (readsChanged(next, previous))
      rebuild();
  }));
  rebuild();
}

void ReportsPage::rebuild() {
  // One state and one reading of the clock serve the whole build, so the figures on the page
  // belong to the same moment.
  const AppState state = store_.state();
  const dates::Millis now = store_.clock().now();
  const std::string period = period_.toStdString();
  QWidget* content = nullptr;
  // The money tab is the fallback for a key other than the two named here, so a new tab needs its
  // own branch as well as an entry in the selector.
  if (tab_ == "routine")
    content = buildRoutine(routineReport(state, period, now));
  else if (tab_ == "health")
    content = buildHealth(healthReport(state, period, now));
  else
    content = buildMoney(moneyReport(state, period, now), currencyOf(state));
  setContent(content, tabs_->buttonFor(tab_));
}

QWidget* ReportsPage::buildMoney(const MoneyReport& r, const std::string& currency) {
  auto* content = new QWidget(contentParent());
  auto* c = column(14);
  c->setContentsMargins(0, 0, 0, 0);
  content->setLayout(c);
  auto amount = [&](double value) { return qs(money::amount(currency, value)); };
  // The sign of the net is told by word and colour, not by a minus: -250 is shown as the amount
  // 250 in red with "Deficit". Exactly 0 counts as saved.
  const bool saved = r.net() >= 0;
  c->addLayout(tiles({
      tile(content, "Income", amount(r.income), QString::number(r.incomeCount) + " entries",
           "text-green"),
      tile(content, "Expense", amount(r.expense), QString::number(r.expenseCount) + " entries",
           "text-red"),
      tile(content, "Net", amount(std::abs(r.net())), saved ? "Saved" : "Deficit",
           saved ? "text-green" : "text-red"),
      tile(content, "Recurring", amount(r.recurring()), "EMI + subs / month", "text-amber"),
  }));
  c->addWidget(dayChart("Spending — last 14 days", r.spending, ui::Tone::Red, {}, content));
  // The count decides, not the sum: expenses whose categories total 0 still get the card, and
  // ringCard() then writes its note.
  if (r.expenseCount > 0)
    c->addWidget(ringCard("Expense by category", r.byCategory, qs(currency) + whole(r.expense),
                          "spent", content));
  if (r.hasActiveSubscription)
    c->addWidget(ringCard("Subscriptions by category", r.subscriptionsByCategory,
                          qs(currency) + whole(r.subsMonthly), "/month", content));
  if (!r.loans.empty()) {
    std::vector<ui::Line> entries;
    for (const LoanProgress& l : r.loans)
      entries.push_back(
          progressLine(qs(l.name), QString::number(l.percent) + "%", l.percent, ui::Tone::Primary));
    c->addWidget(linesCard("Loan progress", std::move(entries), content));
  }
  if (!r.vehicles.empty()) {
    auto [f, box] = card("Vehicle doc expiry watch", content);
    // A vehicle with an empty line still gets a row, with a fixed text in place of a warning, so
    // the card lists all vehicles of the report.
    for (const VehicleWatch& v : r.vehicles) {
      auto* line = row(8);
      line->addWidget(plain(qs(v.name), "text-sm font-semibold", f));
      line->addStretch(1);
      line->addWidget(v.line.empty()
                          ? ui::label("All good for the next 30 days ✓", "text-sm text-3", f)
                          : plain(qs(v.line), "text-sm text-amber", f));
      box->addLayout(line);
    }
    c->addWidget(f);
  }
  c->addStretch(1);
  return content;
}

QWidget* ReportsPage::buildRoutine(const RoutineReport& r) {
  auto* content = new QWidget(contentParent());
  auto* c = column(14);
  c->setContentsMargins(0, 0, 0, 0);
  content->setLayout(c);
  // Three to a row instead of the usual four, so that the six tiles fill two rows. Overdue turns
  // red above 0 and is muted at 0, and the best streak shows a dash in place of a habit's name
  // when there are no daily habits.
  c->addLayout(tiles(
      {
          tile(content, "Reminders done", QString::number(r.donePercent) + "%",
               QString::number(r.remindersDone) + " / " + QString::number(r.reminders),
               "text-green"),
          tile(content, "Overdue", QString::number(r.overdue), {},
               r.overdue > 0 ? "text-red" : "text-3"),
          tile(content, "Habits today",
               QString::number(r.habitsToday) + "/" + QString::number(r.dailyHabits), "daily"),
          tile(content, "Best streak", QString::number(r.bestStreak) + "d",
               r.dailyHabits ? qs(r.bestStreakHabit) : QStringLiteral("—"), "text-amber"),
          tile(content, "Active goals", QString::number(r.activeGoals),
               QString::number(r.completedInPeriod) + " completed", "text-purple"),
          tile(content, "Events", QString::number(r.events), "in period"),
      },
      3));
  c->addWidget(dayChart("Daily-habit completions — last 14 days", r.habitDays, ui::Tone::Primary,
                        {}, content));
  if (r.reminders > 0)
    c->addWidget(ringCard("Reminders by category", r.remindersByCategory,
                          QString::number(r.reminders), "total", content));
  if (!r.goals.empty()) {
    std::vector<ui::Line> entries;
    // With 30 of 40 pages and a percent of 75, the figure reads "30/40 pages (75%)". When a goal
    // is passed, progressLine() limits the bar and leaves this text as it is.
    for (const GoalProgress& g : r.goals)
      entries.push_back(progressLine(qs(g.title),
                                     number(g.current) + "/" + number(g.target) + " " + qs(g.unit) +
                                         " (" + QString::number(g.percent) + "%)",
                                     g.percent, ui::Tone::Purple));
    c->addWidget(linesCard("Goal progress", std::move(entries), content));
  }
  if (r.events > 0)
    c->addWidget(
        ringCard("Events by type", r.eventsByType, QString::number(r.events), "events", content));
  if (!r.timers.empty()) {
    std::vector<ui::Line> entries;
    for (const TimerLine& t : r.timers)
      entries.push_back(quietLine(qs(t.label), number(t.minutes) + " min · " + qs(t.mode)));
    c->addWidget(linesCard("Active timers", std::move(entries), content));
  }
  c->addStretch(1);
  return content;
}

QWidget* ReportsPage::buildHealth(const HealthReport& r) {
  auto* content = new QWidget(contentParent());
  auto* c = column(14);
  c->setContentsMargins(0, 0, 0, 0);
  content->setLayout(c);
  // A gain needs its plus put in front, 1.5 becoming "+1.5kg", while 0 gets no sign. The weight
  // tile's colour follows the same test: amber above 0, green for 0 and below.
  const QString change = (r.weightChange > 0 ? "+" : "") + number(r.weightChange) + "kg";
  c->addLayout(tiles({
      tile(content, "Avg sleep", number(r.averageSleep) + "h",
           QString::number(r.nights) + " nights · " + number(r.averageQuality) + "/5"),
      tile(content, "Med adherence", QString::number(r.adherence) + "%",
           QString::number(r.taken) + " taken · " + QString::number(r.missed) + " missed",
           r.adherence >= 80 ? "text-green" : "text-amber"),
      tile(content, "Weight Δ", change, r.lastWeight ? number(*r.lastWeight) + " kg now" : "—",
           r.weightChange > 0 ? "text-amber" : "text-green"),
      tile(content, "Cal in / out", whole(r.caloriesIn) + " / " + whole(r.caloriesOut),
           number(r.activeMinutes) + " active min", "text-purple"),
  }));
  c->addWidget(dayChart("Sleep — last 14 days", r.sleepDays, ui::Tone::Primary, "h", content));
  c->addWidget(dayChart("Calories — last 14 days", r.calorieDays, ui::Tone::Amber, {}, content));
  if (!r.medications.empty()) {
    std::vector<ui::Line> entries;
    // The second figure is out of taken and missed together: 9 taken and 1 missed read "9/10".
    for (const MedicationAdherence& m : r.medications)
      entries.push_back(progressLine(qs(m.name),
                                     QString::number(m.percent) + "% · " +
                                         QString::number(m.taken) + "/" +
                                         QString::number(m.taken + m.missed),
                                     m.percent, ui::Paint::named(qs(m.colour), ui::Tone::Primary)));
    c->addWidget(linesCard("Adherence per medication", std::move(entries), content));
  }
  // This ring and the next are left out when there are no slices, while slices that total 0 still
  // give a card with a note.
  if (!r.caloriesByMeal.empty())
    c->addWidget(
        ringCard("Calories by meal type", r.caloriesByMeal, whole(r.caloriesIn), "kcal", content));
  if (!r.minutesByExercise.empty())
    c->addWidget(ringCard("Exercise minutes by type", r.minutesByExercise, number(r.activeMinutes),
                          "min", content));
  if (!r.babies.empty()) {
    auto [f, box] = card("Baby tracker", content);
    // The row with name and age is made for each baby; the two lines under it are added when the
    // report has text for them, so no empty label takes up space.
    for (const BabyLine& b : r.babies) {
      auto* head = row(8);
      head->addWidget(plain(qs(b.avatar) + " " + qs(b.name), "text-sm font-semibold", f));
      head->addWidget(
          ui::label("· " + QString::number(b.ageMonths) + " months old", "text-xs text-3", f));
      head->addStretch(1);
      box->addLayout(head);
      if (!b.latest.empty())
        box->addWidget(plain(qs(b.latest), "text-sm text-2", f));
      if (!b.nextVaccine.empty())
        box->addWidget(plain(qs(b.nextVaccine), "text-sm text-amber", f));
    }
    c->addWidget(f);
  }
  c->addStretch(1);
  return content;
}

void ReportsPage::exportReport() {
  const dates::Millis now = store_.clock().now();
  const QDateTime local = QDateTime::fromMSecsSinceEpoch(now).toLocalTime();
  const QLocale locale;
  // The document is made from the store's present state and the selected tab and period, not from
  // the figures on screen. The two date texts are written in local time in the format of the
  // default locale, the second with the time of day.
  const std::string html =
      reportHtml(store_.state(), tab_.toStdString(), period_.toStdString(), now,
                 locale.toString(local.date(), QLocale::ShortFormat).toStdString(),
                 locale.toString(local, QLocale::ShortFormat).toStdString());
  // A second export replaces the first: the open preview is closed while preview_ still points to
  // it. The QPointer is null once a preview has been destroyed, and then there is nothing to
  // close.
  if (preview_)
    preview_->close();
  ui::DocumentPreview::Document document;
  document.title = qs(kReportTitle);
  document.html = qs(html);
  document.pageMm = QSizeF(kReportPageWidthMm, kReportPageHeightMm);
  document.marginMm = kReportMarginMm;
  document.fileName = "tavelo-report-" + qs(dates::utcDateKey(now)) + ".pdf";
  preview_ = new ui::DocumentPreview(platform_, std::move(document), window());
  preview_->show();
}

} // namespace tavelo
