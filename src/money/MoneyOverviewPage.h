#pragma once

#include "shell/page_registry.h"
#include "shell/ui/widgets.h"
#include "store/app_store.h"

namespace tavelo {

class AttentionStrip;
namespace ui {
class ShortList;
class StatTile;
} // namespace ui

// Page "money-home": the attention strip, this month's income, expense and net, the subscriptions
// renewing within a week and the first vehicles, each leading to its page.
class MoneyOverviewPage : public ui::Page {
  Q_OBJECT
public:
  explicit MoneyOverviewPage(PageContext& context, QWidget* parent = nullptr);

  AttentionStrip* strip() const { return strip_; }
  ui::ShortList* renewalList() const { return renewals_; }
  ui::ShortList* vehicleList() const { return vehicles_; }

private:
  void refresh();

  AppStore& store_;
  Observation observation_;
  AttentionStrip* strip_;
  ui::StatTile* income_;
  ui::StatTile* expense_;
  ui::StatTile* net_;
  ui::ShortList* renewals_;
  ui::ShortList* vehicles_;
};

} // namespace tavelo
