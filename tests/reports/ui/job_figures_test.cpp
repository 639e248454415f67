// One job's figures in every output that prints them, as a branch user comes to each: the listing open on the sample
// job, its Reports button, and from the hub the labels window, the fabrication report, the item reports and the quote.
#include <QAbstractButton>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QUuid>
#include <map>

#include "catalogue/ui/material_window.h"
#include "core/context.h"
#include "core/flag_files.h"
#include "core/output_state.h"
#include "core/report_options.h"
#include "core/requests/catalogue_windows.h"
#include "core/requests/job_labels.h"
#include "core/requests/job_reports.h"
#include "core/requests/select_file.h"
#include "core/roles.h"
#include "core/window_directory.h"
#include "data/catalogue/item_key.h"
#include "data/catalogue/list_numbers.h"
#include "data/open/databases.h"
#include "data/transfer/peers.h"
#include "kit/code_reader.h"
#include "kit/outside_xml.h"
#include "kit/printers.h"
#include "kit/sample_job.h"
#include "kit/ui/grid_driver.h"
#include "kit/ui/label_picture.h"
#include "labels/label_printer.h"
#include "labels/ui/label_window.h"
#include "listing/job/job_view.h"
#include "listing/job/place.h"
#include "listing/ui/listing_test.h"
#include "platform/db/database_file.h"
#include "platform/db/peer_database.h"
#include "platform/system/clock.h"
#include "platform/system/files.h"
#include "platform/system/processes.h"
#include "platform/system/safe_replace.h"
#include "platform/system/settings.h"
#include "platform/system/text_file.h"
#include "reports/ui/options_window.h"
#include "reports/ui/report_window.h"
#include "schema/job.h"
#include "tessellib/dates.h"
#include "tessellib/inches.h"

namespace korvel {
namespace {

class JobFiguresTest : public ListingTest {
protected:
    JobFiguresTest() {
        context.roles.branchUserMode = true;
        prompts.Allow("Possible Windows Default setting problem");
        settings.WriteBool("Settings", "LabelLBLNotepad", false);
        settings.WriteBool("Settings", "LabelPrinterOutput", false);
        settings.WriteBool("Settings", "TallyReport", true);
        settings.WriteInteger("Settings", "TallyOutput", 2);
        ports.list = [] { return InstalledPrinters{{"Office", "Shop"}, 0}; };
        context.windows.Provide<OpenJobReports>(std::bind_front(ShowReportWindow, std::cref(db)));
        context.windows.Provide<OpenJobLabels>(
            [this](const OpenJobLabels& request) { TfrmLabel(db, request, ports).ShowModal(); });
        // No prices: the itemisation is asked for its quantities only.
        context.windows.Provide<SelectFile>([](const SelectFile&) { return SelectFile::Result{Answer::No, {}, {}}; });
        // The quote is made for a shop date.
        Connection(sample).Execute("UPDATE JobHeader SET ProjectedFabDate=?",
                                   {Value(DateTimeOf(context.clock.Now().date()))});
        handle = Show(sample, 1);
        window = dynamic_cast<TfrmListing*>(&WindowInFront());
        if (!window || !window->Opened())
            throw std::runtime_error("The listing did not open.");
    }

    /// The listing, on an empty metric job in place of the sample.
    void OpenEmptyMetricJob() {
        handle.reset();
        {
            Connection empty(ShippedFolder() + "JobInit.mdb", OpenMode::ReadOnly);
            CopyDatabase(empty, sample);
        }
        Connection(sample).Execute(
            "INSERT INTO JobHeader (CompanyName, Warehouse, Metric) VALUES ('Acme Fire', '2567', -1)");
        handle = Show(sample, 1);
        window = dynamic_cast<TfrmListing*>(&WindowInFront());
    }

    /// The header's "Use Hanger Assembly takeouts on Reports", as the header window stores it.
    void UseTakeouts(bool on) { Connection(sample).Execute("UPDATE JobHeader SET HangerTakeout=?", {on}); }

    /// Puts the grid on the line of that label in the pipe group, as a user clicks it, and gives the line's ID.
    int GoToLine(int group, const QString& label) {
        const int id = Connection(sample).Scalar("SELECT ID FROM Line WHERE Label = ?", {label}).ToInt();
        JobGrid().MoveToPipeGroupLines(group);
        Rest();
        GoToId(Job().lines, id);
        Rest();
        return id;
    }

    /// Clicks the boxes on one page of the options that the hub offers, and closes the options.
    static std::function<void(QWidget& hub)> ClickOptions(const QString& page, const QStringList& boxes) {
        return [=](QWidget& hub) {
            const WhenModal options("frmReportOptions", [&](QWidget& window) {
                auto& pages = Find<QTabWidget>(window, "PageControl1");
                pages.setCurrentIndex(pages.indexOf(&Find(window, page)));
                Settle();
                for (const QString& box : boxes)
                    Click(window, box);
                Click(window, "btnAbort");
            });
            Click(hub, "btnOptions");
        };
    }

    /// The labels window, from this job's hub, sends the schedule to the branch's scheduler (a copy of the starter
    /// file) and prints its tally, which it gives.
    QString SendSchedule() {
        MakeFolder(folder.Path("Schedule"));
        CopyDatabase(ShippedFolder() + "starters\\" + kScheduler.fileName, folder.Path("Schedule\\Job.Sch"));
        db.Files().locations->Execute("UPDATE Branches SET JobSchFolder=?", {folder.Path("Schedule")});
        prompts.Allow("Network Destination not found", Answer::No).Allow("did not have a weight");
        prompts.Expect("Job Scheduling database successfully updated");
        QString tally;
        ShowActive(*window);
        Rest();
        const WhenModal hub("frmReport", [&](QWidget& reports) {
            Drain();
            {
                const WhenModal labels("frmLabel", [&](QWidget& labelWindow) {
                    for (const auto& [box, wanted] : {std::pair{"chkLabels", false}, {"chkSendToZazAdizi", true}})
                        if (Find<QAbstractButton>(labelWindow, box).isChecked() != wanted)
                            Click(labelWindow, box);
                    Click(labelWindow, "btnPrint");
                });
                Click(reports, "btnLabelsTallys");
            }
            tally = PdfText("Mill_Tally.pdf");
            Click(reports, "btnAbort");
        });
        Click(*window, "btnReports");
        Rest();
        return tally;
    }

    /// Opens the report hub from the listing, lets `work` use it, and closes it.
    void InHub(const std::function<void(QWidget&)>& work) {
        ShowActive(*window);
        const WhenModal hub("frmReport", [&](QWidget& reports) {
            Drain();
            work(reports);
            Click(reports, "btnAbort");
        });
        Click(*window, "btnReports");
        Rest();
    }

    QString PdfText(const QString& name) const {
        if (const QString pictures = qEnvironmentVariable("KORVEL_SCREENSHOTS"); !pictures.isEmpty())
            QFile::remove(pictures + "/" + name), QFile::copy(folder.Local(name), pictures + "/" + name);
        return RunProcess({"pdftotext", {"-layout", folder.Local(name), "-"}}).output;
    }

    /// Every output, each through its own button of the hub.
    struct Outputs {
        QString tally, fab, weights, packing, pricing;
        QString quote;  ///< Where the quote was saved.
    };
    /// `first` is done in the hub before the outputs. The hub stays open from one output to the next; but it is
    /// modal, so a user who goes to a listing between them opens it anew for each: `between` is that listing.
    Outputs RunAll(const std::function<void(QWidget& hub)>& first = {}, QWidget* between = nullptr) {
        Outputs outputs;
        const std::vector<std::function<void(QWidget&)>> steps = {
            [&](QWidget& reports) {
                const WhenModal labels("frmLabel", [&](QWidget& labelWindow) {
                    if (Find<QAbstractButton>(labelWindow, "chkLabels").isChecked())
                        Click(labelWindow, "chkLabels");
                    Click(labelWindow, "btnPrint");
                });
                Click(reports, "btnLabelsTallys");
                outputs.tally = PdfText("Mill_Tally.pdf");
            },
            [&](QWidget& reports) {
                const WhenModal fab("frmFabReport", [&](QWidget& fabWindow) {
                    for (QAbstractButton* box : fabWindow.findChildren<QAbstractButton*>(
                             QRegularExpression("^chkRepFab"), Qt::FindChildrenRecursively))
                        if (box->isChecked() != (box->objectName() == "chkRepFabHanger") && box->isEnabled())
                            Click(fabWindow, box->objectName());
                    PreviewFabPdf(fabWindow);
                });
                Click(reports, "btnFabReports");
                outputs.fab = PdfText("Mill.pdf");
            },
            [&](QWidget& reports) {
                prompts.Expect("Generate the Weight report?", Answer::Yes);
                Click(reports, "btnWeight");
                outputs.weights = PdfText("Mill_Weights.pdf");
            },
            [&](QWidget& reports) {
                prompts.Expect("Generate the Packing Slip report?", Answer::Yes);
                Click(reports, "btnPackingSlip");
                outputs.packing = PdfText("Mill_PackingSlip.pdf");
            },
            [&](QWidget& reports) {
                Click(reports, "btnPrice");
                outputs.pricing = PdfText("Mill_Pricing.pdf");
            },
            [&](QWidget& reports) {
                const WhenModal exporting("frmFabExport", [&](QWidget& exportWindow) {
                    prompts.Expect("The quote was saved and not sent.");
                    Click(exportWindow, "btnProceed");
                    Click(exportWindow, "btnAbort");
                });
                Click(reports, "btnExport");
                outputs.quote = folder.Local("XML/Mill.XML");
            },
        };
        const auto beginWith = [&](QWidget& reports) {
            if (first) {
                first(reports);
                Drain();
            }
        };
        if (!between) {
            InHub([&](QWidget& reports) {
                beginWith(reports);
                for (const auto& step : steps) {
                    step(reports);
                    Drain();
                }
            });
            return outputs;
        }
        for (std::size_t at = 0; at < steps.size(); ++at) {
            InHub([&](QWidget& reports) {
                if (at == 0)
                    beginWith(reports);
                steps[at](reports);
            });
            ShowActive(*between);
            Drain();
        }
        return outputs;
    }

    /// In the fabrication report's window: the report as a PDF, with `fabBoxes` ticked or cleared.
    void PreviewFabPdf(QWidget& fabWindow) const {
        if (!Find<QAbstractButton>(fabWindow, "chkPDF").isChecked())
            Click(fabWindow, "chkPDF");
        for (const auto& [box, on] : fabBoxes)
            if (Find<QAbstractButton>(fabWindow, box).isChecked() != on)
                Click(fabWindow, box);
        Click(fabWindow, "btnPreview");
    }

    /// The labels, with `labelButtons` clicked and `labelBoxes` ticked or cleared in their window, and then the
    /// fabrication report as a PDF with `fabBoxes` (or the report first), in one visit to the hub: the labels printed
    /// and the report's text.
    std::pair<std::vector<PrintedLabel>, QString> LabelsAndFabReport(const QStringList& labelButtons = {},
                                                                     bool reportFirst = false) {
        const WhenModal hub("frmReport", [&](QWidget& reports) {
            Drain();
            const auto printLabels = [&] {
                const WhenModal labels("frmLabel", [&](QWidget& labelWindow) {
                    if (!Find<QAbstractButton>(labelWindow, "chkLabels").isChecked())
                        Click(labelWindow, "chkLabels");
                    for (const auto& [box, on] : labelBoxes)
                        if (Find<QAbstractButton>(labelWindow, box).isChecked() != on)
                            Click(labelWindow, box);
                    for (const QString& button : labelButtons)
                        Click(labelWindow, button);
                    Click(labelWindow, "btnPrint");
                });
                prompts.Allow("FILE CREATED");
                Click(reports, "btnLabelsTallys");
            };
            const auto printReport = [&] {
                const WhenModal fab("frmFabReport", [&](QWidget& fabWindow) { PreviewFabPdf(fabWindow); });
                Click(reports, "btnFabReports");
            };
            if (reportFirst)
                printReport();
            printLabels();
            if (!reportFirst)
                printReport();
            Click(reports, "btnAbort");
        });
        Click(*window, "btnReports");
        Rest();
        return {ReadLabels(ReadTextFile(folder.Path("Mill.LBL"))), PdfText("Mill.pdf")};
    }

