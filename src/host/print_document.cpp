#include "print_document.h"

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>

namespace tavelo {

void paintHtmlPages(QPagedPaintDevice& device, const QString& html, QSizeF sizeMm,
                    double marginMm) {
  // Portrait with the size as given: a size wider than tall already is the card's shape.
  device.setPageLayout(QPageLayout(
      QPageSize(sizeMm, QPageSize::Millimeter, {}, QPageSize::ExactMatch), QPageLayout::Portrait,
      QMarginsF(marginMm, marginMm, marginMm, marginMm), QPageLayout::Millimeter));
  // Laid out on the device itself, in pages of its printable area; a document without a page
  // size of its own would be printed with margins of 2 cm, more than a card has.
  QTextDocument document;
  document.documentLayout()->setPaintDevice(&device);
  document.setDocumentMargin(0);
  document.setHtml(html);
  document.setPageSize(device.pageLayout().paintRectPixels(device.logicalDpiX()).size());
  document.print(&device);
}

bool writeHtmlPdf(const QString& path, const QString& html, QSizeF sizeMm, const QString& title,
                  double marginMm) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly))
    return false;
  {
    QPdfWriter writer(&file);
    writer.setTitle(title);
    writer.setCreator("Tavelo");
    paintHtmlPages(writer, html, sizeMm, marginMm);
  }
  return file.error() == QFileDevice::NoError;
}

} // namespace tavelo
