/*
 * Draws the baby tracker from the store's state: a header with a profile picker and add buttons, a
 * row of tabs, and one content widget for the current tab. The page itself remembers only what is
 * being looked at (chosen_, tab_ and filter_), and rebuild turns that and the store's records into
 * fresh widgets. Buttons and dialogs write to the store and never touch the shown records
 * themselves; the observation then calls onChange, which rebuilds when one of the four baby tables
 * differs. Code that changes chosen_, tab_ or filter_ without a store change has to call rebuild
 * itself.
 */
#include "BabyTrackerPage.h"

#include "core/clock.h"
#include "core/dates.h"
#include "core/text.h"
#include "host/platform.h"
#include "shell/ui/card_list.h"
#include "shell/ui/widgets.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavelo {

using ui::column;
using ui::qs;
using ui::row;

namespace {

constexpr int kGrowthRowHeight = 64;
constexpr ui::NumberRule kWeightRule{3, 2};
constexpr ui::NumberRule kLengthRule{3, 1};
constexpr int kMilestoneColumns = 3;

// Amber covers "upcoming" and also any status not named here, so an unknown key still gets a badge
// colour.
QString statusColour(std::string_view status) {
  if (status == "given")
    return "green";
  if (status == "missed")
    return "red";
  return "amber";
}

QLabel* wrapped(const QString& text, const QString& styles, QWidget* parent) {
  QLabel* l = ui::label(text, styles, parent);
  l->setWordWrap(true);
  return l;
}

// Turns one measurement into a list row. The measured values go into the leading part of the
// second line and the notes follow them; the two spaces between are added only when there are
// values, so notes alone start at the edge.
ui::CardRow describeMeasurement(const BabyMeasurement& m) {
  ui::CardRow card;
  card.id = m.id;
  card.icon = "📏";
  card.title = qs(m.date);
  card.subLead = qs(measurementLine(m));
  if (!m.notes.empty())
    card.sub = (card.subLead.isEmpty() ? QString() : QStringLiteral("  ")) + qs(m.notes);
  // The key "delete" is what the actionTriggered handler in buildGrowth compares with; both have
  // to change together.
  card.actions.push_back(
      ui::CardAction::button("delete", "✕", ui::ActionLook::Danger, "Delete measurement"));
  return card;
}

} // namespace

BabyTrackerPage::BabyTrackerPage(PageContext& context, QWidget* parent)
    : Page("Baby Tracker", {}, parent), store_(context.store), platform_(context.platform) {
  selector_ = new QComboBox(header());
  selector_->setAccessibleName("Baby profile");
  selector_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  selector_->setMinimumWidth(140);
  header()->actions()->addWidget(selector_);
  // QComboBox::activated fires only when the user picks an entry, not when code changes the index.
  // rebuild clears and refills this box, so with currentIndexChanged it would call itself again
  // from inside its own refill.
  connect(selector_, &QComboBox::activated, this, [this](int index) {
    // The entry's data holds the profile id; its text is only emoji and name, which two profiles
    // may share.
    chosen_ = selector_->itemData(index).toString().toStdString();
    rebuild();
  });
  addProfile_ = addHeaderButton("+ Add Profile", "btn btn-outline");
  connect(addProfile_, &QPushButton::clicked, this, [this] { openProfileDialog(); });
  // Created without a text because its label and visibility depend on the tab; rebuild sets both.
  addRecord_ = addHeaderButton({});
  // One button serves three tabs, so the tab is looked up at the click. On "overview" no branch
  // applies, and rebuild hides the button there.
  connect(addRecord_, &QPushButton::clicked, this, [this] {
    if (tab_ == "growth")
      openMeasurementDialog();
    else if (tab_ == "vaccines")
      openVaccineDialog();
    else if (tab_ == "milestones")
      openMilestoneDialog();
  });

  QVBoxLayout* c = body();
  std::vector<ui::Segmented::Item> tabs;
  // These keys are the values tab_ takes, and rebuild and the add button compare against the same
  // strings. A key changed only here would fall through to the overview, with no add button.
  for (const ui::Choice& t :
       ui::capitalisedChoicesOf({"overview", "growth", "vaccines", "milestones"}))
    tabs.push_back({t.key, t.text});
  tabs_ = new ui::Segmented(std::move(tabs), ui::Segmented::Look::Tabs, this);
  tabs_->setAccessibleName("Baby tracker sections");
  tabs_->setCurrent(tab_);
  connect(tabs_, &ui::Segmented::selected, this, [this](const QString& key) { showTab(key); });
  c->addWidget(tabs_, 0, Qt::AlignLeft);

  std::vector<ui::Segmented::Item> filters;
  // The key stays as stored, because filter_ is handed to babyVaccines unchanged; only the shown
  // text is capitalised.
  for (std::string_view f : kVaccineFilters)
    filters.push_back({qs(f), qs(text::capitalised(f))});
  filters_ = new ui::Segmented(std::move(filters), ui::Segmented::Look::Chips, this);
  filters_->setAccessibleName("Vaccine status");
  filters_->setCurrent(filter_);
  connect(filters_, &ui::Segmented::selected, this, [this](const QString& key) {
    filter_ = key;
    rebuild();
  });
  c->addWidget(filters_);

  // Subscribed after the header, tabs and filters exist, since a change leads to rebuild, which
  // uses all of them. The call below draws the first state.
  observation_ = Observation(store_.observe(
      [this](const AppState& next, const AppState& previous) { onChange(next, previous); }));
  rebuild();
}

