/*
 * Lists the logged workouts by date and offers an inline form for adding one. All form input lives
 * in draft_: the fields write to it as they change, and adding or removing an exercise or set
 * changes the draft and then builds the form anew from it. openForm() and closeForm() switch the
 * form and reset the draft, while rebuild() redraws the header and list from the store. Saving
 * hands the draft to the store, and the observer picks up the new workout.
 */
#include "WorkoutsPage.h"

#include "core/clock.h"
#include "core/dates.h"
#include "core/json.h"
#include "host/platform.h"
#include "shell/ui/card_list.h"
#include "shell/ui/charts.h"
#include "shell/ui/fields.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavelo {

using ui::column;
using ui::qs;
using ui::row;

namespace {

constexpr int kRowHeight = 64;
constexpr int kSetFieldWidth = 96;
// Shared by the minutes and reps fields; the weight field relies on numberField()'s default rule
// instead.
constexpr ui::NumberRule kWholeRule{6, 0};

} // namespace

// The Move page uses this with onItsPage false, which leaves out the exercise count and the delete
// action. The same workout reads "2024-03-05 · 45min · 4 exercises · 12 sets" here and "2024-03-05
// · 45min · 12 sets" there.
ui::CardRow workoutCardRow(const Workout& w, bool onItsPage) {
  ui::CardRow card;
  card.id = w.id;
  card.icon = "🏋";
  card.iconTone = ui::Tone::Amber;
  card.title = qs(w.name);
  card.sub = qs(w.date) + " · " + ui::chartNumber(w.durationMinutes) + "min · ";
  if (onItsPage)
    card.sub += QString::number(w.exercises.size()) + " exercises · ";
  card.sub += QString::number(setCount(w)) + " sets";
  card.value = qs(volumeText(w));
  if (onItsPage)
    card.actions.push_back(
        ui::CardAction::button("delete", "Delete", ui::ActionLook::Danger, "Delete workout"));
  return card;
}

WorkoutsPage::WorkoutsPage(PageContext& context, QWidget* parent)
    : Page("🏋 Workouts", {}, parent), store_(context.store), platform_(context.platform) {
  connect(addHeaderButton("＋ New workout"), &QPushButton::clicked, this, [this] { openForm(); });
  // A slot above the list that stays empty until openForm() first fills it through rebuildForm().
  formBox_ = column(0);
  body()->addLayout(formBox_);
  list_ = new ui::ListCard(
      kRowHeight, "Workouts", "Press Delete to remove the selected workout",
      [] {
        return ui::emptyCard("🏋", "Log your first workout",
                             "Track the sets, repetitions and weight of every "
                             "exercise you do.");
      },
      this);
  connect(list_->list(), &ui::CardList::actionTriggered, this,
          [this](const std::string& id, const QString& key) {
            if (key == "delete")
              askDelete(id);
          });
  body()->addWidget(list_);
  body()->addStretch(1);
  observation_ = Observation(store_.observe([this](const AppState& next, const AppState& previous) {
    if (!next.workouts.sameAs(previous.workouts))
      rebuild();
  }));
  rebuild();
}

void WorkoutsPage::rebuild() {
  const AppState state = store_.state();
  header()->setSub(QString::number(state.workouts.size()) + " workouts logged");
  // The list gives way only when the form is open and there are no workouts, so that the
  // invitation to log a first workout does not sit under the form that does it.
  list_->setVisible(!(formOpen_ && state.workouts.empty()));
  list_->update(ui::ListIdentity().addSource(state.workouts.identity()), [&] {
    return ui::recordCards(state.workouts, workoutsByDate(state),
                           [](const Workout& w) { return workoutCardRow(w, true); });
  });
}

// Starts from a new draft each time, also when the form is already open. The draft and the flag
// must be set before rebuildForm(), which reads both; rebuild() follows because the list's
// visibility depends on the flag.
void WorkoutsPage::openForm() {
  draft_ = newWorkoutDraft(dates::utcDateKey(store_.clock().now()));
  formOpen_ = true;
  rebuildForm();
  rebuild();
  // Has to come after rebuildForm(), which puts the new form in place; before it, the search would
  // look through the outgoing one.
  if (auto* first = form_->findChild<QLineEdit*>())
    first->setFocus();
}