    const QString sample = CopySampleJob(folder);
    PrinterPorts ports;
    /// Ticked or cleared in the fabrication report's window before its preview.
    std::vector<std::pair<QString, bool>> fabBoxes;
    /// Ticked or cleared in the labels window before it prints.
    std::vector<std::pair<QString, bool>> labelBoxes;
};

/// "ATRF-04X0B 143-0": each rod's part name and its feet, as a page prints them, either way round.
QStringList RodFeet(const QString& text) {
    QStringList rods;
    const QRegularExpression row(R"((\d+-0)\s+(ATRF-\S+)|(ATRF-\S+)\s+(\d+-0))");
    for (const QString& line : text.split('\n'))
        if (const QRegularExpressionMatch match = row.match(line); match.hasMatch())
            rods << match.captured(2) + match.captured(3) + " " + match.captured(1) + match.captured(4);
    return rods;
}

/// The rod that the saved quote asks for, in the same form.
QStringList QuotedRodFeet(const QString& localPath, const QStringList& rods = {"ATRF-04X0B", "ATRF-05X0B"}) {
    QStringList feet;
    for (const QString& rod : rods)
        feet << rod + " " + QuotedQuantity(localPath, rod) + "-0";
    return feet;
}

/// The quantity of the rod couplings that a page prints, "7", either way round.
QString Couplings(const QString& text) {
    const QRegularExpression row(R"(^\s*(?:(\d+)\s+(?:_+\s+)?HRC-0004B|HRC-0004B\s+(\d+))\s)");
    for (const QString& line : text.split('\n'))
        if (const QRegularExpressionMatch match = row.match(line); match.hasMatch())
            return match.captured(1) + match.captured(2);
    return {};
}

/// The pieces of rod to cut, by their size and length: "3/8 x 14": 36. The tally lists each length once; the
/// fabrication report's hanger sheet lists the hangers of each pipe size, so its pieces are added up.
using RodCuts = std::map<QString, int>;

RodCuts TallyCuts(const QString& tally) {
    RodCuts cuts;
    const QRegularExpression row(R"re(^\s*(\d+)\s+_+\s+\(From \d+" rod\)\s+(\S+) x ([\d.]+)")re");
    for (const QString& line : tally.split('\n'))
        if (const QRegularExpressionMatch match = row.match(line); match.hasMatch())
            cuts[match.captured(2) + " x " + match.captured(3)] += match.captured(1).toInt();
    return cuts;
}

RodCuts HangerSheetCuts(const QString& fab) {
    // The sheet gives the pipe's size; the job's hangers take 3/8" rod up to 4" pipe and 1/2" above.
    const auto rodSize = [](const QString& pipe) { return pipe.toDouble() > 4 ? "1/2" : "3/8"; };
    RodCuts cuts;
    const QRegularExpression row(R"(^\S+\s+(\d+)\s+_+\s+([\d.]+) x\s+([\d.]+)\s+H[BR]R\s)");
    for (const QString& line : fab.split('\n'))
        if (const QRegularExpressionMatch match = row.match(line); match.hasMatch())
            cuts[QString(rodSize(match.captured(2))) + " x " + match.captured(3)] += match.captured(1).toInt();
    return cuts;
}

TEST_F(JobFiguresTest, EveryOutputCountsAndCutsTheHangerRodAsTheJobsHeaderSays) {
    // The branch deducts hanger takeouts; the header asks for them or not. The hub stays open between the outputs.
    const struct {
        bool takeouts;
        QStringList feet;
    } kCases[] = {{false, {"ATRF-04X0B 143-0", "ATRF-05X0B 16-0"}}, {true, {"ATRF-04X0B 127-0", "ATRF-05X0B 13-0"}}};
    RodCuts kept;
    for (const auto& [takeouts, feet] : kCases) {
        UseTakeouts(takeouts);
        const Outputs outputs = RunAll();
        for (const auto& [name, text] : {std::pair{"tally", &outputs.tally},
                                         {"weight report", &outputs.weights},
                                         {"packing slip", &outputs.packing},
                                         {"priced itemization", &outputs.pricing}})
            EXPECT_EQ(RodFeet(*text), feet) << name << " " << takeouts;
        EXPECT_EQ(QuotedRodFeet(outputs.quote), feet) << takeouts;
        const RodCuts cuts = TallyCuts(outputs.tally);
        EXPECT_FALSE(cuts.empty()) << outputs.tally;
        EXPECT_EQ(HangerSheetCuts(outputs.fab), cuts) << takeouts << "\n" << outputs.fab;
        if (takeouts) {
            EXPECT_NE(cuts, kept);
        }
        kept = cuts;
    }
}

TEST_F(JobFiguresTest, AnotherJobsListingLeavesTheRodOfThisJobAsItsOwnHeaderSays) {
    // A second job of the same branch that asks for the takeouts, open in a listing of its own, is the active window
    // between this job's outputs.
    const ScratchFolder otherFolder;
    const QString other = CopySampleJob(otherFolder);
    Connection(other).Execute("UPDATE JobHeader SET HangerTakeout=True");
    const std::unique_ptr<ListingWindow> otherListing = Show(other, 2);
    QWidget& between = WindowInFront();
    ASSERT_NE(&between, window);
    UseTakeouts(false);
    const Outputs outputs = RunAll({}, &between);
    const QStringList kept = {"ATRF-04X0B 143-0", "ATRF-05X0B 16-0"};
    for (const QString* text : {&outputs.tally, &outputs.weights, &outputs.packing, &outputs.pricing})
        EXPECT_EQ(RodFeet(*text), kept) << *text;
    EXPECT_EQ(QuotedRodFeet(outputs.quote), kept);
    EXPECT_EQ(HangerSheetCuts(outputs.fab), TallyCuts(outputs.tally)) << outputs.fab;
    EXPECT_EQ(TallyCuts(outputs.tally)["3/8 x 14"], 36) << outputs.tally;
}

// An administrator corrects an item's weight in the material window; the hub's weight report, made again in the
// same session, weighs the job by the new figure.
TEST_F(JobFiguresTest, TheWeightReportWeighsByAWeightJustCorrectedInTheMaterialWindow) {
    context.roles.adminMode = true;
    ProvideCatalogueWindows(db);
    const auto elbows = [this] {
        QString weights;
        const WhenModal hub("frmReport", [&](QWidget& reports) {
            Drain();
            prompts.Expect("Generate the Weight report?", Answer::Yes);
            Click(reports, "btnWeight");
            weights = PdfText("Mill_Weights.pdf");
            Click(reports, "btnAbort");
        });
        Click(*window, "btnReports");
        Rest();
        const QRegularExpressionMatch row =
            QRegularExpression(R"(\n\s*16\s+EC-0010B\s.*\s([\d.]+)\s+([\d.]+)\s+\S+\n)").match(weights);
        EXPECT_TRUE(row.hasMatch()) << weights;
        return row.captured(1) + " " + row.captured(2);
    };
    ASSERT_EQ(elbows(), "0.92 14.72");

    Connection& matl = *db.Files().matl;
    const QString listNo = db.ListNos().GetItemListNo(ItemKey{.abbr = "EC", .size1 = "1", .finish = "Black"});
    const int item = matl.Scalar("SELECT ID FROM Matl WHERE ListNo = ?", {listNo}).ToInt();
    context.windows.Open(EditMaterialCatalogue{});
    Settle();
    TfrmMatl* catalogue = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* shown = dynamic_cast<TfrmMatl*>(widget); shown && shown->isVisible())
            catalogue = shown;
    ASSERT_TRUE(catalogue);
    ShowActive(*catalogue);
    ClickCell(catalogue->GridOf(MatlGrid::Matl), item, "colMatWeight");
    Settle();
    Type("1.5{Enter}");
    catalogue->close();
    Rest();
    ASSERT_DOUBLE_EQ(matl.Scalar("SELECT Weight FROM Matl WHERE ID = ?", {item}).ToDouble(), 1.5);
    ShowActive(*window);
    EXPECT_EQ(elbows(), "1.50 24.00");
}

/// Each assembly with its parts, "HBR: Beam Clamp, All Thread Rod by the Foot, Swivel Ring", as the tally's master
/// assemblies list them: the abbreviation alone on a line, its description, then the parts indented.
QStringList MasterAssemblies(const QString& tally) {
    const QString section = tally.mid(tally.indexOf("Hanger Master Assembly Report"));
    QStringList assemblies;
    const QStringList lines = section.split('\n');
    for (qsizetype at = 0; at + 1 < lines.size(); ++at) {
        if (!QRegularExpression(R"(^H[A-Z]+$)").match(lines[at]).hasMatch())
            continue;
        QStringList parts;
        for (qsizetype part = at + 2; part < lines.size() && lines[part].startsWith("  "); ++part)
            parts << lines[part].trimmed();
        assemblies << lines[at] + ": " + parts.join(", ");
    }
    return assemblies;
}

/// The same from the fabrication report's diagram pages: "HBR: Beam Clamp, Rod and Ring", then "1   Beam Clamp".
QStringList DiagramAssemblies(const QString& fab) {
    const QString section = fab.mid(fab.indexOf("Hanger Report (Diagrams)"));
    QStringList assemblies;
    const QStringList lines = section.split('\n');
    for (qsizetype at = 0; at < lines.size(); ++at) {
        const QRegularExpressionMatch heading = QRegularExpression(R"(^(H[A-Z]+): )").match(lines[at]);
        if (!heading.hasMatch())
            continue;
        QStringList parts;
        const QRegularExpression part(R"(^\s+\d+\s+(\S.*)$)");
        for (qsizetype next = at + 1; next < lines.size(); ++next) {
            const QRegularExpressionMatch match = part.match(lines[next]);
            if (!match.hasMatch())
                break;
            parts << match.captured(1).trimmed();
        }
        assemblies << heading.captured(1) + ": " + parts.join(", ");
    }
    return assemblies;
}

TEST_F(JobFiguresTest, TheHangerDiagramsListTheAssembliesThatTheTallyCountsAndWeighs) {
    const Outputs outputs = RunAll();
    const QStringList masters = MasterAssemblies(outputs.tally);
    EXPECT_EQ(masters, QStringList({"HRR: All Thread Rod by the Foot, Swivel Ring",
                                    "HBR: Beam Clamp, All Thread Rod by the Foot, Swivel Ring"}))
        << outputs.tally;
    QStringList diagrams = DiagramAssemblies(outputs.fab);
    diagrams.sort();
    QStringList sorted = masters;
    sorted.sort();
    EXPECT_EQ(diagrams, sorted) << outputs.fab;
    // No rod of the job is longer than its stock, so no coupling is counted, weighed or priced.
    for (const QString* text : {&outputs.tally, &outputs.weights, &outputs.packing, &outputs.pricing})
        EXPECT_THAT(*text, testing::Not(HasText("HRC-"))) << *text;
}

// Hangers whose rod is longer than a stock stick, by whole and by part inches, one of them on a line of loose picks,
// and hangers that take ready-cut rod: every output orders the same rod, from the same sticks, with the same couplings.
TEST_F(JobFiguresTest, RodLongerThanAStickIsOrderedAndCoupledAlikeInEveryOutput) {
    Connection job(sample);
    for (const auto& [qty, abbr, size1, rod, pipeCode] : {std::tuple{2, "HRR", "1", "150", "PD4021"},
                                                          {3, "HBR", "2", "130.5", "PD4021"},
                                                          {1, "HRR", "1", "250", "LOOSE PICKS"},
                                                          {5, "HRR", "1", "72", "PD4021"},
                                                          {4, "HRR", "1", "240", "PD4021"}}) {
        job.Execute(
            "INSERT INTO Line (PipeID, SortOrder, PipeSortOrder, LineID, Qty, Abbr, Abbr0, Size1, Size2, Desc, "
            "Finish, PipeCode, PipeFinish, ColorCode, BrennicPartName, ListNo, Inches, IsOrderByFoot, Hanger, "
            "Assembly, SecType) SELECT PipeID, SortOrder + 100, PipeSortOrder, ?, ?, Abbr, Abbr0, ?, ?, Desc, "
            "Finish, ?, PipeFinish, ColorCode, BrennicPartName, ListNo, ?, IsOrderByFoot, Hanger, Assembly, "
            "SecType FROM Line WHERE Abbr = ? AND Size1 = ? LIMIT 1",
            {QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(), qty, size1, rod, pipeCode,
             QString(rod).toDouble(), abbr, size1});
    }
    const Outputs outputs = RunAll();
    // The over-long rods are ordered as whole stock sticks, under the stick's own part name.
    const QStringList feet = RodFeet(outputs.tally);
    EXPECT_EQ(feet, QStringList({"ATRF-04X0B 152-0", "ATRF-04Z0B 110-0", "ATRF-05X0B 16-0"})) << outputs.tally;
    for (const QString* text : {&outputs.weights, &outputs.packing, &outputs.pricing})
        EXPECT_EQ(RodFeet(*text), feet) << *text;
    QStringList names;
    for (const QString& rod : feet)
        names << rod.section(' ', 0, 0);
    EXPECT_EQ(QuotedRodFeet(outputs.quote, names), feet);
    // One coupling for each joint: 2 x 150", 3 x 130 1/2", 2 for the 250" and 4 x 240".
    for (const QString* text : {&outputs.tally, &outputs.weights, &outputs.packing, &outputs.pricing})
        EXPECT_EQ(Couplings(*text), "11") << *text;
    EXPECT_EQ(QuotedQuantity(outputs.quote, "HRC-0004B"), "11");
    const RodCuts cuts = TallyCuts(outputs.tally);
    EXPECT_EQ(cuts.at("3/8 x 120"), 11) << outputs.tally;
    EXPECT_EQ(cuts.at("3/8 x 10.5"), 3) << outputs.tally;
    EXPECT_EQ(cuts.at("3/8 x 10"), 1) << outputs.tally;
    // The 72" hangers and the last 120" of the 240" ones take ready-cut rod, which the shop pulls by its part name.
    const QString rods = outputs.tally.section("Rod Lengths", 1).section("Hanger Materials", 0, 0);
    EXPECT_THAT(rods, HasText(QRegularExpression(R"(\b5\s+_+\s+ATR-04X0B\s+\.38 x 72 All Thread Rod\s)"))) << rods;
    EXPECT_THAT(rods, HasText(QRegularExpression(R"(\b4\s+_+\s+ATR-04Z0B\s+\.38 x 120 All Thread Rod\s)"))) << rods;
    for (const QString* text : {&outputs.weights, &outputs.packing, &outputs.pricing}) {
        EXPECT_THAT(*text, HasText(QRegularExpression(R"(\b5\s+ATR-04X0B\s|ATR-04X0B\s+5\s)"))) << *text;
        EXPECT_THAT(*text, HasText(QRegularExpression(R"(\b4\s+ATR-04Z0B\s|ATR-04Z0B\s+4\s)"))) << *text;
    }
}

