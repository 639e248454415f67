/*
 * Imports bin locations from a workbook into the BinLoc table, where each branch has its own
 * columns. Run resolves the sheet's columns, opens the workbook and feeds its rows to ReadRow
 * inside one transaction. ReadRow asks Start for the section whenever the warehouse changes, finds
 * the items that go by the row's part name and has Write store their bins. Problems collect in
 * each section and are written to a text file beside the workbook. After a run that set something,
 * the table is reloaded and the rest of the program is told.
 */
#include "spreadsheets/erp_bin_import.h"

#include <QHash>
#include <QSet>
#include <optional>

#include "core/context.h"
#include "core/messages.h"
#include "core/xls_mod.h"
#include "data/catalogue/catalogue.h"
#include "data/mod_db.h"
#include "data/open/databases.h"
#include "data/open/material_file.h"
#include "platform/db/connection.h"
#include "platform/system/paths.h"
#include "platform/system/progress.h"
#include "platform/system/text_file.h"
#include "platform/workbook/formula.h"
#include "spreadsheets/erp_sheet.h"
#include "tessellib/message_boxes.h"

namespace korvel {
namespace {

constexpr int kSheetColumns = 256;
constexpr int kBinLength = 10;

/// A branch that a section of the sheet fills.
struct Section {
    QString warehouse;
    QString bin;         ///< "BinLoc7"
    QString altBin;      ///< "BinAltLoc7"
    QString alternates;  ///< "Brennic7" of the alternate part names
    QString errorFile;
    QStringList errors;
};

/// The items of each part name, and for each branch column of the alternate names the items under each name.
struct Items {
    QHash<QString, QList<QString>> byName;                ///< List numbers
    QHash<QString, QHash<QString, QString>> alternateOf;  ///< Column, list number: its other part name
};

Items ReadItems(Connection& file) {
    Items items;
    // Names are kept in upper case because ReadRow looks them up that way; several items may share
    // one name.
    for (const Row& row : file.Query("SELECT ListNo, BrennicPartName FROM Matl"))
        items.byName[row.Trimmed("BrennicPartName").toUpper()].push_back(row.Trimmed("ListNo"));
    return items;
}

// Queries a column on its first use and answers from items afterwards. Blank names are left out,
// so a lookup that comes back empty means the item has no other name there. The reference holds
// only until another column is read, as that inserts into the same hash.
const QHash<QString, QString>& AlternatesIn(Connection& file, Items& items, const QString& column) {
    auto found = items.alternateOf.find(column);
    if (found != items.alternateOf.end())
        return *found;
    QHash<QString, QString>& names = items.alternateOf[column];
    for (const Row& row : file.Query("SELECT ListNo, " + QuoteName(column) + " AS Name FROM BrennicAlt"))
        if (const QString name = row.Trimmed("Name").toUpper(); !name.isEmpty())
            names[row.Trimmed("ListNo")] = name;
    return names;
}

// Gives -1 for an optional column left blank, and null for invalid letters, after telling the
// user.
std::optional<int> ColumnOf(const Context& context, const QString& letters, bool optional) {
    if (optional && letters.trimmed().isEmpty())
        return -1;
    const auto column = ColumnOfLetters(letters.trimmed().toUpper(), kSheetColumns);
    if (!column)
        ShowInfo(context.prompts, "Invalid value for Column " + letters, "Parameter Error");
    return column;
}

// Serves a single Run, since the sections and counts build up in its members.
class BinImport {
public:
    // The material file must already be open, as its pointer is dereferenced here.
    BinImport(const TModDB& db, const BinSheet& sheet) : db_(db), sheet_(sheet), file_(*db.Files().matl) {}

    BinImportCounts Run();

private:
    bool ReadRow(int row);
    /// The branch of a warehouse code, or null after the section was reported as skipped.
    Section* Start(const QString& warehouse);
    /// A bin as the table keeps it: cut to its length, which the section's error file tells.
    QString Fitted(Section& section, const QString& name, QString value, const QString& what);
    void Write(Section& section, const QString& name, const QString& listNo, const QString& bin, const QString& altBin);
    void Status() const;

