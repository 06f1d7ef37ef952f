/*
 * Lists events as cards filtered by mode and type, with three totals above them in the "moi" mode.
 * The selectors set mode_ or type_ and call refresh(), which reads the store and fills the totals,
 * the empty text and the list. Deleting and saving write to the store, and the list follows
 * through the observer. refresh() uses nearly all the widgets, so the constructor calls it last.
 */
#include "EventsPage.h"

#include "core/clock.h"
#include "core/dates.h"
#include "core/money.h"
#include "host/platform.h"
#include "money/transactions.h"
#include "shell/ui/card_list.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavelo {

using ui::qs;

namespace {

// The action keys "edit" and "delete" are compared in the constructor's actionTriggered handler,
// so a key must change in both places. An amount of zero or less gets no badge.
ui::CardRow describe(const Event& e, const std::string& currency) {
  ui::CardRow row;
  row.id = e.id;
  row.icon = "🎊";
  row.iconTone = ui::Tone::Purple;
  row.title = qs(e.title);
  row.badges.emplace_back(qs(e.eventType), ui::Tone::Primary);
  if (e.myContribution > 0)
    row.badges.emplace_back(qs("Given: " + money::amount(currency, e.myContribution)),
                            ui::Tone::Red);
  if (e.theirContribution > 0)
    row.badges.emplace_back(qs("Received: " + money::amount(currency, e.theirContribution)),
                            ui::Tone::Green);
  if (e.totalSpent > 0)
    row.badges.emplace_back(qs("Spent: " + money::amount(currency, e.totalSpent)), ui::Tone::Muted);
  std::string who = e.personName;
  // An empty relation leaves the name alone, without an empty pair of brackets.
  if (!e.relation.empty())
    who += " (" + e.relation + ")";
  row.subLead = qs(who + " · " + e.eventDate);
  if (!e.notes.empty())
    row.sub = qs("  " + e.notes);
  row.actions.push_back(
      ui::CardAction::button("edit", "Edit", ui::ActionLook::Outline, "Edit " + qs(e.title)));
  row.actions.push_back(
      ui::CardAction::button("delete", "✕", ui::ActionLook::Danger, "Delete " + qs(e.title)));
  return row;
}

} // namespace

EventsPage::EventsPage(PageContext& context, QWidget* parent)
    : Page("Events", {}, parent), store_(context.store), platform_(context.platform) {
  connect(addHeaderButton("+ Add Event"), &QPushButton::clicked, this, [this] { openDialog(); });
  QVBoxLayout* c = body();

  modes_ = new ui::Segmented({{"all", "All Events"}, {"moi", "Moi Registry"}},
                             ui::Segmented::Look::Tabs, this);
  // A new mode starts again from type "all", because the type chips are hidden in "moi" and a type
  // left over would have nothing on screen to show it. types_ is created further down, but the
  // handler reads it only when it runs.
  connect(modes_, &ui::Segmented::selected, this, [this](const QString& key) {
    mode_ = key;
    type_ = "all";
    types_->setCurrent("all");
    refresh();
  });
  c->addWidget(modes_, 0, Qt::AlignLeft);

  std::vector<ui::Segmented::Item> types{{"all", "All"}};
  for (std::string_view t : kEventTypes)
    types.push_back({qs(t), qs(t)});
  types_ = new ui::Segmented(std::move(types), ui::Segmented::Look::Chips, this);
  types_->setAccessibleName("Type");
  connect(types_, &ui::Segmented::selected, this, [this](const QString& key) {
    type_ = key;
    refresh();
  });
  c->addWidget(types_);

  totals_ = new QWidget(this);
  auto* t = ui::row(12);
  totals_->setLayout(t);
  given_ = new ui::StatCard("💸", "Total Given", {}, {}, totals_);
  received_ = new ui::StatCard("💰", "Total Received", {}, {}, totals_);
  balance_ = new ui::StatCard("⚖️", "Balance", {}, {}, totals_);
  for (ui::StatCard* s : {given_, received_, balance_})
    t->addWidget(s, 1);
  c->addWidget(totals_);

  auto* empty = ui::emptyCard("🎊", "No events", {}, "Add Event", [this] { openDialog(); });
  // The title label is found by its text, which must equal the title passed to emptyCard above.
  // With no match emptyTitle_ stays null and refresh() leaves the title alone.
  emptyTitle_ = nullptr;
  for (QLabel* l : empty->findChildren<QLabel*>())
    if (l->text() == "No events")
      emptyTitle_ = l;
  list_ = new ui::ListCard(64, "Events", "Enter edits, Delete removes", empty, this);
  connect(list_->list(), &ui::CardList::actionTriggered, this,
          [this](const std::string& id, const QString& key) {
            if (key == "delete")
              askDelete(id);
            else if (key == "edit")
              openDialog(id);
          });
  connect(list_->list(), &ui::CardList::rowActivated, this,
          [this](const std::string& id) { openDialog(id); });
  c->addWidget(list_);
  c->addStretch(1);

  // The profile is watched as well as the events; refresh() reads the currency again each time.
  observation_ = Observation(store_.observe([this](const AppState& next, const AppState& prev) {
    if (!next.events.sameAs(prev.events) || !next.profile.sameAs(prev.profile))
      refresh();
  }));
  refresh();
}

