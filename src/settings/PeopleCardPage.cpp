/*
 * Builds the settings card that lists people, and the dialog that adds or edits one of them. The
 * card draws its rows from the store's state and redraws them when the people collection changes,
 * so saving and deleting go through the store and don't touch the rows directly. An empty edit id
 * means a new person. The user's own record is a special case: its name and relationship can't be
 * edited here, and its row has no delete button.
 */
#include "PeopleCardPage.h"

#include "SettingsPage.h"
#include "host/platform.h"
#include "shell/person_filter.h"
#include "shell/ui/widgets.h"
#include "store/actions.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavelo {

using ui::qs;

namespace {

constexpr int kAvatarTint = 0x33;

template <std::size_t N> QStringList listOf(const std::array<std::string_view, N>& items) {
  QStringList out;
  for (std::string_view item : items)
    out << qs(item);
  return out;
}

} // namespace

// --- Dialog ------------------------------------------------------------------------------------

PersonDialog::PersonDialog(QWidget* anywhere, AppStore& store, const std::string& editId,
                           const PersonForm& values)
    : FormDialogOf(anywhere, qs(personDialogTitle(editId)), editId.empty() ? "Add Person" : "Save",
                   values) {
  const bool self = isSelf(editId);
  name_ = text(&PersonForm::name, "e.g. Sarah, Alex, Mom…");
  name_->setEnabled(!self);
  addField(self ? "Name" : "Name *", name_);
  if (self) {
    QLabel* hint =
        ui::label("Your own name is set in the Profile section above.", "text-sm text-3");
    hint->setWordWrap(true);
    addWidget(hint, {}, 10);
  }
  addField("Avatar", emoji(&PersonForm::avatar, listOf(kPersonAvatars)));
  addField("Color", colours(&PersonForm::color, listOf(kPersonColors)));

  std::vector<ui::Choice> relationships =
      ui::choicesOf({kRelationships.begin(), kRelationships.end()});
  // The form's current relationship may be missing from kRelationships. It is then appended with
  // its text as both key and label, so the combo can show it: choices A and B with a stored C
  // become A, B, C. This has to happen before combo() receives the list.
  if (std::none_of(relationships.begin(), relationships.end(),
                   [&](const ui::Choice& c) { return c.key == qs(values.relationship); }))
    relationships.push_back(
        {qs(values.relationship), qs(values.relationship)}); // another version's
  relationship_ = combo(&PersonForm::relationship, relationships);
  relationship_->setEnabled(!self);
  height_ = number(&PersonForm::height, "e.g. 170", {3, 2, true});
  addFields("Relationship", relationship_, "Height (cm)", height_);

  // editId is captured by value because the reference parameter may not outlive the constructor,
  // while these callbacks run later. The tavelo:: qualifier reaches the free function, since plain
  // canSave would find the member being called here.
  canSave([editId](const PersonForm& f) { return tavelo::canSave(editId, f); });
  onSave([&store, editId](const PersonForm& f) {
    savePersonForm(store, editId, f);
    return true;
  });
}

// --- Card --------------------------------------------------------------------------------------

PeopleCard::PeopleCard(AppStore& store, Platform& platform, QWidget* parent)
    : QFrame(parent), store_(store), platform_(platform) {
  add_ = ui::button("+ Add Person", "btn btn-primary btn-sm", this);
  connect(add_, &QPushButton::clicked, this, [this] { openDialog(); });
  QVBoxLayout* column = settings_view::makeSettingsCard(
      this, qs("👨👩👧 People"),
      "Track habits, sleep, weight, and medications for family members. Use the person filter on "
      "each page.",
      add_);

  listBox_ = new QVBoxLayout();
  listBox_->setContentsMargins(0, 0, 0, 0);
  column->addLayout(listBox_);

  // Changes elsewhere in the state leave the list alone. The callback compares two states, so the
  // first list is drawn by the direct rebuild() below, which needs listBox_ and add_ to exist
  // already.
  observation_ = Observation(store_.observe([this](const AppState& next, const AppState& previous) {
    if (!next.people.sameAs(previous.people))
      rebuild(next);
  }));
  rebuild(store_.state());
}

void PeopleCard::rebuild(const AppState& state) {
  auto* list = new QWidget(this); // styled once, where it is shown
  auto* rows = new QVBoxLayout(list);
  rows->setContentsMargins(0, 0, 0, 0);
  rows->setSpacing(8);
  for (const Person& p : state.people)
    rows->addWidget(personRow(p, list));
  // Swapped in once all rows are in place, so a half-built list is not shown.
  ui::replaceKeepingFocus(listBox_, list_, list, add_);
}

QWidget* PeopleCard::personRow(const Person& person, QWidget* parent) {
  QFrame* row = ui::frame("card card-sm", parent);
  row->setAccessibleName(personDisplayName(person));
  auto* r = new QHBoxLayout(row);
  r->setContentsMargins(0, 0, 0, 0); // the card style gives the padding
  r->setSpacing(12);

  QLabel* avatar = ui::label(qs(person.avatar), "avatar-tile", row);
  avatar->setAlignment(Qt::AlignCenter);
  ui::tint(avatar, qs(person.color), kAvatarTint);
  r->addWidget(avatar, 0, Qt::AlignVCenter);

  auto* text = new QVBoxLayout();
  text->setSpacing(2);
  text->addWidget(ui::label(personDisplayName(person), "font-semibold", row));
  text->addWidget(ui::label(qs(personDetailLine(person)), "text-sm text-3", row));
  // Stretch 1, against 0 for the other items, gives the text the spare width and keeps the buttons
  // at the far end of the row.
  r->addLayout(text, 1);

  // The click handlers run long after this call, when the record behind `person` may have been
  // replaced, so they keep their own copy of the id.
  const std::string id = person.id;
  QPushButton* edit = ui::button("Edit", "btn btn-outline btn-sm", row);
  // The visible text is the same in all rows; the accessible name tells the buttons apart.
  edit->setAccessibleName("Edit " + personDisplayName(person));
  connect(edit, &QPushButton::clicked, this, [this, id] { openDialog(id); });
  r->addWidget(edit, 0, Qt::AlignVCenter);
  if (!isSelf(id)) {
    QPushButton* remove =
        ui::button("✕", "btn btn-danger btn-icon", row, "Delete " + personDisplayName(person));
    connect(remove, &QPushButton::clicked, this, [this, id] {
      if (platform_.askYesNo(std::string(kDeletePersonQuestion)))
        deletePerson(store_, id);
    });
    r->addWidget(remove, 0, Qt::AlignVCenter);
  }
  return row;
}

// Closes the dialog opened before, then looks the person up afresh by id. If the lookup gives
// null, both the id and the values fall back to those of a new person, so the dialog never pairs a
// stale id with blank values.
void PeopleCard::openDialog(const std::string& editId) {
  if (dialog_)
    dialog_->close();
  const Person* editing = editId.empty() ? nullptr : store_.state().people.findById(editId);
  dialog_ = new PersonDialog(this, store_, editing ? editId : std::string(),
                             editing ? formOf(*editing) : newPersonForm());
  dialog_->open();
}

} // namespace tavelo
