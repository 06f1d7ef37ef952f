/*
 * Shows an HTML document page by page in a dialog and hands the same HTML, page size and margin to
 * printing and PDF export. The constructor takes over the document, and the preview asks for its
 * pages through paintRequested, painted from document_ each time. Printing and the choice of a
 * save path go through the platform object, held by reference, which must outlive the window.
 */
#include "shell/ui/document_preview.h"

#include "host/platform.h"
#include "host/print_document.h"
#include "shell/theme.h"
#include "shell/ui/widgets.h"

#include <QHBoxLayout>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavelo::ui {

namespace {

constexpr int kWidth = 900;
constexpr int kHeight = 700;

} // namespace

DocumentPreview::DocumentPreview(Platform& platform, Document document, QWidget* parent)
    : QDialog(parent), platform_(platform), document_(std::move(document)) {
  // Closing deletes the window, so it must be created with new and not touched after it closes.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(document_.title);
  setAccessibleName(document_.title);
  resize(kWidth, kHeight);

  auto* box = new QVBoxLayout(this);
  box->setContentsMargins(16, 16, 16, 16);
  box->setSpacing(12);
  auto* bar = row(8);
  bar->addWidget(label(document_.title, "font-semibold", this));
  bar->addStretch(1);
  print_ = button("Print…", "btn btn-primary btn-sm", this);
  save_ = button("Save as PDF…", "btn btn-outline btn-sm", this);
  QPushButton* close = button("Close", "btn btn-outline btn-sm", this);
  for (QPushButton* b : {print_, save_, close})
    bar->addWidget(b);
  box->addLayout(bar);

  // Pages as the printer lays them out.
  printer_ = std::make_unique<QPrinter>(QPrinter::ScreenResolution);
  printer_->setOutputFormat(QPrinter::PdfFormat);
  preview_ = new QPrintPreviewWidget(printer_.get(), this);
  preview_->setAccessibleName(document_.title + " preview");
  preview_->setAccessibleDescription(QStringLiteral(
      "The document as it will be printed. Print or save it with the buttons above."));
  // The preview passes in the printer to paint on; the same page size and margin go to print() and
  // saveAsPdf(), which keeps the three alike.
  connect(preview_, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter* p) {
    paintHtmlPages(*p, document_.html, document_.pageMm, document_.marginMm);
  });
  box->addWidget(preview_, 1);

  connect(print_, &QPushButton::clicked, this, [this] { print(); });
  connect(save_, &QPushButton::clicked, this, [this] { saveAsPdf(); });
  connect(close, &QPushButton::clicked, this, &QDialog::close);
  print_->setDefault(true);
  print_->setFocus();
}

// Members are destroyed before QWidget deletes its children, so without this the printer would go
// first and leave the preview with a dangling pointer. Deleting a child also takes it off its
// parent's list, so it is not deleted twice.
DocumentPreview::~DocumentPreview() {
  delete preview_; // before the printer it draws on
}

void DocumentPreview::print() {
  platform_.printDocument(document_.title.toStdString(), document_.html.toStdString(),
                          document_.pageMm.width(), document_.pageMm.height(), document_.marginMm);
}

void DocumentPreview::saveAsPdf() {
  const std::optional<std::string> path =
      platform_.chooseSavePath(document_.fileName.toStdString(), "PDF documents (*.pdf)");
  // No path chosen ends the save quietly; a failed write is the case that gets a message.
  if (!path)
    return;
  if (!writeHtmlPdf(QString::fromStdString(*path), document_.html, document_.pageMm,
                    document_.title, document_.marginMm))
    platform_.showMessage("Could not save the PDF to " + *path);
}

} // namespace tavelo::ui