// Shared by Cancel and a successful save. The draft is emptied in both cases, so saving must be
// finished before this is called.
void WorkoutsPage::closeForm() {
  formOpen_ = false;
  draft_ = WorkoutDraft{};
  rebuildForm();
  rebuild();
}

void WorkoutsPage::rebuildForm() {
  // These pointers belong to the outgoing form. They are dropped before buildForm() adds the new
  // ones, or setShared() would go on to use fields that have been replaced.
  repsFields_.clear();
  weightFields_.clear();
  // A closed form is an empty widget, not a null pointer, so the slot has something to swap in
  // either way.
  QWidget* next = formOpen_ ? buildForm() : new QWidget();
  ui::replaceKeepingFocus(formBox_, form_, next, nullptr);
}

// The draft has a single reps value and a single weight value, shared by all exercise cards.
// Typing 8 into one card's reps field stores it and copies it to the reps fields of the others. A
// field that already shows the text is left alone, which spares the cursor of the one being typed
// in.
void WorkoutsPage::setShared(std::string WorkoutDraft::*member, const QString& text) {
  draft_.*member = text.toStdString();
  for (QLineEdit* f : member == &WorkoutDraft::reps ? repsFields_ : weightFields_)
    if (f->text() != text) {
      // Without this, setText() would emit textChanged and call setShared() again for each field
      // it updates.
      const QSignalBlocker quiet(f);
      f->setText(text);
    }
}

// Each input is filled from draft_ and writes its changes back, so rebuildForm() can discard the
// widgets at any time without losing what was typed. A new input needs both halves.
QWidget* WorkoutsPage::buildForm() {
  QFrame* card = ui::frame("card card-glow");
  auto* c = new QVBoxLayout(card);
  c->setContentsMargins(0, 0, 0, 0);
  c->setSpacing(10);
  c->addWidget(ui::label("🏋 New workout", "font-semibold text-lg", card));

  auto* date = new ui::DateField(card);
  date->setRequired(true);
  date->setDateKey(qs(draft_.date));
  connect(date, &ui::DateField::changed, this,
          [this](const QString& key) { draft_.date = key.toStdString(); });
  auto* name = new QLineEdit(qs(draft_.name), card);
  connect(name, &QLineEdit::textChanged, this,
          [this](const QString& t) { draft_.name = t.toStdString(); });
  QLineEdit* duration = ui::numberField(qs(draft_.duration), {}, kWholeRule);
  connect(duration, &QLineEdit::textChanged, this,
          [this, duration] { draft_.duration = ui::numberText(duration).toStdString(); });
  auto* fields = row(12);
  fields->addWidget(new ui::FormRow("Date", date, card), 1);
  fields->addWidget(new ui::FormRow("Name", name, card), 1);
  fields->addWidget(new ui::FormRow("Duration (minutes)", duration, card), 1);
  c->addLayout(fields);

  c->addWidget(
      ui::sectionTitle("Exercises (" + QString::number(draft_.exercises.size()) + ")", card));
  for (std::size_t i = 0; i < draft_.exercises.size(); ++i)
    c->addWidget(exerciseCard(i));

  auto* adder = row(8);
  auto* exerciseName = new QLineEdit(qs(draft_.exerciseName), card);
  exerciseName->setPlaceholderText("Bench press");
  exerciseName->setAccessibleName("Exercise name");
  connect(exerciseName, &QLineEdit::textChanged, this,
          [this](const QString& t) { draft_.exerciseName = t.toStdString(); });
  QPushButton* addExercise = ui::button("+ exercise", "btn btn-outline btn-sm", card);
  // Serves the button and the Return key alike. If the draft does not accept the exercise, the
  // form is left as it is; otherwise a rebuild is needed for the new card and the count in the
  // title.
  auto add = [this] {
    if (addDraftExercise(draft_, store_.newId()))
      rebuildForm();
  };
  connect(addExercise, &QPushButton::clicked, this, add);
  connect(exerciseName, &QLineEdit::returnPressed, this, add);
  adder->addWidget(exerciseName, 1);
  adder->addWidget(addExercise);
  c->addLayout(adder);

  auto* footer = row(8);
  footer->addStretch(1);
  QPushButton* cancel = ui::button("Cancel", "btn btn-outline", card);
  QPushButton* save = ui::button("Save workout", "btn btn-primary", card);
  connect(cancel, &QPushButton::clicked, this, [this] { closeForm(); });
  // When saving is refused, the form stays open with the draft untouched by this handler, so the
  // input can be corrected.
  connect(save, &QPushButton::clicked, this, [this] {
    if (saveWorkoutDraft(store_, draft_))
      closeForm();
  });
  footer->addWidget(cancel);
  footer->addWidget(save);
  c->addLayout(footer);
  return card;
}

