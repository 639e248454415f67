#include "reports/ui/cover_sheet_window.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>

#include "core/context.h"
#include "core/current_customer.h"
#include "core/folders.h"
#include "core/output_state.h"
#include "core/program_info.h"
#include "core/requests/cover_sheets.h"
#include "core/requests/material_table.h"
#include "core/roles.h"
#include "core/run_flags.h"
#include "core/window_directory.h"
#include "data/open/databases.h"
#include "data/worktable/internal_values.h"
#include "kit/cups_server.h"
#include "kit/sample_job.h"
#include "kit/shop.h"
#include "kit/ui/driver.h"
#include "kit/ui/printed.h"
#include "platform/db/connection.h"
#include "platform/report/report.h"
#include "platform/system/files.h"
#include "platform/system/paths.h"
#include "platform/system/processes.h"
#include "platform/system/safe_replace.h"
#include "platform/system/settings.h"
#include "platform/system/shown_paths.h"
#include "platform/system/text_file.h"
#include "reports/ui/cover_sheet_report.h"

namespace korvel {
namespace {

class CoverSheetWindowTest : public ShopTest {
protected:
    CoverSheetWindowTest() {
        ProvideCoverSheets(db);
        db.Files().files->Execute(
            "INSERT INTO Cust (Name, CustomerName, CustPhone, ListerNamePhone, SalesCode, BrennicCustomerID, "
            "Warehouse) VALUES ('Lakeshore Fire', 'Dana Whitfield', '555-0101', 'Lee 555-0199', 'S7', '100001', "
            "'2567')");
        context.customer.currentCustID = db.Files().files->Scalar("SELECT MAX(CustID) FROM Cust").ToInt();
        (void)SetInternalValues(db, job, {});
        context.windows.Provide<ListOpenJobs>([this](const ListOpenJobs&) {
            return ListOpenJobs::Result{{.index = 1, .fileName = "Mill.job", .openJob = &job}};
        });
    }

    QWidget& OpenCover() {
        context.windows.Open(OpenCoverSheet{});
        Settle();
        return WindowInFront();
    }

    /// Also leaves the PDF beside the screenshots, to be looked at.
    QString PdfText(const QString& name) {
        if (const QString shots = qEnvironmentVariable("KORVEL_SCREENSHOTS"); !shots.isEmpty())
            QFile::copy(folder.Local(name), shots + "/" + name);
        return RunProcess({"pdftotext", {"-layout", folder.Local(name), "-"}}).output;
    }

    /// The rows of the lines group in their order, each with " ticked" when its Blk box is.
    static QStringList LineRows(const QWidget& cover) {
        QStringList rows;
        for (int i = 0;; ++i) {
            const auto* label = cover.findChild<QLabel*>("lblArrLineDescription" + QString::number(i));
            if (!label)
                return rows;
            rows << label->text() +
                        (Find<QCheckBox>(cover, "chkLineBlk" + QString::number(i)).isChecked() ? " ticked" : "");
        }
    }

