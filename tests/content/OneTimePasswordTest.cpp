/*
 * Follows one-time passwords from the bare algorithm to an item's fields. The RFC vectors run
 * twice, first through OathCodes::totp with raw seeds, then through OneTimePassword::parse and
 * codeAt with the same seeds in Base32, so a failure in the second alone points at parsing.
 * Further tests fix what parses, which error a broken value gives, and how codes are grouped and
 * timed. The rest checks which fields count as holding a seed, how a seed is exported, and how
 * readItemContent marks such fields.
 */
#include "content/OneTimePassword.h"

#include "content/ItemContent.h"
#include "content/ItemTypes.h"
#include "content/OathCodes.h"
#include "content/OneTimePasswordField.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using Hash = OathCodes::Hash;
using Problem = OneTimePassword::Problem;

// RFC 6238, appendix B: the seeds are ASCII digits, 20, 32 and 64 bytes for the three hashes.
const std::string sha1Seed = "12345678901234567890";
const std::string sha256Seed = "12345678901234567890123456789012";
const std::string sha512Seed = "1234567890123456789012345678901234567890123456789012345678901234";
// Base32 puts five bits in a character and pads to a multiple of eight. The 20 bytes fill 32
// characters exactly; 32 bytes need 52 characters and four "="; 64 bytes need 103 and one "=". The
// padding goes into the URIs below unescaped, so a parameter must be split at its first "=".
const char* const sha1Base32 = "GEZDGNBVGY3TQOJQGEZDGNBVGY3TQOJQ";
const char* const sha256Base32 = "GEZDGNBVGY3TQOJQGEZDGNBVGY3TQOJQGEZDGNBVGY3TQOJQGEZA====";
const char* const sha512Base32 = "GEZDGNBVGY3TQOJQGEZDGNBVGY3TQOJQGEZDGNBVGY3TQOJQGEZDGNBVGY3TQOJQ"
                                 "GEZDGNBVGY3TQOJQGEZDGNBVGY3TQOJQGEZDGNA=";

struct Rfc6238Vector {
    // 64 bits, as the last vector's 20000000000 is past what 32 bits hold.
    std::int64_t time;
    const char* sha1;
    const char* sha256;
    const char* sha512;
};

// With a 30-second period, 59 is the last second of step 1, and 1111111109 and 1111111111 lie on
// either side of the step that starts at 1111111110. The codes are strings because a leading zero
// counts, as in "07081804".
constexpr Rfc6238Vector rfcVectors[] = {
    {59, "94287082", "46119246", "90693936"},
    {1111111109, "07081804", "68084774", "25091201"},
    {1111111111, "14050471", "67062674", "99943326"},
    {1234567890, "89005924", "91819424", "93441116"},
    {2000000000, "69279037", "90698825", "38618901"},
    {20000000000, "65353130", "77737706", "47863826"},
};

TEST(OneTimePasswordTest, LibraryGivesTheRfcVectors) {
    for (const auto& vector : rfcVectors) {
        SCOPED_TRACE(vector.time);
        EXPECT_EQ(OathCodes::totp(sha1Seed, vector.time, 30, 8, Hash::SHA1), vector.sha1);
        EXPECT_EQ(OathCodes::totp(sha256Seed, vector.time, 30, 8, Hash::SHA256), vector.sha256);
        EXPECT_EQ(OathCodes::totp(sha512Seed, vector.time, 30, 8, Hash::SHA512), vector.sha512);
    }
}

TEST(OneTimePasswordTest, UrisGiveTheRfcVectors) {
    for (const auto& vector : rfcVectors) {
        SCOPED_TRACE(vector.time);
        // The three URIs also differ in form: the first leaves hash and period to their defaults,
        // the second just the period, and the third has scheme and type in capitals, the hash in
        // small letters and the secret last.
        const auto sha1 = OneTimePassword::parse(std::string("otpauth://totp/RFC:test?secret=") +
                                                 sha1Base32 + "&digits=8");
        const auto sha256 = OneTimePassword::parse(std::string("otpauth://totp/RFC?secret=") +
                                                   sha256Base32 + "&digits=8&algorithm=SHA256");
        const auto sha512 = OneTimePassword::parse(
            std::string("OTPAUTH://TOTP/RFC?algorithm=sha512&digits=8&period=30&secret=") +
            sha512Base32);
        ASSERT_TRUE(sha1 && sha256 && sha512);
        EXPECT_EQ(sha1->codeAt(vector.time), vector.sha1);
        EXPECT_EQ(sha256->codeAt(vector.time), vector.sha256);
        EXPECT_EQ(sha512->codeAt(vector.time), vector.sha512);
    }
}

