/*
 * Checks the client half of the SRP sign-in in two ways: against fixed values computed elsewhere,
 * and in a round trip with FakeUserPool. The pool calls the same scrambler, key derivation and
 * signature helpers as the client, so a mistake in one of them could cancel out in the round trip;
 * the fixed values are what pin those helpers down. The other tests cover the text and byte forms
 * that feed the hashes, and the challenges that must be refused.
 */
#include "cognito/SrpSignIn.h"
#include "cloud/FakeUserPool.h"

#include <gtest/gtest.h>

#include <botan/numthry.h>

namespace srp = cognito::srp;

namespace {

// An independent computation of one sign-in (Python integers, hashlib, hmac) with a fixed
// private value, salt, server value and secret block: the engine must reproduce it byte for byte.
// Its B is below k·v, so the base B - k·v is negative before the reduction.
constexpr const char* kPrivateA = "0x9333333333333333333333333333333333333333333333333333333333333333333333333333333333333333333333333333333333333333333333333333333333333333333333333333333333333333333333333333333333333333333333333333333333333333333333333333333333333333333333333333333333333333";
// Adjacent literals join into one number. The comparison is on text, so upper case and the digit
// count matter too.
constexpr const char* kExpectedA =
    "1FD19120CCC94B285DDD2A35CB04C9476112EEEDA290671211C286C3050D779756CB7445E1AF5007C40C150F27A184EB"
    "4AF76A0499E97A74CB3EBB3BB411F2C7597325D30F8C52B2F8E238898A63F748A34E668AC3B12C77592D7546BA08EB67"
    "1DBF6260F469A3171F69FADDB75CE2822D6C3AEF6C73F43B61A724F216DD1D82A5CC4E456DD8D2D278183BDE4B95B798"
    "FD3B6A5BC917241C36F348B3CF87FBBB448B74862E4F9FB6782226EC9A8BC97DE9DBE9ECE34BBD49577451FD5FFC3A06"
    "0B9CC97DF8E35C71B8EF85590F162E77498E3AD8E049A17270B243397A7D168080FA54868F712024F680C95A3AB45AC2"
    "6B068094A3B0BFD617871001F35CE32ADF30EDD55CBE63417C856A4F6154FED37263F20FA46AFFDF3E27615E616B0953"
    "644110E81A9F37561349175E7FF95CA02A74A473FD39F619D86020C25B8F4B117F7E476A74C09A2468B033D42001C0BB"
    "635D4929D925074C98185EB60BDB68CB871D72983B0F3B77F50AA5B6FF8E540E37B2B72533CABB4601D04E62D652446C";
constexpr const char* kServerB =
    "7554C41E7B140A72E72B7382930C331EDE8ED25FD0161E772A631463985A361AE646E98F0E30FDDBFBA3AFD05CA9452A"
    "4D4FEC6F675A8C8E4BBD5674970FC7907950842629B337E36E96F1DA051439DFAFE7E0BC88398541F676CF6D950F1BCA"
    "DA6CA3C5D4A503CD8304F287E80B497AD779DADC8BABF4049BB60151A7D8B11451081588446782D9A8F5B0DF807480B3"
    "7900950744135363C356E09E406C1588CF63682BB311EBA5D4DAFC6694D021CF11D88EAEB0B23073867B49A3B4007B26"
    "62A0467CA34950F586BD60E87BBCD7A225DC0D3F0C556F2451EBFA0B86B09A250D18195AC2CF0825E47AABE4C41C9B80"
    "E0232B7A74CD7F5B0E9DE714B31775176000F8FC2B822B953BFB8F5C5DAEEB09D2F1AC53E67246932303290F516E3511"
    "025C3E7A08B2CC6FFA14A6561C0D67CA71EB9E55C4DA45D39BFF3556D13018BBAE783E0678C3002C3F300225574916BF"
    "E8DCD632B7D96DA18755606DB4697B19F0FBAF4CF450FE726C75ED17F6018254494F00E3E2561BF71A562F17480279E8";
constexpr const char* kSaltHex = "abc123def4567"; // odd digit count, lower case
constexpr const char* kSecretBlock = "AAEEGoUQPjiBPHrZJN0YHcUAUtUPSMSKJWmaTbovFh1qJQUzMFPvSuqqLrnzRQ1y";
// Part of the signed data, so changing one character changes the expected signature. It is the
// same instant as the first case of the timestamp test.
constexpr const char* kTimestamp = "Tue Mar 5 13:07:09 UTC 2024";
constexpr const char* kExpectedSignature = "SSQVkXITme9OI7+GQbH2rPJj+2W7S2VGY5DOSFDXDuo=";

// The fields are filled by position and are all text, so two swapped values would still compile.
// Each call returns a new copy that a test may alter.
srp::ClaimInputs referenceInputs() {
    return {"AbCdEfGh1", "5e7f2a10-user", "correct horse", kSaltHex, kSecretBlock, kExpectedA, kServerB, kTimestamp};
}

} // namespace

