/*
 * Shows the month's spending and the recurring costs as sections picked by a row of pills. The
 * constructor sets up the pills and the store observer; picking a pill and changing the underlying
 * records both end in rebuild(), which makes a new content widget from a single state snapshot and
 * hands it to the page. The three list sections read pill_ to decide whether an empty list
 * deserves a placeholder. Nothing here edits a record: clicks only switch the page or the pill.
 */
#include "OutflowsPage.h"

#include "NetWorthPanel.h"
#include "core/clock.h"
#include "core/json.h"
#include "outlook.h"
#include "shell/theme.h"
#include "shell/ui/card_list.h"
#include "shell/ui/record_rows.h"
#include "store/actions.h"
#include "subscriptions.h"
#include "transactions.h"
#include "wealth.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace tavelo {

using ui::column;
using ui::qs;

namespace {

constexpr int kRowHeight = 56;
constexpr std::size_t kExpensesShown = 10;

// The stored number as it is, without grouping: "₹649".
QString plainAmount(const std::string& symbol, double value) {
  return qs(symbol + json::numberText(value));
}

// Makes a list card and fills it once. The lambda moves rows out through a reference, so update()
// has to run it at most once and before this function returns. The card is new on each call, with
// no earlier contents to compare, so the identity carries nothing.
ui::ListCard* rowsCard(const QString& name, ui::MakeWidget empty, std::vector<ui::CardRow> rows,
                       QWidget* parent) {
  auto* card = new ui::ListCard(kRowHeight, name, {}, std::move(empty), parent);
  card->update(ui::ListIdentity(), [&] { return ui::rowCards(std::move(rows)); });
  return card;
}

} // namespace

OutflowsPage::OutflowsPage(PageContext& context, QWidget* parent)
    : Page("💳 Outflows", {}, parent), store_(context.store) {
  pills_ = new ui::Segmented({{"all", "All"},
                              {"oneoff", "One-off"},
                              {"recurring", "Recurring"},
                              {"subs", "Subs"},
                              {"audit", "Audit"}},
                             ui::Segmented::Look::Chips, this);
  pills_->setAccessibleName("Show");
  // pill_ has to be set before rebuild(), which picks the sections by it.
  connect(pills_, &ui::Segmented::selected, this, [this](const QString& key) {
    pill_ = key;
    rebuild();
  });
  body()->addWidget(pills_, 0, Qt::AlignLeft);
  observation_ = Observation(store_.observe([this](const AppState& n, const AppState& p) {
    // These are the parts of the state the page draws from. Of the profile only the currency
    // counts, so editing another profile field does not rebuild the page.
    if (!n.transactions.sameAs(p.transactions) ||
        !n.recurringExpenses.sameAs(p.recurringExpenses) ||
        !n.subscriptions.sameAs(p.subscriptions) ||
        n.profile.get().currency != p.profile.get().currency)
      rebuild();
  }));
  rebuild();
}

// Replaces the whole content instead of updating widgets in place, so the page keeps no pointers
// to the widgets inside the sections.
void OutflowsPage::rebuild() {
  const AppState state = store_.state();
  const std::string symbol = currencyOf(state);
  const auto expenses = monthExpenses(state.transactions, dates::monthKey(store_.clock().now()));
  // Active recurring expenses and active subscriptions are counted together: 3 and 2 active ones
  // with 1 paused give "5 recurring". The header line is the same under every pill.
  int recurringCount = 0;
  for (const RecurringExpense& r : state.recurringExpenses)
    recurringCount += r.isActive ? 1 : 0;
  for (const Subscription& s : state.subscriptions)
    recurringCount += s.active ? 1 : 0;
  header()->setSub(qs(compactAmount(totalOf(expenses), symbol)) + " this month · " +
                   QString::number(recurringCount) + " recurring");

  auto* content = new QWidget();
  auto* box = column(14);
  content->setLayout(box);
  // "All" stacks three sections in this order; the audit appears only under its own pill.
  if (pill_ == "all" || pill_ == "oneoff")
    box->addWidget(oneOff(state, symbol));
  if (pill_ == "all" || pill_ == "recurring")
    box->addWidget(recurring(state, symbol));
  if (pill_ == "all" || pill_ == "subs")
    box->addWidget(subscriptions(state, symbol));
  if (pill_ == "audit")
    box->addWidget(audit(state, symbol));
  setContent(content, pills_->buttonFor(pill_));
}

