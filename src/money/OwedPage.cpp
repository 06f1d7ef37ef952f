/*
 * Shows shared bills and open lend / borrow entries with their totals, and opens the dialogs that
 * add to them. Buttons and dialogs change the store through actions; the store observer then calls
 * rebuild(), which makes the section widgets anew instead of patching them. That is why the card
 * buttons capture ids and texts by value, not pointers into the state. The split dialog works the
 * same way on a smaller scale: its buttons change the form, and its participant rows are brought
 * into step with that form.
 */
#include "OwedPage.h"

#include "core/clock.h"
#include "core/json.h"
#include "host/platform.h"
#include "shell/theme.h"
#include "shell/ui/fields.h"
#include "shell/ui/record_rows.h"
#include "store/actions.h"
#include "transactions.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace tavelo {

using ui::column;
using ui::qs;
using ui::row;

namespace {

constexpr int kTintAlpha = 0x1F;
// Limits the cards, not the count in the heading: 12 splits give a heading with 12 and the first 8
// cards in stored order.
constexpr std::size_t kSplitsShown = 8;
// Applied after the open entries are picked out, so settled ones use up none of the ten places.
constexpr std::size_t kEntriesShown = 10;

// A section's heading with its small button on the right.
QHBoxLayout* headingRow(const QString& title, QPushButton* action, QWidget* parent) {
  auto* line = row(8);
  // The stretch of 1 gives the title the spare width, which is what pushes the button to the right
  // edge.
  line->addWidget(ui::sectionTitle(title, parent), 1);
  line->addWidget(action);
  return line;
}

} // namespace

// --- Bill split dialog ----------------------------------------------------------------------

BillSplitDialog::BillSplitDialog(QWidget* anywhere, const BillSplitForm& values)
    : FormDialogOf(anywhere, "New Bill Split", "Save Split", values) {
  addFields("Title *", text(&BillSplitForm::title, "e.g. Dinner at Saravana"), "Date *",
            date(&BillSplitForm::date, true));
  addFields("Paid by *", text(&BillSplitForm::payerName, "Who paid"), "Total (₹) *",
            number(&BillSplitForm::totalAmount, "0"));
  // This container stays for the life of the dialog; showParticipants empties and refills its
  // layout, so the form keeps one field however many people there are.
  people_ = new QWidget();
  peopleBox_ = column(6);
  people_->setLayout(peopleBox_);
  people_->setAccessibleName("Participants");
  addField("Participants", custom<QWidget>(people_, [this](QWidget*, const BillSplitForm& f) {
             showParticipants(f);
           }));
  auto* tools = new QWidget();
  auto* toolRow = row(8);
  tools->setLayout(toolRow);
  QPushButton* more = ui::button("+ Person", "btn btn-outline btn-sm", tools);
  QPushButton* equal = ui::button("Split equally", "btn btn-outline btn-sm", tools);
  toolRow->addWidget(more);
  toolRow->addWidget(equal);
  toolRow->addStretch(1);
  addWidget(tools);
  // Adds an empty participant to the form, not a widget to the layout. showParticipants then
  // finds, say, 2 rows against 3 people and makes the rows anew.
  connect(more, &QPushButton::clicked, this,
          [this] { edit([](BillSplitForm& f) { f.participants.push_back({}); }); });
  connect(equal, &QPushButton::clicked, this,
          [this] { edit([](BillSplitForm& f) { splitEqually(f); }); });
  // The qualified name is needed: inside the class, plain canSave finds the dialog's own member
  // and hides the free function that checks the form.
  canSave([](const BillSplitForm& f) { return tavelo::canSave(f); });
}

