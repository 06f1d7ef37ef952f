#pragma once

#include <QLabel>
#include <QPixmap>
#include <QWidget>
#include <filesystem>

namespace tavelo::ui {

// Where emoji drawn once are kept between runs. The program sets it at start; unset (tests), they
// are kept for the run only.
void setEmojiCacheFolder(const std::filesystem::path& folder);

// `emoji` drawn once in `font` (its families and pixel size), for a screen of `dpr`, in `colour`
// where the font has no colour glyph for it. Colour emoji are large PNG pictures inside the font,
// and decoding each of the sidebar's at start cost more than building the rest of it.
QPixmap emojiPixmap(const QString& emoji, const QFont& font, qreal dpr, const QColor& colour);

// A decorative emoji (a sidebar entry's icon) drawn from that cache in the widget's own font (the
// theme's families) at `pixelSize`. text() is the emoji.
class EmojiIcon : public QWidget {
  Q_OBJECT
public:
  EmojiIcon(const QString& emoji, int pixelSize, QWidget* parent = nullptr);
  const QString& text() const { return emoji_; }
  QSize sizeHint() const override;

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  QPixmap pixmap() const;

  QString emoji_;
  int pixelSize_;
};

// True when `text` is nothing but emoji (with their joiners, variation selectors and modifiers).
bool isEmojiOnly(const QString& text);

// A label that draws emoji-only text from the cache above and any other text as QLabel does.
// Laying out a colour emoji decodes its PNG picture each time (the shaper asks the font for the
// glyph's advance), which made pages of emoji tiles slow to build; text() stays the emoji, so
// screen readers and lookups by text see no difference.
class EmojiLabel : public QLabel {
  Q_OBJECT
public:
  explicit EmojiLabel(const QString& text, QWidget* parent = nullptr);
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  bool drawsEmoji() const;
  QPixmap pixmap() const;
};

} // namespace tavelo::ui
