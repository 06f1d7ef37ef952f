/*
 * Builds the settings card that sets, changes and disables the PIN. All panels are created once in
 * the constructor; setMode() picks the mode and refresh() shows the one panel that fits the mode
 * and the stored pinEnabled flag. Save and disable check the typed text, change the store through
 * its actions, return to mode None and then emit confirmed(). The store is the source of truth: an
 * observer calls refresh() when the PIN or the minimize option changes, wherever the change came
 * from.
 */
#include "pin_card.h"

#include "store/actions.h"
#include "store/pin.h"
#include "theme.h"
#include "ui/widgets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QValidator>

namespace tavelo {

using ui::qs;

namespace {

// Keeps only ASCII digits of what is typed or pasted, and refuses a fifth.
class PinValidator : public QValidator {
public:
  using QValidator::QValidator;
  // Filters by rewriting `input` instead of rejecting it, so pasting "12-34" leaves "1234". Five
  // digits are refused as a whole, not cut to four. A short entry still counts as Acceptable,
  // because QLineEdit emits returnPressed only for acceptable input, and save() must run to report
  // a PIN that is too short.
  State validate(QString& input, int& pos) const override {
    const std::string digits = pin::digitsOf(input.toStdString());
    if (digits.size() > pin::kDigits)
      return Invalid;
    // The cursor moves back by the number of characters dropped before it. With "12a3" and the
    // cursor at 3, the part before it is "12a", which holds two digits, so the cursor ends at 2 in
    // "123". This has to happen before `input` is overwritten.
    pos = static_cast<int>(pin::digitsOf(input.left(pos).toStdString()).size());
    input = QString::fromStdString(digits);
    return Acceptable;
  }
};

QLineEdit* pinField(QWidget* parent) {
  auto* field = new QLineEdit(parent);
  field->setEchoMode(QLineEdit::Password);
  // The field is the validator's parent and so deletes it; QLineEdit does not take ownership by
  // itself.
  field->setValidator(new PinValidator(field));
  field->setInputMethodHints(Qt::ImhDigitsOnly | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
  return field;
}

QHBoxLayout* buttonRow(QVBoxLayout* into) {
  auto* row = new QHBoxLayout();
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(8);
  into->addLayout(row);
  return row;
}

// A text beside a check box that clicks it, as a check box's own text would.
class CheckBoxText : public QLabel {
public:
  CheckBoxText(const QString& text, QAbstractButton* box, QWidget* parent)
      : QLabel(text, parent), box_(box) {
    setBuddy(box);
    setCursor(Qt::PointingHandCursor);
  }

protected:
  void mouseReleaseEvent(QMouseEvent* event) override {
    QLabel::mouseReleaseEvent(event);
    // click() emits clicked() just as a press on the box does, so the handler connected to the box
    // runs for the text too.
    box_->click();
  }

private:
  QAbstractButton* box_;
};

} // namespace

PinCard::PinCard(AppStore& store, QWidget* parent) : QFrame(parent), store_(store) {
  setStyleClass(this, "card");
  setAccessibleName(qs("🔒 PIN Protection"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0); // the card style gives the padding
  column->setSpacing(12);

  auto* heading = new QVBoxLayout();
  heading->setSpacing(2);
  heading->addWidget(ui::label(qs("🔒 PIN Protection"), "text-lg font-bold", this));
  heading->addWidget(ui::label("Require a 4-digit PIN to access the app", "text-sm text-3", this));
  column->addLayout(heading);

  auto* statusRow = new QHBoxLayout();
  auto* statusText = new QVBoxLayout();
  statusText->setSpacing(2);
  statusText->addWidget(ui::label("PIN Lock", "font-semibold", this));
  status_ = ui::label({}, "text-sm text-3", this);
  statusText->addWidget(status_);
  statusRow->addLayout(statusText, 1);
  badge_ = ui::badge({}, "green", this);
  statusRow->addWidget(badge_, 0, Qt::AlignVCenter);
  column->addLayout(statusRow);

  error_ = ui::label({}, "text-sm font-semibold text-red", this);
  error_->hide();
  column->addWidget(error_);

  // Mode "none" without a PIN.
  noneWithoutPin_ = new QWidget(this);
  {
    auto* box = new QVBoxLayout(noneWithoutPin_);
    box->setContentsMargins(0, 0, 0, 0);
    QHBoxLayout* row = buttonRow(box);
    // This button and "Change PIN" enter the same mode; the stored pinEnabled flag decides whether
    // the form also asks for the current PIN.
    setButton_ = ui::button("Set PIN", "btn btn-primary btn-sm", noneWithoutPin_);
    connect(setButton_, &QPushButton::clicked, this, [this] { setMode(Mode::Set); });
    row->addWidget(setButton_);
    row->addStretch(1);
  }
  column->addWidget(noneWithoutPin_);

  // Mode "none" with a PIN.
  noneWithPin_ = new QWidget(this);
  {
    auto* box = new QVBoxLayout(noneWithPin_);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(12);
    QHBoxLayout* row = buttonRow(box);
    changeButton_ = ui::button("Change PIN", "btn btn-outline btn-sm", noneWithPin_);
    connect(changeButton_, &QPushButton::clicked, this, [this] { setMode(Mode::Set); });
    row->addWidget(changeButton_);
    QPushButton* disableButton = ui::button("Disable PIN", "btn btn-danger btn-sm", noneWithPin_);
    connect(disableButton, &QPushButton::clicked, this, [this] { setMode(Mode::Disable); });
    row->addWidget(disableButton);
    row->addStretch(1);

    auto* optionRow = new QHBoxLayout();
    optionRow->setSpacing(8);
    lockOnMinimize_ = new ui::CheckBox("Lock on minimize", noneWithPin_);
    // Connected to clicked(), which setChecked() does not emit. With toggled(), the setChecked()
    // call in refresh() would flip the stored option again.
    connect(lockOnMinimize_, &QAbstractButton::clicked, this,
            [this] { toggleLockOnMinimize(store_); });
    optionRow->addWidget(lockOnMinimize_);
    optionRow->addWidget(new CheckBoxText("Lock on minimize", lockOnMinimize_, noneWithPin_));
    optionRow->addStretch(1);
    box->addLayout(optionRow);
  }
  column->addWidget(noneWithPin_);

  // Mode "set": a first PIN, or a new one once the current one is given.
  setForm_ = new QWidget(this);
  {
    auto* box = new QVBoxLayout(setForm_);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    current_ = pinField(setForm_);
    currentRow_ = new ui::FormRow("Current PIN", current_, setForm_);
    box->addWidget(currentRow_);
    newPin_ = pinField(setForm_);
    confirmPin_ = pinField(setForm_);
    box->addWidget(
        new ui::FormRow("New 4-digit PIN", newPin_, "Confirm PIN", confirmPin_, setForm_));
    QHBoxLayout* row = buttonRow(box);
    QPushButton* saveButton = ui::button("Save PIN", "btn btn-primary btn-sm", setForm_);
    connect(saveButton, &QPushButton::clicked, this, [this] { save(); });
    QPushButton* cancel = ui::button("Cancel", "btn btn-outline btn-sm", setForm_);
    connect(cancel, &QPushButton::clicked, this, [this] { setMode(Mode::None); });
    row->addWidget(saveButton);
    row->addWidget(cancel);
    row->addStretch(1);
    // Enter in any of the three fields submits the form, even with the others still empty; save()
    // then names the first problem.
    for (QLineEdit* field : {current_, newPin_, confirmPin_})
      connect(field, &QLineEdit::returnPressed, this, [this] { save(); });
  }
  column->addWidget(setForm_);

  // Mode "disable".
  disableForm_ = new QWidget(this);
  {
    auto* box = new QVBoxLayout(disableForm_);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    disableField_ = pinField(disableForm_);
    box->addWidget(new ui::FormRow("Enter current PIN to confirm", disableField_, disableForm_));
    QHBoxLayout* row = buttonRow(box);
    QPushButton* confirm = ui::button("Disable PIN", "btn btn-danger btn-sm", disableForm_);
    connect(confirm, &QPushButton::clicked, this, [this] { disable(); });
    QPushButton* cancel = ui::button("Cancel", "btn btn-outline btn-sm", disableForm_);
    connect(cancel, &QPushButton::clicked, this, [this] { setMode(Mode::None); });
    row->addWidget(confirm);
    row->addWidget(cancel);
    row->addStretch(1);
    connect(disableField_, &QLineEdit::returnPressed, this, [this] { disable(); });
  }
  column->addWidget(disableForm_);

  // Only refreshes, without setMode(), so a change from elsewhere leaves the current mode and the
  // typed digits alone.
  observation_ = Observation(store_.observe([this](const AppState& next, const AppState& previous) {
    if (next.pinEnabled != previous.pinEnabled || next.lockOnMinimize != previous.lockOnMinimize)
      refresh(next);
  }));
  setMode(Mode::None);
}

QString PinCard::errorText() const {
  return error_->text();
}

// Derives the visible panel from two inputs, `mode_` and pinEnabled: in mode None the flag picks
// between the two button panels, while Set and Disable each have one form. Callers must update
// `mode_` first.
void PinCard::refresh(const AppState& state) {
  const bool on = state.pinEnabled;
  status_->setText(on ? qs("Enabled — app locks on startup") : qs("Disabled"));
  badge_->setText(on ? qs("🔒 ON") : qs("🔓 OFF"));
  setStyleClass(badge_, on ? "badge badge-green" : "badge badge-amber");
  lockOnMinimize_->setChecked(state.lockOnMinimize);
  noneWithPin_->setVisible(mode_ == Mode::None && on);
  noneWithoutPin_->setVisible(mode_ == Mode::None && !on);
  setForm_->setVisible(mode_ == Mode::Set);
  currentRow_->setVisible(on); // a first PIN needs no current one
  disableForm_->setVisible(mode_ == Mode::Disable);
}

// The single way into a mode, also used to reset the card after success or Cancel. It empties all
// PIN fields and the error, so no digits typed earlier reappear when a form is opened again.
void PinCard::setMode(Mode mode) {
  mode_ = mode;
  for (QLineEdit* field : {current_, newPin_, confirmPin_, disableField_})
    field->clear();
  showError({});
  refresh(store_.state());
  // Keyboard users continue where the new mode starts.
  const bool on = store_.state().pinEnabled;
  QWidget* next = on ? static_cast<QWidget*>(changeButton_) : setButton_;
  if (mode == Mode::Set)
    next = on ? current_ : newPin_;
  else if (mode == Mode::Disable)
    next = disableField_;
  // The constructor also calls setMode(), before the card is on screen; this check keeps that call
  // from claiming the focus.
  if (isVisible())
    next->setFocus(Qt::OtherFocusReason);
}

void PinCard::showError(const QString& text) {
  error_->setText(text);
  // Hidden when empty, so the line takes no room in the column; an empty text is how setMode()
  // removes an error.
  error_->setVisible(!text.isEmpty());
}

// Checks the current PIN, then the form of the new one, then the confirmation, and stops at the
// first failure. A failure leaves the mode and the fields as they are, so the user can correct the
// entry.
void PinCard::save() {
  const AppState& state = store_.state();
  // Skipped without a PIN, when the current field is hidden and there is nothing to compare with.
  if (state.pinEnabled && !pin::matches(current_->text().toStdString(), state.pinHash))
    return showError("Incorrect current PIN");
  const std::string digits = newPin_->text().toStdString();
  // Comes before the comparison below, since "12" entered twice would pass that one.
  if (!pin::isPin(digits))
    return showError("PIN must be 4 digits");
  if (confirmPin_->text() != newPin_->text())
    return showError("PINs do not match");
  // The store is given the hash, not the digits.
  const std::string stored = pin::hash(digits);
  // A first PIN locks the shell during setPin; this card carries on behind the lock screen.
  setPin(store_, stored);
  // Still needed after the observer's refresh: that one ran during setPin with the mode still Set,
  // and when an existing PIN is changed the flag stays on, so the observer may not refresh at all.
  setMode(Mode::None);
  // Emitted last, so a listener finds the card already reset.
  emit confirmed(qs("PIN enabled!"));
}

// Asks for the PIN again although the card is already open. A wrong entry keeps the form and its
// text; a right one clears the PIN in the store before the card returns to mode None, so the panel
// with "Set PIN" appears.
void PinCard::disable() {
  if (!pin::matches(disableField_->text().toStdString(), store_.state().pinHash))
    return showError("Incorrect current PIN");
  disablePin(store_);
  setMode(Mode::None);
  emit confirmed("PIN disabled");
}

} // namespace tavelo
