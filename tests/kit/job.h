// A new, empty job in a shop, entered the way the listing's editors enter one.
#pragma once

#include "core/current_job.h"
#include "core/one_shot_flags.h"
#include "data/catalogue/branches.h"
#include "kit/failing_writes.h"
#include "kit/shop.h"
#include "listing/checks/deferred_work.h"
#include "listing/job/changes.h"
#include "listing/job/entry_state.h"
#include "listing/job/job_marks.h"
#include "listing/job/job_session.h"
#include "listing/job/place.h"
#include "platform/db/database_file.h"
#include "platform/system/messages.h"
#include "schema/job.h"
#include "tessellib/inches.h"
#include "tessellib/pipe_sizes.h"

namespace korvel {

/// The job is at branch 2567, which stocks everything. Rows are named by their `ID`.
struct ShopWithJob : Shop {
    using Fields = std::vector<std::pair<ColumnName, Value>>;

    ShopWithJob() { SetWarehouse("2567"); }

    /// Every value of the job's pipe groups, lines, outlets and other settings, in key order.
    QString JobContents() {
        QString all;
        for (const char* table : {"PipeGroup", "Line", "Outlets", "JobOther"})
            for (const Row& row : job.file.Query(QString("SELECT * FROM ") + table + " ORDER BY ID"))
                for (int column = 0; column < row.Columns()->Count(); ++column)
                    all += row.At(column).ToText() + '|';
        return all;
    }

    /// Fails each write of `command` in turn. Each time the job must be as it was, and the user must hear of it:
    /// the command raises an error, or shows a box. Returns the number of writes when none fails.
    int FailEachWriteOf(const std::function<void()>& command) {
        const QString before = JobContents();
        bool told = false;
        return FailEachWrite({.run =
                                  [&] {
                                      const std::size_t boxes = prompts.shown.size();
                                      told = true;
                                      command();
                                      told = prompts.shown.size() > boxes;
                                  },
                              .check =
                                  [&] {
                                      EXPECT_TRUE(told) << "A failure passed unreported.";
                                      EXPECT_EQ(JobContents(), before);
                                  }});
    }

    void SetWarehouse(const QString& warehouse) {
        job.header.Set(JobHeader::Warehouse, warehouse);
        job.header.Post();
        context.job.currentWarehouse = warehouse;
        context.job.currentBranchIndex = job.Marks().branchIndex = db.Branches().BranchSortOrder(warehouse);
    }

    /// Each of these adds a row at the end, under the current parent, with every check, and leaves it current.
    int AddGroup(const QString& pipeCode = "PD4021", const QString& endOp = "TT", const Fields& more = {}) {
        return Add(job.groups, {{PipeGroup::PipeCode, pipeCode}, {PipeGroup::EndOp, endOp}}, more);
    }
    int AddLineWith(const Fields& fields) {
        if (job.groups.IsEmpty())
            AddGroup();
        job.lineChanges.SetOnly(LineColumn::Whole);
        const Row& group = job.groups.Current();
        return Add(job.lines, {{Line::PipeID, group[PipeGroup::ID]}, {Line::PipeCode, group[PipeGroup::PipeCode]}},
                   fields);
    }
    /// `AddPipe("2", "10-6.5", "EC 2")`: a size, a cut length and the item on it.
    int AddPipe(const QString& size, const QString& length, const QString& item = {}) {
        Fields fields = ItemFields(item);
        fields.insert(fields.end(), {{Line::SizeP, size},
                                     {Line::MetSizeP, VarInchSizeToMetric(size, context.fractionMode)},
                                     {Line::Feet, length.section(u'-', 0, 0).toInt()},
                                     {Line::sInch, length.section(u'-', 1)}});
        return AddLineWith(fields);
    }
    /// `AddItem("TC 2 2 1")`: an abbreviation and its sizes.
    int AddItem(const QString& item) { return AddLineWith(ItemFields(item)); }

