/*
 * Turns lists of values into bars, rings and trend lines, painted in the current theme's colours.
 * The geometry comes from free functions that turn values into heights, angles or points; each
 * widget collects the values of its stored items, calls one of them and paints from the result,
 * keeping no geometry between paints. Setters store the new data, rebuild the accessible
 * description where it depends on that data, and then ask for a repaint. Results refer back to
 * items by index, so the helpers either keep one entry per value or carry the value's original
 * index. Bad numbers are handled on the way: a non-finite value never reaches the painter as a
 * coordinate.
 */
#include "charts.h"

#include "shell/theme.h"

#include <QFontMetrics>
#include <QHelpEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>
#include <algorithm>
#include <cmath>

namespace tavelo::ui {

QString chartNumber(double value) {
  if (!std::isfinite(value))
    return QStringLiteral("0");
  QString text = QString::number(value, 'f', 2);
  while (text.endsWith('0'))
    text.chop(1);
  if (text.endsWith('.'))
    text.chop(1);
  // A small negative value such as -0.004 is written "-0.00" and trimmed to "-0", which would read
  // as a negative number.
  return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

namespace {

// What a chart puts on its bars and points: the value stands at 0 when it is not a number.
double drawable(double value) {
  // Negative values become 0 too, so maxima and totals built from this cannot go below 0, and one
  // test for "above 0" is enough before dividing by them.
  return std::isfinite(value) ? std::max(value, 0.0) : 0.0;
}

// The caller's own wording wins; the number is formatted only when there is none.
QString shown(const QString& text, double value) {
  return text.isEmpty() ? chartNumber(value) : text;
}

// The texts that are there, one space apart.
QString spaced(const QString& first, const QString& second) {
  // With one text empty, plain concatenation gives the other one without a stray space.
  return first.isEmpty() || second.isEmpty() ? first + second : first + ' ' + second;
}

QString joined(const QStringList& parts) {
  // An empty chart is still described in words, so a screen reader does not meet an unexplained
  // picture.
  return parts.isEmpty() ? QStringLiteral("No values") : parts.join(", ");
}

// Qt accepts only pixel sizes above 0, and a size derived from a very small ring can round to 0,
// hence the floor of 1.
QFont pixelFont(const QFont& base, double pixels, bool bold = false) {
  QFont f = base;
  f.setPixelSize(std::max(1, static_cast<int>(std::lround(pixels))));
  f.setBold(bold);
  return f;
}

// The square a ring fits in, centred in the widget, and its line width.
struct RingFrame {
  QRectF square;
  double thickness = 0;
  QRectF arc; // the line's centre runs on this rectangle's ellipse
};

RingFrame ringFrame(const QRectF& area) {
  const double side = std::max(0.0, std::min(area.width(), area.height()) - 2);
  RingFrame f;
  f.square = QRectF(0, 0, side, side);
  f.square.moveCenter(area.center());
  f.thickness = std::max(6.0, side * 0.12);
  // A pen paints half its width on each side of the path, so the path is moved in by that half to
  // keep the ring's outer edge inside the square. As the line is at least 6 wide, a square of 6 or
  // less leaves no arc, which the paint events check for.
  const double half = f.thickness / 2;
  f.arc = f.square.adjusted(half, half, -half, -half);
  return f;
}

// The full ring lies under the coloured arcs, so it shows wherever no share covers it, and alone
// when there are no shares.
void paintTrack(QPainter& p, const RingFrame& f, const ThemeTokens& t) {
  p.setPen(QPen(t.border, f.thickness));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(f.arc);
}

// Qt counts sixteenths of a degree counter-clockwise from three o'clock.
void paintArc(QPainter& p, const QRectF& arc, double startDegrees, double spanDegrees) {
  // Our angles run clockwise from twelve o'clock, so the start is mirrored and the span negated. A
  // start of 90 with a span of 90 becomes 0 and -1440: from three o'clock down to six.
  p.drawArc(arc, static_cast<int>(std::lround((90 - startDegrees) * 16)),
            static_cast<int>(std::lround(-spanDegrees * 16)));
}

void paintCentre(QPainter& p, const RingFrame& f, const QString& text, const QString& sub,
                 const QFont& base, const ThemeTokens& t) {
  const double side = f.square.width();
  const QFont big = pixelFont(base, side * 0.17, true);
  const QFont small = pixelFont(base, std::max(10.0, side * 0.08));
  // Both lines are centred as one block. Without a sub-line its height counts as 0, so the main
  // text sits exactly in the middle.
  const double bigHeight = QFontMetricsF(big).height();
  const double smallHeight = sub.isEmpty() ? 0 : QFontMetricsF(small).height();
  // The width of the hole inside the ring; texts are shortened to it so that they do not run over
  // the line.
  const double inner = side - 2 * f.thickness;
  double y = f.square.center().y() - (bigHeight + smallHeight) / 2;
  const double x = f.square.center().x() - inner / 2;
  p.setFont(big);
  p.setPen(t.text1);
  p.drawText(QRectF(x, y, inner, bigHeight), Qt::AlignCenter,
             QFontMetrics(big).elidedText(text, Qt::ElideRight, static_cast<int>(inner)));
  if (sub.isEmpty())
    return;
  y += bigHeight;
  p.setFont(small);
  p.setPen(t.text3);
  p.drawText(QRectF(x, y, inner, smallHeight), Qt::AlignCenter,
             QFontMetrics(small).elidedText(sub, Qt::ElideRight, static_cast<int>(inner)));
}

} // namespace

// Values 2 and 8 with a target of 10 and a height of 100 give 20, 80 and a target height of 100.
// With `top` at 5 the target no longer affects the scale: 2 gives 40, while 8 and the target both
// stop at 100.
BarScale barScale(std::span<const double> values, std::optional<double> target, double height,
                  std::optional<double> top) {
  BarScale s;
  if (top) {
    s.max = drawable(*top);
  } else {
    for (double v : values)
      s.max = std::max(s.max, drawable(v));
    if (target)
      s.max = std::max(s.max, drawable(*target));
  }
  const double h = std::max(height, 0.0);
  // A maximum of 0 is tested first, since dividing by it would give heights that are not numbers.
  // The inner minimum matters only with a given `top`, which values can exceed.
  auto scaled = [&](double v) { return s.max > 0 ? std::min(drawable(v), s.max) / s.max * h : 0; };
  s.heights.reserve(values.size());
  for (double v : values)
    s.heights.push_back(scaled(v));
  // Stays unset without a target, which differs from a target of 0: that one has a height and its
  // line is drawn.
  if (target)
    s.targetHeight = scaled(*target);
  return s;
}

// Values 1, 0 and 3 total 4, giving index 0 from 0 over 90 degrees and index 2 from 90 over 270.
// The skipped value leaves a gap in the indexes, so callers must look items up by `index`, not by
// position in the result.
std::vector<RingSpan> ringSpans(std::span<const double> values) {
  double total = 0;
  for (double v : values)
    total += drawable(v);
  std::vector<RingSpan> spans;
  if (total <= 0)
    return spans;
  double start = 0;
  for (std::size_t i = 0; i < values.size(); ++i) {
    const double v = drawable(values[i]);
    if (v <= 0)
      continue;
    RingSpan s;
    s.index = i;
    s.share = v / total;
    s.startDegrees = start;
    s.spanDegrees = s.share * 360;
    // Each segment begins where the one before it ended, so together they close the circle.
    start += s.spanDegrees;
    spans.push_back(s);
  }
  return spans;
}

// Returns one point per value in the same order, whatever the values are. For 60, 62 and 61 in an
// area 100 wide and 50 high, x runs 0, 50, 100 from the left and the heights above the bottom are
// 0, 50 and 25.
std::vector<QPointF> trendPoints(std::span<const double> values, const QRectF& area) {
  std::vector<QPointF> points;
  if (values.empty())
    return points;
  double low = 0;
  double high = 0;
  bool any = false;
  for (double v : values) {
    if (!std::isfinite(v))
      continue;
    // The first finite value starts both bounds. Starting from 0 instead would press a series
    // around 60 flat against the top.
    low = any ? std::min(low, v) : v;
    high = any ? std::max(high, v) : v;
    any = true;
  }
  const double range = high - low;
  const std::size_t n = values.size();
  points.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    // A single value is treated apart because n - 1 would be 0 in the division.
    const double x =
        n == 1 ? area.center().x()
               : area.left() + area.width() * static_cast<double>(i) / static_cast<double>(n - 1);
    // A value that is not finite is placed at the lowest one rather than dropped, so that index i
    // still means the same item to the caller.
    const double v = std::isfinite(values[i]) ? values[i] : low;
    // The y axis points down, so height is subtracted from the bottom. The range is 0 when all
    // finite values are equal or there are none.
    const double y =
        range > 0 ? area.bottom() - (v - low) / range * area.height() : area.center().y();
    points.emplace_back(x, y);
  }
  return points;
}

// --- BarChart ----------------------------------------------------------------------------------

namespace {
constexpr double kValueRoom = 16; // above the plot, for the tallest bar's value
constexpr double kLabelRoom = 20; // under the plot, for the labels

// In a very small widget the result can have a negative width or height; paintEvent tests for that
// before drawing.
QRectF barPlot(const QRectF& area, double labelRoom) {
  return area.adjusted(2, kValueRoom, -2, -labelRoom);
}
} // namespace

BarChart::BarChart(const QString& title, QWidget* parent) : QWidget(parent) {
  setTitle(title);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  describe();
}

void BarChart::setTitle(const QString& title) {
  setAccessibleName(title);
}

void BarChart::setBars(std::vector<Bar> bars, QStringList details) {
  bars_ = std::move(bars);
  // Both members must be replaced before the calls below: the description reads bars and details,
  // and the height can depend on the labels.
  details_ = std::move(details);
  describe();
  fitHeight();
  update();
}

void BarChart::setFixedScale(double top, int plotHeight) {
  top_ = top;
  // `top` is kept as given, because barScale already treats a negative or non-finite one as 0.
  plotHeight_ = std::max(plotHeight, 1);
  fitHeight();
  update();
}

void BarChart::setVerticalLabels(bool vertical) {
  verticalLabels_ = vertical;
  fitHeight();
  update();
}

QString BarChart::detailOf(std::size_t bar) const {
  // An index past the end gives an empty text. `details_` may be shorter than the bars or hold
  // empty entries, and those bars fall back to "label: value".
  if (bar >= bars_.size())
    return {};
  if (bar < static_cast<std::size_t>(details_.size()) &&
      !details_[static_cast<qsizetype>(bar)].isEmpty())
    return details_[static_cast<qsizetype>(bar)];
  return bars_[bar].label + ": " + shown(bars_[bar].valueText, bars_[bar].value);
}

double BarChart::labelRoom() const {
  if (!verticalLabels_)
    return kLabelRoom;
  // Must be the same font size as paintEvent uses for labels, or the measured room would not match
  // the drawn text. The extra 8 covers the gap of 4 under the plot and the pixel that
  // QRect::bottom() lies short of the edge, with a little to spare.
  const QFontMetricsF metrics(pixelFont(font(), 11));
  double widest = 0;
  for (const Bar& b : bars_)
    widest = std::max(widest, metrics.horizontalAdvance(b.label));
  // Whole pixels, so that a fixed scale's plot is exactly as high as asked.
  return std::ceil(std::max(kLabelRoom, widest + 8));
}

void BarChart::fitHeight() {
  // Only a fixed scale dictates the height; otherwise the layout does. A plot of 100 with
  // horizontal labels needs 100 + 16 + 20 = 136, and plotRect takes the same amounts off again to
  // arrive at 100.
  if (top_)
    setFixedHeight(static_cast<int>(std::ceil(plotHeight_ + kValueRoom + labelRoom())));
}

QRectF BarChart::plotRect() const {
  return barPlot(rect(), labelRoom());
}

void BarChart::setTarget(std::optional<Target> target) {
  // The target is part of the description but needs no extra room, so the height is left alone.
  target_ = std::move(target);
  describe();
  update();
}

BarScale BarChart::scale(double height) const {
  std::vector<double> values;
  values.reserve(bars_.size());
  for (const Bar& b : bars_)
    values.push_back(b.value);
  return barScale(values, target_ ? std::optional(target_->value) : std::nullopt, height, top_);
}

void BarChart::describe() {
  QStringList parts;
  for (std::size_t i = 0; i < bars_.size(); ++i)
    parts << detailOf(i);
  // Reads like "Mon: 7.5, Tue: 8. Target: 8".
  QString text = joined(parts);
  if (target_)
    text += ". " + target_->label + ": " + shown(target_->valueText, target_->value);
  setAccessibleDescription(text);
}

void BarChart::paintEvent(QPaintEvent*) {
  // With a target but no bars the base line and the target line are still drawn.
  if (bars_.empty() && !target_)
    return;
  const ThemeTokens& t = currentTokens();
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF plot = plotRect();
  if (plot.height() <= 0 || plot.width() <= 0)
    return;
  const BarScale s = scale(plot.height());
  const QFont valueFont = pixelFont(font(), 10, true);
  const QFont labelFont = pixelFont(font(), 11);
  const QFontMetricsF valueMetrics(valueFont);
  const QFontMetricsF labelMetrics(labelFont);

  p.setPen(QPen(t.border, 1));
  p.drawLine(QPointF(plot.left(), plot.bottom()), QPointF(plot.right(), plot.bottom()));

  // Every bar gets an equal slot and fills 60% of it, up to 40 pixels. Seven bars in a plot 316
  // wide have slots of about 45 and bars of about 27.
  const double slot = bars_.empty() ? 0 : plot.width() / static_cast<double>(bars_.size());
  const double width = std::min(slot * 0.6, 40.0);
  for (std::size_t i = 0; i < bars_.size(); ++i) {
    const Bar& b = bars_[i];
    const double left = plot.left() + slot * static_cast<double>(i);
    const double h = s.heights[i];
    const QRectF bar(left + (slot - width) / 2, plot.bottom() - h, width, h);
    if (h > 0) {
      p.setPen(Qt::NoPen);
      p.setBrush(b.paint.brush(t, bar.bottomLeft(), bar.topLeft()));
      // The radius may not exceed half the bar's width or height, so a bar 3 pixels high is
      // rounded by 1.5 instead of 4.
      const double radius = std::min({4.0, width / 2, h / 2});
      p.drawRoundedRect(bar, radius, radius);
    }
    // Texts that do not fit their slot are left out: the description still carries them.
    const QString value = shown(b.valueText, b.value);
    // Also done for a bar of height 0, whose value then stands right on the base line.
    if (valueMetrics.horizontalAdvance(value) <= slot) {
      p.setFont(valueFont);
      p.setPen(t.text2);
      p.drawText(QRectF(left, bar.top() - kValueRoom, slot, kValueRoom),
                 Qt::AlignHCenter | Qt::AlignBottom, value);
    }
    p.setFont(labelFont);
    p.setPen(t.text3);
    if (verticalLabels_) {
      // Written upwards from just under the plot, centred on the bar.
      const double room = rect().bottom() - plot.bottom() - 4;
      // After the turn the x axis points up the screen, so the rectangle from -room to 0 lies
      // below the plot and right alignment puts the label's end next to it. The painter state must
      // be restored, or the following bars would be drawn turned as well.
      p.save();
      p.translate(left + slot / 2, plot.bottom() + 4);
      p.rotate(-90);
      p.drawText(QRectF(-room, -labelMetrics.height() / 2, room, labelMetrics.height()),
                 Qt::AlignRight | Qt::AlignVCenter,
                 labelMetrics.elidedText(b.label, Qt::ElideRight, room));
      p.restore();
    } else {
      p.drawText(QRectF(left, plot.bottom() + 4, slot, kLabelRoom - 4),
                 Qt::AlignHCenter | Qt::AlignTop,
                 labelMetrics.elidedText(b.label, Qt::ElideRight, slot));
    }
  }

  if (target_ && s.targetHeight) {
    // Drawn after the bars so that the line stays visible across them. Its text sits above the
    // line, and for a target at the very top it uses the room kept for values.
    const double y = plot.bottom() - *s.targetHeight;
    p.setPen(QPen(t.text2, 1, Qt::DashLine));
    p.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
    p.setFont(valueFont);
    p.setPen(t.text2);
    p.drawText(QRectF(plot.left(), y - kValueRoom, plot.width(), kValueRoom - 2),
               Qt::AlignRight | Qt::AlignBottom,
               target_->label + " " + shown(target_->valueText, target_->value));
  }
}

bool BarChart::event(QEvent* e) {
  if (e->type() != QEvent::ToolTip)
    return QWidget::event(e);
  auto* help = static_cast<QHelpEvent*>(e);
  const QRectF plot = plotRect();
  const double slot = bars_.empty() ? 0 : plot.width() / static_cast<double>(bars_.size());
  const double x = help->pos().x() - plot.left();
  // The whole slot answers, not just the painted bar, so low and empty bars have tooltips too.
  // With slots of 45, x = 100 gives 2.2 and so the bar at index 2. The minimum below guards
  // against rounding in the division reaching one past the last bar.
  if (slot > 0 && x >= 0 && x < plot.width()) {
    QToolTip::showText(help->globalPos(),
                       detailOf(std::min(bars_.size() - 1, static_cast<std::size_t>(x / slot))),
                       this);
  } else {
    QToolTip::hideText();
    // An ignored tooltip event can go on to the parent widget, which may have a tooltip of its
    // own.
    e->ignore();
  }
  return true;
}

// --- RingChart ---------------------------------------------------------------------------------

RingChart::RingChart(const QString& title, QWidget* parent) : QWidget(parent) {
  setTitle(title);
  describe();
}

void RingChart::setTitle(const QString& title) {
  setAccessibleName(title);
}

void RingChart::setSegments(std::vector<Segment> segments) {
  segments_ = std::move(segments);
  describe();
  update();
}

void RingChart::setCentre(const QString& text, const QString& sub) {
  centre_ = text;
  sub_ = sub;
  describe();
  update();
}

// Computed afresh on each call, so the description and the painting both follow the current
// segments.
std::vector<RingSpan> RingChart::spans() const {
  std::vector<double> values;
  values.reserve(segments_.size());
  for (const Segment& s : segments_)
    values.push_back(s.value);
  return ringSpans(values);
}

void RingChart::describe() {
  QStringList parts;
  // Segments without a span are not spoken, just as they are not painted. Each percentage is
  // rounded by itself, so three equal shares read 33% each and add up to 99.
  for (const RingSpan& span : spans()) {
    const Segment& s = segments_[span.index];
    parts << QStringLiteral("%1: %2 (%3%)")
                 .arg(s.label, shown(s.valueText, s.value))
                 .arg(qRound(span.share * 100));
  }
  const QString centre = spaced(centre_, sub_);
  setAccessibleDescription(centre.isEmpty() ? joined(parts) : centre + ". " + joined(parts));
}

void RingChart::paintEvent(QPaintEvent*) {
  const ThemeTokens& t = currentTokens();
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const RingFrame f = ringFrame(rect());
  if (f.arc.width() <= 0)
    return;
  paintTrack(p, f, t);
  for (const RingSpan& span : spans()) {
    // Flat ends let neighbouring segments meet exactly at their shared angle; round ones would
    // reach into each other.
    p.setPen(QPen(segments_[span.index].paint.colour(t), f.thickness, Qt::SolidLine, Qt::FlatCap));
    paintArc(p, f.arc, span.startDegrees, span.spanDegrees);
  }
  paintCentre(p, f, centre_, sub_, font(), t);
}

// --- ProgressRing ------------------------------------------------------------------------------

ProgressRing::ProgressRing(const QString& title, QWidget* parent) : QWidget(parent) {
  // No separate describe() is needed here, since this ring's setTitle calls it.
  setTitle(title);
}

void ProgressRing::setTitle(const QString& title) {
  // The description begins with the accessible name, so the name has to be set before it is
  // rebuilt.
  setAccessibleName(title);
  describe();
}

void ProgressRing::setValue(double value) {
  // Clamping alone would let a NaN through. The finite test also sends infinity to 0, not to 1.
  value_ = std::isfinite(value) ? std::clamp(value, 0.0, 1.0) : 0.0;
  describe();
  update();
}

void ProgressRing::setPaint(const Paint& paint) {
  // Colour is not part of the description, so a repaint is enough.
  paint_ = paint;
  update();
}

void ProgressRing::setCentre(const QString& text, const QString& sub) {
  centre_ = text;
  sub_ = sub;
  describe();
  update();
}

namespace {
// Rounds to whole percent, so 0.996 reads "100%" while the ring still shows a tiny gap.
QString percent(double share) {
  return QString::number(qRound(share * 100)) + "%";
}
} // namespace

QString ProgressRing::centreText() const {
  return centre_.isEmpty() ? percent(value_) : centre_;
}

void ProgressRing::describe() {
  // The percentage is spoken even when a centre text replaces it on screen, as in "Doses: 75% (3
  // of 4)".
  QString text = accessibleName() + ": " + percent(value_);
  if (const QString extra = spaced(centre_, sub_); !extra.isEmpty())
    text += " (" + extra + ")";
  setAccessibleDescription(text);
}

void ProgressRing::paintEvent(QPaintEvent*) {
  const ThemeTokens& t = currentTokens();
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const RingFrame f = ringFrame(rect());
  if (f.arc.width() <= 0)
    return;
  paintTrack(p, f, t);
  if (value_ > 0) {
    // Round ends suit an open arc, but on a full ring they would overlap at twelve o'clock, so
    // there the ends are flat.
    p.setPen(QPen(paint_.brush(t, f.arc.topLeft(), f.arc.bottomRight()), f.thickness, Qt::SolidLine,
                  value_ < 1 ? Qt::RoundCap : Qt::FlatCap));
    paintArc(p, f.arc, 0, value_ * 360);
  }
  paintCentre(p, f, centreText(), sub_, font(), t);
}

// --- TrendLine ---------------------------------------------------------------------------------

namespace {
constexpr double kDotRadius = 3.5;

// The margin of 8 holds a dot of radius 3.5 and its outline when a point lies on the plot's edge.
// The 24 below fit the labels, which start 6 under the plot and are 18 high.
QRectF trendPlot(QSizeF size) {
  return QRectF(QPointF(0, 0), size).adjusted(8, 8, -8, -kLabelRoom - 4);
}
} // namespace

TrendLine::TrendLine(const QString& title, QWidget* parent) : QWidget(parent) {
  setTitle(title);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  describe();
}

void TrendLine::setTitle(const QString& title) {
  setAccessibleName(title);
}

void TrendLine::setPoints(std::vector<Point> points) {
  points_ = std::move(points);
  describe();
  update();
}

void TrendLine::setPaint(const Paint& paint) {
  paint_ = paint;
  update();
}

void TrendLine::setFilled(bool filled) {
  filled_ = filled;
  update();
}

// Gives one position per point in the same order; paintEvent relies on this when it pairs
// positions with labels by index.
std::vector<QPointF> TrendLine::positions(QSizeF size) const {
  std::vector<double> values;
  values.reserve(points_.size());
  for (const Point& p : points_)
    values.push_back(p.value);
  return trendPoints(values, trendPlot(size));
}

void TrendLine::describe() {
  QStringList parts;
  for (const Point& p : points_)
    parts << p.label + ": " + shown(p.valueText, p.value);
  setAccessibleDescription(joined(parts));
}

void TrendLine::paintEvent(QPaintEvent*) {
  const std::vector<QPointF> at = positions(size());
  if (at.empty())
    return;
  const ThemeTokens& t = currentTokens();
  const QColor colour = paint_.colour(t);
  const QRectF plot = trendPlot(size());
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);

