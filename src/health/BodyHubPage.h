#pragma once

#include "shell/page_registry.h"
#include "shell/ui/widgets.h"
#include "store/app_store.h"

namespace tavelo {

namespace ui {
class StatTile;
}

// Pages "body" and "cross-insights": today's self-trackers and a seven-day summary, each leading
// to its page.
class BodyHubPage : public ui::Page {
  Q_OBJECT
public:
  explicit BodyHubPage(PageContext& context, QWidget* parent = nullptr);

private:
  void refresh();

  AppStore& store_;
  Observation observation_;
  ui::StatTile* sleep_;
  ui::StatTile* weight_;
  QLabel* average_;
  QLabel* bodyCount_;
  QLabel* sleepCount_;
};

} // namespace tavelo
