/*
 * Measures and paints a column of text rows, with their bars, keys and cards, in a single widget.
 * measure() derives the fonts, text heights and both size hints from the widget's font and keeps
 * them until a change of font, style, look or bar height empties hint_. The size hints and
 * paintEvent() call it first, because the height helpers and figureFont() read what it stored.
 * lineHeight() gives a row's height to measuring and painting alike, so a change to the vertical
 * layout must be made both there and in paintEvent().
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
// A card of the Cards look, as the style sheet's "card card-sm" (its padding plus the border).
constexpr int kCardPadV = 15;
constexpr int kCardPadH = 17;
constexpr int kCardGap = 6; // between a card's rows, as a column(6)
constexpr qreal kCardRadius = 14;
} // namespace

void drawProgressBar(QPainter& p, const QRectF& track, double value, const Paint& fill) {
  const ThemeTokens& t = currentTokens();
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(t.border);
  p.drawRoundedRect(track, 3, 3);
  // Zero or less leaves the bare track; above 1 the fill stops at the track's end. A value of 0.5
  // on a track 200 wide fills 100.
  if (value > 0) {
    QRectF filled = track;
    filled.setWidth(track.width() * std::min(value, 1.0));
    // The gradient spans the filled part, not the track, so its end colour shows at the tip of the
    // fill whatever the value.
    p.setBrush(fill.brush(t, filled.topLeft(), filled.topRight()));
    p.drawRoundedRect(filled, 3, 3);
  }
  p.restore();
}

LineList::LineList(std::vector<Line> lines, int spacing, QWidget* parent)
    : QWidget(parent), lines_(std::move(lines)), spacing_(spacing), barHeight_(kBar) {
  setStyleClass(this, "text-sm");
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  QStringList said;
  for (Line& line : lines_) {
    if (line.bar)
      line.bar = std::clamp(*line.bar, 0.0, 1.0);
    // The texts are painted, not held by child labels, so this description is what carries them to
    // a screen reader, as in "Rent: 500, 75% used; Food: 200".
    said << line.name + ": " + line.figure + (line.note.isEmpty() ? QString() : ", " + line.note);
  }
  setAccessibleDescription(said.join("; "));
}

void LineList::setLook(Look look) {
  look_ = look;
  invalidate();
}

void LineList::setBarHeight(int height) {
  barHeight_ = std::max(1, height);
  invalidate();
}

void LineList::invalidate() {
  // A default QSize is invalid, which is how measure() knows that it must work again. An empty
  // list measures 0 by 0, which is valid and so stays cached.
  hint_ = {};
  updateGeometry();
  update();
}

// Returns a reference to a member or to the widget's own font. strong_ has its weight only after
// measure() has run.
const QFont& LineList::figureFont(const Line& line) const {
  return line.strongFigure ? strong_ : font();
}

int LineList::gap() const {
  return look_ == Look::Cards ? kCardGap : kGap;
}

// strongText_ already covers a plain name beside a strong figure; a bold name may be taller still,
// so its height is compared here.
int LineList::textHeight(const Line& line) const {
  const int figure = line.strongFigure ? strongText_ : plainText_;
  return line.strongName ? std::max(figure, QFontMetrics(bold_).height()) : figure;
}

// With text 20 high, a bar of 6 and a note of 18, a plain line takes 20 + 4 + 6 + 4 + 18 = 52; on
// a card the gaps are 6 and the padding adds 30, giving 86.
int LineList::lineHeight(const Line& line) const {
  int height = textHeight(line);
  if (line.bar)
    height += gap() + barHeight_;
  if (!line.note.isEmpty())
    height += gap() + noteText_;
  if (look_ == Look::Cards)
    height += 2 * kCardPadV;
  return height;
}

void LineList::measure() const {
  if (hint_.isValid())
    return;
  // Must come before font() is copied below. Polishing can also bring a font change that empties
  // hint_, which does no harm while hint_ is still unset.
  ensurePolished(); // the theme's font
  strong_ = font();
  strong_.setWeight(QFont::DemiBold);
  bold_ = font();
  bold_.setWeight(QFont::Bold);
  note_ = font();
  // pixelSize() is -1 for a font sized in points, hence the second branch: 14 pixels become 13,
  // and 12 points become 11.
  if (note_.pixelSize() > 1)
    note_.setPixelSize(note_.pixelSize() - 1);
  else if (note_.pointSizeF() > 1)
    note_.setPointSizeF(note_.pointSizeF() * 11 / 12);
  const QFontMetrics names(font());
  const QFontMetrics strong(strong_);
  const QFontMetrics bold(bold_);
  const QFontMetrics notes(note_);
  plainText_ = names.height();
  strongText_ = std::max(names.height(), strong.height());
  noteText_ = notes.height();
  const int frame = look_ == Look::Cards ? 2 * kCardPadH : 0;
  int width = 0, least = 0, height = 0;
  for (const Line& line : lines_) {
    const int key = line.key ? kKey + kSpace : 0;
    const int figure = (line.strongFigure ? strong : names).horizontalAdvance(line.figure);
    const int name = (line.strongName ? bold : names).horizontalAdvance(line.name);
    const int note = line.note.isEmpty() ? 0 : notes.horizontalAdvance(line.note);
    // A key, a name of 60 and a figure of 40 need 18 + 60 + 8 + 40 = 126 on a plain line, and 34
    // more on a card.
    width = std::max({width, frame + key + name + kSpace + figure, frame + note});
    // The figure and the note whole; the name may shrink to nothing.
    least = std::max({least, frame + key + figure, frame + note});
    height += lineHeight(line);
  }
  // Spacing lies between lines, not after the last. Without the check, size() - 1 would wrap round
  // for an empty list.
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
    // The derived fonts and heights belong to the old font, so the next measure() rebuilds them.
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
  const QFontMetrics bold(bold_);
  const QRect dirty = event->rect();
  const bool cards = look_ == Look::Cards;
  int y = 0;
  for (const Line& line : lines_) {
    const int height = lineHeight(line);
    const QRect outer(0, y, width(), height);
    // Moved on before the skip below, so that lines outside the dirty area still push later ones
    // to their place.
    y += height + spacing_;
    if (!outer.intersects(dirty))
      continue;
    if (cards) {
      p.save();
      p.setRenderHint(QPainter::Antialiasing);
      p.setPen(QPen(t.border, 1));
      p.setBrush(t.bgCard);
      // A pen one pixel wide is centred on its path; the half-pixel inset keeps the whole border
      // inside the row.
      p.drawRoundedRect(QRectF(outer).adjusted(0.5, 0.5, -0.5, -0.5), kCardRadius, kCardRadius);
      p.restore();
    }
    const QRect area = cards ? outer.adjusted(kCardPadH, kCardPadV, -kCardPadH, -kCardPadV) : outer;
    const int text = textHeight(line);
    int x = area.left();
    if (line.key) {
      p.save();
      p.setRenderHint(QPainter::Antialiasing);
      p.setPen(Qt::NoPen);
      p.setBrush(line.key->colour(t));
      // Centres the key on the text, not on the whole row: with text 20 high it starts 5 below the
      // top.
      p.drawRoundedRect(QRectF(x, area.top() + (text - kKey) / 2.0, kKey, kKey), kKeyRadius,
                        kKeyRadius);
      p.restore();
      x += kKey + kSpace;
    }

    const int figureWidth = (line.strongFigure ? strong : names).horizontalAdvance(line.figure);
    p.setFont(figureFont(line));
    p.setPen(line.figurePaint.isData() ? readableOn(line.figurePaint.colour(t), t.bgCard, t.text1)
                                       : line.figurePaint.colour(t));
    // QRect::right() is one less than left plus width, hence the + 1: in an area 200 wide from 0,
    // a figure of 40 starts at 160.
    p.drawText(QRect(area.right() + 1 - figureWidth, area.top(), figureWidth, text),
               Qt::AlignRight | Qt::AlignVCenter, line.figure);

    p.setFont(line.strongName ? bold_ : font());
    p.setPen(palette().color(QPalette::WindowText));
    // The name gets what the figure and key leave: 200 - 40 - 8 - 18 = 134 in that area with a
    // key. It stops at 0, since a narrow widget would make it negative.
    const int nameWidth = std::max(0, area.right() + 1 - figureWidth - kSpace - x);
    p.drawText(QRect(x, area.top(), nameWidth, text), Qt::AlignLeft | Qt::AlignVCenter,
               (line.strongName ? bold : names).elidedText(line.name, Qt::ElideRight, nameWidth));

    // From here down the steps must add up as in lineHeight(), or the bar and note would run out
    // of the row.
    int below = area.top() + text;
    if (line.bar) {
      below += gap();
      drawProgressBar(p, QRectF(area.left(), below, area.width(), barHeight_), *line.bar,
                      line.barPaint);
      below += barHeight_;
    }
    if (!line.note.isEmpty()) {
      below += gap();
      p.setFont(note_);
      p.setPen(t.text3);
      p.drawText(QRect(area.left(), below, area.width(), noteText_),
                 Qt::AlignLeft | Qt::AlignVCenter, line.note);
    }
  }
}

} // namespace tavelo::ui
