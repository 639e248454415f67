/*
 * Runs whole stock lists, in the text form and the XML form, through ConvertToJob with TylImport
 * as the reader, then checks the job file and the error file that come of it. Convert writes the
 * bytes as Sample.TYL beside the job; Table and Errors read back what was made, so they mean
 * something only after a conversion. Questions are arranged with prompts before the conversion
 * that asks them. Tests that concern the listing go on to open the job with DefineJob and run
 * ReSynch on it. Small lists are built by StockList, larger ones are the samples with some bytes
 * replaced.
 */
#include "cadimport/tyl/tyl_import.h"

#include <QFile>
#include <QRegularExpression>

#include "cadimport/import_host.h"
#include "cadimport/new_job.h"
#include "cadimport/tyl/size_code.h"
#include "core/context.h"
#include "core/current_customer.h"
#include "core/current_job.h"
#include "core/flag_files.h"
#include "core/folders.h"
#include "core/roles.h"
#include "core/run_flags.h"
#include "damaged_files.h"
#include "data/catalogue/branches.h"
#include "data/open/job_template.h"
#include "data/open/listing_defaults.h"
#include "kit/shop.h"
#include "listing/job/job_marks.h"
#include "listing/job/job_session.h"
#include "listing/job/open/define_job.h"
#include "listing/job/synch/resynch.h"
#include "listing/structure/combining.h"
#include "platform/db/connection.h"
#include "platform/db/data_set.h"
#include "platform/system/files.h"
#include "platform/system/safe_replace.h"
#include "platform/system/shown_paths.h"
#include "schema/job.h"
#include "tessellib/dates.h"
#include "tessellib/pipe_sizes.h"
#include "tessellib/values.h"

namespace korvel {
namespace {

// The head of a stock list for job MILL, project SCHOOL, before its tables.
const QByteArray kMillSchool = "Type: Stocklist\r\nA\r\nB\r\nTable: Jobs\r\nJobName,Project\r\nMILL,SCHOOL\r\n";

/// A stock list of job MILL with these tables, ended as the design program ends one: in its Outlets table, with no
/// line break after the last line.
QByteArray StockList(QByteArray tables) {
    // The trailing breaks go first because the Outlets table added below brings its own leading
    // one. A list that ends in SCH40 and two line breaks becomes SCH40, one line break, then the
    // table's title and headings, with nothing after PartNo2.
    while (tables.endsWith("\r\n"))
        tables.chop(2);
    // A caller that brings its own Outlets table keeps it as written. The search covers the whole
    // text, so these words must not stand in a field of a list that relies on the table being
    // added.
    if (!tables.contains("Table: Outlets"))
        tables += "\r\nTable: Outlets\r\nPipeNo,OutletNo,Position,Orien,x5,PartNo,x7,x8,Size,x10,Desc,x12,PartNo2";
    return kMillSchool + tables;
}

using testing::ElementsAre;

// EXPECT is used because ASSERT cannot stand in a function that returns a value. A sample that
// cannot be opened therefore fails the test by name but still gives empty bytes, and the caller
// runs on with them.
QByteArray SampleBytes(const char* name) {
    QFile file(QString(KORVEL_EXAMPLES) + name);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

TEST(TylSizeCodeTest, GivesTheShopsCodes) {
    // The codes are no plain rounding: 0.875 keeps its leading zero as 0.88 while 0.50 loses it,
    // and 0.8 goes to .88. The 1.2 that stands for 1.25 comes back further down in the SizeP and
    // Size columns of imported rows.
    const std::pair<const char*, const char*> cases[] = {
        {"2.0", "2"},    {"0.50", ".5"}, {"0.875", "0.88"}, {"0.8", ".88"}, {"0.750", ".75"},
        {"1.25", "1.2"}, {"010", "10"},  {"1.5", "1.5"},    {"25", "25"},   {"0.25", ".2"},
    };
    for (const auto& [size, code] : cases)
        EXPECT_EQ(TylSizeCode(size), code) << size;
    // 24.5 still counts as inches and 25 as millimetres. The metric tests below lean on that
    // limit: a single pipe of size 50 or 32 turns its whole job metric.
    EXPECT_TRUE(IsMetricSize("25"));
    EXPECT_FALSE(IsMetricSize("24.5"));
}

class TylImportTest : public ShopTest {
protected:
    // An administrator's import is marked with the plain source code, TYL or TYLX. With neither
    // this role nor managerMode the mark reads Cust/TYLX, so the header checks would fail without
    // this line.
    TylImportTest() { context.roles.adminMode = true; }

    // The source is named Sample.TYL whichever form its bytes are in, so the reader has to tell
    // text from XML by the content. A second call for the same job meets the job file that the
    // first one made, and with it the overwrite question, which the test must have answered
    // beforehand. The job name defaults to MILL because Table and Errors look for that name alone.
    ConvertResult Convert(const QByteArray& source, const QString& job = "MILL") {
        folder.Write("Sample.TYL", source);
        const ConvertRequest request{.type = SourceType::Tyl,
                                     .jobFolder = folder.Path(),
                                     .jobName = job,
                                     .sourceFolder = folder.Path(),
                                     .sourceName = "Sample",
                                     .options = {.combineQty = true}};
        return ConvertToJob(db, request, host, {.reader = TylImport});
    }

    // Opens the finished job afresh and read-only for one query, so the rows are what the import
    // left on disk. A test that converts to another name, such as SOUTH, has to open that file
    // itself.
    Rows Table(const QString& sql) {
        Connection file(folder.Path("MILL.job"), OpenMode::ReadOnly);
        return file.Query(sql);
    }

    // Drops the two lines that stand above the first message, so index 0 is the first problem
    // told. The text may also end in advice on adding codes and a last line break, which leave
    // further items behind the messages. Tests therefore look for a message or take the first few
    // instead of comparing the whole list.
    QStringList Errors() { return QString(folder.Read("MILL_Errors.txt")).split("\r\n").mid(2); }

    PromptingHost host{context, {}};
};

// A pipe that carries its fittings and the same pipe without them are two items: combining the list's like items
// keeps the fittings on as many pipes as the list gave them to.
TEST_F(TylImportTest, LikePipesCombineButNotWithAPipeThatCarriesFittings) {
    QByteArray list = SampleBytes("Sample.TYL");
    // The sample's own record of pipe 1: quantity 2, with EL90T-2, CPLT-2 and CAPT-2 on it. The
    // check that it is there matters, because a replace that finds nothing would leave the list
    // without pipes 7 and 8.
    const QByteArray carrier =
        "1,RED,L1,2,2,10.5,THREAD,THREAD,SCH40,,0,EL90T-2,,CPLT-2,,,,,,CAPT-2,,Branch line,,,,90";
    ASSERT_TRUE(list.contains(carrier));
    // Pipes 7 and 8 equal pipe 1 in colour, label, size, length, ends and pipe code, but have just
    // its first fitting. With a quantity of 1 each they must join into one row of 2. Joining pipe
    // 1 as well would give a row of 4 and put its other fittings on twice as many pipes.
    list.replace(carrier, carrier +
                              "\r\n7,RED,L1,1,2,10.5,THREAD,THREAD,SCH40,,0,EL90T-2,,,,,,,,,,Branch line,,,,90"
                              "\r\n8,RED,L1,1,2,10.5,THREAD,THREAD,SCH40,,0,EL90T-2,,,,,,,,,,Branch line,,,,90");
    prompts.Allow("Could not find TYL Pipe Code");
    ASSERT_TRUE(Convert(list).done);
    OpenedJob opened = DefineJob(db, {.path = folder.Path("MILL.job")});
    ASSERT_TRUE(opened);
    ASSERT_TRUE(ReSynch(*opened.job));
    CombineImportedItems(*opened.job);
    QStringList pieces;
    // Pipes that are added to nothing come first, then quantity and ID settle the order. Both EC
    // rows hold 2, so the ID puts the carrier, read first, before the joined pair. The CC row is
    // at once added and a carrier: the fittings form a chain, with CAPC added to CC and CC to the
    // pipe.
    for (const Row& line :
         opened.job->file.Query("SELECT * FROM Line WHERE Label = 'L1' ORDER BY AddFitToID, Qty DESC, ID"))
        pieces << line.Get(Line::Qty).ToText() + " " + line.Trimmed(Line::Abbr) +
                      (line[Line::AddFitFromID] != 0 ? " carries" : "") + (line[Line::AddFitToID] != 0 ? " added" : "");
    EXPECT_THAT(pieces, ElementsAre("2 EC carries", "2 EC", "2 CC carries added", "2 CAPC added"));
}

TEST_F(TylImportTest, ReadsEverySectionUpToTheLastRecord) {
    prompts.Expect("Could not find TYL Pipe Code: ZZPIPE in STJ file.");
    const ConvertResult result = Convert(SampleBytes("Sample.TYL"));
    ASSERT_TRUE(result.done);

    const Row header = Table("SELECT * FROM JobHeader").at(0);
    EXPECT_EQ(header.Trimmed("Project Name"), "MILL CREEK SCHOOL");
    EXPECT_EQ(header.Trimmed(JobHeader::JobNumber), "J-2207");
    EXPECT_EQ(header.Trimmed(JobHeader::ListerNamePhone), "J. SMITH, Phone: 555-0101");
    EXPECT_EQ(header.Trimmed(JobHeader::Extra1), "CALL FIRST");
    EXPECT_EQ(header.Trimmed(JobHeader::Extra2), "DOCK B");
    EXPECT_EQ(header.Trimmed(JobHeader::Extra3), "KEEP DRY");
    EXPECT_EQ(header.Trimmed(JobHeader::ShipToState), "TX");
    EXPECT_EQ(header.Trimmed(JobHeader::JobSourceCode), "TYL");
    // Month 3 and day 4: a date is read with its month first, as the test of the date forms spells
    // out with 03.04.2025.
    const QDate required = DateOf(header.Get(JobHeader::DateReqd).ToDate());
    EXPECT_EQ(required.month(), 3);
    EXPECT_EQ(required.day(), 4);

    QStringList groups;
    for (const Row& group : Table("SELECT * FROM PipeGroup ORDER BY SortOrder"))
        groups << group.Trimmed(PipeGroup::PipeCode) + " " + group.Trimmed(PipeGroup::Color);
    // A pipe code that the translation file lacks still gets its group, under the code itself with
    // a question mark before it. The pipes keep a place to belong to, and the code can be found in
    // the job. The group of the loose items sorts first.
    EXPECT_THAT(groups, ElementsAre("LOOSE PICKS GREEN", "PD4021 RED", "PD1021 BLUE", "?ZZPIPE BLUE"));

    QStringList lines;
    for (const Row& line : Table("SELECT * FROM Line ORDER BY SortOrder, ID"))
        lines << line.Trimmed(Line::Label) + " " + line.Get(Line::Qty).ToText() + " " + line.Trimmed(Line::Abbr);
    // A pipe record with three fittings gives three rows under one label, each with the pipe's
    // quantity of 2, as L1 shows. V2, whose part is unknown, keeps its part number behind a
    // question mark, the same rule as for pipe codes.
    EXPECT_THAT(lines, ElementsAre("V1 2 VBALL", "V2 1 ?ZZVALVE", "L1 2 EC", "L1 2 CC", "L1 2 CAPC", "A7 6 TC",
                                   "M1 1 GE", "M2 1 NF", "M3 1 NF", "M4 1 NF"));

    QStringList outlets;
    for (const Row& outlet : Table("SELECT * FROM Outlets ORDER BY LineID, SortOrder"))
        outlets << outlet.Get(Outlets::SortOrder).ToText() + " " + outlet.Get(Outlets::Feet).ToText() + "-" +
                       outlet.Trimmed(Outlets::sInch) + " " + outlet.Trimmed(Outlets::Outlet);
    EXPECT_THAT(outlets, ElementsAre("1 2-0 G", "2 3-0 G", "3 4-0 P"));

    const QStringList errors = Errors();
    // One prompt was arranged for ZZPIPE at the start, yet the error file has three lines about
    // it.
    EXPECT_EQ(errors.filter("Pipe Code not in STJ table: ZZPIPE").size(), 3);
    // An outlet whose pipe is not in the list is left out and told, not put on some other pipe.
    // That is why the rows above are three.
    EXPECT_EQ(errors.filter("Outlets record 9 outlet 1 not read: there is no pipe 9").size(), 1);
}

// An outlet fitting is named as the customer's branch welds it, whichever job was worked on before.
TEST_F(TylImportTest, OutletsAreNamedAsTheCustomersBranchWeldsThem) {
    // Gives the grooved outlet the abbreviation GOL40, which comes out in the job as G40 where the
    // branch welds it. The change has to be in the translation file before the first conversion
    // reads it.
    Connection(context.folders.stjFolder + context.folders.stjFileName)
        .Execute("UPDATE Item SET Abbr = 'GOL40' WHERE PartNo = 'GOLET-2'");
    Connection& files = *db.Files().files;
    files.Execute("INSERT INTO Cust (Name) VALUES ('Acme Fire')");
    context.customer.currentCustID = files.Scalar("SELECT MAX(CustID) FROM Cust").ToInt();
    // The current branch is 2567 in both runs, while the customer moves to warehouse 2588 for the
    // second. A name taken from the current branch instead of the customer's would therefore show
    // up as 2 outlets where 0 are expected.
    context.job.currentBranchIndex = db.Branches().BranchSortOrder("2567");
    // Sets the customer's warehouse first and converts afterwards, since the outlets are named
    // during the import. The second run uses another job name, so it meets no file of the first
    // and has no overwriting to ask about. The count then needs a connection of its own, because
    // Table reads MILL.job alone.
    const auto outletsFor = [&](const char* warehouse, const QString& job) {
        files.Execute("UPDATE Cust SET Warehouse = ? WHERE CustID = ?",
                      {QString(warehouse), context.customer.currentCustID});
        prompts.Expect("Could not find TYL Pipe Code: ZZPIPE in STJ file.");
        EXPECT_TRUE(Convert(SampleBytes("Sample.TYL"), job).done);
        return Connection(folder.Path(job + ".job"), OpenMode::ReadOnly)
            .Scalar("SELECT COUNT(*) FROM Outlets WHERE Outlet = 'G40'")
            .ToInt();
    };
    EXPECT_EQ(outletsFor("2567", "MILL"), 2);
    EXPECT_EQ(outletsFor("2588", "SOUTH"), 0);  // where that outlet is not welded
    // The import works by the customer's branch but has to leave the current one as it found it,
    // after both runs.
    EXPECT_EQ(context.job.currentBranchIndex, db.Branches().BranchSortOrder("2567"));
}

TEST_F(TylImportTest, AKnownPipeCodeLeavesNoErrorFile) {
    // The headings name just two columns, yet the whole record is read: fields are taken by their
    // place, not by their heading. In order they are pipe number, colour, label, quantity, size,
    // length, two ends and pipe code, then the assembly's number after an empty field. Here that
    // number is 0, for none, and EL90T-2 is the first fitting.
    const QByteArray file =
        StockList("Table: Piping\r\nPipeNo,Color\r\n1,RED,L1,2,2,10,THREAD,THREAD,SCH40,,0,EL90T-2");
    ASSERT_TRUE(Convert(file).done);
    EXPECT_FALSE(FileExists(folder.Path("MILL_Errors.txt")));
    // The fitting's abbreviation goes on the pipe's own line here, as the pipe has no outlets. On
    // a pipe with outlets it gets a row of its own, as the tee in the metric test does.
    EXPECT_EQ(Table("SELECT Abbr FROM Line").at(0).Trimmed(Line::Abbr), "EC");
    EXPECT_TRUE(context.flags.combineItemsAfterImport);
}

TEST_F(TylImportTest, ABrokenRecordIsLeftOutAndTold) {
    // Three pipes, of which just the last can be read. X1 fails on its own number, and pipe 2
    // names threaded assembly 7 in a list without a table of assemblies. A fault costs the record
    // that holds it, and the conversion still counts as done.
    const QByteArray file = StockList(
        "Table: Piping\r\nPipeNo,Color\r\nX1,RED,L1,2,2,10,THREAD,THREAD,SCH40\r\n"
        "2,RED,L2,1,2,10,THREAD,THREAD,SCH40,,7\r\n3,RED,L3,1,2,10,THREAD,THREAD,SCH40\r\n");
    ASSERT_TRUE(Convert(file).done);
    const Rows lines = Table("SELECT Label FROM Line");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].Trimmed(Line::Label), "L3");
    EXPECT_THAT(Errors().mid(0, 2), ElementsAre("Piping record X1 not read: the pipe number X1 is no whole number",
                                                "Piping record 2 not read: there is no threaded assembly 7"));
}

TEST_F(TylImportTest, ANumberBeyondAnyCountEndsItsRecord) {
    // The assembly's count of 2000000000 still fits a 32-bit integer. Pipe 2 takes the assembly
    // twice, and 2 x 2000000000 = 4000000000 passes the limit of 2147483647, so the product must
    // be checked and not just its factors. 1e308 is a valid double, so being a number is not
    // enough to be a quantity or a length. A nan compares false with either bound, so a range
    // check has to be written to catch it.
    const QByteArray file = StockList(
        "Table: ThreadedPiping\r\nAssyID,Kind,Size,Label,Count\r\n1,T,2,A7,2000000000\r\n"
        "Table: Piping\r\nPipeNo,Color\r\n1,RED,L1,1e308,2,10,THREAD,THREAD,SCH40\r\n"
        "2,RED,L2,2,2,10,THREAD,THREAD,SCH40,,1\r\n3,RED,L3,1,2,1e308,THREAD,THREAD,SCH40\r\n"
        "4,RED,L4,nan,2,10,THREAD,THREAD,SCH40\r\n5,RED,L5,1,2,10,THREAD,THREAD,SCH40\r\n");
    ASSERT_TRUE(Convert(file).done);
    const Rows lines = Table("SELECT Label FROM Line");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].Trimmed(Line::Label), "L5");
    EXPECT_THAT(Errors().mid(0, 4), ElementsAre("Piping record 1 not read: the number 1e308 is out of range",
                                                "Piping record 2 not read: the quantity 4000000000 is out of range",
                                                "Piping record 3 not read: Range check error",
                                                "Piping record 4 not read: the number nan is out of range"));

    QByteArray xml = SampleBytes("Sample.TYLX");
    // In the XML form one such number refuses the whole stock list, where the text form drops a
    // record and goes on.
    xml.replace("rundim=\"60\"", "rundim=\"1e308\"");
    prompts.Expect("The stock list holds a rundim that is no number or out of range");
    EXPECT_FALSE(Convert(xml).done);
    // Nor can an element's count times its group's be one.
    prompts.Expect("The stock list holds a qty that is no number or out of range");
    EXPECT_FALSE(Convert(SampleBytes("Sample.TYLX").replace("qty=\"3\"", "qty=\"2000000000\"")).done);
}

