/*
 * Prepares one job line for the labour pass and gives the row-making functions their shared tools.
 * `LaborLine` works out the trimmed and normalised values once, then adds rows to the work table:
 * `Add` makes a row from the line, and `AddLabor` builds on it for an operation. `LaborTrace` logs
 * the time between steps while this goes on. The free functions at the end put together the
 * descriptions from finish, sizes and catalogue texts.
 */
#include "data/worktable/labor_line.h"

#include "core/context.h"
#include "core/output_state.h"
#include "core/report_options.h"
#include "core/sizes.h"
#include "core/time_logs.h"
#include "data/catalogue/abbr_lookups.h"
#include "data/catalogue/availability.h"
#include "data/catalogue/branches.h"
#include "data/catalogue/list_numbers.h"
#include "data/catalogue/outlet_lookups.h"
#include "data/catalogue/part_names.h"
#include "data/catalogue/rates.h"
#include "data/catalogue/texts.h"
#include "data/open/material_settings.h"
#include "data/worktable/work_rows.h"
#include "data/worktable/work_table.h"
#include "platform/system/clock.h"
#include "schema/itf.h"
#include "schema/job.h"
#include "tessellib/text.h"

namespace korvel {
namespace {

// With `exportBlackLabor` on, galvanized pipe is charged with the default finish; other finishes
// pass through unchanged.
QString LaborFinishOf(const TModDB& db, const Row& line) {
    const QString finish = line.Trimmed(Line::PipeFinish);
    return db.context.report.exportBlackLabor && finish == kGalvanizedFinish ? kDefaultFinish : finish;
}

}  // namespace

// Both marks start at the same tick. `rowMark_` copies `lineMark_`, so `lineMark_` must stay
// declared first in the class.
LaborTrace::LaborTrace(const Context& context)
    : context_(context), lineMark_(context.clock.Ticks()), rowMark_(lineMark_) {}

// Moves the line mark, so the first line's time leaves out the clearing. The row mark is not moved
// here.
void LaborTrace::Cleared() {
    Write("        ModDB.PopulateLaborITF adsLineITF cleared and active ", lineMark_);
}

void LaborTrace::Posted(const char* kind) {
    if (context_.timeLogs.AnyOn())
        Write(QString("            ModDB.PopulateLaborITF.AddLineLabor Post on ") + kind + ' ', rowMark_);
}

void LaborTrace::LineDone(int id) {
    if (context_.timeLogs.AnyOn()) {
        Write("          ModDB.PopulateLaborITF.AddLineLabor done working on adsLineITF ID " +
                  PadRight(QString::number(id), 4) + ' ',
              lineMark_);
    }
}

// The clock is read again after writing, so the cost of the log itself is not charged to the next
// step: with a mark of 1000 and a clock at 1040 it logs 40, and if writing lasts until 1045 the
// next step counts from there.
void LaborTrace::Write(const QString& text, qint64& mark) {
    WriteTimeLog(context_, LogTime(context_) + text + QString::number(context_.clock.Ticks() - mark) + " msec");
    mark = context_.clock.Ticks();
}

// `abbr` is worked out from `db` and `enteredAbbr`, so both must be declared before it. The
// abbreviation as entered is kept beside the normalised one.
LaborLine::LaborLine(WorkTable& target, const LaborOptions& chosen, LaborTrace& log, const Row& source)
    : table(target),
      db(target.db),
      options(chosen),
      trace(log),
      line(source),
      enteredAbbr(source.Trimmed(Line::Abbr)),
      abbr(db.Abbrs().NormalizeAbbr(enteredAbbr, target.branch)),
      pipeCode(source.Trimmed(Line::PipeCode)),
      sizeP(source.Trimmed(Line::SizeP)),
      endOp(source.Trimmed(Line::EndOp)),
      laborFinish(LaborFinishOf(db, source)),
      dropListNo(source.Trimmed(Line::VorletListno)) {}

Row& LaborLine::Add(const char* kind) const {
    trace.Posted(kind);
    Row& row = table.Add(line);
    SetFields(row, {{Line::PipeCode, pipeCode}, {Line::PipeSizeSort, line.Get(Line::PipeSizeSort)}});
    return row;
}

// The item is set after `Add`, so that the operation replaces what the row took from the line. The
// finish is the operation's too, which may differ from the line's.
Row& LaborLine::AddLabor(const char* kind, const ItemKey& operation) const {
    Row& row = Add(kind);
    SetItem(db, row, operation);
    SetFields(row, {{itf::Line::IsLabor, true}, {Line::Finish, operation.finish}});
    return row;
}

ItemKey LaborLine::Item(const QString& itemAbbr, const QString& size1, const QString& size2,
                        const QString& finish) const {
    return {.abbr = itemAbbr,
            .size1 = size1,
            .size2 = size2,
            .finish = finish,
            .ftInchEqualSize1 = line[Line::FtInchEqualSize1],
            .ftInchEqualSize2 = line[Line::FtInchEqualSize2]};
}

QString LaborLine::ItemFinish() const {
    return db.Parts().GetListNoFinish(line[Line::ListNo], line.Trimmed(Line::Finish));
}

// Asks about the warehouse named in the job's options, not about the table's branch as
// `MakeOnOperation` does.
bool LaborLine::StockedAtWarehouse(const QString& listNo) const {
    return db.Available().ListNoAvailableAtBranch(listNo, db.Branches().BranchSortOrder(options.warehouse));
}

bool LaborLine::WantsLabor() const {
    return !db.context.output.omitLaborLines && !line[Line::NoLabor];
}

QString LaborLine::MakeOnSize() const {
    return sizeP.isEmpty() ? line.Trimmed(Line::Size1) : sizeP;
}

// A welded line gets the weld operation only if that has a list number, is available at the branch
// and has a real price there. A cost of 0.01 falls back to the plain operation, while 0.02 is
// accepted; the limit of 0.015 lies between them, so rounding of the stored price cannot tip the
// choice.
QString LaborLine::MakeOnOperation() const {
    if (line[Line::Welds]) {
        const QString onWeld = db.WeldOutlets().GetOperationTW("MAKEONWELD", pipeCode);
        const QString listNo = db.ListNos().GetItemListNoForBranch(
            {.abbr = onWeld, .size1 = MakeOnSize(), .finish = line.Trimmed(Line::Finish)}, table.branch);
        // Prices are in cents, and a price of one cent only holds the place.
        if (!listNo.isEmpty() && db.Available().ListNoAvailableAtBranch(listNo, table.branch) &&
            db.Labor().GetLaborCost(listNo, table.branch) > 0.015)
            return onWeld;
    }
    return db.WeldOutlets().GetOperationTW("MAKEON", pipeCode);
}

// The blank is part of the prefix, so a finish that is not shown leaves no stray space at the
// start of a description.
QString FinishPrefix(const TModDB& db, const QString& finish) {
    return finish == db.Material().finishNoShow ? QString() : db.Words().GetLabelFinish(finish) + ' ';
}

// A range takes the place of the sizes and is used as it stands, without an added inch mark.
// Without a range, sizes of "2 x 1" end the text as 2 x 1".
QString LaborDescription(const TModDB& db, const ItemKey& operation, const QString& sizes, const QString& range) {
    return FinishPrefix(db, operation.finish) + db.Abbrs().GetAbbrDescTrimmed(operation.abbr) + ' ' +
           (range.isEmpty() ? sizes + '"' : range);
}

// Adds no inch mark, since `LaborDescription` puts one after the whole text. An empty second size
// also drops the " x ".
QString LaborSizesText(const QString& size1, const QString& size2) {
    return DecimalSizeToNominalBlank(size1) + (size2.isEmpty() ? QString() : " x " + size2);
}

// Here the sizes come before the description and no finish is given, the reverse of the order in
// `LaborDescription`. The range is looked up from the list number, and `sizes` serves only when
// there is none.
QString SizedDescription(const TModDB& db, const QString& listNo, const QString& sizes) {
    const QString range = db.ListNos().GetRangeSizes(listNo);
    return (range.isEmpty() ? sizes + '"' : range) + ' ' +
           db.Abbrs().GetAbbrDescTrimmed(db.Parts().GetListNoAbbr(listNo));
}

}  // namespace korvel
