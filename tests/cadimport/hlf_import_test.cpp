/*
 * A sample HLF project, itself a database, is altered with SQL, converted into a job file, and
 * judged by the rows, error lines and prompts that come out. The fixture copies the sample into
 * the test folder, Edit changes that copy, Convert writes CLINIC.job and CLINIC_Errors.txt beside
 * it, and Table reads the job back. Prompts have to be expected or allowed before Convert runs,
 * since the answers steer the conversion. BranchRows and MainRows replace the sample's branch
 * lines or mains with a few rows, so that lengths and cuts can be worked out by hand. Several
 * tests then open the job with DefineJob and ApplyCADAdjustments, to prove that the first opening
 * leaves the imported pieces and links as they were.
 */
#include "cadimport/hlf/hlf_import.h"

#include <QFile>

#include "cadimport/hlf/hlf_codes.h"
#include "cadimport/hlf/hlf_view.h"
#include "cadimport/import_host.h"
#include "cadimport/new_job.h"
#include "core/context.h"
#include "core/folders.h"
#include "core/roles.h"
#include "damaged_files.h"
#include "data/mod_db.h"
#include "data/open/listing_defaults.h"
#include "data/open/material_settings.h"
#include "kit/failing_writes.h"
#include "kit/shop.h"
#include "listing/bulk/cad_adjustments.h"
#include "listing/job/job_session.h"
#include "listing/job/open/define_job.h"
#include "listing/job/synch/resynch.h"
#include "platform/db/connection.h"
#include "platform/db/data_set.h"
#include "platform/system/files.h"
#include "platform/system/safe_replace.h"
#include "schema/job.h"
#include "tessellib/dates.h"

namespace korvel {
namespace {

using testing::ElementsAre;

TEST(HlfCodesTest, SizesAndLengthsAsTheCatalogueWritesThem) {
    // Fractions become decimals cut to one place, not rounded: 1 1/4 is 1.25 and gives 1.2, and
    // 3/4 gives .7. The leading zero is dropped as well, so 1/2 reads .5. The fraction may be a
    // single character or follow a blank or a dash, all with the same result.
    const std::pair<QString, QString> sizes[] = {
        {"2\u00BD", "2.5"}, {"1\u00BC", "1.2"}, {"4", "4"},       {"1/2", ".5"},    {"", ""},
        {"1-1/4", "1.2"},   {"1 1/4", "1.2"},   {"1 1/2", "1.5"}, {"1 3/4", "1.7"}, {"\u00BE", ".7"},
    };
    for (const auto& [text, code] : sizes)
        EXPECT_EQ(HlfConvertSize(text, false), code) << text.toStdString();
    EXPECT_EQ(HlfConvertSize("15", true), "12");
    EXPECT_EQ(HlfConvertSize("15", false), "15");

    // Hanger sizes keep their whole fraction, unlike the pipe sizes above: 11/16 is .6875, so 1
    // 11/16 gives 1.6875. A denominator of zero gives an empty size instead of a division.
    EXPECT_EQ(HlfConvertHangerSize("1 1/2", false), "1.5");
    EXPECT_EQ(HlfConvertHangerSize("5/8", false), ".625");
    EXPECT_EQ(HlfConvertHangerSize("1 11/16", false), "1.6875");
    EXPECT_EQ(HlfConvertHangerSize("3/0", false), "");

    // The result has four places here, with empty text for the sizes not given. A leading or
    // trailing X adds no size of its own, so X2 puts 2 in the first place, and a small x separates
    // as well as a capital one.
    EXPECT_THAT(HlfParseFitSizes("6X6X2\u00BD", false), ElementsAre("6", "6", "2.5", ""));
    EXPECT_THAT(HlfParseFitSizes("X2", false), ElementsAre("2", "", "", ""));
    EXPECT_THAT(HlfParseFitSizes("4x2", false), ElementsAre("4", "2", "", ""));
    EXPECT_THAT(HlfParseFitSizes("4X", false), ElementsAre("4", "", "", ""));

    // Default lengths are feet and inches. A number without a foot mark is inches, so 6 is 0 feet
    // 6. The dash in 3'-4" only separates and does not make the inches negative, and a missing
    // inch mark does no harm.
    const HlfLengths feet;
    const std::tuple<QString, int, QString> lengths[] = {
        {"10'6 1/2\"", 10, "6.5"}, {"3'-4\"", 3, "4"},           {"12'", 12, ""},          {"6", 0, "6"},
        {"10'6 3/8", 10, "6.375"}, {"2'1 11/16\"", 2, "1.6875"}, {"4'6\u00BE", 4, "6.75"},
    };
    for (const auto& [text, whole, inches] : lengths) {
        EXPECT_EQ(HlfLengthFeet(text, feet), whole) << text.toStdString();
        EXPECT_EQ(HlfLengthInchText(text, feet), inches) << text.toStdString();
    }
    // 2.4569 metres are about 96.7 inches, which makes 8 whole feet with the rest left over for
    // the inches.
    EXPECT_EQ(HlfLengthFeet("2.4569", {.metric = true}), 8);
}

TEST(HlfCodesTest, LabelsFromSectionNames) {
    // A label holds 14 characters. Twelve letters with .3 just fit. Thirteen letters fit only once
    // the dot is dropped. Fourteen leave no room for a number, so the bare name is used and the
    // label that was wanted is handed back in tooLong for the message.
    EXPECT_EQ(HlfMakeLabel("ABCDEFGHIJKL", true, 3, "").label, "ABCDEFGHIJKL.3");
    EXPECT_EQ(HlfMakeLabel("ABCDEFGHIJKLM", true, 3, "").label, "ABCDEFGHIJKLM3");
    const HlfLabel cut = HlfMakeLabel("ABCDEFGHIJKLMN", true, 3, "");
    EXPECT_EQ(cut.label, "ABCDEFGHIJKLMN");
    EXPECT_EQ(cut.tooLong, "ABCDEFGHIJKLMN.3");
    EXPECT_EQ(HlfMakeLabel("7", true, 2, "A").label, "7.2A");
    EXPECT_EQ(HlfStripLabelChars("M-1 #(A)"), "M1A");

    // Only labels made from the base count: "12.3" is no label of base "1".
    EXPECT_EQ(HlfLabelNumber("12.3", "1"), std::nullopt);
    // The number is read back from each form that HlfMakeLabel can give: after a dot, before a
    // trailing letter, and without the dot where the name was too long for one.
    EXPECT_EQ(HlfLabelNumber("1.4", "1"), 4);
    EXPECT_EQ(HlfLabelNumber("7.2A", "7"), 2);
    EXPECT_EQ(HlfLabelNumber("ABCDEFGHIJKLM3", "ABCDEFGHIJKLM"), 3);

    // A mark becomes a number between carets. Both dashes of A-B- are coded, while the one inside
    // MAIN-1 stays as it is, so a coded name can differ from a plain one only where coding was
    // called for.
    EXPECT_EQ(HlfCodePipeTypeChar("A-B-"), "A^12^B^12^");
    EXPECT_EQ(HlfCodePipeTypeChar("MAIN!"), "MAIN^01^");
    EXPECT_EQ(HlfCodePipeTypeChar("MAIN-1"), "MAIN-1");
    // Decoding has to give back the name exactly, whether or not coding changed it; the last text
    // has no mark at all.
    for (const QString text : {"A-B-", "X(1)", "P&T/", "plain"})
        EXPECT_EQ(HlfDecodePipeTypeChar(HlfCodePipeTypeChar(text)), text);
}

class HlfImportTest : public ShopTest {
protected:
    // The project is copied into the test folder, so that the edits below never touch the shipped
    // example.
    HlfImportTest() {
        context.roles.adminMode = true;
        CopyFileSafely(ShippedFolder() + "examples\\Sample.HLF", folder.Path("Sample.HLF"));
    }

    /// Changes the project database before it is converted.
    void Edit(const QString& sql) {
        // The connection ends with this call, so the changes are finished before the conversion
        // opens the project.
        Connection file(folder.Path("Sample.HLF"));
        file.ExecuteScript(sql);
    }
    /// Converts the sample project afresh as `sql` changed it, answering Yes to every question.
    bool ConvertSampleEdited(const QString& sql) {
        // Copying the sample again undoes the edits of the case before, which lets a loop run its
        // cases independently. The general Yes also covers the question whether to overwrite the
        // CLINIC job that the previous case left.
        CopyFileSafely(ShippedFolder() + "examples\\Sample.HLF", folder.Path("Sample.HLF"));
        Edit(sql);
        prompts.Allow("", Answer::Yes);
        return Convert().done;
    }
    /// The lines that `mains` selects are `lines` as converted, and stay so once the listing has first opened the job.
    void ExpectLinesKeptOnOpening(const QString& mains, const std::vector<const char*>& lines);
    /// Converts the project as `sql` changed it, whatever the import tells.
    bool ConvertEdited(const QString& sql) {
        // Works on the project as it stands, without a new copy, so edits made earlier in the same
        // test stay in force. Use ConvertSampleEdited where each case must start from the
        // untouched sample.
        Edit(sql);
        prompts.Allow("");
        return Convert().done;
    }

    ConvertResult Convert(ImportOptions options = {}) {
        // Source and job share one folder but differ in name, so Sample.HLF gives CLINIC.job. The
        // reader passed at the end is what makes this general conversion read an HLF project.
        const ConvertRequest request{.type = SourceType::Hlf,
                                     .jobFolder = folder.Path(),
                                     .jobName = "CLINIC",
                                     .sourceFolder = folder.Path(),
                                     .sourceName = "Sample",
                                     .options = options};
        return ConvertToJob(db, request, host, {.reader = HlfImport});
    }

    Rows Table(const QString& sql) {
        // Read-only, so that looking at the job cannot change what later checks see.
        Connection file(folder.Path("CLINIC.job"), OpenMode::ReadOnly);
        return file.Query(sql);
    }

    /// The rows that `sql` selects from the viewer's summary of the project, as the job's HTJ file reads it.
    void ReadSummary(const QString& sql, Rows& rows) {
        // The summary is built in memory from the project and the translation file, with no job
        // needed. The rows come back through a parameter because ASSERT_TRUE needs a function that
        // returns nothing. A failure there leaves only this method, so callers wrap it in
        // ASSERT_NO_FATAL_FAILURE.
        Connection summary(kInMemory);
        summary.ExecuteScript(HlfSummaryLayout());
        Connection hlf(folder.Path("Sample.HLF"));
        ASSERT_TRUE(BuildHlfSummary(db, hlf, context.folders.htjFolder + context.folders.htjFileName, summary));
        rows = summary.Query(sql);
    }

    // Each line is shown as label, quantity, abbreviation and feet-inches, in listing order with
    // the ID breaking ties. A length that was left unset shows as a bare dash, which tells "2 GTEE
    // -" from a true zero such as "1 GE 0-0".
    QStringList Lines(const QString& where = "1=1") {
        QStringList lines;
        for (const Row& line : Table("SELECT * FROM Line WHERE " + where + " ORDER BY SortOrder, ID"))
            lines << line.Trimmed(Line::Label) + " " + line.Get(Line::Qty).ToText() + " " + line.Trimmed(Line::Abbr) +
                         " " + line.Get(Line::Feet).ToText() + "-" + line.Trimmed(Line::sInch);
        return lines;
    }

    // The first four lines of the error file are dropped as its head, so that what remains is the
    // messages, one to an entry.
    QStringList Errors() { return QString(folder.Read("CLINIC_Errors.txt")).split("\r\n").mid(4); }

    void ExpectSampleBoxes() { prompts.Expect("Some pipe with outlets also has threaded fittings"); }

