/*
 * Opens a floating list over a cell of the focused row and applies the text that the user takes to
 * the job. The three kinds of pick share Open, which ties the pick to the row that had the focus
 * and wraps the caller's own apply step. The ten-key and outlet lists open on each call; the size
 * pick first consults OfferSizes and StartSizePick, and may settle the request or turn it down
 * with no list.
 */
#include "listing/ui/grid/entry_picks.h"

#include "core/context.h"
#include "core/listing_options.h"
#include "data/catalogue/abbr_lookups.h"
#include "listing/entry/entry_lists.h"
#include "listing/entry/entry_terms.h"
#include "listing/entry/item_picks.h"
#include "listing/entry/ten_key.h"
#include "listing/job/job_session.h"
#include "listing/ui/grid/entry_columns.h"
#include "listing/ui/grid/entry_grid.h"
#include "listing/ui/grid/floating_pick.h"
#include "schema/job.h"

namespace korvel {
namespace {

/// `apply` answers whether the focus moves on.
FloatingPick& Open(EntryGrid& grid, PickRequest request, std::function<bool(const QString&)> apply) {
    // The row number is kept from the moment of opening. If the focus has since gone to another
    // row, `apply` is skipped, so the text cannot land on the wrong line; FinishEntry runs either
    // way.
    request.take = [&grid, apply = std::move(apply), row = grid.Focus().CurrentRow()](const QString& text) {
        if (row == grid.Focus().CurrentRow() && apply(text))
            grid.Focus().MoveByColumns(1);
        grid.FinishEntry();
    };
    grid.Editor().Cancel();
    grid.Layout().Reveal(grid.Focus().CurrentRow(), grid.Focus().Column());
    // Nobody keeps the pointer, because the pick deletes itself once it finishes. Callers use the
    // reference at once, to type the first key or to set the starting entry.
    return *new FloatingPick(grid, std::move(request));
}

}  // namespace

void ShowTenKeyList(EntryGrid& grid, QChar key) {
    JobSession& job = grid.Job();
    const TenKeyTable table = key.isDigit() ? TenKeyTableOfLine(job) : TenKeyTable::Grooved;
    const PickRequest request{.name = "cboTKabbr",
                              .column = "colLAbbr",
                              .entries = BuildTenKeyList(job, table),
                              .fixedPitch = job.context.listing.showsizesfor10key};
    Open(grid, request, [&job, table](const QString& entry) {
        ApplyTenKey(job, table, entry);
        return false;
    }).TypeFirst(key.isDigit() ? key : QChar());
}

void ShowOutletList(EntryGrid& grid, QChar key) {
    JobSession& job = grid.Job();
    const bool byCode = key.isDigit() || key == u'.';
    const PickRequest request{.name = byCode ? "cboTKOutletAbbr" : "cboOutletAbbr",
                              .column = "colOOutlet",
                              .entries = byCode ? OutletTenKeyList(job) : OutletAbbrList(job)};
    // `byCode` is captured so that the taken text is applied by the same kind of key that filled
    // the list.
    Open(grid, request, [&job, byCode](const QString& entry) {
        return byCode ? ApplyOutletTenKey(job, entry) : ApplyOutletAbbr(job, entry);
    }).TypeFirst(key);
}

bool OpenSizePick(EntryGrid& grid, int number, QChar key) {
    JobSession& job = grid.Job();
    const GridLevel level = grid.FocusedLevel();
    const SizePick pick = OfferSizes(job, level, number);
    if (pick.entries.isEmpty())
        return false;
    // A blank first entry means there is nothing to choose: the blank is applied and the request
    // counts as dealt with, with no list shown.
    if (pick.entries.front().trimmed().isEmpty()) {
        ApplyPickedSizes(job, pick, {});
        return true;
    }
    const CellKind first = level == GridLevel::Line ? CellKind(LineColumn::Size1) : OutletColumn::Size1;
    PickRequest request{.name = "cboPickSizes",
                        .column = ColumnOfKind(grid, first),
                        .entries = pick.entries,
                        .freeText = false,
                        .fixedPitch = true,
                        .hint = pick.thirdSizeOnly ? job.db.Abbrs().GetAbbrDescTrimmed(pick.partAbbr) : ""};
    const SizePickStart start = StartSizePick(job, pick, number, key.isNull() ? QString() : key);
    // A size that the catalogue lacks is the lister's to type: the cell keeps it, and the line check flags it, where
    // the list would put the nearest size in its place without a word.
    if (!start.typedListed)
        return false;
    // Each further key is the start of the same size: the list follows it while some entry has it there, and the cell
    // takes it over as typed once none has.
    if (!key.isNull()) {
        // The lambda keeps its own copy of the typed text between calls. After "1", a "0" makes it
        // "10", and Backspace makes it "1" again.
        request.typed = [&grid, pick, number, typed = QString(key)](FloatingPick& list, const QString& more) mutable {
            if (more == u"\b")
                typed.chop(1);
            else
                typed += more;
            const SizePickStart now = StartSizePick(grid.Job(), pick, number, typed);
            if (now.typedListed) {
                list.StartAt(now.entry, now.typedLength);
                return;
            }
            // Close only schedules the deletion, so this lambda, which the pick owns, can still
            // use its captures afterwards.
            list.Close();
            if (grid.Editor().Open())
                grid.Editor().SetTypedText(typed);
        };
    }
    Open(grid, request, [&job, pick](const QString& entry) {
        ApplyPickedSizes(job, pick, entry);
        return true;
    }).StartAt(start.entry, start.typedLength);
    return true;
}

bool OpenSizePickIfSized(EntryGrid& grid, int number) {
    const Row& row = *grid.Record(grid.Focus().CurrentRow());
    const bool onLine = grid.FocusedLevel() == GridLevel::Line;
    if (onLine && SizeIsLength(row, number))
        return false;
    // With NoSizes at 2, sizes 1 and 2 pass; size 3 passes only on a line where ThirdSizeIsOfAPart
    // holds.
    const bool sized = row[Line::NoSizes] >= number || (onLine && number == 3 && ThirdSizeIsOfAPart(row));
    return sized && OpenSizePick(grid, number);
}

}  // namespace korvel
