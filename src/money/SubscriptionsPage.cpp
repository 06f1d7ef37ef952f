/*
 * Shows the subscriptions with their costs and due dates, and the dialog that adds or edits one.
 * The page's constructor builds the tiles, the filter and the list once, and rebuild() refills
 * them from the store. Card buttons and dialog saves change the store and leave the redraw to the
 * observer. A filter change calls rebuild() directly, because the filter belongs to the page and
 * not to the store.
 */
#include "SubscriptionsPage.h"

#include "core/clock.h"
#include "core/money.h"
#include "host/platform.h"
#include "shell/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <cmath>

namespace tavelo {

using ui::column;
using ui::qs;
using ui::row;

namespace {

constexpr int kRowHeight = 68;

// Whole units, no grouping, as the page's figures read: "₹103".
QString wholeRupees(double value) {
  // llround() rounds halves away from zero: 102.5 gives "₹103" and 102.4 gives "₹102".
  return "₹" + QString::number(std::llround(value));
}

QString rupees(double value) {
  return qs(money::amount("₹", value));
}

} // namespace

// --- Dialog ---------------------------------------------------------------------------------

SubscriptionDialog::SubscriptionDialog(QWidget* anywhere, bool editing,
                                       const SubscriptionForm& values)
    : FormDialogOf(anywhere, editing ? "Edit Subscription" : "Add Subscription",
                   editing ? "Update" : "Add", values) {
  // Quick picks write into the form, so they are offered only while adding; an edit starts from
  // the saved values.
  if (!editing) {
    auto* strip = new QWidget();
    auto* picks = row(6);
    picks->setContentsMargins(0, 0, 0, 4);
    strip->setLayout(picks);
    for (const QuickPick& pick : kQuickPicks) {
      QPushButton* b =
          ui::button(qs(pick.icon) + " " + qs(pick.name), "btn btn-outline btn-sm", strip);
      ui::tint(b, qs(pick.color), 0x22, true);
      // The click comes after the loop has ended. Capturing pick by reference works because it
      // names an entry of kQuickPicks and not a copy local to the loop, so that table must outlive
      // the dialog.
      connect(b, &QPushButton::clicked, this,
              [this, &pick] { edit([&](SubscriptionForm& f) { applyQuickPick(f, pick); }); });
      picks->addWidget(b);
    }
    auto* scroll = new QScrollArea();
    scroll->setWidget(strip);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Measured after the buttons are in, since the size hint comes from them. The vertical scroll
    // bar is off, so a height below the strip's own would cut the buttons off with no way to reach
    // the rest.
    scroll->setFixedHeight(strip->sizeHint().height() + 14);
    scroll->setAccessibleName("Quick pick");
    addField("Quick pick", scroll);
  }
  addFields("Name *", text(&SubscriptionForm::name, "e.g. Netflix"), "Amount (₹) *",
            number(&SubscriptionForm::amount, "0"));
  addFields("Billing cycle",
            chips(&SubscriptionForm::cycle,
                  {{"weekly", "Weekly"}, {"monthly", "Monthly"}, {"yearly", "Yearly"}}),
            "Next billing date", date(&SubscriptionForm::nextBillingDate));
  std::vector<ui::Choice> categories;
  for (const CategoryInfo& c : kSubscriptionCategories)
    categories.push_back({qs(c.name), qs(c.icon) + " " + qs(c.name)});
  QComboBox* category = combo(&SubscriptionForm::category, categories);
  // Connected after the binding, so the form already holds the new category.
  connect(category, &QComboBox::currentIndexChanged, this,
          [this] { edit([](SubscriptionForm& f) { chooseCategory(f, f.category); }); });
  addField("Category", category);
  QStringList swatches;
  for (std::string_view c : kSubscriptionColors)
    swatches << qs(c);
  addField("Color", colours(&SubscriptionForm::color, swatches));
  // The qualifier is needed: inside the dialog a plain canSave finds the inherited member that
  // registers this check, which hides the free function that tests the form.
  canSave([](const SubscriptionForm& f) { return tavelo::canSave(f); });
}

// --- Page -----------------------------------------------------------------------------------

SubscriptionsPage::SubscriptionsPage(PageContext& context, QWidget* parent)
    : Page("Subscriptions", {}, parent), store_(context.store), platform_(context.platform) {
  connect(addHeaderButton("+ Add Subscription"), &QPushButton::clicked, this,
          [this] { openDialog(); });
  QVBoxLayout* c = body();
  auto* stats = row(14);
  active_ = new ui::StatCard("🔄", "Active Subscriptions", {}, {}, this);
  monthly_ = new ui::StatCard("💸", "Monthly Cost", {}, "across all active", this);
  yearly_ = new ui::StatCard("📅", "Yearly Cost", {}, "estimated annual spend", this);
  addStyleClass(monthly_->valueLabel(), "text-red");
  addStyleClass(yearly_->valueLabel(), "text-amber");
  for (ui::StatCard* card : {active_, monthly_, yearly_})
    stats->addWidget(card, 1);
  c->addLayout(stats);

  filterTabs_ = new ui::Segmented({{"all", "All"}, {"active", "Active"}, {"paused", "Paused"}},
                                  ui::Segmented::Look::Tabs, this);
  filterTabs_->setAccessibleName("Status");
  connect(filterTabs_, &ui::Segmented::selected, this, [this](const QString& key) {
    filter_ = key;
    rebuild();
  });
  c->addWidget(filterTabs_, 0, Qt::AlignLeft);

  listCard_ = new ui::ListCard(
      kRowHeight, "Subscriptions", "Press Delete to remove the selected subscription",
      [this] {
        return ui::emptyCard("🔄", "No subscriptions yet",
                             "Track all your recurring payments in one place", "Add Subscription",
                             [this] { openDialog(); });
      },
      this);
  list_ = listCard_->list();
  connect(list_, &ui::CardList::actionTriggered, this,
          [this](const std::string& id, const QString& key) { onAction(id, key); });
  connect(list_, &ui::CardList::rowActivated, this,
          [this](const std::string& id) { openDialog(id); });
  c->addWidget(listCard_);
  c->addStretch(1);

  observation_ = Observation(store_.observe([this](const AppState& next, const AppState& previous) {
    // The due texts go stale when the day changes even if no subscription does, so the day last
    // drawn is compared too, and any store change on a new day redraws the page.
    if (!next.subscriptions.sameAs(previous.subscriptions) ||
        dates::localDateKey(store_.clock().now()) != shownDay_)
      rebuild();
  }));
  rebuild();
}

// The header and the tiles cover all subscriptions; the filter narrows only the rows.
void SubscriptionsPage::rebuild() {
  const AppState state = store_.state();
  const dates::Millis now = store_.clock().now();
  int active = 0;
  for (const Subscription& s : state.subscriptions)
    active += s.active ? 1 : 0;
  // What is not active counts as paused: 7 subscriptions with 5 active leave 2 paused.
  const int paused = static_cast<int>(state.subscriptions.size()) - active;
  const double monthly = monthlySubscriptionCost(state.subscriptions);
  header()->setSub(QStringLiteral("%1 active · %2/mo").arg(active).arg(wholeRupees(monthly)));
  active_->setValue(QString::number(active));
  active_->setSub(QStringLiteral("%1 paused").arg(paused));
  monthly_->setValue(wholeRupees(monthly));
  // Multiplied before rounding: 102.6 a month shows as "₹103" and as "₹1231" a year, not the 1236
  // that twelve times the rounded figure would give.
  yearly_->setValue(wholeRupees(12 * monthly));

  // The due texts follow the local day, so the day is part of what the rows show.
  shownDay_ = dates::localDateKey(now);
  ui::ListIdentity identity;
  identity.addSource(state.subscriptions.identity()).add(filter_).add(shownDay_);
  listCard_->update(identity, [&] {
    return ui::recordCards(state.subscriptions,
                           subscriptionsShown(state.subscriptions, filter_.toStdString()),
                           [now](const Subscription& s) { return cardOf(s, now); });
  });
}

// Turns one subscription into a card. The time is passed in, so the cards of one rebuild are all
// dated from the same moment.
ui::CardRow SubscriptionsPage::cardOf(const Subscription& s, dates::Millis now) {
  ui::CardRow row;
  row.id = s.id;
  row.icon = qs(s.icon);
  row.iconColour = QColor(qs(s.color));
  row.title = qs(s.name);
  row.faded = !s.active;
  const DueInfo due = dueInfo(s, now);
  if (!s.active)
    row.badges.emplace_back("Paused", ui::Tone::Amber);
  if (due.overdue)
    row.badges.emplace_back("Overdue", ui::Tone::Red);
  if (due.soon)
    row.badges.emplace_back("Due soon", ui::Tone::Amber);
  row.sub = qs(s.category) + " · " + rupees(s.amount) + "/" + qs(s.cycle);
  // The due text and the last use are optional parts, each bringing its own separator, so none is
  // left dangling when a part is missing.
  if (!due.text.empty())
    row.sub += " · " + qs(due.text);
  if (const std::optional<std::string> used = lastUsedDate(s))
    row.sub += " · used " + qs(dates::displayDate(*used));
  row.value = rupees(s.amount) + "/" + qs(cycleShort(s.cycle));
  row.valueColour = QColor(qs(s.color));
  using ui::ActionLook;
  using ui::CardAction;
  row.actions = {
      CardAction::button("used", "Used today", ActionLook::Outline),
      CardAction::button("toggle", s.active ? "Pause" : "Resume", ActionLook::Outline),
      CardAction::button("edit", "Edit", ActionLook::Outline),
      CardAction::button("delete", "✕", ActionLook::Danger, "Delete"),
  };
  return row;
}

// An id whose record is no longer there does nothing. Past that check every change goes by id, and
// s only supplies the name for the question.
void SubscriptionsPage::onAction(const std::string& id, const QString& key) {
  const Subscription* s = store_.state().subscriptions.findById(id);
  if (!s)
    return;
  if (key == "used") {
    markSubscriptionUsed(store_, id);
  } else if (key == "toggle") {
    updateSubscription(store_, id, [](Subscription& x) { x.active = !x.active; });
  } else if (key == "edit") {
    openDialog(id);
  } else if (key == "delete") {
    if (platform_.askYesNo("Delete " + s->name + "?"))
      deleteSubscription(store_, id);
  }
}

// An empty id opens the form for a new subscription, and so does an id that is not found. A dialog
// still open is closed first, so dialog_ has a single one to track.
void SubscriptionsPage::openDialog(const std::string& editId) {
  if (dialog_)
    dialog_->close();
  const dates::Millis now = store_.clock().now();
  const Subscription* editing =
      editId.empty() ? nullptr : store_.state().subscriptions.findById(editId);
  // Left empty when no record was found, so the save handler does not carry an id that matches
  // nothing. The handler captures it by value because saving happens after this function has
  // returned.
  const std::string id = editing ? editId : std::string();
  dialog_ = new SubscriptionDialog(this, editing != nullptr,
                                   editing ? formOf(*editing)
                                           : newSubscriptionForm(dates::utcDateKey(now)));
  dialog_->onSave([this, id](const SubscriptionForm& f) {
    // The clock is read again on saving: a dialog opened before midnight and saved after it passes
    // the new day.
    if (!saveSubscriptionForm(store_, id, f, dates::localDateKey(store_.clock().now()))) {
      dialog_->setMessage("Enter the amount as a number, e.g. 649 or 99.50.");
      return false;
    }
    return true;
  });
  dialog_->open();
}

} // namespace tavelo
