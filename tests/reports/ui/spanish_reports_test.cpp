// Every report of the sample job printed in Spanish, as the hub's language choice prints it: each text that a report
// asks the shipped dictionary for has its Spanish.
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <set>

#include "core/context.h"
#include "core/folders.h"
#include "core/output_state.h"
#include "core/requests/select_file.h"
#include "core/roles.h"
#include "core/window_directory.h"
#include "data/worktable/internal_values.h"
#include "labels/ui/label_windows.h"
#include "platform/db/database_file.h"
#include "platform/system/files.h"
#include "platform/system/processes.h"
#include "platform/system/safe_replace.h"
#include "platform/system/settings.h"
#include "reports/ui/hub_test.h"
#include "schema/job.h"

namespace korvel {
namespace {

class SpanishReportsTest : public HubTest {
protected:
    SpanishReportsTest() {
        context.roles.branchUserMode = true;
        ProvideLabelWindows(db);
        context.output.untranslated = [this](const QString& english) { untranslated.insert(english); };
        WriteFileBytes(context.folders.userDataFolder + "BrennicReport.txt", "");
        settings.WriteBool("Settings", "TallyReport", true);
        settings.WriteInteger("Settings", "TallyOutput", 2);
        settings.WriteBool("Settings", "LabelPrinterOutput", false);
        settings.WriteBool("Settings", "LabelLBLNotepad", false);
        UsePriceBook();
        settings.WriteBool("Settings", "PreviewPDF", true);
        job.Execute("UPDATE JobHeader SET JobNumber='4711'");
        prompts.Allow("Generate the", Answer::Yes).Allow("FILE CREATED").Allow("Availability");
        prompts.Allow("Check that you have at least one printer installed").Allow("did not have a weight");
        prompts.Allow("Database not found").Allow("location not found");
    }

    /// A price book of the shop's, chosen as the dialog chooses it.
    void UsePriceBook() {
        const QString path = folder.Path("Acme.PRB");
        Connection book(ShippedFolder() + "examples\\Defprices.prb", OpenMode::ReadOnly);
        CopyDatabase(book, path);
        context.windows.Provide<SelectFile>([this](const SelectFile&) {
            context.output.price.priceBookFolder = folder.Path();
            context.output.price.priceBookFileName = "Acme.PRB";
            return SelectFile::Result{Answer::Ok, folder.Path(), {"Acme.PRB"}};
        });
    }

    /// Presses the hub's button in Spanish, with `work` done in the window it opens, if it opens one.
    void InSpanish(const char* button, const char* window = nullptr, const std::function<void(QWidget&)>& work = {}) {
        OpenJobReports request = HubRequest();
        request.jobNumber = "4711";
        ShowHub(
            [&](QWidget& hub) {
                Click(hub, "rdoLangSpanish");
                if (window) {
                    const WhenModal opened(window, work);
                    Click(hub, button);
                } else {
                    Click(hub, button);
                }
                if (hub.isVisible())
                    Click(hub, "btnAbort");
            },
            request);
    }