// Hangers shipped loose on rod joined of whole sticks: a 240" rod is a 120" stick and a ready-cut 120" one, and with
// "Full rod lengths only" a 150" one is two sticks. Each joint takes a coupling, and no output charges a cut.
TEST_F(JobFiguresTest, RodJoinedOfWholeSticksIsChargedNoCutInAnyOutput) {
    const struct {
        const char* rodInches;
        bool fullRods;
    } kCases[] = {{"240", false}, {"150", true}};
    for (const auto& [rodInches, fullRods] : kCases) {
        // As the header window stores "Hanger Assemblies are Loose material" and "Full rod lengths only".
        Connection(sample).Execute("UPDATE JobHeader SET HangerAsLoose=True, HangerAsLooseFullRod=?", {fullRods});
        Connection(sample).Execute("UPDATE Line SET Size2=?, Inches=? WHERE Hanger",
                                   {rodInches, QString(rodInches).toDouble()});
        const Outputs outputs = RunAll();
        // The sample's 102 hangers on 3/8" rod.
        for (const QString* text : {&outputs.weights, &outputs.packing, &outputs.pricing})
            EXPECT_EQ(Couplings(*text), "102") << rodInches << "\n" << *text;
        EXPECT_EQ(QuotedQuantity(outputs.quote, "HRC-0004B"), "102") << rodInches;
        EXPECT_THAT(outputs.pricing, testing::Not(HasText("CRD-"))) << rodInches << "\n" << outputs.pricing;
    }
}

/// How many of an item a page lists, added up over its rows: "15 EC-0020B", "15 _____ EC-0020B", "EC-0020B  15" or
/// the feet of "106-0 PD4021-0020B". 0 when it lists none.
int ListedQuantity(const QString& text, const QString& partNo) {
    const QRegularExpression before(R"((\d+)(?:-\d+)?\s+(?:_+\s+)?)" + QRegularExpression::escape(partNo) + R"(\s)");
    const QRegularExpression after("^\\s*" + QRegularExpression::escape(partNo) + R"(\s+(\d+)(?:-\d+)?\s)");
    int total = 0;
    for (const QString& line : text.split('\n')) {
        if (const QRegularExpressionMatch match = before.match(line); match.hasMatch())
            total += match.captured(1).toInt();
        else if (const QRegularExpressionMatch first = after.match(line); first.hasMatch())
            total += first.captured(1).toInt();
    }
    return total;
}

/// The weight report, packing slip and priced itemization each list `count` of `partNo`; `run` tells the runs apart.
template <class Outputs>
void ExpectEachItemListHas(const Outputs& outputs, const QString& partNo, int count, bool run) {
    for (const auto& [name, text] : {std::pair{"weight report", &outputs.weights},
                                     {"packing slip", &outputs.packing},
                                     {"priced itemization", &outputs.pricing}})
        EXPECT_EQ(ListedQuantity(*text, partNo), count) << name << " " << partNo << " " << run << "\n" << *text;
}

// A plug combined onto three pieces of 2" pipe and five nipples, all typed into a branch group, with the shop's
// nipples counted loose and then as fabricated: each output counts the same fittings, nipples and pipe.
TEST_F(JobFiguresTest, EveryOutputCountsTheSameFittingsNipplesAndPipe) {
    ProvideReportOptions(db);
    // After the last branch line of the red group.
    GoToLine(1, "A6");
    Type("+3{Enter}a7{Enter}2{Enter}10{Enter}0{Enter}ec{Enter}2{Enter}+3{Enter}{Enter}{Enter}plugc{Enter}2{Enter}");
    Rest();
    JobGrid().Focus().MoveToColumn("colLSize1");
    Type("c");
    Rest();
    JobGrid().Focus().MoveToColumn("colLQty");
    Type("+5{Enter}a8{Enter}{Enter}nip{Enter}1{Enter}3{Enter}");
    Rest();
    const Row plug = Connection(sample).QueryFirst("SELECT * FROM Line WHERE Abbr = 'PLUGC' AND Size1 = '2'").value();
    ASSERT_GT(plug[Line::AddFitToID], 0);

    // The sample's twelve elbows and four loose nipples, and what was typed.
    const std::pair<const char*, int> kCounts[] = {
        {"EC-0020B", 15}, {"PLUGC-0020B", 3}, {"NIP-1030B", 9}, {"NIP-1060B", 6}, {"PD4021-0020B", 106}};
    // The second time the user counts the nipples as fabricated, in the options that the hub offers.
    const auto fabricateNipples = ClickOptions("TabSheetNipples", {"chkNipplesAsFab", "chkNippleAbbrLoose"});
    for (const bool fabbed : {false, true}) {
        const Outputs outputs = RunAll(fabbed ? fabricateNipples : std::function<void(QWidget&)>());
        ASSERT_EQ(context.report.nipplesAsFab, fabbed);
        ASSERT_EQ(context.report.nippleAbbrLoose, !fabbed);
        for (const auto& [partNo, count] : kCounts) {
            ExpectEachItemListHas(outputs, partNo, count, fabbed);
            EXPECT_EQ(QuotedQuantity(outputs.quote, partNo), QString::number(count)) << partNo << " " << fabbed;
        }
        // The tally lists the material that the shop handles, and loose nipples only once they are fabricated.
        for (const auto& [partNo, count] : kCounts) {
            if (partNo != QLatin1String("PD4021-0020B") && (fabbed || partNo != QLatin1String("NIP-1030B"))) {
                EXPECT_EQ(ListedQuantity(outputs.tally, partNo), count) << partNo << " " << fabbed << outputs.tally;
            }
        }
    }
}

// Made-on nipples ship loose, and the fabrication report lists the nipples of 6" and less apart: its loose list
// counts each nipple once, as the other outputs do, the short ones under their own heading and the 12" one above it,
// whether the loose list is in entry order or not.
TEST_F(JobFiguresTest, TheLooseListCountsEachNippleOnceUnderTheHeadingOfItsLength) {
    ProvideReportOptions(db);
    const auto nipplesLoose = ClickOptions("TabSheetNipples", {"chkNippleMadeonIsFab"});
    const char* const kShort[] = {"NIP-1030B", "NIP-1040B", "NIP-1060B"};
    const char kLong[] = "NIP-15C0B";
    for (const bool entryOrder : {false, true}) {
        fabBoxes = {{"chkRepFabLoose", true}, {"chkNipple6Separate", true}, {"chkLooseEntryOrder", entryOrder}};
        const Outputs outputs = RunAll(entryOrder ? std::function<void(QWidget&)>() : nipplesLoose);
        ASSERT_FALSE(context.report.nippleMadeonIsFab);
        for (const QString partNo : {kShort[0], kShort[1], kShort[2], kLong}) {
            const int weighed = ListedQuantity(outputs.weights, partNo);
            EXPECT_GT(weighed, 0) << partNo.toStdString();
            EXPECT_EQ(ListedQuantity(outputs.packing, partNo), weighed) << partNo.toStdString();
            EXPECT_EQ(ListedQuantity(outputs.pricing, partNo), weighed) << partNo.toStdString();
            EXPECT_EQ(ListedQuantity(outputs.fab, partNo), weighed) << partNo.toStdString() << " " << entryOrder;
        }
        // The part numbers in the order that the report prints them, with its short-nipple heading among them.
        QStringList printed;
        const QRegularExpression partNo(R"(\b(NIP-\w+)\s)");
        for (const QString& line : outputs.fab.split('\n')) {
            if (line.trimmed() == QLatin1String("Nipples 6\" or less"))
                printed << "heading";
            else if (const QRegularExpressionMatch match = partNo.match(line); match.hasMatch())
                printed << match.captured(1);
        }
        const qsizetype heading = printed.indexOf("heading");
        ASSERT_GE(heading, 0) << outputs.fab.toStdString();
        EXPECT_EQ(printed.lastIndexOf("heading"), heading) << outputs.fab.toStdString();
        EXPECT_LT(printed.lastIndexOf(kLong), heading) << entryOrder << "\n" << outputs.fab.toStdString();
        for (const char* shortOne : kShort)
            EXPECT_GT(printed.indexOf(shortOne), heading) << shortOne << " " << entryOrder;
    }
}

// A close nipple, as an import writes it ("CLO" for its inches), has no length of its own: the tally's nipple row and
// its bagging row say "CLO", as the fabrication report's nipple row does, and never a length of 0-0.
TEST_F(JobFiguresTest, ACloseNippleIsPrintedAsCloseAndNotAsNoLength) {
    ProvideReportOptions(db);
    Connection(sample).Execute("UPDATE Line SET Feet=0, sInch='CLO', Inches=2 WHERE Label='N4'");
    fabBoxes = {{"chkRepFabNipple", true}};
    const Outputs outputs = RunAll();
    const auto rowOf = [](const QString& text, const QString& pattern) {
        const QRegularExpression row(pattern);
        std::vector<std::string> found;
        for (const QString& line : text.split('\n'))
            if (row.match(line).hasMatch())
                found.push_back(line.simplified().toStdString());
        return found;
    };
    // The nipple row: the close nipple's part number; the bagging row: the cap that goes on it.
    using testing::HasSubstr;
    EXPECT_THAT(rowOf(outputs.tally, R"(\bNIPC-0010B\b)"), testing::ElementsAre(HasSubstr("1 x CLO Blk CLOSE NIPPLE")))
        << outputs.tally.toStdString();
    EXPECT_THAT(rowOf(outputs.tally, R"(\bCI Cap\b)"), testing::Contains(HasSubstr("Blk 1 x CLO 1 CI Cap")));
    EXPECT_THAT(rowOf(outputs.fab, R"(^N4\s)"), testing::ElementsAre(HasSubstr("1 X CLO")));
}

// The pieces between two depth checks as a user types them in the hub's options, " 5" or "5.": the labels window's
// Proceed and the fabrication report both count 5, and remind of as many checks as at "5".
TEST_F(JobFiguresTest, ADepthCheckIntervalTypedWithABlankOrAPointIsCountedAlikeByTheLabelsAndTheReport) {
    ProvideReportOptions(db);
    struct Checks {
        int threadLabels = 0, grooveLabels = 0, marks = 0;
    };
    const auto run = [&](const QString& every) {
        ShowActive(*window);
        const WhenModal hub("frmReport", [&](QWidget& reports) {
            Drain();
            const WhenModal options("frmReportOptions", [&](QWidget& optionsWindow) {
                auto& pages = Find<QTabWidget>(optionsWindow, "PageControl1");
                pages.setCurrentIndex(pages.indexOf(&Find(optionsWindow, "TabSheetDisplay")));
                Settle();
                for (const char* edit : {"edtShowThreadDepthCnt", "edtShowGrooveDepthCnt"}) {
                    Find<QLineEdit>(optionsWindow, edit).clear();
                    TypeInto(optionsWindow, edit, every);
                }
                Click(optionsWindow, "btnAbort");
            });
            Click(reports, "btnOptions");
            Drain();
            const WhenModal labels("frmLabel", [&](QWidget& labelWindow) {
                if (!Find<QAbstractButton>(labelWindow, "chkLabels").isChecked())
                    Click(labelWindow, "chkLabels");
                Click(labelWindow, "btnPrint");
            });
            prompts.Allow("FILE CREATED");
            Click(reports, "btnLabelsTallys");
            const WhenModal fab("frmFabReport", [&](QWidget& fabWindow) {
                if (!Find<QAbstractButton>(fabWindow, "chkPDF").isChecked())
                    Click(fabWindow, "chkPDF");
                Click(fabWindow, "btnPreview");
            });
            Click(reports, "btnFabReports");
            Click(reports, "btnAbort");
        });
        Click(*window, "btnReports");
        Rest();
        EXPECT_EQ(context.report.showThreadDepthCnt, every);
        Checks checks;
        for (const PrintedLabel& label : ReadLabels(ReadTextFile(folder.Path("Mill.LBL")))) {
            checks.threadLabels += label.Texts().contains("CHECK THREAD DEPTH");
            checks.grooveLabels += label.Texts().contains("CHECK GROOVE DEPTH");
        }
        // A piece's row on the report ends in the "*" of its check.
        static const QRegularExpression marked(R"(^[A-Z]\d+\s.*\s\*\s*$)");
        for (const QString& row : PdfText("Mill.pdf").split('\n'))
            checks.marks += marked.match(row).hasMatch();
        return checks;
    };
    const Checks kept = run("5");
    EXPECT_GT(kept.threadLabels, 0);
    EXPECT_GT(kept.grooveLabels, 0);
    EXPECT_GT(kept.marks, 0);
    for (const QString every : {" 5", "5."}) {
        const Checks checks = run(every);
        EXPECT_EQ(checks.threadLabels, kept.threadLabels) << every.toStdString();
        EXPECT_EQ(checks.grooveLabels, kept.grooveLabels) << every.toStdString();
        EXPECT_EQ(checks.marks, kept.marks) << every.toStdString();
    }
}

