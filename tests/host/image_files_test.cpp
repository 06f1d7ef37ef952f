/*
 * Checks the way a picture file becomes a stored JPEG data URL, and the way back. The size rule is
 * tested alone through fitInside. The fixture then writes real files into a temporary folder,
 * hands their paths to prepareImage, and decodes the returned URL to look at size, quality and
 * colour. The last tests cover data URLs that hold no picture, and save a file for each offered
 * pattern to prove that loadImage can read it.
 */
#include "host/image_files.h"

#include <QByteArray>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>

namespace tavelo::images {
namespace {

TEST(ImageFit, WidthFirstThenHeightRoundedHalvesUpNeverBelowOnePixel) {
  struct Case {
    int w, h;
    PixelSize expected;
  };
  // The bound is 600 on both sides, and a picture already inside it keeps its size. 1000 × 2000
  // becomes 600 × 1200 by width and then 300 × 600 by height, so stopping after the first pass
  // would fail here.
  const Case cases[] = {
      {1200, 800, {600, 400}},  {800, 1200, {400, 600}}, {300, 200, {300, 200}},
      {600, 600, {600, 600}},   {1001, 500, {600, 300}}, // 299.7 → 300
      {1200, 401, {600, 201}},                           // 200.5 → 201, halves up
      {1000, 2000, {300, 600}},                          // the width pass leaves H = 1200
      {5000, 2, {600, 1}},                               // 0.24 would be no picture at all
  };
  for (const Case& c : cases)
    EXPECT_EQ(fitInside(c.w, c.h), c.expected) << c.w << "x" << c.h;
}

class PrepareImageTest : public ::testing::Test {
protected:
  std::string write(const QString& name, const QImage& image) {
    const QString path = dir.filePath(name);
    // QImage::save picks the format from the name's suffix. EXPECT is used because ASSERT returns
    // without a value, which a function returning a string cannot do.
    EXPECT_TRUE(image.save(path)) << name.toStdString();
    return path.toStdString();
  }
  // The JPEG bytes inside a data URL, checked for its prefix.
  static QByteArray jpegOf(const std::string& dataUrl) {
    const std::string prefix = "data:image/jpeg;base64,";
    EXPECT_EQ(dataUrl.rfind(prefix, 0), 0u) << dataUrl.substr(0, 40);
    return QByteArray::fromBase64(QByteArray::fromStdString(dataUrl.substr(prefix.size())));
  }
  // The first luminance quantiser of the JPEG: 8 at libjpeg quality 75 (16 × 50 %).
  static int firstQuantiser(const QByteArray& jpeg) {
    // In a JPEG the quantiser table marker FF DB is followed by two length bytes and one byte for
    // precision and table number, so the first value lies five bytes after the marker's start. A
    // missing or cut-off table gives -1, which no quantiser can equal.
    const qsizetype dqt = jpeg.indexOf(QByteArray("\xFF\xDB", 2));
    if (dqt < 0 || dqt + 5 >= jpeg.size())
      return -1;
    return static_cast<unsigned char>(jpeg[dqt + 5]);
  }

