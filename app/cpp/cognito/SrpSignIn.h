#pragma once

// The arithmetic of the user pool's password-verifier sign-in: SRP-6a over the 3072-bit group of
// RFC 5054 with SHA-256, and the password-claim signature keyed by HKDF that answers the
// service's challenge. Pure functions; the requests that carry the values live in the user-pool
// client.
//
// Thread safety: every function may run on any thread. randomPrivateValue() uses one
// process-wide generator and must be called from one thread only (the GUI thread).

#include <botan/bigint.h>

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cognito::srp {

// N, g and k = H(PAD(N) || PAD(g)), built once on first use.
const Botan::BigInt& groupPrime();
const Botan::BigInt& generator();
const Botan::BigInt& multiplier();

// SHA-256 of `bytes`.
std::vector<std::uint8_t> sha256(const std::vector<std::uint8_t>& bytes);

// Big-endian in ceil((bits + 1) / 8) bytes: one leading zero byte when the top bit of the
// shortest form is set, so the service reads the value as positive; PAD(0) is one zero byte.
std::vector<std::uint8_t> pad(const Botan::BigInt& value);

// Shortest big-endian form as upper-case hexadecimal, "00" for zero; never padded.
std::string hex(const Botan::BigInt& value);

// Hexadecimal text of either case, an odd digit count read with a leading 0. Nothing for an
// empty text or a character that is not a hexadecimal digit.
std::optional<Botan::BigInt> fromHex(std::string_view text);

// 1024 random bits with bit 1023 set, from the process-wide auto-seeded generator.
Botan::BigInt randomPrivateValue();

// HEX(g^a mod N): the "SRP_A" parameter of the sign-in request.
std::string publicValueHex(const Botan::BigInt& privateValue);

// The "TIMESTAMP" challenge response for `when`, always in UTC with English names and the day
// not zero-padded: "Tue Mar 5 13:07:09 UTC 2024".
std::string timestampText(std::time_t when);

// Everything the signature is computed from, as the service sent it (hex texts, base64 text).
struct ClaimInputs {
    std::string poolName; // the user pool id after its region prefix and underscore
    std::string username; // the USERNAME challenge parameter, not what the user typed
    std::string password;
    std::string saltHex;
    std::string secretBlockBase64;
    std::string srpAHex; // the very text sent as SRP_A
    std::string srpBHex;
    std::string timestamp;
};

enum class ClaimError {
    BadEncoding, // SALT, SRP_A or SRP_B not hexadecimal, SECRET_BLOCK not base64
    BadServerValue, // B mod N is 0: the exchange would leak nothing but prove nothing either
    ZeroScrambler, // u is 0
};
const char* to_string(ClaimError error);

struct ClaimResult {
    std::optional<std::string> signature; // base64 of the 32-byte HMAC, 44 characters
    ClaimError error = ClaimError::BadEncoding; // read only when `signature` is empty
};

// PASSWORD_CLAIM_SIGNATURE for `inputs` and the private value `a` of the same sign-in.
ClaimResult passwordClaimSignature(const ClaimInputs& inputs, const Botan::BigInt& a);

// The scrambler u = H(PAD(A) || PAD(B)) and the HKDF key derivation, shared with the test
// double of the service, which derives the same key from its own side of the exchange.
Botan::BigInt scrambler(const Botan::BigInt& publicA, const Botan::BigInt& publicB);
std::vector<std::uint8_t> derivedKey(const Botan::BigInt& sharedSecret, const Botan::BigInt& u);
// base64(HMAC-SHA-256(key, poolName || username || secretBlock || timestamp)).
std::string claimSignature(const std::vector<std::uint8_t>& key, const std::string& poolName,
                           const std::string& username, const std::vector<std::uint8_t>& secretBlock,
                           const std::string& timestamp);
// x = H(PAD(salt) || H(poolName || username || ":" || password)).
Botan::BigInt passwordExponent(const std::string& poolName, const std::string& username,
                               const std::string& password, const Botan::BigInt& salt);

} // namespace cognito::srp
