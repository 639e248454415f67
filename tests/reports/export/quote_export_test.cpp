#include "reports/export/quote_export.h"

#include <QRegularExpression>

#include "core/context.h"
#include "core/current_job.h"
#include "core/report_options.h"
#include "core/roles.h"
#include "data/catalogue/branches.h"
#include "data/catalogue/item_key.h"
#include "data/catalogue/list_numbers.h"
#include "data/catalogue/part_names.h"
#include "data/worktable/internal_values.h"
#include "kit/failing_writes.h"
#include "kit/outside_xml.h"
#include "kit/sample_job.h"
#include "kit/shop.h"
#include "platform/db/connection.h"
#include "platform/system/files.h"
#include "reports/export/export_lines.h"
#include "reports/export/quote_document.h"

namespace korvel {
namespace {

class QuoteExportTest : public ShopTest {
protected:
    QuoteExportTest() { (void)SetInternalValues(db, job, {}); }

    ExportChoices Mill() const {
        return {.jobFileName = "Mill.job",
                .fabWarehouse = "2567",
                .activeWarehouse = "2567",
                .laborCode = "2567",
                .customerId = "100001",
                .scrapText = "0"};
    }

    Connection job{CopySampleJob(folder)};
};

TEST_F(QuoteExportTest, TheLooseHalfQuotesTheJobsLooseMaterialAsLoose) {
    (void)BuildQuote(db, job, Mill());
    ExportChoices choices = Mill();
    choices.fab = false;
    choices.loose = true;
    choices.activeWarehouse = "2610";
    const BuiltQuote quote = BuildQuote(db, job, choices);
    const QString text = QString::fromLatin1(quote.document);
    EXPECT_GT(text.count("<QuoteLine>"), 3) << quote.notes.specialItems.join("\n").toStdString();
    EXPECT_EQ(text.count("<QuoteLine>"), text.count(">LOOSE</Code>"));
}

// Threaded fittings made on welded pipe that ship loose are quoted in the loose half, and only there.
TEST_F(QuoteExportTest, ThreadedFittingsOfWeldedPipeShippedLooseAreQuotedInTheLooseHalf) {
    // Three 1" elbows made on two welded lines, beside the sixteen made on branch lines.
    const QString elbow = db.ListNos().GetItemListNo(ItemKey{.abbr = "EC", .size1 = "1", .finish = "Black"});
    job.Execute("UPDATE Line SET Abbr='EC', Abbr0='EC', Size1='1', SizeP='1', ListNo=?, Merrow=? WHERE ID IN (18, 21)",
                {elbow, db.Parts().GetListNoPartNo(elbow)});
    const auto elbows = [&](bool fab) {
        ExportChoices choices = Mill();
        choices.fab = fab;
        choices.loose = !fab;
        const QString text = QString::fromLatin1(BuildQuote(db, job, choices).document);
        const QRegularExpressionMatch line = QRegularExpression(R"(<ID>EC-0010B</ID>.*?<Quantity>(\d+)</Quantity>)",
                                                                QRegularExpression::DotMatchesEverythingOption)
                                                 .match(text);
        return line.hasMatch() ? line.captured(1).toInt() : 0;
    };
    for (const auto& [loose, fab, looseHalf] : {std::tuple{false, 19, 0}, {true, 16, 3}}) {
        SCOPED_TRACE(loose);
        context.report.weldThrdFitLoose = loose;
        ASSERT_TRUE(SetInternalValues(db, job).completed);
        EXPECT_EQ(elbows(true), fab);
        EXPECT_EQ(elbows(false), looseHalf);
    }
}

// The loose couplings are entered largest first; the quote lists them so when asked to, and by part name otherwise.
TEST_F(QuoteExportTest, TheLooseHalfKeepsTheOrderOfEntryWhenAskedTo) {
    ExportChoices choices = Mill();
    choices.fab = false;
    choices.loose = true;
    const auto couplings = [&](bool entryOrder) {
        choices.looseEntryOrder = entryOrder;
        const QString text = QString::fromLatin1(BuildQuote(db, job, choices).document);
        QStringList found;
        for (const QRegularExpressionMatch& match : QRegularExpression("<ID>(GCR-00[0-9]0B)</ID>").globalMatch(text))
            found << match.captured(1);
        return found;
    };
    EXPECT_EQ(couplings(true), QStringList({"GCR-0060B", "GCR-0040B", "GCR-0030B"}));
    EXPECT_EQ(couplings(false), QStringList({"GCR-0030B", "GCR-0040B", "GCR-0060B"}));
}

// In entry order the loose lines are quoted as they were entered, each with its own quantity; otherwise the lines
// of one item are summed into one.
TEST_F(QuoteExportTest, TwoLooseLinesOfOneItemStayTwoInEntryOrder) {
    Row second = job.QueryFirst("SELECT * FROM Line WHERE ID=34").value();
    second.Set("ID", 99);
    second.Set("SortOrder", 99);
    second.Set("Qty", 5);
    job.Insert("Line", second);
    (void)SetInternalValues(db, job, {});
    ExportChoices choices = Mill();
    choices.fab = false;
    choices.loose = true;
    const auto quantities = [&](bool entryOrder) {
        choices.looseEntryOrder = entryOrder;
        const QString text = QString::fromLatin1(BuildQuote(db, job, choices).document);
        QStringList found;
        const QRegularExpression line(R"(<ID>GCR-0060B</ID>.*?<Quantity>(\d+)<)",
                                      QRegularExpression::DotMatchesEverythingOption);
        for (const QRegularExpressionMatch& match : line.globalMatch(text))
            found << match.captured(1);
        return found;
    };
    EXPECT_EQ(quantities(true), QStringList({"12", "5"}));
    EXPECT_EQ(quantities(false), QStringList({"17"}));
}

/// The quote's lines by their item text: the quantity, then " LOOSE" and " service" as they are marked.
std::map<QString, QString> QuoteLinesOf(const QByteArray& document) {
    std::map<QString, QString> lines;
    const QRegularExpression id(R"(<ID>([^<]*)</ID>)"), qty(R"(<Quantity>(\d+)</Quantity>)");
    for (const QString& block : QString::fromLatin1(document).split("<QuoteLine>").mid(1)) {
        lines[id.match(block).captured(1)] = qty.match(block).captured(1) +
                                             (block.contains(">LOOSE</Code>") ? " LOOSE" : "") +
                                             (block.contains(">true</ServiceIndicator>") ? " service" : "");
    }
    return lines;
}

TEST_F(QuoteExportTest, EachWorkLineIsQuotedByTheShopsRulesOrListedForPricingByHand) {
    // A labour item without a part name, a loose item that is not wanted, and an item of the user's own.
    EditCatalogue("UPDATE Matl SET BrennicPartName='' WHERE ListNo='20-005-1-01-1-0004'");
    job.Execute("UPDATE Line SET Qty=0 WHERE Abbr='PLUGC'");
    job.Execute("UPDATE Line SET PipeCode='EXTRA ITEMS', Desc='Spare elbow' WHERE Abbr='GE'");
    context.report.looseOption = true;
    AddLoosePipe(job, 3);
    (void)SetInternalValues(db, job, {});
    ExportChoices choices = Mill();
    choices.loose = true;
    choices.laborCode = "0045";
    const BuiltQuote quote = BuildQuote(db, job, choices);
    const std::map<QString, QString> lines = QuoteLinesOf(quote.document);
    const std::pair<const char*, const char*> kQuoted[] = {
        {"M=45CRD-0005B", "8 service"},    // The labour code without its leading zeros after the "=".
        {"M=0045CRDB3/8", "102 service"},  // No part name: the labour code and the item's measure.
        {"EC-0010B", "16"},                // Fabricated material ships with the pieces.
        {"GCR-0060B", "12 LOOSE"},
        {"PD4021-0025B", "63 LOOSE"},  // Loose pipe in sticks of 21 feet.

        {"ATRF-04X0B", "143"}};  // Hanger rod by the foot is no loose rod.
    for (const auto& [item, quoted] : kQuoted) {
        ASSERT_TRUE(lines.contains(item)) << item;
        EXPECT_EQ(lines.at(item), quoted) << item;
    }
    EXPECT_FALSE(lines.contains("PLUGC-0010B"));
    EXPECT_FALSE(quote.document.contains("Spare elbow"));
    EXPECT_THAT(quote.notes.specialItems,
                testing::Contains(QString("EXTRA , ") + QString("Abbr=GE size: 6 Spare elbow").leftJustified(50) +
                                  "         2  __________    ____________"));
    EXPECT_EQ(quote.notes.specialCount, 1);
}

// The labour code goes only into the catalogue's own part names: a name that the warehouse keeps in its place is
// quoted as it stands, and material exported as labour gets "M=" before a name that has no "=" of its own.
TEST_F(QuoteExportTest, ThePartNameOfLabourIsMarkedOnlyWhereItIsTheCataloguesOwn) {
    EditCatalogue(
        "INSERT INTO AltBrennic (ListNo, Warehouse, Brennic, CustomerSpecialOnly) "
        "VALUES ('20-005-1-01-1-0005', '2567', 'M=WH-CRD5', False);"
        "UPDATE Abbr SET ExportAsLabor = True WHERE Abbr = 'EC'");
    ExportChoices choices = Mill();
    choices.laborCode = "0045";
    const QByteArray document = BuildQuote(db, job, choices).document;
    const std::map<QString, QString> lines = QuoteLinesOf(document);
    const std::pair<const char*, const char*> kQuoted[] = {
        {"M=WH-CRD5", "8 service"}, {"M=EC-0010B", "16 service"},  // Without the labour code, and among the material.
    };
    for (const auto& [item, quoted] : kQuoted) {
        ASSERT_TRUE(lines.contains(item)) << item;
        EXPECT_EQ(lines.at(item), quoted) << item;
    }
    EXPECT_FALSE(lines.contains("M=45CRD-0005B"));
    EXPECT_FALSE(lines.contains("EC-0010B"));
    EXPECT_LT(document.indexOf("<ID>M=EC-0010B</ID>"), document.indexOf("<ID>M=WH-CRD5</ID>"));
}

TEST_F(QuoteExportTest, SavingKeepsTheEarlierQuoteWholeWhateverWriteFails) {
    const QByteArray first = "<first/>\r\n", second = "<second/>\r\n";
    const QString xml = folder.Path("XML");
    const int writes = FailEachWrite({
        .prepare =
            [&] {
                for (const QString& name : ListFiles(xml))
                    DeleteFile(xml + "\\" + name);
                SaveQuote(xml, "Mill", first);
            },
        .run = [&] { SaveQuote(xml, "Mill", second); },
        .check =
            [&] {
                // The earlier quote is still the quote, or has been kept as the previous one.
                const QByteArray now = folder.Read("XML\\Mill.XML");
                EXPECT_TRUE(now == first || (now == second && folder.Read("XML\\Mill_Previous1.XML") == first));
            },
    });
    EXPECT_GT(writes, 0);
    EXPECT_EQ(folder.Read("XML\\Mill.XML"), second);
    SaveQuote(xml, "Mill", first);
    EXPECT_EQ(folder.Read("XML\\Mill_Previous2.XML"), second);
}

TEST_F(QuoteExportTest, TheQuoteOfTheWholeJobIsWellFormedAndNamesEveryLine) {
    const BuiltQuote quote = BuildQuote(db, job, Mill());
    const QString path = SaveQuote(folder.Path("XML"), "Mill", quote.document);
    EXPECT_EQ(XmlLintErrors(folder.Local("XML/Mill.XML")), "");
    EXPECT_GT(quote.document.count("<QuoteLine>"), 10);
    EXPECT_EQ(quote.notes.missingParts.first(), "Missing Part numbers discovered in: Mill.job");
    (void)path;
}

// The shop prices the weld labour of an outlet that the branch does not offer by hand, so the log names it.
TEST_F(QuoteExportTest, AnOutletWhoseWeldLabourTheBranchDoesNotOfferIsNamedInTheErrorLog) {
    EditCatalogue("UPDATE Outlets SET Branch1=False WHERE WeldOutlet='G'");
    context.job.currentBranchIndex = 1;  // The main shop, where the job is made.
    const BuiltQuote quote = BuildQuote(db, job, Mill());
    const QStringList& log = quote.notes.missingParts;
    ASSERT_GT(log.size(), 2);
    EXPECT_EQ(log.mid(0, 2), QStringList({"Missing Part numbers discovered in: Mill.job", " "}));
    const QStringList notices = log.filter("Outlet Labor not included for: ");
    EXPECT_EQ(notices.size(), 3) << log.join("\n").toStdString();
    EXPECT_EQ(notices, log.filter(QRegularExpression("^Outlet Labor not included for: G \\S+ x \\S+$")));
    EXPECT_FALSE(quote.document.contains("WGOL"));
    EXPECT_TRUE(quote.document.contains("WPOL"));
}

// A job listed for the main shop may be sent to be made at another: the quote charges the welds that shop makes.
TEST_F(QuoteExportTest, TheWeldLabourIsThatOfTheFabLocationChosenForTheQuote) {
    EditCatalogue("UPDATE Outlets SET Branch3=False WHERE WeldOutlet='G'");  // North welds no grooved outlets.
    const int listed = context.job.currentBranchIndex = db.Branches().BranchSortOrder("2567");
    ExportChoices choices = Mill();
    choices.fabWarehouse = choices.activeWarehouse = choices.laborCode = "2610";
    const BuiltQuote north = BuildQuote(db, job, choices);
    EXPECT_FALSE(north.document.contains("WGOL"));
    EXPECT_TRUE(north.document.contains("<ID>M=2610WPOL-4020B</ID>"));
    EXPECT_EQ(north.notes.missingParts.filter("Outlet Labor not included for: G 6 x ").size(), 3);
    EXPECT_EQ(context.job.currentBranchIndex, listed) << "the hub's other outputs go on for the listed shop";
    EXPECT_TRUE(BuildQuote(db, job, Mill()).document.contains("<ID>M=2567WGOL-6040B</ID>"));
}

// Set to charge the actual scrap of the pipe as the labels cut it, the export charges the scrap of the labels'
// optimised cutting when the labels optimise, whatever the reports do: the shop cuts by the labels.
TEST_F(QuoteExportTest, ActualScrapAsTheLabelsCutItFollowsTheLabelsOptimizing) {
    ReportOptions& report = context.report;
    report.includeOptimizedScrap = report.exportActualScrap = true;
    const auto pipe = [&](bool labelsOptimize, bool reportsOptimize) {
        report.labelOptimize = report.fabOptimizeWelds = labelsOptimize;
        report.reportOptimize = report.fabReportOptimizeWelds = reportsOptimize;
        QStringList feet;
        const QRegularExpression quoted(R"(<ID>(PD[^<]*)</ID>.*?<Quantity>(\d+)<)",
                                        QRegularExpression::DotMatchesEverythingOption);
        for (const QRegularExpressionMatch& match :
             quoted.globalMatch(QString::fromLatin1(BuildQuote(db, job, Mill()).document)))
            feet << match.captured(1) + " " + match.captured(2);
        return feet;
    };
    const QStringList optimized = pipe(false, true), uncut = pipe(false, false);
    ASSERT_NE(optimized, uncut) << "the sample's pipe is cut shorter when optimised";
    EXPECT_EQ(pipe(true, false), uncut) << "by the reports' choices, the labels' do not count";
    report.exportScrapReportOptions = false;
    EXPECT_EQ(pipe(true, false), optimized);
    EXPECT_EQ(ExportScrapModes(db).lines, ScrapMode::Optimized);
    EXPECT_EQ(pipe(false, true), uncut);
}

// A job listed in millimetres orders what its imperial twin orders: the shop's checks find nothing wrong with it, and
// the quote is the same line for line.
TEST_F(QuoteExportTest, AMetricJobIsQuotedAsItsImperialTwin) {
    const std::map<QString, QString> imperial = QuoteLinesOf(BuildQuote(db, job, Mill()).document);
    job.Execute("UPDATE JobHeader SET Metric=-1");
    for (const auto& [inches, mm] : {std::pair{"1", "25"},
                                     {"1.2", "32"},
                                     {"1.5", "40"},
                                     {"2", "50"},
                                     {"2.5", "65"},
                                     {"3", "80"},
                                     {"4", "100"},
                                     {"6", "150"}})
        for (const char* size : {"Size1", "Size2", "SizeP", "SizeN"})
            job.Execute(QString("UPDATE Line SET Met%1=? WHERE %1=?").arg(size), {QString(mm), QString(inches)});
    job.Execute("UPDATE Line SET MetLen=Round(Inches*25.4) WHERE Inches > 0");
    (void)SetInternalValues(db, job, {});
    EXPECT_FALSE(context.job.jobBadFlags.badItemsFound);
    EXPECT_EQ(job.Scalar("SELECT COUNT(*) FROM Line WHERE BadSize1 OR BadSizeP OR BadLength").ToInt(), 0);
    EXPECT_EQ(QuoteLinesOf(BuildQuote(db, job, Mill()).document), imperial);
}

// Lines that the labels or an earlier report left marked as cut are gathered again: the quote orders all of the job's
// pipe, and the job's lines are left unmarked, as after any report.
TEST_F(QuoteExportTest, LinesLeftMarkedAsLabelledAreQuotedAndUnmarked) {
    const QByteArray fresh = BuildQuote(db, job, Mill()).document;
    job.Execute("UPDATE Line SET Labeled=True");
    const QByteArray marked = BuildQuote(db, job, Mill()).document;
    EXPECT_EQ(job.Scalar("SELECT COUNT(*) FROM Line WHERE Labeled").ToInt(), 0);
    EXPECT_EQ(QuoteLinesOf(marked), QuoteLinesOf(fresh));
}

// Branchline racks only change the cut of optimised pipe: a shop that racks its branchlines but cuts them
// unoptimised is charged the scrap of the plain cut.
TEST_F(QuoteExportTest, RacksCountOnlyForBranchlinesCutOptimised) {
    ReportOptions& report = context.report;
    report.exportActualScrap = report.exportActualScrapLines = report.exportScrapReportOptions = true;
    report.labelRackAmt = 3;
    // One branchline of 1" pipe: a short and a long piece by turns, each of its own label.
    job.Execute("UPDATE Line SET Label = 'B' || SortOrder");
    for (const auto& [id, inches] : {std::pair{3, 100}, {4, 150}, {5, 100}, {6, 150}})
        job.Execute("UPDATE Line SET Qty=1, Size1='1', SizeP='1', Inches=?, Listno='01-001-4-01-1-10A5' WHERE ID=?",
                    {inches, id});
    const auto pipe = [&](bool racks) {
        report.labelRack = racks;
        std::map<QString, QString> pipe;
        for (const auto& [id, qty] : QuoteLinesOf(BuildQuote(db, job, Mill()).document))
            if (id.startsWith("PD"))
                pipe[id] = qty;
        return pipe;
    };
    EXPECT_EQ(ExportScrapModes(db).lines, ScrapMode::Actual);
    const std::map<QString, QString> unracked = pipe(false);
    EXPECT_FALSE(unracked.empty());
    EXPECT_EQ(pipe(true), unracked);
    report.reportOptimize = report.includeOptimizedScrap = true;
    EXPECT_EQ(ExportScrapModes(db).lines, ScrapMode::Optimized);
    EXPECT_NE(pipe(true), pipe(false)) << "racks of three pieces cut optimised leave more scrap";
}

// Rod entered by the foot under a job that cuts it from stocked rod is quoted loose as the stocked rod, by the number
// that the fab location maps it to, or as entered when the location does not stock that number.
TEST_F(QuoteExportTest, LooseRodCutFromStockIsQuotedAsTheStockedRodOfTheLocation) {
    job.Execute("UPDATE JobHeader SET ATRFtoATR = True");
    job.Execute(
        "INSERT INTO Line (PipeID, Qty, Abbr, Size1, Size2, Inches, Finish, ListNo, SortOrder, IsLoose, Rod, "
        "IsOrderByFoot) VALUES (7, 2, 'ATRF', '.38', '120', 120, 'Black', '14-004-1-02-1-04Z0', 99, True, True, True)");
    (void)SetInternalValues(db, job, {});
    ASSERT_TRUE(job.Scalar("SELECT ATRFtoATR FROM Line WHERE SortOrder=99").ToBool());
    ExportChoices choices = Mill();
    choices.fab = false;
    choices.loose = true;
    const int column = db.Branches().BranchColumnOfIndex(db.Branches().BranchSortOrder("2567"));
    // The 144-inch rod is not stocked at the location.
    const std::pair<const char*, const char*> kMappings[] = {
        {nullptr, "ATR-04Z0B"}, {"14-004-1-01-1-04X0", "ATR-04X0B"}, {"14-004-1-01-1-04ZQ", "ATRF-04Z0B"}};
    for (const auto& [mapping, item] : kMappings) {
        if (mapping)
            EditCatalogue(QString("DELETE FROM MappedListno; INSERT INTO MappedListno (ListNo, ListNo%1) VALUES "
                                  "('14-004-1-01-1-04Z0', '%2')")
                              .arg(column)
                              .arg(mapping));
        const std::map<QString, QString> lines = QuoteLinesOf(BuildQuote(db, job, choices).document);
        ASSERT_TRUE(lines.contains(item)) << item;
        // Stocked rod is quoted by the stick; rod as entered goes by the foot.
        const bool stocked = QString(item).startsWith("ATR-");
        if (stocked) {
            EXPECT_EQ(lines.at(item), "2 LOOSE") << item;
        }
        EXPECT_FALSE(lines.contains(stocked ? "ATRF-04Z0B" : "ATR-04Z0B")) << item;
    }
}

}  // namespace
}  // namespace korvel