TEST_F(TylImportTest, AWholeStockListIsTakenHoweverItEnds) {
    // The passes below convert to the same MILL.job, so Yes has to be the answer for the old file
    // to be replaced and the conversion to count as done.
    prompts.Allow("", Answer::Yes);
    const QByteArray sample = SampleBytes("Sample.TYL");
    ASSERT_TRUE(Convert(sample).done);
    // The first conversion is the measure for those that follow. Its outlets are counted at once,
    // since agreeing with an empty table would prove nothing.
    const Rows lines = Table("SELECT * FROM Line"), outlets = Table("SELECT * FROM Outlets");
    ASSERT_EQ(outlets.size(), 3u);
    // One line break more, two more, plain line feeds throughout, and an empty line after each
    // line. Empty lines must count neither as records nor as the end of a table.
    for (const QByteArray& file :
         {sample + "\r\n", sample + "\r\n\r\n", QByteArray(sample).replace("\r\n", "\n") + "\n",
          QByteArray(sample).replace("\r\n", "\r\n\r\n")}) {
        ASSERT_TRUE(Convert(file).done) << file.right(20).toStdString();
        EXPECT_EQ(Table("SELECT * FROM Line").size(), lines.size());
        EXPECT_EQ(Table("SELECT * FROM Outlets").size(), outlets.size());
    }
    // The translation file's codes are found whatever their letter case.
    QByteArray lower = sample;
    // The codes for ends, pipes, fittings, outlets and the orientation are lowered, while the
    // table titles stay as they are: the rule about letter case is tested for the codes alone.
    for (const char* code : {"THREAD", "GROOVE", "SCH40", "SCH10", "EL90T-2", "CPLT-2", "GOLET-2", "TOLET-1", "UP"})
        lower.replace(code, QByteArray(code).toLower());
    ASSERT_TRUE(Convert(lower).done);
    QStringList abbrs, lowerAbbrs;
    // These three columns are filled from codes that were lowered. A code missed for its letter
    // case would show here, for instance as the code itself behind a question mark, and the two
    // lists would differ.
    for (const Row& line : lines)
        abbrs << line.Trimmed(Line::Abbr) + line.Trimmed(Line::EndOp) + line.Trimmed(Line::PipeCode);
    for (const Row& line : Table("SELECT * FROM Line"))
        lowerAbbrs << line.Trimmed(Line::Abbr) + line.Trimmed(Line::EndOp) + line.Trimmed(Line::PipeCode);
    EXPECT_EQ(lowerAbbrs, abbrs);
    EXPECT_EQ(Table("SELECT * FROM Outlets WHERE Outlet <> ''").size(), 3u);

    // A job without outlets ends in another table, with or without a line break after it.
    const QByteArray withoutOutlets = sample.left(sample.indexOf("\r\nTable: Outlets"));
    for (const QByteArray& file : {withoutOutlets, withoutOutlets + "\r\n"}) {
        ASSERT_TRUE(Convert(file).done);
        EXPECT_EQ(Table("SELECT * FROM Line").size(), lines.size());
        EXPECT_TRUE(Table("SELECT * FROM Outlets").empty());
    }
}

