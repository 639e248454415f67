#include "labels/ui/tally_report.h"

#include "core/output_state.h"
#include "core/requests/weight_pages.h"
#include "core/roles.h"
#include "data/catalogue/branches.h"
#include "kit/failing_writes.h"
#include "kit/ui/printed.h"
#include "labels/zpl/label_test.h"
#include "platform/report/outputs.h"
#include "platform/system/processes.h"

namespace korvel {
namespace {

using testing::ElementsAre;

class TallyReportTest : public LabelTest {
protected:
    TallySetup Setup(std::vector<TallyKind> kinds) {
        job.Execute("UPDATE Line SET OldID=ID");
        TallySetup setup{.settings = TallySettings::Of(db, false, true, options.branch)};
        for (TallyKind kind : kinds)
            setup.kinds.push_back({kind, false});
        return setup;
    }
    ReportDocument Compose(const TallySetup& setup) {
        TallyReport tally(db, job, setup);
        ReportDefinition definition = tally.Definition();
        definition.margins = tally.Margins(true);
        ReportDocument document = ComposeReport(definition);
        scrap = tally.ScrapGroups();
        return document;
    }
    QStringList AllLines(const ReportDocument& document) const {
        QStringList lines;
        for (const ReportPage& page : document.pages)
            lines << LinesOf(page);
        return lines;
    }

