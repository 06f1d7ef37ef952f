#pragma once

#include <QDialog>
#include <QSizeF>
#include <QString>
#include <memory>

class QPrinter;
class QPrintPreviewWidget;
class QPushButton;

namespace tavelo {
class Platform;
}

namespace tavelo::ui {

// A window of its own that shows a generated HTML document as it will be printed, page by page,
// with "Print…" (the system's print dialog) and "Save as PDF…". The document is laid out by
// Qt's rich text engine: it is made by the application, and every text of a record in it is
// escaped by whoever made it.
class DocumentPreview : public QDialog {
  Q_OBJECT
public:
  struct Document {
    QString title; // the window's title and the printed document's name
    QString html;
    QSizeF pageMm{210, 297};
    double marginMm = 12.7;
    QString fileName; // offered when saving, "report.pdf"
  };

  DocumentPreview(Platform& platform, Document document, QWidget* parent = nullptr);
  ~DocumentPreview() override;
  const Document& document() const { return document_; }
  QPrintPreviewWidget* preview() const { return preview_; }
  QPushButton* printButton() const { return print_; }
  QPushButton* saveButton() const { return save_; }

  // Asks the platform for a place and writes the PDF there; a failure is told in a message.
  void print();
  void saveAsPdf();

private:
  Platform& platform_;
  Document document_;
  std::unique_ptr<QPrinter> printer_; // the preview's own; nothing is sent to it
  QPrintPreviewWidget* preview_;
  QPushButton* print_;
  QPushButton* save_;
};

} // namespace tavelo::ui
