// Upgrading the ten-key codes.
#include "core/context.h"
#include "core/folders.h"
#include "data/catalogue/texts.h"
#include "data/open/working_copy.h"
#include "data/upgrade/rebuild.h"
#include "data/upgrade/upgrades.h"

namespace korvel {
namespace {

/// A kind of fitting that was added in `version`, and is filled in from the template's code for the same fitting.
struct AddedKind {
    // Files below this version get the column filled in.
    int version;
    ColumnName known;
    ColumnName added;
    // The user's "CCRO" is then looked up as "CCROD" in the template.
    bool crossWasRenamed = false;
};

constexpr AddedKind kAddedKinds[] = {
    {10310, "CAbbr", "SAbbr"}, {11706, "DAbbr", "TAbbr", true}, {11710, "DAbbr", "TAbbr"},
    {12532, "MAbbr", "3Abbr"}, {12555, "MAbbr", "IMAbbr"},
};

constexpr int kImportMechTees = 12706;

/// One union stood for all kinds until this version.
constexpr int kUnionsByKind = 12804;
// What takes the place of "UMGJD" in each column.
constexpr std::pair<ColumnName, const char*> kUnions[] = {
    {"CAbbr", "UMD"}, {"DAbbr", "UMI"},  {"TAbbr", "UDT"},   {"IAbbr", "UMI"},
    {"MAbbr", "UMD"}, {"IMAbbr", "UMI"}, {"3Abbr", "UMDXH"},
};

// Finds the template's row with the same `known` abbreviation and takes its `added` one. A code
// without a match keeps what it has.
void FillIn(Rows& codes, const Rows& shipped, const AddedKind& kind) {
    const auto shippedByAbbr = ExactIndex(shipped, kind.known);
    for (Row& code : codes) {
        QString abbr = code.Trimmed(kind.known);
        if (kind.crossWasRenamed && abbr == "CCRO")
            abbr = "CCROD";
        // An empty abbreviation is not looked up, or it would match a template row that is empty
        // there too.
        if (const Row* match = abbr.isEmpty() ? nullptr : shippedByAbbr.value(abbr))
            code.Set(kind.added, match->Get(kind.added));
    }
}

void RenameAbbrs(Row& code, int oldVersion) {
    if (const QString abbr = code.Trimmed("IMAbbr"); oldVersion < kImportMechTees && !abbr.isEmpty())
        code.Set("IMAbbr", MechTeeAbbrWithI(abbr));
    for (const auto& [column, abbr] : kUnions) {
        if (oldVersion < kUnionsByKind && code.Trimmed(column) == "UMGJD")
            code.Set(column, abbr);
    }
}

// A file of version 12000 gets the kinds of 12532 and 12555 but not the three before them, and
// then both renamings. `FillIn` runs first, so it searches by the abbreviations as the user had
// them.
void CarryThreadedCodes(Connection& old, Connection& fresh, int oldVersion) {
    // Has to be read before the next line deletes the template's rows, which `FillIn` still needs.
    const Rows shipped = fresh.ReadTable("Matl");
    ReplaceRecords(old, fresh, "Matl");
    Rows codes = fresh.ReadTable("Matl");
    for (const AddedKind& kind : kAddedKinds) {
        if (oldVersion < kind.version)
            FillIn(codes, shipped, kind);
    }
    for (Row& code : codes) {
        RenameAbbrs(code, oldVersion);
        fresh.Update("Matl", code);
    }
}

/// The template's codes win, if it has any. Of neighbours that share a place, the first stays.
void CarryGroovedCodes(Connection& old, Connection& fresh) {
    if (fresh.ReadTable("Grvd").empty())
        CopyAllRecords(old, fresh, "Grvd");
    // Starts without a value, so that a first row at place 0 is not taken for a repeat.
    std::optional<int> lastPlace;
    for (const Row& code : fresh.ReadTable("Grvd")) {
        const int place = code.Get("SortOrder").ToInt();
        // The exchange stores this place and yields the one before. Places 1, 2, 2, 2, 3 lose the
        // second and third 2, while 1, 2, 1 stays whole, since just neighbours are compared.
        if (std::exchange(lastPlace, place) == place)
            fresh.Execute("DELETE FROM Grvd WHERE ID = ?", {code.Get("ID")});
    }
}

}  // namespace

void UpdateTenKey(const Context& context, int oldVersion) {
    const WorkingCopy copy(context, "TenKey");
    const Rebuild rebuild{copy.path,
                          copy.templatePath,
                          {context.folders.userDataFolder + "TenKey.OLD"},
                          [&](Connection& old, Connection& fresh) {
                              CarryThreadedCodes(old, fresh, oldVersion);
                              CarryGroovedCodes(old, fresh);
                          }};
    RebuildStructure(context, rebuild, "Ten Key structure", "TenKey");
}

}  // namespace korvel
