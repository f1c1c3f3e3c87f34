/*
 * Checks the value types by tables of inputs and expected results: exact decimals, null, moments
 * read from text, display formats, and names compared by how they look. Reading is strict, in that
 * doubtful text gives no value instead of a guess. The tests are independent of one another and
 * need neither a window nor a database.
 */
#include "runtime/value/format.h"
#include "runtime/value/text.h"
#include "tests/support/office.h"

namespace {

// Meant for text that parse accepts; texts expected to be refused are passed to Decimal::parse
// directly.
Decimal d(const char* text) {
    return Decimal::parse(text).value();
}

TEST(Decimals, AreExactAndRoundHalfAwayFromZero) {
    // In binary floating point this difference is not zero.
    EXPECT_EQ(d("0.3") - d("0.1") - d("0.2"), 0);
    EXPECT_EQ((d("19.99") * 3).text(), "59.97");
    EXPECT_EQ((Decimal(7) / 2).text(), "3.5");
    EXPECT_EQ((Decimal(-1000) / 3).rounded(2).text(), "-333.33");
    // 1.005 lies exactly halfway and goes to 1.01; as a double it would be slightly less and give
    // 1.00. A negative number that rounds to zero loses its sign, so -0.004 becomes "0.00".
    // Rounding also pads, as "2" becomes "2.00".
    for (const auto& [number, rounded] : {std::pair("1.005", "1.01"),
                                          {"-1.005", "-1.01"},
                                          {"1.0049", "1.00"},
                                          {"-0.004", "0.00"},
                                          {"2", "2.00"}})
        EXPECT_EQ(d(number).rounded(2).text(), rounded);
    // The product of two 28-digit numbers has 56 digits; it must throw, not lose digits silently.
    EXPECT_THROW(d("9999999999999999999999999999") * d("9999999999999999999999999999"), Error);
}

TEST(Decimals, AreReadOnlyFromUnmistakableText) {
    // Blanks at the ends, a leading plus, commas between thousands and full-width digits are
    // accepted, and so is "。" for the point. The digits after the point are kept, so "1234.50"
    // does not become "1234.5".
    for (const auto& [text, number] :
         {std::pair(" +1,234.50 ", "1234.50"), {"１２。５", "12.5"}, {"-.5", "-0.5"}, {"7.", "7"}})
        EXPECT_EQ(d(text).text(), number);
    // A comma that does not part off three digits is refused: "1,5" could mean 1.5 or 15.
    for (const char* text :
         {"", "-", "1,5", "12a", "1.2.3", "1e5", "1 000", "99999999999999999999999999999999999999999"}) {
        EXPECT_FALSE(Decimal::parse(text)) << text;
        // to_decimal turns unreadable text into 0, so code that must tell a wrong entry from a
        // real zero has to use parse.
        EXPECT_EQ(to_decimal(text), 0);
    }
}

TEST(Values, NullSpreadsAndComparesWithNothing) {
    // Null carries through sums and joined text, and division by zero gives null instead of an
    // error.
    EXPECT_TRUE((null + 1).is_null() && (Value("a") + null).is_null() && (Value(1) / 0).is_null());
    // Every one of these comparisons with null is false, even null == "", so an empty value has to
    // be tested with is_null().
    EXPECT_FALSE(null < 1 || null >= 1 || null == "");
    // Once one side is text, + joins: "共", then "共3", then "共3行".
    EXPECT_EQ(Value("共") + 3 + "行", "共3行");
    // Equality of texts ignores case and trailing blanks.
    EXPECT_EQ(Value("abc  "), "ABC");
    // A date equals the moment at midnight of that day.
    EXPECT_EQ(Value(QDate(2024, 3, 5)), DateTime(QDate(2024, 3, 5)));
}

TEST(Moments, AreReadAsClerksTypeThem) {
    // The time is optional, and without one the moment is midnight.
    for (const char* text : {"2024-3-5", "2024/03/05 0:00", "2024年3月5日", "20240305", "２０２４－３－５"})
        EXPECT_EQ(DateTime::parse(text), DateTime(QDate(2024, 3, 5))) << text;
    // Refused are a day or an hour that does not exist, a year of two digits, a date without its
    // day, and words. 0001-01-01 is refused too, although the calendar has it.
    for (const char* text : {"2024-2-30", "24-3-5", "2024-3-5 25:00", "2024-3", "0001-01-01", "明天"})
        EXPECT_FALSE(DateTime::parse(text)) << text;
    const DateTime moment(QDate(1999, 12, 31), QTime(23, 59, 59, 120));
    // The stored fraction is a decimal part of a second: .12 means 120 milliseconds, not 12.
    // Writing it back always spells out three digits here, as .120.
    EXPECT_EQ(DateTime::parse_stored("1999-12-31 23:59:59.12"), moment);
    EXPECT_EQ(moment.stored_text(), "1999-12-31 23:59:59.120");
}

TEST(Formats, ShowNumbersAndMoments) {
    const Value moment = DateTime(QDate(2024, 3, 5), QTime(14, 7, 9, 120));
    // Columns: value, pattern, text shown. A pattern of zeros sets a least width and never cuts:
    // 731 under "00" stays 731. "##" shows further digits only if they are not zero. After ";"
    // comes the pattern for negatives, which replaces the minus sign, so -3 gives "(3.0)". MM is
    // the month after YY but the minute after HH: 03 and 07 in "240305140709". Four f's write 120
    // milliseconds as 1200.
    const std::tuple<Value, const char*, const char*> cases[] = {
        {d("-1234567.895"), "#,##0.00", "-1,234,567.90"},
        {d("-0.001"), "#,##0.00", "0.00"},
        {d("0.05"), "0.00%", "5.00%"},
        {42, "000000", "000042"},
        {731, "00", "731"},
        {d("1.5000"), "0.00##", "1.50"},
        {-3, "0.0;(0.0)", "(3.0)"},
        {d("12.50"), "[General]", "12.50"},
        {null, "0.00", ""},
        {moment, "[shortdate] [time]", "2024-03-05 14:07:09"},
        {moment, "YYMMDDHHMMSS", "240305140709"},
        {moment, "ddhhmmssffff", "051407091200"},
        {moment, "hh:mm", "14:07"},
        {moment, "[LongDate]", "2024年3月5日"},
    };
    for (const auto& [value, pattern, shown] : cases) EXPECT_EQ(format(value, pattern), shown) << pattern;
}

}  // namespace