TEST(OneTimePasswordTest, ShorterCodesAreTheLastDigits) {
    // Six digits are the eight of the vector modulo 10^6 (RFC 4226's truncation).
    EXPECT_EQ(OathCodes::totp(sha1Seed, 59, 30, 6, Hash::SHA1), "287082");
    EXPECT_EQ(OathCodes::totp(sha1Seed, 59, 30, 7, Hash::SHA1), "4287082");
    // Five digits are refused, and so is a period of zero, by which the time cannot be divided:
    // there is no code rather than a wrong one.
    EXPECT_EQ(OathCodes::totp(sha1Seed, 59, 30, 5, Hash::SHA1), std::nullopt);
    EXPECT_EQ(OathCodes::totp(sha1Seed, 59, 0, 6, Hash::SHA1), std::nullopt);
}

TEST(OneTimePasswordTest, UriParametersAreRead) {
    struct Case {
        const char* uri;
        Hash hash;
        int digits;
        std::uint32_t period;
        const char* issuer;
        const char* account;
    };
    // An issuer parameter wins over the one in the label: "Issuer:label" with issuer=Other gives
    // "Other". Without the parameter the label's part is used, as for "Shop", and the space after
    // the colon is dropped. A URI without a label leaves both texts empty. The image parameter and
    // the fragment are ignored. Spaces (%20) and padding (%3D) in the secret are accepted, though
    // 16 characters need no padding.
    const Case cases[] = {
        {"otpauth://totp/Example:alice@example.com?secret=JBFHX9CSUMMI2IFV&issuer=Example",
         Hash::SHA1, 6, 30, "Example", "alice@example.com"},
        {"otpauth://totp/ACME%20Co:john.doe%40email.com?secret=JBFHX9CSUMMI2IFV&issuer=ACME"
         "%20Co&algorithm=SHA1&digits=6&period=30",
         Hash::SHA1, 6, 30, "ACME Co", "john.doe@email.com"},
        {"otpauth://totp/Label?secret=jbakq3syrdoz7pza&algorithm=SHA256&digits=7&period=60",
         Hash::SHA256, 7, 60, "", "Label"},
        {"otpauth://totp/Shop:%20bob?secret=JBSW%20Y3DP%20EHPK%203PXP&algorithm=Sha512&digits=8",
         Hash::SHA512, 8, 30, "Shop", "bob"},
        {"otpauth://totp?secret=JBFHX9CSUMMI2IFV&period=15&image=https%3A%2F%2Fx", Hash::SHA1, 6,
         15, "", ""},
        {"otpauth://totp/Padded?secret=JBFHX9CSUMMI2IFV%3D%3D%3D%3D#ignored", Hash::SHA1, 6, 30, "",
         "Padded"},
        {"otpauth://totp/Issuer:label?issuer=Other&secret=JBFHX9CSUMMI2IFV", Hash::SHA1, 6, 30,
         "Other", "label"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.uri);
        const auto parsed = OneTimePassword::parse(c.uri);
        ASSERT_TRUE(parsed.has_value()) << static_cast<int>(parsed.error());
        // The secrets above all stand for the same ten bytes: 16 Base32 characters carry 80 bits.
        EXPECT_EQ(parsed->secret, "Hello!\xDE\xAD\xBE\xEF");
        EXPECT_EQ(parsed->hash, c.hash);
        EXPECT_EQ(parsed->digits, c.digits);
        EXPECT_EQ(parsed->period, c.period);
        EXPECT_EQ(parsed->issuer, c.issuer);
        EXPECT_EQ(parsed->account, c.account);
    }
}

