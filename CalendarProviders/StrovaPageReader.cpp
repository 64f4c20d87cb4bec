#include "StrovaPageReader_p.h"

#include <QtEndian>

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <algorithm>
#include <cstring>
#include <limits>

namespace tollis::calendarproviders::detail {

namespace {

// SQLCipher's layout: page 1 starts with the 16-byte salt in the clear;
// every page ends in a reserve holding the CBC initialisation vector and
// the HMAC of (ciphertext, IV, page number as 4 little-endian bytes), the
// reserve rounded up to whole AES blocks. The HMAC key is PBKDF2 of the raw
// key over the salt with each byte XOR 0x3a, two rounds.
constexpr int saltSize = 16;
constexpr int ivSize = 16;
constexpr int keySize = 32;
constexpr int blockSize = 16;
constexpr unsigned char hmacSaltMask = 0x3a;
constexpr int hmacKeyRounds = 2;
const char sqliteHeader[] = "SQLite format 3";

// The HMAC digests of SQLCipher's formats, the oldest first; the one that
// verifies page 1 is the file's.
const EVP_MD *digest(int index)
{
    switch (index) {
    case 0: return EVP_sha1();
    case 1: return EVP_sha512();
    case 2: return EVP_sha256();
    default: return nullptr;
    }
}

int reserveFor(const EVP_MD *md)
{
    const int needed = ivSize + EVP_MD_get_size(md);
    return (needed + blockSize - 1) / blockSize * blockSize;
}

// SQLite's WAL checksum over `size` bytes (a multiple of 8), continuing
// from `sum`.
void walChecksum(bool bigEndianWords, const unsigned char *data, qsizetype size, quint32 sum[2])
{
    for (qsizetype i = 0; i + 8 <= size; i += 8) {
        const quint32 x0 = bigEndianWords ? qFromBigEndian<quint32>(data + i) : qFromLittleEndian<quint32>(data + i);
        const quint32 x1 = bigEndianWords ? qFromBigEndian<quint32>(data + i + 4) : qFromLittleEndian<quint32>(data + i + 4);
        sum[0] += x0 + sum[1];
        sum[1] += x1 + sum[0];
    }
}

bool readAt(QFile &file, qint64 offset, char *into, qint64 size)
{
    return file.seek(offset) && file.read(into, size) == size;
}

} // namespace

StrovaPageReader::~StrovaPageReader()
{
    // The keys do not outlive the reader in memory.
    m_key.fill('\0');
    m_hmacKey.fill('\0');
}

std::unique_ptr<StrovaPageReader> StrovaPageReader::open(const QString &storePath, const QByteArray &key, int pageSize)
{
    // SQLite's page sizes: powers of two from 512 to 65536.
    if (key.size() < keySize || pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1)) != 0)
        return nullptr;
    std::unique_ptr<StrovaPageReader> reader(new StrovaPageReader);
    reader->m_pageSize = pageSize;
    reader->m_key = key.left(keySize);
    reader->m_file.setFileName(storePath);
    if (!reader->m_file.open(QIODevice::ReadOnly))
        return nullptr;
    reader->m_pageCount = quint32(std::min<qint64>(reader->m_file.size() / pageSize, std::numeric_limits<quint32>::max()));
    reader->readWal(storePath + QStringLiteral("-wal"));

    // The salt is in the store file's first page: SQLCipher writes it there
    // before any WAL exists.
    reader->m_salt = QByteArray(saltSize, '\0');
    if (!readAt(reader->m_file, 0, reader->m_salt.data(), saltSize))
        return nullptr;
    const std::optional<QByteArray> first = reader->rawPage(1);
    if (!first)
        return nullptr;
    for (int index = 0; digest(index); ++index) {
        const EVP_MD *md = digest(index);
        QByteArray hmacSalt = reader->m_salt;
        for (char &byte : hmacSalt)
            byte = char(byte ^ hmacSaltMask);
        QByteArray hmacKey(keySize, '\0');
        if (PKCS5_PBKDF2_HMAC(reader->m_key.constData(), keySize, reinterpret_cast<const unsigned char *>(hmacSalt.constData()),
                              saltSize, hmacKeyRounds, md, keySize, reinterpret_cast<unsigned char *>(hmacKey.data()))
            != 1)
            continue;
        reader->m_digest = index;
        reader->m_reserve = reserveFor(md);
        reader->m_hmacKey = hmacKey;
        const std::optional<QByteArray> page = reader->decrypt(1, *first);
        if (!page)
            continue;
        // The header as it is; whether SQLite wrote it is for the caller to
        // judge (a page that verifies was written with the key, but maybe
        // by a faulty writer or long ago).
        const auto *bytes = reinterpret_cast<const unsigned char *>(page->constData());
        const int storedSize = (bytes[16] << 8) | bytes[17];
        reader->m_headerPageSize = storedSize == 1 ? 65536 : storedSize;
        reader->m_headerReserve = bytes[20];
        return reader;
    }
    return nullptr;
}

