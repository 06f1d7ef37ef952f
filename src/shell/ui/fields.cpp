/*
 * Offers entry fields for numbers, dates and times that turn loose typing into one fixed form.
 * Numbers are limited by a validator as they are typed and read back with numberText(). Dates are
 * held as ISO keys ("2024-04-03") and shown as "3 Apr 2024"; typing and the popup calendar both
 * end in DateField::choose(), which updates the text and emits changed() when the key differs.
 * Times pass through timeOfTyped(), used both to validate and to rewrite the text as "HH:MM".
 */
#include "fields.h"

#include "widgets.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QValidator>

namespace tavelo::ui {

namespace {

constexpr const char* kShownFormat = "d MMM yyyy";

QDate dateOfKey(const QString& key) {
  return QDate::fromString(key, Qt::ISODate);
}

// Lets through what can still become a time; an empty field is allowed.
class TimeValidator : public QValidator {
public:
  using QValidator::QValidator;
  State validate(QString& input, int&) const override {
    // The second branch allows digits without a colon. "930" is Acceptable; "9:3" and "25:00" are
    // Intermediate, so they can still be corrected; "12345" is Invalid and the keystroke is
    // refused.
    static const QRegularExpression partial(QStringLiteral("^\\d{0,2}(:\\d{0,2})?$|^\\d{0,4}$"));
    if (!partial.match(input).hasMatch())
      return Invalid;
    return input.isEmpty() || !timeOfTyped(input).isEmpty() ? Acceptable : Intermediate;
  }
  void fixup(QString& input) const override {
    if (const QString time = timeOfTyped(input); !time.isEmpty())
      input = time;
  }
};

} // namespace

// The field has no parent, so the caller must put it in a layout or own it. With 3 digits, 2
// decimals and the comma allowed the pattern is ^\d{0,3}([.,]\d{0,2})?$, which takes "12,5" but
// also an empty text or a lone ".", so the reader must expect those.
QLineEdit* numberField(const QString& text, const QString& placeholder, NumberRule rule) {
  auto* field = new QLineEdit(text);
  field->setPlaceholderText(placeholder);
  const QString point = rule.comma ? QStringLiteral("[.,]") : QStringLiteral("\\.");
  const QString pattern =
      QStringLiteral("^\\d{0,%1}(%2\\d{0,%3})?$").arg(rule.digits).arg(point).arg(rule.decimals);
  field->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), field));
  return field;
}

QString numberText(const QLineEdit* field) {
  return QString(field->text()).replace(',', '.');
}

// Tries ISO first, then day before month, then English month names whatever the system's language.
// "3/4/2024" gives "2024-04-03". A day that does not exist, such as "31/02/2024", fails each form
// and gives an empty string.
QString dateKeyOfTyped(const QString& typed) {
  const QString text = typed.trimmed();
  if (text.isEmpty())
    return {};
  static const QRegularExpression dayFirst(
      QStringLiteral("^(\\d{1,2})[/.\\-](\\d{1,2})[/.\\-](\\d{4})$"));
  QDate date = QDate::fromString(text, Qt::ISODate);
  if (!date.isValid()) {
    if (const auto m = dayFirst.match(text); m.hasMatch())
      date = QDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
  }
  if (!date.isValid())
    date = QLocale::c().toDate(text, kShownFormat);
  if (!date.isValid())
    date = QLocale::c().toDate(text, "d MMMM yyyy");
  return date.isValid() ? date.toString(Qt::ISODate) : QString();
}

QString timeOfTyped(const QString& typed) {
  // With no colon the last two digits are the minutes: "930" splits into 9 and 30 and gives
  // "09:30". "24:00" matches the pattern but fails the range check and gives an empty string.
  static const QRegularExpression pattern(QStringLiteral("^(\\d{1,2}):?(\\d{2})$"));
  const QRegularExpressionMatch m = pattern.match(typed.trimmed());
  if (!m.hasMatch())
    return {};
  const int hours = m.captured(1).toInt();
  const int minutes = m.captured(2).toInt();
  if (hours > 23 || minutes > 59)
    return {};
  return QStringLiteral("%1:%2").arg(hours, 2, 10, QChar('0')).arg(minutes, 2, 10, QChar('0'));
}

// --- Date field ----------------------------------------------------------------------------------