TEST(SrpSignIn, ReproducesTheReferenceSignIn) {
    const Botan::BigInt a(kPrivateA);
    // The multiplier and A are checked before the signature, so a failure shows which stage went
    // wrong first.
    EXPECT_EQ(srp::hex(srp::multiplier()), "538282C4354742D7CBBDE2359FCF67F9F5B3A6B08791E5011B43B8A5B66D9EE6");
    EXPECT_EQ(srp::publicValueHex(a), kExpectedA);
    const auto result = srp::passwordClaimSignature(referenceInputs(), a);
    // Must be an ASSERT, because the next lines dereference the optional.
    ASSERT_TRUE(result.signature);
    EXPECT_EQ(*result.signature, kExpectedSignature);
    // 32 bytes in base64: ten groups of three bytes give 40 characters, and the last two bytes
    // give four more, including one "=".
    EXPECT_EQ(result.signature->size(), 44u);
    // The same salt in its zero-prefixed upper-case form signs identically.
    auto upper = referenceInputs();
    upper.saltHex = "0ABC123DEF4567";
    EXPECT_EQ(srp::passwordClaimSignature(upper, a).signature, result.signature);
}

TEST(SrpSignIn, PadHexAndFromHexFollowTheWireForms) {
    // pad() adds a zero byte when the top bit is set: 0x7f stays one byte and 0x80 becomes 00 80.
    // The prime fills 384 bytes with its top bit set, hence 385. Zero still yields one byte.
    EXPECT_EQ(srp::pad(Botan::BigInt(0)), std::vector<std::uint8_t>{0x00});
    EXPECT_EQ(srp::pad(Botan::BigInt(0x7f)), std::vector<std::uint8_t>{0x7f});
    EXPECT_EQ(srp::pad(Botan::BigInt(0x80)), (std::vector<std::uint8_t>{0x00, 0x80}));
    EXPECT_EQ(srp::pad(srp::groupPrime()).size(), 385u);
    EXPECT_EQ(srp::hex(Botan::BigInt(0)), "00");
    // hex() only completes the last byte, so three digits become four. The next value, 2^3063, has
    // 3064 bits, which is exactly 383 bytes or 766 digits; pad() would add a byte there because
    // the top bit is set.
    EXPECT_EQ(srp::hex(Botan::BigInt(0xabc)), "0ABC");
    // A value whose shortest form is 383 bytes goes out as 766 digits: HEX never pads.
    EXPECT_EQ(srp::hex(Botan::BigInt::power_of_2(383 * 8 - 1)).size(), 766u);
    EXPECT_EQ(*srp::fromHex("abc"), *srp::fromHex("0ABC"));
    // Empty or non-hex text gives an empty optional, which FakeUserPool::acceptsClaim relies on to
    // refuse bad input.
    EXPECT_FALSE(srp::fromHex(""));
    EXPECT_FALSE(srp::fromHex("12G4"));
}

