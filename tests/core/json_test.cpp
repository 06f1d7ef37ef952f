/*
 * Pins down a JSON library whose output has to match JavaScript byte for byte, mostly through
 * tables of input and expected result. The writer is tested first, from plain values, then the
 * reader, whose results are often written out again to show that both agree. Malformed text has to
 * raise a parse error carrying the byte offset of the problem. A second entry point splits an
 * array into elements and flags those whose source text is already what the writer would produce.
 * The closing tests cover the value type: lenient reads, access that changes the type, and
 * equality.
 */
#include "core/json.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace json = tavelo::json;

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// A copy of `text` in its own allocation with nothing after it, so that a read past the end is
// caught by the sanitizers.
struct ExactBuffer {
  explicit ExactBuffer(std::string_view text)
      : data(std::make_unique<char[]>(text.size() + 1) /* +1: new char[0] */), size(text.size()) {
    std::memcpy(data.get(), text.data(), text.size());
  }
  // Points into data, so it is valid only while this object lives. The length is carried
  // separately and no terminator is promised.
  std::string_view view() const { return {data.get(), size}; }
  std::unique_ptr<char[]> data;
  std::size_t size;
};

// Makes control characters and broken UTF-8 readable in failure messages: "\xc3\xa9" becomes "c3
// a9 ".
std::string hexBytes(std::string_view s) {
  std::string out;
  // unsigned char matters here: a signed 0xc3 would reach the format as a negative int and print
  // as ffffffc3.
  for (unsigned char c : s) {
    // Room for two digits, the blank and the terminating zero.
    char buf[4];
    std::snprintf(buf, sizeof buf, "%02x ", c);
    out += buf;
  }
  return out;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Writer

TEST(JsonWriter, NumbersAsJavaScript) {
  struct Case {
    double value;
    const char* text;
  };
  // The form changes at two borders: 1e20 is written in plain digits but 1e21 with an exponent,
  // and 0.000001 in plain digits but 1e-7 with an exponent. In between, the shortest digits that
  // read back as the same double are used, so 0.1 + 0.2 needs 17 of them. Minus zero loses its
  // sign, and NaN and the infinities become null because JSON has no text for them.
  const Case cases[] = {
      {0.0, "0"},
      {-0.0, "0"},
      {1, "1"},
      {-1, "-1"},
      {1.5, "1.5"},
      {-0.5, "-0.5"},
      {0.1, "0.1"},
      {0.1 + 0.2, "0.30000000000000004"},
      {123.456, "123.456"},
      {1.0000000000000002, "1.0000000000000002"},
      {1e15, "1000000000000000"},
      {1e20, "100000000000000000000"},
      {1e21, "1e+21"},
      {123456789012345680000.0, "123456789012345680000"},
      {9007199254740992.0, "9007199254740992"},
      {9007199254740994.0, "9007199254740994"},
      {-9007199254740994.0, "-9007199254740994"},
      {0.000001, "0.000001"},
      {0.0000015, "0.0000015"},
      {2.5e-5, "0.000025"},
      {1e-7, "1e-7"},
      {1.5e-7, "1.5e-7"},
      {1.2345e-7, "1.2345e-7"},
      {5e-324, "5e-324"},
      {-1e300, "-1e+300"},
      {-2.5e30, "-2.5e+30"},
      {1e100, "1e+100"},
      {1.7976931348623157e308, "1.7976931348623157e+308"},
      {std::nan(""), "null"},
      {kInf, "null"},
      {-kInf, "null"},
  };
  for (const Case& c : cases) {
    // The leading mark shows that writeNumber appends to the string and keeps what is already
    // there.
    std::string out = "<";
    json::writeNumber(c.value, out);
    EXPECT_EQ(out, std::string("<") + c.text) << "value " << c.value;
    EXPECT_EQ(json::stringify(json::Value(c.value)), c.text);
  }
}

TEST(JsonWriter, StringEscapesAndEncoding) {
  struct Case {
    // A std::string rather than a char pointer, since one case holds a zero byte in the text.
    std::string stored;
    std::string text;
  };
  // In the broken UTF-8 cases the number of replacement characters matters. E2 82 is a valid start
  // that was cut short and gives one. In ED A0 the second byte cannot follow the first, so each
  // byte gives its own, and F4 90 80 80 gives four for the same reason.
  const Case cases[] = {
      {"", R"("")"},
      {"plain text", R"("plain text")"},
      {"a\"b\\c", R"("a\"b\\c")"},
      {"\b\f\n\r\t", R"("\b\f\n\r\t")"},
      {std::string("\0\x01\x1f", 3), R"("\u0000\u0001\u001f")"},
      {"\x7f/<>", "\"\x7f/<>\""},
      {"\xc3\xa9\xf0\x9f\x98\x80", "\"\xc3\xa9\xf0\x9f\x98\x80\""}, // é 😀 stay raw
      // Lone surrogates (WTF-8) are escaped in lower case, as JS does.
      {"\xed\xa0\x80", R"("\ud800")"},
      {"x\xed\xbf\xbfy", R"("x\udfffy")"},
      {"\xed\xb8\x80\xed\xa0\xbd", R"("\ude00\ud83d")"},
      // A high surrogate followed by a low one is one character to JS.
      {"\xed\xa0\xbd\xed\xb8\x80", "\"\xf0\x9f\x98\x80\""},
      // Bytes that are not UTF-8 become U+FFFD.
      {"\xff", "\"\xef\xbf\xbd\""},
      {"a\xc0\x80z", "\"a\xef\xbf\xbd\xef\xbf\xbdz\""},
      {"\xe2\x82", "\"\xef\xbf\xbd\""},
      {"\xed\xa0", "\"\xef\xbf\xbd\xef\xbf\xbd\""},
      {"\xf4\x90\x80\x80", "\"\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\""},
  };
  for (const Case& c : cases) {
    std::string out = "<";
    json::writeString(c.stored, out);
    EXPECT_EQ(out, "<" + c.text) << hexBytes(c.stored);
  }
}

TEST(JsonWriter, CompactTextRoundTripsByteForByte) {
  // Each document is already in the writer's form: no blanks, shortest numbers, lower-case escapes
  // used only where needed, and array index keys first in rising order. "01" and "-1" do not count
  // as indexes and stay where they were inserted. Text in any other form could not come back
  // unchanged.
  const char* docs[] = {
      "null",
      "true",
      "-1.5",
      R"("x")",
      "[]",
      "{}",
      "[[],{},[{}],[[[]]]]",
      R"({"a":1,"b":[true,false,null],"c":{"d":"e","f":{"g":[]}}})",
      "[1e+21,1e-7,0.000001,123.456,-0.5,5e-324,9007199254740993000]",
      R"({"":"","\u0000":"\"\\"})",
      R"({"0":1,"7":2,"10":3,"a":4,"01":5,"-1":6})",
      "[\"\\u001f\\b\\f\\n\\r\\t/\xc3\xa9\xf0\x9f\x98\x80\\ud800\x7f\"]",
  };
  for (const char* doc : docs) {
    EXPECT_EQ(json::stringify(json::parse(doc)), doc);
  }
}

