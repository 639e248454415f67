/*
 * Answers what a pipe code allows by reading its row in the Pipe table, and steps through the
 * standard sizes. Most methods go through PipeRow, which trims the code, and treat a missing row
 * as a false flag or an empty text. The stock lengths and the end checks have defaults of their
 * own, which differ from method to method. Deciding whether a main pipe needs fabrication also
 * draws on the end operations, the branch's settings and the fitting groups.
 */
#include "data/catalogue/pipe_lookups.h"

#include <algorithm>

#include "core/context.h"
#include "core/current_job.h"
#include "core/label_codes.h"
#include "data/catalogue/abbr_lookups.h"
#include "data/catalogue/availability.h"
#include "data/catalogue/catalogue.h"
#include "data/catalogue/found_row.h"
#include "data/catalogue/item_groups.h"
#include "data/catalogue/item_key.h"
#include "schema/catalogue.h"
#include "schema/job.h"
#include "tessellib/text.h"

namespace korvel {
namespace {

constexpr double kUsualStockFeet = 21;
constexpr double kLongestStockFeet = 25;

// The sizes that the size editors step through.
struct StandardSizes {
    // The sizes keep the order of the table's rows, so the previous or next size is the
    // neighbouring row, whatever its numeric value.
    explicit StandardSizes(const Catalogue& tables) {
        for (const Row& size : tables.Table(cat::StdSizes::kTable)) {
            if (size[cat::StdSizes::Abbr])
                sizes << size[cat::StdSizes::Size1];
        }
    }

    QString Step(const QString& from, int steps) const {
        const qsizetype place = sizes.indexOf(Trim(from));
        // An unknown size has to be caught here: its place is -1, and one step forward would give
        // 0, the first size in the list. Beyond either end `value` returns an empty string by
        // itself.
        return place < 0 ? QString() : sizes.value(place + steps);
    }

