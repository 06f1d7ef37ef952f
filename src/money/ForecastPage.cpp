/*
 * Turns the store's state into one of two views, budget bars or projected balances, picked by the
 * key in pill_. The tab signal and the store observer both end in rebuild(), which takes a fresh
 * state and makes a whole new widget tree instead of patching the old one. The sums come from
 * budgetShares() and cashFlow(), both given the store's clock, so the code here decides only
 * colours, text and layout.
 */
#include "ForecastPage.h"

#include "NetWorthPanel.h"
#include "core/clock.h"
#include "outlook.h"
#include "shell/theme.h"
#include "shell/ui/card_list.h"
#include "shell/ui/line_list.h"
#include "shell/ui/record_rows.h"
#include "store/actions.h"
#include "transactions.h"
#include "wealth.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace tavelo {

using ui::column;
using ui::qs;
using ui::row;

namespace {

constexpr int kEventRowHeight = 52;
constexpr std::size_t kEventsShown = 30;

// Colour of the figure's text. It differs from levelFill() only for Fine, which is muted here so
// that the numbers stand out just when a cap is near or passed.
ui::Paint levelPaint(ShareLevel level) {
  switch (level) {
  case ShareLevel::Over:
    return ui::Tone::Red;
  case ShareLevel::Near:
    return ui::Tone::Amber;
  case ShareLevel::Fine:
    break;
  }
  return ui::Tone::Muted;
}

ui::Paint levelFill(ShareLevel level) {
  switch (level) {
  case ShareLevel::Over:
    return ui::Tone::Red;
  case ShareLevel::Near:
    return ui::Tone::Amber;
  case ShareLevel::Fine:
    break;
  }
  return ui::Tone::Green;
}

} // namespace

ForecastPage::ForecastPage(PageContext& context, QWidget* parent)
    : Page("📊 Forecast", "Spending caps + 90-day projection", parent), store_(context.store) {
  pills_ = new ui::Segmented({{"budgets", "💰 Budgets"}, {"cashflow", "📈 Cash flow"}},
                             ui::Segmented::Look::Tabs, this);
  pills_->setAccessibleName("View");
  // pill_ has to change before rebuild(), which reads it to choose the view.
  connect(pills_, &ui::Segmented::selected, this, [this](const QString& key) {
    pill_ = key;
    rebuild();
  });
  body()->addWidget(pills_, 0, Qt::AlignLeft);
  // The condition lists the state that should redraw the page. A view that starts to use another
  // collection needs it added here, or the page keeps showing old figures. Of the profile just the
  // currency is compared, so other profile edits cause no rebuild.
  observation_ = Observation(store_.observe([this](const AppState& n, const AppState& p) {
    if (!n.transactions.sameAs(p.transactions) || !n.budgets.sameAs(p.budgets) ||
        !n.incomeLogs.sameAs(p.incomeLogs) || !n.incomeSources.sameAs(p.incomeSources) ||
        !n.recurringExpenses.sameAs(p.recurringExpenses) ||
        !n.subscriptions.sameAs(p.subscriptions) ||
        n.profile.get().currency != p.profile.get().currency)
      rebuild();
  }));
  // Comes after pills_ is made, because rebuild() asks it for the button of the current key.
  rebuild();
}

// One state is read once and handed down, so a view never mixes two moments. A key other than
// "cashflow" falls back to the budgets.
void ForecastPage::rebuild() {
  const AppState state = store_.state();
  setContent(pill_ == "cashflow" ? cashFlowView(state) : budgets(state), pills_->buttonFor(pill_));
}