    const TModDB& db_;
    const BinSheet& sheet_;
    Connection& file_;
    Items items_;
    int warehouseColumn_ = 0, nameColumn_ = 0, binColumn_ = 0, altBinColumn_ = -1;
    QHash<QString, Section> sections_;
    QSet<QString> invalid_;
    QString current_;
    // Points into sections_, where an insertion can move the entries. ReadRow fetches it anew at
    // each change of warehouse, which is the only time Start is called.
    Section* section_ = nullptr;
    BinImportCounts counts_;
};

BinImportCounts BinImport::Run() {
    const Context& context = db_.context;
    const auto warehouse = ColumnOf(context, sheet_.warehouseColumn, false);
    const auto name = ColumnOf(context, sheet_.nameColumn, false);
    const auto bin = ColumnOf(context, sheet_.binColumn, false);
    const auto altBin = ColumnOf(context, sheet_.altBinColumn, true);
    // Checked after all four are resolved, so that each wrong column gets its own message.
    if (!warehouse || !name || !bin || !altBin)
        return counts_;
    warehouseColumn_ = *warehouse, nameColumn_ = *name, binColumn_ = *bin, altBinColumn_ = *altBin;
    if (!OpenErpWorkbook(context, sheet_.workbook, sheet_.worksheet)) {
        context.xls.CloseWorkbooks();
        return counts_;
    }
    int lastRead = -1;
    // Taken now because the workbook is closed by the time the row limit is checked.
    const WorkbookFormat format = context.xls.XLSrw().format;
    try {
        items_ = ReadItems(file_);
        const int lastRow = ErpLastRow(context);
        // One transaction covers the clearing of old bins and the new values, so an exception on
        // any row leaves without the commit.
        Transaction transaction(file_);
        // The sheet's start row counts from 1 and rows here from 0: 2 becomes 1, and 0 or less is
        // raised to the first row.
        for (int row = std::max(0, sheet_.startRow - 1); row <= lastRow; ++row) {
            lastRead = row;
            if (!ReadRow(row))
                break;
        }
        for (const Section& section : std::as_const(sections_))
            if (section.errors.size() > 0)
                WriteLines(section.errorFile, section.errors);
        transaction.Commit();
    } catch (const std::exception&) {
        context.xls.CloseWorkbooks();
        ShowInfo(context.prompts, "There was a problem gathering data from the spreadsheet.", "IMPORT INCOMPLETE");
        return counts_;
    }
    context.xls.CloseWorkbooks();
    // Set before the count is looked at, so a run that found nothing to set still counts as done.
    counts_.done = true;
    WarnOfRowLimit(context, lastRead, format);
    if (counts_.set == 0) {
        ShowInfo(context.prompts, "There were no adjustments found in this file.", "NO CHANGES MADE");
        return counts_;
    }
    ShowInfo(context.prompts,
             "There were " + QString::number(counts_.set) + " items set with a Bin Location, " +
                 QString::number(counts_.skipped) + " skipped.",
             "COMPLETED");
    ReloadCatalogueTable(db_, "BinLoc");
    context.mainWindow.Post(MainMessage::MaterialChanged, {1});
    BumpMatlAdminVersion(db_);
    return counts_;
}

bool BinImport::ReadRow(int row) {
    const Context& context = db_.context;
    const QString warehouse = ErpCellText(context, row, warehouseColumn_);
    const QString name = ErpCellText(context, row, nameColumn_).toUpper();
    // The first row with neither a warehouse nor a name ends the import; a row that lacks only one
    // of them does not.
    if (warehouse.isEmpty() && name.isEmpty())
        return false;
    if (warehouse != current_) {
        current_ = warehouse;
        section_ = Start(warehouse);
    }
    // Every row of a rejected warehouse counts as skipped. So does a first row without a
    // warehouse, which equals the empty current_ and never reaches Start.
    if (!section_) {
        ++counts_.skipped;
        return true;
    }
    const auto read = [&](int column) {
        const QString value = column < 0 ? QString() : ErpCellText(context, row, column).toUpper();
        // With dropShortBins a value of one character counts as no bin: "A" becomes empty, "A1"
        // stays.
        return sheet_.dropShortBins && value.size() <= 1 ? QString() : value;
    };
    const QString bin = Fitted(*section_, name, read(binColumn_), "a Bin Location");
    const QString altBin = Fitted(*section_, name, read(altBinColumn_), "an Alternate Bin Location");
    const QHash<QString, QString>& alternates = AlternatesIn(file_, items_, section_->alternates);
    QStringList listNos = items_.byName.value(name);
    // Adds the items that this branch knows by the name, without repeating one already found by
    // its catalogue name. If the name belongs to items 10 and 11 and is the alternate of 12, the
    // row makes three writes, while a row without items counts as one skipped.
    for (auto entry = alternates.begin(); entry != alternates.end(); ++entry)
        if (entry.value() == name && !listNos.contains(entry.key()))
            listNos.push_back(entry.key());
    if (listNos.isEmpty())
        ++counts_.skipped;
    for (const QString& listNo : listNos) {
        // An item that this warehouse orders by another name keeps its bin under that name.
        const QString other = alternates.value(listNo);
        // Say item 10 is P1 in the catalogue and P9 here: the row for P1 writes the marker, and
        // the row for P9 finds item 10 through the alternates and writes its bin. The marker
        // bypasses Fitted, so it must stay within kBinLength; it has 9 characters.
        const bool elsewhere = !other.isEmpty() && other != name;
        Write(*section_, name, listNo, elsewhere ? "Alt Bren." : bin, elsewhere ? "Alt Bren." : altBin);
    }
    Status();
    return true;
}

Section* BinImport::Start(const QString& warehouse) {
    Progress& progress = db_.context.progress;
    if (auto found = sections_.find(warehouse); found != sections_.end())
        return &*found;
    // A rejected warehouse is remembered, so its error file is written once even if it comes up
    // again further down.
    if (invalid_.contains(warehouse))
        return nullptr;
    const Row* branch = db_.Tables().Find("Branches", "Warehouse", warehouse);
    const bool satellite = branch && branch->Get("Satellite").ToBool();
    const QString errorFile =
        IncludeTrailingBackslash(ExtractPathPart(sheet_.workbook)) + warehouse + "BinImportErrors.txt";
    if (!branch || satellite) {
        invalid_.insert(warehouse);
        progress.SetStatus("Reading:  Warehouse " + warehouse +
                           (satellite ? " is a Satellite: Skipping" : " is invalid: Skipping"));
        WriteLines(errorFile, {satellite ? "Warehouse " + warehouse + " is a Satellite.  Import section skipped."
                                         : "Unable to find Warehouse code " + warehouse + "  Import section skipped."});
        return nullptr;
    }
    const QString fabId = QString::number(branch->Get("FabID").ToInt());
    Section& section = sections_[warehouse];
    // The values follow the order of the fields in Section.
    section = {warehouse, "BinLoc" + fabId, "BinAltLoc" + fabId, "Brennic" + fabId, errorFile, {}};
    progress.SetStatus("Reading:  Warehouse " + warehouse);
    // Only the first section of a warehouse clears its bins, so that a second one adds to the first.
    file_.Execute("UPDATE BinLoc SET " + QuoteName(section.bin) + " = ''");
    return &section;
}

// The full value goes into the error list before it is cut: "A-12-034-B07" has 12 characters and
// is stored as "A-12-034-B".
QString BinImport::Fitted(Section& section, const QString& name, QString value, const QString& what) {
    if (value.size() > kBinLength) {
        section.errors << "Brennic: " + name + " had " + what + " of " + value;
        value = value.left(kBinLength);
    }
    return value;
}

void BinImport::Write(Section& section, const QString& name, const QString& listNo, const QString& bin,
                      const QString& altBin) {
    // Column names cannot be bound as parameters, so they are quoted into the text. The values
    // must be pushed in the order of the placeholders: bin, alternate bin if the sheet has that
    // column, list number last. Without that column the stored alternate bins are not touched.
    QString sql = "UPDATE BinLoc SET " + QuoteName(section.bin) + " = ?";
    Params params{bin};
    if (altBinColumn_ >= 0) {
        sql += ", " + QuoteName(section.altBin) + " = ?";
        params.push_back(altBin);
    }
    params.push_back(listNo);
    // No row changed means that BinLoc has none for this item, which is noted as an error rather
    // than inserted.
    if (file_.Execute(sql + " WHERE ListNo = ?", params) > 0)
        ++counts_.set;
    else
        section.errors << "Brennic: " + name + " was not properly set with Bin Location of " + bin;
}

void BinImport::Status() const {
    QString text = "Bin Location set: " + QString::number(counts_.set);
    if (counts_.skipped > 0)
        text += ", Skipped: " + QString::number(counts_.skipped);
    db_.context.progress.SetStatus(text, 3);
}

}  // namespace

BinImportCounts ImportBinsFromXls(const TModDB& db, const BinSheet& sheet) {
    const ProgressScope notice(db.context.progress, "Importing Bin Locations");
    return BinImport(db, sheet).Run();
}

}  // namespace korvel
