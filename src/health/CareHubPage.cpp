/*
 * Builds the care page: three pills choose between what is due, the active medications and the
 * vaccines. Picking a pill stores its key in tab_ and calls refresh, and so does a store change to
 * the medications, their logs or the vaccines. Each refresh takes one snapshot of the store,
 * rewrites the header counts and replaces the whole content with a newly built tab. The cards edit
 * nothing themselves: a click only leads on to the page that manages the data.
 */
#include "CareHubPage.h"

#include "core/clock.h"
#include "health/health_overview.h"
#include "shell/ui/tiles.h"
#include "store/actions.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace tavelo {

using ui::qs;

namespace {

// Caps for the lists only; the header line counts without them. With 14 vaccines the header says
// 14 while the vaccines tab stops after 10 cards.
constexpr std::size_t kListed = 10;
constexpr std::size_t kUpcoming = 5;

// A tab's content: a column of cards.
QVBoxLayout* tabBox(QWidget*& box) {
  box = new QWidget();
  QVBoxLayout* c = ui::column(10);
  box->setLayout(c);
  return c;
}

// A status other than "given" and "missed", an unknown one included, falls through to amber.
const char* statusColour(std::string_view status) {
  if (status == "given")
    return "green";
  if (status == "missed")
    return "red";
  return "amber";
}

} // namespace

CareHubPage::CareHubPage(PageContext& context, QWidget* parent)
    : Page("🏥 Care", {}, parent), store_(context.store) {
  pills_ = new ui::Segmented({{"next", "⏰ Next"}, {"meds", "💊 Meds"}, {"vaccines", "💉 Vaccines"}},
                             ui::Segmented::Look::Chips, this);
  pills_->setAccessibleName("Show");
  pills_->setCurrent(tab_);
  // Connected after setCurrent, so setting the first pill cannot reach refresh before the page is
  // set up; the first build is the call that ends the constructor.
  connect(pills_, &ui::Segmented::selected, this, [this](const QString& key) {
    tab_ = key;
    refresh();
  });
  body()->addWidget(pills_, 0, Qt::AlignLeft);

  observation_ = Observation(store_.observe([this](const AppState& next, const AppState& previous) {
    // Only the three collections the tabs read are compared, so edits elsewhere in the store do
    // not rebuild the cards.
    if (!next.medications.sameAs(previous.medications) ||
        !next.medicationLogs.sameAs(previous.medicationLogs) ||
        !next.babyVaccines.sameAs(previous.babyVaccines))
      refresh();
  }));
  refresh();
}

// Returns the button it was given, so a call can wrap the creation of a card in place. The handler
// keeps the bare pointer in page, which must therefore outlive the button; the callers here pass
// string literals.
QPushButton* CareHubPage::opening(QPushButton* card, const char* page) {
  connect(card, &QPushButton::clicked, this, [this, page] { setPage(store_, page); });
  return card;
}

void CareHubPage::refresh() {
  // The tab builders work with pointers and references into this snapshot, so it has to live until
  // the content is complete. The widgets get their own strings and need nothing from it later.
  const AppState state = store_.state();
  header()->setSub(QString::number(activeMedicationCount(state.medications)) + " active meds · " +
                   QString::number(state.babyVaccines.size()) + " vaccines");
  // A key other than "meds" and "vaccines" ends in the next tab, so content is set on each path.
  QWidget* content = tab_ == "meds"       ? medsTab(state)
                     : tab_ == "vaccines" ? vaccinesTab(state)
                                          : nextTab(state);
  setContent(content, pills_->buttonFor(tab_));
}

