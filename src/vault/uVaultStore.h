// The vault codec and the primitives it is built from: byte-buffer helpers,
// big-endian integers, random bytes, HMAC-SHA256, PBKDF2, PKCS#7 padding,
// AES-CBC and a constant-time comparison. Free functions, no state between calls.
// The primitives raise AppException; the two codec functions report failure as
// false plus an error text.
#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

inline constexpr char VaultMagic[] = "KHV2";
inline constexpr quint8 VaultVersion = 2;
inline constexpr qint32 VaultKdfIterations = 120000;
inline constexpr int VaultSaltSize = 16;
inline constexpr int VaultIvSize = 16;
inline constexpr int VaultHeaderSize = 45;
inline constexpr int VaultMacSize = 32;
inline constexpr int VaultMinFileSize = VaultHeaderSize + VaultMacSize;
// The largest entry document (the plaintext) a save accepts. A vault any program here
// writes must open again, and `import` reads a document of up to 64 MiB that it stores
// in the document's own form (EntriesToJson), which may be larger. That form writes each
// UTF-16 code unit outside U+0020..U+007F as a six-byte \uXXXX escape and '/' as two
// bytes; per byte of valid UTF-8 JSON read (invalid UTF-8 is refused) it writes at most:
//   U+0080..U+07FF, 2 bytes read        -> one escape, 6 bytes:     6 / 2 = 3
//   U+10000..U+10FFFF, 4 bytes read     -> two escapes, 12 bytes:   12 / 4 = 3
//   U+0800..U+FFFF, 3 bytes read        -> one escape, 6 bytes:     6 / 3 = 2
//   '/', 1 byte read                    -> "\/", 2 bytes:           2 / 1 = 2
//   an escape read (control characters) -> an escape no longer:     at most 1
//   other ASCII, members, framing       -> at most what was read:   at most 1
// So the worst ratio is 3 (tst_EntryDocument proves it), and 64 MiB x 3 = 192 MiB.
inline constexpr qint64 VaultMaxDocumentBytes = 192 * 1024 * 1024;
// PKCS#7 padding adds one to sixteen bytes to the document.
inline constexpr qint64 VaultMaxFileSize = VaultMinFileSize + VaultMaxDocumentBytes + 16;
inline constexpr int VaultDerivedKeyLength = 64;
// The stored iteration counts a vault may have; the reader refuses any other before it
// derives. Other writers' counts within them open. The ceiling is far above what any save
// writes: a larger count is a damaged header that would otherwise hold the program for
// minutes before the MAC check refuses it.
inline constexpr qint32 VaultMinKdfIterations = 1;
inline constexpr qint32 VaultMaxKdfIterations = 10'000'000;

// --- Primitives ---

// True when a file (not a folder) exists at the path; symbolic links are followed.
[[nodiscard]] bool VaultFileExists(const QString &path);
// Replaces every byte of the buffer with random bytes; "Random generator failed." on failure.
void FillRandomBytes(QByteArray &buffer);
[[nodiscard]] QByteArray ConcatBytes(const QByteArray &a, const QByteArray &b);
[[nodiscard]] QByteArray Int32ToBytesBE(qint32 value);
// Throws std::out_of_range when the four bytes are not all inside the buffer.
[[nodiscard]] qint32 ReadInt32BE(const QByteArray &buffer, qsizetype offset);
[[nodiscard]] QByteArray HmacSha256(const QByteArray &key, const QByteArray &data);
[[nodiscard]] QByteArray Sha256(const QByteArray &data);
// PBKDF2-HMAC-SHA256; a count of 1 or less derives as 1.
[[nodiscard]] QByteArray Pbkdf2Sha256(const QByteArray &password, const QByteArray &salt, qint32 iterations,
                                      int keyLength);
// Raises "<step> failed (0x<status>)." when the status is negative.
void CheckNtStatus(qint32 status, const QString &stepName);
[[nodiscard]] QByteArray Pkcs7Pad(const QByteArray &data, int blockSize);
[[nodiscard]] QByteArray Pkcs7Unpad(const QByteArray &data, int blockSize);
[[nodiscard]] QByteArray AesCbcEncrypt(const QByteArray &key, const QByteArray &iv, const QByteArray &plaintext);
[[nodiscard]] QByteArray AesCbcDecrypt(const QByteArray &key, const QByteArray &iv, const QByteArray &ciphertext);
[[nodiscard]] bool ConstantTimeEquals(const QByteArray &a, const QByteArray &b);

// Passphrases shorter than this, in UTF-16 code units, are refused for a new vault or a
// change of passphrase (a character outside the Basic Multilingual Plane counts as two).
inline constexpr int VaultMinPassphraseLength = 10;

// --- Codec ---

// Why a vault could not be opened. The MAC check refuses a wrong passphrase and a changed
// file alike; anything else (too small, a length mismatch, an unsupported format, version
// or iteration count, a read error, a failed decryption) is a file that cannot be read
// as a vault, whatever the passphrase.
enum class VaultLoadFailure { None, MacMismatch, Unreadable };

// Reads, checks and decrypts the vault; the document comes back exactly as stored, with
// no decoding. A missing file is a first run: true with "[]". The size and the header are
// checked before the rest of the file is read, so a file larger than VaultMaxFileSize or
// one whose header disagrees with its size costs no memory. When failure is given, it
// tells which kind of failure the error text describes. When fileSha256 is given, an open
// of an existing vault puts the SHA-256 of the file's bytes as read there.
[[nodiscard]] bool LoadVaultBytes(const QString &fileName, const QString &passphrase, QByteArray &document,
                                  QString &errorText, VaultLoadFailure *failure = nullptr,
                                  QByteArray *fileSha256 = nullptr);
// Encrypts the bytes as they are under the passphrase and replaces the vault as a whole.
// A document longer than VaultMaxDocumentBytes is refused before anything is derived or
// written. When fileSha256 is given, a successful save puts the SHA-256 of the file's
// bytes there, taken as they were written: the file need not be read back to know it.
[[nodiscard]] bool SaveVaultBytes(const QString &fileName, const QString &passphrase, const QByteArray &document,
                                  QString &errorText, QByteArray *fileSha256 = nullptr);