void StrovaPageReader::readWal(const QString &walPath)
{
    // SQLite's own recovery: frames count up to the last commit whose
    // salts match the header and whose running checksum holds.
    m_wal.setFileName(walPath);
    if (!m_wal.open(QIODevice::ReadOnly))
        return;
    unsigned char header[32];
    if (!readAt(m_wal, 0, reinterpret_cast<char *>(header), sizeof header))
        return;
    const quint32 magic = qFromBigEndian<quint32>(header);
    if ((magic & ~1u) != 0x377f0682u || qFromBigEndian<quint32>(header + 4) != 3007000u
        || qFromBigEndian<quint32>(header + 8) != quint32(m_pageSize))
        return;
    const bool bigEndianWords = magic & 1u;
    quint32 sum[2] = {0, 0};
    walChecksum(bigEndianWords, header, 24, sum);
    if (sum[0] != qFromBigEndian<quint32>(header + 24) || sum[1] != qFromBigEndian<quint32>(header + 28))
        return;

    const qint64 filePages = m_pageCount;
    qint64 pageCount = m_pageCount;
    const qint64 frameSize = 24 + qint64(m_pageSize);
    QByteArray frame(frameSize, '\0');
    auto *bytes = reinterpret_cast<unsigned char *>(frame.data());
    QHash<quint32, qint64> pending;
    for (qint64 offset = 32; offset + frameSize <= m_wal.size(); offset += frameSize) {
        if (!readAt(m_wal, offset, frame.data(), frameSize))
            break;
        const quint32 number = qFromBigEndian<quint32>(bytes);
        if (number == 0 || qFromBigEndian<quint32>(bytes + 8) != qFromBigEndian<quint32>(header + 16)
            || qFromBigEndian<quint32>(bytes + 12) != qFromBigEndian<quint32>(header + 20))
            break;
        walChecksum(bigEndianWords, bytes, 8, sum);
        walChecksum(bigEndianWords, bytes + 24, m_pageSize, sum);
        if (sum[0] != qFromBigEndian<quint32>(bytes + 16) || sum[1] != qFromBigEndian<quint32>(bytes + 20))
            break;
        pending.insert(number, offset + 24);
        if (const quint32 pagesAfterCommit = qFromBigEndian<quint32>(bytes + 4); pagesAfterCommit != 0) {
            m_walPages.insert(pending);
            pending.clear();
            pageCount = pagesAfterCommit;
        }
    }
    // No page lies beyond both the file and the WAL.
    m_pageCount = quint32(std::min<qint64>(pageCount, filePages + m_walPages.size()));
}

std::optional<QByteArray> StrovaPageReader::rawPage(quint32 number) const
{
    if (number == 0 || number > m_pageCount)
        return std::nullopt;
    QByteArray raw(m_pageSize, '\0');
    if (const auto frame = m_walPages.constFind(number); frame != m_walPages.constEnd()) {
        if (!readAt(m_wal, frame.value(), raw.data(), m_pageSize))
            return std::nullopt;
        return raw;
    }
    if (!readAt(m_file, qint64(number - 1) * m_pageSize, raw.data(), m_pageSize))
        return std::nullopt;
    return raw;
}

