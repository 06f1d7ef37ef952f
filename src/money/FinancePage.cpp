/*
 * Builds the finance screen: loans, insurance and chit funds are card lists made here, while
 * income and investments are separate panels added on demand. Data runs in one direction: the
 * store's observer calls rebuild, which turns records into rows, and the edit and delete handlers
 * write to the store instead of touching the rows. A single header button serves the five tabs, so
 * the current tab key decides both its text and what it opens. Those keys are plain strings
 * compared in several methods, so renaming one means changing each place that compares it.
 */
#include "FinancePage.h"

#include "IncomePanel.h"
#include "InvestmentsPanel.h"
#include "core/clock.h"
#include "core/money.h"
#include "host/platform.h"
#include "shell/theme.h"
#include "transactions.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavelo {

using ui::qs;

namespace {

constexpr int kRowHeight = 68;

QString amountIn(const std::string& currency, double value) {
  return qs(money::amount(currency, value));
}

// The match is exact: "active" gives green and any other text, an empty one included, gives the
// caller's tone. A "closed" loan therefore shows red, while a "completed" chit fund shows the
// primary tone.
ui::CardBadge statusBadge(const std::string& status, ui::Tone other) {
  return {qs(status), status == "active" ? ui::Tone::Green : other};
}

// The keys "edit" and "delete" are what the actionTriggered handlers in the constructor compare
// against; a key changed here alone would leave its button without effect.
std::vector<ui::CardAction> editAndDelete(const QString& deleteName) {
  return {ui::CardAction::button("edit", "Edit", ui::ActionLook::Outline),
          ui::CardAction::button("delete", "✕", ui::ActionLook::Danger, deleteName)};
}

// The first key has to stay "active", since statusBadge and loanRow compare the stored status with
// that exact text.
std::vector<ui::Choice> statusChoices(const QString& other, const QString& otherText) {
  return {{"active", "Active"}, {other, otherText}};
}

QWidget* emptyOf(const QString& icon, const QString& title) {
  return ui::emptyCard(icon, title, {});
}

// The row carries the record's id, which the list hands back to the click handlers so that they
// can find or delete the loan.
ui::CardRow loanRow(const Loan& l, const std::string& currency) {
  ui::CardRow row;
  row.id = l.id;
  row.icon = "🏦";
  row.title = qs(l.name);
  // Any status but "active" fades the row, so a closed loan stays in the list but stands back;
  // policies and chit funds are told apart by their badge alone.
  row.faded = l.status != "active";
  row.badges = {statusBadge(l.status, ui::Tone::Red), {qs(l.type), ui::Tone::Primary}};
  row.sub = qs(loanTermsLine(l, currency));
  row.value = qs(loanBalanceLine(l, currency));
  row.actions = editAndDelete("Delete loan");
  return row;
}

// Takes the time as a parameter because the renewal badge depends on it. Rebuild passes one
// reading for the whole list, so all its rows are judged at the same moment.
ui::CardRow policyRow(const InsurancePolicy& p, const std::string& currency, dates::Millis now) {
  ui::CardRow row;
  row.id = p.id;
  row.icon = "🛡️";
  row.title = qs(p.name);
  row.badges = {statusBadge(p.status, ui::Tone::Red), {qs(p.type), ui::Tone::Primary}};
  if (const std::optional<std::string> renewal = renewalBadge(p, now))
    row.badges.emplace_back(qs(*renewal), ui::Tone::Red);
  row.sub = qs(p.provider + " · " + p.policyNumber + " · " + premiumLine(p, currency));
  // Without a renewal date the value stays blank instead of showing a bare "Renewal: ".
  if (!p.renewalDate.empty())
    row.value = qs("Renewal: " + p.renewalDate);
  row.actions = editAndDelete("Delete policy");
  return row;
}

// The two "won" details are optional and tested separately, so a fund with a won month but no
// amount gets the badge and an empty value. Each test also guards the dereference after it.
ui::CardRow chitRow(const ChitFund& c, const std::string& currency) {
  ui::CardRow row;
  row.id = c.id;
  row.icon = "🤝";
  row.title = qs(c.name);
  row.badges = {statusBadge(c.status, ui::Tone::Primary)};
  if (isSet(c.wonMonth))
    row.badges.emplace_back("Won month " + qs(formNumber(*c.wonMonth)), ui::Tone::Amber);
  // The qs call closes after "Monthly: " because amountIn already returns a QString; from there on
  // the pieces are joined as QStrings.
  row.sub = qs(c.organizer + " · " + formNumber(c.membersCount) + " members · " +
               formNumber(c.durationMonths) + " months · Monthly: ") +
            amountIn(currency, c.monthlyInstallment) +
            " · Total: " + amountIn(currency, c.totalAmount);
  if (isSet(c.wonAmount))
    row.value = "Won: " + amountIn(currency, *c.wonAmount);
  row.actions = editAndDelete("Delete chit fund");
  return row;
}

} // namespace