TEST(OneTimePasswordTest, BrokenValuesNameTheirProblem) {
    // "hunter1" is not taken for a bare secret because Base32 has no digit 1; inside a URI the
    // same digit gives InvalidSecret. A secret of nine characters fails because the last one
    // brings five bits, too few for a byte. A repeated secret is refused rather than one of the
    // two chosen. Numbers must be numbers to the end, so "30s" fails, and a period of 86401 is one
    // second more than a day.
    const std::pair<const char*, Problem> cases[] = {
        {"otpauth://hotp/x?secret=JBFHX9CSUMMI2IFV&counter=1", Problem::NotTimeBased},
        {"otpauth://steam/x?secret=JBFHX9CSUMMI2IFV", Problem::NotTimeBased},
        {"otpauth://", Problem::NotTimeBased},
        {"otpauth:totp/x?secret=JBFHX9CSUMMI2IFV", Problem::MalformedUri},
        {"otpauth://totp/x?secret=JBFHX9CSUMMI2IFV&secret=JBSWY3DP", Problem::MalformedUri},
        {"otpauth://totp/bad%2?secret=JBFHX9CSUMMI2IFV", Problem::MalformedUri},
        {"otpauth://totp/x?secret=JBSWY3DPEHPK3PX%ZZ", Problem::MalformedUri},
        {"otpauth://totp/x", Problem::MissingSecret},
        {"otpauth://totp/x?secret=&digits=6", Problem::MissingSecret},
        {"otpauth://totp/x?secret=JBRUF4RFHVWA9RB8", Problem::InvalidSecret},
        {"otpauth://totp/x?secret=JBSWY3DPE", Problem::InvalidSecret},
        {"otpauth://totp/x?secret=JBFHX9CSUMMI2IFV&algorithm=MD5", Problem::UnsupportedAlgorithm},
        {"otpauth://totp/x?secret=JBFHX9CSUMMI2IFV&digits=5", Problem::UnsupportedDigits},
        {"otpauth://totp/x?secret=JBFHX9CSUMMI2IFV&digits=9", Problem::UnsupportedDigits},
        {"otpauth://totp/x?secret=JBFHX9CSUMMI2IFV&digits=six", Problem::UnsupportedDigits},
        {"otpauth://totp/x?secret=JBFHX9CSUMMI2IFV&period=0", Problem::InvalidPeriod},
        {"otpauth://totp/x?secret=JBFHX9CSUMMI2IFV&period=-30", Problem::InvalidPeriod},
        {"otpauth://totp/x?secret=JBFHX9CSUMMI2IFV&period=86401", Problem::InvalidPeriod},
        {"otpauth://totp/x?secret=JBFHX9CSUMMI2IFV&period=30s", Problem::InvalidPeriod},
        {"hunter1", Problem::NotOneTimePassword},
        {"", Problem::NotOneTimePassword},
    };
    for (const auto& [value, problem] : cases) {
        SCOPED_TRACE(value);
        const auto parsed = OneTimePassword::parse(value);
        // error() may be read only when there is no value, so a case that parses must end the test
        // here.
        ASSERT_FALSE(parsed.has_value());
        EXPECT_EQ(parsed.error(), problem);
        EXPECT_FALSE(OneTimePassword::describe(problem).empty());
    }
}

TEST(OneTimePasswordTest, BareSecretMeansTheDefaults) {
    // Spaces, the line end and small letters make no difference: what counts is JBSWY3DPEHPK3PXP.
    const auto parsed = OneTimePassword::parse(" jbsw y3dp ehpk 3pxp \n");
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->secret, "Hello!\xDE\xAD\xBE\xEF");
    EXPECT_EQ(parsed->hash, Hash::SHA1);
    EXPECT_EQ(parsed->digits, 6);
    EXPECT_EQ(parsed->period, 30u);
}

TEST(OneTimePasswordTest, GroupsAndCountdown) {
    // The split falls at half the length, rounded down: seven digits give three and four.
    EXPECT_EQ(OneTimePassword::grouped("123456"), "123 456");
    EXPECT_EQ(OneTimePassword::grouped("1234567"), "123 4567");
    EXPECT_EQ(OneTimePassword::grouped("12345678"), "1234 5678");
    OneTimePassword code;
    code.period = 30;
    // The time left is the period less the time modulo the period. At 29 that is 30 - 29 = 1, and
    // at 30 a new step begins with the full 30, so the result does not reach zero. 1111111109 is
    // 29 past a multiple of both 30 and 60, hence 1 and 31.
    EXPECT_EQ(code.secondsLeft(0), 30u);
    EXPECT_EQ(code.secondsLeft(29), 1u);
    EXPECT_EQ(code.secondsLeft(30), 30u);
    EXPECT_EQ(code.secondsLeft(1111111109), 1u);
    code.period = 60;
    EXPECT_EQ(code.secondsLeft(1111111109), 31u);
}

TEST(OneTimePasswordTest, FieldsHoldingASeed) {
    struct Case {
        const char* name;
        const char* label;
        const char* value;
        bool seed;
    };
    // A URI decides by itself, even a counter-based one that parse refuses, and so does the name
    // starting with "TOTP_". A label such as "TOTP" or the name "otp" needs a Base32 value as
    // well: "hunter2!" fails on its "!". The empty value is no seed even under the name "totp".
    const Case cases[] = {
        {"", "anything", "otpauth://totp/x?secret=JBFHX9CSUMMI2IFV", true},
        {"", "anything", "OTPAUTH://HOTP/x?secret=JBFHX9CSUMMI2IFV", true},
        {"TOTP_6A1E0F8B2C", "", "not even base32", true},
        {"", "one-time password", "JBFHX9CSUMMI2IFV", true},
        {"", "TOTP", "jbsw y3dp ehpk 3pxp", true},
        {"otp", "code", "JBFHX9CSUMMI2IFV", true},
        {"", "one-time password", "hunter2!", false},
        {"", "password", "JBFHX9CSUMMI2IFV", false},
        {"totp", "", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.label) + " " + c.value);
        EXPECT_EQ(isOneTimePasswordField(c.name, c.label, c.value), c.seed);
    }
}

