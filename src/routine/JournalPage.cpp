/*
 * Keeps a daily journal: a form for one entry above a list of the saved ones. form_ holds the
 * values being edited and editId_ the entry they belong to, empty for a new one; the fields write
 * each edit into form_, and save reads from there and not from the widgets. openNew and openEntry
 * set both members and then call showForm, which copies them into the fields. Saving, cancelling
 * and deleting end in closeForm, and changes to the entries in the store come back through the
 * observer to refresh.
 */
#include "JournalPage.h"

#include "core/clock.h"
#include "core/dates.h"
#include "host/platform.h"
#include "shell/theme.h"
#include "shell/ui/card_list.h"
#include "shell/ui/fields.h"

#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tavelo {

using ui::column;
using ui::qs;
using ui::row;

namespace {

constexpr int kRowHeight = 64;
constexpr int kLineHeight = 22;

QPlainTextEdit* prompt(const QString& placeholder, int lines, QWidget* parent) {
  auto* field = new QPlainTextEdit(parent);
  field->setPlaceholderText(placeholder);
  // Tab moves on to the next field instead of inserting a tab character, so the form can be filled
  // in from the keyboard.
  field->setTabChangesFocus(true);
  // Room for the given number of lines plus 18 pixels around them: 3 lines give 3 * 22 + 18 = 84,
  // 2 lines give 62.
  field->setFixedHeight(lines * kLineHeight + 18);
  return field;
}

// One line of a multi-line text, as a list row shows it.
QString oneLine(const std::string& text) {
  // Line breaks and runs of spaces become single spaces and the ends are trimmed, so text typed on
  // several lines fits a row of fixed height.
  return qs(text).simplified();
}

ui::CardRow entryRow(const JournalEntry& e) {
  ui::CardRow r;
  r.id = e.id;
  r.icon = qs(journalMoodEmoji(e.mood));
  r.title = qs(e.date);
  // A mood value that isn't in the table leaves the row's state text empty.
  for (const JournalMood& m : kJournalMoods)
    if (m.value == e.mood)
      r.state = "Mood " + qs(m.label);
  // Only the parts that were filled in appear, so an entry with just a lesson has no empty labels
  // or stray gaps.
  QStringList lines;
  if (!e.wins.empty())
    lines << "Wins · " + oneLine(e.wins);
  if (!e.lesson.empty())
    lines << "Lesson · " + oneLine(e.lesson);
  if (!e.gratitude.empty())
    lines << "Grateful · " + oneLine(e.gratitude);
  r.sub = lines.join("   ");
  return r;
}

} // namespace

JournalPage::JournalPage(PageContext& context, QWidget* parent)
    : Page("📝 Journal", {}, parent), store_(context.store), platform_(context.platform) {
  connect(addHeaderButton("＋ New entry"), &QPushButton::clicked, this, [this] { openNew(); });
  QVBoxLayout* c = body();

  formCard_ = ui::frame("card", this);
  auto* f = new QVBoxLayout(formCard_);
  f->setContentsMargins(0, 0, 0, 0); // the card's style gives the padding
  f->setSpacing(0);
  formTitle_ = ui::label("New journal entry", "text-lg font-bold text-1", formCard_);
  f->addWidget(formTitle_);
  f->addSpacing(12);

  date_ = new ui::DateField(formCard_);
  date_->setRequired(true);
  connect(date_, &ui::DateField::changed, this,
          [this](const QString& key) { form_.date = key.toStdString(); });
  f->addWidget(new ui::FormRow("Date", date_, formCard_));

  auto* moodBox = new QWidget(formCard_);
  auto* grid = new QGridLayout(moodBox);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setSpacing(8);
  for (std::size_t i = 0; i < kJournalMoods.size(); ++i) {
    const JournalMood& m = kJournalMoods[i];
    QPushButton* b = ui::chip(qs(m.emoji) + " " + qs(m.label), "chip", moodBox);
    // The handler goes through moods_ when it is clicked, not when it is connected, so it also
    // reaches the chips that later turns of this loop add. Exactly the chip with the chosen value
    // ends up active.
    connect(b, &QPushButton::clicked, this, [this, value = m.value] {
      form_.mood = value;
      for (const auto& [v, button] : moods_)
        setActiveStyle(button, v == value);
    });
    // Three chips to a row: index 4 goes to row 1, column 1.
    grid->addWidget(b, static_cast<int>(i / 3), static_cast<int>(i % 3));
    moods_.emplace_back(m.value, b);
  }
  // The box itself takes no input, so focus given to it passes to the first chip. This relies on
  // the mood table having at least one entry.
  moodBox->setFocusProxy(moods_.front().second);
  f->addWidget(new ui::FormRow("Mood", moodBox, formCard_));
  // The label named the first button after itself; it keeps its own name.
  moods_.front().second->setAccessibleName(moods_.front().second->text());

  wins_ = prompt("Closed the bug fix · Cooked dinner · Called mom", 3, formCard_);
  lesson_ = prompt("Don't skip lunch when in deep work — energy crashes by 4pm", 2, formCard_);
  gratitude_ = prompt("What are you thankful for today?", 2, formCard_);
  // Each field is paired with a pointer to the form member it fills, so one handler body serves
  // the three texts.
  for (auto [field, member] :
       {std::pair{wins_, &JournalForm::wins}, std::pair{lesson_, &JournalForm::lesson},
        std::pair{gratitude_, &JournalForm::gratitude}})
    connect(field, &QPlainTextEdit::textChanged, this, [this, field = field, member = member] {
      form_.*member = field->toPlainText().toStdString();
    });
  f->addWidget(new ui::FormRow("3 wins from today", wins_, formCard_));
  f->addWidget(new ui::FormRow("1 lesson", lesson_, formCard_));
  f->addWidget(new ui::FormRow("Gratitude", gratitude_, formCard_));

  auto* buttons = row(8);
  QPushButton* saveButton = ui::button("Save", "btn btn-primary btn-sm", formCard_);
  connect(saveButton, &QPushButton::clicked, this, [this] { save(); });
  QPushButton* cancel = ui::button("Cancel", "btn btn-outline btn-sm", formCard_);
  connect(cancel, &QPushButton::clicked, this, [this] { closeForm(); });
  delete_ = ui::button("Delete", "btn btn-danger btn-sm", formCard_);
  connect(delete_, &QPushButton::clicked, this, [this] { askDelete(); });
  buttons->addWidget(saveButton);
  buttons->addWidget(cancel);
  buttons->addWidget(delete_);
  buttons->addStretch(1);
  f->addLayout(buttons);
  // Hidden explicitly, since formOpen reads this flag; it must be set before the first refresh
  // below.
  formCard_->hide();
  c->addWidget(formCard_);
  c->addSpacing(14);

  listCard_ = ui::frame("card", this);
  auto* listBox = column(0);
  listCard_->setLayout(listBox);
  list_ = new ui::CardList(kRowHeight, listCard_);
  list_->setAccessibleName("Journal entries");
  list_->setAccessibleDescription("Enter opens the entry for editing");
  list_->setVisibleRows(0); // the page scrolls, not the list
  connect(list_, &ui::CardList::rowActivated, this,
          [this](const std::string& id) { openEntry(id); });
  listBox->addWidget(list_);
  c->addWidget(listCard_);

  auto* emptyCard = ui::frame("card", this);
  auto* emptyBox = new QVBoxLayout(emptyCard);
  emptyBox->setContentsMargins(0, 0, 0, 0);
  emptyBox->addWidget(new ui::EmptyState(
      "📝", "Start journaling", "Daily reflection compounds. Takes 30 seconds.", emptyCard));
  empty_ = emptyCard;
  c->addWidget(empty_);
  c->addStretch(1);

  // Registered once the widgets that refresh touches exist; the call after it fills them for the
  // first time.
  observation_ = Observation(store_.observe([this](const AppState& next, const AppState& prev) {
    if (!next.journalEntries.sameAs(prev.journalEntries))
      refresh();
  }));
  refresh();
}