  QTemporaryDir dir;
};

TEST_F(PrepareImageTest, StoresAQuality75JpegFittedInside600) {
  struct Case {
    int w, h;
    const char* format;
    PixelSize expected;
  };
  const Case cases[] = {
      {1200, 800, "jpg", {600, 400}},
      {800, 1200, "jpg", {400, 600}},
      {300, 200, "png", {300, 200}},
      {1001, 500, "jpg", {600, 300}},
  };
  for (const Case& c : cases) {
    QImage source(c.w, c.h, QImage::Format_RGB32);
    source.fill(QColor(30, 120, 200));
    const std::string path =
        write(QStringLiteral("p%1x%2.%3").arg(c.w).arg(c.h).arg(c.format), source);
    const QByteArray jpeg = jpegOf(prepareImage(path));
    SCOPED_TRACE(path);
    ASSERT_GE(jpeg.size(), 4);
    EXPECT_EQ(jpeg.left(3), QByteArray("\xFF\xD8\xFF", 3)) << "JPEG start of image";
    EXPECT_EQ(firstQuantiser(jpeg), 8) << "quality 75";
    const QImage back = QImage::fromData(jpeg, "JPEG");
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ((PixelSize{back.width(), back.height()}), c.expected);
    // JPEG is lossy, so even a flat fill comes back only near its blue of 200.
    EXPECT_NEAR(QColor(back.pixel(back.width() / 2, back.height() / 2)).blue(), 200, 12);
  }
}

TEST_F(PrepareImageTest, TransparentPartsBecomeWhite) {
  // Qt::transparent is black with zero alpha. Just dropping the alpha would give a grey value of
  // 0, so a result above 240 shows that the picture was laid on white.
  QImage clear(40, 30, QImage::Format_ARGB32);
  clear.fill(Qt::transparent);
  const QImage back = QImage::fromData(jpegOf(prepareImage(write("clear.png", clear))), "JPEG");
  ASSERT_FALSE(back.isNull());
  EXPECT_GT(qGray(back.pixel(20, 15)), 240);
}

TEST_F(PrepareImageTest, AFileThatIsNoPictureFailsWithItsName) {
  QFile junk(dir.filePath("photo.heic"));
  ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
  junk.write("not an image at all");
  // Closing flushes the text to disk, so prepareImage meets these bytes and not an empty file.
  junk.close();
  struct Case {
    std::string path;
    std::string message;
  };
  // Both paths are passed in full, while the expected messages carry only the file name.
  const Case cases[] = {
      {junk.fileName().toStdString(), "Could not read photo.heic — not a picture"},
      {dir.filePath("gone.jpg").toStdString(), "Could not read gone.jpg — file not found"},
  };
  for (const Case& c : cases) {
    try {
      prepareImage(c.path);
      // Reached only when nothing was thrown, since a missing exception would otherwise pass
      // unnoticed.
      ADD_FAILURE() << c.path << " was accepted";
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
}

TEST(ImageDataUrl, ReadsOnlyPictureDataUrls) {
  EXPECT_TRUE(imageOfDataUrl("").isNull());
  EXPECT_TRUE(imageOfDataUrl("data:text/plain;base64,aGVsbG8=").isNull());
  // This one has the JPEG prefix and must still give a null image: the payload itself has to
  // decode.
  EXPECT_TRUE(imageOfDataUrl("data:image/jpeg;base64,bm90IGEganBlZw==").isNull());
}

// The picker offers a format only when this installation decodes it, and the usual photo formats
// (WebP and TIFF come from the image-formats plugins the set-up installs) are all there.
TEST(OfferedImagePatterns, EveryOfferedFormatIsReadable) {
  const std::vector<std::string> offered = offeredImagePatterns();
  for (const char* expected :
       {"*.jpg", "*.jpeg", "*.png", "*.webp", "*.bmp", "*.gif", "*.tif", "*.tiff"})
    EXPECT_NE(std::find(offered.begin(), offered.end(), expected), offered.end()) << expected;

  QTemporaryDir dir;
  QImage picture(40, 30, QImage::Format_RGB32);
  picture.fill(QColor(200, 40, 40));
  const QByteArray stillGif = QByteArray::fromBase64(
      "R0lGODlhAQABAIAAAP///wAAACH5BAEAAAAALAAAAAABAAEAAAICRAEAOw=="); // Qt writes no GIF
  for (const std::string& pattern : offered) {
    // Dropping the asterisk turns "*.jpg" into "p.jpg", so the suffix under test also tells save
    // which format to write.
    const QString name = dir.filePath(QString::fromStdString("p" + pattern.substr(1)));
    if (pattern == "*.gif") {
      QFile file(name);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write(stillGif);
    } else {
      ASSERT_TRUE(picture.save(name)) << pattern;
    }
    EXPECT_FALSE(loadImage(name.toStdString()).isNull()) << pattern;
  }
}

} // namespace
} // namespace tavelo::images
