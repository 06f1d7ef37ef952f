#pragma once

#include "paint.h"

#include <QRectF>
#include <QWidget>
#include <optional>
#include <vector>

class QPainter;

namespace tavelo::ui {

// A rounded track in the theme's border colour, filled from the left to `value` (0 … 1).
void drawProgressBar(QPainter& painter, const QRectF& track, double value, const Paint& fill);

// One line of a LineList: a name with a figure on its right, an optional colour key before the
// name, an optional bar under both and an optional quiet note under all.
struct Line {
  QString name;
  QString figure;
  QString note;                   // a smaller, quiet line at the bottom ("75% used")
  bool strongName = false;        // the name in bold
  std::optional<double> bar;      // 0 … 1: the bar's fill
  Paint barPaint = Tone::Primary; //
  Paint figurePaint = Tone::Text; // a record's own colour is made readable on the card
  std::optional<Paint> key;       // a legend's colour key
  bool strongFigure = true;       // the figure in a heavier weight
};

// Lines of names and figures (goals with their bars, a chart's legend, running timers, a card per
// budget) drawn as one widget: a list of many would otherwise cost several styled widgets a line.
// Names are cut with "…" when narrow; figures and notes never are. Texts are plain, never
// markup. Screen readers hear the list's name and every line as "{name}: {figure}[, {note}]".
class LineList : public QWidget {
  Q_OBJECT
public:
  enum class Look {
    Plain, // lines one under the other
    Cards, // each line on a card of its own, as a "card card-sm" frame
  };

  explicit LineList(std::vector<Line> lines, int spacing = 10, QWidget* parent = nullptr);
  const std::vector<Line>& lines() const { return lines_; }
  void setLook(Look look);
  Look look() const { return look_; }
  void setBarHeight(int height);
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

protected:
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;

private:
  const QFont& figureFont(const Line& line) const;
  int textHeight(const Line& line) const;
  int lineHeight(const Line& line) const;
  int gap() const;
  void measure() const;
  void invalidate();

  std::vector<Line> lines_;
  int spacing_;
  Look look_ = Look::Plain;
  int barHeight_;
  // Measured once per font.
  mutable QSize hint_, minimum_;
  mutable QFont strong_, bold_, note_;
  mutable int plainText_ = 0, strongText_ = 0, noteText_ = 0; // heights of a line's texts
};

} // namespace tavelo::ui