// The date that new measurement and milestone forms start with. It comes from the store's clock,
// the same one the overview uses for the baby's age, so both agree on the present.
std::string BabyTrackerPage::today() const {
  return dates::utcDateKey(store_.clock().now());
}

// Works out the shown profile from the store at the moment of the call, by the same rule as
// rebuild. An empty string means there is no profile, which the save handlers check before they
// write.
std::string BabyTrackerPage::selectedId() const {
  const BabyProfile* baby = selectedBabyProfile(store_.state(), chosen_);
  return baby ? baby->id : std::string();
}

// Compares only the tables this page shows, so changes elsewhere in the state do not throw away
// and recreate its widgets.
void BabyTrackerPage::onChange(const AppState& next, const AppState& previous) {
  if (!next.babyProfiles.sameAs(previous.babyProfiles) ||
      !next.babyMeasurements.sameAs(previous.babyMeasurements) ||
      !next.babyVaccines.sameAs(previous.babyVaccines) ||
      !next.babyMilestones.sameAs(previous.babyMilestones))
    rebuild();
}

// tab_ has to be set before rebuild, which reads it to pick the content, the add button's text and
// whether the filters show.
void BabyTrackerPage::showTab(const QString& tab) {
  tab_ = tab;
  tabs_->setCurrent(tab);
  rebuild();
}

