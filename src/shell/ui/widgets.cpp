/*
 * Builds the kit of styled widgets that pages are put together from: labels, buttons, badges, page
 * frames, cards, pickers, form rows and small animations. Looks come mostly from style classes set
 * on each widget, while the painted controls ask the current theme for colours as they draw. The
 * pickers share one pattern: a click first updates the current choice through `setCurrent` and
 * then emits a signal, while a call to `setCurrent` from code emits nothing. A page keeps its
 * header and body for life and swaps only its content, through `replaceKeepingFocus`, which
 * carries keyboard focus over by position.
 */
#include "widgets.h"

#include "emoji_icon.h"
#include "line_list.h"
#include "paint.h"
#include "shell/theme.h"

#include <QApplication>
#include <QEnterEvent>
#include <QGraphicsDropShadowEffect>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QSequentialAnimationGroup>
#include <QVBoxLayout>
#include <utility>

namespace tavelo::ui {

QString qs(std::string_view text) {
  // The length is passed because a `string_view` need not end in a null character.
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Has no parent yet: the layout belongs to the caller until it is added to another layout or set
// on a widget. The same holds for `row`.
QVBoxLayout* column(int spacing) {
  auto* c = new QVBoxLayout();
  c->setContentsMargins(0, 0, 0, 0);
  c->setSpacing(spacing);
  return c;
}

QHBoxLayout* row(int spacing) {
  auto* r = new QHBoxLayout();
  r->setContentsMargins(0, 0, 0, 0);
  r->setSpacing(spacing);
  return r;
}

QLabel* label(const QString& text, const QString& styles, QWidget* parent) {
  // The kind of label is settled by its first text. One made with ordinary text stays a plain
  // `QLabel` even if it is later given an emoji.
  QLabel* l = isEmojiOnly(text) ? new EmojiLabel(text, parent) : new QLabel(text, parent);
  if (!styles.isEmpty())
    setStyleClass(l, styles);
  return l;
}

QPushButton* button(const QString& text, const QString& styles, QWidget* parent,
                    const QString& tooltip) {
  auto* b = new QPushButton(text, parent);
  setStyleClass(b, styles);
  b->setCursor(Qt::PointingHandCursor);
  b->setFocusPolicy(Qt::StrongFocus);
  if (!tooltip.isEmpty())
    b->setToolTip(tooltip);
  // A tooltip takes precedence as the spoken name, so a button whose text is only a sign such as
  // "×" can still be announced in words.
  b->setAccessibleName(tooltip.isEmpty() ? text : tooltip);
  return b;
}

// Gives a button the caller has made itself the same cursor, focus and naming as `button` does.
void makePressable(QAbstractButton* b, const QString& name) {
  b->setCursor(Qt::PointingHandCursor);
  b->setFocusPolicy(Qt::StrongFocus);
  b->setAccessibleName(name);
  b->setToolTip(name);
}

QFrame* frame(const QString& styles, QWidget* parent) {
  auto* f = new QFrame(parent);
  setStyleClass(f, styles);
  return f;
}

// Qt draws a rounded box only while its radius is at most half its height: pills are kept at
// least twice as tall as the theme's radius for them (badge 9 px, chip 14 px), or they come out
// square.
constexpr int kBadgeHeight = 18;
constexpr int kChipHeight = 28;

QLabel* badge(const QString& text, const QString& colour, QWidget* parent) {
  // The colour is the ending of a style class, not a colour value: "cyan" gives "badge
  // badge-cyan". For a colour value there is `colourBadge`.
  auto* b = label(text, "badge badge-" + colour, parent);
  b->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
  b->setMinimumHeight(kBadgeHeight);
  return b;
}

namespace {
// Shown in capitals while its text stays as written: style sheets cannot transform text, and the
// font they set replaces the widget's own, so the capitals are put back after every font change.
class CapitalsLabel : public QLabel {
public:
  using QLabel::QLabel;

protected:
  void changeEvent(QEvent* event) override {
    QLabel::changeEvent(event);
    // `setFont` raises another `FontChange`, which comes straight back here; the check on the
    // capitals ends that loop after one round.
    if (event->type() == QEvent::FontChange && font().capitalization() != QFont::AllUppercase) {
      QFont f = font();
      f.setCapitalization(QFont::AllUppercase);
      setFont(f);
    }
  }
};
} // namespace

QLabel* sectionTitle(const QString& text, QWidget* parent) {
  auto* l = new CapitalsLabel(text, parent);
  setStyleClass(l, "section-title");
  return l;
}

QPushButton* chip(const QString& text, const QString& styles, QWidget* parent) {
  QPushButton* b = button(text, styles, parent);
  b->setMinimumHeight(kChipHeight);
  return b;
}

PageHeader::PageHeader(const QString& title, const QString& sub, QWidget* parent) : QFrame(parent) {
  setStyleClass(this, "page-header");
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0); // the page-header style gives the padding
  auto* text = new QVBoxLayout();
  text->setSpacing(2);
  title_ = label(title, "page-title", this);
  title_->setAccessibleName(title);
  sub_ = label(sub, "page-sub", this);
  // Hidden when empty, so a header without a sub-line has no blank line under its title.
  sub_->setVisible(!sub.isEmpty());
  text->addWidget(title_);
  text->addWidget(sub_);
  row->addLayout(text, 1);
  actions_ = new QHBoxLayout();
  actions_->setSpacing(8);
  row->addLayout(actions_);
}

void PageHeader::setTitle(const QString& title) {
  title_->setText(title);
}

void PageHeader::setSub(const QString& sub) {
  sub_->setText(sub);
  sub_->setVisible(!sub.isEmpty());
}

PageBody::PageBody(QWidget* parent) : QFrame(parent) {
  setStyleClass(this, "page-body");
  column_ = new QVBoxLayout(this);
  column_->setContentsMargins(0, 0, 0, 0); // the page-body style gives the padding
  column_->setSpacing(14);
}

namespace {
// The focusable controls inside `root`, in tab order.
std::vector<QWidget*> focusableIn(QWidget* root) {
  std::vector<QWidget*> out;
  for (QWidget* w = root->nextInFocusChain(); w && w != root; w = w->nextInFocusChain()) {
    // The focus chain is a ring through the whole window. The walk ends at the first widget
    // outside `root`, so it relies on the controls inside following `root` without a break.
    if (!root->isAncestorOf(w))
      break;
    // `isVisibleTo` asks whether the control would show if `root` did, so the answer does not
    // depend on the window being on screen. Controls that take focus by click only are left out.
    if (w->focusPolicy() & Qt::TabFocus && w->isVisibleTo(root) && w->isEnabled())
      out.push_back(w);
  }
  return out;
}
} // namespace

namespace {
// The parent waiting for the next page that is made without one; it is kept per thread and is null
// outside a `PageHostScope`.
thread_local QWidget* pageHost = nullptr;
} // namespace

// The earlier host is kept and put back by the destructor, so scopes can be nested but must end in
// reverse order.
PageHostScope::PageHostScope(QWidget* host) : previous_(std::exchange(pageHost, host)) {}

PageHostScope::~PageHostScope() {
  pageHost = previous_;
}

QWidget* takePageHost() {
  // Taking the host also clears it, so one scope serves one page: a second parentless page made
  // inside it gets no parent.
  return std::exchange(pageHost, nullptr);
}

Page::Page(const QString& title, const QString& sub, QWidget* parent)
    : QFrame(parent ? parent : takePageHost()) {
  setAccessibleName(title);
  auto* page = new QVBoxLayout(this);
  page->setContentsMargins(0, 0, 0, 0);
  page->setSpacing(0);
  header_ = new PageHeader(title, sub, this);
  page->addWidget(header_);
  auto* body = new PageBody(this);
  body_ = body->column();
  page->addWidget(body, 1);
}

QPushButton* Page::addHeaderButton(const QString& text, const QString& styles) {
  QPushButton* b = button(text, styles, header_);
  header_->actions()->addWidget(b);
  return b;
}

QWidget* Page::contentParent() const {
  // The `PageBody` itself, as `body_` is the layout set on it.
  return body_->parentWidget();
}

void Page::setContent(QWidget* content, QWidget* focusFallback) {
  // The box and the stretch below it are made once. Later contents go into the same box, so they
  // stay above the stretch and no second one piles up.
  if (!contentBox_) {
    contentBox_ = column(0);
    body_->addLayout(contentBox_);
    body_->addStretch(1);
  }
  replaceKeepingFocus(contentBox_, content_, content, focusFallback);
}

// `current` refers to the caller's own pointer and is updated here; it may be null the first time,
// but `next` may not.
void replaceKeepingFocus(QVBoxLayout* box, QWidget*& current, QWidget* next, QWidget* fallback) {
  int focusIndex = -1;
  if (current) {
    // The position is noted before the old content is hidden, because hiding the focused control
    // makes Qt move the focus away. With no focus inside, the index stays -1 and the focus is left
    // alone.
    const std::vector<QWidget*> before = focusableIn(current);
    auto it = std::find(before.begin(), before.end(), QApplication::focusWidget());
    if (it != before.end())
      focusIndex = static_cast<int>(it - before.begin());
    current->hide();
    current->deleteLater(); // one of its buttons may be what led here
  }
  current = next;
  box->addWidget(next);
  next->show(); // now, not at the next turn of the event loop: focus may move into it
  if (focusIndex < 0)
    return;
  const std::vector<QWidget*> after = focusableIn(next);
  // The same position is used, or the last one if there are now fewer controls: index 3 with only
  // 2 controls left goes to index 1. The fallback is needed only when nothing in the new content
  // can take focus.
  if (!after.empty())
    after[std::min<std::size_t>(static_cast<std::size_t>(focusIndex), after.size() - 1)]->setFocus(
        Qt::OtherFocusReason);
  else if (fallback)
    fallback->setFocus(Qt::OtherFocusReason);
}

StatCard::StatCard(const QString& icon, const QString& labelText, const QString& value,
                   const QString& sub, QWidget* parent)
    : QFrame(parent) {
  setStyleClass(this, "stat-card");
  column_ = new QVBoxLayout(this);
  column_->setContentsMargins(18, 18, 18, 18);
  column_->setSpacing(6);
  top_ = new QHBoxLayout();
  // Only the shown text is in capitals; the accessible name keeps the label as written.
  name_ = label(labelText.toUpper(), "stat-label", this);
  top_->addWidget(name_, 1);
  column_->addLayout(top_);
  value_ = label(value, "stat-value", this);
  column_->addWidget(value_);
  // The icon and the line under the value are made when first set: most cards have only one of
  // them, and every label costs a styling.
  if (!icon.isEmpty())
    setIcon(icon);
  if (!sub.isEmpty())
    setSub(sub);
  setAccessibleName(labelText);
}

void StatCard::setValue(const QString& value) {
  value_->setText(value);
}

void StatCard::setIcon(const QString& icon) {
  // Once made, the icon label is kept and merely hidden for an empty icon. `setSub` treats its
  // line the same way.
  if (!icon_) {
    if (icon.isEmpty())
      return;
    icon_ = label(icon, "stat-icon", this);
    icon_->setAlignment(Qt::AlignCenter);
    top_->addWidget(icon_);
  }
  icon_->setText(icon);
  icon_->setVisible(!icon.isEmpty());
}

void StatCard::setLabel(const QString& icon, const QString& labelText) {
  name_->setText(labelText.toUpper());
  setIcon(icon);
  setAccessibleName(labelText);
}

void StatCard::setSub(const QString& sub) {
  if (!sub_) {
    if (sub.isEmpty())
      return;
    sub_ = label(sub, "stat-sub", this);
    column_->addWidget(sub_);
  }
  sub_->setText(sub);
  sub_->setVisible(!sub.isEmpty());
}

Segmented::Segmented(std::vector<Item> items, Look look, QWidget* parent) : QFrame(parent) {
  const bool tabs = look == Look::Tabs;
  if (tabs)
    setStyleClass(this, "tabs");
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(tabs ? 4 : 0, tabs ? 4 : 0, tabs ? 4 : 0, tabs ? 4 : 0);
  row->setSpacing(tabs ? 2 : 8);
  for (const Item& item : items) {
    QPushButton* b = tabs ? button(item.text, "tab", this) : chip(item.text, "chip", this);
    // The choice is shown by the active style, not by the button's checked state, so the button
    // must not toggle on its own.
    b->setCheckable(false);
    connect(b, &QPushButton::clicked, this, [this, key = item.key] {
      // The choice is updated before the signal goes out, so a slot that asks for the current key
      // gets the new one. Clicking the item already chosen emits again.
      setCurrent(key);
      emit selected(key);
    });
    row->addWidget(b);
    buttons_.emplace_back(item.key, b);
  }
  if (!tabs)
    row->addStretch(1);
  setSizePolicy(tabs ? QSizePolicy::Maximum : QSizePolicy::Preferred, QSizePolicy::Fixed);
  if (!items.empty())
    setCurrent(items.front().key);
}

void Segmented::setCurrent(const QString& key) {
  // A key that no item has is still stored, and then no button looks active.
  current_ = key;
  for (const auto& [k, b] : buttons_)
    setActiveStyle(b, k == key);
}

void Segmented::setItemText(const QString& key, const QString& text) {
  if (QPushButton* b = buttonFor(key)) {
    b->setText(text);
    b->setAccessibleName(text);
  }
}

// Returns null for an unknown key, which `setItemText` relies on to do nothing. If a key occurs
// twice, the first button is found.
QPushButton* Segmented::buttonFor(const QString& key) const {
  for (const auto& [k, b] : buttons_)
    if (k == key)
      return b;
  return nullptr;
}

EmptyState::EmptyState(const QString& icon, const QString& title, const QString& sub,
                       QWidget* parent)
    : QFrame(parent) {
  setStyleClass(this, "empty");
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0); // the empty style gives the padding
  column->setSpacing(6);
  for (QLabel* l : {label(icon, "empty-icon", this), label(title, "empty-title", this),
                    label(sub, "empty-sub", this)}) {
    l->setAlignment(Qt::AlignCenter);
    l->setWordWrap(true);
    // Parts left empty take no space, so an icon or a sub-line can simply be passed as an empty
    // string.
    l->setVisible(!l->text().isEmpty());
    column->addWidget(l);
  }
}

