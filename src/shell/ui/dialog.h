#pragma once

#include <QFrame>
#include <QPointer>
#include <QWidget>

class QHBoxLayout;
class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace tavelo::ui {

// An in-window dialog: a veil over the whole window and a card with a title, "✕", a scrolling
// body and a footer of right-aligned buttons. A click on the veil and Escape close it (a page may
// turn either off). Closing hides it, gives the keyboard back to what had it before, and emits
// closed(); it deletes itself afterwards. It closes too when the widget it was opened from goes.
class Dialog : public QWidget {
  Q_OBJECT
public:
  // `anywhere` is the widget the dialog is opened from (a page, a card), in the window it shows
  // over.
  Dialog(QWidget* anywhere, const QString& title, QWidget* parentForOwnership = nullptr);

  QVBoxLayout* body() const { return body_; }
  QHBoxLayout* footer() const { return footer_; }
  QFrame* card() const { return card_; }
  void setTitle(const QString& title);
  void setClosesOnOutsideClick(bool on) { outsideCloses_ = on; }
  void setClosesOnEscape(bool on) { escapeCloses_ = on; }
  void setVeilOpacity(double opacity) { veil_ = opacity; }
  // The card's largest width (480 px by default).
  void setMaximumCardWidth(int width);
  // Without the title and "✕" row, or the footer, for a dialog that draws its own.
  void setHeaderShown(bool shown);
  void setFooterShown(bool shown);
  // The card takes its content's height again (content that grew or shrank while open).
  void refit() { fitToWindow(); }

  void open();
  bool isOpen() const { return isVisible(); }

public slots:
  void close();

signals:
  void closed();

protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void fitToWindow();

  QPointer<QWidget> window_;
  QPointer<QWidget> returnFocus_; // what had the keyboard before, given it back on close
  QFrame* card_;
  QWidget* header_;
  QWidget* footerBox_;
  QLabel* title_;
  QScrollArea* scroll_;
  QVBoxLayout* body_;
  QHBoxLayout* footer_;
  bool outsideCloses_ = true;
  bool escapeCloses_ = true;
  double veil_ = 0.7;
  int maxWidth_ = 480;
};

} // namespace tavelo::ui