    QStringList sizes;
};

}  // namespace

bool IsLoosePipeCode(const QString& pipeCode) {
    const QStringView code = TrimView(pipeCode);
    return code == QLatin1String(kLoosePicks) || code == QLatin1String(kLooseOnly) ||
           code == QLatin1String(kExtraItems);
}

bool IsExtraItem(const Row& lineOrGroup) {
    return lineOrGroup.Trimmed(Line::PipeCode) == QLatin1String(kExtraItems);
}

bool PipeSizeNotInItem(const QString& pipeSize, const Row& line) {
    const QString size = Trim(pipeSize);
    const ItemKey item = ItemKey::Of(line);
    const QString sizes[] = {item.size1, item.size2, item.size3, item.size4};
    const int sizeCount = line[Line::NoSizes];
    // Where the sizes cannot be compared the answer is false, meaning no mismatch: no pipe size, a
    // count outside 1 to 4, a size that is a length, or a line ordered by the foot.
    if (size.isEmpty() || sizeCount < 1 || sizeCount > std::ssize(sizes) || item.ftInchEqualSize1 ||
        item.ftInchEqualSize2 || line[Line::IsOrderByFoot])
        return false;
    // For 2 x 2 x 2-1/2 with the bull mark as fourth size, a 2-1/2 pipe fits and a 2 pipe is
    // reported, although 2 is among the sizes. An empty third size reports nothing.
    if (sizeCount == 3 && item.size4 == QLatin1String(kBull))
        return !item.size3.isEmpty() && item.size3 != size;
    // Only the first `sizeCount` entries are compared, so text left in a later size field has no
    // effect.
    return std::count(sizes, sizes + sizeCount, size) == 0;
}

PipeLookups TModDB::Pipes() const {
    return PipeLookups(*this);
}

const Row* PipeLookups::PipeRow(const QString& pipeCode) const {
    return tables_.Find(cat::Pipe::kTable, cat::Pipe::Abbr, Trim(pipeCode));
}

QString PipeLookups::GetPipeDesc(const QString& pipeCode, PipeText text) const {
    const Row* pipe = PipeRow(pipeCode);
    if (!pipe)
        return {};
    return text == PipeText::Customer ? pipe->Trimmed(cat::Pipe::Desc_CustShow) : db_.Abbrs().CurrentAbbrDesc(*pipe);
}

double PipeLookups::GetPipeMaxLen(const QString& pipeCode) const {
    const Row* pipe = PipeRow(pipeCode);
    if (!pipe)
        return kUsualStockFeet;
    return (*pipe)[cat::Pipe::Special] ? 0 : (*pipe)[cat::Pipe::MaxLen];
}

double PipeLookups::GetPipeMaxLenOrDefault(const QString& pipeCode) const {
    const Row* pipe = PipeRow(pipeCode);
    if (ColumnOf(pipe, cat::Pipe::Special))
        return 1;
    // A known pipe with a null length also gets the default here. A stored 0 is not null and is
    // returned as it is.
    return pipe && !pipe->IsNull(cat::Pipe::MaxLen) ? (*pipe)[cat::Pipe::MaxLen] : kLongestStockFeet;
}

bool PipeLookups::IsPipeTW(const QString& pipeCode) const {
    return ColumnOf(PipeRow(pipeCode), cat::Pipe::TW);
}

bool PipeLookups::IsPipePreGrooved(const QString& pipeCode) const {
    return ColumnOf(PipeRow(pipeCode), cat::Pipe::PreGrooved);
}

bool PipeLookups::IsPipeDropDown(const QString& pipeCode) const {
    return ColumnOf(PipeRow(pipeCode), cat::Pipe::DropDown);
}

bool PipeLookups::IsPipeSch80(const QString& pipeCode) const {
    return ColumnOf(PipeRow(pipeCode), cat::Pipe::Sch80);
}

QString PipeLookups::SizeWallCode(const Row& piece) const {
    const QString code = piece.Trimmed(Line::PipeCode);
    // The thin-wall flag is tested first and wins if a pipe carries both flags.
    const PipeWall wall = IsPipeTW(code)      ? PipeWall::Thin
                          : IsPipeSch80(code) ? PipeWall::Schedule80
                                              : PipeWall::Standard;
    return PipeSizeWallCode(piece.Get(Line::SizeP), wall);
}

bool PipeLookups::IsMainPipe(const QString& pipeCode) const {
    return ColumnOf(PipeRow(pipeCode), cat::Pipe::Main);
}

bool PipeLookups::IsSpecialPipeAbbr(const QString& pipeCode) const {
    return ColumnOf(PipeRow(pipeCode), cat::Pipe::Special);
}

bool PipeLookups::IsPipeNoScrap(const QString& pipeCode) const {
    return !db_.context.job.overrideNoScrap && ColumnOf(PipeRow(pipeCode), cat::Pipe::NoScrap);
}

bool PipeLookups::GetPipeGlvNipOption(const QString& pipeCode) const {
    return ColumnOf(PipeRow(pipeCode), cat::Pipe::GlvNipOption);
}

bool PipeLookups::PipeAcceptsEndOp(const QString& pipeCode, const QString& endOp, bool withoutList) const {
    const Row* pipe = PipeRow(pipeCode);
    const QString ends = Trim(endOp).left(2);
    if (!pipe || ends.isEmpty())
        return true;
    const QString allowed = pipe->Trimmed(cat::Pipe::Endops);
    if (allowed.isEmpty())
        return withoutList;
    // Both letters must be allowed: a pipe that lists "GT" takes "GT" and "TT" but refuses "GP".
    return std::ranges::all_of(ends, [&](QChar end) { return allowed.contains(end); });
}

QString PipeLookups::GetPipeBranchEndOps(const QString& pipeCode, int branch) const {
    const ColumnName offered = db_.Available().StockColumn(branch);
    // The alphabet stands in only for a missing row. A pipe that the branch offers but that lists
    // no ends gives "".
    const Row* pipe = tables_.Find(cat::Pipe::kTable, {cat::Pipe::Abbr, offered}, {Trim(pipeCode), true});
    return pipe ? pipe->Trimmed(cat::Pipe::Endops) : "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
}

QString PipeLookups::PipeEndOpsList(const QString& pipeCode, const QString& endOp) const {
    const Row* pipe = PipeRow(pipeCode);
    const QString ends = Trim(endOp);
    const QString allowed = TrimmedOf(pipe, cat::Pipe::Endops);
    // One allowed letter is enough to keep the text unchanged. With "GT" allowed, "PG" stays "PG",
    // while "PP" becomes "GG". A pipe that lists no ends has no default letter, so the result is
    // then empty.
    if (!pipe || Contains(allowed, ends.left(1)) || Contains(allowed, ends.mid(1, 1)))
        return ends;
    return allowed.left(1).repeated(2);
}

bool PipeLookups::MainPipeNeedsFab(const MainPipeEnds& piece, int branch) const {
    const QString ends = Trim(piece.endOp);
    // The whole trimmed pair is the key here, whereas the flange test at the end looks at each
    // letter separately, the first with `abbr` and the second with `farEndAbbr`.
    if (ColumnOf(tables_.Find(cat::EndOps::kTable, cat::EndOps::EndOp, ends), cat::EndOps::MainFab))
        return true;
    const Row* pipe = PipeRow(piece.pipeCode);
    const Row* shop = tables_.Find(cat::Branches::kTable, cat::Branches::SortOrder, branch);
    // This applies where the pipe's ends do not include T and the shop is marked as not threading
    // main pipe. An unknown pipe skips the test.
    if (pipe && !(*pipe)[cat::Pipe::Endops].contains(u'T') && ColumnOf(shop, cat::Branches::MainPipeNoThread))
        return true;
    // A slip-on flange is welded onto a plain end.
    return (ends.left(1) == u"P" && db_.Groups().IsSlipOnFlangeAbbr(piece.abbr)) ||
           (ends.mid(1, 1) == u"P" && db_.Groups().IsSlipOnFlangeAbbr(piece.farEndAbbr));
}

QString PipeLookups::PrevStdSize(const QString& size) const {
    return tables_.Derived<StandardSizes>().Step(size, -1);
}

QString PipeLookups::NextStdSize(const QString& size) const {
    return tables_.Derived<StandardSizes>().Step(size, 1);
}

}  // namespace korvel