QPushButton* EmptyState::addButton(const QString& text) {
  QPushButton* b = button(text, "btn btn-primary btn-sm", this);
  // The cast holds because the constructor sets a `QVBoxLayout`; a different layout there would
  // break it.
  auto* column = static_cast<QVBoxLayout*>(layout());
  column->addSpacing(10);
  column->addWidget(b, 0, Qt::AlignHCenter);
  return b;
}

// An empty `action` leaves the button out even if a callback is given. The callback is stored in a
// connection tied to the card, so it is dropped when the card is destroyed.
QFrame* emptyCard(const QString& icon, const QString& title, const QString& sub,
                  const QString& action, std::function<void()> onAction, QWidget* parent) {
  QFrame* card = frame("card", parent);
  auto* box = new QVBoxLayout(card);
  box->setContentsMargins(0, 0, 0, 0);
  auto* empty = new EmptyState(icon, title, sub, card);
  if (!action.isEmpty())
    QObject::connect(empty->addButton(action), &QPushButton::clicked, card,
                     [onAction = std::move(onAction)] {
                       if (onAction)
                         onAction();
                     });
  box->addWidget(empty);
  return card;
}

ProgressBar::ProgressBar(QWidget* parent) : QWidget(parent) {
  setFixedHeight(6);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  animation_.setDuration(400);
  animation_.setEasingCurve(QEasingCurve::OutCubic);
  // `shown_` is what is painted and follows the animation, while `target_` is the value last set.
  connect(&animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
    shown_ = v.toDouble();
    update();
  });
}