QWidget* ForecastPage::budgets(const AppState& state) {
  auto* content = new QWidget();
  auto* box = column(10);
  content->setLayout(box);
  QPushButton* manage = ui::button("＋ Manage budgets", "btn btn-outline btn-sm", content);
  connect(manage, &QPushButton::clicked, this, [this] { setPage(store_, "money"); });
  box->addWidget(manage, 0, Qt::AlignLeft);
  if (state.budgets.empty()) {
    box->addWidget(
        ui::emptyCard("💰", "No budgets", "Set spending caps by category.", {}, {}, content));
    return content;
  }
  // One card per budget record, painted as one list: three years of monthly budgets are
  // hundreds of cards.
  const std::string symbol = currencyOf(state);
  std::vector<ui::Line> lines;
  for (const BudgetShare& b : budgetShares(state, store_.clock().now())) {
    // The colour is judged on the share itself, not on the percent printed in the note.
    const ShareLevel level = shareLevel(b.share);
    const long long percent = sharePercent(b.share);
    ui::Line line;
    line.name = qs(b.budget->category);
    line.strongName = true;
    line.figure =
        qs(compactAmount(b.spent, symbol) + " / " + compactAmount(b.budget->limit, symbol));
    line.figurePaint = levelPaint(level);
    line.strongFigure = false;
    // The bar stops at full while the note does not: 130 percent gives 1.0 and "130% used", 45
    // percent gives 0.45.
    line.bar = static_cast<double>(std::min<long long>(percent, 100)) / 100;
    line.barPaint = levelFill(level);
    line.note = QString::number(percent) + "% used";
    lines.push_back(std::move(line));
  }
  auto* cards = new ui::LineList(std::move(lines), 10, content);
  cards->setLook(ui::LineList::Look::Cards);
  cards->setBarHeight(8);
  cards->setAccessibleName("Budgets");
  box->addWidget(cards);
  return content;
}

QWidget* ForecastPage::cashFlowView(const AppState& state) {
  auto* content = new QWidget();
  auto* box = column(12);
  content->setLayout(box);
  const std::string symbol = currencyOf(state);
  // One projection feeds the balances, the warning and the events below, so they agree with each
  // other.
  const CashFlow flow = cashFlow(state, store_.clock().now());

  QFrame* start = ui::frame("card", content);
  auto* startBox = column(4);
  start->setLayout(startBox);
  startBox->addWidget(ui::sectionTitle("STARTING BALANCE (90-DAY NET)", start));
  startBox->addWidget(ui::label(
      qs(compactAmount(flow.start, symbol)),
      flow.start >= 0 ? "text-xl font-bold text-primary" : "text-xl font-bold text-red", start));
  box->addWidget(start);

  auto* horizons = row(12);
  const std::pair<const char*, double> at[] = {
      {"In 30d", flow.in30}, {"In 60d", flow.in60}, {"In 90d", flow.in90}};
  for (const auto& [label, value] : at) {
    auto* stat = new ui::StatCard({}, label, qs(compactAmount(value, symbol)), {}, content);
    addStyleClass(stat->valueLabel(), value >= 0 ? "text-green" : "text-red");
    horizons->addWidget(stat, 1);
  }
  box->addLayout(horizons);

  // Tests the lowest projected balance, not the three horizon figures, so a dip that falls between
  // two horizons can still raise the warning.
  if (flow.lowest < 0) {
    auto* warning = new TintedCard(currentTokens().red, true, content);
    auto* w = column(4);
    warning->setLayout(w);
    w->addWidget(ui::label("⚠ Balance projected to go negative", "font-bold text-red", warning));
    w->addWidget(ui::label("Lowest projected: " + qs(compactAmount(flow.lowest, symbol)) +
                               ". Reschedule a large expense.",
                           "text-sm text-2", warning));
    box->addWidget(warning);
  }

  box->addWidget(ui::sectionTitle("Upcoming events", content));
  auto* events = new ui::ListCard(
      kEventRowHeight, "Upcoming events", {},
      [] { return ui::emptyCard("📊", "No scheduled events", {}); }, content);
  std::vector<ui::CardRow> rows;
  for (std::size_t i = 0; i < flow.events.size() && i < kEventsShown; ++i) {
    const CashEvent& e = flow.events[i];
    ui::CardRow r;
    // The position serves as the id. That is enough here, since the rows are made anew with each
    // view and have no actions that would need to find a record.
    r.id = std::to_string(i);
    r.title = qs(e.label);
    r.sub = qs(e.date);
    // Whole units with halves rounded up on the absolute value: 1234.5 reads "+" with 1235, and
    // -1234.5 also gives 1235, without the plus and in red.
    r.value = (e.amount >= 0 ? "+" : "") + qs(symbol) +
              QString::number(static_cast<long long>(std::floor(std::fabs(e.amount) + 0.5)));
    r.valueTone = e.amount >= 0 ? ui::Tone::Green : ui::Tone::Red;
    rows.push_back(std::move(r));
  }
  // The lambda moves rows out through a reference to a local, so it is good for one call, made
  // before this function returns.
  events->update(ui::ListIdentity(), [&] { return ui::rowCards(std::move(rows)); });
  box->addWidget(events);
  return content;
}

} // namespace tavelo
