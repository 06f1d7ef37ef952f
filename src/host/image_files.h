#pragma once

#include <QImage>
#include <string>
#include <string_view>
#include <vector>

namespace tavelo::images {

struct PixelSize {
  int width = 0;
  int height = 0;
  friend bool operator==(const PixelSize&, const PixelSize&) = default;
};

// The size a picture is stored at: first the width is brought down to `limit` (the height
// following, rounded halves up), then the height; smaller pictures keep their size. Never less
// than one pixel each way, so a very thin strip still makes a picture.
PixelSize fitInside(int width, int height, int limit = 600);

// Decodes the picture at `path` upright (a phone's orientation tag applied). Throws
// std::runtime_error with a message ready to show ("Could not read photo.heic — not a picture")
// when the file cannot be decoded. Safe to call away from the window's thread.
QImage loadImage(const std::string& path);

// The file-name patterns of the pictures the user may pick ("*.jpg", "*.png", …): those of the
// usual photo formats this installation can actually decode.
std::vector<std::string> offeredImagePatterns();

// Decodes the picture at `path`, scales it to fitInside(…, 600), encodes it as JPEG at quality 75
// and returns it as a "data:image/jpeg;base64,…" URL. Throws std::runtime_error with a message
// ready to show ("Could not read photo.heic — not a picture") when the file cannot be decoded.
// Safe to call away from the window's thread.
std::string prepareImage(const std::string& path);

// The picture inside a "data:image/…;base64,…" URL; a null image when it holds none.
QImage imageOfDataUrl(std::string_view dataUrl);

} // namespace tavelo::images
