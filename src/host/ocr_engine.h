#pragma once

#include <memory>
#include <mutex>
#include <string>

namespace tavelo {

// The Tesseract engine with its English data, found in the default tessdata folder of the
// system. The library is loaded and the engine started at the first recognition and kept for the
// rest of the run (loading it with the program cost every start a few dozen libraries); a start
// that fails is tried again at the next call. Thread-safe: calls wait for one another.
class OcrEngine {
public:
  OcrEngine();
  ~OcrEngine();
  OcrEngine(const OcrEngine&) = delete;
  OcrEngine& operator=(const OcrEngine&) = delete;

  // The text of the picture at `imagePath`. Blocks for as long as recognition takes, so call it
  // away from the window's thread. Throws std::runtime_error with a message ready to show when
  // the picture cannot be read or the engine cannot start.
  std::string recognize(const std::string& imagePath);

  bool started() const;

private:
  struct Engine;
  mutable std::mutex mutex_;
  std::unique_ptr<Engine> engine_; // null until a start succeeds
};

} // namespace tavelo
