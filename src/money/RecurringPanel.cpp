/*
 * Lists every recurring expense as a card with buttons to pause, resume and delete it, and opens
 * the dialog that adds one. Actions do not touch the list directly: they change the store, the
 * observer sees that the recurring expenses or the profile differ, and rebuild() makes the cards
 * from the new state. Unsaved dialog input lives in draft_, which outlasts the dialog.
 */
#include "RecurringPanel.h"

#include "core/money.h"
#include "host/platform.h"
#include "shell/ui/widgets.h"
#include "transactions.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavelo {

using ui::column;
using ui::qs;
using ui::row;

namespace {
constexpr int kRowHeight = 64;
} // namespace

RecurringPanel::RecurringPanel(AppStore& store, Platform& platform, QWidget* parent)
    : QWidget(parent), store_(store), platform_(platform) {
  auto* c = column(12);
  c->setContentsMargins(0, 0, 0, 0);
  setLayout(c);
  auto* top = row(10);
  QLabel* hint =
      ui::label("Recurring expenses auto-create a transaction once per month on their due day.",
                "text-sm text-3", this);
  hint->setWordWrap(true);
  top->addWidget(hint, 1);
  QPushButton* add = ui::button("+ Add Recurring", "btn btn-primary btn-sm", this);
  connect(add, &QPushButton::clicked, this, [this] { openDialog(); });
  top->addWidget(add);
  c->addLayout(top);

  listCard_ = new ui::ListCard(
      kRowHeight, "Recurring expenses", "Press Delete to remove the selected recurring expense",
      [this] {
        return ui::emptyCard("🔁", "No recurring expenses",
                             "Add rent, subscriptions, utilities — they'll auto-add each month",
                             "Add Recurring Expense", [this] { openDialog(); });
      },
      this);
  list_ = listCard_->list();
  connect(list_, &ui::CardList::actionTriggered, this,
          [this](const std::string& id, const QString& key) { onAction(id, key); });
  c->addWidget(listCard_);

  observation_ = Observation(store_.observe([this](const AppState& next, const AppState& previous) {
    if (!next.recurringExpenses.sameAs(previous.recurringExpenses) ||
        !next.profile.sameAs(previous.profile))
      rebuild();
  }));
  rebuild();
}

// Paused expenses stay in the list, since this is where they are resumed. The identity holds the
// records and the currency, the two things cardOf() reads.
void RecurringPanel::rebuild() {
  const AppState state = store_.state();
  const std::string currency = currencyOf(state);
  ui::ListIdentity identity;
  identity.addSource(state.recurringExpenses.identity()).add(currency);
  listCard_->update(identity, [&] {
    std::vector<const RecurringExpense*> rows;
    for (const RecurringExpense& r : state.recurringExpenses)
      rows.push_back(&r);
    return ui::recordCards(state.recurringExpenses, std::move(rows),
                           [currency](const RecurringExpense& r) { return cardOf(r, currency); });
  });
}

ui::CardRow RecurringPanel::cardOf(const RecurringExpense& r, const std::string& currency) {
  ui::CardRow row;
  row.id = r.id;
  // A category without an icon of its own falls back to the repeat sign.
  const std::optional<std::string_view> icon = categoryIcon(r.category);
  row.icon = qs(icon ? *icon : "🔁");
  row.iconTone = r.isActive ? ui::Tone::Primary : ui::Tone::Muted;
  row.title = qs(r.title);
  row.state = r.isActive ? QString() : QStringLiteral("Paused");
  row.sub = qs(recurringScheduleLine(r));
  row.value = "−" + qs(money::amount(currency, r.amount));
  row.valueTone = ui::Tone::Red;
  using ui::ActionLook;
  using ui::CardAction;
  row.actions = {
      CardAction::button("toggle", r.isActive ? "⏸" : "▶", ActionLook::Outline,
                         r.isActive ? "Pause" : "Resume"),
      CardAction::button("delete", "✕", ActionLook::Danger, "Delete"),
  };
  return row;
}

// Handles the keys cardOf() gives its buttons; any other key is ignored. Deleting asks first,
// while a toggle is undone by pressing the button again.
void RecurringPanel::onAction(const std::string& id, const QString& key) {
  if (key == "toggle") {
    // Flips the stored value, not the one the card was drawn with.
    updateRecurringExpense(store_, id, [](RecurringExpense& x) { x.isActive = !x.isActive; });
  } else if (key == "delete") {
    if (platform_.askYesNo("Delete this recurring expense?"))
      deleteRecurringExpense(store_, id);
  }
}

// Opens a fresh form or the one left unfinished: type "Rent", close the dialog, and the next one
// starts with "Rent" from draft_.
void RecurringPanel::openDialog() {
  // dialog_ is a QPointer and turns null once its dialog is deleted, so only a dialog that still
  // exists is closed. This keeps two dialogs from writing to the same draft_.
  if (dialog_)
    dialog_->close();
  const QString currency = qs(currencyOf(store_.state()));
  dialog_ = new ui::FormDialogOf<RecurringForm>(this, "Add Recurring Expense", "Save", draft_);
  dialog_->addField("Title *",
                    dialog_->text(&RecurringForm::title, "e.g. Rent, Netflix, Gym membership"));
  dialog_->addFields("Amount (" + currency + ") *", dialog_->number(&RecurringForm::amount, "0.00"),
                     "Day of month",
                     dialog_->number(&RecurringForm::day, "1", ui::NumberRule{2, 0, false}));
  std::vector<ui::Choice> categories;
  for (const CategoryInfo& c : kExpenseCategories)
    categories.push_back({qs(c.name), qs(c.icon) + " " + qs(c.name)});
  dialog_->addField("Category", dialog_->combo(&RecurringForm::category, categories));
  dialog_->canSave([](const RecurringForm& f) { return canSave(f); });
  // Copies each edit as it is reported, so closing needs no step of its own to keep the input.
  dialog_->onEdited([this](const RecurringForm& f) { draft_ = f; });
  // A refused save shows the message and returns false with draft_ untouched; the draft is cleared
  // only once the save has succeeded.
  dialog_->onSave([this](const RecurringForm& f) {
    if (!saveRecurringForm(store_, f)) {
      dialog_->setMessage("Enter an amount above 0 and a day of the month from 1 to 31.");
      return false;
    }
    draft_ = RecurringForm{};
    return true;
  });
  dialog_->open();
}

} // namespace tavelo
