// What the HLF viewer does without a window: a private copy of the project database to edit, pipe types changed
// in it, and the summary of its pipe types and sizes with their translations.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>

namespace korvel {

class Connection;
class Prompts;
class TModDB;
struct Context;

/// The viewer edits a copy, which the import reads while the viewer is open; the user's file takes the changes when
/// the viewer lets go of it.
class HlfWorkingCopy {
public:
    /// Nothing when the file cannot be opened or lacks a table of the viewer's; the user has been told.
    static std::unique_ptr<HlfWorkingCopy> Open(const Context& context, const QString& source);
    ~HlfWorkingCopy();

    const QString& Source() const { return source_; }
    const QString& Path() const { return path_; }
    Connection& File() const { return *file_; }
    /// The copy holds changes that the user's file has not taken.
    bool HasChanges() const;

    /// Puts the copy in place of the user's file, whole, once it is written beside it: so that a later conversion
    /// takes the changes. Nothing when nothing changed since. An Access file, which this program does not write, one
    /// that another program changed meanwhile, or one that cannot be written is left as it was, and the user is told.
    void KeepChanges(const Context& context);

private:
    HlfWorkingCopy(QString source, QString path);

    QString source_, path_;
    std::unique_ptr<Connection> file_;
    bool access_ = false;
    QByteArray sourceHash_;  ///< Of the user's file as it was copied, or as the viewer last wrote it.
    std::int64_t keptChanges_ = 0;
};

/// "LineData" or "MainData": every row of pipe type `from` (and of that diameter, when given) gets `to`; a type
/// and a diameter are matched as the viewer shows them, trimmed.
/// False when the file refused; the user has been told.
bool ChangeHlfPipeType(const Context& context, Connection& hlf, const QString& table, const QString& from,
                       const QString& to, const std::optional<QString>& diameter = std::nullopt);

/// The columns of the summary table, which the viewer holds in memory.
QString HlfSummaryLayout();

/// Empties and refills the summary from the project database and the translation file. False, after telling the
/// user, when the translation file cannot be read: the summary then stays empty.
bool BuildHlfSummary(const TModDB& db, Connection& hlf, const QString& htjPath, Connection& summary);

}  // namespace korvel
