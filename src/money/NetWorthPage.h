#pragma once

#include "shell/page_registry.h"
#include "shell/ui/card_list.h"
#include "shell/ui/widgets.h"
#include "store/app_store.h"

#include <QLabel>
#include <array>

namespace tavelo {

class NetWorthCard;

// Page "net-worth": the net worth broken down by component, with the holdings behind the equity.
// Read-only.
class NetWorthPage : public ui::Page {
  Q_OBJECT
public:
  explicit NetWorthPage(PageContext& context, QWidget* parent = nullptr);
  ui::CardList* investments() const { return investments_; }

private:
  void rebuild();

  AppStore& store_;
  Observation observation_;
  NetWorthCard* card_;
  std::array<ui::StatCard*, 6> stats_{};
  QLabel* breakdownTitle_;
  ui::ListCard* breakdown_;
  ui::CardList* investments_;
};

} // namespace tavelo
