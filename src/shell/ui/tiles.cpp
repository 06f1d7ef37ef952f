/*
 * Builds the parts of an overview page: figure tiles that can lead to a page, a card with a short
 * list, and cards that are one large button. For tiles and linked rows, mouse, keyboard and
 * assistive technology all end in the same activate() call, which emits activated for a tile and
 * leads to rowActivated for a row. opensPageIn and opensPagesIn turn those signals into setPage on
 * a store, which is held by reference and must outlive the connection. Accessible names and
 * descriptions are composed from the shown texts, so those texts must change through the setters
 * here, which compose them again.
 */
#include "tiles.h"

#include "shell/theme.h"
#include "store/actions.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>
#include <functional>

namespace tavelo::ui {

namespace {

// A row of a short list that leads to a page: reached by Tab, activated by Enter, Space or a
// click, as a tile is.
class LinkRow : public ListRow {
public:
  // The callback must hold something callable, since activate() invokes it without a check.
  LinkRow(std::function<void()> activate, QWidget* parent)
      : ListRow(parent), activate_(std::move(activate)) {
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    addStyleClass(this, "list-link");
  }
  void activate() { activate_(); }

protected:
  void keyPressEvent(QKeyEvent* event) override {
    const int key = event->key();
    // Auto-repeat is left out so that holding a key down activates once, not many times a second.
    // Other keys go to the base class, so they keep their usual handling.
    if (!event->isAutoRepeat() &&
        (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)) {
      activate();
      event->accept();
      return;
    }
    ListRow::keyPressEvent(event);
  }
  void mousePressEvent(QMouseEvent* event) override {
    // Remembers only that the left button went down here; the release decides whether that was a
    // click.
    pressed_ = event->button() == Qt::LeftButton;
    ListRow::mousePressEvent(event);
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    // Dragging off the row before letting go cancels the click: the release still arrives here,
    // because Qt sends it to the widget that took the press, but its position is then outside
    // rect().
    const bool click = pressed_ && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    pressed_ = false;
    ListRow::mouseReleaseEvent(event);
    if (click)
      activate(); // last: it may replace the list this row is in
  }

private:
  std::function<void()> activate_;
  bool pressed_ = false;
};

// A tile with a page, and a row that leads to one, are announced as buttons that can be pressed;
// a tile without a page as the frame it is.
class PressableAccessible : public QAccessibleWidget {
public:
  explicit PressableAccessible(QWidget* widget) : QAccessibleWidget(widget, QAccessible::Border) {}

  // Worked out on each query, because setPageId can turn a tile into a link or back while this
  // interface lives on.
  QAccessible::Role role() const override {
    return pressable() ? QAccessible::Button : QAccessible::Border;
  }
  QStringList actionNames() const override {
    return pressable() ? QStringList{pressAction()} : QAccessibleWidget::actionNames();
  }
  // Pressing from a screen reader takes the same activate() path as a key or a click. Other
  // actions, and a press on a tile without a page, are left to the base class.
  void doAction(const QString& name) override {
    if (name != pressAction() || !pressable())
      return QAccessibleWidget::doAction(name);
    if (auto* tile = qobject_cast<StatTile*>(widget()))
      tile->activate();
    else if (auto* row = dynamic_cast<LinkRow*>(widget()))
      row->activate();
  }

private:
  // LinkRow has no Q_OBJECT of its own, so qobject_cast cannot tell it from a ListRow;
  // dynamic_cast can.
  bool pressable() const {
    if (auto* tile = qobject_cast<StatTile*>(widget()))
      return !tile->pageId().isEmpty();
    return dynamic_cast<LinkRow*>(widget()) != nullptr;
  }
};

// Qt offers this factory all kinds of objects, so it goes by the object's real type and ignores
// the class name. Null means "not mine" and lets Qt go on to its other factories. The static_cast
// holds because both accepted types are widgets.
QAccessibleInterface* pressableAccessible(const QString&, QObject* object) {
  if (qobject_cast<StatTile*>(object) || dynamic_cast<LinkRow*>(object))
    return new PressableAccessible(static_cast<QWidget*>(object));
  return nullptr;
}

void installAccessibility() {
  // The factory is registered for the whole process; the static's initialiser runs once, however
  // many tiles and rows call this.
  static const bool installed = [] {
    QAccessible::installFactory(pressableAccessible);
    return true;
  }();
  Q_UNUSED(installed);
}

} // namespace

// The label is kept in label_ as it was written, because the base card shows it in capitals.
// setPageId runs even for an empty id: it sets the focus policy and the first accessible name.
StatTile::StatTile(const QString& icon, const QString& labelText, const QString& value,
                   const QString& sub, const QString& pageId, QWidget* parent)
    : StatCard(icon, labelText, value, sub, parent), label_(labelText) {
  installAccessibility();
  setPageId(pageId);
}

// rename() comes second because it reads the figure back from the value label.
void StatTile::setValue(const QString& value) {
  StatCard::setValue(value);
  rename();
}

// The base class sets the accessible name to the label alone, so rename() has to follow it to put
// the figure back in.
void StatTile::setLabel(const QString& icon, const QString& labelText) {
  label_ = labelText;
  StatCard::setLabel(icon, labelText);
  rename();
}

// Both branches undo each other fully, so a tile can be switched back and forth. Without a page it
// leaves the tab order, loses the hand cursor and drops its style class.
void StatTile::setPageId(const QString& pageId) {
  pageId_ = pageId;
  const bool link = !pageId.isEmpty();
  setFocusPolicy(link ? Qt::StrongFocus : Qt::NoFocus);
  setAttribute(Qt::WA_Hover, link);
  if (link) {
    setCursor(Qt::PointingHandCursor);
    addStyleClass(this, "stat-tile");
  } else {
    unsetCursor();
    removeStyleClass(this, "stat-tile");
  }
  rename();
}

// Call it once for a tile: each call adds another connection, and setPage would run once for each
// of them.
void StatTile::opensPageIn(AppStore& store) {
  connect(this, &StatTile::activated, this,
          [&store](const QString& id) { setPage(store, id.toStdString()); });
}

void StatTile::activate() {
  if (!pageId_.isEmpty())
    emit activated(pageId_);
}

// With a page, label "Balance" and value "120" give "Balance 120"; without one the name is just
// "Balance".
void StatTile::rename() {
  // A button is known by what it says: the figure belongs in its name.
  setAccessibleName(pageId_.isEmpty() ? label_ : label_ + " " + valueLabel()->text());
}

void StatTile::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  if (!pageId_.isEmpty() && !event->isAutoRepeat() &&
      (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)) {
    activate();
    event->accept();
    return;
  }
  StatCard::keyPressEvent(event);
}

