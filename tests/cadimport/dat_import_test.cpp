#include "cadimport/dat/dat_import.h"

#include <QFile>

#include "cadimport/import_host.h"
#include "cadimport/new_job.h"
#include "cadimport/side_files.h"
#include "cadimport/translations/dtj_warehouses.h"
#include "core/context.h"
#include "core/current_customer.h"
#include "core/folders.h"
#include "core/program_info.h"
#include "core/requests/small_picks.h"
#include "core/roles.h"
#include "core/run_flags.h"
#include "core/window_directory.h"
#include "damaged_files.h"
#include "data/mod_db.h"
#include "data/open/databases.h"
#include "data/open/job_template.h"
#include "data/open/listing_defaults.h"
#include "kit/shop.h"
#include "listing/job/job_marks.h"
#include "listing/job/job_session.h"
#include "listing/job/open/define_job.h"
#include "listing/job/synch/resynch.h"
#include "platform/db/connection.h"
#include "platform/db/data_set.h"
#include "platform/system/files.h"
#include "platform/system/safe_replace.h"
#include "schema/job.h"
#include "tessellib/dates.h"
#include "tessellib/pipe_sizes.h"
#include "tessellib/values.h"

namespace korvel {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

QByteArray SampleBytes(const char* name) {
    QFile file(QString(KORVEL_EXAMPLES) + name);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

class DatImportTest : public ShopTest {
protected:
    DatImportTest() { context.roles.adminMode = true; }

    ConvertResult Convert(const QByteArray& source, const QString& job = "MILL", ImportOptions options = {}) {
        folder.Write("Sample.DAT", source);
        const ConvertRequest request{.type = SourceType::Dat,
                                     .jobFolder = folder.Path(),
                                     .jobName = job,
                                     .sourceFolder = folder.Path(),
                                     .sourceName = "Sample",
                                     .options = options};
        return ConvertToJob(db, request, host, {.reader = DatImport});
    }

    Rows Table(const QString& sql) {
        Connection file(folder.Path("MILL.job"), OpenMode::ReadOnly);
        return file.Query(sql);
    }

    /// Each line of the job as "label qty abbr size1 size2 size3 size4", in the order of the listing.
    QStringList Pieces(const QString& where = "1 = 1") {
        QStringList pieces;
        for (const Row& line : Table("SELECT * FROM Line WHERE " + where + " ORDER BY SortOrder"))
            pieces << QStringList{line.Trimmed(Line::Label), line.Get(Line::Qty).ToText(), line.Trimmed(Line::Abbr),
                                  line.Trimmed(Line::Size1), line.Trimmed(Line::Size2),    line.Trimmed(Line::Size3),
                                  line.Trimmed(Line::Size4)}
                          .join(' ')
                          .trimmed();
        return pieces;
    }

    PromptingHost host{context, {}};
};

TEST_F(DatImportTest, MakesTheJobWithItsHeaderGroupsOutletsAndTheUnknownItem) {
    const ConvertResult result = Convert(SampleBytes("Sample.DAT"));
    ASSERT_TRUE(result.done);
    EXPECT_EQ(result.jobPath, folder.Path("MILL.job"));
    EXPECT_FALSE(FileExists(folder.Path("~MILL.import.job")));

    const Row header = Table("SELECT * FROM JobHeader").at(0);
    EXPECT_EQ(header.Trimmed("Project Name"), "MILL CREEK SCHOOL");
    EXPECT_EQ(header.Trimmed(JobHeader::PONumber), "PO4471");
    EXPECT_EQ(header.Trimmed(JobHeader::ShipVia), "OUR TRUCK");
    EXPECT_EQ(header.Trimmed(JobHeader::ListerNamePhone), "J. SMITH 555-0101");
    EXPECT_TRUE(header[JobHeader::ImportOK]);
    EXPECT_FALSE(header[JobHeader::Metric]);
    EXPECT_EQ(header.Trimmed(JobHeader::JobSourceCode), "DAT");
    EXPECT_EQ(header.Trimmed(JobHeader::Extra1), "CALL BEFORE DELIVERY");
    EXPECT_EQ(header.Trimmed(JobHeader::Extra3), "Notify: ANNA");
    // The customer's own lines keep their numbers: only the lister's lines of items may be numbered.
    EXPECT_EQ(header.Trimmed(JobHeader::ShipTo1), "MILL CREEK SCHOOL");
    EXPECT_EQ(header.Trimmed(JobHeader::ShipTo2), "1200 RIVER ROAD");
    EXPECT_EQ(header.Trimmed(JobHeader::NonStock), "2 GALLONS OF PAINT");
    EXPECT_EQ(header[JobHeader::JobID].size(), 36);

    const Rows groups = Table("SELECT * FROM PipeGroup ORDER BY SortOrder");
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].Trimmed(PipeGroup::PipeCode), "PD4021");
    EXPECT_EQ(groups[0].Trimmed(PipeGroup::EndOp), "TT");
    EXPECT_EQ(groups[0].Trimmed(PipeGroup::Color), "RED");
    EXPECT_EQ(groups[1].Trimmed(PipeGroup::PipeCode), "PD1021");
    EXPECT_EQ(groups[1].Trimmed(PipeGroup::Finish), "Black");

    QStringList lines;
    for (const Row& line : Table("SELECT * FROM Line ORDER BY SortOrder"))
        lines << line.Trimmed(Line::Label) + " " + line.Get(Line::Qty).ToText() + " " + line.Trimmed(Line::Abbr) + " " +
                     line.Trimmed(Line::Size1);
    EXPECT_THAT(lines, ElementsAre("A1 2 NF ", "A1 2 EC 2", "A1 2 NIP 1", "A1 2 ?ZZQ 2", "A2 2 TC 1", "A2 2 EC 1",
                                   "A2 1 CC 2", "A2 1 EC 2", "A2 1 EC 2", "B1 3 NF ", "B1 3 GE 2"));

    QStringList outlets;
    for (const Row& outlet : Table("SELECT * FROM Outlets ORDER BY LineID, SortOrder"))
        outlets << outlet.Get(Outlets::LineID).ToText() + " " + outlet.Get(Outlets::Feet).ToText() + "-" +
                       outlet.Trimmed(Outlets::sInch) + " " + outlet.Trimmed(Outlets::Outlet) + " " +
                       outlet.Trimmed(Outlets::Orien);
    EXPECT_THAT(outlets, ElementsAre("1 5-6 P 1", "1 4-6 P 2", "10 7-0 G 1"));

    // The fitting at the end of a pipe points at it, and it at the fitting.
    const Rows linked = Table("SELECT ID, AddFitFromID, AddFitToID FROM Line WHERE AddFitFromID > 0 OR AddFitToID > 0");
    ASSERT_EQ(linked.size(), 2u);
    EXPECT_EQ(linked[0].Get(Line::AddFitFromID).ToInt(), linked[1].Get(Line::ID).ToInt());
    EXPECT_EQ(linked[1].Get(Line::AddFitToID).ToInt(), linked[0].Get(Line::ID).ToInt());

    const QStringList errors = QString(folder.Read("MILL_Errors.txt")).split("\r\n");
    EXPECT_EQ(errors.value(0),
              "The following problems were encountered when trying to create MILL.job from Sample.DAT");
    EXPECT_EQ(errors.value(2), "Could not convert ZZQ on line # A1");
    // The user finds the translation file by the path that the desktop gives it.
    EXPECT_EQ(errors.value(4), "Codes that could not be translated are added to " + folder.Local("Korvel.DTJ") +
                                   " with Admin, External Files, Edit DTJ conversion table (DAT files). Then convert "
                                   "the file again.");
    EXPECT_THAT(launcher.opened.join('|').toStdString(), HasSubstr("MILL_Errors.txt"));

