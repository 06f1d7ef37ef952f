/*
 * Draws one person's planned meals for one week as seven day columns with a button per meal slot,
 * and edits, copies and clears them. week_ and person_ say what is shown; rebuild() reads them
 * together with the store to refill the person list, the range text and the grid. Buttons either
 * change these two and call rebuild(), or change the store, whose observer leads back to rebuild()
 * through onChange(). The grid is replaced as a whole, so a slot button never has to be updated in
 * place.
 */
#include "MealPlannerPanel.h"

#include "core/clock.h"
#include "core/dates.h"
#include "core/json.h"
#include "host/platform.h"
#include "shell/person_filter.h"
#include "shell/ui/widgets.h"

#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavelo {

using ui::column;
using ui::qs;
using ui::row;

namespace {

// Indexed by the position of a key in plannerWeekKeys(), so the order must stay Monday first.
constexpr std::array<const char*, 7> kDayNames{"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
constexpr int kSlotTextWidth = 74;
constexpr int kPersonPickWidth = 150;

// A key that is not an ISO date gives an invalid QDate, not an error.
QDate dateOf(std::string_view key) {
  return QDate::fromString(qs(key), Qt::ISODate);
}

// "Mar 9": the week's ends as the system writes a short date.
QString shortDate(std::string_view key) {
  // The month name follows the system's language, but the pattern fixes the order: month, then
  // day.
  return QLocale::system().toString(dateOf(key), "MMM d");
}

} // namespace

MealPlanner::MealPlanner(AppStore& store, Platform& platform, QWidget* parent)
    : QWidget(parent), store_(store), platform_(platform) {
  auto* c = column(14);
  setLayout(c);

  auto* bar = row(8);
  QPushButton* prev = ui::button("‹ Prev", "btn btn-outline btn-sm", this);
  QPushButton* today = ui::button("Today", "btn btn-outline btn-sm", this);
  QPushButton* next = ui::button("Next ›", "btn btn-outline btn-sm", this);
  connect(prev, &QPushButton::clicked, this, [this] { showWeek(dates::addDays(week_, -7)); });
  connect(today, &QPushButton::clicked, this,
          [this] { showWeek(plannerWeekStart(store_.clock().now())); });
  connect(next, &QPushButton::clicked, this, [this] { showWeek(dates::addDays(week_, 7)); });
  for (QPushButton* b : {prev, today, next})
    bar->addWidget(b);
  range_ = ui::label({}, "font-semibold", this);
  bar->addWidget(range_);
  bar->addStretch(1);
  c->addLayout(bar);
  // The person and the week's actions on a line of their own: the grid takes the width.
  bar = row(8);
  people_ = new QComboBox(this);
  people_->setMinimumWidth(kPersonPickWidth);
  people_->setAccessibleName("Person");
  people_->setToolTip("Person");
  // Index -1 means that nothing is selected and leaves person_ as it is. The choice is read from
  // the item's data, which holds the person's id, not from its text.
  connect(people_, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (index < 0)
      return;
    person_ = people_->itemData(index).toString().toStdString();
    rebuild();
  });
  bar->addWidget(people_);
  QPushButton* copyWeek = ui::button("Copy → Next week", "btn btn-outline btn-sm", this);
  QPushButton* copyMonth = ui::button("Copy → Next month", "btn btn-outline btn-sm", this);
  QPushButton* clear = ui::button("Clear week", "btn btn-danger btn-sm", this);
  connect(copyWeek, &QPushButton::clicked, this, [this] { copyForward(1); });
  connect(copyMonth, &QPushButton::clicked, this, [this] { copyForward(4); });
  connect(clear, &QPushButton::clicked, this, [this] { clearWeek(); });
  for (QPushButton* b : {copyWeek, copyMonth, clear})
    bar->addWidget(b);
  bar->addStretch(1);
  c->addLayout(bar);

  gridBox_ = column(0);
  c->addLayout(gridBox_);

  const AppState& state = store_.state();
  // person_ and week_ must both be set before the first rebuild(), which reads them. With no
  // people in the store, the planner falls back to kSelfPersonId.
  person_ = state.people.empty() ? std::string(kSelfPersonId) : state.people[0].id;
  week_ = plannerWeekStart(store_.clock().now());
  observation_ = Observation(store_.observe(
      [this](const AppState& next, const AppState& previous) { onChange(next, previous); }));
  rebuild();
}

void MealPlanner::onChange(const AppState& next, const AppState& previous) {
  if (!next.mealPlans.sameAs(previous.mealPlans) || !next.people.sameAs(previous.people))
    rebuild();
}

void MealPlanner::showWeek(std::string mondayKey) {
  if (mondayKey.empty())
    return; // beyond the calendar's range
  week_ = std::move(mondayKey);
  rebuild();
}

void MealPlanner::rebuild() {
  const AppState state = store_.state();
  {
    // Without the blocker, adding the first item to the cleared box would select it and signal
    // index 0: person_ would jump to the first person and rebuild() would be entered again from
    // inside itself.
    const QSignalBlocker quiet(people_);
    people_->clear();
    for (const Person& p : state.people)
      people_->addItem(qs(p.avatar) + " " + personDisplayName(p), qs(p.id));
    // findData() gives -1 when person_ is no longer in the list. The box then shows no selection,
    // while person_ keeps its value and the grid is still built for that id.
    const int at = people_->findData(qs(person_));
    people_->setCurrentIndex(at);
  }
  const auto keys = plannerWeekKeys(week_);
  range_->setText(shortDate(keys.front()) + " – " + shortDate(keys.back()));
  ui::replaceKeepingFocus(gridBox_, grid_, buildGrid(state), range_);
}

