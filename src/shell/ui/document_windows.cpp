/*
 * Opens a picture or a PDF held in memory in a top-level window of its own. Both window classes
 * attach to the owner's window and share makeViewerWindow() for title, size, Escape and deletion
 * on close, so they must be created with new. The picture is painted by hand into imageRect(),
 * while the PDF is read through a buffer by Qt PDF and shown in its view.
 */
#include "document_windows.h"

#include <QBuffer>
#include <QKeySequence>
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

} // namespace

// Qt shows a doubled placeholder as one literal "[*]", so "a[*].png" becomes "a[*][*].png" and
// reads as "a[*].png" in the title bar.
QString plainWindowTitle(const QString& text) {
  QString out = text;
  return out.replace("[*]", "[*][*]");
}

ImageWindow::ImageWindow(QWidget* owner, const QString& title, QImage image)
    : QWidget(owner ? owner->window() : nullptr, Qt::Window), image_(std::move(image)) {
  makeViewerWindow(this, title, QSize(900, 700));
  setFocusPolicy(Qt::StrongFocus);
}

QRect ImageWindow::imageRect() const {
  if (image_.isNull())
    return {};
  QSize shown = image_.size();
  // Shrinks when either side is too large: 1800 by 700 in a window of 900 by 700 becomes 900 by
  // 350, placed at (0, 175). A smaller picture keeps its size.
  if (shown.width() > width() || shown.height() > height())
    shown = shown.scaled(size(), Qt::KeepAspectRatio);
  return QRect(QPoint((width() - shown.width()) / 2, (height() - shown.height()) / 2), shown);
}

void ImageWindow::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // The picture's own surround, the same in both themes: black, as a photo viewer shows it.
  p.fillRect(rect(), Qt::black);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  p.drawImage(imageRect(), image_);
}

PdfWindow::PdfWindow(QWidget* owner, const QString& title, QByteArray content)
    : QWidget(owner ? owner->window() : nullptr, Qt::Window) {
  makeViewerWindow(this, title, QSize(900, 1000));
  // The document reads from this buffer after load() returns as well, so the buffer belongs to the
  // window and not to the constructor's scope.
  auto* buffer = new QBuffer(this);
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
  // Focus given to the window goes to the view, so the keyboard scrolls the pages at once.
  setFocusProxy(view);
}

} // namespace tavelo::ui
