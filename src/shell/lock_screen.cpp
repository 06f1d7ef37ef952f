#include "lock_screen.h"

#include "store/app_store.h"
#include "store/pin.h"
#include "theme.h"
#include "ui/widgets.h"

#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QTimer>
#include <QVBoxLayout>
#include <exception>

namespace tavelo {

namespace {

constexpr int kCheckDelayMs = 80;
constexpr int kErrorMs = 700;
constexpr int kDotSize = 16;
constexpr int kDotGap = 14;
constexpr int kShakeRoom = 10; // the shake moves the dots up to 8 px either way
constexpr int kKeyWidth = 64;
constexpr int kKeyHeight = 56;
constexpr int kKeyGap = 10;

const QString kIncorrect = QStringLiteral("Incorrect PIN");

void setFlag(QWidget* w, const char* name, bool on) {
  if (w->property(name).toBool() == on)
    return;
  w->setProperty(name, on);
  repolish(w);
}

} // namespace

LockScreen::LockScreen(AppStore& store, std::function<void()> unlock, QWidget* parent)
    : QFrame(parent), store_(store), unlock_(std::move(unlock)) {
  setStyleClass(this, "pin-gate");
  setAttribute(Qt::WA_StyledBackground, true);
  setFocusPolicy(Qt::ClickFocus);
  setAccessibleName("Lock screen");

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(24, 24, 24, 24);
  outer->setSpacing(0);
  outer->addStretch(1);

  auto* column = new QVBoxLayout();
  column->setSpacing(0);
  auto centred = [column](QWidget* w, int spaceAfter) {
    column->addWidget(w, 0, Qt::AlignHCenter);
    column->addSpacing(spaceAfter);
  };

  QLabel* tile = ui::label("✦", "logo-tile", this);
  tile->setAlignment(Qt::AlignCenter);
  tile->setAccessibleName("Tavelo");
  centred(tile, 16);
  centred(ui::label("Tavelo", "logo-name", this), 6);
  QLabel* welcome = ui::label({}, "text-base text-2", this);
  welcome->setTextFormat(Qt::PlainText); // a name is not markup
  welcome->setText("Welcome back, " + QString::fromStdString(store_.state().profile->name));
  centred(welcome, 4);
  centred(ui::label("Enter your PIN", "text-sm text-3", this), 22);

  // The dots sit loose in a holder, so that the layout never puts them back mid-shake.
  dotRow_ = new QWidget(this);
  const int dotsWidth = 4 * kDotSize + 3 * kDotGap;
  dotRow_->setFixedSize(dotsWidth + 2 * kShakeRoom, kDotSize + 4);
  QFrame* dots = ui::frame("pin-dots", dotRow_);
  dots->setGeometry(kShakeRoom, 2, dotsWidth, kDotSize);
  dots->setAccessibleName("PIN entry");
  for (std::size_t i = 0; i < dots_.size(); ++i) {
    dots_[i] = ui::frame("pin-dot", dots);
    dots_[i]->setGeometry(static_cast<int>(i) * (kDotSize + kDotGap), 0, kDotSize, kDotSize);
  }
  centred(dotRow_, 10);

  errorLine_ = ui::label({}, "text-sm font-semibold text-red", this);
  errorLine_->setAlignment(Qt::AlignCenter);
  errorLine_->setMinimumHeight(20);
  // The keypad stays where it is when the message comes and goes.
  QSizePolicy keep = errorLine_->sizePolicy();
  keep.setRetainSizeWhenHidden(true);
  errorLine_->setSizePolicy(keep);
  centred(errorLine_, 14);

  QFrame* pad = ui::frame("pin-pad", this);
  auto* grid = new QGridLayout(pad);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setHorizontalSpacing(kKeyGap);
  grid->setVerticalSpacing(kKeyGap);
  auto addKey = [this, pad, grid](const QString& text, int row, int col) {
    QPushButton* k = ui::button(text, "pin-key", pad);
    k->setFixedSize(kKeyWidth, kKeyHeight);
    // Tab reaches the keys; a click does not leave a focus ring on them.
    k->setFocusPolicy(Qt::TabFocus);
    grid->addWidget(k, row, col);
    return k;
  };
  for (int d = 1; d <= 9; ++d) {
    QPushButton* k = addKey(QString::number(d), (d - 1) / 3, (d - 1) % 3);
    connect(k, &QPushButton::clicked, this, [this, d] { press(static_cast<char>('0' + d)); });
    digitKeys_.push_back(k);
  }
  QPushButton* zero = addKey("0", 3, 1);
  connect(zero, &QPushButton::clicked, this, [this] { press('0'); });
  digitKeys_.push_back(zero);
  eraseKey_ = addKey("⌫", 3, 2);
  eraseKey_->setAccessibleName("Delete last digit");
  connect(eraseKey_, &QPushButton::clicked, this, [this] { erase(); });
  grid->setColumnMinimumWidth(0, kKeyWidth); // the empty place left of "0"
  centred(pad, 0);

  outer->addLayout(column);
  outer->addStretch(1);

  refresh();
  qApp->installEventFilter(this);
}

LockScreen::~LockScreen() {
  qApp->removeEventFilter(this);
}

LockViewFactory LockScreen::factory() {
  return [](PageContext& context, std::function<void()> unlock) -> QWidget* {
    return new LockScreen(context.store, std::move(unlock));
  };
}

bool LockScreen::shaking() const {
  return dots_[0]->parentWidget()->property("shaking").toBool();
}

QPushButton* LockScreen::key(const QString& text) const {
  for (QPushButton* k : findChildren<QPushButton*>())
    if (k->text() == text)
      return k;
  return nullptr;
}

void LockScreen::showEvent(QShowEvent* event) {
  QFrame::showEvent(event);
  // Away from whatever the hidden page had focused; Tab then walks the keypad.
  setFocus(Qt::OtherFocusReason);
}

bool LockScreen::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress || !watched->isWidgetType() || !isVisible() ||
      static_cast<QWidget*>(watched)->window() != window())
    return QFrame::eventFilter(watched, event);
  auto* key = static_cast<QKeyEvent*>(event);
  // Shortcuts (Ctrl+K, Ctrl+Shift+Space) belong to the shell.
  if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
    return QFrame::eventFilter(watched, event);
  if (key->key() >= Qt::Key_0 && key->key() <= Qt::Key_9) {
    press(static_cast<char>('0' + (key->key() - Qt::Key_0)));
    return true;
  }
  if (key->key() == Qt::Key_Backspace) {
    erase();
    return true;
  }
  return QFrame::eventFilter(watched, event);
}

