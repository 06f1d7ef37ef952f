#include "card_list.h"

#include "shell/theme.h"
#include "shell/ui/widgets.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QStringList>
#include <QStyledItemDelegate>
#include <QToolTip>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

namespace tavelo::ui {

namespace {

constexpr int kPadX = 16;
constexpr int kCheckSide = 20;
constexpr int kTileSide = 38;
constexpr int kDotSide = 10;
constexpr int kSignSide = 30; // a button showing one sign ("✕") is square
constexpr int kButtonHeight = 28;
constexpr int kActionGap = 6;
constexpr int kMissMargin = 10; // a click this close to an action is a miss, not a row click
constexpr int kTileAlpha = 0x26;
// Bound on the descriptions the model caches; on reaching it the whole cache is dropped, so
// scrolling through a long list does not keep a description for each row passed.
constexpr std::size_t kDescribedKept = 512;

QFont pixelFont(const QFont& base, int pixels, QFont::Weight weight = QFont::Normal) {
  QFont f = base;
  f.setPixelSize(pixels);
  f.setWeight(weight);
  return f;
}

QFont titleFont(const QFont& base) {
  return pixelFont(base, 14, QFont::DemiBold);
}
QFont lineFont(const QFont& base) {
  return pixelFont(base, 12);
}
QFont badgeFont(const QFont& base) {
  return pixelFont(base, 11, QFont::DemiBold);
}
QFont valueFont(const QFont& base) {
  return pixelFont(base, 14, QFont::DemiBold);
}
// layoutOf measures a button's text with this font and paintButton draws with it, so a change here
// alters both the width and the look together.
QFont actionFont(const QFont& base, bool sign) {
  return sign ? pixelFont(base, 14) : pixelFont(base, 12, QFont::DemiBold);
}

// size() counts UTF-16 units, so a single character outside the basic plane, which takes two
// units, still counts as a sign. A two-letter text does too and gets the square button.
bool isSign(const CardAction& a) {
  return a.text.size() <= 2;
}

QColor toneColour(const ThemeTokens& k, Tone tone) {
  return Paint(tone).colour(k);
}

QColor withAlpha(QColor c, int alpha) {
  c.setAlpha(alpha);
  return c;
}

// The text as it is when it fits the width, else cut short with "…".
QString fitted(const QFontMetrics& metrics, const QString& text, int width) {
  return metrics.horizontalAdvance(text) <= width ? text
                                                  : metrics.elidedText(text, Qt::ElideRight, width);
}

// Seven pixels of padding on both sides plus two spare: a text 30 pixels wide gives a badge of 46.
// The delegate uses the same sum to reserve the room and to draw, so the two cannot drift apart.
int badgeWidth(const QFontMetrics& metrics, const QString& text) {
  return metrics.horizontalAdvance(text) + 2 * 7 + 2;
}

void paintCheck(QPainter* p, const QRect& rect, const CardAction& a, bool hovered,
                const ThemeTokens& k) {
  const QColor colour = a.colour.isValid() ? a.colour : k.text3;
  if (hovered && !a.checked) { // a hint of the colour under the pointer
    p->setPen(Qt::NoPen);
    p->setBrush(withAlpha(colour, kTileAlpha));
    p->drawRoundedRect(QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
  }
  paintCheckBox(p, rect, a.checked, colour, colour);
}

void paintButton(QPainter* p, const QRect& rect, const CardAction& a, bool hovered,
                 const QFont& base, const ThemeTokens& k) {
  // The half-pixel inset puts the centre of a one-pixel pen on the middle of a pixel, which keeps
  // the antialiased outline sharp and inside rect.
  const QRectF box = QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5);
  QColor text;
  switch (a.look) {
  case ActionLook::Danger:
    p->setPen(Qt::NoPen);
    p->setBrush(hovered ? withAlpha(k.red, kTileAlpha) : QColor(Qt::transparent));
    text = hovered ? k.red : k.text3;
    break;
  case ActionLook::Outline:
    p->setPen(QPen(hovered ? k.text3 : k.border2, 1));
    p->setBrush(Qt::NoBrush);
    text = hovered ? k.text1 : k.text2;
    break;
  case ActionLook::Primary: {
    QLinearGradient fill(box.topLeft(), box.bottomRight());
    fill.setColorAt(0, k.primary);
    fill.setColorAt(1, k.primaryDeep);
    p->setPen(QPen(hovered ? k.primary : k.primaryGlow, 1));
    p->setBrush(fill);
    text = k.bgPrimary;
    break;
  }
  // The delegate sends check boxes to paintCheck, so there is no button to draw; returning here
  // also skips the shared drawing below, for which no pen, brush or text colour has been set.
  case ActionLook::Check:
    return;
  }
  p->drawRoundedRect(box, 8, 8);
  p->setFont(actionFont(base, isSign(a)));
  p->setPen(text);
  p->drawText(rect, Qt::AlignCenter, a.text);
}

} // namespace

// --- Row --------------------------------------------------------------------------------------

CardBadge::CardBadge(QString text, Tone tone, QString spoken)
    : text(std::move(text)), tone(tone), spoken(std::move(spoken)) {}

CardBadge::CardBadge(QString text, QColor colour, QString spoken)
    : text(std::move(text)), colour(colour), spoken(std::move(spoken)) {}

CardAction CardAction::button(QString key, QString text, ActionLook look, QString name) {
  CardAction a;
  a.key = std::move(key);
  a.text = std::move(text);
  a.name = std::move(name);
  a.look = look;
  return a;
}

CardAction CardAction::check(QString key, bool checked, QColor colour, QString name) {
  CardAction a;
  a.key = std::move(key);
  a.name = std::move(name);
  a.look = ActionLook::Check;
  a.checked = checked;
  a.colour = colour;
  return a;
}

// The pointer leads into this row's own actions, so it is valid only while the row lives and its
// actions are unchanged. When a key occurs twice the first match wins.
const CardAction* CardRow::action(const QString& key) const {
  auto it = std::find_if(actions.begin(), actions.end(),
                         [&](const CardAction& a) { return a.key == key; });
  return it == actions.end() ? nullptr : &*it;
}

// Joins the non-empty parts with commas and appends the action names. Title "Milk", a badge "!"
// spoken as "urgent" and an action "✕" named "Delete" give "Milk, urgent. Actions: Delete".
QString CardRow::accessibleText() const {
  QStringList parts;
  auto part = [&](const QString& text) {
    if (!text.isEmpty())
      parts << text;
  };
  part(title);
  part(state);
  for (const CardBadge& b : badges)
    part(b.spoken.isEmpty() ? b.text : b.spoken);
  // The two pieces are painted as one continuous line, so they are joined without a separator and
  // count as one part.
  part(subLead + sub);
  part(value);
  QString text = parts.join(", ");
  QStringList names;
  for (const CardAction& a : actions)
    names << (a.name.isEmpty() ? a.text : a.name);
  if (!names.isEmpty())
    text += ". Actions: " + names.join(", ");
  return text;
}

// --- Identity ---------------------------------------------------------------------------------

ListIdentity& ListIdentity::addSource(const void* source) {
  // What gets recorded is the address, not the contents: data changed in place compares equal
  // unless something else in the identity, such as a number, changes with it.
  parts_.emplace_back(source);
  return *this;
}

// The text is copied into a string of its own, so the view need not outlive the call; the QString
// overload relies on this when it passes a temporary.
ListIdentity& ListIdentity::add(std::string_view text) {
  parts_.emplace_back(std::string(text));
  return *this;
}

ListIdentity& ListIdentity::add(const QString& text) {
  return add(std::string_view(text.toStdString()));
}

ListIdentity& ListIdentity::add(std::int64_t number) {
  parts_.emplace_back(number);
  return *this;
}

// --- Model ------------------------------------------------------------------------------------

bool CardListModel::update(const ListIdentity& identity, const std::function<CardSource()>& make) {
  // The flag makes the first call load the rows even when the identity passed equals a default
  // one. After that an equal identity returns before make() is called, so repeated updates with
  // unchanged data cost one comparison.
  if (hasIdentity_ && identity == identity_)
    return false;
  CardSource next = make(); // before the reset: a failure leaves the rows shown as they were
  // This emits modelAboutToBeReset, where CardList reads the current row's id; the old source must
  // still be in place at that point, so the swap comes after it.
  beginResetModel();
  source_ = std::move(next);
  identity_ = identity;
  hasIdentity_ = true;
  // The cache is keyed by row number, which means another record once the source has changed. It
  // has to be empty before endResetModel(), because the handlers of that signal already read the
  // new rows.
  described_.clear();
  endResetModel();
  return true;
}

// Describes a row on first use and answers from the cache afterwards. A row out of range, or a
// source without a describe function, gives an empty CardRow. The result is a copy, so callers may
// keep it while a later call empties the cache.
CardRow CardListModel::card(int row) const {
  if (row < 0 || row >= source_.count || !source_.describe)
    return {};
  if (auto it = described_.find(row); it != described_.end())
    return it->second;
  if (described_.size() >= kDescribedKept)
    described_.clear();
  return described_.emplace(row, source_.describe(row)).first->second;
}

std::string CardListModel::idAt(int row) const {
  if (row < 0 || row >= source_.count)
    return {};
  // A source with its own id function answers without building a description, which matters for
  // rowOf(), as it may ask row after row.
  return source_.id ? source_.id(row) : card(row).id;
}

// A linear search from the top, returning the first match or -1. Without an id function in the
// source, a miss describes each row, so the cost grows with the length of the list.
int CardListModel::rowOf(const std::string& id) const {
  for (int row = 0; row < source_.count; ++row)
    if (idAt(row) == id)
      return row;
  return -1;
}

int CardListModel::rowCount(const QModelIndex& parent) const {
  // A flat list: rows have no children, and Qt's model contract asks for zero under a valid
  // parent.
  return parent.isValid() ? 0 : source_.count;
}

QVariant CardListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= source_.count)
    return {};
  switch (role) {
  case IdRole:
    return QString::fromStdString(idAt(index.row()));
  case Qt::DisplayRole:
  case Qt::ToolTipRole:
    return card(index.row()).title;
  case Qt::AccessibleTextRole:
    return card(index.row()).accessibleText();
  // One colour to stand for the row, by precedence: the first check box with a valid colour, then
  // the dot, then the icon's colour. An empty variant means that none of them is set.
  case ColourRole: {
    const CardRow c = card(index.row());
    for (const CardAction& a : c.actions)
      if (a.look == ActionLook::Check && a.colour.isValid())
        return a.colour;
    if (c.dot.isValid())
      return c.dot;
    if (c.iconColour.isValid())
      return c.iconColour;
    return {};
  }
  default:
    return {};
  }
}

