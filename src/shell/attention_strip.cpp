/*
 * Draws the list of things that need attention, and rebuilds it only when its content changes.
 * Store changes and a one-minute timer both lead to refresh(), which computes the items afresh
 * from the state and the clock, compares them with the ones kept, and calls rebuild() if they
 * differ. rebuild() makes one self-painted button per item, or a single panel when there are none.
 * Clicking a button passes its item's target to setPage, with the store the strip was given, so
 * that store must outlive the strip.
 */
#include "attention_strip.h"

#include "core/clock.h"
#include "shell/theme.h"
#include "shell/ui/emoji_icon.h"
#include "shell/ui/widgets.h"
#include "store/actions.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace tavelo {

using ui::qs;

namespace {

constexpr int kMinuteMs = 60'000;

QWidget* allCaughtUp(QWidget* parent) {
  QFrame* panel = ui::frame("attention-clear", parent);
  auto* row = new QHBoxLayout(panel);
  row->setContentsMargins(16, 12, 16, 12);
  row->setSpacing(12);
  row->addWidget(ui::label("🎉", "text-xl", panel));
  auto* texts = ui::column(2);
  texts->addWidget(ui::label("All caught up today", "text-base font-semibold text-green", panel));
  QLabel* hint =
      ui::label("Add reminders, habits, vehicles or loans — alerts will appear here automatically.",
                "text-xs text-2", panel);
  hint->setWordWrap(true);
  texts->addWidget(hint);
  row->addLayout(texts, 1);
  return panel;
}

// One line of the strip: a button that paints its emoji, label and "›" itself. Overviews show
// dozens of lines, and three styled labels in each cost more than the rest of the page.
class AttentionLine : public QPushButton {
public:
  // The text is kept out of QPushButton, which would otherwise draw it a second time, so the
  // accessible name has to be set by hand. The urgency property is read back by urgencyColour().
  AttentionLine(const AttentionItem& item, QWidget* parent)
      : QPushButton(parent), emoji_(qs(item.emoji)), text_(qs(item.label)) {
    setStyleClass(this, "attention-item");
    setProperty("urgency", qs(item.urgency));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(text_);
    setMinimumHeight(kLineHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  }

  QSize sizeHint() const override {
    const Fonts f = fonts();
    const int width = kPadH + emojiWidth(f) + kSpace +
                      QFontMetrics(f.text).horizontalAdvance(text_) + kSpace +
                      QFontMetrics(f.chevron).horizontalAdvance(kChevron) + kPadH;
    // The tallest of the three fonts plus padding, but never under kLineHeight: a 20 px font gives
    // 36, raised to 40, while 26 px gives 42.
    const int height = std::max({QFontMetrics(f.text).height(), QFontMetrics(f.chevron).height(),
                                 QFontMetrics(f.emoji).height()}) +
                       2 * kPadV;
    return {width, std::max(kLineHeight, height)};
  }
  // Leaves the text's width out, so a layout may squeeze the line below its sizeHint();
  // paintEvent() then shortens the text with an ellipsis.
  QSize minimumSizeHint() const override {
    const Fonts f = fonts();
    return {kPadH + emojiWidth(f) + 2 * kSpace +
                QFontMetrics(f.chevron).horizontalAdvance(kChevron) + kPadH,
            sizeHint().height()};
  }

protected:
  void paintEvent(QPaintEvent* event) override {
    QPushButton::paintEvent(event); // the styled panel; the button has no text of its own
    const Fonts f = fonts();
    const QColor colour = urgencyColour();
    QPainter p(this);
    QRect area = rect().adjusted(kPadH, kPadV, -kPadH, -kPadV);
    const QPixmap emoji = ui::emojiPixmap(emoji_, f.emoji, devicePixelRatioF(), colour);
    // The pixmap is measured in device pixels, the layout in logical ones: 28 px at a ratio of 2
    // takes up 14.
    const QSizeF emojiSize = QSizeF(emoji.size()) / emoji.devicePixelRatio();
    // QRect::center() rounds down for an even height, hence the + 1: rows 8 to 31 give 19, and the
    // true middle is 20.
    p.drawPixmap(QPointF(area.left(), area.center().y() + 1 - emojiSize.height() / 2), emoji);
    area.setLeft(area.left() + static_cast<int>(std::ceil(emojiSize.width())) + kSpace);

    p.setPen(colour);
    p.setFont(f.chevron);
    const int chevron = QFontMetrics(f.chevron).horizontalAdvance(kChevron);
    // QRect::right() is the last column inside, one short of the edge. In a 200 px line it is 185,
    // so a 6 px chevron starts at 180 and the text must end at 169.
    p.drawText(QRect(area.right() + 1 - chevron, area.top(), chevron, area.height()),
               Qt::AlignRight | Qt::AlignVCenter, kChevron);
    area.setRight(area.right() - chevron - kSpace);

    p.setFont(f.text);
    p.drawText(area, Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetrics(f.text).elidedText(text_, Qt::ElideRight, area.width()));
  }

private:
  static constexpr int kLineHeight = 40;
  static constexpr int kPadH = 14, kPadV = 8, kSpace = 10;
  static inline const QString kChevron = QStringLiteral("›");

  struct Fonts {
    QFont emoji, text, chevron; // the sizes of "text-base", "text-sm font-semibold", "text-lg"
  };
  Fonts fonts() const {
    ensurePolished(); // the theme's families
    Fonts f{font(), font(), font()};
    f.emoji.setPixelSize(14);
    f.text.setPixelSize(12);
    f.text.setWeight(QFont::DemiBold);
    f.chevron.setPixelSize(16);
    return f;
  }
  // Measures the same pixmap that paintEvent() draws, so the size hints agree with what is
  // painted.
  int emojiWidth(const Fonts& f) const {
    const QPixmap emoji = ui::emojiPixmap(emoji_, f.emoji, devicePixelRatioF(), urgencyColour());
    return static_cast<int>(std::ceil(emoji.width() / emoji.devicePixelRatio()));
  }
  QColor urgencyColour() const {
    const ThemeTokens& t = currentTokens();
    const QString urgency = property("urgency").toString();
    return urgency == "critical" ? t.red : urgency == "warning" ? t.amber : t.primary;
  }

  QString emoji_;
  QString text_;
};

QPushButton* itemLine(const AttentionItem& item, AppStore& store, QWidget* parent) {
  auto* line = new AttentionLine(item, parent);
  // The target is copied because the item belongs to items_, which a later refresh() replaces.
  QObject::connect(line, &QPushButton::clicked, line,
                   [&store, target = item.target] { setPage(store, target); });
  return line;
}

} // namespace

AttentionStrip::AttentionStrip(AppStore& store, QWidget* parent) : QFrame(parent), store_(store) {
  setAccessibleName("Today at a Glance");
  auto* c = new QVBoxLayout(this);
  c->setContentsMargins(0, 0, 0, 0);
  c->setSpacing(8);
  c->addWidget(ui::sectionTitle("Today at a Glance", this));
  lines_ = ui::column(6);
  c->addLayout(lines_);

  // Only these six collections trigger a refresh here; other changes to the state skip the work of
  // computing the items.
  observation_ = Observation(store_.observe([this](const AppState& next, const AppState& previous) {
    if (!next.reminders.sameAs(previous.reminders) ||
        !next.medicationLogs.sameAs(previous.medicationLogs) ||
        !next.habits.sameAs(previous.habits) || !next.loans.sameAs(previous.loans) ||
        !next.vehicles.sameAs(previous.vehicles) ||
        !next.vehicleDocuments.sameAs(previous.vehicleDocuments))
      refresh();
  }));
  minute_.setInterval(kMinuteMs);
  connect(&minute_, &QTimer::timeout, this, &AttentionStrip::refresh);
  minute_.start();
  refresh();
}

void AttentionStrip::refresh() {
  std::vector<AttentionItem> items = attentionItems(store_.state(), store_.clock().now());
  // Without built_, a first list that is empty would equal the initial items_ and the "All caught
  // up" panel would never appear.
  if (built_ && items == items_)
    return;
  items_ = std::move(items);
  built_ = true;
  rebuild();
}

void AttentionStrip::rebuild() {
  QWidget* next = new QWidget(this);
  auto* box = ui::column(6);
  next->setLayout(box);
  if (items_.empty())
    box->addWidget(allCaughtUp(next));
  for (const AttentionItem& item : items_)
    box->addWidget(itemLine(item, store_, next));
  ui::replaceKeepingFocus(lines_, content_, next, this);
}

} // namespace tavelo
