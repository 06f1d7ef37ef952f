/*
 * Gives an overview page its figures and short lists, and turns those that carry a page id into
 * ways to that page. A click, a key press and a screen reader's press action all end in the same
 * `activate()`, which emits a signal for a tile and runs a stored callback for a row.
 * `opensPageIn` and `opensPagesIn` connect those signals to `setPage` on the store. `ShortList`
 * builds a fresh row widget for each row it shows, and `ShortRow` measures and paints its contents
 * with one set of fonts, so the size hints and the painting must change together.
 */
#include "tiles.h"

#include "shell/theme.h"
#include "shell/ui/emoji_icon.h"
#include "shell/ui/paint.h"
#include "store/actions.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <functional>

namespace tavelo::ui {

namespace {

// A row of a short list that leads to a page: reached by Tab, activated by Enter, Space or a
// click, as a tile is.
class LinkRow : public ShortRow {
public:
  // The row's data goes to the base class, which paints it; this class adds only focus, cursor,
  // style and the callback.
  LinkRow(ShortList::Row row, std::function<void()> activate, QWidget* parent)
      : ShortRow(std::move(row), parent), activate_(std::move(activate)) {
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    addStyleClass(this, "list-link");
  }
  void activate() { activate_(); }

protected:
  // Auto-repeat is ignored, so holding Enter down activates the row once. Accepting the event
  // keeps a parent widget from acting on the same key.
  void keyPressEvent(QKeyEvent* event) override {
    const int key = event->key();
    if (!event->isAutoRepeat() &&
        (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)) {
      activate();
      event->accept();
      return;
    }
    ShortRow::keyPressEvent(event);
  }
  void mousePressEvent(QMouseEvent* event) override {
    pressed_ = event->button() == Qt::LeftButton;
    ShortRow::mousePressEvent(event);
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    // A click needs a left press that began on this row and a left release still inside it;
    // dragging off the row before letting go cancels it.
    const bool click = pressed_ && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    pressed_ = false;
    ShortRow::mouseReleaseEvent(event);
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

  // Asked afresh each time rather than fixed in the constructor, because `setPageId` can turn a
  // tile into a link, or back, while this interface is in use.
  QAccessible::Role role() const override {
    return pressable() ? QAccessible::Button : QAccessible::Border;
  }
  QStringList actionNames() const override {
    return pressable() ? QStringList{pressAction()} : QAccessibleWidget::actionNames();
  }
  // Any other action, or a press on a tile without a page, takes the ordinary widget path.
  void doAction(const QString& name) override {
    if (name != pressAction() || !pressable())
      return QAccessibleWidget::doAction(name);
    if (auto* tile = qobject_cast<StatTile*>(widget()))
      tile->activate();
    else if (auto* row = dynamic_cast<LinkRow*>(widget()))
      row->activate();
  }

private:
  bool pressable() const {
    if (auto* tile = qobject_cast<StatTile*>(widget()))
      return !tile->pageId().isEmpty();
    return dynamic_cast<LinkRow*>(widget()) != nullptr;
  }
};

// `LinkRow` has no `Q_OBJECT` of its own, so it is recognised by `dynamic_cast`, while `StatTile`
// works with `qobject_cast`. Returning null leaves the object to Qt's other accessibility
// factories.
QAccessibleInterface* pressableAccessible(const QString&, QObject* object) {
  if (qobject_cast<StatTile*>(object) || dynamic_cast<LinkRow*>(object))
    return new PressableAccessible(static_cast<QWidget*>(object));
  return nullptr;
}

void installAccessibility() {
  // The static's initialiser runs on the first call only, so each tile and link row can call this
  // function without registering the factory again.
  static const bool installed = [] {
    QAccessible::installFactory(pressableAccessible);
    return true;
  }();
  Q_UNUSED(installed);
}

} // namespace

// `setPageId` ends in `rename()`, which reads `label_` and the value label, so both must exist
// before the constructor body runs.
StatTile::StatTile(const QString& icon, const QString& labelText, const QString& value,
                   const QString& sub, const QString& pageId, QWidget* parent)
    : StatCard(icon, labelText, value, sub, parent), label_(labelText) {
  installAccessibility();
  setPageId(pageId);
}

void StatTile::setValue(const QString& value) {
  // The base class goes first: `rename()` reads the figure back from the value label.
  StatCard::setValue(value);
  rename();
}

void StatTile::setLabel(const QString& icon, const QString& labelText) {
  label_ = labelText;
  // The base class sets the accessible name to the label alone, so `rename()` has to follow it to
  // put a link's figure back.
  StatCard::setLabel(icon, labelText);
  rename();
}

// Works in both directions: whatever a page id switches on (Tab focus, hover, cursor, style) an
// empty id switches off again, so a tile can change at any time.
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
  // The store is captured by reference and must outlive the tile. Each call adds another
  // connection, so a second call would set the page twice per activation.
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
  // A tile without a page lets these keys through to the base class, as it does every other key.
  if (!pageId_.isEmpty() && !event->isAutoRepeat() &&
      (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)) {
    activate();
    event->accept();
    return;
  }
  StatCard::keyPressEvent(event);
}

void StatTile::mousePressEvent(QMouseEvent* event) {
  // Set on every press, so a press with another button clears what an earlier left press had left
  // behind.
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

// --- ShortRow -----------------------------------------------------------------------------------

namespace {
constexpr int kRowPadV = 10;   // above and below the texts
constexpr int kRowSpace = 12;  // between the parts
constexpr int kRowLineGap = 2; // between the text and its sub-line
constexpr int kRowBadgeHeight = 18;
constexpr int kRowBadgePad = 8; // a badge side's padding and border
} // namespace

ShortRow::ShortRow(ShortList::Row row, QWidget* parent) : ListRow(parent), row_(std::move(row)) {
  // The fixed vertical policy holds the row at the height `sizeHint` computes, so anything that
  // makes the painted content taller has to be counted there too.
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  // `this->row()` is the base class's layout; plain `row` here is the constructor's argument,
  // already moved from.
  this->row()->setContentsMargins(0, 0, 0, 0); // the texts keep their own padding
}

int ShortRow::reserved() const {
  // An empty layout reserves nothing, not even the gap, so a row without widgets of its own uses
  // its full width.
  return row()->count() > 0 ? row()->sizeHint().width() + kRowSpace : 0;
}

QSize ShortRow::sizeHint() const {
  const Fonts f = fonts();
  const QMargins m = contentsMargins();
  // Each part that is present brings one gap with it. Texts 100 wide, an icon of 14 and a right
  // text of 40 make 100 + (12 + 14) + (12 + 40) = 178.
  int width = textWidth(f) + reserved();
  for (int part : {iconWidth(f), badgeWidth(f), rightWidth(f)})
    if (part > 0)
      width += kRowSpace + part;
  const int widgets = row()->count() > 0 ? row()->sizeHint().height() : 0;
  return {m.left() + m.right() + width,
          m.top() + m.bottom() + std::max(2 * kRowPadV + contentHeight(f), widgets)};
}

QSize ShortRow::minimumSizeHint() const {
  const QSize hint = sizeHint();
  const Fonts f = fonts();
  // The text and its sub-line are cut with "…" when space is short, so their width is left out
  // here. The `min` keeps the minimum from exceeding the hint.
  return {std::min(hint.width(), contentsMargins().left() + contentsMargins().right() +
                                     iconWidth(f) + rightWidth(f) + reserved()),
          hint.height()};
}

void ShortRow::paintEvent(QPaintEvent* event) {
  ListRow::paintEvent(event); // the styled row: its hover, alert tint and dividing line
  const ThemeTokens& t = currentTokens();
  const Fonts f = fonts();
  QPainter p(this);
  // `area` is the space still free. The icon takes its part from the left, then the right text and
  // the badge from the right, and the texts get what remains; the order of these blocks is
  // therefore the order on screen.
  QRect area = contentsRect().adjusted(0, kRowPadV, -reserved(), -kRowPadV);
  // `QRect::center()` rounds down, since `bottom()` is the last row inside. For a top of 10 and a
  // height of 30 it gives 24, and adding 1 gives 25, the true middle.
  const int middle = area.center().y() + 1;

  if (!row_.icon.isEmpty()) {
    const int w = iconWidth(f);
    if (isEmojiOnly(row_.icon)) {
      const QPixmap icon = emojiPixmap(row_.icon, f.icon, devicePixelRatioF(), t.text1);
      // The pixmap's size is in device pixels and the painter's in logical ones: 28 pixels at a
      // ratio of 2 are 14 high, so drawing starts 7 above the middle.
      p.drawPixmap(QPointF(area.left(), middle - icon.height() / icon.devicePixelRatio() / 2),
                   icon);
    } else {
      p.setFont(f.icon);
      p.setPen(t.text1);
      p.drawText(QRect(area.left(), area.top(), w, area.height()), Qt::AlignVCenter, row_.icon);
    }
    area.setLeft(area.left() + w + kRowSpace);
  }
  if (const int w = rightWidth(f); w > 0) {
    p.setFont(f.text);
    p.setPen(row_.alert ? t.red : t.text2);
    // `right()` is the last column inside, hence the + 1. In an area from 0 to 199, a text 40 wide
    // starts at 160 and ends at 199; the area then ends at 199 - 40 - 12 = 147.
    p.drawText(QRect(area.right() + 1 - w, area.top(), w, area.height()),
               Qt::AlignRight | Qt::AlignVCenter, row_.rightText);
    area.setRight(area.right() - w - kRowSpace);
  }
  if (const int w = badgeWidth(f); w > 0) {
    const QRect box(area.right() + 1 - w, middle - kRowBadgeHeight / 2, w, kRowBadgeHeight);
    const QColor colour = Paint::named(row_.badgeColour, Tone::Primary).colour(t);
    QColor fill = colour;
    fill.setAlphaF(0.15);
    // Saved and restored so that antialiasing and the brush apply to the pill alone.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(box), kRowBadgeHeight / 2.0, kRowBadgeHeight / 2.0);
    p.restore();
    p.setFont(f.badge);
    p.setPen(colour);
    p.drawText(box, Qt::AlignCenter, row_.badge);
    area.setRight(area.right() - w - kRowSpace);
  }

  const QFontMetrics text(f.text);
  const int textHeight = text.height();
  const int subHeight = row_.sub.isEmpty() ? 0 : kRowLineGap + QFontMetrics(f.sub).height();
  // Text and sub-line are centred as one block: heights of 15 and 2 + 13 around a middle of 25
  // start at 10.
  const int top = middle - (textHeight + subHeight) / 2;
  p.setFont(f.text);
  p.setPen(t.text1);
  p.drawText(QRect(area.left(), top, area.width(), textHeight), Qt::AlignLeft | Qt::AlignVCenter,
             text.elidedText(row_.text, Qt::ElideRight, area.width()));
  if (!row_.sub.isEmpty()) {
    p.setFont(f.sub);
    p.setPen(t.text3);
    p.drawText(
        QRect(area.left(), top + textHeight + kRowLineGap, area.width(), subHeight - kRowLineGap),
        Qt::AlignLeft | Qt::AlignVCenter,
        QFontMetrics(f.sub).elidedText(row_.sub, Qt::ElideRight, area.width()));
  }
}

ShortRow::Fonts ShortRow::fonts() const {
  // Before polishing, `font()` may lack what the style sheet sets, and a size hint can be asked
  // for before the row is first shown.
  ensurePolished(); // the theme's families
  Fonts f{font(), font(), font(), font()};
  f.icon.setPixelSize(14);
  f.text.setPixelSize(12);
  f.sub.setPixelSize(11);
  f.badge.setPixelSize(11);
  f.badge.setWeight(QFont::DemiBold);
  return f;
}

int ShortRow::iconWidth(const Fonts& f) const {
  if (row_.icon.isEmpty())
    return 0;
  if (!isEmojiOnly(row_.icon))
    return QFontMetrics(f.icon).horizontalAdvance(row_.icon);
  // Measured on the same pixmap that `paintEvent` draws, and rounded up so the text cannot start
  // on top of it: 29 pixels at a ratio of 1.5 take 20.
  const QPixmap icon = emojiPixmap(row_.icon, f.icon, devicePixelRatioF(), currentTokens().text1);
  return static_cast<int>(std::ceil(icon.width() / icon.devicePixelRatio()));
}

int ShortRow::textWidth(const Fonts& f) const {
  return std::max(QFontMetrics(f.text).horizontalAdvance(row_.text),
                  row_.sub.isEmpty() ? 0 : QFontMetrics(f.sub).horizontalAdvance(row_.sub));
}

int ShortRow::badgeWidth(const Fonts& f) const {
  return row_.badge.isEmpty()
             ? 0
             : QFontMetrics(f.badge).horizontalAdvance(row_.badge) + 2 * kRowBadgePad;
}

int ShortRow::rightWidth(const Fonts& f) const {
  return row_.rightText.isEmpty() ? 0 : QFontMetrics(f.text).horizontalAdvance(row_.rightText);
}

int ShortRow::contentHeight(const Fonts& f) const {
  int texts = QFontMetrics(f.text).height();
  if (!row_.sub.isEmpty())
    texts += kRowLineGap + QFontMetrics(f.sub).height();
  return std::max({texts, row_.badge.isEmpty() ? 0 : kRowBadgeHeight,
                   row_.icon.isEmpty() ? 0 : QFontMetrics(f.icon).height()});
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
  // The button is made and connected on the first call only; later calls change its text without
  // adding a second connection.
  if (!action_) {
    action_ = button(text, "btn btn-ghost btn-sm", this);
    connect(action_, &QPushButton::clicked, this, &ShortList::actionClicked);
    header_->addWidget(action_);
  }
  action_->setText(text);
  // The list's title is added so that several "See all" buttons on one page sound different.
  action_->setAccessibleName(text + ": " + accessibleName());
  return action_;
}

void ShortList::setEmptyText(const QString& text) {
  empty_->setText(text);
  describe();
}

void ShortList::setRows(std::vector<Row> rows) {
  // Later: a row's own activation may be what set new rows.
  for (ListRow* r : rows_) {
    r->hide();
    // Detaching takes the old row out of the layout at once, while the object itself lives until
    // the event loop runs again.
    r->setParent(nullptr);
    r->deleteLater();
  }
  rows_.clear();
  total_ = static_cast<int>(rows.size());
  // With 7 rows and a limit of 5, five widgets are made while `total_` stays 7, which `describe()`
  // reports as "7 items, 5 shown".
  const std::size_t shown = std::min(rows.size(), static_cast<std::size_t>(maxRows_));
  for (std::size_t i = 0; i < shown; ++i) {
    const Row& r = rows[i];
    ListRow* line = nullptr;
    if (r.pageId.isEmpty()) {
      line = new ShortRow(r, this);
    } else {
      installAccessibility();
      const int index = static_cast<int>(i);
      // The page id is copied into the callback because `rows` is gone once this function returns.
      line = new LinkRow(
          r, [this, index, page = r.pageId] { emit rowActivated(index, page); }, this);
    }
    if (r.alert)
      addStyleClass(line, "list-item-alert");
    QStringList spoken{r.text};
    if (!r.sub.isEmpty())
      spoken << r.sub;
    if (!r.badge.isEmpty())
      spoken << r.badge;
    if (!r.rightText.isEmpty())
      spoken << r.rightText;
    // The red tint cannot be heard, so the state is also put into words: "Rent, 40, overdue".
    if (r.alert)
      spoken << QStringLiteral("overdue");
    line->setAccessibleName(spoken.join(", "));
    // Marks the last row shown, which is not the last of the list when rows were left out.
    line->setLast(i + 1 == shown);
    list_->addWidget(line);
    rows_.push_back(line);
  }
  // Depends on the total, not on the rows shown: a limit of 0 with rows present shows neither rows
  // nor the empty text.
  empty_->setVisible(total_ == 0);
  describe();
}

void ShortList::opensPagesIn(AppStore& store) {
  // As with a tile, the store is held by reference and must outlive the list.
  connect(this, &ShortList::rowActivated, this,
          [&store](int, const QString& id) { setPage(store, id.toStdString()); });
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

// The layout is returned without a parent, so the caller has to add it to one. The tiles must not
// be null.
QHBoxLayout* tileRow(std::initializer_list<StatTile*> tiles, AppStore& store) {
  QHBoxLayout* line = row(12);
  for (StatTile* tile : tiles) {
    tile->opensPageIn(store);
    line->addWidget(tile, 1);
  }
  return line;
}

QPushButton* cardButton(const QString& name, const QString& styles, QWidget* parent) {
  // The name goes in as the tooltip because `button` takes the accessible name from there when the
  // text is empty. The tooltip itself is then cleared.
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
  // Plain text keeps characters such as "<" in a record's text from being read as markup.
  l->setTextFormat(Qt::PlainText);
  // Without this the label, not the button beneath it, would be the target of the mouse press.
  l->setAttribute(Qt::WA_TransparentForMouseEvents);
  return l;
}

} // namespace tavelo::ui