DateField::DateField(QWidget* parent) : QWidget(parent) {
  auto* r = row(6);
  setLayout(r);
  editor_ = new QLineEdit(this);
  editor_->setPlaceholderText("dd/mm/yyyy");
  editor_->setClearButtonEnabled(true);
  editor_->installEventFilter(this);
  r->addWidget(editor_, 1);
  calendarButton_ = button("📅", "btn btn-outline btn-icon", this, "Choose a date");
  r->addWidget(calendarButton_);
  setFocusProxy(editor_);

  // What is typed counts on Enter and when the keyboard leaves (see eventFilter); the clear
  // button of a field without the keyboard gives no other sign.
  connect(editor_, &QLineEdit::returnPressed, this, [this] { commitTyped(); });
  // While the editor has the keyboard an empty text may be the start of a new date, so it waits
  // for Enter or the loss of focus.
  connect(editor_, &QLineEdit::textChanged, this, [this](const QString& text) {
    if (text.isEmpty() && !editor_->hasFocus())
      commitTyped();
  });
  connect(calendarButton_, &QPushButton::clicked, this, &DateField::openCalendar);
}

// Sets the date without emitting changed(); a key that is no valid date clears the field.
void DateField::setDateKey(const QString& key) {
  const QDate date = dateOfKey(key);
  key_ = date.isValid() ? date.toString(Qt::ISODate) : QString();
  display(key_);
}

void DateField::setRequired(bool required) {
  required_ = required;
  editor_->setClearButtonEnabled(!required);
}

void DateField::display(const QString& key) {
  // With signals on, clearing the text of an editor without focus would run commitTyped() through
  // the textChanged handler above.
  const QSignalBlocker quiet(editor_);
  const QDate date = dateOfKey(key);
  editor_->setText(date.isValid() ? QLocale::c().toString(date, kShownFormat) : QString());
}

void DateField::choose(const QString& key) {
  // The text is rewritten even if the key stays the same, so "3/4/2024" typed over that same date
  // still turns into "3 Apr 2024", with no changed() sent.
  display(key);
  if (key == key_)
    return;
  key_ = key;
  emit changed(key_);
}

void DateField::commitTyped() {
  const QString typed = editor_->text().trimmed();
  // A required field skips this branch: its empty text yields no key below, and the last date
  // comes back.
  if (typed.isEmpty() && !required_) {
    choose({});
    return;
  }
  const QString key = dateKeyOfTyped(typed);
  choose(key.isEmpty() ? key_ : key); // what is no date gives the last date back
}

void DateField::openCalendar() {
  if (calendar_)
    return;
  auto* calendar = new QCalendarWidget(this);
  calendar->setWindowFlags(Qt::Popup);
  calendar->setAttribute(Qt::WA_DeleteOnClose);
  calendar->setGridVisible(false);
  calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
  calendar->setAccessibleName(accessibleName().isEmpty() ? "Calendar" : accessibleName());
  const QDate shown = dateOfKey(key_);
  // Opens on the field's own date, else on emptyMonth_ if that is valid, else on today.
  const QDate open =
      shown.isValid() ? shown : (emptyMonth_.isValid() ? emptyMonth_ : QDate::currentDate());
  calendar->setSelectedDate(open);
  connect(calendar, &QCalendarWidget::activated, this, [this, calendar](QDate date) {
    choose(date.toString(Qt::ISODate));
    calendar->close();
    editor_->setFocus(Qt::PopupFocusReason);
  });
  // Qt sends clicked for the mouse and activated for Enter or a double click. If both arrive for
  // one choice, the second finds the key unchanged and emits nothing.
  connect(calendar, &QCalendarWidget::clicked, this, [this, calendar](QDate date) {
    choose(date.toString(Qt::ISODate));
    calendar->close();
    editor_->setFocus(Qt::PopupFocusReason);
  });
  calendar_ = calendar;
  calendar->adjustSize();
  // A popup is a top-level window, so its place is given in screen coordinates, 2 px below the
  // editor.
  calendar->move(editor_->mapToGlobal(QPoint(0, editor_->height() + 2)));
  calendar->show();
  calendar->setFocus(Qt::PopupFocusReason);
}

bool DateField::eventFilter(QObject* watched, QEvent* event) {
  // The event is not consumed here, so the editor still does its own work on losing focus.
  if (watched == editor_ && event->type() == QEvent::FocusOut)
    commitTyped();
  if (watched == editor_ && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_F4 ||
        (key->key() == Qt::Key_Down && key->modifiers().testFlag(Qt::AltModifier))) {
      openCalendar();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

// --- Time field ----------------------------------------------------------------------------------

TimeField::TimeField(const QString& time, QWidget* parent) : QLineEdit(parent) {
  setPlaceholderText("HH:MM");
  setValidator(new TimeValidator(this));
  setMaxLength(5);
  setTime(time);
  // Qt holds this signal back while the validator finds the text incomplete, so what arrives is
  // empty or a time: "930" becomes "09:30", and an empty field stays empty.
  connect(this, &QLineEdit::editingFinished, this, [this] {
    if (const QString t = timeOfTyped(text()); !t.isEmpty() && t != text())
      setText(t);
  });
}

} // namespace tavelo::ui