void ProgressBar::setValue(double value) {
  // Values out of range are drawn as the nearest end: 1.3 becomes 1.0 and is described as "100%".
  // The description gives the target at once, without waiting for the bar.
  target_ = std::clamp(value, 0.0, 1.0);
  setAccessibleDescription(QString::number(qRound(target_ * 100)) + "%");
  // Stopped first because starting a running animation does nothing. The new run begins at
  // `shown_`, so a change in mid-run carries on from where the bar stands instead of jumping.
  animation_.stop();
  animation_.setStartValue(shown_);
  animation_.setEndValue(target_);
  animation_.start();
}

void ProgressBar::setFill(const Paint& fill) {
  fill_ = fill;
  update();
}

void ProgressBar::paintEvent(QPaintEvent*) {
  QPainter p(this);
  drawProgressBar(p, rect(), shown_, fill_);
}

Swatch::Swatch(const Paint& paint, int size, qreal radius, QWidget* parent)
    : QWidget(parent), paint_(paint), radius_(radius < 0 ? size / 2.0 : radius) {
  setFixedSize(size, size);
  // Clicks pass through to the widget behind, so a swatch can sit on a button or a row.
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void Swatch::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(paint_.colour(currentTokens()));
  p.drawRoundedRect(QRectF(rect()), radius_, radius_);
}