// The same close nipple is the one part that the tally pulls and that the weight report weighs, the packing slip
// ships and the itemisation and the quote charge, and never the 2" nipple that its "CLO" counts as when the pipe is
// cut; made on with its cap, and again as fabricated in the hub's options.
TEST_F(JobFiguresTest, ACloseNippleIsOneStockedPartInEveryOutput) {
    ProvideReportOptions(db);
    Connection(sample).Execute("UPDATE Line SET Feet=0, sInch='CLO', Inches=2 WHERE Label='N4'");
    const auto fabricateNipples = ClickOptions("TabSheetNipples", {"chkNipplesAsFab", "chkNippleAbbrLoose"});
    for (const bool fabbed : {false, true}) {
        const Outputs outputs = RunAll(fabbed ? fabricateNipples : std::function<void(QWidget&)>());
        ASSERT_EQ(context.report.nipplesAsFab, fabbed);
        EXPECT_EQ(ListedQuantity(outputs.tally, "NIPC-0010B"), 2) << fabbed << outputs.tally.toStdString();
        ExpectEachItemListHas(outputs, "NIPC-0010B", 2, fabbed);
        ExpectEachItemListHas(outputs, "NIP-1020B", 0, fabbed);
        EXPECT_EQ(QuotedQuantity(outputs.quote, "NIPC-0010B"), "2") << fabbed;
    }
}

// The sample's loose nipples, as an import may write their abbreviation, in small letters: the job's nipple filters
// take "nip" for a nipple, and so does every output, which lists and weighs them as it does "NIP".
TEST_F(JobFiguresTest, ANippleImportedInSmallLettersIsListedAndWeighedAsOne) {
    const auto rowsOf = [](const QString& text) {
        QStringList rows;
        for (const QString& line : text.split('\n'))
            if (line.contains("NIP-1030B") || line.contains("Total"))
                rows << line.simplified();
        return rows;
    };
    std::map<QString, QStringList> kept;
    for (const char* abbr : {"NIP", "nip"}) {
        Connection(sample).Execute("UPDATE Line SET Abbr=?, Abbr0=? WHERE Abbr='NIP'", {abbr, abbr});
        const Outputs outputs = RunAll();
        for (const auto& [name, text] : {std::pair{"weight report", &outputs.weights},
                                         {"packing slip", &outputs.packing},
                                         {"priced itemization", &outputs.pricing}}) {
            const QStringList rows = rowsOf(*text);
            EXPECT_EQ(ListedQuantity(*text, "NIP-1030B"), 4) << name << " " << abbr;
            if (kept.contains(name)) {
                EXPECT_EQ(rows, kept[name]) << name;
            }
            kept[name] = rows;
        }
    }
}

// A grooved elbow combined onto each piece of a main goes on in the shop with its pipe, or, once the user says so in
// the hub's options, ships loose beside it: either way every output counts it once.
TEST_F(JobFiguresTest, AGroovedFittingCombinedOntoAMainIsCountedOnceEverywhere) {
    ProvideReportOptions(db);
    const int main = GoToLine(4, "M3");
    Type("+2{Enter}{Enter}{Enter}ge{Enter}3{Enter}");
    Rest();
    JobGrid().Focus().MoveToColumn("colLSize1");
    Type("c");
    Rest();
    ASSERT_EQ(Connection(sample).Scalar("SELECT AddFitToID FROM Line WHERE Abbr = 'GE' AND Size1 = '3'"), Value(main));

    const auto shipLoose = ClickOptions("TabSheetExport", {"chkGroovedFitAsLoose"});
    for (const bool loose : {false, true}) {
        const Outputs outputs = RunAll(loose ? shipLoose : std::function<void(QWidget&)>());
        ASSERT_EQ(context.report.groovedFitAsLoose, loose);
        ExpectEachItemListHas(outputs, "GE-0030B", 2, loose);
        EXPECT_EQ(QuotedQuantity(outputs.quote, "GE-0030B"), "2") << loose;
        if (!loose) {
            EXPECT_EQ(ListedQuantity(outputs.tally, "GE-0030B"), 2);
        }
    }
}

/// Every protector that a page lists, by part name: "SHT-0010B" 62.
std::map<QString, int> Protectors(const QString& text) {
    std::map<QString, int> found;
    const QRegularExpression partName(R"(\b((?:SH|MK)[A-Z]+-\d{4}B)\b)");
    for (auto match = partName.globalMatch(text); match.hasNext();) {
        const QString name = match.next().captured(1);
        found.try_emplace(name, ListedQuantity(text, name));
    }
    return found;
}

// The job asks in its header for plastic caps for shipping, for coating, or both: every output lists the same caps
// and plugs of each kind and size, and a coating cap stands wherever a shipping one does.
TEST_F(JobFiguresTest, EveryOutputListsTheSameProtectorsForShippingAndCoating) {
    // The coating caps by the name of the shipping cap of the same opening: "MKT-0010B" as "SHT-0010B".
    const auto asShipping = [](const std::map<QString, int>& coats) {
        std::map<QString, int> named;
        for (const auto& [partName, count] : coats)
            named[QString(partName).replace(0, 2, "SH")] = count;
        return named;
    };
    std::map<QString, int> shippedAlone;
    for (const auto& [shipping, coating] : {std::pair{true, false}, {false, true}, {true, true}}) {
        Connection(sample).Execute("UPDATE JobHeader SET PlasticForShipping=?, PlasticForCoating=?",
                                   {shipping, coating});
        const Outputs outputs = RunAll();
        const std::map<QString, int> listed = Protectors(outputs.weights);
        for (const auto& [name, text] : {std::pair{"packing slip", &outputs.packing},
                                         {"priced itemization", &outputs.pricing},
                                         {"tally", &outputs.tally}})
            EXPECT_EQ(Protectors(*text), listed) << name << " " << shipping << coating;
        std::map<QString, int> ships, coats;
        for (const auto& [partName, count] : listed) {
            EXPECT_EQ(QuotedQuantity(outputs.quote, partName), QString::number(count)) << partName.toStdString();
            (partName.startsWith("SH") ? ships : coats)[partName] = count;
        }
        // The half-inch outlets of the reducing tees, elbows and couplings made on in the shop.
        EXPECT_EQ(ships["SHPL-0005B"], shipping ? 88 : 0);
        EXPECT_EQ(coats["MKPL-0005B"], coating ? 88 : 0);
        std::erase_if(ships, [](const auto& row) { return row.second == 0; });
        std::erase_if(coats, [](const auto& row) { return row.second == 0; });
        if (shipping && !coating)
            shippedAlone = ships;
        EXPECT_EQ(coats.empty(), !coating);
        if (coating) {
            EXPECT_EQ(asShipping(coats), shippedAlone);
        }
        if (shipping) {
            EXPECT_EQ(ships, shippedAlone);
        }
    }
}

// Items typed on the outlets of a welded main and rod by the foot typed among the loose picks: every output orders
// them alike, also once the user counts such rod as hangers in the hub's options, when the tally lists it too.
TEST_F(JobFiguresTest, WhatIsTypedOnOutletsAndRodByTheFootIsOrderedAlikeEverywhere) {
    ProvideReportOptions(db);
    // Two elbows and a cap on the three outlets of M1, a main of two pieces.
    const std::vector<Row> outlets =
        Connection(sample).Query("SELECT ID FROM Outlets WHERE LineID = (SELECT ID FROM Line WHERE Label = 'M1')");
    ASSERT_EQ(outlets.size(), 3U);
    JobGrid().MoveToPipeGroupLines(4);
    Rest();
    for (const auto& [outlet, item] : {std::pair{outlets[0], "capc{Enter}2{Enter}"},
                                       {outlets[1], "ec{Enter}2{Enter}"},
                                       {outlets[2], "ec{Enter}2{Enter}"}}) {
        GoToId(Job().outlets, outlet[Outlets::ID]);
        Rest();
        JobGrid().FocusCurrent(GridLevel::Outlets);
        JobGrid().Focus().MoveToColumn("colOAbbr");
        Type(item);
        Rest();
    }
    // Three 10-foot and two 6-foot lengths of 3/8" rod, picked loose.
    JobGrid().MoveToPipeGroupLines(7);
    Rest();
    GoToId(Job().lines, Connection(sample).Scalar("SELECT MAX(ID) FROM Line WHERE PipeID = 7").ToInt());
    Rest();
    for (const auto& [qty, inches] : {std::pair{"+3{Enter}", "120{Enter}"}, {"+2{Enter}", "72{Enter}"}}) {
        JobGrid().Focus().MoveToColumn("colLQty");
        Type(qty);
        JobGrid().Focus().MoveToColumn("colLAbbr");
        Type(QString("atrf{Enter}.38{Enter}") + inches);
        Rest();
    }
    ASSERT_EQ(Connection(sample).Scalar("SELECT COUNT(*) FROM Outlets WHERE Abbr IN ('EC', 'CAPC')"), Value(3));
    ASSERT_EQ(Connection(sample).Scalar("SELECT SUM(Qty * Inches) FROM Line WHERE Abbr = 'ATRF'"), Value(504.0));

    const auto rodIsHanger = ClickOptions("TabSheetHanger", {"chkRodAbbrIsHanger"});
    // The sample's twelve 2" elbows; its hangers' 143 feet of 3/8" rod are cut from 72" sticks.
    const std::pair<const char*, int> kCounts[] = {
        {"EC-0020B", 16}, {"CAPC-0020B", 2}, {"ATRF-04X0B", 155}, {"ATRF-04Z0B", 30}};
    for (const bool hanger : {false, true}) {
        const Outputs outputs = RunAll(hanger ? rodIsHanger : std::function<void(QWidget&)>());
        ASSERT_EQ(context.report.rodAbbrIsHanger, hanger);
        for (const auto& [partNo, count] : kCounts) {
            ExpectEachItemListHas(outputs, partNo, count, hanger);
            // The quote asks for loose rod on a line of its own.
            int quoted = 0;
            for (const QString& line : QuotedQuantity(outputs.quote, partNo).split('\n'))
                quoted += line.toInt();
            EXPECT_EQ(quoted, count) << partNo << " " << hanger;
        }
        // The tally lists the rod that the shop cuts for its hangers, and the loose rod only as hangers.
        EXPECT_EQ(ListedQuantity(outputs.tally, "ATRF-04X0B"), hanger ? 155 : 143) << outputs.tally;
        EXPECT_EQ(ListedQuantity(outputs.tally, "ATRF-04Z0B"), hanger ? 30 : 0) << outputs.tally;
        EXPECT_EQ(ListedQuantity(outputs.tally, "EC-0020B"), 16) << outputs.tally;
    }
}

// The header ships the hanger assemblies loose, with or without cutting their rod: every output orders each part of
// them once, and full rod lengths are rounded up alike. The fabrication report's loose list picks the same parts.
TEST_F(JobFiguresTest, HangersThatTheHeaderShipsLooseAreOrderedOnceInEveryOutput) {
    const struct {
        bool fullRods;
        int rod38, rod12;
    } kCases[] = {{false, 143, 16}, {true, 162, 18}};  // 143 ft + 10% up to 158, up to whole 6-foot sticks: 162.
    for (const auto& [fullRods, rod38, rod12] : kCases) {
        // As the header window stores "Hanger Assemblies are Loose material" and "Full rod lengths only".
        Connection(sample).Execute("UPDATE JobHeader SET HangerAsLoose=True, HangerAsLooseFullRod=?", {fullRods});
        const Outputs outputs = RunAll();
        const std::pair<const char*, int> kCounts[] = {
            {"HBC-0004B", 82}, {"HSR-0010B", 44}, {"ATRF-04X0B", rod38}, {"ATRF-05X0B", rod12}};
        for (const auto& [partNo, count] : kCounts) {
            ExpectEachItemListHas(outputs, partNo, count, fullRods);
            EXPECT_EQ(QuotedQuantity(outputs.quote, partNo), QString::number(count)) << partNo << " " << fullRods;
        }
        // The loose list in the order of entry picks the same, only not added up by part.
        for (const bool entryOrder : {false, true}) {
            fabBoxes = {{"chkRepFabLoose", true}, {"chkLooseEntryOrder", entryOrder}};
            const QString fab = RunAll().fab;
            for (const auto& [partNo, count] : kCounts)
                EXPECT_EQ(ListedQuantity(fab, partNo), count) << partNo << " " << fullRods << entryOrder << "\n" << fab;
        }
    }
}