// Brings the rows into step with the form. Only the counts are compared, not who the people are;
// that is enough because the row handlers address a participant by position.
void BillSplitDialog::showParticipants(const BillSplitForm& form) {
  // Same rows: only their texts change (typing keeps its place); else the rows are made anew.
  if (rows_.size() == form.participants.size()) {
    for (std::size_t i = 0; i < rows_.size(); ++i) {
      // Without the blockers setText would emit textChanged, and the handlers below would write
      // into the form while it is being shown.
      const QSignalBlocker a(rows_[i].first);
      const QSignalBlocker b(rows_[i].second);
      // setText moves the cursor to the end even when the text is the same, so a field that
      // already matches is left alone.
      if (rows_[i].first->text() != qs(form.participants[i].name))
        rows_[i].first->setText(qs(form.participants[i].name));
      if (rows_[i].second->text() != qs(form.participants[i].share))
        rows_[i].second->setText(qs(form.participants[i].share));
    }
    return;
  }
  // takeAt hands over the layout item but not the widget in it, so the two are disposed of
  // separately.
  while (QLayoutItem* item = peopleBox_->takeAt(0)) {
    if (QWidget* w = item->widget()) {
      // Hidden at once because deleteLater waits for the event loop; the old row would otherwise
      // stay on screen beside the new ones. The delay also keeps a row's button alive while its
      // own click is being handled.
      w->hide();
      w->deleteLater();
    }
    delete item;
  }
  // The old pointers must go together with their widgets: a later call with an equal count would
  // otherwise write to deleted fields.
  rows_.clear();
  for (std::size_t i = 0; i < form.participants.size(); ++i) {
    // Spoken numbers start at 1: index 0 is "Person 1" and "Share 1".
    const QString n = QString::number(static_cast<int>(i) + 1);
    auto* line = new QWidget(people_);
    auto* box = row(6);
    line->setLayout(box);
    auto* name = new QLineEdit(qs(form.participants[i].name), line);
    name->setPlaceholderText("Name");
    name->setAccessibleName("Person " + n);
    QLineEdit* share = ui::numberField(qs(form.participants[i].share), "Share");
    // The field was made without a parent; tying it to the row lets it be deleted with the row.
    share->setParent(line);
    share->setAccessibleName("Share " + n);
    QPushButton* remove = ui::button("✕", "btn btn-ghost btn-sm", line, "Remove person " + n);
    box->addWidget(name, 2);
    box->addWidget(share, 1);
    box->addWidget(remove);
    peopleBox_->addWidget(line);
    // A child added to a window already on screen starts hidden, hence the explicit show.
    line->show();
    // The captured index holds as long as rows and participants have the same length. A change of
    // count replaces the rows, and with them the handlers and their indexes.
    connect(name, &QLineEdit::textChanged, this, [this, i](const QString& t) {
      writeBack([&](BillSplitForm& f) { f.participants[i].name = t.toStdString(); });
    });
    connect(share, &QLineEdit::textChanged, this, [this, i, share] {
      writeBack(
          [&](BillSplitForm& f) { f.participants[i].share = ui::numberText(share).toStdString(); });
    });
    connect(remove, &QPushButton::clicked, this, [this, i] {
      edit([i](BillSplitForm& f) {
        // A removed row lives on until the event loop deletes it. With 3 people, a second click on
        // the last row would bring index 2 to a list of 2, and is ignored.
        if (i < f.participants.size())
          f.participants.erase(f.participants.begin() + static_cast<std::ptrdiff_t>(i));
      });
    });
    // Keeps rows_[i] and participants[i] the same person, which the text-only branch above relies
    // on.
    rows_.emplace_back(name, share);
  }
}

// --- Page -----------------------------------------------------------------------------------

OwedPage::OwedPage(PageContext& context, QWidget* parent)
    : Page("🤝 Owed", "Money between you and others", parent), store_(context.store),
      platform_(context.platform) {
  connect(addHeaderButton("+ Lent / Borrowed", "btn btn-outline"), &QPushButton::clicked, this,
          [this] { openEntryDialog(); });
  connect(addHeaderButton("+ Bill split"), &QPushButton::clicked, this,
          [this] { openSplitDialog(); });
  QVBoxLayout* c = body();
  auto* stats = row(14);
  // The cards start without a value and sit outside the replaceable content; rebuild() only sets
  // their figures.
  receive_ = new ui::StatCard("💚", "You'll receive", {}, "lent + bill shares", this);
  owe_ = new ui::StatCard("❤️", "You owe", {}, "borrowed", this);
  addStyleClass(receive_->valueLabel(), "text-green");
  addStyleClass(owe_->valueLabel(), "text-red");
  const ThemeTokens& t = currentTokens();
  ui::tint(receive_, t.green.name(), kTintAlpha);
  ui::tint(owe_, t.red.name(), kTintAlpha);
  stats->addWidget(receive_, 1);
  stats->addWidget(owe_, 1);
  c->addLayout(stats);

  // The keys are compared as plain strings in rebuild() and both section builders, so a renamed
  // key must change there too.
  pills_ =
      new ui::Segmented({{"all", "All"}, {"bills", "🧾 Bills"}, {"individuals", "🤝 People"}},
                        ui::Segmented::Look::Chips, this);
  pills_->setAccessibleName("Show");
  // The filter lives in the page, not in the store, so no observer would notice it and the rebuild
  // is called directly.
  connect(pills_, &ui::Segmented::selected, this, [this](const QString& key) {
    filter_ = key;
    rebuild();
  });
  c->addWidget(pills_, 0, Qt::AlignLeft);

  // These three inputs decide when the page is redrawn. A section that starts to show other state
  // needs it added here, or it would go stale.
  observation_ = Observation(store_.observe([this](const AppState& n, const AppState& p) {
    if (!n.lendBorrow.sameAs(p.lendBorrow) || !n.billSplits.sameAs(p.billSplits) ||
        n.profile.get().currency != p.profile.get().currency)
      rebuild();
  }));
  // Must come after the cards and pills are made, since rebuild() uses them.
  rebuild();
}