// Brings the header and the content in line with the store and the page's own choices. The state
// is held in a local variable because baby and the record pointers passed to the builders point
// into it until the content is finished.
void BabyTrackerPage::rebuild() {
  const AppState state = store_.state();
  const BabyProfile* baby = selectedBabyProfile(state, chosen_);
  // True when another profile stands in for a choice that is gone. With "b2" chosen and deleted
  // and "b1" returned instead, chosen_ becomes empty; if it kept "b2", a profile returning under
  // that id would take the selection back.
  if (baby && baby->id != chosen_ && !state.babyProfiles.findById(chosen_))
    chosen_.clear(); // a deleted choice is no choice

  selector_->clear();
  for (const BabyProfile& p : state.babyProfiles)
    selector_->addItem(qs(p.avatarEmoji) + " " + qs(p.name), qs(p.id));
  if (baby)
    selector_->setCurrentIndex(selector_->findData(qs(baby->id)));
  selector_->setVisible(state.babyProfiles.size() > 1);
  // Without a profile the empty card below offers its own button for the same dialog, so the
  // header's button would be a second one.
  addProfile_->setVisible(baby != nullptr);
  tabs_->setVisible(baby != nullptr);
  filters_->setVisible(baby && tab_ == "vaccines");
  // An empty text stands for a tab with nothing to add, and the visibility check below relies on
  // that.
  const QString record = tab_ == "growth"       ? QStringLiteral("+ Measurement")
                         : tab_ == "vaccines"   ? QStringLiteral("+ Add Vaccine")
                         : tab_ == "milestones" ? QStringLiteral("+ Add Milestone")
                                                : QString();
  addRecord_->setText(record);
  addRecord_->setVisible(baby && !record.isEmpty());

  // The builders take the profile by reference, so the case without one has to end here.
  if (!baby) {
    setContent(ui::emptyCard("👶", "No baby profiles yet",
                             "Add a baby profile to start tracking growth and milestones",
                             "Add Baby Profile", [this] { openProfileDialog(); }));
    return;
  }
  QWidget* content = tab_ == "growth"       ? buildGrowth(state, *baby)
                     : tab_ == "vaccines"   ? buildVaccines(state, *baby)
                     : tab_ == "milestones" ? buildMilestones(state, *baby)
                                            : buildOverview(state, *baby);
  // Names and notes are typed by the user: shown as typed, never read as markup.
  for (QLabel* l : content->findChildren<QLabel*>())
    l->setTextFormat(Qt::PlainText);
  setContent(content, tabs_->buttonFor(tab_));
}

QWidget* BabyTrackerPage::buildOverview(const AppState& state, const BabyProfile& baby) {
  auto* content = new QWidget();
  auto* c = column(14);
  content->setLayout(c);

  QFrame* card = ui::frame("card", content);
  card->setAccessibleName(qs(baby.name));
  auto* r = new QHBoxLayout(card);
  r->setContentsMargins(0, 0, 0, 0);
  r->setSpacing(16);
  QLabel* avatar = ui::label(qs(baby.avatarEmoji), "sub-icon-box", card);
  avatar->setAlignment(Qt::AlignCenter);
  r->addWidget(avatar, 0, Qt::AlignTop);
  auto* text = column(4);
  text->addWidget(ui::label(qs(baby.name), "text-xl font-bold", card));
  text->addWidget(
      ui::label(qs(baby.gender) + " · Age: " + qs(babyAgeText(baby.dob, store_.clock().now())),
                "text-2", card));
  QString born = "DOB: " + qs(baby.dob);
  if (!baby.bloodGroup.empty())
    born += " · Blood: " + qs(baby.bloodGroup);
  text->addWidget(ui::label(born, "text-sm text-3", card));
  if (!baby.doctorName.empty()) {
    QString doctor = "Dr. " + qs(baby.doctorName);
    if (!baby.doctorPhone.empty())
      doctor += " · " + qs(baby.doctorPhone);
    text->addWidget(ui::label(doctor, "text-sm text-3", card));
  }
  r->addLayout(text, 1);
  QPushButton* remove = ui::button("✕", "btn btn-danger btn-icon", card, "Delete baby profile");
  // The id is copied into the handler: baby refers to rebuild's local state, which is gone by the
  // time of a click. The cards below do the same with their record ids.
  connect(remove, &QPushButton::clicked, this, [this, id = baby.id] { askDeleteProfile(id); });
  r->addWidget(remove, 0, Qt::AlignTop);
  c->addWidget(card);

  const BabyCounts counts = babyCounts(state, baby.id);
  auto* stats = row(14);
  stats->addWidget(
      new ui::StatCard("📏", "Measurements", QString::number(counts.measurements), {}, content), 1);
  stats->addWidget(
      new ui::StatCard("💉", "Vaccines Given", QString::number(counts.vaccinesGiven), {}, content),
      1);
  stats->addWidget(
      new ui::StatCard("🌟", "Milestones", QString::number(counts.milestones), {}, content), 1);
  c->addLayout(stats);
  return content;
}

