/*
 * Shows the store's income records and sends changes back to it: deletes and both forms call store
 * functions, and the observer then redraws through rebuild(), so no handler edits a list itself.
 * month_ holds the last whole month accepted and filters the logs and their total; after
 * construction it changes only in setMonth(). subTab_ decides which list is visible and which form
 * openAddDialog() opens. The two forms share dialog_, so opening one closes the other.
 */
#include "IncomePanel.h"

#include "core/clock.h"
#include "core/money.h"
#include "finance.h"
#include "host/platform.h"
#include "transactions.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace tavelo {

using ui::qs;

namespace {

constexpr int kRowHeight = 64;

// An inactive source stays in the list, faded and with a red badge, so it can still be seen and
// deleted.
ui::CardRow sourceRow(const IncomeSource& s, const std::string& currency) {
  ui::CardRow row;
  row.id = s.id;
  row.icon = "💼";
  row.title = qs(s.name);
  row.faded = !s.isActive;
  row.badges.emplace_back(qs(s.type), ui::Tone::Primary);
  if (!s.isActive)
    row.badges.emplace_back("Inactive", ui::Tone::Red);
  row.sub = qs(sourceLine(s, currency));
  // The key "delete" is what the handlers in the constructor compare with, and row.id is what they
  // pass to the store, so both must stay in step with them.
  row.actions = {ui::CardAction::button("delete", "✕", ui::ActionLook::Danger, "Delete source")};
  return row;
}

ui::CardRow logRow(const IncomeLog& l, const std::string& currency) {
  ui::CardRow row;
  row.id = l.id;
  row.icon = "💰";
  row.iconTone = ui::Tone::Green;
  row.title = qs(logTitle(l));
  row.sub = qs(l.date + " · " + l.type);
  row.value = qs(money::amount(currency, l.amount));
  row.valueTone = ui::Tone::Green;
  row.actions = {ui::CardAction::button("delete", "✕", ui::ActionLook::Danger, "Delete log")};
  return row;
}

} // namespace

