#include "person_filter.h"

#include "theme.h"
#include "ui/widgets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace tavelo {

namespace {

constexpr int kActiveAlpha = 0x20;

QString qs(const std::string& s) {
  return QString::fromStdString(s);
}

} // namespace

QString personDisplayName(const Person& person) {
  return person.id == kSelfPersonId ? QStringLiteral("Me") : qs(person.name);
}

QLabel* personBadge(const Person& person, QWidget* parent) {
  return ui::colourBadge(qs(person.avatar) + " " + personDisplayName(person), qs(person.color),
                         parent);
}

PersonFilter::PersonFilter(AppStore& store, const QString& value, bool includeEveryone,
                           QWidget* parent)
    : QFrame(parent), store_(store), value_(value), includeEveryone_(includeEveryone) {
  setStyleClass(this, "person-filter");
  setAccessibleName("Person filter");
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(8);
  row->addStretch(1);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  rebuild(store_.state());
  observation_ = Observation(store_.observe([this](const AppState& next, const AppState& previous) {
    if (!next.people.sameAs(previous.people))
      rebuild(next);
  }));
}

void PersonFilter::setValue(const QString& value) {
  value_ = value;
  showActive();
}

std::vector<QPushButton*> PersonFilter::chips() const {
  std::vector<QPushButton*> out;
  for (const Chip& c : chips_)
    out.push_back(c.button);
  return out;
}

QPushButton* PersonFilter::chipFor(const QString& value) const {
  for (const Chip& c : chips_)
    if (c.value == value)
      return c.button;
  return nullptr;
}

void PersonFilter::rebuild(const AppState& state) {
  for (const Chip& c : chips_) {
    c.button->hide();
    c.button->deleteLater(); // a chip may be the sender of what led here
  }
  chips_.clear();
  const bool drawn = includeEveryone_ || state.people.size() > 1;
  // Only a filter this one hid is shown again (showing a widget without a parent would open it
  // as a window of its own).
  if (!drawn) {
    hiddenByFilter_ = true;
    hide();
    return;
  }
  if (hiddenByFilter_) {
    hiddenByFilter_ = false;
    show();
  }
  auto* row = static_cast<QHBoxLayout*>(layout());
  auto add = [&](const QString& value, const QString& text, const QString& colour) {
    QPushButton* b = ui::chip(text, "person-chip", this);
    b->setCheckable(true); // screen readers hear which chip is the current one
    connect(b, &QPushButton::clicked, this, [this, value] {
      setValue(value);
      emit changed(value);
    });
    row->insertWidget(row->count() - 1, b);
    chips_.push_back(Chip{value, colour, b});
  };
  if (includeEveryone_)
    add("all", QStringLiteral("👥 Everyone"), {});
  for (const Person& p : state.people)
    add(qs(p.id), qs(p.avatar) + " " + personDisplayName(p), qs(p.color));
  showActive();
}

void PersonFilter::showActive() {
  for (const Chip& c : chips_) {
    const bool active = c.value == value_;
    c.button->setChecked(active);
    setActiveStyle(c.button, active);
    // The "Everyone" chip keeps the standard active look; a person's chip takes their colour.
    ui::tint(c.button, active ? c.colour : QString(), kActiveAlpha, true);
  }
}

} // namespace tavelo
