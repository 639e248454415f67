/*
 * Turns a two-digit code into an abbreviation, four sizes and, for stainless, a finish on the
 * current line. The ends of the line choose the table, and the pipe group's type chooses the
 * column to read in the Matl one. `SizesOf` serves both the pick list and the entry, so the sizes
 * shown are worked out in the same way as the sizes written. An entry ends by marking the fields
 * as changed, which leads to the line being checked and posted later.
 */
#include "listing/entry/ten_key.h"

#include <array>

#include "core/context.h"
#include "core/listing_options.h"
#include "core/one_shot_flags.h"
#include "data/catalogue/pipe_lookups.h"
#include "data/open/databases.h"
#include "listing/entry/entry_terms.h"
#include "listing/job/changes.h"
#include "listing/job/entry_state.h"
#include "listing/job/job_session.h"
#include "schema/job.h"
#include "schema/ten_key.h"
#include "tessellib/text.h"

namespace korvel {
namespace {

using tenkey::Matl::Code;
using tenkey::Matl::Desc;

constexpr char kGroovedEndOpLetters[] = "GX";
constexpr char kCastIron[] = "C";
constexpr char kStainless[] = "S";
// Each code is the prefix of a column name: "Ductile Iron" gives "D", and so the column "DAbbr". A
// type that is not listed here falls back to cast iron, "CAbbr".
constexpr std::pair<const char*, const char*> kKindCodes[] = {
    {"Ductile Iron", "D"},     {"Tyco Ductile", "T"},   {"Import Cast", "I"}, {"Malleable", "M"},
    {"Imp Malleable", "IM"},   {"300# Malleable", "3"}, {"Grooved", "G"},     {"Fit", "F"},
    {"Stainless", kStainless},
};

const KeptTable& RowsOf(const JobSession& job, TenKeyTable table) {
    return table == TenKeyTable::Grooved ? job.db.Files().tenKeyGrvd : job.db.Files().tenKeyMatl;
}

// The pipe size wins over the line's own first size, and "1" stands in when both are blank. A Matl
// fitting flagged `Size1isOne` gets "1" whatever the line holds.
QString FirstSize(const JobSession& job, TenKeyTable table, const Row& fitting) {
    if (table == TenKeyTable::Grooved || !fitting[tenkey::Matl::Size1isOne]) {
        for (const ColumnName field : {Line::SizeP, Line::Size1})
            if (const QString size = job.lines.Current().Trimmed(field); !size.isEmpty())
                return size;
    }
    return "1";
}

// With a first size of "4", "=" gives "4", "<" gives what `PrevStdSize` returns for "4", and "D"
// gives the group's `TKoutlet`. Anything else is taken as the size itself, so a blank rule leaves
// the size blank.
QString SizeByRule(const JobSession& job, const QString& rule, const QString& size1) {
    if (rule == u"=")
        return size1;
    if (rule == u"<")
        return job.db.Pipes().PrevStdSize(size1);
    return rule == u"D" ? job.groups.Current().Trimmed(PipeGroup::TKoutlet) : rule;
}

QStringList SizesOf(const JobSession& job, TenKeyTable table, const Row& fitting) {
    QStringList sizes = {FirstSize(job, table, fitting)};
    for (int number = 2; number <= 4; ++number)
        sizes << SizeByRule(job, fitting.Trimmed(SizeField(number)), sizes.front());
    return sizes;
}

}  // namespace

QString TenKeyKindCode(const JobSession& job) {
    for (const auto& [kind, code] : kKindCodes)
        if (job.groups[PipeGroup::TKtype] == kind)
            return code;
    return kCastIron;
}

TenKeyTable TenKeyTableOfLine(const JobSession& job) {
    QString ends = job.lines.Current().Trimmed(Line::EndOp);
    if (ends.isEmpty())
        ends = job.groups.Current().Trimmed(PipeGroup::EndOp);
    return Contains(kGroovedEndOpLetters, ends.left(1)) ? TenKeyTable::Grooved : TenKeyTable::Matl;
}

QStringList BuildTenKeyList(const JobSession& job, TenKeyTable table) {
    const Rows& fittings = RowsOf(job, table).All();
    const bool grooved = table == TenKeyTable::Grooved;
    const ColumnName abbr = TenKeyKindCode(job) + "Abbr";
    qsizetype width = 0;
    // Measured over the whole table, so a long description widens the column even when its fitting
    // is left out below.
    for (const Row& fitting : fittings)
        width = std::max(width, fitting[Desc].size());

    QStringList entries;
    for (const Row& fitting : fittings) {
        if (!grooved && fitting.Trimmed(abbr).isEmpty())
            continue;
        QString text = fitting[Desc];
        if (!grooved && job.context.listing.showsizesfor10key) {
            QStringList sizes = SizesOf(job, table, fitting);
            // Blanks are dropped for display only: "4", "3", "", "" shows as "4 x 3".
            sizes.removeAll("");
            text = text.leftJustified(width) + " (" + sizes.join(" x ") + ")";
        }
        entries << fitting[Code] + " : " + text;
    }
    return entries;
}

namespace {

// The five marks are set even where a value stayed the same, so the check treats the abbreviation
// and sizes as newly entered.
void MarkTenKeyEntered(JobSession& job) {
    using enum LineColumn;
    for (const LineColumn column : {Abbr, Size1, Size2, Size3, Size4})
        MarkLineChanged(job, column);
    job.OneShots().sizePEdited = true;
    job.Entry().jumpToDesc = true;
}

}  // namespace

void ApplyTenKey(JobSession& job, TenKeyTable table, const QString& entry) {
    // A picked "10 : 90 Elbow" and a typed "10" both come down to "10".
    const Row* fitting = RowsOf(job, table).Find(entry.section(':', 0, 0).trimmed().left(2));
    // A grooved code that the table lacks leaves the line as it was, but has it checked again.
    if (!fitting && table == TenKeyTable::Grooved)
        return MarkTenKeyEntered(job);
    if (!fitting) {
        Refuse(job);
        return;
    }
    QString kind = table == TenKeyTable::Grooved ? "G" : TenKeyKindCode(job);
    // A fitting without an abbreviation for the group's kind is entered under cast iron. The
    // stainless finish below is then not set either, as `kind` is no longer "S".
    if (table == TenKeyTable::Matl && fitting->Trimmed(kind + "Abbr").isEmpty())
        kind = kCastIron;
    const QStringList sizes = SizesOf(job, table, *fitting);

    Row& line = job.lines.Edit();
    line.Set(Line::Abbr, fitting->Trimmed(kind + "Abbr"));
    line.Set(Line::Abbr0, line[Line::Abbr]);
    for (int number = 1; number <= 4; ++number)
        job.lines.Set(SizeField(number), sizes[number - 1]);
    if (kind == kStainless)
        line.Set(Line::Finish, "Stainless");
    MarkTenKeyEntered(job);
}

}  // namespace korvel