    std::set<QString> untranslated;
};

TEST_F(SpanishReportsTest, EveryTextOfTheSampleJobsReportsHasItsSpanish) {
    for (const char* button : {"btnWeight", "btnPackingSlip", "btnBrennic", "btnPrice"})
        InSpanish(button);
    // Every section, then the same in entry order.
    for (const bool entryOrder : {false, true})
        InSpanish("btnFabReports", "frmFabReport", [entryOrder](QWidget& fab) {
            for (QCheckBox* box : fab.findChildren<QCheckBox*>(QRegularExpression("^chkRepFab")))
                if (box->isEnabled() &&
                    box->isChecked() != (!entryOrder || box->objectName() != "chkRepFabOutletDetail"))
                    box->click();
            if (!Find<QCheckBox>(fab, "chkPDF").isChecked())
                Click(fab, "chkPDF");
            if (entryOrder != Find<QCheckBox>(fab, "chkEntryOrder").isChecked())
                Click(fab, "chkEntryOrder");
            Click(fab, "btnPreview");
        });
    InSpanish("btnLabelsTallys", "frmLabel", [](QWidget& labels) { Click(labels, "btnPrint"); });
    InSpanish("btnZazAdizi", "frmZazAdizi", [](QWidget& schedule) { Click(schedule, "btnPreview"); });
    for (const char* pdf : {"Mill_Weights.pdf", "Mill_PackingSlip.pdf", "Mill_Brennic.pdf", "Mill_Pricing.pdf",
                            "Mill.pdf", "Mill_Tally.pdf", "Mill_ZazAdizi.pdf"})
        EXPECT_TRUE(FileExists(folder.Path(pdf))) << pdf;
    if (const QString pictures = qEnvironmentVariable("KORVEL_SCREENSHOTS"); !pictures.isEmpty())
        for (const QString& pdf : QDir(folder.Local()).entryList({"*.pdf"}))
            QFile::remove(pictures + "/es_" + pdf), QFile::copy(folder.Local(pdf), pictures + "/es_" + pdf);
    QStringList missing(untranslated.begin(), untranslated.end());
    EXPECT_THAT(missing, testing::IsEmpty()) << missing.join("\n").toStdString();
    EXPECT_FALSE(context.output.outputSpanish);
}

// The tally heads its pages with the job block of the weight report: the job number in the same type, however long
// "Job" is in the language of the report, and clear of the date.
TEST_F(SpanishReportsTest, TheTallysJobNumberReadsAsTheWeightReportsDoesAndStandsClearOfTheDate) {
    InSpanish("btnWeight");
    InSpanish("btnLabelsTallys", "frmLabel", [](QWidget& labels) { Click(labels, "btnPrint"); });
    struct Box {
        double left = 0, right = 0, height = 0;
    };
    const auto boxOf = [this](const char* pdf, const QString& word) {
        const QString page = RunProcess({"pdftotext", {"-bbox", "-f", "1", "-l", "1", folder.Local(pdf), "-"}}).output;
        static const QRegularExpression at(
            R"re(xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)<)re");
        for (const QRegularExpressionMatch& match : at.globalMatch(page))
            if (match.captured(5) == word)
                return Box{match.captured(1).toDouble(), match.captured(3).toDouble(),
                           match.captured(4).toDouble() - match.captured(2).toDouble()};
        ADD_FAILURE() << word.toStdString() << " is not on the first page of " << pdf;
        return Box{};
    };
    const QString date = QLocale::c().toString(context.clock.Now().date(), "M/d/yyyy");
    const Box weights = boxOf("Mill_Weights.pdf", "4711");
    const Box tally = boxOf("Mill_Tally.pdf", "4711");
    EXPECT_NEAR(tally.height, weights.height, 0.5);
    EXPECT_LT(tally.right, boxOf("Mill_Tally.pdf", date).left);
}

// The tally names a stocked nipple by its kind; a close one of an import or a schedule 80 job is named in Spanish too.
TEST_F(SpanishReportsTest, TheTallyNamesEveryKindOfCloseNippleInSpanish) {
    job.Execute("UPDATE Line SET Feet=0, sInch='CLO', Inches=1.5 WHERE Label='N4'");
    for (const char* nipples : {"ImportNip", "UseSch80Nip"}) {
        job.Execute(QString("UPDATE JobHeader SET ImportNip=False, UseSch80Nip=False, %1=True").arg(nipples));
        InSpanish("btnLabelsTallys", "frmLabel", [](QWidget& labels) { Click(labels, "btnPrint"); });
        const QString tally = RunProcess({"pdftotext", {"-layout", folder.Local("Mill_Tally.pdf"), "-"}}).output;
        EXPECT_TRUE(tally.contains("NIPLE ROSCA CORRIDA ")) << nipples << "\n" << tally.toStdString();
    }
    QStringList missing(untranslated.begin(), untranslated.end());
    EXPECT_THAT(missing, testing::IsEmpty()) << missing.join("\n").toStdString();
}

// The dictionary may word a text differently for one printout: the fabrication report's narrow "Label" column, the
// tally's own name for what it counts. Each printout asks for its own words, and leaves none of them to the next.
TEST_F(SpanishReportsTest, EachPrintoutTakesTheDictionarysWordsForItself) {
    EditCatalogue("INSERT INTO DictTrans (English, Reference, Spanish) VALUES ('Pieces', 'Tally Report', 'Trozos')");
    const auto text = [this](const char* pdf) {
        return RunProcess({"pdftotext", {"-layout", folder.Local(pdf), "-"}}).output;
    };
    InSpanish("btnFabReports", "frmFabReport", [](QWidget& fab) {
        if (!Find<QCheckBox>(fab, "chkPDF").isChecked())
            Click(fab, "chkPDF");
        Click(fab, "btnPreview");
    });
    const QString fab = text("Mill.pdf");
    EXPECT_TRUE(fab.contains(QRegularExpression(R"(^Etiq\.\s+Cant\s)", QRegularExpression::MultilineOption)))
        << fab.left(1500).toStdString();
    EXPECT_FALSE(fab.contains("Etiqueta"));
    InSpanish("btnLabelsTallys", "frmLabel", [](QWidget& labels) { Click(labels, "btnPrint"); });
    const QString tally = text("Mill_Tally.pdf");
    EXPECT_TRUE(tally.contains(" Trozos ")) << tally.left(1500).toStdString();
    EXPECT_FALSE(tally.contains(" Piezas "));
    // The packing slip has no words of its own for these.
    InSpanish("btnPackingSlip");
    EXPECT_TRUE(context.output.translationReference.isEmpty());
}

// The words beside a fitting welded to the end of a piece, in each way it can be turned, are Spanish too.
TEST_F(SpanishReportsTest, TheWordsBesideEveryWeldedFittingOfASketchHaveTheirSpanish) {
    // A fitting welded to the far end of a piece, combined into it as the listing combines it.
    const auto weldToFarEnd = [this](int piece, const QString& abbr, const QString& orien, const QString& size4) {
        Row fitting = *job.QueryFirst("SELECT * FROM Line WHERE ID = ?", {piece});
        const std::pair<ColumnName, Value> fields[] = {{Line::ID, Value()},       {Line::Label, ""},
                                                       {Line::FitWelded, false},  {Line::Feet, 0},
                                                       {Line::sInch, ""},         {Line::Qty, 1},
                                                       {Line::Abbr, abbr},        {Line::Size1, "4"},
                                                       {Line::Size2, "4"},        {Line::Size3, "1"},
                                                       {Line::Size4, size4},      {Line::Orien, orien},
                                                       {Line::AddFitToID, piece}, {Line::SortOrder, 1000 + piece}};
        for (const auto& [column, value] : fields)
            fitting.Set(column, value);
        job.Insert("Line", fitting);
        job.Execute("UPDATE Line SET AddFitFromID = (SELECT MAX(ID) FROM Line) WHERE ID = ?", {piece});
    };
    // Mains M1 to M4, each with a fitting of its own at its start and most with another at their far end.
    const auto weldToStart = [this](int piece, const QString& abbr, const QString& orien, const QString& size4) {
        job.Execute("UPDATE Line SET Abbr = ?, Orien = ?, Size4 = ?, FitWelded = True WHERE ID = ?",
                    {abbr, orien, size4, piece});
    };
    weldToStart(18, "WE", "1.5", "");
    weldToFarEnd(18, "WE", "2.5", "");
    weldToStart(19, "WT", "2", "");
    weldToFarEnd(19, "WT", "3.5", "");
    weldToStart(20, "WE", "4", "");
    weldToFarEnd(20, "WT", "1", "BULL");
    weldToStart(21, "WT", "1.5", "BULL");
    job.Execute("UPDATE Line SET EndOp = 'WT' WHERE ID = 21");
    ASSERT_TRUE(SetInternalValues(db, job).completed);
    InSpanish("btnFabReports", "frmFabReport", [](QWidget& fab) {
        for (QCheckBox* box : fab.findChildren<QCheckBox*>(QRegularExpression("^chkRepFab")))
            if (box->isEnabled() && box->isChecked() != (box->objectName() == "chkRepFabWelded"))
                box->click();
        if (!Find<QCheckBox>(fab, "chkPDF").isChecked())
            Click(fab, "chkPDF");
        Click(fab, "btnPreview");
    });
    const QString text = RunProcess({"pdftotext", {"-layout", folder.Local("Mill.pdf"), "-"}}).output;
    EXPECT_TRUE(text.contains("Codo")) << text.toStdString();
    QStringList missing(untranslated.begin(), untranslated.end());
    EXPECT_THAT(missing, testing::IsEmpty()) << missing.join("\n").toStdString();
}

}  // namespace
}  // namespace korvel
