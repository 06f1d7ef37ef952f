/*
 * Builds two read-only pages of dated items, one grouped by date and one split by how near the
 * expiry is. Each page observes the store; when a list it draws on changes, or the UTC day has
 * turned since the last build, it makes its whole content again and hands it to setContent. Both
 * turn their items into rows through itemList, each with its own function to describe a row, and
 * activating a row opens the page its item names.
 */
#include "AlertsPage.h"

#include "alerts.h"
#include "core/clock.h"
#include "shell/theme.h"
#include "shell/ui/card_list.h"
#include "shell/ui/record_rows.h"
#include "store/actions.h"

#include <QLabel>
#include <QVBoxLayout>
#include <map>

namespace tavelo {

using ui::column;
using ui::qs;

namespace {

constexpr int kRowHeight = 58;
// Caps the rows of the vault's last section; its heading still counts the whole list.
constexpr std::size_t kLaterShown = 15;

// A list of the items, made once (the page is rebuilt whole when its records change); activating
// a row opens the page of its item.
template <class Item, class Describe>
ui::ListCard* itemList(const QString& name, std::vector<const Item*> items, Describe describe,
                       AppStore& store, QWidget* parent) {
  auto* card = new ui::ListCard(
      kRowHeight, name, "Enter opens the page of the item",
      [] { return ui::emptyCard({}, {}, {}); }, parent);
  std::vector<ui::CardRow> rows;
  std::map<std::string, std::string> targets; // row id → page
  for (const Item* item : items) {
    rows.push_back(describe(*item));
    // Keyed by the id the finished row carries. If two items share an id, the later target
    // replaces the earlier one.
    targets[rows.back().id] = item->target;
  }
  // The callback borrows `rows` and empties it, so it is good for one call, made before this
  // function returns.
  card->update(ui::ListIdentity(), [&] { return ui::rowCards(std::move(rows)); });
  // The handler owns the map, because the items belong to the caller's rebuild and are gone by the
  // time of a click. With the card as context, the connection ends when the card is destroyed.
  QObject::connect(card->list(), &ui::CardList::rowActivated, card,
                   [targets = std::move(targets), &store](const std::string& id) {
                     if (const auto it = targets.find(id); it != targets.end())
                       setPage(store, it->second);
                   });
  return card;
}

ui::CardRow alertRow(const AlertItem& item) {
  ui::CardRow r;
  r.id = item.id;
  r.icon = qs(item.emoji);
  r.iconTone = item.urgency >= 3 ? ui::Tone::Red : ui::Tone::Primary;
  r.title = qs(item.title);
  r.sub = qs(item.sub);
  if (item.urgency >= 3)
    r.badges.emplace_back("!", ui::Tone::Red, "Urgent");
  return r;
}

} // namespace

// --- Alerts ---------------------------------------------------------------------------------

AlertsPage::AlertsPage(PageContext& context, QWidget* parent)
    : Page("🔔 Alerts", {}, parent), store_(context.store) {
  // The day is compared on each store notification, so after UTC midnight even a change to an
  // unrelated list rebuilds the page and words its headings for the new day.
  observation_ = Observation(store_.observe([this](const AppState& n, const AppState& p) {
    if (!n.reminders.sameAs(p.reminders) || !n.medicationLogs.sameAs(p.medicationLogs) ||
        !n.subscriptions.sameAs(p.subscriptions) || !n.vehicles.sameAs(p.vehicles) ||
        !n.insurance.sameAs(p.insurance) || !n.investments.sameAs(p.investments) ||
        !n.recurringExpenses.sameAs(p.recurringExpenses) ||
        dates::utcDateKey(store_.clock().now()) != shownDay_)
      rebuild();
  }));
  rebuild();
}

void AlertsPage::rebuild() {
  const AppState state = store_.state();
  // One reading of the clock serves both the day and the items, so they cannot fall on different
  // sides of midnight.
  const dates::Millis now = store_.clock().now();
  shownDay_ = dates::utcDateKey(now);
  const std::vector<AlertItem> items = alertItems(state, now);
  header()->setSub(QString::number(items.size()) + " items needing attention across all sources");
  auto* content = new QWidget();
  auto* box = column(10);
  content->setLayout(box);
  if (items.empty()) {
    box->addWidget(ui::emptyCard("✨", "Nothing pressing",
                                 "No alerts in the next 30 days. Enjoy the calm.", {}, {},
                                 content));
  }
  for (const AlertGroup& group : groupByDate(items)) {
    const AlertHeading heading = alertHeading(group.date, shownDay_);
    QLabel* title = ui::sectionTitle(qs(heading.text), content);
    // Today is amber and every other tone that is not plain is red.
    if (heading.tone != HeadingTone::Plain)
      addStyleClass(title, heading.tone == HeadingTone::Today ? "text-amber" : "text-red");
    box->addWidget(title);
    box->addWidget(itemList(qs(heading.text), group.items, alertRow, store_, content));
  }
  setContent(content);
}

// --- Vault ----------------------------------------------------------------------------------

VaultPage::VaultPage(PageContext& context, QWidget* parent)
    : Page("🗄 Vault", {}, parent), store_(context.store) {
  observation_ = Observation(store_.observe([this](const AppState& n, const AppState& p) {
    if (!n.insurance.sameAs(p.insurance) || !n.vehicles.sameAs(p.vehicles) ||
        !n.vehicleDocuments.sameAs(p.vehicleDocuments) ||
        dates::utcDateKey(store_.clock().now()) != shownDay_)
      rebuild();
  }));
  rebuild();
}

void VaultPage::rebuild() {
  const AppState state = store_.state();
  const dates::Millis now = store_.clock().now();
  shownDay_ = dates::utcDateKey(now);
  // The sections hold pointers to these items, so `items` must stay alive and unchanged until the
  // last section is built.
  const std::vector<VaultItem> items = vaultItems(state);
  const VaultSections sections = vaultSections(items, now);
  header()->setSub(QStringLiteral("%1 items · %2 expired · %3 expiring soon")
                       .arg(items.size())
                       .arg(sections.expired.size())
                       .arg(sections.soon.size()));
  auto* content = new QWidget();
  auto* box = column(10);
  content->setLayout(box);
  if (items.empty())
    box->addWidget(ui::emptyCard("🗄", "Nothing in the vault",
                                 "Add an insurance policy or a vehicle to see them here.", {}, {},
                                 content));
  auto describe = [now](const VaultItem& item) {
    ui::CardRow r;
    r.id = item.id;
    r.icon = qs(item.emoji);
    r.title = qs(item.title);
    r.sub = qs(item.sub);
    // When no day count can be had from the expiry, 0 stands in and the row is amber.
    const std::int64_t days = alertDaysUntil(item.expiry, now).value_or(0);
    r.value = qs(item.expiry);
    // With -1 day left the value is red, with 0 or 30 amber, with 31 muted. The badge takes the
    // same tone.
    r.valueTone = days < 0 ? ui::Tone::Red : days <= 30 ? ui::Tone::Amber : ui::Tone::Muted;
    r.badges.emplace_back(qs(expiryText(days)), r.valueTone);
    return r;
  };
  auto section = [&](const QString& title, const char* tone, std::vector<const VaultItem*> list,
                     std::size_t most) {
    if (list.empty())
      return;
    // The count goes into the heading before the list is cut: 40 later items give "Later (40)"
    // above 15 rows. `list` is a copy, so cutting it leaves the sections as they were.
    const QString text = title.arg(list.size());
    QLabel* heading = ui::sectionTitle(text, content);
    if (*tone)
      addStyleClass(heading, tone);
    box->addWidget(heading);
    if (list.size() > most)
      list.resize(most);
    box->addWidget(itemList(text, std::move(list), describe, store_, content));
  };
  // Passing the list's own size as the limit means nothing is cut.
  section("Expired (%1)", "text-red", sections.expired, sections.expired.size());
  section("Next 30 days (%1)", "text-amber", sections.soon, sections.soon.size());
  section("Later (%1)", "", sections.later, kLaterShown);
  setContent(content);
}

} // namespace tavelo