TEST(JsonWriter, ArrayIndexKeysComeFirstAsInJavaScript) {
  json::Value v;
  // The largest array index is 4294967294, which is 2^32 - 2, so 4294967295 is an ordinary key.
  // Indexes sort by number, putting "2" before "10"; the other keys keep the order of insertion.
  for (const char* key : {"b", "10", "2", "01", "4294967295", "4294967294", "-1", "0"}) {
    // v starts as null and the first set turns it into an object. Each value repeats its key, so a
    // value that got separated from its key during ordering would show.
    v.set(key, json::Value(key));
  }
  EXPECT_EQ(json::stringify(v), R"({"0":"0","2":"2","10":"10","4294967294":"4294967294",)"
                                R"("b":"b","01":"01","4294967295":"4294967295","-1":"-1"})");
  EXPECT_EQ(json::stringifyPretty(json::parse(R"({"b":1,"3":2})")),
            "{\n  \"3\": 2,\n  \"b\": 1\n}");
}

TEST(JsonWriter, PrettyAsStringifyWithIndent) {
  struct Case {
    const char* doc;
    int indent;
    const char* text;
  };
  // Empty arrays and objects stay on one line at any depth, and an indent of 0 gives the compact
  // text without line breaks.
  const Case cases[] = {
      {"[]", 2, "[]"},
      {"{}", 2, "{}"},
      {"1", 2, "1"},
      {R"("a")", 2, R"("a")"},
      {"[[]]", 2, "[\n  []\n]"},
      {R"({"a":1,"b":[1,2],"c":{},"d":[],"e":{"f":null}})", 2,
       "{\n  \"a\": 1,\n  \"b\": [\n    1,\n    2\n  ],\n  \"c\": {},\n  \"d\": [],\n  \"e\": {\n"
       "    \"f\": null\n  }\n}"},
      {R"([{"a":"x y"}])", 4, "[\n    {\n        \"a\": \"x y\"\n    }\n]"},
      {R"({"a":[1]})", 0, R"({"a":[1]})"},
      {"[1]", 12, "[\n          1\n]"}, // clamped to 10, as JS
  };
  for (const Case& c : cases) {
    EXPECT_EQ(json::stringifyPretty(json::parse(c.doc), c.indent), c.text) << c.doc;
  }
}