TEST_F(TylImportTest, AStockListCutInsideALineIsRefusedAndTheOldJobStays) {
    prompts.Allow("Could not find TYL Pipe Code");
    ASSERT_TRUE(Convert(SampleBytes("Sample.TYL")).done);
    const QByteArray before = folder.Read("MILL.job");
    const QByteArray text = SampleBytes("Sample.TYL"), xml = SampleBytes("Sample.TYLX");
    QByteArray misnested = xml;
    // With one closing tag gone, a group is still open when the groups end. The text goes on after
    // that point, so this is told as wrong nesting and not as an early end.
    misnested.replace("</group>\r\n</groups>", "</groups>");
    const std::pair<QByteArray, QString> cuts[] = {
        {text.left(text.size() / 2), "Sample.TYL ends at line 16 before its end"},
        {text.left(text.indexOf("Table: Outlets") + 11), "Sample.TYL ends at line 25 before its end"},
        {text.left(text.indexOf("PipeNo,OutletNo") + 12), "Sample.TYL ends at line 26 before its end"},
        {text.left(text.indexOf(",Desc,x12,PartNo2")), "Sample.TYL ends at line 26 before its end"},
        {text.left(text.indexOf("6,BLUE,M4") + 16), "Sample.TYL ends at line 24 before its end"},
        {text.chopped(3), "Sample.TYL ends at line 30 before its end"},
        {text.left(text.indexOf("PipeNo,Color,Label") - 4), "Sample.TYL ends at line 17 before its end"},
        {xml.left(xml.indexOf("<faboutlet id=\"3\"")), "Sample.TYL ends at line 32 before its end"},
        {xml.left(xml.size() / 2), "Sample.TYL ends at line 17 before its end"},
        {misnested, "Sample.TYL is not well-formed at line 26"},
    };
    for (const auto& [bytes, message] : cuts) {
        prompts.Expect(message);
        EXPECT_FALSE(Convert(bytes).done) << message.toStdString();
        // The old job must be the same to the last byte, so a list that is cut short has to be
        // refused before anything replaces it.
        EXPECT_TRUE(folder.Read("MILL.job") == before) << message.toStdString();
    }
}

TEST_F(TylImportTest, AStockListThatEndsAtALinesEndIsSetAgainstTheJobItWouldReplace) {
    prompts.Allow("Could not find TYL Pipe Code");
    ASSERT_TRUE(Convert(SampleBytes("Sample.TYL")).done);
    const QByteArray before = folder.Read("MILL.job");
    const QByteArray text = SampleBytes("Sample.TYL");
    // Whole as far as anyone can tell from the file: the question says what each would hold.
    const std::pair<QByteArray, QString> cuts[] = {
        {text.left(text.lastIndexOf("\r\n")), "Sample.TYL makes 4 pipe groups, 10 lines, 2 outlets and 3 notes."},
        {text.left(text.indexOf("PipeNo,OutletNo") - 2),
         "Sample.TYL makes 4 pipe groups, 10 lines, 0 outlets and 3 notes."},
        {text.left(text.indexOf("Table: Loose")), "Sample.TYL makes 0 pipe groups, 0 lines, 0 outlets and 3 notes."},
    };
    // The first cut takes the last outlet record away with its line break and leaves 2 outlets of
    // 3. The second ends right after the title of the Outlets table. The third ends before the
    // loose items, so just the header with its 3 notes is left.
    for (const auto& [bytes, makes] : cuts) {
        // The question sets what the list would make beside what the job holds, so a list that
        // lost its tail can be told by its smaller numbers. The answer No has three results to
        // check: the conversion is not done, the job keeps its bytes, and no ~MILL.import.job
        // stays in the folder.
        prompts.Expect("File \"" + folder.Local("MILL.job") + "\" already exists.  Overwrite?\r\n\r\n" + makes +
                           "\r\nMILL.job holds 4 pipe groups, 10 lines, 3 outlets and 3 notes.",
                       Answer::No);
        EXPECT_FALSE(Convert(bytes).done) << makes.toStdString();
        EXPECT_TRUE(folder.Read("MILL.job") == before) << makes.toStdString();
        EXPECT_FALSE(FileExists(folder.Path("~MILL.import.job")));
    }
    // Cut before the threaded assemblies, the list still has its two loose items and the group
    // that holds them, told in the singular as "1 pipe group". Yes replaces the fuller job, and
    // its 10 lines become 2.
    prompts.Expect("Sample.TYL makes 1 pipe group, 2 lines, 0 outlets and 3 notes.", Answer::Yes);
    ASSERT_TRUE(Convert(text.left(text.indexOf("Table: ThreadedPiping"))).done);
    EXPECT_EQ(Table("SELECT * FROM Line").size(), 2u);
}

TEST_F(TylImportTest, ATranslationFileThatCannotBeOpenedStopsTheImport) {
    // Missing.stj is not written, so there is nothing to open; Damaged.stj exists but holds plain
    // text instead of a database. Both must end in the same message and without a job file, so
    // that no job is made with its codes untranslated.
    for (const char* name : {"Missing.stj", "Damaged.stj"}) {
        folder.Write("Damaged.stj", "no database");
        context.folders.stjFolder = folder.Path();
        context.folders.stjFileName = name;
        prompts.Expect("There was a problem trying to open the file\r\n" + folder.Local(name) +
                       "\r\n\r\nPlease try again.");
        EXPECT_FALSE(Convert(SampleBytes("Sample.TYL")).done) << name;
        EXPECT_FALSE(FileExists(folder.Path("MILL.job")));
    }
}

TEST_F(TylImportTest, BlackAndGalvanizedPipeOfOneAbbreviationAreGroupsApart) {
    // Colour, size, length and ends are the same for both pipes; apart from their numbers and
    // labels they differ just in the code, SCH40 against SCH40G. Both codes give one abbreviation,
    // so the finish has to be part of what tells one group from another.
    const QByteArray file = StockList(
        "Table: Piping\r\nPipeNo,Color\r\n1,RED,L1,1,2,10,THREAD,THREAD,SCH40\r\n"
        "2,RED,L2,1,2,10,THREAD,THREAD,SCH40G\r\n");
    ASSERT_TRUE(Convert(file).done);
    QStringList finishes;
    for (const Row& group : Table("SELECT Finish FROM PipeGroup ORDER BY SortOrder"))
        finishes << group.Trimmed(PipeGroup::Finish);
    EXPECT_THAT(finishes, ElementsAre("Black", "Galvanized"));
}

TEST_F(TylImportTest, RefusesAFileThatIsNoStockList) {
    // Against the head that StockList uses, this one has a blank after Stocklist and stops at the
    // title of its Jobs table. It is refused for its format, not told as a list that ends too
    // early.
    prompts.Expect("does not appear to be of the correct format");
    EXPECT_FALSE(Convert("Type: Stocklist \r\nA\r\nB\r\nTable: Jobs\r\n").done);
    EXPECT_FALSE(FileExists(folder.Path("MILL.job")));
}

TEST_F(TylImportTest, TheSampleOpensWithoutAProblemButItsUnknownItems) {
    prompts.Allow("");
    ASSERT_TRUE(Convert(SampleBytes("Sample.TYL")).done);
    OpenedJob opened = DefineJob(db, {.path = folder.Path("MILL.job")});
    ASSERT_TRUE(opened);
    ASSERT_TRUE(ReSynch(*opened.job));
    int quantity = 0;
    for (const Row& line : opened.job->file.Query("SELECT * FROM Line")) {
        quantity += line.Get(Line::Qty).ToInt();
        const bool unknown = line.Trimmed(Line::Abbr).startsWith('?') || line.Trimmed(Line::PipeCode).startsWith('?');
        // Unknown codes keep their question mark through ReSynch, and their lines may well be
        // marked bad. The check is therefore for the lines whose item and pipe code were both
        // translated.
        if (!unknown) {
            EXPECT_FALSE(line[Line::BadAbbr]) << line.Trimmed(Line::Label).toStdString();
            EXPECT_FALSE(line[Line::BadLength]) << line.Trimmed(Line::Label).toStdString();
        }
    }
    // By label: V1 has 2, V2 has 1, the three rows of L1 have 2 each, A7 has 6, M1 has 1, and M2
    // to M4 have one each, 19 in all. Opening the job must neither lose nor double a row.
    EXPECT_EQ(quantity, 2 + 1 + 3 * 2 + 6 + 1 + 3);
}

TEST_F(TylImportTest, AMetricStockListsGroupsKeepTheirOutletSizesSoItsThreadedEndsGetATakeoutSize) {
    prompts.Allow("");
    QByteArray metric = SampleBytes("Sample.TYL");
    // One pipe goes from size 2 to 50 while the other records stay in inches. A single size above
    // the limit is enough to mark the whole job metric.
    metric.replace("1,RED,L1,2,2,10.5,", "1,RED,L1,2,50,10.5,");
    ASSERT_TRUE(Convert(metric).done);
    OpenedJob opened = DefineJob(db, {.path = folder.Path("MILL.job")});
    ASSERT_TRUE(opened);
    ASSERT_TRUE(opened.job->Marks().metric);
    ASSERT_TRUE(ReSynch(*opened.job));
    const ListingDefaults& defaults = db.Defaults();
    // Builds the text expected of an inch column and its metric twin: the default size, a blank,
    // and the same size turned to metric. Comparing both at once shows a group whose metric column
    // was left empty.
    const auto withMetric = [&](const QString& size) {
        return size + " " + VarInchSizeToMetric(Value(size), context.fractionMode);
    };
    for (const Row& group : opened.job->file.Query("SELECT * FROM PipeGroup")) {
        EXPECT_EQ(group.Trimmed(PipeGroup::TKoutlet) + " " + group.Trimmed(PipeGroup::MetTKoutlet),
                  withMetric(defaults.listDefTKOutlet));
        EXPECT_EQ(group.Trimmed(PipeGroup::OutletSize) + " " + group.Trimmed(PipeGroup::MetOutletSize),
                  withMetric(defaults.listDefWeldOutletSize));
    }
    // Counts the lines that have a takeout, because a query that finds none would let the loop
    // pass without having compared anything.
    int threaded = 0;
    for (const Row& line :
         opened.job->file.Query("SELECT * FROM Line WHERE TakeoutType <> '' AND TakeoutType <> 'None'")) {
        ++threaded;
        EXPECT_EQ(line.Trimmed(Line::TakeoutSize), defaults.listDefTKOutlet) << line.Trimmed(Line::Label).toStdString();
    }
    EXPECT_GT(threaded, 0);
}

