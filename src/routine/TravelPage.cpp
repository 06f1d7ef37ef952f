/*
 * Lists trips as cards with their spending against budget, and opens at most one of them to show
 * its expenses. Data is read from the store, and edits, additions and deletions go back to it; the
 * change then reaches the observer, which rebuilds the whole content instead of patching cards. A
 * rebuild makes the first cards at once and leaves the rest to later turns of the event loop, each
 * of which checks that its content is still the one on show. The add and edit forms live in
 * dialogs, one at a time.
 */
#include "TravelPage.h"

#include "core/clock.h"
#include "core/dates.h"
#include "core/money.h"
#include "host/platform.h"
#include "money/transactions.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace tavelo {

using ui::column;
using ui::qs;
using ui::row;

namespace {

// A trip card's head: a row that opens and closes the details by click, Enter or Space.
class TripHead : public QFrame {
public:
  TripHead(std::function<void()> onToggle, QWidget* parent)
      : QFrame(parent), onToggle_(std::move(onToggle)) {
    // A QFrame takes no focus by default, and without it the keys below would never arrive.
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
  }

protected:
  // Counts only if the pointer is still over the row, so a press can be taken back by moving off
  // it. The toggle comes last, since it rebuilds the content this head is part of.
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (rect().contains(event->position().toPoint()))
      onToggle_();
  }
  void keyPressEvent(QKeyEvent* event) override {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
        event->key() == Qt::Key_Space)
      onToggle_();
    else
      QFrame::keyPressEvent(event);
  }

private:
  std::function<void()> onToggle_;
};

constexpr std::size_t kFirstCards = 6;
constexpr std::size_t kLaterCards = 4;

// Normal leaves the switch for the last return. With no default case, a compiler can warn when a
// new level is not handled.
ui::Paint budgetPaint(BudgetLevel level) {
  switch (level) {
  case BudgetLevel::Over:
    return ui::Tone::Red;
  case BudgetLevel::Warning:
    return ui::Tone::Amber;
  case BudgetLevel::Normal:
    break;
  }
  return ui::Tone::Primary;
}

} // namespace

TravelPage::TravelPage(PageContext& context, QWidget* parent)
    : Page("Travel", {}, parent), store_(context.store), platform_(context.platform) {
  addButton_ = addHeaderButton("+ Add Trip");
  connect(addButton_, &QPushButton::clicked, this, [this] { openTripDialog(); });
  // A change to any other part of the state leaves the content as it is.
  observation_ = Observation(store_.observe([this](const AppState& next, const AppState& prev) {
    if (!next.travelTrips.sameAs(prev.travelTrips) ||
        !next.travelExpenses.sameAs(prev.travelExpenses) || !next.profile.sameAs(prev.profile))
      rebuild();
  }));
  rebuild();
}

// openTrip_ holds a single id, so opening another trip closes the first, and toggling the open one
// leaves it empty.
void TravelPage::toggleTrip(const std::string& id) {
  openTrip_ = openTrip_ == id ? std::string() : id;
  rebuild();
}

void TravelPage::rebuild() {
  const AppState state = store_.state();
  // The open trip may just have been deleted, and its id must not linger.
  if (!openTrip_.empty() && !state.travelTrips.findById(openTrip_))
    openTrip_.clear();
  const std::vector<const TravelTrip*> trips = orderedTrips(state);
  if (trips.empty()) {
    setContent(ui::emptyCard("✈️", "No trips yet", "Plan your first adventure", "Add Trip",
                             [this] { openTripDialog(); }),
               addButton_);
    return;
  }
  // Cards cost a few milliseconds each: a screenful (and the open trip) is built at once, the
  // rest a few per turn of the event loop, as the Habits page does.
  auto pending = std::make_shared<PendingTrips>(PendingTrips{state, trips, currencyOf(state), 0});
  // The open trip may lie far down: at index 9 it raises eager from 6 to 10, while at index 2 the
  // 6 stands.
  std::size_t eager = kFirstCards;
  for (std::size_t i = 0; i < trips.size(); ++i)
    if (trips[i]->id == openTrip_)
      eager = std::max(eager, i + 1);
  auto* content = new QWidget();
  auto* c = column(12);
  content->setLayout(c);
  addCards(content, *pending, eager);
  setContent(content, addButton_);
  // The content is set by now, which the check in addLater relies on.
  if (pending->next < pending->trips.size())
    addLater(content, pending);
}

// pending.next carries the progress from call to call. With 15 trips the calls end at 6, 10, 14
// and 15 cards.
void TravelPage::addCards(QWidget* content, PendingTrips& pending, std::size_t count) {
  auto* c = static_cast<QVBoxLayout*>(content->layout());
  const std::size_t end = std::min(pending.trips.size(), pending.next + count);
  for (; pending.next < end; ++pending.next) {
    // The trip pointers were taken from the state that rebuild read, so they rely on the copy in
    // pending to keep those trips alive after rebuild returns.
    QWidget* card = tripCard(pending.state, *pending.trips[pending.next], pending.currency);
    c->addWidget(card);
    card->show();
  }
}

