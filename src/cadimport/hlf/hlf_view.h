// What the HLF viewer does without a window: a private copy of the project database to edit, pipe types changed
// in it, and the summary of its pipe types and sizes with their translations.
#pragma once

#include <QString>
#include <memory>
#include <optional>

namespace korvel {

class Connection;
class Prompts;
class TModDB;
struct Context;

/// The viewer edits a copy, so the user's file is never written; the import then reads the copy.
class HlfWorkingCopy {
public:
    /// Nothing when the file cannot be opened or lacks a table of the viewer's; the user has been told.
    static std::unique_ptr<HlfWorkingCopy> Open(const Context& context, const QString& source);
    ~HlfWorkingCopy();

    const QString& Source() const { return source_; }
    const QString& Path() const { return path_; }
    Connection& File() const { return *file_; }

private:
    HlfWorkingCopy(QString source, QString path);

    QString source_, path_;
    std::unique_ptr<Connection> file_;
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
