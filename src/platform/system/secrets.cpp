/*
 * Encrypts texts with a key kept in a file, and hashes passwords that need only be checked.
 * `Protect` makes the key file when there is none; it and `Reveal` read the file afresh whenever
 * they have work to do. The stored text carries its own nonce and tag, so only the key is needed
 * to open it. The hashing functions use no key.
 */
#include "platform/system/secrets.h"

#include <sodium.h>

#include <QFile>

#include "platform/system/paths.h"
#include "platform/system/safe_replace.h"
#include "platform/system/settings.h"

namespace korvel {
namespace {

constexpr QStringView kPrefix = u"enc1:";
// 24 + 16 = 40 bytes: a text of 2 bytes makes a box of 42, which is 56 Base64 characters, or 61
// with the prefix.
constexpr qsizetype kOverhead = crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;

void StartSodium() {
    if (sodium_init() < 0)
        throw Error("Encryption is not available.");
}

uchar* Bytes(QByteArray& array) {
    return reinterpret_cast<uchar*>(array.data());
}

/// Empty when the file is missing or holds no key.
QByteArray ReadKey(const QString& path) {
    QFile file(LocalPath(path));
    const QByteArray key = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    return key.size() == crypto_secretbox_KEYBYTES ? key : QByteArray();
}

void MakeKey(const QString& path) {
    QByteArray key(crypto_secretbox_KEYBYTES, 0);
    crypto_secretbox_keygen(Bytes(key));
    MakeFolder(ExtractPathPart(path));
    PendingFile file(path);
    // Narrowed while the file is still empty, before the key is in it. `Commit` leaves this mode
    // alone, as there is no old file to take one from.
    QFile::setPermissions(file.Path(), QFile::ReadOwner | QFile::WriteOwner);
    file.Write(key);
    file.Commit();
}

}  // namespace

Secrets::Secrets(QString keyPath) : keyPath_(std::move(keyPath)) {}

bool Secrets::IsProtected(const QString& stored) {
    return stored.startsWith(kPrefix);
}

QString Secrets::Protect(const QString& clear) const {
    if (clear.isEmpty() || IsProtected(clear))
        return clear;
    StartSodium();
    // A key that exists is never replaced, even when it cannot be read just now: all stored secrets hang on it.
    if (!FileExists(keyPath_))
        MakeKey(keyPath_);
    QByteArray key = ReadKey(keyPath_);
    if (key.isEmpty())
        throw FileError(FileStep::Read, keyPath_, "It holds no key.");

    QByteArray message = clear.toUtf8();
    QByteArray box(kOverhead + message.size(), 0);
    uchar* nonce = Bytes(box);
    // A nonce must not serve twice under one key; a fresh one also makes equal texts look
    // different when stored.
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES, Bytes(message), message.size(), nonce, Bytes(key));
    return kPrefix.toString() + box.toBase64(QByteArray::OmitTrailingEquals);
}

QString Secrets::Reveal(const QString& stored) const {
    if (!IsProtected(stored))
        return stored;
    StartSodium();
    QByteArray key = ReadKey(keyPath_);
    QByteArray box = QByteArray::fromBase64(stored.mid(kPrefix.size()).toLatin1());
    // Fewer than 40 bytes would make the message size below negative.
    if (key.isEmpty() || box.size() < kOverhead)
        return {};
    QByteArray message(box.size() - kOverhead, 0);
    const uchar* nonce = Bytes(box);
    // The tag is checked first, so a wrong key or one changed byte gives no text rather than a
    // garbled one.
    const bool opened = crypto_secretbox_open_easy(Bytes(message), nonce + crypto_secretbox_NONCEBYTES,
                                                   box.size() - crypto_secretbox_NONCEBYTES, nonce, Bytes(key)) == 0;
    return opened ? QString::fromUtf8(message) : QString();
}

QString SecretKeyPath() {
    return ExtractPathPart(SettingsPath()) + "secrets.key";
}

QString HashPassword(const QString& password) {
    StartSodium();
    const QByteArray bytes = password.toUtf8();
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(hash, bytes.constData(), bytes.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw Error("Not enough memory to hash the password.");
    // The string holds its own salt and cost settings, which is all that `PasswordMatches` needs
    // besides the password.
    return QString::fromLatin1(hash, qstrlen(hash));
}

bool PasswordMatches(const QString& password, const QString& hash) {
    StartSodium();
    const QByteArray bytes = password.toUtf8();
    return crypto_pwhash_str_verify(hash.toLatin1().constData(), bytes.constData(), bytes.size()) == 0;
}

bool IsPasswordHash(const QString& text) {
    return text.startsWith(crypto_pwhash_STRPREFIX);
}

}  // namespace korvel
