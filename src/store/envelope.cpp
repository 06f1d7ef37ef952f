/*
 * Seals a text under a passphrase into a JSON envelope and opens it again. Sealing derives a key
 * from passphrase and salt, encrypts with the IV, and writes salt, IV and ciphertext as base64
 * members; opening reads those members back, derives the same key and decrypts. Key derivation,
 * the cipher and the decoder report failure with false or an empty optional, which the public
 * functions turn into fixed error texts. No state is kept between calls.
 */
#include "envelope.h"

#include "core/json.h"

#include <array>
#include <climits>
#include <memory>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace tavelo::envelope {

namespace {

constexpr std::size_t kKeyBytes = 32;
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Returns -1 for a character outside the alphabet, which includes '=', '-' and '_', so the decoder
// fails on them.
int sextet(char c) {
  if (c >= 'A' && c <= 'Z')
    return c - 'A';
  if (c >= 'a' && c <= 'z')
    return c - 'a' + 26;
  if (c >= '0' && c <= '9')
    return c - '0' + 52;
  if (c == '+')
    return 62;
  if (c == '/')
    return 63;
  return -1;
}

// Wiped when it goes away, so the key does not linger in freed memory.
struct Key {
  std::array<unsigned char, kKeyBytes> bytes{};
  // OPENSSL_cleanse rather than memset, because clearing an object that is about to die may be
  // optimised away.
  ~Key() { OPENSSL_cleanse(bytes.data(), bytes.size()); }
};

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

CipherContext newContext() {
  return CipherContext(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
}

bool fitsInt(std::size_t n) {
  return n <= static_cast<std::size_t>(INT_MAX);
}

bool deriveKey(std::string_view passphrase, const Bytes& salt, Key& key) {
  // The lengths go to OpenSSL as int, so a larger size is refused here instead of being mangled by
  // the cast.
  if (!fitsInt(passphrase.size()) || !fitsInt(salt.size()))
    return false;
  // OpenSSL wants a non-null pointer even for an empty salt.
  static const unsigned char kNoSalt = 0;
  return PKCS5_PBKDF2_HMAC(passphrase.data(), static_cast<int>(passphrase.size()),
                           salt.empty() ? &kNoSalt : salt.data(), static_cast<int>(salt.size()),
                           static_cast<int>(kIterations), EVP_sha256(),
                           static_cast<int>(key.bytes.size()), key.bytes.data()) == 1;
}

// The ciphertext followed by the tag, as Web Crypto's encrypt gives it.
std::optional<Bytes> encrypt(const Key& key, const Bytes& iv, std::string_view plain) {
  if (iv.empty() || !fitsInt(iv.size()) || !fitsInt(plain.size() + kTagBytes))
    return std::nullopt;
  CipherContext ctx = newContext();
  // Order matters: the cipher is chosen first, then the IV length, then key and IV, because the
  // last call reads as many IV bytes as the length set before it.
  if (!ctx || EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
      EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, static_cast<int>(iv.size()),
                          nullptr) != 1 ||
      EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, key.bytes.data(), iv.data()) != 1)
    return std::nullopt;
  Bytes out(plain.size() + kTagBytes);
  int written = 0;
  // An empty plaintext skips the update and yields the tag alone, 16 bytes, which decrypt()
  // accepts as an empty text.
  if (!plain.empty() && EVP_EncryptUpdate(ctx.get(), out.data(), &written,
                                          reinterpret_cast<const unsigned char*>(plain.data()),
                                          static_cast<int>(plain.size())) != 1)
    return std::nullopt;
  int tail = 0;
  // GCM has a tag to give only after the final step; it goes right behind the ciphertext, at
  // offset plain.size().
  if (EVP_EncryptFinal_ex(ctx.get(), out.data() + written, &tail) != 1 ||
      static_cast<std::size_t>(written + tail) != plain.size() ||
      EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, static_cast<int>(kTagBytes),
                          out.data() + plain.size()) != 1)
    return std::nullopt;
  return out;
}