// ---------------------------------------------------------------------------------------------
// Reader

TEST(JsonReader, StringsDecodeAndWriteBackAsJavaScript) {
  struct Case {
    const char* text;
    std::string stored;
    const char* written;
  };
  const Case cases[] = {
      {R"("\u00e9")", "\xc3\xa9", "\"\xc3\xa9\""},
      {R"("\u20AC")", "\xe2\x82\xac", "\"\xe2\x82\xac\""},
      {R"("\ud83d\ude00")", "\xf0\x9f\x98\x80", "\"\xf0\x9f\x98\x80\""},
      {R"("\uD83D\uDE00")", "\xf0\x9f\x98\x80", "\"\xf0\x9f\x98\x80\""},
      {R"("\uD800")", "\xed\xa0\x80", R"("\ud800")"},
      {R"("\udc00x")", "\xed\xb0\x80x", R"("\udc00x")"},
      {R"("\ud800\u0041")",
       "\xed\xa0\x80"
       "A",
       R"("\ud800A")"},
      {R"("\ud800\ud83d\ude00")", "\xed\xa0\x80\xf0\x9f\x98\x80", "\"\\ud800\xf0\x9f\x98\x80\""},
      {R"("\udead\ud800")", "\xed\xba\xad\xed\xa0\x80", R"("\udead\ud800")"},
      {R"("\u0000")", std::string(1, '\0'), R"("\u0000")"},
      {R"("\u001F\u0008\u000a")", "\x1f\b\n", R"("\u001f\b\n")"},
      {R"("\/\"\\")", "/\"\\", R"("/\"\\")"},
      {"\"\xc3\xa9\x7f\"", "\xc3\xa9\x7f", "\"\xc3\xa9\x7f\""},
  };
  for (const Case& c : cases) {
    const json::Value v = json::parse(c.text);
    // Compared as hex so that a mismatch in unprintable bytes can be read in the report.
    EXPECT_EQ(hexBytes(v.asString()), hexBytes(c.stored)) << c.text;
    EXPECT_EQ(json::stringify(v), c.written) << c.text;
  }
}

