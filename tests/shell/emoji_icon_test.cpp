#include "shell/ui/emoji_icon.h"

#include <QDir>
#include <QImage>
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

} // namespace
} // namespace tavelo::ui
