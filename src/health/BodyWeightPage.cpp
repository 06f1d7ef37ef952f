/*
 * Builds the page's widgets once in the constructor, then redraws them from a snapshot of the
 * store. Choosing a person or a period calls rebuild(), which fills the cards, the chart and the
 * log list. Edits take the other way round: they go to the store, and onChange() decides whether
 * the result needs a redraw. The height field needs more care, so shownHeight_ keeps the text last
 * put there and tells an edit from a visit. The dialog works on the draft form_, which outlives a
 * dialog closed without saving.
 */
#include "BodyWeightPage.h"

#include "core/clock.h"
#include "core/dates.h"
#include "log_period.h"
#include "settings/settings.h"
#include "shell/person_filter.h"
#include "shell/ui/card_list.h"
#include "shell/ui/charts.h"
#include "shell/ui/widgets.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace tavelo {

using ui::column;
using ui::qs;
using ui::row;

namespace {

constexpr int kRowHeight = 64;
constexpr ui::NumberRule kMeasureRule{4, 2};
constexpr ui::NumberRule kHeightRule{3, 2};

QString number(double value) {
  return qs(numberText(value));
}

// One decimal throughout, so 22.857 reads 22.9 and 23 reads 23.0.
QString bmiText(double bmi) {
  return QString::number(bmi, 'f', 1);
}

// What describe() needs besides the log, held by value so that a row does not depend on
// rebuild()'s locals.
struct RowContext {
  Collection<Person> people;
  AppState state; // for the heights; copying a state copies pointers only
};

// Weight, body fat and BMI get a badge only when they have a value, so a log with body fat alone
// shows no weight badge. The card's id comes back in actionTriggered and names the log to delete.
ui::CardRow describe(const RowContext& context, const BodyLog& l) {
  ui::CardRow card;
  card.id = l.id;
  card.title = qs(dates::displayDate(l.date));
  // With one person the badge would repeat itself on each row. An id that findById() does not find
  // just leaves the badge out.
  if (context.people.size() > 1)
    if (const Person* p = context.people.findById(personOf(l)))
      card.badges.emplace_back(qs(p->avatar) + " " + personDisplayName(*p), QColor(qs(p->color)));
  if (l.weight)
    card.badges.emplace_back(number(*l.weight) + " kg", ui::Tone::Primary);
  if (l.bodyFat)
    card.badges.emplace_back(number(*l.bodyFat) + "% fat", ui::Tone::Purple);
  if (const std::optional<double> bmi = bmiOfLog(context.state, l))
    card.badges.emplace_back("BMI " + bmiText(*bmi), QColor(qs(bmiCategoryOf(*bmi).colour)));
  card.sub = qs(l.note);
  card.actions.push_back(
      ui::CardAction::button("delete", "✕", ui::ActionLook::Danger, "Delete body log"));
  return card;
}

} // namespace

BodyWeightPage::BodyWeightPage(PageContext& context, QWidget* parent)
    : Page("Body & Weight", {}, parent), store_(context.store) {
  // openDialog() writes the selected person over the one given here.
  form_ = newBodyForm(kSelfPersonId, dates::utcDateKey(store_.clock().now()));
  connect(addHeaderButton("+ Log Today"), &QPushButton::clicked, this, [this] { openDialog(); });

  QVBoxLayout* c = body();
  filter_ = new PersonFilter(store_, person_, false, this);
  connect(filter_, &PersonFilter::changed, this, [this](const QString& value) {
    person_ = value;
    rebuild();
  });
  c->addWidget(filter_);

  auto* stats = row(14);
  weight_ = new ui::StatCard({}, "Current Weight", {}, {}, this);
  bmi_ = new ui::StatCard({}, "BMI", {}, {}, this);
  // The height card holds a field in place of a figure.
  auto* heightCard = ui::frame("stat-card", this);
  heightCard->setAccessibleName("Height");
  auto* heightColumn = new QVBoxLayout(heightCard);
  heightColumn->setContentsMargins(18, 18, 18, 18);
  heightColumn->setSpacing(6);
  QLabel* heightLabel = ui::label("HEIGHT", "stat-label", heightCard);
  heightColumn->addWidget(heightLabel);
  height_ = ui::numberField({}, "cm", kHeightRule);
  height_->setParent(heightCard);
  height_->setAccessibleName("Height");
  height_->setAccessibleDescription(
      "In centimetres, used for BMI; stored when you leave the field");
  height_->installEventFilter(this);
  connect(height_, &QLineEdit::returnPressed, this, [this] { commitHeight(); });
  heightLabel->setBuddy(height_);
  heightColumn->addWidget(height_);
  heightColumn->addWidget(ui::label("Used for BMI", "stat-sub", heightCard));
  fat_ = new ui::StatCard({}, "Body Fat", {}, "Last recorded", this);
  stats->addWidget(weight_, 1);
  stats->addWidget(bmi_, 1);
  stats->addWidget(heightCard, 1);
  stats->addWidget(fat_, 1);
  c->addLayout(stats);

  periods_ =
      new ui::Segmented({{"7d", "7 Days"}, {"30d", "30 Days"}, {"90d", "3 Months"}, {"all", "All"}},
                        ui::Segmented::Look::Tabs, this);
  periods_->setAccessibleName("Period");
  // Applied before the signal is connected, so it cannot reach rebuild() while the chart and list
  // members are still unset.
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
  chartBox->addWidget(ui::sectionTitle("Weight Trend", chartCard_));
  chart_ = new ui::BarChart("Weight Trend", chartCard_);
  // The bars arrive with heights already worked out by weightTrend(), so the top of the scale and
  // the plot height take the same constant.
  chart_->setFixedScale(kTrendChartHeight, static_cast<int>(kTrendChartHeight));
  chart_->setVerticalLabels(true);
  chartBox->addWidget(chart_);
  c->addWidget(chartCard_);

  listCard_ = new ui::ListCard(
      kRowHeight, "Body logs", "Press Delete to remove the selected log",
      [this] {
        return ui::emptyCard("⚖️", "No logs yet", "Start tracking your weight and body metrics",
                             "Log Today", [this] { openDialog(); });
      },
      this);
  list_ = listCard_->list();
  // The handler changes only the store; the row disappears when onChange() sees different body
  // logs.
  connect(list_, &ui::CardList::actionTriggered, this,
          [this](const std::string& id, const QString& key) {
            if (key == "delete")
              deleteBodyLog(store_, id);
          });
  c->addWidget(listCard_);
  c->addStretch(1);

  // Observing starts once the widgets used by onChange() and rebuild() exist. The rebuild() below
  // gives them their first contents without waiting for a change.
  observation_ = Observation(store_.observe(
      [this](const AppState& next, const AppState& previous) { onChange(next, previous); }));
  rebuild();
}

