#pragma once

#include "shell/page_registry.h"
#include "shell/ui/widgets.h"
#include "store/app_store.h"

#include <QString>

namespace tavelo {

namespace ui {
class Segmented;
}

// Page "care": what is due next (today's doses, upcoming vaccines), the active medications and
// the vaccinations, each card leading to its page.
class CareHubPage : public ui::Page {
  Q_OBJECT
public:
  explicit CareHubPage(PageContext& context, QWidget* parent = nullptr);
  QString tab() const { return tab_; }

private:
  void refresh();
  QWidget* nextTab(const AppState& state);
  QWidget* medsTab(const AppState& state);
  QWidget* vaccinesTab(const AppState& state);
  QPushButton* opening(QPushButton* card, const char* page);

  AppStore& store_;
  Observation observation_;
  QString tab_ = "next";
  ui::Segmented* pills_;
};

} // namespace tavelo
