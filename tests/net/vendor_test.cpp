/*
 * Tests the vendor helpers used for the web service: C-style escaping, reading text between
 * markers that match in any case, splitting an answer into rows and elements, and the identity
 * fields and install ids. Failures are checked through their message text, which FailureOf
 * captures. The row tests expect failure texts in the same quoted marker-pair form that
 * TextBetween produces.
 */
#include "net/vendor.h"

#include <set>

#include <fmt/format.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace kelmora::net {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Runs f and returns the message of any std::exception it throws, or "(no failure)" if f returns
// normally, so a test can compare the exact text. Exceptions not derived from std::exception are
// not caught here.
std::string FailureOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "(no failure)";
}

// The cases cover NUL through \6 as numeric escapes, the named escapes (\x1b written as \e),
// quotes, question marks and backslashes. Other control bytes and UTF-8 Cyrillic text pass through
// unchanged.
TEST(CEscape, ControlCharactersQuotesAndBackslashes) {
  const struct {
    std::string In;
    std::string Out;
  } cases[] = {
      {"plain text", "plain text"},
      {std::string("\0\1\2\3\4\5\6", 7), "\\0\\1\\2\\3\\4\\5\\6"},
      {"\a\b\t\n\v\f\r\x1b", "\\a\\b\\t\\n\\v\\f\\r\\e"},
      {"say \"hi\" it's?", "say \\\"hi\\\" it\\'s\\?"},
      {"C:\\path", "C:\\\\path"},
      {"\x0e\x1a\x1f", "\x0e\x1a\x1f"},  // other control characters stay
      {"Тираж №5", "Тираж №5"},
  };
  for (const auto& c : cases) EXPECT_EQ(CEscape(c.In), c.Out) << c.In;
}

