/*
 * Builds the application's main widget and keeps it in step with the store. A stacked layout
 * switches between the sidebar with its page area and the lock view. Store changes arrive in
 * onChange, which passes them on to theme, lock, page and tour. A page is shown in two steps, a
 * placeholder first and the real view from the event loop. The search and quick capture dialogs
 * are derived from their open flags and the lock, so code that changes either ends in
 * syncOverlays. Shortcuts come through an event filter on the whole application.
 */
#include "app_shell.h"

#include "host/crash_hooks.h"
#include "host/platform.h"
#include "navigation.h"
#include "notification_loop.h"
#include "sidebar.h"
#include "store/actions.h"
#include "theme.h"
#include "ui/dialog.h"
#include "ui/widgets.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollArea>
#include <QStackedLayout>
#include <QTimer>

namespace tavelo {

AppShell::AppShell(AppStore& store, Platform& platform, QWidget* parent)
    : QWidget(parent), store_(store), platform_(platform), context_{store, platform, *this} {
  setObjectName("root");
  setStyleClass(this, "bg-primary");
  setAttribute(Qt::WA_StyledBackground, true);
  stack_ = new QStackedLayout(this);
  stack_->setContentsMargins(0, 0, 0, 0);

  unlockedView_ = new QWidget(this);
  auto* row = new QHBoxLayout(unlockedView_);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  sidebar_ = new Sidebar(store_, platform_, unlockedView_);
  row->addWidget(sidebar_);
  main_ = new QScrollArea(unlockedView_);
  main_->setObjectName("main-area");
  setStyleClass(main_, "main-area");
  main_->setWidgetResizable(true);
  main_->setFrameShape(QFrame::NoFrame);
  main_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  row->addWidget(main_, 1);
  stack_->addWidget(unlockedView_);

  lockedView_ = new QWidget(this);
  lockedView_->setObjectName("pin-gate");
  setStyleClass(lockedView_, "bg-primary");
  lockedView_->setAttribute(Qt::WA_StyledBackground, true);
  new QHBoxLayout(lockedView_);
  lockedView_->layout()->setContentsMargins(0, 0, 0, 0);
  stack_->addWidget(lockedView_);

  connect(sidebar_, &Sidebar::searchRequested, this, [this] { setSearchOpen(true); });
  connect(sidebar_, &Sidebar::captureRequested, this, [this] { setQuickAddOpen(true); });

  // The system's appearance matters only under "auto", but it may change at any time.
  schemeOff_ = platform_.onColorSchemeChange([this](bool) { applyThemeFrom(store_.state()); });

  // Installed on the application, the filter sees events of every object in it, so eventFilter has
  // to narrow them down to this window itself.
  qApp->installEventFilter(this);
  observation_ = Observation(store_.observe(
      [this](const AppState& next, const AppState& previous) { onChange(next, previous); }));

  // onChange reacts only to differences between two states, so the starting state is applied by
  // hand here.
  applyThemeFrom(store_.state());
  showPage(store_.state().page);
  locked_ = !store_.state().pinEnabled; // so that setLocked below always acts
  setLocked(store_.state().pinEnabled);

  // Created after the first setLocked, whose signal it could not have received; it therefore takes
  // the current lock state as an argument and later ones through the signal.
  notifications_ = new NotificationLoop(store_, platform_, locked_, this);
  connect(this, &AppShell::lockedChanged, notifications_, &NotificationLoop::setLocked);
  // Once the shell sits in its window, so that the tour covers the window's other overlays too.
  QTimer::singleShot(0, this, [this] {
    // Until this is set updateTour does nothing, although setLocked has already called it through
    // syncOverlays during construction.
    tourReady_ = true;
    updateTour();
  });
}

AppShell::~AppShell() {
  qApp->removeEventFilter(this);
  // The scheme callback captures this shell, so it has to be ended before the shell is gone.
  if (schemeOff_)
    schemeOff_();
}

// Storing the outcome changes the state and so can lead into onChange, but that compares themeMode
// and not theme, so the two do not call each other endlessly.
void AppShell::applyThemeFrom(const AppState& state) {
  const std::string& mode = state.settings->themeMode;
  const std::string outcome = themeOutcome(mode, platform_.prefersLightScheme());
  applyTheme(outcome == "light");
  // Under "auto" the theme is set at every evaluation; otherwise only when it differs.
  if (mode == "auto" || state.theme != outcome)
    setTheme(store_, outcome);
}

void AppShell::onChange(const AppState& next, const AppState& previous) {
  if (next.settings->themeMode != previous.settings->themeMode)
    applyThemeFrom(next);
  if (next.pinEnabled != previous.pinEnabled)
    setLocked(next.pinEnabled);
  // The second test compares the view on screen with the one the state asks for, so a mismatch is
  // put right even when the page id itself did not change.
  if (next.page != previous.page || std::string(viewIdFor(next.page)) != viewId_)
    showPage(next.page);
  if (next.settings->tourCompleted != previous.settings->tourCompleted)
    updateTour();
}

// Brings the tour in line with the lock and the setting, and may be called at any time: repeated
// calls create no second tour, they only raise the one that exists.
void AppShell::updateTour() {
  if (!tourReady_)
    return;
  const bool wanted = !locked_ && !store_.state().settings->tourCompleted;
  if (!wanted) {
    // Deletion waits for the event loop, since the change that ends the tour may come from one of
    // the tour's own handlers. tour_ is cleared at once, so Escape works normally again straight
    // away.
    if (tour_)
      tour_->deleteLater();
    tour_ = nullptr;
    return;
  }
  if (!tour_) {
    tour_ = new WelcomeTour(store_, overlayHost());
    tour_->show();
  }
  tour_->raise();
}

void AppShell::setLocked(bool locked) {
  if (locked == locked_)
    return;
  locked_ = locked;
  if (locked) {
    delete lockContent_;
    lockContent_ = nullptr;
    // With no factory registered the lock view stays empty, yet it still replaces the pages on
    // screen.
    if (const LockViewFactory& factory = lockViewFactory()) {
      lockContent_ = factory(context_, [this] { unlock(); });
      lockedView_->layout()->addWidget(lockContent_);
    }
    stack_->setCurrentWidget(lockedView_);
  } else {
    delete lockContent_;
    lockContent_ = nullptr;
    stack_->setCurrentWidget(unlockedView_);
  }
  emit lockedChanged(locked);
  // Runs on each change to unlocked, which includes a start without a PIN because the constructor
  // forces that first change.
  if (!locked)
    runStartOfDayTasks(store_);
  // Locking closes open overlays but keeps their flags, so a search that was open before the lock
  // is opened afresh after unlocking.
  syncOverlays();
}

void AppShell::unlock() {
  setLocked(false);
}

void AppShell::setSearchOpen(bool open) {
  // Stops repeated requests, such as the closed signal of a dialog whose flag is already false.
  if (open == searchOpen_)
    return;
  searchOpen_ = open;
  emit searchOpenChanged(open);
  syncOverlays();
}

void AppShell::setQuickAddOpen(bool open) {
  if (open == quickAddOpen_)
    return;
  quickAddOpen_ = open;
  emit quickAddOpenChanged(open);
  syncOverlays();
}

void AppShell::syncOverlays() {
  syncOverlay(searchView_, searchOpen_ && !locked_, Overlay::Search, &AppShell::setSearchOpen);
  syncOverlay(quickAddView_, quickAddOpen_ && !locked_, Overlay::QuickAdd,
              &AppShell::setQuickAddOpen);
  // The tour stays above the search palette and quick capture.
  updateTour();
}

// Makes one overlay match what is wanted; if it already does, nothing happens. setOpen names the
// setter of the overlay's own flag, which lets search and quick capture share this code.
void AppShell::syncOverlay(QPointer<ui::Dialog>& view, bool wanted, Overlay which,
                           void (AppShell::*setOpen)(bool)) {
  if (wanted && !view) {
    const OverlayFactory& factory = overlayFactory(which);
    if (!factory)
      return;
    view = factory(context_);
    // Closed by its own means (Escape, a click outside, a choice): the flag follows.
    connect(view, &ui::Dialog::closed, this, [this, setOpen] { (this->*setOpen)(false); });
    // Remembers the overlay opened last, so that Escape can close that one first.
    topOverlay_ = view;
    view->open();
  } else if (!wanted && view) {
    // Closed by the shell (the flag, or the lock): the flag stays as it is.
    ui::Dialog* closing = view;
    // The pointer is cleared and the signal disconnected before closing. Otherwise closed would
    // reach the setter and clear the flag that must survive a lock.
    view = nullptr;
    closing->disconnect(this);
    closing->close();
  }
}

void AppShell::showPage(const std::string& pageId) {
  const std::string viewId(viewIdFor(pageId));
  // Nothing is done when the view is already built, or when it has no factory and its empty widget
  // is already in place. A view whose construction threw has no page_, so asking for it again
  // starts over.
  if (viewId == viewId_ && (page_ || !findPageView(viewId)))
    return;
  // Page state lives in the view: a page left behind is gone.
  if (QWidget* old = main_->takeWidget())
    old->deleteLater();
  page_ = nullptr;
  viewId_ = viewId;
  if (!findPageView(viewId)) {
    main_->setWidget(new QWidget());
    emit pageShown(QString::fromStdString(viewId));
    return;
  }
  auto* loading = ui::label("Loading…", "loading");
  loading->setAlignment(Qt::AlignCenter);
  main_->setWidget(loading);
  pendingViewId_ = viewId;
  // The build runs from the event loop and not inside the caller, which may be a handler of the
  // page being replaced.
  QTimer::singleShot(0, this, [this] { buildPendingPage(); });
}

void AppShell::buildPendingPage() {
  // Several timers can be waiting. Going to A and then to B before the event loop runs queues two:
  // the first builds B and clears the pending id, and the second finds it empty and stops.
  if (pendingViewId_.empty() || pendingViewId_ != viewId_)
    return;
  const PageFactory* factory = findPageView(pendingViewId_);
  pendingViewId_.clear();
  if (!factory)
    return;
  QWidget* view = nullptr;
  try {
    // The scope covers just the factory call and ends with the try block, also when the factory
    // throws.
    const ui::PageHostScope host(main_->viewport());
    view = (*factory)(context_);
  } catch (...) {
    // Exceptions must not travel into Qt's event loop, so this one ends as a report that names the
    // view. The placeholder stays and page_ remains null.
    reportRenderFailure(currentExceptionMessage(),
                        "AppShell > main-area > " + viewId_ + " (being built)");
    return;
  }
  if (QWidget* old = main_->takeWidget())
    old->deleteLater();
  main_->setWidget(view);
  page_ = view;
  emit pageShown(QString::fromStdString(viewId_));
}

bool AppShell::eventFilter(QObject* watched, QEvent* event) {
  // "Lock on minimize": the window going to the task bar locks it behind the PIN.
  if (event->type() == QEvent::WindowStateChange && watched == window() &&
      window()->isMinimized()) {
    const AppState& s = store_.state();
    // Both settings are needed: without a PIN there would be nothing to unlock with.
    if (s.pinEnabled && s.lockOnMinimize)
      setLocked(true);
  }
  if (event->type() == QEvent::KeyPress && watched->isWidgetType() &&
      static_cast<QWidget*>(watched)->window() == window()) {
    // The widget test above makes the casts valid and passes over the native window object, which
    // receives key presses too. Returning true ends delivery; otherwise an unused key would go on
    // to the parent widget, come through here again and toggle an overlay twice.
    auto* key = static_cast<QKeyEvent*>(event);
    const Qt::KeyboardModifiers mods = key->modifiers();
    // Escape anywhere in the window closes the overlay on top; the tour ignores it.
    if (key->key() == Qt::Key_Escape && tour_)
      return true;
    if (key->key() == Qt::Key_Escape && (searchView_ || quickAddView_)) {
      // topOverlay_ may name an overlay that has since been closed, so it counts only if it is one
      // of the two still open. After quick capture was opened over search and closed, Escape falls
      // back to search.
      const bool topOpen =
          topOverlay_ && (topOverlay_ == searchView_ || topOverlay_ == quickAddView_);
      ui::Dialog* top = topOpen       ? topOverlay_.data()
                        : searchView_ ? searchView_.data()
                                      : quickAddView_.data();
      // The closed signal is still connected here, unlike in syncOverlay, so the flag becomes
      // false along with the dialog.
      top->close();
      return true;
    }
    const bool command = mods & (Qt::ControlModifier | Qt::MetaModifier);
    // Shift separates the two shortcuts: Ctrl+Shift+Space toggles quick capture and Ctrl+K the
    // search, while Ctrl+Shift+K passes through untouched.
    if (command && (mods & Qt::ShiftModifier) && key->key() == Qt::Key_Space) {
      setQuickAddOpen(!quickAddOpen_);
      return true;
    }
    if (command && !(mods & Qt::ShiftModifier) && key->key() == Qt::Key_K) {
      setSearchOpen(!searchOpen_);
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

} // namespace tavelo