QWidget* CareHubPage::nextTab(const AppState& state) {
  QWidget* box = nullptr;
  QVBoxLayout* c = tabBox(box);
  const dates::Millis now = store_.clock().now();
  // Doses are tallied for the UTC day of the same instant that selects the vaccines, so both
  // halves of the tab agree on the time.
  const DoseTally doses = doseTally(state.medicationLogs, dates::utcDateKey(now));
  const auto vaccines = upcomingVaccines(state.babyVaccines, now, kUpcoming);
  if (doses.pending) {
    const QString due = "💊 " + qs(doseCount(doses.pending)) + " due today";
    QPushButton* card = opening(ui::cardButton(due, "card notice-amber", box), "medications");
    card->layout()->addWidget(ui::cardText(due, "text-base font-semibold text-amber", card));
    card->layout()->addWidget(ui::cardText("Tap to record taken/missed.", "text-xs text-2", card));
    c->addWidget(card);
  }
  if (!vaccines.empty()) {
    c->addWidget(ui::sectionTitle("Upcoming vaccines", box));
    for (const BabyVaccine* v : vaccines) {
      QPushButton* card =
          opening(ui::cardButton(qs(v->name) + ", " + qs(v->scheduledDate), "card", box), "baby");
      card->layout()->addWidget(ui::cardText(qs(v->name), "text-sm font-semibold", card));
      card->layout()->addWidget(ui::cardText(qs(v->scheduledDate), "text-xs text-3", card));
      c->addWidget(card);
    }
  }
  // Shown only if both sections above were left out; one pending dose or one upcoming vaccine is
  // enough to suppress it.
  if (!doses.pending && vaccines.empty())
    c->addWidget(
        ui::emptyCard("✨", "Nothing scheduled", "Vaccines, doses will appear here.", {}, {}, box));
  return box;
}

QWidget* CareHubPage::medsTab(const AppState& state) {
  QWidget* box = nullptr;
  QVBoxLayout* c = tabBox(box);
  c->addWidget(
      opening(ui::button("＋ Manage medications", "btn btn-outline btn-sm", box), "medications"), 0,
      Qt::AlignLeft);
  const auto meds = activeMedications(state.medications, kListed);
  if (meds.empty())
    c->addWidget(ui::emptyCard("💊", "No active meds", {}, {}, {}, box));
  for (const Medication* m : meds) {
    const QString title = qs(m->name) + " · " + qs(m->dosage);
    QPushButton* card = opening(ui::cardButton(title, "card", box), "medications");
    card->layout()->addWidget(ui::cardText(title, "text-sm font-semibold", card));
    card->layout()->addWidget(ui::cardText(qs(scheduledTimesText(*m)), "text-xs text-3", card));
    c->addWidget(card);
  }
  return box;
}

QWidget* CareHubPage::vaccinesTab(const AppState& state) {
  QWidget* box = nullptr;
  QVBoxLayout* c = tabBox(box);
  c->addWidget(opening(ui::button("＋ Manage vaccines", "btn btn-outline btn-sm", box), "baby"), 0,
               Qt::AlignLeft);
  if (state.babyVaccines.empty())
    c->addWidget(ui::emptyCard("💉", "No vaccines tracked", {}, {}, {}, box));
  std::size_t shown = 0;
  for (const BabyVaccine& v : state.babyVaccines) {
    // The count is compared before it is raised: the tenth vaccine sees 9 and is shown, the
    // eleventh sees 10 and ends the loop.
    if (shown++ == kListed)
      break;
    QString line = "scheduled " + qs(v.scheduledDate);
    // A missing date and an empty one both mean there is nothing to add, so the line then stops
    // after the scheduled date.
    if (v.givenDate && !v.givenDate->empty())
      line += " · given " + qs(*v.givenDate);
    const QString status = qs(v.status).toUpper();
    QPushButton* card =
        opening(ui::cardButton(qs(v.name) + ", " + status + ", " + line, "card", box), "baby");
    auto* top = ui::row(8);
    top->addWidget(ui::cardText(qs(v.name), "text-sm font-semibold", card), 1);
    QLabel* badge = ui::badge(status, statusColour(v.status), card);
    // The status is stored text, so it is shown literally and not tested for markup.
    badge->setTextFormat(Qt::PlainText);
    // The badge lies on top of the card button; without this it would take the clicks meant for
    // the card.
    badge->setAttribute(Qt::WA_TransparentForMouseEvents);
    top->addWidget(badge);
    // QLayout itself has no addLayout, hence the cast. It is unchecked and relies on
    // ui::cardButton giving its cards a QVBoxLayout.
    static_cast<QVBoxLayout*>(card->layout())->addLayout(top);
    card->layout()->addWidget(ui::cardText(line, "text-xs text-3", card));
    c->addWidget(card);
  }
  return box;
}

} // namespace tavelo