// Asks for the card's own hidden flag. isVisible would also be false while the whole page is out
// of sight, although the form is still open.
bool JournalPage::formOpen() const {
  return !formCard_->isHidden();
}

void JournalPage::refresh() {
  const AppState state = store_.state();
  header()->setSub(QStringLiteral("%1 entries · 3 wins / 1 lesson / gratitude")
                       .arg(state.journalEntries.size()));
  list_->cards()->update(ui::ListIdentity().addSource(state.journalEntries.identity()), [&] {
    return ui::recordCards(state.journalEntries, journalByDate(state), entryRow);
  });
  listCard_->setVisible(!state.journalEntries.empty());
  // The invitation to start gives way to an open form even when there are no entries yet, so the
  // two don't show together.
  empty_->setVisible(state.journalEntries.empty() && !formOpen());
}

void JournalPage::openNew() {
  form_ = newJournalForm(dates::utcDateKey(store_.clock().now()));
  editId_.clear();
  showForm();
}

void JournalPage::openEntry(const std::string& id) {
  const JournalEntry* e = store_.state().journalEntries.findById(id);
  if (!e)
    return;
  form_ = formOf(*e);
  editId_ = id;
  showForm();
}

void JournalPage::showForm() {
  // Every setter below can fire a change signal that writes into form_, so the values are read
  // from a copy.
  const JournalForm values = form_; // the fields below write back as they are filled
  formTitle_->setText(editId_.empty() ? "New journal entry" : "Edit journal");
  date_->setDateKey(qs(values.date));
  wins_->setPlainText(qs(values.wins));
  lesson_->setPlainText(qs(values.lesson));
  gratitude_->setPlainText(qs(values.gratitude));
  // Puts back the exact values, whatever the fields wrote meanwhile. A text with Windows line
  // ends, for example, comes back from the field with plain newlines.
  form_ = values;
  for (const auto& [v, button] : moods_)
    setActiveStyle(button, v == values.mood);
  delete_->setVisible(!editId_.empty());
  formCard_->show();
  empty_->hide();
  // The form sits at the top of the page, while the row that opened it may be far below. The
  // nearest scroll area around the card is moved so that the form can be seen before it takes the
  // focus.
  for (QWidget* w = formCard_->parentWidget(); w; w = w->parentWidget())
    if (auto* scroll = qobject_cast<QScrollArea*>(w)) {
      scroll->ensureWidgetVisible(formCard_, 0, 0);
      break;
    }
  date_->editor()->setFocus(Qt::OtherFocusReason);
}

// The form is hidden before refresh runs, because refresh shows the empty card only when the form
// is closed. Cancelling changes nothing in the store, so without this direct call the empty card
// would not return.
void JournalPage::closeForm() {
  form_ = newJournalForm(dates::utcDateKey(store_.clock().now()));
  editId_.clear();
  formCard_->hide();
  refresh();
}

void JournalPage::save() {
  // An empty result means the entry was saved. Otherwise the text is the reason, and returning
  // here leaves the form open with form_ and editId_ as they were.
  const std::string_view refusal = saveJournalForm(store_, editId_, form_);
  if (!refusal.empty()) {
    platform_.showMessage(std::string(refusal));
    return;
  }
  closeForm();
}

void JournalPage::askDelete() {
  if (editId_.empty() || !platform_.askYesNo("Delete entry?"))
    return;
  // The deletion comes before closeForm, which clears editId_.
  deleteJournalEntry(store_, editId_);
  closeForm();
}

} // namespace tavelo