TEST(JsonReader, NumbersAreCorrectlyRounded) {
  struct Case {
    std::string text;
    double value;
  };
  // The smallest double is about 4.94e-324, so 2.4703282292062328e-324, just above half of it,
  // rounds up to it while 2e-324 falls to zero. At the top, ...158e308 still rounds down to the
  // largest double and ...159e308 overflows to infinity. In the long cases digits and exponent
  // have to be weighed together: a 1 with 400 zeros and e-300 is 1e100, although the digits alone
  // would overflow.
  const Case cases[] = {
      {"0", 0.0},
      {"-0", -0.0},
      {"0.000", 0.0},
      {"0e400", 0.0},
      {"1E2", 100},
      {"1e+2", 100},
      {"-123.456e-2", -1.23456},
      {"0.1", 0.1},
      {"9007199254740993", 9007199254740992.0}, // tie goes to even
      {"123456789012345678901234567890", 1.2345678901234568e29},
      {"2.2250738585072011e-308", 2.2250738585072011e-308},
      {"5e-324", 5e-324},
      {"2.4703282292062328e-324", 5e-324},
      {"2e-324", 0.0},
      {"1e-400", 0.0},
      {"-1e-400", -0.0},
      {"1.7976931348623158e308", 1.7976931348623157e308},
      {"1.7976931348623159e308", kInf},
      {"1e400", kInf},
      {"-1e400", -kInf},
      {"0." + std::string(400, '0') + "1e5", 0.0},
      {"1" + std::string(400, '0') + "e-10", kInf},
      {"1" + std::string(400, '0') + "e-300", 1e100},
      {"1e99999999999999999999999", kInf},
  };
  for (const Case& c : cases) {
    // The fallback of -999 is not among the expected values, so a result that is not a number
    // fails the comparison.
    const double d = json::parse(c.text).asNumber(-999);
    EXPECT_EQ(d, c.value) << c.text;
    // 0.0 == -0.0 holds, so the sign needs a check of its own.
    EXPECT_EQ(std::signbit(d), std::signbit(c.value)) << c.text;
  }
}

TEST(JsonReader, RejectsMalformedTextWithOffset) {
  struct Case {
    std::string text;
    std::size_t offset;
  };
  const Case cases[] = {
      {"", 0},
      {"   ", 3},
      {"[", 1},
      {"[1,]", 3},
      {"[1 2]", 3},
      {"[1,,2]", 3},
      {"[1]]", 3},
      {"[1] x", 4},
      {R"({"a":1,})", 7},
      {R"({"a" 1})", 5},
      {R"({"a":1 "b":2})", 7},
      {"{a:1}", 1},
      {R"({"a":1)", 6},
      {R"({"a"})", 4},
      {"01", 1},
      {"-01", 2},
      {"-", 1},
      {"1.", 2},
      {".5", 0},
      {"1e", 2},
      {"1e+", 3},
      {"1.5e", 4},
      {"+1", 0},
      {"NaN", 0},
      {"Infinity", 0},
      {"-Infinity", 1},
      {"'a'", 0},
      {"tru", 0},
      {"nulL", 0},
      {"/*c*/1", 0},
      {"1 // c", 2},
      {R"("a""b")", 3},
      {R"("abc)", 0},
      {"\"\\", 1},
      {"\"a\tb\"", 2},
      {"\"a\nb\"", 2},
      {std::string("[\0]", 3), 1},
      {R"("\x")", 1},
      {R"("\u12")", 1},
      {R"("\u12G4")", 1},
      {R"(["\ud800\u12"])", 8},
      {"\"\xff\"", 1},
      {"\"\xc0\xaf\"", 1},         // overlong '/'
      {"\"\xed\xa0\x80\"", 1},     // surrogate written as UTF-8
      {"\"\xf4\x90\x80\x80\"", 1}, // above U+10FFFF
      {"\"a\xe2\x82\"", 2},        // cut short
      {"\xef\xbb\xbf[]", 0},       // byte order mark
      {"[\xc3\xa9]", 1},
  };
  for (const Case& c : cases) {
    ExactBuffer buf(c.text);
    // Caught by hand rather than with EXPECT_THROW because the offset and the message of the
    // exception are checked too.
    try {
      json::parse(buf.view());
      // Reached only if parse returned without throwing.
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const json::ParseError& e) {
      EXPECT_EQ(e.offset, c.offset) << c.text << ": " << e.what();
      EXPECT_NE(std::string(e.what()).find("at byte " + std::to_string(c.offset)),
                std::string::npos)
          << e.what();
    }
  }
}

TEST(JsonReader, EveryTruncationIsRejected) {
  // An object is incomplete until its last brace, so no shorter prefix is valid; a bare number
  // would not do, as "12" cut to "1" still parses. The members make cuts fall inside an exponent,
  // an escape, a surrogate pair and the literals.
  const std::string doc =
      R"({"a":[1,-2.5e+3,"x\u00e9\ud83d\ude00y",true,false,null],"b":{"c":{}}})";
  // Shows that the full text is accepted, so the failures below come from the cut.
  ASSERT_NO_THROW(json::parse(doc));
  for (std::size_t n = 0; n < doc.size(); ++n) {
    ExactBuffer buf(std::string_view(doc).substr(0, n));
    EXPECT_THROW(json::parse(buf.view()), json::ParseError) << n;
    EXPECT_THROW(json::parseArrayElements(buf.view()), json::ParseError) << n;
  }
}

