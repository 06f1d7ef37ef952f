/*
 * Shows the habits as cards with today's progress, and lets the user tick, add, edit and delete
 * them. A press writes to the store and leaves the widgets alone; the store's notification reaches
 * onChange, and rebuild lays out new content from one state snapshot. rebuild makes the first
 * cards itself and hands the rest to addLater, which adds them in batches until the list is
 * complete or the content has been replaced. The cards of one content share the snapshot, the day
 * keys and shownDay_, so they agree on which day is today.
 */
#include "HabitsPage.h"

#include "core/clock.h"
#include "core/dates.h"
#include "host/platform.h"
#include "shell/person_filter.h"
#include "shell/sound_cues.h"
#include "shell/theme.h"
#include "shell/ui/widgets.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

namespace tavelo {

using ui::column;
using ui::qs;
using ui::row;

namespace {

constexpr int kSquare = 14;
constexpr int kSquareGap = 3;
constexpr int kIconButtonSize = 48;
// 0x26 is 38 of 255, so a ticked icon button gets its habit's colour at about 15 % strength; the
// Mark Done button uses the full 0xFF.
constexpr int kDoneTintAlpha = 0x26;
// With 20 habits and no card holding the focus, rebuild makes 6 cards at once and three later
// turns add 6, 6 and 2.
constexpr int kFirstCards = 6;
constexpr std::size_t kLaterCards = 6;

} // namespace

// --- Dialog ---------------------------------------------------------------------------------

HabitDialog::HabitDialog(QWidget* anywhere, const AppState& state, const std::string& editId,
                         const HabitForm& values)
    : FormDialogOf(anywhere, editId.empty() ? "New Habit" : "Edit Habit",
                   editId.empty() ? "Add Habit" : "Save", values) {
  if (state.people.size() > 1) {
    std::vector<ui::Choice> people;
    // The person's id is the value the form stores; the avatar, name and relationship are only the
    // text of the choice.
    for (const Person& p : state.people)
      people.push_back(
          {qs(p.id), qs(p.avatar) + " " + personDisplayName(p) + " (" + qs(p.relationship) + ")"});
    addField("For", combo(&HabitForm::personId, people));
  }
  addField("Name *", text(&HabitForm::name, "e.g. Morning run, Read 30 min…"));
  QStringList icons;
  for (std::string_view i : kHabitIcons)
    icons << qs(i);
  addField("Icon", emoji(&HabitForm::icon, icons));
  QStringList colours;
  for (std::string_view c : kHabitColors)
    colours << qs(c);
  // The local list hides the inherited method of the same name, so the call needs this-> to reach
  // it.
  addField("Color", this->colours(&HabitForm::color, colours));
  addField("Frequency", chips(&HabitForm::frequency, {{"daily", "Daily"}, {"weekly", "Weekly"}},
                              ui::Segmented::Look::Tabs));
  // Inside the class the bare name means the dialog's own canSave, which takes the check; the
  // qualified name reaches the free function that judges the form's values.
  canSave([](const HabitForm& f) { return tavelo::canSave(f); });
}

// --- Strip ----------------------------------------------------------------------------------

HabitStrip::HabitStrip(std::vector<StripDay> days, const QString& colour, QWidget* parent)
    : QWidget(parent), days_(std::move(days)), colour_(colour) {
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  // The squares are painted, not child widgets, so a screen reader learns of them only through
  // this name and the description below.
  setAccessibleName(QStringLiteral("Last %1 days").arg(days_.size()));
  QStringList done;
  for (const StripDay& d : days_)
    if (d.done)
      done << qs(d.key);
  setAccessibleDescription(done.isEmpty() ? QStringLiteral("No day ticked")
                                          : "Ticked on " + done.join(", "));
}

// Gaps lie between squares only, so there is one fewer than there are days: 7 days need 7 * 14 + 6
// * 3 = 116 pixels. The case of no days is split off because the formula would give -3.
QSize HabitStrip::sizeHint() const {
  const int n = static_cast<int>(days_.size());
  return {n ? n * kSquare + (n - 1) * kSquareGap : 0, kSquare};
}

// Painting, hit testing and the tooltip area take their geometry from here, so a change of layout
// is made in this method and in sizeHint together. Squares start every 17 pixels: index 2 covers x
// from 34 to 47.
QRect HabitStrip::squareRect(int index) const {
  return {index * (kSquare + kSquareGap), 0, kSquare, kSquare};
}

// A point in a gap belongs to no day: x = 15 lies after square 0, which ends at 13, and before
// square 1, which starts at 17, so the result is -1.
int HabitStrip::dayAt(const QPoint& at) const {
  for (int i = 0; i < static_cast<int>(days_.size()); ++i)
    if (squareRect(i).contains(at))
      return i;
  return -1;
}

void HabitStrip::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  const QColor own(colour_);
  const QColor neutral = currentTokens().border;
  for (int i = 0; i < static_cast<int>(days_.size()); ++i) {
    // A ticked day whose habit has a colour text that QColor can't read is painted in the neutral
    // colour, the same as a day not ticked.
    p.setBrush(days_[static_cast<std::size_t>(i)].done && own.isValid() ? own : neutral);
    p.drawRoundedRect(squareRect(i), 3, 3);
  }
}