TEST_F(TylImportTest, ReadsTheXmlFormWhateverItsLineBreaks) {
    QByteArray sample = SampleBytes("Sample.TYLX");
    // The second body is the sample with the breaks before its tags taken out and one put back
    // after the declaration, so nearly all of it stands on one line.
    for (const QByteArray& body : {sample, QByteArray(sample).replace("\r\n<", "<").replace("?>", "?>\r\n")}) {
        prompts.Allow("", Answer::Yes);
        ASSERT_TRUE(Convert(body).done);
        const Row header = Table("SELECT * FROM JobHeader").at(0);
        EXPECT_EQ(header.Trimmed("Project Name"), "MILL CREEK & SONS");
        EXPECT_EQ(header.Trimmed(JobHeader::PONumber), "PO77");
        EXPECT_EQ(header.Trimmed(JobHeader::Extra1), "Keep \"dry\"");
        EXPECT_EQ(header.Trimmed(JobHeader::JobSourceCode), "TYLX");

        QStringList lines;
        for (const Row& line : Table("SELECT * FROM Line ORDER BY SortOrder"))
            lines << line.Trimmed(Line::Label) + "|" + line.Get(Line::Qty).ToText() + "|" + line.Trimmed(Line::Abbr) +
                         "|" + line.Trimmed(Line::PipeCode) + "|" + line.Trimmed(Line::EndOp) + "|" +
                         line.Get(Line::Inches).ToText() + "|" + line.Trimmed(Line::Size4);
        EXPECT_THAT(lines, ElementsAre("BL-1|6|EC|PD4021|GT|126.5|", "MN-1|1|TC|PD1021|GG|240|BULL",
                                       "H1|4|???|LOOSE PICKS||18|"));
        QStringList outlets;
        for (const Row& outlet : Table("SELECT * FROM Outlets ORDER BY SortOrder"))
            outlets << outlet.Get(Outlets::Inch).ToText() + "|" + outlet.Trimmed(Outlets::Outlet) + "|" +
                           outlet.Trimmed(Outlets::Orien) + "|" + outlet.Trimmed(Outlets::Size);
        // Each outlet's distance from the one before, as the job keeps them: at 24 and 60 inches.
        EXPECT_THAT(outlets, ElementsAre("24|G|1|2", "36|G|2|2"));
        EXPECT_FALSE(FileExists(folder.Path("Sample.TMP")));
    }
}

/// Every element's attributes in the other order.
QByteArray WithAttributesReversed(const QByteArray& xml) {
    // Captures the tag's name, its attributes with the blanks before them, and the end with or
    // without a slash. Closing tags and the declaration do not match, since a word character must
    // follow the opening bracket. A value may hold a closing bracket, as it is taken whole between
    // its quotes.
    static const QRegularExpression element("<(\\w+)((?:\\s+\\w+=\"[^\"]*\")+)(\\s*/?>)");
    static const QRegularExpression attribute("\\w+=\"[^\"]*\"");
    QString text = QString::fromUtf8(xml);
    for (auto match = element.match(text); match.hasMatch(); match = element.match(text, match.capturedEnd())) {
        QStringList attributes;
        // Putting each attribute in front of those found before reverses them: x="1" y="2" becomes
        // y="2" x="1".
        for (auto each = attribute.globalMatch(match.captured(2)); each.hasNext();)
            attributes.prepend(each.next().captured());
        const QString written = "<" + match.captured(1) + " " + attributes.join(' ') + match.captured(3);
        text.replace(match.capturedStart(), match.capturedLength(), written);
        // The old offsets no longer hold, because line breaks or several blanks between attributes
        // have shrunk to one blank. Matching again at the same start gives the end of the
        // rewritten element, and the loop goes on from there. Going on from the old end could skip
        // the start of the next element.
        match = element.match(text, match.capturedStart());
    }
    return text.toUtf8();
}

TEST_F(TylImportTest, EveryWellFormedSpellingOfAStockListGivesTheSameJob) {
    const QByteArray sample = SampleBytes("Sample.TYLX");
    const auto replaced = [&](const char* pattern, const char* with) {
        return QString::fromUtf8(sample).replace(QRegularExpression(pattern), with).toUtf8();
    };
    // All of these must give the same rows. The added comments hold a hanger and a faboutlet that
    // would change the job if they were read as elements. The case without a final line break
    // relies on the sample ending in one, two bytes long. XML itself allows nothing before the
    // declaration; the last case asks that blank lines there be passed over all the same.
    const std::pair<const char*, QByteArray> spellings[] = {
        {"closing tags", replaced("<(\\w+)([^<>]*?)\\s*/>", "<\\1\\2></\\1>")},
        {"line feeds", QByteArray(sample).replace("\r\n", "\n")},
        {"no final line break", sample.chopped(2)},
        {"blank lines", QByteArray(sample).replace("\r\n", "\r\n\r\n  \r\n")},
        {"one line", QByteArray(sample).replace("\r\n", "")},
        {"attributes in another order", WithAttributesReversed(sample)},
        {"single quotes", replaced("=\"([^\"]*)\"", "='\\1'")},
        {"blanks about the equals signs", replaced("(\\w)=\"", "\\1 = \"")},
        {"attributes on lines of their own", replaced("\" (\\w)", "\"\r\n\t\\1")},
        {"comments", QByteArray(sample)
                         .replace("<hangers>", "<hangers><!-- <hanger guid=\"h0\" hid=\"0\" lineno=\"X\"/> -->")
                         .replace("</fabpipes>",
                                  "<!-- made by hand\r\n <faboutlet id=\"9\" makeon=\"1\"/> -->"
                                  "</fabpipes>")},
        {"no declaration", sample.mid(sample.indexOf("<tylx>"))},
        {"blank lines before the declaration", "\r\n  \r\n" + sample},
    };
    prompts.Allow("", Answer::Yes);
    // Gives the job as one text per row with the table's name in front, so a difference shows
    // which table it is in. JobID is left out, so jobs that differ in that number alone still
    // compare equal. The other columns all count, also those that no other test here looks at.
    const auto jobRows = [&] {
        QStringList rows;
        for (const char* table : {"JobHeader", "PipeGroup", "Line", "Outlets"})
            for (const Row& row : Table(QString("SELECT * FROM %1").arg(table))) {
                QString text = table;
                for (int column = 0; column < row.Columns()->Count(); ++column)
                    if (row.Columns()->Columns()[column].name != "JobID")
                        text += "|" + row.At(column).ToText();
                rows << text;
            }
        return rows;
    };
    ASSERT_TRUE(Convert(sample).done);
    const QStringList job = jobRows();
    // The sample's own job must have its two outlets first. A spelling that lost them would
    // otherwise agree with a job that had none.
    ASSERT_EQ(Table("SELECT * FROM Outlets").size(), 2u);
    for (const auto& [spelling, file] : spellings) {
        EXPECT_TRUE(Convert(file).done) << spelling;
        EXPECT_EQ(jobRows(), job) << spelling;
    }
}

TEST_F(TylImportTest, OutletsComeInWhereTheStockListPutsThemAlongThePipe) {
    // Ten outlets 13.3 inches apart on a 20-foot main, in either form: each is placed to the quarter inch on its
    // own, so the tenth is at 133 inches however the steps round.
    QByteArray text = StockList(
        "Table: Piping\r\nPipeNo,Color\r\n1,BLUE,M1,1,4,20,GROOVE,GROOVE,SCH10\r\n"
        "Table: Outlets\r\nPipeNo,OutletNo,Position");
    // The text from the first faboutlet to the end of the fab pipes gives way to the ten new ones,
    // so none of the sample's own outlets is mixed in with them.
    QByteArray xml = SampleBytes("Sample.TYLX");
    const qsizetype from = xml.indexOf("<faboutlet"), to = xml.indexOf("</fabpipes>");
    QByteArray fabOutlets;
    for (int outlet = 1; outlet <= 10; ++outlet) {
        // The XML form places an outlet in inches and the text form in feet, hence the division by
        // 12 in the next statement: the tenth outlet is written as 133 in one and as 11.083333 in
        // the other.
        const QByteArray at = QByteArray::number(13.3 * outlet, 'g', 8);
        text += "\r\n1," + QByteArray::number(outlet) + "," + QByteArray::number(13.3 * outlet / 12, 'g', 8) +
                ",UP,,GOLET-2,,,2,,Grooved outlet,,";
        fabOutlets += "<faboutlet id=\"" + QByteArray::number(outlet) + "\" orient=\"Top\" rundim=\"" + at +
                      "\" partguid=\"b3\" outletodid=\"9\" makeon=\"true\"/>\r\n";
    }
    xml.replace(from, to - from, fabOutlets);
    prompts.Allow("", Answer::Yes);
    // One text per outlet: feet and inches from the outlet before it, then its metric length.
    // These are the columns that both the import and the listing work out, so their texts can be
    // set against each other.
    const auto spacings = [&](const Rows& outlets) {
        QStringList texts;
        for (const Row& outlet : outlets)
            texts << QString("%1-%2 %3")
                         .arg(outlet[Outlets::Feet])
                         .arg(outlet.Trimmed(Outlets::sInch), outlet.Trimmed(Outlets::MetLen));
        return texts;
    };
    // In half inches the tape reads 133 too; the listing keeps the half inch that the import read.
    for (const FractionMode mode : {FractionMode::Quarter, FractionMode::Half}) {
        context.fractionMode = mode;
        for (const QByteArray& file : {text, xml}) {
            SCOPED_TRACE(FractionModeName(mode));
            ASSERT_TRUE(Convert(file).done);
            // Taken before the job is opened, so that these are the import's own figures and not
            // those that ReSynch leaves in the file.
            const QStringList imported = spacings(Table("SELECT * FROM Outlets ORDER BY LineID, SortOrder"));
            OpenedJob opened = DefineJob(db, {.path = folder.Path("MILL.job")});
            ASSERT_TRUE(opened);
            ASSERT_TRUE(ReSynch(*opened.job));
            const Rows outlets = opened.job->file.Query("SELECT * FROM Outlets ORDER BY LineID, SortOrder");
            ASSERT_EQ(outlets.size(), 10u);
            // After ReSynch the Inch column is the place along the pipe for both forms, though the
            // XML import first writes a distance there. Distances rounded one by one would fail:
            // 13.3 rounds to 13.25, and ten of those end at 132.5, half an inch short of 133,
            // where a quarter is allowed.
            for (int outlet = 1; outlet <= 10; ++outlet)
                EXPECT_NEAR(outlets[outlet - 1].Get(Outlets::Inch).ToDouble(), 13.3 * outlet, 0.25) << outlet;
            // 11 x 12 + 1 = 133, with no fraction left over, in quarter inches and in half inches
            // alike.
            EXPECT_EQ(outlets.back().Trimmed(Outlets::Running), "11-1");
            // What the import wrote is what the listing works out: opening the job changes no distance.
            EXPECT_EQ(spacings(outlets), imported);
        }
    }

    // The sample's outlets at 24 and 60 inches of its 240-inch main; the third is not made on.
    ASSERT_TRUE(Convert(SampleBytes("Sample.TYLX")).done);
    OpenedJob opened = DefineJob(db, {.path = folder.Path("MILL.job")});
    ASSERT_TRUE(opened);
    ASSERT_TRUE(ReSynch(*opened.job));
    QStringList running;
    for (const Row& outlet : opened.job->file.Query("SELECT * FROM Outlets ORDER BY LineID, SortOrder"))
        running << outlet.Get(Outlets::Running).ToText() + "|" + outlet.Trimmed(Outlets::Comment);
    // Running counts from the start of the pipe: 24 inches are 2-0 and 60 inches are 5-0. The last
    // outlet also tells how much pipe is left after it, 240 - 60 = 180 inches, which is 15-0.
    EXPECT_THAT(running, ElementsAre(" 2-0|", " 5-0|To end: 15-0"));
}

