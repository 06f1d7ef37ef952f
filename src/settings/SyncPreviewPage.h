#pragma once

#include "shell/ui/dialog.h"
#include "store/app_store.h"

#include <QFrame>
#include <QPointer>
#include <QTimer>

class QLabel;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace tavelo {

class Platform;

// "🔗 LAN Sync": a preview of discovery. It scans for a moment, then always finds the same two
// demo peers; "Sync" only records the time. Nothing is sent anywhere.
class SyncDialog : public ui::Dialog {
  Q_OBJECT
public:
  SyncDialog(QWidget* anywhere, AppStore& store, Platform& platform);

  bool scanning() const { return scanTimer_.isActive(); }

private:
  void showPeers();
  void refreshLastSync(const AppState& state);

  AppStore& store_;
  Platform& platform_;
  Observation observation_;
  QTimer scanTimer_;
  QStackedWidget* found_;
  QLabel* scanningLine_;
  QWidget* peers_;
  QLabel* lastSync_;
};

// "🔗 Sync (preview)": opens the sync dialog and shows when the last sync was.
class SyncCard : public QFrame {
  Q_OBJECT
public:
  SyncCard(AppStore& store, Platform& platform, QWidget* parent = nullptr);

  SyncDialog* dialog() const { return dialog_; }
  void openDialog();

private:
  void refresh(const AppState& state);

  AppStore& store_;
  Platform& platform_;
  Observation observation_;
  QLabel* lastSync_;
  QPointer<SyncDialog> dialog_;
};

} // namespace tavelo
