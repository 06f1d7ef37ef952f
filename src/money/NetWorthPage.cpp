/*
 * Builds a total card, six figure tiles and a list of holdings once, then refills those same
 * widgets from the store. The constructor lays everything out and registers a store observer;
 * rebuild() takes one state snapshot, computes the net worth from it and pushes the parts into the
 * widgets. The observer calls rebuild() only when the inputs of the net worth have changed.
 * Labels, tiles and values are tied together by position alone.
 */
#include "NetWorthPage.h"

#include "NetWorthPanel.h"
#include "core/clock.h"
#include "investments.h"
#include "shell/theme.h"
#include "store/actions.h"
#include "transactions.h"
#include "wealth.h"

#include <QGridLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavelo {

using ui::qs;

namespace {

constexpr int kRowHeight = 60;

struct Figure {
  const char* label;
  const char* colour; // "" for the accent
};
// Label, tile and value share an index: the constructor makes tile i from entry i, and rebuild()
// writes values[i] into it. Reordering entries here without reordering values there puts amounts
// under the wrong label.
constexpr std::array<Figure, 6> kFigures{{
    {"Equity / MF / Stocks / Gold", ""},
    {"FD / RD (maturity)", "#8B5CF6"},
    {"Income last 90d", "#10B981"},
    {"Savings goals", "#06B6D4"},
    {"Chit funds", "#EC4899"},
    {"Active loans", "#EF4444"},
}};

} // namespace

NetWorthPage::NetWorthPage(PageContext& context, QWidget* parent)
    : Page("💎 Net Worth", "Assets minus liabilities · breakdown by component", parent),
      store_(context.store) {
  connect(addHeaderButton("← Back to Wealth", "btn btn-outline"), &QPushButton::clicked, this,
          [this] { setPage(store_, "wealth"); });
  QVBoxLayout* c = body();
  card_ = new NetWorthCard(false, this);
  c->addWidget(card_);
  auto* grid = new QGridLayout();
  grid->setSpacing(12);
  for (std::size_t i = 0; i < kFigures.size(); ++i) {
    auto* stat = new ui::StatCard({}, qs(kFigures[i].label), {}, {}, this);
    if (*kFigures[i].colour)
      ui::colourText(stat->valueLabel(), qs(kFigures[i].colour));
    else
      addStyleClass(stat->valueLabel(), "text-primary");
    grid->addWidget(stat, static_cast<int>(i / 2), static_cast<int>(i % 2));
    stats_[i] = stat;
  }
  c->addLayout(grid);

  breakdownTitle_ = ui::sectionTitle("Investments breakdown", this);
  c->addWidget(breakdownTitle_);
  // Shown only while there is a holding, so its empty card never shows.
  breakdown_ = new ui::ListCard(
      kRowHeight, "Investments breakdown", "Enter opens the finance page",
      [] { return ui::emptyCard("📈", "No investments", {}); }, this);
  investments_ = breakdown_->list();
  connect(investments_, &ui::CardList::rowActivated, this,
          [this](const std::string&) { setPage(store_, "finance"); });
  c->addWidget(breakdown_);
  c->addWidget(netWorthExplanation(this));
  c->addStretch(1);

  // Registered after the widgets exist, because rebuild() writes to them; the direct call below
  // does the first fill.
  observation_ = Observation(store_.observe([this](const AppState& n, const AppState& p) {
    if (netWorthInputsChanged(n, p))
      rebuild();
  }));
  rebuild();
}

void NetWorthPage::rebuild() {
  const AppState state = store_.state();
  const std::string symbol = currencyOf(state);
  const NetWorth w = netWorth(state, store_.clock().now());
  card_->setTotal(w.total(), symbol);
  // Debt is negated so that the loans read as a deduction: a debt of 50000 is passed on as -50000.
  const std::array<double, 6> values{w.equity, w.deposits, w.income90, w.savings, w.chits, -w.debt};
  for (std::size_t i = 0; i < stats_.size(); ++i)
    stats_[i]->setValue(qs(compactAmountCr(values[i], symbol)));

  std::vector<const Investment*> rows;
  // Only active holdings that are not deposits are listed; deposits have a tile of their own
  // above.
  for (const Investment& i : state.investments)
    if (i.status == "active" && !isDeposit(i))
      rows.push_back(&i);
  breakdownTitle_->setVisible(!rows.empty());
  breakdown_->setVisible(!rows.empty());
  // The text of the cards depends on the holdings and on the currency symbol, so both go into the
  // identity.
  breakdown_->update(ui::ListIdentity().addSource(state.investments.identity()).add(symbol), [&] {
    return ui::recordCards(state.investments, rows, [symbol](const Investment& i) {
      ui::CardRow row;
      row.id = i.id;
      row.icon = "📈";
      row.iconTone = ui::Tone::Purple;
      row.title = qs(i.name);
      row.sub = qs(i.type) + " · " + qs(i.platform.empty() ? "—" : i.platform) + " · invested " +
                qs(compactAmountCr(i.investedAmount, symbol));
      row.value = qs(compactAmountCr(netWorthValue(i), symbol));
      row.valueTone = ui::Tone::Accent;
      return row;
    });
  });
}

} // namespace tavelo
