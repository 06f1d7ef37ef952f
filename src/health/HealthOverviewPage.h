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

// Page "health-home": the attention strip, today's doses, the latest weight and night, and the
// active medications, each leading to its page.
class HealthOverviewPage : public ui::Page {
  Q_OBJECT
public:
  explicit HealthOverviewPage(PageContext& context, QWidget* parent = nullptr);

  AttentionStrip* strip() const { return strip_; }
  ui::ShortList* medicationList() const { return medications_; }

private:
  void refresh();

  AppStore& store_;
  Observation observation_;
  AttentionStrip* strip_;
  ui::StatTile* doses_;
  ui::StatTile* weight_;
  ui::StatTile* sleep_;
  ui::ShortList* medications_;
};

} // namespace tavelo