// --- Delegate ---------------------------------------------------------------------------------

// Paints a row from the theme's tokens and its description; the list knows where things are.
class CardDelegate : public QStyledItemDelegate {
public:
  explicit CardDelegate(CardList* list) : QStyledItemDelegate(list), list_(list) {}

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
    return {option.rect.width(), list_->rowHeight()};
  }

  void paint(QPainter* p, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    const int row = index.row();
    const CardRow card = list_->cards()->card(row);
    const ThemeTokens& k = currentTokens();
    const QRect r = option.rect;
    // The same call on the same rectangle serves hitAt(), so a button reacts exactly where it is
    // painted here.
    const CardList::Layout at = list_->layoutOf(card, r);
    const bool hovered = list_->hover_.row == row;
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    if (option.state & QStyle::State_Selected)
      p->fillRect(r, k.primaryDim);
    else if (hovered)
      p->fillRect(r, k.bgCard2);
    // The separator belongs between rows, so the last one goes without: with five rows, rows 0 to
    // 3 draw it.
    if (row + 1 < list_->cards()->rowCount()) {
      p->setPen(k.border);
      p->drawLine(r.left() + kPadX, r.bottom(), r.right() - kPadX, r.bottom());
    }
    if (list_->hasFocus() && list_->currentIndex() == index) {
      p->setPen(QPen(k.primary, 1));
      p->setBrush(Qt::NoBrush);
      p->drawRoundedRect(QRectF(r).adjusted(4.5, 3.5, -4.5, -3.5), 8, 8);
    }
    // Set after the background, separator and focus ring, which keep their full strength; what is
    // drawn from here on is dimmed, including the buttons. restore() at the end undoes it for the
    // next row.
    if (card.done || card.faded)
      p->setOpacity(0.6);

    // Actions, the check box among them.
    for (const auto& [key, rect] : at.actions) {
      // Dereferenced without a null check because layoutOf() took the keys from this very card. A
      // layout made from another description would break that.
      const CardAction* a = card.action(key);
      const bool over = hovered && list_->hover_.action == key;
      if (a->look == ActionLook::Check)
        paintCheck(p, rect, *a, over, k);
      else
        paintButton(p, rect, *a, over, option.font, k);
    }

    // Icon on a tint of its tone, or a dot.
    if (!card.icon.isEmpty()) {
      const QColor tone =
          card.iconColour.isValid() ? card.iconColour : toneColour(k, card.iconTone);
      p->setPen(Qt::NoPen);
      p->setBrush(withAlpha(tone, kTileAlpha));
      p->drawRoundedRect(at.icon, 10, 10);
      p->setFont(pixelFont(option.font, 18));
      p->setPen(k.text1);
      p->drawText(at.icon, Qt::AlignCenter, card.icon);
    } else if (card.dot.isValid()) {
      p->setPen(Qt::NoPen);
      p->setBrush(card.dot);
      p->drawEllipse(at.icon);
    }

    if (!card.value.isEmpty()) {
      p->setFont(valueFont(option.font));
      p->setPen(card.valueColour.isValid() ? readableOn(card.valueColour, k.bgCard, k.text1)
                                           : toneColour(k, card.valueTone));
      p->drawText(at.value, Qt::AlignVCenter | Qt::AlignRight, card.value);
    }

    paintText(p, option.font, card, at.text, k);
    p->restore();
  }