TEST_F(TylImportTest, LengthsOfRodAndNipplesComeInHalfInches) {
    // The sample's hanger is ordered by the foot: its length is its second size.
    const std::pair<const char*, const char*> lengths[] = {
        {"4.75", "5"}, {"6.25", "6.5"}, {"12.25", "12.5"}, {"18", "18"}, {"7.1", "7"}};
    prompts.Allow("", Answer::Yes);
    // A length goes to the nearest half inch, and one that lies midway goes up: 6.25 is as near to
    // 6 as to 6.5 and becomes 6.5, where rounding to the even half-inch count would give 6. 7.1 is
    // nearer to 7 and goes down.
    for (const auto& [length, size] : lengths) {
        ASSERT_TRUE(
            Convert(SampleBytes("Sample.TYLX").replace("hlen=\"18\"", "hlen=\"" + QByteArray(length) + "\"")).done);
        EXPECT_EQ(Table("SELECT Size2 FROM Line WHERE Hanger").at(0).Trimmed(Line::Size2), size) << length;
    }
}

TEST_F(TylImportTest, AHangerOfAnUntranslatedPartIsAsLongAsTheStockListSays) {
    // The sample's hanger is a part that the shop has no abbreviation for, 18 inches long on a 2-inch pipe.
    prompts.Allow("", Answer::Yes);
    ASSERT_TRUE(Convert(SampleBytes("Sample.TYLX")).done);
    OpenedJob opened = DefineJob(db, {.path = folder.Path("MILL.job")});
    ASSERT_TRUE(opened);
    ASSERT_TRUE(ReSynch(*opened.job));
    const Row hanger = opened.job->file.QueryFirst("SELECT * FROM Line WHERE Label = 'H1'").value();
    // Size1 is the size of the pipe, and the 18 inches stand both as 1-6 and as a plain number.
    // The listing knows no item by this abbreviation that could give a length, so ReSynch has to
    // keep the one that the import wrote.
    EXPECT_EQ(QString("%1 %2-%3 %4")
                  .arg(hanger.Trimmed(Line::Size1))
                  .arg(hanger[Line::Feet])
                  .arg(hanger.Trimmed(Line::sInch))
                  .arg(hanger[Line::Inches]),
              "2 1-6 18");
}

TEST_F(TylImportTest, TheXmlFormWritesItsProblemsToTheErrorFileAsTheTextFormDoes) {
    // The stock list is UTF-8, as its first line says; the job and the error file hold its letters as they are.
    QByteArray sample = SampleBytes("Sample.TYLX")
                            .replace("pipecodeid=\"3\"", "pipecodeid=\"ZZ\u00D8\"")
                            .replace("&amp; SONS", "&amp; S\u00D8NS");
    prompts.Allow("", Answer::Yes);
    ASSERT_TRUE(Convert(sample).done);
    EXPECT_EQ(Table("SELECT * FROM JobHeader").at(0).Trimmed("Project Name"),
              QString::fromUtf8("MILL CREEK & S\u00D8NS"));
    EXPECT_THAT(Errors(), testing::Contains("Pipe Code not in STJ table: ZZ\u00D8, Label:MN-1"));

    const QByteArray written = folder.Read("MILL_Errors.txt");
    // Bytes that are not valid UTF-8 turn into replacement characters when read, so they would not
    // come back the same. Equal bytes after the round trip prove the encoding.
    EXPECT_EQ(QString::fromUtf8(written).toUtf8(), written) << "UTF-8, as the desktop's editors read it";
    // It ends by saying where the codes that it names are added.
    const Folders& folders = context.folders;
    EXPECT_TRUE(written.endsWith(
        "Label:MN-1\r\nHanger part number not in STJ table: ZZHGR, Label:H1\r\n\r\n"
        "Codes that could not be translated are added to " +
        ShownPath(folders.stjFolder + folders.stjFileName).toUtf8() + " with Options, TYL import " + "options, Edit " +
        folders.stjFileName.toUtf8() + " file. Then convert the file " + "again.\r\n"))
        << written.toStdString();

    // A pipe code that the XML column lacks is told, also when the text form's column has a code of that name.
    prompts.Expect("Could not find TYL Pipe Code: SCH40 in STJ file.");
    ASSERT_TRUE(Convert(SampleBytes("Sample.TYLX").replace("pipecodeid=\"1\"", "pipecodeid=\"SCH40\"")).done);
    EXPECT_THAT(Errors(), testing::Contains("Pipe Code not in STJ table: SCH40, Label:BL-1"));
    // The code is unknown here although the text form translates SCH40. The two forms look in
    // different columns of the translation file: a pipecodeid is searched for in pipecodeidX,
    // where the test of the XML elements below puts its 9.
    EXPECT_EQ(Table("SELECT * FROM Line WHERE Label = 'BL-1'").at(0).Trimmed(Line::PipeCode), "?SCH40");

    // A number that is none stops the import; what was found before it is kept all the same.
    DeleteFile(folder.Path("MILL_Errors.txt"));
    prompts.Expect("that is no number");
    // The length of 240 belongs to MN-1, whose pipe code is also unknown, so one problem is
    // already noted when the import stops. With the old error file deleted, the message found next
    // must come from this run. The launcher is given the file to open even though the conversion
    // failed.
    EXPECT_FALSE(Convert(sample.replace("length=\"240\"", "length=\"x\"")).done);
    EXPECT_THAT(Errors(), testing::Contains("Pipe Code not in STJ table: ZZ\u00D8, Label:MN-1"));
    EXPECT_THAT(launcher.opened.join('|').toStdString(), testing::HasSubstr("MILL_Errors.txt"));
}

TEST_F(TylImportTest, TheFlagFilesKeepTheXmlWorkFile) {
    // Named after the source less its last four characters: Sample.TYL gives SampleTMP.
    prompts.Allow("", Answer::Yes);
    CreateFlagFile(FlagFile::WriteTmp);
    ASSERT_TRUE(Convert(SampleBytes("Sample.TYLX")).done);
    // The kept file starts each of these elements on a line of its own, so a pattern tied to the
    // line's start counts them. Closing tags are left out of this shorter form.
    QStringList work = QString(folder.Read("SampleTMP")).split("\r\n");
    EXPECT_TRUE(work.at(0).contains("xml version"));
    EXPECT_EQ(work.filter(QRegularExpression("^<jobinfo ")).size(), 1);
    EXPECT_EQ(work.filter(QRegularExpression("^<spoolelement ")).size(), 4);
    EXPECT_TRUE(work.filter("</group>").isEmpty());

    CreateFlagFile(FlagFile::WriteFullTmp);
    ASSERT_TRUE(Convert(SampleBytes("Sample.TYLX")).done);
    work = QString(folder.Read("SampleTMP")).split("\r\n");
    // The filter looks for the text anywhere in a line. The closing tag of the groups does not
    // contain it, because an s stands before its bracket, so the 2 found are the closing tags of
    // the two single groups.
    EXPECT_EQ(work.filter("</group>").size(), 2);
}

TEST_F(TylImportTest, NotesBeyondTheLastNoteColumnLeaveTheRestOfTheListsRecord) {
    // Line breaks inside a field are written out as #13#10, and each part becomes a note. The
    // first notes field gives A to C and the last one D to H, numbered on through both, so H would
    // need an eighth column. City and customer stand between the two fields and must come through
    // although a note is refused.
    const QByteArray file = StockList(
        "Table: Lists\r\nListID\r\n1,,,J-9,,,,PO1,ANN,,,03/04/27,,A#13#10B#13#10C,,,MILLTOWN,TX,,,,CUST,,,,,"
        "D#13#10E#13#10F#13#10G#13#10H");
    ASSERT_TRUE(Convert(file).done);
    const Row header = Table("SELECT * FROM JobHeader").at(0);
    EXPECT_EQ(header.Trimmed(JobHeader::JobNumber), "J-9");
    EXPECT_EQ(header.Trimmed(JobHeader::ShipToCity), "MILLTOWN");
    EXPECT_EQ(header.Trimmed(JobHeader::CustomerName), "CUST");
    QStringList notes;
    for (int extra = 1; extra <= 7; ++extra)
        notes << header.Trimmed(QString("Extra%1").arg(extra));
    EXPECT_THAT(notes, ElementsAre("A", "B", "C", "D", "E", "F", "G"));
    EXPECT_THAT(Errors(), testing::Contains("Lists record 1 note H not read: there is no note column Extra8"));
}

TEST_F(TylImportTest, TheDateRequiredIsReadInEachFormItIsWrittenIn) {
    // The clock reads 5 March 2024; a date that is none is told and becomes 30 days from then.
    const std::pair<const char*, QDate> dates[] = {
        {"03.04.2025", QDate(2025, 3, 4)},   {"3.4.25", QDate(2025, 3, 4)},          {"3/4/25", QDate(2025, 3, 4)},
        {"03-04-2025", QDate(2025, 3, 4)},   {"12/05", QDate(2024, 12, 5)},          {"3-4", QDate(2024, 3, 4)},
        {"March 4 2025", QDate(2025, 3, 4)}, {"03/04/2025 noon", QDate(2025, 3, 4)}, {"030425", QDate(2025, 3, 4)},
        {"SOON", QDate(2024, 4, 4)},
    };
    // A date without a year takes the clock's year, even when the day is past: 3-4 becomes 4 March
    // 2024, the day before. Two figures for the year, such as 25, give 2025. The month may be
    // written as a word, a word may follow the date, and six figures in a row are read as month,
    // day and year.
    for (const auto& [written, date] : dates) {
        // 5 March plus 30 days is 4 April, and that date marks the row whose text is no date. A
        // valid spelling of the same day must not join the table as it stands, or the prompt would
        // be expected for it too.
        if (date == QDate(2024, 4, 4))
            prompts.Expect("The Date required of SOON is invalid.  Using 30 days from now.");
        ASSERT_TRUE(Convert(StockList("Table: Lists\r\nListID\r\n1,,,J-9,,,,PO1,ANN,,," + QByteArray(written) +
                                      ",,,,,MILLTOWN,TX,,,,CUST,,,,,"))
                        .done)
            << written;
        EXPECT_EQ(DateOf(Table("SELECT DateReqd FROM JobHeader").at(0).Get(JobHeader::DateReqd).ToDate())
                      .toString(Qt::ISODate),
                  date.toString(Qt::ISODate))
            << written;
        // The first pass makes the job; from then on the file exists, and Yes lets the next pass
        // replace it.
        prompts.Allow("already exists.  Overwrite?", Answer::Yes);
    }
}

