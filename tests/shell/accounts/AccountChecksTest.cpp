/*
 * Runs AccountChecks over tables of user names, passwords and mail addresses and compares each
 * answer with the expected one. For names the reason is compared too, which comes back through a
 * reference argument; passwords and addresses yield just a bool. A missing value goes in as
 * std::nullopt, and all three checks have to refuse it.
 */
#include "shell/accounts/AccountChecks.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using Error = AccountChecks::ValidationError;

struct NameCase {
    std::optional<std::string> Name;
    bool IsValid;
    // Filled for valid names as well: they have to report UNKNOWN, so success writes the reason
    // too.
    Error Reason;
};

TEST(AccountChecks, NamesAreCheckedForLengthThenForTheirCharacters) {
    const NameCase cases[] = {
        {"abc", true, Error::UNKNOWN},
        {"a b", true, Error::UNKNOWN},
        {"Mira 2000", true, Error::UNKNOWN},
        {std::nullopt, false, Error::TOO_SHORT},
        {"", false, Error::TOO_SHORT},
        {"ab", false, Error::TOO_SHORT},
        // Two characters, though four bytes.
        {"\u00e4\u00f6", false, Error::TOO_SHORT},
        // As long as the game server takes, and one more; the length is told before the characters.
        {std::string(128, 'a'), true, Error::UNKNOWN},
        {std::string(129, 'a'), false, Error::TOO_LONG},
        {std::string(129, '_'), false, Error::TOO_LONG},
        {" ab", false, Error::INVAID_CHARACTERS},
        {"ab ", false, Error::INVAID_CHARACTERS},
        {"J\u00fcrgen", false, Error::INVAID_CHARACTERS},
        {"mira_1", false, Error::INVAID_CHARACTERS},
        {"abc\n", false, Error::INVAID_CHARACTERS},
        {"<b>x</b>", false, Error::INVAID_CHARACTERS},
    };
    for (const NameCase& test : cases) {
        // Starts as something other than UNKNOWN, so "abc" passes only if the check itself writes
        // the reason.
        Error reason = Error::INVAID_CHARACTERS;
        EXPECT_EQ(AccountChecks::IsValidUsername(test.Name, reason), test.IsValid) << test.Name.value_or("(none)");
        EXPECT_EQ(reason, test.Reason) << test.Name.value_or("(none)");
    }
}

// Pins the border from both sides: eight digits pass, seven fail. The seven umlauts take fourteen
// bytes in UTF-8, so a count of bytes would let them through.
TEST(AccountChecks, PasswordsNeedEightCharacters) {
    EXPECT_TRUE(AccountChecks::IsValidPassword("12345678"));
    EXPECT_FALSE(AccountChecks::IsValidPassword("1234567"));
    EXPECT_FALSE(AccountChecks::IsValidPassword(""));
    EXPECT_FALSE(AccountChecks::IsValidPassword(std::nullopt));
    // Characters, not bytes.
    EXPECT_FALSE(AccountChecks::IsValidPassword("\u00e4\u00e4\u00e4\u00e4\u00e4\u00e4\u00e4"));
}

TEST(AccountChecks, MailAddresses) {
    // Rare forms that still have to pass: quoted names with a space or an escaped quote, letters
    // beyond ASCII, and a dot that closes the domain.
    for (const char* valid : {
             "mira@example.org",
             "Mira.Lee@Example.ORG",
             "first.last+tag@sub.example.co",
             "o'brien@example.org",
             "x@a.b",
             "m\u00fcller@b\u00fccher.de",
             "mira@example.org.",
             "\"two words\"@example.org",
             "\"a\\\"b\"@example.org",
             "mira@my-host.example",
         }) {
        EXPECT_TRUE(AccountChecks::IsValidEmail(std::string(valid))) << valid;
    }
    // Near misses of the accepted forms: a closing dot is fine, but a closing hyphen or line break
    // is not, and the last part of the domain may not be digits alone.
    for (const char* invalid : {
             "",
             "mira",
             "mira@",
             "@example.org",
             "mira@example",
             "mira@example.123",
             "mi ra@example.org",
             "mira..lee@example.org",
             ".mira@example.org",
             "mira@-example.org",
             "mira@example.org\n",
             "mira@@example.org",
             "mira@example.org-",
         }) {
        EXPECT_FALSE(AccountChecks::IsValidEmail(std::string(invalid))) << invalid;
    }
    EXPECT_FALSE(AccountChecks::IsValidEmail(std::nullopt));
}

} // namespace