std::optional<std::string> decrypt(const Key& key, const Bytes& iv, const Bytes& sealed) {
  if (iv.empty() || !fitsInt(iv.size()) || sealed.size() < kTagBytes || !fitsInt(sealed.size()))
    return std::nullopt;
  const std::size_t size = sealed.size() - kTagBytes;
  std::array<unsigned char, kTagBytes> tag{};
  std::copy(sealed.end() - static_cast<std::ptrdiff_t>(kTagBytes), sealed.end(), tag.begin());
  CipherContext ctx = newContext();
  if (!ctx || EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
      EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, static_cast<int>(iv.size()),
                          nullptr) != 1 ||
      EVP_DecryptInit_ex(ctx.get(), nullptr, nullptr, key.bytes.data(), iv.data()) != 1)
    return std::nullopt;
  std::string out(size, '\0');
  int written = 0;
  if (size > 0 && EVP_DecryptUpdate(ctx.get(), reinterpret_cast<unsigned char*>(out.data()),
                                    &written, sealed.data(), static_cast<int>(size)) != 1)
    return std::nullopt;
  int tail = 0;
  // The tag must be set before the final step, which compares it. Until then the bytes in `out`
  // are unverified, so on a mismatch they are dropped and not returned.
  if (EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, static_cast<int>(kTagBytes),
                          tag.data()) != 1 ||
      EVP_DecryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(out.data()) + written,
                          &tail) != 1)
    return std::nullopt;
  return out;
}

// A missing member, one that is not a string and one that is not base64 all give the same empty
// result.
std::optional<Bytes> base64Member(const json::Value& envelope, const char* name) {
  const json::Value* v = envelope.find(name);
  if (!v || !v->isString())
    return std::nullopt;
  return base64Decode(v->asString());
}

Result failure(std::string_view error) {
  return Result{false, {}, std::string(error)};
}

} // namespace

bool passphraseLongEnough(std::string_view passphrase) {
  std::size_t chars = 0;
  // Counts bytes that are not UTF-8 continuation bytes (binary 10xxxxxx), so "é", stored as C3 A9,
  // counts once.
  for (const char c : passphrase)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
      ++chars;
  return chars >= kMinPassphraseChars;
}

bool isEnvelope(std::string_view fileText) {
  try {
    const json::Value v = json::parse(fileText);
    return v.find("v") && v.find("salt") && v.find("ct");
  } catch (const json::ParseError&) {
    return false;
  }
}

Result seal(std::string_view plain, std::string_view passphrase) {
  // GCM must not see the same key and IV for two different texts. A new salt changes the key and
  // the IV is new as well, so sealing twice with one passphrase gives unrelated envelopes.
  Bytes salt(kSaltBytes);
  Bytes iv(kIvBytes);
  if (RAND_bytes(salt.data(), static_cast<int>(salt.size())) != 1 ||
      RAND_bytes(iv.data(), static_cast<int>(iv.size())) != 1)
    return failure(kExportFailed);
  return sealWith(plain, passphrase, salt, iv);
}

Result sealWith(std::string_view plain, std::string_view passphrase, const Bytes& salt,
                const Bytes& iv) {
  if (!passphraseLongEnough(passphrase))
    return failure(kPassphraseTooShort);
  Key key;
  if (!deriveKey(passphrase, salt, key))
    return failure(kExportFailed);
  const std::optional<Bytes> sealed = encrypt(key, iv, plain);
  if (!sealed)
    return failure(kExportFailed);
  std::string out = "{\"v\":" + std::to_string(kVersion) + ",\"salt\":";
  json::writeString(base64Encode(salt.data(), salt.size()), out);
  out += ",\"iv\":";
  json::writeString(base64Encode(iv.data(), iv.size()), out);
  out += ",\"ct\":";
  json::writeString(base64Encode(sealed->data(), sealed->size()), out);
  out += '}';
  return Result{true, std::move(out), {}};
}

