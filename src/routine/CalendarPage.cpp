/*
 * Shows one month as a grid of day boxes that paint themselves. rebuild() copies the state, asks
 * for the month's cells and for its items by date key, and gives each dated cell its items. A
 * DayCell turns them into texts, tips and colours once, in its constructor, so painting and
 * tooltips only index those lists. The header buttons set year_ and month_ first and then rebuild,
 * and a change to a watched part of the store rebuilds too.
 */
#include "CalendarPage.h"

#include "core/clock.h"
#include "core/dates.h"
#include "reminders.h"
#include "shell/theme.h"

#include <QDate>
#include <QGridLayout>
#include <QHash>
#include <QHelpEvent>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QStyle>
#include <QStyleOption>
#include <QToolTip>
#include <QVBoxLayout>
#include <algorithm>

namespace tavelo {

using ui::qs;

namespace {

// An icon drawn once per font and kept: colour emoji are bitmaps decoded at each draw, and a
// month repaints hundreds of them.
QPixmap iconPixmap(const QString& icon, const QFont& font, qreal ratio) {
  // The key joins icon, font and pixel ratio, so a window moved to a screen of another ratio gets
  // its own sharp copy. Entries stay until the program ends.
  static QHash<QString, QPixmap> cache;
  const QString key = icon + '|' + font.key() + '|' + QString::number(ratio);
  if (auto found = cache.constFind(key); found != cache.constEnd())
    return *found;
  const QFontMetrics metrics(font);
  const QSize size(metrics.horizontalAdvance(icon) + 1, metrics.height());
  // The pixmap is sized in device pixels but painted in logical ones: at ratio 2 a 15 by 16 icon
  // gets 30 by 32 pixels and is still drawn in a 15 by 16 rectangle.
  QPixmap pixmap(size * ratio);
  pixmap.setDevicePixelRatio(ratio);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setFont(font);
  p.drawText(QRect(QPoint(0, 0), size), Qt::AlignLeft | Qt::AlignVCenter, icon);
  p.end();
  cache.insert(key, pixmap);
  return pixmap;
}

constexpr int kDayCellHeight = 96;
constexpr const char* kWeekdays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

constexpr int kCellPadding = 6;

} // namespace

DayCell::DayCell(int day, const std::string& dateKey, bool today,
                 const std::vector<CalendarItem>& items, QWidget* parent)
    : QWidget(parent), day_(day), dateKey_(qs(dateKey)), today_(today) {
  QStringList spoken{qs(dates::displayDate(dateKey))};
  // icons_, labels_, tips_ and colours_ grow together, so one index serves them all. lines_ can
  // have one entry more.
  for (std::size_t k = 0; k < items.size() && k < kCalendarCellItems; ++k) {
    const CalendarItem& item = items[k];
    icons_ << qs(item.icon);
    labels_ << " " + qs(item.label);
    lines_ << qs(item.icon + " " + item.label);
    tips_ << qs(item.module + ": " + item.label);
    colours_.emplace_back(qs(item.colour));
    spoken << tips_.back();
  }
  if (items.size() > kCalendarCellItems) {
    // With room for four, nine items end in "+5 more", which has no icon, colour or tip.
    lines_ << QStringLiteral("+%1 more").arg(items.size() - kCalendarCellItems);
    spoken << lines_.back();
  }
  setAccessibleName(spoken.join(", "));
  // With the width hint ignored, a long label cannot widen its column; the equal stretch set in
  // rebuild() shares out the width.
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  QFont small = font();
  small.setPixelSize(11);
  setFont(small);
}

int DayCell::lineHeight() const {
  return fontMetrics().height() + 2;
}

QSize DayCell::sizeHint() const {
  // The extra line is the day number. Five lines of 16 pixels need 12 + 16 * 6 = 108, more than
  // 96; two need 60, so the cell stays at 96.
  return {100, std::max(kDayCellHeight,
                        2 * kCellPadding + lineHeight() * static_cast<int>(lines_.size() + 1))};
}

QSize DayCell::minimumSizeHint() const {
  return {40, sizeHint().height()};
}

bool DayCell::event(QEvent* e) {
  if (e->type() == QEvent::ToolTip) {
    const auto* help = static_cast<QHelpEvent*>(e);
    // Must match the layout in paintEvent(), where the day number takes the first row. With rows
    // of 16 pixels, y = 30 gives (30 - 6) / 16 - 1 = 0, the first item. The number's row gives -1
    // and "+n more" gives tips_.size(), so both hide the tip.
    const int line = (help->pos().y() - kCellPadding) / lineHeight() - 1;
    if (line >= 0 && line < tips_.size())
      QToolTip::showText(help->globalPos(), tips_[line], this);
    else
      QToolTip::hideText();
    return true;
  }
  return QWidget::event(e);
}

void DayCell::paintEvent(QPaintEvent*) {
  const ThemeTokens& t = currentTokens();
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(today_ ? t.primary : t.border, today_ ? 2 : 1));
  p.setBrush(t.bgCard);
  // Drawn one pixel in, so that today's two-pixel border is not cut off at the widget's edge.
  p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 8, 8);

  const int h = lineHeight();
  QRect line(kCellPadding, kCellPadding, width() - 2 * kCellPadding, h);
  QFont bold = font();
  bold.setBold(true);
  p.setFont(bold);
  p.setPen(today_ ? t.primary : t.text2);
  p.drawText(line, Qt::AlignLeft | Qt::AlignVCenter, QString::number(day_));
  p.setFont(font());
  for (int i = 0; i < lines_.size(); ++i) {
    line.translate(0, h);
    if (i < icons_.size()) {
      const QPixmap icon = iconPixmap(icons_[i], font(), devicePixelRatioF());
      // width() counts device pixels; dividing by the ratio gives the logical width by which the
      // label is moved right.
      const int iconWidth = static_cast<int>(icon.width() / icon.devicePixelRatio());
      p.drawPixmap(line.left(), line.top(), icon);
      p.setPen(colours_[static_cast<std::size_t>(i)]);
      const QRect rest = line.adjusted(iconWidth, 0, 0, 0);
      p.drawText(rest, Qt::AlignLeft | Qt::AlignVCenter,
                 fontMetrics().elidedText(labels_[i], Qt::ElideRight, rest.width()));
    } else {
      p.setPen(t.text3);
      p.drawText(line, Qt::AlignLeft | Qt::AlignVCenter, lines_[i]);
    }
  }
}

