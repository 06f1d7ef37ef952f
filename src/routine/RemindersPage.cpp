/*
 * Shows the reminders as a filtered list or a month grid and opens the form and detail dialogs for
 * them. The tabs write their choice into the page's view and filters and call rebuild(), which
 * reads the store, filters the reminders and fills the content area. Changes to reminders go to
 * the store, and its observer brings them back through onChange() to rebuild(), so the list's
 * handlers do not redraw anything themselves. The list widget is kept between rebuilds and updated
 * in place, whereas the month grid and the empty card are made anew each time.
 */
#include "RemindersPage.h"

#include "core/clock.h"
#include "core/dates.h"
#include "shell/theme.h"
#include "shell/ui/card_list.h"
#include "shell/ui/widgets.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QTimeEdit>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

namespace tavelo {

using ui::column;
using ui::qs;
using ui::row;

namespace {

// Alpha for tinted backgrounds: 0x26 is 38 of 255, about 15 percent, so text in the full colour
// stays readable on it.
constexpr int kBadgeAlpha = 0x26;
constexpr int kDayCellHeight = 96;
// Added to a day cell's layout height, 14 px above and 14 below. A layout 100 px tall gives a
// minimum of 128 px; one 40 px tall gives 68, so the cell stays at kDayCellHeight, 96.
constexpr int kCardPaddingY = 2 * 14;

// Turns a hex colour into style sheet text, opaque unless an alpha is given.
QString css(std::string_view hex, int alpha = 0xFF) {
  QColor c(qs(hex));
  c.setAlpha(alpha);
  return cssColor(c);
}

// A chip of the month grid: its title shortened with "…" to the width it is given.
class DayChip : public QPushButton {
public:
  DayChip(const QString& text, const QString& styles, QWidget* parent)
      : QPushButton(parent), full_(text) {
    setStyleClass(this, styles);
    setText(text);
    // The ignored width hint lets the grid set the chip's width, so a long title cannot widen its
    // day's column.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  }

protected:
  // Shortens from the full text each time, not from the text on show, so a chip that grows gets
  // its words back. Changing the text here does not start another resize, since the width does not
  // follow the text. The lower bound of 0 covers chips narrower than 18 px.
  void resizeEvent(QResizeEvent* event) override {
    QPushButton::resizeEvent(event);
    setText(fontMetrics().elidedText(full_, Qt::ElideRight, std::max(0, width() - 18)));
  }

private:
  QString full_;
};

} // namespace

// --- Reminder list --------------------------------------------------------------------------

namespace {

// Box in the category's colour, type icon and title with its badges over "category · date · time",
// and "✕".
ui::CardRow reminderCard(const Reminder& r, dates::Millis now) {
  // One reading of the time is passed in for all rows, so they agree on what is overdue. A
  // completed reminder's state text comes first in the choice below, whatever its date.
  const bool overdue = isOverdue(r, now);
  const std::string_view colour = categoryColour(r.category);
  // An invalid QColor stands for a category without a colour of its own.
  const QColor tint = colour.empty() ? QColor() : QColor(qs(colour));
  ui::CardRow card;
  card.id = r.id;
  card.titleIcon = qs(typeIcon(r.type));
  card.title = qs(r.title);
  card.state = r.isCompleted ? "Completed" : (overdue ? QString() : "Pending"); // else its badge
  card.done = r.isCompleted;
  if (overdue)
    card.badges.emplace_back("Overdue", ui::Tone::Red);
  if (r.recurrence != "none")
    card.badges.emplace_back(QStringLiteral("↺"), ui::Tone::Purple, "Repeats " + qs(r.recurrence));
  if (const std::size_t n = r.images.size(); n > 0)
    card.badges.emplace_back(QStringLiteral("📷 %1").arg(n), ui::Tone::Primary,
                             QStringLiteral("%1 %2").arg(n).arg(n == 1 ? "photo" : "photos"));
  card.subLead = qs(capitalised(r.category));
  card.subLeadColour = tint;
  card.sub = " · " + qs(whenText(r));
  // The names "toggle" and "delete" are matched as text by the handler in buildList(); a name
  // changed here must be changed there too.
  card.actions.push_back(
      ui::CardAction::check("toggle", r.isCompleted, tint, r.isCompleted ? "Reopen" : "Complete"));
  // Ties this action to the Space key, which the list's accessible description promises.
  card.actions.back().space = true;
  card.actions.push_back(
      ui::CardAction::button("delete", "✕", ui::ActionLook::Danger, "Delete reminder"));
  return card;
}

} // namespace

// --- Form -----------------------------------------------------------------------------------

ReminderFormDialog::ReminderFormDialog(QWidget* anywhere, AppStore& store,
                                       const std::string& editId, const ReminderForm& values)
    : FormDialogOf(anywhere, editId.empty() ? "New Reminder" : "Edit Reminder",
                   editId.empty() ? "Add Reminder" : "Update", values) {
  // Each field is bound to a member of ReminderForm, so the dialog's values are read and written
  // through these pointers and the saving code below gets a filled form.
  addField("Title *", text(&ReminderForm::title, "Reminder title…"));
  std::vector<std::string_view> categories;
  for (const ReminderCategory& c : kReminderCategories)
    categories.push_back(c.key);
  addFields(
      "Type",
      combo(&ReminderForm::type,
            ui::capitalisedChoicesOf({kReminderTypes.begin(), kReminderTypes.end()}, values.type)),
      "Category",
      combo(&ReminderForm::category, ui::capitalisedChoicesOf(categories, values.category)));

  // "Time": the box in the label switches the time field on.
  auto* timeBox = new QWidget();
  auto* timeColumn = column(6);
  timeBox->setLayout(timeColumn);
  auto* timeLabel = row(8);
  ui::CheckBox* hasTime = check(&ReminderForm::hasTime, "Time");
  timeLabel->addWidget(hasTime);
  timeLabel->addWidget(ui::label("Time", "label", timeBox));
  timeLabel->addStretch(1);
  timeColumn->addLayout(timeLabel);
  // this-> is needed: the new local variable is already in scope in its own initialiser and hides
  // the method of the same name.
  ui::TimeField* time = this->time(&ReminderForm::time);
  time->setAccessibleName("Time of day");
  // The connection below reports changes of the box, not its starting state, so that is applied
  // here.
  time->setEnabled(values.hasTime);
  connect(hasTime, &QAbstractButton::toggled, time, &QWidget::setEnabled);
  timeColumn->addWidget(time);
  timeColumn->setContentsMargins(0, 0, 0, 14);
  auto* when = new QWidget();
  auto* whenRow = row(12);
  when->setLayout(whenRow);
  // A date that is no date stays as it was until the field is changed.
  whenRow->addWidget(new ui::FormRow("Date", date(&ReminderForm::date, true)), 1);
  whenRow->addWidget(timeBox, 1, Qt::AlignTop);
  addWidget(when);

  addField("Recurrence",
           combo(&ReminderForm::recurrence, ui::capitalisedChoicesOf({kReminderRecurrences.begin(),
                                                                      kReminderRecurrences.end()},
                                                                     values.recurrence)));
  addField("Notes", multiline(&ReminderForm::notes, "Additional notes…"));

  // The qualified name picks the free function; plain canSave would find the dialog's own method
  // inside this lambda.
  canSave([](const ReminderForm& f) { return tavelo::canSave(f); });
  // The id is copied because the lambda outlives the constructor's argument. The store is held by
  // reference and must outlive the dialog. An empty id stands for a new reminder.
  onSave([&store, editId](const ReminderForm& f) {
    saveReminderForm(store, editId, f);
    return true;
  });
}

// --- Page -----------------------------------------------------------------------------------

RemindersPage::RemindersPage(PageContext& context, QWidget* parent)
    : QFrame(parent ? parent : ui::takePageHost()), store_(context.store),
      platform_(context.platform) {
  setAccessibleName("Reminders");
  const dates::CivilDate today = dates::localDate(store_.clock().now());
  // month_ holds the first day of the month on show, starting with the current local month.
  month_ = dates::CivilDate{today.year, today.month, 1};

  auto* page = new QVBoxLayout(this);
  page->setContentsMargins(0, 0, 0, 0);
  page->setSpacing(0);

  header_ = new ui::PageHeader("Reminders", {}, this);
  viewTabs_ = new ui::Segmented({{"list", "☰ List"}, {"calendar", "📅 Calendar"}},
                                ui::Segmented::Look::Tabs, header_);
  viewTabs_->setAccessibleName("View");
  connect(viewTabs_, &ui::Segmented::selected, this, [this](const QString& key) {
    view_ = key;
    rebuild();
  });
  header_->actions()->addWidget(viewTabs_);
  QPushButton* add = ui::button("+ Add Reminder", "btn btn-primary", header_);
  connect(add, &QPushButton::clicked, this, [this] { openForm(); });
  header_->actions()->addWidget(add);
  page->addWidget(header_);

  auto* body = new ui::PageBody(this);
  QVBoxLayout* c = body->column();
  c->setSpacing(10);
  statusTabs_ = new ui::Segmented({{"all", "All"},
                                   {"pending", "Pending"},
                                   {"today", "Today"},
                                   {"week", "This Week"},
                                   {"month", "This Month"},
                                   {"done", "Done"}},
                                  ui::Segmented::Look::Tabs, body);
  statusTabs_->setAccessibleName("Status");
  // The keys of the items above are stored as the filter value, so they must be the words
  // visibleReminders() understands. The category and type tabs work the same way.
  connect(statusTabs_, &ui::Segmented::selected, this, [this](const QString& key) {
    filters_.status = key.toStdString();
    rebuild();
  });
  c->addWidget(statusTabs_, 0, Qt::AlignLeft);

  std::vector<ui::Segmented::Item> categories{{"all", "All Categories"}};
  for (const ReminderCategory& cat : kReminderCategories)
    categories.push_back({qs(cat.key), qs(capitalised(cat.key))});
  categoryTabs_ = new ui::Segmented(std::move(categories), ui::Segmented::Look::Chips, body);
  categoryTabs_->setAccessibleName("Category");
  connect(categoryTabs_, &ui::Segmented::selected, this, [this](const QString& key) {
    filters_.category = key.toStdString();
    tintCategoryTabs();
    rebuild();
  });
  c->addWidget(categoryTabs_);

  typeTabs_ = new ui::Segmented(
      {{"all", "All Types"}, {"birthday", "🎂 Birthday"}, {"event", "📅 Event"}, {"task", "✅ Task"}},
      ui::Segmented::Look::Chips, body);
  typeTabs_->setAccessibleName("Type");
  connect(typeTabs_, &ui::Segmented::selected, this, [this](const QString& key) {
    filters_.type = key.toStdString();
    rebuild();
  });
  c->addWidget(typeTabs_);
  c->addSpacing(6);

  // Holds the one content widget that rebuild() swaps. The stretch after it keeps short content at
  // the top of the page.
  contentBox_ = column(0);
  c->addLayout(contentBox_);
  c->addStretch(1);
  page->addWidget(body, 1);

  // Header, tabs and content box exist by now; rebuild() uses them, so neither it nor the observer
  // may come earlier.
  observation_ = Observation(store_.observe(
      [this](const AppState& next, const AppState& previous) { onChange(next, previous); }));
  rebuild();
}

// Goes through every category, not just the chosen one, because the tab chosen before must lose
// its colours. With "all" no key matches and each tab returns to the common style.
void RemindersPage::tintCategoryTabs() {
  for (const ReminderCategory& cat : kReminderCategories) {
    QPushButton* tab = categoryTabs_->buttonFor(qs(cat.key));
    if (filters_.category == cat.key)
      tab->setStyleSheet(QStringLiteral("QPushButton { background: %1; border: 1px solid %2; "
                                        "color: %2; }")
                             .arg(css(cat.colour, kBadgeAlpha), css(cat.colour)));
    else
      tab->setStyleSheet({});
  }
}

// A store change that leaves the reminders alone still rebuilds if the UTC day has moved on since
// the last time, because the day filters and the month's mark for today depend on it.
void RemindersPage::onChange(const AppState& next, const AppState& previous) {
  if (!next.reminders.sameAs(previous.reminders) ||
      dates::utcDateKey(store_.clock().now()) != shownDay_)
    rebuild();
}

void RemindersPage::rebuild() {
  const AppState& state = store_.state();
  // Read once, so the filters, the overdue badges and the list's identity below all refer to the
  // same moment.
  const dates::Millis now = store_.clock().now();
  const ReminderDays days = reminderDaysAt(now);
  shownDay_ = days.today;

  // Both counts in the header cover the whole collection, not the filtered rows.
  QString sub = QStringLiteral("%1 pending · ").arg(openReminderCount(state.reminders));
  if (const std::size_t birthdays = birthdaysThisMonth(state.reminders, days.today); birthdays > 0)
    sub += QStringLiteral("🎂 %1 %2 this month")
               .arg(birthdays)
               .arg(birthdays == 1 ? "birthday" : "birthdays");
  header_->setSub(sub);

  const std::vector<const Reminder*> shown = visibleReminders(state.reminders, filters_, days);
  // The focused control's name is noted before any swap, as hiding the old content would move the
  // focus.
  QWidget* focused = QApplication::focusWidget();
  const QString focusName = content_ && focused && content_->isAncestorOf(focused)
                                ? focused->accessibleName()
                                : QString();
  // Hides the old widget at once, so that it and the new one are not on show together until the
  // event loop deletes it.
  auto replaceContent = [this](QWidget* next) {
    if (content_) {
      content_->hide();
      content_->deleteLater(); // one of its buttons may be what led here
    }
    content_ = next;
    contentBox_->addWidget(content_);
    content_->show(); // now, not at the next turn of the event loop: focus may move into it
  };
  // The month is shown even without reminders, so one can still page through it; the empty card is
  // for the list view alone. Both list pointers are cleared because the swap schedules their
  // widgets for deletion.
  if (view_ == "calendar" || shown.empty()) {
    listCard_ = nullptr;
    list_ = nullptr;
    replaceContent(view_ == "calendar" ? buildMonth(shown, days.today) : emptyList());
  } else {
    // Builds a list after the month or the empty card has been on show. Otherwise the widget stays
    // and just its rows are updated.
    if (!listCard_ || content_ != listCard_)
      replaceContent(buildList());
    // Only the reminders, the filters and the day decide the rows; the same ones keep the list.
    ui::ListIdentity identity;
    // Whatever changes the rows or their look has to be part of this identity, or the list keeps
    // stale cards. At local midnight, for instance, a row can become overdue although no reminder
    // or filter changed, which is why the local date is added too.
    identity.addSource(state.reminders.identity())
        .add(filters_.status)
        .add(filters_.category)
        .add(filters_.type)
        .add(days.today)
        .add(days.weekStart)
        .add(days.weekEnd)
        .add(days.monthFirst)
        .add(dates::localDateKey(now)); // overdue from the local day on
    list_->cards()->update(identity, [&] {
      return ui::recordCards(state.reminders, shown,
                             [now](const Reminder& r) { return reminderCard(r, now); });
    });
  }
  // Keyboard focus stays on the control of the same name (the list, a month button).
  if (!focusName.isEmpty()) {
    // The replaced content is no longer searched, since content_ already points to the new widget.
    // This lets someone press "Previous month" again and again from the keyboard. If no control
    // has the name now, focus goes to the tab of the current view instead of being lost.
    const auto all = content_->findChildren<QWidget*>();
    auto it = std::find_if(all.begin(), all.end(), [&](QWidget* w) {
      return w->accessibleName() == focusName && w->focusPolicy() != Qt::NoFocus &&
             w->isVisibleTo(content_); // not a row on its way out
    });
    if (it != all.end())
      (*it)->setFocus(Qt::OtherFocusReason);
    else
      viewTabs_->buttonFor(view_)->setFocus(Qt::OtherFocusReason);
  }
}

QWidget* RemindersPage::emptyList() {
  return ui::emptyCard("🔔", "No reminders", "Add reminders with images, recurrence, and more",
                       "Add Reminder", [this] { openForm(); });
}

// Sets listCard_ and list_ together; rebuild() relies on list_ being valid whenever listCard_ is
// the content.
QWidget* RemindersPage::buildList() {
  listCard_ = ui::frame("card");
  auto* box = column(0);
  listCard_->setLayout(box);
  list_ = new ui::CardList(kListRowHeight, listCard_);
  list_->setVisibleRows(0);                                // the page scrolls, not the list
  list_->setSelectionMode(QAbstractItemView::NoSelection); // the current row is what keys act on
  list_->setAccessibleName("Reminders");
  list_->setAccessibleDescription("Space completes the current reminder, Enter opens it, Delete "
                                  "removes it");
  // The handlers just change the store. The rows follow when the observer calls rebuild().
  connect(list_, &ui::CardList::actionTriggered, this,
          [this](const std::string& id, const QString& key) {
            if (key == "toggle")
              toggleReminder(store_, id);
            else if (key == "delete")
              deleteReminder(store_, id);
          });
  connect(list_, &ui::CardList::rowActivated, this,
          [this](const std::string& id) { openDetail(id); });
  box->addWidget(list_);
  return listCard_;
}

// Gets the reminders already filtered, so the status, category and type tabs apply to the month as
// well.
QWidget* RemindersPage::buildMonth(const std::vector<const Reminder*>& shown,
                                   const std::string& todayKey) {
  QFrame* card = ui::frame("card");
  auto* c = column(12);
  card->setLayout(c);

  auto* bar = row(8);
  QPushButton* previous = ui::button("‹", "btn btn-outline btn-sm", card, "Previous month");
  connect(previous, &QPushButton::clicked, this, [this] { showMonth(shiftMonth(month_, -1)); });
  QPushButton* next = ui::button("›", "btn btn-outline btn-sm", card, "Next month");
  connect(next, &QPushButton::clicked, this, [this] { showMonth(shiftMonth(month_, 1)); });
  QPushButton* today = ui::button("Today", "btn btn-outline btn-sm", card);
  // Asks the clock at the click, so the button is right even if the page has been open since the
  // day before.
  connect(today, &QPushButton::clicked, this, [this] {
    const dates::CivilDate d = dates::localDate(store_.clock().now());
    showMonth({d.year, d.month, 1});
  });
  QLabel* name = ui::label(QLocale().toString(QDate(month_.year, month_.month, 1), "MMMM yyyy"),
                           "text-lg font-bold text-1", card);
  bar->addWidget(previous);
  bar->addWidget(name);
  bar->addWidget(next);
  bar->addStretch(1);
  bar->addWidget(today);
  c->addLayout(bar);

  auto* grid = new QGridLayout();
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setSpacing(6);
  const char* weekdays[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
  for (int i = 0; i < 7; ++i) {
    QLabel* head = ui::label(weekdays[i], "text-xs font-bold text-3", card);
    head->setAlignment(Qt::AlignCenter);
    grid->addWidget(head, 0, i);
    // Equal stretch, together with cells that ignore their width hint, gives seven columns of the
    // same width.
    grid->setColumnStretch(i, 1);
  }
  // The cells get pointers into this map, so it must live until the loop ends. dayCell() reads
  // them while building and keeps none.
  const auto chips = chipsByDate(shown);
  const std::vector<MonthCell> cells = monthGrid(month_.year, month_.month);
  for (std::size_t i = 0; i < cells.size(); ++i) {
    const MonthCell& cell = cells[i];
    auto found = chips.find(cell.dateKey);
    // Row 0 holds the weekday names, so cell i = 9 goes to row 2, column 2. Blank cells have an
    // empty date key and are kept from counting as today.
    grid->addWidget(dayCell(cell, found == chips.end() ? nullptr : &found->second,
                            !cell.dateKey.empty() && cell.dateKey == todayKey),
                    static_cast<int>(i / 7) + 1, static_cast<int>(i % 7));
  }
  c->addLayout(grid);
  return card;
}

// Day 0 marks a place in the grid outside the month. It gets an empty widget of normal height, so
// its row is no lower than the others.
QWidget* RemindersPage::dayCell(const MonthCell& cell, const DayChips* chips, bool today) {
  if (cell.day == 0) {
    auto* blank = new QWidget();
    blank->setMinimumHeight(kDayCellHeight);
    return blank;
  }
  QFrame* box = ui::frame(today ? "card card-sm card-glow" : "card card-sm");
  box->setProperty("dateKey", qs(cell.dateKey));
  box->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  auto* c = column(3);
  box->setLayout(c);
  c->setContentsMargins(0, 0, 0, 0);
  const QString dayStyles =
      today ? "text-xs font-bold text-primary" : "text-xs font-semibold text-2";
  c->addWidget(ui::label(QString::number(cell.day), dayStyles, box));
  if (chips) {
    for (const Reminder* r : chips->shown) {
      auto* chip = new DayChip(qs(typeIcon(r->type)) + " " + qs(r->title),
                               r->isCompleted ? "badge line-through" : "badge", box);
      // The name given is the full title, while the text on the chip may be shortened.
      ui::makePressable(chip, qs(r->title));
      if (const std::string_view colour = categoryColour(r->category); !colour.empty())
        chip->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; "
                                           "text-align: left; }")
                                .arg(css(colour, kBadgeAlpha), css(colour)));
      else
        chip->setStyleSheet("QPushButton { text-align: left; }");
      // The id is copied because the Reminder pointer may no longer be valid when the chip is
      // clicked.
      connect(chip, &QPushButton::clicked, this, [this, id = r->id] { openDetail(id); });
      c->addWidget(chip);
    }
    // Counts the day's reminders that did not get a chip; nothing is added when all of them fit.
    if (chips->more > 0)
      c->addWidget(ui::label(QStringLiteral("+%1 more").arg(chips->more), "text-xs text-3", box));
  }
  c->addStretch(1);
  // The card's padding is drawn by the style sheet, which the layout does not count.
  box->setMinimumHeight(std::max(kDayCellHeight, c->sizeHint().height() + kCardPaddingY));
  return box;
}

// Expects the first of a month, as the three month buttons pass it.
void RemindersPage::showMonth(dates::CivilDate first) {
  month_ = first;
  rebuild();
}

// Opens the form for a new reminder or an existing one, closing a form that is still open. An id
// that is not found, say of a reminder deleted meanwhile, gives an empty form for a new one.
void RemindersPage::openForm(const std::string& editId) {
  if (form_)
    form_->close();
  const Reminder* editing = editId.empty() ? nullptr : store_.state().reminders.findById(editId);
  const ReminderForm values =
      editing ? formOf(*editing) : newReminderForm(dates::utcDateKey(store_.clock().now()));
  // The id is passed on only if its reminder was found, so the dialog's title and its way of
  // saving match the values it shows.
  form_ = new ReminderFormDialog(this, store_, editing ? editId : std::string(), values);
  form_->open();
}

// The detail already open is closed before the lookup, so an unknown id leaves no detail on show.
void RemindersPage::openDetail(const std::string& id) {
  if (detail_)
    detail_->close();
  if (!store_.state().reminders.findById(id))
    return;
  detail_ = new ReminderDetailDialog(this, store_, platform_, id);
  // The detail dialog closes itself before it emits this, so the form takes its place instead of
  // opening over it.
  connect(detail_, &ReminderDetailDialog::editRequested, this,
          [this](const std::string& editId) { openForm(editId); });
  detail_->open();
}

} // namespace tavelo