CheckBox::CheckBox(const QString& accessibleName, QWidget* parent) : QAbstractButton(parent) {
  setCheckable(true);
  setFixedSize(20, 20);
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::StrongFocus);
  setAccessibleName(accessibleName);
  setToolTip(accessibleName);
}

void CheckBox::setColour(const Paint& colour) {
  colour_ = colour;
  update();
}

void CheckBox::paintEvent(QPaintEvent*) {
  const ThemeTokens& t = currentTokens();
  QPainter p(this);
  const QColor fill = colour_.colour(t);
  // Unchecked, the outline is the theme's border colour unless `isData()` holds, when it takes the
  // paint's own colour. Focus replaces either.
  const QColor quiet = colour_.isData() ? fill : t.border2;
  paintCheckBox(&p, rect(), isChecked(), fill, hasFocus() ? t.primary : quiet);
}

// A free function with its own rectangle, so a widget that paints many boxes can draw them without
// a `CheckBox` for each. The painter is left as it was found.
void paintCheckBox(QPainter* p, const QRect& rect, bool checked, const QColor& fill,
                   const QColor& outline) {
  p->save();
  p->setRenderHint(QPainter::Antialiasing);
  const QRectF box = QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5);
  p->setPen(QPen(checked ? fill : outline, 1));
  p->setBrush(checked ? fill : QColor(Qt::transparent));
  p->drawRoundedRect(box, 6, 6);
  if (checked) {
    p->setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p->setBrush(Qt::NoBrush);
    // The tick's points are measured from the top left for a box of 20 by 20. They do not scale,
    // so another size needs other points.
    const QPointF o = rect.topLeft();
    QPainterPath tick;
    tick.moveTo(o + QPointF(5.5, 10.5));
    tick.lineTo(o + QPointF(8.5, 13.5));
    tick.lineTo(o + QPointF(14.5, 7));
    p->drawPath(tick);
  }
  p->restore();
}