TEST_F(TylImportTest, OnlyTheDegreeSignLeavesAField) {
    // The design program may write an orientation's degree sign as UTF-8 into a file that is otherwise
    // Windows-1252; the sign goes, the letters of a description stay.
    const QByteArray head = "Table: Loose\r\nLooseID\r\n1,,ZZ1,1,RED,V1,,,,1,";
    // The bytes as the stock list holds them, and the texts that the job must give back for them.
    struct Case {
        QByteArray desc, orien;
        QString readDesc, readOrien;
    };
    // The first description is valid UTF-8. Its Korean syllable ends in the byte B0, which alone
    // is the degree sign in Windows-1252, and it must stay whole. The second file is not valid
    // UTF-8: there C2 before a B is a letter and so is FF, while the pair C2 B0 still goes as one
    // degree sign. The literals are split after an escape because a B that follows would be read
    // as a further hex digit.
    const Case files[] = {
        {"C\xC3\x82"
         "BLE \xEC\x8A\xB0",
         "90\xC2\xB0",
         QString::fromUtf8("C\xC3\x82"
                           "BLE \xEC\x8A\xB0"),
         "90"},
        {"C\xC2"
         "BLE",
         "90\xC2\xB0\xFF",
         QString::fromUtf8("C\xC3\x82"
                           "BLE"),
         QString::fromUtf8("90\xC3\xBF")},
    };
    for (const Case& file : files) {
        prompts.Allow("", Answer::Yes);
        // The description travels in the loose item V1 and the orientation in the last field of
        // the pipe L1, so one conversion covers both fields.
        ASSERT_TRUE(Convert(StockList(head + file.desc +
                                      ",,\r\nTable: Piping\r\nPipeNo\r\n1,RED,L1,1,2,10,THREAD,THREAD,SCH40,"
                                      ",0,,,,,,,,,,,,,,," +
                                      file.orien))
                        .done);
        EXPECT_EQ(Table("SELECT * FROM Line WHERE Label = 'V1'").at(0).Trimmed(Line::Desc), file.readDesc);
        EXPECT_EQ(Table("SELECT * FROM Line WHERE Label = 'L1'").at(0).Trimmed(Line::Orien), file.readOrien);
    }
}

TEST_F(TylImportTest, AnXmlStockListIsReadWhoeverConvertsIt) {
    // Only the window's file list keeps the XML form for administrators; a file that is one is read as one.
    const std::pair<bool, const char*> users[] = {{true, "TYLX"}, {false, "Cust/TYLX"}};
    // Takes away the administrator's role that the fixture gives. The first user is then a manager
    // and the second neither, and both must get lines. The role shows only in the header's mark,
    // which has Cust/ in front for the second.
    for (const auto& [manager, source] : users) {
        context.roles.adminMode = false;
        context.roles.managerMode = manager;
        prompts.Allow("", Answer::Yes);
        ASSERT_TRUE(Convert(SampleBytes("Sample.TYLX")).done) << source;
        EXPECT_EQ(Table("SELECT * FROM JobHeader").at(0).Trimmed(JobHeader::JobSourceCode), source);
        EXPECT_FALSE(Table("SELECT * FROM Line").empty()) << source;
    }
}

TEST_F(TylImportTest, SurvivesDamagedFiles) {
    const QByteArray sample = SampleBytes("Sample.TYL");
    // The large text is the sample followed by fifty copies of its part from the Piping table on,
    // so the same tables and pipe numbers come again and again.
    FeedDamagedFiles(*this, host, TylImport, sample, sample + sample.mid(sample.indexOf("Table: Piping")).repeated(50),
                     ".TYL", 1931);
    context.roles.adminMode = true;
    const QByteArray xml = SampleBytes("Sample.TYLX");
    QByteArray groups;
    // Each of the 2000 groups has a guid, a spool and a pipe of its own, tied together by the
    // group's number, which arg puts in for all the %1 marks at once. They go in before the
    // closing tag of the groups, so the large file keeps its nesting.
    for (int group = 0; group < 2000; ++group)
        groups += QString(
                      "<group guid=\"G%1\" gid=\"%1\" groupname=\"X\" qty=\"1\"><spool guid=\"S%1\" "
                      "parentgroupid=\"G%1\" id=\"1\"/><spoolelement elem_guid=\"E%1\" subType=\"PIPE\" eid=\"1\" "
                      "parentspool=\"S%1\" pipetag=\"%1\" nominal=\"2\" pipecodeid=\"1\"/></group>")
                      .arg(group)
                      .toLatin1();
    const QByteArray enormous = QByteArray(xml).replace("</groups>", groups + "</groups>");
    FeedDamagedFiles(*this, host, TylImport, xml, enormous, ".TYLX", 733);
}

/// The columns of each row that hold something, as "name=value", for a whole job compared with one worked by hand.
QStringList Filled(const Rows& rows, const QStringList& columns) {
    // Empty columns, False and 0 are left out. An expected text therefore says two things: a
    // column it names has that value, and a column that was asked for but is not named holds
    // nothing. A distance of 1-0 shows as Feet=1 alone, and a line that counts none shows no Qty.
    QStringList texts;
    for (const Row& row : rows) {
        QStringList filled;
        for (const QString& column : columns)
            if (const QString value = row.Get(column).ToText(); !value.isEmpty() && value != "False" && value != "0")
                filled << column + "=" + value;
        texts << filled.join(' ');
    }
    return texts;
}

TEST_F(TylImportTest, OnlyTheFirstListsRecordFillsTheHeader) {
    // A second record of the Lists table is passed over, as a second record of the Jobs table is: the job's number,
    // order, lister, date and notes all come from the first.
    const QByteArray file = StockList(
        "Table: Lists\r\nListID\r\n1,,,J-1,,,,PO1,ANN,,,03/04/27,,N1#13#10N2,S2,S3,CITY,TX,75001,,VIA,CUST,555\r\n"
        "2,,,J-2,,,,PO2,BOB,,,01/01/30,,M1,,,,,,,,,\r\n");
    // The first record's notes field is parted at #13#10 into N1 and N2. A record read over the
    // first would show at once, as J-2, PO2, BOB or M1.
    ASSERT_TRUE(Convert(file).done);
    EXPECT_THAT(Filled(Table("SELECT * FROM JobHeader"),
                       {"JobNumber", "PONumber", "ListerNamePhone", "DateReqd", "Extra1", "Extra2", "ShipTo2",
                        "ShipToCity", "ShipToZip", "ShipVia", "CustomerName", "CustPhone"}),
                ElementsAre("JobNumber=J-1 PONumber=PO1 ListerNamePhone=ANN DateReqd=3/4/2027 Extra1=N1 Extra2=N2 "
                            "ShipTo2=S2 ShipToCity=CITY ShipToZip=75001 ShipVia=VIA CustomerName=CUST CustPhone=555"));
}