    const Row system = Table("SELECT * FROM System").at(0);
    EXPECT_EQ(system.Trimmed(System::CreationApp), context.program.appTitle);
    EXPECT_EQ(system[System::VersionReSynch], 0);
    EXPECT_THAT(system.Trimmed(System::ImportFileUsed).toStdString(), HasSubstr("Korvel.DTJ"));
    EXPECT_EQ(Table("SELECT * FROM JobOther").at(0).Trimmed(JobOther::RezUre_Format), "DAT-Mer");
}

TEST_F(DatImportTest, AnErrorFileThatNoProgramCanShowIsNamed) {
    launcher.status = LaunchStatus::NoAssociation;
    prompts.Expect("FILE CREATED");
    ASSERT_TRUE(Convert(SampleBytes("Sample.DAT")).done);
    ASSERT_FALSE(prompts.shown.empty());
    EXPECT_EQ(prompts.shown.back().text, "File: \r\n" + folder.Local("MILL_Errors.txt") + "\r\nhas been created");
}

TEST_F(DatImportTest, TheSampleOpensWithoutAProblemButItsUnknownItem) {
    ASSERT_TRUE(Convert(SampleBytes("Sample.DAT")).done);
    OpenedJob opened = DefineJob(db, {.path = folder.Path("MILL.job")});
    ASSERT_TRUE(opened);
    JobSession& job = *opened.job;
    EXPECT_FALSE(opened.newCadJob);
    ASSERT_TRUE(job.Marks().syncPending);
    ASSERT_TRUE(ReSynch(job));
    int quantity = 0;
    for (const Row& line : job.file.Query("SELECT * FROM Line")) {
        quantity += line.Get(Line::Qty).ToInt();
        const bool unknown = line.Trimmed(Line::Abbr).startsWith('?');
        EXPECT_EQ(line[Line::BadAbbr], unknown) << line.Trimmed(Line::Abbr).toStdString();
        if (unknown)
            continue;
        EXPECT_FALSE(line[Line::BadSize1]) << line.Trimmed(Line::Abbr).toStdString();
        EXPECT_FALSE(line[Line::BadLength])
            << line.Trimmed(Line::Abbr).toStdString() << " " << line.Get(Line::Feet).ToText().toStdString() << " "
            << line.Trimmed(Line::Label).toStdString();
    }
    // The lister measures outlets from the start of the pipe.
    QStringList outlets;
    for (const Row& outlet : job.file.Query("SELECT * FROM Outlets WHERE LineID = 1 ORDER BY SortOrder")) {
        outlets << outlet.Trimmed(Outlets::Running) + " " + outlet.Trimmed(Outlets::Comment);
        EXPECT_FALSE(outlet[Outlets::BadTotLength]);
    }
    EXPECT_THAT(outlets, ElementsAre("5-6 ", "10-0 To end:  0-6"));
    // 2 x 4 items, 2 x 2 in the group, 3 loose in the second block, and 3 x 2 in the last.
    EXPECT_EQ(quantity, 8 + 4 + 3 + 6);
}

TEST_F(DatImportTest, OutletsComeInWhereTheListerPutsThemAlongThePipe) {
    // A distance without inches is in feet, decimals and all; the lister numbers its lines here.
    ASSERT_TRUE(Convert("10 B P40 C 1 RED\r\n20 A1 1 2NF20-0+1T7.25+1T2-0+1T12.5\r\n999\r\n25 A2 1 2NF10.5 2NF10\r\n"
                        "30 END\r\n")
                    .done);
    QStringList pipes;
    for (const Row& line : Table("SELECT * FROM Line ORDER BY ID"))
        pipes << line.Trimmed(Line::Label) + " " + line.Get(Line::Feet).ToText() + "-" + line.Trimmed(Line::sInch);
    // So is a pipe's length.
    EXPECT_THAT(pipes, ElementsAre("A1 20-0", "A2 10-6", "A2 10-"));
    {
        OpenedJob opened = DefineJob(db, {.path = folder.Path("MILL.job")});
        ASSERT_TRUE(opened);
        ASSERT_TRUE(ReSynch(*opened.job));
        QStringList running;
        for (const Row& outlet : opened.job->file.Query("SELECT * FROM Outlets ORDER BY SortOrder"))
            running << outlet.Trimmed(Outlets::Running);
        EXPECT_THAT(running, ElementsAre("2-0", "7-3", "12-6"));
    }

    // In a metric listing, millimetres; a size of 26 mm is the 25 of a one-inch outlet.
    QByteArray metric = SampleBytes("Sample.DAT");
    metric.replace("Y\r\n999\r\n", "Y\r\n777\r\n").replace("2NF10-6+1T5-6+1TA10-0", "50NF3000+26T1500.4+25TA500");
    prompts.Allow("already exists", Answer::Yes);
    ASSERT_TRUE(Convert(metric).done);
    QStringList outlets;
    for (const Row& outlet : Table("SELECT * FROM Outlets WHERE LineID = 1 ORDER BY SortOrder"))
        outlets << outlet.Get(Outlets::MetLen).ToText() + "|" + outlet.Trimmed(Outlets::MetSize) + "|" +
                       outlet.Trimmed(Outlets::Size);
    EXPECT_THAT(outlets, ElementsAre("500|25|1", "1000|25|1"));
}

// A lister writes a quarter inch as 1/4: that is a length, not the ".2" by which a quarter-inch pipe is named.
TEST_F(DatImportTest, AFractionOfAnInchInALengthIsThatFraction) {
    for (const auto& [mode, pipes, outlet] :
         {std::tuple{FractionMode::Sixteenth, QString("20-0.75 10-0.25 10-0.62"), QString("5-0.25")},
          std::tuple{FractionMode::Eighth, QString("20-0.75 10-0.25 10-0.62"), QString("5-0.25")},
          std::tuple{FractionMode::Half, QString("20-1 10-0.5 10-0.5"), QString("5-0.5")}}) {
        context.fractionMode = mode;
        prompts.Allow("already exists", Answer::Yes);
        ASSERT_TRUE(
            Convert("10 B P40 C 1 RED\r\n20 A1 1 2NF20-3/4+1T7-1/4+1T2-0 2NF10-1/4 2NF10-5/8\r\n30 END\r\n").done);
        QStringList lengths;
        for (const Row& line : Table("SELECT * FROM Line ORDER BY ID"))
            lengths << line.Get(Line::Feet).ToText() + "-" + line.Trimmed(Line::sInch);
        EXPECT_EQ(lengths.join(' '), pipes) << FractionModeName(mode);
        const Rows outlets = Table("SELECT * FROM Outlets WHERE SortOrder = 2");
        ASSERT_EQ(outlets.size(), 1);
        EXPECT_EQ(outlets[0].Get(Outlets::Feet).ToText() + "-" + outlets[0].Trimmed(Outlets::sInch), outlet)
            << FractionModeName(mode);
    }
}