ListRow::ListRow(QWidget* parent) : QFrame(parent) {
  setStyleClass(this, "list-item");
  row_ = new QHBoxLayout(this);
  row_->setContentsMargins(16, 12, 16, 12);
  row_->setSpacing(12);
}

void ListRow::setLast(bool last) {
  setProperty("last", last);
  // Style sheet rules that depend on a property are not looked up again when it changes; without
  // the repolish the row would keep its old look. The hover handlers need it for the same reason.
  repolish(this);
}

void ListRow::enterEvent(QEnterEvent* e) {
  setProperty("hover", true);
  repolish(this);
  QFrame::enterEvent(e);
}

void ListRow::leaveEvent(QEvent* e) {
  setProperty("hover", false);
  repolish(this);
  QFrame::leaveEvent(e);
}

namespace {
QWidget* labelled(const QString& text, QWidget* field, QWidget* parent) {
  auto* box = new QWidget(parent);
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(6);
  QLabel* l = label(text, "label", box);
  // The buddy lets a shortcut in the label's text move focus to the field.
  l->setBuddy(field);
  field->setAccessibleName(text);
  // A compound field (a date with its calendar button) is typed into through its proxy.
  if (QWidget* proxy = field->focusProxy())
    proxy->setAccessibleName(text);
  column->addWidget(l);
  column->addWidget(field);
  return box;
}
} // namespace

FormRow::FormRow(const QString& labelText, QWidget* field, QWidget* parent) : QWidget(parent) {
  auto* column = new QVBoxLayout(this);
  // The bottom margin is the gap between form rows stacked in a column that has no spacing of its
  // own.
  column->setContentsMargins(0, 0, 0, 14);
  column->addWidget(labelled(labelText, field, this));
}

FormRow::FormRow(const QString& label1, QWidget* field1, const QString& label2, QWidget* field2,
                 QWidget* parent)
    : QWidget(parent) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 14);
  row->setSpacing(12);
  // Equal stretch shares the spare width evenly between the two fields.
  row->addWidget(labelled(label1, field1, this), 1);
  row->addWidget(labelled(label2, field2, this), 1);
}

