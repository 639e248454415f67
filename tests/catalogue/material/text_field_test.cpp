/*
 * Drives the edit of an abbreviation code through its prompts and then checks what reached the
 * family's items and assembly template. Edit answers the prompts and returns an outcome; a test
 * that goes on hands this to AbbrRenamed with the same family ID, and reads the tables afterwards.
 * The outcomes covered are a rename, a refused or needless merge, and an accepted merge, which
 * folds one family into the other.
 */
#include "catalogue/material/text_field.h"

#include "data/open/databases.h"
#include "kit/shop.h"
#include "platform/db/connection.h"

namespace korvel {
namespace {

/// Two families of assemblies, each with an item of size 0011 and a template row; the first also has 0012.
class AbbrEdit : public ShopTest {
protected:
    // The template sort orders 9001 and 9002 let the tests pick out these rows with SortOrder >
    // 9000. Size 0011 is in both families, so a merge meets one duplicate, while 0012 is in TEEX
    // alone and has to move.
    void SetUp() override {
        EditCatalogue(R"(
            INSERT INTO Abbr (Abbr, PN, Assembly, ListNo, SortOrder) VALUES ('TEEX', 'TX', True, '77-001-1-TX', 9999);
            INSERT INTO Abbr (Abbr, PN, Assembly, ListNo, SortOrder) VALUES ('TEEY', 'TY', True, '77-001-1-TY', 9999);
            INSERT INTO Assembly (MatlAbbr, SortOrder) VALUES ('TEEX', 9001);
            INSERT INTO Assembly (MatlAbbr, SortOrder) VALUES ('TEEY', 9002))");
        teex = Number("SELECT ID FROM Abbr WHERE Abbr = 'TEEX'");
        teey = Number("SELECT ID FROM Abbr WHERE Abbr = 'TEEY'");
        for (const auto& [id, pn, size] :
             {std::tuple(teex, "TX", "0011"), std::tuple(teex, "TX", "0012"), std::tuple(teey, "TY", "0011")})
            db.Files().matl->Execute(
                "INSERT INTO Matl (ListNo, ListNoOrig, Abbr, IDAbbr, PNGroupName, PNKind, PNType, PNAbbr, PNFinish, "
                "PNSize, SortOrder) VALUES (?, ?, ?, ?, '77', '001', '1', ?, '1', ?, 9999)",
                {QString("77-001-1-%1-1-%2").arg(pn, size), QString("77-001-1-%1-1-%2").arg(pn, size),
                 id == teex ? "TEEX" : "TEEY", id, pn, size});
    }

    int Number(const QString& sql) { return db.Files().matl->Scalar(sql).ToInt(); }
    QString Texts(const QString& sql) {
        QStringList texts;
        for (const Row& row : db.Files().matl->Query(sql))
            texts << row.At(0).ToText().trimmed();
        return texts.join(' ');
    }

    // Without a merge answer no question is registered beyond the code itself, so such a test
    // expects the edit to finish without asking about a merge.
    AbbrEditOutcome Edit(const QString& typed, std::optional<Answer> merge = {}) {
        prompts.ExpectInput("Abbreviation Code", typed);
        if (merge)
            prompts.Expect("Do you wish to merge items from TEEX to TEEY and remove duplicate Abbr?", *merge);
        return EditTextField(db, prompts, {"Abbr", teex, "Abbreviation Code", "Abbr"}, marks);
    }

    int teex = 0, teey = 0;
    MaterialMarks marks;
};

TEST_F(AbbrEdit, ARenameTakesTheTemplateAlongAndReachesTheItems) {
    // Typed in lower case with blanks around it, the code comes out as TEEZ.
    const AbbrEditOutcome edit = Edit(" teez ");
    EXPECT_EQ(edit.answer, AbbrEditOutcome::Edited);
    AbbrRenamed(db, teex, edit, marks);
    EXPECT_EQ(Texts("SELECT MatlAbbr FROM Assembly WHERE SortOrder > 9000 ORDER BY SortOrder"), "TEEZ TEEY");
    EXPECT_EQ(Texts("SELECT Abbr FROM Matl WHERE IDAbbr = " + QString::number(teex)), "TEEZ TEEZ");
}

TEST_F(AbbrEdit, ADeclinedMergeChangesNothing) {
    EXPECT_EQ(Edit("TEEY", Answer::No).answer, AbbrEditOutcome::Unchanged);
    EXPECT_EQ(Texts("SELECT MatlAbbr FROM Assembly WHERE SortOrder > 9000 ORDER BY SortOrder"), "TEEX TEEY")
        << "the template stays with its family";
    EXPECT_EQ(Number("SELECT COUNT(*) FROM Abbr WHERE Abbr = 'TEEX'"), 1);

    // The family's own code is no other family to merge with: nothing is asked and nothing changes.
    EXPECT_EQ(Edit(" TEEX ").answer, AbbrEditOutcome::Unchanged);
    prompts.Verify();
    EXPECT_EQ(Number("SELECT COUNT(*) FROM Matl WHERE IDAbbr = " + QString::number(teex)), 2);
}

TEST_F(AbbrEdit, AnAcceptedMergeMovesTheItemsAndRemovesTheDuplicateAndTheFamily) {
    const AbbrEditOutcome edit = Edit("TEEY", Answer::Yes);
    ASSERT_EQ(edit.answer, AbbrEditOutcome::Merge);
    EXPECT_EQ(edit.mergeTargetId, teey);
    // Both families have size 0011, so one of the two items is removed; 0012 takes TY in its list
    // number and joins TEEY, which ends with two items.
    EXPECT_EQ(AbbrRenamed(db, teex, edit, marks).removed, 1);
    EXPECT_EQ(Texts("SELECT ListNo FROM Matl WHERE PNGroupName = '77' ORDER BY ListNo"),
              "77-001-1-TY-1-0011 77-001-1-TY-1-0012");
    EXPECT_EQ(Number("SELECT COUNT(*) FROM Matl WHERE IDAbbr = " + QString::number(teey)), 2);
    EXPECT_EQ(Number("SELECT COUNT(*) FROM Abbr WHERE Abbr = 'TEEY'"), 1);
    EXPECT_EQ(Texts("SELECT MatlAbbr FROM Assembly WHERE SortOrder > 9000"), "TEEY")
        << "the target keeps only its own template";
    EXPECT_TRUE(marks.listNosChanged);
}

TEST_F(AbbrEdit, AMergeOfAFamilyWithoutItemsLeavesOneRowWithTheCode) {
    // With its items gone, TEEX has nothing to move, yet its row must still give way so that TEEY
    // isn't held twice.
    db.Files().matl->Execute("DELETE FROM Matl WHERE IDAbbr = ?", {teex});
    AbbrRenamed(db, teex, Edit("TEEY", Answer::Yes), marks);
    EXPECT_EQ(Number("SELECT COUNT(*) FROM Abbr WHERE Abbr = 'TEEY'"), 1);
}

}  // namespace
}  // namespace korvel