    PromptingHost host{context, {}};
};

TEST_F(HlfImportTest, TheSampleComesInAsLinesMainsLoosePartsAndHangers) {
    prompts.Allow("");
    ASSERT_TRUE(Convert().done);

    const Row header = Table("SELECT * FROM JobHeader").at(0);
    EXPECT_EQ(header.Trimmed("Project Name"), "St. Mary's Clinic");
    EXPECT_EQ(header.Trimmed(JobHeader::PONumber), "PO-4411");
    EXPECT_EQ(header.Trimmed(JobHeader::Extra1), "DOCK 2");
    EXPECT_EQ(header.Trimmed(JobHeader::Extra2), "CALL BEFORE DELIVERY");
    EXPECT_EQ(header.Trimmed(JobHeader::JobSourceCode), "HLF");
    const QDate required = DateOf(header.Get(JobHeader::DateReqd).ToDate());
    EXPECT_EQ(required, QDate(2027, 3, 15));

    EXPECT_THAT(Lines("Label IN ('1', '2', '2A')"),
                ElementsAre("1 2 EC 10-6.5", "1 2 TC 8-3", "1 2 CAPC 0-0", "2 3 EC 4-3", "2A 1 CC 12-0"));
    // Cut at the pipe's 21 feet, with the outlet past the cut moved to the rest.
    EXPECT_THAT(Lines("Label IN ('M1', 'M2')"),
                ElementsAre("M1 1 NF 21-", "M1 1 NF 9-0", "M1 1 GE 0-0", "M2 2 NF 12-0", "M2 2 GTEE -"));
    // The loose pipe was entered as 42 feet and comes out as 2 lengths of 21 feet. A part number
    // without a translation keeps its line, with a question mark before the number.
    EXPECT_THAT(Lines("Label IN ('VALVES', 'H1')"),
                ElementsAre("VALVES 2 VBALL -", "VALVES 2 PD4021 -", "VALVES 1 ?XYZ9 -", "H1 4 HRR -", "H1 2 HBR -"));

    QStringList outlets;
    for (const Row& outlet : Table("SELECT * FROM Outlets ORDER BY ID"))
        outlets << outlet.Get(Outlets::LineID).ToText() + " " + outlet.Get(Outlets::Feet).ToText() + "-" +
                       outlet.Trimmed(Outlets::sInch) + " " + outlet.Trimmed(Outlets::Outlet) + " " +
                       outlet.Trimmed(Outlets::Size);
    // Outlets point at their pipe by ID, so the two pieces of M1 are looked up first. The second
    // outlet stands 25 feet along the main: the first piece takes 21, which leaves it 4 feet into
    // the second.
    const Rows mains = Table("SELECT ID FROM Line WHERE Label = 'M1' ORDER BY SortOrder");
    EXPECT_THAT(outlets, ElementsAre(mains[0].Get(Line::ID).ToText() + " 10-0 G 2",
                                     mains[1].Get(Line::ID).ToText() + " 4-0 G 1.2"));

    const QStringList errors = Errors();
    EXPECT_EQ(errors.filter("Skipped entry due to BreakMark of X found on Branch of Line # 1").size(), 1);
    EXPECT_EQ(errors.filter("Pipe type DYNA is not in the HTJ file, used the default pipe code PD4021").size(), 1);
    EXPECT_EQ(errors.filter("Pipe too long on Main # M1").size(), 1);
    EXPECT_EQ(errors.filter("* Changed Qty in Loose PipeGroup on pipe using an Abbr of PD4021 with a Qty of 42").size(),
              1);
    EXPECT_EQ(errors.filter("Could not convert PN XYZ9").size(), 1);
}

TEST_F(HlfImportTest, TheSampleOpensWithItsQuantitiesAddingUp) {
    prompts.Allow("");
    ASSERT_TRUE(Convert().done);
    OpenedJob opened = DefineJob(db, {.path = folder.Path("CLINIC.job")});
    ASSERT_TRUE(opened);
    ASSERT_TRUE(ReSynch(*opened.job));
    int pieces = 0;
    double mainInches = 0;
    for (const Row& line : opened.job->file.Query("SELECT * FROM Line")) {
        pieces += line.Get(Line::Qty).ToInt();
        if (line.Trimmed(Line::Label) == "M1")
            mainInches += line.Get(Line::Inches).ToDouble();
        // Abbreviations that begin with a question mark stand for parts that found no translation,
        // so they are left out of the checks. The other lines must be known to the catalogue and
        // have an acceptable length.
        if (!line.Trimmed(Line::Abbr).startsWith('?')) {
            EXPECT_FALSE(line[Line::BadAbbr]) << line.Trimmed(Line::Label).toStdString();
            EXPECT_FALSE(line[Line::BadLength]) << line.Trimmed(Line::Label).toStdString();
        }
    }
    // The terms follow the lines of the sample: three lines of 2 for label 1, then 3 and 1 for
    // labels 2 and 2A, three single lines for M1, two lines of 2 for M2, the three loose parts,
    // and the two hangers. Together they make 28.
    EXPECT_EQ(pieces, 2 * 3 + 3 + 1 + 3 + 2 * 2 + 2 + 2 + 1 + 4 + 2);
    // Cutting M1 into 21 and 9 feet must not change its total of 30 feet, or 360 inches.
    EXPECT_DOUBLE_EQ(mainInches, 30 * 12);
}

TEST_F(HlfImportTest, RefusesAProtectedOrDamagedFile) {
    // Without one of its tables the project is still a readable database but no longer a usable
    // HLF file. It has to be turned down before a job file is left behind.
    Edit("DROP TABLE Errors");
    prompts.Expect("This HLF file has problems and can not be imported.", Answer::Ok);
    EXPECT_FALSE(Convert().done);
    EXPECT_FALSE(FileExists(folder.Path("CLINIC.job")));

    // This content cannot be opened as a database at all, so the refusal comes by another prompt
    // than the missing table did.
    folder.Write("Sample.HLF", "not a database at all");
    prompts.Expect("Problem");
    EXPECT_FALSE(Convert().done);

    // Another password than the design program's own, in the header of an Access file.
    const QString samples = qEnvironmentVariable("KORVEL_ACCESS_SAMPLES");
    // The folder of Access samples is named by an environment variable. Where it is not set the
    // test stops here as skipped, after the refusals above have been checked.
    if (samples.isEmpty())
        GTEST_SKIP() << "no Access samples";
    QByteArray bytes = ReadFileBytes(samples + "/jet4-three-tables.mdb");
    // Files without a password read as such, whichever version of the format.
    for (const char* name : {"/jet4-three-tables.mdb", "/jet4-unicode.mdb", "/jet3-all-types.mdb"})
        EXPECT_FALSE(IsPasswordProtected(samples + name, "OtterPlum1986")) << name;
    folder.Write("Sample.HLF", bytes);
    // The same bytes under the project's own name must give the same answer, so the extension
    // plays no part in it.
    EXPECT_FALSE(IsPasswordProtected(folder.Path("Sample.HLF"), "OtterPlum1986"));
}

TEST_F(HlfImportTest, TheErrorFileKeepsTheProjectsOwnLettersForTheDesktopsEditors) {
    prompts.Allow("");
    ASSERT_TRUE(Convert().done);
    const QByteArray written = folder.Read("CLINIC_Errors.txt");
    // A byte sequence that is not valid UTF-8 would be decoded to a replacement character and come
    // back as different bytes. Equality after the round trip therefore proves the whole file, not
    // just the line looked for below.
    EXPECT_EQ(QString::fromUtf8(written).toUtf8(), written) << "UTF-8 throughout";
    EXPECT_THAT(QString::fromUtf8(written).split("\r\n"),
                testing::Contains(QString::fromUtf8("Could not convert PN XYZ9 Nomenclature \"SIGN \u201CFDC\" in Misc "
                                                    "material, setting Abbr to ?XYZ9")));
}

TEST_F(HlfImportTest, RepeatedSectionsGoOnFromTheirOwnLabels) {
    // Section 1 is listed twice with section 12 between, and has two rows. The first listing gives
    // 1.1 and 1.2, and the second goes on with 1.3 and 1.4. Section 12 starts at 12.1: its name
    // begins with a 1, but its labels must not be counted among those of section 1.
    Edit(
        "DELETE FROM LineHeader; DELETE FROM LineData;"
        "INSERT INTO LineHeader (SectionID, PipeType, NumDups) VALUES ('1', 'SCH40', '1'), ('12', 'SCH40', '1'),"
        "('1', 'SCH40', '1');"
        "INSERT INTO LineData (SectionID, RefNum, Quantity, Diameter, Length, Fitting, FitSizes, DimType, ColorCode,"
        "PipeType, EndPrep) VALUES ('1', 1, '1', '1', '5''0', 'ELL   90 SHORT', '1', 'CL', 'RED', 'SCH40', 'TT'),"
        "('1', 2, '1', '1', '5''0', 'ELL   90 SHORT', '1', 'CL', 'RED', 'SCH40', 'TT'),"
        "('12', 1, '1', '1', '5''0', 'ELL   90 SHORT', '1', 'CL', 'RED', 'SCH40', 'TT')");
    prompts.Allow("");
    ASSERT_TRUE(Convert({.addDotLines = true}).done);
    QStringList labels;
    for (const Row& line : Table("SELECT Label FROM Line WHERE PipeCode = 'PD4021' AND Abbr = 'EC' ORDER BY SortOrder"))
        labels << line.Trimmed(Line::Label);
    EXPECT_THAT(labels, ElementsAre("1.1", "1.2", "1.3", "1.4", "12.1"));
}

/// One branch line of its own in place of the sample's, each row (Length, Fitting, FitSizes, MakeOn, DimType,
/// EndPrep, Diameter) in its order.
QString BranchRows(std::initializer_list<std::array<const char*, 7>> rows) {
    // The sample's branch lines are deleted first, so section 7 is the only one left and tests can
    // select by that label.
    QString sql =
        "DELETE FROM LineHeader; DELETE FROM LineData;"
        "INSERT INTO LineHeader (SectionID, PipeType, NumDups) VALUES ('7', 'SCH40', '1');";
    int refNum = 0;
    // RefNum counts up from 1 to keep the rows in the order given. The quote that marks feet is
    // doubled for SQL, so 5'0 is written as 5''0. The number is filled in first, which leaves %2
    // to %8 for the single call with the texts; the diameter stands last in the array but second
    // in the statement.
    for (const auto& [length, fitting, sizes, makeOn, dimType, endPrep, diameter] : rows)
        sql += QString(
                   "INSERT INTO LineData (SectionID, RefNum, Quantity, Diameter, Length, Fitting, FitSizes, MakeOn,"
                   " DimType, ColorCode, PipeType, EndPrep) VALUES ('7', %1, '1', '%2', '%3', '%4', '%5', '%6',"
                   " '%7', 'RED', 'SCH40', '%8');")
                   .arg(++refNum)
                   .arg(diameter, QString(length).replace("'", "''"), fitting, sizes, makeOn, dimType, endPrep);
    return sql;
}

// A blank inside a length is told, on the first row of its line, unless it stands before a quarter, half or three
// quarters; the length is read all the same.
TEST_F(HlfImportTest, ABlankInsideABranchLengthIsToldAndTheLengthStillRead) {
    // In 10' 6 the blank stands before whole inches and is told. In the other two it stands before
    // 1/2, once even doubled, and passes without a message. All three are read to their full
    // length.
    for (const auto& [length, read, told] : {std::tuple<const char*, const char*, bool>{"10' 6", "10-6", true},
                                             {"4'6  1/2", "4-6.5", false},
                                             {"4'6 1/2\"", "4-6.5", false}}) {
        SCOPED_TRACE(length);
        ASSERT_TRUE(ConvertSampleEdited(BranchRows({{length, "ELL   90 SHORT", "1", "", "CL", "TT", "1"}})));
        const Row line = Table("SELECT * FROM Line WHERE Label = '7'").at(0);
        EXPECT_EQ(line.Get(Line::Feet).ToText() + "-" + line.Trimmed(Line::sInch), read);
        // The message is compared as a whole line with count, so any other wording would show as
        // zero; filter, used elsewhere, is content with a part of the line.
        EXPECT_EQ(Errors().count(QString("ERROR: Found an extra space in ") + length + " for Line # 7"), told ? 1 : 0);
    }
}

// Twelve inches written after the feet are one foot more, in a cut length and in a centre-to-centre one.
TEST_F(HlfImportTest, TwelveInchesOfABranchRowAreAFoot) {
    Edit(BranchRows({{"5'12", "ELL   90 SHORT", "1", "", "CL", "GT", "1"},
                     {"3'12\"", "ELL   90 SHORT", "1", "", "CC", "GT", "1"}}));
    prompts.Allow("");
    ASSERT_TRUE(Convert().done);
    QStringList lengths;
    for (const Row& line : Table("SELECT * FROM Line WHERE Label = '7' ORDER BY SortOrder"))
        lengths << QString("%1-%2 %3 cc %4-%5")
                       .arg(line.Get(Line::Feet).ToText(), line.Trimmed(Line::sInch), line.Get(Line::Inches).ToText(),
                            line.Get(Line::FeetCC).ToText(), line.Trimmed(Line::sInchCC));
    // 5'12 becomes 6 feet, and the inches column agrees with 72. The centre-to-centre row becomes
    // 4 feet in its own columns, while its cut length stays unset with 0 inches, because the
    // takeouts have not been worked out yet.
    EXPECT_THAT(lengths, ElementsAre("6-0 72 cc -", "- 0 cc 4-0"));
}

TEST_F(HlfImportTest, BranchRowsKeepTheirFittingsEndsAndLengths) {
    // The rows cover, in order, an elbow, a cap of no length after it, pipe without a fitting, an
    // elbow with a MakeOn of 3, and two centre-to-centre rows, the second again a cap of no
    // length.
    Edit(BranchRows({{"5'0", "ELL   90 SHORT", "1", "", "CL", "GT", "1"},
                     {"0'0", "CAP   THREADED", "1", "", "CL", "TG", "1"},
                     {"4'0", "NO FITTING", "1", "", "CL", "GT", "1"},
                     {"3'0", "ELL   90 SHORT", "1", "3", "CL", "TT", "1"},
                     {"6'0", "ELL   90 SHORT", "1", "", "CC", "TT", "1"},
                     {"0'0", "CAP   THREADED", "1", "", "CC", "TT", "1"}}));
    prompts.Expect("Center to Center lengths encountered in the file.").Allow("");
    ASSERT_TRUE(Convert().done);
    const Rows lines = Table("SELECT * FROM Line WHERE Label = '7' ORDER BY SortOrder");
    ASSERT_EQ(lines.size(), 6U);
    QStringList rows;
    for (const Row& line : lines)
        rows << QString("%1 %2 %3 %4-%5 cc %6-%7 %8")
                    .arg(line.Trimmed(Line::Abbr), line.Trimmed(Line::EndOp), line.Trimmed(Line::Size4),
                         line.Get(Line::Feet).ToText(), line.Trimmed(Line::sInch), line.Get(Line::FeetCC).ToText(),
                         line.Trimmed(Line::sInchCC), line[Line::CCinput] ? "CC" : "CL");
    // The elbow entered as GT comes out as TG, while the pipe without a fitting keeps GT. The
    // MakeOn of 3 appears as BULL in the fourth size. Centre-to-centre rows fill only the second
    // pair of lengths.
    EXPECT_THAT(rows, ElementsAre("EC TG  5-0 cc - CL", "CAPC TG  0-0 cc - CL", "NF GT  4-0 cc - CL",
                                  "EC TT BULL 3-0 cc - CL", "EC TT  - cc 6-0 CC", "CAPC TT  - cc 0-0 CC"));
    EXPECT_TRUE(lines[3][Line::BullAvail]);
    // The fitting of no length is combined with the line before it, which points back at it.
    EXPECT_EQ(lines[1].Get(Line::AddFitToID).ToInt(), lines[0].Get(Line::ID).ToInt());
    // The link is kept on both lines, so the two IDs have to agree in both directions; a change
    // that sets only one of them would break the pair.
    EXPECT_EQ(lines[0].Get(Line::AddFitFromID).ToInt(), lines[1].Get(Line::ID).ToInt());
    // The last cap has no length either, but it was measured centre to centre, so it stays a line
    // of its own with no link to the row before.
    EXPECT_EQ(lines[5].Get(Line::AddFitToID).ToInt(), 0);
    EXPECT_EQ(Errors()
                  .filter("WARNING: Found a Zero Length in the Line Data for Line # 7 and assuming a Combined "
                          "fitting of : CAPC: 1  Black")
                  .size(),
              1);
}

TEST_F(HlfImportTest, DecimalLengthsAreAskedAboutAndKeptToTheMillimetre) {
    Edit(BranchRows({{"10.5", "ELL   90 SHORT", "1", "", "CL", "TT", "1"}}));
    // Answering No leaves the length in feet and inches, where a decimal is an error to be told.
    // The same kind of length is accepted without a message once the answer is Yes, as the second
    // half shows.
    prompts.Expect("Is this job entered in Metric Units?", Answer::No).Allow("");
    ASSERT_TRUE(Convert().done);
    EXPECT_EQ(Errors().filter("ERROR: Found a decimal in the length of 10.5 for Line # 7").size(), 1);

    Edit(BranchRows({{"2.4569", "ELL   90 SHORT", "150", "", "CL", "TT", "150"},
                     {"1.001", "ELL   90 SHORT", "150", "", "CL", "TT", "150"},
                     {"19.999", "ELL   90 SHORT", "150", "", "CC", "TT", "150"}}));
    // The first half already wrote the job, so this conversion also has to be allowed to overwrite
    // it.
    prompts.Expect("Is this job entered in Metric Units?", Answer::Yes)
        .Expect("already exists.  Overwrite?", Answer::Yes)
        .Allow("");
    ASSERT_TRUE(Convert().done);
    const Rows lines = Table("SELECT * FROM Line WHERE Label = '7' ORDER BY SortOrder");
    ASSERT_EQ(lines.size(), 3U);
    EXPECT_EQ(lines[0].Trimmed(Line::SizeP), "6");
    EXPECT_EQ(lines[0].Trimmed(Line::MetSizeP), "150");
    // Digits past the millimetre are cut off, not rounded: 2.4569 metres give 2456. A length such
    // as 1.001 has no exact binary form, so cutting off a plain product could lose a millimetre
    // and give 1000.
    EXPECT_EQ(lines[0].Trimmed(Line::MetLen), "2456");
    EXPECT_EQ(lines[1].Trimmed(Line::MetLen), "1001");
    EXPECT_EQ(lines[2].Trimmed(Line::MetLenCC), "19999");
    EXPECT_TRUE(Errors().filter("decimal").isEmpty());
}

TEST_F(HlfImportTest, AMetricJobKeepsTheMillimetresOfItsLengthsWhenItFirstOpens) {
    // The project declares itself metric here, where the test before left the units to the answer
    // alone. The lengths fall between whole millimetres, so any further rounding on opening would
    // be seen.
    Edit("UPDATE JobHeader SET [Project Units] = 'Metric';" +
         BranchRows({{"2.8575", "ELL   90 SHORT", "25", "", "CL", "TT", "25"},
                     {"2.4321", "COUP  STRAIGHT", "32", "", "CL", "TT", "32"},
                     {"1.8288", "ELL   90 SHORT", "25", "", "CC", "TT", "25"}}));
    prompts.Allow("", Answer::Yes);
    ASSERT_TRUE(Convert().done);
    const QString branch = "SELECT * FROM Line WHERE Label = '7' ORDER BY SortOrder";
    // Shows the cut length before the slash and the centre-to-centre length after it. Straight
    // after the conversion only the measured one is filled in, which is why the third row starts
    // with the slash.
    const auto millimetres = [](const Rows& lines) {
        QStringList lengths;
        for (const Row& line : lines)
            lengths << line.Trimmed(Line::MetLen) + "/" + line.Trimmed(Line::MetLenCC);
        return lengths;
    };
    EXPECT_THAT(millimetres(Table(branch)), ElementsAre("2857/", "2432/", "/1828"));

    OpenedJob opened = DefineJob(db, {.path = folder.Path("CLINIC.job")});
    ASSERT_TRUE(opened);
    ApplyCADAdjustments(*opened.job);
    const Rows lines = opened.job->file.Query(branch);
    const QStringList kept = millimetres(lines);
    ASSERT_EQ(kept.size(), 3);
    // What was measured stays; the other length is the takeouts' and may be rounded.
    EXPECT_TRUE(kept[0].startsWith("2857/")) << kept[0].toStdString();
    EXPECT_TRUE(kept[1].startsWith("2432/")) << kept[1].toStdString();
    EXPECT_TRUE(kept[2].endsWith("/1828")) << kept[2].toStdString();
    // 2.8575 metres are exactly 112.5 inches. The inches must come from the length as written: the
    // 2857 whole millimetres kept beside them would give slightly less.
    EXPECT_EQ(lines[0].Get(Line::Feet).ToInt() * 12 + lines[0].Get(Line::sInch).ToDouble(), 112.5);
}

TEST_F(HlfImportTest, AQuantityBeyondAnyCountIsToldAndLeftOut) {
    // The section is made twice, so the first row would ask for 4,000,000,000 pieces, which is
    // more than a 32-bit signed count can hold. That row alone is dropped with a message. The
    // second still comes in, with its quantity of 1 doubled to 2.
    ASSERT_TRUE(ConvertEdited(
        BranchRows({{"5'0", "ELL   90 SHORT", "1", "", "CL", "TT", "1"},
                    {"4'0", "ELL   90 SHORT", "1", "", "CL", "TT", "1"}}) +
        "UPDATE LineHeader SET NumDups = '2'; UPDATE LineData SET Quantity = '2000000000' WHERE RefNum = 1;"));
    EXPECT_THAT(Lines("Label = '7'"), ElementsAre("7 2 EC 4-0"));
    EXPECT_EQ(Errors().filter("ERROR: Trying to add material line item for Label 7").size(), 1);
}

TEST_F(HlfImportTest, AJobThatCannotBeWrittenIsNotMadeWithRowsMissing) {
    prompts.Allow("", Answer::Yes);
    // Collects lines, outlets and pipe groups as text, and last the number of lines whose group is
    // missing. Comparing it all at once catches a job in which any of these tables was written
    // only in part.
    const auto contents = [&] {
        QStringList rows = Lines();
        for (const Row& outlet : Table("SELECT * FROM Outlets ORDER BY ID"))
            rows << outlet.Trimmed(Outlets::Outlet) + " " + outlet.Trimmed(Outlets::Size);
        for (const Row& group : Table("SELECT * FROM PipeGroup ORDER BY SortOrder"))
            rows << group.Trimmed(PipeGroup::PipeCode) + " " + group.Trimmed(PipeGroup::Color);
        rows << Table("SELECT COUNT(*) AS N FROM Line WHERE PipeID NOT IN (SELECT ID FROM PipeGroup)")
                    .at(0)
                    .Get("N")
                    .ToText();
        return rows;
    };
    // This undisturbed conversion gives the contents that each later success has to match. It also
    // leaves a job in place, so the runs below overwrite an existing one.
    ASSERT_TRUE(Convert().done);
    const QStringList whole = contents();
    bool made = false;
    FailEachWrite({.run =
                       [&] {
                           // Cleared before the call, because a conversion that ends in an
                           // exception never reaches the assignment, and the check would then go
                           // by the result of an earlier run.
                           made = false;
                           made = Convert().done;
                       },
                   .check =
                       [&] {
                           // A full disk stops the conversion: it never passes for a problem of the project's rows.
                           if (made) {
                               EXPECT_EQ(contents(), whole);
                           }
                       }});
}

TEST(HlfCodesTest, MetresAreKeptToTheMillimetreTheyWereWrittenTo) {
    QStringList wrong;
    for (int mm = 1; mm <= 19999; ++mm) {
        // The millimetres are padded to three digits, so 5 becomes 0.005 and 1001 becomes 1.001.
        // Without the padding 1001 would read 1.1, which is 1100 millimetres.
        const QString metres = QString("%1.%2").arg(mm / 1000).arg(mm % 1000, 3, 10, QChar('0'));
        // Failures are collected and compared once at the end, so one run shows every length that
        // goes wrong instead of stopping at the first or printing thousands of reports.
        if (HlfMillimetres(metres) != mm)
            wrong << metres;
    }
    EXPECT_THAT(wrong, testing::IsEmpty());
    // The fourth decimal is dropped, although rounding would give 2457.
    EXPECT_EQ(HlfMillimetres("2.4569"), 2456);
    EXPECT_EQ(HlfMillimetres("0"), 0);
}

TEST_F(HlfImportTest, ALongMainIsCutIntoPiecesThatKeepItsLength) {
    ASSERT_TRUE(ConvertEdited(
        "DELETE FROM MainData WHERE SectionID = 'M2';"
        "UPDATE MainData SET Length = '50''' WHERE SectionID = 'M-1' AND RefNum = 1;"
        "DELETE FROM MainData WHERE SectionID = 'M-1' AND RefNum > 1;"
        "INSERT INTO MainData (SectionID, RefNum, Length, Fitting, FitSizes, FitPos, Diameter, ColorCode, PipeType,"
        "EndPrep) VALUES ('M-1', 2, '50''', 'NO FITTING', '4', '0', '4', 'RED', 'SCH10', 'GG')"));
    // The two rows of 50 feet describe the same run of pipe, so the pieces add up to 50 feet and
    // not to 100: 21, 21 and 8. Each of the two cuts is told with a message of its own.
    EXPECT_THAT(Lines("Label = 'M1'"), ElementsAre("M1 1 NF 21-", "M1 1 NF 21-", "M1 1 NF 8-"));
    EXPECT_EQ(Errors().filter("Pipe too long on Main # M1").size(), 2);
}

TEST_F(HlfImportTest, AMetricOutletNearTheCutKeepsTheClearanceOfItsInchSize) {
    // A 50 mm outlet at 6.4254 m, an inch past the 21 feet of the pipe: the cut goes back by the clearance of
    // a 2-inch outlet, not by that of a 50-inch one.
    Edit(
        "UPDATE JobHeader SET [Project Units] = 'Metric';"
        "DELETE FROM MainData WHERE SectionID = 'M2';"
        "DELETE FROM MainData WHERE SectionID = 'M-1' AND RefNum > 1;"
        "UPDATE MainData SET Length = '6.4254', Diameter = '100' WHERE SectionID = 'M-1';"
        "INSERT INTO MainData (SectionID, RefNum, Length, Fitting, FitSizes, FitPos, Diameter, ColorCode, PipeType,"
        "EndPrep) VALUES ('M-1', 2, '6.4254', 'GOL', '100X50', '1', '100', 'RED', 'SCH10', 'GG')");
    prompts.Expect("Is this job entered in Metric Units?", Answer::Yes).Allow("");
    ASSERT_TRUE(Convert().done);
    const Rows pieces = Table("SELECT * FROM Line WHERE Label = 'M1' ORDER BY SortOrder");
    ASSERT_EQ(pieces.size(), 2U);
    // 6.4254 metres are about 252.97 inches. A 2-inch outlet needs 3 3/16 inches of clearance, so
    // the cut falls near 248.8 and leaves about 4.2 inches. The bounds allow for rounding, but
    // would catch the much larger clearance of a size read as 50 inches.
    const double rest = pieces[1].Get(Line::Inches).ToDouble();
    EXPECT_GT(rest, 3.5);
    EXPECT_LT(rest, 5.0);
    EXPECT_NEAR(pieces[0].Get(Line::Inches).ToDouble() + rest, 253, 0.3);
    const Row outlet = Table("SELECT * FROM Outlets ORDER BY ID").at(0);
    // The outlet stands at the very end of the main, past the cut, so it has to belong to the
    // second piece.
    EXPECT_EQ(outlet.Get(Outlets::LineID).ToInt(), pieces[1].Get(Line::ID).ToInt());
}

TEST_F(HlfImportTest, AnOutletMovedPastTheCutKeepsItsOwnClearanceWhenAnElbowEndsTheMain) {
    // A 2-inch outlet at 20'11 on a 21-foot pipe, and an elbow that takes the main to 21'1: the cut goes back by
    // the outlet's clearance, not by that of the elbow's missing outlet size.
    ASSERT_TRUE(ConvertEdited(
        "DELETE FROM MainData WHERE SectionID = 'M2';"
        "DELETE FROM MainData WHERE SectionID = 'M-1' AND RefNum > 1;"
        "UPDATE MainData SET BreakMark = '', Length = '0''', FitPos = '0' WHERE SectionID = 'M-1';"
        "INSERT INTO MainData (SectionID, RefNum, Length, Fitting, FitSizes, FitPos, Diameter, ColorCode, PipeType,"
        "EndPrep) VALUES ('M-1', 2, '20''11', 'GOL', '4X2', '1', '4', 'RED', 'SCH10', 'GG'),"
        "('M-1', 3, '0''2', 'GELL  90', '4', 'W', '4', 'RED', 'SCH10', 'GG')"));
    const Rows pieces = Table("SELECT * FROM Line WHERE Label = 'M1' AND Abbr <> 'GE' ORDER BY SortOrder");
    ASSERT_EQ(pieces.size(), 2U);
    // The outlet is at 251 inches and the main ends at 253. The cut goes to 252 less 3.1875, or
    // 248.8125, which leaves 4.1875 for the second piece and puts the outlet 2.1875 into it. The
    // tolerance of 0.07 admits a length rounded by a sixteenth of an inch.
    EXPECT_NEAR(pieces[0].Get(Line::Inches).ToDouble(), 252 - 3.1875, 0.07);
    EXPECT_NEAR(pieces[1].Get(Line::Inches).ToDouble(), 4.1875, 0.07);
    const Row outlet = Table("SELECT * FROM Outlets ORDER BY ID").at(0);
    EXPECT_EQ(outlet.Get(Outlets::LineID).ToInt(), pieces[1].Get(Line::ID).ToInt());
    EXPECT_NEAR(outlet.Get(Outlets::sInch).ToDouble(), 2.1875, 0.07);
}

TEST_F(HlfImportTest, AMetricHangerLengthIsAllOfItsMillimetres) {
    Edit(
        "UPDATE JobHeader SET [Project Units] = 'Metric';"
        "UPDATE HangerData SET Dim = '450', Size = '25' WHERE RefNum = 1");
    prompts.Expect("Is this job entered in Metric Units?", Answer::Yes).Allow("");
    ASSERT_TRUE(Convert().done);
    const Row hanger = Table("SELECT * FROM Line WHERE Label = 'H1' ORDER BY SortOrder").at(0);
    // 450 divided by 25.4 is 17.72, which is taken to the quarter inch as 17.75. All of the number
    // counts as millimetres and none of it as metres, unlike the lengths of pipe.
    EXPECT_EQ(hanger.Trimmed(Line::Size2), "17.75");
    EXPECT_EQ(hanger.Trimmed(Line::Size1), "1");
    EXPECT_TRUE(Table("SELECT Metric FROM JobHeader").at(0).Get(JobHeader::Metric).ToBool());
}

TEST_F(HlfImportTest, AMainJustShortOfItsPipesLengthIsNotCutWithoutAnOutletNearItsEnd) {
    ASSERT_TRUE(ConvertEdited(
        "DELETE FROM MainData WHERE SectionID = 'M2';"
        "UPDATE MainData SET Length = '20''11' WHERE SectionID = 'M-1' AND RefNum = 1;"
        "DELETE FROM MainData WHERE SectionID = 'M-1' AND RefNum > 1;"
        "INSERT INTO MainData (SectionID, RefNum, Length, Fitting, FitSizes, FitPos, Diameter, ColorCode, PipeType,"
        "EndPrep) VALUES ('M-1', 2, '20''11', 'NO FITTING', '4', '0', '4', 'RED', 'SCH10', 'GG')"));
    // The main is 251 inches on a pipe of 252. That is nearer to the pipe's end than an outlet's
    // clearance, but with no outlet there is nothing to keep clear, so the main stays whole and in
    // one line.
    EXPECT_THAT(Lines("Label = 'M1'"), ElementsAre("M1 1 NF 20-11"));
}

TEST_F(HlfImportTest, HangerSizesThatSuggestMillimetresAreAskedAbout) {
    // The project does not call itself metric here; the size of 25 and the length of 450 are
    // enough to bring up the question. After a No the size stays 25 and the job is not marked as
    // metric.
    Edit("UPDATE HangerData SET Dim = '450', Size = '25' WHERE RefNum = 1");
    prompts.Expect("Is this job entered in Metric Units?", Answer::No).Allow("");
    ASSERT_TRUE(Convert().done);
    const Row hanger = Table("SELECT * FROM Line WHERE Label = 'H1' ORDER BY SortOrder").at(0);
    EXPECT_EQ(hanger.Trimmed(Line::Size1), "25");
    EXPECT_FALSE(Table("SELECT Metric FROM JobHeader").at(0).Get(JobHeader::Metric).ToBool());
}

// Millimetres, when the user says so: a 25 mm hanger of 450 mm is the one-inch hanger of 17 3/4 inches.
TEST_F(HlfImportTest, HangerSizesInMillimetresAreReadAsTheirInchesWhenTheUserSaysSo) {
    Edit("UPDATE HangerData SET Dim = '450', Size = '25' WHERE RefNum = 1");
    prompts.Expect("Is this job entered in Metric Units?", Answer::Yes).Allow("");
    ASSERT_TRUE(Convert().done);
    const Row metric = Table("SELECT * FROM Line WHERE Label = 'H1' ORDER BY SortOrder").at(0);
    EXPECT_EQ(metric.Trimmed(Line::Size1) + " " + metric.Trimmed(Line::Size2), "1 17.75");
    EXPECT_TRUE(Table("SELECT Metric FROM JobHeader").at(0).Get(JobHeader::Metric).ToBool());
}

TEST_F(HlfImportTest, HangerGroupsWhoseNamesDifferByATrailingBlankEachBringTheirOwnHangersOnce) {
    // The second group differs from H1 only by the blank at its end. A comparison that ignores
    // trailing blanks would bring the rows of both groups under each of them, and so each hanger
    // twice.
    ASSERT_TRUE(
        ConvertEdited("INSERT INTO HangerHeader (SectionID) VALUES ('H1 ');"
                      "INSERT INTO HangerData (SectionID, RefNum, Quan, Code, Size, Dim, DimType, NumDups, ColorCode)"
                      " VALUES ('H1 ', 1, 3, '1', '1', '20', 'CL', 1, 'BLUE')"));
    EXPECT_THAT(Lines("Label = 'H1'"), ElementsAre("H1 4 HRR -", "H1 2 HBR -", "H1 3 HRR -"));
    // Only the added hanger has a length of 20, so a count of one shows directly that it was not
    // brought in again with the other group.
    EXPECT_EQ(Table("SELECT * FROM Line WHERE Label = 'H1' AND Size2 = '20'").size(), 1U);
}

TEST_F(HlfImportTest, SectionsWhoseNamesDifferByATrailingBlankEachBringTheirOwnRowsOnce) {
    // A row whose name no section holds exactly, as "Valves", goes to the first section of a like name.
    const struct {
        // Each case names itself for the failure trace, adds its rows to a fresh sample, and
        // selects the lines to compare with those expected. Both mains lose their blank in the
        // label and so share the base M2, which is why they are numbered M2.1 and M2.2. The loose
        // part filed under "Valves" keeps that spelling as its label, but is listed with the first
        // VALVES group, ahead of the part of the second.
        const char* what;
        const char* sql;
        const char* where;
        std::vector<const char*> lines;
    } cases[] = {
        {"branch lines",
         "INSERT INTO LineHeader (SectionID, PipeType, NumDups) VALUES ('2 ', 'SCH40', '1');"
         "INSERT INTO LineData (SectionID, RefNum, Quantity, Diameter, Length, Fitting, FitSizes, DimType, ColorCode,"
         " PipeType, EndPrep) VALUES ('2 ', 1, '5', '1-1/4', '6''0', 'ELL   90 SHORT', '1-1/4', 'CL', 'BLUE',"
         " 'SCH40', 'TT')",
         "Label = '2'",
         {"2 3 EC 4-3", "2 5 EC 6-0"}},
        {"mains",
         "INSERT INTO MainHeader (SectionID, PipeType, NumDup) VALUES ('M2 ', 'SCH10', '1');"
         "INSERT INTO MainData (SectionID, RefNum, Length, Fitting, FitSizes, FitPos, Diameter, ColorCode, PipeType,"
         " BreakMark, EndPrep) VALUES ('M2 ', 1, '7''', '', '', '0', '4', 'RED', 'SCH10', 'X', 'GG'),"
         " ('M2 ', 2, '7''', 'GTEE  STRAIGHT', '4X4X4', '1', '4', 'RED', 'SCH10', '', 'GG')",
         "Label LIKE 'M2%'",
         {"M2.1 2 NF 12-0", "M2.1 2 GTEE -", "M2.2 1 NF 7-0", "M2.2 1 GTEE -"}},
        {"loose parts",
         "INSERT INTO MiscHeader (SectionID) VALUES ('VALVES ');"
         "INSERT INTO MiscData (SectionID, RefNum, Quan, Nomenclature, PN, NumDups)"
         " VALUES ('VALVES ', 1, 5, '1 IN BALL VALVE', 'BV1', 1), ('Valves', 9, 7, '1 IN BALL VALVE', 'BV1', 1)",
         "UPPER(Label) = 'VALVES'",
         {"VALVES 2 VBALL -", "VALVES 2 PD4021 -", "VALVES 1 ?XYZ9 -", "Valves 7 VBALL -", "VALVES 5 VBALL -"}},
        // The loose groups are looked up by their trimmed names; a leading blank still keeps its own rows.
        {"loose parts with a leading blank",
         "INSERT INTO MiscHeader (SectionID) VALUES (' V1'), ('V1');"
         "INSERT INTO MiscData (SectionID, RefNum, Quan, Nomenclature, PN, NumDups)"
         " VALUES (' V1', 1, 3, '1 IN BALL VALVE', 'BV1', 1), ('V1', 1, 4, '1 IN BALL VALVE', 'BV1', 1)",
         "Label = 'V1'",
         {"V1 3 VBALL -", "V1 4 VBALL -"}},
        // A section named twice over is converted twice, as the design program lists it.
        {"hangers named twice",
         "INSERT INTO HangerHeader (SectionID) VALUES ('H1')",
         "Label = 'H1'",
         {"H1 4 HRR -", "H1 2 HBR -", "H1 4 HRR -", "H1 2 HBR -"}},
    };
    for (const auto& [what, sql, where, lines] : cases) {
        SCOPED_TRACE(what);
        ASSERT_TRUE(ConvertSampleEdited(sql));
        EXPECT_THAT(Lines(where), testing::ElementsAreArray(lines));
    }
}

TEST_F(HlfImportTest, ReadsTheDateRequiredAsTheDesignProgramWritesIt) {
    // The three spellings, with dashes, with dots and with no separator, mean the same day. Each
    // pass writes over the job of the one before, for which the general Yes is needed.
    for (const QString date : {"12-31-2021", "12.31.2021", "123121"}) {
        Edit("UPDATE JobHeader SET [Project Date] = '" + date + "'");
        prompts.Allow("", Answer::Yes);
        ASSERT_TRUE(Convert().done);
        EXPECT_EQ(DateOf(Table("SELECT DateReqd FROM JobHeader").at(0).Get(JobHeader::DateReqd).ToDate()),
                  QDate(2021, 12, 31))
            << date.toStdString();
    }
    // A word reads as today, as the shop's other dates do; only a date that no reading can take is told about.
    const QDate today = DateOf(DateTimeOf(clock.Now()));
    const std::pair<QString, QDate> unreadable[] = {{"soon", today}, {"Due March 45", today.addDays(30)}};
    for (const auto& [date, required] : unreadable) {
        Edit("UPDATE JobHeader SET [Project Date] = '" + date + "'");
        // Only the date that falls back to 30 days from now differs from today, so only that one
        // has to announce itself. The word soon must pass without a prompt of this kind.
        if (required != today)
            prompts.Expect("The Date required of " + date + " is invalid.  Using 30 days from now.");
        ASSERT_TRUE(Convert().done);
        // Checked within the loop, so that a prompt which failed to appear is blamed on the date
        // that should have caused it.
        prompts.Verify();
        EXPECT_EQ(DateOf(Table("SELECT DateReqd FROM JobHeader").at(0).Get(JobHeader::DateReqd).ToDate()), required)
            << date.toStdString();
    }
    // Counts over all five conversions of this test: the three good dates and the word must have
    // shown no such box.
    EXPECT_EQ(
        std::ranges::count_if(prompts.shown, [](const MessageBox& box) { return box.caption == "Project Date error"; }),
        1);
}

TEST_F(HlfImportTest, SurvivesDamagedFiles) {
    const QByteArray sample = ReadFileBytes(folder.Path("Sample.HLF"));
    // The second project has each branch row twice, with RefNum raised by 10 to set the copies
    // apart. The damage is thus tried on a larger file as well as on the plain sample.
    Edit(
        "INSERT INTO LineData (SectionID, RefNum, Quantity, Diameter, Length, Fitting, DimType, PipeType)"
        " SELECT SectionID, RefNum + 10, Quantity, Diameter, Length, Fitting, DimType, PipeType FROM LineData");
    FeedDamagedFiles(*this, host, HlfImport, sample, ReadFileBytes(folder.Path("Sample.HLF")), ".HLF", 4127);
}

/// One main of its own in place of the sample's, 4-inch schedule 10, each row (BreakMark, Length, Fitting, FitSizes,
/// FitPos) in its order.
QString MainRows(std::initializer_list<std::array<const char*, 5>> rows) {
    // The section is called M-1, and the label drops the dash, so tests select these lines as M1.
    // Size, colour, pipe type and ends are the same for all rows; what is left to vary is what
    // decides the cuts.
    QString sql =
        "DELETE FROM MainHeader; DELETE FROM MainData;"
        "INSERT INTO MainHeader (SectionID, PipeType, NumDup) VALUES ('M-1', 'SCH10', '1');";
    int refNum = 0;
    // An empty break mark joins a row to the run before it, so the lengths of such rows add up. As
    // with the branch rows, the quote for feet is doubled for SQL and RefNum keeps the given
    // order.
    for (const auto& [breakMark, length, fitting, sizes, fitPos] : rows)
        sql += QString(
                   "INSERT INTO MainData (SectionID, RefNum, BreakMark, Length, Fitting, FitSizes, FitPos, Diameter,"
                   " ColorCode, PipeType, EndPrep) VALUES ('M-1', %1, '%2', '%3', '%4', '%5', '%6', '4', 'RED',"
                   " 'SCH10', 'GG');")
                   .arg(++refNum)
                   .arg(breakMark, QString(length).replace("'", "''"), fitting, sizes, fitPos);
    return sql;
}

/// Each line of the job, in its order: label, Abbr, length in inches, and the lines it links to and from as their
/// places in that order (- for none).
QStringList LinesAndLinks(const Rows& lines) {
    // Links are shown as places in the list, so the expected texts do not depend on the IDs that
    // the file hands out. An ID of 0 means no link. A link to a line outside the list also shows
    // as a dash, so the query has to select the whole main.
    const auto place = [&](int id) {
        for (size_t i = 0; i < lines.size(); ++i)
            if (id != 0 && lines[i].Get(Line::ID).ToInt() == id)
                return QString::number(i);
        return QString("-");
    };
    QStringList shown;
    for (const Row& line : lines)
        shown << QString("%1 %2 %3 to %4 from %5")
                     .arg(line.Trimmed(Line::Label), line.Trimmed(Line::Abbr))
                     .arg(line.Get(Line::Inches).ToDouble(), 0, 'f', 2)
                     .arg(place(line.Get(Line::AddFitToID).ToInt()), place(line.Get(Line::AddFitFromID).ToInt()));
    return shown;
}

// The query has to be ordered by SortOrder, because the links are shown by place. A fatal failure
// in here ends only this helper and not the test, so the cases that follow in a caller's loop
// still run.
void HlfImportTest::ExpectLinesKeptOnOpening(const QString& mains, const std::vector<const char*>& lines) {
    EXPECT_THAT(LinesAndLinks(Table(mains)), testing::ElementsAreArray(lines));
    OpenedJob opened = DefineJob(db, {.path = folder.Path("CLINIC.job")});
    ASSERT_TRUE(opened);
    ApplyCADAdjustments(*opened.job);
    EXPECT_THAT(LinesAndLinks(opened.job->file.Query(mains)), testing::ElementsAreArray(lines));
}

TEST_F(HlfImportTest, AnElbowOnTheRowThatIsCutSitsOnTheLastPiece) {
    // The pieces add up to the main in each case. 25 feet are 252 and 48 inches. 21'1 is cut at
    // 248.75, a clearance short of the pipe's end, and leaves 4.25. 21'2 is cut a clearance short
    // of the main's own end, at 250.75, and leaves 3.25. The last, 20'10, would fit on one pipe,
    // but it ends too near the pipe's length and is cut in the same way. The elbow is linked to
    // the last piece throughout.
    const struct {
        const char* how;
        QString rows;
        std::vector<const char*> lines;
    } cases[] = {
        {"too long, the outlet clear of the cut",
         MainRows({{"", "10'", "GOL", "4X2", "1"}, {"", "15'", "GELL  90", "4", "W"}}),
         {"M1 NF 252.00 to - from -", "M1 NF 48.00 to - from 2", "M1 GE 0.00 to 1 from -"}},
        {"too long, the outlet moved past the cut",
         MainRows({{"", "20'11", "GOL", "4X2", "1"}, {"", "0'2", "GELL  90", "4", "W"}}),
         {"M1 NF 248.75 to - from -", "M1 NF 4.25 to - from 2", "M1 GE 0.00 to 1 from -"}},
        {"too long by less than the clearance",
         MainRows({{"", "10'", "GOL", "4X2", "1"}, {"", "11'2", "GELL  90", "4", "W"}}),
         {"M1 NF 250.75 to - from -", "M1 NF 3.25 to - from 2", "M1 GE 0.00 to 1 from -"}},
        {"an outlet close to the end",
         MainRows({{"", "10'", "GOL", "4X2", "1"}, {"", "10'10", "GELL  90", "4", "W"}}),
         {"M1 NF 246.75 to - from -", "M1 NF 3.25 to - from 2", "M1 GE 0.00 to 1 from -"}},
    };
    for (const auto& [how, rows, lines] : cases) {
        SCOPED_TRACE(how);
        ASSERT_TRUE(ConvertSampleEdited(rows));
        EXPECT_THAT(LinesAndLinks(Table("SELECT * FROM Line WHERE Label = 'M1' ORDER BY SortOrder")),
                    testing::ElementsAreArray(lines));
    }
}

TEST_F(HlfImportTest, AnOutletMovedByACutKeepsItsPlaceOnTheRestWhenTheJobFirstOpens) {
    ASSERT_TRUE(ConvertEdited(
        MainRows({{"", "25'", "GOL", "4X2", "1"}, {"", "5'", "GOL", "4X2", "1"}, {"", "2'", "GELL  90", "4", "W"}})));
    // Shows the place of the line that an outlet sits on, then its own step and its running
    // position. The second outlet is a step of 5 feet past the first, which sits at 4, and so runs
    // at 9.
    const auto outletsOf = [](Connection& file) {
        QStringList shown;
        for (const Row& outlet : file.Query("SELECT Outlets.*, Line.SortOrder AS LineAt FROM Outlets JOIN Line ON "
                                            "Line.ID = Outlets.LineID ORDER BY Outlets.ID"))
            shown << outlet.Get("LineAt").ToText() + " " + outlet.Get(Outlets::Feet).ToText() + "-" +
                         outlet.Trimmed(Outlets::sInch) + " at " + outlet.Trimmed(Outlets::Running);
        return shown;
    };
    // Both on the 11-foot rest of the 32-foot main, at 4 and 9 feet.
    Connection file(folder.Path("CLINIC.job"), OpenMode::ReadOnly);
    EXPECT_THAT(outletsOf(file), ElementsAre("7 4-0 at 4-0", "7 5-0 at 9-0"));
    OpenedJob opened = DefineJob(db, {.path = folder.Path("CLINIC.job")});
    ASSERT_TRUE(opened);
    ApplyCADAdjustments(*opened.job);
    // Opening the job must count from the start of the second piece, as the import did. Counting
    // from the start of the main would put the outlets at 25 and 30 feet, beyond the end of the
    // 11-foot piece.
    EXPECT_THAT(outletsOf(opened.job->file), ElementsAre("7 4-0 at 4-0", "7 5-0 at 9-0"));
}

// By a 21-foot pipe's end, with a 2" outlet's clearance of 3 3/16": an outlet close to the end with too short a row
// after it leaves the main whole; a main just too long whose last row is shorter than the clearance is cut back by the
// clearance, so that the rest is no shorter than it.
TEST_F(HlfImportTest, AMainCloseToItsPipesLengthIsCutOnlyWhereTheClearanceAllows) {
    // The first main is 20'11 and stays whole; only a message tells of the outlet. The second is
    // 21'2, which is 254 inches, and is cut at 248.75, leaving 5.25. The same 21'2 with a long
    // last row is cut at 250.75 instead, so the length of the last row decides which end the
    // clearance is taken from.
    const struct {
        const char* how;
        QString rows;
        std::vector<const char*> lines;
        const char* told;
    } cases[] = {
        {"an outlet close to the end",
         MainRows({{"", "20'10", "GOL", "4X2", "1"}, {"", "0'1", "GELL  90", "4", "W"}}),
         {"M1 1 NF 20-11", "M1 1 GE 0-0"},
         "outlet close to end on Main # M1"},
        {"a short last row",
         MainRows(
             {{"", "10'", "GOL", "4X2", "1"}, {"", "11'", "NO FITTING", "4", "0"}, {"", "0'2", "GELL  90", "4", "W"}}),
         {"M1 1 NF 20-8.75", "M1 1 NF 0-5.25", "M1 1 GE 0-0"},
         "Pipe too long on Main # M1, Length of 21-2 is greater than 21 feet (added an extra pipe entry)."},
    };
    for (const auto& [how, rows, lines, told] : cases) {
        SCOPED_TRACE(how);
        ASSERT_TRUE(ConvertSampleEdited(rows));
        EXPECT_THAT(Lines("Label = 'M1'"), testing::ElementsAreArray(lines));
        // The whole message has to match and to be told once, so a second cut of the same main
        // would be noticed too.
        EXPECT_EQ(Errors().count(told), 1);
    }
}

TEST_F(HlfImportTest, AnOutletClearOfTheCutNearTheEndOfAMainKeepsItsPlace) {
    // A 20'10 main to an elbow on a 21-foot pipe is cut at its own length less the clearance; its outlet at 10' is
    // welded there still, on the first piece, and one by the end goes to the rest.
    const struct {
        // The second main ends at 251.5 inches and has its outlet at 248. The outlet ends up 3.25
        // inches into the second piece, which means that the cut was made that far before it and
        // not beside it.
        const char* how;
        QString rows;
        std::vector<const char*> outlets;
    } cases[] = {
        {"an outlet halfway",
         MainRows({{"", "10'", "GOL", "4X2", "1"}, {"", "10'10", "GELL  90", "4", "W"}}),
         {"0 10-0 at 10-0"}},
        {"an outlet by the end",
         MainRows({{"", "20'8", "GOL", "4X2", "1"}, {"", "0'3 1/2", "GELL  90", "4", "W"}}),
         {"1 0-3.25 at 0-3.25"}},
    };
    for (const auto& [how, rows, outlets] : cases) {
        SCOPED_TRACE(how);
        ASSERT_TRUE(ConvertSampleEdited(rows));
        // The elbow is left out, so that the first two rows are the pieces of pipe, and an outlet
        // can be shown as sitting on piece 0 or piece 1.
        const Rows pieces = Table("SELECT * FROM Line WHERE Label = 'M1' AND Abbr <> 'GE' ORDER BY SortOrder");
        ASSERT_EQ(pieces.size(), 2U);
        QStringList shown;
        for (const Row& outlet : Table("SELECT * FROM Outlets ORDER BY ID"))
            shown << QString("%1 %2-%3 at %4")
                         .arg(outlet.Get(Outlets::LineID).ToInt() == pieces[0].Get(Line::ID).ToInt() ? 0 : 1)
                         .arg(outlet.Get(Outlets::Feet).ToText(), outlet.Trimmed(Outlets::sInch),
                              outlet.Trimmed(Outlets::Running));
        EXPECT_THAT(shown, testing::ElementsAreArray(outlets));
    }
}

TEST_F(HlfImportTest, APipeTooLongBeforeAFittingAlongTheMainIsCutAndTheFittingSitsOnTheLastPiece) {
    // A tee along the main ends the run of pipe before it. 30 feet give 252 and 108 inches. 25
    // feet give 252 and 48, and the 10 feet after the threaded tee start again as a pipe of 120.
    // In the third case the rows before the tee add up to 50 feet, or 252, 252 and 96. The tee
    // belongs to the last piece before it and not to the first.
    const struct {
        const char* how;
        QString rows;
        std::vector<const char*> lines;
    } cases[] = {
        {"a main of one row to a welded tee",
         MainRows({{"", "30'", "GTEE  STRAIGHT", "4X4X4", "1"}}),
         {"M1 NF 252.00 to - from -", "M1 NF 108.00 to - from 2", "M1 GTEE 0.00 to 1 from -"}},
        {"a threaded tee with pipe after it",
         MainRows({{"", "25'", "TEE   STRAIGHT", "4X4X4", "1"}, {"", "10'", "GOL", "4X2", "1"}}),
         {"M1 NF 252.00 to - from -", "M1 NF 48.00 to - from 2", "M1 TC 0.00 to 1 from -", "M1 NF 120.00 to - from -"}},
        {"a tee past an outlet",
         MainRows({{"", "10'", "GOL", "4X2", "1"}, {"", "40'", "GTEE  STRAIGHT", "4X4X4", "1"}}),
         {"M1 NF 252.00 to - from -", "M1 NF 252.00 to - from -", "M1 NF 96.00 to - from 3",
          "M1 GTEE 0.00 to 2 from -"}},
    };
    const char* mains = "SELECT * FROM Line WHERE Label = 'M1' ORDER BY SortOrder";
    for (const auto& [how, rows, lines] : cases) {
        SCOPED_TRACE(how);
        ASSERT_TRUE(ConvertSampleEdited(rows));
        ExpectLinesKeptOnOpening(mains, lines);
    }
}

TEST_F(HlfImportTest, PipeAfterAThreadedTeeOnAMainKeepsItsLengthWhenTheJobFirstOpens) {
    ASSERT_TRUE(ConvertEdited(MainRows({{"", "10'", "GOL", "4X2", "1"},
                                        {"", "5'", "TEE   STRAIGHT", "4X4X4", "1"},
                                        {"", "10'", "GOL", "4X2", "1"},
                                        {"", "2'", "GELL  90", "4", "W"}})));
    // Gives the line's place and the outlet's own step, without the running position, because the
    // point here is that both stay the same when the job opens.
    const auto outletsOf = [](Connection& file) {
        QStringList shown;
        for (const Row& outlet : file.Query("SELECT Outlets.*, Line.SortOrder AS LineAt FROM Outlets JOIN Line ON "
                                            "Line.ID = Outlets.LineID ORDER BY Outlets.ID"))
            shown << outlet.Get("LineAt").ToText() + " " + outlet.Get(Outlets::Feet).ToText() + "-" +
                         outlet.Trimmed(Outlets::sInch);
        return shown;
    };
    const char* mains = "SELECT * FROM Line WHERE Label = 'M1' ORDER BY SortOrder";
    const QStringList converted = LinesAndLinks(Table(mains));
    // The tee parts the main into 10 and 5 feet, which is 180 inches, and 10 and 2 feet, which is
    // 144. Each piece has its own fitting linked at its end.
    EXPECT_THAT(converted, ElementsAre("M1 NF 180.00 to - from 1", "M1 TC 0.00 to 0 from -", "M1 NF 144.00 to - from 3",
                                       "M1 GE 0.00 to 2 from -"));
    Connection file(folder.Path("CLINIC.job"), OpenMode::ReadOnly);
    const QStringList outlets = outletsOf(file);
    EXPECT_EQ(outlets.size(), 2);

    OpenedJob opened = DefineJob(db, {.path = folder.Path("CLINIC.job")});
    ASSERT_TRUE(opened);
    ApplyCADAdjustments(*opened.job);
    // Compared with the text taken after the conversion, so whatever was imported is the measure;
    // the list above has already proved that this text is right.
    EXPECT_EQ(LinesAndLinks(opened.job->file.Query(mains)), converted);
    EXPECT_EQ(outletsOf(opened.job->file), outlets);
    QStringList remarks;
    for (const Row& outlet : opened.job->file.Query("SELECT Comment FROM Outlets ORDER BY ID"))
        remarks << outlet.Trimmed(Outlets::Comment);
    // The rest is counted to the end of the outlet's own pipe. The first outlet stands at 10 of 15
    // feet and the second at 10 of 12, so the tee must count as an end.
    EXPECT_THAT(remarks, ElementsAre("To end:  5-0", "To end:  2-0"));
}

TEST_F(HlfImportTest, ADashBeforeTheFractionOfALengthIsReadAsTheBlankThatItStandsFor) {
    // In 3'-4-3/4" the first dash parts feet from inches and the second stands for the blank
    // before the fraction. This makes 36 and 4.75, or 40.75 inches. Branch lines and mains are
    // converted together, since both have to read it alike.
    ASSERT_TRUE(ConvertEdited(BranchRows({{"10'6-1/2\"", "ELL   90 SHORT", "1", "", "CL", "TT", "1"},
                                          {"3'-4-3/4\"", "ELL   90 SHORT", "1", "", "CL", "TT", "1"}}) +
                              MainRows({{"", "10'6-1/2\"", "GOL", "4X2", "1"}})));
    QStringList lengths;
    for (const Row& line : Table("SELECT * FROM Line WHERE Label IN ('7', 'M1') ORDER BY SortOrder"))
        lengths << line.Trimmed(Line::Label) + " " + line.Get(Line::Feet).ToText() + "-" + line.Trimmed(Line::sInch) +
                       " " + line.Get(Line::Inches).ToText();
    EXPECT_THAT(lengths, ElementsAre("7 10-6.5 126.5", "7 3-4.75 40.75", "M1 10-6.5 126.5"));
    const Row outlet = Table("SELECT * FROM Outlets").at(0);
    EXPECT_EQ(outlet.Get(Outlets::Feet).ToText() + "-" + outlet.Trimmed(Outlets::sInch), "10-6.5");
    EXPECT_TRUE(Errors().filter("Invalid Length").isEmpty());
}

TEST_F(HlfImportTest, APipeTypeInOtherLettersIsTranslatedAndToldOfAsTheSummaryShowsIt) {
    // The two mismatches run in opposite directions: first the project is in small letters against
    // the file's capitals, then the file is written Sch80 against the project's capitals. Neither
    // may lead to the default pipe code.
    Edit("UPDATE LineData SET PipeType = 'sch40' WHERE SectionID = '2'");
    // A temporary connection, gone at the end of the statement, so the change is complete before
    // the conversion reads the translation file.
    Connection(context.folders.htjFolder + context.folders.htjFileName)
        .Execute("UPDATE PipeAbbr SET HLFabbr = 'Sch80' WHERE HLFabbr = 'SCH80'");
    Edit("UPDATE LineData SET PipeType = 'SCH80' WHERE SectionID = '2A'");
    prompts.Allow("");
    ASSERT_TRUE(Convert().done);
    QStringList groups;
    for (const Row& group : Table("SELECT PipeGroup.*, Line.Label FROM PipeGroup JOIN Line ON Line.PipeID = "
                                  "PipeGroup.ID WHERE Line.Label IN ('2', '2A') GROUP BY PipeGroup.ID ORDER BY Label"))
        groups << group.Trimmed("Label") + " " + group.Trimmed(PipeGroup::PipeCode);
    const QStringList errors = Errors();
    EXPECT_EQ(errors.filter("Pipe type sch40 is written SCH40 in the HTJ file, used its pipe code PD4021").size(), 1);
    EXPECT_EQ(errors.filter("Pipe type SCH80 is written Sch80 in the HTJ file, used its pipe code PD8021").size(), 1);
    // The types that agree letter for letter must bring no message of this kind.
    EXPECT_TRUE(errors.filter("Pipe type SCH40 is").isEmpty());

    Rows summary;
    ASSERT_NO_FATAL_FAILURE(
        ReadSummary("SELECT * FROM Summary WHERE Type = 'Line' ORDER BY PipeType, Diameter", summary));
    QStringList shown;
    for (const Row& row : summary)
        shown << row.Trimmed("PipeType") + " " + row.Trimmed("Diameter") + " " + row.Trimmed("Abbr");
    // The summary shows each type as the project writes it, with the pipe code found regardless of
    // case, so the user sees the same translation there as in the job.
    EXPECT_THAT(shown, ElementsAre("SCH40 1 PD4021", "sch40 1-1/4 PD4021", "SCH80 1 PD8021"));
    EXPECT_THAT(groups, ElementsAre("2 PD4021", "2A PD8021"));
}

TEST_F(HlfImportTest, TheRowsOfMainsBecomeTheirPiecesOutletsAndFittings) {
    // The first outlet has the orientation 0, which is replaced by 1. The cap of no length goes
    // onto that outlet. 5'12" counts as 6 feet, so the next outlet runs at 16. In 2'6A the inches
    // cannot be read and are told. The word SIDEWAYS has no orientation and becomes a question
    // mark.
    QString sql = MainRows({{"", "10'", "GOL", "4X2", "0"},
                            {"", "0'", "CAP   THREADED", "4", "1"},
                            {"", "5'12\"", "GOL", "4X2", "UP"},
                            {"", "2'6A", "GOL", "4X2", "1"},
                            {"", "1'", "GOL", "4X2", "SIDEWAYS"}});
    // A name too long for a label; a separator row between two pieces; a main that shares the label base of M-1.
    sql +=
        "INSERT INTO MainHeader (SectionID, PipeType, NumDup) VALUES ('ABCDEFGHIJKLMNOP', 'SCH10', '1'),"
        " ('M3', 'SCH10', '3'), ('M1', 'SCH10', '2');"
        "INSERT INTO MainData (SectionID, RefNum, BreakMark, Length, Fitting, FitSizes, FitPos, Diameter, ColorCode,"
        " PipeType, EndPrep) VALUES ('ABCDEFGHIJKLMNOP', 1, '', '7''', 'NO FITTING', '4', '0', '4', 'RED', 'SCH10',"
        " 'GG'), ('M3', 1, '', '5''', 'NO FITTING', '', '0', '4', 'RED', 'SCH10', 'GG'),"
        " ('M3', 2, 'X', '0''', '', '', '0', '4', '---', 'SCH10', 'GG'),"
        " ('M3', 3, '', '4''', 'GOL', '4X2', '1', '4', 'RED', 'SCH10', 'GG'),"
        " ('M1', 1, '', '7''', 'GOL', '4X2', '1', '4', 'RED', 'SCH10', 'GG');";
    ASSERT_TRUE(ConvertEdited(sql));
    // M-1 and M1 both come down to the base M1 and are therefore numbered, while M3 keeps its
    // plain label on both of its pieces. The quantity is the number of times a main is made, 2 for
    // M1 and 3 for M3.
    EXPECT_THAT(Lines("PipeCode = 'PD1021'"), ElementsAre("ABCDEFGHIJKLMN 1 NF 7-0", "M1.1 1 NF 19-6", "M1.2 2 NF 7-0",
                                                          "M3 3 NF 5-0", "M3 3 NF 4-0"));
    QStringList outlets;
    for (const Row& outlet : Table("SELECT Outlets.*, Line.Label FROM Outlets JOIN Line ON Line.ID = Outlets.LineID "
                                   "ORDER BY Outlets.ID"))
        outlets << QString("%1 %2 %3-%4 at %5 %6 %7 %8")
                       .arg(outlet.Trimmed("Label"), outlet.Get(Outlets::SortOrder).ToText(),
                            outlet.Get(Outlets::Feet).ToText(), outlet.Trimmed(Outlets::sInch),
                            outlet.Trimmed(Outlets::Running), outlet.Trimmed(Outlets::Orien),
                            outlet.Trimmed(Outlets::Outlet), outlet.Trimmed(Outlets::Abbr));
    // The cap of no length sits on the outlet before it, which then counts one further.
    EXPECT_THAT(outlets,
                ElementsAre("M1.1 2 10-0 at 10-0 1 G CAPC", "M1.1 2 6-0 at 16-0 1 G ", "M1.1 3 2-0 at 18-0 1 G ",
                            "M1.1 4 1-0 at 19-0 ? G ", "M1.2 1 7-0 at 7-0 1 G ", "M3 1 4-0 at 4-0 1 G "));
    const QStringList errors = Errors();
    for (const char* line : {
             "HLF file contained an Orientation of 0 for a GOL on Label M1.1.  Import used an orientation of 1 "
             "instead.",
             "Could not find \"CAP   THREADED\" in outlet table of .HTJ file.  Assuming a fitting on the outlet.",
             "ERROR: Invalid Length of 6A for GOL size: 4 x 2 on Main # M1.1",
             "ERROR: HLF FitPos of SIDEWAYS for Label M1.1 not found in conversion Orientation table.  Using ? instead",
         })
        EXPECT_EQ(errors.count(line), 1) << line;
    // At least one message is asked for, because the test leaves open how often the same name is
    // reported.
    EXPECT_GE(errors.count("Label # for ABCDEFGHIJKLMNOP too long, used ABCDEFGHIJKLMN instead"), 1);
}

TEST_F(HlfImportTest, LoosePartsAndHangersAreCountedAsTheShopOrdersThem) {
    Connection(context.folders.htjFolder + context.folders.htjFileName)
        .Execute(
            "INSERT INTO MiscMatl (PartNo, StkDesc, Abbr, Size1, Size2, Finish) VALUES ('000077', 'Drum', 'DRUM', '2',"
            " '', 'Black')");
    // The rows try each way of counting. A NumDups of x counts as 1, which leaves 5 valves, and a
    // NumDups of 3 turns 2 valves into 6. The loose row without a name or number and the hanger
    // row without a code bring no line at all.
    Edit(
        "DELETE FROM MiscData; DELETE FROM HangerData;"
        "INSERT INTO MiscData (SectionID, RefNum, Quan, Nomenclature, PN, NumDups) VALUES"
        " ('VALVES', 1, 100, '1 IN PIPE', '000040', 1), ('VALVES', 2, 3, 'DRUM', '000077', 1),"
        " ('VALVES', 3, 9, '', '', 1), ('VALVES', 4, 5, '1 IN BALL VALVE', 'BV1', 'x'),"
        " ('VALVES', 5, 2, '1 IN BALL VALVE', 'BV1', 3);"
        "INSERT INTO HangerData (SectionID, RefNum, Quan, Code, Size, Dim, DimType, NumDups, ColorCode) VALUES"
        " ('H1', 1, 4, '1', '1', '2''6', 'CC', 1, 'RED'), ('H1', 2, 2, '2', '1 1/2', '18', 'CC', 2, ''),"
        " ('H1', 3, 1, '1', '2', '1''1 1/2', 'CL', 1, 'red'), ('H1', 4, 1, '9', '2', '5/8', 'CL', 1, 'BLUE'),"
        " ('H1', 5, 1, '', '2', '5', 'CL', 1, 'BLUE')");
    prompts.Expect("Could not use NumDups entry of x on Label VALVES.  Using 1 instead.")
        .Expect("Center to Center lengths encountered in the file.")
        .Allow("");
    ASSERT_TRUE(Convert().done);
    QStringList lines;
    // Colour is kept on the pipe group and not on the line, hence the join.
    for (const Row& line : Table("SELECT Line.*, PipeGroup.Color AS Color FROM Line JOIN PipeGroup ON PipeGroup.ID ="
                                 " Line.PipeID WHERE Label IN ('VALVES', 'H1') ORDER BY Line.SortOrder"))
        lines << QString("%1 %2 %3 %4 x %5 %6")
                     .arg(line.Get(Line::Qty).ToText(), line.Trimmed(Line::Abbr), line.Trimmed(Line::Size1),
                          line.Trimmed(Line::Size2), line.Trimmed("Color"), line.Trimmed(Line::Desc));
    // 100 feet of pipe make 4 lengths of 21 feet, with the part length dropped. The hanger without
    // a colour takes the red of the row before it, and red in small letters comes out the same as
    // RED. The lengths are all given in inches: 2'6 is 30, 1'1 1/2 is 13.5 and 5/8 is .625. The
    // unknown code 9 keeps its line behind a question mark.
    EXPECT_THAT(lines, ElementsAre("4 PD4021 1  x NONE PD4021", "3 DRUM 2  x NONE DRUM", "5 VBALL 1  x NONE VBALL",
                                   "6 VBALL 1  x NONE VBALL", "4 HRR 1 30 x RED HRR", "4 HBR 1.5 18 x RED HBR",
                                   "1 HRR 2 13.5 x RED HRR", "1 ?9 2 .625 x BLUE Not Found: 9"));
    const QStringList errors = Errors();
    for (const char* line :
         {"* Changed Qty in Loose PipeGroup on pipe using an Abbr of PD4021 with a Qty of 100 in feet and has been "
          "changed to lengths of pipe with a Qty of 4",
          "* Check Qty in Loose PipeGroup on Abbr of DRUM with a Qty of 3 which is probably in feet and not lengths of "
          "pipe; please adjust Qty",
          "Hanger, Label: H1 Abbr: HRR has a CC length of 30", "Hanger, Label: H1 Abbr: HBR has a CC length of 18",
          "Could not convert Code 9 in Hanger material"})
        EXPECT_EQ(errors.count(line), 1) << line;
}

// Rod sold by the foot comes in pieces as long as its second size; a pipe counted in feet, in pieces as long as the
// pipe comes, taken to the nearest foot. A pipe of no length has no pieces to count: the part is told and left out.
TEST_F(HlfImportTest, LooseMaterialCountedInFeetComesInPiecesOfItsLength) {
    EditCatalogue(
        "UPDATE Pipe SET MaxLen = 10.6 WHERE Abbr = 'PCPVC15';"
        "UPDATE Pipe SET MaxLen = 0 WHERE Abbr = 'PS4020';");
    Connection(context.folders.htjFolder + context.folders.htjFileName)
        .Execute(
            "INSERT INTO MiscMatl (PartNo, StkDesc, Abbr, Size1, Size2, Finish) VALUES"
            " ('ROD10', 'Rod', 'ATRF', '3/8', '120', 'Black'), ('ROD1', 'Rod', 'ATRF', '3/8', '12', 'Black'),"
            " ('0000PV', 'CPVC', 'PCPVC15', '1', '', 'Black'), ('0000PS', 'Pipe', 'PS4020', '1', '', 'Black')");
    // The new section has no rows and must pass without adding a line.
    Edit(
        "DELETE FROM MiscData; DELETE FROM HangerData; INSERT INTO MiscHeader (SectionID) VALUES ('NONE HERE');"
        "INSERT INTO MiscData (SectionID, RefNum, Quan, Nomenclature, PN, NumDups) VALUES"
        " ('VALVES', 1, 50, '3/8 ROD', 'ROD10', 1), ('VALVES', 2, 30, '3/8 ROD', 'ROD1', 2),"
        " ('VALVES', 3, 100, 'CPVC', '0000PV', 1), ('VALVES', 4, 100, 'SCH 10', '0000PS', 1)");
    prompts.Allow("");
    ASSERT_TRUE(Convert().done);
    QStringList lines;
    for (const Row& line : Table("SELECT * FROM Line WHERE Label = 'VALVES' ORDER BY SortOrder"))
        lines << line.Get(Line::Qty).ToText() + " " + line.Trimmed(Line::Abbr) + " " + line.Trimmed(Line::Size2);
    // The first rod is 120 inches, or 10 feet, so 50 feet make 5 pieces. The second is one foot
    // long, so 30 feet made twice stay 60 pieces. A pipe length of 10.6 is taken as 11, and 100
    // feet make 9 pieces; taken as 10 it would have made 10. The part with a pipe length of 0 is
    // missing, which avoids dividing by it.
    EXPECT_THAT(lines, ElementsAre("5 ATRF ", "60 ATRF 12", "9 PCPVC15 "));
    const QStringList errors = Errors();
    for (const char* line :
         {"* Changed Qty in Loose PipeGroup on PN ROD10 Nomenclature \"3/8 ROD\" in Misc material using a translated "
          "Abbr "
          "of ATRF from 50 to 5",
          "* Changed Qty in Loose PipeGroup on pipe using an Abbr of PCPVC15 with a Qty of 100 in feet and has been "
          "changed to lengths of pipe with a Qty of 9",
          "ERROR: Trying to add Loose material: SCH 10"})
        EXPECT_EQ(errors.count(line), 1) << line;
}

// Numbered hangers go on from the last number of their name, in a later group of that name too; a length written
// with a blank inside it is told, and still read as feet and inches.
TEST_F(HlfImportTest, NumberedHangersGoOnFromTheirNamesLastNumber) {
    // The group with the trailing blank shares the base H1, and H2 stands between the two in the
    // header. H3 has no hangers and so uses no number.
    Edit(
        "DELETE FROM MiscData; DELETE FROM HangerData; DELETE FROM HangerHeader;"
        "INSERT INTO HangerHeader (SectionID) VALUES ('H1'), ('H2'), ('H1 '), ('H3');"
        "INSERT INTO HangerData (SectionID, RefNum, Quan, Code, Size, Dim, DimType, NumDups, ColorCode) VALUES"
        " ('H1', 1, 4, '1', '1', '2'' 6', 'CL', 1, 'RED'), ('H1', 2, 2, '2', '1 1/2', '1''1 1/2', 'CL', 1, ''),"
        " ('H2', 1, 1, '1', '2', '20', 'CL', 1, 'RED'), ('H1 ', 1, 3, '1', '1', '12', 'CL', 1, 'RED'),"
        " ('H1 ', 2, 3, '1', '1', '1''0', 'CL', 1, 'RED')");
    prompts.Allow("");
    ASSERT_TRUE(Convert({.addDotHangers = true}).done);
    QStringList lines;
    for (const Row& line : Table("SELECT * FROM Line WHERE Abbr LIKE 'H%' ORDER BY SortOrder"))
        lines << line.Trimmed(Line::Label) + " " + line.Get(Line::Qty).ToText() + " " + line.Trimmed(Line::Size2);
    // The later group goes on with H1.3 and H1.4 and is listed ahead of H2. Restarting it at 1
    // would give two different hangers the same label.
    EXPECT_THAT(lines, ElementsAre("H1.1 4 30", "H1.2 2 13.5", "H1.3 3 12", "H1.4 3 12", "H2.1 1 20"));
    // Only the blank in 2' 6 is told. The one in 1'1 1/2 stands before a fraction and belongs
    // there.
    EXPECT_EQ(Errors().count("ERROR: Found an extra space in 2' 6 for Hanger H1"), 1);
}

TEST_F(HlfImportTest, RefusesWithoutAUsableTranslationFileOrProject) {
    // Kept because the first case clears the name in the settings; it is put back at the end of
    // each pass.
    const QString htj = context.folders.htjFileName;
    // The cases run on one fixture and add up. The table dropped in the second is still missing in
    // the third, so the message about the project has to appear even though the translation file
    // is unusable too.
    const struct {
        const char* what;
        std::function<void()> spoil;
        const char* told;
    } cases[] = {
        {"no translation file chosen", [&] { context.folders.htjFileName.clear(); }, "HTJ file not selected"},
        {"a translation file without its tables",
         [&] { Connection(context.folders.htjFolder + htj).ExecuteScript("DROP TABLE Outlet"); },
         "ERROR trying to create: CORRUPT or UNAVAILABLE HTJ FILE"},
        {"no project", [&] { DeleteFile(folder.Path("Sample.HLF")); }, "Can not find: "},
    };
    for (const auto& [what, spoil, told] : cases) {
        SCOPED_TRACE(what);
        spoil();
        prompts.Expect(told).Allow("");
        EXPECT_FALSE(Convert().done);
        // Neither the job nor an error file may be left, so a refused conversion cannot be taken
        // for a finished one.
        EXPECT_FALSE(FileExists(folder.Path("CLINIC.job")));
        EXPECT_FALSE(FileExists(folder.Path("CLINIC_Errors.txt")));
        context.folders.htjFileName = htj;
    }
}

TEST_F(HlfImportTest, TranslationsThatLeadNowhereAreToldOfAndLeaveAQuestionMark) {
    // Each entry is found in the translation file but leads to something unusable: an abbreviation
    // that the catalogue lacks, an empty orientation, and two orientations that are not valid
    // ones.
    Connection(context.folders.htjFolder + context.folders.htjFileName)
        .ExecuteScript(
            "INSERT INTO Abbr (HLFabbr, abbr, Nomenclature, Finish) VALUES ('WIDGET', 'ZZTOP', 'WIDGET', '');"
            "INSERT INTO Orien (HLFOrien, Orien) VALUES ('SIDE', ''), ('TILT', '5'), ('HALF', '1.50')");
    Edit(BranchRows({{"5'0", "WIDGET", "1", "", "CL", "TT", "1"}}) + MainRows({{"", "10'", "GOL", "4X2", "SIDE"},
                                                                               {"", "10'", "GOL", "4X2", "TILT"},
                                                                               {"", "10'", "GOL", "4X2", "HALF"}}));
    prompts.Allow("");
    ASSERT_TRUE(Convert().done);
    // An abbreviation unknown to the catalogue is still written to the line as the file gives it
    // and is told of in the errors. Only the orientations are replaced by a question mark.
    EXPECT_THAT(Lines("Label = '7'"), ElementsAre("7 1 ZZTOP 5-0"));
    QStringList orientations;
    for (const Row& outlet : Table("SELECT * FROM Outlets ORDER BY ID"))
        orientations << outlet.Trimmed(Outlets::Orien);
    EXPECT_THAT(orientations, ElementsAre("?", "?", "?"));
    const QStringList errors = Errors();
    for (const QString line :
         {"Conversion of WIDGET on line # 7 utilizes a non-existing Korvel Abbr code of ZZTOP  Please correct the HTJ "
          "file",
          "ERROR: HLF FitPos of SIDE for Label M1 results in a blank orientation in Korvel.  Using ? instead",
          "ERROR: HLF FitPos of TILT for Label M1 results in a Non-Valid orientation in Korvel.  Using ? instead",
          "ERROR: HLF FitPos of HALF for Label M1 results in a Non-Valid orientation in Korvel.  Using ? instead"})
        EXPECT_EQ(errors.count(line), 1) << line.toStdString();
}

TEST_F(HlfImportTest, AFittingOfNoLengthAtTheEndOfAMainWithoutOutletsIsAFittingOfThePipe) {
    ASSERT_TRUE(ConvertEdited(MainRows({{"", "10'", "NO FITTING", "4", "0"}, {"", "0'", "CAP   THREADED", "4", "W"}})));
    const char* mains = "SELECT * FROM Line WHERE Label = 'M1' ORDER BY SortOrder";
    // With no outlet for it to sit on, the cap is linked to the pipe itself, which keeps its full
    // 120 inches. The next check makes sure that no outlet record was made for it.
    EXPECT_THAT(LinesAndLinks(Table(mains)), ElementsAre("M1 NF 120.00 to - from 1", "M1 CAPC 0.00 to 0 from -"));
    EXPECT_TRUE(Table("SELECT * FROM Outlets").empty());
    OpenedJob opened = DefineJob(db, {.path = folder.Path("CLINIC.job")});
    ASSERT_TRUE(opened);
    ApplyCADAdjustments(*opened.job);
    EXPECT_THAT(LinesAndLinks(opened.job->file.Query(mains)),
                ElementsAre("M1 NF 120.00 to - from 1", "M1 CAPC 0.00 to 0 from -"));
}

TEST_F(HlfImportTest, FittingsOfNoLengthOneAfterAnotherAtTheEndOfAMainFollowOneAnother) {
    // The fittings form a chain: the elbow points at the pipe and the cap at the elbow, not both
    // at the pipe. In the second case 10 and 35 feet are 540 inches, cut into 252, 252 and 36, and
    // the chain hangs on the last piece. The outlet at 10 feet is on the first piece and so may
    // not take the cap.
    const struct {
        const char* how;
        QString rows;
        std::vector<const char*> lines;
    } cases[] = {
        {"a main without outlets",
         MainRows({{"", "10'", "NO FITTING", "4", "0"},
                   {"", "0'", "GELL  90", "4", "W"},
                   {"", "0'", "CAP   THREADED", "4", "W"}}),
         {"M1 NF 120.00 to - from 1", "M1 GE 0.00 to 0 from 2", "M1 CAPC 0.00 to 1 from -"}},
        {"a main cut past its outlet",
         MainRows({{"", "10'", "GOL", "4X2", "1"},
                   {"", "35'", "GELL  90", "4", "W"},
                   {"", "0'", "CAP   THREADED", "4", "W"}}),
         {"M1 NF 252.00 to - from -", "M1 NF 252.00 to - from -", "M1 NF 36.00 to - from 3", "M1 GE 0.00 to 2 from 4",
          "M1 CAPC 0.00 to 3 from -"}},
    };
    const char* mains = "SELECT * FROM Line WHERE Label = 'M1' ORDER BY SortOrder";
    for (const auto& [how, rows, lines] : cases) {
        SCOPED_TRACE(how);
        ASSERT_TRUE(ConvertSampleEdited(rows));
        ExpectLinesKeptOnOpening(mains, lines);
    }
}

TEST_F(HlfImportTest, AFittingOfNoLengthAtAnOrientationOfAnOutletOnAPipeWithoutOneIsAFittingOfThePipe) {
    // An orientation of 1 would normally place the cap on an outlet. In the first case its own
    // main has none. In the second the only outlet is on the first of three pieces, while the cap
    // stands at the end of the last. Both caps must therefore become fittings of the pipe, linked
    // as in the test before.
    const struct {
        const char* how;
        QString rows;
        const char* where;
        std::vector<const char*> lines;
    } cases[] = {
        // The outlet of the main before gave the cap's orientation.
        {"a main after one with an outlet",
         MainRows({{"", "10'", "GOL", "4X2", "1"}}) +
             "INSERT INTO MainHeader (SectionID, PipeType, NumDup) VALUES ('M9', 'SCH10', '1');"
             "INSERT INTO MainData (SectionID, RefNum, BreakMark, Length, Fitting, FitSizes, FitPos, Diameter,"
             " ColorCode, PipeType, EndPrep) VALUES ('M9', 1, '', '10''', 'NO FITTING', '4', '0', '4', 'RED',"
             " 'SCH10', 'GG'), ('M9', 2, '', '0''', 'CAP   THREADED', '4', '1', '4', 'RED', 'SCH10', 'GG')",
         "Label = 'M9'",
         {"M9 NF 120.00 to - from 1", "M9 CAPC 0.00 to 0 from -"}},
        {"the last piece of a main cut past its outlet",
         MainRows({{"", "10'", "GOL", "4X2", "1"},
                   {"", "35'", "GELL  90", "4", "W"},
                   {"", "0'", "CAP   THREADED", "4", "1"}}),
         "Label = 'M1'",
         {"M1 NF 252.00 to - from -", "M1 NF 252.00 to - from -", "M1 NF 36.00 to - from 3", "M1 GE 0.00 to 2 from 4",
          "M1 CAPC 0.00 to 3 from -"}},
    };
    for (const auto& [how, rows, where, lines] : cases) {
        SCOPED_TRACE(how);
        ASSERT_TRUE(ConvertSampleEdited(rows));
        // Unlike in the tests around it the selection changes with the case, because the first
        // case has to look at the second main.
        const QString mains = QString("SELECT * FROM Line WHERE ") + where + " ORDER BY SortOrder";
        EXPECT_THAT(LinesAndLinks(Table(mains)), testing::ElementsAreArray(lines));
        // Each outlet record is an outlet.
        EXPECT_TRUE(Table("SELECT * FROM Outlets WHERE Outlet IS NULL OR Outlet = ''").empty());
        OpenedJob opened = DefineJob(db, {.path = folder.Path("CLINIC.job")});
        ASSERT_TRUE(opened);
        ApplyCADAdjustments(*opened.job);
        EXPECT_THAT(LinesAndLinks(opened.job->file.Query(mains)), testing::ElementsAreArray(lines));
    }
}

TEST_F(HlfImportTest, AFittingOfNoLengthRightAfterAFittingAlongAMainFollowsIt) {
    // The cap hangs on the fitting before it and not on the pipe, whether that is a tee or an
    // elbow. The second case gives it an orientation as if for an outlet, and the result is the
    // same.
    const struct {
        const char* how;
        QString rows;
        std::vector<const char*> lines;
    } cases[] = {
        {"a cap after a tee",
         MainRows({{"", "12'", "GTEE  STRAIGHT", "4X4X4", "1"}, {"", "0'", "CAP   THREADED", "4", "W"}}),
         {"M1 NF 144.00 to - from 1", "M1 GTEE 0.00 to 0 from 2", "M1 CAPC 0.00 to 1 from -"}},
        {"a cap at an orientation after an elbow",
         MainRows({{"", "10'", "GELL  90", "4", "W"}, {"", "0'", "CAP   THREADED", "4", "1"}}),
         {"M1 NF 120.00 to - from 1", "M1 GE 0.00 to 0 from 2", "M1 CAPC 0.00 to 1 from -"}},
    };
    const char* mains = "SELECT * FROM Line WHERE Label = 'M1' ORDER BY SortOrder";
    for (const auto& [how, rows, lines] : cases) {
        SCOPED_TRACE(how);
        ASSERT_TRUE(ConvertSampleEdited(rows));
        ExpectLinesKeptOnOpening(mains, lines);
    }
}

TEST_F(HlfImportTest, NoFittingAlongAMainIsNoFittingThoughTheTranslationFileLacksIt) {
    ASSERT_TRUE(ConvertEdited(MainRows(
        {{"", "10'", "GOL", "4X2", "1"}, {"", "5'", "NO FITTING", "4", "0"}, {"", "0'", "NO FITTING", "4", "W"}})));
    // The 10 and 5 feet still count towards the pipe, although the second row brings no fitting.
    // The last row, of no length and no fitting, adds neither a line nor a part on the outlet.
    EXPECT_THAT(Lines("Label = 'M1'"), ElementsAre("M1 1 NF 15-0"));
    QStringList outlets;
    for (const Row& outlet : Table("SELECT * FROM Outlets ORDER BY ID"))
        outlets << outlet.Trimmed(Outlets::Outlet) + " " + outlet.Trimmed(Outlets::Running) + " " +
                       outlet.Trimmed(Outlets::Abbr);
    // The outlet's abbreviation is empty: had NO FITTING been taken for a cap, it would show here.
    EXPECT_THAT(outlets, ElementsAre("G 10-0 "));
}

}  // namespace
}  // namespace korvel