// Works on one copy of the state, so totals and sections agree with each other. The totals ignore
// the filter: choosing "bills" changes the sections but not the two cards.
void OwedPage::rebuild() {
  const AppState state = store_.state();
  const std::string symbol = currencyOf(state);
  const OwedTotals totals = owedTotals(state);
  receive_->setValue(qs(wholeAmount(totals.receive(), symbol)));
  owe_->setValue(qs(wholeAmount(totals.owe(), symbol)));

  auto* content = new QWidget();
  auto* box = column(12);
  content->setLayout(box);
  // Each section is left out only by the other one's key, so "all" passes both tests and gets the
  // extra gap between them.
  if (filter_ != "individuals")
    box->addWidget(billsSection(state, symbol));
  if (filter_ == "all")
    box->addSpacing(12);
  if (filter_ != "bills")
    box->addWidget(peopleSection(state, symbol));
  setContent(content, pills_->buttonFor(filter_));
}

// Builds the heading and up to kSplitsShown cards. The heading is there even without splits.
QWidget* OwedPage::billsSection(const AppState& state, const std::string& symbol) {
  auto* section = new QWidget();
  auto* box = column(8);
  section->setLayout(box);
  QPushButton* add = ui::button("＋ New split", "btn btn-outline btn-sm", section);
  connect(add, &QPushButton::clicked, this, [this] { setPage(store_, "money"); });
  box->addLayout(
      headingRow(QStringLiteral("Bill splits (%1)").arg(static_cast<int>(state.billSplits.size())),
                 add, section));
  if (state.billSplits.empty()) {
    // The empty card appears only when bills are the sole section; under "all" the heading with
    // its 0 has to do.
    if (filter_ == "bills")
      box->addWidget(ui::emptyCard("🧾", "No bill splits", {}, {}, {}, section));
    return section;
  }
  std::size_t shown = 0;
  for (const BillSplit& split : state.billSplits) {
    // The old value is compared, so counts 0 to 7 pass and the ninth split ends the loop.
    if (shown++ == kSplitsShown)
      break;
    QFrame* card = ui::frame("card card-sm", section);
    auto* line = row(10);
    card->setLayout(line);
    auto* text = column(2);
    text->addWidget(ui::recordLabel(split.title, "font-semibold", card));
    text->addWidget(ui::recordLabel(split.date + " · " + split.payerName + " paid · " +
                                        std::to_string(split.participants.size()) + " people",
                                    "text-sm text-2", card));
    line->addLayout(text, 1);
    auto* figures = column(2);
    QLabel* total =
        ui::recordLabel(symbol + json::numberText(split.totalAmount), "font-bold", card);
    total->setAlignment(Qt::AlignRight);
    figures->addWidget(total);
    // A bill with nothing unsettled gets no second line, just its total.
    if (const int open = unsettledCount(split); open > 0) {
      QLabel* l = ui::label(QString::number(open) + " unsettled", "text-xs text-amber", card);
      l->setAlignment(Qt::AlignRight);
      figures->addWidget(l);
    }
    line->addLayout(figures);
    QPushButton* remove = ui::button("✕", "btn btn-ghost btn-sm", card, "Delete split");
    // Copied because split belongs to the state copy in rebuild(), which is gone by the time of a
    // click.
    const std::string id = split.id;
    const std::string title = split.title;
    connect(remove, &QPushButton::clicked, this, [this, id, title] {
      if (platform_.askYesNo("Delete the bill split \"" + title + "\"?"))
        deleteBillSplit(store_, id);
    });
    line->addWidget(remove);
    box->addWidget(card);
  }
  return section;
}