private:
  // Title with its badges over the sub-line; badges take their room first and the title is cut
  // short to what is left.
  static void paintText(QPainter* p, const QFont& base, const CardRow& card, const QRect& text,
                        const ThemeTokens& k) {
    const bool twoLines = !card.subLead.isEmpty() || !card.sub.isEmpty();
    // The line both text rows hang from. In a row 64 pixels high starting at 0 the text area
    // covers 10 to 53, its centre rounds down to 31 and middle is 32: the title box starts at 12
    // and the sub-line at 34.
    const int middle = text.center().y() + 1;
    const QRect inner = text.adjusted(4, 0, -4, 0);

    const QFont badges = badgeFont(base);
    const QFontMetrics badgeMetrics(badges);
    // Each badge counts with the 8 pixel gap before it, the same step the drawing loop below
    // takes.
    int badgesWidth = 0;
    for (const CardBadge& b : card.badges)
      badgesWidth += 8 + badgeWidth(badgeMetrics, b.text);

    QFont title = titleFont(base);
    title.setStrikeOut(card.done);
    const QFontMetrics titleMetrics(title);
    const QString shown = card.titleIcon.isEmpty() ? card.title : card.titleIcon + " " + card.title;
    // The title takes its natural width but no more than the badges leave. With 200 pixels inside,
    // badges of 60 and a title of 180, it is cut to 140; badges wider than the area leave it zero,
    // not a negative width.
    const int titleWidth =
        std::min(titleMetrics.horizontalAdvance(shown), std::max(0, inner.width() - badgesWidth));
    const QRect top(inner.left(), twoLines ? middle - 20 : middle - 10, titleWidth, 20);
    p->setFont(title);
    p->setPen(card.done ? k.text3 : k.text1);
    p->drawText(top, Qt::AlignLeft | Qt::AlignVCenter, fitted(titleMetrics, shown, titleWidth));
    p->setFont(badges);
    // QRect::right() is the last pixel inside the rectangle, so one more gives the edge from which
    // the first badge keeps its distance.
    int x = top.right() + 1;
    for (const CardBadge& b : card.badges) {
      const int w = badgeWidth(badgeMetrics, b.text);
      const QRect box(x + 8, top.top() + 1, w, 18);
      const QColor colour = b.colour.isValid() ? b.colour : toneColour(k, b.tone);
      p->setPen(Qt::NoPen);
      p->setBrush(withAlpha(colour, kTileAlpha));
      p->drawRoundedRect(QRectF(box), 9, 9);
      p->setPen(colour);
      p->drawText(box, Qt::AlignCenter, b.text);
      x += 8 + w;
    }
    if (!twoLines)
      return;

    const QFont line = lineFont(base);
    const QFontMetrics lineMetrics(line);
    p->setFont(line);
    int left = inner.left();
    if (!card.subLead.isEmpty()) {
      const int w = std::min(lineMetrics.horizontalAdvance(card.subLead), inner.width());
      p->setPen(card.subLeadColour.isValid() ? card.subLeadColour : k.text1);
      p->drawText(QRect(left, middle + 2, w, 18), Qt::AlignLeft | Qt::AlignVCenter,
                  fitted(lineMetrics, card.subLead, w));
      left += w;
    }
    // The sub text gets what the lead left over; the extra one again turns the inclusive right()
    // into an edge. A lead that filled the line leaves zero, so nothing negative reaches the
    // metrics.
    const int rest = std::max(0, inner.right() + 1 - left);
    p->setPen(k.text3);
    p->drawText(QRect(left, middle + 2, rest, 18), Qt::AlignLeft | Qt::AlignVCenter,
                fitted(lineMetrics, card.sub, rest));
  }

  CardList* list_;
};