TEST_F(DatImportTest, AMetricListingsGroupsKeepTheirTenKeyOutletSoItsThreadedEndsGetATakeoutSize) {
    QByteArray metric = SampleBytes("Sample.DAT");
    metric.replace("Y\r\n999\r\n", "Y\r\n777\r\n").replace("2NF10-6+1T5-6+1TA10-0", "50NF3000+26T1500.4+25TA500");
    ASSERT_TRUE(Convert(metric).done);
    OpenedJob opened = DefineJob(db, {.path = folder.Path("MILL.job")});
    ASSERT_TRUE(opened);
    ASSERT_TRUE(opened.job->Marks().metric);
    ASSERT_TRUE(ReSynch(*opened.job));
    const QString tenKey = db.Defaults().listDefTKOutlet;
    for (const Row& group : opened.job->file.Query("SELECT * FROM PipeGroup"))
        EXPECT_EQ(group.Trimmed(PipeGroup::TKoutlet) + " " + group.Trimmed(PipeGroup::MetTKoutlet),
                  tenKey + " " + VarInchSizeToMetric(Value(tenKey), context.fractionMode));
    int threaded = 0;
    for (const Row& line :
         opened.job->file.Query("SELECT * FROM Line WHERE TakeoutType <> '' AND TakeoutType <> 'None'")) {
        ++threaded;
        EXPECT_EQ(line.Trimmed(Line::TakeoutSize), tenKey) << line.Trimmed(Line::Label).toStdString();
    }
    EXPECT_GT(threaded, 0);
}

TEST_F(DatImportTest, ABrokenFileLeavesTheOldJobAsItWas) {
    ASSERT_TRUE(Convert(SampleBytes("Sample.DAT")).done);
    const QByteArray before = folder.Read("MILL.job");
    prompts.Expect("This file is empty.");
    EXPECT_FALSE(Convert("\r\n \r\n").done);
    EXPECT_EQ(folder.Read("MILL.job"), before);
    EXPECT_FALSE(FileExists(folder.Path("~MILL.import.job")));
}

TEST_F(DatImportTest, AFileCutShortIsRefusedAndTheOldJobStays) {
    const QByteArray sample = SampleBytes("Sample.DAT");
    ASSERT_TRUE(Convert(sample).done);
    const QByteArray before = folder.Read("MILL.job");
    const QByteArray withoutEnd = sample.left(sample.lastIndexOf("END"));
    const std::pair<QByteArray, const char*> cuts[] = {
        {sample.left(sample.size() / 2), "Sample.DAT ends at line 22 before its end"},
        {withoutEnd, "Sample.DAT ends at line 36 before its end"},
    };
    for (const auto& [bytes, message] : cuts) {
        prompts.Expect(message);
        EXPECT_FALSE(Convert(bytes).done) << message;
        EXPECT_TRUE(folder.Read("MILL.job") == before) << message;
        EXPECT_FALSE(FileExists(folder.Path("~MILL.import.job")));
    }
}

// A file that is no listing, one that the user does not go on with, and a missing translation file make no job.
TEST_F(DatImportTest, RefusesWhatItCannotReadAndSaysWhy) {
    prompts.Expect("This might be a Dorn DAT file.", Answer::No);
    EXPECT_FALSE(Convert("100 B P40 C 1 RED\r\nA 1 2CE\r\nEND\r\n").done);
    for (const QByteArray listing : {"A 1 2CE\r\nEND\r\n", "X\r\nEND\r\n"}) {
        prompts.Expect(folder.Local("Sample.DAT") + " can not be imported.");
        EXPECT_FALSE(Convert(listing).done) << listing.constData();
    }
    ASSERT_TRUE(QFile::remove(folder.Local("Korvel.DTJ")));
    prompts.Expect("Could not open file " + folder.Local("Korvel.DTJ"));
    EXPECT_FALSE(Convert(SampleBytes("Sample.DAT")).done);
    EXPECT_FALSE(FileExists(folder.Path("MILL.job")));
}

TEST_F(DatImportTest, RefusesNamesBeforeMakingAnything) {
    prompts.Expect("Use of CON as a file name not allowed");
    const ConvertResult con = Convert(SampleBytes("Sample.DAT"), "con.x");
    EXPECT_FALSE(con.done);
    EXPECT_EQ(con.focus, ConvertFocus::Job);
    EXPECT_FALSE(Convert(SampleBytes("Sample.DAT"), "").done);
    EXPECT_FALSE(folder.Files().join('|').contains(".job"));
    ASSERT_TRUE(Convert(SampleBytes("Sample.DAT"), "conrad").done);
    EXPECT_TRUE(FileExists(folder.Path("CONRAD.job")));
}

TEST_F(DatImportTest, GroupMultipliersHoldForTheItemsInsideThem) {
    QString deep;
    for (int level = 0; level < 20; ++level)
        deep += "1(1CE ";
    const QString listing =
        "B P40 C 1 RED\r\nA 3 2(1CE 1CE) 1CC\r\n999\r\nB 2 1CE) 1CC\r\n999\r\nC 1 " + deep + "1CC\r\nEND\r\n";
    ASSERT_TRUE(Convert(listing.toLatin1()).done);
    QStringList quantities;
    for (const Row& line : Table("SELECT Qty FROM Line ORDER BY SortOrder"))
        quantities << line.Get(Line::Qty).ToText();
    EXPECT_EQ(quantities.mid(0, 5), QStringList({"6", "6", "3", "2", "2"}));
    EXPECT_EQ(quantities.size(), 5 + 21);
    EXPECT_EQ(quantities.back(), "1");
    const QString errors = folder.Read("MILL_Errors.txt");
    EXPECT_TRUE(errors.contains("A group is closed that was never opened on input line B"));
    EXPECT_TRUE(errors.contains("Too many groups opened on input line C"));
}

TEST_F(DatImportTest, EachKindOfQualifierMakesItsPipeGroup) {
    std::vector<ChooseDatPipe> asked;
    context.windows.Provide<ChooseDatPipe>([&](const ChooseDatPipe& request) -> std::optional<QString> {
        asked.push_back(request);
        return request.invalidPipeCode == "MISSING" ? "P10" : "P40";
    });
    prompts.Expect("P for Plain end", Answer::Yes);
    const QString listing =
        "B G\r\nA 1 2CE\r\n999\r\nB G\r\nB 1 2CE\r\n999\r\nB X C 1 GREEN\r\nC 1 2CE\r\n999\r\n"
        "B P40 1\r\nD 1 2T 2X1T\r\n999\r\nB P99 P 1 RED\r\nE 1 4X9CF 4X8CF\r\n999\r\n"
        "B HG C 1 YELLOW\r\nH 1 2HGAS\r\n999\r\nB HG C 1 YELLOW\r\nH 1 12\r\n999\r\nB HG C 1 PINK\r\nH 1 2HGAS\r\n"
        "END\r\n";
    ASSERT_TRUE(Convert(listing.toLatin1()).done);

    // Each incomplete qualifier asks once for its pipe, and is told every time.
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].invalidPipeCode, "MISSING");
    EXPECT_EQ(asked[0].finishLetter, "G");
    EXPECT_EQ(asked[1].invalidPipeCode, "X");
    EXPECT_EQ(asked[1].finishLetter, "C");
    QStringList groups;
    for (const Row& group : Table("SELECT * FROM PipeGroup ORDER BY SortOrder"))
        groups << group.Trimmed(PipeGroup::PipeCode0) + " " + group.Trimmed(PipeGroup::EndOp) + " " +
                      group.Trimmed(PipeGroup::Color) + " " + group.Trimmed(PipeGroup::OutletSize);
    EXPECT_THAT(groups, ElementsAre("PD1021 GG NONE ", "PD1021 GG NONE ", "PD4021 TT GREEN 1", "PD4021 TT NONE 1",
                                    "?P99 TT RED 1", "PD4021 TT YELLOW ", "PD4021 TT PINK "));
    QStringList items;
    for (const Row& line : Table("SELECT * FROM Line WHERE Label IN ('D', 'E') ORDER BY SortOrder"))
        items << line.Trimmed(Line::Abbr) + " " + line.Trimmed(Line::Size1) + " " + line.Trimmed(Line::Size2) + " " +
                     line.Trimmed(Line::Size3);
    EXPECT_THAT(items, ElementsAre("TC 2 2 2", "TRC 2 1 1", "FLNG 4 9 ", "FLNGR 4 8 "));
    // Hangers of one colour under two qualifiers share their group.
    const Rows hangers = Table("SELECT * FROM Line WHERE Label = 'H' ORDER BY SortOrder");
    ASSERT_EQ(hangers.size(), 3u);
    EXPECT_EQ(hangers[1].Trimmed(Line::Abbr), "HRR");
    EXPECT_EQ(hangers[0].Get(Line::PipeID), hangers[1].Get(Line::PipeID));
    EXPECT_NE(hangers[1].Get(Line::PipeID), hangers[2].Get(Line::PipeID));
    const QStringList errors = QString(folder.Read("MILL_Errors.txt")).split("\r\n");
    EXPECT_EQ(errors.filter("Incomplete Qualifier line: B G Using pipe code of P10 instead").size(), 2);
    EXPECT_EQ(errors.filter("Incomplete Qualifier line: B X C 1 GREEN Using pipe code of P40 instead").size(), 1);
    EXPECT_THAT(errors, testing::IsSupersetOf({"Missing Fitting Type on Qualifier line B, using C instead",
                                               "Assuming Outlet size of 1 on Qualifier line B",
                                               "Missing Abbr on Hanger on line # H.  Assumed HGAS"}));
}

