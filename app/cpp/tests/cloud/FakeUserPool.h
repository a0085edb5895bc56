#pragma once

// Test double of the identity provider's user pool, server side of the password-verifier
// sign-in. It holds one user's salt and verifier (never the password), issues a challenge for a
// client's SRP_A and checks the PASSWORD_CLAIM_SIGNATURE the client answers with.
//
// Use: FakeUserPool pool("AbCdEfGh1", "user-name", "password");
//      auto challenge = pool.challenge(srpAHex);   // SALT, SRP_B, SECRET_BLOCK, USERNAME
//      bool ok = pool.acceptsClaim(srpAHex, challenge, timestamp, signature);
// The HTTP front of the user pool (the JSON API) builds on this; see LoopbackHttpServer.h.

#include "cognito/SrpSignIn.h"

#include <botan/auto_rng.h>
#include <botan/base64.h>
#include <botan/numthry.h>

#include <string>
#include <vector>

class FakeUserPool {
public:
    struct Challenge {
        std::string username;
        std::string saltHex;
        std::string srpBHex;
        std::string secretBlockBase64;
        Botan::BigInt b; // the server's private value of this challenge
    };

    FakeUserPool(std::string poolName, std::string username, const std::string& password,
                 std::string saltHex = "0A1B2C3D4E5F60718293A4B5C6D7E8F9")
        : poolName_(std::move(poolName)), username_(std::move(username)), saltHex_(std::move(saltHex)) {
        namespace srp = cognito::srp;
        const auto salt = *srp::fromHex(saltHex_);
        verifier_ = Botan::power_mod(srp::generator(), srp::passwordExponent(poolName_, username_, password, salt),
                                     srp::groupPrime());
    }

    const std::string& username() const { return username_; }

    // A fresh challenge; `b` is random unless the test fixes it.
    Challenge challenge(Botan::BigInt b = Botan::BigInt()) {
        namespace srp = cognito::srp;
        if (b.is_zero())
            b = Botan::BigInt(rng_, 256);
        Challenge c;
        c.username = username_;
        c.saltHex = saltHex_;
        c.b = b;
        const Botan::BigInt& n = srp::groupPrime();
        c.srpBHex = srp::hex((srp::multiplier() * verifier_ + Botan::power_mod(srp::generator(), b, n)) % n);
        std::vector<std::uint8_t> block(48);
        rng_.randomize(block.data(), block.size());
        c.secretBlockBase64 = Botan::base64_encode(block.data(), block.size());
        return c;
    }

    // Recomputes S = (A · v^u)^b on the server side and compares the client's signature.
    bool acceptsClaim(const std::string& srpAHex, const Challenge& c, const std::string& timestamp,
                      const std::string& signature) const {
        namespace srp = cognito::srp;
        const auto publicA = srp::fromHex(srpAHex);
        const auto publicB = srp::fromHex(c.srpBHex);
        if (!publicA || !publicB)
            return false;
        const Botan::BigInt& n = srp::groupPrime();
        if ((*publicA % n).is_zero())
            return false;
        const Botan::BigInt u = srp::scrambler(*publicA, *publicB);
        const Botan::BigInt s = Botan::power_mod(*publicA * Botan::power_mod(verifier_, u, n) % n, c.b, n);
        const auto block = Botan::base64_decode(c.secretBlockBase64);
        return signature == srp::claimSignature(srp::derivedKey(s, u), poolName_, c.username,
                                                std::vector<std::uint8_t>(block.begin(), block.end()), timestamp);
    }

private:
    std::string poolName_;
    std::string username_;
    std::string saltHex_;
    Botan::BigInt verifier_;
    mutable Botan::AutoSeeded_RNG rng_;
};
