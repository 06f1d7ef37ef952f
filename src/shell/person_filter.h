#pragma once

#include "store/app_store.h"

#include <QFrame>
#include <QString>
#include <vector>

class QLabel;
class QPushButton;

namespace tavelo {

// How a person is named on screen: the "self" person is always "Me".
QString personDisplayName(const Person& person);
// The person's avatar and name as a badge in the person's colour.
QLabel* personBadge(const Person& person, QWidget* parent = nullptr);

// A row of chips with which a page narrows its lists to one person: "👥 Everyone" (value "all")
// when asked for, then one chip per person in the order of `people`. The page holds the value;
// the filter shows it and reports presses through changed(). It follows `people` in the store.
// Without "Everyone" and with at most one person it shows nothing.
class PersonFilter : public QFrame {
  Q_OBJECT
public:
  PersonFilter(AppStore& store, const QString& value, bool includeEveryone = true,
               QWidget* parent = nullptr);

  QString value() const { return value_; }
  // Marks the chip of `value` active; does not emit.
  void setValue(const QString& value);

  // For tests: the chips in order, and the chip of a value.
  std::vector<QPushButton*> chips() const;
  QPushButton* chipFor(const QString& value) const;

signals:
  void changed(const QString& value);

private:
  void rebuild(const AppState& state);
  void showActive();

  AppStore& store_;
  Observation observation_;
  QString value_;
  bool includeEveryone_;
  bool hiddenByFilter_ = false;
  struct Chip {
    QString value;
    QString colour; // empty for "Everyone"
    QPushButton* button;
  };
  std::vector<Chip> chips_;
};

} // namespace tavelo
