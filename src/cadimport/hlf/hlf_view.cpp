/*
 * Gives the viewer a temporary copy of an HLF job to work on, writes its changes back to the
 * source, and builds a summary of the pipe types and hangers in a job. HlfWorkingCopy::Open makes
 * and tests the copy, KeepChanges carries edits back, and the destructor removes the copy. The
 * source is overwritten only if it is not an Access file and its hash is still the one last noted.
 * ChangeHlfPipeType and BuildHlfSummary work on whatever connection they are given. Database
 * errors are told to the user here and reach the caller at most as null or false.
 */
#include "cadimport/hlf/hlf_view.h"

#include <QCryptographicHash>
#include <QUuid>

#include "cadimport/hlf/hlf_codes.h"
#include "cadimport/hlf/hlf_import.h"
#include "core/context.h"
#include "core/folders.h"
#include "core/program_info.h"
#include "data/catalogue/pipe_lookups.h"
#include "data/mod_db.h"
#include "platform/db/access_file.h"
#include "platform/db/connection.h"
#include "platform/db/database_file.h"
#include "platform/db/errors.h"
#include "platform/system/files.h"
#include "platform/system/prompts.h"
#include "platform/system/safe_replace.h"
#include "platform/system/shown_paths.h"

namespace korvel {
namespace {

// Open reads each of these in full, so a job that lacks one of them, or its SectionId or RefNum
// column, is not shown.
constexpr const char* kDetailTables[] = {"LineData", "MainData", "MiscData", "HangerData"};

/// Empty for a file that cannot be read.
QByteArray HashOfFile(const QString& path) {
    try {
        return QCryptographicHash::hash(ReadFileBytes(path), QCryptographicHash::Sha256);
    } catch (const Error&) {
        // An empty hash differs from every real one, so a source that has become unreadable since
        // it was opened counts as changed in KeepChanges.
        return {};
    }
}

// One job table to summarise. The sort order is more than a position: AddPipeRows also tests it,
// for 1 to read the DimType column and for 2 to set CL. Hangers take 3.
struct SummaryKind {
    const char* table;
    int sortOrder;
    const char* type;
};
constexpr SummaryKind kPipeKinds[] = {{"LineData", 1, "Line"}, {"MainData", 2, "Main"}};

// Adds what the HTJ file and then the catalogue know of the pipe type. A type without a
// translation keeps these columns unset but is still listed, so the user can see that it needs
// one.
void Translate(const TModDB& db, const Rows& pipes, Row& row) {
    const Row* found = HlfPipeTypeRow(pipes, row.Trimmed("PipeType"));
    if (!found)
        return;
    row.Set("HLFabbr", found->Trimmed("HLFabbr"));
    row.Set("Abbr", found->Trimmed("abbr"));
    row.Set("Finish", found->Trimmed("Finish"));
    row.Set("Nomenclature", found->Trimmed("Nomenclature"));
    if (const Row* pipe = db.Pipes().PipeRow(found->Trimmed("abbr"))) {
        row.Set("Desc", pipe->Trimmed("Desc"));
        for (const char* flag : {"Blk", "Glv", "SS", "Sch80", "Main"})
            row.Set(QString(flag), pipe->Get(QString(flag)).ToBool());
        row.Set("MaxLen", pipe->Get("MaxLen").ToInt());
        row.Set("MaxSize", pipe->Trimmed("MaxSize"));
    }
}

/// Each distinct pipe type and size of the lines or the mains.
void AddPipeRows(const TModDB& db, Connection& hlf, const Rows& pipes, Connection& summary, const SummaryKind& kind) {
    const QString table = kind.table;
    const Rows types = hlf.Query("SELECT DISTINCT PipeType, Diameter FROM " + table);
    // Asked apart from the types, because DimType in the first query would give a pipe used with
    // both CC and CL two summary rows instead of one row with both flags.
    const Rows dimensions =
        kind.sortOrder == 1 ? hlf.Query("SELECT DISTINCT PipeType, Diameter, DimType FROM " + table) : Rows{};
    for (const Row& type : types) {
        Row row = summary.NewRow("Summary");
        row.Set("SortOrder", kind.sortOrder);
        row.Set("Type", QString(kind.type));
        row.Set("PipeType", type.Trimmed("PipeType"));
        row.Set("Diameter", type.Trimmed("Diameter"));
        // A main is always cut to its length.
        bool cc = false, cl = kind.sortOrder == 2;
        for (const Row& dimension : dimensions) {
            if (dimension.Trimmed("PipeType") != type.Trimmed("PipeType") ||
                dimension.Trimmed("Diameter") != type.Trimmed("Diameter"))
                continue;
            cc = cc || dimension.Trimmed("DimType") == "CC";
            cl = cl || dimension.Trimmed("DimType") == "CL";
        }
        row.Set("CC", cc);
        row.Set("CL", cl);
        Translate(db, pipes, row);
        summary.Insert("Summary", row);
    }
}

void AddHangerRows(Connection& hlf, const Rows& hangers, Connection& summary) {
    // Found as the import finds them, without regard to capitals, so that the summary tells what the import takes.
    const RowIndex known(hangers, {"Assmnumber"});
    // The map finds the row of a code again, and the list keeps the order in which the query gave
    // the codes, which the map's own sorting would lose.
    std::map<QString, Row> codes;
    std::vector<QString> order;
    for (const Row& hanger : hlf.Query("SELECT DISTINCT Code, DimType FROM HangerData ORDER BY Code")) {
        const QString code = hanger.Trimmed("Code");
        // A code comes once for each DimType it is used with, and spellings that differ only in
        // outer blanks meet here too. They share one row, and the reference stays valid because a
        // map does not move its entries.
        auto [entry, added] = codes.try_emplace(code, summary.NewRow("Summary"));
        Row& row = entry->second;
        if (added) {
            order.push_back(code);
            row.Set("SortOrder", 3);
            row.Set("PipeType", code);
            if (const Row* found = known.First({code})) {
                row.Set("Abbr", found->Trimmed("Abbr"));
                row.Set("Desc", found->Trimmed("Desc"));
            }
        }
        row.Set("Type", QString("Hanger"));
        // The flags are only ever switched on, so a code with one CC row and one CL row ends with
        // both, in whichever order they come.
        if (hanger.Trimmed("DimType") == "CC")
            row.Set("CC", true);
        if (hanger.Trimmed("DimType") == "CL")
            row.Set("CL", true);
    }
    // Inserted only now, when every row of a code has added its flag.
    for (const QString& code : order)
        summary.Insert("Summary", codes.at(code));
}

}  // namespace

HlfWorkingCopy::HlfWorkingCopy(QString source, QString path) : source_(std::move(source)), path_(std::move(path)) {}

HlfWorkingCopy::~HlfWorkingCopy() {
    // The connection has to be closed first, since Windows may refuse to delete a file that is
    // still open.
    file_.reset();
    DeleteFile(path_);
}

std::unique_ptr<HlfWorkingCopy> HlfWorkingCopy::Open(const Context& context, const QString& source) {
    // A fresh identifier in each name keeps two views of the same job from sharing one copy.
    const QString path =
        context.folders.tempWorkFolder + "HlfView_" + QUuid::createUuid().toString(QUuid::Id128) + ".HLF";
    // Made before there is a file at the path, so that each failure below also runs the
    // destructor, which deletes whatever was written so far.
    std::unique_ptr<HlfWorkingCopy> copy(new HlfWorkingCopy(source, path));
    try {
        if (IsPasswordProtected(source, HlfPassword(context)))
            throw DamagedError("protected by another password: " + source);
        copy->access_ = IsAccessFile(source);
        // Taken before the copy is made: if the source changes in between, the hashes differ later
        // and KeepChanges does not overwrite it.
        copy->sourceHash_ = HashOfFile(source);
        if (copy->access_)
            ImportAccessFile(source, path);
        else
            CopyFileSafely(source, path);
        copy->file_ = std::make_unique<Connection>(path);
        // The starting point for HasChanges, so that only changes made after opening count.
        copy->keptChanges_ = copy->file_->ChangeCount();
    } catch (const Error&) {
        context.prompts.Tell("Unable to open file:\r\n" + ShownPath(source), "Open Error");
        return nullptr;
    }
    try {
        // The rows are not used; reading them all brings out damage now instead of in the middle
        // of viewing.
        for (const char* table : kDetailTables)
            copy->file_->Query(QString("SELECT * FROM ") + table + " ORDER BY SectionId, RefNum");
    } catch (const Error&) {
        context.prompts.Tell(
            "This HLF file has problems and can not be viewed.\r\n"
            "You may want to generate a clean copy of it and try again.",
            "Corruption detected");
        return nullptr;
    }
    return copy;
}

bool HlfWorkingCopy::HasChanges() const {
    return file_ && file_->ChangeCount() != keptChanges_;
}

void HlfWorkingCopy::KeepChanges(const Context& context) {
    if (!HasChanges())
        return;
    // Set before the outcome is known, so a refusal is told once and not again until there are
    // further changes.
    keptChanges_ = file_->ChangeCount();
    const QString leftAsItWas = "The changes made in the HLF view were not written to " + ShownPath(source_);
    const QString unchanged = ".\r\nThe file was left as it was, and is converted without them.";
    if (access_) {
        context.prompts.Tell(
            leftAsItWas + ", an Access file, which " + context.program.appTitle + " does not write" + unchanged,
            "HLF view");
        return;
    }
    // Writing the copy back replaces the whole job, so another program's work since the last noted
    // hash would be lost.
    if (HashOfFile(source_) != sourceHash_) {
        context.prompts.Tell(leftAsItWas + ", which another program changed while it was viewed" + unchanged,
                             "HLF view");
        return;
    }
    try {
        CopyDatabase(*file_, source_);
        // Without the new hash, the next call would take this write for a change by another
        // program.
        sourceHash_ = HashOfFile(source_);
    } catch (const Error& error) {
        context.prompts.Tell(leftAsItWas + ":\r\n" + MessageOf(error) + unchanged, "HLF view");
    }
}

// Changes every matching row of one table, or only those of one diameter if it is given. True also
// when nothing had to change; on an error the user is told and it returns false.
bool ChangeHlfPipeType(const Context& context, Connection& hlf, const QString& table, const QString& from,
                       const QString& to, const std::optional<QString>& diameter) {
    if (CompareText(from.trimmed(), to.trimmed()) == 0)
        return true;
    // Any name other than MainData means LineData, so only these two can get into the SQL text
    // below.
    const QString name = table == "MainData" ? "MainData" : "LineData";
    QStringList columns{"PipeType"};
    if (diameter)
        columns << "Diameter";
    const QStringList wanted{from.trimmed(), diameter.value_or(QString()).trimmed()};
    try {
        // The viewer shows pipe types and sizes trimmed, so the one the user picks stands for every spelling of it
        // with blanks or tabs about it; a spelling left out would still import with the old pipe.
        Transaction whole(hlf);
        for (const Row& spelling : hlf.Query("SELECT DISTINCT " + columns.join(", ") + " FROM " + name)) {
            QStringList where;
            // The new pipe type comes first because its question mark, in SET, stands before those
            // of the WHERE part.
            Params params{Value(to)};
            bool matches = true;
            for (qsizetype i = 0; i < columns.size(); ++i) {
                const Value held = spelling.Get(columns[i]);
                matches = matches && CompareText(held.ToText().trimmed(), wanted[i]) == 0;
                where << columns[i] + (held.IsNull() ? " IS NULL" : " = ?");
                // A null is compared with IS NULL, as "= NULL" matches nothing in SQL, and takes
                // no parameter, so values and question marks stay in step. The stored " S40" with
                // a null diameter gives "PipeType = ? AND Diameter IS NULL" with two parameters:
                // the new type and " S40", blank included.
                if (!held.IsNull())
                    params.push_back(held);
            }
            if (matches)
                hlf.Execute("UPDATE " + name + " SET PipeType = ? WHERE " + where.join(" AND "), params);
        }
        whole.Commit();
        return true;
    } catch (const Error& error) {
        context.prompts.Tell("The pipe type " + from + " could not be changed to " + to + ":\r\n" + error.what(),
                             "PipeType changing");
        return false;
    }
}

// The column names must stay in step with those set in Translate, AddPipeRows and AddHangerRows.
// Desc needs its brackets because it is an SQL keyword.
QString HlfSummaryLayout() {
    return "CREATE TABLE Summary (ID COUNTER, SortOrder INTEGER, Type TEXT(20), PipeType TEXT(50), Diameter TEXT(20),"
           " HLFabbr TEXT(50), Abbr TEXT(20), Finish TEXT(20), Nomenclature TEXT(255), [Desc] TEXT(255), Blk YESNO,"
           " Glv YESNO, SS YESNO, Sch80 YESNO, MaxLen INTEGER, MaxSize TEXT(20), Main YESNO, CC YESNO, CL YESNO)";
}

// False only when the HTJ file cannot be read, and Summary is then already empty. Trouble with one
// kind of row is told to the user but still gives true.
bool BuildHlfSummary(const TModDB& db, Connection& hlf, const QString& htjPath, Connection& summary) {
    summary.Execute("DELETE FROM Summary");
    Rows pipes, hangers;
    try {
        // Open only while its two tables are read; the rows outlive the connection.
        Connection htj(htjPath, OpenMode::ReadOnly);
        pipes = htj.Query("SELECT * FROM PipeAbbr ORDER BY HLFabbr");
        hangers = htj.Query("SELECT * FROM Hanger ORDER BY Assmnumber");
    } catch (const Error&) {
        db.context.prompts.Tell("Unable to open HTJ file:\r\n" + ShownPath(htjPath) + "\r\n\r\n" +
                                    db.context.program.appTitle + " Summary conversion data will not be displayed",
                                "Open Error");
        return false;
    }
    Transaction whole(summary);
    for (const SummaryKind& kind : kPipeKinds) {
        // Each kind has its own catch, so a job with unreadable lines still shows its mains and
        // hangers. Rows added before the error stay and are committed with the rest.
        try {
            AddPipeRows(db, hlf, pipes, summary, kind);
        } catch (const Error&) {
            db.context.prompts.Tell(QString("Ran into problems determining Summary data for ") + kind.type +
                                        " data\r\nSummary could be incomplete",
                                    "Summary Error");
        }
    }
    try {
        AddHangerRows(hlf, hangers, summary);
    } catch (const Error&) {
        db.context.prompts.Tell("Ran into problems determining Summary data for Hangers\r\nSummary could be incomplete",
                                "Summary Error");
    }
    whole.Commit();
    return true;
}

}  // namespace korvel