TEST(JsonReader, NestingIsLimited) {
  // Builds balanced brackets, so depth is the one thing that can make the text fail.
  const auto nested = [](std::size_t depth) {
    return std::string(depth, '[') + std::string(depth, ']');
  };
  EXPECT_NO_THROW(json::parse(nested(512)));
  // The outer array counts as a level here as well, which gives both entry points the same limit.
  EXPECT_NO_THROW(json::parseArrayElements(nested(512)));
  try {
    json::parse(nested(513));
    ADD_FAILURE() << "513 levels accepted";
  } catch (const json::ParseError& e) {
    // Offsets start at 0, so the 513th opening bracket, the first one too many, is at 512.
    EXPECT_EQ(e.offset, 512u);
  }
  EXPECT_THROW(json::parseArrayElements(nested(513)), json::ParseError);

  std::string objects;
  // Far beyond the limit: a parser that recursed for each level without a bound could exhaust the
  // stack instead of throwing. Objects are tried as well as arrays, since both have to count
  // towards the depth.
  for (int i = 0; i < 100000; ++i) {
    objects += R"({"a":)";
  }
  for (const std::string& text : {std::string(100000, '['), objects}) {
    EXPECT_THROW(json::parse(text), json::ParseError);
    // The added bracket makes the text an array, so the deep part is met while reading its first
    // element.
    EXPECT_THROW(json::parseArrayElements("[" + text), json::ParseError);
  }
}

TEST(JsonReader, DuplicateKeysKeepFirstPositionAndLastValue) {
  struct Case {
    std::string text;
    json::Object expected;
  };
  // Builds 40 distinct keys followed by four repeats. The expected object keeps its 40 places and
  // has only the values at 0, 5 and 39 replaced.
  std::string many = "{";
  json::Object manyExpected;
  for (int i = 0; i < 40; ++i) {
    const std::string key = "k" + std::to_string(i);
    many += "\"" + key + "\":" + std::to_string(i) + ",";
    manyExpected.emplace_back(key, json::Value(i));
  }
  // k5 is repeated twice, first as "x" and then as "w", so the later value has to win over the
  // earlier repeat too.
  many += R"("k5":"x","k39":"y","k0":"z","k5":"w"})";
  manyExpected[5].second = "w";
  manyExpected[39].second = "y";
  manyExpected[0].second = "z";

  // Repeats count within one object only: in the third case the inner "a" does not touch the outer
  // one.
  const Case cases[] = {
      {R"({"a":1,"b":2,"a":3})", {{"a", 3}, {"b", 2}}},
      {R"({"a":1,"a":2,"a":{"x":[]}})", {{"a", json::Object{{"x", json::Array{}}}}}},
      {R"({"a":{"a":1,"a":2},"b":3})", {{"a", json::Object{{"a", 2}}}, {"b", 3}}},
      {many, manyExpected},
  };
  for (const Case& c : cases) {
    // Equality of objects depends on member order, so this one comparison checks positions as well
    // as values.
    EXPECT_EQ(json::parse(c.text), json::Value(c.expected)) << c.text;
  }
}

TEST(JsonReader, WhitespaceAroundTokens) {
  // Uses all four blanks that JSON allows, before and after the brackets, commas and colons.
  const json::Value v = json::parse(" \t\r\n{ \"a\" :\n[ 1 ,\t2 ] , \"b\" : { } }\n ");
  EXPECT_EQ(json::stringify(v), R"({"a":[1,2],"b":{}})");
}

// ---------------------------------------------------------------------------------------------
// Array elements