// The widgets are created before the observer is registered and before the first rebuild and
// showTab, since both of those use the cards, lists and tab widgets without checking them for
// null.
FinancePage::FinancePage(PageContext& context, QWidget* parent)
    : Page("Finance", {}, parent), store_(context.store), platform_(context.platform) {
  add_ = addHeaderButton("+ Add Loan");
  connect(add_, &QPushButton::clicked, this, [this] { onAdd(); });

  QVBoxLayout* c = body();
  tabs_ = new ui::Segmented({{"loans", "Loans"},
                             {"insurance", "Insurance"},
                             {"chitfunds", "Chit Funds"},
                             {"income", "Income"},
                             {"investments", "Investments"}},
                            ui::Segmented::Look::Tabs, this);
  tabs_->setAccessibleName("Finance");
  connect(tabs_, &ui::Segmented::selected, this, [this](const QString& key) { showTab(key); });
  c->addWidget(tabs_, 0, Qt::AlignLeft);

  // Makes one tab's container and appends it to the page body. The containers sit below each other
  // in the same layout, and showTab makes them look like tabs by hiding those that are not
  // current.
  auto section = [&] {
    auto* w = new QWidget(this);
    auto* box = ui::column(14);
    box->setContentsMargins(0, 0, 0, 0);
    w->setLayout(box);
    c->addWidget(w);
    return std::pair{w, box};
  };

  auto [loanTab, loanBox] = section();
  // The member is set before the cards are made because they take it as their parent, and showTab
  // later hides the whole tab through it.
  loanTab_ = loanTab;
  auto* stats = ui::row(14);
  outstanding_ = new ui::StatCard("💳", "Total Outstanding", {}, {}, loanTab_);
  emi_ = new ui::StatCard("📅", "Monthly EMI", {}, {}, loanTab_);
  activeLoans_ = new ui::StatCard("🏦", "Active Loans", {}, {}, loanTab_);
  addStyleClass(outstanding_->valueLabel(), "text-red");
  // Equal stretch factors share the row's spare width evenly among the three cards.
  for (ui::StatCard* card : {outstanding_, emi_, activeLoans_})
    stats->addWidget(card, 1);
  loanBox->addLayout(stats);
  loans_ = new ui::ListCard(
      kRowHeight, "Loans", "Press Delete to remove the selected loan",
      [] { return emptyOf("🏦", "No loans added"); }, loanTab_);
  loanBox->addWidget(loans_);

  auto [policyTab, policyBox] = section();
  policyTab_ = policyTab;
  auto* hint = ui::label("💡 Vehicle insurance (car/bike) now lives in the <b>Vehicle</b> page → "
                         "Insurance tab.",
                         "text-sm text-2", policyTab_);
  hint->setTextFormat(Qt::RichText);
  hint->setWordWrap(true);
  policyBox->addWidget(hint);
  policies_ = new ui::ListCard(
      kRowHeight, "Policies", "Press Delete to remove the selected policy",
      [] { return emptyOf("🛡️", "No policies added"); }, policyTab_);
  policyBox->addWidget(policies_);

  auto [chitTab, chitBox] = section();
  chitTab_ = chitTab;
  chits_ = new ui::ListCard(
      kRowHeight, "Chit funds", "Press Delete to remove the selected chit fund",
      [] { return emptyOf("🤝", "No chit funds added"); }, chitTab_);
  chitBox->addWidget(chits_);

  // The income and investment tabs are built when first shown: most visits never open them.
  panels_ = ui::column(0);
  panels_->setContentsMargins(0, 0, 0, 0);
  c->addLayout(panels_);
  c->addStretch(1);

  // The confirmation is the last operand of the condition, so the question appears for "delete"
  // alone, and a "no" leaves the store untouched. After a deletion the row goes when the observer
  // sees the changed loans and rebuilds.
  connect(loans_->list(), &ui::CardList::actionTriggered, this,
          [this](const std::string& id, const QString& key) {
            if (key == "edit")
              openLoanDialog(id);
            else if (key == "delete" && platform_.askYesNo("Delete loan?"))
              deleteLoan(store_, id);
          });
  connect(loans_->list(), &ui::CardList::rowActivated, this,
          [this](const std::string& id) { openLoanDialog(id); });
  connect(policies_->list(), &ui::CardList::actionTriggered, this,
          [this](const std::string& id, const QString& key) {
            if (key == "edit")
              openPolicyDialog(id);
            else if (key == "delete" && platform_.askYesNo("Delete policy?"))
              deleteInsurance(store_, id);
          });
  connect(policies_->list(), &ui::CardList::rowActivated, this,
          [this](const std::string& id) { openPolicyDialog(id); });
  connect(chits_->list(), &ui::CardList::actionTriggered, this,
          [this](const std::string& id, const QString& key) {
            if (key == "edit")
              openChitDialog(id);
            else if (key == "delete" && platform_.askYesNo("Delete chit fund?"))
              deleteChitFund(store_, id);
          });
  connect(chits_->list(), &ui::CardList::rowActivated, this,
          [this](const std::string& id) { openChitDialog(id); });

  // Changes elsewhere in the state are skipped, so they do not cost a rebuild. The profile counts
  // because the rows and totals also depend on the currency. The day is compared because renewal
  // badges depend on the date: the first store notification after midnight UTC refreshes them even
  // if no finance record changed.
  observation_ = Observation(store_.observe([this](const AppState& next, const AppState& previous) {
    if (!next.loans.sameAs(previous.loans) || !next.insurance.sameAs(previous.insurance) ||
        !next.chitFunds.sameAs(previous.chitFunds) || !next.profile.sameAs(previous.profile) ||
        dates::utcDateKey(store_.clock().now()) != shownDay_)
      rebuild(next);
  }));
  // The first fill also sets shownDay_, which the observer compares with from then on.
  rebuild(store_.state());
  showTab(tab_);
}

