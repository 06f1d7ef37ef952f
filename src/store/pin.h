#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tavelo {
class AppStore;
}

// The four-digit PIN: its stored form and its check.
//
// The stored form is one text, "pbkdf2-sha256$<iterations>$<salt>$<hash>" (salt and hash in
// base64), with a fresh random salt for each save. It always holds letters, so it is never taken
// for the four plain digits that documents written before hashing hold.
//
// A PIN has only 10,000 values, so no hashing cost stops someone who can read the store from
// trying them all; the hash keeps the digits from being read off the file at a glance. The cost is
// kept low enough to run on the window's thread without a visible pause.
namespace tavelo::pin {

inline constexpr std::size_t kDigits = 4;
inline constexpr std::string_view kScheme = "pbkdf2-sha256";
// About 20 ms a check here (40 ms when the machine is busy): changing a PIN checks the current one
// and hashes the new one on the window's thread, and both together stay well below a visible pause.
inline constexpr unsigned kIterations = 60'000;
// Room for a later, higher cost; a count beyond it is taken as damaged, as it would hang the check.
inline constexpr unsigned kMaxIterations = 1'000'000;
inline constexpr std::size_t kSaltBytes = 16;
inline constexpr std::size_t kHashBytes = 32;

using Bytes = std::vector<unsigned char>;

// Exactly four ASCII digits.
bool isPin(std::string_view text);

// The ASCII digits of `text` in order: what a PIN field keeps of what is typed or pasted.
std::string digitsOf(std::string_view text);

// The stored form of `digits` with a fresh random salt. Throws std::runtime_error when the system
// cannot give random bytes or OpenSSL fails.
std::string hash(std::string_view digits);
// With a given salt and cost (tests, and the check itself).
std::string hashWith(std::string_view digits, const Bytes& salt, unsigned iterations);

// Whether `digits` (exactly four) match the stored form: hashed, or four plain digits compared
// directly. An empty or damaged stored form matches nothing.
bool matches(std::string_view digits, std::string_view stored);

// After a successful check: a stored value of four plain digits is replaced by its hashed form
// (setPin). Does nothing when the stored form is hashed already or does not match.
void storeHashedIfPlain(AppStore& store, std::string_view digits);

} // namespace tavelo::pin