namespace {

// What shows nothing goes wherever it stands, and what looks alike is one name; what does show stays apart.
TEST(Names, AreWhatTheyShow) {
    // Goes through UCS-4 because some code points below lie beyond 0xffff and take two QChars.
    const auto c = [](char32_t code) { return QString::fromUcs4(&code, 1); };
    for (const char32_t unseen : {0x200b, 0x200c, 0x200d, 0x2060, 0xad, 0xfeff, 0x180e, 0x2061, 0x202e,
                                  0xe0001, 0x34f, 0x3164, 0xfe00, 0xfe0f, 0xe0100, 0xe01ef, 0x115f, 0xffa0})
        EXPECT_EQ(typed_text("李" + c(unseen) + "军" + c(unseen)), "李军") << std::hex << unsigned(unseen);
    EXPECT_FALSE(shows_nothing(0x600)) << "a sign that Arabic puts before a number shows";
    // A line break inside becomes one blank, and the trailing tab goes.
    EXPECT_EQ(typed_text("新客户乙\r\n二行\t"), "新客户乙 二行");
    // typed_lines keeps the line break and trims the blanks around the text.
    EXPECT_EQ(typed_lines(" 一行\r\n二" + c(0x200b) + "行\t "), "一行\r\n二行");
    EXPECT_EQ(code_text("Ｋ００１"), "K001");
    // With true as second argument the code is read as a plate: blanks, dots and dashes between
    // its parts are dropped, whichever width they have.
    for (const QString& plate :
         {"浙Ａ　1000" + c(0x2060) + "1\n", QString("浙A·10001"), QString("浙A・10001"), QString("浙A･10001"),
          QString("浙A-10001"), QString("浙A－10001"), QString("浙A—10001"), "浙A10001" + c(0xfe0f),
          QString("浙A.10001"), QString("浙A。10001"), QString("浙A．10001")})
        EXPECT_EQ(code_text(plate, true), "浙A10001") << plate.toStdString();
    EXPECT_EQ(code_text("K-01·2"), "K-01·2") << "a code that is no plate keeps its signs";
    // Each pair has to count as one name. Blanks at the ends and the length of a run inside do not
    // matter, but whether there is a blank does: "Li Na" equals "Li  Na", while "LiNa" is listed
    // further down as another name. A letter of another script stands for the letter it resembles,
    // not for a digit: c(0x41e) makes "KO01" and must not match "K001".
    for (const auto& [a, b] : {std::pair<QString, QString>("Tom", "ＴＯＭ "),
                               {"K 01", "Ｋ　01"},
                               {"新客户乙\n二行", "新客户乙 二行"},
                               // A run of blanks inside is one blank to the eye.
                               {"Li Na", "Li  Na"},
                               {"Li Na", "Li " + c(0x3000) + c(0xa0) + "Na"},
                               {"新客户乙 二行", "新客户乙\n\t二行"},
                               {"李军", "李军" + c(0x200b)},
                               {"李军", "李军" + c(0xfe0f)},
                               {"PJ1001", "PJ" + c(0xe0100) + "1001"},
                               // Letters of other scripts, by their confusable skeleton; a compatibility
                               // ideograph, by its decomposition.
                               {"浙A10001", "浙" + c(0x410) + "10001"},
                               {"浙A10001", "浙" + c(0x391) + "10001"},
                               {"K001", c(0x41a) + "001"},
                               {"k001", c(0x43a) + "001"},
                               {"KO01", "K" + c(0x41e) + "01"},
                               {"KI01", "K" + c(0x406) + "01"},
                               {"Ki01", "K" + c(0x456) + "01"},
                               {"PAC", c(0x420) + c(0x410) + c(0x421)},
                               {"李军", c(0xf9e1) + "军"},
                               {"口", c(0x30ed)},
                               {"Ｋ００１", c(0xff2b) + "001"},
                               // The radicals that text copied from a PDF gives for a whole character.
                               {"黄大勇", c(0x2ee9) + "大勇"},
                               {"马军", c(0x2ee2) + "军"},
                               {"长江物流", c(0x2ed3) + "江物流"},
                               {"第一车队", "第一" + c(0x2ecb) + "队"},
                               // What looks like 一: a katakana or hangul stroke, a dash.
                               {"王一", "王" + c(0x30fc)},
                               {"王一", "王" + c(0x3161)},
                               {"王一", "王" + c(0x2014)},
                               // A letter of ours with a mark, in either case.
                               {"Í", "í"},
                               {"LǏ", "lǐ"}})
        EXPECT_TRUE(is_same_name(a, b)) << a.toStdString() << " / " << b.toStdString();
    // What a clerk types himself he tells apart on the screen, though the skeleton takes 0 for O, 1 for l and
    // I, and 士 for 土.
    for (const auto& [a, b] : {std::pair<QString, QString>("李军", " 李军"),
                               {"LiNa", "Li  Na"},
                               {"K01", "K 01"},
                               {"李军", "李君"},
                               {"第二车队(05)", "第二车队(06)"},
                               {"K001", "K01"},
                               {"K001", "KOO1"},
                               {"K001", "K00l"},
                               {"KI01", "Kl01"},
                               {"rn", "m"},
                               {"浙A10001", "浙A10007"},
                               {"K001", "K" + c(0x41e) + "01"},
                               {"博士", "博土"},
                               {"王一", "王二"},
                               {"张伟", "张纬"},
                               {"办公室", "办公宝"},
                               {"王一", "王-"},
                               {"Í", "ĺ"}})
        EXPECT_FALSE(is_same_name(a, b)) << a.toStdString() << " / " << b.toStdString();
}

}  // namespace
