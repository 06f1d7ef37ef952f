#pragma once

#include <QSizeF>
#include <QString>

class QPagedPaintDevice;

namespace tavelo {

// Lays an HTML document out on pages of `sizeMm` with `marginMm` all round (small margins unless
// given) and paints it on `device`, a printer or a PDF writer.
void paintHtmlPages(QPagedPaintDevice& device, const QString& html, QSizeF sizeMm,
                    double marginMm = 3);
// The same document written as a PDF file; false when the file cannot be written.
bool writeHtmlPdf(const QString& path, const QString& html, QSizeF sizeMm,
                  const QString& title = {}, double marginMm = 3);

} // namespace tavelo
