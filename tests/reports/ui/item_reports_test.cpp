/*
 * Presses the buttons of the report hub as a user would and judges each report by the PDF that it
 * leaves, mostly through the text, rows or word boxes that pdftotext finds there. A test first
 * edits the sample job or the catalogue; after an edit of the job's header it requeries the data
 * set that the hub is handed. Some tests also look into ITF.mdb, the work table that a report is
 * made from. The second half adds a small price book and a scripted answer to the dialog that
 * chooses it.
 */
#include "reports/ui/item_reports.h"

#include <QRadioButton>
#include <QRectF>
#include <map>

#include "core/context.h"
#include "core/current_job.h"
#include "core/folders.h"
#include "core/output_state.h"
#include "core/price_choice.h"
#include "core/report_options.h"
#include "core/requests/job_labels.h"
#include "core/requests/select_file.h"
#include "core/roles.h"
#include "core/time_logs.h"
#include "core/ui/import_window.h"
#include "core/window_directory.h"
#include "data/catalogue/branches.h"
#include "data/catalogue/item_key.h"
#include "data/catalogue/list_numbers.h"
#include "data/catalogue/part_names.h"
#include "data/cutting/header_flags.h"
#include "data/open/material_settings.h"
#include "data/worktable/internal_values.h"
#include "kit/sample_job.h"
#include "kit/shop.h"
#include "kit/ui/driver.h"
#include "platform/db/data_set.h"
#include "platform/db/database_file.h"
#include "platform/system/file_hold.h"
#include "platform/system/processes.h"
#include "platform/system/safe_replace.h"
#include "platform/system/settings.h"
#include "platform/system/write_faults.h"
#include "reports/hub/weight_report.h"
#include "reports/ui/hub_test.h"
#include "reports/ui/report_window.h"

namespace korvel {
namespace {

// Shows the hub, runs a report in it and reads the PDF back. Each Show opens a hub of its own and
// closes it again, while the job, the folder and `context` live as long as the test: what one run
// changes there is met by the next.
class ItemReportsTest : public HubTest {
protected:
    // A request for the job's labels ends in this empty handler, so it opens no window that a test
    // would have to close.
    ItemReportsTest() {
        context.windows.Provide<OpenJobLabels>([](const OpenJobLabels&) {});
    }

    // `work` must leave the hub open, because the click on btnAbort that follows is what ends the
    // modal window and lets ShowHub return.
    void Show(const std::function<void(QWidget&)>& work) {
        ShowHub([&](QWidget& window) {
            work(window);
            Click(window, "btnAbort");
        });
    }

    /// Presses the button, says Yes, and reads the PDF that came out.
    QString Run(const QString& button, const QString& question, const QString& suffix, bool spanish = false) {
        Show([&](QWidget& hub) {
            if (spanish)
                Click(hub, "rdoLangSpanish");
            // The answer is queued before the click: the question comes up while Click is still
            // running, and the hub must still be there once the report is made.
            prompts.Expect(question, Answer::Yes);
            Click(hub, button);
            EXPECT_TRUE(hub.isVisible());
        });
        return ReadPdf(suffix);
    }

    /// Reads the PDF of the job that a report wrote, and keeps a copy beside the screenshots when they are taken.
    QString ReadPdf(const QString& suffix) {
        // The reports name their PDF after the job file: for Mill.job the suffix "_Weights.pdf"
        // gives Mill_Weights.pdf.
        const QString pdf = folder.Local("Mill" + suffix);
        // QFile::copy does not overwrite, so a picture left by an earlier run has to be removed
        // first.
        if (const QString pictures = qEnvironmentVariable("KORVEL_SCREENSHOTS"); !pictures.isEmpty())
            QFile::remove(pictures + "/Mill" + suffix), QFile::copy(pdf, pictures + "/Mill" + suffix);
        // With -layout the columns of a printed row stay on one line of text, which the row
        // patterns of the tests rely on. A form feed ends each page.
        return RunProcess({"pdftotext", {"-layout", pdf, "-"}}).output;
    }

    /// Eighty lines of non-stock material on the job's header, more than a page holds.
    void ListEightyNonStockLines() {
        // The lines are numbered, so a test can count them or ask for the last one by name, and
        // joined with CR LF into the one field that holds them.
        QStringList lines;
        for (int line = 1; line <= 80; ++line)
            lines << "Sprinkler head box " + QString::number(line);
        job.Execute("UPDATE JobHeader SET NonStock=?", {lines.join("\r\n")});
        // The data set was read before the update and goes to the hub as part of the request, so
        // it is read again to carry the new text.
        header.Requery();
    }

