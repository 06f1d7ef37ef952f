#include "shell/ui/emoji_icon.h"

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tavelo::ui {
namespace {

QFont pixels(int size) {
  QFont f;
  f.setPixelSize(size);
  return f;
}

bool anythingDrawn(const QImage& image) {
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qAlpha(image.pixel(x, y)) != 0)
        return true;
  return false;
}

// Drawn once, kept in the cache folder, and the kept picture is what is shown.
TEST(EmojiIcon, DrawsOnceAndKeepsThePictureForTheNextStart) {
  QTemporaryDir folder;
  setEmojiCacheFolder(folder.path().toStdString());
  const QPixmap first = emojiPixmap("💊", pixels(14), 2.0, Qt::white);
  ASSERT_FALSE(first.isNull());
  EXPECT_EQ(first.devicePixelRatio(), 2.0);
  EXPECT_TRUE(anythingDrawn(first.toImage()));
  const QStringList kept = QDir(folder.path()).entryList({"*.png"}, QDir::Files);
  ASSERT_EQ(kept.size(), 1);
  const QImage read(folder.path() + "/" + kept.first());
  EXPECT_EQ(read.size(), first.size());

  // Another size, screen or colour is another picture; the same one is not drawn again.
  emojiPixmap("💊", pixels(17), 2.0, Qt::white);
  emojiPixmap("💊", pixels(14), 1.0, Qt::white);
  emojiPixmap("⚙", pixels(14), 2.0, Qt::black);
  emojiPixmap("💊", pixels(14), 2.0, Qt::white);
  EXPECT_EQ(QDir(folder.path()).entryList({"*.png"}, QDir::Files).size(), 4);

  // A folder that cannot be written leaves the icon drawn for this run only.
  setEmojiCacheFolder("/proc/no-such-folder");
  EXPECT_FALSE(emojiPixmap("🧘", pixels(14), 1.0, Qt::white).isNull());
  setEmojiCacheFolder({});
}

TEST(EmojiIcon, ItsSizeIsItsPictureAndItsTextTheEmoji) {
  EmojiIcon icon("🩺", 17);
  EXPECT_EQ(icon.text(), "🩺");
  QFont f = icon.font();
  f.setPixelSize(17);
  const QPixmap p =
      emojiPixmap("🩺", f, icon.devicePixelRatioF(), icon.palette().color(QPalette::WindowText));
  EXPECT_EQ(icon.sizeHint(), (QSizeF(p.size()) / p.devicePixelRatio()).toSize());
  EXPECT_GE(icon.sizeHint().height(), 17);
}

TEST(EmojiLabel, OnlyEmojiTextIsTakenAsEmoji) {
  const struct {
    const char* text;
    bool emoji;
  } cases[] = {
      {"💊", true},        {"⚠️", true}, {"👩‍👧", true}, // joined by U+200D
      {"👍🏽", true}, {"🇮🇳", true},     {"✓", true},           {"💊 Meds", false},
      {" 💊", false},      {"", false},      {"️", false}, // a selector alone draws nothing
      {"₹", false},       {"＋", false},    {"12", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(isEmojiOnly(QString::fromUtf8(c.text)), c.emoji) << c.text;
}

// Emoji-only text is drawn from the cache at the size QLabel would give it; any other text, set
// later, is laid out by QLabel as usual. The text stays what it was set to.
TEST(EmojiLabel, DrawsEmojiFromTheCacheAndOtherTextAsALabel) {
  EmojiLabel label("🎉");
  QLabel plain("🎉");
  label.setFont(pixels(20));
  plain.setFont(pixels(20));
  EXPECT_EQ(label.text(), "🎉");
  EXPECT_EQ(label.sizeHint().height(), plain.sizeHint().height());
  EXPECT_NEAR(label.sizeHint().width(), plain.sizeHint().width(), 2);
  label.setContentsMargins(4, 3, 4, 3);
  EXPECT_EQ(label.sizeHint().height(), plain.sizeHint().height() + 6);

  label.resize(100, 60);
  label.setAlignment(Qt::AlignCenter);
  QImage shown(label.size(), QImage::Format_ARGB32_Premultiplied);
  shown.fill(Qt::transparent);
  label.render(&shown, {}, {}, QWidget::DrawChildren);
  EXPECT_TRUE(anythingDrawn(shown.copy(40, 20, 20, 20))) << "centred";
  EXPECT_FALSE(anythingDrawn(shown.copy(0, 0, 10, 60))) << "nothing at the left edge";

  label.setText("Done");
  plain.setText("Done");
  label.setContentsMargins(0, 0, 0, 0);
  EXPECT_EQ(label.sizeHint(), plain.sizeHint());
}

} // namespace
} // namespace tavelo::ui