void EventsPage::refresh() {
  const AppState state = store_.state();
  const std::string currency = currencyOf(state);
  const bool moi = mode_ == "moi";
  types_->setVisible(!moi);
  totals_->setVisible(moi);
  if (moi) {
    const MoiTotals totals = moiTotals(state);
    given_->setValue(qs(money::amount(currency, totals.given)));
    received_->setValue(qs(money::amount(currency, totals.received)));
    balance_->setValue(qs(balanceText(currency, totals.balance())));
    given_->valueLabel()->setProperty("styleClass", "stat-value text-red");
    received_->valueLabel()->setProperty("styleClass", "stat-value text-green");
    // A balance of exactly zero is shown in green.
    balance_->valueLabel()->setProperty(
        "styleClass", totals.balance() >= 0 ? "stat-value text-green" : "stat-value text-red");
    // Qt does not apply style sheet rules again when a property changes, so each label is polished
    // to take up its new styleClass.
    for (ui::StatCard* s : {given_, received_, balance_})
      s->valueLabel()->style()->polish(s->valueLabel());
  }
  if (emptyTitle_)
    emptyTitle_->setText(type_ != "all" && !moi ? "No events of type \"" + type_ + "\""
                                                : QString("No events"));
  // The rows point into the local state, which must therefore outlive the building of the cards.
  std::vector<const Event*> rows = shownEvents(state, mode_.toStdString(), type_.toStdString());
  // The identity names what the cards depend on: the events, mode, type and currency. A new input
  // to describe() or to the choice of rows belongs here too.
  list_->update(
      ui::ListIdentity().addSource(state.events.identity()).add(mode_).add(type_).add(currency),
      [&] {
        // rows is moved from and the locals are captured by reference, so this function can do its
        // work only once, and only before refresh() returns. The inner one holds its own copy of
        // the currency.
        return ui::recordCards(state.events, std::move(rows),
                               [currency](const Event& e) { return describe(e, currency); });
      });
}

void EventsPage::askDelete(const std::string& id) {
  if (platform_.askYesNo("Delete event?"))
    deleteEvent(store_, id);
}

void EventsPage::openDialog(const std::string& editId) {
  // An open dialog is closed before dialog_ is pointed at the next one.
  if (dialog_)
    dialog_->close();
  const Event* editing = editId.empty() ? nullptr : store_.state().events.findById(editId);
  // An id the store does not know is dropped, so the dialog opens as "Add Event" and saves with an
  // empty id, just as for a new event.
  const std::string id = editing ? editId : std::string();
  const std::string currency = currencyOf(store_.state());
  dialog_ = new EventDialog(this, editing ? "Edit Event" : "Add Event", "Save",
                            editing ? formOf(*editing)
                                    : newEventForm(dates::utcDateKey(store_.clock().now())));
  EventDialog* d = dialog_;
  d->addFields(
      "Title *", d->text(&EventForm::title, "e.g. Priya's wedding"), "Type",
      d->combo(&EventForm::eventType, ui::choicesOf({kEventTypes.begin(), kEventTypes.end()})));
  d->addFields("Person Name", d->text(&EventForm::personName), "Relation",
               d->combo(&EventForm::relation,
                        ui::choicesOf({kEventRelations.begin(), kEventRelations.end()})));
  d->addFields("Event Date", d->date(&EventForm::eventDate), qs("Total Spent (" + currency + ")"),
               d->number(&EventForm::totalSpent));
  d->addFields(qs("My Contribution (" + currency + ")"), d->number(&EventForm::myContribution),
               qs("Their Contribution (" + currency + ")"),
               d->number(&EventForm::theirContribution));
  d->addField("Notes", d->text(&EventForm::notes));
  d->canSave([](const EventForm& f) { return canSave(f); });
  // id is copied into the handler, since editId refers to the caller's string, which may be gone
  // by the time of a save.
  d->onSave([this, id](const EventForm& f) {
    saveEventForm(store_, id, f);
    return true;
  });
  d->open();
}

} // namespace tavelo