Result open(std::string_view envelopeText, std::string_view passphrase) {
  if (passphrase.empty())
    return failure(kPassphraseMissing);
  json::Value envelope;
  try {
    envelope = json::parse(envelopeText);
  } catch (const json::ParseError&) {
    return failure(kImportFailed);
  }
  // The version is checked before the other members and before the slow key derivation; a missing
  // or non-numeric `v` counts as unsupported too.
  const json::Value* v = envelope.find("v");
  if (!v || !v->isNumber() || v->asNumber() != kVersion)
    return failure(kUnsupportedVersion);
  const std::optional<Bytes> salt = base64Member(envelope, "salt");
  const std::optional<Bytes> iv = base64Member(envelope, "iv");
  const std::optional<Bytes> sealed = base64Member(envelope, "ct");
  if (!salt || !iv || !sealed)
    return failure(kImportFailed);
  Key key;
  if (!deriveKey(passphrase, *salt, key))
    return failure(kImportFailed);
  std::optional<std::string> plain = decrypt(key, *iv, *sealed);
  if (!plain)
    return failure(kImportFailed);
  return Result{true, std::move(*plain), {}};
}

std::string base64Encode(const unsigned char* data, std::size_t size) {
  std::string out;
  out.reserve((size + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 3 <= size; i += 3) {
    const unsigned n = (data[i] << 16) | (data[i + 1] << 8) | data[i + 2];
    out += kAlphabet[(n >> 18) & 63];
    out += kAlphabet[(n >> 12) & 63];
    out += kAlphabet[(n >> 6) & 63];
    out += kAlphabet[n & 63];
  }
  // One byte left over: "M" is 77, whose top six bits are 19 ('T') and whose low two bits, shifted
  // up, are 16 ('Q'), giving "TQ==".
  if (size - i == 1) {
    const unsigned n = data[i] << 16;
    out += kAlphabet[(n >> 18) & 63];
    out += kAlphabet[(n >> 12) & 63];
    out += "==";
  } else if (size - i == 2) {
    const unsigned n = (data[i] << 16) | (data[i + 1] << 8);
    out += kAlphabet[(n >> 18) & 63];
    out += kAlphabet[(n >> 12) & 63];
    out += kAlphabet[(n >> 6) & 63];
    out += '=';
  }
  return out;
}

std::optional<Bytes> base64Decode(std::string_view text) {
  std::string data;
  data.reserve(text.size());
  for (const char c : text)
    if (c != ' ' && c != '\t' && c != '\n' && c != '\f' && c != '\r')
      data += c;
  // Padding is removed only where it completes a group of four. "TQ==" becomes "TQ", while "TQ="
  // keeps its '=' and fails in the loop below.
  if (data.size() % 4 == 0 && data.ends_with('=')) {
    data.pop_back();
    if (data.ends_with('='))
      data.pop_back();
  }
  // A single character in the last group carries six bits, too few for a byte, so no valid
  // encoding has this length.
  if (data.size() % 4 == 1)
    return std::nullopt;
  Bytes out;
  out.reserve(data.size() / 4 * 3 + 2);
  unsigned buffer = 0;
  int bits = 0;
  for (const char c : data) {
    const int s = sextet(c);
    if (s < 0)
      return std::nullopt;
    // At most 6 bits wait from earlier rounds, so 12 are in use and the mask only discards bytes
    // already written. For "TQ" the buffer is 19 * 64 + 16 = 1232 with 12 bits; shifted right by 4
    // it gives 77, "M", and 4 bits remain.
    buffer = ((buffer << 6) | static_cast<unsigned>(s)) & 0xFFFFu;
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out.push_back(static_cast<unsigned char>((buffer >> bits) & 0xFF));
    }
  }
  // Left-over bits of a short final group are dropped, as atob does.
  return out;
}

} // namespace tavelo::envelope
