#pragma once

#include "page_registry.h"
#include "store/app_store.h"
#include "ui/dialog.h"
#include "welcome_tour.h"

#include <QPointer>
#include <QWidget>
#include <string>

class QLabel;
class QScrollArea;
class QStackedLayout;

namespace tavelo {

class NotificationLoop;
class Platform;
class Sidebar;

// The top view: the sidebar and the current page side by side, or the lock view while locked. It
// applies the theme, owns the window-wide shortcuts and runs the start-of-day tasks each time it
// becomes unlocked.
class AppShell : public QWidget {
  Q_OBJECT
public:
  AppShell(AppStore& store, Platform& platform, QWidget* parent = nullptr);
  ~AppShell() override;

  bool locked() const { return locked_; }
  // The right PIN was entered.
  void unlock();

  bool searchOpen() const { return searchOpen_; }
  bool quickAddOpen() const { return quickAddOpen_; }
  void setSearchOpen(bool open);
  void setQuickAddOpen(bool open);
  // The overlay shown for each flag (null while it is closed, or waits for the unlock).
  ui::Dialog* searchView() const { return searchView_; }
  ui::Dialog* quickAddView() const { return quickAddView_; }

  Sidebar* sidebar() const { return sidebar_; }
  NotificationLoop* notificationLoop() const { return notifications_; }
  // The first-use tour while it shows (unlocked and not yet completed), else null.
  WelcomeTour* tour() const { return tour_; }
  // The view of the current page (null while none is shown).
  QWidget* pageView() const { return page_; }
  QString pageViewId() const { return QString::fromStdString(viewId_); }
  // Where in-window dialogs and overlays belong.
  QWidget* overlayHost() { return window(); }

  PageContext& context() { return context_; }

signals:
  void searchOpenChanged(bool open);
  void quickAddOpenChanged(bool open);
  void lockedChanged(bool locked);
  void pageShown(const QString& viewId);

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void onChange(const AppState& next, const AppState& previous);
  void setLocked(bool locked);
  void showPage(const std::string& pageId);
  void buildPendingPage();
  void applyThemeFrom(const AppState& state);
  void updateTour();
  // Opens or closes the overlays to match their flags: shown only while unlocked.
  void syncOverlays();
  void syncOverlay(QPointer<ui::Dialog>& view, bool wanted, Overlay which,
                   void (AppShell::*setOpen)(bool));

  AppStore& store_;
  Platform& platform_;
  PageContext context_;
  Observation observation_;
  Platform* schemePlatform_ = nullptr;
  std::function<void()> schemeOff_;

  QStackedLayout* stack_;
  QWidget* unlockedView_;
  QWidget* lockedView_;
  QWidget* lockContent_ = nullptr;
  Sidebar* sidebar_;
  NotificationLoop* notifications_;
  QScrollArea* main_;
  QPointer<QWidget> page_;
  QPointer<WelcomeTour> tour_;
  std::string viewId_;
  std::string pendingViewId_;

  bool locked_ = false;
  bool searchOpen_ = false;
  bool quickAddOpen_ = false;
  bool tourReady_ = false;
  QPointer<ui::Dialog> searchView_;
  QPointer<ui::Dialog> quickAddView_;
  QPointer<ui::Dialog> topOverlay_; // the one opened last, which Escape closes first
};

} // namespace tavelo
