/*
 * Fills the money landing page from a copy of the store's state. The constructor lays out the
 * tiles and lists once, and refresh() then recalculates every figure and writes it into the same
 * widgets. It runs once at the end of construction and again when transactions, subscriptions,
 * vehicles or the profile change. The clock is read once per refresh, so the month's totals and
 * the coming renewals are judged from the same moment.
 */
#include "MoneyOverviewPage.h"

#include "core/clock.h"
#include "core/json.h"
#include "core/money.h"
#include "money/money_overview.h"
#include "money/transactions.h"
#include "shell/attention_strip.h"
#include "shell/theme.h"
#include "shell/ui/tiles.h"
#include "store/vehicle_glance.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <climits>
#include <cmath>

namespace tavelo {

using ui::qs;

namespace {

// Limits both the vehicles requested in refresh() and the rows the list accepts, so the two stay
// equal.
constexpr std::size_t kVehicles = 4;

// Drops the opposite colour first, because the net tile can change from one to the other between
// refreshes.
void colourValue(ui::StatTile* tile, bool good) {
  QLabel* value = tile->valueLabel();
  removeStyleClass(value, good ? "text-red" : "text-green");
  addStyleClass(value, good ? "text-green" : "text-red");
}

QString entries(int count) {
  return QString::number(count) + " entries";
}

} // namespace

MoneyOverviewPage::MoneyOverviewPage(PageContext& context, QWidget* parent)
    : Page("💳 Money", "Where it goes — transactions, finance, subscriptions, vehicle costs.",
           parent),
      store_(context.store) {
  QVBoxLayout* c = body();
  strip_ = new AttentionStrip(store_, this);
  c->addWidget(strip_);

  income_ = new ui::StatTile("📈", "Income this month", {}, {}, "money", this);
  expense_ = new ui::StatTile("📉", "Expense this month", {}, {}, "money", this);
  net_ = new ui::StatTile("✅", "Net saved", {}, "Reports →", "reports", this);
  // Income and expense keep these colours for good; only the net tile is coloured again in
  // refresh().
  colourValue(income_, true);
  colourValue(expense_, false);
  c->addLayout(ui::tileRow({income_, expense_, net_}, store_));

  // INT_MAX means the list sets no practical limit of its own, so every renewal found is passed on
  // to be shown.
  renewals_ =
      new ui::ShortList("🔄 Renewing this week", INT_MAX, "Nothing due in the next 7 days.", this);
  c->addWidget(renewals_);
  vehicles_ = new ui::ShortList("🚗 Vehicles", static_cast<int>(kVehicles), {}, this);
  vehicles_->opensPagesIn(store_);
  c->addWidget(vehicles_);
  c->addStretch(1);

  observation_ = Observation(store_.observe([this](const AppState& next, const AppState& previous) {
    if (!next.transactions.sameAs(previous.transactions) ||
        !next.subscriptions.sameAs(previous.subscriptions) ||
        !next.vehicles.sameAs(previous.vehicles) || !next.profile.sameAs(previous.profile))
      refresh();
  }));
  refresh();
}

void MoneyOverviewPage::refresh() {
  const AppState state = store_.state();
  const dates::Millis now = store_.clock().now();
  const std::string symbol = currencyOf(state);
  const auto money = [&](double value) { return qs(money::amount(symbol, value)); };

  const MonthTotals month = monthTotals(state.transactions, dates::monthKey(now));
  income_->setValue(money(month.income));
  income_->setSub(entries(month.incomeCount));
  expense_->setValue(money(month.expense));
  expense_->setSub(entries(month.expenseCount));
  const bool saved = month.net() >= 0;
  // The label carries the sign, so the amount is shown without one: income 500 and expense 800
  // reads "Net deficit" with 300. A net of exactly 0 counts as saved.
  net_->setLabel(saved ? "✅" : "⚠️", saved ? "Net saved" : "Net deficit");
  net_->setValue(money(std::abs(month.net())));
  colourValue(net_, saved);

  std::vector<ui::ShortList::Row> renewals;
  for (const Subscription* s : renewingThisWeek(state.subscriptions, now)) {
    ui::ShortList::Row r;
    r.icon = "🔄";
    r.text = qs(s->name);
    r.rightText = qs(s->nextBillingDate) + " · " + qs(symbol) + qs(json::numberText(s->amount));
    renewals.push_back(std::move(r));
  }
  renewals_->setRows(std::move(renewals));

  std::vector<ui::ShortList::Row> vehicles;
  for (const VehicleGlance& v : vehicleGlances(state, kVehicles)) {
    ui::ShortList::Row r;
    r.icon = "🚗";
    r.text = qs(v.name);
    r.rightText = qs(v.regNumber.empty() ? v.model : v.regNumber);
    r.pageId = "vehicle";
    vehicles.push_back(std::move(r));
  }
  // Visibility has to be decided before the next line, which moves the rows away.
  vehicles_->setVisible(!vehicles.empty());
  vehicles_->setRows(std::move(vehicles));
}

} // namespace tavelo
