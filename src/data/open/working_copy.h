// How a user's own database comes from its template, and the versions that the two carry.
#pragma once

#include "platform/db/connection.h"

namespace korvel {

struct Context;

/// The one row of the table System. Throws when there is no such table; an empty one reads as Null.
Row SystemRow(Connection& file);
/// A number of that row, or `fallback` when the table or column is missing.
int SystemNumber(Connection& file, ColumnName column, int fallback);
/// The same of a file that is not open. Throws when it cannot be read.
int SystemNumberOf(const QString& path, ColumnName column);

/// What a working copy without a version counts as: older than any template, even an unreadable one.
inline constexpr int kNoVersion = -2;

/// "ListDef" is "ListDef.mdb" in the user-data folder, made from "ListDefInit.mdb" in the data folder.
class WorkingCopy {
public:
    WorkingCopy(const Context& context, const QString& baseName);

    const QString path;
    const QString templatePath;

    /// Brings the program folder's template into the data folder.
    void RefreshTemplate() const;
    /// Copies the template when there is no working copy yet. False when there still is none.
    bool Provide(const QString& displayName) const;
    /// 0 when it cannot be read, nothing when there is no template.
    std::optional<int> TemplateNumber(ColumnName column = "Version") const;

    /// Opens the working copy, after `upgrade` if it is older than its template. Null when that answers false.
    std::unique_ptr<Connection> Open(const std::function<bool(int oldVersion)>& upgrade) const;

private:
    const Context& context_;
};

void TellToReinstall(const Context& context, const QString& missingPath);
/// Says nothing until the main window has had its chance to download the file.
void TellMissingTemplate(const Context& context, const QString& path);
/// Runs an opener, and tells the user when it throws; `what` is a path or the name of what is opened.
bool OpenOrTell(const Context& context, const QString& what, const std::function<bool()>& open);

}  // namespace korvel