    Connection job{CopySampleJob(folder)};
};

TEST_F(CoverSheetWindowTest, FillsFromTheCustomerAndTheJobAndWritesOnlyTheTickedRows) {
    QWidget& cover = OpenCover();
    EXPECT_EQ(cover.objectName(), "frmCover");
    EXPECT_TRUE(IsWholeAndReadable(cover));
    prompts.Expect("Please designate a Hanger output choice");
    Click(cover, "btnPreview");
    Click(cover, "btnPopulateHeader");
    EXPECT_EQ(TextOf(cover, "edtCompanyName"), "Lakeshore Fire");
    TypeInto(cover, "edtProjectName", "Mill/../B\t");
    TypeInto(cover, "edtArea", "North\t");
    progress.statuses.clear();
    Click(cover, "btnPopulateMatl");
    EXPECT_EQ(progress.captions.back(), "Populate Material");
    EXPECT_EQ(progress.statuses, QStringList({"Checking warehouse", "Clearing", "Pipe", "Outlets", "Fittings"}));
    EXPECT_TRUE(Find<QCheckBox>(cover, "chkLineBlk0").isChecked() || Find<QCheckBox>(cover, "chkMainBlk0").isChecked());
    EXPECT_TRUE(Find<QRadioButton>(cover, "rdoHangerYes").isChecked());
    Screenshot(cover, "cover_sheet");
    Click(cover, "btnPreview");
    EXPECT_EQ(TextOf(cover, "edtPDFfile"), "Mill.BNorth");
    // The folder is shown as the desktop knows it, and kept as it is stored.
    EXPECT_EQ(TextOf(cover, "edtPDFfolder"), LocalPath(context.folders.userDataFolder));
    const QString text = PdfText("Mill.BNorth.pdf");
    EXPECT_TRUE(text.contains("Cover Sheet")) << text.toStdString();
    EXPECT_TRUE(text.contains("Includes"));
    EXPECT_TRUE(text.contains("____________________"));  // the PO number and the other empty fields
    EXPECT_FALSE(text.contains("Pipe Type Lines") && text.contains("Schedule 80"));
    Click(cover, "btnExit");
    Settle();
    EXPECT_EQ(context.settings.ReadString("Settings", "CoverSheetFolder"), context.folders.userDataFolder);
}

// A long material list scrolls inside the window, so that its buttons stay on a small screen.
TEST_F(CoverSheetWindowTest, OpensWithEveryButtonOnTheScreen) {
    context.roles.managerMode = true;  // who sees the most rows
    QWidget& cover = OpenCover();
    const QRect screen = cover.screen()->availableGeometry();
    for (QPushButton* button : cover.findChildren<QPushButton*>()) {
        if (!button->isVisible())
            continue;
        EXPECT_TRUE(screen.contains(QRect(button->mapToGlobal(QPoint()), button->size())))
            << button->text() << " at " << button->mapToGlobal(QPoint()).y() << " on a screen of " << screen.height();
    }
    Screenshot(cover, "cover_sheet_on_the_screen");
}

// The hanger panel stands out in aqua, its label in yellow, until the user answers: a row box clicked first hands the
// panel back to the window, the label staying yellow while no answer is given; an answer then blends the label too.
TEST_F(CoverSheetWindowTest, TheHangerPanelStandsOutUntilTheUserTurnsToIt) {
    QWidget& cover = OpenCover();
    const auto colour = [&cover](const char* name) {
        const QWidget& widget = Find<QWidget>(cover, name);
        return widget.palette().color(widget.backgroundRole());
    };
    const QColor window = cover.palette().color(cover.backgroundRole());
    EXPECT_EQ(colour("pnlHangers"), QColor(Qt::cyan));
    EXPECT_EQ(colour("lblHangerAssemblies"), QColor(Qt::yellow));
    Click(cover, "chkLineBlk0");
    EXPECT_EQ(colour("pnlHangers"), window);
    EXPECT_EQ(colour("lblHangerAssemblies"), QColor(Qt::yellow));
    Click(cover, "rdoHangerNo");
    EXPECT_EQ(colour("pnlHangers"), window);
    EXPECT_EQ(colour("lblHangerAssemblies"), window);
    Click(cover, "btnExit");
}

TEST_F(CoverSheetWindowTest, ARowsTickOutlastsARebuildAndItsAmpersandShowsOnce) {
    EditCatalogue("UPDATE Pipe SET Desc = Desc || ' & Co' WHERE Desc > ''");
    QWidget& cover = OpenCover();
    const QString label = TextOf(cover, "lblArrLineDescription0");
    EXPECT_TRUE(label.endsWith(" & Co")) << label.toStdString();
    Click(cover, "chkLineBlk0");
    Click(cover, "chkGenericFittings");
    EXPECT_TRUE(Find<QCheckBox>(cover, "chkLineBlk0").isChecked());
    EXPECT_EQ(TextOf(cover, "lblArrLineDescription0"), label);
    Screenshot(cover, "cover_sheet_ampersand");
    const QString ticks = ReadLines(context.folders.userDataFolder + "CoverShtMatl.ini").join("\n");
    EXPECT_TRUE(ticks.contains(QString(label).replace("&", "&&") + "=1")) << ticks.toStdString();
    Click(cover, "btnExit");
}

// A location typed into its box gives the sheet that location's rows however the box is left, as one picked from the
// list does, keeping the ticks of the rows that both locations offer.
TEST_F(CoverSheetWindowTest, TheRowsFollowALocationTypedIntoItsBox) {
    const struct {
        const char* way;
        std::function<void(QWidget&)> choose;
    } kWays[] = {
        {"typed and left with the mouse",
         [](QWidget& cover) {
             TypeInto(cover, "cboBranches", "2588");
             Click(cover, "edtArea");
         }},
        {"taken from the list with Enter", [](QWidget& cover) { TypeInto(cover, "cboBranches", "2588{Enter}"); }},
    };
    for (const auto& way : kWays) {
        QWidget& cover = OpenCover();
        ASSERT_EQ(LineRows(cover).value(1), "Import Sch 40 Pipe") << way.way;
        Click(cover, "chkLineBlk0");  // Sch 40 Pipe, which every shop has
        Click(cover, "chkLineBlk1");  // Import Sch 40 Pipe, which the South Shop lacks
        way.choose(cover);
        EXPECT_EQ(TextOf(cover, "lblWarehouse"), "South Shop") << way.way;
        EXPECT_EQ(LineRows(cover),
                  QStringList({"Sch 40 Pipe ticked", "Sch 10 Pipe", "XL Threadable Thin Wall Pipe", "CPVC Pipe"}))
            << way.way;
        Click(cover, "btnExit");
    }
}

// Taking the customer's header for a job of another shop brings the sheet back to the customer's shop, with that
// shop's rows, before the job's material is ticked on them.
TEST_F(CoverSheetWindowTest, TakingTheHeaderForAJobOfAnotherShopBringsBackTheCustomersRows) {
    QWidget& cover = OpenCover();
    TypeInto(cover, "cboBranches", "2588{Enter}");
    ASSERT_FALSE(LineRows(cover).contains("Import Sch 40 Pipe"));
    prompts.Expect("The Warehouse of the current job does not match that of the cover sheet.", Answer::Yes);
    Click(cover, "btnPopulateMatl");
    prompts.Verify();
    EXPECT_EQ(TextOf(cover, "cboBranches"), "2567");
    EXPECT_EQ(TextOf(cover, "lblWarehouse"), "Main Shop");
    EXPECT_EQ(TextOf(cover, "edtCompanyName"), "Lakeshore Fire");
    EXPECT_EQ(LineRows(cover).mid(0, 3),
              QStringList({"Sch 40 Pipe ticked", "Import Sch 40 Pipe", "Sch 10 Pipe ticked"}));
    Click(cover, "btnExit");
}

// A row is ticked from the keyboard as it reads: its Blk box, then its Glv box, then the next row.
TEST_F(CoverSheetWindowTest, TabGoesFromARowsBlkBoxToItsGlvBoxAndOnToTheNextRow) {
    QWidget& cover = OpenCover();
    ASSERT_TRUE(Find<QCheckBox>(cover, "chkLine0").isVisible() && Find<QCheckBox>(cover, "chkLineBlk1").isVisible());
    Find<QCheckBox>(cover, "chkLineBlk0").setFocus();
    QStringList visited;
    for (int i = 0; i < 3; ++i) {
        Type("{Tab}");
        visited << QApplication::focusWidget()->objectName();
    }
    EXPECT_EQ(visited, QStringList({"chkLine0", "chkLineBlk1", "chkLine1"}));
    Type(" ");
    EXPECT_TRUE(Find<QCheckBox>(cover, "chkLine1").isChecked());
    Click(cover, "btnExit");
}

// Populate Header leaves the rows alone while the customer's shop is the sheet's; a job of another shop is told
// before its material is taken, and taken all the same when the user keeps the sheet's header.
TEST_F(CoverSheetWindowTest, APopulatedHeaderOfTheSameShopKeepsTheRowsAndAJobOfAnotherShopIsTold) {
    QWidget& cover = OpenCover();
    Click(cover, "chkLineBlk1");
    const QCheckBox* ticked = &Find<QCheckBox>(cover, "chkLineBlk1");
    Click(cover, "btnPopulateHeader");
    EXPECT_EQ(&Find<QCheckBox>(cover, "chkLineBlk1"), ticked);
    EXPECT_TRUE(ticked->isChecked());
    job.Execute("UPDATE JobHeader SET Warehouse='2610'");
    prompts.Expect(
        "The Warehouse of the current job does not match that of the cover sheet.\r\n\r\nDo you wish to "
        "populate the Header information now?",
        Answer::No);
    Click(cover, "btnPopulateMatl");
    prompts.Verify();
    EXPECT_EQ(prompts.shown.back().caption, "Mis Match");
    EXPECT_EQ(TextOf(cover, "cboBranches"), "2567");
    EXPECT_TRUE(Find<QCheckBox>(cover, "chkOutletBlk0").isChecked());
    EXPECT_FALSE(Find<QCheckBox>(cover, "chkLineBlk1").isChecked());
    Click(cover, "btnExit");
}

// Outside developer mode "Print" sends the sheet and the letter to the default printer, and writes no PDF.
TEST_F(CoverSheetWindowTest, PrintSendsTheSheetAndTheLetterToTheDefaultPrinter) {
    CupsServer cups;
    if (!cups.Started())
        GTEST_SKIP() << "The print server needs root, CUPS and its PDF printer.";
    QWidget& cover = OpenCover();
    TypeInto(cover, "edtProjectName", "Mill\t");
    Click(cover, "rdoHangerNo");
    Click(cover, "btnPrint");
    WriteFileBytes(folder.Path("Sheet.pdf"), cups.Printed());
    EXPECT_TRUE(PdfText("Sheet.pdf").contains("Project:    Mill"));
    Click(cover, "btnExit");
    QFile::remove(cups.OutputPath());
    {
        const WhenModal letter("frmHybridPDF", [&](QWidget& window) {
            Click(window, "btnPrint");
            Click(window, "btnExit");
        });
        context.windows.Open(OpenHybridLetter{.jobPath = "C:\\Jobs\\A1234.job", .projectNumber = "1234"});
    }
    WriteFileBytes(folder.Path("Letter.pdf"), cups.Printed());
    EXPECT_TRUE(PdfText("Letter.pdf").contains("Project number: HL1234"));
    EXPECT_EQ(cups.JobsTaken(), 2);
    EXPECT_EQ(QDir(folder.Local("")).entryList({"*.pdf", "*.PDF"}), QStringList({"Letter.pdf", "Sheet.pdf"}));
}

// The captions follow the report language, as the shipped dictionary gives them; what was typed into the sheet stays
// as it is.
TEST_F(CoverSheetWindowTest, ASpanishCoverSheetHasSpanishCaptions) {
    context.output.outputSpanish = true;
    QWidget& cover = OpenCover();
    Click(cover, "btnPopulateHeader");
    TypeInto(cover, "edtProjectName", "Mill\t");
    Click(cover, "btnPopulateMatl");
    Click(cover, "btnPreview");
    const QString text = PdfText("Mill.pdf");
    // A longer caption is cut to its column, as any other text there.
    for (const char* caption : {"Sucursal: Main Shop", "Empresa:", "Proyecto: Mill", "No. de Cliente:", "Orden de Com",
                                "Fecha requerida", "Enviar por:", "Ensambles de Colgantes", "Notas"})
        EXPECT_TRUE(text.contains(caption)) << caption << "\n" << text.toStdString();
    for (const char* english :
         {"Shop Location", "Company", "Customer ID", "PO Number", "Date Required", "Ship Via", "Notes"})
        EXPECT_FALSE(text.contains(english)) << english;
    Click(cover, "btnExit");
}

TEST_F(CoverSheetWindowTest, TheHybridLetterIsNamedAfterTheJobAndGivesItsType) {
    int type = -1;
    {
        const WhenModal letter("frmHybridPDF", [&](QWidget& window) {
            EXPECT_TRUE(IsWholeAndReadable(window));
            EXPECT_EQ(TextOf(window, "edtPDFfile"), "A1234_Hybrid.PDF");
            Click(window, "chkLubrizol");
            Screenshot(window, "hybrid_letter");
            Click(window, "btnPreview");
            EXPECT_EQ(TextOf(window, "edtProjectNumber"), "HL1234");
            Click(window, "btnExit");
        });
        type = context.windows.Open(OpenHybridLetter{.jobPath = "C:\\Jobs\\A1234.job",
                                                     .companyName = "Lakeshore Fire",
                                                     .projectNumber = "HS1234",
                                                     .hybridType = 1});
    }
    EXPECT_EQ(type, 0);
    const QString text = PdfText("A1234_Hybrid.PDF");
    EXPECT_TRUE(text.contains("Project number: HL1234"));
    EXPECT_TRUE(text.contains("Halvorsen, Inc."));
}

// The shop's own logo prints at six tenths of its size, a hundred of its dots to the inch: 800 by 400 dots make a
// logo of 4.8 by 2.4 inches, whatever its proportions.
TEST_F(CoverSheetWindowTest, TheShopsOwnLogoPrintsAtSixTenthsOfItsSize) {
    QImage logo(800, 400, QImage::Format_RGB32);
    logo.fill(QColor(146, 0, 0));
    ASSERT_TRUE(logo.save(folder.Local("KZQhybridIcon.BMP"), "BMP"));
    {
        const WhenModal letter("frmHybridPDF", [&](QWidget& window) {
            Click(window, "btnPreview");
            Click(window, "btnExit");
        });
        context.windows.Open(OpenHybridLetter{.jobPath = "C:\\Jobs\\A1234.job", .companyName = "Lakeshore Fire"});
    }
    EXPECT_TRUE(PdfText("A1234_Hybrid.PDF").contains("Halvorsen, Inc."));
    // page num type width height color comp bpc enc interp object ID x-ppi y-ppi size ratio
    const QStringList images =
        QString(RunProcess({"pdfimages", {"-list", folder.Local("A1234_Hybrid.PDF")}}).output).split('\n');
    ASSERT_GE(images.size(), 3) << images.join('\n').toStdString();
    const QStringList logoRow = images[2].simplified().split(' ');
    ASSERT_GE(logoRow.size(), 14) << images.join('\n').toStdString();
    const double widthInches = logoRow[3].toDouble() / logoRow[12].toDouble();
    const double heightInches = logoRow[4].toDouble() / logoRow[13].toDouble();
    EXPECT_NEAR(widthInches, 4.8, 0.02) << images.join('\n').toStdString();
    EXPECT_NEAR(heightInches, 2.4, 0.02);
    // The letter starts below it.
    const QString boxes = RunProcess({"pdftotext", {"-bbox", "-l", "1", folder.Local("A1234_Hybrid.PDF"), "-"}}).output;
    const QRegularExpressionMatch date = QRegularExpression(R"re(yMin="([0-9.]+)"[^>]*>Date:)re").match(boxes);
    ASSERT_TRUE(date.hasMatch()) << boxes.toStdString();
    EXPECT_GT(date.captured(1).toDouble(), (0.5 + 2.4) * 72);
}

// The second page's bullets line up with the first page's, and the signature with the letter's opening.
TEST_F(CoverSheetWindowTest, TheHybridLettersSecondPageKeepsTheFirstPagesMargins) {
    const HybridLetterFields fields{.company = "Lakeshore Fire", .projectNumber = "HS1234"};
    const ReportDocument letter = ComposeReport(HybridLetter(context, fields));
    ASSERT_EQ(letter.pages.size(), 2u);
    const ReportPage& first = letter.pages[0];
    const ReportPage& second = letter.pages[1];
    EXPECT_NEAR(Printed(second, "For Spears").x, Printed(first, "For Lubrizol").x, 1e-6);
    EXPECT_NEAR(Printed(second, "For threading;").x, Printed(first, "For threading;").x, 1e-6);
    EXPECT_NEAR(Printed(second, "JC Whitlam").x, Printed(first, "lubrizol.com").x, 1e-6);
    for (const char* closing : {"Per our Standard Procedure", "Sincerely,", "Halvorsen, Inc."})
        EXPECT_NEAR(Printed(second, closing).x, Printed(first, "Dear Customer:").x, 1e-6) << closing;
}

// Both papers date themselves as the shop's other printouts do, whatever language the desktop speaks: the letter's
// date reads as the date required below it, and the footers as the program's logs.
TEST_F(CoverSheetWindowTest, DatesTheLetterAndTheFootersAsEveryOtherPrintout) {
    const QLocale desktop;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const HybridLetterFields fields{.company = "Lakeshore Fire", .dateText = "1/15/2027"};
    const ReportDocument letter = ComposeReport(HybridLetter(context, fields));
    const MaterialSection section;
    const CoverSheetFields sheet;
    const ReportDocument cover = ComposeReport(CoverSheetReport(db, sheet, section));
    QLocale::setDefault(desktop);
    ASSERT_EQ(letter.pages.size(), 2u);
    EXPECT_EQ(Printed(letter.pages[0], "Date:").text, "Date: 3/5/2024");
    EXPECT_EQ(Printed(letter.pages[0], "Ship or pick up date:").text, "Ship or pick up date: 1/15/2027");
    for (const ReportPage* page : {&letter.pages[1], &cover.pages[0]})
        EXPECT_NO_THROW(Printed(*page, "3/5/2024 2:07:09 PM")) << LinesOf(*page).join('\n').toStdString();
}

// With two listings open, the sheet is filled from the one the user worked in last, not the one opened last.
TEST_F(CoverSheetWindowTest, PopulateMaterialTakesTheListingActivatedLast) {
    Connection other{[&] {
        Connection sample(ShippedFolder() + "examples\\Sample.job", OpenMode::ReadOnly);
        CopyDatabase(sample, folder.Path("Other.job"));
        return folder.Path("Other.job");
    }()};
    other.Execute("DELETE FROM Outlets");
    context.windows.Provide<ListOpenJobs>([&](const ListOpenJobs&) {
        return ListOpenJobs::Result{{.index = 1, .fileName = "Mill.job", .openJob = &job},
                                    {.index = 2, .fileName = "Other.job", .openJob = &other}};
    });
    context.flags.activeListingIndex = 1;
    QWidget& cover = OpenCover();
    EXPECT_EQ(Find<QPushButton>(cover, "btnPopulateMatl").toolTip(), "Fill the checkboxes from Job: Mill.job");
    Click(cover, "btnPopulateMatl");
    EXPECT_TRUE(Find<QCheckBox>(cover, "chkOutletBlk0").isChecked());
    Click(cover, "btnExit");
}

// A manager's sheet for a hybrid job with a loose location and long notes: every part of the header prints, the notes
// wrap at their last blank and run onto a second page, and each page has its footer.
TEST_F(CoverSheetWindowTest, PrintsTheWholeHeaderAndRunsLongNotesOntoANewPage) {
    context.roles.managerMode = true;
    QWidget& cover = OpenCover();
    Click(cover, "btnPopulateHeader");
    TypeInto(cover, "cboLooseWarehouse", "2610\t");
    EXPECT_EQ(TextOf(cover, "lblLooseWarehouse"), "North Shop");
    Click(cover, "chkUseLooseWarehouse");
    TypeInto(cover, "edtJobNumber", "H1234\t");
    Click(cover, "chkHybrid");
    Click(cover, "chkSpears");
    EXPECT_EQ(TextOf(cover, "edtJobNumber"), "HS1234");
    TypeInto(cover, "edtTotalPages", "3");
    const QString exactly75 = QString("x").repeated(74) + "y";
    const QString long90 =
        QString("a").repeated(60) + " " + QString("b").repeated(14) + " " + QString("c").repeated(14);
    QStringList notes{exactly75, long90};
    for (int i = 1; i <= 60; ++i)
        notes << "Note line " + QString::number(i);
    Find<QPlainTextEdit>(cover, "MemoCoverNotes").setPlainText(notes.join("\n"));
    Click(cover, "rdoHangerNo");
    const QString pdfFolder = folder.Path("Cover\\Sheets\\");
    prompts.Expect("Create new Folder:", Answer::Yes);
    TypeInto(cover, "edtPDFfolder", ShownPath(pdfFolder));
    TypeInto(cover, "edtPDFfile", "Plan.PDF.old\t");
    Click(cover, "btnPreview");
    const QString pdf = LocalPath(pdfFolder + "Plan.PDF.old");
    ASSERT_TRUE(QFile::exists(pdf));
    const QString text = RunProcess({"pdftotext", {"-layout", pdf, "-"}}).output;
    const QStringList pages = text.split(u'\f', Qt::SkipEmptyParts);
    ASSERT_GE(pages.size(), 2) << text.toStdString();
    for (const char* printed :
         {"Total Pages: 3", "Loose Shop Location: North Shop", "This is a HYBRID System", "HS1234", "Lakeshore Fire"})
        EXPECT_TRUE(pages[0].contains(printed)) << printed << "\n" << pages[0].toStdString();
    EXPECT_TRUE(QRegularExpression(R"(\n\s*No\s+Hanger Assemblies)").match(pages[0]).hasMatch())
        << pages[0].toStdString();
    EXPECT_TRUE(pages[0].contains(exactly75));
    EXPECT_TRUE(pages[0].contains(QString("a").repeated(60) + " " + QString("b").repeated(14) + " \n") ||
                pages[0].contains(QString("a").repeated(60) + " " + QString("b").repeated(14) + "\n"));
    EXPECT_TRUE(QRegularExpression("\n\\s*" + QString("c").repeated(14) + "\n").match(pages[0]).hasMatch());
    EXPECT_TRUE(pages.back().contains("Note line 60"));
    int footers = 0;
    for (const QString& page : pages)
        footers += page.contains(context.program.appTitle) ? 1 : 0;
    EXPECT_EQ(footers, pages.size());
    Click(cover, "btnExit");
}

// A folder the user will not have made, one that cannot be made and a missing name each stop the run with their
// reason and the box to mend in focus, and write nothing; a folder with or without its last backslash is one folder.
TEST_F(CoverSheetWindowTest, RefusesAPdfTargetItCannotUseAndWritesNothing) {
    QWidget& cover = OpenCover();
    Click(cover, "rdoHangerNA");
    folder.Write("Plain.txt", "not a folder");
    const struct {
        QString folder;
        QString name;
        std::vector<std::pair<const char*, Answer>> boxes;
        const char* focused;
    } kRefusals[] = {
        {folder.Path("New\\"),
         "Plan",
         {{"Create new Folder:", Answer::No}, {"Unable to use Folder:", Answer::Ok}},
         "edtPDFfolder"},
        {folder.Path("Plain.txt\\Sub\\"),
         "Plan",
         {{"Create new Folder:", Answer::Yes}, {"Unable to create Folder:", Answer::Ok}},
         "edtPDFfolder"},
        {folder.Path(""), "  ", {{"File name is missing", Answer::Ok}}, "edtPDFfile"},
    };
    for (const auto& refusal : kRefusals) {
        for (const auto& [words, answer] : refusal.boxes)
            prompts.Expect(words, answer);
        Find<QLineEdit>(cover, "edtPDFfolder").setText(ShownPath(refusal.folder));
        Find<QLineEdit>(cover, "edtPDFfile").setText(refusal.name);
        Click(cover, "btnPreview");
        prompts.Verify();
        EXPECT_EQ(QApplication::focusWidget()->objectName(), refusal.focused) << refusal.boxes.back().first;
    }
    EXPECT_EQ(prompts.shown[3].caption, "PROBLEM");
    EXPECT_FALSE(QFile::exists(folder.Local("New")));
    EXPECT_TRUE(QDir(folder.Local("")).entryList({"*.pdf"}).isEmpty());
    for (const QString& typed : {folder.Path(""), ExcludeTrailingBackslash(folder.Path(""))}) {
        Find<QLineEdit>(cover, "edtPDFfolder").setText(ShownPath(typed));
        Find<QLineEdit>(cover, "edtPDFfile").setText("Plan");
        QFile::remove(folder.Local("Plan.pdf"));
        Click(cover, "btnPreview");
        EXPECT_TRUE(QFile::exists(folder.Local("Plan.pdf"))) << typed.toStdString();
    }
    Click(cover, "btnExit");
}

// A double click on the folder box browses from the folder it shows; the folder chosen comes back with its last
// backslash and takes the PDF, and a cancelled browse leaves the box as it was.
TEST_F(CoverSheetWindowTest, BrowsesForThePdfFolderFromTheOneItShows) {
    QWidget& cover = OpenCover();
    Click(cover, "rdoHangerNA");
    ASSERT_TRUE(QDir().mkpath(folder.Local("Sheets")));
    prompts.ExpectFile("PDF folder", folder.Path("Sheets"));
    DoubleClickAt(Find(cover, "edtPDFfolder"), {4, 4});
    EXPECT_EQ(prompts.fileBoxes.back().path, context.folders.userDataFolder);
    EXPECT_EQ(TextOf(cover, "edtPDFfolder"), ShownPath(folder.Path("Sheets\\")));
    prompts.ExpectFile("PDF folder", std::nullopt);
    DoubleClickAt(Find(cover, "edtPDFfolder"), {4, 4});
    EXPECT_EQ(TextOf(cover, "edtPDFfolder"), ShownPath(folder.Path("Sheets\\")));
    TypeInto(cover, "edtPDFfile", "Plan");
    Click(cover, "btnPreview");
    EXPECT_TRUE(QFile::exists(folder.Local("Sheets/Plan.pdf")));
    Click(cover, "btnExit");
}

// With no listing open the header comes from the customer, and there is no job to take the material from.
TEST_F(CoverSheetWindowTest, WithoutAListingOffersOnlyTheCustomersHeader) {
    context.windows.Provide<ListOpenJobs>([](const ListOpenJobs&) { return ListOpenJobs::Result{}; });
    QWidget& cover = OpenCover();
    EXPECT_EQ(Find<QPushButton>(cover, "btnPopulateHeader").toolTip(),
              "Fill the Header info from Customer: Lakeshore Fire");
    EXPECT_FALSE(CanUse(cover, "btnPopulateMatl"));
    Click(cover, "btnExit");
}

}  // namespace
}  // namespace korvel
