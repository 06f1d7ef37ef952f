/*
 * Lays out and paints rows of text with optional keys and bars in one widget. measure() works out
 * both size hints, the heavier font and the text heights, and keeps them until changeEvent()
 * clears hint_. The size hints and paintEvent() call measure() first, because lineHeight() and
 * figureFont() read what it stored. Painting then walks the rows from top to bottom, using the
 * same heights as the measuring.
 */
#include "line_list.h"

#include "shell/theme.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>

namespace tavelo::ui {

namespace {
constexpr int kGap = 4;   // between the texts and the bar
constexpr int kBar = 6;   // the bar's height, as ProgressBar's
constexpr int kSpace = 8; // between the name and the figure, and after a key
constexpr int kKey = 10;  // a key's side
constexpr qreal kKeyRadius = 3;
} // namespace

// Paints the whole track, then the filled part over it: 0.25 of a 200 pixel track fills 50. Values
// above 1 fill the track and values of 0 or less leave it bare. The painter's state is restored
// for the caller.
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
    // The gradient runs over the filled part, not the track, so its end colour shows at any value.
    p.setBrush(fill.brush(t, filled.topLeft(), filled.topRight()));
    p.drawRoundedRect(filled, 3, 3);
  }
  p.restore();
}

LineList::LineList(std::vector<Line> lines, int spacing, QWidget* parent)
    : QWidget(parent), lines_(std::move(lines)), spacing_(spacing) {
  setStyleClass(this, "text-sm");
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  QStringList said;
  for (Line& line : lines_) {
    // Clamped in the stored line, so lines() also returns the limited value: 1.3 becomes 1.
    if (line.bar)
      line.bar = std::clamp(*line.bar, 0.0, 1.0);
    said << line.name + ": " + line.figure;
  }
  setAccessibleDescription(said.join("; "));
}

const QFont& LineList::figureFont(const Line& line) const {
  return line.strongFigure ? strong_ : font();
}

// Needs measure() to have run. A text height of 17 gives 27 with a bar: 17 + 4 + 6.
int LineList::lineHeight(const Line& line) const {
  const int text = line.strongFigure ? strongText_ : plainText_;
  return line.bar ? text + kGap + kBar : text;
}

void LineList::measure() const {
  // A valid hint_ marks the stored measures as current. An empty list measures 0 x 0, which still
  // counts as valid.
  if (hint_.isValid())
    return;
  // Must come before font() is read, or the sizes would be those of the font before styling.
  ensurePolished(); // the theme's font
  strong_ = font();
  strong_.setWeight(QFont::DemiBold);
  const QFontMetrics names(font());
  const QFontMetrics strong(strong_);
  plainText_ = names.height();
  // The name stays in the plain font, so the row must fit the taller of the two.
  strongText_ = std::max(names.height(), strong.height());
  int width = 0, least = 0, height = 0;
  for (const Line& line : lines_) {
    const int key = line.key ? kKey + kSpace : 0;
    const int figure = (line.strongFigure ? strong : names).horizontalAdvance(line.figure);
    // With a key, a name of 60 and a figure of 40, the hint is 18 + 60 + 8 + 40 = 126 and the
    // minimum 18 + 40 = 58.
    width = std::max(width, key + names.horizontalAdvance(line.name) + kSpace + figure);
    least = std::max(least, key + figure); // the figure whole; the name may shrink to nothing
    height += lineHeight(line);
  }
  // Spacing lies only between rows: three rows at 10 add 20. The check keeps size() - 1 from
  // wrapping round on an empty list.
  if (!lines_.empty())
    height += spacing_ * static_cast<int>(lines_.size() - 1);
  hint_ = {width, height};
  minimum_ = {least, height};
}

QSize LineList::sizeHint() const {
  measure();
  return hint_;
}

QSize LineList::minimumSizeHint() const {
  measure();
  return minimum_;
}

void LineList::changeEvent(QEvent* event) {
  if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
    // Cleared before updateGeometry(), so that the layout's next question measures afresh.
    hint_ = {};
    updateGeometry();
  }
  QWidget::changeEvent(event);
}

void LineList::paintEvent(QPaintEvent* event) {
  const ThemeTokens& t = currentTokens();
  measure();
  QPainter p(this);
  const QFontMetrics names(font());
  const QFontMetrics strong(strong_);
  const QRect dirty = event->rect();
  int y = 0;
  for (const Line& line : lines_) {
    const int height = lineHeight(line);
    const QRect area(0, y, width(), height);
    // Moved on before the skip below, so rows outside the dirty area still take up their place.
    y += height + spacing_;
    if (!area.intersects(dirty))
      continue;
    const int textHeight = line.bar ? height - kGap - kBar : height;
    int x = 0;
    if (line.key) {
      p.save();
      p.setRenderHint(QPainter::Antialiasing);
      p.setPen(Qt::NoPen);
      p.setBrush(line.key->colour(t));
      p.drawRoundedRect(QRectF(0, area.top() + (textHeight - kKey) / 2.0, kKey, kKey), kKeyRadius,
                        kKeyRadius);
      p.restore();
      x = kKey + kSpace;
    }

    const int figureWidth = (line.strongFigure ? strong : names).horizontalAdvance(line.figure);
    p.setFont(figureFont(line));
    p.setPen(line.figurePaint.isData() ? readableOn(line.figurePaint.colour(t), t.bgCard, t.text1)
                                       : line.figurePaint.colour(t));
    p.drawText(QRect(width() - figureWidth, area.top(), figureWidth, textHeight),
               Qt::AlignRight | Qt::AlignVCenter, line.figure);

    p.setFont(font());
    p.setPen(palette().color(QPalette::WindowText));
    // Never negative: when the figure leaves no room, the name's width is 0.
    const int nameWidth = std::max(0, width() - figureWidth - kSpace - x);
    p.drawText(QRect(x, area.top(), nameWidth, textHeight), Qt::AlignLeft | Qt::AlignVCenter,
               names.elidedText(line.name, Qt::ElideRight, nameWidth));

    // QRect::bottom() is the last row of pixels inside, hence the + 1. A 27 high row at 0 gets its
    // bar from 21 to 27, 4 below the text.
    if (line.bar)
      drawProgressBar(p, QRectF(0, area.bottom() + 1 - kBar, width(), kBar), *line.bar,
                      line.barPaint);
  }
}

} // namespace tavelo::ui