  if (filled_ && at.size() > 1) {
    QPainterPath area;
    // The outline drops to the plot's bottom at both ends, so the fill lies between the line and
    // the bottom edge. A single point encloses no area and is skipped.
    area.moveTo(at.front().x(), plot.bottom());
    for (const QPointF& point : at)
      area.lineTo(point);
    area.lineTo(at.back().x(), plot.bottom());
    area.closeSubpath();
    QColor top = colour;
    top.setAlphaF(0.25f);
    QColor bottom = colour;
    bottom.setAlphaF(0.0f);
    QLinearGradient shade(0, plot.top(), 0, plot.bottom());
    shade.setColorAt(0, top);
    shade.setColorAt(1, bottom);
    p.fillPath(area, shade);
  }
  if (at.size() > 1) {
    p.setPen(QPen(colour, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(at.data(), static_cast<int>(at.size()));
  }
  p.setPen(QPen(colour, 2));
  // The dots come after the line and are filled with the card's background, which hides the line
  // inside them and makes them look hollow.
  p.setBrush(t.bgCard);
  for (const QPointF& point : at)
    p.drawEllipse(point, kDotRadius, kDotRadius);

  // Every label when they all fit their share of the width, else the first and the last.
  const QFont labelFont = pixelFont(font(), 11);
  const QFontMetricsF metrics(labelFont);
  // A label may be 16 wider than its even share. In a widget 320 wide the plot is 304, so eight
  // points allow labels of up to 54. One label beyond that hides all but the outer two.
  const double slot = plot.width() / static_cast<double>(at.size()) + 16;
  bool all = true;
  for (const Point& point : points_)
    all = all && metrics.horizontalAdvance(point.label) <= slot;
  p.setFont(labelFont);
  p.setPen(t.text3);
  for (std::size_t i = 0; i < at.size(); ++i) {
    if (!all && i != 0 && i + 1 != at.size())
      continue;
    // As wide as its text, so it stays under its point unless the edge pushes it in.
    const double w = metrics.horizontalAdvance(points_[i].label) + 4;
    QRectF box(at[i].x() - w / 2, plot.bottom() + 6, w, kLabelRoom - 2);
    // The upper bound is kept at 0 or more because std::clamp requires it not to be below the
    // lower one, which a label wider than the widget would cause.
    box.moveLeft(std::clamp(box.left(), 0.0, std::max(0.0, width() - w)));
    p.drawText(box, Qt::AlignHCenter | Qt::AlignTop, points_[i].label);
  }
}

} // namespace tavelo::ui
