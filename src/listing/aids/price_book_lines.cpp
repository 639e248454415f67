/*
 * Takes the parts with a quantity from the current price book and writes each as a new line in one
 * of two pipe groups. `AddPriceBookQuantities` reads the book before it opens its command, so a
 * book that is absent, unreadable or without quantities leaves the job untouched. Within the
 * command, `PrepareGroup` runs once for each group code and `AppendPart` once for each part. The
 * `Target` of a group carries its id and the last sort order from one part to the next.
 * `ReadPartText` works on text alone and needs no job.
 */
#include "listing/aids/price_book_lines.h"

#include <map>

#include "core/context.h"
#include "core/price_book.h"
#include "data/catalogue/abbr_lookups.h"
#include "data/open/listing_defaults.h"
#include "data/open/material_settings.h"
#include "listing/job/changes.h"
#include "listing/job/job_marks.h"
#include "listing/job/job_session.h"
#include "listing/job/place.h"
#include "listing/job/synch/job_counts.h"
#include "listing/structure/add_line.h"
#include "listing/structure/bulk_frame.h"
#include "listing/structure/deletes.h"
#include "platform/db/errors.h"
#include "platform/system/files.h"
#include "platform/system/prompts.h"
#include "platform/system/shown_paths.h"
#include "schema/job.h"
#include "schema/price_book.h"
#include "tessellib/message_boxes.h"
#include "tessellib/pipe_sizes.h"