bool BodyWeightPage::eventFilter(QObject* watched, QEvent* event) {
  if (watched == height_ && event->type() == QEvent::FocusOut)
    commitHeight();
  // The event is passed on after the commit; returning true would keep the field from handling its
  // own loss of focus.
  return Page::eventFilter(watched, event);
}

// Runs on Enter and on leaving the field. After a commit showHeight() has set the field and
// shownHeight_ to the same text, so pressing Enter and then leaving stores once.
void BodyWeightPage::commitHeight() {
  // Passing through the field stores nothing; only what was changed is stored.
  const QString typed = ui::numberText(height_);
  if (typed == shownHeight_)
    return;
  // The raw text is handed over, and reading a number from it is left to storeHeight(). An emptied
  // field counts as an edit too and gets here as an empty text.
  storeHeight(store_, person_.toStdString(), typed.toStdString());
  // A text that stored no height shows what is stored again.
  showHeight(store_.state());
}

// Sets the field and shownHeight_ together; setting the field alone would make the next visit look
// like an edit. A person without a height gets an empty field.
void BodyWeightPage::showHeight(const AppState& state) {
  const std::optional<double> height = heightFor(state, person_.toStdString());
  shownHeight_ = height ? number(*height) : QString();
  height_->setText(shownHeight_);
}

void BodyWeightPage::onChange(const AppState& next, const AppState& previous) {
  // heightFor() takes the whole state, and a height may change through either the people or the
  // profile. Both also reach the BMI card and the BMI badges, so they force a redraw as well.
  const bool heights =
      !next.people.sameAs(previous.people) || !next.profile.sameAs(previous.profile);
  if (heights)
    showHeight(next);
  // A period's start moves with the clock, so a later change on another day redraws too.
  if (heights || !next.bodyLogs.sameAs(previous.bodyLogs) ||
      periodStartKey(period_.toStdString(), store_.clock().now()) != shownStart_)
    rebuild();
}

