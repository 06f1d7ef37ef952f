#pragma once

#include <QSizeF>
#include <QString>

class QPagedPaintDevice;

namespace tavelo {

// Lays an HTML document out on pages of `sizeMm` (small margins) and paints it on `device`, a
// printer or a PDF writer.
void paintHtmlPages(QPagedPaintDevice& device, const QString& html, QSizeF sizeMm);
// The same document written as a PDF file; false when the file cannot be written.
bool writeHtmlPdf(const QString& path, const QString& html, QSizeF sizeMm,
                  const QString& title = {});

} // namespace tavelo