// --- List -------------------------------------------------------------------------------------

CardList::CardList(int rowHeight, QWidget* parent)
    : QListView(parent), model_(new CardListModel(this)), rowHeight_(rowHeight) {
  setModel(model_);
  setItemDelegate(new CardDelegate(this));
  // Lets the view take one size hint for the whole list, so the delegate must report the same
  // height for each row, as it does with rowHeight().
  setUniformItemSizes(true); // 100,000 rows lay out at once
  // Without tracking, move events arrive only while a button is held down, and hovering would go
  // unnoticed.
  setMouseTracking(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);

  // A reset keeps the current row on its record, or on the row that took its place.
  connect(model_, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
    // Runs while the old rows are still readable. Current and selected are separate states in Qt,
    // so the selection is noted by itself; the hover is dropped because its row number is about to
    // lose its meaning.
    keptRow_ = currentIndex().row();
    keptId_ = model_->idAt(keptRow_);
    keptSelected_ = selectionModel()->isSelected(currentIndex());
    setHover({});
  });
  connect(model_, &QAbstractItemModel::modelReset, this, [this] {
    int row = -1;
    // The old position is tried first, which spares the search when the record has not moved. If
    // it is now out of range, idAt() gives an empty id, which cannot equal the non-empty one kept.
    if (!keptId_.empty())
      row = model_->idAt(keptRow_) == keptId_ ? keptRow_ : model_->rowOf(keptId_);
    // The record is gone, so the row that moved into its place is taken, or the new last one: with
    // row 7 of 8 deleted, min(7, 6) picks 6. An empty list gives -1 and no current row is set.
    if (row < 0 && keptRow_ >= 0)
      row = std::min(keptRow_, model_->rowCount() - 1);
    if (row >= 0)
      selectionModel()->setCurrentIndex(model_->index(row, 0),
                                        keptSelected_ ? QItemSelectionModel::ClearAndSelect
                                                      : QItemSelectionModel::NoUpdate);
    keptId_.clear();
    keptRow_ = -1;
    fitHeight();
  });
}

