/*
 * Derives totals, an allocation breakdown and a list of holdings from the store, and redraws all
 * three in rebuild() when the investments, their value logs or the profile change. Row actions
 * arrive as a record id and a key and lead to a dialog or a delete. Forms save through store
 * functions, and the observer brings the result back to the screen. The edit form and the value
 * form share dialog_, so opening one closes the other.
 */
#include "InvestmentsPanel.h"

#include "core/money.h"
#include "finance.h"
#include "host/platform.h"
#include "shell/theme.h"
#include "transactions.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <cmath>

namespace tavelo {

using ui::qs;

namespace {

constexpr int kRowHeight = 68;
constexpr std::size_t kRecentValues = 3;

// "12 Dec ₹1,05,000": a day of the date key without its year.
QString valueOnDay(const InvestmentValueLog& l, const std::string& currency) {
  // The year is cut off at the last space: "12 Dec 2024" has it at index 6 and becomes "12 Dec".
  // Text without a space, or of five characters or fewer, is kept whole.
  std::string day = dates::displayDate(l.loggedDate);
  if (const auto space = day.rfind(' '); space != std::string::npos && day.size() > 5)
    day.resize(space);
  return qs(day + " " + money::amount(currency, l.value));
}

ui::CardRow investmentRow(const Investment& i, const Collection<InvestmentValueLog>& logs,
                          const std::string& currency) {
  ui::CardRow row;
  row.id = i.id;
  row.icon = "📈";
  row.title = qs(i.name);
  // Every status but "active" counts as closed here: the row fades and the status badge below
  // turns red.
  row.faded = i.status != "active";
  row.badges.emplace_back(qs(investmentTypeLabel(i.type)), ui::Tone::Primary);
  if (i.isSip)
    row.badges.emplace_back("SIP", ui::Tone::Amber);
  row.badges.emplace_back(qs(i.status), i.status == "active" ? ui::Tone::Green : ui::Tone::Red);
  row.sub = qs(i.platform + " · Invested: " + money::amount(currency, i.investedAmount) +
               " · Current: " + money::amount(currency, i.currentValue));
  // logs holds the values of all investments; recentValues() picks those of this id, at most
  // kRecentValues of them. With none, the subtitle simply ends after the current value.
  const auto recent = recentValues(logs, i.id, kRecentValues);
  if (!recent.empty()) {
    QStringList values;
    for (const InvestmentValueLog* l : recent)
      values << valueOnDay(*l, currency);
    row.sub += " · Values: " + values.join(", ");
  }
  // 100000 invested and 105000 now give a gain of 5000 in green. A gain of exactly zero is green
  // too, as in the total card.
  const double gain = i.currentValue - i.investedAmount;
  row.value = qs(signedAmount(gain, currency));
  row.valueTone = gain >= 0 ? ui::Tone::Green : ui::Tone::Red;
  // These keys are matched by the actionTriggered handler in the constructor; a key changed in one
  // place only makes its button do nothing.
  row.actions = {
      ui::CardAction::button("value", "Update value", ui::ActionLook::Outline),
      ui::CardAction::button("edit", "Edit", ui::ActionLook::Outline),
      ui::CardAction::button("delete", "✕", ui::ActionLook::Danger, "Delete investment"),
  };
  return row;
}

// The label outlives each rebuild, so the opposite class has to go first. Otherwise a total that
// turns from gain to loss would carry both colours.
void setTone(QLabel* label, bool good) {
  removeStyleClass(label, good ? "text-red" : "text-green");
  addStyleClass(label, good ? "text-green" : "text-red");
}

} // namespace

InvestmentsPanel::InvestmentsPanel(AppStore& store, Platform& platform, QWidget* parent)
    : QWidget(parent), store_(store), platform_(platform) {
  auto* box = ui::column(14);
  box->setContentsMargins(0, 0, 0, 0);
  setLayout(box);

  auto* stats = ui::row(14);
  // The cards start without values; the rebuild() at the end of the constructor fills them.
  invested_ = new ui::StatCard("💰", "Total Invested", {}, {}, this);
  current_ = new ui::StatCard("📊", "Current Value", {}, {}, this);
  gain_ = new ui::StatCard("📈", "Gain / Loss", {}, {}, this);
  for (ui::StatCard* card : {invested_, current_, gain_})
    stats->addWidget(card, 1);
  box->addLayout(stats);

  allocation_ = ui::frame("card", this);
  allocation_->setAccessibleName("Allocation");
  auto* allocationBox = ui::column(10);
  allocation_->setLayout(allocationBox);
  allocationBox->addWidget(ui::sectionTitle("Allocation", allocation_));
  allocationRows_ = ui::column(10);
  allocationBox->addLayout(allocationRows_);
  box->addWidget(allocation_);

  list_ = new ui::ListCard(
      kRowHeight, "Investments", "Press Delete to remove the selected investment",
      [] { return ui::emptyCard("📈", "No investments added", {}); }, this);
  box->addWidget(list_);
  connect(list_->list(), &ui::CardList::actionTriggered, this,
          [this](const std::string& id, const QString& key) {
            // A delete that is answered with no matches no branch and changes nothing.
            if (key == "value")
              openValueDialog(id);
            else if (key == "edit")
              openDialog(id);
            else if (key == "delete" && platform_.askYesNo("Delete investment?"))
              deleteInvestment(store_, id);
          });
  // Activating a row does the same as its Edit button.
  connect(list_->list(), &ui::CardList::rowActivated, this,
          [this](const std::string& id) { openDialog(id); });

  // The value logs are watched as well, because each row prints its recent values.
  observation_ = Observation(store_.observe([this](const AppState& next, const AppState& previous) {
    if (!next.investments.sameAs(previous.investments) ||
        !next.investmentValueLogs.sameAs(previous.investmentValueLogs) ||
        !next.profile.sameAs(previous.profile))
      rebuild(next);
  }));
  rebuild(store_.state());
}

void InvestmentsPanel::rebuild(const AppState& state) {
  const std::string currency = currencyOf(state);
  const InvestmentTotals totals = investmentTotals(state.investments);
  invested_->setValue(qs(money::amount(currency, totals.invested)));
  current_->setValue(qs(money::amount(currency, totals.current)));
  gain_->setValue(qs(gainText(totals, currency)));
  setTone(gain_->valueLabel(), totals.gain() >= 0);

  rebuildAllocation(state, currency);

  std::vector<const Investment*> all;
  for (const Investment& i : state.investments)
    all.push_back(&i);
  // A copy for the row function to capture. state is only a reference that belongs to the caller,
  // so the function must not rely on it after this call.
  const Collection<InvestmentValueLog> logs = state.investmentValueLogs;
  // Both collections belong to the identity: a new value log alters a row's text even where the
  // investment itself is the same.
  list_->update(ui::ListIdentity()
                    .addSource(state.investments.identity())
                    .addSource(logs.identity())
                    .add(currency),
                [&] {
                  return ui::recordCards(state.investments, all,
                                         [logs, currency](const Investment& i) {
                                           return investmentRow(i, logs, currency);
                                         });
                });
}

void InvestmentsPanel::rebuildAllocation(const AppState& state, const std::string& currency) {
  // Without investments the whole card is hidden, heading included, and the loops below leave it
  // with no rows.
  allocation_->setVisible(!state.investments.empty());
  // Taking an item out of a layout deletes neither the item nor its widget, so both are deleted
  // here. The label and the bar are children of the row widget and go with it.
  while (QLayoutItem* item = allocationRows_->takeAt(0)) {
    delete item->widget();
    delete item;
  }
  QStringList spoken;
  for (const AllocationRow& r : allocation(state.investments)) {
    auto* line = new QWidget(allocation_);
    auto* lineBox = ui::column(4);
    lineBox->setContentsMargins(0, 0, 0, 0);
    line->setLayout(lineBox);
    // One text serves as the visible label, the bar's accessible name and a part of the card's
    // description, so a screen reader gets the same figures as the eye.
    const QString text = qs(investmentTypeLabel(r.type) + " " + money::amount(currency, r.value) +
                            " (" + std::to_string(r.percent) + "%)");
    lineBox->addWidget(ui::label(text, "text-sm", line));
    auto* bar = new ui::ProgressBar(line);
    // Dividing by 100.0 keeps the fraction even for a whole-number percent: 45 gives 0.45, not 0.
    bar->setValue(r.percent / 100.0);
    bar->setAccessibleName(text);
    lineBox->addWidget(bar);
    allocationRows_->addWidget(line);
    spoken << text;
  }
  allocation_->setAccessibleDescription(spoken.join(", "));
}

// An empty id opens a blank form. So does an id that is no longer in the store: editing is then
// null, and the title, the form and the id passed on all follow it.
void InvestmentsPanel::openDialog(const std::string& editId) {
  if (dialog_)
    dialog_->close();
  // This copy has to live as long as editing, which points into it. The form is filled from
  // formOf() before the function returns.
  const AppState state = store_.state();
  const Investment* editing = editId.empty() ? nullptr : state.investments.findById(editId);
  // Cleared together with editing, so that a form titled "Add Investment" is not saved under the
  // id of a record that is gone.
  const std::string id = editing ? editId : std::string();
  const QString cur = qs(currencyOf(state));
  auto* d =
      new ui::FormDialogOf<InvestmentForm>(this, editing ? "Edit Investment" : "Add Investment",
                                           "Save", editing ? formOf(*editing) : InvestmentForm{});
  std::vector<ui::Choice> types;
  for (std::string_view t : kInvestmentTypes)
    types.push_back({qs(t), qs(investmentTypeLabel(t))});
  d->addFields("Name *", d->text(&InvestmentForm::name), "Type",
               d->combo(&InvestmentForm::type, types));
  d->addFields("Invested (" + cur + ")", d->number(&InvestmentForm::investedAmount),
               "Current Value (" + cur + ")", d->number(&InvestmentForm::currentValue));
  d->addFields("Platform", d->text(&InvestmentForm::platform), "Start Date",
               d->date(&InvestmentForm::startDate));
  d->addField("SIP Investment", d->check(&InvestmentForm::isSip, "SIP Investment"));
  auto* sip =
      new ui::FormRow("SIP Amount (" + cur + ")", d->number(&InvestmentForm::sipAmount), "SIP Day",
                      d->number(&InvestmentForm::sipDay, {}, ui::NumberRule{2, 0}));
  d->addWidget(sip);
  // Sets the first state of the SIP row from the form as loaded; the connection below follows
  // later edits. It only shows or hides the row and does not clear the amount or the day.
  sip->setVisible(d->form().isSip);
  connect(d, &ui::FormDialog::edited, sip, [d, sip] { sip->setVisible(d->form().isSip); });
  // "active" is the value investmentRow() compares with, so the keys here must match it, unlike
  // the labels, which are free to change.
  d->addFields("Status",
               d->combo(&InvestmentForm::status, {{"active", "Active"}, {"redeemed", "Redeemed"}}),
               "Notes", d->text(&InvestmentForm::notes));
  d->canSave([](const InvestmentForm& f) { return !f.name.empty(); });
  // id is a local string captured by value. The save runs after this function has returned, when
  // the editId reference may no longer be valid.
  d->onSave([this, id](const InvestmentForm& f) { return saveInvestmentForm(store_, id, f); });
  dialog_ = d;
  d->open();
}

void InvestmentsPanel::openValueDialog(const std::string& id) {
  if (dialog_)
    dialog_->close();
  // An open dialog has been closed by now, so an id that is not found leaves the panel with no
  // dialog at all.
  const AppState state = store_.state();
  const Investment* investment = state.investments.findById(id);
  if (!investment)
    return;
  // The field starts with the current value, so saving it untouched passes that same figure on as
  // today's value.
  ValueForm values{formNumber(investment->currentValue), {}};
  auto* d = new ui::FormDialogOf<ValueForm>(this, "Update value: " + qs(investment->name), "Save",
                                            values);
  d->addField("Today's value (" + qs(currencyOf(state)) + ") *", d->number(&ValueForm::value));
  d->addField("Note", d->text(&ValueForm::note, "Optional"));
  d->addWidget(
      ui::label("One value a day: saving again today replaces today's value.", "text-xs text-3"));
  d->canSave([](const ValueForm& f) { return !f.value.empty(); });
  // Takes the id and not the investment pointer, which points into the local state and is dead
  // once this function returns.
  d->onSave([this, id](const ValueForm& f) { return saveValueForm(store_, id, f); });
  dialog_ = d;
  d->open();
}

} // namespace tavelo
