/*
 * Prepares and edits rows of the Sizes table and carries a size over to a catalogue item. One list
 * of filter specs supplies the grid's queries, while the codes come from the size code rules.
 * SetPNByRules fills in a code unwidened, and CompleteSizeRow widens it before the row is saved.
 * Sorting and dropping renumber the table as a whole, not just the rows on show.
 */
#include "catalogue/material/size_rows.h"

#include <algorithm>

#include "catalogue/material/catalogue_command.h"
#include "catalogue/material/row_commands.h"
#include "catalogue/material/size_codes.h"
#include "core/context.h"
#include "core/sort_order.h"
#include "data/catalogue/catalogue.h"
#include "data/catalogue/tech_specs.h"
#include "platform/db/data_set.h"
#include "platform/system/error.h"
#include "schema/catalogue.h"
#include "tessellib/pipe_sizes.h"
#include "tessellib/values.h"

namespace korvel {
namespace {

namespace Sizes = cat::Sizes;
namespace Matl = cat::Matl;

// Ordered from first to fourth size: SortSizesByPN counts back from the end, and AssignSizeToItem
// copies by index.
constexpr ColumnName kSizeColumns[] = {Sizes::Size1, Sizes::Size2, Sizes::Size3, Sizes::Size4};

/// The later-size letters as the labels list them, smallest first.
constexpr const char* kLaterSizes[] = {"1", "1.2", "1.5", "2",  "2.5", "3",  "3.5", "4",  "5", "6",
                                       "8", "10",  "12",  "14", "16",  "18", "20",  "22", "24"};

// The letters are looked up through LaterSizeCode, so the label follows the rules: "1=A 1.2=B
// 1.5=C 2=D" and so on. A size added to the rules appears here only once kLaterSizes lists it too.
QString LaterSizeTable() {
    QStringList entries;
    for (const char* size : kLaterSizes)
        entries << QString(size) + "=" + LaterSizeCode(size);
    return entries.join(' ');
}

bool IsBlank(const Row& row, ColumnName column) {
    return row.Trimmed(column).isEmpty();
}

}  // namespace

// Built on the first call and kept for the rest of the program, so references into the list stay
// valid.
const std::vector<SizeFilterSpec>& SizeFilters() {
    static const std::vector<SizeFilterSpec> kFilters = {
        {SizeFilter::All, "rdoAll", "All", "", {Sizes::Size1}},
        {SizeFilter::Single, "rdoSingle", "Single", "(Size2 IS NULL OR Size2 = '')", {Sizes::Size1}},
        {SizeFilter::Double,
         "rdoDouble",
         "Double",
         "TRIM(Size2) <> '' AND (Size3 IS NULL OR Size3 = '')",
         {Sizes::Size2, Sizes::Size1}},
        {SizeFilter::Triple,
         "rdoTriple",
         "Triple",
         "Size3 <> '' AND (Size4 IS NULL OR Size4 = '')",
         {Sizes::Size3, Sizes::Size2, Sizes::Size1}},
        {SizeFilter::Quad,
         "rdoQuad",
         "4 sizes",
         "TRIM(Size4) <> ''",
         {Sizes::Size4, Sizes::Size3, Sizes::Size2, Sizes::Size1}},
    };
    return kFilters;
}

// The search result is dereferenced without a test, so each SizeFilter value needs its entry in
// SizeFilters.
const SizeFilterSpec& SpecOf(SizeFilter filter) {
    return *std::ranges::find(SizeFilters(), filter, &SizeFilterSpec::filter);
}

QString SizeFilterQuery(SizeFilter filter) {
    const QString where = SpecOf(filter).where;
    return "SELECT * FROM Sizes" + (where.isEmpty() ? QString() : " WHERE " + where) + " ORDER BY SortOrder, ID";
}

QString SizeFilterLabel(SizeFilter filter) {
    switch (filter) {
        // This text repeats kFirstLetters by hand, with 120=Z from SizeLetterCode, so a change of
        // letters there has to be made here too.
        case SizeFilter::Double:
            return "PN codes: 10=A 11=B 12=C 13=D 14=E 15=F 16=G 17=H 18=J 19=K 20=L 21=M 22=N 23=P 24=Q 25=R 26=S "
                   "27=T 28=U 29=V 30=W 72=X 120=Z";
        case SizeFilter::Triple: return "PN codes for Size2&3 > 0.9: " + LaterSizeTable();
        case SizeFilter::Quad: return "PN codes for Size2,3&4 > 0.9: " + LaterSizeTable();
        default: return {};
    }
}

void DropSizeRow(DataSet& shown, RowId dragged, RowId target) {
    // Reads the table without a filter but in the order that SizeFilterQuery uses, so both agree
    // on which row comes before which.
    DataSet all(shown.Database(), "SELECT * FROM Sizes ORDER BY SortOrder, ID");
    GridDropRows(all, dragged, target);
    shown.Requery();
    shown.GoTo(dragged);
}

void CompleteSizeRow(Row& size, FractionMode mode) {
    // A null code stays null, while an empty text is padded to "0000"; "20" becomes "0020".
    if (!size.Get(Sizes::PN).IsNull())
        size.Set(Sizes::PN, StoredSizeCode(size.Get(Sizes::PN).ToText()));
    size.Set(Sizes::MetSize1, VarInchSizeToMetric(size.Get(Sizes::Size1), mode));
}

QString SetPNByRules(DataSet& sizes) {
    if (sizes.IsEmpty())
        return {};
    const Row& row = sizes.Current();
    // The code is worked out before Edit, so a SizeTextError does not put the row into edit mode.
    const QString code = SizeCodeByRules(row.Trimmed(Sizes::Size1), row.Trimmed(Sizes::Size2),
                                         row.Trimmed(Sizes::Size3), row.Trimmed(Sizes::Size4));
    if (!code.isEmpty()) {
        sizes.Edit();
        sizes.Set(Sizes::PN, code);
    }
    return code;
}

bool TrimSizeRow(DataSet& sizes) {
    if (sizes.IsEmpty())
        return false;
    // The first pass only looks, so a row without surrounding blanks is neither put into edit mode
    // nor posted.
    bool untrimmed = false;
    for (const ColumnName column : {Sizes::Size1, Sizes::Size2, Sizes::Size3, Sizes::Size4, Sizes::PN}) {
        const Value& value = sizes.Get(column);
        if (value.IfText() && *value.IfText() != value.IfText()->trimmed())
            untrimmed = true;
    }
    if (!untrimmed)
        return false;
    sizes.Edit();
    for (const ColumnName column : {Sizes::Size1, Sizes::Size2, Sizes::Size3, Sizes::Size4, Sizes::PN}) {
        if (const QString* text = sizes.Get(column).IfText())
            sizes.Set(column, text->trimmed());
    }
    sizes.Post();
    return true;
}

void SortSizesByPN(const TModDB& db, const QString& shownWhere, MaterialMarks& marks) {
    Connection& file = *db.Files().matl;
    RunCatalogueCommand(db, marks, [&] {
        const QString where = shownWhere.isEmpty() ? QString() : " WHERE " + shownWhere;
        for (const Row& row : file.Query("SELECT ID, Size1, Size2, Size3, Size4 FROM Sizes" + where)) {
            // The count is the place of the last filled size: with Size1 and Size3 filled and
            // Size2 blank it is 3. Rows outside `shownWhere` keep the NoSizes they had.
            int count = 4;
            while (count > 0 && IsBlank(row, kSizeColumns[count - 1]))
                --count;
            file.Execute("UPDATE Sizes SET NoSizes = ? WHERE ID = ?", {count, row.Get(Sizes::ID)});
        }
        // Has to follow the counting, since NoSizes is the first sort key: single sizes come
        // before doubles, then PN decides, then ID. Numbering starts at 1.
        int sortOrder = 0;
        for (const Row& row : file.Query("SELECT ID FROM Sizes ORDER BY NoSizes, PN, ID"))
            file.Execute("UPDATE Sizes SET SortOrder = ? WHERE ID = ?", {++sortOrder, row.Get(Sizes::ID)});
        db.Tables().NoteChanged(ColumnName(Sizes::kTable));
    });
}

void AssignSizeToItem(DataSet& items, const Row& size, MaterialMarks& marks) {
    if (items.IsEmpty())
        return;
    items.Edit();
    for (int index = 0; index < 4; ++index) {
        const Value& value = size.Get(kSizeColumns[index]);
        // All four sizes are written, a null one as empty text, so that no size of an earlier
        // choice stays in the item.
        items.Set(ColumnName(kSizeColumns[index]), value.IsNull() ? Value(QString()) : value);
    }
    items.Set(Matl::PNSize, size.Get(Sizes::PN));
    items.Set(Matl::IDSize, size.Get(Sizes::ID));
    // Comes last, so that the number is composed from the new sizes and code.
    RecomposeItem(items, marks);
}

QString ClassOfMatl(const Row& item) {
    // The kind is tested first and decides whatever the size is. For other kinds, a first size of
    // 2 gives "1" and 2.5 gives "3".
    if (item.Trimmed(Matl::PNKind) == "004")
        return "2";
    return VarToFloatParsed(item.Get(Matl::Size1)) <= 2.4 ? "1" : "3";
}

void CompleteItemRow(const TModDB& db, Row& item) {
    item.Set(Matl::MetSize1, VarInchSizeToMetric(item.Get(Matl::Size1), db.context.fractionMode));
    item.Set(Matl::MetSize2, VarInchSizeToMetric(item.Get(Matl::Size2), db.context.fractionMode));
    item.Set(Matl::Class, ClassOfMatl(item));
    try {
        // The column is written only after the lookup has returned, so an exception leaves its
        // former value in place.
        item.Set(Matl::TechSpecURLavail, GetTechSpecURL(db, item.Trimmed(Matl::Abbr)));
    } catch (const std::exception&) {
        // The link is only a convenience: the item is saved without a new answer.
    }
}

}  // namespace korvel
