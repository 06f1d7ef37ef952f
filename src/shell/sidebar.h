#pragma once

#include "store/app_store.h"

#include <QFrame>
#include <QPointer>
#include <map>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace tavelo {

class Platform;

// The sidebar: logo row with the theme and search buttons, module switcher, quick capture, the
// current module's pages with their badges, and the footer. It reads the store and navigates only
// through setPage / setModule.
class Sidebar : public QFrame {
  Q_OBJECT
public:
  Sidebar(AppStore& store, Platform& platform, QWidget* parent = nullptr);

  // For tests and the tour: the entry of a page id, the module buttons and the named buttons.
  QPushButton* pageEntry(const QString& pageId) const;
  QPushButton* moduleButton(const QString& module) const;
  QPushButton* themeButton() const { return theme_; }
  QPushButton* searchButton() const { return search_; }
  QPushButton* captureButton() const { return capture_; }
  QPushButton* logoButton() const { return logo_; }
  QPushButton* settingsEntry() const { return settings_; }
  QString badgeText(const QString& pageId) const;
  QString habitsLine() const;
  bool pinMarkShown() const;

signals:
  void searchRequested();
  void captureRequested();

private:
  void refresh(const AppState& state, const AppState* previous);
  void rebuildPageList(const std::string& module);

  AppStore& store_;
  Platform& platform_;
  Observation observation_;
  QPushButton* logo_;
  QPushButton* theme_;
  QPushButton* search_;
  QPushButton* capture_;
  QPushButton* settings_;
  QLabel* avatar_;
  QLabel* name_;
  QLabel* habits_;
  QLabel* pin_;
  std::map<QString, QPushButton*> modules_;
  QVBoxLayout* pageList_;
  std::string listedModule_;
  std::string countedDay_;
  struct Entry {
    QPushButton* button;
    QLabel* badge;
  };
  std::map<QString, Entry> entries_;
};

} // namespace tavelo
