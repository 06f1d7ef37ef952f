/*
 * Fills the health home page with three tiles (doses, weight, sleep) and a short list of
 * medications. The constructor creates the widgets once, and refresh() writes new text into them
 * without rebuilding them. The store observer calls refresh() when one of the four collections
 * read here has changed. The page itself holds no data: each refresh() works from the store's
 * current state and the clock's UTC day.
 */
#include "HealthOverviewPage.h"

#include "core/clock.h"
#include "core/json.h"
#include "health/health_overview.h"
#include "shell/attention_strip.h"
#include "shell/ui/tiles.h"
#include "store/actions.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavelo {

using ui::qs;

namespace {

constexpr int kMedicationRows = 5;

} // namespace

HealthOverviewPage::HealthOverviewPage(PageContext& context, QWidget* parent)
    : Page("🩺 Health", "Your body, your data — meds, sleep, weight, fitness, baby.", parent),
      store_(context.store) {
  QVBoxLayout* c = body();
  strip_ = new AttentionStrip(store_, this);
  c->addWidget(strip_);

  doses_ = new ui::StatTile("💊", "Medications today", {}, {}, "medications", this);
  weight_ = new ui::StatTile("⚖️", "Latest weight", {}, {}, "weight", this);
  sleep_ = new ui::StatTile("🌙", "Last night sleep", {}, {}, "sleep", this);
  c->addLayout(ui::tileRow({doses_, weight_, sleep_}, store_));

  medications_ = new ui::ShortList("Active medications", kMedicationRows, {}, this);
  connect(medications_->setAction("Add one →"), &QPushButton::clicked, this,
          [this] { setPage(store_, "medications"); });
  c->addWidget(medications_);
  c->addStretch(1);

  // Changes elsewhere in the state are ignored, so a new collection read in refresh() must be
  // added to this test, or its part of the page goes stale. The direct refresh() below shows the
  // data that is already there.
  observation_ = Observation(store_.observe([this](const AppState& next, const AppState& previous) {
    if (!next.medications.sameAs(previous.medications) ||
        !next.medicationLogs.sameAs(previous.medicationLogs) ||
        !next.bodyLogs.sameAs(previous.bodyLogs) || !next.sleepLogs.sameAs(previous.sleepLogs))
      refresh();
  }));
  refresh();
}

void HealthOverviewPage::refresh() {
  // Held for the whole method, because the log and medication pointers below come from its
  // collections.
  const AppState state = store_.state();
  const DoseTally doses = doseTally(state.medicationLogs, dates::utcDateKey(store_.clock().now()));
  doses_->setValue(QString::number(doses.taken) + "/" + QString::number(doses.all));
  doses_->setSub(doses.pending ? QString::number(doses.pending) + " pending"
                               : QStringLiteral("All taken"));

  // A body log can exist without a weight: the tile then shows "—" above that log's date.
  const BodyLog* body = latestBodyLog(state.bodyLogs);
  weight_->setValue(body && body->weight ? qs(json::numberText(*body->weight)) + " kg"
                                         : QStringLiteral("—"));
  weight_->setSub(body ? qs(body->date) : QStringLiteral("No entries yet"));
  const SleepLog* night = latestSleepLog(state.sleepLogs);
  sleep_->setValue(night ? qs(json::numberText(night->durationHours)) + "h" : QStringLiteral("—"));
  sleep_->setSub(night ? qs(night->date) : QStringLiteral("No entries yet"));

  const bool none = state.medications.empty();
  // The button and the empty text depend on there being no medications at all, not on the number
  // of rows shown.
  medications_->action()->setVisible(none);
  medications_->setEmptyText(none ? QStringLiteral("No medications yet. ") : QString());
  std::vector<ui::ShortList::Row> rows;
  for (const Medication* m : activeMedications(state.medications, kMedicationRows)) {
    ui::ShortList::Row r;
    r.icon = "💊";
    r.text = qs(m->name);
    r.rightText = qs(m->dosage) + " · " + qs(scheduledTimesText(*m));
    rows.push_back(std::move(r));
  }
  medications_->setRows(std::move(rows));
}

} // namespace tavelo
