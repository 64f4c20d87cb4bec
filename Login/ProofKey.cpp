/*
 * Makes PKCE verifiers, their S256 challenges and other random base64url text from the system
 * random generator; make builds the verifier first and then derives the challenge from it through
 * challengeFor.
 */
#include "ProofKey.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QRandomGenerator>

#include <vector>

namespace tollis::login {

namespace {
constexpr auto base64url = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;
}

QString randomURLSafeText(int byteCount)
{
    // Rounds up to whole 32-bit words. For example, 5 bytes need (5 + 3) / 4 = 2 words, and only
    // the first 5 of their 8 bytes are kept.
    std::vector<quint32> words(static_cast<size_t>((byteCount + 3) / 4));
    QRandomGenerator::system()->fillRange(words.data(), static_cast<qsizetype>(words.size()));
    const QByteArray bytes(reinterpret_cast<const char *>(words.data()), byteCount);
    return QString::fromLatin1(bytes.toBase64(base64url));
}

ProofKey ProofKey::make()
{
    ProofKey key;
    // 32 bytes give 43 characters, the shortest verifier allowed.
    key.verifier = randomURLSafeText(32);
    key.challenge = challengeFor(key.verifier);
    return key;
}

QString ProofKey::challengeFor(const QString &verifier)
{
    const QByteArray digest = QCryptographicHash::hash(verifier.toLatin1(), QCryptographicHash::Sha256);
    return QString::fromLatin1(digest.toBase64(base64url));
}

} // namespace tollis::login
