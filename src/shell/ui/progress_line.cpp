/*
 * Paints one name and figure with a progress bar beneath them. measure() stores both size hints
 * until changeEvent() drops them on a change of font or style. paintEvent() does not use the
 * stored sizes: it places the texts and the bar from the widget's actual size.
 */
#include "progress_line.h"

#include "shell/theme.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

namespace tavelo::ui {

namespace {
constexpr int kGap = 4;   // between the texts and the bar
constexpr int kBar = 6;   // the bar's height, as ProgressBar's
constexpr int kSpace = 8; // between the name and the figure
} // namespace

// The track is painted at full width first and the fill laid over its left part, so a value of 0
// or less shows the track alone. Above 1 the fill stops at the track's end. The caller's pen,
// brush and render hints come back unchanged.
void drawProgressBar(QPainter& p, const QRectF& track, double value, const Paint& fill) {
  const ThemeTokens& t = currentTokens();
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(t.border);
  p.drawRoundedRect(track, 3, 3);
  if (value > 0) {
    QRectF filled = track;
    filled.setWidth(track.width() * std::min(value, 1.0));
    p.setBrush(fill.brush(t, filled.topLeft(), filled.topRight()));
    p.drawRoundedRect(filled, 3, 3);
  }
  p.restore();
}

// The value is limited to 0 … 1 before it is stored, so the bar and the spoken percentage agree:
// 1.3 is drawn full and read as 100%, and 0.456 is read as 46%.
ProgressLine::ProgressLine(const QString& name, const QString& figure, double value,
                           const Paint& barPaint, const Paint& figurePaint, QWidget* parent)
    : QWidget(parent), name_(name), figure_(figure), value_(std::clamp(value, 0.0, 1.0)),
      barPaint_(barPaint), figurePaint_(figurePaint) {
  setStyleClass(this, "text-sm");
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setAccessibleName(name + ": " + figure);
  setAccessibleDescription(QString::number(qRound(value_ * 100)) + "%");
}

// Derived from font() at each call, so it follows a font change without a stored copy to refresh.
QFont ProgressLine::figureFont() const {
  QFont f = font();
  f.setWeight(QFont::DemiBold);
  return f;
}

void ProgressLine::measure() const {
  // An invalid hint_ means not measured yet, or dropped by changeEvent(); minimum_ is renewed
  // along with it.
  if (hint_.isValid())
    return;
  ensurePolished(); // the theme's font
  const QFontMetrics names(font());
  const QFontMetrics figures(figureFont());
  // Both texts share one row, so the taller font decides: heights of 17 and 18 give 18 + 4 + 6 =
  // 28.
  const int height = std::max(names.height(), figures.height()) + kGap + kBar;
  const int figure = figures.horizontalAdvance(figure_);
  hint_ = {names.horizontalAdvance(name_) + kSpace + figure, height};
  minimum_ = {figure, height}; // the figure whole; the name may shrink to nothing
}

QSize ProgressLine::sizeHint() const {
  measure();
  return hint_;
}

QSize ProgressLine::minimumSizeHint() const {
  measure();
  return minimum_;
}

void ProgressLine::changeEvent(QEvent* event) {
  if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
    // Without this, measure() would return early and the layout would go on using the old font's
    // sizes.
    hint_ = {};
    updateGeometry();
  }
  QWidget::changeEvent(event);
}

void ProgressLine::paintEvent(QPaintEvent*) {
  const ThemeTokens& t = currentTokens();
  QPainter p(this);
  const QFontMetrics figures(figureFont());
  // What the bar and its gap leave over: 18 of a height of 28.
  const int textHeight = height() - kGap - kBar;
  const int figureWidth = figures.horizontalAdvance(figure_);

  p.setFont(figureFont());
  // Only a data colour is tested against the card background; a tone is used as the theme gives
  // it.
  const QColor figureColour = figurePaint_.isData()
                                  ? readableOn(figurePaint_.colour(t), t.bgCard, t.text1)
                                  : figurePaint_.colour(t);
  p.setPen(figureColour);
  const QRect figureRect(width() - figureWidth, 0, figureWidth, textHeight);
  p.drawText(figureRect, Qt::AlignRight | Qt::AlignVCenter, figure_);

  p.setFont(font());
  p.setPen(palette().color(QPalette::WindowText));
  // The figure takes its full width first and the name gets the rest: 200 wide with a figure of 40
  // leaves 152. The floor of 0 covers a widget narrower than the figure and the space.
  const int nameWidth = std::max(0, width() - figureWidth - kSpace);
  const QString shown = QFontMetrics(font()).elidedText(name_, Qt::ElideRight, nameWidth);
  p.drawText(QRect(0, 0, nameWidth, textHeight), Qt::AlignLeft | Qt::AlignVCenter, shown);

  // Anchored to the bottom edge: at a height of 28 the bar covers 22 to 28, and the texts end at
  // 18.
  drawProgressBar(p, QRectF(0, height() - kBar, width(), kBar), value_, barPaint_);
}

} // namespace tavelo::ui
