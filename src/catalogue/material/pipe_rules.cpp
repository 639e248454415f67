/*
 * Writes values that the pipe table shares with the families and items, and reports the touched
 * table as changed inside the same catalogue command as the write. The two family functions look
 * the family up by the shortened pipe code and write only when it is found; the other two go
 * through the pipes in one run. The marks are local to each call, so nothing set in them reaches a
 * window.
 */
#include "catalogue/material/pipe_rules.h"

#include "catalogue/material/catalogue_command.h"
#include "data/catalogue/catalogue.h"
#include "tessellib/numbers.h"

namespace korvel {

QString PipeFamilyKey(const QString& abbr) {
    return abbr.trimmed().left(8);
}

DescSync SyncAbbrDesc(const TModDB& db, const QString& pipeAbbr, const QString& desc) {
    const Row* family = db.Tables().Find("Abbr", "Abbr", PipeFamilyKey(pipeAbbr));
    if (!family)
        return DescSync::Missing;
    if (family->Get("Desc").ToText() == desc)
        return DescSync::Same;
    MaterialMarks marks;
    RunCatalogueCommand(db, marks, [&] {
        db.Files().matl->Execute("UPDATE Abbr SET [Desc] = ? WHERE ID = ?", {desc, family->Get("ID")});
        db.Tables().NoteChanged("Abbr");
    });
    return DescSync::Updated;
}

bool SyncAbbrSch80(const TModDB& db, const QString& pipeAbbr, bool sch80) {
    const Row* family = db.Tables().Find("Abbr", "Abbr", PipeFamilyKey(pipeAbbr));
    if (!family)
        return false;
    MaterialMarks marks;
    RunCatalogueCommand(db, marks, [&] {
        db.Files().matl->Execute("UPDATE Abbr SET Sch80 = ? WHERE ID = ?", {sch80, family->Get("ID")});
        db.Tables().NoteChanged("Abbr");
    });
    return true;
}

void CarryCustomerDescriptions(const TModDB& db) {
    Connection& file = *db.Files().matl;
    MaterialMarks marks;
    RunCatalogueCommand(db, marks, [&] {
        // Pipes without a customer description are not read, so they never blank the others. Rows
        // are written in code order, and a later row with the same trimmed code overwrites the
        // earlier one.
        for (const Row& pipe : file.Query("SELECT PipeCode_Cust, Desc_Cust FROM Pipe WHERE LEN(TRIM(Desc_Cust)) > 0 "
                                          "ORDER BY PipeCode_Cust"))
            file.Execute("UPDATE Pipe SET Desc_CustShow = ? WHERE TRIM(PipeCode_Cust) = ?",
                         {pipe.Get("Desc_Cust"), pipe.Trimmed("PipeCode_Cust")});
        db.Tables().NoteChanged("Pipe");
    });
}

void SetMaxSizes(const TModDB& db) {
    Connection& file = *db.Files().matl;
    MaterialMarks marks;
    RunCatalogueCommand(db, marks, [&] {
        for (const Row& pipe : file.Query("SELECT ID, Abbr FROM Pipe ORDER BY SortOrder")) {
            QString max;
            bool first = true;
            for (const Row* item : db.Tables().FindAll("Matl", {"Abbr"}, {pipe.Trimmed("Abbr")})) {
                const QString size = item->Trimmed("Size1");
                // Sizes are text but compared as numbers: of "2", "10" and "4" the result is "10",
                // where a text comparison would give "4". The first item's size is taken whatever
                // its value.
                if (first || StrToFloatLoose(max) < StrToFloatLoose(size))
                    max = size;
                first = false;
            }
            file.Execute("UPDATE Pipe SET MaxSize = ? WHERE ID = ?", {max, pipe.Get("ID")});
        }
        db.Tables().NoteChanged("Pipe");
    });
}

}  // namespace korvel