void TravelPage::addLater(QWidget* content, std::shared_ptr<PendingTrips> pending) {
  // The shared pointer keeps pending alive between turns, and with content as the context object
  // the call is dropped once content is deleted.
  QTimer::singleShot(0, content, [this, content, pending] {
    if (content != this->content())
      return; // replaced meanwhile; the newer content has cards of its own
    addCards(content, *pending, kLaterCards);
    if (pending->next < pending->trips.size())
      addLater(content, pending);
  });
}

// The card has no parent until addCards puts it in the layout. Details are built only for the open
// trip, which keeps closed cards cheap.
QWidget* TravelPage::tripCard(const AppState& state, const TravelTrip& t,
                              const std::string& currency) {
  QFrame* card = ui::frame("card card-sm");
  auto* c = new QVBoxLayout(card);
  c->setContentsMargins(0, 0, 0, 0);
  c->setSpacing(10);
  const bool open = openTrip_ == t.id;

  // The id is copied, because t belongs to a state that can be gone by the time of the click.
  auto* head = new TripHead([this, id = t.id] { toggleTrip(id); }, card);
  head->setAccessibleName(qs(t.title) + (open ? ", open" : ", closed"));
  auto* r = new QHBoxLayout(head);
  r->setContentsMargins(0, 0, 0, 0);
  r->setSpacing(12);
  r->addWidget(ui::label(qs(t.emoji), "text-xl", head), 0, Qt::AlignTop);
  auto* text = column(3);
  auto* top = row(8);
  top->addWidget(ui::label(qs(t.title), "font-semibold", head));
  top->addWidget(ui::badge(qs(t.tripType), "cyan", head));
  top->addStretch(1);
  text->addLayout(top);
  text->addWidget(ui::label(qs(t.destination + " · " + t.startDate + " → " + t.endDate),
                            "text-sm text-3", head));
  if (!t.withWhom.empty())
    text->addWidget(ui::label(qs("With: " + t.withWhom), "text-sm text-3", head));
  r->addLayout(text, 1);
  auto* money = column(2);
  QLabel* spent = ui::label(qs(money::amount(currency, t.totalSpent)), "font-bold", head);
  spent->setAlignment(Qt::AlignRight);
  money->addWidget(spent);
  QLabel* of = ui::label(qs("of " + money::amount(currency, t.budget)), "text-xs text-3", head);
  of->setAlignment(Qt::AlignRight);
  money->addWidget(of);
  r->addLayout(money);
  r->addWidget(ui::label(open ? "▲" : "▼", "text-sm text-3", head), 0, Qt::AlignVCenter);
  c->addWidget(head);

  // budgetShare may give nothing, and then the card has no bar at all. Otherwise 80 percent sets
  // the bar to 0.8.
  if (const std::optional<BudgetShare> share = budgetShare(t)) {
    auto* bar = new ui::ProgressBar(card);
    bar->setValue(share->percent / 100.0);
    bar->setFill(budgetPaint(share->level));
    bar->setAccessibleName(QStringLiteral("Budget used: %1%").arg(share->percent));
    c->addWidget(bar);
  }
  if (open)
    c->addWidget(tripDetails(state, t, currency));
  return card;
}