    // Gives the first number that follows the label after white space, or -1, which no weight can
    // be, when there is none. Only the first match counts, so the label has to be distinctive:
    // "Fabbed Total   123.45" gives 123.45.
    static double Figure(const QString& text, const QString& label) {
        const QRegularExpression pattern(QRegularExpression::escape(label) + R"(\s+([\d.]+))");
        const QRegularExpressionMatch match = pattern.match(text);
        return match.hasMatch() ? match.captured(1).toDouble() : -1;
    }
};

TEST_F(ItemReportsTest, TheWeightsOfFabricatedAndLooseMaterialAddUpAndTheNonStockLinesFollow) {
    // Ninety characters without a blank to break at. The pattern further down looks for 63 of them
    // and then, on the next line, for 27, which together are the whole piece.
    const QString longLine = QString(90, 'X');
    job.Execute("UPDATE JobHeader SET NonStock=?", {"Six sprinkler heads\r\n" + longLine});
    // Every line starts out labeled, so the count of zero at the end shows that making the report
    // took the marks off.
    job.Execute("UPDATE Line SET Labeled=True");
    header.Requery();
    const QString text = Run("btnWeight", "Generate the Weight report?", "_Weights.pdf");
    EXPECT_THAT(text, HasText("Fabbed material"));
    EXPECT_THAT(text, HasText("Loose material"));
    const double fab = Figure(text, "Fabbed Total");
    const double loose = Figure(text, "Loose Total");
    EXPECT_GT(fab, 0);
    EXPECT_GT(loose, 0);
    // Figure cannot be used here, since "Total" is also found inside "Fabbed Total". This pattern
    // wants the word to be the first on its line.
    const QRegularExpression total(R"(\n\s+Total\s+([\d.]+))");
    ASSERT_TRUE(total.match(text).hasMatch()) << text.toStdString();
    // Three figures rounded to two decimals can be off by 3 x 0.005 = 0.015 together, hence the
    // tolerance of 0.02.
    EXPECT_NEAR(total.match(text).captured(1).toDouble(), fab + loose, 0.02);
    EXPECT_THAT(text, HasText("Non Stock material"));
    EXPECT_TRUE(QRegularExpression(R"(________\s+Six sprinkler heads\s+_)").match(text).hasMatch());
    // A piece without a blank is broken after 75 characters, and nothing of it is lost.
    EXPECT_TRUE(QRegularExpression("________\\s+" + longLine.left(63) + "\n\\s*" + longLine.left(27) + "\\s+_+\n")
                    .match(text)
                    .hasMatch())
        << text.toStdString();
    EXPECT_THAT(text, HasText("Other"));
    EXPECT_THAT(text, HasText("Grand"));
    EXPECT_EQ(job.Scalar("SELECT COUNT(*) FROM Line WHERE Labeled").ToInt(), 0);
}

// An item that the catalogue gives no weight is weighed by hand: its columns are left to fill in, the totals leave it
// out, and an "Other" line stands ready for it even without non-stock material.
TEST_F(ItemReportsTest, AnItemWithoutAWeightIsLeftToFillInAndOutOfTheTotals) {
    // The report is made once before the change, to learn what the elbow weighs and what the total
    // was with it.
    const QString before = Run("btnWeight", "Generate the Weight report?", "_Weights.pdf");
    EXPECT_FALSE(before.contains("Other"));
    // Captures the quantity and the last two figures of the elbow's row: `.*` takes as much as it
    // can, so nothing but those two is left for the groups behind it. The third capture is the
    // weight of the whole row.
    const QRegularExpression elbow(R"((\d+)\s+EC-0010B\s.*\s([\d.]+)\s+([\d.]+)\s*\n)");
    const QRegularExpressionMatch weighed = elbow.match(before);
    ASSERT_TRUE(weighed.hasMatch()) << before.toStdString();

    // A weight of zero counts as none. The row then ends in blanks to write on, and the fabricated
    // total must fall by just what the row weighed before.
    EditCatalogue("UPDATE Matl SET Weight='0' WHERE BrennicPartName='EC-0010B'");
    const QString text = Run("btnWeight", "Generate the Weight report?", "_Weights.pdf");
    EXPECT_TRUE(QRegularExpression(R"(EC-0010B\s.*_{7,}\s+_{8}\s*\n)").match(text).hasMatch()) << text.toStdString();
    EXPECT_NEAR(Figure(text, "Fabbed Total"), Figure(before, "Fabbed Total") - weighed.captured(3).toDouble(), 0.005);
    EXPECT_TRUE(QRegularExpression(R"(Other\s+_{8})").match(text).hasMatch()) << text.toStdString();
}

// Threaded fittings made on welded pipe can be shipped loose: the weight report then weighs them once, among the
// loose material, and the packing slip ships as many as before.
TEST_F(ItemReportsTest, ThreadedFittingsOfWeldedPipeShippedLooseAreCountedOnceAsLooseMaterial) {
    // Three 1" elbows made on two welded lines.
    const QString elbow = db.ListNos().GetItemListNo(ItemKey{.abbr = "EC", .size1 = "1", .finish = "Black"});
    job.Execute("UPDATE Line SET Abbr='EC', Abbr0='EC', Size1='1', SizeP='1', ListNo=?, Merrow=? WHERE ID IN (18, 21)",
                {elbow, db.Parts().GetListNoPartNo(elbow)});
    // The derived columns are worked out again after the edit. The check that follows makes sure
    // that the two lines really hold three welded, made-on elbows; without them the comparisons
    // below would prove nothing.
    ASSERT_TRUE(SetInternalValues(db, job).completed);
    ASSERT_EQ(job.Scalar("SELECT SUM(Qty) FROM Line WHERE ID IN (18, 21) AND Welds AND FitMadeOn").ToInt(), 3);
    const QRegularExpression elbows(R"(\n\s*(\d+)\s+EC-0010B\s)");
    // Adds up the quantities of every elbow row in the section, since the item may stand in more
    // than one: rows of 2 and 5 give 7.
    const auto counted = [&](const QString& section) {
        int count = 0;
        for (auto match = elbows.globalMatch(section); match.hasNext();)
            count += match.next().captured(1).toInt();
        return count;
    };
    // Makes the report and splits its text at the heading "Loose material": what stands before it
    // is the fabricated section, the rest the loose one. Returns the elbows counted in either and
    // the weight of both sections together.
    const auto weighed = [&] {
        const QString text = Run("btnWeight", "Generate the Weight report?", "_Weights.pdf");
        const qsizetype loose = text.indexOf("Loose material");
        EXPECT_GT(loose, 0) << text.toStdString();
        return std::tuple{counted(text.left(loose)), counted(text.mid(loose)),
                          Figure(text, "Fabbed Total") + Figure(text, "Loose Total")};
    };
    const auto [fab, loose, weight] = weighed();
    // The three elbows must be among the fabricated ones to begin with, or there would be nothing
    // to move.
    EXPECT_GE(fab, 3);
    // Gives the quantity of the elbow on the packing slip, or -1 without such a row. No sum of
    // counts is negative, so a missing row fails the comparison.
    const auto packed = [&] {
        const QString text = Run("btnPackingSlip", "Generate the Packing Slip report?", "_PackingSlip.pdf");
        const QRegularExpressionMatch row = QRegularExpression(R"(\nEC-0010B\s+(\d+)\s)").match(text);
        return row.hasMatch() ? row.captured(1).toInt() : -1;
    };
    const int shipped = packed();
    EXPECT_EQ(shipped, fab + loose);

    // With the option on, three elbows change sections: one count falls by 3, the other rises by
    // 3, and weight and shipped quantity stay. An elbow counted twice or dropped would upset one
    // of these.
    context.report.weldThrdFitLoose = true;
    const auto [fabLoose, looseLoose, weightLoose] = weighed();
    EXPECT_EQ(fabLoose, fab - 3);
    EXPECT_EQ(looseLoose, loose + 3);
    EXPECT_NEAR(weightLoose, weight, 0.005);
    EXPECT_EQ(packed(), shipped);
}

// A section that goes on over a page counts its rows in fives from the headings of the new page: its total stands
// below the last row, clear of its figures, whatever the number of rows.
TEST_F(ItemReportsTest, ASectionTotalAfterAPageBreakStandsClearOfTheLastRow) {
    // Loose nipples of every stocked length, each an item of its own.
    const Rows nipples = db.Files().matl->Query(
        "SELECT ListNo, BrennicPartName, PartNo, Size1, Size2 FROM Matl WHERE Abbr='NIP' AND Finish='Black' "
        "ORDER BY ListNo");
    // The loop below reads up to 45 of these rows by index, so a catalogue with too few has to
    // stop the test here.
    ASSERT_GE(nipples.size(), 60U);
    // The captures are the left, top, right and bottom edges of a word in points, then the word
    // itself.
    const QRegularExpression word(R"re(xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)<)re");
    // Five counts in a row put the last nipple at every place within a group of five: 41 to 45
    // leave the remainders 1, 2, 3, 4 and 0.
    for (std::size_t count = 41; count <= 45; ++count) {
        // The nipples of the round before go first, so that the job holds `count` of them and not
        // the sum of the rounds.
        job.Execute("DELETE FROM Line WHERE Abbr='NIP' AND PipeID=7");
        for (std::size_t at = 0; at < count; ++at) {
            const Row& nipple = nipples[at];
            InsertLine(job, {{"PipeID", 7},
                             {"SortOrder", 100 + static_cast<int>(at)},
                             {"PipeSortOrder", 7},
                             {"Qty", 2},
                             {"Abbr", "NIP"},
                             {"Abbr0", "NIP"},
                             {"Size1", nipple.Get("Size1")},
                             {"Size2", nipple.Get("Size2")},
                             {"Finish", "Black"},
                             {"PipeCode", "LOOSE PICKS"},
                             {"PipeFinish", "Black"},
                             {"ColorCode", "NONE"},
                             {"ListNo", nipple.Get("ListNo")},
                             {"BrennicPartName", nipple.Get("BrennicPartName")},
                             {"Merrow", nipple.Get("PartNo")}});
        }
        Run("btnWeight", "Generate the Weight report?", "_Weights.pdf");
        // Plain text cannot show that a rule runs through a figure, but the rectangles of the
        // words can.
        const QString boxes = RunProcess({"pdftotext", {"-bbox", folder.Local("Mill_Weights.pdf"), "-"}}).output;
        // No rule over a total may cross a figure of the same page.
        for (const QString& page : boxes.split("<page ", Qt::SkipEmptyParts)) {
            // Positions start again on each page, so rules and figures are gathered and compared
            // page by page.
            std::vector<QRectF> rules;
            std::vector<QRectF> figures;
            for (const QRegularExpressionMatch& match : word.globalMatch(page)) {
                const QRectF box(QPointF(match.captured(1).toDouble(), match.captured(2).toDouble()),
                                 QPointF(match.captured(3).toDouble(), match.captured(4).toDouble()));
                // A rule is printed as a word of eight equals signs, and a figure is a number with
                // two decimals. Both boxes lose a point at the top and at the bottom, so that
                // boxes of neighbouring rows that merely touch do not count as crossing.
                if (match.captured(5) == "========")
                    rules.push_back(box.adjusted(0, 1, 0, -1));
                else if (QRegularExpression(R"(^\d+\.\d\d$)").match(match.captured(5)).hasMatch())
                    figures.push_back(box.adjusted(0, 1, 0, -1));
            }
            for (const QRectF& rule : rules)
                for (const QRectF& figure : figures)
                    EXPECT_FALSE(rule.intersects(figure)) << count << " nipples: the rule runs into the row above";
        }
    }
}

TEST_F(ItemReportsTest, AWeightReportInSpanishIsTranslatedAndTheReopenedHubIsEnglish) {
    const QString text = Run("btnWeight", "Generate the Weight report?", "_Weights.pdf", true);
    EXPECT_THAT(text, HasText("Total Fabricado"));
    // The language flag lives in `context`, which outlasts the hub. Left on, it would turn later
    // output Spanish as well.
    EXPECT_FALSE(context.output.outputSpanish);
    Show([](QWidget& hub) { EXPECT_TRUE(hub.findChild<QRadioButton*>("rdoLangEnglish")->isChecked()); });
}

TEST_F(ItemReportsTest, TheSpanishHeadingsOfTheWeightReportKeepClearOfEachOther) {
    Run("btnWeight", "Generate the Weight report?", "_Weights.pdf", true);
    const QString boxes =
        RunProcess({"pdftotext", {"-bbox", "-f", "1", "-l", "1", folder.Local("Mill_Weights.pdf"), "-"}}).output;
    const QRegularExpression word(R"re(xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)<)re");
    // Finds the first word that equals `text`; captures 1 to 4 are its left, top, right and bottom
    // edges. When there is none the test is marked as failed and an empty match comes back, whose
    // edges read as 0.
    const auto box = [&](const QString& text) {
        for (const QRegularExpressionMatch& match : word.globalMatch(boxes))
            if (match.captured(5) == text)
                return match;
        ADD_FAILURE() << "no word " << text.toStdString() << "\n" << boxes.toStdString();
        return QRegularExpressionMatch();
    };
    // The heading row, from left to right, each word ending before the next begins.
    std::vector<std::pair<double, double>> row;
    // The box of "Cant" gives the height of the heading row. Any word whose box overlaps it from
    // top to bottom is taken as part of the row, so headings set slightly higher or lower are
    // included.
    const QRegularExpressionMatch line = box("Cant");
    for (const QRegularExpressionMatch& match : word.globalMatch(boxes))
        if (match.captured(2).toDouble() < line.captured(4).toDouble() &&
            match.captured(4).toDouble() > line.captured(2).toDouble())
            row.emplace_back(match.captured(1).toDouble(), match.captured(3).toDouble());
    // Pairs sort by their first member, the left edge. After that it is enough to compare each
    // word with the one before it.
    std::sort(row.begin(), row.end());
    // With fewer words the overlap test would have missed part of the row, and the comparison of
    // neighbours would say little.
    EXPECT_GE(row.size(), 8U) << boxes.toStdString();
    for (std::size_t next = 1; next < row.size(); ++next)
        EXPECT_LE(row[next - 1].second, row[next].first) << next << "\n" << boxes.toStdString();
    EXPECT_LT(box("Acabado").captured(3).toDouble(), box("Unidad").captured(1).toDouble());
}

TEST_F(ItemReportsTest, AnEarlierPdfInUseOrANoLeavesTheEarlierPdfAsItWas) {
    const QString pdf = folder.Local("Mill_Weights.pdf");
    // The content is no PDF at all, so any write by a report would show in the comparison at the
    // end.
    WriteFileBytes(pdf, "earlier");
    {
        // The hold lasts to the end of the block. While it lasts the user is asked to close the
        // application, and no question about the report is expected; the second hub then finds the
        // file free.
        const FileHold viewer(pdf);
        prompts.Expect("Please close application using: ");
        Show([](QWidget& hub) { Click(hub, "btnWeight"); });
    }
    Show([this](QWidget& hub) {
        prompts.Expect("Generate the Weight report?", Answer::No);
        Click(hub, "btnWeight");
        EXPECT_TRUE(hub.isVisible());
    });
    EXPECT_EQ(ReadFileBytes(pdf), "earlier");
}

TEST_F(ItemReportsTest, EachReportLogsItsStepsAndSaysCompletedOnlyForAWholePdf) {
    context.timeLogs.jobTimeLogOn = true;
    context.timeLogs.jobTimeLogPath = folder.Path("Mill.log");
    // One entry for each report: its button and question, the ending of its PDF, and the module
    // name under which it writes to the log.
    const struct {
        const char* button;
        const char* question;
        const char* suffix;
        const char* module;
    } kReports[] = {
        {"btnWeight", "Generate the Weight report?", "_Weights.pdf", "WeightReporting"},
        {"btnPackingSlip", "Generate the Packing Slip report?", "_PackingSlip.pdf", "PackingSlipReporting"}};
    for (const auto& report : kReports) {
        // Statuses and log are emptied before each run, so that a step or a "Completed" of the
        // report before cannot pass for one of this report.
        progress.statuses.clear();
        WriteFileBytes(folder.Local("Mill.log"), {});
        Run(report.button, report.question, report.suffix);
        EXPECT_TRUE(progress.statuses.contains("Completed")) << report.module;
        QStringList steps;
        // `section(' ', 2)` drops the first two fields of the log line. Where two blanks follow
        // them the third field is empty, and the step keeps one blank in front: "a b
        // M.CreateReport" gives " M.CreateReport". The expected steps therefore begin with a
        // blank.
        for (const QString& line : QString::fromLatin1(folder.Read("Mill.log")).split("\r\n")) {
            if (line.contains(report.module))
                steps << line.section(' ', 2);
        }
        const QString module = report.module;
        // The whole list is compared, so order and number count: the two print steps stand between
        // the beginning and the end of CreateReport, and no step comes twice.
        EXPECT_EQ(steps, QStringList({" " + module + ".CreateReport", " " + module + ".ReportSystem1Print",
                                      " " + module + ".ReportSystem1Print completed",
                                      " " + module + ".CreateReport completed"}));
    }

    // A PDF that cannot be written is no report: nothing says it was completed.
    progress.statuses.clear();
    WriteFileBytes(folder.Local("Mill.log"), {});
    Show([this](QWidget& hub) {
        prompts.Expect("Generate the Weight report?", Answer::Yes).Expect("");
        // The faults begin with the third write, so the report is under way when it fails. They
        // end with the block, before the log is read.
        const WriteFaults full(3, WriteFaults::Kind::FromThenOn);
        Click(hub, "btnWeight");
    });
    EXPECT_FALSE(progress.statuses.contains("Completed"));
    EXPECT_FALSE(QString::fromLatin1(folder.Read("Mill.log")).contains("CreateReport completed"));
}

// A value cut to its column may mean a default printer that prints no normal text: each report of the hub tells of it
// once, also after another report has told of its own.
TEST_F(ItemReportsTest, EveryReportOfTheHubTellsOfAValueCutToItsColumn) {
    // W is among the widest letters, so seventy of them overrun the description column of both
    // reports.
    EditCatalogue("UPDATE Abbr SET [Desc]='" + QString(70, 'W') + "' WHERE Abbr='GCR'");
    context.report.warnDefaultPrinter = true;
    // Both buttons are pressed in the same hub, which is what shows that a warning given for the
    // first report does not silence the second.
    Show([this](QWidget& hub) {
        for (const auto& [button, question] : {std::pair{"btnWeight", "Generate the Weight report?"},
                                               {"btnPackingSlip", "Generate the Packing Slip report?"}}) {
            // The prompts are listed in the order in which they come up: the question of the
            // report, then the one about the printer, answered No, and the two notices that follow
            // it.
            prompts.Expect(question, Answer::Yes)
                .Expect("Printer not printing data correctly", Answer::No)
                .Expect("Truncated data")
                .Expect("Program restart will be required");
            Click(hub, button);
        }
    });
    // The option has to outlast the reports. Had the first one switched it off, the second would
    // cut its value without a word.
    EXPECT_TRUE(context.report.warnDefaultPrinter);
}

TEST_F(ItemReportsTest, AJobThatCannotBeMarkedIsToldAndGivesNoPdf) {
    Show([this](QWidget& hub) {
        // Faults from the very first write on hit the report before the job is marked, hence no
        // PDF, not even a partial one.
        const WriteFaults full(1, WriteFaults::Kind::FromThenOn);
        prompts.Expect("Generate the Weight report?", Answer::Yes).Expect("The output could not be made");
        Click(hub, "btnWeight");
    });
    EXPECT_FALSE(FileExists(folder.Path("Mill_Weights.pdf")));
}

// Without the work table's template nothing can be listed: the user is told to reinstall and that the report was not
// made, and once the program folder has the template again the next report is made without more ado.
TEST_F(ItemReportsTest, AMissingWorkTemplateIsToldAndTheNextReportAfterReinstallingIsMade) {
    const Folders& folders = context.folders;
    const QString installed = folders.exeFolder + "ITF.mdb";
    ASSERT_TRUE(FileExists(installed));
    // The bytes are kept so that the template can be put back later, as a new installation would
    // do.
    const QByteArray work = ReadFileBytes(installed);
    // The template is removed from the program folder, the data folder and the user's data folder,
    // since a copy left in one of them might be used instead.
    for (const QString& copy : {installed, folders.dataFolder + "ITF.mdb", folders.userDataFolder + "ITF.mdb"})
        DeleteFile(copy);
    Show([this](QWidget& hub) {
        prompts.Expect("Generate the Weight report?", Answer::Yes)
            .Expect("Reinstallation required.")
            .Expect("The output could not be made");
        Click(hub, "btnWeight");
    });
    EXPECT_FALSE(FileExists(folder.Path("Mill_Weights.pdf")));

    // The program folder alone gets its copy back. That the next run lists the pipe again shows
    // that this is enough.
    WriteFileBytes(installed, work);
    EXPECT_TRUE(Run("btnWeight", "Generate the Weight report?", "_Weights.pdf").contains("PD4021-0010B"));
}

TEST_F(ItemReportsTest, ThePackingSlipListsNoLabourAndTheCodedItemsFirst) {
    job.Execute("UPDATE JobHeader SET NonStock=?", {"Two boxes of escutcheons"});
    // The hub is handed this data set, so it must hold the non-stock text before the slip is made.
    header.Requery();
    // The loose picks become items that the user entered, without part names but one.
    job.Execute("UPDATE PipeGroup SET PipeCode='EXTRA ITEMS' WHERE ID=7");
    job.Execute("UPDATE Line SET PipeCode='EXTRA ITEMS', Desc='' WHERE PipeID=7");
    job.Execute("UPDATE Line SET Desc='Spare head wrench' WHERE ID=38");
    const QString text = Run("btnPackingSlip", "Generate the Packing Slip report?", "_PackingSlip.pdf");
    EXPECT_THAT(text, HasText("Packing Slip Report"));
    EXPECT_THAT(text, HasText("Brennic Code"));
    EXPECT_THAT(text, HasText("Spare head wrench"));
    EXPECT_THAT(text, HasText("Non Stock material"));
    EXPECT_TRUE(QRegularExpression(R"(__________\s+Two boxes of escutcheons)").match(text).hasMatch());
    // The work table that the slip was made from holds no labour.
    Connection itf(context.folders.userDataFolder + "ITF.mdb", OpenMode::ReadOnly);
    EXPECT_GT(itf.Scalar("SELECT COUNT(*) FROM Line").ToInt(), 0);
    EXPECT_EQ(itf.Scalar("SELECT COUNT(*) FROM Line WHERE IsLabor").ToInt(), 0);
    // Every row with a code stands above the first one without.
    const QStringList rows = text.split('\n');
    // -1 means that no such row was met. The first row without a code is kept and the last one
    // with a code moves on with every match, so one comparison at the end covers the whole slip.
    qsizetype firstUncoded = -1;
    qsizetype lastCoded = -1;
    for (qsizetype at = 0; at < rows.size(); ++at) {
        const QString row = rows[at].trimmed();
        // A row without a code begins with a long line to write on. A coded one begins with two
        // groups joined by a hyphen and then a digit, as in "EC-0010B   16".
        if (row.startsWith("____________________________"))
            firstUncoded = firstUncoded < 0 ? at : firstUncoded;
        else if (QRegularExpression(R"(^[A-Z0-9]+-[A-Z0-9]+\s+\d)").match(row).hasMatch())
            lastCoded = at;
    }
    // Without a coded row the order would go unproved. A slip on which every row has its code is
    // accepted by the next check.
    EXPECT_GT(lastCoded, 0);
    EXPECT_TRUE(firstUncoded < 0 || lastCoded < firstUncoded) << text.toStdString();
    // The flag belongs to `context` and must be off again after the slip, or the labour would be
    // missing from later reports that list it.
    EXPECT_FALSE(context.output.omitLaborLines);
}

TEST_F(ItemReportsTest, InSpanishThePackingSlipPutsTheNonStockMaterialOnAPageOfItsOwn) {
    job.Execute("UPDATE JobHeader SET NonStock=?", {"Two boxes of escutcheons"});
    header.Requery();
    const QString text = Run("btnPackingSlip", "Generate the Packing Slip report?", "_PackingSlip.pdf", true);
    // pdftotext puts a form feed after the last page too. Without SkipEmptyParts the last piece
    // would be empty, and `pages.last()` would not be a page.
    const QStringList pages = text.split('\f', Qt::SkipEmptyParts);
    EXPECT_THAT(pages.last(), HasText("Two boxes of escutcheons"));
    EXPECT_FALSE(pages.first().contains("Two boxes of escutcheons"));
}

// The non-stock page's text keeps its typewriter type past a page break; the page header sets its own.
TEST_F(ItemReportsTest, InSpanishThePackingSlipsNonStockTextKeepsItsTypeOnEveryPage) {
    ListEightyNonStockLines();
    Run("btnPackingSlip", "Generate the Packing Slip report?", "_PackingSlip.pdf", true);
    const QString pdf = folder.Local("Mill_PackingSlip.pdf");
    const QStringList pages =
        QString(RunProcess({"pdftotext", {"-layout", pdf, "-"}}).output).split('\f', Qt::SkipEmptyParts);
    // Counts the pages that were examined; fewer than two would mean that the text after a page
    // break was not looked at.
    int textPages = 0;
    for (qsizetype page = 0; page < pages.size(); ++page) {
        if (!pages[page].contains("Sprinkler head box"))
            continue;
        ++textPages;
        // The list counts its pages from 0, the options -f and -l from 1.
        const QString number = QString::number(page + 1);
        const QString fonts = RunProcess({"pdffonts", {"-f", number, "-l", number, pdf}}).output;
        // pdffonts names the fonts of the whole page, so this proves no more than that the
        // typewriter face is on it. The widths measured next show that the non-stock text itself
        // is set in it.
        EXPECT_THAT(fonts, HasText("LiberationMono")) << "page " << page + 1;
        // Each letter of a typewriter face is as wide as any other: "box" is a third of "Sprinkler".
        const QString boxes = RunProcess({"pdftotext", {"-bbox", "-f", number, "-l", number, pdf, "-"}}).output;
        const QRegularExpression word(R"re(xMin="([\d.]+)" yMin="[\d.]+" xMax="([\d.]+)" yMax="[\d.]+">(\w+)<)re");
        std::map<QString, double> widths;
        // A later word of the same spelling replaces the earlier one, which does no harm where the
        // text is all in one type.
        for (const QRegularExpressionMatch& match : word.globalMatch(boxes))
            widths[match.captured(3)] = match.captured(2).toDouble() - match.captured(1).toDouble();
        ASSERT_TRUE(widths.contains("Sprinkler") && widths.contains("box")) << "page " << page + 1;
        // Nine letters against three: at 6 points a letter, 54 against 18. In a proportional face
        // the narrow "i" and "l" would break the ratio.
        EXPECT_NEAR(widths["Sprinkler"], 3 * widths["box"], 0.5) << "page " << page + 1;
    }
    EXPECT_GE(textPages, 2);
}

// A close nipple's size reads "Rosca Corrida" in Spanish; the English layout stays as it was.
TEST_F(ItemReportsTest, TheSpanishBranchCodeReportShowsACloseNipplesSizeWhole) {
    // The text of the inches says CLO while the length in figures remains 2, so the size has to be
    // printed from the text.
    job.Execute("UPDATE Line SET Feet=0, sInch='CLO', Inches=2 WHERE Label='N4'");
    // An empty file of this name is enough to put the button btnBrennic on the hub.
    WriteFileBytes(context.folders.userDataFolder + "BrennicReport.txt", "");
    // The words of the close nipple's row, and where the description's heading begins.
    struct Row {
        QStringList words;
        // In points from the left edge of the page; negative until the heading has been found.
        double descriptionAt = -1;
    };
    // Makes the report in one language and collects what the comparison needs from the word boxes
    // of its PDF.
    const auto row = [&](bool spanish) {
        Run("btnBrennic", "Generate the Brennic report?", "_Brennic.pdf", spanish);
        const QString boxes = RunProcess({"pdftotext", {"-bbox", folder.Local("Mill_Brennic.pdf"), "-"}}).output;
        const QRegularExpression word(R"re(xMin="([\d.]+)" yMin="([\d.]+)" xMax="[\d.]+" yMax="[\d.]+">([^<]+)<)re");
        Row found;
        QString nippleY;
        for (const QRegularExpressionMatch& match : word.globalMatch(boxes)) {
            // The part name fixes the row: its top edge is kept as the text that pdftotext
            // printed, and later words with the very same text belong to it. Comparing texts
            // avoids any question of rounding. Words listed before the part name are not
            // collected.
            if (match.captured(3) == "NIPC-0010B")
                nippleY = match.captured(2);
            else if (!nippleY.isEmpty() && match.captured(2) == nippleY)
                found.words << match.captured(3);
            if (found.descriptionAt < 0 && match.captured(3) == (spanish ? "Descripción" : "Description"))
                found.descriptionAt = match.captured(1).toDouble();
        }
        return found;
    };
    const Row english = row(false);
    // The quantity 2, the size "1 x Close" and the description "Close Nipple".
    EXPECT_EQ(english.words, QStringList({"2", "1", "x", "Close", "Close", "Nipple"}));
    // With a margin of 18 points the heading begins at 18 + 306 = 324 points.
    EXPECT_NEAR(english.descriptionAt, 18 + 4.25 * 72, 0.5) << "four and a quarter inches past the margin";
    const Row spanish = row(true);
    // The first three words are the quantity, "1" and "x". The size then takes two words in
    // Spanish where English has the one word "Close".
    EXPECT_EQ(spanish.words.mid(3, 2), QStringList({"Rosca", "Corrida"})) << spanish.words.join(' ').toStdString();
}

TEST_F(ItemReportsTest, TheBranchCodeReportIsOfferedOnlyWithItsFlagFileAndNotesTheScrapFactor) {
    // Without the file the button does not exist at all; it is not merely hidden or disabled.
    Show([](QWidget& hub) { EXPECT_EQ(hub.findChild<QWidget*>("btnBrennic"), nullptr); });
    WriteFileBytes(context.folders.userDataFolder + "BrennicReport.txt", "");
    context.roles.branchUserMode = true;
    // The note gives whole percent and drops the fraction: 7.5 prints as "7 %", where rounding
    // would make it 8.
    context.report.exportFabScrap = "7.5";
    const QString text = Run("btnBrennic", "Generate the Brennic report?", "_Brennic.pdf");
    EXPECT_THAT(text, HasText("Brennic Code Report"));
    EXPECT_THAT(text, HasText("Scrap Factor: 7 %"));
    EXPECT_THAT(text, HasText("Brennic Code"));
    // The branch's ordering system gets the labour too, as items of its own.
    Connection itf(context.folders.userDataFolder + "ITF.mdb", OpenMode::ReadOnly);
    EXPECT_GT(itf.Scalar("SELECT COUNT(*) FROM Line WHERE IsLabor").ToInt(), 0);
}

TEST_F(ItemReportsTest, TheBranchCodeReportOrdersItemsWithoutCodeBySizeAndThePackingSlipByLength) {
    // The job's Sch 40 pipe without part names: 389 feet of 1", 166 of 1 1/4", 250 of 1 1/2" and 76 of 2".
    EditCatalogue("UPDATE Matl SET BrennicPartName='', PartNo='' WHERE Abbr='PD4021'");
    WriteFileBytes(context.folders.userDataFolder + "BrennicReport.txt", "");
    // Collects the sizes of the pipe rows in the order in which they are printed. Such a row
    // begins with a line for the missing code, then come the feet, as in "389-0", and the size.
    const auto sizes = [](const QString& text) {
        QStringList pipe;
        const QRegularExpression row(R"(^_{20,}\s+\d+-0\s+(\S+)\s.*Sch 40 Pipe)");
        for (const QString& line : text.split('\n'))
            if (const QRegularExpressionMatch match = row.match(line.trimmed()); match.hasMatch())
                pipe << match.captured(1);
        return pipe;
    };
    // 1.2 is how the reports write 1 1/4". Here the sizes rise from row to row.
    EXPECT_EQ(sizes(Run("btnBrennic", "Generate the Brennic report?", "_Brennic.pdf")),
              QStringList({"1", "1.2", "1.5", "2"}));
    // By length the shortest comes first: 76, 166, 250 and 389 feet.
    EXPECT_EQ(sizes(Run("btnPackingSlip", "Generate the Packing Slip report?", "_PackingSlip.pdf")),
              QStringList({"2", "1.2", "1.5", "1"}));
}

TEST_F(ItemReportsTest, TheBranchCodeReportsNonStockLinesGoOnUnderATranslatedHeading) {
    ListEightyNonStockLines();
    WriteFileBytes(context.folders.userDataFolder + "BrennicReport.txt", "");
    const QStringList pages =
        Run("btnBrennic", "Generate the Brennic report?", "_Brennic.pdf", true).split('\f', Qt::SkipEmptyParts);
    EXPECT_THAT(pages.last(), HasText("Material especial (continúa)"));
    EXPECT_THAT(pages.last(), HasText("Sprinkler head box 80"));
}

// An item typed in by the user keeps its own description and finish on every report, and has no weight.
TEST_F(ItemReportsTest, AnItemTypedInKeepsItsOwnDescriptionOnTheWeightReportAndThePackingSlip) {
    // Typed-in items stand in a pipe group of their own.
    Row group = job.QueryFirst("SELECT * FROM PipeGroup WHERE ID=7").value();
    for (const char* column : {"PipeCode", "PipeCode0", "PipeCode_Cust"})
        group.Set(column, "EXTRA ITEMS");
    group.Set("ID", 8);
    group.Set("SortOrder", 8);
    job.Insert("PipeGroup", group);
    // The line has no list number and no part name, so the catalogue has nothing to say about it:
    // description and finish can come only from the line itself. PipeID 8 ties it to the group
    // just made.
    InsertLine(job, {{"PipeID", 8},
                     {"SortOrder", 80},
                     {"PipeSortOrder", 8},
                     {"Qty", 3},
                     {"Abbr", "FLSW"},
                     {"Abbr0", "FLSW"},
                     {"Size1", "4"},
                     {"Finish", "Red"},
                     {"PipeCode", "EXTRA ITEMS"},
                     {"PipeFinish", "Black"},
                     {"ColorCode", "NONE"},
                     {"Desc", "Flow switch, vane type"}});
    ASSERT_TRUE(SetInternalValues(db, job).completed);
    const QString packed = Run("btnPackingSlip", "Generate the Packing Slip report?", "_PackingSlip.pdf");
    // On the slip the description stands twice, once where the code would be and once in its own
    // column.
    EXPECT_TRUE(QRegularExpression(R"(\n\s*Flow switch, vane type\s+3\s+4\s+Flow switch, vane type\s+Red\s*\n)")
                    .match(packed)
                    .hasMatch())
        << packed.toStdString();
    const QString weighed = Run("btnWeight", "Generate the Weight report?", "_Weights.pdf");
    // On the weight report the code is a blank to fill in instead, and so are both columns of
    // weights.
    EXPECT_TRUE(QRegularExpression(R"(\n\s*3\s+_{8}\s+4\s+Flow switch, vane type\s+Red\s+_{7,}\s+_{8}\s*\n)")
                    .match(weighed)
                    .hasMatch())
        << weighed.toStdString();
    EXPECT_TRUE(QRegularExpression(R"(Other\s+_{8})").match(weighed).hasMatch());
}

// Weighed for the tallies in bin order, each section puts the items of the first bins first; items without a bin
// stand before them.
TEST_F(ItemReportsTest, WeightsInBinOrderSortEachSectionByItsBins) {
    // A branch has its own column in the table of bins. The index is taken from the job's
    // warehouse, so that the bins set below are in the column that the report reads for this job.
    context.job.currentBranchIndex =
        db.Branches().BranchSortOrder(job.Scalar("SELECT Warehouse FROM JobHeader").ToText());
    const QString column = db.Branches().BranchColumnOf(context.job.currentBranchIndex);
    // All bins are cleared first. Then one fabricated and one loose item go to Z99 and one of each
    // to A01, so each section has two rows with a bin and its other rows have none.
    EditCatalogue(QString("UPDATE BinLoc SET BinLoc%1='' ;"
                          "UPDATE BinLoc SET BinLoc%1='Z99' WHERE ListNo IN (SELECT ListNo FROM Matl WHERE "
                          "BrennicPartName IN ('TC-10AAB', 'GCAP-0025B'));"
                          "UPDATE BinLoc SET BinLoc%1='A01' WHERE ListNo IN (SELECT ListNo FROM Matl WHERE "
                          "BrennicPartName IN ('ATRF-04X0B', 'GCR-0060B'));")
                      .arg(column));
    ASSERT_TRUE(SetInternalValues(db, job).completed);
    // The rows are gathered without hub or PDF; the last argument asks for the order by bins.
    const WeightReportData weighed = GatherWeightReport(db, job, true);
    EXPECT_TRUE(weighed.sortedByBin);
    const auto names = [](const WeightSection& section) {
        QStringList found;
        for (const WeightRow& row : section.rows)
            found << row.columns.partName;
        return found;
    };
    const QStringList fab = names(weighed.fab);
    const QStringList loose = names(weighed.loose);
    ASSERT_GE(fab.size(), 3);
    ASSERT_GE(loose.size(), 3);
    // Items without a bin come first, so the last two rows are A01 and then Z99. Among the loose
    // items this is the reverse of the alphabet, GCR before GCAP, which an order by name could not
    // give.
    EXPECT_EQ(fab.mid(fab.size() - 2), QStringList({"ATRF-04X0B", "TC-10AAB"})) << fab.join(", ").toStdString();
    EXPECT_EQ(loose.mid(loose.size() - 2), QStringList({"GCR-0060B", "GCAP-0025B"})) << loose.join(", ").toStdString();
    // Unsorted, the part names give the order.
    const QStringList plain = names(GatherWeightReport(db, job, false).fab);
    // By name the rod opens the fabricated section, while by bins it was the last but one. The
    // equal number of rows shows that sorting lost none.
    EXPECT_EQ(plain.front(), "ATRF-04X0B");
    EXPECT_EQ(fab.size(), plain.size()) << plain.join(", ").toStdString();
}

// Adds what the priced itemization needs: a price book and an answer to the dialog that asks for
// it. A test that wants prices calls WriteBook and Choose before it makes the report, since the
// request for the book comes up in the middle of the button's click.
class PricedItemizationTest : public ItemReportsTest {
protected:
    /// A book keyed by the ordering system's part names, with a few of the job's items.
    void WriteBook() {
        const QString path = folder.Path("Acme.PRB");
        // The book begins as a copy of a shipped example, which gives it real tables and columns,
        // and is then emptied and filled with four items. Everything else in a job has no price in
        // it.
        Connection book(ShippedFolder() + "examples\\Defprices.prb", OpenMode::ReadOnly);
        CopyDatabase(book, path);
        Connection priced(path);
        priced.Execute("DELETE FROM Parts");
        priced.Execute("UPDATE System SET Brennic=True, Version=10400");
        for (const auto& [name, price] :
             {std::pair{"EC-0010B", "1.25"}, {"PD4021-0010B", "2.10"}, {"GCR-0060B", "8.40"}, {"PD4021-0025B", "2.00"}})
            priced.Execute("INSERT INTO Parts (PartNo, BrennicPartName, Price) VALUES (?, ?, ?)", {name, name, price});
    }