CalendarPage::CalendarPage(PageContext& context, QWidget* parent)
    : Page("📅 Calendar", "All your reminders, doses, bills, events & expiries in one view.",
           parent),
      store_(context.store) {
  QPushButton* prev = addHeaderButton("← Prev", "btn btn-outline btn-sm");
  QPushButton* today = addHeaderButton("Today", "btn btn-outline btn-sm");
  QPushButton* next = addHeaderButton("Next →", "btn btn-outline btn-sm");
  connect(prev, &QPushButton::clicked, this, [this] { moveMonths(-1); });
  connect(today, &QPushButton::clicked, this, [this] { showToday(); });
  connect(next, &QPushButton::clicked, this, [this] { moveMonths(1); });
  const dates::CivilDate now = dates::localDate(store_.clock().now());
  year_ = now.year;
  month_ = now.month;
  observation_ = Observation(store_.observe([this](const AppState& n, const AppState& p) {
    if (!n.reminders.sameAs(p.reminders) || !n.medicationLogs.sameAs(p.medicationLogs) ||
        !n.medications.sameAs(p.medications) || !n.subscriptions.sameAs(p.subscriptions) ||
        !n.events.sameAs(p.events) || !n.vehicles.sameAs(p.vehicles) ||
        !n.insurance.sameAs(p.insurance) || !n.travelTrips.sameAs(p.travelTrips))
      rebuild();
  }));
  rebuild();
}

void CalendarPage::moveMonths(int offset) {
  // Shifting from day 1 avoids a day the target month lacks, such as 31 in April.
  const dates::CivilDate to = shiftMonth({year_, month_, 1}, offset);
  year_ = to.year;
  month_ = to.month;
  rebuild();
}

void CalendarPage::showToday() {
  const dates::CivilDate now = dates::localDate(store_.clock().now());
  year_ = now.year;
  month_ = now.month;
  rebuild();
}

void CalendarPage::rebuild() {
  const AppState state = store_.state();
  const std::vector<MonthCell> cells = monthGrid(year_, month_, 0);
  const std::string first = dates::formatDateKey({year_, month_, 1});
  const std::string last = dates::formatDateKey({year_, month_, 31});
  const auto items = calendarItems(state, first, last);
  const std::string today = dates::localDateKey(store_.clock().now());

  QFrame* card = ui::frame("card");
  auto* c = new QVBoxLayout(card);
  c->setContentsMargins(0, 0, 0, 0);
  c->setSpacing(10);
  c->addWidget(ui::label(QLocale::system().toString(QDate(year_, month_, 1), "MMMM yyyy"),
                         "text-lg font-bold", card));
  auto* grid = new QGridLayout();
  grid->setSpacing(4);
  for (int d = 0; d < 7; ++d) {
    QLabel* head = ui::label(kWeekdays[d], "text-xs font-bold text-3", card);
    head->setAlignment(Qt::AlignCenter);
    grid->addWidget(head, 0, d);
  }
  for (std::size_t i = 0; i < cells.size(); ++i) {
    const MonthCell& cell = cells[i];
    // Row 0 holds the weekday names, so cell 9 lands in row 2, column 2, under "Tue".
    const int r = static_cast<int>(i / 7) + 1;
    const int col = static_cast<int>(i % 7);
    grid->setColumnStretch(col, 1);
    if (cell.dateKey.empty())
      continue;
    // The shared empty list lets both arms below be references, so no vector is copied for the
    // argument. DayCell copies what it needs in its constructor and keeps no reference to the
    // items.
    static const std::vector<CalendarItem> none;
    auto found = items.find(cell.dateKey);
    auto* box = new DayCell(cell.day, cell.dateKey, cell.dateKey == today,
                            found == items.end() ? none : found->second, card);
    grid->addWidget(box, r, col);
  }
  c->addLayout(grid);

  auto* legend = ui::row(14);
  for (const char* entry : {"🔔 Reminders", "💊 Medications", "🔄 Subscriptions", "🎊 Events",
                            "🚗 Vehicle", "🛡 Insurance", "✈️ Travel"})
    legend->addWidget(ui::label(entry, "text-xs text-3", card));
  legend->addStretch(1);
  c->addLayout(legend);
  setContent(card);
}

} // namespace tavelo
