/*
 * Turns the text of a job into a job file. BuildJob copies the template to a draft, FillJob opens
 * it and passes each line to Enter, which calls the handler that the first word names; the draft
 * becomes the job only after the rows pass their checks. The handlers share the session and work
 * on its current rows, so a group has to come before its lines, and a line before its outlets.
 */
#include "tools/mkjob/job_builder.h"

#include "data/mod_db.h"
#include "data/open/job_template.h"
#include "listing/checks/combine.h"
#include "listing/checks/outlet_check.h"
#include "listing/job/changes.h"
#include "listing/job/open/close_job.h"
#include "listing/job/open/define_job.h"
#include "listing/job/synch/job_branch.h"
#include "listing/job/synch/resynch.h"
#include "listing/structure/add_line.h"
#include "listing/structure/deletes.h"
#include "platform/db/database_file.h"
#include "platform/system/error.h"
#include "platform/system/files.h"
#include "platform/system/scoped.h"
#include "schema/job.h"

namespace korvel {
namespace {

/// "-" stands for a word that is left out.
class Words {
public:
    explicit Words(const QString& statement) : words_(statement.split(u' ', Qt::SkipEmptyParts)) {}

    // Words that have run out read the same as "-", so the last words of a statement may simply be
    // missing.
    QString Next() {
        const QString word = words_.isEmpty() ? QString() : words_.takeFirst();
        return word == u"-" ? QString() : word;
    }
    // Takes everything that is left and empties the list. Runs of spaces come back as single ones,
    // because the statement was split on them.
    QString Rest() { return std::exchange(words_, {}).join(u' '); }
    void Fill(Row& row, std::initializer_list<ColumnName> columns) {
        for (const ColumnName column : columns) {
            // A word left out still uses up its column, which keeps its value: "- 4" sets only the
            // second of two columns.
            if (const QString word = Next(); !word.isEmpty())
                row.Set(column, word);
        }
    }
    // Splits feet from inches at the first hyphen: "10-6" gives 10 and "6", and "10-6-1/2" gives
    // 10 and "6-1/2". Unlike Fill it sets both columns even when the word is left out, to 0 and an
    // empty text. Outlets use it too, so their row must have columns of the same names.
    void FillLength(Row& row) {
        const QString length = Next();
        row.Set(Line::Feet, length.section(u'-', 0, 0).toInt());
        row.Set(Line::sInch, length.section(u'-', 1));
    }
    void FillItem(Row& row) { Fill(row, {Line::Abbr, Line::Size1, Line::Size2, Line::Size3, Line::Size4}); }

private:
    QStringList words_;
};

void Header(JobSession& job, Words& words) {
    const QString assignment = words.Rest();
    // Only the first equals sign divides, so "Extra1 = a=b" sets Extra1 to "a=b".
    job.header.Set(assignment.section(u'=', 0, 0).trimmed(), assignment.section(u'=', 1).trimmed());
    job.header.Post();
    // The settings and branch variables are read again once the header is posted, so that the
    // statements after this one work with the new value.
    ReadHeaderSettings(job);
    SetBranchVariables(job);
}

void Group(JobSession& job, Words& words) {
    AddPipeGroup(job, Placement::Append);
    Row& group = job.groups.Edit();
    words.Fill(group, {PipeGroup::Color, PipeGroup::EndOp});
    // The pipe code comes last because it may contain spaces. Both columns get the same text.
    for (const QString pipeCode = words.Rest(); const auto& column : {PipeGroup::PipeCode, PipeGroup::PipeCode0})
        group.Set(column, pipeCode);
    job.groups.Post();
}

// Starts a line in the current group and takes the quantity. The row is not posted yet: the caller
// fills in the rest and then calls PostWholeLine.
Row& NewLine(JobSession& job, Words& words) {
    // Counted before Append, so the new row does not count itself: after four lines the next gets
    // 5.
    const int sortOrder = job.lines.RecordCount() + 1;
    Row& line = job.lines.Append();
    line.Set(Line::PipeID, job.groups[PipeGroup::ID]);
    line.Set(Line::PipeCode, job.groups[PipeGroup::PipeCode]);
    line.Set(Line::SortOrder, sortOrder);
    words.Fill(line, {Line::Qty});
    return line;
}

// The order of these calls is the order of the words in the text: quantity, label, size, length,
// then the item.
void Pipe(JobSession& job, Words& words) {
    Row& line = NewLine(job, words);
    words.Fill(line, {Line::Label, Line::SizeP});
    words.FillLength(line);
    words.FillItem(line);
    PostWholeLine(job);
}

void Item(JobSession& job, Words& words) {
    words.FillItem(NewLine(job, words));
    PostWholeLine(job);
}

// SetCombined is given no row, so it has to follow Item, which has just posted the line it
// concerns.
void AddedFitting(JobSession& job, Words& words) {
    Item(job, words);
    SetCombined(job, true);
}

void Outlet(JobSession& job, Words& words) {
    const int lineId = job.lines[Line::ID];
    // Counted before the new row exists: a line with two outlets gives the third a sort order of
    // 3.
    const auto earlier = static_cast<int>(job.OutletsOf(lineId).size());
    Row& outlet = job.outlets.Append();
    outlet.Set(Outlets::LineID, lineId);
    outlet.Set(Outlets::SortOrder, earlier + 1);
    words.FillLength(outlet);
    words.Fill(outlet, {Outlets::Outlet, Outlets::Size, Outlets::Orien});
    words.FillItem(outlet);
    PostWholeOutlet(job);
}

// Blank lines and lines that start with # are passed over. A keyword has to match the table
// exactly, capitals included.
void Enter(JobSession& job, const QString& statement) {
    static constexpr std::pair<const char*, void (*)(JobSession&, Words&)> kStatements[] = {
        {"header", Header}, {"group", Group},      {"pipe", Pipe},
        {"item", Item},     {"add", AddedFitting}, {"outlet", Outlet}};
    Words words(statement);
    const QString keyword = words.Next();
    if (keyword.isEmpty() || keyword.startsWith(u'#'))
        return;
    for (const auto& [name, enter] : kStatements) {
        if (keyword == name)
            return enter(job, words);
    }
    throw Error("Not understood: " + statement);
}

void RefuseProblems(const DataSet& rows, const QString& table, ColumnName name) {
    std::vector<int> flags;
    for (int index = 0; const ColumnInfo& column : rows.Columns()->Columns()) {
        // Problem columns are found by name, so a new column with "Bad" in its name is checked
        // without a change here.
        if (column.name.contains("Bad") || column.name == "DupOrien")
            flags.push_back(index);
        ++index;
    }
    for (int position = 0; position < rows.RecordCount(); ++position) {
        const Row& row = rows.RowAt(position);
        for (const int flag : flags) {
            if (row.At(flag).ToBool())
                throw Error(QString("%1 %2 (%3) has the problem %4.")
                                .arg(table, QString::number(position + 1), row.Trimmed(name),
                                     rows.Columns()->Columns()[flag].name));
        }
    }
}

void FillJob(TModDB& db, const QString& text, const QString& path) {
    const OpenedJob opened = DefineJob(db, {path});
    if (!opened)
        throw Error("The new job does not open.");
    JobSession& job = *opened.job;
    job.Command([&] {
        // Takes out the line that the new job opens on, which would otherwise be counted in the
        // sort orders of the lines entered.
        DeleteLines(job, {job.lines[Line::ID]});
        for (const QString& statement : text.split(u'\n'))
            Enter(job, statement.trimmed());
    });
    // The checks wait until every statement is in and ReSynch has run, so a row is judged by the
    // flags it ends up with.
    ReSynch(job);
    RefuseProblems(job.outlets, "Outlet", Outlets::Running);
    RefuseProblems(job.lines, "Line", Line::Abbr);
    RefuseProblems(job.groups, "Group", PipeGroup::PipeCode);
    SaveJobOptions(job);
}

}  // namespace

void BuildJob(TModDB& db, const QString& text, const QString& path) {
    const QString draft = path + ".NEW";
    // Runs however the function is left, so the draft goes after a success and after an exception
    // alike.
    const Finally tidy([&] { DeleteFile(draft); });
    CopyDatabase(JobTemplatePath(db.context), draft);
    FillJob(db, text, draft);
    CopyDatabase(draft, path);
}

}  // namespace korvel