// With the hangers shipped loose and full rod lengths only, rod picked loose beside them: stocked rod sold by the piece
// stays a count of pieces, and rod by the foot is rounded up to whole sticks, in every item report and in the quote.
TEST_F(JobFiguresTest, FullRodLengthsRoundOnlyRodByTheFootAndAlikeInTheQuote) {
    WriteFileBytes(context.folders.userDataFolder + "BrennicReport.txt", "");
    JobGrid().MoveToPipeGroupLines(7);
    Rest();
    GoToId(Job().lines, Connection(sample).Scalar("SELECT MAX(ID) FROM Line WHERE PipeID = 7").ToInt());
    Rest();
    // Three stocked 10-foot rods, three 36" lengths cut from rod by the foot, and three 10-foot lengths of rod by the
    // foot of a list number that no hanger is cut from.
    for (const char* rod :
         {"atr{Enter}.38{Enter}120{Enter}", "atrf{Enter}.38{Enter}36{Enter}", "atrf{Enter}.38{Enter}120{Enter}"}) {
        JobGrid().Focus().MoveToColumn("colLQty");
        Type("+3{Enter}");
        JobGrid().Focus().MoveToColumn("colLAbbr");
        Type(rod);
        Rest();
    }
    Connection(sample).Execute("UPDATE JobHeader SET HangerAsLoose=True, HangerAsLooseFullRod=True");
    const Outputs outputs = RunAll();
    InHub([&](QWidget& reports) {
        prompts.Expect("Generate the Brennic report?", Answer::Yes);
        Click(reports, "btnBrennic");
    });
    const QString brennic = PdfText("Mill_Brennic.pdf");
    // The hangers' 143 feet and the 9 picked of 3/8" rod: 152 + 10% up to 168, which is 28 whole 6-foot sticks. The
    // 30 feet of 10-foot rod: 33, up to 4 sticks.
    const std::pair<const char*, int> kCounts[] = {
        {"ATR-04Z0B", 3}, {"ATRF-04X0B", 168}, {"ATRF-05X0B", 18}, {"ATRF-04Z0B", 40}};
    for (const auto& [partNo, count] : kCounts) {
        ExpectEachItemListHas(outputs, partNo, count, true);
        EXPECT_EQ(ListedQuantity(brennic, partNo), count) << partNo << "\n" << brennic;
        EXPECT_EQ(QuotedQuantity(outputs.quote, partNo), QString::number(count)) << partNo;
    }
}

// Rod by the foot picked loose, of a list number that no hanger is cut from, is on the fabrication report wherever the
// header ships the hangers: with the hangers' lengths of material while they are fabricated, and on the loose list,
// in feet and in whole sticks as the item reports order it, once they ship loose.
TEST_F(JobFiguresTest, RodByTheFootPickedLooseIsOnTheFabricationReportHoweverTheHangersShip) {
    JobGrid().MoveToPipeGroupLines(7);
    Rest();
    GoToId(Job().lines, Connection(sample).Scalar("SELECT MAX(ID) FROM Line WHERE PipeID = 7").ToInt());
    Rest();
    // Three 10-foot lengths of 3/8" rod by the foot: 30 feet, which ten per cent more takes to 4 sticks.
    JobGrid().Focus().MoveToColumn("colLQty");
    Type("+3{Enter}");
    JobGrid().Focus().MoveToColumn("colLAbbr");
    Type("atrf{Enter}.38{Enter}120{Enter}");
    Rest();
    const QRegularExpression byTheFoot(R"(^\S*\s+3 _+ 3/8\s+10-0\s+ATRF\s)", QRegularExpression::MultilineOption);
    const struct {
        bool loose, fullRods;
        int listed;
    } kCases[] = {{false, false, 0}, {true, false, 30}, {true, true, 40}};
    for (const auto& [loose, fullRods, listed] : kCases) {
        // As the header window stores it; the listing is opened anew, as after the header was closed.
        handle.reset();
        Connection(sample).Execute("UPDATE JobHeader SET HangerAsLoose=?, HangerAsLooseFullRod=?", {loose, fullRods});
        handle = Show(sample, 1);
        window = dynamic_cast<TfrmListing*>(&WindowInFront());
        // The loose list added up by part, and in the order of entry.
        for (const bool entryOrder : {false, true}) {
            fabBoxes = {{"chkRepFabLoose", true}, {"chkRepFabHanger", true}, {"chkLooseEntryOrder", entryOrder}};
            InHub([&](QWidget& reports) {
                const WhenModal fab("frmFabReport", [&](QWidget& fabWindow) { PreviewFabPdf(fabWindow); });
                Click(reports, "btnFabReports");
            });
            const QString fab = PdfText("Mill.pdf");
            EXPECT_EQ(ListedQuantity(fab, "ATRF-04Z0B"), listed) << loose << fullRods << entryOrder << "\n" << fab;
            EXPECT_EQ(fab.contains(byTheFoot), !loose) << loose << fullRods << entryOrder << "\n" << fab;
        }
    }
}

// The schedule tally prints each section's crew and its hours for that crew; the scheduler is sent the same two.
TEST_F(JobFiguresTest, TheScheduleTallyPrintsTheCrewsAndHoursThatTheSchedulerIsSent) {
    const QString tally = SendSchedule();

    const std::map<QString, std::pair<const char*, const char*>> columns = {
        {"Branchline", {"MenLine", "FabLine"}},      {"Nipple", {"MenNipple", "FabNipple"}},
        {"Welded Main", {"MenWelded", "FabWelded"}}, {"Non Welded", {"MenNonWelded", "FabNonWelded"}},
        {"Welds", {"MenOutlets", "FabOutlets"}},     {"Hangers", {"MenHanger", "FabHanger"}}};
    const Row sent = PeerDatabase::OpenFile(folder.Path("Schedule\\Job.Sch"), OpenMode::ReadOnly)
                         ->Query("SELECT * FROM JobHeader")
                         .at(0);
    const QRegularExpression total(R"((\d+) m[ae]n to complete .* requires:\s+(\S.*\S)\s+(\d+):(\d\d)$)");
    int sections = 0;
    bool crewOfTwo = false;
    for (const QString& line : tally.split('\n')) {
        const QRegularExpressionMatch match = total.match(line.trimmed());
        if (!match.hasMatch())
            continue;
        ++sections;
        const auto& [men, hours] = columns.at(match.captured(2));
        EXPECT_EQ(sent.Get(men).ToInt(), match.captured(1).toInt()) << line.toStdString();
        EXPECT_NEAR(sent.Get(hours).ToDouble() * 60, match.captured(3).toInt() * 60 + match.captured(4).toInt(), 0.5)
            << line.toStdString();
        crewOfTwo = crewOfTwo || match.captured(1) == "2";
    }
    EXPECT_EQ(sections, 6) << tally.toStdString();
    EXPECT_TRUE(crewOfTwo);
}

// The red group's charges excluded through the group's menu in the listing: none of its 72 pieces is charged a cut, a
// thread or a make-on, in the itemization as in the saved quote, and the other groups' pieces still are.
TEST_F(JobFiguresTest, AGroupThatExcludesChargesIsChargedNoCutThreadOrMakeOnInAnyOutput) {
    ProvideReportOptions(db);
    ClickCell(JobGrid(), 1, "colPFinish", {}, Qt::RightButton);
    Find<QMenu>(*window, "PopupMenuGrid").close();
    ShowActive(*window);
    Choose(*window, "mnuPopUpPipeGroupExcludeCharges");
    Rest();
    ASSERT_EQ(Connection(sample).Scalar("SELECT COUNT(*) FROM Line WHERE PipeID = 1 AND ExcludeCharges"), Value(6));
    const Outputs outputs = RunAll();
    // 12 pieces each: A1 of 2", A2 and A3 of 1 1/2", A4 of 1 1/4", A5 and A6 of 1"; every piece of the group is
    // cut, threaded and has its tee or elbow made on.
    const std::pair<const char*, int> kCounts[] = {
        {"CUT-0020B", 24 - 12}, {"CUT-0015B", 28 - 24}, {"CUT-0012B", 16 - 12}, {"CUT-0010B", 54 - 24},
        {"TBE-0020B", 24 - 12}, {"TBE-0015B", 28 - 24}, {"TBE-0012B", 16 - 12}, {"TBE-0010B", 54 - 24},
        {"FMO-0020B", 24 - 12}, {"FMO-0015B", 32 - 24}, {"FMO-0012B", 16 - 12}, {"FMO-0010B", 62 - 24}};
    for (const auto& [operation, count] : kCounts) {
        EXPECT_EQ(ListedQuantity(outputs.pricing, QString("M=") + operation), count) << operation;
        EXPECT_EQ(QuotedQuantity(outputs.quote, QString("M=2567") + operation), QString::number(count)) << operation;
    }
}

// Four 6" pieces of 1" pipe with an elbow each are stock nipples, neither cut nor threaded in the shop, as are the
// sample's six 6" and two 4" ones (N3, N4); their fittings are made on until the hub's options ship short nipples
// loose, and then no output charges those twelve make-ons.
TEST_F(JobFiguresTest, AStockSixInchNippleIsMadeOnUntilShortNipplesShipLoose) {
    ProvideReportOptions(db);
    GoToLine(1, "A6");
    Type("+4{Enter}a9{Enter}1{Enter}0{Enter}6{Enter}ec{Enter}1{Enter}");
    Rest();
    ASSERT_EQ(Connection(sample).Scalar("SELECT Inches FROM Line WHERE Label = 'A9'"), Value(6.0));

    const auto shipShortLoose = ClickOptions("TabSheetNipples", {"chkNippleShortLoose"});
    for (const bool loose : {false, true}) {
        const Outputs outputs = RunAll(loose ? shipShortLoose : std::function<void(QWidget&)>());
        ASSERT_EQ(context.report.nippleShortLoose, loose);
        // The sample's 54 cut pieces of 1" each have a fitting made on.
        const std::pair<const char*, int> kCounts[] = {
            {"CUT-0010B", 54}, {"TBE-0010B", 54}, {"FMO-0010B", loose ? 54 : 54 + 12}};
        for (const auto& [operation, count] : kCounts) {
            EXPECT_EQ(ListedQuantity(outputs.pricing, QString("M=") + operation), count) << operation << loose;
            EXPECT_EQ(QuotedQuantity(outputs.quote, QString("M=2567") + operation), QString::number(count))
                << operation << loose;
        }
        EXPECT_EQ(ListedQuantity(outputs.pricing, "NIP-1060B"), 10) << loose;
    }
}

// Optimised pipe comes in whole sticks, which carry the scrap that their cuts leave: the packing slip ships the sticks
// that the itemization and the quote order, and adds no scrap percentage to them.
TEST_F(JobFiguresTest, ThePackingSlipShipsTheWholeSticksOfOptimisedPipeThatTheItemizationOrders) {
    ProvideReportOptions(db);
    const auto scrapOnOptimisedPipe = [](QWidget& hub) {
        const WhenModal options("frmReportOptions", [&](QWidget& window) {
            auto& pages = Find<QTabWidget>(window, "PageControl1");
            const auto show = [&](const char* page) {
                pages.setCurrentIndex(pages.indexOf(&Find(window, page)));
                Settle();
            };
            show("TabSheetGeneral");
            TypeInto(window, "edtScrap", "10\t");
            Click(window, "chkIncludeOptimizedScrap");
            show("TabSheetBranchlines");
            Click(window, "chkOptimizeLineReport");
            show("TabSheetWelds");
            Click(window, "chkOptimizeWeldReports");
            Click(window, "btnAbort");
        });
        Click(hub, "btnOptions");
    };
    const Outputs outputs = RunAll(scrapOnOptimisedPipe);
    ASSERT_EQ(context.report.exportFabScrap, "10");
    ASSERT_TRUE(context.report.includeOptimizedScrap && context.report.reportOptimize &&
                context.report.fabReportOptimizeWelds);
    for (const char* pipe : {"PD4021-0010B", "PD4021-0012B", "PD4021-0015B", "PD4021-0020B"}) {
        const int sticks = ListedQuantity(outputs.pricing, pipe);
        ASSERT_GT(sticks, 0) << pipe;
        EXPECT_EQ(QuotedQuantity(outputs.quote, pipe), QString::number(sticks)) << pipe;
        EXPECT_EQ(ListedQuantity(outputs.packing, pipe), sticks) << pipe;
    }
}

// A user who empties the scrap percentage of the export charges no scrap from then on: the tally says no scrap
// factor, as the reports do.
TEST_F(JobFiguresTest, AScrapPercentEmptiedInTheExportIsNoScrapFactorOnTheTallyAsOnTheReports) {
    settings.WriteString("Settings", "ExportFabScrap", "10");
    context.report.exportFabScrap = "10";
    const auto emptyTheScrap = [this](QWidget& hub) {
        const WhenModal exporting("frmFabExport", [&](QWidget& exportWindow) {
            TypeInto(exportWindow, "edtFabScrap", "");
            prompts.Expect("The quote was saved and not sent.");
            Click(exportWindow, "btnProceed");
            Click(exportWindow, "btnAbort");
        });
        Click(hub, "btnExport");
    };
    const Outputs outputs = RunAll(emptyTheScrap);
    EXPECT_THAT(outputs.tally, HasText("Branchline Tally Report"));
    EXPECT_THAT(outputs.tally, testing::Not(HasText("Scrap Factor"))) << outputs.tally;
    EXPECT_THAT(outputs.packing, testing::Not(HasText("Scrap Factor")));
    EXPECT_EQ(ListedQuantity(outputs.packing, "PD4021-0020B"), 76);
    EXPECT_EQ(ListedQuantity(outputs.pricing, "PD4021-0020B"), 76);
}

