#pragma once

#include "shell/page_registry.h"
#include "shell/ui/document_preview.h"
#include "shell/ui/widgets.h"
#include "store/app_store.h"

#include <QPointer>
#include <QString>

namespace tavelo {

struct HealthReport;
struct MoneyReport;
struct RoutineReport;

namespace ui {
class Segmented;
} // namespace ui

// Page "reports": the money, routine and health figures of a period in tiles, charts and bars,
// and a printable report. It only reads the store.
class ReportsPage : public ui::Page {
  Q_OBJECT
public:
  explicit ReportsPage(PageContext& context, QWidget* parent = nullptr);

  QString tab() const { return tab_; }
  QString period() const { return period_; }
  ui::Segmented* tabs() const { return tabs_; }
  ui::Segmented* periods() const { return periods_; }
  // The report's preview window while it is open.
  ui::DocumentPreview* preview() const { return preview_; }
  void exportReport();

private:
  void rebuild();
  QWidget* buildMoney(const MoneyReport& r, const std::string& currency);
  QWidget* buildRoutine(const RoutineReport& r);
  QWidget* buildHealth(const HealthReport& r);

  AppStore& store_;
  Platform& platform_;
  Observation observation_;
  QString tab_ = "money";
  QString period_ = "30d";
  ui::Segmented* tabs_;
  ui::Segmented* periods_;
  QPointer<ui::DocumentPreview> preview_;
};

} // namespace tavelo
