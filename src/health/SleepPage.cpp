/*
 * Logs nights of sleep and shows them for one person or everyone over a chosen period. The page
 * builds its widgets once; rebuild() then selects the matching nights and feeds that one selection
 * to the averages, the chart and the list. The person filter, the period tabs and relevant store
 * changes all lead to rebuild(). The dialog works on a copy of the page's form and hands back each
 * edit, so unsaved input survives closing it; saving goes to the store, and the page redraws from
 * there.
 */
#include "SleepPage.h"

#include "core/clock.h"
#include "core/dates.h"
#include "log_period.h"
#include "settings/settings.h"
#include "shell/person_filter.h"
#include "shell/ui/card_list.h"
#include "shell/ui/charts.h"
#include "shell/ui/widgets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace tavelo {

using ui::column;
using ui::qs;
using ui::row;

namespace {

constexpr int kRowHeight = 64;
constexpr int kChartMinPlot = 60; // ten hours' worth, so short nights still look short
constexpr int kQualityTintAlpha = 0x26;

QString hoursText(double hours) {
  return qs(numberText(hours));
}

// Poor leaves the switch and shares the final return, so a value outside the enum also comes out
// red. With no default case, a compiler can warn when a new band is added but not handled.
ui::Tone rowTone(SleepBand band) {
  switch (band) {
  case SleepBand::Good:
    return ui::Tone::Green;
  case SleepBand::Fair:
    return ui::Tone::Amber;
  case SleepBand::Poor:
    break;
  }
  return ui::Tone::Red;
}

// The chart shows good nights in the primary colour, the rows in green.
ui::Tone chartTone(SleepBand band) {
  return band == SleepBand::Good ? ui::Tone::Primary : rowTone(band);
}

// The person's id is the choice's key and so the value that lands in the form's personId; the
// avatar, name and relationship are for display.
std::vector<ui::Choice> peopleChoices(const AppState& state) {
  std::vector<ui::Choice> people;
  for (const Person& p : state.people)
    people.push_back(
        {qs(p.id), qs(p.avatar) + " " + personDisplayName(p) + " (" + qs(p.relationship) + ")"});
  return people;
}

// Badges appear only when they have something to say. The person's badge needs more than one
// person in the app and a log whose person is still found; the quality badge needs a rating that
// sleepQualityOf() recognises. A log that fails either test still gets its row, without that
// badge.
ui::CardRow describe(const Collection<Person>& people, const SleepLog& l) {
  ui::CardRow card;
  card.id = l.id;
  card.icon = "🌙";
  card.iconTone = ui::Tone::Purple;
  card.title = qs(dates::displayDate(l.date));
  if (people.size() > 1)
    if (const Person* p = people.findById(personOf(l)))
      card.badges.emplace_back(qs(p->avatar) + " " + personDisplayName(*p), QColor(qs(p->color)));
  if (const SleepQuality* q = sleepQualityOf(l.quality))
    card.badges.emplace_back(qs(q->label), QColor(qs(q->colour)));
  QString line =
      qs(l.bedtime) + " → " + qs(l.wakeTime) + " · " + hoursText(l.durationHours) + "h sleep";
  if (!l.note.empty())
    line += " · " + qs(l.note);
  card.sub = line;
  card.value = hoursText(l.durationHours) + "h";
  card.valueTone = rowTone(sleepBandOf(l.durationHours));
  // The page's actionTriggered handler compares against this key, so the two strings have to
  // change together.
  card.actions.push_back(
      ui::CardAction::button("delete", "✕", ui::ActionLook::Danger, "Delete sleep log"));
  return card;
}

} // namespace

// --- Dialog ---------------------------------------------------------------------------------

SleepDialog::SleepDialog(QWidget* anywhere, const AppState& state, const SleepForm& values)
    : FormDialogOf(anywhere, "Log Sleep", "Save Log", values) {
  // With a single person there is nothing to choose, and the form keeps the personId it was
  // created with.
  if (state.people.size() > 1)
    addField("For", combo(&SleepForm::personId, peopleChoices(state)));
  addField("Wake-up date", date(&SleepForm::date, true));
  addFields("Bedtime (previous night)", time(&SleepForm::bedtime), "Wake time",
            time(&SleepForm::wakeTime));
  duration_ = ui::label({}, "text-sm text-2");
  addWidget(duration_, {}, 14);

  // The keys are the rating numbers as text. refresh() finds the buttons by the same text and
  // compares it with the form's quality, so all three places depend on this format.
  std::vector<ui::Choice> ratings;
  for (const SleepQuality& q : kSleepQualities)
    ratings.push_back({QString::number(q.number), QString::number(q.number) + " — " + qs(q.word)});
  quality_ = chips(&SleepForm::quality, ratings);
  // Five ratings share the dialog's width: tighter pills than the standard chip.
  quality_->layout()->setSpacing(4);
  quality_->setStyleSheet(QStringLiteral("QPushButton { padding: 5px 8px; }"));
  addField("Sleep Quality", quality_);
  addField("Note (optional)", text(&SleepForm::note, "Had a late coffee, vivid dreams…"));

  // The signal reports later edits, not the values the dialog opens with, hence the direct call
  // after it. Both need duration_ and quality_ to exist already.
  connect(this, &FormDialog::edited, this, [this] { refresh(); });
  refresh();
}