TEST_F(TylImportTest, EachFieldOfEachTableGoesWhereItBelongs) {
    // Parts that the sample's translation file lacks: rod ordered by the foot, a plug whose two sizes are one, and a
    // pipe code whose abbreviation was left empty.
    Connection stj(context.folders.stjFolder + context.folders.stjFileName);
    stj.Execute("INSERT INTO Item (PartNo, Abbr, Size1, NoSizes) VALUES ('ROD-3', 'ATRF', '.38', 2)");
    stj.Execute("INSERT INTO Item (PartNo, Abbr, Size1, Size2, NoSizes) VALUES ('PLUG-2', 'PLUGC', '2', '2', 1)");
    stj.Execute("INSERT INTO Pipe (PipeCode, abbr, Finish) VALUES ('EMPTY', '', 'Galvanized')");
    // The project is quoted for the comma in it, and the blanks around it must go. Pipe 1 has a
    // quantity of 3 and takes assembly 2 with its count of 4, so its rows hold 12, and the pipe
    // takes the label A2 from the assembly while its fittings keep L1. The outlets are written at
    // 2, 5.5 and 1 feet; the job sorts them to 12, 24 and 66 inches, with 1-0, 1-0 and 3-6 between
    // them.
    const QByteArray file =
        "Type: Stocklist\r\nA\r\nB\r\nTable: "
        "Jobs\r\nJobName,Project,Designer,Date,Units,Revision,Sheet,Drawing,Notes\r\n"
        "MILL,\"  OAK, HALL  \",ANNA,03/04/27,ENG,1,1,FP-1,\r\n"
        "Table: "
        "Lists\r\nListID\r\n1,,,J-1,,,,PO1,ANN,555,,3/4/25,,N1,S2,S3,CITY,Texas,75001,CA,VIA,CUST,,FAX9,2,,N2\r\n"
        "Table: Loose\r\nLooseID,Kind,PartNo,Qty,Color,Label,Desc,Length,Unit,Size,Desc2,Note,Inches\r\n"
        "1,,ROD-3,4,YELLOW,R1,Rod,,,0.375,,,30\r\n"
        "2,,ROD-3,2,RED,R2,Rod,,,,ROD x 2'6,,\r\n"
        "3,,ROD-3,1,RED,R3,Rod,,,,,,\r\n"
        "4,,,5,RED,N1,Nothing,1.5,,2,,,\r\n"
        "5,,PLUG-2,1,RED,P1,Plug,,,,,,\r\n"
        "Table: ThreadedPiping\r\nAssyID,Kind,Size,Label,Count\r\n2,T,2,A2,4\r\n"
        "Table: "
        "Piping\r\nPipeNo,Color,Label,Qty,Size,Length,End1,End2,PipeCode,Kind,Assy,MadeOn,BH,FitA,BHA,x16,x17,x18,"
        "x19,FitB,BHB,Desc,DescA,DescB,x25,Orien\r\n"
        "1,RED,L1,3,2.00,10.5,THREAD,THREAD,SCH40,,2,EL90T-2,BH,CPLT-2,BH,,,,,ZZFIT,,Branch,,Odd "
        "fitting/>,,90\xC2\xB0\r\n"
        "2,,L2,1,1.25,8,GROOVE,,EMPTY,,0,,,,,,,,,,,Main,,,,\r\n"
        "3,,L3,1,1.25,8,GROOVE,,EMPTY,,0,,,,,,,,,,,Main,,,,\r\n"
        "Table: Outlets\r\nPipeNo,OutletNo,Position,Orien,x5,PartNo,x7,x8,Size,x10,Desc,x12,PartNo2\r\n"
        "1,1,2,UP,,ZZOUT,,,1,,Odd outlet,,TOLET-1\r\n"
        "1,2,5.5,TOWARDS,,ZZOUT,,,1.25,,Odd outlet,,ZZOUT2\r\n"
        "1,3,1,,,GOLET-2,,,0.50,,Grooved,,";
    // A code whose abbreviation is empty falls back to the default pipe code but keeps its own
    // finish: the third group below is PD4021 and Galvanized. L2 and L3 both use the code, and one
    // prompt is arranged for it.
    prompts.Expect("Could not find Korvel Pipe Abbr for EMPTY\r\n\r\nUsing: " + db.Defaults().listDefPipeCode)
        .Expect("Could not find some outlet codes in STJ file");
    // For the loose items, ROD x 2'6 is 2 x 12 + 6 = 30 inches, the same as the 30 that R1 has in
    // its own field. N1 has no part number, and its length of 1.5 feet becomes 18 inches in Size2.
    // PLUG-2 has a 2 in both sizes but counts as one size, so Size2 stays empty.
    ASSERT_TRUE(Convert(file).done);

    // The state's name is shortened to TX, and the lister's phone joins the name. The customer has
    // a fax number but no phone, so CustPhone holds the fax with its mark before it. Sheet,
    // drawing and the other fields of the Jobs record are not asked for here.
    EXPECT_THAT(Filled(Table("SELECT * FROM JobHeader"),
                       {"Project Name", "JobNumber", "PONumber", "ListerNamePhone", "DateReqd", "Extra1", "Extra2",
                        "ShipTo2", "ShipTo3", "ShipToNew", "ShipToCity", "ShipToState", "ShipToZip", "ShipToCountry",
                        "ShipVia", "CustomerName", "CustPhone", "Sketch"}),
                ElementsAre("Project Name=OAK, HALL JobNumber=J-1 PONumber=PO1 ListerNamePhone=ANN, Phone: 555 "
                            "DateReqd=3/4/2025 Extra1=N1 Extra2=N2 ShipTo2=S2 ShipTo3=S3 ShipToNew=True "
                            "ShipToCity=CITY ShipToState=TX ShipToZip=75001 ShipToCountry=CA ShipVia=VIA "
                            "CustomerName=CUST CustPhone=Fax:FAX9 Sketch=True"));
    // The loose items share one group, which takes the colour of the first of them, YELLOW, though
    // others are RED. For the third group an empty second end counts as T, which gives GT, and an
    // empty colour becomes NONE.
    EXPECT_THAT(Filled(Table("SELECT * FROM PipeGroup ORDER BY SortOrder"), {"PipeCode", "Finish", "EndOp", "Color"}),
                ElementsAre("PipeCode=LOOSE PICKS Finish=Black EndOp=TT Color=YELLOW",
                            "PipeCode=PD4021 Finish=Black EndOp=TT Color=RED",
                            "PipeCode=PD4021 Finish=Galvanized EndOp=GT Color=NONE"));
    // Rod ordered by the foot is as long as its inches, the feet and inches after its "x", or 144 inches.
    EXPECT_THAT(
        Filled(Table("SELECT * FROM Line ORDER BY SortOrder, ID"),
               {"PipeID", "Label", "Qty", "Abbr", "Size1", "Size2", "Size4", "MetSize2", "IsOrderByFoot", "sInch",
                "SizeP", "Feet", "Inches", "EndOp", "Orien", "Desc", "AddFitToID", "AddFitFromID", "ColorCode"}),
        ElementsAre("PipeID=1 Label=R1 Qty=4 Abbr=ATRF Size1=.38 Size2=30 MetSize2=760 IsOrderByFoot=True sInch=30 "
                    "ColorCode=YELLOW",
                    "PipeID=1 Label=R2 Qty=2 Abbr=ATRF Size1=.38 Size2=30 MetSize2=760 IsOrderByFoot=True "
                    "ColorCode=YELLOW",
                    "PipeID=1 Label=R3 Qty=1 Abbr=ATRF Size1=.38 Size2=144 MetSize2=3660 IsOrderByFoot=True "
                    "ColorCode=YELLOW",
                    "PipeID=1 Label=N1 Qty=5 Abbr=NF Size1=2 Size2=18 MetSize2=460 ColorCode=YELLOW",
                    "PipeID=1 Label=P1 Qty=1 Abbr=PLUGC Size1=2 ColorCode=YELLOW",
                    "PipeID=2 Label=A2 Qty=12 Abbr=EC Size1=2 Size4=BULL sInch=6 SizeP=2 Feet=10 Inches=126 EndOp=TT "
                    "Orien=90 AddFitFromID=7 ColorCode=RED",
                    "PipeID=2 Label=L1 Qty=12 Abbr=CC Size1=2 Size4=BULL AddFitToID=6 AddFitFromID=8 ColorCode=RED",
                    "PipeID=2 Label=L1 Qty=12 Abbr=?ZZFIT Desc=Odd fitting AddFitToID=7 ColorCode=RED",
                    "PipeID=3 Label=L2 Qty=1 Abbr=NF SizeP=1.2 Feet=8 Inches=96 EndOp=GT ColorCode=NONE",
                    "PipeID=3 Label=L3 Qty=1 Abbr=NF SizeP=1.2 Feet=8 Inches=96 EndOp=GT ColorCode=NONE"));
    // Each outlet's place along the pipe, and its distance from the one before.
    EXPECT_THAT(Filled(Table("SELECT * FROM Outlets ORDER BY SortOrder"),
                       {"LineID", "SortOrder", "Inch", "Feet", "sInch", "Orien", "Size", "Outlet", "Desc"}),
                ElementsAre("LineID=6 SortOrder=1 Inch=12 Feet=1 Orien=T Size=.5 Outlet=G",
                            "LineID=6 SortOrder=2 Inch=24 Feet=1 Orien=1 Size=1 Outlet=P",
                            "LineID=6 SortOrder=3 Inch=66 Feet=3 sInch=6 Orien=2 Size=1.2 Desc=Odd outlet"));
    // The message gives the outlet's number in the stock list, 2, not its SortOrder, which is 3
    // because it lies furthest along the pipe. Outlet 1 is not told: its first part number is
    // unknown too, but its second, TOLET-1, is found and gives P.
    EXPECT_THAT(Errors(), testing::Contains("Outlet part number not in STJ table: ZZOUT or ZZOUT2 on Outlet ItemNo:1, "
                                            "OutletNo:2"));

    // A Jobs table without its record leaves the header to the Lists table.
    prompts.Allow("", Answer::Yes);
    ASSERT_TRUE(
        Convert(QByteArray(file).remove(file.indexOf("MILL,"), file.indexOf("Table: Lists") - file.indexOf("MILL,")))
            .done);
    // Project Name is asked for and is missing from the expected text, since the removed Jobs
    // record was its source. The job's number still comes, from the Lists record.
    EXPECT_THAT(Filled(Table("SELECT * FROM JobHeader"), {"Project Name", "JobNumber", "JobSourceCode", "ImportOK"}),
                ElementsAre("JobNumber=J-1 JobSourceCode=TYL ImportOK=True"));
    // Without a Lists table either, the job still has the header of a stock list, not the one a new job gets.
    ASSERT_TRUE(
        Convert(QByteArray(file).remove(file.indexOf("MILL,"), file.indexOf("Table: Loose") - file.indexOf("MILL,")))
            .done);
    EXPECT_THAT(Filled(Table("SELECT * FROM JobHeader"), {"JobSourceCode", "ImportOK", "SubMatl", "WeldSize"}),
                ElementsAre("JobSourceCode=TYL ImportOK=True SubMatl=True WeldSize=2.5"));
}

TEST_F(TylImportTest, AMetricStockListsLengthsAndPlacesAreMillimetres) {
    // Sizes above 24 are millimetres; a length with a point is in feet, as a metric length is then worked out.
    const QByteArray file = StockList(
        "Table: Piping\r\nPipeNo,Color\r\n"
        "1,RED,L1,1,50,3.2,THREAD,THREAD,SCH40,,0,TEET-2,,,,,,,,,,Branch,,,,\r\n"
        "Table: Outlets\r\nPipeNo,OutletNo,Position,Orien,x5,PartNo,x7,x8,Size,x10,Desc,x12,PartNo2\r\n"
        "1,1,1.0,UP,,TOLET-1,,,25,,Threaded outlet,,\r\n"
        "1,2,2.5,UP,,TOLET-1,,,25,,Threaded outlet,,");
    // 3.2 feet are 38.4 inches, kept as 38.5, and 975.36 mm, kept as 975. The first outlet, at 1
    // foot, is at 304.8 mm and is kept as 304, not 305. The second is at 762, so its distance is
    // 762 - 304 = 458, and the distances add up to the place in whole millimetres.
    ASSERT_TRUE(Convert(file).done);
    EXPECT_TRUE(Table("SELECT * FROM JobHeader").at(0)[JobHeader::Metric]);
    // The tee made on the pipe, which has outlets, becomes a row of its own that is added to the pipe.
    EXPECT_THAT(
        Filled(Table("SELECT * FROM Line ORDER BY ID"), {"ID", "Abbr", "SizeP", "MetSizeP", "MetLen", "Feet", "sInch",
                                                         "Inches", "Size1", "MetSize1", "AddFitToID", "AddFitFromID"}),
        ElementsAre("ID=1 SizeP=2 MetSizeP=50 MetLen=975 Feet=3 sInch=2.5 Inches=38.5 MetSize1=50 "
                    "AddFitFromID=2",
                    "ID=2 Abbr=TC Size1=2 MetSize1=50 AddFitToID=1"));
    EXPECT_THAT(Filled(Table("SELECT * FROM Outlets ORDER BY SortOrder"),
                       {"SortOrder", "mm", "Inch", "Feet", "sInch", "MetLen", "Size", "MetSize"}),
                ElementsAre("SortOrder=1 mm=304 Inch=12 Feet=1 MetLen=304 Size=1 MetSize=25",
                            "SortOrder=2 mm=762 Inch=30 Feet=1 sInch=6 MetLen=458 Size=1 MetSize=25"));
}

TEST_F(TylImportTest, AnXmlPipesOutletsAreSpacedInTheirOrderAlongThePipeWhateverTheirNumbers) {
    // The sample's outlets at 24 and 60 inches, numbered the other way round: each is still measured from the one
    // before it on the pipe, never back from one further along.
    const QByteArray xml =
        SampleBytes("Sample.TYLX")
            .replace("id=\"1\" orient=\"Top\" rundim=\"24\"", "id=\"2\" orient=\"Top\" rundim=\"24\"")
            .replace("id=\"2\" orient=\"90\" rundim=\"60\"", "id=\"1\" orient=\"90\" rundim=\"60\"");
    prompts.Allow("", Answer::Yes);
    ASSERT_TRUE(Convert(xml).done);
    // SortOrder follows the place and not the id: the outlet numbered 2 comes first, at 24 inches.
    // Taken by their ids, the second distance would be 24 - 60 = -36.
    EXPECT_THAT(Filled(Table("SELECT * FROM Outlets ORDER BY LineID, SortOrder"),
                       {"SortOrder", "Inch", "Feet", "sInch", "Orien"}),
                ElementsAre("SortOrder=1 Inch=24 Feet=2 Orien=1", "SortOrder=2 Inch=36 Feet=3 Orien=2"));
}

TEST_F(TylImportTest, AnXmlOutletsOrientationIsTranslatedUnlessItIsTheTop) {
    // Only an outlet on the top, or one without an orientation, is taken as "1" without the translation file.
    Connection(context.folders.stjFolder + context.folders.stjFileName)
        .Execute("INSERT INTO Orien (TYLOrien, OrientX, Orien) VALUES ('ONE', '1', '1.5')");
    prompts.Allow("", Answer::Yes);
    // The sample's second outlet gets the orientation 1, which the new row turns into 1.5. The
    // first is on the top and must still come out as 1, so the row for 1 must not be applied to it
    // as well.
    ASSERT_TRUE(Convert(SampleBytes("Sample.TYLX").replace("orient=\"90\"", "orient=\"1\"")).done);
    EXPECT_THAT(Filled(Table("SELECT * FROM Outlets ORDER BY LineID, SortOrder"), {"Inch", "Orien"}),
                ElementsAre("Inch=24 Orien=1", "Inch=36 Orien=1.5"));
}