    /// Chooses the book as the dialog does, with a material factor of 2.
    void Choose(Answer answer, const QString& file = "Acme.PRB") {
        // This handler takes the place of the dialog and leaves the choice in
        // `context.output.price` as well as in its result. It runs after Choose has returned, so
        // answer and file are captured by value.
        context.windows.Provide<SelectFile>([this, answer, file](const SelectFile& request) {
            EXPECT_EQ(request.mode, ImportMode::PRBselect);
            context.output.price.priceBookFolder = folder.Path();
            context.output.price.priceBookFileName = file;
            context.output.price.priceMaterialFactor = 2;
            return SelectFile::Result{answer, folder.Path(), {file}};
        });
    }

    // Choose, or another handler for SelectFile, has to be in place before this is called. Nothing
    // is queued with `prompts`, as the button asks no question of its own.
    QString Itemize() {
        Show([](QWidget& hub) { Click(hub, "btnPrice"); });
        return ReadPdf("_Pricing.pdf");
    }

    /// Makes one of the item reports; the itemization asks no question first.
    QString Make(const char* button, const char* question, const char* suffix) {
        // Without a question the suffix is not used: Itemize knows its own PDF.
        return question ? Run(button, question, suffix) : Itemize();
    }

    struct ItemReport {
        const char* button;
        const char* question;  ///< None for the itemization.
        const char* suffix;
    };
    /// A report and the pattern of the row that it should print.
    struct ReportRow {
        const char* button;
        const char* question;  ///< None for the itemization.
        const char* suffix;
        const char* row;
    };
    // The reports that the hub offers without the flag file.
    static constexpr ItemReport kWeightsSlipAndPrices[] = {
        {"btnWeight", "Generate the Weight report?", "_Weights.pdf"},
        {"btnPackingSlip", "Generate the Packing Slip report?", "_PackingSlip.pdf"},
        {"btnPrice", nullptr, "_Pricing.pdf"}};