namespace korvel {

namespace {

bool IsLetterAt(const QString& text, qsizetype at) {
    return at < text.size() && text[at].isLetter();
}

// An X counts as a separator only when no letter follows it, so that a word such as "XH" ends the
// sizes. In "2X1-1/2 XH TEE" the first X is passed and the second one stops the loop, which gives
// 8, the trailing space included.
qsizetype LengthOfLeadingSizes(const QString& desc) {
    const QString sizeCharacters = "0123456789./-X ";
    qsizetype length = 0;
    while (length < desc.size() && sizeCharacters.contains(desc[length]) &&
           !(desc[length] == u'X' && IsLetterAt(desc, length + 1)))
        ++length;
    return length;
}

// Removes one word at most, and only a whole one in capitals: "BLK TEE" gives "TEE", but "BLKTEE"
// stays as it is.
QString WithoutFinishWord(const QString& desc) {
    for (const QString& word : QString("BLK|GALV|GAL|BRASS|BRS|STAINLESS|SS|CHROME|CHR").split(u'|')) {
        if (desc.startsWith(word) && !IsLetterAt(desc, word.size()))
            return desc.mid(word.size()).trimmed();
    }
    return desc;
}

// The capital first letter decides: "GALV" becomes "Galvanized". A finish with another initial, or
// an empty one, comes back unchanged.
QString FinishName(const QString& finish) {
    for (const char* name : {"Black", "Galvanized", "Stainless"}) {
        if (finish.startsWith(QLatin1Char(name[0])))
            return name;
    }
    return finish;
}

// No value means that the file is absent, which passes silently, or that reading it failed, which
// the user is told. A readable book without quantities gives an empty set of rows instead.
std::optional<Rows> ReadWantedParts(const Context& context) {
    const QString path = CurrentPriceBook(context);
    if (!FileOrFolderExists(path))
        return {};
    try {
        return Connection(path, OpenMode::ReadOnly).Query("SELECT * FROM Parts WHERE Qty <> 0");
    } catch (const DatabaseError&) {
        MessageBoxTop(context.prompts,
                      "The selected PRB file seems to be corrupted.\r\n(" + ShownPath(path) +
                          ")\r\n\r\nPlease request a replacement PRB file.",
                      "Can Not open price book", Buttons::Ok, BoxIcon::Warning);
        return {};
    }
}

/// A line without an item that the user has described is a real extra item.
bool IsPlaceholder(const JobSession& job, const Row& line) {
    const QString& noFitting = job.db.Material().noFittingAbbr;
    // The description counts as untouched when it is blank or is still one of the two texts that
    // the catalogue has for the no-fitting item.
    const QString desc = line.Trimmed(Line::Desc);
    const AbbrLookups abbrs = job.db.Abbrs();
    return line.Trimmed(Line::Abbr) == noFitting && line.Trimmed(Line::BrennicPartName).isEmpty() &&
           (desc.isEmpty() || desc == abbrs.GetAbbrDescTrimmed(noFitting) ||
            desc == abbrs.GetAbbrDescSuffix(noFitting, job.Marks().branchIndex).trimmed());
}

// Where the next part goes. `AppendPart` raises `lastSortOrder` through a reference, so the
// numbering runs on from part to part.
struct Target {
    int pipeId = 0;
    int lastSortOrder = 0;
};

// Finds the group by its code or appends a new one. A new group starts from sort order 0, so its
// first part gets 1.
Target PrepareGroup(JobSession& job, const QString& code) {
    const Row* group = job.groups.Find({PipeGroup::PipeCode}, {code});
    if (!group) {
        const int pipeId = AddPipeGroup(job, Placement::Append);
        for (const auto& column : {PipeGroup::PipeCode, PipeGroup::PipeCode0, PipeGroup::PipeCode_Cust})
            job.groups.Set(column, code);
        job.groups.Set(PipeGroup::Color, "NONE");
        job.groups.Set(PipeGroup::EndOp, job.db.Defaults().listDefEndop);
        job.groups.Post();
        return {pipeId};
    }
    Target target{(*group)[PipeGroup::ID]};
    std::vector<int> placeholders;
    for (const RowId id : job.LinesOf(target.pipeId)) {
        const Row& line = *job.lines.RowById(id);
        // The last line visited gives the number to go on from, even when it is a placeholder that
        // is about to go. After a lone placeholder numbered 1, the first part gets 2.
        target.lastSortOrder = line[Line::SortOrder];
        if (code == job.db.Material().pipeCodeExtraItems && IsPlaceholder(job, line))
            placeholders.push_back(line[Line::ID]);
    }
    // The ids are gathered first and deleted here, so that no line disappears while the loop is
    // still reading them.
    DeleteLines(job, placeholders);
    return target;
}

void AppendPart(JobSession& job, const Row& part, Target& target) {
    using namespace prb::Parts;
    // Parts of the two groups can alternate in the book, and the columns below are copied from the
    // current group, so the right one is made current for each part.
    GoToId(job.groups, target.pipeId);
    const Row& group = job.groups.Current();
    const QString abbr = part.Trimmed(Abbr);
    const PartText text = ReadPartText(part[Sizes], part[Desc], part[Finish]);
    Row& line = job.lines.Append();
    line.Set(Line::PipeID, target.pipeId);
    line.Set(Line::SortOrder, ++target.lastSortOrder);
    line.Set(Line::Qty, part[Qty]);
    line.Set(Line::EndOp, "");
    line.Set(Line::ColorCode, group[PipeGroup::Color]);
    line.Set(Line::PipeCode, group[PipeGroup::PipeCode]);
    line.Set(Line::PipeCode_Cust, group[PipeGroup::PipeCode_Cust]);
    line.Set(Line::ExcludeCharges, group[PipeGroup::ExcludeCharges]);
    // A part with neither abbreviation nor list number still needs something to show as its item.
    // `Abbr0` gets the abbreviation as the book has it, even when that is blank.
    line.Set(Line::Abbr, abbr.isEmpty() && part.Trimmed(ListNo).isEmpty() ? "*PRB*" : abbr);
    line.Set(Line::Abbr0, abbr);
    for (const auto& column : {ListNo, BrennicPartName, Merrow})
        line.Set(column, part.Trimmed(column));
    // A line has room for four sizes.
    for (int i = 0; i < std::min<qsizetype>(text.sizes.size(), 4); ++i)
        line.Set("Size" + QString::number(i + 1), text.sizes[i]);
    line.Set(Line::Desc, text.desc);
    line.Set(Line::Finish, text.finish);
    PostWholeLine(job);
}

}  // namespace

// With blank sizes and the finish "BLK", "2X1-1/2 BLK TEE" gives the sizes "2" and "1-1/2", the
// finish "Black" and the description "TEE". When the sizes column is filled, the start of the
// description is left alone.
PartText ReadPartText(const QString& sizes, const QString& desc, const QString& finish) {
    PartText text{{}, desc.trimmed(), FinishName(finish.trimmed())};
    QString joined = sizes.trimmed().toUpper();
    if (joined.isEmpty()) {
        joined = text.desc.left(LengthOfLeadingSizes(text.desc));
        // `joined` is still untrimmed here, so its length is exactly what has to be cut from the
        // description.
        text.desc = text.desc.mid(joined.size()).trimmed();
    }
    // Splitting an empty text would give one empty size instead of none.
    if (!joined.isEmpty()) {
        for (const QString& size : joined.split(u'X'))
            text.sizes << size.trimmed();
    }
    // The word goes only when the finish column already says it; otherwise the description would
    // be the one place that holds it.
    if (!text.finish.isEmpty())
        text.desc = WithoutFinishWord(text.desc);
    return text;
}

bool AddPriceBookQuantities(JobSession& job) {
    const std::optional<Rows> parts = ReadWantedParts(job.context);
    if (!parts || parts->empty())
        return false;
    const MaterialSettings& material = job.db.Material();
    int lastLineId = 0;
    RunBulkCommand(job, "Adding Quantities", "AddPriceBookQuantities", [&] {
        std::map<QString, Target> targets;
        for (const Row& part : *parts) {
            const QString& code =
                part.Trimmed(prb::Parts::ListNo).isEmpty() ? material.pipeCodeExtraItems : material.pipeCodeLoosePicks;
            // A second call for the same code would search the lines just added for placeholders,
            // so each group is prepared once.
            if (!targets.contains(code))
                targets[code] = PrepareGroup(job, code);
            AppendPart(job, part, targets[code]);
        }
        // Taken while the last appended line is current, to find it again after the command.
        lastLineId = job.lines[Line::ID];
        CountPipeGroups(job);
    });
    // The line comes first, because the group's id is read from it.
    return GoToId(job.lines, lastLineId) && GoToId(job.groups, job.lines[Line::PipeID]);
}

}  // namespace korvel
