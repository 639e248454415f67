#include "kit/scratch_folder.h"

#include <QFile>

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
    return Has(name) ? ReadFileBytes(Local(name)) : QByteArray();
}

bool ScratchFolder::Has(const QString& name) const {
    return FileOrFolderExists(Local(name));
}

QStringList ScratchFolder::Files(const QString& subfolder) const {
    return ListFiles(Local(subfolder));
}

}  // namespace korvel
