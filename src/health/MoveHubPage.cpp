/*
 * Shows today's active minutes and calories with the week's workout count, and under them two
 * short lists that lead to other pages. The constructor builds the widgets once and leaves the
 * changing texts empty; rebuild() fills them from the store's state, the clock and the chosen
 * filter. It runs at the end of construction, when a filter pill is chosen, and when the workouts
 * or the diet exercises change. Clicks on the header button or a row do no more than switch the
 * page through the store.
 */
#include "MoveHubPage.h"

#include "core/clock.h"
#include "health/WorkoutsPage.h"
#include "health/workouts.h"
#include "shell/theme.h"
#include "shell/ui/card_list.h"
#include "shell/ui/charts.h"
#include "store/actions.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace tavelo {

using ui::column;
using ui::qs;
using ui::row;

namespace {

constexpr int kRowHeight = 60;
constexpr int kTintAlpha = 0x1A;
constexpr std::size_t kWorkoutRows = 5;
constexpr std::size_t kActivityRows = 6;

// The subtitle joins the stored date key and the minutes, so 30 minutes on 2024-03-05 reads
// "2024-03-05 · 30min". The card gets no actions: a row here can be activated but not edited or
// deleted.
ui::CardRow describeActivity(const DietExercise& e) {
  ui::CardRow card;
  card.id = e.id;
  card.icon = "🏃";
  card.iconTone = ui::Tone::Accent;
  card.title = qs(e.name);
  card.sub = qs(e.date) + " · " + ui::chartNumber(e.durationMinutes) + "min";
  card.value = ui::chartNumber(e.caloriesBurned) + " kcal";
  card.valueTone = ui::Tone::Amber;
  return card;
}

// Returns pointers into the list, not copies, so the collection has to outlive the result. The
// order is the collection's own, with no sorting here. A list shorter than the limit comes back
// whole: 3 records with a limit of 5 give 3 pointers.
template <class T> std::vector<const T*> firstOf(const Collection<T>& list, std::size_t most) {
  std::vector<const T*> out;
  for (const T& r : list) {
    if (out.size() == most)
      break;
    out.push_back(&r);
  }
  return out;
}

} // namespace

MoveHub::MoveHub(PageContext& context, QWidget* parent)
    : Page("🏋 Move", {}, parent), store_(context.store) {
  connect(addHeaderButton("＋ Log workout"), &QPushButton::clicked, this,
          [this] { setPage(store_, "workouts"); });
  QVBoxLayout* c = body();

  auto* today = new MoveTodayCard(this);
  setStyleClass(today, "card");
  ui::tint(today, qs(kMoveColour), kTintAlpha);
  auto* todayBox = new QVBoxLayout(today);
  todayBox->setContentsMargins(0, 0, 0, 0);
  todayBox->setSpacing(10);
  todayBox->addWidget(ui::sectionTitle("TODAY", today));
  auto* figures = row(24);
  // Builds one number-over-caption column and returns the number's label, still empty, so that
  // rebuild() can set its text later.
  auto figure = [&](const QString& caption) {
    auto* box = column(2);
    QLabel* value = ui::label({}, "text-xl font-bold", today);
    ui::colourText(value, qs(kMoveColour));
    box->addWidget(value);
    box->addWidget(ui::label(caption, "text-xs text-3", today));
    figures->addLayout(box, 1);
    return value;
  };
  minutes_ = figure("minutes active");
  kcal_ = figure("kcal burned");
  week_ = figure("workouts (7d)");
  todayBox->addLayout(figures);
  c->addWidget(today);

  pills_ = new ui::Segmented({{"all", "All"}, {"workouts", "💪 Strength"}, {"cardio", "🏃 Cardio"}},
                             ui::Segmented::Look::Chips, this);
  pills_->setAccessibleName("Show");
  connect(pills_, &ui::Segmented::selected, this, [this](const QString& key) {
    filter_ = key;
    rebuild();
  });
  c->addWidget(pills_, 0, Qt::AlignLeft);

  workoutsTitle_ = ui::sectionTitle({}, this);
  c->addWidget(workoutsTitle_);
  workouts_ = new ui::ListCard(
      kRowHeight, "Workouts", "Enter opens the workouts page",
      [] { return ui::emptyCard("🏋", "No workouts logged", "Track sets, reps, weight."); },
      this);
  // The row's id is ignored: whichever workout is activated, the workouts page opens as a whole.
  connect(workouts_->list(), &ui::CardList::rowActivated, this,
          [this](const std::string&) { setPage(store_, "workouts"); });
  c->addWidget(workouts_);

  activityTitle_ = ui::sectionTitle({}, this);
  c->addWidget(activityTitle_);
  activity_ = new ui::ListCard(
      kRowHeight, "Generic activity log", "Enter opens the diet page",
      [] { return ui::emptyCard("🏃", "No exercises logged", {}); }, this);
  connect(activity_->list(), &ui::CardList::rowActivated, this,
          [this](const std::string&) { setPage(store_, "diet"); });
  c->addWidget(activity_);
  c->addStretch(1);

  // Comparing just these two collections keeps changes elsewhere in the state from redrawing the
  // page. A figure drawn from another collection would need its own test here.
  observation_ = Observation(store_.observe([this](const AppState& next, const AppState& previous) {
    if (!next.workouts.sameAs(previous.workouts) ||
        !next.dietExercises.sameAs(previous.dietExercises))
      rebuild();
  }));
  // The labels and section titles above were created without text, so this first call has to come
  // after all of them exist.
  rebuild();
}

void MoveHub::rebuild() {
  const AppState state = store_.state();
  const MoveToday t = moveToday(state, store_.clock().now());
  header()->setSub("Today: " + ui::chartNumber(t.minutes) + " min · " + ui::chartNumber(t.kcal) +
                   " kcal");
  minutes_->setText(ui::chartNumber(t.minutes));
  kcal_->setText(ui::chartNumber(t.kcal));
  week_->setText(QString::number(t.workoutsWeek));

  const bool showWorkouts = filter_ != "cardio";
  const bool showActivity = filter_ != "workouts";
  workoutsTitle_->setVisible(showWorkouts);
  // The title counts the whole collection while the card lists at most kWorkoutRows of it: with 12
  // workouts it reads "Workouts (12)" above 5 rows.
  workoutsTitle_->setText("Workouts (" + QString::number(state.workouts.size()) + ")");
  // Under "all" an empty collection hides the card and leaves the title with its zero. Under
  // "workouts" the card stays visible even when empty, so that its hint can be read.
  workouts_->setVisible(showWorkouts && (filter_ == "workouts" || !state.workouts.empty()));
  // The identity names the data the rows are made from. These rows use nothing but the workouts; a
  // row that drew on other state would need that source added as well.
  workouts_->update(ui::ListIdentity().addSource(state.workouts.identity()), [&] {
    return ui::recordCards(state.workouts, firstOf(state.workouts, kWorkoutRows),
                           [](const Workout& w) { return workoutCardRow(w, false); });
  });
  activityTitle_->setVisible(showActivity);
  activityTitle_->setText("Generic activity log (" + QString::number(state.dietExercises.size()) +
                          ")");
  activity_->setVisible(showActivity && !state.dietExercises.empty());
  activity_->update(ui::ListIdentity().addSource(state.dietExercises.identity()), [&] {
    return ui::recordCards(state.dietExercises, firstOf(state.dietExercises, kActivityRows),
                           describeActivity);
  });
}

} // namespace tavelo
