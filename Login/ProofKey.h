#pragma once

#include <QString>

namespace tollis::login {

// The PKCE pair of one authorization request (S256): a random verifier kept
// by the client and the challenge sent with the request.
struct ProofKey
{
    QString verifier;
    QString challenge;

    [[nodiscard]] static ProofKey make();
    // base64url (no padding) of the SHA-256 of the verifier's ASCII bytes.
    [[nodiscard]] static QString challengeFor(const QString &verifier);
};

// base64url text (no padding) of `byteCount` bytes from the system's secure
// random source; used for the verifier, the state and the nonce.
[[nodiscard]] QString randomURLSafeText(int byteCount);

} // namespace tollis::login
