#pragma once

#include "shell/page_registry.h"
#include "shell/ui/widgets.h"
#include "store/app_store.h"

#include <QString>
#include <string>

namespace tavelo {

struct AppState;

// Page "outflows": where the money goes this month, the recurring costs, and an audit of idle or
// dearer subscriptions. Read-only.
class OutflowsPage : public ui::Page {
  Q_OBJECT
public:
  explicit OutflowsPage(PageContext& context, QWidget* parent = nullptr);
  QString pill() const { return pill_; }

private:
  void rebuild();
  QWidget* oneOff(const AppState& state, const std::string& symbol);
  QWidget* recurring(const AppState& state, const std::string& symbol);
  QWidget* subscriptions(const AppState& state, const std::string& symbol);
  QWidget* audit(const AppState& state, const std::string& symbol);

  AppStore& store_;
  Observation observation_;
  ui::Segmented* pills_;
  QString pill_ = "all";
};

} // namespace tavelo