// Called for a tab click and once from the constructor, where the key refers to tab_ itself, so
// the assignment must tolerate being given its own value, as QString's does.
void FinancePage::showTab(const QString& key) {
  tab_ = key;
  tabs_->setCurrent(key);
  loanTab_->setVisible(key == "loans");
  policyTab_->setVisible(key == "insurance");
  chitTab_->setVisible(key == "chitfunds");
  // The null test makes this happen once: later visits show the same panel again, with whatever it
  // held. It has to come before updateAddButton, which asks the panel for its sub-tab.
  if (key == "income" && !income_) {
    income_ = new IncomePanel(store_, platform_, this);
    panels_->addWidget(income_);
    // The button's text depends on the sub-tab as well, so a switch inside the panel has to
    // refresh it without passing through showTab.
    connect(income_, &IncomePanel::subTabChanged, this, [this] { updateAddButton(); });
  }
  if (key == "investments" && !investments_) {
    investments_ = new InvestmentsPanel(store_, platform_, this);
    panels_->addWidget(investments_);
  }
  // A panel whose tab has not been opened yet is still null, hence the test before hiding it.
  if (income_)
    income_->setVisible(key == "income");
  if (investments_)
    investments_->setVisible(key == "investments");
  updateAddButton();
}

// Loans are the fallback, for "loans" and for any unknown key, just as in onAdd; a new tab needs a
// branch in both. On the income tab the sub-tab "logs" gives "+ Log Income" and any other gives "+
// Add Source".
void FinancePage::updateAddButton() {
  QString text = "+ Add Loan";
  if (tab_ == "insurance")
    text = "+ Add Policy";
  else if (tab_ == "chitfunds")
    text = "+ Add Chit";
  else if (tab_ == "income")
    text = income_ && income_->subTab() == "logs" ? "+ Log Income" : "+ Add Source";
  else if (tab_ == "investments")
    text = "+ Add Investment";
  add_->setText(text);
}

// Reads tab_ at the time of the click, so the one connection made in the constructor serves
// whichever tab is showing.
void FinancePage::onAdd() {
  if (tab_ == "insurance")
    openPolicyDialog();
  else if (tab_ == "chitfunds")
    openChitDialog();
  else if (tab_ == "income") // showTab built the panel
    income_->openAddDialog();
  else if (tab_ == "investments")
    investments_->openDialog();
  else
    openLoanDialog();
}