TEST(OneTimePasswordTest, UriForExports) {
    // The URI is just trimmed. The bare secret loses its spaces and padding, is put in capitals
    // and gets the title as its label, percent-encoded so that the "&" cannot start a parameter.
    // Text that is no seed gives an empty string, which a caller must expect.
    EXPECT_EQ(oneTimePasswordUri(" otpauth://totp/x?secret=JBFHX9CSUMMI2IFV ", "T"),
              "otpauth://totp/x?secret=JBFHX9CSUMMI2IFV");
    EXPECT_EQ(oneTimePasswordUri("jbsw y3dp ehpk 3pxp===", "My Bank & Co"),
              "otpauth://totp/My%20Bank%20%26%20Co?secret=JBFHX9CSUMMI2IFV");
    EXPECT_EQ(oneTimePasswordUri("hunter2!", "T"), "");
}

TEST(OneTimePasswordTest, ContentMarksSeedFieldsConcealed) {
    // Both fields are declared as "string", so the first is concealed because it is recognised as
    // a seed. The second value starts with "otpauth" but is no URI, and must stay plain text.
    const auto payload = nlohmann::json::parse(R"({
        "sections": [{"title": "", "fields": [
            {"k": "string", "n": "TOTP_AB12", "t": "one-time password",
             "v": "otpauth://totp/x?secret=JBFHX9CSUMMI2IFV"},
            {"k": "string", "n": "nick", "t": "nickname", "v": "otpauth-fan"}
        ]}]
    })");
    ItemListing listing;
    listing.type = "webforms.WebForm";
    const ItemContent content = readItemContent(listing, payload);
    ASSERT_EQ(content.sections.size(), 1u);
    const auto& fields = content.sections[0].fields;
    ASSERT_EQ(fields.size(), 2u);
    EXPECT_TRUE(fields[0].oneTimePassword);
    EXPECT_EQ(fields[0].kind, ItemField::Kind::Concealed);
    EXPECT_FALSE(fields[1].oneTimePassword);
    EXPECT_EQ(fields[1].kind, ItemField::Kind::Text);

    // The double braces build an object with one pair, a payload without sections. It must still
    // come out as one section whose field is recognised by its key.
    const ItemContent flat = readItemContent(nlohmann::json{{"totp", "JBFHX9CSUMMI2IFV"}});
    ASSERT_EQ(flat.sections.size(), 1u);
    EXPECT_TRUE(flat.sections[0].fields[0].oneTimePassword);
}

// A field whose kind fixes what it holds (a menu choice, a territory, a date) is never taken for a
// seed or a card's number, whatever it is called: "Visa" and "DE" are Base32 too.
TEST(OneTimePasswordTest, AChoiceOrATerritoryNamedLikeASeedOrACardNumberIsNone) {
    const auto payload = nlohmann::json::parse(R"({
        "sections": [{"title": "", "fields": [
            {"k": "cctype", "n": "otp", "v": "visa"},
            {"k": "string", "n": "country", "t": "otp", "v": "de"},
            {"k": "menu", "n": "totp", "v": "female"},
            {"k": "cctype", "n": "ccnum", "v": "visa"},
            {"k": "date", "n": "ccnum", "v": 4}
        ]}]
    })");
    const ItemContent content = readItemContent(payload);
    ASSERT_EQ(content.sections.size(), 1u);
    const auto& fields = content.sections[0].fields;
    // The loop below indexes kinds by field, so the count must match its five entries first.
    ASSERT_EQ(fields.size(), 5u);
    const ItemField::Kind kinds[] = {ItemField::Kind::Menu, ItemField::Kind::Country,
                                     ItemField::Kind::Menu, ItemField::Kind::Menu,
                                     ItemField::Kind::Date};
    for (std::size_t index = 0; index < fields.size(); ++index) {
        EXPECT_FALSE(fields[index].oneTimePassword) << fields[index].label;
        EXPECT_EQ(fields[index].kind, kinds[index]) << fields[index].label;
    }
    EXPECT_EQ(fields[0].code, "visa");
}

} // namespace
