/*
 * Draws emoji once as pixmaps and reuses them, from memory within a run and from PNG files between
 * runs when a cache folder is set. EmojiIcon and EmojiLabel both go through emojiPixmap(), for
 * their size hints as well as for painting, so measuring a widget already fills the cache. That
 * function looks in the table in memory, then on disk, and calls render() last. The folder and the
 * table are shared by the whole process without a lock, and pixmaps belong to the GUI thread, so
 * calls must stay there.
 */
#include "emoji_icon.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFontMetrics>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QStyle>

namespace tavelo::ui {

namespace {

std::filesystem::path& cacheFolder() {
  static std::filesystem::path folder;
  return folder;
}

// Entries are not removed during the run; the table grows by one for each new mix of emoji, font,
// scale and colour.
QHash<QString, QPixmap>& drawn() {
  static QHash<QString, QPixmap> pixmaps;
  return pixmaps;
}

QImage render(const QString& emoji, const QFont& font, qreal dpr, const QColor& colour) {
  // The size a label gives the same text, so that drawing it from here moves nothing.
  const QFontMetrics metrics(font);
  const QSize laid = metrics.boundingRect(QRect(0, 0, 2000, 2000), Qt::AlignLeft, emoji).size();
  // The glyph's own bounds can be wider than its laid-out box, so the larger width is taken to
  // keep the edges from being cut off.
  const QSize size(std::max(laid.width(), metrics.boundingRect(emoji).width()), laid.height());
  // The image has device pixels while painting uses logical ones: a 20 by 20 box at dpr 2 makes a
  // 40 by 40 image, still drawn to as 20 by 20.
  QImage image(size * dpr, QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(dpr);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::TextAntialiasing);
  painter.setFont(font);
  painter.setPen(colour);
  painter.drawText(QRect(QPoint(0, 0), size), Qt::AlignCenter, emoji);
  return image;
}

} // namespace

void setEmojiCacheFolder(const std::filesystem::path& folder) {
  cacheFolder() = folder;
}

QPixmap emojiPixmap(const QString& emoji, const QFont& font, qreal dpr, const QColor& colour) {
  // The emoji's code points in hex: a file name of safe characters for any emoji. The families
  // by a digest that is the same from run to run.
  const QByteArray families =
      QCryptographicHash::hash(font.families().join(',').toUtf8(), QCryptographicHash::Md5)
          .toHex()
          .left(8);
  // Whatever changes the picture has to be in the key, or a stale one would be shown. "★" at 16
  // px, weight 400, dpr 1.25 and colour #112233 gives "e29885-16-400-125-ff112233-" and eight hex
  // digits for the families; the first part is the UTF-8 bytes.
  const QString key =
      QString::fromLatin1(emoji.toUtf8().toHex()) + QStringLiteral("-%1-%2-%3-%4-%5")
                                                        .arg(font.pixelSize())
                                                        .arg(font.weight())
                                                        .arg(qRound(dpr * 100))
                                                        .arg(colour.name(QColor::HexArgb).mid(1))
                                                        .arg(QString::fromLatin1(families));
  auto it = drawn().find(key);
  if (it != drawn().end())
    return *it;
  QImage image;
  QString file;
  if (!cacheFolder().empty()) {
    const QString folder = QString::fromStdString(cacheFolder().string());
    file = folder + QStringLiteral("/") + key + QStringLiteral(".png");
    // The ratio is set again after loading, or a picture drawn for dpr 2 would appear at twice its
    // size. A missing or unreadable file leaves the image null, and it is drawn below.
    if (image.load(file, "PNG"))
      image.setDevicePixelRatio(dpr);
  }
  if (image.isNull()) {
    image = render(emoji, font, dpr, colour);
    // Kept for the next start; one that cannot be written is drawn again then.
    if (!file.isEmpty() && QDir().mkpath(QString::fromStdString(cacheFolder().string())))
      image.save(file, "PNG");
  }
  const QPixmap pixmap = QPixmap::fromImage(image);
  drawn().insert(key, pixmap);
  return pixmap;
}

EmojiIcon::EmojiIcon(const QString& emoji, int pixelSize, QWidget* parent)
    : QWidget(parent), emoji_(emoji), pixelSize_(pixelSize) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QPixmap EmojiIcon::pixmap() const {
  ensurePolished(); // the theme's font and colours
  QFont f = font();
  f.setPixelSize(pixelSize_);
  // Scale and colour are read on each call, so a move to another screen or a theme change picks
  // another cache entry by itself.
  return emojiPixmap(emoji_, f, devicePixelRatioF(), palette().color(QPalette::WindowText));
}

QSize EmojiIcon::sizeHint() const {
  const QPixmap p = pixmap();
  return (QSizeF(p.size()) / p.devicePixelRatio()).toSize();
}

void EmojiIcon::paintEvent(QPaintEvent*) {
  const QPixmap p = pixmap();
  const QSizeF size = QSizeF(p.size()) / p.devicePixelRatio();
  QPainter painter(this);
  painter.drawPixmap(QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), p);
}