TEST(SrpSignIn, TimestampIsUtcWithAnUnpaddedDay) {
    struct Case {
        std::time_t when;
        const char* text;
    };
    // The first two instants are 864000 seconds, or ten days, apart, so only the width of the day
    // and the weekday differ. The third is one second before 2024 begins in UTC, so a conversion
    // to local time east of UTC would show the wrong year.
    const Case cases[] = {
        {1709644029, "Tue Mar 5 13:07:09 UTC 2024"},
        {1710508029, "Fri Mar 15 13:07:09 UTC 2024"},
        {1704067199, "Sun Dec 31 23:59:59 UTC 2023"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(srp::timestampText(c.when), c.text) << c.when;
}

TEST(SrpSignIn, PrivateValueHasExactly1024Bits) {
    // A plain random 1024-bit number has its top bit set only half the time, so four draws would
    // let such a generator pass about once in 16 runs.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(srp::randomPrivateValue().bits(), 1024u);
}

TEST(SrpSignIn, FakeUserPoolAcceptsOurProofAndRefusesAWrongPassword) {
    FakeUserPool pool("Xy12Ab34Z", "3f9a-user-sub", "s3cret pass");
    // The second password differs only in the case of its last letter. Each pass uses a new
    // private value and a new challenge.
    for (const char* password : {"s3cret pass", "s3cret pasS"}) {
        const auto a = srp::randomPrivateValue();
        const auto srpA = srp::publicValueHex(a);
        const auto challenge = pool.challenge();
        const std::string timestamp = srp::timestampText(1710508029);
        // The pool name must equal the one given to the pool, since it enters both the password
        // exponent and the signature.
        const auto result = srp::passwordClaimSignature({"Xy12Ab34Z", challenge.username, password, challenge.saltHex,
                                                         challenge.secretBlockBase64, srpA, challenge.srpBHex, timestamp},
                                                        a);
        // A wrong password still yields a signature: the client cannot detect the mismatch, and
        // only the pool's comparison shows it.
        ASSERT_TRUE(result.signature) << password;
        EXPECT_EQ(pool.acceptsClaim(srpA, challenge, timestamp, *result.signature),
                  std::string(password) == "s3cret pass")
            << password;
    }
}

TEST(SrpSignIn, RefusesUnsafeOrMalformedChallenges) {
    const Botan::BigInt a(kPrivateA);
    struct Case {
        const char* name;
        srp::ClaimInputs inputs;
        srp::ClaimError error;
    };
    // Copies the valid inputs and changes one field, so the refusal can only come from that field.
    auto with = [](auto change) {
        auto inputs = referenceInputs();
        change(inputs);
        return inputs;
    };
    const std::string nHex = srp::hex(srp::groupPrime());
    // "00" and N are both well-formed hex but are zero modulo N, so they must fail as values,
    // while "XYZ" fails earlier, at decoding. An empty secret block would decode to zero bytes, so
    // it needs its own case.
    const Case cases[] = {
        {"B is zero", with([](auto& i) { i.srpBHex = "00"; }), srp::ClaimError::BadServerValue},
        {"B is N", with([&](auto& i) { i.srpBHex = nHex; }), srp::ClaimError::BadServerValue},
        {"B not hex", with([](auto& i) { i.srpBHex = "XYZ"; }), srp::ClaimError::BadEncoding},
        {"salt missing", with([](auto& i) { i.saltHex.clear(); }), srp::ClaimError::BadEncoding},
        {"secret block missing", with([](auto& i) { i.secretBlockBase64.clear(); }), srp::ClaimError::BadEncoding},
        {"secret block not base64", with([](auto& i) { i.secretBlockBase64 = "@@@"; }), srp::ClaimError::BadEncoding},
    };
    for (const auto& c : cases) {
        const auto result = srp::passwordClaimSignature(c.inputs, a);
        EXPECT_FALSE(result.signature) << c.name;
        EXPECT_EQ(result.error, c.error) << c.name;
    }
}
