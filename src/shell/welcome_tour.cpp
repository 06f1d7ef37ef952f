/*
 * Covers its parent with a dimmed layer and leads through kTourSteps in a centred card. The
 * buttons call setStep(), which fills the labels, dots and buttons from step_ and then fit(),
 * since new text can change the card's size. Skipping, finishing the last step and a press outside
 * the card all end in complete(), which only records the fact in the store: the widget neither
 * hides nor deletes itself.
 */
#include "welcome_tour.h"

#include "store/actions.h"
#include "store/app_store.h"
#include "theme.h"
#include "ui/widgets.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace tavelo {

using ui::qs;

WelcomeTour::WelcomeTour(AppStore& store, QWidget* parent) : QWidget(parent), store_(store) {
  setObjectName("welcome-tour");
  setAccessibleName("Welcome tour");
  setFocusPolicy(Qt::NoFocus);

  card_ = ui::frame("modal tour-card", this);
  card_->setAccessibleName("Welcome tour");
  auto* column = new QVBoxLayout(card_);
  column->setContentsMargins(28, 26, 28, 22);
  column->setSpacing(10);
  emoji_ = ui::label({}, "tour-emoji", card_);
  title_ = ui::label({}, "modal-title text-xl", card_);
  text_ = ui::label({}, "text-base text-2", card_);
  text_->setWordWrap(true);
  for (QLabel* l : {emoji_, title_, text_}) {
    l->setTextFormat(Qt::PlainText);
    l->setAlignment(Qt::AlignHCenter);
    column->addWidget(l);
  }
  // Room for three lines is kept from the start, so the card keeps its height between a one-line
  // and a three-line text.
  text_->setMinimumHeight(text_->fontMetrics().lineSpacing() * 3);

  auto* dots = ui::row(6);
  dots->addStretch(1);
  for (std::size_t i = 0; i < kTourSteps.size(); ++i) {
    QWidget* dot = ui::frame("tour-dot", card_);
    dot->setFixedSize(8, 8);
    dots_.push_back(dot);
    dots->addWidget(dot);
  }
  dots->addStretch(1);
  column->addSpacing(6);
  column->addLayout(dots);
  column->addSpacing(10);

  auto* buttons = ui::row(8);
  skip_ = ui::button("Skip tour", "btn btn-ghost btn-sm", card_);
  counter_ = ui::label({}, "text-xs text-3", card_);
  back_ = ui::button("Back", "btn btn-outline btn-sm", card_);
  main_ = ui::button("Next", "btn btn-primary btn-sm", card_);
  buttons->addWidget(skip_);
  buttons->addStretch(1);
  buttons->addWidget(counter_);
  buttons->addWidget(back_);
  buttons->addWidget(main_);
  column->addLayout(buttons);

  connect(skip_, &QPushButton::clicked, this, &WelcomeTour::complete);
  connect(back_, &QPushButton::clicked, this, [this] { setStep(step_ - 1); });
  // step_ counts from 1, so with five steps 1 to 4 move on and 5 falls through to open the last
  // step's page. The page is set before complete(), whose flag is the shell's cue to take the tour
  // down.
  connect(main_, &QPushButton::clicked, this, [this] {
    if (step_ < static_cast<int>(kTourSteps.size())) {
      setStep(step_ + 1);
      return;
    }
    // Only the page changes; the sidebar stays on the module that was current.
    setPage(store_, std::string(kTourSteps.back().page));
    complete();
  });

  // A child gets no event when its parent is resized, so the tour watches the parent for it.
  if (parent)
    parent->installEventFilter(this);
  setStep(1);
  fit();
  // Focus starts on the main button once the tour is on screen.
  QTimer::singleShot(0, this, [this] {
    if (isVisible())
      main_->setFocus(Qt::PopupFocusReason);
  });
}