QWidget* BabyTrackerPage::buildGrowth(const AppState& state, const BabyProfile& baby) {
  auto* list = new ui::ListCard(kGrowthRowHeight, "Measurements",
                                "Press Delete to remove the selected measurement",
                                [] { return ui::emptyCard("📏", "No measurements yet", {}); });
  connect(list->list(), &ui::CardList::actionTriggered, this,
          [this](const std::string& id, const QString& key) {
            if (key == "delete")
              deleteBabyMeasurement(store_, id);
          });
  // The baby's id is part of the identity because one measurement table yields different rows for
  // each baby. The callback borrows state and baby by reference, so it can be used only while
  // rebuild is running.
  list->update(ui::ListIdentity().addSource(state.babyMeasurements.identity()).add(baby.id), [&] {
    return ui::recordCards(state.babyMeasurements, babyGrowth(state, baby.id), describeMeasurement);
  });
  return list;
}

QWidget* BabyTrackerPage::buildVaccines(const AppState& state, const BabyProfile& baby) {
  const std::vector<const BabyVaccine*> shown = babyVaccines(state, baby.id, filter_.toStdString());
  // Reached both when the filter matches nothing and when the baby has no vaccines at all.
  if (shown.empty())
    return ui::emptyCard("💉", "No vaccines in this filter", {});
  auto* content = new QWidget();
  auto* c = column(10);
  // The cards are created without a parent. Adding them to this layout makes them children of
  // content, which gives them an owner and lets rebuild's label search reach their texts.
  content->setLayout(c);
  for (const BabyVaccine* v : shown)
    c->addWidget(vaccineCard(*v));
  return content;
}

QWidget* BabyTrackerPage::vaccineCard(const BabyVaccine& v) {
  QFrame* card = ui::frame("card card-sm");
  card->setAccessibleName(qs(v.name));
  auto* r = new QHBoxLayout(card);
  r->setContentsMargins(0, 0, 0, 0);
  r->setSpacing(12);
  QLabel* symbol = ui::label(qs(vaccineSymbol(v.status)), "text-xl", card);
  symbol->setAccessibleName(qs(v.status));
  r->addWidget(symbol, 0, Qt::AlignTop);

  auto* text = column(4);
  auto* top = row(8);
  top->addWidget(ui::label(qs(v.name), "font-semibold", card));
  if (!v.dose.empty())
    top->addWidget(ui::badge(qs(v.dose), "cyan", card));
  top->addWidget(ui::badge(qs(v.status), statusColour(v.status), card));
  top->addStretch(1);
  text->addLayout(top);
  QString when = "Scheduled: " + qs(v.scheduledDate);
  if (v.givenDate)
    when += " · Given: " + qs(*v.givenDate);
  text->addWidget(ui::label(when, "text-sm text-3", card));
  if (!v.givenBy.empty() || !v.hospital.empty()) {
    QString by = qs(v.givenBy);
    if (!v.hospital.empty())
      by += " · " + qs(v.hospital);
    text->addWidget(ui::label(by, "text-sm text-3", card));
  }
  r->addLayout(text, 1);

  auto* actions = row(6);
  const std::string id = v.id;
  // Only an upcoming vaccine gets the one-click button; a missed one is changed to given through
  // Edit.
  if (v.status == "upcoming") {
    QPushButton* mark = ui::button("Mark Given", "btn btn-primary btn-sm", card);
    mark->setAccessibleName("Mark Given: " + qs(v.name));
    connect(mark, &QPushButton::clicked, this, [this, id] { markVaccineGiven(store_, id); });
    actions->addWidget(mark);
  }
  QPushButton* edit = ui::button("Edit", "btn btn-outline btn-sm", card);
  edit->setAccessibleName("Edit " + qs(v.name));
  connect(edit, &QPushButton::clicked, this, [this, id] { openVaccineDialog(id); });
  actions->addWidget(edit);
  QPushButton* remove = ui::button("✕", "btn btn-danger btn-icon", card, "Delete " + qs(v.name));
  connect(remove, &QPushButton::clicked, this, [this, id] { deleteBabyVaccine(store_, id); });
  actions->addWidget(remove);
  r->addLayout(actions);
  // addLayout takes no alignment, so it is set afterwards; it keeps the buttons at the top when
  // the text beside them has several lines.
  r->setAlignment(actions, Qt::AlignTop);
  return card;
}

