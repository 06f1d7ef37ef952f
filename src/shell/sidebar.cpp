/*
 * Builds the sidebar's widgets once in the constructor and then keeps them in step with the store.
 * A click changes no widget directly: it writes to the store or emits a signal, the store's
 * observer calls refresh(), and that copies the new state into the widgets. The page entries are
 * the one part that is remade: rebuildPageList() deletes and recreates them when the module
 * changes, so entries_ has to be refilled with them. Counts are worked out again only when their
 * inputs, the UTC day or the page list changed.
 */
#include "sidebar.h"

#include "core/clock.h"
#include "core/dates.h"
#include "host/main_window.h"
#include "navigation.h"
#include "store/actions.h"
#include "theme.h"
#include "ui/emoji_icon.h"
#include "ui/widgets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tavelo {

using ui::qs;

namespace {

// The icons' sizes in font pixels (they are drawn once and kept: ui::EmojiIcon).
constexpr int kModuleIconPixels = 17;
constexpr int kNavIconPixels = 14;

// A label inside a button lets clicks through to the button.
QLabel* inner(const QString& text, const QString& styles, QWidget* parent) {
  QLabel* l = ui::label(text, styles, parent);
  l->setAttribute(Qt::WA_TransparentForMouseEvents);
  return l;
}

} // namespace

