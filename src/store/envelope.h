#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The encrypted backup envelope, {"v":1,"salt":…,"iv":…,"ct":…}: the plain backup document sealed
// with AES-256-GCM under a key derived from a passphrase (PBKDF2-HMAC-SHA-256). Files made by the
// browser version (Web Crypto) open here and the other way round, byte for byte.
//
// Key derivation is deliberately slow (a tenth of a second or more): every function here is pure
// and thread-safe, so a view can run it away from the user interface thread.
namespace tavelo::envelope {

inline constexpr int kVersion = 1;
inline constexpr unsigned kIterations = 200'000;
inline constexpr std::size_t kSaltBytes = 16;
inline constexpr std::size_t kIvBytes = 12;
inline constexpr std::size_t kTagBytes = 16;
inline constexpr std::size_t kMinPassphraseChars = 6;

inline constexpr std::string_view kPassphraseTooShort = "Passphrase must be at least 6 characters.";
inline constexpr std::string_view kPassphraseMissing = "Enter the passphrase used at export.";
inline constexpr std::string_view kUnsupportedVersion = "Unsupported backup version";
inline constexpr std::string_view kImportFailed = "Import failed";
inline constexpr std::string_view kExportFailed = "Export failed";

using Bytes = std::vector<unsigned char>;

// `text` is the envelope (sealing) or the plain document (opening) when ok, else `error` says why
// in the words the user sees.
struct Result {
  bool ok = false;
  std::string text;
  std::string error;
};

// At least six characters (Unicode code points; spaces count).
bool passphraseLongEnough(std::string_view passphrase);

// A file is an envelope when it parses as a JSON object with the members `v`, `salt` and `ct`.
bool isEnvelope(std::string_view fileText);

// Seals with a fresh random salt and IV.
Result seal(std::string_view plain, std::string_view passphrase);
// Seals with the given salt and IV; AES-GCM is deterministic for them, which tests rely on.
Result sealWith(std::string_view plain, std::string_view passphrase, const Bytes& salt,
                const Bytes& iv);
// Opens an envelope's text. A wrong passphrase and damaged data are indistinguishable by design
// and both give kImportFailed.
Result open(std::string_view envelopeText, std::string_view passphrase);

// Standard alphabet with padding, as btoa writes.
std::string base64Encode(const unsigned char* data, std::size_t size);
// As atob reads: ASCII white space is skipped and padding may be left out.
std::optional<Bytes> base64Decode(std::string_view text);

} // namespace tavelo::envelope
