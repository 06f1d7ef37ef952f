#pragma once

#include "body.h"
#include "shell/page_registry.h"
#include "shell/ui/form_dialog.h"
#include "store/app_store.h"

#include <QPointer>
#include <QString>
#include <string>

class QLineEdit;

namespace tavelo {

class PersonFilter;

namespace ui {
class BarChart;
class CardList;
class ListCard;
class Segmented;
class StatCard;
} // namespace ui

using BodyDialog = ui::FormDialogOf<BodyForm>;

// Page "weight": one person's current weight, BMI, height and body fat, the weight trend over a
// period and the period's logs.
class BodyWeightPage : public ui::Page {
  Q_OBJECT
public:
  explicit BodyWeightPage(PageContext& context, QWidget* parent = nullptr);

  // Page state (for tests): "7d" / "30d" / "90d" / "all", and the selected person.
  QString period() const { return period_; }
  QString person() const { return person_; }
  BodyDialog* dialog() const { return dialog_; }
  QLineEdit* heightField() const { return height_; }
  ui::BarChart* chart() const { return chart_; }
  ui::CardList* list() const { return list_; }

  // Opens the dialog for the selected person.
  void openDialog();

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void onChange(const AppState& next, const AppState& previous);
  void rebuild();
  void showHeight(const AppState& state);
  void commitHeight();

  AppStore& store_;
  Observation observation_;

  QString period_ = "30d";
  QString person_ = "self";
  QString shownHeight_;    // what the height field was last given, to tell an edit from a visit
  BodyForm form_;          // what the dialog holds, kept while it is closed unsaved
  std::string shownStart_; // the period's first date key as last drawn
  QPointer<BodyDialog> dialog_;

  PersonFilter* filter_;
  ui::StatCard* weight_;
  ui::StatCard* bmi_;
  QLineEdit* height_;
  ui::StatCard* fat_;
  ui::Segmented* periods_;
  QWidget* chartCard_;
  ui::BarChart* chart_;
  ui::ListCard* listCard_;
  ui::CardList* list_;
};

} // namespace tavelo