// Refreshes the three totals and the three lists from one state, whichever tab is visible, so
// showTab can switch without reading the store.
void FinancePage::rebuild(const AppState& state) {
  const std::string currency = currencyOf(state);
  const dates::Millis now = store_.clock().now();
  // Set before the policy list is updated, because the day is part of that list's identity.
  shownDay_ = dates::utcDateKey(now);

  const LoanTotals totals = loanTotals(state.loans);
  outstanding_->setValue(amountIn(currency, totals.outstanding));
  emi_->setValue(amountIn(currency, totals.emi));
  activeLoans_->setValue(QString::number(totals.active));

  std::vector<const Loan*> allLoans;
  for (const Loan& l : state.loans)
    allLoans.push_back(&l);
  // The identity names what the rows are made from: the records and the currency their amounts are
  // written in. Anything new that a row shows from elsewhere belongs in it too. The row function
  // copies the currency, so it does not refer to a local of this method.
  loans_->update(ui::ListIdentity().addSource(state.loans.identity()).add(currency), [&] {
    return ui::recordCards(state.loans, allLoans,
                           [currency](const Loan& l) { return loanRow(l, currency); });
  });
  // The day joins the identity here because a renewal badge can change overnight while the records
  // stay the same.
  policies_->update(
      ui::ListIdentity().addSource(state.insurance.identity()).add(currency).add(shownDay_), [&] {
        // Unlike loans and chit funds, which are listed in full, policies first pass through
        // householdPolicies.
        return ui::recordCards(
            state.insurance, householdPolicies(state.insurance),
            [currency, now](const InsurancePolicy& p) { return policyRow(p, currency, now); });
      });
  std::vector<const ChitFund*> allChits;
  for (const ChitFund& ch : state.chitFunds)
    allChits.push_back(&ch);
  chits_->update(ui::ListIdentity().addSource(state.chitFunds.identity()).add(currency), [&] {
    return ui::recordCards(state.chitFunds, allChits,
                           [currency](const ChitFund& ch) { return chitRow(ch, currency); });
  });
}

// --- Dialogs --------------------------------------------------------------------------------

namespace {

// Shared by the two day-of-month fields, the loan's EMI day and the chit fund's bid date.
constexpr ui::NumberRule kDayRule{2, 0};

template <class Form> using Dialog = ui::FormDialogOf<Form>;

// For example, "Principal" with the currency "USD" becomes "Principal (USD)".
QString withCurrency(const QString& label, const std::string& currency) {
  return label + " (" + qs(currency) + ")";
}

// Takes any range whose elements convert to string_view, so the differently sized key lists of the
// forms can share it.
std::vector<ui::Choice> valuesOf(const auto& keys) {
  return ui::choicesOf(std::vector<std::string_view>(keys.begin(), keys.end()));
}

} // namespace

// One method both adds and edits: an empty id opens a blank form, and so does an id that is no
// longer in the store. A form that is still open is closed first, so the page has one at a time.
void FinancePage::openLoanDialog(const std::string& editId) {
  if (dialog_)
    dialog_->close();
  // A local copy of the state, so the record that editing points to stays put while the form is
  // filled from it.
  const AppState state = store_.state();
  const Loan* editing = editId.empty() ? nullptr : state.loans.findById(editId);
  // Follows the lookup, not the argument: if the loan was not found, the title, the blank form and
  // the id passed on saving agree that this is a new one.
  const std::string id = editing ? editId : std::string();
  const std::string cur = currencyOf(state);
  auto* d = new Dialog<LoanForm>(this, editing ? "Edit Loan" : "Add Loan", "Save",
                                 editing ? formOf(*editing) : LoanForm{});
  d->addFields("Loan Name *", d->text(&LoanForm::name), "Lender", d->text(&LoanForm::lender));
  d->addFields(withCurrency("Principal", cur), d->number(&LoanForm::principal),
               withCurrency("Outstanding", cur), d->number(&LoanForm::outstanding));
  d->addFields("Interest Rate %", d->number(&LoanForm::interestRate),
               withCurrency("EMI Amount", cur), d->number(&LoanForm::emi));
  d->addFields("EMI Day (1-31)", d->number(&LoanForm::emiDay, {}, kDayRule), "Type",
               d->combo(&LoanForm::type, valuesOf(kLoanTypes)));
  d->addFields("Start Date", d->date(&LoanForm::startDate), "End Date",
               d->date(&LoanForm::endDate));
  d->addFields("Status", d->combo(&LoanForm::status, statusChoices("closed", "Closed")), "Notes",
               d->text(&LoanForm::notes));
  d->canSave([](const LoanForm& f) { return !f.name.empty(); });
  // Saving happens after this method has returned, so the handler holds its own copy of the id and
  // not the editing pointer, which would dangle by then.
  d->onSave([this, id](const LoanForm& f) { return saveLoanForm(store_, id, f); });
  dialog_ = d;
  d->open();
}