namespace korvel {
namespace {

TEST_F(HlfImportTest, AHangerCodeInOtherLettersIsTranslatedByTheImportAndTheSummaryAlike) {
    // The translation file has the code as 3A and the project is changed to 3a, so a comparison
    // that minds the letters would find nothing.
    Connection(context.folders.htjFolder + context.folders.htjFileName)
        .Execute("INSERT INTO Hanger (Assmnumber, Name, Abbr, [Desc]) VALUES ('3A', 'Clevis', 'HBCL', 'Clevis set')");
    Edit("UPDATE HangerData SET Code = '3a' WHERE RefNum = 2");
    prompts.Allow("");
    ASSERT_TRUE(Convert().done);
    QStringList imported;
    for (const Row& hanger : Table("SELECT * FROM Line WHERE Label = 'H1' ORDER BY SortOrder"))
        imported << hanger.Trimmed(Line::Abbr);

    Rows summary;
    ASSERT_NO_FATAL_FAILURE(ReadSummary("SELECT * FROM Summary WHERE Type = 'Hanger' ORDER BY PipeType", summary));
    QStringList shown;
    for (const Row& row : summary)
        shown << row.Trimmed("PipeType") + " " + row.Trimmed("Abbr") + " " + row.Trimmed("Desc");
    EXPECT_THAT(imported, ElementsAre("HRR", "HBCL"));
    // The code stays as the project writes it, while the abbreviation and description come from
    // the translation row. The import must reach the same HBCL, or the viewer would promise
    // something that the job does not hold.
    EXPECT_THAT(shown, ElementsAre("1 HRR Rod and Ring", "3a HBCL Clevis set"));
}

TEST_F(HlfImportTest, MainsAndLooseGroupsComeInTheOrderTheDatabaseListsTheirNamesIn) {
    // A mark that stands after the letters in capitals stands before them in the database's order, as "^" of a
    // coded name does.
    const struct {
        // By character value both the caret and the underscore stand after the capital letters, so
        // a plain comparison would put the coded name of A! after AB, and FDC_1 after FDCA. The
        // expected lists show the opposite. The headers are inserted in the wrong order on
        // purpose, so that keeping their order would fail as well.
        const char* what;
        const char* sql;
        const char* where;
        std::vector<const char*> lines;
    } cases[] = {
        {"mains",
         "DELETE FROM MainHeader; DELETE FROM MainData;"
         "INSERT INTO MainHeader (SectionID, PipeType, NumDup) VALUES ('AB', 'SCH10', '1'), ('A!', 'SCH10', '1');"
         "INSERT INTO MainData (SectionID, RefNum, Length, Fitting, FitSizes, FitPos, Diameter, ColorCode, PipeType,"
         " EndPrep) VALUES ('AB', 1, '7''', 'NO FITTING', '4', '0', '4', 'RED', 'SCH10', 'GG'),"
         " ('A!', 1, '5''', 'NO FITTING', '4', '0', '4', 'RED', 'SCH10', 'GG')",
         "PipeCode = 'PD1021'",
         {"A 1 NF 5-0", "AB 1 NF 7-0"}},
        {"loose parts",
         "DELETE FROM MiscHeader; DELETE FROM MiscData;"
         "INSERT INTO MiscHeader (SectionID) VALUES ('FDCA'), ('FDC_1'), ('FDC\u2019S');"
         "INSERT INTO MiscData (SectionID, RefNum, Quan, Nomenclature, PN, NumDups)"
         " VALUES ('FDCA', 1, 2, '1 IN BALL VALVE', 'BV1', 1), ('FDC_1', 1, 3, '1 IN BALL VALVE', 'BV1', 1),"
         " ('FDC\u2019S', 1, 4, '1 IN BALL VALVE', 'BV1', 1)",
         "Label LIKE 'FDC%'",
         {"FDC\u2019S 4 VBALL -", "FDC_1 3 VBALL -", "FDCA 2 VBALL -"}},
    };
    for (const auto& [what, sql, where, lines] : cases) {
        SCOPED_TRACE(what);
        ASSERT_TRUE(ConvertSampleEdited(sql));
        EXPECT_THAT(Lines(where), testing::ElementsAreArray(lines));
    }
}

TEST_F(HlfImportTest, MainsOfOneNameEachBecomeTheirOwnPipe) {
    // "P " is a main of its own beside "P", and "Q" is listed twice over: none of them goes on the pipe of the one
    // before it.
    ASSERT_TRUE(ConvertEdited(
        "DELETE FROM MainHeader; DELETE FROM MainData;"
        "INSERT INTO MainHeader (SectionID, PipeType, NumDup) VALUES ('P', 'SCH10', '1'), ('P ', 'SCH10', '2'),"
        " ('Q', 'SCH10', '1'), ('Q', 'SCH10', '1');"
        "INSERT INTO MainData (SectionID, RefNum, Length, Fitting, FitSizes, FitPos, Diameter, ColorCode, PipeType,"
        " EndPrep) VALUES ('P', 1, '10''', 'NO FITTING', '4', '0', '4', 'RED', 'SCH10', 'GG'),"
        " ('P', 2, '5''', 'GOL', '4X2', '1', '4', 'RED', 'SCH10', 'GG'),"
        " ('P ', 1, '3''', 'NO FITTING', '4', '0', '4', 'RED', 'SCH10', 'GG'),"
        " ('P ', 2, '2''', 'GOL', '4X2', '1', '4', 'RED', 'SCH10', 'GG'),"
        " ('Q', 1, '4''', 'GOL', '4X2', '1', '4', 'RED', 'SCH10', 'GG')"));
    const auto outletsOf = [](Connection& file) {
        QStringList shown;
        for (const Row& outlet : file.Query("SELECT Outlets.*, Line.Label AS Label FROM Outlets JOIN Line ON Line.ID ="
                                            " Outlets.LineID ORDER BY Outlets.ID"))
            shown << outlet.Trimmed("Label") + " " + outlet.Get(Outlets::Feet).ToText() + "-" +
                         outlet.Trimmed(Outlets::sInch);
        return shown;
    };
    // Each main gets its own numbered label and its full length. An outlet's feet are those of its
    // own row, so the first reads 5-0 although it stands at the end of 15 feet.
    const std::vector<const char*> lines = {"P.1 1 NF 15-0", "P.2 2 NF 5-0", "Q.1 1 NF 4-0", "Q.2 1 NF 4-0"};
    const std::vector<const char*> outlets = {"P.1 5-0", "P.2 2-0", "Q.1 4-0", "Q.2 4-0"};
    EXPECT_THAT(Lines("PipeCode = 'PD1021'"), testing::ElementsAreArray(lines));
    {
        // The inner block ends this connection before the job is opened for changes below.
        Connection file(folder.Path("CLINIC.job"), OpenMode::ReadOnly);
        EXPECT_THAT(outletsOf(file), testing::ElementsAreArray(outlets));
    }
    OpenedJob opened = DefineJob(db, {.path = folder.Path("CLINIC.job")});
    ASSERT_TRUE(opened);
    ApplyCADAdjustments(*opened.job);
    QStringList opening;
    for (const Row& line :
         opened.job->file.Query("SELECT * FROM Line WHERE PipeCode = 'PD1021' ORDER BY SortOrder, ID"))
        opening << line.Trimmed(Line::Label) + " " + line.Get(Line::Qty).ToText() + " " + line.Trimmed(Line::Abbr) +
                       " " + line.Get(Line::Feet).ToText() + "-" + line.Trimmed(Line::sInch);
    EXPECT_THAT(opening, testing::ElementsAreArray(lines));
    // Opening recounts the outlets of each pipe, and must not join pipes whose labels have the
    // same base.
    EXPECT_THAT(outletsOf(opened.job->file), testing::ElementsAreArray(outlets));
}

// A main cut only at its two ends is one pipe of the plain label; one cut between them too numbers its pieces.
TEST_F(HlfImportTest, OnlyAMainCutBetweenItsEndsNumbersItsPieces) {
    QString sql =
        "DELETE FROM MainHeader; DELETE FROM MainData;"
        "INSERT INTO MainHeader (SectionID, PipeType, NumDup) VALUES ('A', 'SCH10', '1'), ('B', 'SCH10', '3');";
    // In A the marks stand at the start and at the end, so its 20 feet are one piece with the
    // plain label. The length on a marked row repeats what the rows after it add up to: 20 is 10
    // and 10, and in B 16 is 6 and 10. B has one more mark in between, which parts it into 8 and
    // 16 feet.
    const std::tuple<const char*, const char*, const char*, const char*, const char*> rows[] = {
        {"A", "X", "20'", "NO FITTING", "0"}, {"A", "", "10'", "GOL", "1"},        {"A", "", "10'", "NO FITTING", "0"},
        {"A", "X", "0'", "NO FITTING", "0"},  {"B", "X", "8'", "NO FITTING", "0"}, {"B", "", "8'", "NO FITTING", "0"},
        {"B", "X", "16'", "NO FITTING", "0"}, {"B", "", "6'", "GOL", "1"},         {"B", "", "10'", "NO FITTING", "0"},
        {"B", "X", "0'", "NO FITTING", "0"}};
    int refNum = 0;
    for (const auto& [main, breakMark, length, fitting, fitPos] : rows)
        sql += QString(
                   "INSERT INTO MainData (SectionID, RefNum, BreakMark, Length, Fitting, FitSizes, FitPos, Diameter,"
                   " ColorCode, PipeType, EndPrep) VALUES ('%1', %2, '%3', '%4', '%5', '4X2', '%6', '4', 'RED',"
                   " 'SCH10', 'GG');")
                   .arg(main)
                   .arg(++refNum)
                   .arg(breakMark, QString(length).replace("'", "''"), fitting, fitPos);
    // RefNum runs on from A into B; it has to rise within a main but need not start at 1.
    ASSERT_TRUE(ConvertEdited(sql));
    EXPECT_THAT(Lines("PipeCode = 'PD1021'"), ElementsAre("A 1 NF 20-0", "B.1 3 NF 8-0", "B.2 3 NF 16-0"));
}

// A loose part takes its abbreviation, sizes and finish from the translation row of its part number, however its
// letters are written; a part that the file does not translate has the listing's finish, not the one before it.
TEST_F(HlfImportTest, ALoosePartHasTheFinishOfItsOwnTranslationOrTheListingsFinish) {
    Connection(context.folders.htjFolder + context.folders.htjFileName)
        .ExecuteScript(
            "INSERT INTO MiscMatl (PartNo, StkDesc, Abbr, Size1, Size2, Size3, Size4, Finish) VALUES"
            " ('MYTEE', 'Tee', 'TC', '2', '2', '1', '', 'Galvanized'), ('NOABBR', 'X', '', '2', '', '', '', "
            "'Galvanized')");
    // Translated and untranslated parts alternate, so a finish or size carried over from the row
    // before would be seen. The part mytee tests the small letters. NOABBR has a translation row
    // but no abbreviation in it, and NOSUCH has no row at all.
    Edit(
        "DELETE FROM MiscData;"
        "INSERT INTO MiscData (SectionID, RefNum, Quan, Nomenclature, PN, NumDups) VALUES"
        " ('VALVES', 1, 3, 'TEE', 'MYTEE', 1), ('VALVES', 2, 1, 'X', 'NOABBR', 1), ('VALVES', 3, 2, 'TEE', 'mytee', 1),"
        " ('VALVES', 4, 1, 'Y', 'NOSUCH', 1)");
    prompts.Allow("", Answer::Yes);
    ASSERT_TRUE(Convert().done);
    QStringList lines;
    for (const Row& line : Table("SELECT * FROM Line WHERE Label = 'VALVES' ORDER BY SortOrder"))
        lines << QStringList{line.Get(Line::Qty).ToText(), line.Trimmed(Line::Abbr),  line.Trimmed(Line::Size1),
                             line.Trimmed(Line::Size2),    line.Trimmed(Line::Size3), line.Trimmed(Line::Finish)}
                     .join(' ');
    const QString finish = db.Defaults().listDefFinish;
    // If the listing's own finish were Galvanized too, the expected lines could not tell a
    // carried-over finish from the right one.
    ASSERT_NE(finish, "Galvanized");
    // A row without an abbreviation counts as no translation: neither its size of 2 nor its finish
    // is taken, and the part number follows a question mark just as for the unknown part.
    EXPECT_THAT(lines, ElementsAre("3 TC 2 2 1 Galvanized", "1 ?NOABBR    " + finish, "2 TC 2 2 1 Galvanized",
                                   "1 ?NOSUCH    " + finish));
}

}  // namespace
}  // namespace korvel