// The HMAC of a page: over its cipher text and IV (`data`, `size` bytes)
// and its number as 4 little-endian bytes.
bool StrovaPageReader::sign(quint32 number, const unsigned char *data, int size, unsigned char *mac) const
{
    const EVP_MD *md = digest(m_digest);
    QByteArray signedBytes(reinterpret_cast<const char *>(data), size);
    unsigned char pageNumber[4];
    qToLittleEndian(number, pageNumber);
    signedBytes.append(reinterpret_cast<const char *>(pageNumber), sizeof pageNumber);
    unsigned int macLength = 0;
    return HMAC(md, m_hmacKey.constData(), keySize, reinterpret_cast<const unsigned char *>(signedBytes.constData()),
                size_t(signedBytes.size()), mac, &macLength)
        && int(macLength) == EVP_MD_get_size(md);
}

std::optional<QByteArray> StrovaPageReader::decrypt(quint32 number, const QByteArray &raw) const
{
    const int offset = number == 1 ? saltSize : 0;
    const int size = m_pageSize - m_reserve - offset;
    const auto *in = reinterpret_cast<const unsigned char *>(raw.constData()) + offset;
    const unsigned char *iv = reinterpret_cast<const unsigned char *>(raw.constData()) + m_pageSize - m_reserve;
    unsigned char mac[EVP_MAX_MD_SIZE];
    if (!sign(number, in, size + ivSize, mac)
        || std::memcmp(mac, iv + ivSize, size_t(EVP_MD_get_size(digest(m_digest)))) != 0)
        return std::nullopt;

    QByteArray page(m_pageSize, '\0');
    auto *out = reinterpret_cast<unsigned char *>(page.data()) + offset;
    EVP_CIPHER_CTX *cipher = EVP_CIPHER_CTX_new();
    int written = 0;
    int finished = 0;
    const bool ok = cipher && EVP_DecryptInit_ex(cipher, EVP_aes_256_cbc(), nullptr,
                                                 reinterpret_cast<const unsigned char *>(m_key.constData()), iv) == 1
        && EVP_CIPHER_CTX_set_padding(cipher, 0) == 1 && EVP_DecryptUpdate(cipher, out, &written, in, size) == 1
        && EVP_DecryptFinal_ex(cipher, out + written, &finished) == 1 && written + finished == size;
    EVP_CIPHER_CTX_free(cipher);
    if (!ok)
        return std::nullopt;
    if (number == 1)
        std::memcpy(page.data(), sqliteHeader, sizeof sqliteHeader);
    return page;
}

std::optional<QByteArray> StrovaPageReader::encrypt(quint32 number, const QByteArray &page) const
{
    if (page.size() != m_pageSize || number == 0)
        return std::nullopt;
    const int offset = number == 1 ? saltSize : 0;
    const int size = m_pageSize - m_reserve - offset;
    QByteArray raw(m_pageSize, '\0');
    auto *bytes = reinterpret_cast<unsigned char *>(raw.data());
    if (number == 1)
        std::memcpy(bytes, m_salt.constData(), saltSize);
    // The IV and the rest of the reserve are random, as SQLCipher has them.
    unsigned char *iv = bytes + m_pageSize - m_reserve;
    if (RAND_bytes(iv, m_reserve) != 1)
        return std::nullopt;
    EVP_CIPHER_CTX *cipher = EVP_CIPHER_CTX_new();
    int written = 0;
    int finished = 0;
    const bool ok = cipher && EVP_EncryptInit_ex(cipher, EVP_aes_256_cbc(), nullptr,
                                                 reinterpret_cast<const unsigned char *>(m_key.constData()), iv) == 1
        && EVP_CIPHER_CTX_set_padding(cipher, 0) == 1
        && EVP_EncryptUpdate(cipher, bytes + offset, &written,
                             reinterpret_cast<const unsigned char *>(page.constData()) + offset, size) == 1
        && EVP_EncryptFinal_ex(cipher, bytes + offset + written, &finished) == 1 && written + finished == size;
    EVP_CIPHER_CTX_free(cipher);
    if (!ok || !sign(number, bytes + offset, size + ivSize, iv + ivSize))
        return std::nullopt;
    return raw;
}

std::optional<QByteArray> StrovaPageReader::page(quint32 number) const
{
    ++m_pagesRead;
    const std::optional<QByteArray> raw = rawPage(number);
    if (!raw)
        return std::nullopt;
    return decrypt(number, *raw);
}

} // namespace tollis::calendarproviders::detail
