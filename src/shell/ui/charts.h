#pragma once

#include "shell/ui/paint.h"

#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <optional>
#include <span>
#include <vector>

// Charts painted from the theme's tokens. Each is named by the title its page gives it, and its
// accessible description lists the values in words, so a screen reader gets the numbers the
// picture shows.
namespace tavelo::ui {

// A number as a chart shows it: at most two decimals, no trailing zeros ("7.25", "7.5", "8").
QString chartNumber(double value);

// --- Geometry, kept apart from painting so it can be checked -------------------------------------

// Bar heights within `height`: the scale is the largest of the values and the target, so the
// tallest bar or the target line reaches the top; or, given `top`, that value is at the top and
// anything above it stops there. Negative and non-finite values stand at 0.
struct BarScale {
  double max = 0;                     // 0 when nothing is above 0: every height is then 0
  std::vector<double> heights;        // one per value
  std::optional<double> targetHeight; // when there is a target
};
BarScale barScale(std::span<const double> values, std::optional<double> target, double height,
                  std::optional<double> top = std::nullopt);

// A ring segment in degrees, clockwise from twelve o'clock. Values ≤ 0 (and non-finite ones) get
// no segment; `index` is the value's place in the input.
struct RingSpan {
  std::size_t index = 0;
  double startDegrees = 0;
  double spanDegrees = 0;
  double share = 0; // 0 … 1
};
std::vector<RingSpan> ringSpans(std::span<const double> values);

// The points of a trend line in `area`: evenly spread left to right (one point in the middle), the
// lowest value at the bottom and the highest at the top (all at mid-height when they are equal).
std::vector<QPointF> trendPoints(std::span<const double> values, const QRectF& area);

// --- Widgets
// --------------------------------------------------------------------------------------

// Vertical bars, each with its label under it and its value text above, and an optional target
// line across (sleep hours against the night's target, calories per day).
class BarChart : public QWidget {
  Q_OBJECT
public:
  struct Bar {
    QString label;
    double value = 0;
    QString valueText; // empty: the number itself
    Paint paint;
  };
  struct Target {
    double value = 0;
    QString label = QStringLiteral("Target");
    QString valueText; // empty: the number itself
  };

  explicit BarChart(const QString& title, QWidget* parent = nullptr);
  void setTitle(const QString& title);
  // `details`, one per bar when given, are the bars' tooltips and what the description says of
  // each ("2026-03-09: 8h" under a bar labelled "09"); without one a bar is "label: value".
  void setBars(std::vector<Bar> bars, QStringList details = {});
  const std::vector<Bar>& bars() const { return bars_; }
  // The text a bar's tooltip and description give.
  QString detailOf(std::size_t bar) const;
  void setTarget(std::optional<Target> target);
  const std::optional<Target>& target() const { return target_; }
  // Bars on a fixed scale instead of the tallest bar's: `top` is the value at the plot's top and
  // the plot is `plotHeight` px high (the chart's height follows), so a value in pixels is drawn
  // exactly that high.
  void setFixedScale(double top, int plotHeight);
  // Labels written upwards, for dates under narrow bars; the room under the plot follows them.
  void setVerticalLabels(bool vertical);
  // The scale of the bars as they are drawn in a plot `height` high.
  BarScale scale(double height) const;
  // The plot's rectangle in the chart as it is now.
  QRectF plotRect() const;
  QSize sizeHint() const override { return {320, 180}; }
  QSize minimumSizeHint() const override { return {120, 100}; }

protected:
  void paintEvent(QPaintEvent*) override;
  bool event(QEvent* event) override;

private:
  void describe();
  double labelRoom() const;
  void fitHeight();

  std::vector<Bar> bars_;
  QStringList details_;
  std::optional<Target> target_;
  std::optional<double> top_;
  int plotHeight_ = 0;
  bool verticalLabels_ = false;
};

// A donut of shares (spending by category), with a text and a sub-line in its middle.
class RingChart : public QWidget {
  Q_OBJECT
public:
  struct Segment {
    QString label;
    double value = 0;
    Paint paint;
    QString valueText; // empty: the number itself
  };

  explicit RingChart(const QString& title, QWidget* parent = nullptr);
  void setTitle(const QString& title);
  void setSegments(std::vector<Segment> segments);
  const std::vector<Segment>& segments() const { return segments_; }
  void setCentre(const QString& text, const QString& sub = {});
  std::vector<RingSpan> spans() const;
  QSize sizeHint() const override { return {160, 160}; }
  QSize minimumSizeHint() const override { return {80, 80}; }

protected:
  void paintEvent(QPaintEvent*) override;

private:
  void describe();

  std::vector<Segment> segments_;
  QString centre_;
  QString sub_;
};

// One share of a whole (doses taken, a goal's progress) as a ring around its percentage.
class ProgressRing : public QWidget {
  Q_OBJECT
public:
  explicit ProgressRing(const QString& title, QWidget* parent = nullptr);
  void setTitle(const QString& title);
  // 0 … 1; outside values are clamped, a non-finite one counts as 0.
  void setValue(double value);
  double value() const { return value_; }
  void setPaint(const Paint& paint);
  const Paint& paint() const { return paint_; }
  // The text in the middle; empty shows the percentage.
  void setCentre(const QString& text, const QString& sub = {});
  QString centreText() const;
  QSize sizeHint() const override { return {120, 120}; }
  QSize minimumSizeHint() const override { return {60, 60}; }

protected:
  void paintEvent(QPaintEvent*) override;

private:
  void describe();

  double value_ = 0;
  Paint paint_;
  QString centre_;
  QString sub_;
};

// Values over time (weight by week) as a line through dots, optionally filled below.
class TrendLine : public QWidget {
  Q_OBJECT
public:
  struct Point {
    QString label;
    double value = 0;
    QString valueText; // empty: the number itself
  };

  explicit TrendLine(const QString& title, QWidget* parent = nullptr);
  void setTitle(const QString& title);
  void setPoints(std::vector<Point> points);
  const std::vector<Point>& points() const { return points_; }
  void setPaint(const Paint& paint);
  void setFilled(bool filled);
  // Where the points are drawn in a widget of `size`.
  std::vector<QPointF> positions(QSizeF size) const;
  QSize sizeHint() const override { return {320, 160}; }
  QSize minimumSizeHint() const override { return {120, 80}; }

protected:
  void paintEvent(QPaintEvent*) override;

private:
  void describe();

  std::vector<Point> points_;
  Paint paint_ = Tone::Primary;
  bool filled_ = false;
};

} // namespace tavelo::ui
