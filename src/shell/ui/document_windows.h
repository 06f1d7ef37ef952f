#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QWidget>

class QPdfDocument;

// Windows of their own that show a stored file: a picture, or a PDF document through Qt PDF; and a
// picture shown over the window. Nothing else is ever rendered, so a stored page of HTML or a
// script can never run.
namespace tavelo::ui {

// A window title shown exactly as written (Qt reads "[*]" as a placeholder otherwise).
QString plainWindowTitle(const QString& text);

// The picture on black, centred and scaled down to fit the window (never up).
class ImageWindow : public QWidget {
  Q_OBJECT
public:
  ImageWindow(QWidget* owner, const QString& title, QImage image);
  const QImage& image() const { return image_; }
  // Where the picture is drawn in a window of this size.
  QRect imageRect() const;

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  QImage image_;
};

// A picture over the window it was opened from, on a dark veil, centred and scaled down to fit nine
// tenths of it (never up); a click, Escape, Space or Enter closes it.
class ImageOverlay : public QWidget {
  Q_OBJECT
public:
  ImageOverlay(QWidget* anywhere, QImage image);
  // Where the picture is drawn.
  QRect imageRect() const;

protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  QImage image_;
};

// The pages of a PDF document, one under the other, fitted to the window's width.
class PdfWindow : public QWidget {
  Q_OBJECT
public:
  PdfWindow(QWidget* owner, const QString& title, QByteArray content);
  QPdfDocument* document() const { return document_; }

private:
  QPdfDocument* document_;
};

} // namespace tavelo::ui