void StatTile::mousePressEvent(QMouseEvent* event) {
  // A tile without a page never counts as pressed, so the release handler needs no check of its
  // own for the id.
  pressed_ = event->button() == Qt::LeftButton && !pageId_.isEmpty();
  StatCard::mousePressEvent(event);
}

void StatTile::mouseReleaseEvent(QMouseEvent* event) {
  // As a button does: the press and the release both on the tile.
  const bool click =
      pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
  pressed_ = false;
  if (click)
    activate();
  StatCard::mouseReleaseEvent(event);
}

// A negative maxRows becomes 0; setRows converts it to an unsigned size, where -1 would turn into
// a huge limit. The closing describe() needs empty_ to exist, as it reads its text while there are
// no rows.
ShortList::ShortList(const QString& title, int maxRows, const QString& emptyText, QWidget* parent)
    : QFrame(parent), maxRows_(std::max(0, maxRows)) {
  setStyleClass(this, "card");
  setAccessibleName(title);
  auto* c = new QVBoxLayout(this);
  c->setContentsMargins(0, 0, 0, 0); // the card style gives the padding
  c->setSpacing(8);
  header_ = row(8);
  header_->addWidget(sectionTitle(title, this), 1);
  c->addLayout(header_);
  list_ = column(0);
  c->addLayout(list_);
  empty_ = label(emptyText, "text-sm text-3", this);
  empty_->setWordWrap(true);
  c->addWidget(empty_);
  describe();
}

// The button is made on the first call; later calls only change its text, so the click is
// connected once. The accessible name adds the card's title, as in "See all: Upcoming bills", to
// tell several such buttons apart.
QPushButton* ShortList::setAction(const QString& text) {
  if (!action_) {
    action_ = button(text, "btn btn-ghost btn-sm", this);
    connect(action_, &QPushButton::clicked, this, &ShortList::actionClicked);
    header_->addWidget(action_);
  }
  action_->setText(text);
  action_->setAccessibleName(text + ": " + accessibleName());
  return action_;
}

void ShortList::setEmptyText(const QString& text) {
  empty_->setText(text);
  describe();
}

