#pragma once

#include <QColor>
#include <QFrame>
#include <QString>
#include <string_view>

class QLabel;

namespace tavelo {

// The net worth card the wealth and net-worth pages share: tinted green when the household owns
// at least what it owes, red otherwise.
class NetWorthCard : public QFrame {
  Q_OBJECT
public:
  // `withVerdict` adds the line under the total ("You own more than you owe").
  explicit NetWorthCard(bool withVerdict, QWidget* parent = nullptr);
  void setTotal(double total, std::string_view symbol);
  QLabel* totalLabel() const { return total_; }

private:
  QLabel* total_;
  QLabel* verdict_ = nullptr;
  int look_ = 0; // 1 green, -1 red, 0 not yet drawn
};

// A card tinted in a colour (a warning, a flagged subscription). A class of its own: the tint's
// style names the card's class, so it stays off the labels inside.
class TintedCard : public QFrame {
  Q_OBJECT
public:
  TintedCard(const QColor& colour, bool border, QWidget* parent = nullptr);
};

// "How is this calculated?": what the net worth adds up and takes away.
QFrame* netWorthExplanation(QWidget* parent = nullptr);

} // namespace tavelo