// month_ starts at the current month of the store's clock, and is set in the initialiser list
// because monthField_ takes its first text from it.
IncomePanel::IncomePanel(AppStore& store, Platform& platform, QWidget* parent)
    : QWidget(parent), store_(store), platform_(platform),
      month_(qs(dates::monthKey(store.clock().now()))) {
  auto* box = ui::column(14);
  box->setContentsMargins(0, 0, 0, 0);
  setLayout(box);

  tabs_ = new ui::Segmented({{"sources", "Sources"}, {"logs", "Logs"}}, ui::Segmented::Look::Chips,
                            this);
  tabs_->setAccessibleName("Income");
  connect(tabs_, &ui::Segmented::selected, this, [this](const QString& key) { showSubTab(key); });
  box->addWidget(tabs_, 0, Qt::AlignLeft);

  sources_ = new ui::ListCard(
      kRowHeight, "Income sources", "Press Delete to remove the selected source",
      [] { return ui::emptyCard("💼", "No income sources", {}); }, this);
  box->addWidget(sources_);
  connect(sources_->list(), &ui::CardList::actionTriggered, this,
          [this](const std::string& id, const QString& key) {
            // The key is tested first, so the question is asked for a delete and for no other
            // action. Answering no leaves the source as it is.
            if (key == "delete" && platform_.askYesNo("Delete source?"))
              deleteIncomeSource(store_, id);
          });

  logsTab_ = new QWidget(this);
  auto* logsBox = ui::column(14);
  logsBox->setContentsMargins(0, 0, 0, 0);
  logsTab_->setLayout(logsBox);
  auto* monthRow = ui::row(8);
  QLabel* monthLabel = ui::label("Month:", "text-sm text-2", logsTab_);
  auto* earlier = ui::button("‹", "btn btn-outline btn-sm", logsTab_);
  earlier->setToolTip("Previous month");
  earlier->setAccessibleName("Previous month");
  monthField_ = new QLineEdit(month_, logsTab_);
  monthField_->setAccessibleName("Month");
  monthField_->setPlaceholderText("YYYY-MM");
  // The pattern must accept part-typed text such as "2024-1", and even an empty field. QLineEdit
  // emits editingFinished only when the validator finds the text acceptable, so a stricter pattern
  // would keep the handler below from restoring the month. Whether a month is whole is left to
  // isMonthKey().
  monthField_->setValidator(
      new QRegularExpressionValidator(QRegularExpression(R"(\d{0,4}(-\d{0,2})?)"), monthField_));
  monthField_->setMaximumWidth(110);
  monthLabel->setBuddy(monthField_);
  auto* later = ui::button("›", "btn btn-outline btn-sm", logsTab_);
  later->setToolTip("Next month");
  later->setAccessibleName("Next month");
  monthSummary_ = ui::label({}, "text-sm text-2", logsTab_);
  monthRow->addWidget(monthLabel);
  monthRow->addWidget(earlier);
  monthRow->addWidget(monthField_);
  monthRow->addWidget(later);
  monthRow->addSpacing(8);
  monthRow->addWidget(monthSummary_);
  monthRow->addStretch(1);
  logsBox->addLayout(monthRow);
  // textEdited fires for the user's typing but not for setText(), so the text that setMonth()
  // writes does not come back here. Typing "2024-05" changes the list at the last digit, without
  // Enter.
  connect(monthField_, &QLineEdit::textEdited, this, [this](const QString& typed) {
    // Only a whole month is taken; a part-typed one leaves the list as it was.
    if (isMonthKey(typed.toStdString()))
      setMonth(typed);
  });
  // Leaving a part-typed month shows the month listed again.
  connect(monthField_, &QLineEdit::editingFinished, this, [this] {
    if (monthField_->text() != month_)
      monthField_->setText(month_);
  });
  // Steps from month_, not from the text in the field: with "2024-05" listed and "2024-" typed,
  // this button goes to "2024-04".
  connect(earlier, &QPushButton::clicked, this,
          [this] { setMonth(qs(shiftMonth(month_.toStdString(), -1))); });
  connect(later, &QPushButton::clicked, this,
          [this] { setMonth(qs(shiftMonth(month_.toStdString(), 1))); });

  logs_ = new ui::ListCard(
      kRowHeight, "Income logs", "Press Delete to remove the selected log",
      [this] { return ui::emptyCard("📋", "No logs for this month", {}); }, logsTab_);
  logsBox->addWidget(logs_);
  box->addWidget(logsTab_);
  connect(logs_->list(), &ui::CardList::actionTriggered, this,
          [this](const std::string& id, const QString& key) {
            // Unlike a source, a log is deleted without a question.
            if (key == "delete")
              deleteIncomeLog(store_, id);
          });

  // The profile is compared because it holds the currency printed in the rows and the summary.
  observation_ = Observation(store_.observe([this](const AppState& next, const AppState& previous) {
    if (!next.incomeSources.sameAs(previous.incomeSources) ||
        !next.incomeLogs.sameAs(previous.incomeLogs) || !next.profile.sameAs(previous.profile))
      rebuild(next);
  }));
  // Both calls need every widget above to exist: the first sets which list is visible, the second
  // fills both, the hidden one too.
  showSubTab(subTab_);
  rebuild(store_.state());
}

// The signal goes out last, so a listener that asks subTab() gets the new key and finds the lists
// already switched.
void IncomePanel::showSubTab(const QString& key) {
  subTab_ = key;
  tabs_->setCurrent(key);
  sources_->setVisible(key == "sources");
  logsTab_->setVisible(key == "logs");
  emit subTabChanged();
}

// Text that is no month key is dropped without a message, and the month, field and list stay as
// they were.
void IncomePanel::setMonth(const QString& month) {
  if (!isMonthKey(month.toStdString()))
    return;
  month_ = month;
  // When the call comes from typing, the field already holds this text. Setting it again would
  // move the cursor to the end under the user's hands.
  if (monthField_->text() != month)
    monthField_->setText(month);
  rebuild(store_.state());
}