// Rebuilds all the rows. total_ counts every row given while rows_ holds only those shown: five
// rows with a maxRows of 3 give a total of 5 and three widgets.
void ShortList::setRows(std::vector<Row> rows) {
  // Later: a row's own activation may be what set new rows.
  for (ListRow* r : rows_) {
    // Hidden before losing its parent, since a widget without one is a window. Unparenting also
    // takes it out of list_ at once, before the deferred deletion.
    r->hide();
    r->setParent(nullptr);
    r->deleteLater();
  }
  rows_.clear();
  total_ = static_cast<int>(rows.size());
  const std::size_t shown = std::min(rows.size(), static_cast<std::size_t>(maxRows_));
  for (std::size_t i = 0; i < shown; ++i) {
    const Row& r = rows[i];
    ListRow* line = nullptr;
    if (r.pageId.isEmpty()) {
      line = new ListRow(this);
    } else {
      installAccessibility();
      const int index = static_cast<int>(i);
      // The index and page are captured by value, because the rows vector is gone by the time the
      // row is activated. The index is the position in the vector given to setRows.
      line = new LinkRow([this, index, page = r.pageId] { emit rowActivated(index, page); }, this);
    }
    if (r.alert)
      addStyleClass(line, "list-item-alert");
    line->row()->setContentsMargins(0, 10, 0, 10);
    // Collects what the row says, in reading order and without the icon, for one accessible name
    // such as "Rent, due Friday, 300, overdue". The alert is spelled out because its colour cannot
    // be heard.
    QStringList spoken{r.text};
    if (!r.icon.isEmpty())
      line->row()->addWidget(label(r.icon, {}, line));
    QLabel* text = label(r.text, "text-sm", line);
    text->setTextFormat(Qt::PlainText);
    if (r.sub.isEmpty()) {
      line->row()->addWidget(text, 1);
    } else {
      auto* lines = column(2);
      lines->addWidget(text);
      QLabel* sub = label(r.sub, "text-xs text-3", line);
      sub->setTextFormat(Qt::PlainText);
      lines->addWidget(sub);
      line->row()->addLayout(lines, 1);
      spoken << r.sub;
    }
    if (!r.badge.isEmpty()) {
      line->row()->addWidget(r.badgeColour.startsWith('#')
                                 ? colourBadge(r.badge, r.badgeColour, line)
                                 : badge(r.badge, r.badgeColour, line));
      spoken << r.badge;
    }
    if (!r.rightText.isEmpty()) {
      QLabel* right = label(r.rightText, r.alert ? "text-sm text-red" : "text-sm text-2", line);
      right->setTextFormat(Qt::PlainText);
      line->row()->addWidget(right);
      spoken << r.rightText;
    }
    if (r.alert)
      spoken << QStringLiteral("overdue");
    line->setAccessibleName(spoken.join(", "));
    // Last among the shown rows, not the given ones: with three of five shown, the row at index 2
    // is marked.
    line->setLast(i + 1 == shown);
    list_->addWidget(line);
    rows_.push_back(line);
  }
  empty_->setVisible(total_ == 0);
  describe();
}

void ShortList::opensPagesIn(AppStore& store) {
  connect(this, &ShortList::rowActivated, this,
          [&store](int, const QString& id) { setPage(store, id.toStdString()); });
}

// Five rows with three shown read "5 items, 3 shown". With no rows the empty text is the
// description, so setEmptyText calls this too.
void ShortList::describe() {
  if (total_ == 0) {
    setAccessibleDescription(empty_->text());
    return;
  }
  QString text = total_ == 1 ? QStringLiteral("1 item") : QString::number(total_) + " items";
  if (shownCount() < total_)
    text += ", " + QString::number(shownCount()) + " shown";
  setAccessibleDescription(text);
}

// The layout has no parent yet, so the caller must add it to one. Each tile gets its store
// connection here and should not be given another.
QHBoxLayout* tileRow(std::initializer_list<StatTile*> tiles, AppStore& store) {
  QHBoxLayout* line = row(12);
  for (StatTile* tile : tiles) {
    tile->opensPageIn(store);
    line->addWidget(tile, 1);
  }
  return line;
}

QPushButton* cardButton(const QString& name, const QString& styles, QWidget* parent) {
  // The name goes in as the tooltip because button() takes the accessible name from there; the
  // tooltip itself is then cleared, which leaves the accessible name in place.
  QPushButton* card = button({}, styles, parent, name);
  card->setToolTip({});
  addStyleClass(card, "card-link");
  // As tall as what it holds: a push button is otherwise as tall as one line of text, and a
  // layout inside a widget that is not a window sets no minimum size by default.
  card->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
  auto* box = new QVBoxLayout(card);
  box->setSizeConstraint(QLayout::SetMinimumSize);
  box->setContentsMargins(16, 14, 16, 14);
  box->setSpacing(4);
  return card;
}

QLabel* cardText(const QString& text, const QString& styles, QPushButton* card) {
  QLabel* l = label(text, styles, card);
  l->setTextFormat(Qt::PlainText);
  // Without this the label would be the widget under the mouse, instead of the button that has to
  // see the press and release.
  l->setAttribute(Qt::WA_TransparentForMouseEvents);
  return l;
}

} // namespace tavelo::ui
