#pragma once

#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QString>

#include <memory>
#include <optional>

namespace tollis::calendarproviders::detail {

// The pages of an encrypted store file as SQLite sees them, for a salvage
// that must reach pages SQLite's own b-tree walk cannot: each page is
// checked against its HMAC and decrypted with the store's key, the way
// SQLCipher's codec does it, and the latest committed version of a page is
// taken from the WAL when it holds one. The key and SQLCipher's page size
// fix the parameters; page 1, verified with them, tells the HMAC digest. A
// file whose first page cannot be verified with the key gives no reader.
// Page 1's header is then what SQLite will trust: the opener checks it here
// before SQLite reads the file (SQLCipher over-reads when the page size
// the header names is not its own).
class StrovaPageReader
{
public:
    // `key` is the store's raw 32-byte key, `pageSize` SQLCipher's page size
    // for it (PRAGMA cipher_page_size).
    [[nodiscard]] static std::unique_ptr<StrovaPageReader> open(const QString &storePath, const QByteArray &key,
                                                                int pageSize);
    ~StrovaPageReader();
    StrovaPageReader(const StrovaPageReader &) = delete;
    StrovaPageReader &operator=(const StrovaPageReader &) = delete;

    [[nodiscard]] quint32 pageCount() const { return m_pageCount; }
    [[nodiscard]] int pageSize() const { return m_pageSize; }
    // The bytes of a page that b-tree cells may use (page size less the
    // codec's reserve).
    [[nodiscard]] int usableSize() const { return m_pageSize - m_reserve; }
    // What page 1's header says, against what SQLCipher writes: the page
    // size, and the reserve at the end of each page.
    [[nodiscard]] int headerPageSize() const { return m_headerPageSize; }
    [[nodiscard]] bool pageSizeFits() const { return m_headerPageSize == m_pageSize; }
    [[nodiscard]] bool reserveFits() const { return m_headerReserve == m_reserve; }
    // The decrypted page (its full size; the reserve at its end is left
    // zero), or nothing when it is damaged, missing or out of range.
    [[nodiscard]] std::optional<QByteArray> page(quint32 number) const;
    // How many pages page() has read so far: the measure of a salvage's work.
    [[nodiscard]] quint64 pagesRead() const { return m_pagesRead; }
    // The page as SQLCipher writes it: `page` (decrypted, full size)
    // encrypted under a fresh random IV and signed, ready to be written at
    // its place in the store file (the salt of page 1 as the file has it).
    // Nothing when `page` is not a whole page or encryption fails.
    [[nodiscard]] std::optional<QByteArray> encrypt(quint32 number, const QByteArray &page) const;

private:
    StrovaPageReader() = default;
    [[nodiscard]] std::optional<QByteArray> rawPage(quint32 number) const;
    [[nodiscard]] std::optional<QByteArray> decrypt(quint32 number, const QByteArray &raw) const;
    [[nodiscard]] bool sign(quint32 number, const unsigned char *cipherText, int size, unsigned char *mac) const;
    void readWal(const QString &walPath);

    mutable QFile m_file;
    mutable QFile m_wal;
    // Page number → offset of its latest committed frame's data in the WAL.
    QHash<quint32, qint64> m_walPages;
    quint32 m_pageCount = 0;
    mutable quint64 m_pagesRead = 0;
    int m_pageSize = 0;
    int m_reserve = 0;
    int m_headerPageSize = 0;
    int m_headerReserve = 0;
    int m_digest = 0; // index into the digests tried
    QByteArray m_salt;
    QByteArray m_key;
    QByteArray m_hmacKey;
};

} // namespace tollis::calendarproviders::detail
