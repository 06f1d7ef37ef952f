/*
 * Shows habits, chores and recurring reminders together as rows of one card list and carries out
 * the buttons on those rows. Data flows one way: refresh() reads the store, describe() turns each
 * item into a row, and act() turns a row's button back into a store action or a dialog. Handlers
 * for habits and chores don't touch the rows themselves; the store observer calls refresh() once
 * the change arrives. The filter and the last shown day are kept on the page, and both help decide
 * what the list holds.
 */
#include "RepeatsPage.h"

#include "core/clock.h"
#include "core/dates.h"
#include "habits.h"
#include "host/platform.h"
#include "shell/sound_cues.h"
#include "shell/ui/card_list.h"
#include "store/actions.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace tavelo {

using ui::qs;

namespace {

constexpr std::string_view kChoreEmoji[] = {"🧹",    "🧺", "🍽️", "🪴",
                                            "🗑️", "🛁",    "🧽",    "🐕"};

// The action ids set here are the strings act() compares against, so a renamed id must change in
// both places or its button does nothing. A kind other than "habit" or "chore" gets only the
// "open" action.
ui::CardRow describe(const RepeatItem& item) {
  ui::CardRow row;
  row.id = item.key;
  row.icon = qs(item.emoji);
  row.title = qs(item.name);
  const KindBadge badge = kindBadge(item.kind);
  row.badges.emplace_back(badge.text, QColor(badge.colour));
  row.sub = qs(item.meta);
  if (item.kind == "habit") {
    row.actions.push_back(ui::CardAction::button("tick", "✓ Today", ui::ActionLook::Primary,
                                                 "Tick " + qs(item.name) + " today"));
  } else if (item.kind == "chore") {
    row.actions.push_back(ui::CardAction::button("done", "✓ Done", ui::ActionLook::Primary,
                                                 "Mark " + qs(item.name) + " done"));
    row.actions.push_back(
        ui::CardAction::button("edit", "Edit", ui::ActionLook::Outline, "Edit " + qs(item.name)));
    row.actions.push_back(
        ui::CardAction::button("delete", "✕", ui::ActionLook::Danger, "Delete " + qs(item.name)));
  } else {
    row.actions.push_back(ui::CardAction::button("open", "Open", ui::ActionLook::Outline,
                                                 "Open " + qs(item.name) + " in Reminders"));
  }
  // Space follows the order of the pushes above: for a chore it means "done" because that button
  // is added first. Putting "edit" or "delete" in front would hand the key to it.
  if (!row.actions.empty())
    row.actions.front().space = true;
  return row;
}

} // namespace

RepeatsPage::RepeatsPage(PageContext& context, QWidget* parent)
    : Page("🔁 Repeats", {}, parent), store_(context.store), platform_(context.platform) {
  connect(addHeaderButton("+ Add Chore"), &QPushButton::clicked, this,
          [this] { openChoreDialog(); });
  QVBoxLayout* c = body();
  // The chosen key goes unchanged through filter_ into repeatItems(), so these keys must be ones
  // it understands.
  auto* pills = new ui::Segmented({{"all", "All"},
                                   {"habits", "🎯 Streaks"},
                                   {"chores", "🧹 Chores"},
                                   {"sched", "🔔 Scheduled"}},
                                  ui::Segmented::Look::Chips, this);
  pills->setAccessibleName("Show");
  connect(pills, &ui::Segmented::selected, this, [this](const QString& key) {
    filter_ = key;
    refresh();
  });
  c->addWidget(pills);

  list_ = new ui::ListCard(
      64, "Repeats", "Space does the row's first action, Delete removes a chore",
      [] {
        return ui::emptyCard(
            "🔁", "No repeats yet",
            "Streak-track a habit, neglect-score a chore, or schedule a reminder.");
      },
      this);
  connect(list_->list(), &ui::CardList::actionTriggered, this,
          [this](const std::string& key, const QString& action) { act(key, action); });
  c->addWidget(list_);
  c->addStretch(1);

  // Changes elsewhere in the store are ignored unless the UTC day has moved on since the last
  // refresh. The day is compared only when the store reports a change.
  observation_ = Observation(store_.observe([this](const AppState& n, const AppState& p) {
    if (!n.habits.sameAs(p.habits) || !n.chores.sameAs(p.chores) ||
        !n.reminders.sameAs(p.reminders) || dates::utcDateKey(store_.clock().now()) != shownDay_)
      refresh();
  }));
  refresh();
}