// A positive number caps the height at that many rows and scrolls beyond them; zero makes the list
// as tall as its rows, without a scroll bar. With a negative value fitHeight() leaves the height
// alone.
void CardList::setVisibleRows(int most) {
  visibleRows_ = most;
  setVerticalScrollBarPolicy(most == 0 ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  fitHeight();
}

void CardList::fitHeight() {
  if (visibleRows_ < 0)
    return;
  const int rows = model_->rowCount();
  // With rows 60 pixels high, 12 of them and a limit of 5 the height is 300; with the limit at 0
  // it is 720.
  setFixedHeight((visibleRows_ == 0 ? rows : std::min(rows, visibleRows_)) * rowHeight_);
}

// Fills the row from both ends and leaves the middle to the text. In a row 400 wide from 0, left
// starts at 16 and right at 384. A check box moves left to 48; one sign button takes 354 to 384
// and right ends at 342; a value 50 wide starts at 292 and moves right to 276. The text then gets
// 228 pixels.
CardList::Layout CardList::layoutOf(const CardRow& card, const QRect& r) const {
  Layout out;
  const int middle = r.top() + r.height() / 2;
  int left = r.left() + kPadX;
  int right = r.right() + 1 - kPadX;
  for (const CardAction& a : card.actions)
    if (a.look == ActionLook::Check && out.check.isNull()) {
      // Only the first check box gets a place: once out.check is set, later ones match neither
      // this loop nor the one for buttons, so they are neither painted nor clickable.
      out.check = QRect(left, middle - kCheckSide / 2, kCheckSide, kCheckSide);
      out.actions.emplace_back(a.key, out.check);
      left += kCheckSide + 12;
    }
  if (!card.icon.isEmpty()) {
    out.icon = QRect(left, middle - kTileSide / 2, kTileSide, kTileSide);
    left += kTileSide + 14;
  } else if (card.dot.isValid()) {
    out.icon = QRect(left, middle - kDotSide / 2, kDotSide, kDotSide);
    left += kDotSide + 12;
  }

  bool trailing = false;
  // Goes backwards because buttons are placed from the right edge inwards; on screen they then
  // read in the order in which the card lists them.
  for (auto a = card.actions.rbegin(); a != card.actions.rend(); ++a) {
    if (a->look == ActionLook::Check)
      continue;
    const bool sign = isSign(*a);
    const int w = sign
                      ? kSignSide
                      : QFontMetrics(actionFont(font(), false)).horizontalAdvance(a->text) + 2 * 12;
    const int h = sign ? kSignSide : kButtonHeight;
    const QRect rect(right - w, middle - h / 2, w, h);
    out.actions.emplace_back(a->key, rect);
    right -= w + kActionGap;
    trailing = true;
  }
  // Takes back the gap added after the leftmost button and puts 12 pixels between the buttons and
  // the value or text instead.
  if (trailing)
    right += kActionGap - 12;
  if (!card.value.isEmpty()) {
    const int w = QFontMetrics(valueFont(font())).horizontalAdvance(card.value);
    out.value = QRect(right - w, r.top(), w, r.height());
    right -= w + 16;
  }
  out.text = QRect(left, r.top() + 10, std::max(0, right - left), r.height() - 20);
  return out;
}

QRect CardList::actionRect(int row, const QString& key) const {
  const QRect r = visualRect(model_->index(row, 0));
  if (!r.isValid())
    return {};
  for (const auto& [k, rect] : layoutOf(model_->card(row), r).actions)
    if (k == key)
      return rect;
  return {};
}

QRect CardList::textRect(int row) const {
  const QRect r = visualRect(model_->index(row, 0));
  return r.isValid() ? layoutOf(model_->card(row), r).text : QRect();
}

// Finds the row and, within it, the action under a viewport position. An exact hit is looked for
// among all actions before any margin is considered, since buttons stand 6 pixels apart and the 10
// pixel margin of one reaches into its neighbour.
CardList::Hit CardList::hitAt(const QPoint& at) const {
  const QModelIndex index = indexAt(at);
  if (!index.isValid())
    return {};
  Hit hit{index.row(), {}, false};
  const Layout layout = layoutOf(model_->card(index.row()), visualRect(index));
  for (const auto& [key, rect] : layout.actions)
    if (rect.contains(at))
      return {index.row(), key, false};
  for (const auto& [key, rect] : layout.actions)
    if (rect.adjusted(-kMissMargin, -kMissMargin, kMissMargin, kMissMargin).contains(at))
      hit.miss = true;
  return hit;
}

void CardList::setHover(const Hit& hit) {
  if (hit == hover_)
    return;
  // Both rows need repainting: the old one to lose its highlight, the new one to gain it. Within
  // one row this still matters, as the pointer may have moved to another button.
  for (int row : {hover_.row, hit.row})
    if (row >= 0)
      viewport()->update(visualRect(model_->index(row, 0)));
  hover_ = hit;
  // The hand cursor promises that a click does something, so over the plain part of a row it
  // appears only while something is connected to rowActivated.
  const bool rowsOpen = isSignalConnected(QMetaMethod::fromSignal(&CardList::rowActivated));
  if (!hit.action.isEmpty() || (hit.row >= 0 && !hit.miss && rowsOpen))
    viewport()->setCursor(Qt::PointingHandCursor);
  else
    viewport()->unsetCursor();
}

void CardList::mouseMoveEvent(QMouseEvent* event) {
  setHover(hitAt(event->position().toPoint()));
  QListView::mouseMoveEvent(event);
}

void CardList::mousePressEvent(QMouseEvent* event) {
  // Another mouse button stores an empty hit, which overwrites a left press still pending.
  pressed_ = event->button() == Qt::LeftButton ? hitAt(event->position().toPoint()) : Hit{};
  QListView::mousePressEvent(event);
}

void CardList::mouseReleaseEvent(QMouseEvent* event) {
  // Like a button: pressed and released on the same part.
  const Hit hit = hitAt(event->position().toPoint());
  const bool same = event->button() == Qt::LeftButton && hit == pressed_;
  // Cleared before the base class and the signals run, so a slot that causes further events meets
  // no stale press.
  pressed_ = {};
  QListView::mouseReleaseEvent(event);
  if (!same || hit.row < 0 || hit.miss)
    return;
  // A copy of the id goes into the signal rather than a row number, so a slot that replaces the
  // rows still holds the right record.
  const std::string id = model_->idAt(hit.row);
  if (hit.action.isEmpty())
    emit rowActivated(id);
  else
    emit actionTriggered(id, hit.action);
}

// Leave and tooltip events go to the viewport, so they are caught here. The tip is the name of the
// action under the pointer, or its text when unnamed, and otherwise the row's title, which helps
// when that was cut short.
bool CardList::viewportEvent(QEvent* event) {
  if (event->type() == QEvent::Leave) {
    setHover({});
  } else if (event->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(event);
    const Hit hit = hitAt(help->pos());
    const CardRow card = model_->card(hit.row);
    const CardAction* a = card.action(hit.action);
    const QString tip = a ? (a->name.isEmpty() ? a->text : a->name) : card.title;
    if (tip.isEmpty())
      QToolTip::hideText();
    else
      QToolTip::showText(help->globalPos(), tip, viewport());
    return true;
  }
  return QListView::viewportEvent(event);
}

// Keys act on the current row, not on the hovered one. A key the card has no action for falls
// through to QListView, which also keeps the arrow keys working.
void CardList::keyPressEvent(QKeyEvent* event) {
  const int row = currentIndex().row();
  if (row >= 0) {
    const CardRow card = model_->card(row);
    const std::string id = model_->idAt(row);
    switch (event->key()) {
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
      // The literal is a contract with whoever builds the cards: an action needs exactly this key
      // to be reachable with Delete or Backspace.
      if (card.action("delete")) {
        emit actionTriggered(id, "delete");
        return;
      }
      break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      emit rowActivated(id);
      return;
    case Qt::Key_Space:
      // The first action marked for the space bar wins; its key is emitted just as a click on it
      // would do.
      for (const CardAction& a : card.actions)
        if (a.space) {
          emit actionTriggered(id, a.key);
          return;
        }
      break;
    default:
      break;
    }
  }
  QListView::keyPressEvent(event);
}

void CardList::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  QListView::currentChanged(current, previous);
  // Without focus the change did not come from the user moving through this list, for instance
  // when a reset restores the row, and the page should not jump.
  if (!current.isValid() || !hasFocus())
    return;
  // A list as tall as its rows does not scroll: the page's scroll area brings the row into view.
  for (QWidget* w = parentWidget(); w; w = w->parentWidget())
    if (auto* area = qobject_cast<QScrollArea*>(w); area && area->widget()) {
      // The row's centre is translated into the scrolled widget's coordinates, as ensureVisible()
      // expects. The margin of one row height shows the row whole with half a row to spare: centre
      // 500 and height 60 ask for 440 to 560.
      const QRect r = visualRect(current);
      const QPoint centre = viewport()->mapTo(area->widget(), r.center());
      area->ensureVisible(centre.x(), centre.y(), 0, r.height());
      return;
    }
}

