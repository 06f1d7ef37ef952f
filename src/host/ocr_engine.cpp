#include "ocr_engine.h"

#include "image_files.h"

#include <QImage>
#include <QString>
#include <dlfcn.h>
#include <stdexcept>
#include <tesseract/capi.h>

namespace tavelo {

namespace {

// Photos carry no trustworthy density; every picture is taken as a scan of this one, which keeps
// Tesseract from guessing (and warning) on every call.
constexpr int kAssumedDpi = 300;

constexpr const char* kLibrary = "libtesseract.so.5";

// The library's C interface, looked up once it is loaded.
struct Api {
  decltype(&TessBaseAPICreate) create;
  decltype(&TessBaseAPIInit3) init;
  decltype(&TessBaseAPISetImage) setImage;
  decltype(&TessBaseAPISetSourceResolution) setSourceResolution;
  decltype(&TessBaseAPIGetUTF8Text) getUtf8Text;
  decltype(&TessDeleteText) deleteText;
  decltype(&TessBaseAPIClear) clear;
  decltype(&TessBaseAPIEnd) end;
  decltype(&TessBaseAPIDelete) destroy;
};

template <class F> void lookUp(void* library, const char* name, F& into) {
  into = reinterpret_cast<F>(dlsym(library, name));
  if (!into)
    throw std::runtime_error(std::string("Text recognition could not start: ") + kLibrary +
                             " lacks " + name);
}

// Loaded once for the whole run and never unloaded (its threads and caches may outlive a call).
const Api& api() {
  static const Api loaded = [] {
    void* library = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
    if (!library)
      throw std::runtime_error(std::string("Text recognition could not start: the Tesseract "
                                           "library (") +
                               kLibrary + ") was not found");
    Api a{};
    lookUp(library, "TessBaseAPICreate", a.create);
    lookUp(library, "TessBaseAPIInit3", a.init);
    lookUp(library, "TessBaseAPISetImage", a.setImage);
    lookUp(library, "TessBaseAPISetSourceResolution", a.setSourceResolution);
    lookUp(library, "TessBaseAPIGetUTF8Text", a.getUtf8Text);
    lookUp(library, "TessDeleteText", a.deleteText);
    lookUp(library, "TessBaseAPIClear", a.clear);
    lookUp(library, "TessBaseAPIEnd", a.end);
    lookUp(library, "TessBaseAPIDelete", a.destroy);
    return a;
  }();
  return loaded;
}

} // namespace

struct OcrEngine::Engine {
  Engine(const Api& a, TessBaseAPI* h) : api(a), handle(h) {}
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;
  ~Engine() {
    api.end(handle);
    api.destroy(handle);
  }
  const Api& api;
  TessBaseAPI* handle;
};

OcrEngine::OcrEngine() = default;
OcrEngine::~OcrEngine() {
  // A recognition still under way on another thread finishes first.
  std::lock_guard lock(mutex_);
  engine_.reset();
}

bool OcrEngine::started() const {
  std::lock_guard lock(mutex_);
  return engine_ != nullptr;
}

std::string OcrEngine::recognize(const std::string& imagePath) {
  // Decoded before the lock: reading a picture needs no engine.
  // Upright: a portrait photo read sideways gives no amount and no date.
  const QImage image = images::loadImage(imagePath).convertToFormat(QImage::Format_Grayscale8);

  std::lock_guard lock(mutex_);
  if (!engine_) {
    const Api& a = api();
    auto engine = std::make_unique<Engine>(a, a.create());
    // nullptr: the tessdata folder Tesseract was built with (or TESSDATA_PREFIX).
    if (a.init(engine->handle, nullptr, "eng") != 0)
      throw std::runtime_error("Text recognition could not start: the English language data "
                               "(eng.traineddata) was not found");
    engine_ = std::move(engine);
  }
  const Api& a = engine_->api;
  a.setImage(engine_->handle, image.constBits(), image.width(), image.height(), 1,
             static_cast<int>(image.bytesPerLine()));
  a.setSourceResolution(engine_->handle, kAssumedDpi);
  char* text = a.getUtf8Text(engine_->handle);
  a.clear(engine_->handle);
  if (!text)
    throw std::runtime_error("Text recognition failed on this picture");
  std::string out(text);
  a.deleteText(text);
  return out;
}

} // namespace tavelo
