/*
 * Builds the net worth page once, in the constructor, and from then on refills the same widgets
 * from the store. The constructor lays out the total card, the component tiles and the goal list,
 * then registers a store observer; rebuild() takes one copy of the state and pushes its figures
 * into those widgets. User input runs the other way: clicks open a dialog or call a store action,
 * and no handler refreshes the page itself, so a change comes back through the observer.
 */
#include "WealthPage.h"

#include "NetWorthPanel.h"
#include "core/clock.h"
#include "core/money.h"
#include "host/platform.h"
#include "shell/theme.h"
#include "store/actions.h"
#include "transactions.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace tavelo {

using ui::qs;

namespace {

constexpr int kGoalRowHeight = 64;

struct Component {
  const char* icon;
  const char* label;
  const char* colour; // the component's own colour, the same on every page that shows it
  const char* page;
};
// An entry's position is its tile's index in tiles_, so adding or moving one also means changing
// the figures in rebuild() and the array size in the header.
constexpr std::array<Component, 5> kComponents{{
    {"📈", "Investments", "#8B5CF6", "finance"},
    {"🏦", "FD / RD", "#06B6D4", "fixed-deposit"},
    {"💰", "Savings goals", "#10B981", "savings-goals"},
    {"🤝", "Chit funds", "#EC4899", "finance"},
    {"💳", "Loans", "#EF4444", "finance"},
}};

ui::CardRow goalRow(const SavingsGoal& g, std::string_view symbol) {
  ui::CardRow row;
  row.id = g.id;
  row.icon = "💰";
  row.iconTone = ui::Tone::Green;
  row.title = qs(g.name.empty() ? "Savings goal" : g.name);
  const double saved = savedSoFar(g);
  // The stored status decides this, not the sums: a goal saved past its target shows no badge
  // until its status is "reached".
  const bool reached = g.status == "reached";
  if (reached)
    row.badges.emplace_back("Reached", ui::Tone::Green);
  row.sub = qs(money::amount(symbol, saved)) + " of " + qs(money::amount(symbol, g.targetAmount));
  if (g.targetDate)
    row.sub += " · by " + qs(dates::displayDate(*g.targetDate));
  // A target of 0 or less gives 0% instead of a division by it. 2,500 of 10,000 gives 25; 150,000
  // of 10,000 gives 1500, which the next line holds at 999.
  const double percent = g.targetAmount > 0 ? saved / g.targetAmount * 100 : 0;
  row.value = qs(money::fixed(std::min(percent, 999.0), 0)) + "%";
  row.valueTone = reached ? ui::Tone::Green : ui::Tone::Text;
  using ui::ActionLook;
  using ui::CardAction;
  row.actions = {CardAction::button("add", "+ Add money", ActionLook::Outline),
                 CardAction::button("delete", "✕", ActionLook::Danger, "Delete goal")};
  return row;
}

} // namespace

WealthPage::WealthPage(PageContext& context, QWidget* parent)
    : Page("💎 Wealth", "Assets minus liabilities · derived from your data", parent),
      store_(context.store), platform_(context.platform) {
  connect(addHeaderButton("+ Savings goal"), &QPushButton::clicked, this,
          [this] { openGoalDialog(); });
  QVBoxLayout* c = body();
  card_ = new NetWorthCard(true, this);
  c->addWidget(card_);

  c->addWidget(ui::sectionTitle("Components", this));
  auto* grid = new QGridLayout();
  grid->setSpacing(12);
  for (std::size_t i = 0; i < kComponents.size(); ++i) {
    const Component& k = kComponents[i];
    auto* tile = new ui::StatTile(qs(k.icon), qs(k.label), {}, {}, qs(k.page), this);
    ui::colourText(tile->valueLabel(), qs(k.colour));
    tile->opensPageIn(store_);
    // Three tiles to a row: index 4 lands in row 1, column 1.
    grid->addWidget(tile, static_cast<int>(i / 3), static_cast<int>(i % 3));
    tiles_[i] = tile;
  }
  c->addLayout(grid);

  c->addWidget(ui::sectionTitle("Savings goals", this));
  goals_ = new ui::ListCard(
      kGoalRowHeight, "Savings goals", "Press Delete to remove the selected goal",
      [this] {
        return ui::emptyCard("💰", "No savings goals", "Save towards something", "+ Savings goal",
                             [this] { openGoalDialog(); });
      },
      this);
  connect(goals_->list(), &ui::CardList::actionTriggered, this,
          [this](const std::string& id, const QString& key) { onGoalAction(id, key); });
  connect(goals_->list(), &ui::CardList::rowActivated, this,
          [this](const std::string& id) { openContributionDialog(id); });
  c->addWidget(goals_);
  c->addWidget(netWorthExplanation(this));
  c->addStretch(1);

  // Registered after the widgets are made, because rebuild() uses card_, tiles_ and goals_.
  // Changes that leave the net worth inputs alone are skipped.
  observation_ = Observation(store_.observe([this](const AppState& n, const AppState& p) {
    if (netWorthInputsChanged(n, p))
      rebuild();
  }));
  // The first fill, since the observer acts only on changes.
  rebuild();
}

