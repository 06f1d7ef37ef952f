/*
 * Checks how a PIN is hashed, compared and upgraded. The stored form is one string of four parts
 * joined by '$': scheme, iteration count, salt and hash, the last two in base64. pin::matches
 * takes cost and salt from that string, so the tests build variants with one altered part and
 * expect a mismatch. Documents may also hold the plain four digits, which matches accepts and
 * storeHashedIfPlain replaces once the right PIN is entered.
 */
#include "store/actions.h"
#include "store/pin.h"
#include "support/store_fixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tavelo {
namespace {

using testing::StoreFixture;

// Splits at each '$' and keeps empty parts: "a$$b" gives three parts, and an empty string gives
// one empty part. Indexing the result is only valid after its size is known.
std::vector<std::string> parts(const std::string& stored) {
  std::vector<std::string> out(1);
  for (const char c : stored) {
    if (c == '$')
      out.emplace_back();
    else
      out.back() += c;
  }
  return out;
}

// Gives a repeatable salt in place of a random one. The cast keeps the low eight bits, so with
// first = 7 a sum of 262 becomes 6. Different values of first differ in every byte.
pin::Bytes saltOf(unsigned char first) {
  pin::Bytes salt(pin::kSaltBytes);
  for (std::size_t i = 0; i < salt.size(); ++i)
    salt[i] = static_cast<unsigned char>(first + 17 * i);
  return salt;
}

TEST(PinStoredForm, IsSaltedAfreshOnEachSaveAndNeverFourDigits) {
  for (const char* digits : {"0000", "4821"}) {
    SCOPED_TRACE(digits);
    const std::string a = pin::hash(digits), b = pin::hash(digits);
    EXPECT_NE(a, b) << "a new salt each save";
    // If the stored form could pass for a PIN, it would be taken for the plain form that awaits
    // hashing.
    EXPECT_FALSE(pin::isPin(a));
    const std::vector<std::string> p = parts(a);
    ASSERT_EQ(p.size(), 4u) << a;
    EXPECT_EQ(p[0], "pbkdf2-sha256");
    EXPECT_EQ(p[1], std::to_string(pin::kIterations));
    EXPECT_NE(parts(b)[2], p[2]);
    EXPECT_TRUE(pin::matches(digits, a));
    // a and b have different salts and still both match, so the check must use the salt inside the
    // stored string.
    EXPECT_TRUE(pin::matches(digits, b));
  }
}

TEST(PinStoredForm, IsPbkdf2Sha256InStandardBase64AsStoresAlreadyHoldIt) {
  // Expected forms computed outside the program (Python's hashlib.pbkdf2_hmac and base64): a
  // change of digest, salt handling or encoding would lock users out of the PINs they stored.
  const std::string tavelo = "TaveloSaltBytes!";
  pin::Bytes counting(16);
  for (std::size_t i = 0; i < counting.size(); ++i)
    counting[i] = static_cast<unsigned char>(i);
  // salt and iterations are given explicitly, because pin::hash draws a new salt each time and its
  // output could not be compared with a fixed text. The iteration count appears in the second part
  // as plain digits, so 60'000 becomes "60000".
  struct Case {
    const char* digits;
    pin::Bytes salt;
    unsigned iterations;
    const char* stored;
  } cases[] = {
      {"4821", pin::Bytes(tavelo.begin(), tavelo.end()), 60'000,
       "pbkdf2-sha256$60000$VGF2ZWxvU2FsdEJ5dGVzIQ==$tMv99wE7oiOOxQtHzm6wUtOFkvaU4lSa2zs/2llG8lM="},
      {"0000", pin::Bytes(tavelo.begin(), tavelo.end()), 60'000,
       "pbkdf2-sha256$60000$VGF2ZWxvU2FsdEJ5dGVzIQ==$86S8W/BDKbUQTywWC5crJoIrBcU905gjecldzfvxkgw="},
      {"4821", counting, 1000,
       "pbkdf2-sha256$1000$AAECAwQFBgcICQoLDA0ODw==$Z6JOy8PjhRTmSedeSHtn7HxPh52Qj1lcDGYj1Pc79cU="},
      // Salt and hash that use '+' and '/' of the standard alphabet.
      {"9999", pin::Bytes(16, 0xff), 1,
       "pbkdf2-sha256$1$/////////////////////w==$zIKFnks+cvjNk5RrJjKzSFYqJOB+xs6C5bv/I+6j8u0="},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    EXPECT_EQ(pin::hashWith(c.digits, c.salt, c.iterations), c.stored);
    EXPECT_TRUE(pin::matches(c.digits, c.stored));
  }
}

TEST(PinCheck, MatchesHashedAndPlainFormsAndNothingDamaged) {
  // A low cost keeps the table quick; the stored cost is what the check uses.
  const std::string h = pin::hashWith("4821", saltOf(7), 1000);
  const std::vector<std::string> p = parts(h);
  // Replaces a single part of the valid form and leaves the other three intact, so a mismatch can
  // only come from that part.
  auto with = [&](std::size_t index, const std::string& value) {
    std::vector<std::string> q = p;
    q[index] = value;
    return q[0] + '$' + q[1] + '$' + q[2] + '$' + q[3];
  };
  std::string otherSalt = p[2];
  // Swaps one base64 letter for another, so the salt still decodes to the same length and only its
  // value differs. Here the first byte is 7, whose upper six bits encode as 'B'; it becomes 'A'
  // and the byte decodes to 3.
  otherSalt[0] = otherSalt[0] == 'A' ? 'B' : 'A';
  // The rows fail for different reasons. A cost of 999 is well formed but yields another hash,
  // while 0, "+1000", a value above kMaxIterations and one too big for 64 bits are refused as
  // costs. Plain forms must be exactly four digits, so an empty stored form does not match even an
  // empty entry.
  struct Case {
    const char* what;
    std::string entered;
    std::string stored;
    bool match;
  } cases[] = {
      {"right PIN", "4821", h, true},
      {"wrong PIN", "4822", h, false},
      {"three digits", "482", h, false},
      {"five digits", "48211", h, false},
      {"nothing entered", "", h, false},
      {"a higher stored cost is honoured", "4821", pin::hashWith("4821", saltOf(7), 2000), true},
      {"cost changed", "4821", with(1, "999"), false},
      {"salt changed", "4821", with(2, otherSalt), false},
      {"hash of another salt", "4821", with(3, parts(pin::hashWith("4821", saltOf(8), 1000))[3]),
       false},
      {"other scheme", "4821", with(0, "pbkdf2-sha1"), false},
      {"zero cost", "4821", with(1, "0"), false},
      {"cost beyond the bound", "4821", with(1, std::to_string(pin::kMaxIterations + 1)), false},
      {"cost overflowing", "4821", with(1, "99999999999999999999"), false},
      {"cost not a number", "4821", with(1, "+1000"), false},
      {"hash cut short", "4821", with(3, p[3].substr(0, 20)), false},
      {"hash not base64", "4821", with(3, "!!!!"), false},
      {"a fifth part", "4821", h + "$x", false},
      {"a missing part", "4821", p[0] + '$' + p[1] + '$' + p[2], false},
      {"plain four digits", "4821", "4821", true},
      {"plain, other digits", "4821", "4820", false},
      {"plain five digits", "4821", "48210", false},
      {"plain with a space", "4821", " 4821", false},
      {"empty stored form", "4821", "", false},
      {"empty against empty", "", "", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(pin::matches(c.entered, c.stored), c.match) << c.what << ": " << c.stored;
}

// digitsOf filters but does not shorten: "12345" keeps all five digits, so checking the length is
// left to the caller.
TEST(PinFields, KeepOnlyAsciiDigits) {
  struct Case {
    const char* typed;
    const char* kept;
  } cases[] = {
      // Arabic-Indic and full-width digits are not PIN digits.
      {"12a4", "124"}, {"", ""},     {" 1-2 3", "123"}, {"12345", "12345"},
      {"١٢٣٤", ""},    {"１２", ""}, {"x9y", "9"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(pin::digitsOf(c.typed), c.kept) << c.typed;
}

TEST(PinUpgrade, PlainDigitsAreReplacedByTheHashedFormOnlyAfterTheyMatch) {
  StoreFixture f;
  // setPin stores the text exactly as given, which is how this test gets plain digits into the
  // document.
  setPin(*f.store, "4821"); // a document written before hashing
  pin::storeHashedIfPlain(*f.store, "4820");
  EXPECT_EQ(f.state().pinHash, "4821") << "a wrong PIN changes nothing";

  pin::storeHashedIfPlain(*f.store, "4821");
  const std::string hashed = f.state().pinHash;
  // The upgrade changes only the form of the PIN; the lock must stay switched on.
  EXPECT_TRUE(f.state().pinEnabled);
  EXPECT_FALSE(pin::isPin(hashed));
  EXPECT_TRUE(pin::matches("4821", hashed));
  EXPECT_EQ(f.reopen().state().pinHash, hashed) << "written to the local store";

  // Hashing again would draw a new salt and so give another string; equality shows that the stored
  // form was left alone.
  pin::storeHashedIfPlain(*f.store, "4821");
  EXPECT_EQ(f.state().pinHash, hashed) << "a hashed form is kept as it is";
}

} // namespace
} // namespace tavelo
