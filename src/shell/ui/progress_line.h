#pragma once

#include "paint.h"

#include <QRectF>
#include <QWidget>

class QPainter;

namespace tavelo::ui {

// A rounded track in the theme's border colour, filled from the left to `value` (0 … 1).
void drawProgressBar(QPainter& painter, const QRectF& track, double value, const Paint& fill);

// A name with a figure on its right and a thin bar under them, drawn as one widget: lists of many
// (every active goal, every loan) would otherwise cost four styled widgets a line. The name is
// cut with "…" when the line is narrow; the figure never is. Screen readers hear
// "{name}: {figure}" and the bar's percent as the description.
class ProgressLine : public QWidget {
  Q_OBJECT
public:
  // `value` 0 … 1; the figure in `figurePaint` (the text's own colour unless set), the bar's fill
  // in `barPaint`.
  ProgressLine(const QString& name, const QString& figure, double value, const Paint& barPaint,
               const Paint& figurePaint = Tone::Text, QWidget* parent = nullptr);
  const QString& name() const { return name_; }
  const QString& figure() const { return figure_; }
  double value() const { return value_; }
  const Paint& barPaint() const { return barPaint_; }
  const Paint& figurePaint() const { return figurePaint_; }
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

protected:
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;

private:
  QFont figureFont() const;
  void measure() const;

  QString name_;
  QString figure_;
  double value_;
  Paint barPaint_;
  Paint figurePaint_;
  mutable QSize hint_, minimum_; // measured once per font
};

} // namespace tavelo::ui
