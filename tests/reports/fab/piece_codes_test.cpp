/*
 * Builds pipes and outlets in a new job file and checks the digit strings that OutletCodesOf makes
 * of them. An outlet takes eight digits, starting with two for feet and two for inches, and a code
 * has a fixed number of places that are filled up with zeros. The rules decide from which end the
 * pipe is walked, where the walk stops and whether the pipe's length is coded.
 */
#include "reports/fab/piece_codes.h"

#include <deque>

#include "data/worktable/work_rows.h"
#include "kit/shop.h"
#include "platform/db/connection.h"
#include "platform/db/database_file.h"
#include "schema/job.h"

namespace korvel {
namespace {

using testing::ElementsAre;
using testing::Field;

class PieceCodesTest : public ShopTest {
protected:
    QString NewJobFile() {
        CopyDatabase(ShippedFolder() + "JobInit.mdb", folder.Path("Mill.job"));
        return folder.Path("Mill.job");
    }

    /// A 2" schedule 40 pipe of so many feet and inches.
    Row Pipe(int feet, const QString& inches) {
        Row piece(job.TableLayout("Line"));
        SetFields(piece, {{Line::Feet, feet}, {Line::sInch, inches}, {Line::SizeP, "2"}, {Line::PipeCode, "PD4021"}});
        return piece;
    }

    /// 1" threaded outlets pointing up, at these running lengths.
    void Outlets(std::initializer_list<QString> runnings, const QString& orien = "1") {
        for (const QString& running : runnings) {
            Row& outlet = outlets_.emplace_back(job.TableLayout("Outlets"));
            SetFields(outlet, {{Outlets::Running, running},
                               {Outlets::Size, "1"},
                               {Outlets::SizeP, "2"},
                               {Outlets::Outlet, "P"},
                               {Outlets::Orien, orien}});
        }
    }

    // Collects the pointers afresh for each call, in the order in which the outlets were added.
    std::vector<PieceCode> Codes(const Row& piece, bool branchLine = false) {
        std::vector<const Row*> outlets;
        for (const Row& outlet : outlets_)
            outlets.push_back(&outlet);
        return OutletCodesOf(db, rules, piece, outlets, branchLine);
    }

    static QStringList Texts(const std::vector<PieceCode>& codes) {
        QStringList texts;
        for (const PieceCode& code : codes)
            texts << code.caption + ":" + code.text;
        return texts;
    }

    Connection job{NewJobFile()};
    PieceCodeRules rules;
    // A deque does not move its rows when it grows at the end, so references to them stay valid.
    std::deque<Row> outlets_;
};

TEST_F(PieceCodesTest, FillsACodeWithFiveOutletsAndPadsTheLast) {
    // Five outlets of eight digits fill a code of 40. The other two take 16 digits of the second
    // code, and 24 zeros fill it up.
    Outlets({"1-0", "2-0", "3-0", "4-0", "5-0", "6-0", "7-6"});
    EXPECT_THAT(Texts(Codes(Pipe(10, "0"))), ElementsAre("Outlets:0100031102000311030003110400031105000311",
                                                         "Outlets:0600031107060311" + QString(24, u'0')));
    rules.limit10 = true;
    EXPECT_THAT(Texts(Codes(Pipe(10, "0"))), ElementsAre("Outlets:0100031102000311030003110400031105000311"));
}

TEST_F(PieceCodesTest, CodesAPieceFromItsFarEndWhenItsFirstOutletIsNearItsStart) {
    Outlets({"0-4.5"}, "2");
    Outlets({"8-0"}, "4");
    rules.fromFarEnd = true;
    // Seen from the far end, towards and away change places.
    EXPECT_THAT(Texts(Codes(Pipe(10, "0"))), ElementsAre("Outlets:0200031309072314" + QString(24, u'0')));
    rules.fromFarEnd = false;
    EXPECT_THAT(Texts(Codes(Pipe(10, "0"))), ElementsAre("Outlets:0004231308000314" + QString(24, u'0')));
}

TEST_F(PieceCodesTest, AFarEndWalkStopsAfterTenOutletsWhenLimited) {
    // A first outlet 3 in along, then eleven more a foot apart: coded from the far end, last first.
    Outlets({"0-3", "1-0", "2-0", "3-0", "4-0", "5-0", "6-0", "7-0", "8-0", "9-0", "10-0", "11-0"});
    rules.fromFarEnd = true;
    EXPECT_EQ(Codes(Pipe(20, "0")).size(), 3);
    rules.limit10 = true;
    const std::vector<PieceCode> codes = Codes(Pipe(20, "0"));
    ASSERT_EQ(codes.size(), 2);
    // The outlet at 11-0 is 20 - 11 = 9 feet from the far end and comes first. The tenth is the
    // one at 2-0, coded as 18 feet, so those at 1-0 and 0-3 are left out.
    EXPECT_EQ(codes[0].text, "0900031110000311110003111200031113000311");
    EXPECT_EQ(codes[1].text, "1400031115000311160003111700031118000311");
}

TEST_F(PieceCodesTest, APieceWithoutOutletsCarriesItsLengthOrNothing) {
    EXPECT_TRUE(Codes(Pipe(10, "3.5")).empty());
    rules = {.qrCodes = true, .withLength = true, .outletsPerCode = 15};
    // The 120 zeros are the empty places of 15 outlets with eight digits each. The length of
    // 10-3.5 reads 10, 03 and 2 for the half inch.
    EXPECT_THAT(Texts(Codes(Pipe(10, "3.5"))), ElementsAre("Pipe:" + QString(120, u'0') + "22" + "10032" + "0"));
    Outlets({"1-0"});
    // A branch line's code never carries its outlets.
    EXPECT_THAT(Texts(Codes(Pipe(10, "3.5"), true)), ElementsAre("Pipe:" + QString(127, u'0') + "10032"));
}

TEST_F(PieceCodesTest, WhatTheWelderCannotMakeIsCodedAsNothing) {
    Outlets({"1-0"}, "1.5");
    outlets_.front().Set(Outlets::Outlet, "X");
    outlets_.front().Set(Outlets::Size, "6");
    // The position 01 00 is kept, and the rest of the outlet's eight digits are zeros. The 32
    // zeros after it are the four unused places.
    EXPECT_THAT(Texts(Codes(Pipe(10, "0"))), ElementsAre("Outlets:01000000" + QString(32, u'0')));
}

}  // namespace
}  // namespace korvel
