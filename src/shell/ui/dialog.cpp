/*
 * Covers a window with a dimming veil and centres a card on it, with header, scrolling body and
 * footer stacked in one column. The constructor builds it all hidden; callers fill the body and
 * footer layouts, then call open(), which sizes, shows and focuses it. Sizing goes through
 * fitToWindow(), shared by open(), the setters that change the card's size and the window's resize
 * events. The ✕ button, a press on the veil, Escape and the opener's destruction lead to close(),
 * which ends in deferred deletion, so plain pointers to the dialog must not be kept after
 * closed().
 */
#include "dialog.h"

#include "shell/theme.h"
#include "widgets.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace tavelo::ui {

Dialog::Dialog(QWidget* anywhere, const QString& title, QWidget*)
    : QWidget(anywhere ? anywhere->window() : nullptr),
      window_(anywhere ? anywhere->window() : nullptr) {
  setObjectName("modal-overlay");
  setAttribute(Qt::WA_StyledBackground, false);
  setFocusPolicy(Qt::StrongFocus);
  hide();

  card_ = frame("modal", this);
  card_->setObjectName("modal");
  auto* column = new QVBoxLayout(card_);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  header_ = new QWidget(card_);
  auto* header = new QHBoxLayout(header_);
  header->setContentsMargins(22, 18, 16, 8);
  title_ = label(title, "modal-title", card_);
  title_->setWordWrap(true);
  header->addWidget(title_, 1);
  QPushButton* x = button("✕", "modal-close", card_, "Close");
  connect(x, &QPushButton::clicked, this, &Dialog::close);
  header->addWidget(x, 0, Qt::AlignTop);
  column->addWidget(header_);

  scroll_ = new QScrollArea(card_);
  scroll_->setWidgetResizable(true);
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* content = new QWidget();
  setStyleClass(content, "scroll-content");
  body_ = new QVBoxLayout(content);
  body_->setContentsMargins(22, 8, 22, 8);
  body_->setSpacing(0);
  scroll_->setWidget(content);
  column->addWidget(scroll_, 1);

  footerBox_ = new QWidget(card_);
  footer_ = new QHBoxLayout(footerBox_);
  footer_->setContentsMargins(22, 10, 22, 18);
  footer_->setSpacing(8);
  // The stretch comes first, so buttons appended to the footer later are pushed to the right edge.
  footer_->addStretch(1);
  column->addWidget(footerBox_);

  setAccessibleName(title);
  if (window_)
    window_->installEventFilter(this);
  // The dialog lives on the window but belongs to what opened it: it never outlasts it, so a save
  // can never reach a page that is gone.
  if (anywhere && anywhere != window_)
    connect(anywhere, &QObject::destroyed, this, &Dialog::close);
}

void Dialog::setTitle(const QString& title) {
  title_->setText(title);
  setAccessibleName(title);
}

void Dialog::setMaximumCardWidth(int width) {
  maxWidth_ = width;
  fitToWindow();
}

// A hidden header drops out of the card layout's size hint, so the card's height has to be worked
// out again.
void Dialog::setHeaderShown(bool shown) {
  header_->setVisible(shown);
  fitToWindow();
}

void Dialog::setFooterShown(bool shown) {
  footerBox_->setVisible(shown);
  fitToWindow();
}

void Dialog::fitToWindow() {
  if (!window_)
    return;
  setGeometry(window_->rect());
  // 20 px stay free on each side until the card is down to 240: by default a window 1000 wide
  // gives 480, one 400 wide gives 360, one 250 wide gives 240.
  const int width = std::min(maxWidth_, std::max(240, rect().width() - 40));
  const int maxHeight = static_cast<int>(rect().height() * 0.9);
  card_->setFixedWidth(width);
  // The body scrolls once the card would pass 90% of the window's height.
  // The card's border (from the style sheet) takes its share of the height too.
  const int wanted = card_->layout()->sizeHint().height() + scroll_->widget()->sizeHint().height() -
                     scroll_->sizeHint().height() + 2 * card_->frameWidth();
  // The cap is applied last and wins over the 120 px floor: a window 800 high allows 720, while
  // one 100 high gives 90.
  const int height = std::min(maxHeight, std::max(wanted, 120));
  card_->setFixedHeight(height);
  card_->move((rect().width() - width) / 2, (rect().height() - height) / 2);
}

void Dialog::open() {
  // A focused widget inside the dialog is not recorded: it will be hidden by the time close()
  // hands the focus back.
  if (QWidget* focused = QApplication::focusWidget(); focused && !isAncestorOf(focused))
    returnFocus_ = focused;
  fitToWindow();
  show();
  raise();
  // Focus goes to the first field of the body, else the dialog itself (so Escape works).
  QTimer::singleShot(0, this, [this] {
    fitToWindow();
    // The first control that takes Tab, past any labels and icons before it.
    QWidget* content = scroll_->widget();
    QWidget* first = nullptr;
    for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain())
      if (content->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() &&
          w->isVisibleTo(content)) {
        first = w;
        break;
      }
    if (first)
      first->setFocus(Qt::PopupFocusReason);
    else
      setFocus(Qt::PopupFocusReason);
  });
}

// The visibility test makes a second call do nothing, and hiding before the signal means a
// closed() handler may call close() again. Deletion waits for the event loop, because the caller
// may be the dialog's own ✕ button, still emitting clicked.
void Dialog::close() {
  if (!isVisible())
    return;
  hide();
  if (returnFocus_ && returnFocus_->isVisible())
    returnFocus_->setFocus(Qt::PopupFocusReason);
  emit closed();
  deleteLater();
}

void Dialog::paintEvent(QPaintEvent*) {
  QPainter p(this);
  QColor veil(0, 0, 0);
  veil.setAlphaF(static_cast<float>(veil_));
  p.fillRect(rect(), veil);
}

void Dialog::mousePressEvent(QMouseEvent* event) {
  if (outsideCloses_ && !card_->geometry().contains(event->position().toPoint()))
    close();
  // Accepted for presses on the card too, so that none travels on to the window underneath.
  event->accept();
}

void Dialog::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && escapeCloses_) {
    close();
    event->accept();
    return;
  }
  QWidget::keyPressEvent(event);
}

bool Dialog::eventFilter(QObject* watched, QEvent* event) {
  // The overlay is in no layout of the window, so it has to follow a resize by itself. While
  // hidden it can skip this, as open() fits it again.
  if (watched == window_ && event->type() == QEvent::Resize && isVisible())
    fitToWindow();
  return QWidget::eventFilter(watched, event);
}

} // namespace tavelo::ui