// Works like openLoanDialog, including the fall back to a blank form when the id is not found.
void FinancePage::openPolicyDialog(const std::string& editId) {
  if (dialog_)
    dialog_->close();
  const AppState state = store_.state();
  const InsurancePolicy* editing = editId.empty() ? nullptr : state.insurance.findById(editId);
  const std::string id = editing ? editId : std::string();
  const std::string cur = currencyOf(state);
  auto* d = new Dialog<PolicyForm>(this, editing ? "Edit Policy" : "Add Policy", "Save",
                                   editing ? formOf(*editing) : PolicyForm{});
  d->addFields("Policy Name *", d->text(&PolicyForm::name), "Provider",
               d->text(&PolicyForm::provider));
  d->addFields("Policy Number", d->text(&PolicyForm::policyNumber), "Type",
               d->combo(&PolicyForm::type, valuesOf(kPolicyTypes)));
  d->addFields(withCurrency("Premium", cur), d->number(&PolicyForm::premium), "Frequency",
               d->combo(&PolicyForm::premiumFrequency, valuesOf(kFrequencies)));
  d->addFields(withCurrency("Coverage", cur), d->number(&PolicyForm::coverageAmount), "Nominee",
               d->text(&PolicyForm::nominee));
  d->addFields("Start Date", d->date(&PolicyForm::startDate), "Renewal Date",
               d->date(&PolicyForm::renewalDate));
  // Choosing "lapsed" turns the row's status badge red, as any status but "active" does in
  // policyRow.
  d->addFields("Status", d->combo(&PolicyForm::status, statusChoices("lapsed", "Lapsed")), "Notes",
               d->text(&PolicyForm::notes));
  d->canSave([](const PolicyForm& f) { return !f.name.empty(); });
  d->onSave([this, id](const PolicyForm& f) { return savePolicyForm(store_, id, f); });
  dialog_ = d;
  d->open();
}

// Follows the same steps as the other two dialogs: close the open form, look the record up in a
// local copy, and keep just the id for saving.
void FinancePage::openChitDialog(const std::string& editId) {
  if (dialog_)
    dialog_->close();
  const AppState state = store_.state();
  const ChitFund* editing = editId.empty() ? nullptr : state.chitFunds.findById(editId);
  const std::string id = editing ? editId : std::string();
  const std::string cur = currencyOf(state);
  auto* d = new Dialog<ChitForm>(this, editing ? "Edit Chit Fund" : "Add Chit Fund", "Save",
                                 editing ? formOf(*editing) : ChitForm{});
  d->addFields("Name *", d->text(&ChitForm::name), "Organizer", d->text(&ChitForm::organizer));
  d->addFields(withCurrency("Total Amount", cur), d->number(&ChitForm::totalAmount),
               withCurrency("Monthly Installment", cur), d->number(&ChitForm::monthlyInstallment));
  d->addFields("Duration (months)", d->number(&ChitForm::durationMonths), "Members Count",
               d->number(&ChitForm::membersCount));
  d->addFields("Start Date", d->date(&ChitForm::startDate), "Bid Date (day of month)",
               d->number(&ChitForm::bidDate, {}, kDayRule));
  // Both are marked optional because a fund may not have been won yet; chitRow leaves out the
  // badge or the amount that is not set.
  d->addFields("Won Month", d->number(&ChitForm::wonMonth, "Optional"),
               withCurrency("Won Amount", cur), d->number(&ChitForm::wonAmount, "Optional"));
  d->addField("Status", d->combo(&ChitForm::status, statusChoices("completed", "Completed")));
  d->canSave([](const ChitForm& f) { return !f.name.empty(); });
  d->onSave([this, id](const ChitForm& f) { return saveChitForm(store_, id, f); });
  dialog_ = d;
  d->open();
}

} // namespace tavelo