// A straight tee is as big on every side as its run; a reducing one keeps the branch that the lister wrote, whether the
// run is a whole inch or not.
// An item of one size that the catalogue gives no kind keeps only its first size, in either unit.
TEST_F(DatImportTest, AnItemOfOneSizeWithoutAKindKeepsOnlyItsFirstSize) {
    EditCatalogue("UPDATE Abbr SET Kind = '' WHERE Abbr = 'EC'");
    ASSERT_TRUE(Convert("B P40 C 1 RED\r\nA 1 2X1X1CE\r\nEND\r\n").done);
    const Row line = Table("SELECT * FROM Line").at(0);
    EXPECT_EQ(QStringList({line.Trimmed(Line::Size1), line.Trimmed(Line::Size2), line.Trimmed(Line::Size3),
                           line.Trimmed(Line::MetSize2), line.Trimmed(Line::MetSize3)})
                  .join('|'),
              "2||||");
}

// A reducer written small end first is the one that the catalogue has, large end first.
TEST_F(DatImportTest, TeesAndReducersKeepTheSizesThatTheListerWrote) {
    ASSERT_TRUE(
        Convert("B P40 C 1 RED\r\nA 1 2CT 4CT 2X2X1CT 2T\r\n999\r\nB 1 2.5X2.5X1T 1.5X1.5X1T 2X1T 1.5X1.2T\r\n999\r\n"
                "C 1 2X1.5R 2X.5R 3X2R 1X2R 2R\r\n999\r\nD 1 2X2E 2.5X2.5E\r\nEND\r\n")
            .done);
    EXPECT_THAT(Pieces(),
                ElementsAre("A 1 TC 2 2 2", "A 1 TC 4 4 4", "A 1 TC 2 2 2", "A 1 TC 2 2 2", "B 1 TRC 2.5 2.5 1",
                            "B 1 TRC 1.5 1.5 1", "B 1 TRC 2 1 1", "B 1 TRC 1.5 1.2 1", "C 1 RCC 2 1.5", "C 1 RCC 2 .5",
                            "C 1 RCC 3 2", "C 1 RCC 2 1", "C 1 ?R 2", "D 1 EC 2", "D 1 EC 2.5"));
}

// "1CN6 > 1CE" is an elbow made on a six-inch nipple: one line, the elbow on a piece of the nipple's length.
TEST_F(DatImportTest, AFittingJoinedToANippleStandsOnThatNipple) {
    ASSERT_TRUE(Convert("B P40 C 1 RED\r\nA 2 1CN6 > 1CE 1CN2.5 1CN3\r\nEND\r\n").done);
    QStringList lines;
    for (const Row& line : Table("SELECT * FROM Line ORDER BY SortOrder"))
        lines << QStringList{line.Trimmed(Line::Abbr),  line.Trimmed(Line::Size1),     line.Trimmed(Line::Size2),
                             line.Trimmed(Line::SizeP), line.Get(Line::Feet).ToText(), line.Trimmed(Line::sInch),
                             line.Trimmed(Line::EndOp)}
                     .join(' ');
    EXPECT_THAT(lines, ElementsAre("EC 1  1  6 TT", "NIP 1 2.5    ", "NIP 1 3    "));
    EXPECT_EQ(Table("SELECT * FROM PipeGroup").at(0).Trimmed(PipeGroup::PipeCode), "PD4021");
}

/// A lister's header in either variant, with its date line, then one section.
QByteArray HeaderedListing(bool merrow, const QStringList& dateLines, bool numbered = false,
                           const QString& unitCode = "999", const QString& items = "A 1 2CE") {
    QStringList lines{"KORVEL LISTER 4.2", "LISTING", merrow ? "MER" : "STD", "SHOP COPY"};
    lines += dateLines;
    lines += QStringList{"MILL CREEK SCHOOL", "SPRINKLER", "LEVEL 1", "PO4471 NET 30"};
    if (!merrow)
        lines += "X";
    lines += QStringList{"CALL BEFORE DELIVERY", "888", "0", "RED", "X", "888", "1200 RIVER ROAD", "888", "OUR TRUCK"};
    lines += QStringList{unitCode, "B P40 C 1", "NON-LISTER", "4 BOXES", "999", items, "END"};
    if (numbered) {
        for (qsizetype line = 0; line < lines.size(); ++line)
            lines[line] = QString::number((line + 1) * 10) + " " + lines[line];
    }
    return lines.join("\r\n").toLatin1() + "\r\n";
}

