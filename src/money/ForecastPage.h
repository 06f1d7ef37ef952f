#pragma once

#include "shell/page_registry.h"
#include "shell/ui/widgets.h"
#include "store/app_store.h"

#include <QString>

namespace tavelo {

struct AppState;

// Page "forecast": this month's spending against every budget, and the next 90 days of money in
// and out. Read-only.
class ForecastPage : public ui::Page {
  Q_OBJECT
public:
  explicit ForecastPage(PageContext& context, QWidget* parent = nullptr);
  QString pill() const { return pill_; }

private:
  void rebuild();
  QWidget* budgets(const AppState& state);
  QWidget* cashFlowView(const AppState& state);

  AppStore& store_;
  Observation observation_;
  ui::Segmented* pills_;
  QString pill_ = "budgets";
};

} // namespace tavelo