// Builds the month card, the link to the full transactions and the list of expenses. The card's
// total and count cover the whole month even when the list is cut short.
QWidget* OutflowsPage::oneOff(const AppState& state, const std::string& symbol) {
  auto* section = new QWidget();
  auto* box = column(10);
  section->setLayout(box);
  const auto expenses = monthExpenses(state.transactions, dates::monthKey(store_.clock().now()));
  QFrame* month = ui::frame("card", section);
  auto* m = column(4);
  month->setLayout(m);
  m->addWidget(ui::sectionTitle("THIS MONTH", month));
  m->addWidget(ui::label(qs(compactAmount(totalOf(expenses), symbol)),
                         "text-xl font-bold text-amber", month));
  m->addWidget(
      ui::label(QString::number(expenses.size()) + " expenses logged", "text-sm text-2", month));
  box->addWidget(month);
  QPushButton* open = ui::button("Open full transactions →", "btn btn-outline btn-sm", section);
  connect(open, &QPushButton::clicked, this, [this] { setPage(store_, "money"); });
  box->addWidget(open, 0, Qt::AlignLeft);
  // Under "All" an empty month ends here, with the card already saying 0 expenses; under "One-off"
  // the code goes on so that the list can show its placeholder.
  if (expenses.empty() && pill_ != "oneoff")
    return section;
  std::vector<ui::CardRow> rows;
  // Takes the first ten in the order monthExpenses() returns them: with 14 expenses the card reads
  // "14 expenses logged" above ten rows.
  for (std::size_t i = 0; i < expenses.size() && i < kExpensesShown; ++i) {
    const Transaction& t = *expenses[i];
    ui::CardRow r;
    r.id = t.id;
    r.icon = "💳";
    r.iconTone = ui::Tone::Red;
    r.title = qs(t.note.empty() ? t.category : t.note);
    r.sub = qs(t.date);
    r.value = "−" + plainAmount(symbol, t.amount);
    r.valueTone = ui::Tone::Red;
    rows.push_back(std::move(r));
  }
  ui::ListCard* list = rowsCard(
      "This month's expenses", [] { return ui::emptyCard("💳", "No expenses this month", {}); },
      std::move(rows), section);
  connect(list->list(), &ui::CardList::rowActivated, this,
          [this](const std::string&) { setPage(store_, "money"); });
  box->addWidget(list);
  return section;
}

QWidget* OutflowsPage::recurring(const AppState& state, const std::string& symbol) {
  auto* section = new QWidget();
  auto* box = column(10);
  section->setLayout(box);
  std::vector<ui::CardRow> rows;
  for (const RecurringExpense& e : state.recurringExpenses) {
    if (!e.isActive)
      continue;
    ui::CardRow r;
    r.id = e.id;
    r.icon = "🔁";
    r.iconTone = ui::Tone::Purple;
    r.title = qs(e.title);
    // The due day is optional: day 5 in a category Rent reads "monthly · day 5 · Rent", and a
    // record without a day shows a dash in its place.
    r.sub = "monthly · day " + qs(e.dayOfMonth ? json::numberText(*e.dayOfMonth) : "—") + " · " +
            qs(e.category);
    r.value = plainAmount(symbol, e.amount);
    r.valueTone = ui::Tone::Red;
    rows.push_back(std::move(r));
  }
  // The count is taken here because rows is moved into the card below and must not be read
  // afterwards.
  box->addWidget(
      ui::sectionTitle(QStringLiteral("Recurring expenses (%1)").arg(rows.size()), section));
  if (rows.empty() && pill_ != "recurring")
    return section;
  box->addWidget(rowsCard(
      "Recurring expenses", [] { return ui::emptyCard("🔁", "No recurring expenses", {}); },
      std::move(rows), section));
  return section;
}

