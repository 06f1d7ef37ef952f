/*
 * Turns picture files into small JPEG data URLs and such URLs back into pictures. prepareImage
 * chains the steps: loadImage decodes, fitInside picks the size, a white canvas takes the scaled
 * picture and the JPEG bytes become base64. Functions given a path throw when they fail, while
 * imageOfDataUrl returns a null image.
 */
#include "image_files.h"

#include <QBuffer>
#include <QByteArray>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace tavelo::images {

namespace {

constexpr int kStoredLimit = 600;
constexpr int kJpegQuality = 75;

// Rounded to the nearest whole pixel, halves up.
int scaled(int side, int limit, int otherSide) {
  // Computed in double, so the product cannot overflow an int and the fraction survives for
  // rounding: 333 * 600 / 1000 = 199.8 gives 200. A side of 2 next to 3000 gives 0.4, which would
  // round to 0, hence the minimum of 1.
  const double exact = static_cast<double>(side) * limit / otherSide;
  return std::max(1, static_cast<int>(std::floor(exact + 0.5)));
}

// Unsupported formats and damaged data both end up in the default answer.
QString reasonOf(QImageReader::ImageReaderError error) {
  switch (error) {
  case QImageReader::FileNotFoundError:
    return QStringLiteral("file not found");
  case QImageReader::DeviceError:
    return QStringLiteral("the file cannot be opened");
  default:
    return QStringLiteral("not a picture");
  }
}

// Names the file without its folder, and returns the exception so that the throw stays visible at
// the caller.
std::runtime_error failure(const QString& path, const QString& reason) {
  const QString text =
      QStringLiteral("Could not read %1 — %2").arg(QFileInfo(path).fileName(), reason);
  return std::runtime_error(text.toStdString());
}

} // namespace

PixelSize fitInside(int width, int height, int limit) {
  PixelSize size{width, height};
  if (size.width > limit) {
    // The height goes first because the ratio needs the old width. With limit 600, 1200 x 2400
    // becomes 600 x 1200 here, then 300 x 600 below.
    size.height = scaled(size.height, limit, size.width);
    size.width = limit;
  }
  if (size.height > limit) {
    size.width = scaled(size.width, limit, size.height);
    size.height = limit;
  }
  return size;
}

QImage loadImage(const std::string& path) {
  const QString file = QString::fromStdString(path);
  QImageReader reader(file);
  reader.setAutoTransform(true); // a phone's portrait photo stays upright
  QImage decoded = reader.read();
  if (decoded.isNull())
    throw failure(file, reasonOf(reader.error()));
  return decoded;
}

std::vector<std::string> offeredImagePatterns() {
  // Each format with the extensions its files carry.
  static const std::vector<std::pair<const char*, std::vector<const char*>>> kPhotoFormats = {
      {"jpeg", {"jpg", "jpeg"}}, {"png", {"png"}}, {"webp", {"webp"}},
      {"bmp", {"bmp"}},          {"gif", {"gif"}}, {"tiff", {"tif", "tiff"}},
  };
  // Depends on the image plugins present at run time: without one for webp, "*.webp" is left out.
  const QList<QByteArray> readable = QImageReader::supportedImageFormats();
  std::vector<std::string> patterns;
  for (const auto& [format, extensions] : kPhotoFormats)
    if (readable.contains(QByteArray(format)))
      for (const char* extension : extensions)
        patterns.push_back(std::string("*.") + extension);
  return patterns;
}

std::string prepareImage(const std::string& path) {
  const QImage decoded = loadImage(path);

  const PixelSize size = fitInside(decoded.width(), decoded.height(), kStoredLimit);
  // JPEG has no transparency: transparent parts become white rather than black.
  QImage canvas(size.width, size.height, QImage::Format_RGB32);
  canvas.fill(Qt::white);
  {
    // The block ends the painter before the canvas is encoded.
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(0, 0, size.width, size.height), decoded);
  }

  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  // The format is named because a buffer has no file extension to take it from.
  QImageWriter writer(&buffer, "jpeg");
  writer.setQuality(kJpegQuality);
  if (!writer.write(canvas))
    throw failure(QString::fromStdString(path),
                  QStringLiteral("it could not be converted to JPEG"));
  return "data:image/jpeg;base64," + bytes.toBase64().toStdString();
}

QImage imageOfDataUrl(std::string_view dataUrl) {
  constexpr std::string_view marker = ";base64,";
  const std::size_t at = dataUrl.find(marker);
  // Without the npos test the offset below would wrap around. In "data:image/png;base64,…" the
  // marker is at 14, so the payload starts at 22.
  if (!dataUrl.starts_with("data:image/") || at == std::string_view::npos)
    return {};
  const std::string_view payload = dataUrl.substr(at + marker.size());
  const QByteArray bytes =
      QByteArray::fromBase64(QByteArray(payload.data(), static_cast<qsizetype>(payload.size())));
  // The format is detected from the bytes, not from the type in the URL; undecodable bytes give a
  // null image.
  return QImage::fromData(bytes);
}

} // namespace tavelo::images
