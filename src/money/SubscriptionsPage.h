#pragma once

#include "shell/page_registry.h"
#include "shell/ui/card_list.h"
#include "shell/ui/form_dialog.h"
#include "shell/ui/widgets.h"
#include "store/app_store.h"
#include "subscriptions.h"

#include <QPointer>
#include <QString>
#include <string>

namespace tavelo {

class Platform;

// The add / edit dialog of a subscription; only a new one offers the quick picks.
class SubscriptionDialog : public ui::FormDialogOf<SubscriptionForm> {
public:
  SubscriptionDialog(QWidget* anywhere, bool editing, const SubscriptionForm& values);
};

// Page "subscriptions": what the household pays for each week, month or year, its cost and the
// bills that are due.
class SubscriptionsPage : public ui::Page {
  Q_OBJECT
public:
  explicit SubscriptionsPage(PageContext& context, QWidget* parent = nullptr);

  QString filter() const { return filter_; }
  ui::CardList* list() const { return list_; }
  SubscriptionDialog* dialog() const { return dialog_; }
  // Opens the dialog for a new subscription (empty id) or for the one with that id.
  void openDialog(const std::string& editId = {});

private:
  void rebuild();
  static ui::CardRow cardOf(const Subscription& subscription, dates::Millis now);
  void onAction(const std::string& id, const QString& key);

  AppStore& store_;
  Platform& platform_;
  Observation observation_;
  ui::StatCard* active_;
  ui::StatCard* monthly_;
  ui::StatCard* yearly_;
  ui::Segmented* filterTabs_;
  ui::ListCard* listCard_;
  ui::CardList* list_;
  QString filter_ = "all";
  std::string shownDay_; // the local day the due texts were made for
  QPointer<SubscriptionDialog> dialog_;
};

} // namespace tavelo