TEST(JsonElements, SlicesAndCanonicalFlags) {
  struct Case {
    std::string text;
    bool canonical;
  };
  // An element is canonical if writing its value gives back the same text. 1234567890123456
  // passes, but 12345678901234567 rounds to a double that prints with a final 8. 1e-6 fails
  // because it is written as 0.000001, 1e400 because infinity becomes null, and repeated or
  // misplaced index keys because the written object drops or reorders them.
  const Case cases[] = {
      {"1", true},
      {"-1", true},
      {"0", true},
      {"-0", false},
      {"123456789012345", true},
      {"1234567890123456", true},
      {"12345678901234567", false},
      {"1.5", true},
      {"1.0", false},
      {"1.50", false},
      {"1e+21", true},
      {"1e21", false},
      {"1E+21", false},
      {"1e2", false},
      {"0.000001", true},
      {"1e-6", false},
      {"1e-7", true},
      {"1e400", false},
      {"true", true},
      {"null", true},
      {R"("")", true},
      {R"("a\"b\\c\n")", true},
      {R"("\/")", false},
      {"\"\xc3\xa9\"", true},
      {R"("\u00e9")", false},
      {R"("\u001f")", true},
      {R"("\u001F")", false},
      {R"("\u000a")", false},
      {R"("\ud800")", true},
      {R"("\uD800")", false},
      {R"("\udc00\ud800")", true},
      {R"("\ud83d\ude00")", false},
      {"[]", true},
      {"[1,2]", true},
      {"[1, 2]", false},
      {"[ ]", false},
      {R"({"a":1})", true},
      {R"({"a": 1})", false},
      {R"({"a":[{"b":"\u0041"}]})", false},
      {R"({"a":1,"a":1})", false},
      {R"({"0":0,"1":1,"b":2})", true},
      {R"({"1":1,"0":0})", false},
      {R"({"b":0,"1":1})", false},
      {R"({"b":0,"01":1})", true},
      {R"({"\u0030":0})", false},
  };
  std::string doc = " [\n";
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    // Blanks and line breaks surround each element, so the comparison of e.text below fails if a
    // slice takes in any of them.
    doc += (i ? " ,\n  " : "  ") + cases[i].text;
  }
  doc += "\n] \n";
  const std::vector<json::Element> elements = json::parseArrayElements(doc);
  // Has to stop the test on a mismatch, because the loop uses the same index for elements and
  // cases.
  ASSERT_EQ(elements.size(), std::size(cases));
  for (std::size_t i = 0; i < elements.size(); ++i) {
    const json::Element& e = elements[i];
    EXPECT_EQ(e.text, cases[i].text);
    EXPECT_EQ(e.value, json::parse(cases[i].text)) << cases[i].text;
    EXPECT_EQ(e.canonical, cases[i].canonical) << cases[i].text;
    // Ties the flag to its definition, so a wrong entry in the table cannot agree with a wrong
    // flag unnoticed.
    EXPECT_EQ(e.canonical, json::stringify(e.value) == e.text) << cases[i].text;
  }
}

TEST(JsonElements, CanonicalFlagStartsFreshForEachElement) {
  // Canonical and other elements alternate: a flag left over from the element before would turn
  // the second or fourth one false.
  const auto elements = json::parseArrayElements(R"([{"a": 1},{"a":1},"\/","x"])");
  ASSERT_EQ(elements.size(), 4u);
  EXPECT_FALSE(elements[0].canonical);
  EXPECT_TRUE(elements[1].canonical);
  EXPECT_FALSE(elements[2].canonical);
  EXPECT_TRUE(elements[3].canonical);
}

TEST(JsonElements, EmptyArraysAndNonArrays) {
  EXPECT_TRUE(json::parseArrayElements("[]").empty());
  EXPECT_TRUE(json::parseArrayElements(" \n[ \n] ").empty());
  // "{}", "1" and the quoted brackets are valid JSON but not arrays, so they are refused as well
  // as the malformed texts.
  for (const char* text : {"", "{}", "1", "\"[]\"", "[1,]", "[1] 2", "[,]", "[1,2"}) {
    EXPECT_THROW(json::parseArrayElements(text), json::ParseError) << text;
  }
}

// ---------------------------------------------------------------------------------------------
// Value