bool HabitStrip::event(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(event);
    const int i = dayAt(help->pos());
    // Passing the square's rectangle makes Qt hide the tip once the pointer leaves that square, so
    // the next square can show its own date. Over a gap a tip still showing is taken down.
    if (i >= 0)
      QToolTip::showText(help->globalPos(), qs(days_[static_cast<std::size_t>(i)].key), this,
                         squareRect(i));
    else
      QToolTip::hideText();
    return true;
  }
  return QWidget::event(event);
}

// --- Page -----------------------------------------------------------------------------------

HabitsPage::HabitsPage(PageContext& context, QWidget* parent)
    : Page("Habits", {}, parent), store_(context.store), platform_(context.platform) {
  addButton_ = addHeaderButton("+ Add Habit");
  connect(addButton_, &QPushButton::clicked, this, [this] { openDialog(); });

  filter_ = new PersonFilter(store_, person_, true, this);
  connect(filter_, &PersonFilter::changed, this, [this](const QString& value) {
    person_ = value;
    rebuild();
  });
  body()->addWidget(filter_);

  // The observer is set up after the filter exists, because the rebuild it can trigger uses
  // filter_.
  observation_ = Observation(store_.observe(
      [this](const AppState& next, const AppState& previous) { onChange(next, previous); }));
  rebuild();
}

// Ticks are shown relative to today, so a new UTC day makes the cards stale even when no habit
// changed. The last test catches this on the next store change of whatever kind; other changes on
// the same day are ignored.
void HabitsPage::onChange(const AppState& next, const AppState& previous) {
  if (!next.habits.sameAs(previous.habits) || !next.people.sameAs(previous.people) ||
      dates::utcDateKey(store_.clock().now()) != shownDay_)
    rebuild();
}

void HabitsPage::rebuild() {
  const AppState state = store_.state();
  // With a single person both the filter and the person badges are left out, as they would tell
  // nothing.
  const bool household = state.people.size() > 1;
  // A filter on someone who is gone would hide everything.
  if (person_ != "all" && !state.people.findById(person_.toStdString())) {
    person_ = "all";
    filter_->setValue(person_);
  }
  filter_->setVisible(household);

  const dates::Millis now = store_.clock().now();
  // Set before cards are built: habitCard reads shownDay_ to decide whether a habit is done, also
  // for the cards added in later turns.
  shownDay_ = dates::utcDateKey(now);
  const std::vector<const Habit*> shown = habitsInScope(state, person_.toStdString());
  const HabitProgress progress = habitProgress(shown, shownDay_);
  header()->setSub(QStringLiteral("%1/%2 completed today").arg(progress.done).arg(progress.shown));

  if (shown.empty()) {
    setContent(emptyState(), addButton_);
    return;
  }
  // Cards cost a few milliseconds each, so a long list is built a screenful first and the rest
  // in later turns of the event loop. The cards up to the one holding the keyboard are built at
  // once, so that focus returns to the same place after a toggle.
  int eager = kFirstCards;
  // The focused widget is usually a button inside a card, so the walk goes up through its parents
  // until it meets the card's index. Focus in card 9 gives max(6, 9 + 1) = 10 cards at once. On
  // the first call there is no content yet, and the test on content() skips the walk.
  if (QWidget* focused = QApplication::focusWidget(); content() && content()->isAncestorOf(focused))
    for (QWidget* w = focused; w && w != content(); w = w->parentWidget())
      if (w->property("habitCard").isValid())
        eager = std::max(eager, w->property("habitCard").toInt() + 1);
  // The pointers in `shown` lead into the state, so a copy of the state travels with them. Later
  // turns then read the same records even if the store has moved on.
  auto pending =
      std::make_shared<PendingCards>(PendingCards{state, shown, recentDayKeys(now), household, 0});
  auto* content = new QWidget();
  auto* c = column(10);
  content->setLayout(c);
  c->addWidget(progressCard(progress));
  addCards(content, *pending, static_cast<std::size_t>(eager));
  setContent(content, addButton_);
  if (pending->next < pending->shown.size())
    addLater(content, pending);
}