// The lister writes its dates in many ways; each is the fourth of March 2027.
TEST_F(DatImportTest, TheHeaderReadsTheDateRequiredInEachWayAListerWritesIt) {
    const std::tuple<bool, QStringList, bool> headers[] = {
        {false, {"03/04/27"}, false},        {false, {"3-4-27"}, false},
        {false, {"03.04.27"}, false},        {false, {"030427"}, false},
        {false, {"3/4/2027 FRIDAY"}, false}, {false, {"*CODES", "1", "2", "3", "4", "5", "6", "03-04-27"}, false},
        {true, {"03/04/27"}, false},         {true, {"03-04-27"}, false},
        {true, {"3-4-27"}, false},           {true, {"ACME-FIRE-CO", "12 MAIN ST", "888", "03.04.27"}, false},
        {false, {"03-04-27"}, true},         {true, {"03-04-27"}, true},
    };
    for (const auto& [merrow, dateLines, numbered] : headers) {
        const std::string which =
            (merrow ? "MER " : "STD ") + dateLines.join('|').toStdString() + (numbered ? " numbered" : "");
        prompts.Allow("already exists", Answer::Yes);
        ASSERT_TRUE(Convert(HeaderedListing(merrow, dateLines, numbered)).done) << which;
        const Row header = Table("SELECT * FROM JobHeader").at(0);
        EXPECT_EQ(DateOf(header.Get(JobHeader::DateReqd).ToDate()), QDate(2027, 3, 4)) << which;
        EXPECT_EQ(header.Trimmed("Project Name"), "MILL CREEK SCHOOL") << which;
        EXPECT_EQ(header.Trimmed(JobHeader::CustomerName), dateLines.size() == 4 ? "ACME-FIRE-CO" : "") << which;
        EXPECT_EQ(header.Trimmed(JobHeader::PONumber), "PO4471") << which;
        EXPECT_EQ(header.Trimmed(JobHeader::ShipTo1), "1200 RIVER ROAD") << which;
        EXPECT_EQ(header.Trimmed(JobHeader::ShipVia), "OUR TRUCK") << which;
        EXPECT_EQ(header.Trimmed(JobHeader::NonStock), "4 BOXES") << which;
        EXPECT_THAT(Pieces(), ElementsAre("A 1 EC 2")) << which;
        EXPECT_EQ(Table("SELECT * FROM PipeGroup").at(0).Trimmed(PipeGroup::Color), "RED") << which;
    }
    // A lister may number only the lines of its sections.
    ASSERT_TRUE(Convert("B P40 C 1 RED\r\n20 NON-LISTER\r\n30 4 BOXES\r\n40 999\r\n50 A 1 2CE\r\n60 END\r\n").done);
    EXPECT_EQ(Table("SELECT * FROM JobHeader").at(0).Trimmed(JobHeader::NonStock), "4 BOXES");
    // Six digits that make no date leave the job without one, and the rest of the header as read.
    ASSERT_TRUE(Convert(HeaderedListing(false, {"133127"})).done);
    const Row header = Table("SELECT * FROM JobHeader").at(0);
    EXPECT_TRUE(header.IsNull(JobHeader::DateReqd));
    EXPECT_EQ(header.Trimmed(JobHeader::ShipVia), "OUR TRUCK");
}

// Outlets of half an inch are written ".5", "1/2" or 1/2"; a fitting at the end of a pipe may be a bull head.
TEST_F(DatImportTest, APipeKeepsItsSmallOutletsAndItsBullHeadedFitting) {
    prompts.Expect("9 not an acceptable size", Answer::Ok);
    ASSERT_TRUE(
        Convert("B P40 C 1 RED\r\nA 1 2NF10-0+.5T2-0+1/2\"TA3-0+.7T4-0+9T5-0+.2T6-0 2NF8-0+2*CT\r\nEND\r\n").done);
    QStringList outlets;
    for (const Row& outlet : Table("SELECT * FROM Outlets ORDER BY LineID, SortOrder"))
        outlets << outlet.Get(Outlets::LineID).ToText() + " " + outlet.Trimmed(Outlets::Size) + " " +
                       outlet.Trimmed(Outlets::Outlet) + " " + outlet.Trimmed(Outlets::Orien);
    EXPECT_THAT(outlets, ElementsAre("1 .5 P 1", "1 .5 P 2", "1 .7 P 1", "1 9 P 1", "1 .2 P 1"));
    EXPECT_THAT(Pieces(), ElementsAre("A 1 NF", "A 1 NF", "A 1 TC 2   BULL"));
    EXPECT_EQ(Table("SELECT * FROM Line WHERE ID = 1").at(0)[Line::Welds], true);
    EXPECT_FALSE(FileExists(folder.Path("MILL_Errors.txt")));
}

// A pipe's sketch and its end operation may stand before its outlets or after them: the outlets stay on the pipe, and
// the sketch and the end operation are read either way.
TEST_F(DatImportTest, APipesSketchAndEndOperationStandBeforeOrAfterItsOutlets) {
    using Case = std::tuple<const char*, QString, QString, QString>;
    for (const auto& [token, endOp, note, outlets] :
         {Case{"2NF10-0+1T5-0+SKETCH12", "TT", "Sketch 12", "5-0 P 1"},
          Case{"2NF10-0+SKETCH7+1TA5-0", "TT", "Sketch 7", "5-0 P 2"}, Case{"2NF10-0+OGG+1T3-0", "GG", "", "3-0 P 1"},
          Case{"2NF10-0+ODA5-0+OGG", "GG", "", "5-0 P 2"}}) {
        prompts.Allow("already exists", Answer::Yes);
        ASSERT_TRUE(Convert(QByteArray("B P40 C 1 RED\r\nA 1 ") + token + "\r\nEND\r\n").done) << token;
        const Rows lines = Table("SELECT * FROM Line");
        ASSERT_EQ(lines.size(), 1u) << token;
        EXPECT_EQ(lines[0].Trimmed(Line::EndOp), endOp) << token;
        EXPECT_EQ(lines[0].Trimmed(Line::Note), note) << token;
        EXPECT_EQ(lines[0][Line::Welds], true) << token;
        QStringList welds;
        for (const Row& outlet : Table("SELECT * FROM Outlets ORDER BY SortOrder"))
            welds << outlet.Get(Outlets::Feet).ToText() + "-" + outlet.Trimmed(Outlets::sInch) + " " +
                         outlet.Trimmed(Outlets::Outlet) + " " + outlet.Trimmed(Outlets::Orien);
        EXPECT_EQ(welds.join(", "), outlets) << token;
        const QString sketch = note.mid(7);
        if (!sketch.isEmpty()) {
            EXPECT_THAT(QString(folder.Read("MILL.TXT")).split("\r\n"),
                        testing::Contains("Weld label A has Sketch " + sketch));
        }
        EXPECT_FALSE(FileExists(folder.Path("MILL_Errors.txt"))) << token;
    }
}

// A metric lister gives a nipple's length in millimetres: 150 is the six-inch nipple.
TEST_F(DatImportTest, AMetricNippleKeepsItsLengthAndAFittingJoinedToItStandsOnIt) {
    ASSERT_TRUE(Convert(HeaderedListing(false, {"03/04/27"}, false, "777", "A 1 25CN150 25CN150 > 25CE")).done);
    QStringList lines;
    for (const Row& line : Table("SELECT * FROM Line ORDER BY SortOrder"))
        lines << QStringList{line.Trimmed(Line::Abbr),        line.Trimmed(Line::MetSize1),
                             line.Trimmed(Line::MetSize2),    line.Trimmed(Line::Size2),
                             line.Trimmed(Line::SizeP),       line.Trimmed(Line::MetSizeP),
                             line.Get(Line::MetLen).ToText(), line.Trimmed(Line::sInch)}
                     .join(' ');
    EXPECT_THAT(lines, ElementsAre("NIP 25 150 6    ", "EC 25   1 25 152 6"));
}

// A hanger's rod and a rod by the foot take the length that the lister wrote after them as their rod length, in feet
// and inches or, in a metric listing, in millimetres.
TEST_F(DatImportTest, AHangersRodIsAsLongAsTheListerWroteItWhenTheJobFirstOpens) {
    const QString section = "999\r\nB HG C 1 WHITE\r\n";
    for (const auto& [unitCode, hangers, rods] :
         {std::tuple{QString("999"), QString("H1 4 1HGAS2-6 1HGAS3-0HR .5HGAS1-2"), QString("1 30|1 36|.5 14")},
          std::tuple{QString("777"), QString("H1 4 25HGAS762 25HGAS914HR"), QString("1 30|1 36")}}) {
        prompts.Allow("already exists", Answer::Yes);
        ASSERT_TRUE(Convert(HeaderedListing(false, {"03/04/27"}, false, unitCode, section + hangers)).done);
        OpenedJob opened = DefineJob(db, {.path = folder.Path("MILL.job")});
        ASSERT_TRUE(opened);
        ASSERT_TRUE(ReSynch(*opened.job));
        QStringList found;
        for (const Row& line : opened.job->file.Query("SELECT * FROM Line WHERE Label = 'H1' ORDER BY SortOrder")) {
            EXPECT_FALSE(line[Line::BadSize2]) << line.Trimmed(Line::Abbr).toStdString();
            found << line.Trimmed(Line::Size1) + " " + line.Trimmed(Line::Size2);
        }
        EXPECT_EQ(found.join('|'), rods) << unitCode.toStdString();
    }
}

