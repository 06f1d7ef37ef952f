/*
 * Hashes PIN digits into a text that carries its own scheme, iteration count and salt, and checks
 * digits against such a text. A stored value may also be the plain digits; these are compared
 * directly, and can be replaced by a hash once the right digits are given.
 */
#include "pin.h"

#include "actions.h"
#include "app_store.h"
#include "envelope.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <optional>
#include <stdexcept>

namespace tavelo::pin {

namespace {

struct Stored {
  unsigned iterations = 0;
  Bytes salt;
  Bytes hash;
};

// Splits "scheme$iterations$salt$hash"; anything else is damaged.
std::optional<Stored> parse(std::string_view text) {
  std::array<std::string_view, 4> parts;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    // The first three parts must end in '$'; the last takes all that remains, so a surplus '$'
    // lands in it and is rejected below.
    const std::size_t end = i + 1 < parts.size() ? text.find('$') : text.size();
    if (end == std::string_view::npos)
      return std::nullopt;
    parts[i] = text.substr(0, end);
    // For the last part end + 1 is past the end, and remove_prefix must not be given more than the
    // size.
    text.remove_prefix(std::min(end + 1, text.size()));
  }
  if (parts[0] != kScheme || parts[3].find('$') != std::string_view::npos)
    return std::nullopt;
  Stored s;
  const auto [rest, error] =
      std::from_chars(parts[1].data(), parts[1].data() + parts[1].size(), s.iterations);
  // from_chars stops at the first non-digit, so "1000x" reads as 1000 and only the check of `rest`
  // rejects it. The upper limit bounds the work a damaged text can ask for.
  if (error != std::errc() || rest != parts[1].data() + parts[1].size() || s.iterations == 0 ||
      s.iterations > kMaxIterations)
    return std::nullopt;
  std::optional<Bytes> salt = envelope::base64Decode(parts[2]);
  std::optional<Bytes> hash = envelope::base64Decode(parts[3]);
  // matches() compares kHashBytes bytes without looking at the size, so any other length must be
  // refused here.
  if (!salt || !hash || salt->empty() || hash->size() != kHashBytes)
    return std::nullopt;
  s.salt = std::move(*salt);
  s.hash = std::move(*hash);
  return s;
}

Bytes derive(std::string_view digits, const Bytes& salt, unsigned iterations) {
  Bytes out(kHashBytes);
  if (salt.empty() || salt.size() > static_cast<std::size_t>(INT_MAX) || iterations == 0 ||
      iterations > static_cast<unsigned>(INT_MAX) ||
      PKCS5_PBKDF2_HMAC(digits.data(), static_cast<int>(digits.size()), salt.data(),
                        static_cast<int>(salt.size()), static_cast<int>(iterations), EVP_sha256(),
                        static_cast<int>(out.size()), out.data()) != 1)
    throw std::runtime_error("The PIN could not be hashed");
  return out;
}

bool sameBytes(const unsigned char* a, const unsigned char* b, std::size_t size) {
  // Constant time, so how long a check takes says nothing about how close a guess was.
  return CRYPTO_memcmp(a, b, size) == 0;
}

} // namespace

bool isPin(std::string_view text) {
  return text.size() == kDigits &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string digitsOf(std::string_view text) {
  std::string out;
  for (const char c : text)
    if (c >= '0' && c <= '9')
      out += c;
  return out;
}

std::string hashWith(std::string_view digits, const Bytes& salt, unsigned iterations) {
  const Bytes h = derive(digits, salt, iterations);
  return std::string(kScheme) + '$' + std::to_string(iterations) + '$' +
         envelope::base64Encode(salt.data(), salt.size()) + '$' +
         envelope::base64Encode(h.data(), h.size());
}

std::string hash(std::string_view digits) {
  Bytes salt(kSaltBytes);
  if (RAND_bytes(salt.data(), static_cast<int>(salt.size())) != 1)
    throw std::runtime_error("No random bytes for the PIN's salt");
  return hashWith(digits, salt, kIterations);
}

bool matches(std::string_view digits, std::string_view stored) {
  if (!isPin(digits))
    return false;
  // Both sides passed isPin(), so each has exactly kDigits bytes to compare.
  if (isPin(stored))
    return sameBytes(reinterpret_cast<const unsigned char*>(digits.data()),
                     reinterpret_cast<const unsigned char*>(stored.data()), kDigits);
  const std::optional<Stored> s = parse(stored);
  if (!s)
    return false;
  // Uses the stored salt and count, not kIterations, so hashes made with another count still
  // match. A failure in OpenSSL throws rather than counting as a wrong PIN.
  const Bytes h = derive(digits, s->salt, s->iterations);
  return sameBytes(h.data(), s->hash.data(), kHashBytes);
}

void storeHashedIfPlain(AppStore& store, std::string_view digits) {
  const std::string& stored = store.state().pinHash;
  // The isPin() test keeps an already hashed value from being hashed anew at each call. `stored`
  // refers into the store's state, so it is not read after setPin().
  if (isPin(stored) && matches(digits, stored))
    setPin(store, hash(digits));
}

} // namespace tavelo::pin
