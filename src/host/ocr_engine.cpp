#include "ocr_engine.h"

#include "image_files.h"

#include <QImage>
#include <QString>
#include <stdexcept>
#include <tesseract/baseapi.h>

namespace tavelo {

namespace {

// Photos carry no trustworthy density; every picture is taken as a scan of this one, which keeps
// Tesseract from guessing (and warning) on every call.
constexpr int kAssumedDpi = 300;

} // namespace

OcrEngine::OcrEngine() = default;
OcrEngine::~OcrEngine() {
  // A recognition still under way on another thread finishes first.
  std::lock_guard lock(mutex_);
  if (api_)
    api_->End();
}

bool OcrEngine::started() const {
  std::lock_guard lock(mutex_);
  return api_ != nullptr;
}

std::string OcrEngine::recognize(const std::string& imagePath) {
  // Decoded before the lock: reading a picture needs no engine.
  // Upright: a portrait photo read sideways gives no amount and no date.
  const QImage image = images::loadImage(imagePath).convertToFormat(QImage::Format_Grayscale8);

  std::lock_guard lock(mutex_);
  if (!api_) {
    auto api = std::make_unique<tesseract::TessBaseAPI>();
    // nullptr: the tessdata folder Tesseract was built with (or TESSDATA_PREFIX).
    if (api->Init(nullptr, "eng", tesseract::OEM_DEFAULT) != 0)
      throw std::runtime_error("Text recognition could not start: the English language data "
                               "(eng.traineddata) was not found");
    api_ = std::move(api);
  }
  api_->SetImage(image.constBits(), image.width(), image.height(), 1,
                 static_cast<int>(image.bytesPerLine()));
  api_->SetSourceResolution(kAssumedDpi);
  std::unique_ptr<char[]> text(api_->GetUTF8Text());
  api_->Clear();
  if (!text)
    throw std::runtime_error("Text recognition failed on this picture");
  return std::string(text.get());
}

} // namespace tavelo