// The rows and the number in the title cover active subscriptions only. As in recurring(), the
// title stays when the list is empty, and the placeholder is kept for the section's own pill.
QWidget* OutflowsPage::subscriptions(const AppState& state, const std::string& symbol) {
  auto* section = new QWidget();
  auto* box = column(10);
  section->setLayout(box);
  std::vector<ui::CardRow> rows;
  for (const Subscription& s : state.subscriptions) {
    if (!s.active)
      continue;
    ui::CardRow r;
    r.id = s.id;
    r.icon = qs(s.icon);
    r.iconColour = QColor(qs(s.color));
    r.title = qs(s.name);
    r.sub = qs(s.cycle) + " · next: " + qs(s.nextBillingDate);
    r.value = plainAmount(symbol, s.amount);
    r.valueTone = ui::Tone::Red;
    rows.push_back(std::move(r));
  }
  const std::string annual = compactAmount(annualSubscriptionSpend(state.subscriptions), symbol);
  box->addWidget(ui::sectionTitle(
      QStringLiteral("Subscriptions (%1) · ~%2/yr").arg(rows.size()).arg(qs(annual)), section));
  if (rows.empty() && pill_ != "subs")
    return section;
  ui::ListCard* list = rowsCard(
      "Subscriptions", [] { return ui::emptyCard("📺", "No subscriptions", {}); }, std::move(rows),
      section);
  connect(list->list(), &ui::CardList::rowActivated, this,
          [this](const std::string&) { setPage(store_, "subscriptions"); });
  box->addWidget(list);
  return section;
}

// Lists the flagged subscriptions in two independent passes, so one that is both idle and repriced
// gets a card in each group.
QWidget* OutflowsPage::audit(const AppState& state, const std::string& symbol) {
  auto* section = new QWidget();
  auto* box = column(10);
  section->setLayout(box);
  QFrame* spend = ui::frame("card", section);
  auto* s = column(4);
  spend->setLayout(s);
  s->addWidget(ui::sectionTitle("ANNUAL SUB SPEND", spend));
  s->addWidget(ui::label(qs(compactAmount(annualSubscriptionSpend(state.subscriptions), symbol)),
                         "text-xl font-bold text-amber", spend));
  box->addWidget(spend);

  const auto idle = idleSubscriptions(state.subscriptions, store_.clock().now());
  const auto repriced = repricedSubscriptions(state.subscriptions);
  if (!idle.empty()) {
    box->addWidget(ui::sectionTitle("Unused >60d — cancel?", section));
    for (const Subscription* sub : idle) {
      auto* card = new TintedCard(currentTokens().red, true, section);
      auto* c = column(2);
      card->setLayout(c);
      c->addWidget(ui::recordLabel(sub->name, "font-semibold", card));
      c->addWidget(ui::recordLabel("Last used: " + lastUsedDate(*sub).value_or(""),
                                   "text-sm text-red", card));
      box->addWidget(card);
    }
  }
  if (!repriced.empty()) {
    box->addWidget(ui::sectionTitle("Price-hike history", section));
    for (const Subscription* sub : repriced) {
      QFrame* card = ui::frame("card card-sm", section);
      auto* c = column(2);
      card->setLayout(c);
      c->addWidget(ui::recordLabel(sub->name, "font-semibold", card));
      const std::vector<PricePoint> history = priceHistory(*sub);
      // Only the last three price points are shown: a history of five starts at index 2. The size
      // is unsigned, so without the test a history of one or two points would wrap to a huge index
      // and the loop would show none of them.
      const std::size_t from = history.size() > 3 ? history.size() - 3 : 0;
      for (std::size_t i = from; i < history.size(); ++i)
        c->addWidget(
            ui::recordLabel(history[i].date + ": " + symbol + json::numberText(history[i].amount),
                            "text-sm text-2", card));
      c->addWidget(ui::recordLabel("Now: " + symbol + json::numberText(sub->amount),
                                   "text-sm font-semibold text-green", card));
      box->addWidget(card);
    }
  }
  // One flagged subscription in either group is enough to leave this message out.
  if (idle.empty() && repriced.empty())
    box->addWidget(ui::emptyCard("✓", "Nothing flagged",
                                 "All your subs are recent and price-stable.", {}, {}, section));
  return section;
}

} // namespace tavelo