void WealthPage::rebuild() {
  const AppState state = store_.state();
  const std::string symbol = currencyOf(state);
  const NetWorth w = netWorth(state, store_.clock().now());
  card_->setTotal(w.total(), symbol);
  // Same order as kComponents. Debt is negated so that loans read as a minus: a debt of 120,000
  // goes to its tile as -120,000, while the count stays positive.
  const std::array<std::pair<double, int>, 5> figures{{{w.equity, w.equityCount},
                                                       {w.deposits, w.depositCount},
                                                       {w.savings, w.activeGoals},
                                                       {w.chits, w.activeChits},
                                                       {-w.debt, w.activeLoans}}};
  for (std::size_t i = 0; i < tiles_.size(); ++i) {
    tiles_[i]->setValue(qs(compactAmountCr(figures[i].first, symbol)));
    tiles_[i]->setSub(qs(itemCount(figures[i].second)));
  }
  // These pointers lead into the local state above, so they must not be kept beyond this call.
  std::vector<const SavingsGoal*> rows;
  for (const SavingsGoal& g : state.savingsGoals)
    rows.push_back(&g);
  // goalRow() builds its text from the goal and the currency symbol, so both go into the identity;
  // without the symbol, a currency change alone would leave the identity the same.
  goals_->update(ui::ListIdentity().addSource(state.savingsGoals.identity()).add(symbol), [&] {
    return ui::recordCards(state.savingsGoals, rows,
                           [symbol](const SavingsGoal& g) { return goalRow(g, symbol); });
  });
}

void WealthPage::onGoalAction(const std::string& id, const QString& key) {
  const SavingsGoal* g = store_.state().savingsGoals.findById(id);
  if (!g)
    return;
  // The question is asked only for "delete", and the goal goes only after a yes.
  if (key == "add")
    openContributionDialog(id);
  else if (key == "delete" &&
           platform_.askYesNo("Delete the goal \"" + g->name + "\" and its contributions?"))
    deleteSavingsGoal(store_, id);
}

void WealthPage::openGoalDialog() {
  // dialog_ is a QPointer and reads as null once its dialog is destroyed. An open one is closed
  // first, so the page tracks one dialog at a time.
  if (dialog_)
    dialog_->close();
  auto* d = new SavingsGoalDialog(this, "New Savings Goal", "Add Goal", SavingsGoalForm{});
  d->addField("Name *", d->text(&SavingsGoalForm::name, "e.g. Emergency fund"));
  d->addFields("Target (₹) *", d->number(&SavingsGoalForm::targetAmount, "e.g. 100000"),
               "Target date", d->date(&SavingsGoalForm::targetDate));
  d->canSave([](const SavingsGoalForm& f) { return canSave(f); });
  d->onSave([this, d](const SavingsGoalForm& f) {
    if (saveSavingsGoalForm(store_, f))
      return true;
    d->setMessage("Enter the target as a number above 0, e.g. 50000.");
    return false;
  });
  dialog_ = d;
  d->open();
}

void WealthPage::openContributionDialog(const std::string& goalId) {
  const SavingsGoal* g = store_.state().savingsGoals.findById(goalId);
  if (!g)
    return;
  if (dialog_)
    dialog_->close();
  auto* d = new ContributionDialog(this, "Add Money", "Add", ContributionForm{});
  d->addField("Amount (₹) *", d->number(&ContributionForm::amount, "e.g. 5000"));
  d->addField("Note", d->text(&ContributionForm::note, "Optional"));
  // Only emptiness is checked here; text such as "abc" passes and is left to
  // saveContributionForm().
  d->canSave([](const ContributionForm& f) { return !f.amount.empty(); });
  // goalId is copied because the parameter is a reference that may be gone by the time the user
  // saves.
  d->onSave([this, d, goalId](const ContributionForm& f) {
    if (saveContributionForm(store_, goalId, f))
      return true;
    d->setMessage("Enter the amount as a number above 0, e.g. 2500.");
    return false;
  });
  dialog_ = d;
  d->open();
}

} // namespace tavelo
