#pragma once

#include <QCalendarWidget>
#include <QDate>
#include <QLineEdit>
#include <QPointer>
#include <QString>
#include <QWidget>

class QPushButton;

// Input fields of the widget kit that hold a value which may be empty.
namespace tavelo::ui {

// How a number field reads what is typed: plain decimals, at most `digits` before the point and
// `decimals` after it. With `comma`, a decimal comma is accepted and read as a point.
struct NumberRule {
  int digits = 12;
  int decimals = 6;
  bool comma = false;
};
// The amount rule of money fields: up to 12 digits and 6 decimals.
inline constexpr NumberRule kAmountRule{};

// A one-line field that accepts only what the rule allows (an empty field is allowed).
QLineEdit* numberField(const QString& text, const QString& placeholder,
                       NumberRule rule = kAmountRule);
// What a number field holds, as the form keeps it: the comma of a decimal comma read as a point.
QString numberText(const QLineEdit* field);

// "YYYY-MM-DD" of a date as typed: a date key, "7/3/2024" or "07-03-2024" (day first), or
// "7 Mar 2024"; empty when the text is no date.
QString dateKeyOfTyped(const QString& typed);
// "HH:MM" of a time as typed ("8:05", "08:05", "0805"); empty when it is no time.
QString timeOfTyped(const QString& typed);

// A date that can be empty: typed, or chosen from a calendar that pops up under the field
// ("📅", or Alt+Down / F4 in the field). Emptying the text empties the date. The value is a date
// key ("YYYY-MM-DD") or "" for none; what is typed is read when the field loses the keyboard or
// Enter is pressed, and a text that is no date gives the last date back.
class DateField : public QWidget {
  Q_OBJECT
public:
  explicit DateField(QWidget* parent = nullptr);

  QString dateKey() const { return key_; }
  // An invalid or empty key empties the field. Does not emit changed().
  void setDateKey(const QString& key);
  // A required date cannot be emptied: clearing its text gives the last date back.
  void setRequired(bool required);
  // Where the calendar opens while the field is empty (today by default).
  void setEmptyMonth(const QDate& date) { emptyMonth_ = date; }

  QLineEdit* editor() const { return editor_; }
  QPushButton* calendarButton() const { return calendarButton_; }
  // The open calendar, or nullptr.
  QCalendarWidget* calendar() const { return calendar_; }
  void openCalendar();

signals:
  void changed(const QString& key);

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void commitTyped();
  void choose(const QString& key);
  void display(const QString& key);

  QLineEdit* editor_;
  QPushButton* calendarButton_;
  QPointer<QCalendarWidget> calendar_;
  QString key_;
  QDate emptyMonth_;
  bool required_ = false;
};

// A time of day "HH:MM" that can be empty. Only what can still become a time can be typed;
// "8:5" or "0805" are put right when the field loses the keyboard.
class TimeField : public QLineEdit {
  Q_OBJECT
public:
  explicit TimeField(const QString& time = {}, QWidget* parent = nullptr);
  // "HH:MM", or "" when the field holds no time.
  QString time() const { return timeOfTyped(text()); }
  void setTime(const QString& time) { setText(timeOfTyped(time)); }
};

} // namespace tavelo::ui
