/*
 * Shows a picture or a PDF over the application, either in a top-level window of its own or, for a
 * picture, as a dark layer inside the window it came from. The two separate windows share one
 * setup for title, size and Escape, and both picture views share one fitting calculation, redone
 * at every paint so the picture follows the widget's size. Closing any of these widgets deletes
 * it, so they must be created with new and not used after close().
 */
#include "document_windows.h"

#include <QBuffer>
#include <QColor>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfView>
#include <QShortcut>
#include <QVBoxLayout>

namespace tavelo::ui {

namespace {

// A window of its own, above the application's, closed by Escape and gone once closed.
void makeViewerWindow(QWidget* window, const QString& title, QSize size) {
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->setWindowTitle(plainWindowTitle(title));
  window->setAccessibleName(title);
  window->resize(size);
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), window);
  QObject::connect(escape, &QShortcut::activated, window, &QWidget::close);
}

// An image of `image` size centred in `area`, scaled down to fit `bounds` (never up).
QRect fittedImageRect(QSize image, QSize bounds, QSize area) {
  // A 3000×2000 image in bounds and area of 900×700 becomes 900×600 at (0, 50); a 200×100 one
  // keeps its size.
  if (image.width() > bounds.width() || image.height() > bounds.height())
    image = image.scaled(bounds, Qt::KeepAspectRatio);
  return QRect(QPoint((area.width() - image.width()) / 2, (area.height() - image.height()) / 2),
               image);
}

} // namespace

// Qt takes "[*]" in a window title as the place of its modified mark and shows a doubled one
// literally, so "a[*]b" is passed as "a[*][*]b".
QString plainWindowTitle(const QString& text) {
  QString out = text;
  return out.replace("[*]", "[*][*]");
}

// The owner's window becomes the parent, so this window goes with it; Qt::Window keeps it from
// being embedded there.
ImageWindow::ImageWindow(QWidget* owner, const QString& title, QImage image)
    : QWidget(owner ? owner->window() : nullptr, Qt::Window), image_(std::move(image)) {
  makeViewerWindow(this, title, QSize(900, 700));
  setFocusPolicy(Qt::StrongFocus);
}

QRect ImageWindow::imageRect() const {
  return image_.isNull() ? QRect() : fittedImageRect(image_.size(), size(), size());
}

void ImageWindow::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // The picture's own surround, the same in both themes: black, as a photo viewer shows it.
  p.fillRect(rect(), Qt::black);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  p.drawImage(imageRect(), image_);
}

// `anywhere` must not be null. The overlay is a plain child of its window, outside any layout, so
// it sets its own geometry here and again in eventFilter.
ImageOverlay::ImageOverlay(QWidget* anywhere, QImage image)
    : QWidget(anywhere->window()), image_(std::move(image)) {
  setAccessibleName("Photo");
  setFocusPolicy(Qt::StrongFocus);
  setCursor(Qt::PointingHandCursor);
  setAttribute(Qt::WA_DeleteOnClose);
  setGeometry(parentWidget()->rect());
  parentWidget()->installEventFilter(this);
}

QRect ImageOverlay::imageRect() const {
  if (image_.isNull())
    return {};
  constexpr double kShare = 0.9;
  // In a 1000×800 window the bounds are 900×720, which leaves a margin even round a large picture.
  const QSize bounds(static_cast<int>(width() * kShare), static_cast<int>(height() * kShare));
  return fittedImageRect(image_.size(), bounds, size());
}

void ImageOverlay::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), QColor(0, 0, 0, 230));
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  p.drawImage(imageRect(), image_);
}

void ImageOverlay::mousePressEvent(QMouseEvent* event) {
  event->accept();
  close();
}

void ImageOverlay::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Space ||
      event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    event->accept();
    close();
    return;
  }
  QWidget::keyPressEvent(event);
}

bool ImageOverlay::eventFilter(QObject* watched, QEvent* event) {
  // Only watches: the resize still reaches the window itself.
  if (watched == parentWidget() && event->type() == QEvent::Resize)
    setGeometry(parentWidget()->rect());
  return QWidget::eventFilter(watched, event);
}

PdfWindow::PdfWindow(QWidget* owner, const QString& title, QByteArray content)
    : QWidget(owner ? owner->window() : nullptr, Qt::Window) {
  makeViewerWindow(this, title, QSize(900, 1000));
  auto* buffer = new QBuffer(this);
  // The data must be set before open(), as an open QBuffer refuses it. The window owns the buffer
  // because the document may read from it after load() returns.
  buffer->setData(std::move(content));
  buffer->open(QIODevice::ReadOnly);
  document_ = new QPdfDocument(this);
  document_->load(buffer);
  auto* view = new QPdfView(this);
  view->setAccessibleName(title);
  view->setPageMode(QPdfView::PageMode::MultiPage);
  view->setZoomMode(QPdfView::ZoomMode::FitToWidth);
  view->setDocument(document_);
  auto* box = new QVBoxLayout(this);
  box->setContentsMargins(0, 0, 0, 0);
  box->addWidget(view);
  setFocusProxy(view);
}

} // namespace tavelo::ui