TEST_F(TylImportTest, EachElementOfAnXmlStockListGoesWhereItBelongs) {
    // Rod ordered by the foot, and a pipe code whose abbreviation was left empty, as in the text form.
    Connection stj(context.folders.stjFolder + context.folders.stjFileName);
    stj.Execute("INSERT INTO Item (PartNo, Abbr, Size1, NoSizes) VALUES ('ROD-3', 'ATRF', '.38', 2)");
    stj.Execute("INSERT INTO Pipe (PipeCode, pipecodeidX, abbr, Finish) VALUES ('EMPTY', '9', '', 'Black')");
    // Hangers, groups, pipes and fab pieces are written out of the order of their numbers, so the
    // expected rows show what the import sorts by. Quantities multiply: e1 has 2 in a group of 3,
    // which gives 6, and e2, without one, counts as 1 and gives 3. The tee of eid 3 goes on the
    // pipe of eid 2 before it. Its part b1 has no part number, so TC has to be found without one.
    const QByteArray file =
        "<?xml version=\"1.0\"?>\r\n<tylx>\r\n"
        "<jobinfo jobname=\"OAK\" jobaddress2=\"SUITE 2\" customerpo=\"P9\"/>\r\n"
        "<fabList contcontact=\"BO\"/>\r\n"
        "<baseparts>\r\n"
        "<basepart guid=\"b1\" partno=\"\" manualdesc=\"Tee threaded 2\" generictype=\"tee\"/>\r\n"
        "<basepart guid=\"b2\" partno=\"ZZ\" manualdesc=\"Odd\" generictype=\"threadolet\"/>\r\n"
        "<basepart guid=\"b3\" partno=\"ROD-3\" generictype=\"rod\"/>\r\n"
        "<basepart guid=\"b5\" partno=\"ZZ2\" generictype=\"hanger\"/>\r\n"
        "</baseparts>\r\n<hangers>\r\n"
        "<hanger guid=\"h2\" hid=\"2\" partguid=\"b2\" lineno=\"H2\" qty=\"3\" color=\"RED\" hangertype=\"Clevis\" "
        "hlen=\"0\" hpipeodid=\"13\"/>\r\n"
        "<hanger guid=\"h1\" hid=\"1\" partguid=\"b3\" lineno=\"H1\" qty=\"2\" color=\"BLUE\" hlen=\"0\" "
        "hpipeodid=\"4\"/>\r\n"
        "<hanger guid=\"h3\" hid=\"3\" partguid=\"b5\" lineno=\"H3\" qty=\"1\" hangertype=\"Ring\" hlen=\"30\"/>\r\n"
        "</hangers>\r\n<groups>\r\n"
        "<group guid=\"g2\" gid=\"2\" groupname=\"B\">\r\n"
        "<spool guid=\"s2\" parentgroupid=\"g2\" id=\"1\"/>\r\n"
        "<spoolelement elem_guid=\"e3\" subType=\"PIPE\" eid=\"1\" parentspool=\"s2\" pipetag=\"7\" color=\"RED\" "
        "nominal=\"1.25\" pipecodeid=\"9\"/>\r\n"
        "</group>\r\n"
        "<group guid=\"g1\" gid=\"1\" groupname=\"A\" qty=\"3\">\r\n"
        "<spool guid=\"s1\" parentgroupid=\"g1\" id=\"1\"/>\r\n"
        "<spoolelement elem_guid=\"e2\" subType=\"PIPE\" eid=\"2\" parentspool=\"s1\" pipetag=\"2\" color=\"RED\" "
        "nominal=\"2\" pipecodeid=\"1\" finish=\"Galvanized\"/>\r\n"
        "<spoolelement elem_guid=\"e1\" subType=\"PIPE\" eid=\"1\" parentspool=\"s1\" pipetag=\"1\" color=\"RED\" "
        "nominal=\"2\" pipecodeid=\"1\" qty=\"2\"/>\r\n"
        "<spoolelement elem_guid=\"e9\" subType=\"fitting\" eid=\"3\" parentspool=\"s1\" partguid=\"b1\" "
        "teemo=\"bh\"/>\r\n"
        "<piece guid=\"p1\" parentpipe=\"e1\" length=\"120\"/>\r\n"
        "<piece guid=\"p2\" parentpipe=\"e2\" length=\"60.5\"/>\r\n"
        "</group>\r\n</groups>\r\n<fabpipes>\r\n"
        "<fabpiece guid=\"f2\" fabpipeid=\"fp2\" spoolid=\"s1\" faborder=\"2\" startep=\"P\" endep=\"P\"/>\r\n"
        "<fabpiece guid=\"f1\" fabpipeid=\"fp1\" spoolid=\"s1\" faborder=\"1\" startep=\"T\" endep=\"G\"/>\r\n"
        "<faboutlet id=\"2\" orient=\"180\" rundim=\"60\" partguid=\"b2\" outletodid=\"6\" makeon=\"false\"/>\r\n"
        "<faboutlet id=\"1\" orient=\"\" rundim=\"24\" partguid=\"b9\" outletodid=\"99\" makeon=\"true\"/>\r\n"
        "<faboutlet id=\"999999\" rundim=\"70\" partguid=\"b2\" makeon=\"true\"/>\r\n"
        "<faboutlet id=\"-1\" rundim=\"70\" partguid=\"b2\" makeon=\"true\"/>\r\n"
        "<faboutlet id=\"3\" rundim=\"80\" partguid=\"b2\"/>\r\n"
        "</fabpipes>\r\n</tylx>\r\n";
    prompts.Expect("Could not find Korvel Pipe Abbr for 9\r\n\r\nUsing: " + db.Defaults().listDefPipeCode);
    // An hlen of 0 gives the rod H1 its 144 inches, as in the text form, but leaves H2, which is
    // no rod, without a length. H2 takes its Desc from the part's manualdesc, Odd, ahead of its
    // hangertype; b5 has no manualdesc, so H3 falls back on Ring. The outlet that names part b9,
    // which is not among the base parts, stays in the job with a question mark as its name.
    ASSERT_TRUE(Convert(file).done);
    EXPECT_THAT(Filled(Table("SELECT * FROM JobHeader"), {"Project Name", "ShipTo2", "PONumber", "CustomerName"}),
                ElementsAre("Project Name=OAK ShipTo2=SUITE 2 PONumber=P9 CustomerName=BO"));
    // A finish of its own, or a spool without a fab piece, makes a group of its own.
    EXPECT_THAT(Filled(Table("SELECT * FROM PipeGroup ORDER BY SortOrder"), {"PipeCode", "Finish", "EndOp", "Color"}),
                ElementsAre("PipeCode=PD4021 Finish=Black EndOp=TG Color=RED",
                            "PipeCode=PD4021 Finish=Galvanized EndOp=TG Color=RED",
                            "PipeCode=PD4021 Finish=Black EndOp=TT Color=RED",
                            "PipeCode=LOOSE PICKS Finish=Black EndOp=TT Color=BLUE"));
    // Groups in their gid order and a group's elements in their eid order; a group without a qty counts none.
    EXPECT_THAT(Filled(Table("SELECT * FROM Line ORDER BY SortOrder"),
                       {"PipeID", "Label", "Qty", "SizeP", "EndOp", "Inches", "Abbr", "Size1", "Size2", "Size4", "Desc",
                        "FtInchEqualSize2", "IsOrderByFoot", "Hanger"}),
                ElementsAre("PipeID=1 Label=A-1 Qty=6 SizeP=2 EndOp=TG Inches=120",
                            "PipeID=2 Label=A-2 Qty=3 SizeP=2 EndOp=GT Inches=60.5 Abbr=TC Size1=2 Size2=2 Size4=BULL",
                            "PipeID=3 Label=B-7 SizeP=1.2 EndOp=TT",
                            "PipeID=4 Label=H1 Qty=2 Inches=144 Abbr=ATRF Size1=.38 Size2=144 FtInchEqualSize2=True "
                            "IsOrderByFoot=True Hanger=True",
                            "PipeID=4 Label=H2 Qty=3 Abbr=??? Size1=4 Desc=Odd FtInchEqualSize2=True "
                            "IsOrderByFoot=True Hanger=True",
                            "PipeID=4 Label=H3 Qty=1 Inches=30 Abbr=??? Size2=30 Desc=Ring FtInchEqualSize2=True "
                            "IsOrderByFoot=True Hanger=True"));
    // Both pipes of the spool take its first fab piece's outlets that are made on and numbered within range.
    EXPECT_THAT(Filled(Table("SELECT * FROM Outlets ORDER BY LineID, SortOrder"),
                       {"LineID", "SortOrder", "Inch", "Orien", "Size", "Outlet"}),
                ElementsAre("LineID=1 SortOrder=1 Inch=24 Orien=1 Outlet=?",
                            "LineID=1 SortOrder=2 Inch=36 Orien=3 Size=1 Outlet=P",
                            "LineID=2 SortOrder=1 Inch=24 Orien=1 Outlet=?",
                            "LineID=2 SortOrder=2 Inch=36 Orien=3 Size=1 Outlet=P"));
    // Pipe sizes of 2 and 1.25 leave the job in inches. The next conversion changes just the 1.25
    // to 32, which is above the limit, and that one pipe makes the job metric.
    EXPECT_FALSE(Table("SELECT * FROM JobHeader").at(0)[JobHeader::Metric]);

    // The second conversion brings back the question about pipe code 9 and adds the one about
    // overwriting the job just made.
    prompts.Allow("Could not find Korvel Pipe Abbr for 9", Answer::Ok).Allow("Overwrite?", Answer::Yes);
    ASSERT_TRUE(Convert(QByteArray(file).replace("nominal=\"1.25\"", "nominal=\"32\"")).done);
    EXPECT_TRUE(Table("SELECT * FROM JobHeader").at(0)[JobHeader::Metric]);

    // A list without its job's element still has a header, of the XML form.
    ASSERT_TRUE(
        Convert(QByteArray(file).remove(file.indexOf("<jobinfo"), file.indexOf("<fabList") - file.indexOf("<jobinfo")))
            .done);
    // The fab list's element is still there and gives the customer's name from its contcontact, so
    // the header is filled from that element alone.
    EXPECT_THAT(Filled(Table("SELECT * FROM JobHeader"), {"CustomerName", "JobSourceCode", "ImportOK"}),
                ElementsAre("CustomerName=BO JobSourceCode=TYLX ImportOK=True"));
    // Nor does one without the fab list's element either lose the header of a stock list.
    ASSERT_TRUE(Convert(QByteArray(file).remove(file.indexOf("<jobinfo"),
                                                file.indexOf("<baseparts") - file.indexOf("<jobinfo")))
                    .done);
    EXPECT_THAT(Filled(Table("SELECT * FROM JobHeader"), {"JobSourceCode", "ImportOK", "SubMatl", "WeldSize"}),
                ElementsAre("JobSourceCode=TYLX ImportOK=True SubMatl=True WeldSize=2.5"));
}

}  // namespace
}  // namespace korvel