QWidget* TravelPage::tripDetails(const AppState& state, const TravelTrip& t,
                                 const std::string& currency) {
  auto* box = new QWidget();
  auto* c = column(8);
  box->setLayout(c);
  auto* actions = row(8);
  QPushButton* edit = ui::button("Edit Trip", "btn btn-outline btn-sm", box);
  connect(edit, &QPushButton::clicked, this, [this, id = t.id] { openTripDialog(id); });
  QPushButton* add = ui::button("+ Add Expense", "btn btn-primary btn-sm", box);
  connect(add, &QPushButton::clicked, this, [this, id = t.id] { openExpenseDialog(id); });
  QPushButton* remove = ui::button("Delete Trip", "btn btn-danger btn-sm", box);
  connect(remove, &QPushButton::clicked, this, [this, id = t.id] { askDelete(id); });
  for (QPushButton* b : {edit, add, remove})
    actions->addWidget(b);
  actions->addStretch(1);
  c->addLayout(actions);

  const std::vector<const TravelExpense*> expenses = tripExpenses(state, t.id);
  // Ends here, so a trip with no expenses gets no category section either.
  if (expenses.empty()) {
    c->addWidget(ui::label("No expenses logged", "text-sm text-3", box));
    return box;
  }
  for (const TravelExpense* e : expenses) {
    auto* line = row(8);
    line->addWidget(ui::badge(qs(e->category), "purple", box));
    QString sub = qs(e->description);
    line->addWidget(ui::label(sub, "text-sm", box));
    QString when = qs(e->date);
    if (!e->paidBy.empty())
      when += qs(" · by " + e->paidBy);
    line->addWidget(ui::label(when, "text-xs text-3", box));
    line->addStretch(1);
    line->addWidget(ui::label(qs(money::amount(currency, e->amount)), "font-semibold", box));
    QPushButton* x =
        ui::button("✕", "btn btn-danger btn-icon", box, "Delete expense " + qs(e->description));
    // Deletes without asking, unlike a whole trip. The observer then rebuilds the list.
    connect(x, &QPushButton::clicked, this,
            [this, id = e->id] { deleteTravelExpense(store_, id); });
    line->addWidget(x);
    c->addLayout(line);
  }
  c->addWidget(ui::sectionTitle("By category", box));
  for (const CategoryLine& l : categoryBreakdown(t, expenses)) {
    auto* line = row(10);
    QLabel* name = ui::label(qs(l.category), "text-sm", box);
    // The minimum width lets the bars start in line after short names.
    name->setMinimumWidth(80);
    line->addWidget(name);
    auto* bar = new ui::ProgressBar(box);
    bar->setValue(l.percent / 100.0);
    bar->setAccessibleName(QStringLiteral("%1: %2%").arg(qs(l.category)).arg(l.percent));
    line->addWidget(bar, 1);
    line->addWidget(ui::label(qs(money::amount(currency, l.sum)), "text-sm font-semibold", box));
    c->addLayout(line);
  }
  return box;
}

// Deleting the open trip needs no extra step here, as rebuild clears openTrip_ when its id is
// gone.
void TravelPage::askDelete(const std::string& id) {
  if (platform_.askYesNo("Delete trip?"))
    deleteTravelTrip(store_, id);
}

void TravelPage::openTripDialog(const std::string& editId) {
  // dialog_ is a QPointer and turns null by itself when the dialog is deleted, so this closes only
  // one that still exists.
  if (dialog_)
    dialog_->close();
  const TravelTrip* editing =
      editId.empty() ? nullptr : store_.state().travelTrips.findById(editId);
  // An id that is not found is dropped, so the title, the form and the save all treat the trip as
  // new.
  const std::string id = editing ? editId : std::string();
  const std::string currency = currencyOf(store_.state());
  auto* d = new TripDialog(this, editing ? "Edit Trip" : "Add Trip", "Save",
                           editing ? formOf(*editing) : TripForm{});
  d->addFields("Trip Title *", d->text(&TripForm::title, "e.g. Goa getaway"), "Emoji",
               d->text(&TripForm::emoji));
  d->addFields(
      "Destination", d->text(&TripForm::destination), "Type",
      d->combo(&TripForm::tripType, ui::choicesOf({kTripTypes.begin(), kTripTypes.end()})));
  d->addFields("Start Date", d->date(&TripForm::startDate), "End Date",
               d->date(&TripForm::endDate));
  d->addFields(qs("Budget (" + currency + ")"), d->number(&TripForm::budget), "With Whom",
               d->text(&TripForm::withWhom));
  d->addField("Notes", d->text(&TripForm::notes));
  d->canSave([](const TripForm& f) { return canSave(f); });
  // The handler keeps the id rather than the pointer editing, since trips can change while the
  // dialog is open.
  d->onSave([this, id](const TripForm& f) {
    saveTripForm(store_, id, f);
    return true;
  });
  dialog_ = d;
  d->open();
}

void TravelPage::openExpenseDialog(const std::string& tripId) {
  if (dialog_)
    dialog_->close();
  const std::string currency = currencyOf(store_.state());
  // The date starts as the current UTC day by the store's clock, which can differ from the local
  // day near midnight.
  auto* d = new ExpenseDialog(this, "Add Expense", "Save",
                              newTravelExpenseForm(dates::utcDateKey(store_.clock().now())));
  d->addFields("Category",
               d->combo(&TravelExpenseForm::category,
                        ui::choicesOf({kTravelCategories.begin(), kTravelCategories.end()})),
               qs("Amount (" + currency + ") *"), d->number(&TravelExpenseForm::amount));
  d->addFields("Date", d->date(&TravelExpenseForm::date), "Paid By",
               d->text(&TravelExpenseForm::paidBy));
  d->addField("Description", d->text(&TravelExpenseForm::description));
  d->canSave([](const TravelExpenseForm& f) { return canSave(f); });
  d->onSave([this, tripId](const TravelExpenseForm& f) {
    saveTravelExpenseForm(store_, tripId, f);
    return true;
  });
  dialog_ = d;
  d->open();
}

} // namespace tavelo
