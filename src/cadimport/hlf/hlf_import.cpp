#include "cadimport/hlf/hlf_import.h"

#include <QFile>
#include <optional>

#include "cadimport/hlf/hlf_reader.h"
#include "core/context.h"
#include "core/folders.h"
#include "core/site_settings.h"
#include "data/mod_db.h"
#include "data/open/side_databases.h"
#include "platform/db/access_file.h"
#include "platform/db/connection.h"
#include "platform/db/errors.h"
#include "platform/system/files.h"
#include "platform/system/shown_paths.h"

namespace korvel {
namespace {

constexpr int kHeaderBytes = 0x18 + 128;
constexpr int kKeyedStart = 0x18, kJet3Keyed = 126, kJet4Keyed = 128;
constexpr int kPasswordAt = 0x42, kJet3Password = 20, kJet4Password = 40;
constexpr int kCreationDateAt = 0x72;
constexpr quint32 kHeaderKey = 0x6b39dac7;

/// The cipher that the header page of an Access file is kept in.
void Rc4(QByteArray& bytes, qsizetype from, qsizetype count, quint32 seed) {
    unsigned char state[256];
    const unsigned char key[4] = {static_cast<unsigned char>(seed), static_cast<unsigned char>(seed >> 8),
                                  static_cast<unsigned char>(seed >> 16), static_cast<unsigned char>(seed >> 24)};
    for (int i = 0; i < 256; ++i)
        state[i] = static_cast<unsigned char>(i);
    for (int i = 0, j = 0; i < 256; ++i) {
        j = (j + state[i] + key[i % 4]) & 0xFF;
        std::swap(state[i], state[j]);
    }
    for (qsizetype n = 0, i = 0, j = 0; n < count; ++n) {
        i = (i + 1) & 0xFF;
        j = (j + state[i]) & 0xFF;
        std::swap(state[i], state[j]);
        bytes[from + n] = static_cast<char>(bytes[from + n] ^ state[(state[i] + state[j]) & 0xFF]);
    }
}

/// The password that the file's header holds; empty when it has none, or when the file is of another kind.
QString StoredPassword(const QString& path) {
    if (!IsAccessFile(path))
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray header = file.read(kHeaderBytes);
    if (header.size() < kHeaderBytes)
        return {};
    const bool jet4 = header[0x14] == 1;
    if (header[0x14] > 1)
        return {};  // A later format keeps its password elsewhere.
    Rc4(header, kKeyedStart, jet4 ? kJet4Keyed : kJet3Keyed, kHeaderKey);
    QByteArray password = header.mid(kPasswordAt, jet4 ? kJet4Password : kJet3Password);
    if (jet4) {
        double created = 0;
        std::memcpy(&created, header.constData() + kCreationDateAt, sizeof created);
        const auto mask = static_cast<quint32>(static_cast<qint32>(created));
        for (qsizetype i = 0; i < password.size(); ++i)
            password[i] = static_cast<char>(password[i] ^ static_cast<char>(mask >> (8 * (i % 4))));
        QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(password.constData()), password.size() / 2);
        return text.left(text.indexOf(QChar(0)) < 0 ? text.size() : text.indexOf(QChar(0)));
    }
    return QString::fromLatin1(password.left(password.indexOf('\0') < 0 ? password.size() : password.indexOf('\0')));
}

void TellUnreadable(ImportHost& host, const QString& status, const QString& caption) {
    host.Status(status);
    host.Tell(QString("This HLF file can not be imported due to a password protection.\r\n") +
                  "There is an option under \"Utilities\" in Hydralist for \"Project Data Conversion\" which converts "
                  "this to a V50.0.15 Project File.\r\nYou can then import the .HLO file.",
              caption);
}

/// The project database, read whole; nothing when the user has been told why it cannot be.
std::optional<HlfTables> OpenHlf(const Context& context, ImportHost& host, const QString& path) {
    if (IsPasswordProtected(path, HlfPassword(context))) {
        TellUnreadable(host, "ERROR trying to create: PROTECTED HLF FILE", "Password Protected HLF file");
        return std::nullopt;
    }
    std::optional<Connection> file;
    try {
        file.emplace(path, OpenMode::ReadOnly);
    } catch (const Error&) {
        TellUnreadable(host, "ERROR trying to create: CORRUPT HLF FILE", "Problem");
        return std::nullopt;
    }
    try {
        return HlfTables(*file);
    } catch (const Error&) {
        host.Tell(
            "This HLF file has problems and can not be imported.\r\n"
            "You may want to generate a clean copy of it and try again.",
            "Corruption detected");
        return std::nullopt;
    }
}

std::optional<HtjTables> OpenHtj(const Context& context, ImportHost& host) {
    const Folders& folders = context.folders;
    if (folders.htjFileName.isEmpty()) {
        host.Tell("HTJ file not selected", "Missing HLF Import option");
        host.Status("Missing HLF Import file selection");
        return std::nullopt;
    }
    const QString path = folders.htjFolder + folders.htjFileName;
    if (!OpenTranslationDatabase(context, path)) {
        host.Status("ERROR WITH HTJ FILE");
        return std::nullopt;
    }
    try {
        Connection file(path, OpenMode::ReadOnly);
        return HtjTables(file);
    } catch (const Error&) {
        host.Status("ERROR trying to create: CORRUPT HTJ FILE");
        host.Tell("ERROR trying to create: CORRUPT or UNAVAILABLE HTJ FILE", "Problem");
        return std::nullopt;
    }
}

}  // namespace

QString HlfPassword(const Context& context) {
    return context.site.hlfPassword;
}

bool IsPasswordProtected(const QString& path, const QString& expectedPassword) {
    const QString password = StoredPassword(path);
    return !password.isEmpty() && password != expectedPassword;
}

bool HlfImport(const TModDB& db, ImportRun& run, ImportHost& host, NewJob& job) {
    const QString path = run.ReadPath();
    if (!FileExists(path)) {
        host.Tell("Could not open file " + ShownPath(path), "Not Found");
        return false;
    }
    const std::optional<HlfTables> hlf = OpenHlf(db.context, host, path);
    if (!hlf)
        return false;
    const std::optional<HtjTables> htj = OpenHtj(db.context, host);
    if (!htj)
        return false;
    HlfReader(db, run, host, job, *hlf, *htj).Run();
    return true;
}

}  // namespace korvel
