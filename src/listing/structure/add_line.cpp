/*
 * Adds one line to the job by first gathering its contents in a Draft and only then writing a row.
 * The draft is built in layers, each overriding the one before: the entry's controls, the line
 * being copied, then an item sent from the branch table. Before the row is appended, a full pipe
 * group may give way to a new one, which changes the current group that the later steps write to.
 * Once the line is posted, its outlets are copied and the group's labels and note count are
 * brought up to date.
 */
#include "listing/structure/add_line.h"

#include <array>
#include <set>

#include "core/context.h"
#include "core/label_texts.h"
#include "core/listing_options.h"
#include "data/catalogue/abbr_lookups.h"
#include "data/catalogue/pipe_lookups.h"
#include "data/open/listing_defaults.h"
#include "data/open/material_settings.h"
#include "listing/job/changes.h"
#include "listing/job/entry_state.h"
#include "listing/job/job_marks.h"
#include "listing/job/job_session.h"
#include "listing/job/job_view.h"
#include "listing/job/place.h"
#include "listing/job/step_log.h"
#include "listing/structure/add_outlet.h"
#include "platform/system/scoped.h"
#include "platform/system/sounds.h"
#include "schema/job.h"
#include "tessellib/inches.h"
#include "tessellib/pipe_sizes.h"
#include "tessellib/text.h"