// Two of the sample's mains, picked in the grid and cut from its popup: each piece, as the job stores it, is the
// length that its label and the fabrication report's cut list print, and the main left unpicked stays whole.
TEST_F(JobFiguresTest, MainsPickedInTheGridAreCutAndEachPieceIsPrintedAsStored) {
    GoToLine(4, "M1");
    const auto idOf = [&](const char* label) {
        return Connection(sample).Scalar("SELECT ID FROM Line WHERE Label = ?", {label}).ToInt();
    };
    ClickCell(JobGrid(), idOf("M1"), "colLLabel");
    ClickCell(JobGrid(), idOf("M5"), "colLLabel", Qt::ControlModifier);
    ClickCell(JobGrid(), idOf("M5"), "colLLabel", Qt::ControlModifier, Qt::RightButton);
    Find<QMenu>(*window, "PopupMenuGrid").close();
    const WhenModal cut("frmCutPipe", [&](QWidget& dialog) {
        EXPECT_EQ(TextOf(dialog, "rdoSelected"), "2 selected");
        EXPECT_TRUE(Find<QAbstractButton>(dialog, "rdoSelected").isChecked());
        Find<QLineEdit>(dialog, "edtLength").clear();
        TypeInto(dialog, "edtLength", "10-6");
        Click(dialog, "chkLabelSuffix");
        Settle();
        Click(dialog, "chkABCLabel");
        if (Find<QAbstractButton>(dialog, "chkSuffixFirst").isChecked())
            Click(dialog, "chkSuffixFirst");
        auto& fittings = Find<QComboBox>(dialog, "cboAbbr");
        fittings.setCurrentIndex(fittings.findText("Coupling", Qt::MatchContains));
        Click(dialog, "btnOK");
    });
    Choose(*window, "mnuPopupCutPipe");
    Rest();

    // An outlet at the cut moves into the next piece, its minimum distance from the end; none leaves its place.
    QStringList pieces, outlets;
    QMap<QString, QString> stored;
    for (const Row& line :
         Connection(sample).Query("SELECT * FROM Line WHERE PipeID = 4 AND Label LIKE 'M[125]%' ORDER BY SortOrder")) {
        const QString length = InchesToFeetInchesText(line[Line::Inches], FractionMode::Sixteenth);
        pieces << line.Trimmed(Line::Label) + " " + length + " " + line.Trimmed(Line::Abbr);
        stored[line.Trimmed(Line::Label)] = length;
        for (const Row& outlet :
             Connection(sample).Query("SELECT * FROM Outlets WHERE LineID = ? ORDER BY SortOrder", {line[Line::ID]}))
            outlets << line.Trimmed(Line::Label) + " " + outlet.Trimmed(Outlets::Running);
    }
    EXPECT_EQ(pieces,
              QStringList({"M1 10-0 NF", "M1A 10-6 GCR", "M1B 0-6 GCR", "M2 21-0 NF", "M5 10-6 NF", "M5A 9-8 GCR"}));
    EXPECT_EQ(outlets, QStringList({"M1 1-6", "M1A 0-6", "M1A 9-6", "M2 7-6", "M2 16-6", "M5 6-8", "M5A 8-2"}));

    QMap<QString, QString> labelled, listed;
    const auto [labels, fab] = LabelsAndFabReport();
    static const QRegularExpression onLabel(R"(\|\((M[125][A-Z]?)\)\|[^|]*\|[\d ./]+ X (\d+)'-(\d+)\")");
    for (const PrintedLabel& label : labels)
        if (const QRegularExpressionMatch match = onLabel.match(label.Texts()); match.hasMatch())
            labelled[match.captured(1)] = match.captured(2) + "-" + match.captured(3);
    static const QRegularExpression cutList(R"(^(M[125][A-Z]?)\s+Qty:\s+\d+\s+[\d.]+ x (\d+-\d+)\s)");
    for (const QString& row : fab.split('\n'))
        if (const QRegularExpressionMatch match = cutList.match(row); match.hasMatch())
            listed[match.captured(1)] = match.captured(2);
    EXPECT_EQ(labelled, stored);
    // The short end is a nipple, which the cut list of the mains leaves to the nipple pages.
    stored.remove("M1B");
    EXPECT_EQ(listed, stored);
}

// A metric job typed centre to centre in millimetres: each kind of takeout (by run size, by the larger size, the same
// for every size) comes off the cut as the job stores it, and the label and the fabrication report's cut list print
// that same cut.
TEST_F(JobFiguresTest, AMetricPieceTypedCentreToCentreIsCutAsStoredOnEveryOutput) {
    OpenEmptyMetricJob();
    ASSERT_TRUE(window && window->Opened());
    Choose(*window, "mnuOptionsLengthCC");
    // 3000 mm, 118", between the centre of the fitting and that of the far end's, read at the group's 1/2".
    for (const auto& [label, size, abbr] : {std::tuple{"A1", "50", "ec"}, {"A2", "32", "e45c"}, {"A3", "50", "sof"}}) {
        Type(QString("+1{Enter}") + label + "{Enter}" + size + "{Enter}3000{Enter}{Enter}");
        Rest();
        for (const auto& [column, keys] : {std::pair{"colLAbbr", abbr}, {"colLMetSize1", size}}) {
            JobGrid().Focus().MoveToColumn(column);
            Type(keys + QString("{Enter}"));
            Rest();
        }
        Type("{Down}");
        Rest();
    }
    QMap<QString, QString> stored;
    for (const Row& piece : Connection(sample).Query("SELECT * FROM Line WHERE Label > '' ORDER BY Label"))
        stored[piece.Trimmed(Line::Label)] =
            QString("%1-%2 %3 mm")
                .arg(piece.Get(Line::Feet).ToText(), piece.Trimmed(Line::sInch), piece.Trimmed(Line::MetLen));
    // The 90's 1 1/2" at 2" and the far end's 3/4"; the 45's 5/8" at each end, taken at the larger size; the
    // flange's 1/4" at any size.
    EXPECT_EQ(stored,
              (QMap<QString, QString>{{"A1", "9-7.75 2940 mm"}, {"A2", "9-8.75 2965 mm"}, {"A3", "9-9.5 2985 mm"}}));

    QMap<QString, QString> labelled;
    const auto [labels, fab] = LabelsAndFabReport({"rdoLabelLenImpMet"});
    // 9'-7 3/4" or 9 - 7 3/4 as 9-7.75.
    const auto feetInches = [](const QRegularExpressionMatch& match, int at) {
        const double fraction = match.captured(at + 2).isEmpty()
                                    ? 0
                                    : match.captured(at + 2).toDouble() / match.captured(at + 3).toDouble();
        return match.captured(at) + "-" + QString::number(match.captured(at + 1).toDouble() + fraction);
    };
    static const QRegularExpression onLabel(
        R"(\|\((A\d)\)\|[^|]*\|[\d ./]+ X (\d+)'-(\d+)(?: (\d)/(\d))?"\|\{(\d+)\}\|)");
    for (const PrintedLabel& label : labels)
        if (const QRegularExpressionMatch match = onLabel.match(label.Texts()); match.hasMatch())
            labelled[match.captured(1)] = feetInches(match, 2) + " " + match.captured(6) + " mm";
    EXPECT_EQ(labelled, stored);
    // Each piece is on its section's list, its cut list or both.
    static const QRegularExpression onReport(
        R"(^(A\d)\s+\d+\s+[\d.]+\s+(?:X\s+)?(\d+)\s*-\s*(\d+)(?: (\d)/(\d))?\s+[PT]x[PT]\s)");
    QMap<QString, QStringList> listed;
    for (const QString& row : fab.split('\n'))
        if (const QRegularExpressionMatch match = onReport.match(row); match.hasMatch())
            listed[match.captured(1)] << feetInches(match, 2);
    for (const auto& [label, cut] : stored.asKeyValueRange())
        EXPECT_THAT(listed.value(label),
                    testing::AllOf(testing::Not(testing::IsEmpty()), testing::Each(cut.section(' ', 0, 0))))
            << label.toStdString();
}

// A metric main longer than a stick, cut from the popup at the stick's length: the millimetres of its pieces, as the
// job stores them and as their labels and the fabrication report print them, add up to the main as it was typed.
TEST_F(JobFiguresTest, AMetricMainCutIntoSticksKeepsEveryMillimetreOnEveryOutput) {
    OpenEmptyMetricJob();
    ASSERT_TRUE(window && window->Opened());
    Type("+1{Enter}m1{Enter}50{Enter}15330{Enter}{Enter}");
    Rest();
    const int pipeId = Connection(sample).Scalar("SELECT PipeID FROM Line WHERE Label = 'M1'").ToInt();
    GoToLine(pipeId, "M1");
    const WhenModal cut("frmCutPipe", [&](QWidget& dialog) {
        if (!Find<QAbstractButton>(dialog, "chkLabelSuffix").isChecked())
            Click(dialog, "chkLabelSuffix");
        Settle();
        Click(dialog, "chkDotLabel");
        Click(dialog, "btnOK");
    });
    Choose(*window, "mnuOptionsCutPipe");
    Rest();

    QMap<QString, int> stored;
    for (const Row& piece : Connection(sample).Query("SELECT * FROM Line WHERE Label > '' ORDER BY SortOrder"))
        stored[piece.Trimmed(Line::Label)] = piece.Trimmed(Line::MetLen).toInt();
    // 21 ft sticks are 6400.8 mm: each cut is rounded where it lies, and the last piece takes the rest.
    EXPECT_EQ(stored, (QMap<QString, int>{{"M1.1", 6400}, {"M1.2", 6400}, {"M1.3", 2530}}));

    QMap<QString, int> labelled;
    const auto [labels, fab] = LabelsAndFabReport({"rdoLabelLenImpMet"});
    static const QRegularExpression onLabel(R"(\|\((M1\.\d)\)\|.*\{(\d+)\})");
    for (const PrintedLabel& label : labels)
        if (const QRegularExpressionMatch match = onLabel.match(label.Texts()); match.hasMatch())
            labelled[match.captured(1)] = match.captured(2).toInt();
    EXPECT_EQ(labelled, stored);
    // The report prints a piece's millimetres on the row below its label, on the fab list and on the cut list.
    QMap<QString, QList<int>> listed;
    static const QRegularExpression pieceRow(R"(^(M1\.\d)\s)"), millimetres(R"(^\s+\{(\d+)\}\s*$)");
    QString piece;
    for (const QString& row : fab.split('\n')) {
        if (const QRegularExpressionMatch match = pieceRow.match(row); match.hasMatch())
            piece = match.captured(1);
        else if (const QRegularExpressionMatch mm = millimetres.match(row); mm.hasMatch() && !piece.isEmpty())
            listed[piece] << mm.captured(1).toInt();
    }
    ASSERT_EQ(listed.keys(), stored.keys()) << fab.toStdString();
    for (const auto& [label, mm] : stored.asKeyValueRange())
        EXPECT_THAT(listed.value(label), testing::AllOf(testing::SizeIs(2), testing::Each(mm))) << label.toStdString();
}

/// Where each welded piece's outlets lie, by the piece's label: "4-0 10-0 13-0 | 1219 3048 3962", in feet and inches
/// as the job stores them and, after the bar, in millimetres; either half alone where an output prints only that.
using OutletPositions = std::map<QString, QString>;

/// "2-0 1/2" or "2-0.5" as the job stores it, "2-0.5": pages write the same position either way.
const QString kFeetInches = R"((\d+)-(\d+(?:\.\d+)?)(?: (\d+)/(\d+))?)";

QString StoredPosition(const QRegularExpressionMatch& match, int at) {
    const double fraction =
        match.captured(at + 2).isEmpty() ? 0 : match.captured(at + 2).toDouble() / match.captured(at + 3).toDouble();
    const double inches = 12 * match.captured(at).toDouble() + match.captured(at + 1).toDouble() + fraction;
    return InchesToFeetInchesText(static_cast<float>(inches), FractionMode::Sixteenth);
}

QStringList PositionsIn(const QString& text) {
    static const QRegularExpression position("(?:^|\\s)" + kFeetInches + "(?=\\s|$)");
    QStringList found;
    for (const QRegularExpressionMatch& match : position.globalMatch(text))
        found << StoredPosition(match, 1);
    return found;
}

QStringList MillimetresIn(const QString& text) {
    static const QRegularExpression millimetres(R"(\{\s*(\d+)\})");
    QStringList found;
    for (const QRegularExpressionMatch& match : millimetres.globalMatch(text))
        found << match.captured(1);
    return found;
}