void LockScreen::press(char digit) {
  if (!error_.isEmpty() || entry_.size() >= pin::kDigits)
    return;
  entry_ += digit;
  refresh();
  if (entry_.size() == pin::kDigits) {
    const int attempt = ++attempt_;
    QTimer::singleShot(kCheckDelayMs, this, [this, attempt] {
      if (attempt == attempt_)
        check();
    });
  }
}

void LockScreen::erase() {
  if (entry_.empty())
    return;
  entry_.pop_back();
  // A check still waiting is for digits no longer entered; while "Incorrect PIN" shows, its
  // clearing stays due.
  if (error_.isEmpty())
    ++attempt_;
  refresh();
}

void LockScreen::check() {
  if (pin::matches(entry_, store_.state().pinHash)) {
    // The shell deletes this view during unlock(): nothing of it is touched afterwards.
    const std::function<void()> unlock = unlock_;
    std::exception_ptr failure;
    try {
      pin::storeHashedIfPlain(store_, entry_);
    } catch (...) {
      // The hashed form stays in memory and goes out with the next write; the user is not kept
      // out for it, but the failure is still reported.
      failure = std::current_exception();
    }
    unlock();
    if (failure)
      std::rethrow_exception(failure);
    return;
  }
  error_ = kIncorrect;
  refresh();
  ui::shake(dots_[0]->parentWidget());
  const int attempt = ++attempt_;
  QTimer::singleShot(kErrorMs, this, [this, attempt] { clearAfterError(attempt); });
}

void LockScreen::clearAfterError(int attempt) {
  if (attempt != attempt_)
    return;
  entry_.clear();
  error_.clear();
  refresh();
}

void LockScreen::refresh() {
  const bool wrong = !error_.isEmpty();
  for (std::size_t i = 0; i < dots_.size(); ++i) {
    setFlag(dots_[i], "error", wrong);
    setActiveStyle(dots_[i], i < entry_.size());
  }
  dots_[0]->parentWidget()->setAccessibleDescription(
      QStringLiteral("%1 of %2 digits entered").arg(entry_.size()).arg(pin::kDigits));
  errorLine_->setText(error_);
  errorLine_->setVisible(wrong);
  const bool full = entry_.size() >= pin::kDigits;
  for (QPushButton* k : digitKeys_)
    k->setEnabled(!full && !wrong);
}

} // namespace tavelo
