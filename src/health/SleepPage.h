#pragma once

#include "shell/page_registry.h"
#include "shell/ui/form_dialog.h"
#include "sleep.h"
#include "store/app_store.h"

#include <QPointer>
#include <QString>
#include <string>

class QLabel;

namespace tavelo {

class PersonFilter;

namespace ui {
class BarChart;
class CardList;
class ListCard;
class Segmented;
class StatCard;
} // namespace ui

// The dialog that logs one night: a live duration under the two times and the quality buttons
// tinted in their rating's colour.
class SleepDialog : public ui::FormDialogOf<SleepForm> {
public:
  SleepDialog(QWidget* anywhere, const AppState& state, const SleepForm& values);

  QLabel* durationLine() const { return duration_; }

private:
  void refresh();

  QLabel* duration_;
  ui::Segmented* quality_;
};

// Page "sleep": average duration and quality over a period, the nights' chart and the list.
class SleepPage : public ui::Page {
  Q_OBJECT
public:
  explicit SleepPage(PageContext& context, QWidget* parent = nullptr);

  // Page state (for tests): "7d" / "30d" / "all", and the person filter value.
  QString period() const { return period_; }
  QString person() const { return person_; }
  SleepDialog* dialog() const { return dialog_; }
  ui::BarChart* chart() const { return chart_; }
  ui::CardList* list() const { return list_; }

  void openDialog();

private:
  void onChange(const AppState& next, const AppState& previous);
  void rebuild();

  AppStore& store_;
  Observation observation_;

  QString period_ = "7d";
  QString person_ = "all";
  SleepForm form_;         // what the dialog holds, kept while it is closed unsaved
  std::string shownStart_; // the period's first date key as last drawn
  QPointer<SleepDialog> dialog_;

  PersonFilter* filter_;
  ui::StatCard* duration_;
  ui::StatCard* quality_;
  ui::StatCard* nights_;
  ui::Segmented* periods_;
  QWidget* chartCard_;
  ui::BarChart* chart_;
  ui::ListCard* listCard_;
  ui::CardList* list_;
};

} // namespace tavelo
