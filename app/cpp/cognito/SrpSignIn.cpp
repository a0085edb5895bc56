/*
 * Computes the client's half of an SRP exchange and the signature that proves knowledge of the
 * password. A sign-in first draws a private value and sends its public counterpart; once the
 * challenge is back, passwordClaimSignature decodes the texts, derives the scrambler, the password
 * exponent and the shared secret in that order, turns the secret into a short key and signs with
 * it. Numbers enter a hash or the key derivation through pad, whereas hex serves the text sent to
 * the service, and the two forms must not be swapped.
 */
#include "cognito/SrpSignIn.h"

#include <botan/auto_rng.h>
#include <botan/base64.h>
#include <botan/hash.h>
#include <botan/kdf.h>
#include <botan/mac.h>
#include <botan/numthry.h>

#include <array>
#include <cstdio>
#include <memory>

namespace cognito::srp {
namespace {

// The 3072-bit MODP prime of RFC 3526 (the RFC 5054 group).
constexpr const char* kPrimeHex =
    "FFFFFFFFFFFFFFFFC90FDAA22168C234C4C6628B80DC1CD129024E088A67CC74020BBEA63B139B22514A08798E3404DD"
    "EF9519B3CD3A431B302B0A6DF25F14374FE1356D6D51C245E485B576625E7EC6F44C42E9A637ED6B0BFF5CB6F406B7ED"
    "EE386BFB5A899FA5AE9F24117C4B1FE649286651ECE45B3DC2007CB8A163BF0598DA48361C55D39A69163FA8FD24CF5F"
    "83655D23DCA3AD961C62F356208552BB9ED529077096966D670C354E4ABC9804F1746C08CA18217C32905E462E36CE3B"
    "E39E772C180E86039B2783A2EC07A28FB5C55DF06F4C52C9DE2BCBF6955817183995497CEA956AE515D2261898FA0510"
    "15728E5A8AAAC42DAD33170D04507A33A85521ABDF1CBA64ECFB850458DBEF0A8AEA71575D060C7DB3970F85A6E1E4C7"
    "ABF5AE8CDB0933D71E8C94E04A25619DCEE3D2261AD2EE6BF12FFA06D98A0864D87602733EC86A64521F2B18177B200C"
    "BBE117577A615D6C770988C0BAD946E208E24FA074E5AB3143DB5BFCE0FD108E4B82D120A93AD2CAFFFFFFFFFFFFFFFF";

// Both ends must use the same info text and the same key length; a change to either gives another
// key, and the service would refuse the signature.
constexpr const char* kDerivedKeyInfo = "Caldera Derived Key";
constexpr std::size_t kDerivedKeyBytes = 16;
constexpr std::size_t kPrivateValueBits = 1024;
constexpr std::size_t kRngReseedInterval = 1024;

// Reads the bytes as an unsigned big-endian number, so a leading zero byte does not change the
// value.
Botan::BigInt fromBytes(const std::vector<std::uint8_t>& bytes) {
    return Botan::BigInt(bytes.data(), bytes.size());
}

std::vector<std::uint8_t> concat(const std::vector<std::uint8_t>& first, const std::vector<std::uint8_t>& second) {
    std::vector<std::uint8_t> out(first);
    out.insert(out.end(), second.begin(), second.end());
    return out;
}

std::vector<std::uint8_t> bytesOf(const std::string& text) {
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

const Botan::BigInt& groupPrime() {
    static const Botan::BigInt n(std::string("0x") + kPrimeHex);
    return n;
}

const Botan::BigInt& generator() {
    static const Botan::BigInt g(2);
    return g;
}

// The hash input is 386 bytes: 385 for N, whose 3072 bits need a leading zero byte, and one for g
// = 2.
const Botan::BigInt& multiplier() {
    static const Botan::BigInt k = fromBytes(sha256(concat(pad(groupPrime()), pad(generator()))));
    return k;
}

std::vector<std::uint8_t> sha256(const std::vector<std::uint8_t>& bytes) {
    auto hash = Botan::HashFunction::create_or_throw("SHA-256");
    hash->update(bytes);
    const auto digest = hash->final();
    return std::vector<std::uint8_t>(digest.begin(), digest.end());
}

std::vector<std::uint8_t> pad(const Botan::BigInt& value) {
    // The extra bit makes room for a clear sign bit: 0x7F has 7 bits and gives 15 / 8 = 1 byte,
    // while 0x80 has 8 bits and gives 16 / 8 = 2 bytes, 00 80.
    const std::size_t length = (value.bits() + 1 + 7) / 8;
    std::vector<std::uint8_t> out(length);
    value.binary_encode(out.data(), out.size()); // right-aligned, zero-filled in front
    return out;
}

std::string hex(const Botan::BigInt& value) {
    if (value.is_zero())
        return "00";
    static constexpr char kDigits[] = "0123456789ABCDEF";
    // The encoding has whole bytes and no leading zero byte, so the digit count is even: 10
    // becomes "0A". Zero would encode to no bytes at all, hence the early return above.
    const auto bytes = Botan::BigInt::encode(value);
    std::string out;
    out.reserve(bytes.size() * 2);
    for (const std::uint8_t byte : bytes) {
        out.push_back(kDigits[byte >> 4]);
        out.push_back(kDigits[byte & 0x0f]);
    }
    return out;
}

std::optional<Botan::BigInt> fromHex(std::string_view text) {
    if (text.empty())
        return std::nullopt;
    std::vector<std::uint8_t> bytes((text.size() + 1) / 2, 0);
    // For "ABC" the shift is 1 and the digits land in half bytes 1, 2 and 3 of two bytes, giving
    // 0A BC; without it they would read as AB C0.
    const std::size_t shift = text.size() % 2; // an odd count starts with a half byte
    for (std::size_t i = 0; i < text.size(); ++i) {
        const int digit = hexDigit(text[i]);
        if (digit < 0)
            return std::nullopt;
        const std::size_t nibble = i + shift;
        bytes[nibble / 2] |= static_cast<std::uint8_t>(nibble % 2 == 0 ? digit << 4 : digit);
    }
    return fromBytes(bytes);
}

Botan::BigInt randomPrivateValue() {
    static Botan::AutoSeeded_RNG rng(kRngReseedInterval);
    Botan::BigInt a(rng, kPrivateValueBits, true); // top bit set: exactly 1024 bits
    return a;
}

std::string publicValueHex(const Botan::BigInt& privateValue) {
    return hex(Botan::power_mod(generator(), privateValue, groupPrime()));
}

// The day and month names come from fixed tables, so the process locale cannot change a text that
// is part of the signature.
std::string timestampText(std::time_t when) {
    static constexpr std::array<const char*, 7> kDays{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static constexpr std::array<const char*, 12> kMonths{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::tm utc{};
    // The re-entrant form fills the local struct, not a buffer shared with other threads.
    gmtime_r(&when, &utc);
    char text[64];
    std::snprintf(text, sizeof text, "%s %s %d %02d:%02d:%02d UTC %d", kDays[static_cast<std::size_t>(utc.tm_wday)],
                  kMonths[static_cast<std::size_t>(utc.tm_mon)], utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec,
                  utc.tm_year + 1900);
    return text;
}

const char* to_string(ClaimError error) {
    switch (error) {
    case ClaimError::BadEncoding:
        return "bad encoding in the challenge";
    case ClaimError::BadServerValue:
        return "server value B is 0 modulo N";
    case ClaimError::ZeroScrambler:
        return "scrambler u is 0";
    }
    return "unknown";
}

// A goes before B; the service hashes them in the same order, and a swap would give another u.
Botan::BigInt scrambler(const Botan::BigInt& publicA, const Botan::BigInt& publicB) {
    return fromBytes(sha256(concat(pad(publicA), pad(publicB))));
}

// The inner digest goes in as its raw 32 bytes. Only the salt passes through pad, so a salt with
// its top bit set gains a zero byte in front.
Botan::BigInt passwordExponent(const std::string& poolName, const std::string& username,
                               const std::string& password, const Botan::BigInt& salt) {
    const auto userHash = sha256(bytesOf(poolName + username + ":" + password));
    return fromBytes(sha256(concat(pad(salt), userHash)));
}

// The shared secret is the key material and u the HKDF salt, both padded; exchanging them would
// still run but yield a different key.
std::vector<std::uint8_t> derivedKey(const Botan::BigInt& sharedSecret, const Botan::BigInt& u) {
    auto kdf = Botan::KDF::create_or_throw("HKDF(SHA-256)");
    const auto ikm = pad(sharedSecret);
    const auto salt = pad(u);
    const std::string info = kDerivedKeyInfo;
    const auto key = kdf->derive_key(kDerivedKeyBytes, ikm.data(), ikm.size(), salt.data(), salt.size(),
                                     reinterpret_cast<const std::uint8_t*>(info.data()), info.size());
    return std::vector<std::uint8_t>(key.begin(), key.end());
}

// The parts are joined without separators or lengths, so their order is all that defines the
// message. The secret block goes in as decoded bytes, not as its base64 text.
std::string claimSignature(const std::vector<std::uint8_t>& key, const std::string& poolName,
                           const std::string& username, const std::vector<std::uint8_t>& secretBlock,
                           const std::string& timestamp) {
    auto mac = Botan::MessageAuthenticationCode::create_or_throw("HMAC(SHA-256)");
    mac->set_key(key);
    mac->update(poolName);
    mac->update(username);
    mac->update(secretBlock);
    mac->update(timestamp);
    return Botan::base64_encode(mac->final());
}

// The private value must be the one behind inputs.srpAHex; the pair is not checked here, and a
// mismatch gives a well-formed signature that the service rejects. The result starts as
// BadEncoding, so the early returns for unreadable input leave the error untouched.
ClaimResult passwordClaimSignature(const ClaimInputs& inputs, const Botan::BigInt& a) {
    ClaimResult result;
    const auto salt = fromHex(inputs.saltHex);
    const auto publicA = fromHex(inputs.srpAHex);
    const auto publicB = fromHex(inputs.srpBHex);
    std::vector<std::uint8_t> secretBlock;
    try {
        // The flag lets white space in the text pass; other characters outside the alphabet throw.
        const auto decoded = Botan::base64_decode(inputs.secretBlockBase64, true);
        secretBlock.assign(decoded.begin(), decoded.end());
    } catch (const std::exception&) {
        return result; // BadEncoding
    }
    // An empty secret block decodes without an exception and therefore needs its own test.
    if (!salt || !publicA || !publicB || inputs.secretBlockBase64.empty())
        return result;

    const Botan::BigInt& n = groupPrime();
    // The remainder is tested, not B itself, so that N and 2N are refused like 0.
    if ((*publicB % n).is_zero()) {
        result.error = ClaimError::BadServerValue;
        return result;
    }
    const Botan::BigInt u = scrambler(*publicA, *publicB);
    if (u.is_zero()) {
        result.error = ClaimError::ZeroScrambler;
        return result;
    }
    const Botan::BigInt x = passwordExponent(inputs.poolName, inputs.username, inputs.password, *salt);
    const Botan::BigInt v = Botan::power_mod(generator(), x, n);
    // B - k·v brought into [0, N): the difference may be negative before the reduction.
    Botan::BigInt base = (*publicB - multiplier() * v) % n;
    if (base.is_negative())
        base += n;
    // The service's B is k·v + g^b, so the base is g^b and the power equals its own (A·v^u)^b. The
    // exponent stays unreduced: exponents do not repeat modulo N, and reducing by N would change
    // the secret.
    const Botan::BigInt exponent = a + u * x;
    const Botan::BigInt sharedSecret = Botan::power_mod(base, exponent, n);
    result.signature = claimSignature(derivedKey(sharedSecret, u), inputs.poolName, inputs.username, secretBlock,
                                      inputs.timestamp);
    return result;
}

} // namespace cognito::srp
