/*
 * Shows medications in two tabs, today's doses and the full list, and holds the dialog that adds
 * or edits one. The page keeps the chosen person, tab and status as fields; a change to one of
 * them calls rebuild(), which makes new content from the store's state. Card buttons and the
 * dialog write to the store, and its observer brings the change back through onChange(). In the
 * dialog, the list of time fields is the source for the form's scheduled times: refreshTimes()
 * copies it over after each edit, addition or removal.
 */
#include "MedicationsPage.h"

#include "core/clock.h"
#include "core/dates.h"
#include "host/platform.h"
#include "shell/person_filter.h"
#include "shell/ui/widgets.h"

#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

namespace tavelo {

using ui::column;
using ui::qs;
using ui::row;

namespace {

constexpr int kEnsureLogsDelayMs = 50;
constexpr int kIconTileAlpha = 0x26;

// Empty parts are dropped together with their separator: "500mg", "" and "08:00" joined by " · "
// give "500mg · 08:00".
QString joined(const QStringList& parts, const QString& separator) {
  QStringList shown;
  for (const QString& p : parts)
    if (!p.isEmpty())
      shown << p;
  return shown.join(separator);
}

// "tablet" → "Tablet"
QString formLabel(std::string_view form) {
  // The first character may be touched only when there is one, hence the test for an empty form.
  QString text = qs(form);
  if (!text.isEmpty())
    text[0] = text[0].toUpper();
  return text;
}

// A card of one dose: a row that starts with a dot in the medication's colour.
std::pair<QFrame*, QHBoxLayout*> doseRowCard(const std::string& colour) {
  // The card has no parent yet; it gets one when the caller's widget is put into a layout. The row
  // is returned with it so that the caller can append its text and its button or badge after the
  // dot.
  QFrame* card = ui::frame("card card-sm");
  auto* r = new QHBoxLayout(card);
  r->setContentsMargins(0, 0, 0, 0); // the card's style gives the padding
  r->setSpacing(12);
  r->addWidget(new ui::Swatch(ui::Paint::named(qs(colour)), 10, -1, card), 0, Qt::AlignVCenter);
  return {card, r};
}

} // namespace

// --- Dialog ---------------------------------------------------------------------------------

MedicationDialog::MedicationDialog(QWidget* anywhere, const AppState& state,
                                   const std::string& editId, const MedicationForm& values)
    : FormDialogOf(anywhere, editId.empty() ? "Add Medication" : "Edit Medication",
                   editId.empty() ? "Add Medication" : "Update", values) {
  // The id is the value stored in the form; the avatar, name and relationship are just the text of
  // the choice.
  std::vector<ui::Choice> people;
  for (const Person& p : state.people)
    people.push_back(
        {qs(p.id), qs(p.avatar) + " " + personDisplayName(p) + " (" + qs(p.relationship) + ")"});
  addField("For", combo(&MedicationForm::personId, people));

  addFields("Name *", text(&MedicationForm::name, "e.g. Metformin"), "Dosage",
            text(&MedicationForm::dosage, "e.g. 500mg"));

  std::vector<ui::Choice> forms;
  for (std::string_view f : kMedicationForms)
    forms.push_back({qs(f), formLabel(f)});
  if (std::none_of(forms.begin(), forms.end(), [&](auto& c) { return c.key == qs(values.form); }))
    forms.push_back({qs(values.form), formLabel(values.form)}); // a form of another version stays
  addField("Form", combo(&MedicationForm::form, forms));

  // Scheduled times: one field per entry, "✕" while there is more than one, "+ Add Time".
  timesBox_ = new QWidget();
  auto* timesColumn = column(8);
  timesBox_->setLayout(timesColumn);
  timeRows_ = column(8);
  timesColumn->addLayout(timeRows_);
  QPushButton* addTime = ui::button("+ Add Time", "btn btn-outline btn-sm", timesBox_);
  // The new field is the last in times_, so back() is the one to focus. It starts at 12:00 and is
  // already part of the form, even if the user changes nothing.
  connect(addTime, &QPushButton::clicked, this, [this] {
    addTimeField("12:00");
    times_.back()->setFocus();
  });
  timesColumn->addWidget(addTime, 0, Qt::AlignLeft);
  // The loop reads the caller's values, not the dialog's own form, because each addTimeField()
  // call overwrites the form's list through refreshTimes(). For "08:00" and "20:00" the form holds
  // just "08:00" after the first round and both after the second.
  for (const std::string& t : values.scheduledTimes)
    addTimeField(qs(t));
  addField("Scheduled Times", timesBox_);

  QStringList colours;
  for (std::string_view c : kMedicationColors)
    colours << qs(c);
  addField("Color", this->colours(&MedicationForm::color, colours));
  addField("Notes (optional)",
           multiline(&MedicationForm::notes, "Food instructions, precautions…"));
  // The namespace is needed: inside this class a plain canSave would find the dialog's member
  // function instead of the check on the form.
  canSave([](const MedicationForm& f) { return tavelo::canSave(f); });
}

// Adds one line with a time field and its "✕". The line is the field's parent widget, and
// removeTimeField() and refreshTimes() rely on that to reach the line and its button from the
// field.
void MedicationDialog::addTimeField(const QString& time) {
  auto* line = new QWidget(timesBox_);
  auto* r = row(8);
  line->setLayout(r);
  auto* field = new ui::TimeField(time, line);
  r->addWidget(field, 1);
  QPushButton* remove = ui::button("✕", "btn btn-danger btn-icon", line, "Remove time");
  connect(remove, &QPushButton::clicked, this, [this, field] { removeTimeField(field); });
  r->addWidget(remove);
  timeRows_->addWidget(line);
  line->show(); // now, so that focus can move into it
  // The field must be in times_ before refreshTimes() runs, or its time would be left out of the
  // form. The explicit call is needed because the initial text was set before textChanged was
  // connected.
  times_.push_back(field);
  connect(field, &QLineEdit::textChanged, this, [this] { refreshTimes(); });
  refreshTimes();
}

// Ignores an unknown field and refuses to remove the last one. This keeps times_ from becoming
// empty again, which refreshTimes() needs for front() and the focus step below for its index.
void MedicationDialog::removeTimeField(ui::TimeField* field) {
  auto it = std::find(times_.begin(), times_.end(), field);
  if (it == times_.end() || times_.size() < 2)
    return;
  // The position is taken before erase(), which makes the iterator invalid.
  const std::size_t index = static_cast<std::size_t>(it - times_.begin());
  times_.erase(it);
  QWidget* line = field->parentWidget();
  // Hiding takes the line out of view at once; the deletion itself waits for the event loop.
  line->hide();
  line->deleteLater(); // its "✕" is what was pressed
  refreshTimes();
  // Focus goes to the field that moved into the gap, or to the new last one. With three fields,
  // removing index 0 focuses index 0 again, and removing index 2 gives min(2, 1) = 1.
  times_[std::min(index, times_.size() - 1)]->setFocus();
}

// Brings all that depends on the set of fields up to date: spoken names numbered from 1, the "✕"
// buttons, the label's focus target and the form's list. Needs at least one field.
void MedicationDialog::refreshTimes() {
  for (std::size_t i = 0; i < times_.size(); ++i) {
    ui::TimeField* field = times_[i];
    field->setAccessibleName(QStringLiteral("Scheduled time %1").arg(i + 1));
    // Visibility is set on all lines, not just the new one: going from one field to two must also
    // bring back the "✕" of the first.
    for (QPushButton* remove : field->parentWidget()->findChildren<QPushButton*>())
      remove->setVisible(times_.size() > 1);
  }
  // The "Scheduled Times" label leads to the first field.
  timesBox_->setFocusProxy(times_.front());
  // The list is written anew in the order of the fields; times are neither sorted nor checked for
  // duplicates here.
  writeBack([this](MedicationForm& f) {
    f.scheduledTimes.clear();
    for (const ui::TimeField* field : times_)
      f.scheduledTimes.push_back(field->time().toStdString());
  });
}

// --- Page -----------------------------------------------------------------------------------

MedicationsPage::MedicationsPage(PageContext& context, QWidget* parent)
    : Page("Medications", {}, parent), store_(context.store), platform_(context.platform) {
  connect(addHeaderButton("+ Add Medication"), &QPushButton::clicked, this,
          [this] { openDialog(); });

  QVBoxLayout* c = body();
  filter_ = new PersonFilter(store_, person_, true, this);
  // As with the two tab rows below, the field is set before rebuild(), which takes its filters
  // from the fields and not from the controls.
  connect(filter_, &PersonFilter::changed, this, [this](const QString& value) {
    person_ = value;
    rebuild();
  });
  c->addWidget(filter_);

  tabs_ = new ui::Segmented({{"today", "Today's Schedule"}, {"all", "All Medications"}},
                            ui::Segmented::Look::Tabs, this);
  connect(tabs_, &ui::Segmented::selected, this, [this](const QString& key) {
    tab_ = key;
    rebuild();
  });
  c->addWidget(tabs_, 0, Qt::AlignLeft);

  statusTabs_ = new ui::Segmented({{"all", "All"}, {"active", "Active"}, {"paused", "Paused"}},
                                  ui::Segmented::Look::Chips, this);
  statusTabs_->setAccessibleName("Status");
  connect(statusTabs_, &ui::Segmented::selected, this, [this](const QString& key) {
    status_ = key;
    rebuild();
  });
  c->addWidget(statusTabs_);

  // Observing starts after the controls exist, since rebuild() uses the tabs and the header.
  observation_ = Observation(store_.observe(
      [this](const AppState& next, const AppState& previous) { onChange(next, previous); }));
  rebuild();
}

void MedicationsPage::onChange(const AppState& next, const AppState& previous) {
  // The day is part of the test because today's doses depend on the clock too: the first store
  // change after midnight UTC rebuilds the page, even if it touched none of these collections. The
  // day is not checked between store changes.
  const bool changed = !next.medications.sameAs(previous.medications) ||
                       !next.medicationLogs.sameAs(previous.medicationLogs) ||
                       !next.people.sameAs(previous.people) ||
                       dates::utcDateKey(store_.clock().now()) != shownDay_;
  if (changed)
    rebuild();
}

void MedicationsPage::rebuild() {
  // The dose rows point to medications and logs, so this state has to stay alive until the content
  // is built. Cards must copy what their buttons need later.
  const AppState state = store_.state();
  // Stored before the rows are made, so that the rows and the later comparison in onChange() use
  // the same day.
  shownDay_ = dates::utcDateKey(store_.clock().now());
  const std::vector<DoseRow> rows = todayDoseRows(state, person_.toStdString(), shownDay_);
  // Counted before a tab is chosen: the header shows the pending doses of the person filter in
  // both tabs, and the status filter has no effect on it.
  const auto pending =
      std::count_if(rows.begin(), rows.end(), [](const DoseRow& r) { return r.pending(); });
  header()->setSub(QStringLiteral("%1 doses pending today").arg(pending));
  statusTabs_->setVisible(tab_ == "all");

  setContent(tab_ == "today" ? buildToday(state, rows) : buildAll(state), tabs_->buttonFor(tab_));
}

QWidget* MedicationsPage::emptyState(const QString& title, const QString& sub) {
  return ui::emptyCard("💊", title, sub, "Add Medication", [this] { openDialog(); });
}

// Puts pending doses first and taken ones after them, each group in the order of rows. A group
// without doses gets no title.
QWidget* MedicationsPage::buildToday(const AppState& state, const std::vector<DoseRow>& rows) {
  if (rows.empty())
    return emptyState("No medications scheduled", "Add medications to track your doses");
  auto* content = new QWidget();
  auto* c = column(10);
  content->setLayout(c);
  const auto pending = std::count_if(rows.begin(), rows.end(), [](auto& r) { return r.pending(); });
  const auto taken = std::count_if(rows.begin(), rows.end(), [](auto& r) { return r.taken(); });
  if (pending > 0) {
    c->addWidget(ui::sectionTitle(QStringLiteral("Pending (%1)").arg(pending), content));
    for (const DoseRow& r : rows)
      if (r.pending())
        c->addWidget(doseCard(state, r));
  }
  if (taken > 0) {
    // The gap separates the two groups, so it is left out when "Taken" comes first.
    if (pending > 0)
      c->addSpacing(8);
    c->addWidget(ui::sectionTitle(QStringLiteral("Taken (%1)").arg(taken), content));
    for (const DoseRow& r : rows)
      if (r.taken())
        c->addWidget(takenCard(r));
  }
  return content;
}

QWidget* MedicationsPage::doseCard(const AppState& state, const DoseRow& dose) {
  const Medication& m = *dose.medication;
  auto [card, r] = doseRowCard(m.color);
  auto* text = column(3);
  auto* top = row(8);
  top->addWidget(ui::label(qs(m.name), "font-semibold", card));
  // The person may not be found in the state; the card is then shown without a badge.
  if (const Person* p = state.people.findById(personOf(m)))
    top->addWidget(personBadge(*p, card));
  top->addStretch(1);
  text->addLayout(top);
  text->addWidget(
      ui::label(joined({qs(m.dosage), qs(m.form), qs(dose.time)}, " · "), "text-sm text-3", card));
  r->addLayout(text, 1);

  // A dose can be marked through its log entry alone, as markDoseTaken() needs the log's id. A
  // scheduled dose without a log gets a badge in place of the button.
  if (dose.log) {
    QPushButton* mark = ui::button("✓ Mark Taken", "btn btn-primary btn-sm", card);
    mark->setAccessibleName("Mark Taken: " + qs(m.name) + " " + qs(dose.time));
    // The id is copied because the row is gone by the time of the click. The card is not changed
    // here: the new state arrives through onChange(), and rebuild() makes the cards again.
    connect(mark, &QPushButton::clicked, this,
            [this, id = dose.log->id] { markDoseTaken(store_, id); });
    r->addWidget(mark, 0, Qt::AlignVCenter);
  } else {
    r->addWidget(ui::badge("No log", "amber", card), 0, Qt::AlignVCenter);
  }
  return card;
}

QWidget* MedicationsPage::takenCard(const DoseRow& dose) {
  const Medication& m = *dose.medication;
  auto [card, r] = doseRowCard(m.color);
  auto* text = column(3);
  text->addWidget(ui::label(qs(m.name), "font-semibold line-through text-2", card));
  text->addWidget(ui::label(joined({qs(m.dosage), qs(dose.time)}, " · "), "text-sm text-3", card));
  r->addLayout(text, 1);
  r->addWidget(ui::badge("✓ Taken", "green", card), 0, Qt::AlignVCenter);
  // An effect on the card dims its labels, dot and badge together, so they need no faded styles of
  // their own. The card takes ownership of the effect.
  auto* dim = new QGraphicsOpacityEffect(card);
  dim->setOpacity(0.6);
  card->setGraphicsEffect(dim);
  return card;
}

// Lists the medications that pass both the person and the status filter. The pointers lead into
// the state held by rebuild() and are used up before it returns.
QWidget* MedicationsPage::buildAll(const AppState& state) {
  const std::vector<const Medication*> shown =
      medicationsInScope(state, person_.toStdString(), status_.toStdString());
  if (shown.empty())
    return emptyState("No medications yet",
                      "Track daily medications for yourself or family members");
  auto* content = new QWidget();
  auto* c = column(10);
  content->setLayout(c);
  for (const Medication* m : shown)
    c->addWidget(medicationCard(state, *m));
  return content;
}

QWidget* MedicationsPage::medicationCard(const AppState& state, const Medication& m) {
  QFrame* card = ui::frame("card card-sm");
  card->setAccessibleName(qs(m.name));
  auto* r = new QHBoxLayout(card);
  r->setContentsMargins(0, 0, 0, 0); // the card's style gives the padding
  r->setSpacing(14);

  QLabel* tile = ui::label("💊", "sub-icon-box", card);
  tile->setAlignment(Qt::AlignCenter);
  // The tile takes the medication's own colour, made translucent by the alpha so that the icon
  // stands out from it.
  ui::tint(tile, qs(m.color), kIconTileAlpha);
  r->addWidget(tile, 0, Qt::AlignTop);

  auto* text = column(4);
  auto* top = row(8);
  top->addWidget(ui::label(qs(m.name), "font-semibold", card));
  top->addWidget(ui::colourBadge(m.isActive ? "Active" : "Paused", qs(m.color), card));
  if (const Person* p = state.people.findById(personOf(m)))
    top->addWidget(personBadge(*p, card));
  top->addStretch(1);
  text->addLayout(top);
  QStringList times;
  // The times become one part of the line below, so a medication with no times loses that part and
  // its separator as well.
  for (const std::string& t : m.scheduledTimes)
    times << qs(t);
  text->addWidget(ui::label(joined({qs(m.dosage), qs(m.form), times.join(", ")}, " · "),
                            "text-sm text-3", card));
  if (!m.notes.empty()) {
    QLabel* notes = ui::label(qs(m.notes), "text-sm text-2", card);
    notes->setWordWrap(true);
    text->addWidget(notes);
  }
  r->addLayout(text, 1);

  auto* actions = row(6);
  // The buttons outlive m, which belongs to the state of this rebuild, so they keep a copy of the
  // id.
  const std::string id = m.id;
  QPushButton* toggle = ui::button(m.isActive ? "Pause" : "Resume", "btn btn-outline btn-sm", card);
  toggle->setAccessibleName((m.isActive ? "Pause " : "Resume ") + qs(m.name));
  connect(toggle, &QPushButton::clicked, this, [this, id] {
    // Flips the flag of the stored medication at the time of the click, rather than writing the
    // opposite of what the card showed when it was built.
    updateMedication(store_, id, [](Medication& x) { x.isActive = !x.isActive; });
  });
  QPushButton* edit = ui::button("Edit", "btn btn-outline btn-sm", card);
  edit->setAccessibleName("Edit " + qs(m.name));
  connect(edit, &QPushButton::clicked, this, [this, id] { openDialog(id); });
  QPushButton* remove = ui::button("Delete", "btn btn-danger btn-sm", card);
  remove->setAccessibleName("Delete " + qs(m.name));
  connect(remove, &QPushButton::clicked, this, [this, id, name = m.name] { askDelete(id, name); });
  for (QPushButton* b : {toggle, edit, remove})
    actions->addWidget(b);
  r->addLayout(actions);
  r->setAlignment(actions, Qt::AlignTop);
  return card;
}

// The name serves just for the question; the id decides what is deleted, so two medications with
// the same name are not confused.
void MedicationsPage::askDelete(const std::string& id, const std::string& name) {
  if (platform_.askYesNo("Delete " + name + "?"))
    deleteMedication(store_, id);
}

void MedicationsPage::openDialog(const std::string& editId) {
  if (dialog_)
    dialog_->close();
  // An id that is no longer in the store gives null, just like an empty one. Both lead to a blank
  // form for a new medication, and id below is then empty too, so that the title, the button and
  // the save agree.
  const Medication* editing =
      editId.empty() ? nullptr : store_.state().medications.findById(editId);
  // The values are copied out of the store before the dialog exists, so the pointer is not needed
  // later. A new medication starts from the person chosen in the filter.
  const MedicationForm values =
      editing ? formOf(*editing) : newMedicationForm(person_.toStdString());
  const std::string id = editing ? editId : std::string();
  dialog_ = new MedicationDialog(this, store_.state(), id, values);
  dialog_->onSave([this, id](const MedicationForm& f) {
    saveMedicationForm(store_, id, f);
    return true;
  });
  // Today's logs are brought up to date shortly after the save, not within the dialog's signal.
  // The timer uses the page as its context, so it does not fire once the page is destroyed, and it
  // does not touch the dialog, which may be closed by then.
  connect(dialog_, &ui::FormDialog::saved, this, [this] {
    QTimer::singleShot(kEnsureLogsDelayMs, this, [this] { ensureTodayLogs(store_); });
  });
  dialog_->open();
}

} // namespace tavelo
