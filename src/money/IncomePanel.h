#pragma once

#include "income.h"
#include "shell/ui/card_list.h"
#include "shell/ui/form_dialog.h"
#include "store/app_store.h"

#include <QPointer>
#include <QWidget>
#include <string>

class QLabel;
class QLineEdit;

namespace tavelo {

class Platform;
namespace ui {
class Segmented;
}

// The finance page's "Income" tab: the regular sources, and the money received in a chosen month.
class IncomePanel : public QWidget {
  Q_OBJECT
public:
  IncomePanel(AppStore& store, Platform& platform, QWidget* parent = nullptr);

  QString subTab() const { return subTab_; }
  void showSubTab(const QString& key);
  // "YYYY-MM" whose logs are listed.
  QString month() const { return month_; }
  void setMonth(const QString& month);
  QLineEdit* monthField() const { return monthField_; }
  ui::CardList* sourceList() const { return sources_->list(); }
  ui::CardList* logList() const { return logs_->list(); }
  ui::FormDialog* dialog() const { return dialog_; }
  // The dialog of the sub-tab shown: a new source, or a new log.
  void openAddDialog();

signals:
  void subTabChanged();

private:
  void rebuild(const AppState& state);
  void openSourceDialog();
  void openLogDialog();

  AppStore& store_;
  Platform& platform_;
  Observation observation_;
  ui::Segmented* tabs_;
  QString subTab_ = "sources";
  QString month_;
  QWidget* logsTab_;
  QLineEdit* monthField_;
  QLabel* monthSummary_;
  ui::ListCard* sources_;
  ui::ListCard* logs_;
  QPointer<ui::FormDialog> dialog_;
};

} // namespace tavelo