// Builds up to `count` further cards and leaves pending.next at the first one not built, so the
// next call continues there. The min stops the last batch at the end of the list. The content must
// already have its QVBoxLayout, as the cast isn't checked.
void HabitsPage::addCards(QWidget* content, PendingCards& pending, std::size_t count) {
  auto* c = static_cast<QVBoxLayout*>(content->layout());
  const std::size_t end = std::min(pending.shown.size(), pending.next + count);
  for (; pending.next < end; ++pending.next) {
    QWidget* card =
        habitCard(pending.state, *pending.shown[pending.next], pending.days, pending.household);
    // The index is what rebuild looks for when it works out how far it must build to reach the
    // focused card.
    card->setProperty("habitCard", static_cast<int>(pending.next));
    c->addWidget(card);
    // Cards of a later batch join content that is already on screen, so they are shown explicitly.
    // This comes after addWidget, because a card shown without a parent would open as a window of
    // its own.
    card->show();
  }
}

void HabitsPage::addLater(QWidget* content, std::shared_ptr<PendingCards> pending) {
  // The content is the timer's context object, so Qt drops the call if the content is deleted
  // first. The check inside covers content that was replaced but still exists. The lambda holds
  // the shared pointer, which keeps the snapshot alive from one turn to the next and frees it
  // after the last.
  QTimer::singleShot(0, content, [this, content, pending] {
    if (content != this->content())
      return; // replaced meanwhile; the newer content has cards of its own
    addCards(content, *pending, kLaterCards);
    if (pending->next < pending->shown.size())
      addLater(content, pending);
  });
}

QWidget* HabitsPage::emptyState() {
  return ui::emptyCard("🎯", "No habits yet", "Build positive daily routines, one habit at a time",
                       "Add Your First Habit", [this] { openDialog(); });
}

QWidget* HabitsPage::progressCard(const HabitProgress& progress) {
  QFrame* card = ui::frame("card");
  card->setAccessibleName("Today's Progress");
  auto* c = new QVBoxLayout(card);
  c->setContentsMargins(0, 0, 0, 0);
  c->setSpacing(10);
  auto* top = row(8);
  top->addWidget(ui::label("Today's Progress", "font-semibold", card));
  top->addStretch(1);
  top->addWidget(
      ui::label(QStringLiteral("%1/%2").arg(progress.done).arg(progress.shown), "font-bold", card));
  c->addLayout(top);
  auto* bar = new ui::ProgressBar(card);
  bar->setAccessibleName("Today's Progress");
  bar->setValue(progress.share());
  c->addWidget(bar);
  c->addWidget(ui::label(qs(progressLine(progress)), "text-sm text-3", card));
  return card;
}