// Out-of-range steps are clamped: with five steps, 0 shows the first and 9 the last. The dots and
// buttons must exist before the first call, as it touches them all.
void WelcomeTour::setStep(int step) {
  const int count = static_cast<int>(kTourSteps.size());
  step_ = std::clamp(step, 1, count);
  const TourStep& s = kTourSteps[static_cast<std::size_t>(step_ - 1)];
  emoji_->setText(qs(s.emoji));
  title_->setText(qs(s.title));
  text_->setText(qs(s.text));
  counter_->setText(QString("%1 / %2").arg(step_).arg(count));
  for (int i = 0; i < count; ++i)
    setActiveStyle(dots_[static_cast<std::size_t>(i)], i + 1 == step_);
  // Read before Back is hidden, because hiding a widget takes its focus away. Going from step 2 to
  // 1 with Back then hands the focus to the main button.
  const bool wasFocused = back_->hasFocus();
  back_->setVisible(step_ > 1);
  main_->setText(step_ == count ? "Open " + qs(s.title) : QString("Next"));
  main_->setAccessibleName(main_->text());
  card_->setAccessibleDescription(
      QString("Step %1 of %2: %3. %4").arg(step_).arg(count).arg(qs(s.title), qs(s.text)));
  if (wasFocused && !back_->isVisible())
    main_->setFocus(Qt::TabFocusReason);
  fit();
}

void WelcomeTour::complete() {
  if (store_.state().settings->tourCompleted)
    return;
  updateSettings(store_, [](Settings& s) { s.tourCompleted = true; });
}

void WelcomeTour::fit() {
  if (QWidget* p = parentWidget())
    setGeometry(p->rect());
  // A window 800 px wide gives a card of 420, one of 400 gives 360, and one of 280 gives 260, the
  // lower bound.
  const int width = std::min(420, std::max(260, rect().width() - 40));
  // The order matters: the height of the wrapped text depends on the width, and centring needs the
  // final size.
  card_->setFixedWidth(width);
  card_->adjustSize();
  card_->move((rect().width() - card_->width()) / 2, (rect().height() - card_->height()) / 2);
}

void WelcomeTour::paintEvent(QPaintEvent*) {
  QPainter p(this);
  QColor veil(0, 0, 0);
  veil.setAlphaF(0.6f);
  // A parent paints before its children, so the veil dims what lies beneath the tour but not the
  // card.
  p.fillRect(rect(), veil);
}

void WelcomeTour::mousePressEvent(QMouseEvent* event) {
  // Accepted wherever it lands, so that a press does not travel on to the parent.
  event->accept();
  if (!card_->geometry().contains(event->position().toPoint()))
    complete();
}

void WelcomeTour::keyPressEvent(QKeyEvent* event) {
  // Escape is swallowed: the tour ends only by its own buttons or the backdrop.
  event->accept();
  if (event->key() != Qt::Key_Escape)
    QWidget::keyPressEvent(event);
}

// Moves the focus round the visible buttons. On step 1 these are Skip and the main button:
// forwards from index 1 gives 2 % 2 = 0, and backwards from 0 gives -1, which the added n turns
// into 1. With the focus on none of them, i starts just outside the list, so Tab lands on the
// first and Shift+Tab on the last. Returning true tells Qt that the move is done.
bool WelcomeTour::focusNextPrevChild(bool next) {
  std::vector<QWidget*> order;
  for (QWidget* w :
       {static_cast<QWidget*>(skip_), static_cast<QWidget*>(back_), static_cast<QWidget*>(main_)})
    if (w->isVisible())
      order.push_back(w);
  const auto at = std::find(order.begin(), order.end(), focusWidget());
  const std::ptrdiff_t n = static_cast<std::ptrdiff_t>(order.size());
  std::ptrdiff_t i = at == order.end() ? (next ? -1 : n) : at - order.begin();
  i = ((next ? i + 1 : i - 1) % n + n) % n;
  order[static_cast<std::size_t>(i)]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
  return true;
}

bool WelcomeTour::eventFilter(QObject* watched, QEvent* event) {
  // The resize event comes after the parent has its new size, so fit() reads the new rectangle.
  // The event itself still goes on to the parent.
  if (watched == parentWidget() && event->type() == QEvent::Resize)
    fit();
  return QWidget::eventFilter(watched, event);
}

} // namespace tavelo
