/*
 * Joins each name to the path of one temporary folder and gives it in stored or local form. Write,
 * Read, Has and Files reach the disk through Local, while Write returns the stored form for the
 * program under test.
 */
#include "kit/scratch_folder.h"

#include <QFile>
#include <cstdint>

#include "platform/system/files.h"

namespace korvel {

QString ScratchFolder::Path(const QString& name) const {
    return StoredPath(folder_.path() + '/' + name);
}

QString ScratchFolder::Local(const QString& name) const {
    return LocalPath(folder_.path() + '/' + name);
}

QString ScratchFolder::Write(const QString& name, const QByteArray& bytes) const {
    MakeFolder(ExtractPathPart(Local(name)));
    QFile file(Local(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size()) << "cannot write " << name;
    return Path(name);
}

QByteArray ScratchFolder::Read(const QString& name) const {
    EXPECT_TRUE(Has(name)) << name << " is missing";
    // The expectation above does not leave the function, so a missing file is kept from the read
    // here too.
    return Has(name) ? ReadFileBytes(Local(name)) : QByteArray();
}

bool ScratchFolder::Has(const QString& name) const {
    return FileOrFolderExists(Local(name));
}

QStringList ScratchFolder::Files(const QString& subfolder) const {
    return ListFiles(Local(subfolder));
}

QByteArray WithPageOverwritten(QByteArray database, int page) {
    // The header gives the size in two bytes from the 17th, high byte first; 1 stands for 65,536.
    const int stored = static_cast<std::uint8_t>(database.at(16)) << 8 | static_cast<std::uint8_t>(database.at(17));
    const int size = stored == 1 ? 65536 : stored;
    // Page 3 of 4,096-byte pages covers bytes 8,192 to 12,287; the file's length stays the same.
    return database.replace(static_cast<qsizetype>(page - 1) * size, size, QByteArray(size, 'x'));
}

}  // namespace korvel