namespace {
// A round swatch of one colour, ringed while chosen.
class ColorDot : public QAbstractButton {
public:
  ColorDot(const QString& colour, QWidget* parent) : QAbstractButton(parent), colour_(colour) {
    setFixedSize(24, 24);
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setToolTip(colour);
    setAccessibleName(colour);
  }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // In the 24 pixel square the ring's path is 20 across and the dot 16. The ring is 2 wide and
    // so covers 1 to 3 from the edge, and the dot starts at 4, which leaves a gap of 1 between
    // them.
    const QRectF r = QRectF(rect()).adjusted(2, 2, -2, -2);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(colour_));
    p.drawEllipse(r.adjusted(2, 2, -2, -2));
    if (isChecked() || hasFocus()) {
      // When a dot is both chosen and focused, the ring keeps the dot's own colour.
      p.setPen(QPen(isChecked() ? QColor(colour_) : currentTokens().primary, 2));
      p.setBrush(Qt::NoBrush);
      p.drawEllipse(r);
    }
  }

private:
  QString colour_;
};
} // namespace

ColorDots::ColorDots(QStringList colours, QWidget* parent) : QWidget(parent) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(6);
  for (const QString& c : colours) {
    auto* dot = new ColorDot(c, this);
    connect(dot, &QAbstractButton::clicked, this, [this, c] {
      // A checkable button has already toggled itself when `clicked` arrives, so clicking the
      // chosen dot would clear it; `setCurrent` checks it again.
      setCurrent(c);
      emit chosen(c);
    });
    row->addWidget(dot);
    dots_.emplace_back(c, dot);
  }
  row->addStretch(1);
  if (!colours.isEmpty())
    setCurrent(colours.front());
}

void ColorDots::setCurrent(const QString& colour) {
  current_ = colour;
  // Case is ignored, so "#ff0000" finds a dot made as "#FF0000". A colour that no dot has is kept
  // as current with no dot ringed.
  for (const auto& [c, dot] : dots_)
    dot->setChecked(c.compare(colour, Qt::CaseInsensitive) == 0);
}

AvatarPicker::AvatarPicker(QStringList avatars, QWidget* parent) : QWidget(parent) {
  auto* grid = new QHBoxLayout(this);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setSpacing(6);
  // Two rows at most: the picker wraps by splitting its tiles.
  auto* column = new QVBoxLayout();
  column->setSpacing(6);
  QHBoxLayout* line = nullptr;
  int n = 0;
  for (const QString& a : avatars) {
    // Starts a new line before every eighth tile: 10 avatars give one line of 8 and one of 2.
    if (n++ % 8 == 0) {
      line = new QHBoxLayout();
      line->setSpacing(6);
      column->addLayout(line);
    }
    QPushButton* tile = button(a, "avatar-opt", this, a);
    connect(tile, &QPushButton::clicked, this, [this, a] {
      setCurrent(a);
      emit chosen(a);
    });
    line->addWidget(tile);
    tiles_.emplace_back(a, tile);
  }
  // Keeps a short last line packed to the left. With no avatars there is no line at all, hence the
  // check.
  if (line)
    line->addStretch(1);
  grid->addLayout(column);
  grid->addStretch(1);
  if (!avatars.isEmpty())
    setCurrent(avatars.front());
}

void AvatarPicker::setCurrent(const QString& avatar) {
  current_ = avatar;
  for (const auto& [a, tile] : tiles_)
    setActiveStyle(tile, a == avatar);
}

namespace {
// `alpha` runs from 0, clear, to 255, solid, and replaces any alpha the colour string had.
QString rgba(const QString& colour, int alpha) {
  QColor c(colour);
  c.setAlpha(alpha);
  return cssColor(c);
}
// The selector of the widget's own class, so the tint stays on that widget.
QString ownSelector(const QWidget* w) {
  // Style sheets write the "::" of a namespace as "--", so "tavelo::ui::Page" becomes
  // "tavelo--ui--Page". A class without `Q_OBJECT` yields the name of its nearest base that has
  // it.
  return QString::fromLatin1(w->metaObject()->className()).replace("::", "--");
}
} // namespace

QLabel* colourBadge(const QString& text, const QString& colour, QWidget* parent) {
  QLabel* b = label(text, "badge", parent);
  b->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
  b->setMinimumHeight(kBadgeHeight);
  // One colour serves for both: the text is solid, and the background has alpha 0x26, 38 of 255 or
  // about 15%.
  b->setStyleSheet(QStringLiteral("QLabel { background: %1; color: %2; }")
                       .arg(rgba(colour, 0x26), rgba(colour, 0xFF)));
  return b;
}