void RepeatsPage::refresh() {
  const AppState state = store_.state();
  // One reading of the clock serves both the day key and the items, so they agree even when
  // midnight passes during the call.
  const dates::Millis now = store_.clock().now();
  shownDay_ = dates::utcDateKey(now);
  // These counts come from the whole state, so choosing a filter leaves them as they are.
  header()->setSub(QStringLiteral("%1 habits · %2 chores · %3 recurring reminders")
                       .arg(state.habits.size())
                       .arg(state.chores.size())
                       .arg(scheduledReminderCount(state)));
  // Chore urgency moves with the clock, so the day is part of what the rows are made of.
  list_->update(ui::ListIdentity()
                    .addSource(state.habits.identity())
                    .addSource(state.chores.identity())
                    .addSource(state.reminders.identity())
                    .add(filter_)
                    .add(shownDay_),
                [&] {
                  // Both callbacks share ownership of the items, which therefore live as long as
                  // the source does, beyond the end of this builder.
                  auto items = std::make_shared<const std::vector<RepeatItem>>(
                      repeatItems(state, now, filter_.toStdString()));
                  ui::CardSource source;
                  source.count = static_cast<int>(items->size());
                  source.id = [items](int row) {
                    return (*items)[static_cast<std::size_t>(row)].key;
                  };
                  source.describe = [items](int row) {
                    return describe((*items)[static_cast<std::size_t>(row)]);
                  };
                  return source;
                });
}

// A key is a two-character prefix and the record's id: "c:42" gives id "42". Prefix and action
// must both match, so "done" on an "h:" key does nothing. The length check keeps substr(2) from
// throwing on a shorter key.
void RepeatsPage::act(const std::string& key, const QString& action) {
  if (key.size() < 2)
    return;
  const std::string id = key.substr(2);
  if (action == "tick" && key.starts_with("h:")) {
    toggleHabitToday(store_, id);
    playEffect(store_, platform_, EffectCue::Tick);
  } else if (action == "done" && key.starts_with("c:")) {
    markChoreDone(store_, id);
    playEffect(store_, platform_, EffectCue::Tick);
  } else if (action == "edit" && key.starts_with("c:")) {
    openChoreDialog(id);
  } else if (action == "delete" && key.starts_with("c:")) {
    // A chore that is no longer in the store brings up no question and deletes nothing.
    const Chore* chore = store_.state().chores.findById(id);
    if (chore && platform_.askYesNo("Delete " + chore->name + "?"))
      deleteChore(store_, id);
  } else if (action == "open" && key.starts_with("r:")) {
    setPage(store_, "reminders");
  }
}

void RepeatsPage::openChoreDialog(const std::string& editId) {
  if (dialog_)
    dialog_->close();
  const Chore* editing = editId.empty() ? nullptr : store_.state().chores.findById(editId);
  // An id that matches no chore is dropped, so the dialog becomes a plain "Add Chore" with a blank
  // form and saves with an empty id.
  const std::string id = editing ? editId : std::string();
  dialog_ =
      new ChoreDialog(this, editing ? "Edit Chore" : "Add Chore", editing ? "Save" : "Add Chore",
                      editing ? formOf(*editing) : ChoreForm{});
  ChoreDialog* d = dialog_;
  d->addField("Name *", d->text(&ChoreForm::name, "e.g. Water the plants"));
  QStringList emoji;
  for (std::string_view e : kChoreEmoji)
    emoji << qs(e);
  d->addField("Emoji", d->emoji(&ChoreForm::emoji, emoji));
  d->addField("Every N days *", d->number(&ChoreForm::everyNDays, "e.g. 7", ui::NumberRule{4, 0}));
  d->canSave([](const ChoreForm& f) { return canSave(f); });
  // The handler keeps its own copy of the id, since editId may refer to a local of act() that is
  // gone by the time the user saves.
  d->onSave([this, id](const ChoreForm& f) {
    saveChoreForm(store_, id, f);
    return true;
  });
  d->open();
}

} // namespace tavelo
