/*
 * Fills a start page with three figures and two short lists taken from the store. The constructor
 * builds the widgets once and registers an observer; refresh() then only replaces their values and
 * rows, first at the end of construction and later when reminders, habits, goals or events change.
 * Each row carries the id of the page it belongs to.
 */
#include "RoutineHomePage.h"

#include "core/clock.h"
#include "routine/habits.h"
#include "routine/routine_overview.h"
#include "shell/attention_strip.h"
#include "shell/ui/tiles.h"
#include "store/actions.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavelo {

using ui::qs;

namespace {

// Used both as the size given to the list widget and as the limit of the query, so the two stay
// equal.
constexpr std::size_t kEvents = 5;
constexpr std::size_t kUpNext = 6;

} // namespace

RoutineHomePage::RoutineHomePage(PageContext& context, QWidget* parent)
    : Page("📋 Routine", "Reminders, calendar, habits, goals, notes, focus, events & travel.",
           parent),
      store_(context.store) {
  QVBoxLayout* c = body();
  strip_ = new AttentionStrip(store_, this);
  c->addWidget(strip_);

  due_ = new ui::StatTile("🔔", "Due today", {}, {}, "reminders", this);
  habits_ = new ui::StatTile("🎯", "Habits today", {}, "Streak day", "habits", this);
  goals_ = new ui::StatTile("🚀", "Active goals", {}, "In progress", "goals", this);
  c->addLayout(ui::tileRow({due_, habits_, goals_}, store_));

  events_ = new ui::ShortList("🎊 Upcoming events", static_cast<int>(kEvents),
                              "No upcoming events. ", this);
  connect(events_->setAction("Add one →"), &QPushButton::clicked, this,
          [this] { setPage(store_, "events"); });
  events_->opensPagesIn(store_);
  c->addWidget(events_);
  upNext_ = new ui::ShortList("🔔 Up next", static_cast<int>(kUpNext), "🎉 Nothing pending.", this);
  upNext_->opensPagesIn(store_);
  c->addWidget(upNext_);
  c->addStretch(1);

  observation_ = Observation(store_.observe([this](const AppState& next, const AppState& previous) {
    if (!next.reminders.sameAs(previous.reminders) || !next.habits.sameAs(previous.habits) ||
        !next.goals.sameAs(previous.goals) || !next.events.sameAs(previous.events))
      refresh();
  }));
  refresh();
}

void RoutineHomePage::refresh() {
  // One copy of the state and one day key serve the whole refresh, so tiles and rows describe the
  // same moment.
  const AppState state = store_.state();
  const std::string today = dates::utcDateKey(store_.clock().now());

  const ReminderCounts counts = reminderCounts(state.reminders, today);
  due_->setValue(QString::number(counts.dueToday));
  // With 3 overdue the tile reads "3 overdue"; with 0 it reads "On track".
  due_->setSub(counts.overdue ? QString::number(counts.overdue) + " overdue"
                              : QStringLiteral("On track"));
  const HabitProgress habits = habitProgress(habitsInScope(state, "all"), today);
  // Done out of shown: 2 of 5 habits gives "2/5".
  habits_->setValue(QString::number(habits.done) + "/" + QString::number(habits.shown));
  goals_->setValue(QString::number(activeGoalCount(state.goals)));

  std::vector<ui::ShortList::Row> events;
  for (const Event* e : upcomingEvents(state.events, today, kEvents)) {
    ui::ShortList::Row r;
    r.icon = "🎊";
    r.text = qs(e->title) + " · " + qs(e->personName);
    r.rightText = qs(e->eventDate);
    r.pageId = "events";
    events.push_back(std::move(r));
  }
  // Has to run before the rows are moved away on the next line, because events can't be relied on
  // for its contents afterwards. The button appears only when there is no event to list.
  events_->action()->setVisible(events.empty());
  events_->setRows(std::move(events));

  std::vector<ui::ShortList::Row> open;
  for (const Reminder* reminder : upNext(state.reminders, kUpNext)) {
    ui::ShortList::Row r;
    r.icon = "🔔";
    r.text = qs(reminder->title);
    r.rightText = qs(reminder->date);
    // The time is optional and may also be present but empty; in both cases the date stands alone.
    // A time of "09:30" is added after a space.
    if (reminder->time && !reminder->time->empty())
      r.rightText += " " + qs(*reminder->time);
    r.alert = overdueOn(*reminder, today);
    r.pageId = "reminders";
    open.push_back(std::move(r));
  }
  upNext_->setRows(std::move(open));
}

} // namespace tavelo
