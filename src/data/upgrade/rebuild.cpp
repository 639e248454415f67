/*
 * Rebuilds a database file by filling a draft copy of its template from a backup of the old file,
 * then copying the draft over the original. `RebuildStructure` wraps `RebuildFromTemplate` with
 * the progress notice and the messages, and the caller's `carryOver` moves the rows inside one
 * transaction. Below them stand helpers that compare layouts and copy rows by column name. The
 * first backup is the one that is read, so a `Rebuild` needs at least one.
 */
#include "data/upgrade/rebuild.h"

#include "core/context.h"
#include "core/program_info.h"
#include "core/run_flags.h"
#include "core/site_settings.h"
#include "data/record_copy.h"
#include "platform/db/database_file.h"
#include "platform/db/errors.h"
#include "platform/system/files.h"
#include "platform/system/progress.h"
#include "platform/system/scoped.h"
#include "platform/system/shown_paths.h"
#include "tessellib/message_boxes.h"

namespace korvel {
namespace {

// `source` is a path or an open connection. Whatever error the copying raises, the caller gets
// `failure`, which names both files.
template <class Source>
void Copy(Source& source, const QString& target, const FailedCopy& failure) {
    try {
        CopyDatabase(source, target);
    } catch (const Error&) {
        throw failure;
    }
}

}  // namespace

void RebuildFromTemplate(const Context& context, const Rebuild& rebuild) {
    const Scoped batch(context.flags.inBatchOperation, true);
    const QString& pattern = FileExists(rebuild.templatePath) ? rebuild.templatePath : rebuild.path;
    const FailedCopy notReplaced(pattern, rebuild.path);
    // Whatever its other user wrote from now on would be lost.
    if (IsDatabaseOpen(rebuild.path))
        throw notReplaced;
    // Made before the draft, for the old rows are read from the first backup and not from the file
    // itself.
    for (const QString& backup : rebuild.backups)
        Copy(rebuild.path, backup, {rebuild.path, backup});

    const QString draft = rebuild.path + ".NEW";
    // Declared ahead of the connections, so it runs after they are destroyed: the draft is deleted
    // once they have let go of it, on failure too.
    const Finally tidy([&] { DeleteFile(draft); });
    Copy(pattern, draft, notReplaced);
    Connection old(rebuild.backups.front(), OpenMode::ReadOnly);
    Connection fresh(draft, OpenMode::Scratch);
    Transaction transaction(fresh);
    // Comes before `carryOver`, since `CopyLeadingColumns` passes over a column that the target
    // lacks.
    AddColumnsItLacks(old, fresh);
    rebuild.carryOver(old, fresh);
    transaction.Commit();
    CarryTablesItLacks(rebuild.backups.front(), fresh);
    // The first write to the real file: a failure before this step leaves it untouched.
    Copy(fresh, rebuild.path, notReplaced);
}

void TellToCallSupport(const Context& context, const Rebuild& rebuild, const QString& tableName) {
    QString text = "There was a problem updating the " + tableName +
                   " table.\r\nPlease contact Tech Support immediately.\r\n\r\nPlease send the file \r\n" +
                   ShownPath(rebuild.path) + "\r\n";
    // The failure may have come before some backup was made, so each is named only if it exists.
    for (const QString& backup : rebuild.backups) {
        if (FileExists(backup))
            text += " and \r\n" + ShownPath(backup) + "\r\n";
    }
    const QString& address = context.site.supportEmail;
    text += "\r\n" + (address.isEmpty() ? QString() : "To: " + address + "  ") + "before starting " +
            context.program.appTitle + " again.";
    ShowInfo(context.prompts, text, "Update Error");
}

bool RebuildStructure(const Context& context, const Rebuild& rebuild, const QString& caption, const QString& name) {
    const ProgressScope notice(context.progress, caption);
    context.progress.SetCaption(caption);
    try {
        RebuildFromTemplate(context, rebuild);
    } catch (const Error& error) {
        const QString text = "There was a problem updating the " + name + " file.";
        // The user must learn why a file of his own cannot be brought up to date.
        const bool ownTables = dynamic_cast<const TablesNotCarried*>(&error) != nullptr;
        ShowInfo(context.prompts, ownTables ? text + "\r\n\r\n" + MessageOf(error) : text, "Update Error");
        return false;
    }
    context.progress.SetStatus("Done");
    // Reached on success alone. Further backups, if a caller lists them, are kept.
    DeleteFile(rebuild.backups.front());
    return true;
}

void AddColumnsItLacks(Connection& old, Connection& fresh) {
    for (const QString& table : old.Tables()) {
        if (!fresh.HasTable(table))
            continue;
        const LayoutPtr layout = fresh.TableLayout(table);
        for (ColumnInfo column : old.TableLayout(table)->Columns()) {
            if (layout->Find(column.name) >= 0)
                continue;
            // The template's table keeps its own key, and the added column joins as a plain one.
            column.isKey = false;
            fresh.AddColumn(table, column);
        }
    }
}

QStringList PartsItLacks(Connection& old, Connection& fresh) {
    QStringList lacking;
    for (const QString& table : old.Tables()) {
        // A missing table is listed once, and stands for its columns too.
        if (!fresh.HasTable(table)) {
            lacking << table;
            continue;
        }
        const LayoutPtr layout = fresh.TableLayout(table);
        for (const ColumnInfo& column : old.TableLayout(table)->Columns()) {
            if (layout->Find(column.name) < 0)
                lacking << table + '.' + column.name;
        }
    }
    return lacking;
}

Rows CopyAllRecords(Connection& old, Connection& fresh, const QString& table,
                    const std::function<void(const Row&, Row&)>& amend) {
    Rows copies;
    for (const Row& source : old.ReadTable(table)) {
        // `copy` refers into `copies`, and is finished before the next row is added.
        Row& copy = copies.emplace_back(fresh.NewRow(table));
        CopyColumns(source, copy);
        if (amend)
            amend(source, copy);
    }
    fresh.InsertAll(table, copies);
    return copies;
}

void ReplaceRecords(Connection& old, Connection& fresh, const QString& table) {
    // `CopyAllRecords` appends, so the template's rows must go first. An old table without rows
    // therefore leaves an empty one.
    fresh.Execute("DELETE FROM " + QuoteName(table));
    CopyAllRecords(old, fresh, table);
}

void CopyLeadingColumns(const Row& source, Row& target, std::initializer_list<ColumnName> columns) {
    // With {Checked, Top}, a source without `Checked` brings nothing, while a target without
    // `Checked` still gets `Top`.
    for (const ColumnName column : columns) {
        if (!source.Has(column))
            return;
        if (target.Has(column))
            target.Set(column, source.Get(column));
    }
}

// The pointers lead into `rows`, which has to outlive the index and must not grow meanwhile.
QHash<QString, const Row*> ExactIndex(const Rows& rows, ColumnName column) {
    QHash<QString, const Row*> index;
    // Walking backwards lets an earlier row overwrite a later one: of "A", "B", "A" the index
    // keeps the first "A".
    for (auto row = rows.rbegin(); row != rows.rend(); ++row)
        index.insert(row->Trimmed(column), &*row);
    return index;
}

}  // namespace korvel