// Creates the widgets with empty texts where the content depends on state; the refresh() call near
// the end fills them. That call dereferences the labels, buttons and page layout, so they must be
// created above it.
Sidebar::Sidebar(AppStore& store, Platform& platform, QWidget* parent)
    : QFrame(parent), store_(store), platform_(platform) {
  setObjectName("sidebar");
  setStyleClass(this, "sidebar");
  setFixedWidth(220);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(12, 20, 12, 16);
  column->setSpacing(12);

  // Logo row.
  auto* logoRow = new QHBoxLayout();
  logoRow->setSpacing(2);
  logo_ = ui::button("✦", "logo-tile", this, "Overview of this module");
  // The module is read at the click, not when the button is made, so the logo follows later module
  // changes.
  connect(logo_, &QPushButton::clicked, this,
          [this] { setPage(store_, store_.state().module + "-home"); });
  logoRow->addWidget(logo_);
  auto* names = new QVBoxLayout();
  names->setSpacing(0);
  names->addWidget(ui::label("Tavelo", "logo-name", this));
  names->addWidget(ui::label("Personal Manager", "logo-sub", this));
  logoRow->addSpacing(6);
  logoRow->addLayout(names, 1);
  theme_ = ui::button("🌙", "logo-btn", this, "Theme");
  connect(theme_, &QPushButton::clicked, this, [this] {
    // The next mode is copied out before the update starts, so the lambda does not read the
    // setting it is replacing.
    const std::string next = nextThemeMode(store_.state().settings->themeMode);
    updateSettings(store_, [&](Settings& s) { s.themeMode = next; });
  });
  logoRow->addWidget(theme_);
  search_ = ui::button("🔍", "logo-btn", this, "Search (Ctrl+K)");
  connect(search_, &QPushButton::clicked, this, &Sidebar::searchRequested);
  logoRow->addWidget(search_);
  column->addLayout(logoRow);

  // Module switcher.
  QFrame* switcher = ui::frame("module-switch", this);
  auto* switchRow = new QHBoxLayout(switcher);
  switchRow->setContentsMargins(4, 4, 4, 4);
  switchRow->setSpacing(4);
  for (const ModuleInfo& m : modules()) {
    const QString id = qs(m.id);
    QPushButton* b = ui::button("", "module-btn", switcher, qs(m.label));
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // A push button takes its size hint from its own text and icon, not from a layout placed
    // inside it, so the height for icon and label is set by hand.
    b->setMinimumHeight(44);
    auto* stack = new QVBoxLayout(b);
    stack->setContentsMargins(2, 5, 2, 5);
    stack->setSpacing(1);
    stack->addWidget(new ui::EmojiIcon(qs(m.icon), kModuleIconPixels, b), 0, Qt::AlignHCenter);
    QLabel* name = inner(qs(m.label), "module-label", b);
    name->setAlignment(Qt::AlignCenter);
    stack->addWidget(name);
    // The id is captured by value because the handler outlives this pass of the loop.
    connect(b, &QPushButton::clicked, this, [this, id] { setModule(store_, id.toStdString()); });
    switchRow->addWidget(b, 1);
    modules_[id] = b;
  }
  column->addWidget(switcher);

  // Quick capture.
  capture_ = ui::button("", "capture-btn", this, "Quick capture (Ctrl+Shift+Space)");
  // The visible words sit in child labels and the button's own text is empty, so it needs a spoken
  // name of its own.
  capture_->setAccessibleName("Quick capture…");
  auto* captureRow = new QHBoxLayout(capture_);
  captureRow->setContentsMargins(8, 6, 7, 6);
  captureRow->setSpacing(3);
  captureRow->addWidget(inner("⚡", "", capture_));
  captureRow->addWidget(inner("Quick capture…", "", capture_), 1);
  captureRow->addWidget(inner("Ctrl⇧Space", "capture-hint", capture_));
  capture_->setMinimumHeight(38);
  connect(capture_, &QPushButton::clicked, this, &Sidebar::captureRequested);
  column->addWidget(capture_);

  // Pages of the current module.
  auto* scroll = new QScrollArea(this);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* listBox = new QWidget();
  setStyleClass(listBox, "scroll-content");
  pageList_ = new QVBoxLayout(listBox);
  pageList_->setContentsMargins(0, 0, 0, 0);
  pageList_->setSpacing(2);
  // The scroll area takes ownership of listBox here, which is why that was created without a
  // parent.
  scroll->setWidget(listBox);
  column->addWidget(scroll, 1);

  // Footer.
  settings_ = ui::button("", "footer-entry", this, "Settings");
  auto* footerRow = new QHBoxLayout(settings_);
  footerRow->setContentsMargins(8, 6, 8, 6);
  footerRow->setSpacing(8);
  avatar_ = inner("", "avatar-tile", settings_);
  avatar_->setAlignment(Qt::AlignCenter);
  name_ = inner("", "footer-name", settings_);
  footerRow->addWidget(avatar_);
  footerRow->addWidget(name_, 1);
  footerRow->addWidget(inner("⚙", "footer-gear", settings_));
  settings_->setMinimumHeight(46);
  connect(settings_, &QPushButton::clicked, this, [this] { setPage(store_, "settings"); });
  column->addWidget(settings_);

  auto* meta = new QHBoxLayout();
  meta->setContentsMargins(4, 0, 4, 0);
  meta->setSpacing(6);
  habits_ = ui::label("", "footer-meta", this);
  pin_ = ui::label("🔒", "footer-meta", this);
  pin_->setToolTip("PIN enabled");
  pin_->setAccessibleName("PIN enabled");
  meta->addWidget(habits_);
  meta->addWidget(pin_);
  meta->addStretch(1);
  QLabel* version = ui::label(QStringLiteral("v") + kVersion, "footer-meta", this);
  version->setToolTip("Tavelo desktop build");
  meta->addWidget(version);
  column->addLayout(meta);

  // Null stands for "no earlier state" and forces the counts to be computed. Later calls come from
  // the observer with both states.
  refresh(store_.state(), nullptr);
  observation_ = Observation(store_.observe(
      [this](const AppState& next, const AppState& previous) { refresh(next, &previous); }));
}

// Empties the layout and fills it with the module's pages. Deleting a button also deletes the
// icon, label and badge parented to it, so pointers from pageEntry() are invalid afterwards.
void Sidebar::rebuildPageList(const std::string& module) {
  while (QLayoutItem* item = pageList_->takeAt(0)) {
    // takeAt() hands the item over to the caller, while the widget it wraps must be deleted
    // separately. For the closing stretch widget() is null, and deleting null does nothing.
    delete item->widget();
    delete item;
  }
  entries_.clear();
  listedModule_ = module;
  for (const PageInfo& p : pagesOf(module)) {
    const QString id = qs(p.id);
    QPushButton* b = ui::button("", "nav-item", nullptr, qs(p.label));
    b->setToolTip({});
    b->setMinimumHeight(34);
    auto* row = new QHBoxLayout(b);
    row->setContentsMargins(10, 5, 10, 5);
    row->setSpacing(10);
    auto* icon = new ui::EmojiIcon(qs(p.icon), kNavIconPixels, b);
    icon->setFixedWidth(20);
    row->addWidget(icon);
    row->addWidget(inner(qs(p.label), "nav-label", b), 1);
    QLabel* badge = inner("", "nav-badge", b);
    badge->hide();
    row->addWidget(badge);
    connect(b, &QPushButton::clicked, this, [this, id] { setPage(store_, id.toStdString()); });
    pageList_->addWidget(b);
    // refresh() reaches the button and its badge through this map.
    entries_[id] = Entry{b, badge};
  }
  pageList_->addStretch(1);
}