QWidget* BabyTrackerPage::buildMilestones(const AppState& state, const BabyProfile& baby) {
  const std::vector<MilestoneGroup> groups = babyMilestoneGroups(state, baby.id);
  if (groups.empty())
    return ui::emptyCard("🌟", "No milestones yet", {});
  auto* content = new QWidget();
  auto* c = column(10);
  content->setLayout(c);
  for (const MilestoneGroup& g : groups) {
    c->addWidget(ui::sectionTitle(qs(text::capitalised(g.category)), content));
    auto* grid = new QGridLayout();
    grid->setSpacing(10);
    // All three columns stretch equally even if some stay empty, so a single milestone takes a
    // third of the width instead of all of it.
    for (int col = 0; col < kMilestoneColumns; ++col)
      grid->setColumnStretch(col, 1);
    int i = 0;
    for (const BabyMilestone* m : g.milestones) {
      // Fills row by row: the fifth milestone has i = 4 and lands in row 1, column 1. The counter
      // restarts with each category, as each has its own grid.
      grid->addWidget(milestoneCard(*m), i / kMilestoneColumns, i % kMilestoneColumns);
      ++i;
    }
    c->addLayout(grid);
    c->addSpacing(6);
  }
  return content;
}

QWidget* BabyTrackerPage::milestoneCard(const BabyMilestone& m) {
  QFrame* card = ui::frame("card card-sm");
  card->setAccessibleName(qs(m.title));
  auto* r = new QHBoxLayout(card);
  r->setContentsMargins(0, 0, 0, 0);
  r->setSpacing(10);
  r->addWidget(ui::label(qs(m.emoji), "text-xl", card), 0, Qt::AlignTop);
  auto* text = column(3);
  text->addWidget(wrapped(qs(m.title), "font-semibold", card));
  text->addWidget(ui::label(qs(m.date), "text-sm text-3", card));
  if (!m.description.empty())
    text->addWidget(wrapped(qs(m.description), "text-sm text-2", card));
  r->addLayout(text, 1);
  QPushButton* remove = ui::button("✕", "btn btn-danger btn-icon", card, "Delete " + qs(m.title));
  connect(remove, &QPushButton::clicked, this,
          [this, id = m.id] { deleteBabyMilestone(store_, id); });
  r->addWidget(remove, 0, Qt::AlignTop);
  return card;
}

// The page asks only here; its handlers for measurements, vaccines and milestones delete straight
// away.
void BabyTrackerPage::askDeleteProfile(const std::string& id) {
  if (!platform_.askYesNo(std::string(kDeleteBabyQuestion)))
    return;
  chosen_.clear(); // the first other profile, or none
  deleteBabyProfile(store_, id);
}

void BabyTrackerPage::openProfileDialog() {
  // Each of the four open methods closes the earlier dialog first, so the page keeps track of one
  // at a time in dialog_.
  if (dialog_)
    dialog_->close();
  auto* d = new BabyProfileDialog(this, "Add Baby Profile", "Save", BabyProfileForm{});
  d->addFields("Name *", d->text(&BabyProfileForm::name, "Baby's name"), "Avatar Emoji",
               d->text(&BabyProfileForm::avatarEmoji));
  d->addFields("Date of Birth", d->date(&BabyProfileForm::dob), "Gender",
               d->combo(&BabyProfileForm::gender, {{"boy", "Boy"}, {"girl", "Girl"}}));
  d->addFields("Blood Group", d->text(&BabyProfileForm::bloodGroup, "e.g. O+"), "Doctor Name",
               d->text(&BabyProfileForm::doctorName));
  d->addField("Doctor Phone", d->text(&BabyProfileForm::doctorPhone));
  d->canSave([](const BabyProfileForm& f) { return canSave(f); });
  // Saving leaves chosen_ as it is, so a new profile is not explicitly selected.
  d->onSave([this](const BabyProfileForm& f) {
    saveBabyProfileForm(store_, f);
    return true;
  });
  dialog_ = d;
  d->open();
}