    /// Types into a cell of the current line, and waits. A length goes into the column that is named.
    void Type(ColumnName column, const Value& value) {
        job.lines.Set(column, value);
        const LineColumn kind = KindOf(column);
        MarkLineChanged(job, kind);
        job.Entry().abbrValidated = kind == LineColumn::Abbr;
        OneShotFlags& entered = job.OneShots();
        if (kind == LineColumn::Length || kind == LineColumn::Inch) {
            job.Entry().editedFieldName = column.Name();
            (job.Marks().metric ? entered.metricLengthEdited : entered.lengthEdited) = true;
        } else if (kind == LineColumn::SizeP || (kind >= LineColumn::Size1 && kind <= LineColumn::Size4)) {
            (job.Marks().metric ? entered.metSizePEdited : entered.sizePEdited) = true;
        }
        Settle();
    }
    /// Lets the messages and the idle work run.
    void Settle() {
        for (int round = 0; round < 2; ++round) {
            RunDeferredWork(job);
            context.messages.Drain();
        }
    }

    void GoToLine(int id) {
        ASSERT_TRUE(GoToId(job.lines, id));
        GoToId(job.groups, job.lines[Line::PipeID]);
    }
    /// As the file has them.
    Row StoredLine(int id) { return job.file.QueryFirst("SELECT * FROM Line WHERE ID = ?", {id}).value(); }
    Row StoredGroup(int id) { return job.file.QueryFirst("SELECT * FROM PipeGroup WHERE ID = ?", {id}).value(); }

    /// "9-10.5"
    static QString CutLength(const Row& row) { return VarIntWithSuffix(row[Line::Feet], row[Line::sInch]); }
    static QString CentreLength(const Row& row) { return VarIntWithSuffix(row[Line::FeetCC], row[Line::sInchCC]); }
    /// The names of the row's problem flags that are set.
    static QStringList Problems(const Row& row) {
        QStringList names;
        for (const ColumnInfo& column : row.Columns()->Columns())
            if ((column.name.contains("Bad") || column.name == "DupOrien") && row.Get(column.name).ToBool())
                names << column.name;
        return names;
    }

    const QString jobPath = NewJobFile();
    JobSession job{db, jobPath};

private:
    QString NewJobFile() {
        const QString path = folder.Path("Mill.job");
        Connection empty(ShippedFolder() + "JobInit.mdb", OpenMode::ReadOnly);
        CopyDatabase(empty, path);
        return path;
    }

    int Add(DataSet& rows, const Fields& first, const Fields& more) {
        const int sortOrder = rows.RecordCount() + 1;
        job.Command([&] {
            rows.Append().Set(Line::SortOrder, sortOrder);
            for (const Fields* fields : {&first, &more})
                for (const auto& [column, value] : *fields)
                    rows.Set(column, value);
            rows.Post();
        });
        return rows[Line::ID];
    }

    static Fields ItemFields(const QString& item) {
        const ColumnName columns[] = {Line::Abbr, Line::Size1, Line::Size2, Line::Size3, Line::Size4};
        Fields fields;
        for (const QString& word : item.split(u' ', Qt::SkipEmptyParts))
            fields.emplace_back(columns[fields.size()], word);
        return fields;
    }

    static LineColumn KindOf(ColumnName column) {
        using enum LineColumn;
        static const std::pair<const char*, LineColumn> kinds[] = {{"Qty", Qty},
                                                                   {"EndOp", EndOp},
                                                                   {"Label", Label},
                                                                   {"SizeP", SizeP},
                                                                   {"Feet", Length},
                                                                   {"Len", Length},
                                                                   {"sInch", Inch},
                                                                   {"Abbr", Abbr},
                                                                   {"Size1", Size1},
                                                                   {"Size2", Size2},
                                                                   {"Size3", Size3},
                                                                   {"Size4", Size4},
                                                                   {"Orien", Orien},
                                                                   {"Desc", Desc},
                                                                   {"Finish", Finish},
                                                                   {"Merrow", Merrow},
                                                                   {"BrennicPartName", BrennicPartName},
                                                                   {"TakeoutType", TakeoutType},
                                                                   {"TakeoutSize", TakeoutSize}};
        const QString name = column.Name().remove("Met").remove("CC");
        for (const auto& [known, kind] : kinds)
            if (name == known)
                return kind;
        return Other;
    }
};

class JobTest : public testing::Test, public ShopWithJob {};

}  // namespace korvel
