/*
 * Builds the day page: a streak strip, a weekly review on Sundays, a switch between three views of
 * the reminders, and links to related pages. Store changes arrive at onChange, which checks the
 * daily quest first and then, if something the page draws on has changed, calls rebuild to make
 * the strip, the review and the chosen view anew from one state. Moving a reminder between
 * quadrants, by menu or by drag, only writes to the store; the redraw follows from that change.
 * Completing the quest and handling a drop wait for a zero timer, so that neither runs inside the
 * notification or event that caused it.
 */
#include "MyDayPage.h"

#include "core/clock.h"
#include "core/dates.h"
#include "core/money.h"
#include "host/platform.h"
#include "money/transactions.h"
#include "reminders.h"
#include "shell/sound_cues.h"
#include "shell/ui/card_list.h"
#include "store/actions.h"

#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

namespace tavelo {

using ui::column;
using ui::qs;
using ui::row;

namespace {

// Marks a drag as carrying a reminder id, so the quadrant cards turn away other dragged data such
// as text or files.
constexpr const char* kReminderMime = "application/x-tavelo-reminder";

// A reminder in the matrix: its menu moves it to another quadrant, and it can be dragged there.
class MatrixEntry : public QPushButton {
public:
  // The id is copied because the reminder is not held after construction, while the button lives
  // on until the next rebuild.
  MatrixEntry(const Reminder& r, QWidget* parent) : QPushButton(qs(r.title), parent), id_(r.id) {
    setProperty("styleClass", "btn btn-ghost btn-xs");
    setToolTip("Move " + qs(r.title));
    setAccessibleName("Move " + qs(r.title));
    setStyleSheet("text-align: left;");
  }
  const std::string& id() const { return id_; }

protected:
  void mousePressEvent(QMouseEvent* e) override {
    // Remembered so that mouseMoveEvent can measure how far the pointer has gone since the press.
    pressAt_ = e->position().toPoint();
    QPushButton::mousePressEvent(e);
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    // The distance is the sideways and downward moves added together: 5 across and 3 down make 8
    // and start a drag, 4 and 3 do not. Below that the event goes to the button, so a slight
    // tremor stays an ordinary press.
    if (!(e->buttons() & Qt::LeftButton) ||
        (e->position().toPoint() - pressAt_).manhattanLength() < 8) {
      QPushButton::mouseMoveEvent(e);
      return;
    }
    // The drag takes the mouse release for itself, so the button is raised by hand; otherwise it
    // would stay drawn as pressed.
    setDown(false);
    auto* drag = new QDrag(this);
    auto* data = new QMimeData();
    data->setData(kReminderMime, QByteArray::fromStdString(id_));
    // The drag owns the data from here on, so it is not deleted in this method.
    drag->setMimeData(data);
    drag->exec(Qt::MoveAction);
  }

private:
  std::string id_;
  QPoint pressAt_;
};

// A quadrant's card, where a dragged reminder can be dropped.
class QuadrantCard : public QFrame {
public:
  // The card does not know which quadrant it stands for; the callback carries that, and the card
  // passes it just the dropped id.
  QuadrantCard(std::function<void(const std::string&)> onDrop, QWidget* parent)
      : QFrame(parent), onDrop_(std::move(onDrop)) {
    setProperty("styleClass", "card card-sm");
    // Without this Qt sends the card no drag or drop events.
    setAcceptDrops(true);
  }

protected:
  void dragEnterEvent(QDragEnterEvent* e) override {
    // Accepting the enter event is what lets the drop reach this card; for other data it is left
    // unaccepted.
    if (e->mimeData()->hasFormat(kReminderMime))
      e->acceptProposedAction();
  }
  void dropEvent(QDropEvent* e) override {
    if (!e->mimeData()->hasFormat(kReminderMime))
      return;
    e->acceptProposedAction();
    // Copied out now, because the data belongs to the drag and may be gone when the timer fires.
    // The timer has this card as its context, so the call is dropped if the card is destroyed
    // first.
    const std::string id = e->mimeData()->data(kReminderMime).toStdString();
    // After the drag has finished: the drop rebuilds the matrix, the dragged button with it.
    QTimer::singleShot(0, this, [f = onDrop_, id] { f(id); });
  }

private:
  std::function<void(const std::string&)> onDrop_;
};

// A number with the system's grouping, up to three decimals.
QString systemNumber(double v) {
  QString text = QLocale::system().toString(v, 'f', 3);
  const QChar point = QLocale::system().decimalPoint().front();
  // Trimming stops at the separator, so the zeros of the whole part, as in 1,200, are kept.
  if (text.contains(point)) {
    while (text.endsWith('0'))
      text.chop(1);
    if (text.endsWith(point))
      text.chop(1);
  }
  return text;
}

// Goes by the local calendar, whereas rebuild picks today's reminders by the UTC date; around
// midnight the two can name different days.
bool isSunday(dates::Millis now) {
  return dates::weekday(dates::localDateKey(now)) == 0;
}

} // namespace

MyDayPage::MyDayPage(PageContext& context, QWidget* parent)
    : Page("📅 My Day", {}, parent), store_(context.store), platform_(context.platform) {
  connect(addHeaderButton("＋ Reminder"), &QPushButton::clicked, this,
          [this] { setPage(store_, "reminders"); });
  QVBoxLayout* c = body();
  // The strip and the review each get a layout of their own, which holds their place on the page
  // while rebuild swaps the widget inside.
  stripBox_ = column(0);
  c->addLayout(stripBox_);
  reviewBox_ = column(0);
  c->addLayout(reviewBox_);
  views_ =
      new ui::Segmented({{"today", "🗓 Today"}, {"list", "📋 List"}, {"matrix", "🧩 Matrix"}},
                        ui::Segmented::Look::Chips, this);
  views_->setAccessibleName("View");
  connect(views_, &ui::Segmented::selected, this, [this](const QString& key) {
    view_ = key;
    rebuild();
  });
  c->addWidget(views_);

  const AppState state = store_.state();
  const dates::Millis now = store_.clock().now();
  // Recorded before the first rebuild, because buildStrip reads both fields, and before observing,
  // so that a quest already done when the page opens is not taken for one just completed.
  questShown_ = questIndex(now);
  questWasDone_ = questDone(state, questShown_, dates::utcDateKey(now));

  observation_ = Observation(store_.observe(
      [this](const AppState& next, const AppState& previous) { onChange(next, previous); }));
  rebuild();

  auto* footer = row(8);
  for (auto [text, page] :
       {std::pair{"⏱ Pomodoro", "timer"}, std::pair{"🗓 Calendar", "calendar"},
        std::pair{"🎊 Events", "events"}}) {
    QPushButton* b = ui::button(text, "btn btn-outline btn-sm", this);
    connect(b, &QPushButton::clicked, this, [this, p = std::string(page)] { setPage(store_, p); });
    footer->addWidget(b);
  }
  footer->addStretch(1);
  // After the content's box (made by the first rebuild), at the foot of the page.
  auto* footerBox = new QWidget(this);
  footerBox->setLayout(footer);
  c->addWidget(footerBox);
}

void MyDayPage::onChange(const AppState& next, const AppState& previous) {
  // Comes first because it updates the quest fields that buildStrip reads during the rebuild
  // below.
  checkQuest(next);
  if (!next.reminders.sameAs(previous.reminders) || !next.engagement.sameAs(previous.engagement) ||
      !next.transactions.sameAs(previous.transactions) || !next.habits.sameAs(previous.habits) ||
      !next.journalEntries.sameAs(previous.journalEntries) ||
      !next.medicationLogs.sameAs(previous.medicationLogs) ||
      !next.sleepLogs.sameAs(previous.sleepLogs) || !next.chores.sameAs(previous.chores) ||
      !next.profile.sameAs(previous.profile))
    rebuild();
}

// Finds the moment the quest becomes done, as opposed to its being done already. That takes the
// same quest as at the last check, not done then and done now. When the index has moved on, the
// fields are just brought up to date and nothing is completed.
void MyDayPage::checkQuest(const AppState& state) {
  const dates::Millis now = store_.clock().now();
  const int index = questIndex(now);
  const bool done = questDone(state, index, dates::utcDateKey(now));
  const bool turned = index == questShown_ && !questWasDone_ && done;
  // Both fields are stored before the timer is set. Completing the quest can bring another
  // notification through here, and by then it counts as already done, so it does not turn a second
  // time.
  questShown_ = index;
  questWasDone_ = done;
  if (!turned)
    return;
  // Not inside the store's notification: the quest is its own change, after this one.
  QTimer::singleShot(0, this, [this] {
    completeDailyQuest(store_);
    playEffect(store_, platform_, EffectCue::Unlock);
  });
}

void MyDayPage::rebuild() {
  // The whole rebuild reads this one state. `todays` points into it, so those pointers are good
  // only until this method returns.
  const AppState state = store_.state();
  const dates::Millis now = store_.clock().now();
  const std::string today = dates::utcDateKey(now);
  const std::vector<const Reminder*> todays = remindersOn(state, today);
  // Counts uncompleted reminders of any date, so it can be larger than the number for today.
  const auto open = std::count_if(state.reminders.begin(), state.reminders.end(),
                                  [](const Reminder& r) { return !r.isCompleted; });
  header()->setSub(QStringLiteral("%1 today · %2 open · today is %3")
                       .arg(todays.size())
                       .arg(open)
                       .arg(qs(today)));
  ui::replaceKeepingFocus(stripBox_, strip_, buildStrip(state), views_);
  // On other days, or once dismissed, an empty widget takes the review's place, so there is always
  // one to swap in.
  QWidget* review = !reviewDismissed_ && isSunday(now) ? buildReview(state) : new QWidget();
  ui::replaceKeepingFocus(reviewBox_, review_, review, views_);
  // Any key other than "list" or "matrix" shows the time grid.
  QWidget* content = view_ == "list"     ? buildList(state, todays)
                     : view_ == "matrix" ? buildMatrix(state)
                                         : buildToday(state, todays);
  setContent(content, views_->buttonFor(view_));
}

QWidget* MyDayPage::buildStrip(const AppState& state) {
  const Engagement& e = *state.engagement;
  // The index is used unchecked, so the constructor or checkQuest must have set it before the
  // strip is built.
  const DailyQuest& quest = kDailyQuests[static_cast<std::size_t>(questShown_)];
  auto* strip = new QWidget();
  auto* r = row(8);
  strip->setLayout(r);
  // With a streak or a finished quest the strip shows badges; with neither it shows one line
  // suggesting the quest.
  if (e.dayStreak != 0 || questWasDone_) {
    QLabel* streak = ui::badge(QStringLiteral("🔥 %1 day streak").arg(e.dayStreak), "amber", strip);
    streak->setToolTip(QStringLiteral("Best streak: %1 days · %2 active days lifetime")
                           .arg(e.bestDayStreak)
                           .arg(e.daysActive));
    r->addWidget(streak);
    r->addWidget(questWasDone_
                     ? ui::badge(QString("✓ Quest done · ") + quest.label, "green", strip)
                     : ui::badge(QString(quest.emoji) + " " + quest.label, "cyan", strip));
    // Shown only when it adds something: a streak of 5 with a best of 9 adds "best 9", a streak of
    // 5 with a best of 5 adds nothing.
    if (e.bestDayStreak > e.dayStreak)
      r->addWidget(
          ui::label(QStringLiteral("best %1").arg(e.bestDayStreak), "text-xs text-3", strip));
  } else {
    r->addWidget(
        ui::label(QString(quest.emoji) + " Today’s nudge: " + QString(quest.label).toLower() + ".",
                  "text-sm text-2", strip));
  }
  r->addStretch(1);
  return strip;
}

QWidget* MyDayPage::buildReview(const AppState& state) {
  const WeeklyReview w = weeklyReview(state, store_.clock().now());
  QFrame* card = ui::frame("card");
  auto* c = new QVBoxLayout(card);
  c->setContentsMargins(0, 0, 0, 0);
  c->setSpacing(10);
  auto* top = row(8);
  auto* titles = column(2);
  titles->addWidget(ui::label("🗓 Weekly review", "font-bold", card));
  titles->addWidget(ui::label("Past 7 days at a glance", "text-xs text-3", card));
  top->addLayout(titles, 1);
  QPushButton* dismiss = ui::button("Dismiss", "btn btn-ghost btn-sm", card);
  connect(dismiss, &QPushButton::clicked, this, [this] {
    // Kept in the page object and not in the store, so the dismissal lasts no longer than this
    // page does.
    reviewDismissed_ = true;
    rebuild();
  });
  top->addWidget(dismiss, 0, Qt::AlignTop);
  c->addLayout(top);

  const std::string currency = currencyOf(state);
  auto* tiles = row(10);
  // The figure is income less expense, with the currency in front of any minus sign: 500 in and
  // 620.5 out give the currency followed by -120.5.
  tiles->addWidget(new ui::StatCard(
      "💸", "Money", qs(currency) + systemNumber(w.income - w.expense),
      QStringLiteral("%1 txns · top %2").arg(w.transactions).arg(qs(w.topCategory)), card));
  // Here and in the next tiles a missing mean or percentage becomes a dash, which keeps "no data"
  // apart from a real 0.
  tiles->addWidget(new ui::StatCard(
      "😴", "Sleep", w.meanSleep ? QString::number(*w.meanSleep, 'f', 1) + " hrs" : QString("—"),
      QStringLiteral("%1/7 nights logged").arg(w.sleepLogs), card));
  tiles->addWidget(new ui::StatCard(
      "💊", "Meds", w.medsPercent ? QStringLiteral("%1%").arg(*w.medsPercent) : QString("—"),
      w.doses == 0 ? QString("no scheduled doses")
                   : QStringLiteral("%1/%2 taken").arg(w.dosesTaken).arg(w.doses),
      card));
  tiles->addWidget(new ui::StatCard(
      "🎯", "Habits", w.habitsPercent ? QStringLiteral("%1%").arg(*w.habitsPercent) : QString("—"),
      QStringLiteral("%1 habits tracked").arg(w.habits.size()), card));
  c->addLayout(tiles);
  if (!w.habits.empty()) {
    c->addWidget(ui::sectionTitle("Per-habit this week", card));
    for (const HabitRate& h : w.habits) {
      auto* line = row(10);
      QLabel* name = ui::label(qs(h.habit->icon + " " + h.habit->name), "text-sm", card);
      name->setMinimumWidth(160);
      line->addWidget(name);
      auto* bar = new ui::ProgressBar(card);
      // The bar is given a fraction: 45 percent becomes 0.45.
      bar->setValue(h.percent / 100.0);
      bar->setFill(ui::Paint(QColor(qs(h.habit->color))));
      bar->setAccessibleName(QStringLiteral("%1: %2%").arg(qs(h.habit->name)).arg(h.percent));
      line->addWidget(bar, 1);
      line->addWidget(
          ui::label(QStringLiteral("%1%").arg(h.percent), "text-sm font-semibold", card));
      c->addLayout(line);
    }
  }
  return card;
}

// Lays out one line per hour of the grid, going through today's reminders again for each, and
// lists those without a time in a second card below.
QWidget* MyDayPage::buildToday(const AppState&, const std::vector<const Reminder*>& today) {
  if (today.empty())
    return ui::emptyCard("📅", "Nothing on today's calendar",
                         "Add reminders for today to see them on the time grid.");
  QFrame* card = ui::frame("card card-sm");
  auto* c = new QVBoxLayout(card);
  c->setContentsMargins(0, 0, 0, 0);
  c->setSpacing(0);
  for (int hour = kFirstGridHour; hour <= kLastGridHour; ++hour) {
    // An hour with no reminders still gets its line, so the grid has the same hours every day.
    auto* line = new QFrame(card);
    line->setProperty("styleClass", hour == kLastGridHour ? "" : "list-item");
    auto* r = new QHBoxLayout(line);
    r->setContentsMargins(0, 4, 0, 4);
    r->setSpacing(12);
    // The hour is padded to two digits, so 7 reads "07:00".
    QLabel* at =
        ui::label(QStringLiteral("%1:00").arg(hour, 2, 10, QChar('0')), "text-xs text-3", line);
    at->setFixedWidth(44);
    r->addWidget(at, 0, Qt::AlignTop);
    auto* items = column(4);
    for (const Reminder* rem : today) {
      // Only the hour decides the line; reminders that share an hour are stacked in the order of
      // `today`.
      if (!rem->time || hourOf(*rem->time) != hour)
        continue;
      items->addWidget(ui::label(qs(rem->title), "text-sm font-semibold", line));
      if (!rem->description.empty())
        items->addWidget(ui::label(qs(rem->description), "text-xs text-3", line));
    }
    r->addLayout(items, 1);
    c->addWidget(line);
  }
  // A missing time and an empty one count alike, and the card is left out when there are no such
  // reminders.
  QStringList untimed;
  for (const Reminder* rem : today)
    if (!rem->time || rem->time->empty())
      untimed << qs(rem->title);
  auto* box = new QWidget();
  auto* b = column(10);
  box->setLayout(b);
  b->addWidget(card);
  if (!untimed.isEmpty()) {
    QFrame* more = ui::frame("card card-sm");
    auto* m = new QVBoxLayout(more);
    m->setContentsMargins(0, 0, 0, 0);
    m->addWidget(ui::sectionTitle(QStringLiteral("Unscheduled (%1)").arg(untimed.size()), more));
    for (const QString& t : untimed)
      m->addWidget(ui::label(t, "text-sm", more));
    b->addWidget(more);
  }
  return box;
}

QWidget* MyDayPage::buildList(const AppState& state, const std::vector<const Reminder*>& today) {
  auto* list = new ui::ListCard(56, "Today's reminders", "Enter opens the Reminders page",
                                [] { return ui::emptyCard("📋", "Nothing today", {}); });
  // The row's id is ignored: whichever row is activated, the Reminders page opens.
  connect(list->list(), &ui::CardList::rowActivated, this,
          [this](const std::string&) { setPage(store_, "reminders"); });
  // The callback refers to `state` and `today`, which belong to rebuild, so it must not be kept
  // beyond this call.
  list->update(ui::ListIdentity().addSource(state.reminders.identity()), [&] {
    return ui::recordCards(state.reminders, today, [](const Reminder& r) {
      ui::CardRow row;
      row.id = r.id;
      row.title = qs(r.title);
      row.done = r.isCompleted;
      row.state = r.isCompleted ? "Completed" : "";
      // The category appears only beside a time: "09:00 · Health" with both, "09:00" without a
      // category, and no sub-line at all without a time.
      if (r.time && !r.time->empty())
        row.sub = qs(*r.time + (r.category.empty() ? "" : " · " + r.category));
      return row;
    });
  });
  return list;
}

QWidget* MyDayPage::buildMatrix(const AppState& state) {
  const auto quadrants = matrix(state);
  auto* box = new QWidget();
  auto* grid = new QGridLayout(box);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setSpacing(12);
  // quadrants[q] is shown under the title of kQuadrants[q], so matrix() and that table must keep
  // the same order.
  for (std::size_t q = 0; q < kQuadrants.size(); ++q) {
    const Quadrant& quad = kQuadrants[q];
    // The key is captured by value because the callback runs long after this loop has ended.
    auto* card = new QuadrantCard(
        [this, key = quad.key](const std::string& id) { moveToQuadrant(id, key); }, box);
    card->setAccessibleName(quad.title);
    auto* c = new QVBoxLayout(card);
    c->setContentsMargins(0, 0, 0, 0);
    c->setSpacing(4);
    QLabel* title = ui::label(quad.title, "font-bold", card);
    ui::colourText(title, quad.colour);
    c->addWidget(title);
    c->addWidget(ui::label(quad.subtitle, "text-xs text-3", card));
    c->addWidget(
        ui::label(QStringLiteral("%1 open").arg(quadrants[q].size()), "text-xs text-2", card));
    if (quadrants[q].empty())
      c->addWidget(ui::label("Empty", "text-sm text-3", card));
    // Only the first kMatrixTitles reminders get a button. The "open" count above covers them all,
    // and the line after the loop tells how many were left out.
    for (std::size_t i = 0; i < quadrants[q].size() && i < kMatrixTitles; ++i) {
      const Reminder* r = quadrants[q][i];
      auto* entry = new MatrixEntry(*r, card);
      auto* menu = new QMenu(entry);
      for (const Quadrant& to : kQuadrants) {
        // `quad` refers to an element of the same table, so comparing addresses is enough to leave
        // the entry's own quadrant out of its menu.
        if (&to == &quad)
          continue;
        // The id is copied, since `r` points into the state that rebuild lets go of before the
        // menu can be used.
        menu->addAction(QString("Move to ") + to.title, this,
                        [this, id = r->id, key = to.key] { moveToQuadrant(id, key); });
      }
      entry->setMenu(menu);
      c->addWidget(entry);
    }
    if (quadrants[q].size() > kMatrixTitles)
      c->addWidget(ui::label(QStringLiteral("+%1 more").arg(quadrants[q].size() - kMatrixTitles),
                             "text-xs text-3", card));
    c->addStretch(1);
    // Fills two columns row by row: index 1 goes to the top right, index 2 to the bottom left.
    grid->addWidget(card, static_cast<int>(q / 2), static_cast<int>(q % 2));
  }
  return box;
}

// Both the menu and the drop end here. The reminder is looked up again by id, because it may have
// been deleted since the matrix was drawn; in that case nothing happens.
void MyDayPage::moveToQuadrant(const std::string& reminderId, const char* key) {
  const Reminder* r = store_.state().reminders.findById(reminderId);
  // Dropping an entry on its own card changes nothing in the store. A reminder with no quadrant
  // set equals no key, so putting it into one is saved.
  if (!r || r->quadrant == std::optional<std::string>(key))
    return;
  // Only the quadrant is set in the patch. The matrix is not redrawn from here: the store's
  // notification leads to onChange, which rebuilds because the reminders have changed.
  ReminderPatch patch;
  patch.quadrant = key;
  updateReminder(store_, reminderId, patch);
}

} // namespace tavelo