// Builds the heading and up to kEntriesShown cards. The entries are reached through pointers, used
// only during this call while the caller's state is alive; the handlers get copies.
QWidget* OwedPage::peopleSection(const AppState& state, const std::string& symbol) {
  auto* section = new QWidget();
  auto* box = column(8);
  section->setLayout(box);
  const std::vector<const LendBorrowEntry*> open = openEntries(state.lendBorrow);
  QPushButton* add = ui::button("＋ New entry", "btn btn-outline btn-sm", section);
  connect(add, &QPushButton::clicked, this, [this] { setPage(store_, "lend-borrow"); });
  box->addLayout(
      headingRow(QStringLiteral("Individual entries (%1 open)").arg(static_cast<int>(open.size())),
                 add, section));
  // Tests the open entries, not the stored ones: a list where everything is settled counts as
  // empty.
  if (open.empty()) {
    if (filter_ == "individuals")
      box->addWidget(ui::emptyCard("🤝", "No open entries", {}, {}, {}, section));
    return section;
  }
  for (std::size_t i = 0; i < open.size() && i < kEntriesShown; ++i) {
    const LendBorrowEntry& e = *open[i];
    // A direction other than "lent" is shown as borrowed, in wording, sign and colour alike.
    const bool lent = e.direction == "lent";
    QFrame* card = ui::frame("card card-sm", section);
    auto* line = row(10);
    card->setLayout(line);
    auto* text = column(2);
    text->addWidget(ui::recordLabel(e.personName, "font-semibold", card));
    text->addWidget(
        ui::recordLabel(std::string(lent ? "You lent on" : "You borrowed on") + " " + e.date,
                        "text-sm text-2", card));
    if (!e.note.empty())
      text->addWidget(ui::recordLabel(e.note, "text-sm text-3", card));
    line->addLayout(text, 1);
    line->addWidget(ui::recordLabel((lent ? "+" : "−") + wholeAmount(e.amount, symbol),
                                    lent ? "font-bold text-green" : "font-bold text-red", card));
    QPushButton* settle = ui::button("✓ Settle", "btn btn-outline btn-sm", card);
    QPushButton* remove = ui::button("✕", "btn btn-ghost btn-sm", card, "Delete entry");
    const std::string id = e.id;
    const std::string person = e.personName;
    // Settling runs at once, while deleting below asks first and names the person.
    connect(settle, &QPushButton::clicked, this, [this, id] { settleLendBorrow(store_, id); });
    connect(remove, &QPushButton::clicked, this, [this, id, person] {
      if (platform_.askYesNo("Delete the entry with " + person + "?"))
        deleteLendBorrow(store_, id);
    });
    line->addWidget(settle);
    line->addWidget(remove);
    box->addWidget(card);
  }
  return section;
}

// Keeps to one dialog at a time, shared with openSplitDialog. dialog_ is a QPointer, so it reads
// as null once its dialog has been destroyed and the close is skipped.
void OwedPage::openEntryDialog() {
  if (dialog_)
    dialog_->close();
  // The date starts as the UTC day of the store's clock, not of the system clock directly, so a
  // replaced clock also sets the date here.
  auto* d = new LendBorrowDialog(this, "New Lent / Borrowed", "Save Entry",
                                 newLendBorrowForm(dates::utcDateKey(store_.clock().now())));
  d->addField("Person *", d->text(&LendBorrowForm::personName, "Who"));
  d->addField("Direction", d->chips(&LendBorrowForm::direction,
                                    {{"lent", "I lent"}, {"borrowed", "I borrowed"}}));
  d->addFields("Amount (₹) *", d->number(&LendBorrowForm::amount, "0"), "Date *",
               d->date(&LendBorrowForm::date, true));
  d->addField("Note", d->text(&LendBorrowForm::note, "Optional"));
  d->canSave([](const LendBorrowForm& f) { return canSave(f); });
  d->onSave([this, d](const LendBorrowForm& f) {
    // The result reports whether the entry was stored; on a refusal the message says what to
    // correct.
    if (saveLendBorrowForm(store_, f))
      return true;
    d->setMessage("Enter the amount as a number above 0, e.g. 500.");
    return false;
  });
  dialog_ = d;
  d->open();
}

void OwedPage::openSplitDialog() {
  if (dialog_)
    dialog_->close();
  auto* d = new BillSplitDialog(this, newBillSplitForm(dates::utcDateKey(store_.clock().now())));
  // Follows the entry dialog, but the refusal can come from the total or from a share, so the
  // message covers both.
  d->onSave([this, d](const BillSplitForm& f) {
    if (saveBillSplitForm(store_, f))
      return true;
    d->setMessage("Enter the total above 0 and each share as a number, e.g. 250.");
    return false;
  });
  dialog_ = d;
  d->open();
}

} // namespace tavelo