TEST(JsonValue, LenientReaders) {
  const json::Value number(1.5);
  const json::Value text("x");
  EXPECT_EQ(&number.asString(), &json::Value().asString()); // shared empty text
  EXPECT_TRUE(number.asString().empty());
  // The argument is the fallback for a value of another type; no conversion is tried. Without an
  // argument the number falls back to 0, as the check on true shows.
  EXPECT_EQ(text.asNumber(7), 7);
  EXPECT_EQ(number.asNumber(7), 1.5);
  EXPECT_EQ(json::Value(true).asNumber(), 0);
  EXPECT_TRUE(json::Value().asBool(true));
  // A stored false has to win over the fallback; only a value that is not a bool, such as the null
  // above, takes it.
  EXPECT_FALSE(json::Value(false).asBool(true));
  EXPECT_TRUE(text.asArray().empty());
  EXPECT_TRUE(json::Value(json::Array{1}).asObject().empty());
  EXPECT_EQ(json::Value(json::Array{1, 2}).asArray().size(), 2u);
  // 2^40 does not fit in 32 bits, so a narrowing on the way from the integer to the double would
  // show.
  EXPECT_EQ(json::Value(std::int64_t{1} << 40).asNumber(), 1099511627776.0);
}

TEST(JsonValue, MutableAccessReplacesOtherTypes) {
  json::Value v("x");
  // array() discards the text and leaves an empty array to push into. On the second call the value
  // is already an array, so its content stays.
  v.array().push_back(1);
  EXPECT_EQ(json::stringify(v), "[1]");
  v.array().push_back(2);
  EXPECT_EQ(json::stringify(v), "[1,2]");
  // Switching to object() drops both array elements; nothing is carried over from the old type.
  v.object().emplace_back("a", true);
  EXPECT_EQ(json::stringify(v), R"({"a":true})");
}

TEST(JsonValue, FindSetErase) {
  json::Value v = json::parse(R"({"a":1,"b":2,"c":3})");
  ASSERT_NE(v.find("b"), nullptr);
  EXPECT_EQ(v.find("b")->asNumber(), 2);
  EXPECT_EQ(v.find("z"), nullptr);
  // An array is not searched by index: find works on object members and gives null for other
  // types.
  EXPECT_EQ(json::Value(json::Array{1}).find("0"), nullptr);

  v.set("b", "two"); // in place
  v.set("d", 4);     // appended
  EXPECT_EQ(json::stringify(v), R"({"a":1,"b":"two","c":3,"d":4})");

  EXPECT_TRUE(v.erase("a"));
  EXPECT_FALSE(v.erase("a"));
  EXPECT_EQ(json::stringify(v), R"({"b":"two","c":3,"d":4})");

  // erase on a number reports false, while set replaces the number with a new object. A member set
  // to null still exists and is written.
  json::Value n(5);
  EXPECT_FALSE(n.erase("a"));
  n.set("k", nullptr);
  EXPECT_EQ(json::stringify(n), R"({"k":null})");
}

TEST(JsonValue, Equality) {
  struct Case {
    const char* a;
    const char* b;
    bool equal;
  };
  // Numbers compare by value, so 1 equals 1.0 and 0 equals -0, but values of different types are
  // unequal even where JavaScript's loose comparison would match them. Objects need the same
  // members in the same order.
  const Case cases[] = {
      {"1", "1.0", true},
      {"0", "-0", true},
      {"1", "\"1\"", false},
      {"null", "false", false},
      {"0", "false", false},
      {"[1,2]", "[1,2]", true},
      {"[1,2]", "[2,1]", false},
      {"[1,2]", "[1,2,3]", false},
      {R"({"a":1,"b":2})", R"({"a":1,"b":2})", true},
      {R"({"a":1,"b":2})", R"({"b":2,"a":1})", false},
      {R"({"a":[{"b":null}]})", R"({"a":[{"b":null}]})", true},
      {R"({"a":[{"b":null}]})", R"({"a":[{"b":false}]})", false},
      {R"({"a":1})", R"({"A":1})", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(json::parse(c.a) == json::parse(c.b), c.equal) << c.a << " vs " << c.b;
  }
  // NaN differs from itself as in IEEE arithmetic, so two values that are both written as null can
  // still be unequal.
  EXPECT_FALSE(json::Value(std::nan("")) == json::Value(std::nan("")));
  EXPECT_EQ(json::Value(), json::Value(nullptr));
}
