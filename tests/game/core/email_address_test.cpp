/*
 * Runs a table of addresses through the e-mail check, one test for each entry. An entry pairs the
 * input with the form to be stored, or with none when the address is refused. Both functions are
 * held to that one expectation, Normalised by its exact text and validateEmail by whether there is
 * one, so they cannot disagree unnoticed.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "game/core/email_address.h"

namespace {

struct EmailCase {
    const char* name;
    std::string text;
    std::optional<std::string> normalised;  // none: refused
};

// GoogleTest finds this by argument-dependent lookup and prints the short name instead of the
// members, some of which are thousands of characters long or not valid UTF-8.
void PrintTo(const EmailCase& c, std::ostream* os) { *os << c.name; }

const std::string kZwsp = "\xE2\x80\x8B";

// 64 + "@" + 63 + "." + 63 + "." + 57 + ".com": 254 characters.
std::string LongestAddress() {
    // The local part and the two long labels are at their own limits too. One more letter in
    // front, as in oneCharacterTooLong, makes 65 before the @ and 255 in all.
    return std::string(64, 'a') + "@" + std::string(63, 'b') + "." + std::string(63, 'c') + "." +
           std::string(57, 'd') + ".com";
}

// count labels of `length` letters joined by dots.
std::string Labels(int count, int length) {
    std::string out;
    // The dot goes before every label but the first, so Labels(4, 60) has 4 * 60 + 3 = 243
    // characters and does not end in a dot.
    for (int i = 0; i < count; ++i) out += (i ? "." : "") + std::string(length, 'a');
    return out;
}

class EmailCheck : public ::testing::TestWithParam<EmailCase> {};

TEST_P(EmailCheck, AcceptsTheAddressInTheFormItIsStored) {
    const auto& c = GetParam();
    EXPECT_EQ(EmailAddress::Normalised(c.text), c.normalised);
    EXPECT_EQ(EmailAddress::validateEmail(c.text), c.normalised.has_value());
}

// Capitals are lowered in the domain but kept in the local part, and Unicode domains are stored as
// Punycode. The explicit length 17 in nulInside keeps the text after the NUL, which a plain
// literal would lose. The split literals stop a following b from being read as part of the hex
// escape. The two backtracking inputs have 246 and 243 characters, below the 254 accepted, so
// their length alone does not rule them out.
INSTANTIATE_TEST_SUITE_P(
    Cases, EmailCheck,
    ::testing::Values(
        EmailCase{"plain", "user@example.com", "user@example.com"},
        EmailCase{"capitalsAnywhere", "User.Name@Example.COM", "User.Name@example.com"},
        EmailCase{"signsInTheLocalPart", "a+tag!#$%&'*/=?^`{}|~-x@example.com",
                  "a+tag!#$%&'*/=?^`{}|~-x@example.com"},
        EmailCase{"wordLettersInsideTheLocalPart", "a\xC3\xBC" "b@example.com", "a\xC3\xBC" "b@example.com"},
        EmailCase{"quotedLocalPart", "\"john doe\"@example.com", "\"john doe\"@example.com"},
        EmailCase{"quotedWithEscapedQuote", "\"a\\\"b\"@example.com", "\"a\\\"b\"@example.com"},
        EmailCase{"bracketedAddress", "user@[192.168.0.1]", "user@[192.168.0.1]"},
        EmailCase{"bracketedAddressOfThreeNumbers", "user@[192.168.0]", std::nullopt},
        EmailCase{"domainWithoutDot", "user@localhost", std::nullopt},
        EmailCase{"twoDotsInARow", "user..name@example.com", std::nullopt},
        EmailCase{"localPartEndingInADot", "user.@example.com", std::nullopt},
        EmailCase{"localPartStartingWithALetterOnly", "\xC3\xBCser@example.com", std::nullopt},
        EmailCase{"lastLabelOfOneCharacter", "user@example.c", std::nullopt},
        EmailCase{"lastLabelOf24Characters", "user@example." + std::string(24, 'x'),
                  "user@example." + std::string(24, 'x')},
        EmailCase{"lastLabelOf25Characters", "user@example." + std::string(25, 'x'), std::nullopt},
        EmailCase{"labelStartingWithAHyphen", "user@-example.com", std::nullopt},
        EmailCase{"space", "us er@example.com", std::nullopt},
        EmailCase{"noAt", "userexample.com", std::nullopt},
        EmailCase{"nothingBeforeTheAt", "@example.com", std::nullopt},
        EmailCase{"nothingAfterTheAt", "user@", std::nullopt},
        EmailCase{"empty", "", std::nullopt},
        EmailCase{"unicodeDomain", "user@b\xC3\xBC" "cher.de", "user@xn--bcher-kva.de"},
        EmailCase{"unicodeDomainInCapitals", "user@\xC3\x89XAMPLE.com", "user@xn--xample-9ua.com"},
        EmailCase{"japaneseDomain", "user@\xE4\xBE\x8B\xE3\x81\x88.\xE3\x83\x86\xE3\x82\xB9\xE3\x83\x88",
                  "user@xn--r8jz45g.xn--zckzah"},
        EmailCase{"brokenPunycode", "user@xn--zz.com", std::nullopt},
        EmailCase{"labelLongerThan63", "user@" + std::string(64, 'a') + ".com", std::nullopt},
        EmailCase{"trailingZeroWidthSpacesDropped", "user@example.com" + kZwsp + kZwsp, "user@example.com"},
        EmailCase{"trailingLineFeed", "user@example.com\n", std::nullopt},
        EmailCase{"nulInside", std::string("user@exa\0mple.com", 17), std::nullopt},
        EmailCase{"notUtf8", "\xC3\x28@example.com", std::nullopt},
        EmailCase{"longestAccepted", LongestAddress(), LongestAddress()},
        EmailCase{"oneCharacterTooLong", "a" + LongestAddress(), std::nullopt},
        EmailCase{"tenThousandCharacters", std::string(10000, 'a') + "@example.com", std::nullopt},
        // The domain's nested repetitions backtrack over a long label that never ends in a dot.
        EmailCase{"backtrackingDomain", "a@" + Labels(4, 60) + "!", std::nullopt},
        EmailCase{"backtrackingLocalPart", std::string(240, 'a') + ".@x", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