void Sidebar::refresh(const AppState& s, const AppState* previous) {
  // Must be read before the rebuild, which overwrites listedModule_. The flag is needed again
  // below because new badges start empty and hidden.
  const bool rebuilt = s.module != listedModule_;
  if (rebuilt)
    rebuildPageList(s.module);

  for (const auto& [id, button] : modules_)
    setActiveStyle(button, id.toStdString() == s.module);
  for (const auto& [id, entry] : entries_)
    setActiveStyle(entry.button, id.toStdString() == s.page);
  setActiveStyle(settings_, s.page == "settings");

  const std::string& mode = s.settings->themeMode;
  theme_->setText(qs(themeModeIcon(mode)));
  theme_->setToolTip(qs(themeModeTooltip(mode)));
  theme_->setAccessibleName(qs(themeModeTooltip(mode)));

  // The counts depend on three collections and on the day.
  const std::string today = dates::utcDateKey(store_.clock().now());
  // The null test comes first so that the comparisons after it can dereference previous. The day
  // is compared only when refresh() runs, so a new day shows with the next state change.
  const bool countsChanged = !previous || !previous->reminders.sameAs(s.reminders) ||
                             !previous->medicationLogs.sameAs(s.medicationLogs) ||
                             !previous->habits.sameAs(s.habits) || today != countedDay_ || rebuilt;
  if (countsChanged) {
    countedDay_ = today;
    const SidebarCounts c = sidebarCounts(s, today);
    auto setBadge = [this](const QString& id, int n) {
      // A page that the current module does not list has no entry, and its count is skipped.
      auto it = entries_.find(id);
      if (it == entries_.end())
        return;
      it->second.badge->setText(QString::number(n));
      it->second.badge->setVisible(n > 0);
      // Cuts off the count added last time before adding the new one: "Reminders (3)" becomes
      // "Reminders" and then "Reminders (5)", not "Reminders (3) (5)".
      const QString label = it->second.button->accessibleName().section(" (", 0, 0);
      it->second.button->setAccessibleName(n > 0 ? label + " (" + QString::number(n) + ")" : label);
    };
    setBadge("reminders", c.openReminders);
    setBadge("medications", c.pendingDosesToday);
    habits_->setText(QStringLiteral("%1/%2 habits").arg(c.habitsDoneToday).arg(c.habitsTotal));
  }

  avatar_->setText(QString::fromStdString(s.profile->avatar));
  name_->setText(QString::fromStdString(s.profile->name));
  settings_->setAccessibleName(QString::fromStdString(s.profile->name) + " — Settings");
  pin_->setVisible(s.pinEnabled);
}

// Finds pages of the listed module only; another module's page gives null.
QPushButton* Sidebar::pageEntry(const QString& pageId) const {
  auto it = entries_.find(pageId);
  return it == entries_.end() ? nullptr : it->second.button;
}

QPushButton* Sidebar::moduleButton(const QString& module) const {
  auto it = modules_.find(module);
  return it == modules_.end() ? nullptr : it->second;
}

QString Sidebar::badgeText(const QString& pageId) const {
  auto it = entries_.find(pageId);
  // isHidden() tells whether the badge itself was hidden, so the answer is right even while the
  // window is not on screen; isVisible() would be false then.
  if (it == entries_.end() || it->second.badge->isHidden())
    return {};
  return it->second.badge->text();
}

QString Sidebar::habitsLine() const {
  return habits_->text();
}

bool Sidebar::pinMarkShown() const {
  return !pin_->isHidden();
}

} // namespace tavelo