void BabyTrackerPage::openMeasurementDialog() {
  if (dialog_)
    dialog_->close();
  auto* d = new MeasurementDialog(this, "Add Measurement", "Save", newMeasurementForm(today()));
  d->addField("Date", d->date(&MeasurementForm::date));
  d->addFields("Weight (kg)", d->number(&MeasurementForm::weight, "e.g. 7.25", kWeightRule),
               "Height (cm)", d->number(&MeasurementForm::height, "e.g. 65.5", kLengthRule));
  d->addField("Head Circumference (cm)",
              d->number(&MeasurementForm::headCircumference, "e.g. 42", kLengthRule));
  d->addField("Notes", d->text(&MeasurementForm::notes));
  d->onSave([this](const MeasurementForm& f) {
    // The baby is looked up when saving, not when the dialog opens, because the profiles may
    // change in between. If none is left, nothing is written and false is returned.
    const std::string babyId = selectedId();
    if (babyId.empty())
      return false;
    saveMeasurementForm(store_, babyId, f);
    return true;
  });
  dialog_ = d;
  d->open();
}

// Serves both adding and editing: an empty editId, or one with no record in the store, opens an
// empty "Add Vaccine" form.
void BabyTrackerPage::openVaccineDialog(const std::string& editId) {
  if (dialog_)
    dialog_->close();
  const BabyVaccine* editing =
      editId.empty() ? nullptr : store_.state().babyVaccines.findById(editId);
  // Emptied when the record was not found, so the id used at saving matches the title and form
  // shown. The save handler keeps this copy and not the editing pointer, since the store may
  // change while the dialog is open.
  const std::string id = editing ? editId : std::string();
  auto* d = new VaccineDialog(this, editing ? "Edit Vaccine" : "Add Vaccine", "Save",
                              editing ? formOf(*editing) : VaccineForm{});
  d->addFields("Vaccine Name *", d->text(&VaccineForm::name, "e.g. BCG"), "Dose",
               d->text(&VaccineForm::dose, "e.g. 1st dose"));
  d->addFields("Scheduled Date", d->date(&VaccineForm::scheduledDate), "Given Date",
               d->date(&VaccineForm::givenDate));
  d->addFields("Given By", d->text(&VaccineForm::givenBy), "Hospital",
               d->text(&VaccineForm::hospital));
  d->addField("Status", d->combo(&VaccineForm::status,
                                 ui::capitalisedChoicesOf({"upcoming", "given", "missed"})));
  d->canSave([](const VaccineForm& f) { return canSave(f); });
  d->onSave([this, id](const VaccineForm& f) {
    const std::string babyId = selectedId();
    if (babyId.empty())
      return false;
    saveVaccineForm(store_, babyId, id, f);
    return true;
  });
  dialog_ = d;
  d->open();
}

void BabyTrackerPage::openMilestoneDialog() {
  if (dialog_)
    dialog_->close();
  auto* d = new MilestoneDialog(this, "Add Milestone", "Save", newMilestoneForm(today()));
  d->addFields("Title *", d->text(&MilestoneForm::title, "e.g. First steps"), "Emoji",
               d->text(&MilestoneForm::emoji));
  std::vector<ui::Choice> categories;
  // Key and shown text are the same here, whereas buildMilestones capitalises the category for its
  // section titles.
  for (std::string_view k : kMilestoneCategories)
    categories.push_back({qs(k), qs(k)});
  d->addFields("Date", d->date(&MilestoneForm::date), "Category",
               d->combo(&MilestoneForm::category, categories));
  d->addField("Description", d->text(&MilestoneForm::description));
  d->canSave([](const MilestoneForm& f) { return canSave(f); });
  d->onSave([this](const MilestoneForm& f) {
    const std::string babyId = selectedId();
    if (babyId.empty())
      return false;
    saveMilestoneForm(store_, babyId, f);
    return true;
  });
  dialog_ = d;
  d->open();
}

} // namespace tavelo
