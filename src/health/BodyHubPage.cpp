/*
 * Builds a page with a grid of tracker tiles, a summary card and a button leading to the insights
 * page, then keeps the figures current. The constructor creates the widgets with placeholder or
 * empty text and stores pointers to those that change; refresh fills them from one copy of the
 * store's state. The observer calls refresh only when the body or sleep logs change, so other
 * store edits cause no redraw here.
 */
#include "BodyHubPage.h"

#include "core/clock.h"
#include "core/json.h"
#include "health/health_overview.h"
#include "shell/ui/tiles.h"
#include "store/actions.h"

#include <QGridLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavelo {

using ui::qs;

namespace {

constexpr int kColumns = 3;

} // namespace

BodyHubPage::BodyHubPage(PageContext& context, QWidget* parent)
    : Page("🩺 Body", "Daily self-trackers in one place", parent), store_(context.store) {
  QVBoxLayout* c = body();
  c->addWidget(ui::sectionTitle("Today", this));
  auto* grid = new QGridLayout();
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setSpacing(12);
  // Water, mood, symptoms and period have no data behind them yet.
  const struct {
    const char* label;
    const char* page;
  } tiles[] = {{"🌙 Sleep", "sleep"},           {"⚖ Weight", "weight"},
               {"💧 Water", "health-home"},     {"🙂 Mood", "health-home"},
               {"🩺 Sympt.", "health-home"}, {"🌸 Period", "health-home"}};
  int i = 0;
  // i gives the cell: with three columns, i = 4 lands in row 1, column 1. It also picks out the
  // tiles that refresh writes to, so sleep must stay first and weight second in the array.
  for (const auto& t : tiles) {
    auto* tile = new ui::StatTile({}, t.label, "—", {}, t.page, this);
    tile->opensPageIn(store_);
    grid->addWidget(tile, i / kColumns, i % kColumns);
    if (i == 0)
      sleep_ = tile;
    else if (i == 1)
      weight_ = tile;
    ++i;
  }
  for (int col = 0; col < kColumns; ++col)
    grid->setColumnStretch(col, 1);
  c->addLayout(grid);

  c->addWidget(ui::sectionTitle("7-day summary", this));
  QFrame* summary = ui::frame("card", this);
  summary->setAccessibleName("7-day summary");
  auto* figures = new QHBoxLayout(summary);
  figures->setContentsMargins(0, 0, 0, 0);
  figures->setSpacing(24);
  // Puts an empty value label above its caption and returns that label, so refresh can fill it in
  // later.
  auto figure = [&](const QString& caption) {
    auto* box = ui::column(2);
    QLabel* value = ui::label({}, "text-xl font-bold", summary);
    box->addWidget(value);
    box->addWidget(ui::label(caption, "text-xs text-3", summary));
    figures->addLayout(box, 1);
    return value;
  };
  average_ = figure("Avg sleep");
  bodyCount_ = figure("Body logs");
  sleepCount_ = figure("Sleep logs");
  c->addWidget(summary);

  QPushButton* insights = ui::cardButton("Cross-domain insights →", "card", this);
  auto* line = ui::row(12);
  line->addWidget(ui::cardText("🔗", "text-xl", insights));
  auto* texts = ui::column(2);
  texts->addWidget(ui::cardText("Cross-domain insights →", "text-base font-semibold", insights));
  texts->addWidget(ui::cardText("\"Your spending spikes after poor-sleep nights\" and more.",
                                "text-xs text-3", insights));
  line->addLayout(texts, 1);
  // The cast is unchecked, so it relies on ui::cardButton having given the button a QVBoxLayout.
  static_cast<QVBoxLayout*>(insights->layout())->addLayout(line);
  connect(insights, &QPushButton::clicked, this, [this] { setPage(store_, "cross-insights"); });
  c->addWidget(insights);
  c->addStretch(1);

  observation_ = Observation(store_.observe([this](const AppState& next, const AppState& previous) {
    if (!next.bodyLogs.sameAs(previous.bodyLogs) || !next.sleepLogs.sameAs(previous.sleepLogs))
      refresh();
  }));
  refresh();
}

void BodyHubPage::refresh() {
  const AppState state = store_.state();
  // One reading of the clock serves both today's key and the weekly average, so midnight can't
  // fall between them.
  const dates::Millis now = store_.clock().now();
  const SleepLog* today = todaySleepLog(state.sleepLogs, dates::utcDateKey(now));
  sleep_->setValue(today ? qs(json::numberText(today->durationHours)) + "h" : QStringLiteral("—"));
  const BodyLog* latest = latestBodyLog(state.bodyLogs);
  // A dash appears both when there is no log and when the latest one carries no weight.
  weight_->setValue(latest && latest->weight ? qs(json::numberText(*latest->weight)) + "kg"
                                             : QStringLiteral("—"));
  const std::optional<double> average = weekSleepAverage(state.sleepLogs, now);
  average_->setText((average ? QString::number(*average, 'f', 1) : QStringLiteral("—")) + "h");
  bodyCount_->setText(QString::number(state.bodyLogs.size()));
  sleepCount_->setText(QString::number(state.sleepLogs.size()));
}

} // namespace tavelo