QWidget* MealPlanner::buildGrid(const AppState& state) {
  auto* grid = new QWidget();
  auto* g = new QGridLayout(grid);
  g->setContentsMargins(0, 0, 0, 0);
  g->setHorizontalSpacing(8);
  const std::string today = dates::utcDateKey(store_.clock().now());
  const auto keys = plannerWeekKeys(week_);
  for (std::size_t n = 0; n < keys.size(); ++n) {
    const std::string& key = keys[n];
    // Keys are compared as text, so the current day is marked just when the week shown contains
    // it.
    QFrame* day = ui::frame(key == today ? "card card-sm card-current" : "card card-sm", grid);
    auto* c = new QVBoxLayout(day);
    c->setContentsMargins(0, 0, 0, 0);
    c->setSpacing(6);
    auto* head = row(6);
    head->addWidget(ui::label(kDayNames[n], "text-xs text-3 font-bold", day));
    head->addWidget(ui::label(QString::number(dateOf(key).day()), "font-bold", day));
    head->addStretch(1);
    c->addLayout(head);
    for (const PlanSlot& slot : kPlanSlots) {
      const MealPlan* plan = plannedMeal(state, person_, key, slot.mealType);
      QString shown = qs(slot.label) + "\n";
      // The spoken text keeps the full meal name, as the visible one may be cut. A slot labelled
      // "Lunch" on Monday 2025-03-03 with a 350 kcal "Soup" reads "Lunch, Mon 2025-03-03: Soup,
      // 350 kcal".
      QString spoken = qs(slot.label) + ", " + kDayNames[n] + " " + qs(key) + ": ";
      QPushButton* b =
          ui::button({}, plan ? "btn btn-outline btn-sm" : "btn btn-ghost btn-sm", day);
      if (plan) {
        shown += b->fontMetrics().elidedText(qs(plan->name), Qt::ElideRight, kSlotTextWidth);
        spoken += qs(plan->name);
        if (plan->calories) {
          const QString kcal = qs(json::numberText(*plan->calories)) + " kcal";
          shown += "\n" + kcal;
          spoken += ", " + kcal;
        }
        b->setToolTip(qs(plan->name));
      } else {
        shown += "+ add";
        spoken += "add";
      }
      b->setText(shown);
      b->setAccessibleName(spoken);
      // The column decides the width, not the text: a long name is cut short instead.
      b->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
      b->setMinimumWidth(0);
      // The day and meal type are captured, not the plan: openSlot() looks the plan up again at
      // the click.
      connect(b, &QPushButton::clicked, this,
              [this, key, type = slot.mealType] { openSlot(key, type); });
      c->addWidget(b);
    }
    c->addStretch(1);
    g->addWidget(day, 0, static_cast<int>(n));
    g->setColumnStretch(static_cast<int>(n), 1);
  }
  return grid;
}

void MealPlanner::openSlot(const std::string& dateKey, std::string_view mealType) {
  if (dialog_)
    dialog_->close();
  const MealPlan* plan = plannedMeal(store_.state(), person_, dateKey, mealType);
  // A meal type that is not in kPlanSlots is shown by its raw key.
  QString label = qs(mealType);
  for (const PlanSlot& s : kPlanSlots)
    if (s.mealType == mealType)
      label = qs(s.label);
  // The place is fixed when the dialog opens, so saving goes to this person and day whatever week_
  // and person_ hold by then. An empty plan id marks a slot that has no meal yet.
  const SlotPlace place{person_, dateKey, std::string(mealType), plan ? plan->id : std::string()};
  dialog_ = new PlanDialog(this, label + " · " + qs(dateKey), "Save", planFormOf(plan));
  dialog_->addField("Meal name", dialog_->text(&PlanForm::name, "e.g. Oats with banana"));
  dialog_->addField("Calories (optional)", dialog_->number(&PlanForm::calories));
  dialog_->addField("Notes", dialog_->text(&PlanForm::notes));
  if (plan) {
    QPushButton* remove = ui::button("Delete", "btn btn-danger", dialog_);
    dialog_->footer()->insertWidget(0, remove);
    // The id is copied because the plan pointer is not kept past this method. dialog_ is a
    // QPointer and is tested after the deletion, as it turns null once the dialog is destroyed.
    connect(remove, &QPushButton::clicked, this, [this, id = plan->id] {
      deleteMealPlan(store_, id);
      if (dialog_)
        dialog_->close();
    });
  }
  dialog_->onSave([this, place](const PlanForm& f) {
    savePlanForm(store_, place, f);
    return true;
  });
  dialog_->open();
}

void MealPlanner::copyForward(int weeks) {
  // The source is week_ in each round, not the copy made before it. With week_ at 2025-03-03 and
  // weeks at 4, the targets are 03-10, 03-17, 03-24 and 03-31, so "Next month" means the four
  // weeks that follow.
  for (int w = 1; w <= weeks; ++w)
    copyMealWeek(store_, week_, dates::addDays(week_, 7 * w), person_);
}

void MealPlanner::clearWeek() {
  // The range runs from the Monday to the Sunday six days later, for the chosen person; a "no"
  // leaves the store untouched.
  if (platform_.askYesNo("Clear all meals for this week?"))
    clearMealRange(store_, week_, dates::addDays(week_, 6), person_);
}

} // namespace tavelo