// The index must be within draft_.exercises. The reference is good only while the card is being
// built, because later changes to the vector can move or destroy the exercise; the handlers below
// therefore capture an id or an index, not the reference.
QWidget* WorkoutsPage::exerciseCard(std::size_t index) {
  const WorkoutExercise& e = draft_.exercises[index];
  QFrame* card = ui::frame("card card-sm");
  auto* c = new QVBoxLayout(card);
  c->setContentsMargins(0, 0, 0, 0);
  c->setSpacing(6);
  auto* head = row(8);
  head->addWidget(ui::label(qs(e.name), "font-semibold", card), 1);
  QPushButton* remove =
      ui::button("×", "btn btn-danger btn-icon btn-xs", card, "Remove " + qs(e.name));
  // The id is copied into the handler, since erasing destroys the exercise it came from. Matching
  // by id also removes the right one whatever its position is by then.
  connect(remove, &QPushButton::clicked, this, [this, id = e.id] {
    std::erase_if(draft_.exercises, [&](const WorkoutExercise& x) { return x.id == id; });
    rebuildForm();
  });
  head->addWidget(remove);
  c->addLayout(head);
  // Sets are numbered from 1 for display: the first one, at s = 0, with 8 reps of 60 kg reads "Set
  // 1: 8 reps × 60kg".
  for (std::size_t s = 0; s < e.sets.size(); ++s)
    c->addWidget(ui::label(QStringLiteral("Set %1: %2 reps × %3kg")
                               .arg(s + 1)
                               .arg(ui::chartNumber(e.sets[s].reps))
                               .arg(qs(json::numberText(e.sets[s].weightKg))),
                           "text-sm text-2", card));
  auto* adder = row(6);
  // A new card starts with the shared values from the draft, so it agrees with the cards already
  // there.
  QLineEdit* reps = ui::numberField(qs(draft_.reps), "reps", kWholeRule);
  QLineEdit* weight = ui::numberField(qs(draft_.weight), "kg");
  reps->setAccessibleName("Reps for " + qs(e.name));
  weight->setAccessibleName("Weight (kg) for " + qs(e.name));
  connect(reps, &QLineEdit::textChanged, this,
          [this, reps] { setShared(&WorkoutDraft::reps, ui::numberText(reps)); });
  connect(weight, &QLineEdit::textChanged, this,
          [this, weight] { setShared(&WorkoutDraft::weight, ui::numberText(weight)); });
  // Registered so that setShared() can reach this card's fields when another card is edited.
  repsFields_.push_back(reps);
  weightFields_.push_back(weight);
  QPushButton* addSet = ui::button("+ set", "btn btn-outline btn-sm", card);
  addSet->setAccessibleName("+ set for " + qs(e.name));
  // The captured index stays right because adding or removing an exercise is followed by
  // rebuildForm(). After exercise 0 of three is removed, the card that held index 1 is built again
  // with index 0.
  connect(addSet, &QPushButton::clicked, this, [this, index] {
    if (addDraftSet(draft_, index))
      rebuildForm();
  });
  reps->setMaximumWidth(kSetFieldWidth);
  weight->setMaximumWidth(kSetFieldWidth);
  adder->addWidget(reps);
  adder->addWidget(ui::label("×", "text-3", card));
  adder->addWidget(weight);
  adder->addWidget(addSet);
  adder->addStretch(1);
  c->addLayout(adder);
  return card;
}

void WorkoutsPage::askDelete(const std::string& id) {
  const Workout* w = store_.state().workouts.findById(id);
  // An id that is no longer in the store ends here without a question; the null test has to come
  // first because the question uses the name. The list is not touched directly: the observer
  // redraws it when the workouts change.
  if (w && platform_.askYesNo("Delete \"" + w->name + "\"?"))
    deleteWorkout(store_, id);
}

} // namespace tavelo