// A metric section's outlet size is in millimetres: an outlet that names no size of its own is one of 25 mm.
TEST_F(DatImportTest, AMetricOutletWithoutASizeTakesItsSectionsOutletSize) {
    QByteArray listing = HeaderedListing(false, {"03/04/27"}, false, "777", "A 1 50NF3000+W1000+32T2000");
    ASSERT_TRUE(Convert(listing.replace("B P40 C 1\r\n", "B P40 C 25\r\n")).done);
    QStringList outlets;
    for (const Row& outlet : Table("SELECT * FROM Outlets ORDER BY SortOrder"))
        outlets << outlet.Get(Outlets::MetLen).ToText() + "|" + outlet.Trimmed(Outlets::MetSize) + "|" +
                       outlet.Trimmed(Outlets::Size);
    EXPECT_THAT(outlets, ElementsAre("1000|25|1", "1000|32|1.2"));
}

// A metric outlet a hair short of a foot from the one before it rounds up to the foot, never to twelve inches.
TEST_F(DatImportTest, AMetricOutletSpacingThatRoundsToAFootIsThatFoot) {
    ASSERT_TRUE(Convert(HeaderedListing(false, {"03/04/27"}, false, "777", "A 1 25NF3000+25T303+25T606+25T1219")).done);
    QStringList outlets;
    for (const Row& outlet : Table("SELECT * FROM Outlets ORDER BY SortOrder"))
        outlets << outlet.Get(Outlets::MetLen).ToText() + " " + outlet.Get(Outlets::Feet).ToText() + "-" +
                       outlet.Trimmed(Outlets::sInch);
    EXPECT_THAT(outlets, ElementsAre("303 1-0", "303 1-0", "613 2-0.25"));
}

// A hanger rod named without its size has the size that the translation gives it, in millimetres too.
TEST_F(DatImportTest, AnItemWithoutItsSizeTakesTheTranslationsFirstSizeInEitherUnit) {
    for (const char* unitCode : {"999", "777"}) {
        prompts.Allow("already exists", Answer::Yes);
        ASSERT_TRUE(Convert(HeaderedListing(false, {"03/04/27"}, false, unitCode, "A 1 HSR ATR")).done) << unitCode;
        QStringList sizes;
        for (const Row& line : Table("SELECT * FROM Line ORDER BY SortOrder"))
            sizes << line.Trimmed(Line::Abbr) + " " + line.Trimmed(Line::Size1) + " " + line.Trimmed(Line::MetSize1);
        EXPECT_THAT(sizes, ElementsAre("HSR .5 12", "ATR .38 10")) << unitCode;
    }
}

// A pipe without its length is given the pipe's longest, in a metric listing as well, as the error file says.
TEST_F(DatImportTest, APipeWithoutItsLengthIsAsLongAsThePipeComes) {
    for (const auto& [unitCode, items, length] :
         {std::tuple{"999", "A 1 2NF+1T5-0", "21- "}, std::tuple{"777", "A 1 50NF+25T1500", "21-0 6401"}}) {
        prompts.Allow("already exists", Answer::Yes);
        ASSERT_TRUE(Convert(HeaderedListing(false, {"03/04/27"}, false, unitCode, items)).done) << unitCode;
        const Row pipe = Table("SELECT * FROM Line").at(0);
        EXPECT_EQ(
            pipe.Get(Line::Feet).ToText() + "-" + pipe.Trimmed(Line::sInch) + " " + pipe.Get(Line::MetLen).ToText(),
            length)
            << unitCode;
        EXPECT_THAT(QString(folder.Read("MILL_Errors.txt")).toStdString(),
                    HasSubstr("Missing pipe length on input line A, using 21 instead"));
    }
}

// A pipe is sized in both units, whichever the lister writes.
TEST_F(DatImportTest, APipeHasItsSizeInInchesAndInMillimetres) {
    for (const auto& [unitCode, items] : {std::pair{"999", "A 1 2NF10-0"}, std::pair{"777", "A 1 50NF3000"}}) {
        prompts.Allow("already exists", Answer::Yes);
        ASSERT_TRUE(Convert(HeaderedListing(false, {"03/04/27"}, false, unitCode, items)).done) << unitCode;
        const Row pipe = Table("SELECT * FROM Line").at(0);
        EXPECT_EQ(pipe.Trimmed(Line::SizeP) + " " + pipe.Trimmed(Line::MetSizeP), "2 50") << unitCode;
    }
}

// A bull-headed fitting is one in both units, whichever the lister writes.
TEST_F(DatImportTest, ABullHeadedFittingIsOneInInchesAndInMillimetres) {
    for (const auto& [unitCode, items] :
         {std::pair{"999", "A 1 2*CT 2NF10-0+2*CT"}, std::pair{"777", "A 1 50*CT 50NF3000+50*CT"}}) {
        prompts.Allow("already exists", Answer::Yes);
        ASSERT_TRUE(Convert(HeaderedListing(false, {"03/04/27"}, false, unitCode, items)).done) << unitCode;
        QStringList fourth;
        for (const Row& line : Table("SELECT * FROM Line WHERE Abbr = 'TC' ORDER BY SortOrder"))
            fourth << line.Trimmed(Line::Size4) + " " + line.Trimmed(Line::MetSize4);
        EXPECT_THAT(fourth, ElementsAre("BULL BULL", "BULL BULL")) << unitCode;
    }
}

// With colours taken from the labels, a label that begins with another colour starts a group of that colour.
TEST_F(DatImportTest, LabelsThatBeginWithAColourPutTheirItemsInAGroupOfThatColour) {
    const QByteArray listing =
        "B P40 C 1 RED\r\nREDA1 1 2CE\r\n999\r\nBLUE-B2 2 2CE\r\n999\r\nblueB3 1 2CE\r\n999\r\nLONGLABEL 1 2CE\r\n"
        "B HG C 1 YELLOW\r\nPINKH1 1 2HGAS\r\nEND\r\n";
    ASSERT_TRUE(Convert(listing, "MILL", {.labelColors = true}).done);
    QStringList lines;
    for (const Row& line : Table("SELECT Line.Label, PipeGroup.SortOrder, PipeGroup.Color, Line.ColorCode FROM Line "
                                 "INNER JOIN PipeGroup ON PipeGroup.ID = Line.PipeID ORDER BY Line.SortOrder"))
        lines << line.Trimmed("Label") + " " + line.Get("SortOrder").ToText() + " " + line.Trimmed("Color") + " " +
                     line.Trimmed("ColorCode");
    EXPECT_THAT(lines,
                ElementsAre("A1 1 RED RED", "B2 2 BLUE BLUE", "B3 2 BLUE BLUE", "LABEL 2 BLUE BLUE", "H1 3 PINK PINK"));
    EXPECT_EQ(Table("SELECT * FROM PipeGroup").size(), 3u);

    // Without them, a long label is cut to its last five characters once the user agrees.
    // The listing is read before the old job is offered for replacing, so the label question comes first.
    prompts.Expect("Some labels are longer than 5 characters", Answer::No);
    EXPECT_FALSE(Convert(listing).done);
    EXPECT_FALSE(FileExists(folder.Path("MILL_Errors.txt")));
}