void IncomePanel::rebuild(const AppState& state) {
  const std::string currency = currencyOf(state);
  std::vector<const IncomeSource*> allSources;
  for (const IncomeSource& s : state.incomeSources)
    allSources.push_back(&s);
  // The identity names what the rows are made from, here the collection and the currency. If
  // sourceRow() comes to depend on something else, add it here too.
  sources_->update(ui::ListIdentity().addSource(state.incomeSources.identity()).add(currency), [&] {
    // currency is captured by value, so the row function does not lean on a local of this call.
    return ui::recordCards(state.incomeSources, allSources,
                           [currency](const IncomeSource& s) { return sourceRow(s, currency); });
  });
  std::vector<const IncomeLog*> shown = logsOfMonth(state.incomeLogs, month_.toStdString());
  // Must run before the update below, whose lambda moves shown away; count and total would then be
  // taken from an emptied vector.
  monthSummary_->setText(QStringLiteral("%1 entries · %2")
                             .arg(shown.size())
                             .arg(qs(money::amount(currency, totalOf(shown)))));
  // month_ is part of the identity because the same collection gives different rows for "2024-05"
  // and "2024-06".
  logs_->update(
      ui::ListIdentity().addSource(state.incomeLogs.identity()).add(currency).add(month_), [&] {
        return ui::recordCards(state.incomeLogs, std::move(shown),
                               [currency](const IncomeLog& l) { return logRow(l, currency); });
      });
}

void IncomePanel::openAddDialog() {
  if (subTab_ == "logs")
    openLogDialog();
  else
    openSourceDialog();
}

void IncomePanel::openSourceDialog() {
  // dialog_ is a QPointer and turns null when its dialog is destroyed, so this test never meets a
  // dangling pointer.
  if (dialog_)
    dialog_->close();
  const std::string cur = currencyOf(store_.state());
  auto* d = new ui::FormDialogOf<IncomeSourceForm>(this, "Add Income Source", "Save", {});
  d->addFields("Name *", d->text(&IncomeSourceForm::name), "Type",
               d->text(&IncomeSourceForm::type));
  d->addFields("Amount (" + qs(cur) + ")", d->number(&IncomeSourceForm::amount), "Frequency",
               d->combo(&IncomeSourceForm::frequency,
                        ui::choicesOf({kFrequencies.begin(), kFrequencies.end()})));
  d->addFields("Payment Day", d->number(&IncomeSourceForm::paymentDay, {}, ui::NumberRule{2, 0}),
               "Account", d->text(&IncomeSourceForm::account));
  // Only the name is required; the other fields may be left empty as far as this check goes.
  d->canSave([](const IncomeSourceForm& f) { return !f.name.empty(); });
  d->onSave([this](const IncomeSourceForm& f) { return saveIncomeSourceForm(store_, f); });
  dialog_ = d;
  d->open();
}

void IncomePanel::openLogDialog() {
  if (dialog_)
    dialog_->close();
  const AppState state = store_.state();
  const std::string cur = currencyOf(state);
  // The form starts with today's date by UTC, whatever month is listed. A log saved with a date
  // outside month_ therefore does not show up until that month is chosen.
  auto* d = new ui::FormDialogOf<IncomeLogForm>(
      this, "Log Income", "Save", newIncomeLogForm(dates::utcDateKey(store_.clock().now())));
  d->addFields("Amount (" + qs(cur) + ") *", d->number(&IncomeLogForm::amount), "Date",
               d->date(&IncomeLogForm::date, true));
  // The first choice has an empty id and stands for a log tied to no source. Inactive sources are
  // offered as well, since the loop does not filter.
  std::vector<ui::Choice> sources{{"", "None"}};
  for (const IncomeSource& s : state.incomeSources)
    sources.push_back({qs(s.id), qs(s.name)});
  d->addFields("Type", d->text(&IncomeLogForm::type), "Source",
               d->combo(&IncomeLogForm::sourceId, sources));
  d->addField("Description", d->text(&IncomeLogForm::description));
  d->canSave([](const IncomeLogForm& f) { return !f.amount.empty(); });
  d->onSave([this](const IncomeLogForm& f) { return saveIncomeLogForm(store_, f); });
  dialog_ = d;
  d->open();
}

} // namespace tavelo