void SleepDialog::refresh() {
  // Without a value, as when a time is missing, the line reads "Duration: —h" and a message
  // already shown stays in place.
  const std::optional<double> hours = sleepDurationHours(form().bedtime, form().wakeTime);
  duration_->setText("Duration: " + (hours ? hoursText(*hours) : QStringLiteral("—")) + "h");
  if (hours)
    setMessage({}); // the times that were missing are there now
  // Ratings that are not chosen are passed an empty colour instead of being skipped, so that the
  // button chosen before this edit is updated too.
  for (const SleepQuality& q : kSleepQualities)
    if (QPushButton* b = quality_->buttonFor(QString::number(q.number)))
      ui::tint(b, qs(form().quality) == QString::number(q.number) ? qs(q.colour) : QString(),
               kQualityTintAlpha, true);
}

// --- Page -----------------------------------------------------------------------------------

SleepPage::SleepPage(PageContext& context, QWidget* parent)
    : Page("Sleep", {}, parent), store_(context.store) {
  // Prepared here so that the first dialog has values to start from. The date is today's key in
  // UTC, the same rule that openDialog() uses after a save.
  form_ = newSleepForm(kSelfPersonId, dates::utcDateKey(store_.clock().now()));
  connect(addHeaderButton("+ Log Sleep"), &QPushButton::clicked, this, [this] { openDialog(); });

  QVBoxLayout* c = body();
  filter_ = new PersonFilter(store_, person_, true, this);
  connect(filter_, &PersonFilter::changed, this, [this](const QString& value) {
    person_ = value;
    rebuild();
  });
  c->addWidget(filter_);

  auto* stats = row(14);
  duration_ = new ui::StatCard({}, "Avg Duration", {}, "Goal: 7–9 hours", this);
  quality_ = new ui::StatCard({}, "Avg Quality", {}, {}, this);
  nights_ = new ui::StatCard({}, "Nights Tracked", {}, "in selected period", this);
  for (ui::StatCard* card : {duration_, quality_, nights_})
    stats->addWidget(card, 1);
  c->addLayout(stats);

  periods_ = new ui::Segmented({{"7d", "7 Days"}, {"30d", "30 Days"}, {"all", "All"}},
                               ui::Segmented::Look::Tabs, this);
  periods_->setAccessibleName("Period");
  // Set before the signal is connected, so that it cannot lead to rebuild() while the chart and
  // list pointers are still unset.
  periods_->setCurrent(period_);
  connect(periods_, &ui::Segmented::selected, this, [this](const QString& key) {
    period_ = key;
    rebuild();
  });
  c->addWidget(periods_, 0, Qt::AlignLeft);

  chartCard_ = ui::frame("card", this);
  auto* chartBox = new QVBoxLayout(chartCard_);
  chartBox->setContentsMargins(0, 0, 0, 0);
  chartBox->setSpacing(10);
  chartBox->addWidget(ui::sectionTitle("Sleep Duration History", chartCard_));
  chart_ = new ui::BarChart("Sleep Duration History", chartCard_);
  chartBox->addWidget(chart_);
  auto* legend = row(6);
  // These limits are plain text, while the colours of bars and rows come from sleepBandOf(). If
  // the bands change, the legend has to be edited with them.
  const struct {
    const char* text;
    const char* swatch;
  } items[] = {
      {"≥7h (good)", "text-primary"}, {"5-7h (fair)", "text-amber"}, {"<5h (poor)", "text-red"}};
  for (const auto& item : items) {
    // The spacer goes before each item except the first, which finds the layout still empty.
    if (legend->count() > 0)
      legend->addWidget(ui::label(" \u00A0 ", "text-xs text-3", chartCard_));
    legend->addWidget(ui::label("■", QStringLiteral("text-xs ") + item.swatch, chartCard_));
    legend->addWidget(ui::label(item.text, "text-xs text-3", chartCard_));
  }
  legend->addStretch(1);
  chartBox->addLayout(legend);
  c->addWidget(chartCard_);

  listCard_ = new ui::ListCard(
      kRowHeight, "Sleep logs", "Press Delete to remove the selected night",
      [this] {
        return ui::emptyCard("🌙", "No sleep logs yet",
                             "Track your sleep to understand your rest patterns", "Log Last Night",
                             [this] { openDialog(); });
      },
      this);
  list_ = listCard_->list();
  connect(list_, &ui::CardList::actionTriggered, this,
          [this](const std::string& id, const QString& key) {
            if (key == "delete")
              deleteSleepLog(store_, id);
          });
  c->addWidget(listCard_);
  c->addStretch(1);

  // Observing starts once all widgets exist, because onChange() may go straight to rebuild(),
  // which touches nearly all of them.
  observation_ = Observation(store_.observe(
      [this](const AppState& next, const AppState& previous) { onChange(next, previous); }));
  rebuild();
}

