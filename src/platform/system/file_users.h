// Who else works on a shared file: a register beside it, in which each process that has the file open keeps an
// entry. The entry's own byte is locked for as long as the process lives, so an entry that a crash, a kill or a lost
// computer left behind counts for nothing, and the register is deleted once nobody is in it.
#pragma once

#include <QStringList>
#include <memory>

namespace korvel {

class FileUse {
public:
    FileUse();
    /// Enters `who` into the register at `registerPath` for the life of this object. The register is shared as
    /// `sharedFile` is, with its group and its permissions, so that whoever may write that file may enter himself,
    /// whichever account made it. Where the register cannot be made, written or locked nobody is entered.
    FileUse(const QString& registerPath, const QString& who, const QString& sharedFile);
    ~FileUse();
    FileUse(FileUse&&) noexcept;
    FileUse& operator=(FileUse&&) noexcept;

    bool IsEntered() const { return entry_ != nullptr; }

private:
    struct Entry;
    std::unique_ptr<Entry> entry_;
};

/// The names of those in the register whose process is still at work, in the order they came; this process is
/// left out. Empty without a register.
QStringList OtherFileUsers(const QString& registerPath);

}  // namespace korvel