namespace korvel {
namespace {

/// What a new line starts with.
struct Draft {
    ItemKey item;
    Value qty;
    QString label;
    QString note;
    struct Pipe {
        QString endOp;
        QString size;
        Value feet;
        QString inch;
        std::vector<RowId> outlets;
        bool badOutlets = false;
        bool badNCOutlets = false;
    } pipe;
    bool phantom = false;
    int sortOrder = 1;
    // Stays true for a first line and for appended ones; an insertion before other lines lowers
    // it, which keeps StartNewGroupIfFull from splitting the group there.
    bool lastInGroup = true;
};

Draft DraftFromControls(const JobSession& job, const LineEntry& entry) {
    Draft draft;
    // A picked "ELL: Elbow" gives "ELL". "All" leaves the abbreviation empty, which FillItem turns
    // into the one for no fitting.
    if (entry.pickedItem && *entry.pickedItem != "All")
        draft.item.abbr = Trim(StrBefore(*entry.pickedItem, ":"));
    // A character position that NextToken moves past each size. "2x1" gives Size1 as 2 and Size2
    // as 1; the text is then used up and the other two stay empty.
    int position = 1;
    for (QString* size : {&draft.item.size1, &draft.item.size2, &draft.item.size3, &draft.item.size4}) {
        if (position <= entry.pickedSizes.size())
            *size = Trim(NextToken(entry.pickedSizes, "x", position));
    }
    // The first finish that is not empty wins: the filter's, the group's, then the default. The
    // filter "All" is taken as Black, so it does not fall through to the group's.
    const QString filtered = entry.finishFilter == "All" ? "Black" : entry.finishFilter;
    for (const QString& finish :
         {filtered, job.groups.Current().Trimmed(PipeGroup::Finish), job.db.Defaults().listDefFinish}) {
        if (draft.item.finish.isEmpty())
            draft.item.finish = finish;
    }
    draft.qty = entry.qty != 0 ? entry.qty : entry.defaultQty;
    return draft;
}

/// The current line; with the focus on another group's own row, that group's last line.
const Row& FocusedLine(const JobSession& job) {
    const int pipeId = job.groups[PipeGroup::ID];
    if (job.lines[Line::PipeID] == pipeId)
        return job.lines.Current();
    // A group without lines falls back on the current line, which belongs to another group, so the
    // job must have at least one line.
    const std::vector<RowId> lines = job.LinesOf(pipeId);
    return lines.empty() ? job.lines.Current() : *job.lines.RowById(lines.back());
}

/// A new line must not come between a pipe and the fittings that are added to it.
const Row& EndOfChain(const JobSession& job, const Row& line) {
    const Row* end = &line;
    std::set<const Row*> seen{end};
    while (const Row* next = job.FindLine((*end)[Line::AddFitFromID])) {
        // Links that run in a circle would never end: with A leading to B and B to A, the walk
        // from A stops at B.
        if (!seen.insert(next).second)
            break;
        end = next;
    }
    return *end;
}

void CopyFromLine(const JobSession& job, const Row& source, const LineEntry& entry, Draft& draft) {
    // A picked item outranks the source's, even when it is "All", whereas the quantity is the
    // source's whatever the controls say.
    if (!entry.pickedItem)
        draft.item = ItemKey::Of(source).Trimmed();
    draft.qty = source.Get(Line::Qty);
    draft.note = source[Line::Note];
    Draft::Pipe& pipe = draft.pipe;
    pipe.endOp = source.Trimmed(Line::EndOp);
    pipe.size = source.Trimmed(Line::SizeP);
    pipe.feet = source.Get(Line::Feet);
    pipe.inch = source.Trimmed(Line::sInch);
    // The marks for bad outlets are copied only together with the outlets themselves.
    if (job.context.listing.copyIncludesWeldOutletsOnPipe) {
        pipe.outlets = job.OutletsOf(source[Line::ID]);
        pipe.badOutlets = source[Line::BadOutlets];
        pipe.badNCOutlets = source[Line::BadNCOutlets];
    }
}

void PlaceAfter(JobSession& job, const Row& source, Placement placement, Draft& draft) {
    if (placement == Placement::Append || source[Line::PipeID] != job.groups[PipeGroup::ID]) {
        draft.sortOrder = NextSortOrder(job.lines);
        return;
    }
    // Compares addresses, so `source` must be the table's own row and not a copy.
    draft.lastInGroup = job.lines.RowById(job.LinesOf(source[Line::PipeID]).back()) == &source;
    draft.sortOrder = MakeRoomAfter(job.lines, source);
}

void TakeBranchTableItem(const BranchTableItem& sent, Draft& draft) {
    // Without an abbreviation the drafted item stays and only the quantity is replaced. The pipe
    // size follows the item's Size1 only when the draft has a pipe.
    if (!Trim(sent.item.abbr).isEmpty()) {
        draft.item = sent.item.Trimmed();
        if (!draft.pipe.size.isEmpty())
            draft.pipe.size = draft.item.size1;
    }
    draft.qty = sent.qty;
    if (sent.loose) {
        draft.pipe = {};
        draft.label.clear();
        // A loose item counts as last, so that a full group starts a new one for it too.
        draft.lastInGroup = true;
    }
}

void StartNewGroupIfFull(JobSession& job, Draft& draft) {
    const ListingOptions& options = job.context.listing;
    // With the fallback of 15, a group of 14 lines takes one more, and a group of 15 gives way to
    // a new one.
    const int limit = options.maxLinesInPipeGroup > 0 ? options.maxLinesInPipeGroup : 15;
    if (!options.optionsCreatePipeGroup || !draft.lastInGroup ||
        std::ssize(job.lines.FindAll({Line::PipeID}, {job.groups[PipeGroup::ID]})) < limit)
        return;
    job.context.sounds.Play("NewPipeGroup.wav");
    AddPipeGroup(job, Placement::InsertAfter);
    // The order worked out for the old group no longer applies, as the new group is empty.
    draft.sortOrder = 1;
    RollUp& rollUp = job.Entry().rollUp;
    rollUp.abbr = rollUp.other = true;
    rollUp.outlets |= !draft.pipe.outlets.empty();
    if (draft.pipe.outlets.empty())
        draft.pipe.badOutlets = draft.pipe.badNCOutlets = false;
}

void FillItem(const JobSession& job, const ItemKey& item, bool withSizes, Row& line) {
    const AbbrLookups abbrs = job.db.Abbrs();
    const int branch = job.Marks().branchIndex;
    const QString abbr = item.abbr.isEmpty() ? job.db.Material().noFittingAbbr : item.abbr;
    line.Set(Line::Abbr, abbr);
    line.Set(Line::Abbr0, abbr);
    line.Set(Line::Desc, abbrs.GetAbbrDescSuffix(abbrs.NormalizeAbbr(abbr, branch), branch));
    line.Set(Line::Finish, item.finish);
    const std::array sizes{item.size1, item.size2, item.size3, item.size4};
    // The column names are put together here, from Size1 and MetSize1 to Size4 and MetSize4.
    // Without `withSizes` all eight are left unset.
    for (int index = 0; withSizes && index < 4; ++index) {
        const QString column = "Size" + QString::number(index + 1);
        line.Set(column, sizes[index]);
        line.Set("Met" + column, VarInchSizeToMetric(sizes[index], job.context.fractionMode));
    }
}

void FillPipe(const Draft::Pipe& pipe, FractionMode mode, Row& line) {
    line.Set(Line::EndOp, pipe.endOp);
    line.Set(Line::SizeP, pipe.size);
    line.Set(Line::MetSizeP, VarInchSizeToMetric(pipe.size, mode));
    line.Set(Line::Feet, pipe.feet);
    line.Set(Line::sInch, pipe.inch);
    line.Set(Line::MetLen, VarFeetInchesToMmText(pipe.feet, pipe.inch, mode));
    line.Set(Line::Welds, !pipe.outlets.empty());
    line.Set(Line::BadOutlets, pipe.badOutlets);
    line.Set(Line::BadNCOutlets, pipe.badNCOutlets);
}

int AppendLine(JobSession& job, const Draft& draft, bool withSizes) {
    const Row& group = job.groups.Current();
    Row& line = job.lines.Append();
    line.Set(Line::PipeID, group[PipeGroup::ID]);
    line.Set(Line::PipeCode, group.Get(PipeGroup::PipeCode));
    line.Set(Line::PipeFinish, group.Get(PipeGroup::Finish));
    line.Set(Line::ColorCode, group.Get(PipeGroup::Color));
    line.Set(Line::ExcludeCharges, group[PipeGroup::ExcludeCharges]);
    line.Set(Line::SortOrder, draft.sortOrder);
    line.Set(Line::Label, draft.label);
    line.Set(Line::Qty, draft.qty);
    line.Set(Line::Note, draft.note);
    line.Set(Line::PhantomAbbr, draft.phantom && job.context.listing.carryPhantomAbbr &&
                                    !IsLoosePipeCode(group.Trimmed(PipeGroup::PipeCode)));
    FillItem(job, draft.item, withSizes, line);
    FillPipe(draft.pipe, job.context.fractionMode, line);
    // Posted before the outlets are copied, because they are attached by the line's ID. Each
    // outlet is looked up by its RowId when its turn comes, as the table grows with every copy.
    PostWholeLine(job);

    const int lineId = job.lines[Line::ID];
    for (const RowId outlet : draft.pipe.outlets)
        CopyOutletRecord(job, lineId, *job.outlets.RowById(outlet));
    return lineId;
}

void NoteLineInGroup(JobSession& job, const Draft& draft, Placement placement, const QString& previousLabel) {
    const QString last = job.groups.Current().Trimmed(PipeGroup::LabelLast);
    const bool endsGroup =
        (placement == Placement::Append && !draft.label.isEmpty()) || last == previousLabel || last.isEmpty();
    const bool hasNote = !Trim(draft.note).isEmpty();
    if (!endsGroup && !hasNote)
        return;
    job.groups.Update(job.groups.CurrentId(), [&](Row& group) {
        if (endsGroup)
            group.Set(PipeGroup::LabelLast, draft.label);
        if (group.Trimmed(PipeGroup::LabelFirst).isEmpty())
            group.Set(PipeGroup::LabelFirst, draft.label);
        group.Set(PipeGroup::LineNotes, qint64{group[PipeGroup::LineNotes]} + hasNote);
    });
}

int AddDraftedLine(JobSession& job, const LineEntry& entry, const StepLog& log) {
    PostPendingEdits(job);
    // A group must exist first, since DraftFromControls reads the current group's finish.
    if (job.groups.IsEmpty())
        AddPipeGroup(job, Placement::Append);
    Draft draft = DraftFromControls(job, entry);
    QString previousLabel;
    if (!job.lines.IsEmpty()) {
        const Row& focused = FocusedLine(job);
        const Row& source = EndOfChain(job, focused);
        // The phantom mark follows the line in focus, while the label and copied contents come
        // from the end of its chain.
        draft.phantom = focused[Line::PhantomAbbr];
        previousLabel = source.Trimmed(Line::Label);
        draft.label = entry.nextLabel ? NextLabel(previousLabel) : previousLabel;
        if (entry.copy)
            CopyFromLine(job, source, entry, draft);
        PlaceAfter(job, source, entry.placement, draft);
    }
    if (entry.fromBranchTable)
        TakeBranchTableItem(*entry.fromBranchTable, draft);
    StartNewGroupIfFull(job, draft);

    log.Step("    before post");
    const int lineId = AppendLine(job, draft, entry.withSizes);
    log.Step("    after post");
    NoteLineInGroup(job, draft, entry.placement, previousLabel);
    return lineId;
}

}  // namespace

LineEntry LineEntry::FromOptions(const JobSession& job, Placement placement) {
    const ListingOptions& options = job.context.listing;
    return {.placement = placement,
            .defaultQty = options.qtyDefault,
            .copy = options.copymaterialonadd,
            .nextLabel = options.autoLine};
}

int AddLine(JobSession& job, const LineEntry& entry) {
    if (job.Marks().closing)
        return 0;
    const Scoped adding(job.Marks().structuralEdit, true);
    const StepLog log(job);
    log.Note("  Add new line: " + log.WeldDelay());
    SaveViewState(job, "AddLine");
    int lineId = 0;
    job.Command([&] { lineId = AddDraftedLine(job, entry, log); });
    // Moving to the new line and showing it wait until the command has returned its ID.
    GoToId(job.lines, lineId);
    ShowNewRow(job, GridLevel::Line);
    SaveViewState(job, "AddLine");
    log.End("  Line added");
    return lineId;
}

}  // namespace korvel
