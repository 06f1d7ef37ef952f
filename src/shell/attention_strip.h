#pragma once

#include "store/app_store.h"
#include "store/attention.h"

#include <QFrame>
#include <QTimer>
#include <vector>

class QVBoxLayout;

namespace tavelo {

// "Today at a Glance" at the top of the module overviews: what needs the user today, most urgent
// first, each line leading to its page. It follows the store, and the clock once a minute (a dose
// becomes overdue with no change of data).
class AttentionStrip : public QFrame {
  Q_OBJECT
public:
  explicit AttentionStrip(AppStore& store, QWidget* parent = nullptr);
  const std::vector<AttentionItem>& items() const { return items_; }
  // Looks again at the data and the time; redraws only when the lines differ.
  void refresh();

private:
  void rebuild();

  AppStore& store_;
  Observation observation_;
  QTimer minute_;
  std::vector<AttentionItem> items_;
  bool built_ = false;
  QVBoxLayout* lines_;
  QWidget* content_ = nullptr;
};

} // namespace tavelo
