/*
 * Carries an edit in one catalogue table into the copies of its values that families, items and
 * child tables hold. Most functions describe their change as data, a source table, a link column
 * and the columns to copy, which RunChange applies inside one catalogue command. The source row is
 * read from the file, so the edit must have been posted before the call. SynchFromTable goes its
 * own way: it also matches rows by name and composes no numbers.
 */
#include "catalogue/material/code_changes.h"

#include "catalogue/material/catalogue_command.h"
#include "catalogue/material/list_no.h"
#include "catalogue/material/list_no_carry.h"
#include "data/catalogue/catalogue.h"
#include "data/mod_db.h"
#include "data/open/databases.h"
#include "data/open/material_file.h"
#include "data/open/material_settings.h"
#include "data/table_edits.h"
#include "platform/db/connection.h"
#include "schema/catalogue.h"

namespace korvel {
namespace {

/// `table.column := source's value` for every row of `table` linked to the source row.
struct Copy {
    const char* table;
    const char* column;
    const char* sourceColumn;
};

struct Change {
    const char* sourceTable;
    // The column that holds the source row's ID. It must have the same name in every table the
    // change writes to, as IDKind has in Abbr, Matl and Types.
    const char* link;
    std::vector<Copy> copies;  ///< Before the prefixes and the list numbers are composed.
    // Set where the source's code is part of the families' own prefix: for groups, kinds and
    // types.
    bool abbrPrefixes;
    // Copies into the table one level below, which no composed number waits for.
    std::vector<Copy> after = {};
};

void Apply(const TModDB& db, const Change& change, int id, MaterialMarks& marks) {
    Connection& file = *db.Files().matl;
    const std::optional<Row> source =
        file.QueryFirst(QString("SELECT * FROM %1 WHERE ID = ?").arg(change.sourceTable), {id});
    // With the source row gone there is nothing to copy, and the dependent rows keep their values.
    if (!source)
        return;
    const auto copy = [&](const Copy& step) {
        // Each step writes to the rows whose link equals the ID, then notes the table so that the
        // refresh after the command reads it again.
        UpdateMatlField(db, step.table, step.column, source->Get(ColumnName(step.sourceColumn)), change.link, id);
        db.Tables().NoteChanged(ColumnName(step.table));
    };
    for (const Copy& step : change.copies)
        copy(step);
    // Numbers are composed from the codes stored in the rows, so the copies must come first. If a
    // kind's code goes from 03 to 07, Abbr and Matl hold 07 by now; composed earlier, the numbers
    // would still contain 03.
    if (change.abbrPrefixes)
        UpdateAbbrListNoWhere(db, change.link, id, marks);
    UpdateListNoWhere(db, change.link, id, marks);
    for (const Copy& step : change.after)
        copy(step);
}

void RunChange(const TModDB& db, const Change& change, int id, MaterialMarks& marks,
               const std::function<void()>& first = {}) {
    RunCatalogueCommand(db, marks, [&] {
        // This runs in the same transaction as the copies, so a failure in either undoes what both
        // wrote to the file.
        if (first)
            first();
        Apply(db, change, id, marks);
    });
}

/// The system setting follows a rename of the mechanical tees' kind.
void FollowMechTeeKind(const TModDB& db, int kindId, const MaterialMarks& marks) {
    // The setting holds the kind by name, which a rename has already changed in Kinds; the ID in
    // the marks still tells which kind is meant.
    if (kindId != marks.mechTeeKindId)
        return;
    Connection& file = *db.Files().matl;
    const QString name = file.Scalar("SELECT Kind FROM Kinds WHERE ID = ?", {kindId}).ToText().trimmed();
    db.Material().mechTeeKind = name;
    // System is written only when the name differs, so a change of the kind's code alone leaves it
    // untouched.
    if (file.Scalar("SELECT MechTeeKind FROM System").ToText() != name)
        file.Execute("UPDATE System SET MechTeeKind = ?", {name});
}

}  // namespace

void GroupChanged(const TModDB& db, int groupId, MaterialMarks& marks) {
    // Kinds carry their group's name but get no code from it, hence the single copy after the
    // numbers.
    RunChange(db,
              {"GroupTypes",
               "IDGroupName",
               {{"Abbr", "GroupName", "GroupName"},
                {"Abbr", "PNGroupName", "PN"},
                {"Matl", "GroupName", "GroupName"},
                {"Matl", "PNGroupName", "PN"}},
               true,
               {{"Kinds", "GroupName", "GroupName"}}},
              groupId, marks);
}

void KindChanged(const TModDB& db, int kindId, MaterialMarks& marks) {
    RunChange(db,
              {"Kinds",
               "IDKind",
               {{"Abbr", "Kind", "Kind"}, {"Abbr", "PNKind", "PN"}, {"Matl", "Kind", "Kind"}, {"Matl", "PNKind", "PN"}},
               true,
               {{"Types", "Kind", "Kind"}}},
              kindId, marks, [&] { FollowMechTeeKind(db, kindId, marks); });
}

void TypeChanged(const TModDB& db, int typeId, MaterialMarks& marks) {
    // No table hangs below Types, so nothing is copied after the numbers.
    RunChange(db,
              {"Types",
               "IDType",
               {{"Abbr", "Type", "Type"}, {"Abbr", "PNType", "PN"}, {"Matl", "Type", "Type"}, {"Matl", "PNType", "PN"}},
               true},
              typeId, marks);
}

void FinishChanged(const TModDB& db, int finishId, MaterialMarks& marks) {
    // The finish is a matter of items only, so no family prefix is composed.
    RunChange(db, {"Finishes", "IDFinish", {{"Matl", "Finish", "Finish"}, {"Matl", "PNFinish", "PN"}}, false}, finishId,
              marks);
}

void CategoryChanged(const TModDB& db, int categoryId, MaterialMarks& marks) {
    // A category has no code to pass on. The linked items' list numbers are composed again all the
    // same, as with every change.
    RunChange(db, {"Categories", "IDCatNo", {{"Matl", "CatNo", "CatNo"}}, false}, categoryId, marks);
}

void AbbrPNChanged(const TModDB& db, int abbrId, MaterialMarks& marks) {
    Connection& file = *db.Files().matl;
    // The prefix flag stays false because it would look for the link IDAbbr, while the family's
    // own row is found by its ID.
    RunChange(db, {"Abbr", "IDAbbr", {{"Matl", "PNAbbr", "PN"}}, false}, abbrId, marks, [&] {
        // The family's own number is made of its code too.
        if (const std::optional<Row> abbr =
                file.QueryFirst("SELECT PN, PNGroupName, PNKind, PNType FROM Abbr WHERE ID = ?", {abbrId}))
            file.Execute("UPDATE Abbr SET ListNo = ? WHERE ID = ?", {ComposeAbbrListNo(*abbr), abbrId});
    });
}

void AbbrLevelSet(const TModDB& db, int abbrId, AbbrLevel level, MaterialMarks& marks) {
    // Indexed by `level`, so the entries must stand in the order of AbbrLevel. The family must
    // already hold the new level and its prefix, as it does after DropOnAbbr.
    static const std::vector<Copy> kCopies[] = {
        {{"Matl", "GroupName", "GroupName"},
         {"Matl", "PNGroupName", "PNGroupName"},
         {"Matl", "IDGroupName", "IDGroupName"}},
        {{"Matl", "Kind", "Kind"}, {"Matl", "PNKind", "PNKind"}, {"Matl", "IDKind", "IDKind"}},
        {{"Matl", "Type", "Type"}, {"Matl", "PNType", "PNType"}, {"Matl", "IDType", "IDType"}}};
    RunChange(db, {"Abbr", "IDAbbr", kCopies[static_cast<int>(level)], false}, abbrId, marks);
}

void SynchMatlOfAbbr(const TModDB& db, int abbrId, MaterialMarks& marks) {
    // These are the columns CopyAbbrToMatl takes, except IDAbbr, which already selects the items.
    RunChange(db,
              {"Abbr",
               "IDAbbr",
               {{"Matl", "Abbr", "Abbr"},
                {"Matl", "PNAbbr", "PN"},
                {"Matl", "GroupName", "GroupName"},
                {"Matl", "PNGroupName", "PNGroupName"},
                {"Matl", "IDGroupName", "IDGroupName"},
                {"Matl", "Kind", "Kind"},
                {"Matl", "PNKind", "PNKind"},
                {"Matl", "IDKind", "IDKind"},
                {"Matl", "Type", "Type"},
                {"Matl", "PNType", "PNType"},
                {"Matl", "IDType", "IDType"},
                {"Matl", "NoSizes", "NoSizes"},
                {"Matl", "Assembly", "Assembly"},
                {"Matl", "FtInchEqualSize1", "FtInchEqualSize1"},
                {"Matl", "FtInchEqualSize2", "FtInchEqualSize2"}},
               false},
              abbrId, marks);
}

void SynchFromTable(const TModDB& db, SynchLevel level, int sourceId, MaterialMarks& marks) {
    struct Synch {
        const char* source;
        const char* target;
        const char* column;  ///< The name, in the source and in the target alike.
        const char* code;    ///< The target's copy of the source's `PN`; none for a category.
        const char* link;
    };
    static const Synch kSynchs[] = {{"Categories", "Matl", "CatNo", nullptr, "IDCatNo"},
                                    {"GroupTypes", "Abbr", "GroupName", "PNGroupName", "IDGroupName"},
                                    {"Kinds", "Abbr", "Kind", "PNKind", "IDKind"},
                                    {"Types", "Abbr", "Type", "PNType", "IDType"},
                                    {"Finishes", "Matl", "Finish", "PNFinish", "IDFinish"}};
    // The table is indexed by `level`, so its rows must follow the order of SynchLevel.
    const Synch& synch = kSynchs[static_cast<int>(level)];
    Connection& file = *db.Files().matl;
    RunCatalogueCommand(db, marks, [&] {
        const std::optional<Row> source =
            file.QueryFirst(QString("SELECT * FROM %1 WHERE ID = ?").arg(synch.source), {sourceId});
        if (!source)
            return;
        const QString name = source->Trimmed(ColumnName(synch.column));
        // First the link leads: rows that already point to the source take its name and, except
        // for a category, its code.
        if (synch.code)
            file.Execute(QString("UPDATE %1 SET %2 = ?, %3 = ? WHERE %4 = ?")
                             .arg(synch.target, synch.column, synch.code, synch.link),
                         {name, source->Trimmed(ColumnName("PN")), sourceId});
        else
            file.Execute(QString("UPDATE %1 SET %2 = ? WHERE %3 = ?").arg(synch.target, synch.column, synch.link),
                         {name, sourceId});
        // Then the name leads: with source 7 named "Ell", a row named "Ell" whose link is 3 or
        // null is linked to 7. The null test is needed because a comparison with null is never
        // true, even under NOT.
        file.Execute(QString("UPDATE %1 SET %2 = ? WHERE (%2 IS NULL OR NOT (%2 = ?)) AND %3 = ?")
                         .arg(synch.target, synch.link, synch.column),
                     {sourceId, sourceId, name});
        db.Tables().NoteChanged(ColumnName(synch.target));
    });
}

void SizeChanged(const TModDB& db, int sizeId, MaterialMarks& marks) {
    // Items are reached by IDSize alone, so one whose sizes were cleared by ClearItemSizes is left
    // as it is.
    RunChange(db,
              {"Sizes",
               "IDSize",
               {{"Matl", "Size1", "Size1"},
                {"Matl", "Size2", "Size2"},
                {"Matl", "Size3", "Size3"},
                {"Matl", "Size4", "Size4"},
                {"Matl", "PNSize", "PN"}},
               false},
              sizeId, marks);
}

}  // namespace korvel