// Items before the first qualifier belong to no section, and a colour in their label makes no group of its own.
TEST_F(DatImportTest, ALabelBeforeTheFirstQualifierMakesNoGroupOfItsColour) {
    QByteArray listing = HeaderedListing(false, {"03/04/27"});
    listing.replace("999\r\nB P40 C 1\r\n", "999\r\nBLUE1 1 2CC\r\n999\r\nB P40 C 1\r\n");
    for (const bool colors : {false, true}) {
        prompts.Allow("already exists", Answer::Yes);
        ASSERT_TRUE(Convert(listing, "MILL", {.labelColors = colors}).done) << colors;
        EXPECT_EQ(Table("SELECT * FROM PipeGroup").size(), 1u) << colors;
        EXPECT_THAT(Pieces(), ElementsAre("A 1 EC 2")) << colors;
    }
}

// A reducing tee named after the pipe's outlets leaves its branch on the pipe, as the lister wrote it there.
TEST_F(DatImportTest, AFittingAfterThePipesOutletsLeavesItsBranchOnThePipe) {
    ASSERT_TRUE(Convert("B P40 C 1 RED\r\nA 1 4NF10-0+2T5-0+4X4X2X1CRT\r\nEND\r\n").done);
    const Rows lines = Table("SELECT * FROM Line ORDER BY SortOrder");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].Trimmed(Line::Size23) + " " + lines[0].Trimmed(Line::Size24), "2 1");
    EXPECT_THAT(Pieces("ID = 2"), ElementsAre("A 1 TRC 4 4 2 1"));
    EXPECT_EQ(Table("SELECT * FROM Outlets").size(), 1u);
}

// The fitting may follow outlets whose codes hide it from a first look: a "W" outlet, or a "C" that no size leads.
TEST_F(DatImportTest, AFittingAfterAWeldOutletIsTheFittingAtThePipesEnd) {
    ASSERT_TRUE(Convert("B P40 C 1 RED\r\nA 1 2NF10-0+1W5-0+2CE\r\n999\r\nB 2 2NF10-0+1W5-0+1T7-0\r\nEND\r\n").done);
    EXPECT_THAT(Pieces(), ElementsAre("A 1 NF", "A 1 EC 2", "B 2 NF"));
    const Rows lines = Table("SELECT * FROM Line ORDER BY SortOrder");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].Get(Line::AddFitFromID), lines[1].Get(Line::ID));
    EXPECT_EQ(lines[1].Get(Line::AddFitToID), lines[0].Get(Line::ID));
    QStringList outlets;
    for (const Row& outlet : Table("SELECT * FROM Outlets ORDER BY LineID, SortOrder"))
        outlets << outlet.Get(Outlets::LineID).ToText() + " " + outlet.Get(Outlets::Feet).ToText() + " " +
                       outlet.Trimmed(Outlets::Outlet);
    EXPECT_THAT(outlets, ElementsAre("1 5 P", "3 5 P", "3 2 P"));
    EXPECT_FALSE(FileExists(folder.Path("MILL_Errors.txt")));

    // A last outlet that names neither an outlet nor a fitting is told, as one before it is.
    prompts.Allow("already exists", Answer::Yes);
    ASSERT_TRUE(Convert("B P40 C 1 RED\r\nA 1 2NF10-0+1W5-0+1ZT6-0\r\n999\r\nB 1 2NF10-0+1W5-0+1\r\nEND\r\n").done);
    const QStringList errors = QString(folder.Read("MILL_Errors.txt")).split("\r\n");
    EXPECT_THAT(errors, testing::IsSupersetOf({"Could not convert ZT on line # A", "Could not convert  on line # B"}));
    EXPECT_THAT(Pieces(), ElementsAre("A 1 NF", "B 1 NF"));
}

// A pipe picker closed without a choice leaves the pipe that it gave last, which then holds for such lines.
TEST_F(DatImportTest, AQualifierWhosePipeIsNotPickedTakesThePipePickedLast) {
    int asked = 0;
    context.windows.Provide<ChooseDatPipe>([&](const ChooseDatPipe& request) -> std::optional<QString> {
        ++asked;
        return request.invalidPipeCode == "MISSING" ? std::optional<QString>("P10") : std::nullopt;
    });
    ASSERT_TRUE(Convert("B G\r\nA 1 2CE\r\n999\r\nB X C 1 GREEN\r\nC 1 2CE\r\n999\r\nB X C 1 BLUE\r\nD 1 2CE\r\n"
                        "END\r\n")
                    .done);
    EXPECT_EQ(asked, 2);
    QStringList groups;
    for (const Row& group : Table("SELECT * FROM PipeGroup ORDER BY SortOrder"))
        groups << group.Trimmed(PipeGroup::PipeCode0);
    EXPECT_THAT(groups, ElementsAre("PD1021", "PD1021", "PD1021"));
    const QStringList errors = QString(folder.Read("MILL_Errors.txt")).split("\r\n");
    EXPECT_EQ(errors.filter("Using pipe code of P10 instead").size(), 3);

    // A picker that never gave one leaves the line without a pipe, its other fields where they stand.
    context.flags.datXPipeCode.clear();
    context.windows.Provide<ChooseDatPipe>([&](const ChooseDatPipe&) -> std::optional<QString> {
        ++asked;
        return std::nullopt;
    });
    prompts.Allow("already exists", Answer::Yes);
    ASSERT_TRUE(Convert("B X C 1 GREEN\r\nC 1 2CE\r\n999\r\nB X C 1 BLUE\r\nD 1 2CE\r\nEND\r\n").done);
    EXPECT_EQ(asked, 4);
    QStringList empty;
    for (const Row& group : Table("SELECT * FROM PipeGroup ORDER BY SortOrder"))
        empty << group.Trimmed(PipeGroup::PipeCode0) + " " + group.Trimmed(PipeGroup::EndOp) + " " +
                     group.Trimmed(PipeGroup::OutletSize) + " " + group.Trimmed(PipeGroup::Color);
    EXPECT_THAT(empty, ElementsAre("? TT 1 GREEN", "? TT 1 BLUE"));
}

// "B P40 1 RED" lacks its fitting type: the 1 is the outlet size and RED the colour.
TEST_F(DatImportTest, AQualifierWithoutItsFittingTypeKeepsItsColour) {
    ASSERT_TRUE(Convert("B P40 1 RED\r\nA 1 2NF10-0+W5-0\r\n999\r\nB P10 2 1 BLUE\r\nB 1 2CE\r\nEND\r\n").done);
    QStringList groups;
    for (const Row& group : Table("SELECT * FROM PipeGroup ORDER BY SortOrder"))
        groups << group.Trimmed(PipeGroup::EndOp) + " " + group.Trimmed(PipeGroup::OutletSize) + " " +
                      group.Trimmed(PipeGroup::Color);
    EXPECT_THAT(groups, ElementsAre("TT 1 RED", "GG 1 BLUE"));
    const Rows outlets = Table("SELECT * FROM Outlets");
    ASSERT_EQ(outlets.size(), 1u);
    EXPECT_EQ(outlets[0].Trimmed(Outlets::Size), "1");
    const QStringList errors = QString(folder.Read("MILL_Errors.txt")).split("\r\n");
    EXPECT_THAT(errors, testing::IsSupersetOf({"Missing Fitting Type on Qualifier line B, using C instead",
                                               "Assuming Outlet size of 1 on Qualifier line B"}));
    EXPECT_EQ(errors.filter("Assuming Outlet size").size(), 1);
}