// People count as well as logs, since names, avatars and colours appear in the row badges and the
// number of people decides whether the filter is shown.
void SleepPage::onChange(const AppState& next, const AppState& previous) {
  // A period's start moves with the clock, so a later change on another day redraws too.
  if (!next.sleepLogs.sameAs(previous.sleepLogs) || !next.people.sameAs(previous.people) ||
      periodStartKey(period_.toStdString(), store_.clock().now()) != shownStart_)
    rebuild();
}

void SleepPage::rebuild() {
  const AppState state = store_.state();
  const std::string person = person_.toStdString();
  // This total follows the person filter but not the period, so it can be larger than "Nights
  // Tracked" below it.
  header()->setSub(QStringLiteral("%1 logs total").arg(sleepLogCount(state, person)));
  filter_->setVisible(state.people.size() > 1);

  const std::string start = periodStartKey(period_.toStdString(), store_.clock().now());
  // Remembered for onChange(), which compares it with a freshly computed start to notice that the
  // day has moved on.
  shownStart_ = start;
  // Holds pointers to logs, not copies, so it is meant for use while the local state above is
  // alive.
  std::vector<const SleepLog*> period = sleepPeriod(state, person, start);

  const SleepAverages avg = sleepAverages(period);
  // An average of zero is shown as a dash, the same as having no nights, so the card never reads
  // "0h".
  duration_->setValue(avg.nights == 0 || avg.duration == 0 ? QStringLiteral("—")
                                                           : hoursText(avg.duration) + "h");
  const SleepQuality* rating = avg.nights ? sleepQualityOf(avg.quality) : nullptr;
  // One decimal is kept: ratings of 4, 4 and 3 average 3.67 and show as "3.7 / 5". With no nights
  // the text is "— / 5", and the null rating gives "No data" without a colour.
  quality_->setValue((avg.nights ? QString::number(avg.quality, 'f', 1) : QStringLiteral("—")) +
                     " / 5");
  ui::colourText(quality_->valueLabel(), rating ? qs(rating->colour) : QString());
  quality_->setSub(rating ? qs(rating->label) : QStringLiteral("No data"));
  nights_->setValue(QString::number(avg.nights));

  // A single night gives no history to compare, so the chart needs at least two.
  chartCard_->setVisible(period.size() >= 2);
  if (period.size() >= 2) {
    std::vector<ui::BarChart::Bar> bars;
    QStringList details;
    // The scale starts at the minimum and grows only for a taller bar. Heights of 48 and 54 leave
    // it at 60; a height of 66.5 raises it to 67, since the result is rounded up to a whole number
    // for both arguments below.
    double tallest = kChartMinPlot;
    for (const SleepLog* l : sleepChartEntries(period)) {
      const double height = sleepBarHeight(l->durationHours);
      tallest = std::max(tallest, height);
      const QString hours = hoursText(l->durationHours) + "h";
      // The date key is year-month-day, so dropping eight characters leaves the day: "2024-03-15"
      // becomes "15". The full date goes into the details, which must stay in step with the bars,
      // one entry for each.
      bars.push_back({qs(l->date).mid(8), height, hours, chartTone(sleepBandOf(l->durationHours))});
      details << qs(l->date) + ": " + hours;
    }
    chart_->setFixedScale(std::ceil(tallest), static_cast<int>(std::ceil(tallest)));
    chart_->setBars(std::move(bars), std::move(details));
  }

  // Names everything the rows depend on: the logs, the people behind the badges, the chosen person
  // and the period's start. The start key stands in for the period tab because it also changes
  // with the clock.
  listCard_->update(ui::ListIdentity()
                        .addSource(state.sleepLogs.identity())
                        .addSource(state.people.identity())
                        .add(person_)
                        .add(qs(start)),
                    [&] {
                      // The selection is moved away here, so the averages and the chart have to be
                      // done with it first. The people are captured by value, which keeps the row
                      // function independent of this call's local state.
                      return ui::recordCards(state.sleepLogs, std::move(period),
                                             [people = state.people](const SleepLog& l) {
                                               return describe(people, l);
                                             });
                    });
}

// Closes a dialog that is still open before making another, so that two of them never edit form_
// together. The new one starts from form_, which holds the last unsaved input.
void SleepPage::openDialog() {
  if (dialog_)
    dialog_->close();
  dialog_ = new SleepDialog(this, store_.state(), form_);
  dialog_->onEdited([this](const SleepForm& f) { form_ = f; });
  dialog_->onSave([this](const SleepForm& f) {
    // On a problem the text is shown in the dialog and false reports that nothing was finished;
    // form_ keeps the input for another try.
    if (const auto problem = saveSleepForm(store_, f)) {
      dialog_->setMessage(qs(*problem));
      return false;
    }
    // Replaces the saved values, which would otherwise fill the next dialog with the same night.
    // The person is carried over so that several nights can be logged in a row.
    form_ = newSleepForm(f.personId, dates::utcDateKey(store_.clock().now()));
    return true;
  });
  dialog_->open();
}

} // namespace tavelo
