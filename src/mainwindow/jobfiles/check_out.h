// Working on a network job as a local copy. Whenever the program or the network dies, the latest work is
// whole in one of three files: the job, its ".CheckedOut" copy, or the local copy.
#pragma once

#include <QString>
#include <optional>

namespace korvel {

class FileList;
struct Context;

/// Where the listing is to find its job.
enum class Workplace { LocalCopy, Home, Cancelled };

class JobCheckOut {
public:
    JobCheckOut(const Context& context, const FileList& list, const QString& jobPath);

    const QString& LocalCopyPath() const { return local_; }
    /// Who the marker says has the job; nothing without a marker.
    std::optional<QString> Holder() const;
    bool HeldByCaller() const;
    /// Whether this job, and not another of the same name, has a local copy.
    bool HasLocalCopy() const;

    /// With `reuse`, an existing local copy is taken without a question.
    Workplace CheckOut(bool reuse) const;
    /// Nothing is deleted until the copy in the network folder is proven. False leaves the job checked out.
    bool CheckIn() const;

    /// For a job that is opened where it is: whether to go on in spite of another user's marker.
    bool MayOpenInPlace() const;
    /// For a job that others have open where it is (`users`): whether to open it beside them.
    bool MayOpenBeside(const QStringList& users) const;
    /// For a job that is away: whether to open it all the same.
    bool AskToOverride() const;
    /// Puts the job back as it was when it was checked out.
    bool RestoreCheckedOut() const;

private:
    bool AskToOpenOldCopy() const;
    bool AskToTakeOver() const;
    bool AskToOpenInPlace(const QString& holders) const;
    bool LocalNameTaken() const;
    bool MakeLocalCopy() const;
    void DiscardLocalCopy() const;
    bool Claim() const;
    bool CopyBack() const;
    bool TryCopyBack() const;
    bool AskToKeepTrying() const;

    const Context& context_;
    const FileList& list_;
    QString job_;
    QString folder_;
    QString local_;
    QString homeNote_;  ///< Beside the local copy: names the job that it is a copy of.
};

}  // namespace korvel