TEST_F(DatImportTest, AQuantityBeyondAnyCountLeavesItsItemOutAndSaysSo) {
    const QString listing =
        "B P40 C 1 RED\r\nA 2000000000 2(1CE) 1CC\r\n999\r\nB 1 50000(1CE 50000(1CE) 1CC)\r\n999\r\n"
        "C 99999999999 1CE\r\n999\r\n30000000000000000000\r\n2CE\r\n999\r\nE 1 99999999999(1CE) 1CC\r\nEND\r\n";
    ASSERT_TRUE(Convert(listing.toLatin1()).done);
    QStringList quantities;
    for (const Row& line : Table("SELECT Qty FROM Line ORDER BY SortOrder"))
        quantities << line.Get(Line::Qty).ToText();
    EXPECT_EQ(quantities, QStringList({"2000000000", "50000", "50000", "1"}));
    const QString errors = folder.Read("MILL_Errors.txt");
    for (const char* told : {"line A, the item 1CE)", "line B, the item 1CE)", "line C, the item 1CE", "the item 2CE",
                             "line E, the item 1CE)"})
        EXPECT_TRUE(errors.contains(QString(told) + " is left out")) << told;
}

// A pipe, an outlet's place, a nipple or a rod too long for any number to hold is told and left out, with whatever it
// had begun to write, and the items around it come in, in either unit.
TEST_F(DatImportTest, ALengthBeyondAnyMeasureLeavesItsItemOutAndSaysSo) {
    const QString huge = "99999999999";
    for (const auto& [unitCode, fitting, tokens] :
         {std::tuple{"999", "2",
                     QStringList{"2NF" + huge, "2NF10-0+1T5-0+1T" + huge, "2NF10-0+1T5-" + huge, "1CN" + huge,
                                 "3/8ATR" + huge}},
          std::tuple{"777", "50", QStringList{"50NF" + huge, "50NF3000+25T" + huge, "25CN" + huge}}}) {
        prompts.Allow("already exists", Answer::Yes);
        const QString items = QString("A 1 %1CE %2 %1CC").arg(fitting, tokens.join(" "));
        ASSERT_TRUE(Convert(HeaderedListing(false, {"03/04/27"}, false, unitCode, items)).done) << unitCode;
        EXPECT_THAT(Pieces(), ElementsAre("A 1 EC 2", "A 1 CC 2")) << unitCode;
        EXPECT_TRUE(Table("SELECT * FROM Outlets").empty()) << unitCode;
        const QStringList errors = QString(folder.Read("MILL_Errors.txt")).split("\r\n");
        for (const QString& token : tokens)
            EXPECT_EQ(
                errors.filter("Length beyond any measure on input line A, the item " + token + " is left out").size(),
                1)
                << token.toStdString();
    }
}

TEST_F(DatImportTest, AWarehousesOwnMaterialGoesToItsCustomersJobsUntilTheWarehouseIsRemoved) {
    Connection dtj(context.folders.dataFolder + context.folders.dtjFileName);
    ASSERT_TRUE(AddDtjWarehouse(dtj, DtjList::Material, "2567"));
    const QString suffix = DtjWarehouses(dtj, DtjList::Material).front().suffix;
    dtj.Execute("UPDATE Abbr SET abbr" + suffix + " = 'E45C' WHERE PCPabbr = 'CE'");
    Connection& files = *db.Files().files;
    files.Execute("INSERT INTO Cust (Name) VALUES ('Acme Fire')");
    context.customer.currentCustID = files.Scalar("SELECT MAX(CustID) FROM Cust").ToInt();
    const auto elbowsFor = [&](const QString& warehouse, const QString& job) {
        files.Execute("UPDATE Cust SET Warehouse = ? WHERE CustID = ?", {warehouse, context.customer.currentCustID});
        EXPECT_TRUE(Convert(SampleBytes("Sample.DAT"), job).done);
        QStringList abbrs;
        for (const Row& line : Connection(folder.Path(job + ".job"), OpenMode::ReadOnly)
                                   .Query("SELECT DISTINCT Abbr FROM Line WHERE Abbr IN ('EC', 'E45C')"))
            abbrs << line.Trimmed(Line::Abbr);
        return abbrs;
    };
    EXPECT_EQ(elbowsFor("2567", "MILL"), QStringList("E45C"));
    EXPECT_EQ(elbowsFor("2610", "NORTH"), QStringList("EC"));
    RemoveDtjWarehouse(dtj, DtjList::Material, suffix);
    EXPECT_EQ(elbowsFor("2567", "AGAIN"), QStringList("EC"));
}

// Under a qualifier whose fittings are of finish C (here a hanger section's), an item takes the warehouse's own C
// name, then the file's C name, then the warehouse's own name, then the file's; an end operation written after "+O"
// is translated, one that the file lacks is kept as the lister wrote it, and a pipe without one has its group's.
TEST_F(DatImportTest, FinishCItemsAndEndOperationsAreTranslatedByTheFilesRowsInTheirOrder) {
    Connection dtj(context.folders.dataFolder + context.folders.dtjFileName);
    ASSERT_TRUE(AddDtjWarehouse(dtj, DtjList::Material, "2567"));
    const QString slot = DtjWarehouses(dtj, DtjList::Material).front().suffix;
    dtj.ExecuteScript(QString("UPDATE Abbr SET abbr%1 = 'E45C' WHERE PCPabbr = 'CE';"
                              "UPDATE Abbr SET CadAbbr%1 = 'TC' WHERE PCPabbr = 'CRE';"
                              "UPDATE Abbr SET CadAbbr = '' WHERE PCPabbr = 'CT';"
                              "INSERT INTO EndOp (PCPEndOp, EndOp) VALUES ('TX', 'TG');")
                          .arg(slot));
    Connection& files = *db.Files().files;
    files.Execute("INSERT INTO Cust (Name, Warehouse) VALUES ('Acme Fire', '2567')");
    context.customer.currentCustID = files.Scalar("SELECT MAX(CustID) FROM Cust").ToInt();
    ASSERT_TRUE(Convert(HeaderedListing(false, {"03/04/27"}, false, "999",
                                        "A 1 2CE\r\n999\r\nC HG C 1\r\nH 1 2CE 2CRE 2CT\r\n999\r\nB P40 C 1\r\nB 1 "
                                        "2NF10-0+OTX 2NF5-0+OZZ 2NF6-0"))
                    .done);
    QStringList lines;
    for (const Row& line : Table("SELECT * FROM Line ORDER BY SortOrder"))
        lines << QStringList{line.Trimmed(Line::Label), line.Trimmed(Line::Abbr), line.Trimmed(Line::EndOp)}.join('|');
    EXPECT_THAT(lines, ElementsAre("A|E45C|", "H|EMD|", "H|TC|", "H|TC|", "B|NF|TG", "B|NF|ZZ", "B|NF|TT"));
}

/// Whatever a file holds, the reader ends with a job or with a message, and never runs away.
TEST_F(DatImportTest, SurvivesDamagedFiles) {
    const QByteArray sample = SampleBytes("Sample.DAT");
    FeedDamagedFiles(*this, host, DatImport, sample, sample.repeated(400), ".DAT", 2207);
}

}  // namespace
}  // namespace korvel
