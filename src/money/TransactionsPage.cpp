/*
 * Shows the money page: a date-filtered ledger, a monthly budget tracker and a tab for recurring
 * expenses, under a header and three totals. Filter widgets write their choice into the page's
 * fields or the range filter, and refreshLedger then reads the store and those fields afresh to
 * fill the header, totals and list. Saving and deleting go to the store through free functions,
 * and the store's observer brings changes back through onChange, which redraws the parts
 * concerned. The forms of the two entry dialogs live in the page, so an unsaved entry outlasts its
 * dialog. Widgets must exist before the observer is registered, because onChange writes to them.
 */
#include "TransactionsPage.h"

#include "RecurringPanel.h"
#include "core/clock.h"
#include "core/dates.h"
#include "core/money.h"
#include "core/text.h"
#include "host/platform.h"
#include "shell/theme.h"
#include "shell/ui/card_list.h"
#include "shell/ui/widgets.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <utility>

namespace tavelo {

using ui::column;
using ui::qs;
using ui::row;

namespace {

constexpr int kVisibleRows = 10; // the list scrolls beyond this many

// The categories of a transaction type, with their icons.
std::vector<ui::Choice> categoryChoices(const std::string& type) {
  // The key of a choice is the bare category name, which is what forms and filters compare; the
  // icon appears only in the visible text.
  std::vector<ui::Choice> out;
  const auto add = [&out](const CategoryInfo& c) {
    out.push_back({qs(c.name), qs(c.icon) + " " + qs(c.name)});
  };
  // Every type other than "income" gets the expense list, in line with signedAmount, which gives
  // every such record a minus.
  if (type == "income")
    std::for_each(kIncomeCategories.begin(), kIncomeCategories.end(), add);
  else
    std::for_each(kExpenseCategories.begin(), kExpenseCategories.end(), add);
  return out;
}

// The day is taken in UTC from the store's clock, not from the system's local date, so around
// midnight it can differ from the local day.
QString todayKey(const AppStore& store) {
  return qs(dates::utcDateKey(store.clock().now()));
}

// The sign comes from the type alone and is put before the formatted amount: 250 of type "expense"
// reads as a minus followed by the formatted 250.
QString signedAmount(const Transaction& t, const std::string& currency) {
  return (t.type == "income" ? QStringLiteral("+") : QStringLiteral("−")) +
         qs(money::amount(currency, t.amount));
}

// A record without a note is titled by its category, so its category then appears both here and in
// rowLine.
QString rowTitle(const Transaction& t) {
  return qs(t.note.empty() ? t.category : t.note);
}

QString rowLine(const Transaction& t) {
  // Only the first ten characters count as the date, so 2024-03-05T08:30 is shown as the day
  // 2024-03-05. A shorter or empty string is passed on whole, since substr from position 0 does
  // not throw.
  return qs(t.category) + " · " + qs(dates::displayDate(t.date.substr(0, 10)));
}

} // namespace

// --- Ledger list ---------------------------------------------------------------------------------

ui::CardSource ledgerCards(Collection<Transaction> source, std::vector<const Transaction*> rows,
                           std::string currency) {
  // The callback owns its copy of the currency, so it needs nothing from the caller when a card is
  // made. The source travels with the rows because these are bare pointers into it.
  return ui::recordCards(
      std::move(source), std::move(rows), [currency = std::move(currency)](const Transaction& t) {
        ui::CardRow card;
        card.id = t.id;
        card.icon = qs(ledgerIcon(t));
        card.iconTone = t.type == "income" ? ui::Tone::Green : ui::Tone::Red;
        card.title = rowTitle(t);
        card.sub = rowLine(t);
        card.value = signedAmount(t, currency);
        card.valueTone = card.iconTone;
        // The key must stay the same as the one the page's actionTriggered handler compares with,
        // because that handler ignores other keys.
        card.actions.push_back(
            ui::CardAction::button("delete", "✕", ui::ActionLook::Danger, "Delete transaction"));
        return card;
      });
}

// --- Date range filter ---------------------------------------------------------------------------

DateRangeFilter::DateRangeFilter(const Clock& clock, QWidget* parent)
    : QFrame(parent), clock_(clock), key_(qs(kDefaultRange)) {
  auto* c = new QVBoxLayout(this);
  c->setContentsMargins(0, 0, 0, 0);
  c->setSpacing(10);
  std::vector<ui::Segmented::Item> items;
  for (const RangeChip& chip : kRangeChips)
    items.push_back({qs(chip.key), qs(chip.chip)});
  chips_ = new ui::Segmented(std::move(items), ui::Segmented::Look::Chips, this);
  chips_->setAccessibleName("Date range");
  chips_->setCurrent(key_);
  c->addWidget(chips_);

  // The row for custom dates starts hidden and choose decides when it shows. Its "Apply" button
  // can therefore be pressed only while the custom chip is chosen, which is why apply does not set
  // key_.
  customRow_ = new QWidget(this);
  auto* r = row(8);
  customRow_->setLayout(r);
  from_ = new ui::DateField(customRow_);
  from_->setAccessibleName("From");
  to_ = new ui::DateField(customRow_);
  to_->setAccessibleName("To");
  QPushButton* applyButton = ui::button("Apply", "btn btn-primary btn-sm", customRow_);
  connect(applyButton, &QPushButton::clicked, this, [this] { apply(); });
  r->addWidget(from_);
  r->addWidget(ui::label("→", "text-3", customRow_));
  r->addWidget(to_);
  r->addWidget(applyButton);
  r->addStretch(1);
  customRow_->setVisible(false);
  c->addWidget(customRow_);

  // The choice is completed before the signal goes out, because listeners call range() at once and
  // must see the new key and dates.
  connect(chips_, &ui::Segmented::selected, this, [this](const QString& key) {
    choose(key);
    emit changed();
  });
  // This runs the default key through the normal path, so that the hidden date fields already hold
  // the default range when the user first turns to the custom chip.
  choose(key_);
}

// Does not emit changed, so a caller in code must refresh what depends on the range, as
// resetFilters does. key_ is set first because range() below works from it.
void DateRangeFilter::choose(const QString& key) {
  key_ = key;
  chips_->setCurrent(key);
  customRow_->setVisible(key == "custom");
  if (key == "custom") {
    // The chip takes the fields as they stand.
    customFrom_ = fieldFrom();
    // Copying the fields here lets the custom chip start from the preset shown before: if that
    // filled in 1 to 31 March, the custom range begins as 1 to 31 March and the list does not
    // jump.
    customTo_ = fieldTo();
  } else {
    // The preset's dates go to the fields only. customFrom_ and customTo_ keep their old values
    // until the custom chip is chosen or "Apply" is pressed.
    const DateRange r = range();
    setFields(qs(r.from), qs(r.to));
  }
}

// Worked out anew from the clock on each call, so a preset that depends on today moves on with the
// day. The custom dates are the applied ones, not what is being typed in the fields.
DateRange DateRangeFilter::range() const {
  return dateRangeFor(key_.toStdString(), clock_.now(), customFrom_.toStdString(),
                      customTo_.toStdString());
}

QString DateRangeFilter::fieldFrom() const {
  return from_->dateKey();
}

QString DateRangeFilter::fieldTo() const {
  return to_->dateKey();
}

void DateRangeFilter::setFields(const QString& from, const QString& to) {
  from_->setDateKey(from);
  to_->setDateKey(to);
}

void DateRangeFilter::apply() {
  const QString from = fieldFrom(), to = fieldTo();
  // With either end empty nothing changes and no signal is sent; the range applied before stays in
  // force.
  if (from.isEmpty() || to.isEmpty())
    return;
  customFrom_ = from;
  customTo_ = to;
  emit changed();
}

// --- Page ----------------------------------------------------------------------------------------

TransactionsPage::TransactionsPage(PageContext& context, QWidget* parent)
    : QFrame(parent ? parent : ui::takePageHost()), store_(context.store),
      platform_(context.platform),
      transactionForm_(newTransactionForm(todayKey(context.store).toStdString())) {
  setAccessibleName("Transactions");
  auto* page = new QVBoxLayout(this);
  page->setContentsMargins(0, 0, 0, 0);
  page->setSpacing(0);

  header_ = new ui::PageHeader("Money", {}, this);
  QPushButton* scan = ui::button("📷 Scan Receipt", "btn btn-outline", header_);
  connect(scan, &QPushButton::clicked, this, [this] { openScanDialog(); });
  QPushButton* budget = ui::button("Set Budget", "btn btn-outline", header_);
  connect(budget, &QPushButton::clicked, this, [this] { openBudgetDialog(); });
  QPushButton* add = ui::button("+ Add Transaction", "btn btn-primary", header_);
  connect(add, &QPushButton::clicked, this, [this] { openTransactionDialog(); });
  for (QPushButton* b : {scan, budget, add})
    header_->actions()->addWidget(b);
  page->addWidget(header_);

  auto* body = new ui::PageBody(this);
  QVBoxLayout* c = body->column();
  auto* stats = row(14);
  income_ = new ui::StatCard("📈", "Total Income", {}, {}, body);
  expenses_ = new ui::StatCard("📉", "Total Expenses", {}, {}, body);
  net_ = new ui::StatCard("⚖️", "Net Balance", {}, {}, body);
  for (ui::StatCard* card : {income_, expenses_, net_})
    stats->addWidget(card, 1);
  c->addLayout(stats);

  tabs_ = new ui::Segmented(
      {{"txns", "Transactions"}, {"budget", "Budget Tracker"}, {"recurring", "Recurring"}},
      ui::Segmented::Look::Tabs, body);
  connect(tabs_, &ui::Segmented::selected, this, [this](const QString& key) { showTab(key); });
  c->addWidget(tabs_, 0, Qt::AlignLeft);

  // Transactions tab.
  ledgerPanel_ = new QWidget(body);
  auto* ledger = column(12);
  ledgerPanel_->setLayout(ledger);
  // The filter keeps a reference to this clock, so it must outlive the page's widgets. Using the
  // store's clock makes the ranges and the tracker's month agree on what "now" is.
  range_ = new DateRangeFilter(store_.clock(), ledgerPanel_);
  connect(range_, &DateRangeFilter::changed, this, [this] { refreshLedger(); });
  ledger->addWidget(range_);
  auto* filters = row(10);
  typeTabs_ = new ui::Segmented({{"all", "All"}, {"income", "Income"}, {"expense", "Expense"}},
                                ui::Segmented::Look::Tabs, ledgerPanel_);
  typeTabs_->setAccessibleName("Type");
  connect(typeTabs_, &ui::Segmented::selected, this, [this](const QString& key) {
    type_ = key;
    refreshLedger();
  });
  filters->addWidget(typeTabs_);
  categories_ = new QComboBox(ledgerPanel_);
  categories_->setAccessibleName("Category");
  categories_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  connect(categories_, &QComboBox::currentIndexChanged, this, [this](int index) {
    // The index is -1 while the combo has no items, and there is no category to read then.
    if (index < 0)
      return;
    category_ = categories_->itemData(index).toString();
    refreshLedger();
  });
  filters->addWidget(categories_);
  reset_ = ui::button("Reset filters", "btn btn-ghost btn-sm", ledgerPanel_);
  connect(reset_, &QPushButton::clicked, this, [this] { resetFilters(); });
  filters->addWidget(reset_);
  filters->addStretch(1);
  ledger->addLayout(filters);

  listCard_ = ui::frame("card", ledgerPanel_);
  auto* listBox = new QVBoxLayout(listCard_);
  listBox->setContentsMargins(0, 0, 0, 0);
  list_ = new ui::CardList(kLedgerRowHeight, listCard_);
  list_->setVisibleRows(kVisibleRows);
  list_->setAccessibleName("Transactions");
  list_->setAccessibleDescription("Press Delete to remove the selected transaction");
  connect(list_, &ui::CardList::actionTriggered, this,
          [this](const std::string& id, const QString& key) {
            if (key == "delete")
              askDelete(id);
          });
  listBox->addWidget(list_);
  ledger->addWidget(listCard_);

  empty_ = ui::emptyCard(
      "💳", "No transactions in this range", "Try a different date range or add a transaction",
      "Add Transaction", [this] { openTransactionDialog(); }, ledgerPanel_);
  ledger->addWidget(empty_);
  c->addWidget(ledgerPanel_);

  // Budget tracker tab.
  budgetPanel_ = new QWidget(body);
  budgetBox_ = column(10);
  budgetPanel_->setLayout(budgetBox_);
  c->addWidget(budgetPanel_);

  // Recurring tab.
  recurringPanel_ = new RecurringPanel(store_, context.platform, body);
  c->addWidget(recurringPanel_);
  c->addStretch(1);
  page->addWidget(body, 1);

  // Registered after the last widget is built, since onChange reaches into the tabs, the panels
  // and the totals.
  observation_ = Observation(store_.observe(
      [this](const AppState& next, const AppState& previous) { onChange(next, previous); }));
  refreshCategories();
  refreshRecurringTab();
  // Also does the first fill of the ledger, because tab_ starts as "txns". It sets which of the
  // three panels is visible, so without it all of them would show at once.
  showTab(tab_);
}

// Each open method calls this before it makes its own dialog. The pointers are QPointers and turn
// null when a dialog is destroyed, hence the tests before each close.
void TransactionsPage::closeDialogs() {
  // One dialog at a time.
  if (transactionDialog_)
    transactionDialog_->close();
  if (budgetDialog_)
    budgetDialog_->close();
  if (scanDialog_)
    scanDialog_->close();
}

// Compares the two states part by part and redraws only what depends on a changed part. The ledger
// is refreshed even behind another tab, because the header's subtitle and the totals stay visible
// on all three.
void TransactionsPage::onChange(const AppState& next, const AppState& previous) {
  // True for any change of the profile, not just of its currency; an extra refresh is harmless
  // because the list compares identities.
  const bool currency = !next.profile.sameAs(previous.profile);
  const bool ledger = !next.transactions.sameAs(previous.transactions);
  const std::string month = dates::monthKey(store_.clock().now());
  if (ledger)
    refreshCategories();
  if (ledger || currency)
    refreshLedger();
  // A hidden tracker is left alone, as showTab rebuilds it on opening. The month is compared too,
  // so that the first store change after a month's turn moves an open tracker from, say, March to
  // April even if no budget changed.
  if (tab_ == "budget" &&
      (ledger || currency || !next.budgets.sameAs(previous.budgets) || month != shownMonth_))
    refreshBudgets();
  if (!next.recurringExpenses.sameAs(previous.recurringExpenses))
    refreshRecurringTab();
}

void TransactionsPage::showTab(const QString& tab) {
  tab_ = tab;
  tabs_->setCurrent(tab);
  ledgerPanel_->setVisible(tab == "txns");
  budgetPanel_->setVisible(tab == "budget");
  recurringPanel_->setVisible(tab == "recurring");
  if (tab == "txns") {
    // The custom fields start from the range in force.
    const DateRange r = range_->range();
    // Presets are recomputed, so their dates in the fields follow the clock. In custom mode the
    // fields are left alone, which keeps dates that were typed but not yet applied.
    if (r.key != "custom")
      range_->setFields(qs(r.from), qs(r.to));
    refreshLedger();
  } else if (tab == "budget") {
    refreshBudgets();
  }
}

void TransactionsPage::refreshCategories() {
  // Without the blocker, adding the first item to the emptied combo would select it and fire
  // currentIndexChanged. The handler would then set category_ to "all" and the user's choice, say
  // "Food", would be lost before findData looks for it.
  const QSignalBlocker quiet(categories_);
  categories_->clear();
  categories_->addItem("All categories", "all");
  for (const std::string& category : ledgerCategories(store_.state().transactions))
    categories_->addItem(qs(category), qs(category));
  int at = categories_->findData(category_);
  if (at < 0) { // the last record of the chosen category went; the filter stays as chosen
    categories_->addItem(category_, category_);
    at = categories_->count() - 1;
  }
  categories_->setCurrentIndex(at);
}

void TransactionsPage::refreshLedger() {
  const AppState& state = store_.state();
  const std::string currency = currencyOf(state);
  LedgerFilter filter;
  // Read once and used for the subtitle, the totals and the list, so that all three speak of the
  // same dates.
  filter.range = range_->range();
  filter.type = type_.toStdString();
  filter.category = category_.toStdString();
  header_->setSub(qs(filter.range.label));

  // The totals follow the date range only. With the type set to "income", the expenses card still
  // shows the expenses of the whole range.
  const LedgerTotals totals = ledgerTotals(state.transactions, filter.range);
  income_->setValue(qs(money::amount(currency, totals.income)));
  income_->setSub(QStringLiteral("%1 transactions").arg(totals.incomeCount));
  setStyleClass(income_->valueLabel(), "stat-value text-green");
  expenses_->setValue(qs(money::amount(currency, totals.expenses)));
  expenses_->setSub(QStringLiteral("%1 transactions").arg(totals.expenseCount));
  setStyleClass(expenses_->valueLabel(), "stat-value text-red");
  // A net of exactly zero counts as a surplus.
  const bool surplus = totals.net() >= 0;
  // The sign is dropped because the word and the colour below carry it: a net of -400 is shown as
  // 400, "Deficit", in red.
  net_->setValue(qs(money::amount(currency, std::abs(totals.net()))));
  net_->setSub(surplus ? "Surplus" : "Deficit");
  setStyleClass(net_->valueLabel(), surplus ? "stat-value text-green" : "stat-value text-red");

  reset_->setVisible(type_ != "all" || category_ != "all" || range_->key() != qs(kDefaultRange));
  // Needed after resetFilters, which changes type_ without touching the tabs.
  typeTabs_->setCurrent(type_);

  // The same records under the same filter keep the list as it is: scroll and selection stay.
  ui::ListIdentity identity;
  // Everything that affects the rows or their text has to be part of this identity; an input left
  // out would leave an outdated list on screen when it changes. The dates are added beside the key
  // because two custom ranges share the key "custom", and a preset's dates can move while its key
  // stays.
  identity.addSource(state.transactions.identity())
      .add(currency)
      .add(filter.range.key)
      .add(filter.range.from)
      .add(filter.range.to)
      .add(filter.type)
      .add(filter.category);
  list_->cards()->update(identity, [&] {
    return ledgerCards(state.transactions, ledgerRows(state.transactions, filter), currency);
  });
  // Read after the update, so it counts the new rows. The list and the empty card are never shown
  // together.
  const bool any = list_->cards()->rowCount() > 0;
  listCard_->setVisible(any);
  empty_->setVisible(!any);
}

void TransactionsPage::resetFilters() {
  type_ = "all";
  category_ = "all";
  // Neither this call nor refreshCategories triggers a refresh by signal, so the ledger is redrawn
  // once, at the end, with all three filters already reset.
  range_->choose(qs(kDefaultRange));
  // Moves the combo back to "All categories" and drops an entry that was kept only because it was
  // the chosen one.
  refreshCategories();
  refreshLedger();
}

void TransactionsPage::refreshRecurringTab() {
  const std::size_t count = store_.state().recurringExpenses.size();
  tabs_->setItemText("recurring",
                     count > 0 ? QStringLiteral("Recurring (%1)").arg(count) : "Recurring");
}

// Builds the tracker from scratch each time instead of updating its rows.
void TransactionsPage::refreshBudgets() {
  const AppState& state = store_.state();
  // Remembered so that onChange can tell when the month on screen has passed.
  shownMonth_ = dates::monthKey(store_.clock().now());
  if (budgetContent_) {
    // Deletion waits for the event loop, so the old content is hidden at once; otherwise it would
    // stand beside the new one until then.
    budgetContent_->hide();
    budgetContent_->deleteLater(); // one of its buttons may be what led here
  }
  const std::vector<BudgetRow> rows = budgetRows(state, shownMonth_);
  if (rows.empty()) {
    budgetContent_ =
        ui::emptyCard("📊", "No expenses this month", "Add expenses to see budget breakdown");
  } else {
    budgetContent_ = new QWidget();
    auto* c = column(10);
    budgetContent_->setLayout(c);
    const std::string currency = currencyOf(state);
    for (const BudgetRow& r : rows)
      c->addWidget(budgetRow(r, currency));
  }
  // The content is made without a parent and gets one here. Showing it before this point would
  // open it as a window of its own, and afterwards the explicit show is needed because the panel
  // may already be visible.
  budgetBox_->addWidget(budgetContent_);
  budgetContent_->show();
}

QWidget* TransactionsPage::budgetRow(const BudgetRow& r, const std::string& currency) {
  QFrame* card = ui::frame("card card-sm");
  card->setAccessibleName(qs(r.category));
  auto* c = new QVBoxLayout(card);
  c->setContentsMargins(0, 0, 0, 0); // the card's style gives the padding
  c->setSpacing(10);
  auto* top = row(10);
  // A category without an icon of its own gets the same one that openBudgetDialog gives to
  // categories outside the fixed list.
  QLabel* icon = ui::label(qs(categoryIcon(r.category).value_or("💸")), "text-lg", card);
  top->addWidget(icon);
  top->addWidget(ui::label(qs(r.category), "font-semibold", card));
  if (r.over)
    top->addWidget(ui::badge("Over budget!", "red", card));
  top->addStretch(1);
  QString spent = qs(money::amount(currency, r.spent)) + " spent";
  if (r.budget)
    spent += " / " + qs(money::amount(currency, r.budget->limit)) + " budget";
  top->addWidget(ui::label(spent, "text-sm text-2", card));
  QPushButton* edit =
      ui::button(r.budget ? "Edit Budget" : "Set Budget", "btn btn-outline btn-sm", card);
  // The visible caption is the same on many rows, so the accessible name adds the category to tell
  // the buttons apart.
  edit->setAccessibleName((r.budget ? "Edit Budget: " : "Set Budget: ") + qs(r.category));
  // The limit and the category are copied into the click handler, because the row belongs to a
  // local list in refreshBudgets that is gone by the time of a click.
  const std::optional<double> limit =
      r.budget ? std::optional<double>(r.budget->limit) : std::nullopt;
  connect(edit, &QPushButton::clicked, this,
          [this, category = r.category, limit] { openBudgetDialog(category, limit); });
  top->addWidget(edit);
  c->addLayout(top);
  if (r.budget) {
    // Red over the limit, amber above 80 %, else the accent gradient.
    auto* bar = new ui::ProgressBar(card);
    bar->setFill(ui::Paint::named(qs(r.barColour())));
    // The percentage becomes a fraction for the bar: 85 gives 0.85.
    bar->setValue(r.percent / 100.0);
    bar->setAccessibleName("Budget used: " + qs(r.category));
    c->addWidget(bar);
  }
  return card;
}

// Leaves the list alone; the row goes when the store reports changed transactions to onChange.
void TransactionsPage::askDelete(const std::string& id) {
  if (platform_.askYesNo("Delete this transaction?"))
    deleteTransaction(store_, id);
}

// Opens with transactionForm_ as it was left, so an entry that was closed unsaved comes back with
// its type, amount and date.
void TransactionsPage::openTransactionDialog() {
  closeDialogs();
  auto* d = new TransactionDialog(this, "Add Transaction", "Add Transaction", transactionForm_);
  transactionDialog_ = d;
  ui::Segmented* type =
      d->chips(&TransactionForm::type, {{"expense", "Expense"}, {"income", "Income"}},
               ui::Segmented::Look::Tabs);
  type->setAccessibleName("Type");
  d->addWidget(type, Qt::AlignLeft, 14);
  d->addField("Amount (" + qs(currencyOf(store_.state())) + ") *",
              d->number(&TransactionForm::amount, "0.00"));
  QComboBox* category =
      d->combo(&TransactionForm::category, categoryChoices(transactionForm_.type));
  d->addFields("Category", category, "Date", d->date(&TransactionForm::date, true));
  d->addField("Note (optional)", d->text(&TransactionForm::note, "Description…"));
  // The chosen type wears its tone; choosing one also chooses its first category.
  const auto tintType = [type](const std::string& chosen) {
    // The colours are looked up on each call, so a choice made after a theme change uses the
    // current theme.
    const ThemeTokens& t = currentTokens();
    const bool income = chosen == "income";
    ui::tint(type->buttonFor("expense"), income ? QString() : t.red.name(), 0x33);
    ui::tint(type->buttonFor("income"), income ? t.green.name() : QString(), 0x33);
  };
  tintType(transactionForm_.type);
  // The dialog is the context object, so the connection ends with it and the captured widgets are
  // not used after their owner is gone.
  connect(type, &ui::Segmented::selected, d, [d, category, tintType](const QString& chosen) {
    // The choices are swapped before the form is edited, so the combo already offers the category
    // that chooseType picks.
    ui::setChoices(category, categoryChoices(chosen.toStdString()));
    d->edit([&](TransactionForm& f) { chooseType(f, chosen.toStdString()); });
    tintType(chosen.toStdString());
  });
  // Spaces alone do not count as an amount. Whether the text is a valid number is not checked at
  // this point.
  d->canSave([](const TransactionForm& f) { return !text::trimmed(f.amount).empty(); });
  d->onSave([this](const TransactionForm& f) { return saveTransactionForm(store_, f); });
  // Each edit is copied back to the page, which is what lets an unsaved entry survive the dialog.
  d->onEdited([this](const TransactionForm& f) { transactionForm_ = f; });
  // Only a successful save starts a fresh form. The date is read again here, so a page left open
  // overnight offers the new day for the next entry.
  connect(d, &ui::FormDialog::saved, this,
          [this] { transactionForm_ = newTransactionForm(todayKey(store_).toStdString()); });
  d->open();
}

// An empty category or a missing limit leaves that part of budgetForm_ as it was. A tracker row
// with a limit of 5000 overwrites both; a row without a budget sets the category but keeps a limit
// typed earlier and not saved.
void TransactionsPage::openBudgetDialog(const std::string& category, std::optional<double> limit) {
  closeDialogs();
  if (!category.empty())
    budgetForm_.category = category;
  if (limit)
    budgetForm_.limit = amountFieldText(*limit);
  auto* d = new BudgetDialog(this, "Set Monthly Budget", "Save Budget", budgetForm_);
  budgetDialog_ = d;
  std::vector<ui::Choice> categories = categoryChoices("expense");
  // Tracker rows can carry a category that is not in the fixed expense list. It is added here,
  // because otherwise the combo would have no entry for the form's category.
  if (std::none_of(categories.begin(), categories.end(),
                   [&](const ui::Choice& c) { return c.key == qs(budgetForm_.category); }))
    categories.push_back({qs(budgetForm_.category), "💸 " + qs(budgetForm_.category)});
  d->addField("Category", d->combo(&BudgetForm::category, categories));
  d->addField("Monthly Limit (" + qs(currencyOf(store_.state())) + ")",
              d->number(&BudgetForm::limit, "e.g. 5000"));
  d->canSave([](const BudgetForm& f) { return !text::trimmed(f.limit).empty(); });
  d->onSave([this](const BudgetForm& f) { return saveBudgetForm(store_, f); });
  d->onEdited([this](const BudgetForm& f) { budgetForm_ = f; });
  // The category stays for the next budget; the limit does not.
  connect(d, &ui::FormDialog::saved, this, [this] { budgetForm_.limit.clear(); });
  d->open();
}

// Unlike the two entry dialogs, this one gets no form from the page, so nothing is carried over
// here from one scan to the next.
void TransactionsPage::openScanDialog() {
  closeDialogs();
  scanDialog_ = new ReceiptScanDialog(this, store_, platform_);
  scanDialog_->open();
}

} // namespace tavelo