/// The outlet labels of each piece: one in feet and inches and one in millimetres for each copy, which must agree.
OutletPositions LabelledPositions(const std::vector<PrintedLabel>& labels) {
    static const QRegularExpression title(R"(^\S+\s+\((.+)\)$)");
    QMap<QString, QStringList> inches, millimetres;
    for (const PrintedLabel& label : labels) {
        if (label.fields.size() < 2 || label.fields[0].data != "Outlets")
            continue;
        const QString piece = title.match(label.fields[1].data.trimmed()).captured(1);
        QString texts;
        for (std::size_t at = 2; at < label.fields.size(); ++at)
            texts += " " + label.fields[at].data.trimmed() + " ";
        if (const QStringList metric = MillimetresIn(texts); !metric.isEmpty())
            millimetres[piece] << metric.join(' ');
        else
            inches[piece] << PositionsIn(texts).join(' ');
    }
    OutletPositions positions;
    for (auto [piece, copies] : inches.asKeyValueRange()) {
        copies.removeDuplicates();
        QStringList metric = millimetres.value(piece);
        metric.removeDuplicates();
        positions[piece] = copies.join(" / ") + " | " + metric.join(" / ");
    }
    return positions;
}

/// The "Run" rows under the sketches: the positions, and under them their millimetres beside the piece's length.
OutletPositions SketchedPositions(const QString& fab) {
    static const QRegularExpression heading(R"(^(\S+)\s+Quantity:)");
    const QStringList lines = fab.split('\n');
    OutletPositions positions;
    QString piece;
    for (qsizetype at = 0; at + 2 < lines.size(); ++at) {
        if (const QRegularExpressionMatch match = heading.match(lines[at]); match.hasMatch())
            piece = match.captured(1);
        else if (lines[at].trimmed() == "Run")
            positions[piece] = PositionsIn(lines[at + 1]).join(' ') + " | " + MillimetresIn(lines[at + 2]).join(' ');
    }
    return positions;
}

/// The running column of the outlet detail, in feet and inches only.
OutletPositions ListedPositions(const QString& fab) {
    static const QRegularExpression heading(R"(^(\S+)\s+Qty:\s)");
    static const QRegularExpression outlet("^(?:Outlets:)?\\s+" + kFeetInches + "\\s+" + kFeetInches + "\\s");
    QMap<QString, QStringList> listed;
    bool inList = false;
    QString piece;
    for (const QString& line : fab.split('\n')) {
        if (line.contains("Report"))
            inList = line.contains("Outlet Detail Report");
        else if (const QRegularExpressionMatch match = heading.match(line); inList && match.hasMatch())
            piece = match.captured(1);
        else if (const QRegularExpressionMatch row = outlet.match(line); inList && row.hasMatch())
            listed[piece] << StoredPosition(row, 5);
    }
    OutletPositions positions;
    for (const auto& [name, running] : listed.asKeyValueRange())
        positions[name] = running.join(' ');
    return positions;
}

/// The positions that each outlet code of a PDF carries for the outlet welder, one code's in feet and inches:
/// "2-0.5 14-1". Codes of the whole job or of a label are left out.
QStringList CodedPositions(const QString& localPdf) {
    static const QRegularExpression outletCode(R"(^CODE-128:((?:\d{8})+)$)");
    static const char* const kFractions[] = {"", ".25", ".5", ".75"};
    QStringList coded;
    for (const QString& code : CodesOfPdf(localPdf, 150)) {
        const QString digits = outletCode.match(code).captured(1);
        QStringList along;
        for (qsizetype at = 0; at < digits.size(); at += 8) {
            const QString outlet = digits.mid(at, 8);
            if (outlet != "00000000")
                along << QString("%1-%2%3")
                             .arg(outlet.left(2).toInt())
                             .arg(outlet.mid(2, 2).toInt())
                             .arg(kFractions[std::min(outlet[4].digitValue(), 3)]);
        }
        if (!along.isEmpty())
            coded << along.join(' ');
    }
    coded.sort();
    return coded;
}

// Each welded piece's outlets, on its outlet labels and in the fabrication report's sketches, outlet list and the
// cut list's outlet codes, lie where the job puts them along that piece: in their order along it, whatever order they
// were entered in and whichever lines come between them in the file; a piece cut from a longer line is measured from
// its own start; and the millimetres are those of the inches in an imperial job and those typed in a metric one.
// Neither output counts on the other having measured first, nor on what the job last stored.
TEST_F(JobFiguresTest, TheLabelsAndTheReportPutEachWeldedPiecesOutletsWhereTheyLieAlongIt) {
    handle.reset();
    {
        Connection job(sample);
        // Entered pipe by pipe in turn, each pipe's first outlet before any pipe's second; F2's and R1's from their
        // far ends back.
        job.Execute("UPDATE Outlets SET ID = SortOrder * 1000 + 100 - LineID");
        job.Execute(
            "UPDATE Outlets SET SortOrder = 4 - SortOrder WHERE LineID = (SELECT ID FROM Line WHERE Label = 'F2')");
        job.Execute(
            "UPDATE Outlets SET SortOrder = 3 - SortOrder WHERE LineID = (SELECT ID FROM Line WHERE Label = 'R1')");
        // Half inches, whose millimetres a metric job and an imperial one round apart at the second outlet.
        job.Execute(
            "UPDATE Outlets SET sInch = '0.5', MetLen = IIF(Feet = 2, '622', '3670') "
            "WHERE LineID = (SELECT ID FROM Line WHERE Label = 'M4')");
    }
    handle = Show(sample, 1);
    window = dynamic_cast<TfrmListing*>(&WindowInFront());
    ASSERT_TRUE(window && window->Opened());
    // M1 is cut in two, and its outlets past the cut go to the second piece.
    GoToLine(4, "M1");
    const WhenModal cut("frmCutPipe", [&](QWidget& dialog) {
        Find<QLineEdit>(dialog, "edtLength").clear();
        TypeInto(dialog, "edtLength", "10-6");
        if (!Find<QAbstractButton>(dialog, "chkLabelSuffix").isChecked())
            Click(dialog, "chkLabelSuffix");
        Settle();
        Click(dialog, "btnOK");
    });
    Choose(*window, "mnuOptionsCutPipe");
    Rest();
    ASSERT_EQ(Connection(sample).Scalar("SELECT COUNT(*) FROM Line WHERE Label LIKE 'M1%' AND Welds").ToInt(), 2);

    // Neither F1, in the same pipe group as F2 and R1, nor the short end left of M1 is welded.
    const struct {
        const char* piece;
        const char* along;
        const char* byInches;  ///< Millimetres of an imperial job.
        const char* typed;     ///< Those of a metric job.
    } kPieces[] = {
        {"F2", "4-0 10-0 13-0", "1219 3048 3962", "1220 3050 3965"},
        {"R1", "1-6 3-6", "457 1067", "455 1065"},
        {"M4", "2-0.5 14-1", "622 4293", "622 4292"},
        {"M5", "6-8 18-8", "2032 5690", "2030 5690"},
        {"M2", "7-6 16-6", "2286 5029", "2285 5030"},
        {"M3", "4-6", "1372", "1370"},
        {"M1", "1-6", "457", "455"},
        {"M1A", "0-6 9-6", "152 2896", "150 2895"},
    };
    const struct {
        const char* what;
        bool metric, sketches, reportFirst;
        bool cutList;  ///< The cut list with its outlet codes, in place of the outlet list.
    } kCases[] = {
        {"the outlet list alone, before the labels", false, false, true, false},
        {"the sketches too, after the labels", false, true, false, false},
        {"the cut list's outlet codes alone, before the labels", false, false, true, true},
        {"a metric job, the report first", true, true, true, false},
    };
    labelBoxes = {{"chkWeldOutletDetail", true}};
    // The cut list carries the outlet codes, which the shop may print.
    CreateFlagFile(FlagFile::Nap);
    ProvideReportOptions(db);
    InHub(ClickOptions("TabSheetBarCode", {"chkBCNAPincludeCutList"}));
    ASSERT_TRUE(context.report.napCutList);
    for (const auto& test : kCases) {
        SCOPED_TRACE(test.what);
        if (test.metric) {
            Choose(*window, "mnuOptionsMetric");
            Rest();
        }
        // Never measured, as another program may leave them, so that whichever output comes first has to measure.
        Connection(sample).Execute("UPDATE Outlets SET Running = '', MetRunning = ''");
        // The branch lines' pages, which would measure the welded pieces as well, are left out.
        fabBoxes = {{"chkRepFabOutletDetail", !test.cutList},
                    {"chkRepFabWelded", test.sketches},
                    {"chkRepFabMainNonWelded", test.sketches},
                    {"chkRepFabLines", false},
                    {"rdoFabLenImpMet", true}};
        if (test.cutList)
            fabBoxes.insert(fabBoxes.end(), {{"chkRepFabMainCutList", true}, {"chkCutlistBarcodes", true}});
        const auto [labels, fab] = LabelsAndFabReport({"rdoLabelLenImpMet"}, test.reportFirst);
        OutletPositions expected, along;
        for (const auto& piece : kPieces) {
            along[piece.piece] = piece.along;
            expected[piece.piece] = along[piece.piece] + " | " + (test.metric ? piece.typed : piece.byInches);
        }
        EXPECT_EQ(LabelledPositions(labels), expected);
        if (test.cutList) {
            QStringList coded;
            for (const auto& piece : kPieces)
                coded << piece.along;
            coded.sort();
            EXPECT_EQ(CodedPositions(folder.Local("Mill.pdf")), coded) << fab.toStdString();
        } else {
            EXPECT_EQ(ListedPositions(fab), along) << fab.toStdString();
        }
        if (test.sketches) {
            EXPECT_EQ(SketchedPositions(fab), expected);
        }
    }
}

// A 6" grooved nipple, which the branch stocks, with the coupling typed on it ships loose: the loose list prints it at
// the length, and with the end work and fitting, that its label and the nipple pages print, in either order of the
// list and in both units; the loose fittings, nipples and pipe beside it keep their counts.
TEST_F(JobFiguresTest, AStockedGroovedNippleIsListedLooseAtTheLengthOnItsLabel) {
    ProvideReportOptions(db);
    // Pipe entered by its abbreviation is loose material, so that the list has pipe too.
    InHub(ClickOptions("TabSheetGeneral", {"chkLooseOption"}));
    ASSERT_TRUE(context.report.looseOption);
    {
        Connection job(sample);
        AddLoosePipe(job, 3);
    }
    GoToLine(4, "M5");
    Type("+2{Enter}m6{Enter}4{Enter}0{Enter}6{Enter}gcr{Enter}4{Enter}");
    Rest();

    const struct { bool entryOrder, metric; } kCases[] = {{true, false}, {false, false}, {true, true}};
    for (const auto& [entryOrder, metric] : kCases) {
        fabBoxes = {{"chkRepFabLoose", true},
                    {"chkRepFabNipple", true},
                    {"chkLooseEntryOrder", entryOrder},
                    {metric ? "rdoFabLenImpMet" : "rdoFabLenImp", true}};
        const auto [labels, fab] = LabelsAndFabReport();
        ASSERT_TRUE(Connection(sample).Scalar("SELECT IsGrvNipLoose FROM Line WHERE Label = 'M6'").ToBool());
        // "4 X 0-6 GxG": the size, the length and the end work, as the label prints them.
        QStringList labelled;
        static const QRegularExpression onLabel(R"re(\|\(M6\)\|[^|]*\|([\d ./]+) X (\d+)'-(\d+)"\|([^|]*)\|)re");
        for (const PrintedLabel& label : labels)
            if (const QRegularExpressionMatch match = onLabel.match(label.Texts()); match.hasMatch())
                labelled << match.captured(1) + " X " + match.captured(2) + "-" + match.captured(3) + " " +
                                match.captured(4);
        labelled.removeDuplicates();
        ASSERT_EQ(labelled, QStringList({"4 X 0-6 GxG"}));
        // The piece's row on the nipple pages and on the loose list, with its metric line under it when asked for.
        QStringList rows;
        const QStringList lines = fab.split('\n');
        for (qsizetype at = 0; at + 1 < lines.size(); ++at)
            if (lines[at].startsWith("M6 "))
                rows << lines[at].simplified() + (metric ? " " + lines[at + 1].simplified() : QString());
        ASSERT_EQ(rows.size(), 2) << fab.toStdString();
        EXPECT_EQ(rows[1], rows[0]) << entryOrder << metric;
        EXPECT_TRUE(rows[1].startsWith("M6 2 " + labelled[0] + " No Fitting")) << rows[1].toStdString();
        if (metric) {
            EXPECT_TRUE(rows[1].endsWith("}")) << rows[1].toStdString();
        }
        const std::pair<const char*, int> kLoose[] = {{"NIPG-4060B", 2}, {"GCR-0040B", 4}, {"NIP-1030B", 4}};
        for (const auto& [partNo, count] : kLoose)
            EXPECT_EQ(ListedQuantity(fab, partNo), count) << partNo << " " << entryOrder;
        EXPECT_TRUE(QRegularExpression(R"(\n\s*63-0\s+_+\s+\S+\s+2\.5\s+Sch 40 Pipe\s)").match(fab).hasMatch())
            << fab.toStdString();
    }
}