// Builds one card with two ways to tick, the round icon and the Mark Done button, both going
// through toggle. Text and styles are fixed at build time from `done`; a tick shows because the
// store change leads to a new card, not because this one is updated.
QWidget* HabitsPage::habitCard(const AppState& state, const Habit& h,
                               const std::vector<std::string>& days, bool showPerson) {
  const bool done = doneOn(h, shownDay_);
  const QString name = qs(h.name);
  const QString colour = qs(h.color);
  QFrame* card = ui::frame("card card-sm");
  card->setAccessibleName(name);
  auto* r = new QHBoxLayout(card);
  r->setContentsMargins(0, 0, 0, 0); // the card's style gives the padding
  r->setSpacing(14);

  // The handlers copy the id, not a reference to the habit, since the card can outlive the record
  // it was built from.
  const std::string id = h.id;
  QPushButton* icon = ui::button(qs(h.icon), "btn btn-outline btn-icon", card,
                                 (done ? "Untick " : "Tick ") + name + " for today");
  icon->setFixedSize(kIconButtonSize, kIconButtonSize);
  if (done)
    ui::tint(icon, colour, kDoneTintAlpha, true);
  connect(icon, &QPushButton::clicked, this, [this, id] { toggle(id); });
  r->addWidget(icon, 0, Qt::AlignVCenter);

  auto* text = column(5);
  auto* top = row(8);
  top->addWidget(ui::label(name, done ? "font-semibold text-3" : "font-semibold", card));
  // personOf may name someone who is no longer among the people; the card then simply has no
  // badge.
  if (showPerson)
    if (const Person* p = state.people.findById(personOf(h)))
      top->addWidget(personBadge(*p, card));
  if (done)
    top->addWidget(ui::badge("✓ Done", "green", card));
  const std::string streak = streakBadge(habitStreak(h, days));
  if (!streak.empty())
    top->addWidget(ui::badge(qs(streak), "amber", card));
  top->addStretch(1);
  text->addLayout(top);
  text->addWidget(ui::label(qs(habitDetailLine(h)), "text-sm text-3", card));
  text->addWidget(new HabitStrip(habitStrip(h, days), colour, card));
  r->addLayout(text, 1);

  auto* actions = row(6);
  QPushButton* mark = ui::button(done ? "Undo" : "Mark Done",
                                 done ? "btn btn-outline btn-sm" : "btn btn-primary btn-sm", card);
  mark->setAccessibleName((done ? "Undo " : "Mark Done: ") + name);
  if (!done)
    ui::tint(mark, colour, 0xFF);
  connect(mark, &QPushButton::clicked, this, [this, id] { toggle(id); });
  QPushButton* edit = ui::button("Edit", "btn btn-outline btn-sm", card);
  edit->setAccessibleName("Edit " + name);
  connect(edit, &QPushButton::clicked, this, [this, id] { openDialog(id); });
  QPushButton* remove = ui::button("✕", "btn btn-danger btn-icon", card, "Delete " + name);
  connect(remove, &QPushButton::clicked, this, [this, id, n = h.name] { askDelete(id, n); });
  for (QPushButton* b : {mark, edit, remove})
    actions->addWidget(b);
  r->addLayout(actions);
  r->setAlignment(actions, Qt::AlignVCenter);
  return card;
}

void HabitsPage::toggle(const std::string& id) {
  const Habit* habit = store_.state().habits.findById(id);
  if (!habit)
    return;
  // Read before the toggle, which reverses the answer the cue depends on. The day comes from the
  // clock and not from shownDay_, as the page may have been built on an earlier day.
  const bool wasDone = doneOn(*habit, dates::utcDateKey(store_.clock().now()));
  playEffect(store_, platform_, wasDone ? EffectCue::Save : EffectCue::Tick);
  toggleHabitToday(store_, id);
}

void HabitsPage::askDelete(const std::string& id, const std::string& name) {
  if (platform_.askYesNo("Delete \"" + name + "\"?"))
    deleteHabit(store_, id);
}

// At most one form is open: an earlier one is closed first. An id no longer in the store is
// treated like an empty one, so the form opens as a new habit with default values and saves under
// an empty id.
void HabitsPage::openDialog(const std::string& editId) {
  if (dialog_)
    dialog_->close();
  const Habit* editing = editId.empty() ? nullptr : store_.state().habits.findById(editId);
  const std::string id = editing ? editId : std::string();
  dialog_ = new HabitDialog(this, store_.state(), id, editing ? formOf(*editing) : HabitForm{});
  // The handler keeps its own copy of the id, so saving goes to the habit the form was opened for.
  dialog_->onSave([this, id](const HabitForm& f) {
    saveHabitForm(store_, id, f);
    return true;
  });
  dialog_->open();
}

} // namespace tavelo