// --- ListCard -----------------------------------------------------------------------------------

ListCard::ListCard(int rowHeight, const QString& name, const QString& hint, QWidget* empty,
                   QWidget* parent)
    : ListCard(rowHeight, name, hint, MakeWidget(), parent) {
  empty_ = empty;
  empty_->setParent(this);
  layout()->addWidget(empty_);
  empty_->hide();
}

ListCard::ListCard(int rowHeight, const QString& name, const QString& hint, MakeWidget makeEmpty,
                   QWidget* parent)
    : QWidget(parent), makeEmpty_(std::move(makeEmpty)) {
  auto* box = new QVBoxLayout(this);
  box->setContentsMargins(0, 0, 0, 0);
  box->setSpacing(0);
  card_ = frame("card", this);
  auto* cardBox = new QVBoxLayout(card_);
  cardBox->setContentsMargins(0, 0, 0, 0);
  list_ = new CardList(rowHeight, card_);
  list_->setVisibleRows(0);
  list_->setAccessibleName(name);
  list_->setAccessibleDescription(hint);
  cardBox->addWidget(list_);
  box->addWidget(card_);
}

bool ListCard::update(const ListIdentity& identity, const std::function<CardSource()>& make) {
  const bool changed = list_->cards()->update(identity, make);
  const bool any = list_->cards()->rowCount() > 0;
  if (!any && !empty_ && makeEmpty_) {
    empty_ = makeEmpty_();
    empty_->setParent(this);
    layout()->addWidget(empty_);
  }
  card_->setVisible(any);
  if (empty_)
    empty_->setVisible(!any);
  return changed;
}

} // namespace tavelo::ui