// Markers match in any case, and the result is trimmed. One pair of surrounding double quotes is
// removed, with doubled quotes inside becoming one. A lone quote, or a quote at only one end,
// stays. A missing start marker gives an empty string, and only the first pair in the text is
// used.
TEST(TextBetween, Cases) {
  const struct {
    const char* Text;
    const char* Start;
    const char* End;
    const char* Result;
  } cases[] = {
      {"<a> value </a>", "<a>", "</a>", "value"},
      {"<A>Upper</a>", "<a>", "</A>", "Upper"},
      {"none here", "<a>", "</a>", ""},
      {"<a>\"quoted\"</a>", "<a>", "</a>", "quoted"},
      {"<a> \"say \"\"hi\"\"\" </a>", "<a>", "</a>", "say \"hi\""},
      {"<a>\"</a>", "<a>", "</a>", "\""},                    // one quote is no pair
      {"<a>\"open only</a>", "<a>", "</a>", "\"open only"},  // not both ends
      {"<a>first</a><a>second</a>", "<a>", "</a>", "first"},
      {"x<a></a>", "<a>", "</a>", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(TextBetween(c.Text, c.Start, c.End), c.Result) << c.Text;
}

// The start marker is found but the end is not, so this throws. The message names both markers and
// shows the whole text in brackets.
TEST(TextBetween, AMissingEndMarkerFailsNamingTheTextAndMarkers) {
  EXPECT_EQ(FailureOf([] { TextBetween("<id>12", "<id>", "</id>"); }),
            "Не удалось найти пару идентификаторов \"<id>\" - \"</id>\" в тексте\r\r[<id>12]!");
}

// Each call removes everything up to and including the end marker, so repeated calls walk the rows
// in order. The leading space after the first row is kept, and the second call still finds its
// markers though they are written in upper case. A start marker without its end throws.
TEST(CutTextBetween, WalksThroughSuccessiveRows) {
  std::string text = "<row>1</row> <row> \"two\" </row><row>3";
  EXPECT_EQ(CutTextBetween(text, "<row>", "</row>"), "1");
  EXPECT_EQ(text, " <row> \"two\" </row><row>3");
  EXPECT_EQ(CutTextBetween(text, "<ROW>", "</ROW>"), "two");
  EXPECT_EQ(text, "<row>3");
  EXPECT_THROW(CutTextBetween(text, "<row>", "</row>"), std::exception);
  std::string rest = "tail";
  EXPECT_EQ(CutTextBetween(rest, "<row>", "</row>"), "");
  EXPECT_EQ(rest, "tail") << "a missing start marker leaves the text";
}

// Rows come back in document order, and the CR LF between rows does no harm. AnswerElement applies
// the same quote rule shown for TextBetween and gives an empty string for an absent element. An
// empty error element does not fail the answer.
TEST(ReadAnswerRows, RowsInOrderElementsByName) {
  const auto rows = ReadAnswerRows(
      "<?xml?><result><row><id>1</id><title>\"A \"\"B\"\"\"</title></row>\r\n<row><id>2</id><error></error></row></result>");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(AnswerElement(rows[0], "id"), "1");
  EXPECT_EQ(AnswerElement(rows[0], "title"), "A \"B\"");
  EXPECT_EQ(AnswerElement(rows[0], "missing"), "");
  EXPECT_EQ(AnswerElement(rows[1], "id"), "2");
}

// An answer without a result element gives no rows rather than a failure. A non-empty error in any
// row fails the whole answer with that text, even when earlier rows are fine. An unmatched result
// or row end fails, naming its marker pair.
TEST(ReadAnswerRows, EdgeCases) {
  const struct {
    const char* What;
    const char* Answer;
    size_t Rows;
    const char* Failure;
  } cases[] = {
      {"no result", "<html>Service unavailable</html>", 0, nullptr},
      {"an empty result", "<result></result>", 0, nullptr},
      {"a row with an error fails the request", "<result><row><id>1</id></row><row><error>Нет доступа</error></row></result>",
       0, "Нет доступа"},
      {"a result without its end", "<result><row>1</row>", 0, "\"<result>\" - \"</result>\""},
      {"a row without its end", "<result><row><id>1</id></result>", 0, "\"<row>\" - \"</row>\""},
  };
  for (const auto& c : cases) {
    if (c.Failure) {
      // Only a substring of the failure is compared, since the message may carry more than the
      // expected text.
      EXPECT_THAT(FailureOf([&] { ReadAnswerRows(c.Answer); }), HasSubstr(c.Failure)) << c.What;
    } else {
      EXPECT_EQ(ReadAnswerRows(c.Answer).size(), c.Rows) << c.What;
    }
  }
}

// The fields come in a fixed order as key=value strings. The user name passes through CEscape, so
// the apostrophe gains a backslash. The second argument is written as cl_lcid. AppGuid is checked
// only for its length of 38 characters.
TEST(UserIdentity, FieldsInOrderNamesEscaped) {
  TUserIdentity id;
  id.AppVer = "0.1.0.0";
  id.InstallId = "{ID}";
  id.UserName = "O'Neil";
  id.UserMail = "a@b.test";
  EXPECT_THAT(IdentityFields(id, 1049),
              ElementsAre(fmt::format("appid={}", AppGuid), "appver=0.1.0.0", "hwdid={ID}", "cl_name=O\\'Neil",
                          "cl_mail=a@b.test", "cl_lcid=1049"));
  EXPECT_EQ(std::string(AppGuid).size(), 38u);
}

// Fifty ids are drawn and all must differ. Each is 38 characters inside braces. Index 15 is the
// version digit: the brace, 8 hex digits, a dash, 4 hex digits and a dash come first, so 1+8+1+4+1
// = 15. Index 20 is the variant digit, 15+4+1 = 20, and must be one of 8, 9, A or B.
TEST(UserIdentity, InstallIdsAreRandomVersion4Uuids) {
  std::set<std::string> seen;
  for (int i = 0; i < 50; ++i) {
    const std::string id = NewInstallId();
    ASSERT_EQ(id.size(), 38u) << id;
    EXPECT_EQ(id.front(), '{');
    EXPECT_EQ(id.back(), '}');
    EXPECT_EQ(id[15], '4') << id;
    EXPECT_NE(std::string("89AB").find(id[20]), std::string::npos) << id;
    seen.insert(id);
  }
  EXPECT_EQ(seen.size(), 50u);
}

}  // namespace
}  // namespace kelmora::net