    std::vector<ScrapGroup> scrap;
};

TEST_F(TallyReportTest, CountsEachSizeOfAPipeOnALineOfItsOwn) {
    AddBranchline("1A", "10-0");
    AddBranchline("1B", "10-0", {{"Qty", 2}});
    AddBranchline("1C", "21-0");
    AddPipe(SecType::LinePipe, "2A", "2", "5-6");
    const QStringList lines = AllLines(Compose(Setup({TallyKind::LinePipe})));
    // Three sticks of 21 feet one after the other, though 51 feet would fit in 2.4 of them.
    EXPECT_THAT(lines, testing::Contains("Black|Sch 40 Pipe|1 1/4|4|51-0|3"));
    EXPECT_THAT(lines, testing::Contains("2|1|5-6|1"));
    EXPECT_THAT(lines.last(), HasText("Inspected"));
}

TEST_F(TallyReportTest, OptimisedPipeChargesItsScrapAndRecordsIt) {
    report.labelOptimize = report.includeOptimizedScrap = true;
    for (const char* label : {"1A", "1B", "1C", "1D"})
        AddBranchline(label, "15-0");
    const QStringList lines = AllLines(Compose(Setup({TallyKind::LinePipe})));
    // Four pieces of 15 feet need four sticks of 21 feet: 84 feet, of which 24 are scrap, 29 per cent.
    EXPECT_THAT(lines, testing::Contains("Black|Sch 40 Pipe|1 1/4|4|60-0|4|24|29"));
    ASSERT_EQ(scrap.size(), 1u);
    EXPECT_EQ(scrap[0].lengths, 4);
    EXPECT_EQ(scrap[0].scrapFeet, 24);
    EXPECT_EQ(scrap[0].scrapPercent, 29);

    SaveScrap(db, job, scrap);
    const Row stored = job.QueryFirst("SELECT * FROM Scrap").value();
    EXPECT_TRUE(stored[Scrap::Line]);
    EXPECT_EQ(stored[Scrap::Pieces], 4);
    EXPECT_EQ(stored.Get(Scrap::PipeMaxLen).ToDouble(), 21);
    EXPECT_EQ(job.QueryFirst("SELECT MaxPipeScrapPercent FROM JobOther")->Get("MaxPipeScrapPercent").ToInt(), 29);

    // A pipe that the catalogue gives no stock length is counted on the usual 25 ft stick, and its row says so.
    EditCatalogue("UPDATE Pipe SET MaxLen=NULL WHERE Abbr='PD4021'");
    Compose(Setup({TallyKind::LinePipe}));
    ASSERT_FALSE(scrap.empty());
    SaveScrap(db, job, scrap);
    EXPECT_EQ(job.QueryFirst("SELECT * FROM Scrap").value().Get(Scrap::PipeMaxLen).ToDouble(), 25);
}

TEST_F(TallyReportTest, OptimisedPipeIsTalliedAlsoWhenTheJobComesMarkedAsLabelled) {
    report.labelOptimize = true;
    AddBranchline("1A", "10-0", {{"Qty", 2}, {"Labeled", true}});
    const QStringList lines = AllLines(Compose(Setup({TallyKind::LinePipe})));
    EXPECT_THAT(lines.join('\n'), HasText("Black|Sch 40 Pipe|1 1/4|2|20-0|1")) << lines.join('\n').toStdString();
    EXPECT_EQ(job.Scalar("SELECT COUNT(*) FROM Line WHERE Labeled").ToInt(), 0);
}

// The shop leaves colour out of its pipe tallies by default: each size is counted on one line, whatever colours its
// pieces are painted, and whether or not they are cut from stock lengths.
TEST_F(TallyReportTest, PipeTalliesThatIgnoreColourCountEachSizeOnOneLine) {
    ASSERT_TRUE(report.colorTallyIgnoreWeld && report.colorTallyIgnore);
    // The shop's own ordering, which puts colour first, is used for its users.
    context.roles.adminMode = true;
    int label = 0;
    for (const char* colour : {"Red", "Blue", "Red", "Blue"}) {
        for (const char* size : {"4", "6"})
            AddPipe(SecType::WeldedPiece, QString("W%1").arg(++label), size, "20-0", {{"ColorCode", colour}});
        AddBranchline(QString("A%1").arg(++label), "10-0", {{"ColorCode", colour}});
    }
    for (const bool optimized : {false, true}) {
        report.fabOptimizeWelds = report.labelOptimize = optimized;
        const QStringList lines = AllLines(Compose(Setup({TallyKind::LinePipe, TallyKind::WeldPipe})));
        EXPECT_THAT(lines, testing::Contains("Black|Sch 40 Pipe|1 1/4|4|40-0|2")) << optimized;
        // All four pieces of a size on its one line.
        EXPECT_THAT(lines, testing::Contains("Black|Sch 40 Pipe|4|4|80-0|4")) << lines.join('\n').toStdString();
        EXPECT_THAT(lines, testing::Contains("6|4|80-0|4")) << optimized;
    }
}

TEST_F(TallyReportTest, OnlyTheShopsOwnUsersChargeTheScrapFactorOnUnoptimisedPipe) {
    report.exportFabScrap = "100";
    for (int i = 0; i < 10; ++i)
        AddBranchline(QString("1%1").arg(i), "5-0");
    // Ten 5-foot pieces fill three 21-foot sticks one after the other; doubled for scrap they would need four.
    for (const auto& [role, lengths] : {std::pair{false, "3"}, {true, "4"}}) {
        context.roles.adminMode = role;
        const QStringList lines = AllLines(Compose(Setup({TallyKind::LinePipe})));
        EXPECT_THAT(lines, testing::Contains(QString("Black|Sch 40 Pipe|1 1/4|10|50-0|") + lengths)) << role;
        EXPECT_EQ(lines.join('\n').contains("Scrap Factor: 100 %"), role);
    }
}

TEST_F(TallyReportTest, TheStartAndStopTimesHaveRoomAtTheFootOfThePage) {
    EditCatalogue("UPDATE Branches SET TallyFooter=True");
    job.Execute("UPDATE JobHeader SET Warehouse=?", {db.Branches().WarehouseOfSortOrder(options.branch)});
    AddBranchline("1A", "10-0");
    TallyReport tally(db, job, Setup({TallyKind::LinePipe}));
    ReportDefinition definition = tally.Definition();
    definition.margins = tally.Margins(true);
    const ReportDocument document = ComposeReport(definition);
    ASSERT_EQ(document.pages.size(), 1u);
    const TextMark times = Printed(document.pages[0], "START TIME");
    // Half an inch is kept for them, so that a printer's edge does not cut them off.
    EXPECT_LT(times.y, document.paper.height() - 0.5);
    EXPECT_LT(Printed(document.pages[0], "Page 1").y, times.y);
}

TEST_F(TallyReportTest, APipeGroupCarriedOverThePageStandsBelowTheColumnHeadings) {
    // Each piece of a pipe code of its own: every page ends between a group's header and its line.
    for (int i = 0; i < 70; ++i) {
        const QString code = QString("PX%1").arg(i, 2, 10, QChar('0'));
        AddBranchline(QString("A%1").arg(i), "10-0", {{"PipeCode", code}});
        AddPipe(SecType::WeldedPiece, QString("W%1").arg(i), "4", "20-0", {{"PipeCode", code}});
    }
    TallySetup labels = Setup({});
    labels.labelOrder = LabelOrderScope{.kinds = {.branchline = true}, .branch = options.branch};
    for (const auto& [setup, length] :
         {std::pair{Setup({TallyKind::LinePipe}), "10-0"}, {Setup({TallyKind::WeldPipe}), "20-0"}, {labels, "10-0"}}) {
        const ReportDocument document = Compose(setup);
        ASSERT_GT(document.pages.size(), 1u);
        int lines = 0;
        for (const ReportPage& page : document.pages) {
            const double heads = Printed(page, "Lengths").y;
            for (const TextMark& mark : page.Texts()) {
                if (mark.y > heads + 0.01 && mark.y < heads + 0.1)
                    ADD_FAILURE() << mark.text.toStdString() << " over the headings of page "
                                  << (&page - document.pages.data()) + 1;
                lines += mark.text == length;
            }
        }
        EXPECT_EQ(lines, 70) << document.title.toStdString();
    }
}

TEST_F(TallyReportTest, ASectionThatEndsAtTheFootOfAPageIsSignedOffThereAndDoesNotHeadTheNext) {
    AddPipe(SecType::MainPipe, "M1", "4", "20-0");
    // Each pipe code takes two lines: one of these ends the branch lines on the page's last line.
    for (int groups = 0; groups < 32; ++groups) {
        AddBranchline(QString("A%1").arg(groups), "10-0", {{"PipeCode", QString("PX%1").arg(groups)}});
        if (groups < 24)
            continue;
        // The main pipe follows the branch lines, or else the job's weights.
        TallySetup weighed = Setup({TallyKind::LinePipe});
        weighed.weightsNewPage = false;
        weighed.weights = [] {
            return WeightPages{.print = [](Report& report) { report.Print("Weights"); },
                               .header = [](Report& report) { report.Print("Job Weights"); },
                               .title = [](Report& report) { report.Print("Job Weights"); },
                               .footer = [](Report&) {}};
        };
        for (const bool weights : {false, true}) {
            const ReportDocument document =
                Compose(weights ? weighed : Setup({TallyKind::LinePipe, TallyKind::MainPipe}));
            for (const ReportPage& page : document.pages) {
                const QString all = LinesOf(page).join('\n');
                if (all.contains("Branchline Tally Report")) {
                    EXPECT_THAT(all, HasText("|10-0|")) << groups;
                }
                // The sign-off is on the page where the branch lines end, and on no other; a page that the weights
                // go on has their footer.
                const bool last = &page == &document.pages.back() || !LinesOf((&page)[1]).join('\n').contains("|10-0|");
                if (!weights) {
                    EXPECT_EQ(all.contains("Inspected"), all.contains("|10-0|") && last) << groups;
                }
            }
        }
    }
}

// The weights that start a page of their own leave the last tally page its own footer: the times, the company.
TEST_F(TallyReportTest, TheLastTallyPageBeforeTheWeightsKeepsItsOwnFooter) {
    AddBranchline("1A", "10-0");
    for (const bool newPage : {true, false}) {
        TallySetup setup = Setup({TallyKind::LinePipe});
        setup.weightsNewPage = newPage;
        setup.weights = [] {
            return WeightPages{.print = [](Report& report) { report.Print("Weights"); },
                               .header = [](Report& report) { report.Print("Job Weights"); },
                               .title = [](Report& report) { report.Print("Job Weights"); },
                               .footer = [](Report& report) { report.PrintFooter("Weights foot"); }};
        };
        const ReportDocument document = Compose(setup);
        ASSERT_EQ(document.pages.size(), newPage ? 2u : 1u);
        const QString first = LinesOf(document.pages.front()).join('\n');
        EXPECT_EQ(first.contains("Acme Fire"), newPage) << newPage;
        EXPECT_EQ(first.contains("Inspected"), newPage) << newPage;
        EXPECT_THAT(LinesOf(document.pages.back()).join('\n'), HasText("Weights foot")) << newPage;
    }
}

// A colour that starts at the foot of a page is named under the headings of the next, which hold its pieces.
TEST_F(TallyReportTest, APageThatAColourBeginsNamesThatColourUnderItsHeadings) {
    for (const TallyKind kind : {TallyKind::LineFittings, TallyKind::WeldOutlets}) {
        job.Execute("DELETE FROM Line");
        job.Execute("DELETE FROM Outlets");
        QStringList colours;
        for (int i = 0; i < 48; ++i) {
            colours << QString("C%1").arg(i, 2, 10, QChar('0'));
            const Fields colour = {{"ColorCode", colours.back()}};
            if (kind == TallyKind::WeldOutlets) {
                AddWeld(QString("W%1").arg(i), "20-0", {"5-0"}, colour);
                continue;
            }
            AddBranchline(QString("A%1").arg(i), "10-0", colour);
            AddLine(SecType::LinePipe, QString("A%1").arg(i), Elbow({{"ColorCode", colours.back()}}));
        }
        // The first colour grows a line at a time, so that one of the colours begins on each line of a page's foot.
        for (int ahead = 0; ahead < 3; ++ahead) {
            TallySetup setup = Setup({kind});
            setup.settings.colorGroupLines = setup.settings.colorGroupWelds = true;
            // One more line in the first colour, of a weld pipe's size or of an item.
            if (ahead > 0 && kind == TallyKind::WeldOutlets)
                AddWeld(QString("X%1").arg(ahead), "20-0", {"5-0"}, {{"ColorCode", "C00"}, {"SizeP", "6"}});
            else if (ahead > 0)
                AddLine(SecType::LinePipe, "A0", Elbow({{"ColorCode", "C00"}, {"ListNo", QString("X%1").arg(ahead)}}));
            QStringList named;
            for (const ReportPage& page : Compose(setup).pages) {
                QStringList lines = LinesOf(page);
                const qsizetype heads = lines.indexOf(QRegularExpression("^Qty\\|Ship.*"));
                for (const QString& line : lines.mid(heads + 1))
                    if (line.startsWith("Color: "))
                        named << line.mid(7);
            }
            named.removeDuplicates();
            EXPECT_EQ(named, colours) << SectionWord(kind).toStdString() << " " << ahead;
        }
    }
}

// Fittings pulled bin by bin are counted by their bin, whatever colour their pieces are painted: no colour lines.
TEST_F(TallyReportTest, FittingsSortedByBinAreCountedTogetherWithoutColourLines) {
    report.includeBinLocations = true;
    for (const char* colour : {"Red", "Blue", "Red"}) {
        AddBranchline(QString("A%1").arg(colour), "10-0", {{"ColorCode", colour}});
        AddLine(SecType::LinePipe, "A",
                Elbow({{"ColorCode", colour}, {"ListNo", "01-001-1-01-1-0012"}, {"BrennicPartName", "EC-0012B"}}));
    }
    for (const bool byBin : {false, true}) {
        TallySetup setup = Setup({TallyKind::LineFittings});
        setup.settings.colorGroupLines = true;
        setup.settings.binLocOrdering = byBin;
        const QStringList counted = AllLines(Compose(setup)).filter(QRegularExpression("^(Color: |\\d+\\|_____\\|)"));
        if (byBin)
            EXPECT_THAT(counted, ElementsAre("3|_____|EC-0012B|1.2|Blk|CI 90 Elbow|B01-2"));
        else
            EXPECT_THAT(counted, ElementsAre("Color: Blue", "1|_____|EC-0012B|1.2|Blk|CI 90 Elbow|B01-2", "Color: Red",
                                             "2|_____|EC-0012B|1.2|Blk|CI 90 Elbow|B01-2"));
    }
}

// Pipe typed in by its abbreviation comes in whole sticks, which the tally counts at the stock length of each.
TEST_F(TallyReportTest, PipeEnteredInWholeLengthsIsTalliedAtItsStockLengthOptimisedOrNot) {
    AddLine(SecType::LinePipe, "P1", {{"Abbr", "PD4021"}, {"Size1", "1.2"}, {"IsAbbrPipe", true}, {"Qty", 2}});
    AddLine(SecType::LinePipe, "P2", {{"Abbr", "PD1021"}, {"Size1", "2"}, {"IsAbbrPipe", true}, {"Finish", "Galv"}});
    for (const bool optimized : {false, true}) {
        TallySetup setup = Setup({TallyKind::LinePipe});
        setup.settings.labelOptimize = optimized;
        const QStringList lines = AllLines(Compose(setup));
        EXPECT_THAT(lines, testing::Contains("Black|Sch 40 Pipe|1 1/4|2|42-0|2")) << optimized;
        EXPECT_THAT(lines, testing::Contains("Galv|Sch 10 Pipe|2|1|21-0|1")) << optimized;
    }
}

// A section that follows on the page where its headings have no room left starts the next page, subtitle and all.
TEST_F(TallyReportTest, AHeadingWithoutRoomLeavesNothingOfItselfAtTheFootOfThePage) {
    AddPipe(SecType::Nipple, "F1", "1", "0-6", {{"Abbr", "PD4021"}, {"NippleFinish", "Black"}});
    AddLine(SecType::Nipple, "F1", Elbow({{"Size1", "1"}}));
    TallySetup setup = Setup({TallyKind::Nipples, TallyKind::NippleFittings});
    setup.settings.colorGroupNipples = true;
    // One more nipple each time, so that the fittings' headings come to every line of a page's foot.
    for (int inches = 2; inches < 60; ++inches) {
        AddPipe(SecType::Nipple, QString("N%1").arg(inches), "1", QString("%1-%2").arg(inches / 12).arg(inches % 12),
                {{"Abbr", "PD4021"}, {"NippleFinish", "Black"}});
        const ReportDocument document = Compose(setup);
        for (const ReportPage& page : document.pages) {
            for (const QString& line : LinesOf(page)) {
                if (line.contains("Grouped by Color")) {
                    EXPECT_THAT(line, HasText("Tally Report")) << inches;
                }
            }
        }
    }
}

TEST_F(TallyReportTest, ScrapFiguresAsTheShopCountsThem) {
    // Three 21-foot sticks and 700 inches of pipe: 58 whole feet used, 5 feet and 8 per cent of scrap.
    EXPECT_EQ(ScrapOf(21, 3, 700).feet, 5);
    EXPECT_EQ(ScrapOf(21, 3, 700).percent, 8);
    // Pipe without a stock length leaves none, rather than a division by nothing.
    EXPECT_EQ(ScrapOf(0, 3, 700).percent, 0);
    // Sticks shorter than the pieces altogether leave none either, not a scrap less than nothing.
    EXPECT_EQ(ScrapOf(21, 2, 600).feet, 0);
    EXPECT_EQ(ScrapOf(21, 2, 600).percent, 0);
}

TEST_F(TallyReportTest, SectionsFollowEachOtherAndSkipThoseWithoutPieces) {
    AddBranchline("1A", "10-0");
    AddLine(SecType::LinePipe, "1A", Elbow({{"Qty", 3}, {"SizeP", "1.2"}}));
    AddWeld("W1", "20-0", {"5-0", "5-0"});
    const QStringList lines = AllLines(Compose(Setup({TallyKind::LinePipe, TallyKind::LineFittings, TallyKind::Nipples,
                                                      TallyKind::WeldPipe, TallyKind::WeldOutlets})));
    const QString all = lines.join('\n');
    EXPECT_THAT(all, HasText("Branchline Made On Fitting Tally Report"));
    EXPECT_THAT(all, testing::Not(HasText("Nipple Tally Report")));
    EXPECT_THAT(all, HasText("Weld Pipe Tally Report"));
    EXPECT_THAT(all, HasText("Weld Outlet Tally Report"));
    EXPECT_LT(all.indexOf("Branchline Tally Report"), all.indexOf("Weld Pipe Tally Report"));
    EXPECT_THAT(all, HasText("\n3|_____|"));
    EXPECT_THAT(all, HasText("\n2|_____|"));
}

TEST_F(TallyReportTest, ThePdfSaysWhatTheRulesCounted) {
    AddBranchline("1A", "10-0", {{"Qty", 3}});
    AddWeld("W1", "20-0", {"5-0"});
    const TallySetup setup = Setup({TallyKind::LinePipe, TallyKind::WeldPipe});
    TallyReport tally(db, job, setup);
    ReportDefinition definition = tally.Definition();
    definition.margins = tally.Margins(true);
    const QString pdf = folder.Path("Mill_Tally.pdf");
    WritePdf(ComposeReport(definition), pdf);
    const QString text = RunProcess({"pdftotext", {"-layout", folder.Local("Mill_Tally.pdf"), "-"}}).output;
    static const QRegularExpression row(R"(1 1/4\s+3\s+30-0\s+2)");
    EXPECT_TRUE(row.match(text).hasMatch()) << text;
    static const QRegularExpression weld(R"(4\s+1\s+20-0\s+1)");
    EXPECT_TRUE(weld.match(text).hasMatch()) << text;
}

TEST_F(TallyReportTest, ASectionThatCannotBeGatheredIsNamedAndTheOthersStillPrint) {
    report.labelOptimize = report.includeOptimizedScrap = true;
    AddBranchline("1A", "15-0");
    AddPipe(SecType::Nipple, "N1", "1", "0-6", {{"Abbr", "PD4021"}, {"NippleFinish", "Black"}});
    const TallySetup setup = Setup({TallyKind::LinePipe, TallyKind::Nipples});
    QStringList missing;
    const int writes = FailEachWrite({.run =
                                          [&] {
                                              TallyReport tally(db, job, setup);
                                              ReportDefinition definition = tally.Definition();
                                              const ReportDocument document = ComposeReport(definition);
                                              missing = tally.MissingSections();
                                              EXPECT_FALSE(document.pages.empty());
                                              SaveScrap(db, job, tally.ScrapGroups());
                                          },
                                      .check =
                                          [&] {
                                              // A failed section is named; a failed save leaves no scrap half made.
                                              if (missing.isEmpty())
                                                  EXPECT_EQ(job.Scalar("SELECT COUNT(*) FROM Scrap").ToInt(), 0);
                                              else
                                                  EXPECT_THAT(missing.join('\n'), HasText("Tally report: "));
                                              job.Execute("DELETE FROM Scrap");
                                          }});
    EXPECT_GT(writes, 2);
}

TEST_F(TallyReportTest, ABagListsTheFittingsThatGoOntoItsNipple) {
    const int nipple = AddPipe(SecType::Nipple, "N1", "1", "0-6", {{"Abbr", "PD4021"}, {"NippleFinish", "Black"}});
    const int elbow = AddLine(SecType::Nipple, "N1",
                              Elbow({{"AddFitToID", nipple}, {"CombineRatio", 4}, {"HandTight", true}, {"Qty", 2}}));
    job.Execute("UPDATE Line SET AddFitFromID=? WHERE ID=?", {elbow, nipple});
    const QString all = AllLines(Compose(Setup({TallyKind::NippleBagging}))).join('\n');
    EXPECT_THAT(all, HasText("Nipple Bagging Tally Report"));
    EXPECT_THAT(all, HasText("\n1|_____|"));
    EXPECT_THAT(all, HasText("2|_____|Combine with  HAND TIGHT|Qty=4"));
}

// Each item line of a section, with an empty text where the page leaves a line blank between two of them.
QStringList ItemLinesWithBlanks(const ReportDocument& document) {
    QStringList lines;
    for (const ReportPage& page : document.pages) {
        std::map<int, QStringList> texts;
        for (const TextMark& mark : page.Texts())
            if (!mark.text.trimmed().isEmpty())
                texts[qRound(mark.y * 1000)] << mark.text.trimmed();
        int last = -1;
        for (const auto& [y, line] : texts) {
            if (!line.contains("_____"))
                continue;
            // Six lines to the inch.
            if (last >= 0 && y - last > 1.5 * 1000 / 6)
                lines << QString();
            lines << line.join('|');
            last = y;
        }
    }
    return lines;
}

struct FinishCase {
    TallyKind kind;
    const char* finishes;  ///< One letter a group: B Black, G Galvanized (Stainless for the outlets).
};

class FinishBreakTest : public TallyReportTest, public testing::WithParamInterface<FinishCase> {
protected:
    /// The first item of a finish is an elbow, the second a tee; each is a group of its own.
    void AddItem(TallyKind kind, char finish, bool second) {
        const QString word = finish == 'B' ? "Black" : kind == TallyKind::WeldOutlets ? "Stainless" : "Galvanized";
        const QString part = second ? "TC-12BB" : "EC-0012";
        const QString label = QString::number(++items_);
        if (kind == TallyKind::WeldOutlets) {
            AddWeld(label, "10-0", {"2-0"}, {{"PipeFinish", word}});
            if (second)
                job.Execute("UPDATE Outlets SET Size='1.2' WHERE ID=(SELECT MAX(ID) FROM Outlets)");
            return;
        }
        if (kind == TallyKind::NippleBagging) {
            AddPipe(SecType::Nipple, label, second ? "1" : "1.2", "0-6", {{"NippleFinish", word}});
            return;
        }
        const Fields item = {
            {"Abbr", second ? "TC" : "EC"},
            {"Size1", "1.2"},
            {"Size2", second ? "1.2" : ""},
            {"Size3", second ? "1.2" : ""},
            {"Finish", word},
            {"ListNo", QString(second ? "01-001-3-01-%1-12BB" : "01-001-1-01-%1-0012").arg(finish == 'B' ? 1 : 2)},
            {"BrennicPartName", part + word.left(1)},
            {"FitMadeon", true}};
        switch (kind) {
            case TallyKind::LineFittings: AddBranchline(label, "10-0", item); break;
            case TallyKind::NippleFittings: AddPipe(SecType::Nipple, label, "1.2", "0-6", item); break;
            case TallyKind::WeldFittings: AddPipe(SecType::WeldedPiece, label, "4", "10-0", item); break;
            default: AddPipe(SecType::MainPipe, label, "4", "10-0", item); break;
        }
    }
    int items_ = 0;
};

// A blank line stands between the groups of two finishes, and nowhere else.
TEST_P(FinishBreakTest, ABlankLineParts_TheFinishesOfTheItems) {
    const FinishCase& given = GetParam();
    QStringList expected;
    const QString finishes = given.finishes;
    for (int i = 0; i < finishes.size(); ++i) {
        const bool second = i > 0 && finishes[i] == finishes[i - 1];
        AddItem(given.kind, finishes[i].toLatin1(), second);
        if (i > 0 && !second)
            expected << QString();
        expected << finishes.mid(i, 1);
    }
    QStringList lines = ItemLinesWithBlanks(Compose(Setup({given.kind})));
    // Each item line by the letter of its finish.
    for (QString& line : lines)
        if (!line.isEmpty())
            line = line.contains("|Blk|") ? "B" : "G";
    EXPECT_EQ(lines, expected) << ItemLinesWithBlanks(Compose(Setup({given.kind}))).join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    , FinishBreakTest, testing::ValuesIn([] {
        std::vector<FinishCase> cases;
        for (TallyKind kind : {TallyKind::LineFittings, TallyKind::NippleFittings, TallyKind::WeldOutlets,
                               TallyKind::WeldFittings, TallyKind::MainFittings, TallyKind::NippleBagging})
            for (const char* finishes : {"BBG", "BBGG", "BG", "BB"})
                cases.push_back({kind, finishes});
        return cases;
    }()),
    [](const testing::TestParamInfo<FinishCase>& info) {
        return QString("%1_%2").arg(SectionWord(info.param.kind), info.param.finishes).toStdString();
    });

// An item that the branch does not stock is named in blue for what it is: a Vorlet drop not in stock, a nipple to
// be fabricated.
TEST_F(TallyReportTest, VorletDropsAndNipplesThatTheBranchDoesNotStockAreNamedInBlue) {
    const Fields drop = {{"VorletListno", "06-001-1-01-1-0520"}, {"Size1", "1.2"}, {"Inches", 2.0}};
    AddBranchline("1A", "10-0", drop);
    AddBranchline("1B", "10-0", drop);
    AddBranchline("1C", "10-0", {{"VorletListno", "99-999-9-99-9-9999"}, {"Size1", "1"}, {"Inches", 3.0}});
    AddPipe(SecType::Nipple, "N1", "1", "0-2", {{"Abbr", "PD4021"}, {"NippleFinish", "Black"}});
    AddPipe(SecType::Nipple, "N2", "1", "0-7.5", {{"Abbr", "PD4021"}, {"NippleFinish", "Black"}});
    const ReportDocument document = Compose(Setup({TallyKind::Vorlet, TallyKind::Nipples}));
    const QStringList lines = AllLines(document);
    const QString all = lines.join('\n');
    EXPECT_THAT(lines, testing::Contains("2|_____|NIP-0520B|1 1/4 x|0-2|Blk|Nipple|D01-1")) << all.toStdString();
    EXPECT_THAT(lines, testing::Contains("1|_____|NonStock|1 x|0-3|Blk|Not Found")) << all.toStdString();
    // A stocked nipple says no more than its part; the fabricated one is described as such.
    EXPECT_THAT(lines, testing::Contains("1|_____|NIP-1020B|1   x|0-2|Blk|D01-2")) << all.toStdString();
    EXPECT_THAT(lines, testing::Contains("1|_____|Fabbed|1   x|0-7.5|Blk|Fabricated")) << all.toStdString();
    for (const char* text : {"NonStock", "Fabbed", "Fabricated"})
        EXPECT_EQ(Printed(document.pages.at(0), text).font.color, QColor(Qt::blue)) << text;
    EXPECT_EQ(Printed(document.pages.at(0), "NIP-0520B").font.color, QColor(Qt::black));
}

TEST_F(TallyReportTest, BothPassesOfTheBranchLinesAndTheWeldedPipePrintTheUnoptimisedFirst) {
    for (const char* label : {"1A", "1B", "1C"})
        AddBranchline(label, "15-0");
    for (const char* label : {"W1", "W2", "W3"})
        AddWeld(label, "15-0", {"2-0"});
    for (const auto& [kind, size] : {std::pair{TallyKind::LinePipe, "1 1/4"}, std::pair{TallyKind::WeldPipe, "4"}}) {
        TallySetup setup = Setup({kind});
        setup.bothOptimizedAndNot = true;
        const ReportDocument document = Compose(setup);
        ASSERT_EQ(document.pages.size(), 2u);
        EXPECT_THAT(LinesOf(document.pages[0]).join('\n'), HasText("Non-Optimized"));
        EXPECT_THAT(LinesOf(document.pages[1]).join('\n'), testing::Not(HasText("Non-Optimized")));
        // Three pieces of 15 feet take a stick of 21 feet each, packed or not.
        for (const ReportPage& page : document.pages)
            EXPECT_THAT(LinesOf(page), testing::Contains(QString("Black|Sch 40 Pipe|%1|3|45-0|3").arg(size)));
    }
}

// In the order of the roll, the labels report charges each pipe the sticks and the scrap that its tally does.
TEST_F(TallyReportTest, TheLabelsReportInRollOrderChargesTheScrapOfTheTally) {
    report.labelOptimize = report.includeOptimizedScrap = true;
    for (const char* label : {"1A", "1B", "1C", "1D"})
        AddBranchline(label, "15-0");
    AddBranchline("2A", "7-0", {{"PipeFinish", "Galvanized"}});
    const auto pipeLines = [](const QStringList& lines) {
        QStringList pipes;
        for (const QString& line : lines)
            if (line.contains("Sch 40 Pipe"))
                pipes << line;
        return pipes;
    };
    const QStringList tally = pipeLines(AllLines(Compose(Setup({TallyKind::LinePipe}))));
    // 60 feet on four 21-foot sticks leave 24 feet, 29 per cent; 7 feet on one leave 14, 67 per cent.
    EXPECT_THAT(tally,
                ElementsAre("Black|Sch 40 Pipe|1 1/4|4|60-0|4|24|29", "Galvanized|Sch 40 Pipe|1 1/4|1|7-0|1|14|67"));
    TallySetup setup = Setup({});
    setup.labelOrder = LabelOrderScope{.kinds = {.branchline = true}, .sameAsLabels = true, .branch = options.branch};
    EXPECT_EQ(pipeLines(AllLines(Compose(setup))), tally);
}

TEST_F(TallyReportTest, TheLabelsReportCountsANewRacksFirstPieceOnItsOwnRack) {
    report.labelOptimize = report.labelRack = true;
    report.labelRackAmt = 1;
    for (const char* label : {"1A", "1B", "1C"})
        AddBranchline(label, "10-0");
    TallySetup setup = Setup({});
    setup.labelOrder = LabelOrderScope{.kinds = {.branchline = true}, .branch = options.branch};
    const QStringList lines = AllLines(Compose(setup));
    // One label to a rack: each rack's line holds its own piece, and the totals all three.
    EXPECT_THAT(lines, testing::Contains(
                           testing::ResultOf([](const QString& line) { return line.endsWith("|1|10-0|1|1"); }, true)));
    EXPECT_THAT(lines, testing::Contains(
                           testing::ResultOf([](const QString& line) { return line.endsWith("|1|10-0|1|3"); }, true)));
    EXPECT_THAT(lines, testing::Contains("Lines Totals|3|3")) << lines.join("\n").toStdString();
}

// The roll keeps pipe with outlets near its ends to the last, on a page of its own, under the weld section's name.
TEST_F(TallyReportTest, TheLabelsReportPutsPipeWeldedNearItsEndsLastOnAPageOfItsOwn) {
    EditCatalogue("UPDATE Branches SET MinWeld6=True");
    AddWeld("W1", "20-0", {"5-0"});
    AddWeld("W2", "20-0", {"0-3"}, {{"BadNCOutlets", true}});
    for (const bool combined : {false, true}) {
        TallySetup setup = Setup({});
        setup.labelOrder = LabelOrderScope{
            .kinds = {.weld = true, .nonWeldMain = true}, .combineWeldMain = combined, .branch = options.branch};
        const ReportDocument document = Compose(setup);
        ASSERT_EQ(document.pages.size(), 2u) << combined;
        const QString totals = combined ? "CutList Totals|1|1" : "Welds Totals|1|1";
        EXPECT_THAT(LinesOf(document.pages[0]), testing::Contains(totals)) << combined;
        EXPECT_THAT(LinesOf(document.pages[1]), testing::Contains(totals)) << combined;
    }
}

TEST_F(TallyReportTest, AHangerTallyWithoutCutRodStartsWithTheFirstHangerSectionThatHasRows) {
    AddLine(SecType::Hanger, "H1", {{"Abbr", "HRR"}, {"Size1", "1"}, {"Size2", "12"}, {"Hanger", true}});
    const ReportDocument document =
        Compose(Setup({TallyKind::Hangers, TallyKind::HangerRod, TallyKind::HangerMatl, TallyKind::HangerMaster}));
    // The ring is the only material: its section's page is the first, and no page holds only a heading.
    ASSERT_EQ(document.pages.size(), 1u);
    const QString first = LinesOf(document.pages[0]).join('\n');
    EXPECT_THAT(first, HasText("Hanger Materials Tally Report"));
    EXPECT_THAT(first, HasText("\n1|_____"));
    EXPECT_THAT(first, testing::Not(HasText("Hanger Tally Report")));
}

// The rod that the hangers take is pulled as whole sticks and cut piece by piece; the two tallies count the
// same rod.
TEST_F(TallyReportTest, TheHangersFullRodIsTheRodThatTheirCutsTake) {
    struct Hanger {
        const char* abbr;
        const char* pipeSize;
        int rodInches;
        int qty;
        const char* listNo;
    };
    for (const Hanger& hanger :
         {Hanger{"HBR", "1", 14, 24, "14-001-1-02-1-0010"}, Hanger{"HRR", "1", 22, 20, "14-001-1-01-1-0010"},
          Hanger{"HBR", "6", 24, 8, "14-001-1-02-1-0060"}})
        AddLine(SecType::Hanger, "",
                {{"Abbr", hanger.abbr},
                 {"Size1", hanger.pipeSize},
                 {"Size2", QString::number(hanger.rodInches)},
                 {"Inches", hanger.rodInches},
                 {"Qty", hanger.qty},
                 {"ListNo", hanger.listNo},
                 {"Hanger", true},
                 {"Assembly", true}});
    QStringList rod;
    for (const QString& line : AllLines(Compose(Setup({TallyKind::Hangers, TallyKind::HangerRod}))))
        if (line.contains("All Thread Rod"))
            rod << line;
    // 24 pieces of 14" and 20 of 22" of 3/8" rod fit on twelve 72" sticks, 8 of 24" of 1/2" rod on three.
    EXPECT_THAT(rod, ElementsAre("12|_____|65-0|ATRF-04X0B|.38 x 72 All Thread Rod by the Foot|F16-1",
                                 "3|_____|16-0|ATRF-05X0B|.5 x 72 All Thread Rod by the Foot|F16-1",
                                 "24|_____|(From 72\" rod)|3/8 x 14\" All Thread Rod by the Foot|F16-1",
                                 "20|_____|(From 72\" rod)|3/8 x 22\" All Thread Rod by the Foot|F16-1",
                                 "8|_____|(From 72\" rod)|1/2 x 24\" All Thread Rod by the Foot|F16-1"));
}

// The hanger parts' page of their own is theirs alone: where the job has none, the assembly material goes on under
// the hanger material, whose columns it shares, unless its own New Page is ticked.
TEST_F(TallyReportTest, AssemblyMaterialTakesANewPageOnlyByItsOwnBox) {
    AddLine(SecType::Hanger, "H1", {{"Abbr", "HRR"}, {"Size1", "1"}, {"Size2", "12"}, {"Hanger", true}});
    AddLine(SecType::Hanger, "A1",
            {{"Abbr", "HBR"}, {"Size1", "1"}, {"Size2", "24"}, {"Assembly", true}, {"SizeP", ""}});
    for (const bool assemblyNewPage : {false, true}) {
        TallySetup setup = Setup({});
        setup.kinds = {
            {TallyKind::Hangers, true},      {TallyKind::HangerRod, false},          {TallyKind::HangerMatl, true},
            {TallyKind::HangerMaster, true}, {TallyKind::Assembly, assemblyNewPage}, {TallyKind::Plastic, false}};
        const ReportDocument document = Compose(setup);
        ASSERT_EQ(document.pages.size(), assemblyNewPage ? 2u : 1u) << assemblyNewPage;
        const QString last = LinesOf(document.pages.back()).join('\n');
        EXPECT_THAT(last, HasText("Beam Clamp")) << assemblyNewPage;
        EXPECT_EQ(last.contains("Assembly Materials Tally Report"), assemblyNewPage);
    }
}

TEST_F(TallyReportTest, AJobWithoutPiecesOrOfHangersAloneStillComesOut) {
    std::vector<TallyKind> every;
    for (int kind = 0; kind <= static_cast<int>(TallyKind::Schedule); ++kind)
        every.push_back(static_cast<TallyKind>(kind));
    EXPECT_EQ(Compose(Setup(every)).pages.size(), 1u);

    AddLine(SecType::Hanger, "H1", {{"Abbr", "HRR"}, {"Size1", "1"}, {"Size2", "12"}, {"Hanger", true}});
    const QString all = AllLines(Compose(Setup(every))).join('\n');
    EXPECT_THAT(all, testing::Not(HasText("Nipple Tally Report")));

    // Pipe without a stock length is counted by its pieces.
    EditCatalogue("UPDATE Pipe SET MaxLen=0 WHERE Abbr='PD4021'");
    AddBranchline("1A", "10-0", {{"Qty", 2}});
    EXPECT_THAT(AllLines(Compose(Setup({TallyKind::LinePipe}))), testing::Contains("Black|Sch 40 Pipe|1 1/4|2|20-0|2"));
}

// Grouped by colour, each item stands under the colour of its own pieces, also where a new colour has no room left at
// the foot of a page and begins the next one.
TEST_F(TallyReportTest, EachItemGroupedByColourStandsUnderItsOwnColourOnEveryPage) {
    constexpr int kColours = 60;
    for (int n = 1; n <= kColours; ++n) {
        const QString label = QString("M%1").arg(n);
        const Fields piece = {{"ColorCode", QString("C%1").arg(n, 2, 10, QChar('0'))}, {"Qty", n}};
        AddWeld(label, "10-0", {"2-0"}, piece);
        Fields elbow = Elbow({{"ListNo", "01-001-1-01-1-0012"}, {"BrennicPartName", "EC-0012B"}});
        elbow.insert(elbow.end(), piece.begin(), piece.end());
        AddPipe(SecType::MainPipe, label, "4", "10-0", elbow);
    }
    for (TallyKind kind : {TallyKind::MainFittings, TallyKind::WeldOutlets}) {
        SCOPED_TRACE(SectionWord(kind).toStdString());
        TallySetup setup = Setup({kind});
        setup.settings.colorGroupWelds = true;
        const ReportDocument document = Compose(setup);
        ASSERT_GT(document.pages.size(), 1u);
        QStringList listed;
        for (const ReportPage& page : document.pages) {
            QString colour;
            for (const QString& line : LinesOf(page)) {
                if (line.startsWith("Color: "))
                    colour = line.mid(7);
                else if (line.contains("|_____|"))
                    listed << colour + "=" + line.section('|', 0, 0);
            }
        }
        QStringList expected;
        for (int n = 1; n <= kColours; ++n)
            expected << QString("C%1=%2").arg(n, 2, 10, QChar('0')).arg(n);
        EXPECT_EQ(listed, expected);
    }
}

// A fitting that the catalogue does not list, or lists without a part name, has nothing but its kind and size to
// tell it from the next: each size is counted on a line of its own.
TEST_F(TallyReportTest, FittingsWithoutAListNumberOrPartNameAreCountedSizeBySize) {
    const struct {
        TallyKind kind;
        SecType type;
        const char* abbr;  ///< An elbow is listed, without a part name.
    } kCases[] = {
        {TallyKind::LineFittings, SecType::LinePipe, "XQ"},
        {TallyKind::MainFittings, SecType::MainPipe, "XQ"},
        {TallyKind::WeldFittings, SecType::WeldedPiece, "XQ"},
        {TallyKind::MainFittings, SecType::MainPipe, "EC"},
    };
    for (const auto& test : kCases) {
        SCOPED_TRACE(SectionWord(test.kind).toStdString() + " " + test.abbr);
        job.Execute("DELETE FROM Line");
        for (const char* size : {"1", "2"}) {
            Fields fitting = Elbow({{"Abbr", test.abbr}, {"Size1", size}, {"Qty", QString(size).toInt()}});
            if (QString(test.abbr) == "EC")
                fitting.push_back({"ListNo", QString("01-001-1-01-1-00%10").arg(size)});
            AddPipe(test.type, QString("P") + size, "4", "10-0", fitting);
        }
        QStringList counted;
        for (const QString& line : AllLines(Compose(Setup({test.kind}))))
            if (line.contains("|_____|"))
                counted << line.section('|', 0, 0) + " of " + line.section('|', 3, 3);
        EXPECT_THAT(counted, ElementsAre("1 of 1", "2 of 2"));
    }
}

// Hanger material that the catalogue gives no part name is counted item by item: a beam clamp for 3/8" rod and one
// for 1/2" rod are two lines.
TEST_F(TallyReportTest, HangerMaterialWithoutAPartNameIsCountedItemByItem) {
    EditCatalogue("UPDATE Matl SET BrennicPartName='' WHERE Abbr='HBC'");
    for (const auto& [size, qty] : {std::pair{"1", 3}, std::pair{"6", 2}})
        AddLine(
            SecType::Hanger, QString("H") + size,
            {{"Abbr", "HBR"}, {"Size1", size}, {"Size2", "24"}, {"Qty", qty}, {"Hanger", true}, {"Assembly", true}});
    QStringList clamps;
    for (const QString& line : AllLines(Compose(Setup({TallyKind::HangerMatl}))))
        if (line.contains("Beam Clamp"))
            clamps << line.section('|', 0, 0) + " " + line.section('|', 2, 2);
    EXPECT_THAT(clamps, ElementsAre("3 .38\" Beam Clamp", "2 .5\" Beam Clamp"));
}

// The grooved nipples follow the others under a line of their own; a tally of grooved nipples alone needs none.
TEST_F(TallyReportTest, GroovedNipplesAreSetApartFromTheOthersOnlyWhereTheyFollowThem) {
    const Fields grooved = {{"Abbr", "PD1021"}, {"NippleFinish", "Black"}, {"IsGrvNip", true}};
    AddPipe(SecType::Nipple, "G1", "1.5", "1-0", grooved);
    AddPipe(SecType::Nipple, "G2", "1.5", "1-0", grooved);
    const auto nipples = [&] {
        QStringList lines = AllLines(Compose(Setup({TallyKind::Nipples})));
        lines.erase(
            std::remove_if(lines.begin(), lines.end(),
                           [](const QString& line) { return !line.contains("x") && line != "Grooved Nipples"; }),
            lines.end());
        return lines;
    };
    const QStringList alone = nipples();
    EXPECT_FALSE(alone.contains("Grooved Nipples")) << alone.join('\n').toStdString();

    AddPipe(SecType::Nipple, "T1", "1", "0-6", {{"Abbr", "PD4021"}, {"NippleFinish", "Black"}});
    const QStringList mixed = nipples();
    ASSERT_EQ(mixed.count("Grooved Nipples"), 1) << mixed.join('\n').toStdString();
    const qsizetype at = mixed.indexOf("Grooved Nipples");
    ASSERT_GT(at, 0);
    EXPECT_THAT(mixed[at - 1], HasText("NIP-1060B")) << mixed.join('\n').toStdString();
    EXPECT_THAT(mixed[at + 1], HasText("1 1/2 x")) << mixed.join('\n').toStdString();
}

// A plain nipple's description says no more than its size and length, in Spanish as in English; a close nipple's
// says what it is.
TEST_F(TallyReportTest, APlainNippleLeavesItsDescriptionEmptyInEitherLanguage) {
    AddPipe(SecType::Nipple, "T1", "1", "0-6", {{"Abbr", "PD4021"}, {"NippleFinish", "Black"}});
    AddPipe(SecType::Nipple, "G1", "1.5", "1-0", {{"Abbr", "PD1021"}, {"NippleFinish", "Black"}, {"IsGrvNip", true}});
    for (const bool spanish : {false, true}) {
        context.output.outputSpanish = spanish;
        QStringList nipples;
        for (const QString& line : AllLines(Compose(Setup({TallyKind::Nipples}))))
            if (line.contains("|_____|"))
                nipples << line;
        ASSERT_EQ(nipples.size(), 2) << spanish;
        EXPECT_EQ(nipples[0].section('|', 6), "D01-2") << nipples[0].toStdString();
        EXPECT_EQ(nipples[1].section('|', 6, 6), spanish ? "NIPLE ROSCA CORRIDA" : "CLOSE NIPPLE")
            << nipples[1].toStdString();
    }
}

// A Spanish tally's titles stand an inch and a half further left, where the longer Spanish words have room, and the
// branch's start and stop times at the foot stay as the shop writes them on every tally.
TEST_F(TallyReportTest, SpanishTitlesStandFurtherLeftAndTheTimesAtTheFootStayAsWritten) {
    EditCatalogue("UPDATE Branches SET TallyFooter=True");
    job.Execute("UPDATE JobHeader SET Warehouse=?", {db.Branches().WarehouseOfSortOrder(options.branch)});
    AddBranchline("1A", "10-0");
    AddLine(SecType::LinePipe, "1A", Elbow({{"SizeP", "1.2"}}));
    const auto titles = [&](bool spanish) {
        context.output.outputSpanish = spanish;
        const ReportDocument document = Compose(Setup({TallyKind::LinePipe, TallyKind::LineFittings}));
        EXPECT_THAT(AllLines(document).join('\n'),
                    HasText("START TIME ___________________________   STOP TIME ___________________________"));
        const QString pipe = spanish ? "Conteo de Ramales" : "Branchline Tally Report";
        const QString fittings =
            spanish ? "Conteo de Conexiones Armadas en Ramales" : "Branchline Made On Fitting Tally Report";
        return std::pair{Printed(document.pages[0], pipe).x, Printed(document.pages[0], fittings).x};
    };
    const auto [pipe, fittings] = titles(false);
    EXPECT_DOUBLE_EQ(pipe, 3.2);
    EXPECT_DOUBLE_EQ(fittings, 3.0);
    const auto [pipeEs, fittingsEs] = titles(true);
    EXPECT_DOUBLE_EQ(pipeEs, 3.2 - 1.5);
    EXPECT_DOUBLE_EQ(fittingsEs, 3.0 - 1.5);
}

// A grooved nipple is never made shorter than an inch and a half, so the tally counts it at that length, while the
// job keeps the length that was entered.
TEST_F(TallyReportTest, AShortGroovedNippleIsTalliedAtTheShortestThatCanBeMade) {
    AddPipe(SecType::Nipple, "G1", "2", "0-1.25",
            {{"Abbr", "PD4021"}, {"NippleFinish", "Black"}, {"IsGrvNip", true}, {"InchesInternal", 1.25}});
    AddPipe(SecType::LooseGroovedNipple, "G2", "2", "0-1.25",
            {{"IsGrvNipLoose", true}, {"IsGrvNip", true}, {"InchesInternal", 1.25}, {"NippleFinish", "Black"}});
    const QStringList lines = AllLines(Compose(
        Setup({TallyKind::Nipples, TallyKind::NippleBagging, TallyKind::NipplesGxG, TallyKind::NippleGxGBagging})));
    QStringList counted;
    for (const QString& line : lines)
        if (line.contains("|_____|"))
            counted << line;
    ASSERT_EQ(counted.size(), 4) << lines.join('\n').toStdString();
    for (const QString& line : counted)
        EXPECT_THAT(line, HasText("|0-1.5|")) << line.toStdString();
    for (const Row& line : job.Query("SELECT InchesInternal, NippleInches, sInch FROM Line")) {
        EXPECT_DOUBLE_EQ(line.Get("InchesInternal").ToDouble(), 1.25);
        EXPECT_DOUBLE_EQ(line.Get("NippleInches").ToDouble(), 1.25);
        EXPECT_EQ(line.Trimmed("sInch"), "1.25");
    }
}

}  // namespace
}  // namespace korvel