// Works on one snapshot throughout. The raw pointers below (selected, current, weight, fat and the
// period's logs) point into its records, so state has to live until the function ends.
void BodyWeightPage::rebuild() {
  const AppState state = store_.state();
  const std::string person = person_.toStdString();
  const Person* selected = state.people.findById(person);
  // A filter value that matches no person counts as everyone, which gives "12 logs total" rather
  // than "12 logs for Me".
  const QString whose =
      !selected ? QStringLiteral("total")
                : "for " + (person == kSelfPersonId ? QStringLiteral("Me") : qs(selected->name));
  header()->setSub(QStringLiteral("%1 logs ").arg(bodyLogCount(state, person)) + whose);
  // Spares an edit under way: with 170 shown and 17 typed so far, a redraw leaves the 17 alone
  // while the field has focus.
  if (!height_->hasFocus() || ui::numberText(height_) == shownHeight_)
    showHeight(state);

  const BodyLog* current = currentBodyLog(state, person);
  // Pointers rather than copied optionals: g++ 12 sees a maybe-uninitialised copy in those.
  const double* weight = current && current->weight ? &*current->weight : nullptr;
  weight_->setValue(weight ? number(*weight) + " kg" : QStringLiteral("—"));
  weight_->setSub(current ? "Logged " + qs(dates::displayDate(current->date))
                          : QStringLiteral("No data yet"));

  const std::optional<double> height = heightFor(state, person);
  // BMI needs both figures. Without a height the card asks for one; with a height but no weight
  // its second line stays empty.
  if (height && weight) {
    const double bmi = bmiOf(*weight, *height);
    const BmiCategory& category = bmiCategoryOf(bmi);
    bmi_->setValue(bmiText(bmi));
    ui::colourText(bmi_->valueLabel(), qs(category.colour));
    bmi_->setSub(qs(category.label));
  } else {
    bmi_->setValue("—");
    // The label lives on between redraws, so the colour of the last category has to be taken off
    // the dash.
    ui::colourText(bmi_->valueLabel(), {});
    bmi_->setSub(height ? QString() : QStringLiteral("Set height below"));
  }

  const double* fat = current && current->bodyFat ? &*current->bodyFat : nullptr;
  fat_->setValue(fat ? number(*fat) + "%" : QStringLiteral("—"));

  const std::string start = periodStartKey(period_.toStdString(), store_.clock().now());
  // Remembered for onChange(), which compares it with a freshly computed start to notice that the
  // day has moved on.
  shownStart_ = start;
  std::vector<const BodyLog*> period = bodyPeriod(state, person, start);

  const std::vector<TrendBar> trend = weightTrend(period);
  // A trend takes at least two bars. Below that the card is hidden and the chart keeps its old
  // bars unseen.
  chartCard_->setVisible(trend.size() >= 2);
  if (trend.size() >= 2) {
    std::vector<ui::BarChart::Bar> bars;
    bars.reserve(trend.size());
    QStringList details;
    for (const TrendBar& b : trend) {
      // The weight is read without a check, so weightTrend() must return only logs that have one.
      const QString kg = number(*b.log->weight);
      // Cuts the first five characters off the date key, so 2025-03-09 is labelled 03-09; the
      // details keep the full key.
      bars.push_back({qs(b.log->date).mid(5), b.height, kg, ui::Tone::Accent});
      details << qs(b.log->date) + ": " + kg + " kg";
    }
    chart_->setBars(std::move(bars), std::move(details));
  }

  // Has to follow weightTrend(), which takes the logs oldest first.
  std::reverse(period.begin(), period.end()); // newest date first
  // The identity lists what the rows are drawn from: logs, people, profile, person and period
  // start. A new input to describe() belongs here too. The builder uses locals by reference and
  // moves period away, so it may run once at most, and only during this call.
  listCard_->update(ui::ListIdentity()
                        .addSource(state.bodyLogs.identity())
                        .addSource(state.people.identity())
                        .addSource(state.profile.identity())
                        .add(person_)
                        .add(qs(start)),
                    [&] {
                      return ui::recordCards(
                          state.bodyLogs, std::move(period),
                          [context = RowContext{state.people, state}](const BodyLog& l) {
                            return describe(context, l);
                          });
                    });
}

void BodyWeightPage::openDialog() {
  if (dialog_)
    dialog_->close();
  // The rest of the draft is kept, but the person follows the page's filter each time the dialog
  // opens.
  form_.personId = person_.toStdString();
  dialog_ = new BodyDialog(this, "Log Body Metrics", "Save Log", form_);
  const AppState state = store_.state();
  if (state.people.size() > 1) {
    std::vector<ui::Choice> people;
    for (const Person& p : state.people)
      people.push_back(
          {qs(p.id), qs(p.avatar) + " " + personDisplayName(p) + " (" + qs(p.relationship) + ")"});
    dialog_->addField("For", dialog_->combo(&BodyForm::personId, people));
  }
  dialog_->addField("Date", dialog_->date(&BodyForm::date, true));
  dialog_->addFields("Weight (kg)", dialog_->number(&BodyForm::weight, "70.5", kMeasureRule),
                     "Body Fat (%)", dialog_->number(&BodyForm::bodyFat, "18.5", kMeasureRule));
  dialog_->addField("Note", dialog_->text(&BodyForm::note, "After morning workout…"));
  dialog_->canSave([](const BodyForm& f) { return canSave(f); });
  // Each edit goes straight into the draft, which is how it survives closing. It also clears the
  // message of a failed save, which no longer fits the changed values.
  dialog_->onEdited([this](const BodyForm& f) {
    form_ = f;
    if (dialog_)
      dialog_->setMessage({});
  });
  dialog_->onSave([this](const BodyForm& f) {
    // A refused save returns false and leaves form_ as typed, so the values can be corrected.
    if (!saveBodyForm(store_, f)) {
      dialog_->setMessage("Enter a weight or body fat above 0.");
      return false;
    }
    // Starts a new draft with today's date, so the saved figures do not turn up in the next log.
    form_ = newBodyForm(f.personId, dates::utcDateKey(store_.clock().now()));
    return true;
  });
  dialog_->open();
}

} // namespace tavelo
