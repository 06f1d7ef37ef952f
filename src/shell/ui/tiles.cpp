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

namespace tavelo::ui {

namespace {

// A tile with a page is announced as a button that can be pressed; without one, as the frame it
// is.
class TileAccessible : public QAccessibleWidget {
public:
  explicit TileAccessible(StatTile* tile) : QAccessibleWidget(tile, QAccessible::Border) {}

  QAccessible::Role role() const override {
    return tile()->pageId().isEmpty() ? QAccessible::Border : QAccessible::Button;
  }
  QStringList actionNames() const override {
    return tile()->pageId().isEmpty() ? QAccessibleWidget::actionNames()
                                      : QStringList{pressAction()};
  }
  void doAction(const QString& name) override {
    if (name == pressAction())
      tile()->activate();
    else
      QAccessibleWidget::doAction(name);
  }

private:
  StatTile* tile() const { return static_cast<StatTile*>(widget()); }
};

QAccessibleInterface* tileAccessible(const QString&, QObject* object) {
  if (auto* tile = qobject_cast<StatTile*>(object))
    return new TileAccessible(tile);
  return nullptr;
}

} // namespace

StatTile::StatTile(const QString& icon, const QString& labelText, const QString& value,
                   const QString& sub, const QString& pageId, QWidget* parent)
    : StatCard(icon, labelText, value, sub, parent), label_(labelText) {
  static const bool installed = [] {
    QAccessible::installFactory(tileAccessible);
    return true;
  }();
  Q_UNUSED(installed);
  setPageId(pageId);
}

void StatTile::setValue(const QString& value) {
  StatCard::setValue(value);
  rename();
}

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

void StatTile::opensPageIn(AppStore& store) {
  connect(this, &StatTile::activated, this,
          [&store](const QString& id) { setPage(store, id.toStdString()); });
}

void StatTile::activate() {
  if (!pageId_.isEmpty())
    emit activated(pageId_);
}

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

void ShortList::setRows(std::vector<Row> rows) {
  for (ListRow* r : rows_)
    delete r;
  rows_.clear();
  total_ = static_cast<int>(rows.size());
  const std::size_t shown = std::min(rows.size(), static_cast<std::size_t>(maxRows_));
  for (std::size_t i = 0; i < shown; ++i) {
    const Row& r = rows[i];
    auto* line = new ListRow(this);
    line->row()->setContentsMargins(0, 10, 0, 10);
    QStringList spoken{r.text};
    if (!r.icon.isEmpty())
      line->row()->addWidget(label(r.icon, {}, line));
    QLabel* text = label(r.text, "text-sm", line);
    text->setTextFormat(Qt::PlainText);
    line->row()->addWidget(text, 1);
    if (!r.badge.isEmpty()) {
      line->row()->addWidget(r.badgeColour.startsWith('#')
                                 ? colourBadge(r.badge, r.badgeColour, line)
                                 : badge(r.badge, r.badgeColour, line));
      spoken << r.badge;
    }
    if (!r.rightText.isEmpty()) {
      line->row()->addWidget(label(r.rightText, "text-sm text-2", line));
      spoken << r.rightText;
    }
    line->setAccessibleName(spoken.join(", "));
    line->setLast(i + 1 == shown);
    list_->addWidget(line);
    rows_.push_back(line);
  }
  empty_->setVisible(total_ == 0);
  describe();
}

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

} // namespace tavelo::ui