    // Reads "$1,234.50" as 1234.5. A text that is no amount gives 0.
    static double Amount(const QString& text) { return QString(text).remove('$').remove(',').toDouble(); }
};

TEST_F(PricedItemizationTest, PricedRowsStandAboveTheOthersAndTheTotalIsTheSumOfTheLines) {
    WriteBook();
    Choose(Answer::Ok);
    const QString text = Itemize();
    // A quantity, or feet as in "63-0", then the name and at the end of the line the unit price
    // and the amount. The dollar sign is what tells a priced row from one with blanks.
    const QRegularExpression priced(R"(^\s*(\d+)(?:-0)?\s+(\S+)\s.*\s([\d.]+)\s+(\$[\d,.]+)\s*$)");
    double sum = 0;
    int pricedRows = 0;
    bool unpricedSeen = false;
    for (const QString& row : text.split('\n')) {
        const QRegularExpressionMatch match = priced.match(row);
        if (match.hasMatch()) {
            // Once a row without a price has been seen, no priced one may follow.
            EXPECT_FALSE(unpricedSeen) << row.toStdString();
            sum += Amount(match.captured(4));
            ++pricedRows;
            if (match.captured(2) == "EC-0010B") {
                EXPECT_EQ(match.captured(3), "2.50");  // The book's 1.25, by the material factor.
            }
        } else if (row.contains("________") && QRegularExpression(R"(^\s*\d)").match(row).hasMatch()) {
            unpricedSeen = true;
        }
    }
    // The job uses three of the four items in the book; PD4021-0025B comes in only where a test
    // adds it as loose pipe.
    EXPECT_EQ(pricedRows, 3);
    EXPECT_TRUE(unpricedSeen);
    const QRegularExpressionMatch total = QRegularExpression(R"(\sTotal\s+(\$[\d,.]+)\s*\n)").match(text);
    ASSERT_TRUE(total.hasMatch()) << text.toStdString();
    // The total is compared with the amounts as printed, not with unrounded prices.
    EXPECT_NEAR(Amount(total.captured(1)), sum, 0.005);
    EXPECT_THAT(text, HasText("Other"));
}

TEST_F(PricedItemizationTest, LoosePipeIsCountedInSticksOfItsOwnStockLengthOnEveryReport) {
    context.report.looseOption = true;
    AddLoosePipe(job, 3);
    WriteFileBytes(context.folders.userDataFolder + "BrennicReport.txt", "");
    WriteBook();
    Choose(Answer::Ok);
    // Three sticks of 21 feet: 63 feet, of 5.80 pounds and, by the book's 2.00 and the factor of 2, 4.00 a foot.
    const ReportRow kReports[] = {
        {"btnWeight", "Generate the Weight report?", "_Weights.pdf", R"(63-0\s+PD4021-0025B\s+2.5\s.*5\.80\s+365\.40)"},
        {"btnPackingSlip", "Generate the Packing Slip report?", "_PackingSlip.pdf", R"(PD4021-0025B\s+63-0\s+2.5\s)"},
        {"btnBrennic", "Generate the Brennic report?", "_Brennic.pdf", R"(PD4021-0025B\s+63-0\s+2.5\s)"},
        {"btnPrice", nullptr, "_Pricing.pdf", R"(63-0\s+PD4021-0025B\s+2.5\s.*4\.00\s+\$252\.00)"}};
    // The last figures follow from the feet: 63 x 5.80 = 365.40 pounds and 63 x 4.00 = 252.00
    // dollars. Every report must also show the pipe as 63-0 and not as three pieces.
    for (const auto& report : kReports) {
        const QString text = Make(report.button, report.question, report.suffix);
        EXPECT_TRUE(QRegularExpression(report.row).match(text).hasMatch()) << report.suffix << "\n"
                                                                           << text.toStdString();
    }
}

// Two 3/8" rods picked loose with no length, and rod counted as hangers: the by-the-foot material orders them as a
// foot each, and no report lists them again as loose items of no feet.
TEST_F(PricedItemizationTest, RodWithoutALengthIsOrderedOnceInItsFeetOnEveryReport) {
    context.report.rodAbbrIsHanger = true;
    Choose(Answer::No);  // Without prices.
    // The line has neither a second size nor inches, which makes it a rod without a length.
    InsertLine(job, {{"PipeID", 7},
                     {"SortOrder", 61},
                     {"PipeSortOrder", 7},
                     {"Qty", 2},
                     {"Abbr", "ATRF"},
                     {"Abbr0", "ATRF"},
                     {"Size1", ".38"},
                     {"Finish", "Black"},
                     {"PipeCode", "LOOSE PICKS"},
                     {"PipeFinish", "Black"},
                     {"ColorCode", "NONE"},
                     {"ListNo", "14-004-1-02-1-04Z0"}});
    // The marks of the rod are set after this call, so that they stand as written whatever it
    // works out for the line.
    ASSERT_TRUE(SetInternalValues(db, job).completed);
    // As the listing marks rod, which is ordered by the foot in lengths of its second size.
    job.Execute("UPDATE Line SET Rod=True, IsOrderByFoot=True, FtInchEqualSize2=True WHERE SortOrder=61");
    const ReportRow kReports[] = {
        {"btnWeight", "Generate the Weight report?", "_Weights.pdf", R"(^\s*(\d+-0)\s+ATRF-04Z0B\s)"},
        {"btnPackingSlip", "Generate the Packing Slip report?", "_PackingSlip.pdf", R"(^\s*ATRF-04Z0B\s+(\d+-0)\s)"},
        {"btnPrice", nullptr, "_Pricing.pdf", R"(^\s*(\d+-0)\s+ATRF-04Z0B\s)"}};
    for (const auto& report : kReports) {
        const QString text = Make(report.button, report.question, report.suffix);
        QStringList rows;
        // With this option `^` matches at the beginning of every line and not just of the text.
        const QRegularExpression row(report.row, QRegularExpression::MultilineOption);
        for (auto match = row.globalMatch(text); match.hasNext();)
            rows << match.next().captured(1);
        // Two rods of a foot each make 2-0. A second row for them, even one of "0-0", would match
        // the pattern too and make the list longer than one.
        EXPECT_EQ(rows, QStringList{"2-0"}) << report.suffix << "\n" << text.toStdString();
    }
}

TEST_F(PricedItemizationTest, LoosePipeOfAnItemThatIsAlsoCutIsAddedToItsFeet) {
    // 76 feet of 2" Sch 40 pipe are cut for the job, and three sticks of it go loose.
    context.report.looseOption = true;
    // Three sticks of 21 feet are 63, and with the 76 that are cut the item comes to 139 feet in a
    // single row.
    AddLoosePipe(job, 3, "2", "12-001-1-01-1-0020");
    WriteFileBytes(context.folders.userDataFolder + "BrennicReport.txt", "");
    WriteBook();
    Choose(Answer::Ok);
    const ReportRow kReports[] = {
        {"btnPackingSlip", "Generate the Packing Slip report?", "_PackingSlip.pdf", R"(PD4021-0020B\s+139-0\s+2\s)"},
        {"btnBrennic", "Generate the Brennic report?", "_Brennic.pdf", R"(PD4021-0020B\s+139-0\s+2\s)"},
        {"btnPrice", nullptr, "_Pricing.pdf", R"(139-0\s+PD4021-0020B\s+2\s)"}};
    for (const auto& [button, question, suffix, row] : kReports) {
        const QString text = Make(button, question, suffix);
        EXPECT_TRUE(QRegularExpression(row).match(text).hasMatch()) << suffix << "\n" << text.toStdString();
    }
}

TEST_F(PricedItemizationTest, HangerRodOfAJobWithTakeoutsIsShortenedByThemOnEveryReport) {
    // The tally of such a job counts 127 feet of 3/8" rod and 13 of 1/2", and so do the reports.
    job.Execute("UPDATE JobHeader SET HangerTakeout=True");
    // The takeouts are a setting of the header, and the hub is given this data set.
    header.Requery();
    WriteBook();
    Choose(Answer::Ok);
    for (const auto& [button, question, suffix] : kWeightsSlipAndPrices) {
        const QString text = Make(button, question, suffix);
        QStringList rods;
        // Weights and prices print the feet before the name, the slip prints them after it. Only
        // one half of the pattern matches and the captures of the other are empty, so joining them
        // in pairs gives "name feet" for either layout.
        for (const QString& line : text.split('\n'))
            if (const QRegularExpressionMatch match =
                    QRegularExpression(R"((\d+-0)\s+(ATRF-\S+)|(ATRF-\S+)\s+(\d+-0))").match(line);
                match.hasMatch())
                rods << match.captured(2) + match.captured(3) + " " + match.captured(1) + match.captured(4);
        EXPECT_EQ(rods, QStringList({"ATRF-04X0B 127-0", "ATRF-05X0B 13-0"})) << suffix;
    }
}

// The hybrid half of a job goes by its hybrid number, on the slip that ships with it as on the weights and prices.
TEST_F(PricedItemizationTest, EveryItemReportNamesAHybridJobByItsHybridNumber) {
    job.Execute("UPDATE JobOther SET Hybrid=True, HybridType=1");
    // The hybrid settings are in the second data set of the request, so this one is read again and
    // not the header.
    other.Requery();
    WriteBook();
    Choose(Answer::Ok);
    for (const auto& [button, question, suffix] : kWeightsSlipAndPrices) {
        const QString text = Make(button, question, suffix);
        EXPECT_THAT(text, HasText("Job # HS24117")) << suffix;
    }
}

// Non-stock material that runs over a page goes on under its heading on every page, whichever report lists it, and
// every line of it is there to fill in.
TEST_F(PricedItemizationTest, NonStockMaterialGoesOnUnderItsHeadingOnEveryPageOfEachReport) {
    ListEightyNonStockLines();
    WriteBook();
    Choose(Answer::Ok);
    for (const auto& [button, question, suffix] : kWeightsSlipAndPrices) {
        const QString text = Make(button, question, suffix);
        // A line lost at a page break would lower the count, and one printed again on the next
        // page would raise it.
        EXPECT_EQ(text.count(QRegularExpression(R"(Sprinkler head box \d+\s)")), 80) << suffix;
        for (const QString& page : text.split('\f', Qt::SkipEmptyParts)) {
            // Any page that lists such lines must carry the heading, either plain or with
            // "(continued)".
            if (page.contains("Sprinkler head box ")) {
                EXPECT_TRUE(
                    QRegularExpression(R"(\n\s*Non Stock material( \(continued\))?\s*\n)").match(page).hasMatch())
                    << suffix << "\n"
                    << page.toStdString();
            }
        }
    }
}

// A book says by its system row what it is keyed by; a book of the old layout keeps the part names, when it is keyed
// by them, in its part number column; a book that says nothing is keyed by part numbers.
TEST_F(PricedItemizationTest, EachBookIsSearchedByTheKeyItsLayoutKeepsThePricesUnder) {
    // The elbow's part number comes from the catalogue at run time, so the table below can only
    // hold the word PARTNO in its place.
    const QString elbowPartNo = db.Parts().GetListNoPartNo("01-001-1-01-1-0010");
    // An empty number would be no key, and the cases that look the elbow up by its part number
    // would prove nothing.
    ASSERT_FALSE(elbowPartNo.isEmpty());
    // Each case puts the elbow's key in one column and "X-1" or a key of the other kind in the
    // other. The price is found only if the report searches the column that the book's layout
    // calls for.
    const struct {
        const char* system;  ///< Empty: the book's system row has neither column.
        const char* partNo;
        const char* partName;
        const char* price;  ///< The elbow's, by the material factor of 2; empty when it is not found.
    } kBooks[] = {
        {"Brennic=True, Version=10400", "X-1", "EC-0010B", "3.00"},
        {"Brennic=True, Version=10400", "EC-0010B", "X-1", ""},
        {"Brennic=True, Version=10300", "EC-0010B", "X-1", "3.00"},
        {"Brennic=False, Version=10400", "PARTNO", "X-1", "3.00"},
        {"Brennic=False, Version=10400", "X-1", "EC-0010B", ""},
        {"", "PARTNO", "EC-0010B", "3.00"},
    };
    for (const auto& book : kBooks) {
        SCOPED_TRACE(QString("%1 / %2 / %3").arg(book.system, book.partNo, book.partName).toStdString());
        // Every case starts from a fresh book, since it replaces the parts and changes or drops
        // the system table.
        WriteBook();
        {
            // The connection closes at the end of this block, before the itemization opens the
            // book.
            Connection priced(folder.Path("Acme.PRB"));
            priced.Execute("DELETE FROM Parts");
            const QString partNo = QString(book.partNo) == "PARTNO" ? elbowPartNo : QString(book.partNo);
            priced.Execute("INSERT INTO Parts (PartNo, BrennicPartName, Price) VALUES (?, ?, '1.50')",
                           {partNo, book.partName});
            // The first character tells whether the text is empty. If it is, the system table is
            // replaced by one that has neither of the two columns.
            if (*book.system)
                priced.Execute(QString("UPDATE System SET ") + book.system);
            else
                priced.ExecuteNative(
                    "DROP TABLE System; CREATE TABLE System (Notes TEXT); INSERT INTO System VALUES ('')");
        }
        Choose(Answer::Ok);
        // The job has 16 of these elbows. The two captures are the last columns of the row, the
        // unit price and the amount.
        const QRegularExpressionMatch elbow =
            QRegularExpression(R"(^\s*16\s+EC-0010B\s.*\s(\S+)\s+(\S+)\s*$)", QRegularExpression::MultilineOption)
                .match(Itemize());
        ASSERT_TRUE(elbow.hasMatch());
        // A price that was found is 1.50 x 2 = 3.00; otherwise the column holds a blank to write
        // on.
        EXPECT_EQ(elbow.captured(1), *book.price ? book.price : "_______");
    }
}

// What ships is what is priced: the packing slip lists each item of the job's material, fabricated and loose, in the
// quantity that the itemization prices, hanger rod as the header's takeouts cut it and pipe with its scrap; the
// itemization adds only the labour.
TEST_F(PricedItemizationTest, ThePackingSlipShipsEveryItemThatTheItemizationPricesInItsQuantity) {
    context.roles.branchUserMode = true;
    // Some of the 1" elbows are galvanized: an item of each finish.
    const QString galvanized = db.ListNos().GetItemListNo(ItemKey{.abbr = "EC", .size1 = "1", .finish = "Galvanized"});
    // The elbows with even IDs get the new finish along with the list and part number of the
    // galvanized item, so that the lines agree with the catalogue.
    job.Execute("UPDATE Line SET Finish='Galvanized', ListNo=?, Merrow=? WHERE Abbr='EC' AND Size1='1' AND ID % 2 = 0",
                {galvanized, db.Parts().GetListNoPartNo(galvanized)});
    ASSERT_TRUE(SetInternalValues(db, job).completed);
    WriteBook();
    Choose(Answer::Ok);
    // Reduces a report to a sorted list of "name quantity". The named groups let each report have
    // its own order of columns, the sorting takes out the order of the rows, and names found in
    // `labour` are left out.
    const auto items = [](const QString& text, const QString& pattern, const QSet<QString>& labour = {}) {
        QStringList found;
        for (const QString& line : text.split('\n'))
            if (const QRegularExpressionMatch match = QRegularExpression(pattern).match(line);
                match.hasMatch() && !labour.contains(match.captured("name")))
                found << match.captured("name") + " " + match.captured("qty");
        found.sort();
        return found;
    };
    // Three set-ups: as the job comes, with takeouts and 5 percent scrap, and with the hangers
    // shipped loose.
    for (const auto& [takeouts, scrap, hangersLoose] :
         {std::tuple{false, "0", false}, {true, "5", false}, {false, "0", true}}) {
        SCOPED_TRACE(QString("takeouts %1, scrap %2, hangers loose %3")
                         .arg(takeouts)
                         .arg(scrap)
                         .arg(hangersLoose)
                         .toStdString());
        job.Execute("UPDATE JobHeader SET HangerTakeout=?, HangerAsLoose=?", {takeouts, hangersLoose});
        header.Requery();
        // As the job is read when it opens.
        ReadHeaderFlags(context, job, true);
        // The flag must have reached `context` from the header, or the third case would be a
        // repeat of the first.
        ASSERT_EQ(context.job.jobHangerAsLoose, hangersLoose);
        context.report.exportFabScrap = scrap;
        const QStringList packed = items(Run("btnPackingSlip", "Generate the Packing Slip report?", "_PackingSlip.pdf"),
                                         R"(^(?<name>[A-Z][\w=.-]*-\w+)\s+(?<qty>\d+(-0)?)\s)");
        // The itemization is made after the slip, so the work table read next is the one that it
        // filled, with the labour in it.
        const QString priced = Itemize();
        QSet<QString> labour;
        // Labour is known by the group in the first two characters of its list number. The names
        // are gathered here because the printed rows do not show that number.
        for (const Row& row : Connection(context.folders.userDataFolder + "ITF.mdb", OpenMode::ReadOnly)
                                  .Query("SELECT BrennicPartName, ListNo FROM Line"))
            if (row.Trimmed("ListNo").left(2) == db.Material().endOpGroup)
                labour.insert(row.Trimmed("BrennicPartName"));
        // An empty set would leave nothing out of the comparison, and the work table could then
        // not be the itemization's.
        EXPECT_FALSE(labour.isEmpty());
        EXPECT_GT(packed.size(), 40);
        // Black and galvanized elbows have to stay two rows; a report that went by type and size
        // alone would merge them.
        EXPECT_EQ(packed.filter(QRegularExpression("^EC-0010")).size(), 2) << packed.join(", ").toStdString();
        // Names and quantities must agree item by item, so an item missing from either list fails
        // as well.
        EXPECT_EQ(packed, items(priced, R"(^\s*(?<qty>\d+(-0)?)\s+(?<name>[A-Z][\w=.-]*-\w+)\s)", labour));
    }
}

TEST_F(PricedItemizationTest, TheTotalsAreTheSumsOfThePrintedRowsToTheCentAndSayHowManyRowsHaveNoPrice) {
    WriteBook();
    Choose(Answer::Ok);
    context.output.price.priceUseLaborTable = true;  // Labour at the branch's rates, a cent here and there.
    const QString text = Itemize();
    // Captures the name and the amount of a priced row. Its counterpart below knows a row without
    // a price by the two blanks at its end.
    const QRegularExpression priced(R"(^\s*\d+(?:-0)?\s+(\S+)\s.*\s[\d.]+\s+(\$[\d,.]+)\s*$)");
    const QRegularExpression unpriced(R"(^\s*\d+(?:-0)?\s+\S+\s.*_{7}\s+_{8}\s*$)");
    // Amounts are compared in whole cents, as sums of binary fractions such as 0.1 + 0.2 are not
    // exact.
    const auto cents = [](const QString& amount) { return qRound64(Amount(amount) * 100); };
    qint64 labor = 0, material = 0;
    int left = 0;
    // A name that begins with "M=" is labour. The conditional chooses which of the two sums the
    // amount is added to; rows with blanks are merely counted.
    for (const QString& row : text.split('\n')) {
        if (const QRegularExpressionMatch match = priced.match(row); match.hasMatch())
            (match.captured(1).startsWith("M=") ? labor : material) += cents(match.captured(2));
        else if (unpriced.match(row).hasMatch())
            ++left;
    }
    EXPECT_GT(labor, 0);
    const QRegularExpressionMatch totals =
        QRegularExpression(
            R"(Labor = (\$[\d,.]+) Material = (\$[\d,.]+)\s+Total\s+(\$[\d,.]+)\s*\n\s*(\d+) items without a price\s+Other)")
            .match(text);
    // The pattern covers both subtotals, the total and the number of items without a price, so a
    // missing part of this block stops the test here.
    ASSERT_TRUE(totals.hasMatch()) << text.toStdString();
    // The sums are made from the rounded amounts on the page. Three rows of 0.333 print as 0.33
    // each and must total 0.99; a report that added first and rounded afterwards would say 1.00.
    EXPECT_EQ(cents(totals.captured(1)), labor);
    EXPECT_EQ(cents(totals.captured(2)), material);
    EXPECT_EQ(cents(totals.captured(3)), labor + material);
    EXPECT_GT(left, 0);
    EXPECT_EQ(totals.captured(4).toInt(), left);
}

TEST_F(PricedItemizationTest, EveryPageOfAGroupedItemizationIsHeadedBeforeItsGroupTitleAndRows) {
    // Priced by groups, the sample job's loose material begins at the top of the second page.
    settings.WriteBool("Settings", "PriceGroup", true);
    context.output.price.priceUseLaborTable = true;
    WriteBook();
    Choose(Answer::Ok);
    const QStringList pages = Itemize().split('\f', Qt::SkipEmptyParts);
    ASSERT_GE(pages.size(), 2);
    QStringList titles;
    for (const QString& page : pages) {
        // Starts again with each page: headings printed on the first page do not count for the
        // second.
        bool headed = false;
        for (const QString& line : page.split('\n')) {
            const QString text = line.trimmed();
            if (text.startsWith("Qty PartNo"))
                headed = true;
            const bool title = text == "Fabricated Material" || text == "Loose Material" || text == "Fabricated Labor";
            if (title)
                titles << text;
            // A title or a row met before the headings of its page fails. The titles are gathered
            // over all pages, so the list checked at the end also shows that each comes once and
            // in this order.
            if (title || QRegularExpression(R"(^\d+(-0)?\s+\S+\s)").match(text).hasMatch()) {
                EXPECT_TRUE(headed) << text.toStdString() << "\n" << page.toStdString();
            }
        }
    }
    EXPECT_EQ(titles, QStringList({"Fabricated Material", "Loose Material", "Fabricated Labor"}));
    EXPECT_TRUE(pages[1].contains("Loose Material"));
}

// "Total Only" prints the items without their prices, and the same totals as the itemization with them.
TEST_F(PricedItemizationTest, TotalOnlyLeavesThePricesOutOfTheRowsButNotOutOfTheTotals) {
    WriteBook();
    Choose(Answer::Ok);
    context.output.price.priceUseLaborTable = true;
    // Gives the four captures: labour, material, total and the number of items without a price.
    // Where the totals are missing it gives the whole text as one entry, which fails the check for
    // four and shows the page.
    const auto totals = [](const QString& text) {
        const QRegularExpressionMatch match =
            QRegularExpression(R"(Labor = (\$[\d,.]+) Material = (\$[\d,.]+)\s+Total\s+(\$[\d,.]+)\s*\n\s*(\d+) items)")
                .match(text);
        return match.hasMatch() ? match.capturedTexts().mid(1) : QStringList{text};
    };
    const QString priced = Itemize();
    // The scripted choice of the book leaves this setting alone, so it is the one thing that
    // differs between the two runs.
    context.output.price.priceTotalOnly = true;
    const QString totalOnly = Itemize();
    EXPECT_EQ(totals(totalOnly), totals(priced));
    EXPECT_EQ(totals(totalOnly).size(), 4);
    const QStringList rows =
        totalOnly.split('\n').filter(QRegularExpression(R"(^\s*\d+(-0)?\s+([A-Z][\w=.-]*-\w+)\s)"));
    EXPECT_GT(rows.size(), 40);
    // Neither an amount nor a blank to write on may be left: the prices are not just emptied,
    // their columns are gone.
    EXPECT_TRUE(rows.filter(QRegularExpression(R"(\$|_{7})")).isEmpty()) << rows.join("\n").toStdString();
    EXPECT_FALSE(totalOnly.contains("Unit $"));
}

TEST_F(PricedItemizationTest, InSpanishTheItemsWithoutAPriceAreCountedInSpanish) {
    WriteBook();
    Choose(Answer::Ok);
    // The language and the report are chosen in the same hub, since a hub that is opened anew
    // starts in English.
    Show([](QWidget& hub) {
        Click(hub, "rdoLangSpanish");
        Click(hub, "btnPrice");
    });
    const QString text = RunProcess({"pdftotext", {"-layout", folder.Local("Mill_Pricing.pdf"), "-"}}).output;
    EXPECT_TRUE(QRegularExpression(R"(\d+ artículos sin precio\s+Otro)").match(text).hasMatch()) << text.toStdString();
}

// In Spanish the non-stock text goes on a page of its own, whose header stops after the title and the scrap note.
TEST_F(PricedItemizationTest, InSpanishTheNonStockMaterialGoesOnAPageOfItsOwnUnderTheTitleAlone) {
    job.Execute("UPDATE JobHeader SET NonStock=?", {"Two boxes of escutcheons"});
    header.Requery();
    WriteBook();
    Choose(Answer::Ok);
    Show([](QWidget& hub) {
        Click(hub, "rdoLangSpanish");
        Click(hub, "btnPrice");
    });
    const QStringList pages =
        QString(RunProcess({"pdftotext", {"-layout", folder.Local("Mill_Pricing.pdf"), "-"}}).output)
            .split('\f', Qt::SkipEmptyParts);
    // With a single page the first and the last would be the same, and the checks below would
    // contradict each other.
    ASSERT_GE(pages.size(), 2);
    EXPECT_THAT(pages.last(), HasText("Two boxes of escutcheons"));
    EXPECT_THAT(pages.last(), HasText("Reporte de Precios"));
    // "No. Parte" belongs to the column headings. They are missing on the non-stock page and
    // present on every page before it.
    EXPECT_FALSE(pages.last().contains("No. Parte")) << pages.last().toStdString();
    for (const QString& page : pages.mid(0, pages.size() - 1)) {
        EXPECT_FALSE(page.contains("Two boxes of escutcheons"));
        EXPECT_THAT(page, HasText("No. Parte"));
    }
}

TEST_F(PricedItemizationTest, TwoScrapNotesStandBetweenTheJobNumberAndTheHeadingsClearOfBoth) {
    // Only the lines are optimised, and the pipe of the rest carries a percentage: the header notes both.
    context.roles.adminMode = true;
    context.report.exportFabScrap = "5";
    context.report.includeOptimizedScrap = true;
    context.report.reportOptimize = true;
    // The flag file is needed because the branch code report is checked here too.
    WriteFileBytes(context.folders.userDataFolder + "BrennicReport.txt", "");
    WriteBook();
    Choose(Answer::Ok);
    for (const char* suffix : {"_Pricing.pdf", "_Brennic.pdf"}) {
        if (QString(suffix) == "_Pricing.pdf")
            Itemize();
        else
            Run("btnBrennic", "Generate the Brennic report?", suffix);
        const QString boxes =
            RunProcess({"pdftotext", {"-bbox", "-f", "1", "-l", "1", folder.Local(QString("Mill") + suffix), "-"}})
                .output;
        // Gives the top edge of the first word that equals `word`, in points from the top of the
        // page, or -1 when there is none.
        const auto top = [&](const QString& word) {
            const QRegularExpressionMatch match =
                QRegularExpression(R"re(yMin="([\d.]+)"[^>]*>)re" + QRegularExpression::escape(word) + "<")
                    .match(boxes);
            return match.hasMatch() ? match.captured(1).toDouble() : -1;
        };
        // From the job number down, each line stands at least eight points below the one above.
        const double tops[] = {top("24117"), top("Main"), top("Line"), top("Qty")};
        // 7.99 instead of 8 leaves room for the rounding of the printed coordinates.
        for (std::size_t line = 1; line < std::size(tops); ++line)
            EXPECT_GE(tops[line] - tops[line - 1], 7.99) << suffix << " line " << line << "\n" << boxes.toStdString();
    }
}

// The header says what the pipe quantities include: scrap of optimised or racked pipe, a percentage, or neither.
TEST_F(PricedItemizationTest, TheHeaderSaysWhatThePipeQuantitiesInclude) {
    context.roles.adminMode = true;
    context.report.includeOptimizedScrap = true;
    WriteBook();
    Choose(Answer::Ok);
    // `lines` governs the note on line pipe and `welds` the one on main pipe; `racks` makes the
    // wording "Racked" instead of "Optimized". With both on, one note serves all pipe. Pipe that
    // neither covers is described by the percentage, or as the actual pipe when that is 0.
    const struct {
        bool lines, welds, racks;
        const char* percent;
        QStringList notes;
    } cases[] = {
        {true,
         false,
         false,
         "5",
         {"Main Pipe quantity includes 5 % Scrap Factor", "Line Pipe quantity includes scrap for Optimized job"}},
        {true,
         false,
         true,
         "0",
         {"Main Pipe quantity is Actual pipe required by job", "Line Pipe quantity includes scrap for Racked job"}},
        {false,
         true,
         false,
         "5",
         {"Main Pipe quantity includes scrap for Optimized job", "Line Pipe quantity includes 5 % Scrap Factor"}},
        {false,
         true,
         false,
         "0",
         {"Main Pipe quantity includes scrap for Optimized job", "Line Pipe quantity is Actual pipe required by job"}},
        {true, true, true, "5", {"Pipe quantity includes scrap for Racked job"}},
        {true, true, false, "5", {"Pipe quantity includes scrap for Optimized job"}},
        {false, false, false, "5", {"Scrap Factor: 5 %"}},
        {false, false, false, "0", {"Pipe quantity is Actual pipe required by job"}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.notes.join(" / ").toStdString());
        context.report.reportOptimize = each.lines;
        context.report.fabReportOptimizeWelds = each.welds;
        context.report.labelRack = each.racks;
        context.report.exportFabScrap = each.percent;
        const QString page = Itemize().split('\f').front();
        // Only the part above the column headings is examined, so a text further down the page
        // cannot satisfy the check.
        const QString header = page.left(page.indexOf("Qty PartNo"));
        // `simplified` turns each run of blanks and line breaks into a single blank, so the
        // spacing on the page does not matter.
        for (const QString& note : each.notes)
            EXPECT_THAT(QString(header).simplified(), HasText(note)) << header.toStdString();
        // Catches a note too many. For "Scrap Factor: 5 %" the expected number is 0, as that note
        // does not contain the words "Pipe quantity".
        EXPECT_EQ(header.count("Pipe quantity"), each.notes.filter("Pipe quantity").size()) << header.toStdString();
    }
}

TEST_F(PricedItemizationTest, NoPricesGivesBlanksForEveryPrice) {
    WriteBook();
    // The book has prices for some items, but the answer No means that none of them may be
    // printed.
    Choose(Answer::No);
    const QString text = Itemize();
    EXPECT_THAT(text, HasText("Price Report"));
    EXPECT_FALSE(QRegularExpression(R"(\$\d)").match(text).hasMatch()) << text.toStdString();
    EXPECT_TRUE(QRegularExpression(R"(EC-0010B.*_______\s+________)").match(text).hasMatch());
}

TEST_F(PricedItemizationTest, TheBookDialogOffersNoPricesOnceBesideImport) {
    WriteBook();
    // The dialog opens on the folder from these settings, which is where the book was written.
    context.settings.WriteString("PRBSettings", "PRBDir", folder.Path());
    // Here the real import window answers the request, not the scripted choice used elsewhere.
    context.windows.Provide<SelectFile>(
        [this](const SelectFile& request) { return ShowImportWindow(context, request); });
    QStringList captions;
    // Has to be in place before Itemize, which opens the dialog and does not return until it is
    // closed.
    const WhenModal dialog("frmImport", [&captions](QWidget& window) {
        // Hidden buttons are passed over, so the captions are those that the user can see.
        for (const QPushButton* button : window.findChildren<QPushButton*>())
            if (button->isVisible())
                captions << button->text();
        Screenshot(window, "frmImportPriceBook");
        Click(window, "btnNoPrices");
    });
    const QString text = Itemize();
    EXPECT_EQ(captions.count("No Prices"), 1) << captions.join(", ").toStdString();
    EXPECT_EQ(captions.count("Import"), 1);
    EXPECT_FALSE(QRegularExpression(R"(\$\d)").match(text).hasMatch()) << text.toStdString();
}

TEST_F(PricedItemizationTest, AManagerOfABranchWithTypicalLabourIsOfferedTypicalWeldsTicked) {
    WriteBook();
    context.settings.WriteString("PRBSettings", "PRBDir", folder.Path());
    // With folder and file both set, the dialog has a book to import as soon as it opens.
    context.settings.WriteString("PRBSettings", "PRBFile", "Acme.PRB");
    context.windows.Provide<SelectFile>(
        [this](const SelectFile& request) { return ShowImportWindow(context, request); });
    // Runs an itemization and tells whether the box was both visible and ticked. The result stays
    // empty if the dialog never opened, and an empty optional equals neither true nor false, so
    // that case fails too.
    const auto offered = [this] {
        std::optional<bool> ticked;
        const WhenModal dialog("frmImport", [&ticked](QWidget& window) {
            ticked = CanSee(window, "chkTypicalLabor") && Find<QCheckBox>(window, "chkTypicalLabor").isChecked();
            Click(window, "btnImport");
        });
        Itemize();
        return ticked;
    };
    // The branch setting alone is not enough; the role set further down makes the difference
    // between the two calls.
    EditCatalogue("UPDATE Branches SET TypicalLabor = True");
    EXPECT_EQ(offered(), false) << "not for a user without a role";
    context.roles.managerMode = true;
    EXPECT_EQ(offered(), true);
    EXPECT_TRUE(context.output.price.priceTypicalWelds) << "what the pricing of the labour takes";
}

TEST_F(PricedItemizationTest, ADamagedBookIsToldAndTheEarlierItemizationStays) {
    // The file has the name of a book, but its content cannot be opened as one.
    folder.Write("Broken.PRB", "not a database");
    const QString pdf = folder.Local("Mill_Pricing.pdf");
    WriteFileBytes(pdf, "earlier");
    Choose(Answer::Ok, "Broken.PRB");
    prompts.Expect("could not be read");
    // The button is pressed directly, as Itemize would go on to read the file, which here is not a
    // PDF.
    Show([](QWidget& hub) { Click(hub, "btnPrice"); });
    EXPECT_EQ(ReadFileBytes(pdf), "earlier");
}

// A branch that leaves labour out of its quotes does so for the users without a role in every list that the branch
// orders from, and the priced itemization says that the quote is of material only.
TEST_F(PricedItemizationTest, ABranchThatOmitsLabourQuotesAndOrdersNoLabourForAUserWithoutARole) {
    WriteFileBytes(context.folders.userDataFolder + "BrennicReport.txt", "");
    EditCatalogue("UPDATE Branches SET OmitLabor = True");
    Choose(Answer::No);
    // Labour is recognised by the beginning of its part names or by the description of a threading
    // item, either of which may be what a report prints.
    const auto labour = [](const QString& text) {
        return text.contains("M=TBE-") || text.contains("Thread Both Ends") || text.contains("M=CUT-");
    };
    // With a role the labour is listed, without one it is not, so `role` itself is the value
    // expected of both reports. The note about a quote of material only is the opposite.
    for (const bool role : {false, true}) {
        context.roles.branchUserMode = role;
        const QString priced = Itemize();
        const QString ordered = Run("btnBrennic", "Generate the Brennic report?", "_Brennic.pdf");
        EXPECT_THAT(priced, HasText("EC-0010B"));
        EXPECT_THAT(ordered, HasText("EC-0010B"));
        EXPECT_EQ(labour(priced), role) << priced.toStdString();
        EXPECT_EQ(labour(ordered), role) << ordered.toStdString();
        EXPECT_EQ(priced.contains("Material Quote only, Labor not included"), !role);
        // Checked in every round, so that labour left out for one user does not stay out for the
        // next.
        EXPECT_FALSE(context.output.omitLaborLines);
    }
}

TEST_F(PricedItemizationTest, LabourByBurdenIsTheBranchRateOverThePiecesPerHourAndUnpricedWithoutThem) {
    // Welds at 90 an hour and other fabrication at 50, four pieces an hour, by a burden factor of 1.5:
    // 33.75 a weld and 18.75 a piece of other labour.
    EditCatalogue(
        "UPDATE Branches SET FabAbsorption=50, WeldAbsorption=90;"
        "UPDATE PPH SET PiecePerHour1=4, PiecePerHour2=4, PiecePerHour3=4, PiecePerHour4=4, PiecePerHour5=4,"
        " PiecePerHour6=4, PiecePerHour7=4, PiecePerHour8=4;");
    WriteBook();
    Choose(Answer::Ok);
    // The prices come to 90 / 4 x 1.5 = 33.75 for a weld and 50 / 4 x 1.5 = 18.75 for other
    // labour.
    context.output.price.priceUseBurden = true;
    context.output.price.priceBurdenFactor = 1.5;
    // This first run only fills the work table, from which a labour item can then be picked.
    Itemize();
    // One labour item of the job has no pieces an hour: it is left without a price.
    QString unrated;
    {
        // Sorted by list number, so the same item is picked every time. The block ends the use of
        // the work table before the next run fills it anew.
        const Rows labour = Connection(context.folders.userDataFolder + "ITF.mdb", OpenMode::ReadOnly)
                                .Query("SELECT ListNo FROM Line WHERE IsLabor ORDER BY ListNo");
        ASSERT_GE(labour.size(), 2);
        unrated = labour.front().Trimmed("ListNo");
    }
    EditCatalogue(
        "UPDATE PPH SET PiecePerHour1=0, PiecePerHour2=0, PiecePerHour3=0, PiecePerHour4=0,"
        " PiecePerHour5=0, PiecePerHour6=0, PiecePerHour7=0, PiecePerHour8=0 WHERE ListNo='" +
        unrated + "'");
    const QString text = Itemize();
    const Rows labour = Connection(context.folders.userDataFolder + "ITF.mdb", OpenMode::ReadOnly)
                            .Query("SELECT BrennicPartName, Abbr, ListNo FROM Line WHERE IsLabor");
    int weldRows = 0, otherRows = 0;
    for (const Row& item : labour) {
        const QString name = item.Trimmed("BrennicPartName");
        SCOPED_TRACE(name.toStdString());
        // Captures the quantity, the unit price and the amount of the item's row. The name is
        // escaped, since it may hold characters that mean something in a pattern.
        const QRegularExpressionMatch row =
            QRegularExpression(R"(^\s*(\d+)\s+)" + QRegularExpression::escape(name) + R"(\s.*\s(\S+)\s+(\S+)\s*$)",
                               QRegularExpression::MultilineOption)
                .match(text);
        ASSERT_TRUE(row.hasMatch()) << text.toStdString();
        if (item.Trimmed("ListNo") == unrated) {
            EXPECT_EQ(row.captured(3), "________");
            continue;
        }
        // An abbreviation that begins with W marks a weld, which goes by the weld rate; any other
        // labour goes by the fabrication rate.
        const bool weld = item.Trimmed("Abbr").startsWith('W');
        (weld ? weldRows : otherRows)++;
        EXPECT_EQ(row.captured(2), weld ? "33.75" : "18.75");
        // For example, four welds come to 4 x 33.75 = 135.00.
        EXPECT_NEAR(Amount(row.captured(3)), row.captured(1).toInt() * (weld ? 33.75 : 18.75), 0.005);
    }
    EXPECT_GT(weldRows + otherRows, 0);
}

// Labour priced two ways prints both side by side: the labour table's base cost beside its selling price, with the
// margin between their totals, or the burden price beside the labour table's.
TEST_F(PricedItemizationTest, TwoPricesOfTheLabourStandSideBySideWithTheirTotals) {
    EditCatalogue(
        "UPDATE Branches SET FabAbsorption=50, WeldAbsorption=90;"
        "UPDATE PPH SET PiecePerHour1=4, PiecePerHour2=4, PiecePerHour3=4, PiecePerHour4=4, PiecePerHour5=4,"
        " PiecePerHour6=4, PiecePerHour7=4, PiecePerHour8=4;"
        "UPDATE LaborCost SET Base1=0.4, Base2=0.4, Base3=0.4, Base4=0.4, Base5=0.4, Base6=0.4, Base7=0.4, Base8=0.4,"
        " Cost1=0.7, Cost2=0.7, Cost3=0.7, Cost4=0.7, Cost5=0.7, Cost6=0.7, Cost7=0.7, Cost8=0.7;");
    // In the first case the base cost of 0.40 stands beside 0.70 x 2 = 1.40, a margin of 1.00 /
    // 1.40 = 71 percent. In the second the burden gives 90 / 4 = 22.50 for a weld and 50 / 4 =
    // 12.50 for the rest.
    const struct {
        bool cost;
        const char* heads;  ///< Over the first pair and the second.
        const char* weld;   ///< The first unit price of a weld and of other labour.
        const char* other;
        const char* margin;  ///< Empty when none is printed.
    } cases[] = {
        {true, R"(Cost\s+Sell)", "0.40", "0.40", "71 %"},
        {false, R"(Burden\s+Labor)", "22.50", "12.50", ""},
    };
    for (const auto& run : cases) {
        SCOPED_TRACE(run.heads);
        // Provided anew in every round, because the choice depends on the case. `run` is captured
        // by reference and outlives the itemization made in the same round.
        context.windows.Provide<SelectFile>([&](const SelectFile&) {
            PriceChoice& price = context.output.price;
            // Clears the choices of the round before, so that cost and burden are not both
            // switched on in the second.
            price = {};
            price.priceLaborOnly = true;
            price.priceUseLaborTable = true;
            price.priceIncludeCost = run.cost;
            price.priceUseBurden = !run.cost;
            price.priceLaborTableFactor = 2;
            return SelectFile::Result{Answer::No, folder.Path(), {}};
        });
        const QString text = Itemize();
        EXPECT_TRUE(QRegularExpression(QString(R"(^\s+)") + run.heads + R"(\s*\n\s*Qty PartNo)",
                                       QRegularExpression::MultilineOption)
                        .match(text)
                        .hasMatch())
            << text.toStdString();
        // A labour row with two pairs of unit price and amount. The second capture is the name
        // without its "M=", whose first letter tells a weld from other labour.
        const QRegularExpression row(R"(^\s*(\d+)\s+M=(\S+)\s.*\s([\d.]+)\s+(\$[\d,.]+)\s+([\d.]+)\s+(\$[\d,.]+)\s*$)",
                                     QRegularExpression::MultilineOption);
        const auto cents = [](const QString& amount) { return qRound64(Amount(amount) * 100); };
        qint64 first = 0, second = 0;
        int rows = 0;
        for (auto match = row.globalMatch(text); match.hasNext(); ++rows) {
            const QRegularExpressionMatch item = match.next();
            SCOPED_TRACE(item.captured(0).toStdString());
            const int q = item.captured(1).toInt();
            EXPECT_EQ(item.captured(3), item.captured(2).startsWith('W') ? run.weld : run.other);
            EXPECT_EQ(item.captured(5), "1.40");  // The table's 0.70, by its factor of 2.
            // The amount is the printed unit price, in cents, times the quantity: three at 22.50
            // are 3 x 2250 = 6750 cents.
            EXPECT_EQ(cents(item.captured(4)), qRound64(item.captured(3).toDouble() * 100) * q);
            EXPECT_EQ(cents(item.captured(6)), 140 * q);
            first += cents(item.captured(4));
            second += cents(item.captured(6));
        }
        EXPECT_GT(rows, 5);
        const QRegularExpressionMatch totals =
            QRegularExpression(R"(\sTotal\s+(\$[\d,.]+)\s+(\$[\d,.]+)\s*\n)").match(text);
        ASSERT_TRUE(totals.hasMatch()) << text.toStdString();
        // Each pair has a total of its own, which must be the sum of the amounts printed above it.
        EXPECT_EQ(cents(totals.captured(1)), first);
        EXPECT_EQ(cents(totals.captured(2)), second);
        const QRegularExpressionMatch margin = QRegularExpression(R"(\sMargin\s+(-?\d+ %))").match(text);
        // Where no margin is found the left side is empty, as the case without a margin expects.
        // This also fails if a margin is printed beside burden prices.
        EXPECT_EQ(margin.hasMatch() ? margin.captured(1) : QString(), run.margin);
    }
}

TEST_F(PricedItemizationTest, ARodLongerThanItsStockIsPricedByItsLength) {
    // 1/4" rod is stocked in ten feet, at 5.00 a stick in the book and 10.00 by the factor of 2.
    const QString stock = "14-004-1-02-1-02Z0";
    WriteBook();
    // The temporary connection closes with the statement, before the itemization opens the book.
    Connection(folder.Path("Acme.PRB"))
        .Execute("INSERT INTO Parts (PartNo, BrennicPartName, Price) VALUES ('ATRF-02Z0B', 'ATRF-02Z0B', '5.00')");
    Choose(Answer::Ok);
    // Leaves the job with a single rod of the given length and gives its printed unit price.
    // Without such a row it returns the whole text, so that the failed comparison shows the page.
    const auto priceOf = [&](const QString& inches) {
        // All rods go first, including the one of the call before; otherwise the pattern could
        // find a different row.
        job.Execute("DELETE FROM Line WHERE Abbr='ATRF'");
        InsertLine(job, {{"PipeID", 7},
                         {"SortOrder", 61},
                         {"PipeSortOrder", 7},
                         {"Qty", 1},
                         {"Abbr", "ATRF"},
                         {"Abbr0", "ATRF"},
                         {"Size1", ".2"},
                         {"Size2", inches},
                         {"Inches", inches},
                         {"Finish", "Black"},
                         {"PipeCode", "LOOSE PICKS"},
                         {"PipeFinish", "Black"},
                         {"ColorCode", "NONE"},
                         {"ListNo", stock}});
        EXPECT_TRUE(SetInternalValues(db, job).completed);
        const QString text = Itemize();
        const QRegularExpressionMatch row =
            QRegularExpression(R"(ATRF-02Z0B\s.*\s([\d.]+)\s+\$[\d,.]+\s*$)", QRegularExpression::MultilineOption)
                .match(text);
        return row.hasMatch() ? row.captured(1) : text;
    };
    // 144 inches are 1.2 times the stock of 120, so the price is 1.2 x 10.00 = 12.00.
    EXPECT_EQ(priceOf("144"), "12.00");
    // A twentieth of an inch over the stock would make 10.00 x 120.05 / 120 = 10.004, which still
    // prints as 10.00.
    EXPECT_EQ(priceOf("120.05"), "10.00");
}

TEST_F(PricedItemizationTest, AJobOnTheCustomersSimplifiedPipeCodesDescribesItsPipeByThem) {
    EditCatalogue("UPDATE Pipe SET PipeCode_Cust='SCH10', Desc_CustShow='Thin wall, grooved' WHERE Abbr='PD4021'");
    // Takes the whole line of the first pipe row, known by its feet and by the beginning of its
    // part name.
    const QRegularExpression pipeRow(R"(^\s*\d+-0\s+PD4021-\S+\s.*$)", QRegularExpression::MultilineOption);
    WriteBook();
    Choose(Answer::Ok);
    // The customer's description is already in the catalogue at this point but must not be used
    // yet. The job's own setting is the one thing that changes before the second run.
    const QString internal = pipeRow.match(Itemize()).captured();
    ASSERT_FALSE(internal.isEmpty());
    EXPECT_FALSE(internal.contains("Thin wall, grooved")) << internal.toStdString();
    job.Execute("UPDATE System SET CustSimplifiedPipeCodes=True");
    const QString text = Itemize();
    const QRegularExpressionMatch simplified = pipeRow.match(text);
    ASSERT_TRUE(simplified.hasMatch()) << text.toStdString();
    EXPECT_THAT(simplified.captured(), HasText("Thin wall, grooved"));
}

}  // namespace
}  // namespace korvel
