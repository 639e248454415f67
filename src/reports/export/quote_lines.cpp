/*
 * Turns gathered rows into quote lines. Each row is put in order, dropped if its quantity is below
 * one, given a whole quantity, and then either listed for pricing by hand or named and added to
 * the document. Document and notes are only appended to, so several calls, one for each half of a
 * job, can fill the same pair. Naming depends on the branch in the rules, and a row that gets no
 * name is still added, with a note about it.
 */
#include "reports/export/quote_lines.h"

#include "core/context.h"
#include "core/report_options.h"
#include "core/sec_type.h"
#include "core/sizes.h"
#include "data/catalogue/abbr_lookups.h"
#include "data/catalogue/item_groups.h"
#include "data/catalogue/part_names.h"
#include "data/catalogue/pipe_lookups.h"
#include "data/mod_db.h"
#include "data/open/material_settings.h"
#include "data/sections/scrap.h"
#include "reports/export/quote_document.h"
#include "schema/itf.h"
#include "schema/job.h"
#include "tessellib/values.h"

namespace korvel {
namespace {

// A row counts as labour by its flag or by its list number, whose first two characters may be the
// end operation group.
bool IsLaborItem(const TModDB& db, const Row& item) {
    return item[itf::Line::IsLabor] || item.Trimmed(Line::ListNo).left(2) == db.Material().endOpGroup;
}

// The pointers refer into `items`, which must stay unchanged while they are used. Sorted rows have
// flagged labour last, then go by part name, sort order and list number. The sort is stable, so
// rows equal in all of these keep the order they were gathered in.
std::vector<const Row*> InQuoteOrder(const TModDB& db, const Rows& items, bool entryOrder) {
    std::vector<const Row*> rows;
    for (const Row& item : items)
        rows.push_back(&item);
    if (entryOrder)
        return rows;
    std::ranges::stable_sort(rows, [](const Row* a, const Row* b) {
        const bool laborA = (*a)[itf::Line::IsLabor], laborB = (*b)[itf::Line::IsLabor];
        if (laborA != laborB)
            return !laborA;
        const int byName =
            QString::compare(a->Trimmed(Line::BrennicPartName), b->Trimmed(Line::BrennicPartName), Qt::CaseInsensitive);
        if (byName != 0)
            return byName < 0;
        if ((*a)[Line::SortOrder] != (*b)[Line::SortOrder])
            return (*a)[Line::SortOrder] < (*b)[Line::SortOrder];
        return QString::compare(a->Trimmed(Line::ListNo), b->Trimmed(Line::ListNo), Qt::CaseInsensitive) < 0;
    });
    (void)db;
    return rows;
}

// Stands in for a part name: abbreviation, first letter of the finish ("B" when there is none),
// then the sizes with their blanks removed, so that "2 x 1" becomes "2x1".
QString MeasureCode(const TModDB& db, const QString& listNo) {
    const QString finish = db.Parts().GetListNoFinish(listNo).trimmed();
    return db.Parts().GetListNoAbbr(listNo).trimmed() + (finish.isEmpty() ? QString("B") : finish.left(1)) +
           ItemDescription(db.Parts().GetListNoSize1(listNo), db.Parts().GetListNoSize2(listNo),
                           db.Parts().GetListNoSize3(listNo), db.Parts().GetListNoSize4(listNo))
               .remove(u' ');
}

QString ItemId(const TModDB& db, const Row& item, bool labor, const QuoteLineRules& rules) {
    const QString listNo = item.Trimmed(Line::ListNo);
    const QString branchName = db.Parts().GetBrennicPartName(listNo, rules.branch);
    QString id = item.Trimmed(Line::PipeCode) == "EXTRA ITEMS" ? item.Trimmed(Line::BrennicPartName) : branchName;
    // A name that the branch has for itself, differing from the list's general one, is taken as it
    // stands, without a labour code.
    if (branchName != db.Parts().GetListNoBrennicPartName(listNo))
        return id;
    if (!id.isEmpty() && (labor || db.Parts().IsListNoExportAsLabor(listNo)))
        return InsertLaborCode(id, rules.laborCode);
    // Unnamed labour gets a made-up code. Other unnamed items return empty, which the caller notes
    // unless the row has a customer's part number.
    if (id.isEmpty() && labor)
        return "M=" + rules.laborCode + MeasureCode(db, listNo);
    return id;
}

// The two section types at the top are ruled out first, so not even a loose flag on the row brings
// them back.
bool IsLooseItem(const TModDB& db, const Row& item) {
    const int secType = item[Line::SecType];
    if (secType == SecType::VorletDrop || secType == SecType::LooseGroovedNipple)
        return false;
    if (!(secType == SecType::Loose || item[Line::NippleAsLoose] || item[Line::IsLoose] || item[Line::FullLengthRod]))
        return false;
    return !db.Groups().IsPNGroupA(item.Trimmed(Line::Abbr)) &&
           (!db.context.report.rodAbbrIsHanger || !item[Line::IsOrderByFoot]);
}

// Cuts as well as fills, so the columns after a long text stay in place.
QString Padded(const QString& text, int width) {
    return text.left(width).leftJustified(width);
}

void AddSpecialItem(const Row& item, int qty, QuoteNotes& notes) {
    const QString sizes =
        ItemDescription(item.Get(Line::Size1), item.Get(Line::Size2), item.Get(Line::Size3), item.Get(Line::Size4))
            .trimmed();
    const QString text = "Abbr=" + item.Trimmed(Line::Abbr) + (sizes.isEmpty() ? QString() : " size: " + sizes) + " " +
                         item.Trimmed(Line::Desc);
    notes.specialItems << " "
                       << Padded("EXTRA", 6) + ", " + Padded(text, 50) + QString::number(qty).rightJustified(10) +
                              "  __________    ____________";
    // Two blank lines follow every fifth entry. The count lives in the notes, so the groups run on
    // from one half of the job to the next.
    if (++notes.specialCount % 5 == 0)
        notes.specialItems << " "
                           << " ";
}

}  // namespace

// "M=AB" with code "0012" gives "M=12AB". "AB" gives "M=AB", without the code.
QString InsertLaborCode(const QString& partName, const QString& laborCode) {
    const qsizetype equals = partName.indexOf(u'=');
    if (equals < 0)
        return "M=" + partName;
    QString code = laborCode;
    while (code.startsWith(u'0'))
        code.remove(0, 1);
    return partName.left(equals + 1) + code + partName.mid(equals + 1);
}

void AddQuoteLines(const TModDB& db, const Rows& items, const QuoteLineRules& rules, QuoteDocument& document,
                   QuoteNotes& notes) {
    for (const Row* row : InQuoteOrder(db, items, rules.entryOrder)) {
        const Row& item = *row;
        if (item[Line::Qty] < 1)
            continue;
        double factor = 1;
        const QString abbr = db.Abbrs().NormalizeAbbr(item.Trimmed(Line::Abbr), rules.branch).trimmed();
        // Loose pipe is multiplied by the longest length of its kind, or a default; other rows
        // keep the factor 1.
        if (item[itf::Line::Loose] && db.Parts().IsPipeAbbr(abbr))
            factor = db.Pipes().GetPipeMaxLenOrDefault(abbr);
        // Part quantities round up: 42.1 becomes 43. The small subtraction keeps a rounding error
        // such as 42.0000000005 at 42.
        const int qty = static_cast<int>(std::ceil(
            GetMatlSize2Num(db, item[Line::Qty], static_cast<float>(item[Line::Inches]), item.Trimmed(Line::ListNo)) *
                factor -
            1e-9));
        const QString listNo = item.Trimmed(Line::ListNo);
        // Without a list number there is nothing to look up, so the row goes to the list priced by
        // hand. The "no fitting" abbreviation is excepted and still becomes a line.
        if (listNo.isEmpty() && item.Trimmed(Line::Abbr) != db.Material().noFittingAbbr) {
            AddSpecialItem(item, qty, notes);
            continue;
        }
        const bool labor = IsLaborItem(db, item);
        const QString id = ItemId(db, item, labor, rules);
        if (id.isEmpty() && item.Trimmed(itf::Line::PartNo).isEmpty())
            notes.missingParts << "No Part # for: " + listNo + "  " + item.Trimmed(Line::Desc);
        // `service` follows from the "M=" in the name, while `labor` decides the place in the
        // document; a non-labour item exported as labour can have the first without the second.
        document.AddLine({.itemId = id,
                          .partNo = item.Trimmed(itf::Line::PartNo),
                          .service = id.startsWith("M="),
                          .description = item.Trimmed(Line::Desc),
                          .loose = IsLooseItem(db, item),
                          .qty = qty},
                         labor);
    }
}

QStringList SpecialItemsHead(const QString& jobFileName, const QString& projectName, const QString& scrapText,
                             bool scrapShown) {
    QStringList lines{"Special Priced Items not included in the Export for job: " + jobFileName,
                      "Project Name: " + projectName.trimmed()};
    // Text that parses to zero gives no scrap line.
    if (scrapShown && TextToIntParsed(scrapText) != 0)
        lines << "Pipe scrap factor: " + scrapText.trimmed() + "%";
    // The blanks match the entries: the description starts after 8 characters and the price after
    // 70, as in AddSpecialItem, so widths must change in both places.
    lines << ""
          << QString(8, u' ') + "DESCRIPTION" + QString(41, u' ') + "QTY" + QString(7, u' ') + "PRICE" +
                 QString(5, u' ') + "TOTAL PRICE";
    return lines;
}

}  // namespace korvel
