#pragma once

#include "calendar.h"
#include "shell/page_registry.h"
#include "shell/ui/widgets.h"
#include "store/app_store.h"

#include <QStringList>
#include <QWidget>
#include <vector>

namespace tavelo {

// One day of the grid, painted whole (a month of labels cost a tenth of a second to build): its
// number, up to four items in their colours, "+{n} more". Each item's tooltip names its module.
class DayCell : public QWidget {
  Q_OBJECT
public:
  DayCell(int day, const std::string& dateKey, bool today, const std::vector<CalendarItem>& items,
          QWidget* parent = nullptr);
  const QString& dateKey() const { return dateKey_; }
  bool isToday() const { return today_; }
  // What the cell shows under its number, top to bottom.
  const QStringList& lines() const { return lines_; }
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent*) override;

private:
  int lineHeight() const;

  int day_;
  QString dateKey_;
  bool today_;
  QStringList lines_;
  QStringList icons_;
  QStringList labels_;
  QStringList tips_;
  std::vector<QColor> colours_; // one per item line; "+n more" has none
};

// Page "calendar": a read-only month grid of everything dated, weeks from Sunday, today by the
// local calendar.
class CalendarPage : public ui::Page {
  Q_OBJECT
public:
  explicit CalendarPage(PageContext& context, QWidget* parent = nullptr);

  // The month shown (for tests).
  int year() const { return year_; }
  int month() const { return month_; }
  void moveMonths(int offset);
  void showToday();

private:
  void rebuild();

  AppStore& store_;
  Observation observation_;
  int year_ = 1970;
  int month_ = 1;
};

} // namespace tavelo