// Stocked grooved nipples ship loose. The loose list names them among its items and then prints each as a piece,
// under the pieces' headings even when the items have brought the pieces down the page; the loose nipples after them
// go back under the loose headings, and each page of a long list starts with them.
TEST_F(JobFiguresTest, PiecesAndItemsOnTheLooseListEachStandUnderTheirOwnHeadings) {
    {
        // Loose nipples enough to fill more than a page.
        Connection job(sample);
        for (int inches = 2; inches <= 40; ++inches)
            for (const char* size : {"1", "2", "4", "6"})
                job.Execute(
                    "INSERT INTO Line (PipeID, SortOrder, PipeSortOrder, Qty, Abbr, Abbr0, Size1, Size2) "
                    "SELECT PipeID, SortOrder, PipeSortOrder, 1, Abbr, Abbr0, ?, ? FROM Line WHERE ID = 43",
                    {size, QString::number(inches)});
    }
    GoToLine(4, "M5");
    QString typed;
    const char* kSizes[] = {"4", "6", "2", "2.5", "3", "8"};
    for (int at = 0; at < 6; ++at)
        typed += QString("+1{Enter}m%1{Enter}%2{Enter}0{Enter}6{Enter}gcr{Enter}%2{Enter}").arg(at + 6).arg(kSizes[at]);
    Type(typed);
    Rest();
    fabBoxes = {{"chkRepFabLoose", true}, {"chkRepFabNipple", true}};
    const QString fab = LabelsAndFabReport().second;
    const qsizetype loose = fab.indexOf("Loose Fab Report");
    ASSERT_GT(loose, 0) << fab.toStdString();
    const QString list = fab.mid(loose);
    QStringList rows;
    for (const QString& line : list.split('\n'))
        if (!line.trimmed().isEmpty())
            rows << line.simplified();
    const qsizetype first = rows.indexOf(QRegularExpression("M6 .*"));
    const qsizetype last = rows.indexOf(QRegularExpression("M11 .*"));
    ASSERT_GT(first, 8) << list.toStdString();
    ASSERT_EQ(last, first + 5) << list.toStdString();
    ASSERT_LT(last + 2, rows.size());
    EXPECT_TRUE(rows[first - 3].startsWith("Pipe End Fitting")) << list.toStdString();
    EXPECT_TRUE(rows[first - 2].startsWith("Label Qty Size Length")) << list.toStdString();
    EXPECT_TRUE(rows[last + 1].startsWith("Finish Qty Ship PartNo")) << list.toStdString();
    EXPECT_TRUE(rows[last + 2].startsWith("4 _____ NIP-1030B")) << rows[last + 2].toStdString();
    const qsizetype pages = list.count("Loose Fab Report");
    ASSERT_GE(pages, 3);
    for (qsizetype page = 1; page <= pages; ++page) {
        const QStringList below = list.section("Loose Fab Report", page, page).trimmed().split('\n');
        ASSERT_GE(below.size(), 2);
        EXPECT_TRUE(below[1].simplified().startsWith("Finish Qty Ship PartNo")) << page << list.toStdString();
    }
}

// The user makes 3" the job's main size in the listing's report options, and comes back to the listing: its 2 1/2"
// elbow nipples are now below the main size that the job stores, and "Delete all Nipples" takes them with the 1" ones.
TEST_F(JobFiguresTest, NipplesBelowTheMainSizeJustSetInTheReportOptionsAreDeletedAsNipples) {
    ProvideReportOptions(db);
    handle.reset();
    Connection(sample).ExecuteScript(
        "UPDATE Line SET SizeP='2.5', Size1='2.5' WHERE Label='N3';"
        "UPDATE Line SET NippleInches=Inches WHERE Label IN ('N3', 'N4')");
    handle = Show(sample, 1);
    window = dynamic_cast<TfrmListing*>(&WindowInFront());
    ASSERT_TRUE(window && window->Opened());
    {
        const WhenModal options("frmReportOptions", [&](QWidget& shown) {
            EXPECT_EQ(TextOf(shown, "cboWeldSizeGeneral"), "2.5");
            Find<QComboBox>(shown, "cboWeldSizeGeneral").setCurrentText("3");
            Click(shown, "btnAbort");
        });
        Choose(*window, "mnuOptionsReportOptions");
    }
    Rest();
    ShowActive(*window);
    Rest();
    EXPECT_EQ(Connection(sample).Scalar("SELECT WeldSize FROM JobHeader").ToText(), "3");
    prompts.Expect("This will physically remove", Answer::Yes).Expect("2 Items for a total of 8 Nipples were deleted");
    Choose(*window, "mnuOptionsDelete6Nipples");
    Rest();
}

// This job's lengths are centre to centre, another's, open beside it, are cut lengths: the lines picked for labels
// show the take-outs as this job's listing does, whichever listing the user set last.
TEST_F(JobFiguresTest, TheLinesPickedForLabelsShowTheTakeOutsWhereTheJobsLengthsAreCentreToCentre) {
    const ScratchFolder otherFolder;
    const std::unique_ptr<ListingWindow> otherListing = Show(CopySampleJob(otherFolder), 2);
    QWidget& other = WindowInFront();
    ASSERT_NE(&other, window);
    ShowActive(*window);
    Rest();
    Choose(*window, "mnuOptionsLengthCC");
    // The other listing is turned to centre to centre and back, and so leaves cut lengths in the user's settings.
    ShowActive(other);
    Rest();
    Choose(other, "mnuOptionsLengthCC");
    Choose(other, "mnuOptionsLengthCC");
    ShowActive(*window);
    Rest();
    ASSERT_TRUE(JobGrid().Level(1).Band(4).visible);
    std::vector<bool> takeOuts;
    const WhenModal hub("frmReport", [&](QWidget& reports) {
        Drain();
        const WhenModal labels("frmLabel", [&](QWidget& labelWindow) {
            const WhenModal select("frmLineSelect", [&](QWidget& picks) {
                takeOuts.push_back(Find<Grid>(picks, "grdLine").Level(1).FindColumn("colLTakeoutType") != nullptr);
                Click(picks, "btnExit");
            });
            Click(labelWindow, "chkLabelSelect");
            Click(labelWindow, "btnAbort");
        });
        Click(reports, "btnLabelsTallys");
        Click(reports, "btnAbort");
    });
    Click(*window, "btnReports");
    Rest();
    EXPECT_THAT(takeOuts, testing::ElementsAre(true));
}

// The job's customer orders under part names of its own; another customer's job, open in a listing beside it, was
// the last one the user worked in. The schedule that the labels window sends counts the cuts under this customer's
// name for them, and the tally of the same run prints its elbows under its own name too.
TEST_F(JobFiguresTest, TheScheduleCountsTheLabourUnderTheJobsOwnCustomersPartNames) {
    Connection& files = *db.Files().files;
    files.Execute("UPDATE Cust SET UseSpecialAltBrennic = True WHERE CustID = ?", {context.customer.currentCustID});
    EditCatalogue(
        "INSERT INTO AltBrennic (ListNo, Warehouse, Brennic, CustomerSpecialOnly) VALUES "
        "('20-001-1-01-1-0010', '2567', 'ACME-CUT', True), ('01-001-1-01-1-0020', '2567', 'ACME-EC', True)");
    handle.reset();
    handle = Show(sample, 1);
    window = dynamic_cast<TfrmListing*>(&WindowInFront());
    ASSERT_TRUE(window && window->Opened());
    files.Execute("INSERT INTO Cust (Name, Warehouse) VALUES ('Plain Co', '2567')");
    context.customer.currentCustID = files.Scalar("SELECT MAX(CustID) FROM Cust").ToInt();
    const ScratchFolder otherFolder;
    const std::unique_ptr<ListingWindow> otherListing = Show(CopySampleJob(otherFolder), 2);
    ASSERT_NE(&WindowInFront(), window);
    Rest();

    const QString tally = SendSchedule();
    EXPECT_EQ(Connection(sample, OpenMode::ReadOnly)
                  .Scalar("SELECT BrennicPartName FROM LaborTally WHERE Listno = '20-001-1-01-1-0010'")
                  .ToText(),
              "ACME-CUT");
    EXPECT_TRUE(QRegularExpression(R"(\n\s*12 _+ ACME-EC\s+2\s)").match(tally).hasMatch()) << tally.toStdString();
}

/// What the saved quote asks for of an item, added up over its lines.
int QuotedTotal(const QString& localPath, const QString& itemId) {
    int total = 0;
    for (const QString& line : QuotedQuantity(localPath, itemId).split('\n', Qt::SkipEmptyParts))
        total += line.toInt();
    return total;
}

// The coupling typed on a 4" x 6" grooved nipple that the branch stocks ships beside the nipple, as it does beside a
// 6" x 5" grooved piece that is cut and a stocked threaded nipple: every item list orders each of them once. A second
// coupling combined onto the nipple is ordered with it too, and the nipple's row on the fabrication report shows it.
TEST_F(JobFiguresTest, EveryItemListOrdersTheCouplingOfAStockedGroovedNipple) {
    ProvideReportOptions(db);
    GoToLine(4, "M5");
    Type("+2{Enter}m6{Enter}4{Enter}0{Enter}6{Enter}gcr{Enter}4{Enter}+2{Enter}{Enter}{Enter}gcr{Enter}4{Enter}");
    Rest();
    JobGrid().Focus().MoveToColumn("colLSize1");
    Type("c");
    Rest();
    ASSERT_GT(Connection(sample).Scalar("SELECT AddFitFromID FROM Line WHERE Label = 'M6' AND AddFitToID = 0").ToInt(),
              0);
    JobGrid().Focus().MoveToColumn("colLQty");
    Type("+3{Enter}m7{Enter}6{Enter}0{Enter}5{Enter}gcr{Enter}6{Enter}");
    Rest();
    GoToLine(1, "A6");
    Type("+5{Enter}a9{Enter}1{Enter}0{Enter}3{Enter}cmd{Enter}1{Enter}");
    Rest();

    // The sample's own couplings and nipples, and what was typed.
    const std::pair<const char*, int> kCounts[] = {
        {"NIPG-4060B", 2}, {"GCR-0040B", 4 + 2 + 2}, {"GCR-0060B", 12 + 3}, {"CMD-0010B", 5}, {"NIP-1030B", 4 + 5}};
    const Outputs outputs = RunAll();
    ASSERT_TRUE(Connection(sample).Scalar("SELECT IsGrvNipLoose FROM Line WHERE Label = 'M6'").ToBool());
    ASSERT_FALSE(Connection(sample).Scalar("SELECT IsGrvNipLoose FROM Line WHERE Label = 'M7'").ToBool());
    for (const auto& [partNo, count] : kCounts) {
        ExpectEachItemListHas(outputs, partNo, count, false);
        EXPECT_EQ(QuotedTotal(outputs.quote, partNo), count) << partNo;
    }

    // A quote of the loose items alone orders the stocked nipple and both its couplings itself.
    const WhenModal hub("frmReport", [&](QWidget& reports) {
        Drain();
        const WhenModal exporting("frmFabExport", [&](QWidget& exportWindow) {
            Click(exportWindow, "chkAccuNonLoose");
            prompts.Expect("The quote was saved and not sent.");
            Click(exportWindow, "btnProceed");
            Click(exportWindow, "btnAbort");
        });
        Click(reports, "btnExport");
        Click(reports, "btnAbort");
    });
    Click(*window, "btnReports");
    Rest();
    EXPECT_EQ(QuotedTotal(outputs.quote, "NIPG-4060B"), 2);
    EXPECT_EQ(QuotedTotal(outputs.quote, "GCR-0040B"), 4 + 2 + 2);
    EXPECT_EQ(QuotedTotal(outputs.quote, "CMD-0010B"), 0) << "The fabricated half was quoted.";

    // The stocked nipples' page prints the nipple, and the coupling combined onto it inside its row.
    fabBoxes = {{"chkRepFabNipple", true}, {"chkRepFabLoose", false}};
    const QStringList fab = LabelsAndFabReport().second.split('\n');
    QStringList nippleRows;
    for (qsizetype at = 0; at + 1 < fab.size(); ++at)
        if (fab[at].startsWith("M6 "))
            nippleRows << fab[at].simplified() + " | " + fab[at + 1].simplified();
    EXPECT_THAT(nippleRows,
                testing::ElementsAre("M6 2 4 X 0-6 GxG No Fitting | 2 Combine with 4 Grooved Rigid Coupling B"))
        << fab.join('\n').toStdString();
}

// The weld labour of the sample's fifteen outlets on their pipes, 21 welds in all: the quote charges each weld that
// the priced itemization lists, under the labour code of the fabricating branch.
TEST_F(JobFiguresTest, TheQuoteChargesTheOutletWeldsThatThePricedItemizationLists) {
    ProvideReportOptions(db);
    const Outputs outputs = RunAll();
    const QRegularExpression weld(R"(^\s*(\d+)\s+M=(W[A-Z]*OL-\S+)\s)");
    int welds = 0;
    int items = 0;
    for (const QString& line : outputs.pricing.split('\n')) {
        const QRegularExpressionMatch listed = weld.match(line);
        if (!listed.hasMatch())
            continue;
        ++items;
        welds += listed.captured(1).toInt();
        EXPECT_EQ(QuotedQuantity(outputs.quote, "M=2567" + listed.captured(2)), listed.captured(1)) << line;
    }
    EXPECT_EQ(items, 7) << outputs.pricing;
    EXPECT_EQ(welds, 21);
}
}  // namespace
}  // namespace korvel
