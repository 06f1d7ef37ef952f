/*
 * Turns the attention items into clickable rows, or a single "All caught up today" panel when
 * there are none. The store observer and the minute timer both end in refresh(), which works out
 * the list from the current state and time and calls rebuild() only when it differs from the list
 * kept in items_. A click on a row changes the page through the store, so the strip needs no link
 * to the shell.
 */
#include "attention_strip.h"

#include "core/clock.h"
#include "shell/theme.h"
#include "shell/ui/widgets.h"
#include "store/actions.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavelo {

using ui::qs;

namespace {

constexpr int kMinuteMs = 60'000;

// Clicks fall through the label to the row's button, so the whole row reacts and not just the gaps
// between its labels.
QLabel* inner(const QString& text, const QString& styles, QWidget* parent) {
  QLabel* l = ui::label(text, styles, parent);
  l->setAttribute(Qt::WA_TransparentForMouseEvents);
  return l;
}

QWidget* allCaughtUp(QWidget* parent) {
  QFrame* panel = ui::frame("attention-clear", parent);
  auto* row = new QHBoxLayout(panel);
  row->setContentsMargins(16, 12, 16, 12);
  row->setSpacing(12);
  row->addWidget(ui::label("🎉", "text-xl", panel));
  auto* texts = ui::column(2);
  texts->addWidget(ui::label("All caught up today", "text-base font-semibold text-green", panel));
  QLabel* hint =
      ui::label("Add reminders, habits, vehicles or loans — alerts will appear here automatically.",
                "text-xs text-2", panel);
  hint->setWordWrap(true);
  texts->addWidget(hint);
  row->addLayout(texts, 1);
  return panel;
}

QPushButton* itemLine(const AttentionItem& item, AppStore& store, QWidget* parent) {
  const QString text = qs(item.label);
  QPushButton* line = ui::button({}, "attention-item", parent, text);
  line->setToolTip({});
  line->setProperty("urgency", qs(item.urgency));
  // A QPushButton takes its size from its own text and icon, not from a layout inside it. The text
  // here is empty, so the height has to be set.
  line->setMinimumHeight(40);
  auto* row = new QHBoxLayout(line);
  row->setContentsMargins(14, 8, 14, 8);
  row->setSpacing(10);
  row->addWidget(inner(qs(item.emoji), "text-base", line));
  QLabel* label = inner(text, "text-sm font-semibold", line);
  // An item named "<b>Rent</b>" shows its tags as typed instead of turning bold.
  label->setTextFormat(Qt::PlainText);
  row->addWidget(label, 1);
  row->addWidget(inner("›", "text-lg", line));
  // The target is copied because the item lives in items_, which a later refresh replaces. The
  // store is held by reference and must outlive the row.
  QObject::connect(line, &QPushButton::clicked, line,
                   [&store, target = item.target] { setPage(store, target); });
  return line;
}

} // namespace

AttentionStrip::AttentionStrip(AppStore& store, QWidget* parent) : QFrame(parent), store_(store) {
  setAccessibleName("Today at a Glance");
  auto* c = new QVBoxLayout(this);
  c->setContentsMargins(0, 0, 0, 0);
  c->setSpacing(8);
  c->addWidget(ui::sectionTitle("Today at a Glance", this));
  lines_ = ui::column(6);
  c->addLayout(lines_);

  observation_ = Observation(store_.observe([this](const AppState& next, const AppState& previous) {
    // A change elsewhere in the state, such as the current page, costs no recomputation. Data
    // newly used for the items needs a line here too, or its changes show only at the next minute
    // tick.
    if (!next.reminders.sameAs(previous.reminders) ||
        !next.medicationLogs.sameAs(previous.medicationLogs) ||
        !next.habits.sameAs(previous.habits) || !next.loans.sameAs(previous.loans) ||
        !next.vehicles.sameAs(previous.vehicles) ||
        !next.vehicleDocuments.sameAs(previous.vehicleDocuments))
      refresh();
  }));
  minute_.setInterval(kMinuteMs);
  connect(&minute_, &QTimer::timeout, this, &AttentionStrip::refresh);
  minute_.start();
  refresh();
}

void AttentionStrip::refresh() {
  std::vector<AttentionItem> items = attentionItems(store_.state(), store_.clock().now());
  // Before the first build items_ is empty, so without built_ an empty first result would count as
  // unchanged and the "All caught up" panel would not appear.
  if (built_ && items == items_)
    return;
  items_ = std::move(items);
  built_ = true;
  rebuild();
}

void AttentionStrip::rebuild() {
  QWidget* next = new QWidget(this);
  auto* box = ui::column(6);
  next->setLayout(box);
  if (items_.empty())
    box->addWidget(allCaughtUp(next));
  for (const AttentionItem& item : items_)
    box->addWidget(itemLine(item, store_, next));
  ui::replaceKeepingFocus(lines_, content_, next, this);
}

} // namespace tavelo
