// A small job file for the tests of the database layer.
#pragma once

#include "kit/scratch_folder.h"
#include "platform/db/data_set.h"
#include "platform/db/database_file.h"
#include "platform/db/errors.h"

namespace korvel {

/// The first column of each row, joined by blanks.
inline QString Listed(Connection& database, const QString& sql, const Params& params = {}) {
    QStringList texts;
    // A Null shows as the word Null, so a test can tell it from empty text, which adds nothing
    // between the blanks.
    for (const Row& row : database.Query(sql, params))
        texts << (row.At(0).IsNull() ? "Null" : row.At(0).ToText());
    return texts.join(' ');
}

// GoogleTest builds a new fixture for each test, so a test may change the file without disturbing
// the next one.
class ShopFile : public testing::Test {
protected:
    static constexpr Column<int> ID{"ID"}, Qty{"Qty"};
    static constexpr Column<QString> Abbr{"Abbr"}, Size{"Size"};

    ShopFile() {
        // The rows hold awkward cases: "TEE" and "Tee " differ in case and by a trailing blank,
        // and of the two CAP rows one has an empty Size and the other a Null.
        CreateDatabase(path, R"(
            CREATE TABLE Line (ID COUNTER, Abbr TEXT(8), Size TEXT(6), Qty INTEGER DEFAULT 1, Inches SINGLE,
                               Marked YESNO, [Desc] MEMO, [Group] INTEGER, [Top] INTEGER, [3Abbr] TEXT(8));
            CREATE INDEX LineAbbr ON Line (Abbr, Size);
            INSERT INTO Line (Abbr, Size, Qty, Inches, Marked) VALUES
                ("TEE", "10", 3, 48, False), ("ell", "2", 1, 12.5, True), ("Tee ", "1.5", 2, 0.1, False),
                ("CAP", "", 4, 100, True), ("CAP", Null, 5, Null, False);
            CREATE TABLE Kinds (Abbr TEXT(8), Kind TEXT(20));
            INSERT INTO Kinds VALUES ("tee", "Cast"), ("ELL  ", "Ductile");
        )");
    }

    // Must stay above path, whose initializer calls it.
    ScratchFolder folder;
    QString path = folder.Path("Mill.job");
};

}  // namespace korvel