void colourText(QLabel* label, const QString& colour) {
  // No colour, or one Qt cannot read, clears the label's own sheet, so the theme's colour shows
  // again.
  if (colour.isEmpty() || !QColor(colour).isValid()) {
    label->setStyleSheet({});
    return;
  }
  label->setStyleSheet(QStringLiteral("QLabel { color: %1; }").arg(rgba(colour, 0xFF)));
}

// Replaces the widget's whole style sheet, so a second tint takes the place of the first and does
// not add to it, and an empty colour removes it. `alpha` affects the background only; the border
// is solid.
void tint(QWidget* widget, const QString& colour, int alpha, bool border) {
  if (colour.isEmpty() || !QColor(colour).isValid()) {
    widget->setStyleSheet({});
    return;
  }
  QString body = "background: " + rgba(colour, alpha) + ";";
  if (border)
    body += " border: 1px solid " + rgba(colour, 0xFF) + ";";
  widget->setStyleSheet(ownSelector(widget) + " { " + body + " }");
}

void shake(QWidget* widget) {
  // A second shake during the first would take the displaced position for the origin and leave the
  // widget there, so it is ignored until the first has finished.
  if (!widget || widget->property("shaking").toBool())
    return;
  widget->setProperty("shaking", true);
  const QPoint origin = widget->pos();
  auto* animation = new QPropertyAnimation(widget, "pos", widget);
  animation->setDuration(400);
  animation->setEasingCurve(QEasingCurve::InOutQuad);
  const int offsets[] = {0, -8, 8, -6, 6, 0};
  for (int i = 0; i < 6; ++i)
    animation->setKeyValueAt(i / 5.0, origin + QPoint(offsets[i], 0));
  QObject::connect(animation, &QPropertyAnimation::finished, widget, [widget, origin] {
    widget->move(origin);
    widget->setProperty("shaking", false);
  });
  animation->start(QAbstractAnimation::DeleteWhenStopped);
}

// The target is also the parent, so the blink is destroyed along with the widget it works on.
Blink::Blink(QWidget* target) : QObject(target), target_(target) {
  animation_.setDuration(700);
  animation_.setStartValue(0.0);
  animation_.setKeyValueAt(0.5, 1.0);
  animation_.setEndValue(0.0);
  // A loop count of -1 repeats until `stop()` is called; each round of 700 ms goes from 0 up to 1
  // and back.
  animation_.setLoopCount(-1);
  connect(&animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
    const double phase = v.toDouble(); // 0 at rest, 1 at half time
    // The effect is looked up at every step and not remembered, because the widget owns it and
    // deletes it when another is set.
    auto* glow = qobject_cast<QGraphicsDropShadowEffect*>(target_->graphicsEffect());
    if (!glow)
      return;
    QColor red("#EF4444");
    red.setAlphaF(static_cast<float>(0.4 * phase));
    glow->setColor(red);
    // Runs from 1.0 at rest down to 0.4 at the peak, with 0.7 halfway. Setting a property does not
    // repaint by itself, hence the `update()`.
    target_->setProperty("blinkOpacity", 1.0 - 0.6 * phase);
    target_->update();
  });
}

// Leaves the target alone: when the widget is destroying its children, it is itself already partly
// gone.
Blink::~Blink() {
  animation_.stop();
}

void Blink::start() {
  // Starting again while running would replace the glow for nothing.
  if (running())
    return;
  auto* glow = new QGraphicsDropShadowEffect(target_);
  glow->setBlurRadius(30);
  glow->setOffset(0, 0);
  glow->setColor(Qt::transparent);
  // The widget takes ownership of the glow and deletes any graphics effect it had before.
  target_->setGraphicsEffect(glow);
  animation_.start();
}

void Blink::stop() {
  animation_.stop();
  // Setting no effect deletes the glow, so `start()` makes a new one each time. The opacity goes
  // back to 1.0 because the animation may have stopped at any point of its round.
  target_->setGraphicsEffect(nullptr);
  target_->setProperty("blinkOpacity", 1.0);
}

bool Blink::running() const {
  return animation_.state() == QAbstractAnimation::Running;
}

} // namespace tavelo::ui