bool isEmojiOnly(const QString& text) {
  // The limit counts UTF-16 units, and most emoji take two: a family of four people with three
  // joiners is 11 and passes.
  if (text.isEmpty() || text.size() > 16)
    return false;
  bool picture = false;
  for (const char32_t c : text.toUcs4()) {
    // These may stand beside a picture but do not count as one: a heart (U+2764) with U+FE0F
    // passes, U+FE0F alone does not. A keycap such as "1" with U+20E3 fails too, as the digit is
    // in neither group.
    const bool joiner = c == 0x200D || c == 0xFE0F || c == 0xFE0E || c == 0x20E3 ||
                        (c >= 0x1F3FB && c <= 0x1F3FF) || (c >= 0xE0020 && c <= 0xE007F);
    const bool emoji = (c >= 0x1F000 && c <= 0x1FAFF) || (c >= 0x2600 && c <= 0x27BF) ||
                       (c >= 0x2B00 && c <= 0x2BFF) || (c >= 0x2300 && c <= 0x23FF) ||
                       c == 0x00A9 || c == 0x00AE || c == 0x203C || c == 0x2049 || c == 0x2122 ||
                       c == 0x2139 || (c >= 0x2194 && c <= 0x21AA) || c == 0x24C2 ||
                       (c >= 0x25AA && c <= 0x25FE) || c == 0x3030 || c == 0x303D || c == 0x3297 ||
                       c == 0x3299;
    if (!joiner && !emoji)
      return false;
    picture = picture || emoji;
  }
  return picture;
}

EmojiLabel::EmojiLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {}

bool EmojiLabel::drawsEmoji() const {
  return textFormat() != Qt::RichText && isEmojiOnly(text());
}

QPixmap EmojiLabel::pixmap() const {
  ensurePolished(); // the theme's font and colours
  return emojiPixmap(text(), font(), devicePixelRatioF(), palette().color(foregroundRole()));
}

QSize EmojiLabel::sizeHint() const {
  if (!drawsEmoji())
    return QLabel::sizeHint();
  const QPixmap p = pixmap();
  const QMargins m = contentsMargins();
  // The pixmap's size is turned back into logical pixels before the margins are added: 40 by 40 at
  // dpr 2 with a label margin of 4 and no others gives 28 by 28.
  return (QSizeF(p.size()) / p.devicePixelRatio()).toSize() +
         QSize(m.left() + m.right() + 2 * margin(), m.top() + m.bottom() + 2 * margin());
}

QSize EmojiLabel::minimumSizeHint() const {
  // The minimum equals the hint, so a layout does not squeeze the label below its picture.
  return drawsEmoji() ? sizeHint() : QLabel::minimumSizeHint();
}

void EmojiLabel::paintEvent(QPaintEvent* event) {
  if (!drawsEmoji()) {
    QLabel::paintEvent(event);
    return;
  }
  QPainter painter(this);
  drawFrame(&painter);
  const QPixmap p = pixmap();
  const QSize size = (QSizeF(p.size()) / p.devicePixelRatio()).toSize();
  const QRect area =
      contentsRect().marginsRemoved(QMargins(margin(), margin(), margin(), margin()));
  // The alignment is mirrored for right-to-left layouts, as QLabel does with text.
  const QRect place = QStyle::alignedRect(
      layoutDirection(), QStyle::visualAlignment(layoutDirection(), alignment()), size, area);
  painter.drawPixmap(place.topLeft(), p);
}

} // namespace tavelo::ui
