/*
 * Brings a job's lines into agreement with their pipe groups and outlets, and looks for lines
 * without internal sizes. The two correcting passes hand a check to one shared walk, which runs it
 * on each line inside a single transaction. They write a column only where its text differs, so a
 * job already in order costs lookups but no updates.
 */
#include "data/cutting/link_checks.h"

#include "core/context.h"
#include "data/catalogue/customer_lookups.h"
#include "data/catalogue/item_groups.h"
#include "data/catalogue/part_names.h"
#include "platform/db/data_set.h"
#include "platform/db/errors.h"
#include "platform/system/progress.h"
#include "schema/job.h"
#include "tessellib/text.h"

namespace korvel {
namespace {

// Posts a pending edit first, then lists the IDs before any check runs, because a check may delete
// its line and so shift the positions behind it. A database error skips the commit and the return
// to the starting line.
void WalkLines(const TModDB& db, DataSet& lines, const std::function<void(RowId, const Row&)>& check) {
    try {
        const DataSet::Quiet quiet(lines);
        lines.Post();
        const RowId start = lines.CurrentId();
        std::vector<RowId> ids;
        for (int position = 0; position < lines.RecordCount(); ++position)
            ids.push_back(lines.IdAt(position));
        Transaction transaction(lines.Database());
        int number = 0;
        for (const RowId id : ids) {
            const Row& line = *lines.RowById(id);
            db.context.progress.SetStatus("Label: " + PadRight(line[Line::Label], 14) +
                                              "  Abbr: " + PadRight(line[Line::Abbr], 8) +
                                              QString("  (%1 of %2)").arg(++number).arg(ids.size()),
                                          2);
            check(id, line);
        }
        transaction.Commit();
        lines.GoTo(start);
    } catch (const DatabaseError&) {
        // A job that cannot be written can still be printed.
    }
}

// Compares the values as text, so a number and its equal text count as the same.
void SetWhenDifferent(DataSet& lines, RowId id, ColumnName column, const Value& value) {
    if (lines.RowById(id)->Get(column).ToText() != value.ToText())
        lines.Update(id, [&](Row& line) { line.Set(column, value); });
}

}  // namespace

void LabelAbbrMismatch(const TModDB& db, DataSet& lines, const DataSet& groups) {
    WalkLines(db, lines, [&](RowId id, const Row& line) {
        const Row* group = groups.Find({PipeGroup::ID}, {line[Line::PipeID]});
        if (!group) {
            lines.GoTo(id);
            lines.Delete();
            // Nothing may follow the deletion, since `line` refers to the row just removed.
            return;
        }
        SetWhenDifferent(lines, id, Line::PipeCode, (*group)[PipeGroup::PipeCode]);
        SetWhenDifferent(lines, id, Line::ColorCode, (*group)[PipeGroup::Color]);
        // A line whose own Abbr is a pipe abbreviation keeps its finish.
        if (!db.Parts().IsPipeAbbr(line.Trimmed(Line::Abbr)))
            SetWhenDifferent(lines, id, Line::PipeFinish, (*group)[PipeGroup::Finish]);
        // Fills blanks only, so a customer code that is already there stays.
        if (line.Trimmed(Line::PipeCode_Cust).isEmpty())
            SetWhenDifferent(lines, id, Line::PipeCode_Cust,
                             db.Customers().GetCustPipeCode(line.Trimmed(Line::PipeCode)));
    });
}

void RelinkAddFit(const TModDB& db, DataSet& lines, const DataSet& outlets) {
    WalkLines(db, lines, [&](RowId id, const Row& line) {
        bool welded = outlets.Find({Outlets::LineID}, {line[Line::ID]}) != nullptr;
        if (line[Line::AddFitFromID] > 0) {
            if (const auto found = lines.FindAll({Line::ID}, {line[Line::AddFitFromID]}); !found.empty()) {
                welded = welded || db.Groups().IsWeldBothEnds(lines.RowById(found[0])->Trimmed(Line::Abbr));
                SetWhenDifferent(lines, found[0], Line::Welds, welded);
                SetWhenDifferent(lines, id, Line::Welds, welded);
                return;
            }
        }
        // A fitting combined onto a pipe keeps its mark.
        if (line[Line::AddFitToID] == 0)
            SetWhenDifferent(lines, id, Line::Welds, welded);
    });
}

bool CheckLineSizes(DataSet& lines) {
    const DataSet::Quiet quiet(lines);
    for (lines.Requery(); !lines.Eof(); lines.Next()) {
        const auto has = [&](ColumnName column) { return !lines.Current().Trimmed(column).isEmpty(); };
        // A line with no sizes at all passes: a blank SizeN counts only when SizeP or Size1 is
        // filled.
        if (!has(Line::SizeN) && (has(Line::SizeP) || has(Line::Size1)))
            return true;
    }
    return false;
}

}  // namespace korvel
