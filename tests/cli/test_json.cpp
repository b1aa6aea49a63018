// The JSON string encoder: names are bytes, the output must be valid JSON.
#include <gtest/gtest.h>

#include <limits>

#include "cli/json.h"

namespace zodizede::cli {
namespace {

TEST(JsonString, EscapesControlsAndInvalidUtf8) {
  struct Case {
    std::string in;
    std::string out;
  };
  const Case cases[] = {
      {"", R"("")"},
      {"plain/name.txt", R"("plain/name.txt")"},
      {"say \"hi\" \\ now", R"("say \"hi\" \\ now")"},
      {"a\nb\tc\rd\be\ff", R"("a\nb\tc\rd\be\ff")"},
      {std::string("\x01\x1f\x7f", 3), R"("\u0001\u001f\u007f")"},
      {std::string("nul\0in", 6), R"("nul\u0000in")"},
      // Valid UTF-8 of every length passes unchanged.
      {"\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80", "\"\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80\""},
      // A name that is or starts with U+FEFF keeps it in every reader.
      {"\xef\xbb\xbf", R"("\ufeff")"},
      {"\xef\xbb\xbf"
       "a\xef\xbb\xbf",
       R"("\ufeffa\ufeff")"},
      // Bytes outside valid UTF-8, each on its own.
      {"lat\xe9n", R"("lat\u00e9n")"},
      {"\x80\xff", R"("\u0080\u00ff")"},
      {"\xc0\xaf", R"("\u00c0\u00af")"},                      // overlong '/'
      {"\xe0\x80\xaf", R"("\u00e0\u0080\u00af")"},            // overlong, three bytes
      {"\xed\xa0\x80", R"("\u00ed\u00a0\u0080")"},            // a UTF-16 surrogate
      {"\xf4\x90\x80\x80", R"("\u00f4\u0090\u0080\u0080")"},  // beyond U+10FFFF
      {"\xf5\x80\x80\x80", R"("\u00f5\u0080\u0080\u0080")"},
      {"cut\xe2\x82", R"("cut\u00e2\u0082")"},                     // sequence cut short at the end
      {"cut\xe2\x82x\xc3\xa9", "\"cut\\u00e2\\u0082x\xc3\xa9\""},  // ... and in the middle
  };
  for (const Case& c : cases)
    EXPECT_EQ(JsonString(c.in), c.out) << "input: " << ::testing::PrintToString(c.in);
}

TEST(JsonObject, MembersInOrderAndNoNonFiniteNumbers) {
  JsonObject object;
  object.Add("name", "x")
      .Add("count", std::int64_t{-3})
      .Add("none", std::vector<std::string>{})
      .Add("list", std::vector<std::string>{"a", "b\n"})
      .Add("rate", 1.26, 1)
      .Add("nan", std::numeric_limits<double>::quiet_NaN(), 1)
      .AddNull("log");
  EXPECT_EQ(object.Text(),
            "{\n"
            "  \"name\": \"x\",\n"
            "  \"count\": -3,\n"
            "  \"none\": [],\n"
            "  \"list\": [\n"
            "    \"a\",\n"
            "    \"b\\n\"\n"
            "  ],\n"
            "  \"rate\": 1.3,\n"
            "  \"nan\": null,\n"
            "  \"log\": null\n"
            "}\n");
}

TEST(JsonObject, NestedObjectsKeepTheirIndent) {
  JsonObject item;
  item.Add("path", "/m/SUMS").AddBool("read_error", false);
  JsonObject inner;
  inner.Add("lists", std::vector<JsonObject>{item})
      .Add("none", std::vector<JsonObject>{})
      .Add("files", std::vector<std::string>{"a"});
  JsonObject object;
  object.Add("checksums", inner).AddBool("done", true);
  EXPECT_EQ(object.Text(),
            "{\n"
            "  \"checksums\": {\n"
            "    \"lists\": [\n"
            "      {\n"
            "        \"path\": \"/m/SUMS\",\n"
            "        \"read_error\": false\n"
            "      }\n"
            "    ],\n"
            "    \"none\": [],\n"
            "    \"files\": [\n"
            "      \"a\"\n"
            "    ]\n"
            "  },\n"
            "  \"done\": true\n"
            "}\n");
}

}  // namespace
}  // namespace zodizede::cli
