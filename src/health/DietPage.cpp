/*
 * Shows the diet tabs in one content slot: rebuild() makes new widgets for the chosen tab from a
 * store snapshot and passes them to setContent(). Two parts last longer. The exercise list is made
 * once and only shown or hidden, and the meal planner is kept for as long as its tab stays open.
 * The builders read tab_, day_ and range_, so a handler sets the field first and calls rebuild()
 * after. Saving and deleting change only the store, and onChange() then brings the result to the
 * screen.
 */
#include "DietPage.h"

#include "MealPlannerPanel.h"
#include "core/clock.h"
#include "core/dates.h"
#include "core/json.h"
#include "core/money.h"
#include "core/text.h"
#include "host/platform.h"
#include "shell/ui/card_list.h"
#include "shell/ui/charts.h"
#include "shell/ui/fields.h"
#include "shell/ui/widgets.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

namespace tavelo {

using ui::column;
using ui::qs;
using ui::row;

namespace {

constexpr int kExerciseRowHeight = 64;
constexpr int kFoodRowHeight = 44;
constexpr int kRingSize = 80;
constexpr int kHistoryPlotHeight = 120;

QString kcal(double value) {
  return ui::chartNumber(value) + " kcal";
}

// A card with its rows in a column, no padding of the layout's own.
std::pair<QFrame*, QVBoxLayout*> cardWithColumn(const QString& styles, int spacing) {
  // The card has no parent yet; it gets one from the layout the caller adds it to. Until then the
  // caller owns it.
  QFrame* card = ui::frame(styles);
  auto* c = new QVBoxLayout(card);
  c->setContentsMargins(0, 0, 0, 0);
  c->setSpacing(spacing);
  return {card, c};
}

// The id is what actionTriggered hands back, so it must be the exercise's own for the delete
// button to reach the right record.
ui::CardRow describe(const DietExercise& e) {
  ui::CardRow card;
  card.id = e.id;
  card.icon = "🏃";
  card.iconTone = ui::Tone::Accent;
  card.title = qs(e.name);
  card.badges.emplace_back(qs(e.type), ui::Tone::Primary);
  card.sub = qs(e.date) + " · " + ui::chartNumber(e.durationMinutes) + " min · " +
             ui::chartNumber(e.caloriesBurned) + " kcal burned";
  card.actions.push_back(
      ui::CardAction::button("delete", "✕", ui::ActionLook::Danger, "Delete exercise"));
  return card;
}

} // namespace

// --- Dialogs -------------------------------------------------------------------------------------

MealDialog::MealDialog(QWidget* anywhere, const AppState& state, const MealForm& values)
    : FormDialogOf(anywhere, "Add Meal", "Save", values) {
  // Without saved foods there is no pick, and foods_ stays nullptr for foodPick() to return.
  if (!state.customFoods.empty()) {
    foods_ = new QComboBox();
    foods_->addItem("Choose a saved food…", QString());
    for (const CustomFood& f : state.customFoods)
      foods_->addItem(qs(f.name) + " · " + kcal(f.calories), qs(f.id));
    // Connected after the items are in: adding the first item to an empty combo box moves its
    // index from -1 to 0 and emits this signal, which would run the handler before the user has
    // chosen anything.
    connect(foods_, &QComboBox::currentIndexChanged, this,
            [this, foods = state.customFoods](int index) {
              // The lambda keeps its own copy of the collection, so the ids in the list can still
              // be looked up if the store's foods change while the dialog is open.
              const std::string id = foods_->itemData(index).toString().toStdString();
              // A pick goes through edit() on the form as it stands, so withFood() starts from
              // what was already typed. An id that is not found changes nothing.
              if (const CustomFood* food = foods.findById(id))
                edit([&](MealForm& f) { f = withFood(f, *food); });
            });
    addField("Saved foods", foods_);
  }
  // The stored value and the visible text are the same word, so renaming a meal type also changes
  // what is saved in new meals.
  std::vector<ui::Choice> types;
  for (std::string_view t : kMealTypes)
    types.push_back({qs(t), qs(t)});
  addFields("Food Name *", text(&MealForm::name, "e.g. Dal rice"), "Meal Type",
            combo(&MealForm::mealType, types));
  // The symbol is read once, so an open dialog keeps the currency it was opened with.
  const QString currency = qs(money::currencySymbol(state.profile->currency));
  addFields("Calories (kcal)", number(&MealForm::calories), "Cost (" + currency + ")",
            number(&MealForm::cost));
  addFields("Protein (g)", number(&MealForm::protein), "Carbs (g)", number(&MealForm::carbs));
  addFields("Fat (g)", number(&MealForm::fat), "Date", date(&MealForm::date, true));
  addField("Save as food", check(&MealForm::saveAsFood, "Save as food"));
  // The qualifier is needed: inside this class canSave names the dialog's own member, which hides
  // the free function that checks the form.
  canSave([](const MealForm& f) { return tavelo::canSave(f); });
}

// --- Page ----------------------------------------------------------------------------------------

DietPage::DietPage(PageContext& context, QWidget* parent)
    : Page("Diet & Fitness", {}, parent), store_(context.store), platform_(context.platform) {
  // The page opens on the UTC date of the store's clock. At 23:30 in a zone five hours behind UTC
  // that is already the next day's key.
  day_ = qs(dates::utcDateKey(store_.clock().now()));
  dayField_ = new ui::DateField(this);
  dayField_->setRequired(true);
  dayField_->setDateKey(day_);
  dayField_->setAccessibleName("Selected day");
  dayField_->editor()->setAccessibleName("Selected day");
  connect(dayField_, &ui::DateField::changed, this, [this](const QString& key) {
    // An empty key is ignored, so day_ keeps its last date while the field is blank. A key equal
    // to day_ needs no new widgets.
    if (key.isEmpty() || key == day_)
      return;
    day_ = key;
    rebuild();
  });
  header()->actions()->addWidget(dayField_);
  logExercise_ = addHeaderButton("+ Log Exercise");
  connect(logExercise_, &QPushButton::clicked, this, [this] { openExerciseDialog(); });

  tabs_ = new ui::Segmented({{"today", "Today"},
                             {"plan", "📅 Meal Plan"},
                             {"history", "History"},
                             {"exercises", "Exercises"}},
                            ui::Segmented::Look::Tabs, this);
  tabs_->setAccessibleName("Diet views");
  connect(tabs_, &ui::Segmented::selected, this, [this](const QString& key) { selectTab(key); });
  body()->addWidget(tabs_, 0, Qt::AlignLeft);

  // This list goes into the page body, not the content slot, so setContent() does not replace it
  // when the tab changes.
  exercises_ = new ui::ListCard(
      kExerciseRowHeight, "Exercises", "Press Delete to remove the selected exercise",
      [] { return ui::emptyCard("🏃", "No exercises logged", {}); }, this);
  connect(exercises_->list(), &ui::CardList::actionTriggered, this,
          [this](const std::string& id, const QString& key) {
            if (key == "delete")
              deleteDietExercise(store_, id);
          });
  body()->addWidget(exercises_);

  // The observer comes after the widgets that rebuild() uses, and the call below draws the first
  // tab.
  observation_ = Observation(store_.observe(
      [this](const AppState& next, const AppState& previous) { onChange(next, previous); }));
  rebuild();
}

MealPlanner* DietPage::planner() const {
  // Gives nullptr unless the content now on show is the planner, so callers have to check it on
  // the other tabs.
  return qobject_cast<MealPlanner*>(content());
}

// Serves both clicks and calls from code; setCurrent() brings the switch into line for the latter.
// tab_ must be set before rebuild() reads it.
void DietPage::selectTab(const QString& tab) {
  tab_ = tab;
  tabs_->setCurrent(tab);
  rebuild();
}

void DietPage::onChange(const AppState& next, const AppState& previous) {
  if (tab_ == "plan")
    return; // the planner follows the store itself
  // Only the collections these tabs draw from count. A change elsewhere in the state leaves the
  // widgets, and whatever has focus in them, alone.
  if (!next.dietMeals.sameAs(previous.dietMeals) ||
      !next.dietExercises.sameAs(previous.dietExercises) ||
      !next.customFoods.sameAs(previous.customFoods) || !next.profile.sameAs(previous.profile))
    rebuild();
}

void DietPage::rebuild() {
  const AppState state = store_.state();
  logExercise_->setVisible(tab_ == "exercises");
  exercises_->setVisible(tab_ == "exercises");
  // The list is refreshed only while it shows. It may fall behind on other tabs, but opening this
  // one always passes through here first.
  if (tab_ == "exercises")
    refreshExercises(state);
  // Null means that the content stays. That happens on the plan tab when the planner is already
  // there, since a new one would lose what the user has open in it. The exercises tab puts in an
  // empty widget to clear away the previous tab's content.
  QWidget* content = nullptr;
  if (tab_ == "today")
    content = buildToday(state);
  else if (tab_ == "plan")
    content =
        qobject_cast<MealPlanner*>(this->content()) ? nullptr : new MealPlanner(store_, platform_);
  else if (tab_ == "history")
    content = buildHistory(state);
  else
    content = new QWidget();
  if (content)
    setContent(content, tabs_->buttonFor(tab_));
}

QWidget* DietPage::buildToday(const AppState& state) {
  auto* content = new QWidget();
  auto* c = column(14);
  // The layout is installed first, so widgets added to it get content as their parent straight
  // away.
  content->setLayout(c);
  c->addWidget(buildSummary(state));
  // The grid has no widget of its own yet; its cards get their parent when the grid joins c below.
  auto* meals = new QGridLayout();
  meals->setSpacing(14);
  // Two cards to a row: index 0 goes to row 0, column 0, and index 3 to row 1, column 1.
  for (std::size_t i = 0; i < kMealTypes.size(); ++i)
    meals->addWidget(buildMealCard(state, kMealTypes[i]), static_cast<int>(i / 2),
                     static_cast<int>(i % 2));
  c->addLayout(meals);
  if (!state.customFoods.empty())
    c->addWidget(buildFoods(state));
  return content;
}

QWidget* DietPage::buildSummary(const AppState& state) {
  const DayTotals t = dayTotals(state, day_.toStdString());
  // The percentage is of calories eaten. Burned calories count only in the net line, so exercise
  // does not lower the ring.
  const int percent = intakePercent(t.eaten);
  auto* card = ui::frame("card");
  auto* r = new QHBoxLayout(card);
  r->setContentsMargins(0, 0, 0, 0);
  r->setSpacing(18);
  auto* ring = new ui::ProgressRing("Calories eaten of the daily target", card);
  ring->setFixedSize(kRingSize, kRingSize);
  // The ring takes a fraction and the text in its centre the whole percentage, so 45 becomes 0.45
  // and "45%".
  ring->setValue(percent / 100.0);
  ring->setPaint(intakeRingFull(percent) ? ui::Tone::Red : ui::Tone::Primary);
  ring->setCentre(QString::number(percent) + "%");
  r->addWidget(ring);
  auto* text = column(4);
  text->addWidget(ui::label(kcal(t.eaten), "text-xl font-bold", card));
  text->addWidget(ui::label("of " + ui::chartNumber(kDailyCalorieTarget) +
                                " target · Burned: " + kcal(t.burned),
                            "text-sm text-3", card));
  text->addWidget(ui::label("Net: " + kcal(t.net()), "text-sm text-2", card));
  r->addLayout(text, 1);
  auto* macros = column(2);
  // The braced list must form a single pair type, so the three totals have to share one number
  // type. Grams are rounded with halves away from zero: 12.4 gives 12g and 12.5 gives 13g.
  for (const auto& [name, grams] :
       {std::pair{"P: ", t.protein}, std::pair{"C: ", t.carbs}, std::pair{"F: ", t.fat}})
    macros->addWidget(
        ui::label(name + QString::number(std::llround(grams)) + "g", "text-sm font-semibold", card),
        0, Qt::AlignRight);
  r->addLayout(macros);
  return card;
}

QWidget* DietPage::buildMealCard(const AppState& state, std::string_view mealType) {
  // The pointers lead into the caller's snapshot and are good only while this card is being built.
  const std::vector<const DietMeal*> meals = mealsOf(state, day_.toStdString(), mealType);
  double total = 0;
  for (const DietMeal* m : meals)
    total += m->calories;
  auto [card, c] = cardWithColumn("card card-sm", 6);
  auto* head = row(8);
  head->addWidget(ui::label(qs(text::capitalised(mealType)), "font-semibold", card));
  head->addWidget(ui::label(kcal(total), "text-sm text-3", card));
  head->addStretch(1);
  QPushButton* add = ui::button("+ Add", "btn btn-outline btn-sm", card);
  add->setAccessibleName("Add " + qs(mealType));
  // The type is copied into the lambda as a QString, so the button does not rely on the view
  // passed in.
  connect(add, &QPushButton::clicked, this, [this, type = qs(mealType)] { openMealDialog(type); });
  head->addWidget(add);
  c->addLayout(head);
  if (meals.empty())
    c->addWidget(ui::label("Nothing logged", "text-sm text-3", card));
  for (const DietMeal* m : meals) {
    auto* line = row(8);
    line->addWidget(ui::label(qs(m->name), "text-sm", card), 1);
    line->addWidget(ui::label(kcal(m->calories), "text-sm text-2", card));
    QPushButton* remove =
        ui::button("✕", "btn btn-danger btn-icon btn-xs", card, "Delete " + qs(m->name));
    // The id is copied because the button outlives the snapshot that m points into.
    connect(remove, &QPushButton::clicked, this,
            [this, id = m->id] { deleteDietMeal(store_, id); });
    line->addWidget(remove);
    c->addLayout(line);
  }
  return card;
}

QWidget* DietPage::buildFoods(const AppState& state) {
  auto* box = new QWidget();
  auto* c = column(8);
  box->setLayout(c);
  c->addWidget(ui::sectionTitle("Saved foods", box));
  // Painted rows: a long list of saved foods costs only the rows on screen.
  auto* foods = new ui::ListCard(
      kFoodRowHeight, "Saved foods", "Press Delete to remove the selected food",
      [] { return ui::emptyCard("🥗", "No saved foods", {}); }, box);
  // The page is the receiver, but the list belongs to box. The connection therefore ends with the
  // list when the next rebuild replaces it.
  connect(foods->list(), &ui::CardList::actionTriggered, this,
          [this](const std::string& id, const QString& key) {
            if (key == "delete")
              deleteCustomFood(store_, id);
          });
  std::vector<const CustomFood*> rows;
  for (const CustomFood& f : state.customFoods)
    rows.push_back(&f);
  // The builder moves rows away and reaches it by reference, so it may run once at most and only
  // during update(). The row function inside captures nothing and can be kept for later rows.
  foods->update(ui::ListIdentity().addSource(state.customFoods.identity()), [&] {
    return ui::recordCards(state.customFoods, std::move(rows), [](const CustomFood& f) {
      ui::CardRow card;
      card.id = f.id;
      card.title = qs(f.name);
      card.value = kcal(f.calories);
      card.actions.push_back(ui::CardAction::button("delete", "✕", ui::ActionLook::Danger,
                                                    "Remove saved food " + qs(f.name)));
      return card;
    });
  });
  c->addWidget(foods);
  return box;
}

QWidget* DietPage::buildHistory(const AppState& state) {
  auto* content = new QWidget();
  auto* c = column(14);
  content->setLayout(c);
  auto* ranges =
      new ui::Segmented({{"week", "Week"}, {"month", "Month"}}, ui::Segmented::Look::Chips);
  ranges->setAccessibleName("History range");
  // Set before connecting, so restoring the range cannot start another rebuild() from inside this
  // one.
  ranges->setCurrent(range_);
  connect(ranges, &ui::Segmented::selected, this, [this](const QString& key) {
    // The switch is part of the content that rebuild() replaces. The choice has to be in range_ by
    // then for the new switch to show it, and nothing here may use the old switch afterwards.
    range_ = key;
    rebuild();
  });
  c->addWidget(ranges, 0, Qt::AlignLeft);

  // Only "month" gives 30 days; another key falls back to the week's 7.
  const std::vector<HistoryDay> days =
      intakeHistory(state, range_ == "month" ? 30 : 7, store_.clock().now());
  auto [card, box] = cardWithColumn("card", 10);
  box->addWidget(ui::sectionTitle("Daily intake", card));
  auto* chart = new ui::BarChart("Daily intake", card);
  std::vector<ui::BarChart::Bar> bars;
  QStringList details;
  for (const HistoryDay& d : days) {
    const QString day = qs(shortDayMonth(d.date));
    bars.push_back({day, static_cast<double>(d.widthPercent), kcal(d.calories),
                    d.over ? ui::Tone::Red : ui::Tone::Primary});
    // One detail for each bar in the same order, so the two lists must grow together.
    details << day + ": " + kcal(d.calories);
  }
  // Bars are percentages on a scale of 100, so a day at 60 reaches 72 of the plot height of 120.
  chart->setFixedScale(100, kHistoryPlotHeight);
  // Thirty labels side by side need far more width than seven.
  chart->setVerticalLabels(range_ == "month");
  chart->setBars(std::move(bars), std::move(details));
  box->addWidget(chart);
  c->addWidget(card);
  return content;
}

void DietPage::refreshExercises(const AppState& state) {
  exercises_->update(ui::ListIdentity().addSource(state.dietExercises.identity()), [&] {
    // describe is passed by name, which works while this file has a single function of that name;
    // a second overload would leave the template unable to choose.
    return ui::recordCards(state.dietExercises, exercisesByDate(state), describe);
  });
}

void DietPage::openMealDialog(const QString& mealType) {
  // At most one meal dialog is open at a time. No draft is carried over, so the new one starts
  // from a fresh form for the day on show.
  if (mealDialog_)
    mealDialog_->close();
  mealDialog_ =
      new MealDialog(this, store_.state(), newMealForm(mealType.toStdString(), day_.toStdString()));
  // Reports success without a check of its own; the dialog's canSave rule is what holds back an
  // incomplete meal.
  mealDialog_->onSave([this](const MealForm& f) {
    saveMealForm(store_, f);
    return true;
  });
  mealDialog_->open();
}

void DietPage::openExerciseDialog() {
  if (exerciseDialog_)
    exerciseDialog_->close();
  exerciseDialog_ =
      new ExerciseDialog(this, "Log Exercise", "Save", newExerciseForm(day_.toStdString()));
  // A plain pointer for the set-up below; the member is a QPointer, which turns null once the
  // dialog is deleted.
  ExerciseDialog* d = exerciseDialog_;
  std::vector<ui::Choice> types;
  for (std::string_view t : kExerciseTypes)
    types.push_back({qs(t), qs(t)});
  d->addFields("Exercise Name *", d->text(&ExerciseForm::name, "e.g. Morning walk"), "Type",
               d->combo(&ExerciseForm::type, types));
  d->addFields("Duration (min)", d->number(&ExerciseForm::duration), "Calories Burned",
               d->number(&ExerciseForm::calories));
  d->addFields("Date", d->date(&ExerciseForm::date, true), "Notes", d->text(&ExerciseForm::notes));
  // Unqualified here, unlike in MealDialog, because DietPage has no member called canSave to hide
  // the free function.
  d->canSave([](const ExerciseForm& f) { return canSave(f); });
  d->onSave([this](const ExerciseForm& f) {
    saveExerciseForm(store_, f);
    return true;
  });
  d->open();
}

} // namespace tavelo
