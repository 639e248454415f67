/*
 * Checks the transfer of a job into its branch's tracking workbook, from the settings that steer
 * it to the cells that end up in the file. The fixture makes a real workbook, records its path and
 * sheet with branch 2567 and fixes the clock. Tests then start the transfer either directly
 * through Transfer or by way of the open window through Work, and read the workbook back with
 * Cell. Where to write comes from the Branches table, while the columns and ticks come from
 * FieldData in a separate map file, so a test changes one or the other to set up its case.
 */
#include "spreadsheets/ui/transfer_window.h"

#include <QJsonArray>

#include "core/preferences.h"
#include "core/ui/import_window.h"
#include "core/window_directory.h"
#include "core/xls_mod.h"
#include "kit/outside_workbooks.h"
#include "kit/sample_job.h"
#include "kit/shop.h"
#include "kit/ui/driver.h"
#include "platform/db/data_set.h"
#include "platform/db/database_file.h"
#include "platform/system/file_hold.h"
#include "platform/system/files.h"
#include "platform/system/paths.h"
#include "schema/job.h"
#include "tessellib/dates.h"

namespace korvel {
namespace {

// A branch's tracking workbook as LibreOffice keeps it: a heading, one job already listed, and a second sheet
// with a merged title and a formula that the transfer must leave alone.
const char* const kTracking = R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
  xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
  office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.spreadsheet">
 <office:body><office:spreadsheet>
  <table:table table:name="2026">
   <table:table-row>
    <table:table-cell office:value-type="string"><text:p>Date</text:p></table:table-cell>
    <table:table-cell office:value-type="string"><text:p>Job</text:p></table:table-cell>
    <table:table-cell office:value-type="string"><text:p>Company</text:p></table:table-cell>
   </table:table-row>
   <table:table-row>
    <table:table-cell office:value-type="string"><text:p>1/5/2026</text:p></table:table-cell>
    <table:table-cell office:value-type="float" office:value="24001"/>
    <table:table-cell office:value-type="string"><text:p>Harbor Sprinkler</text:p></table:table-cell>
    <table:table-cell/><table:table-cell/><table:table-cell/>
    <table:table-cell office:value-type="string"><text:p>keep</text:p></table:table-cell>
   </table:table-row>
  </table:table>
  <table:table table:name="Notes">
   <table:table-row>
    <table:table-cell table:number-columns-spanned="2" office:value-type="string"><text:p>Notes</text:p></table:table-cell>
    <table:covered-table-cell/>
    <table:table-cell table:formula="of:=2*21" office:value-type="float" office:value="42"/>
   </table:table-row>
  </table:table>
 </office:spreadsheet></office:body>
</office:document>
)";

class TransferWindowTest : public ShopTest {
protected:
    // The members are ready before this body runs, so workbook already names the converted file.
    // The fixed clock is what makes the 12/28/2026 in the window and in the date column
    // predictable.
    TransferWindowTest() {
        context.windows.Provide<SelectFile>(std::bind_front(ShowImportWindow, std::cref(context)));
        SetLocation("2567", workbook, "2026");
        clock.now = QDateTime(QDate(2026, 12, 28), QTime(9, 0));
    }

    QString MakeWorkbook() {
        const QString made = ConvertWithLibreOffice(folder.Write("Tracking.fods", kTracking), "xls", folder.Local());
        return folder.Path(QFileInfo(made).fileName());
    }

    // The values are bound in the order of the question marks, which is not the order of the
    // parameters: the path and the sheet come first and the warehouse last.
    void SetLocation(const QString& warehouse, const QString& path, const QString& sheet) {
        db.Files().locations->Execute("UPDATE Branches SET XLS=?, XLSworksheet=? WHERE Warehouse=?",
                                      {path, sheet, warehouse});
    }

    // Posting at once leaves no edit pending on the record set that the transfer is about to use.
    void SetHeader(ColumnName column, const Value& value) {
        header.Set(column, value);
        header.Post();
    }

    // The record sets are handed over by address, so a value the transfer puts into the job can be
    // read from header afterwards. With the default start the transfer is tried without the
    // window, which appears if something stands in the way; beforeReview is called ahead of that.
    TransferToSpreadsheet::Result Transfer(TransferToSpreadsheet::Start start = TransferToSpreadsheet::Start::Transfer,
                                           std::function<void()> beforeReview = {}) {
        return ShowTransferWindow(db, {.header = &header,
                                       .other = &other,
                                       .warehouse = header.Current().Trimmed(JobHeader::Warehouse),
                                       .start = start,
                                       .beforeReview = std::move(beforeReview)});
    }

    // The steps must be registered before Transfer is called, as the window is open only during
    // that call. The result describes how the window was left, so it is checked after the steps
    // are done.
    TransferToSpreadsheet::Result Work(std::function<void(QWidget&)> work) {
        const WhenModal window("frmXLSTransfer", std::move(work));
        return Transfer(TransferToSpreadsheet::Start::ShowWindow);
    }

    // Opened on first use and then kept, so tests that leave the column map alone never open it,
    // and later changes in the same test go through the same connection.
    Connection& MapFile() {
        if (!mapFile_)
            mapFile_ = std::make_unique<Connection>(context.folders.userDataFolder + "KorvelXLS.mdb");
        return *mapFile_;
    }

    // Reads the workbook afresh on each call, so it shows what the latest transfer wrote. It looks
    // at the first sheet, with rows and columns counted from 0: Cell(2, 1) is B3.
    QJsonObject Cell(int row, int column) { return OutsideCell(ReadOutside(workbook), 0, row, column); }

    // The order of these members matters: header and other are opened on job, and workbook must be
    // set before the constructor's body passes it to SetLocation.
    Connection job{CopySampleJob(folder)};
    DataSet header{job, "SELECT * FROM JobHeader"};
    DataSet other{job, "SELECT * FROM JobOther"};
    QString workbook = MakeWorkbook();
    std::unique_ptr<Connection> mapFile_;
};

TEST_F(TransferWindowTest, WritesTheJobIntoTheFirstFreeRowOfItsBranchsWorkbookAndLeavesTheRest) {
    // With the job source emptied, the Halv seen in the window cannot come from the job. The
    // transfer also has to put it into the job, which is checked through header below.
    SetHeader(JobHeader::JobSourceCode, "");
    const QJsonObject before = ReadOutside(workbook);
    const auto result = Work([&](QWidget& window) {
        EXPECT_EQ(TextOf(window, "lblBranch"), "2567 (Main Shop)");
        EXPECT_EQ(TextOf(window, "lblXLS"), LocalPath(workbook));
        EXPECT_EQ(TextOf(window, "edtWorksheet"), "2026");
        EXPECT_EQ(TextOf(window, "lblDateToday"), "12/28/2026");
        EXPECT_EQ(TextOf(window, "lblJobNumber"), "24117");
        EXPECT_EQ(TextOf(window, "lblJobSource"), "Halv");
        EXPECT_TRUE(IsWholeAndReadable(window));
        Screenshot(window, "xls_transfer");
        Click(window, "btnTransfer");
        EXPECT_FALSE(window.isVisible());
    });
    EXPECT_FALSE(result.problem);
    EXPECT_EQ(header.Current().Trimmed(JobHeader::JobSourceCode), "Halv");

    const QJsonObject after = ReadOutside(workbook);
    // Row 0 is the heading and row 1 holds job 24001, so the first free row is row 2.
    const auto cell = [&](int column) { return OutsideCell(after, 0, 2, column); };
    EXPECT_EQ(cell(0)["type"], "number");
    // The date is written as a day number, not as text like the 1/5/2026 in the row above it.
    EXPECT_EQ(cell(0)["value"].toDouble(), DateTimeOf(QDate(2026, 12, 28)).days);
    EXPECT_EQ(cell(1)["value"], "24117");
    EXPECT_EQ(cell(2)["value"], "Lakeshore Fire Protection");
    EXPECT_EQ(cell(3)["value"], header.Current().Trimmed(JobHeader::Project_Name));
    EXPECT_EQ(cell(4)["value"], "Halv");
    EXPECT_EQ(cell(5)["value"], "2567");
    // Column 6 of the older job lies to the right of the six columns written, and must come
    // through untouched.
    EXPECT_EQ(OutsideCell(after, 0, 1, 6)["value"], "keep");
    EXPECT_EQ(after["sheets"][1], before["sheets"][1]);

    // A second transfer brings the job's own row up to date.
    SetHeader(JobHeader::CompanyName, "Lakeshore Fire");
    EXPECT_FALSE(Transfer().problem);
    EXPECT_EQ(Cell(2, 2)["value"], "Lakeshore Fire");
    // An empty row 3 shows that the second transfer found the job in row 2 and did not add it
    // again.
    EXPECT_TRUE(Cell(3, 2).isEmpty());
    const QString csv = ConvertWithLibreOffice(workbook, "csv", folder.Local("Csv"));
    EXPECT_TRUE(ReadFileBytes(csv).contains(",24117,Lakeshore Fire,")) << ReadFileBytes(csv).toStdString();
}

TEST_F(TransferWindowTest, ShowsItselfWithTheReasonWhenATransferCannotRun) {
    // Each case spoils one setting and names a part of the message expected for it. A folder
    // without a file name counts as no workbook, and adding x to the path names a file that was
    // never made.
    const struct {
        const char* situation;
        std::function<void()> arrange;
        const char* told;
    } cases[] = {
        {"no workbook", [this] { SetLocation("2567", "", "2026"); }, "has not been selected"},
        {"a folder only", [this] { SetLocation("2567", folder.Path(), "2026"); }, "has not been selected"},
        {"no sheet", [this] { SetLocation("2567", workbook, ""); }, "must first be specified"},
        {"a column that is none", [this] { MapFile().Execute("UPDATE FieldData SET CompanyNameColumn='7'"); },
         "\"7\" for Company Name is not a spreadsheet column"},
        {"a workbook that is gone", [this] { SetLocation("2567", workbook + "x", "2026"); }, "Unable to open file"},
        // Last, as nothing ticks the values again.
        {"nothing ticked",
         [this] {
             MapFile().Execute(
                 "UPDATE FieldData SET DateToday=0, JobNumber=0, CompanyName=0, ProjectName=0, JobSource=0, "
                 "BranchCode=0");
         },
         "No value is checked to be transferred."},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.situation);
        test.arrange();
        prompts.Expect(test.told);
        bool reviewing = false;
        // The window must open by itself after the failed attempt. The flag proves that
        // beforeReview was called before the window appeared and not after.
        const WhenModal window("frmXLSTransfer", [&](QWidget& shown) {
            EXPECT_TRUE(reviewing);
            Click(shown, "btnClose");
        });
        EXPECT_TRUE(Transfer(TransferToSpreadsheet::Start::Transfer, [&] { reviewing = true; }).problem);
        // Puts the location and the company column back, so that the next case fails for its own
        // reason. The ticks are not put back.
        SetLocation("2567", workbook, "2026");
        MapFile().Execute("UPDATE FieldData SET CompanyNameColumn='C'");
    }
    // None of the failed attempts may have left a job number in the first free row.
    EXPECT_TRUE(Cell(2, 1).isEmpty());
}

TEST_F(TransferWindowTest, TheBranchCanBeTheOrderingLocationOfTheExport) {
    // With N/A as the ordering location, clicking the box still leaves the job's own branch in the
    // label.
    SetHeader(JobHeader::BranchCodeOrder, "N/A");
    Work([&](QWidget& window) {
        Click(window, "chkUseOrderingLocation");
        EXPECT_EQ(TextOf(window, "lblBranchCode"), "2567 (Main Shop)");
        Click(window, "btnClose");
    });
    SetHeader(JobHeader::BranchCodeOrder, "2610");
    const auto result = Work([&](QWidget& window) {
        EXPECT_TRUE(Find<QCheckBox>(window, "chkUseOrderingLocation").isChecked());
        EXPECT_EQ(TextOf(window, "lblBranch"), "2610 (North Shop)");
        EXPECT_EQ(TextOf(window, "lblBranchCode"), "2610 (North Shop)");
        Click(window, "btnTransfer");
    });
    EXPECT_FALSE(result.problem);
    // The row is read from the workbook set up for 2567, so the ordering location changes the
    // branch written in column 5, not the file this test finds it in.
    EXPECT_EQ(Cell(2, 5)["value"], "2610");
}

TEST_F(TransferWindowTest, ABranchThatColoursItsRowsFillsThemWithTheJobsShippingColour) {
    db.Files().locations->Execute("UPDATE Branches SET XLSColors=True WHERE Warehouse='2567'");
    SetHeader(JobHeader::ColorText, "Red");
    EXPECT_FALSE(Transfer().problem);
    // Stops the test if there is no fill, because toInt would turn a missing colour into 0 and the
    // next check would compare that.
    ASSERT_FALSE(Cell(2, 1)["fill"].isNull());
    EXPECT_EQ(Cell(2, 1)["fill"].toInt(), ColorNameToIndex("RED"));
    EXPECT_EQ(Cell(2, 5)["fill"].toInt(), ColorNameToIndex("RED"));
    // The job listed earlier keeps its row without a fill, so the colour goes to the transferred
    // row alone.
    EXPECT_TRUE(Cell(1, 1)["fill"].isNull());
}

TEST_F(TransferWindowTest, FindsTheWorkbookInTheSharedDialogAndRemembersItWithTheBranch) {
    SetLocation("2567", "", "");
    // The branch has no sheet name of its own here, so the 2026 shown in the window has to come
    // from the column map. DateToday=0 is why column 0 is empty at the end.
    MapFile().Execute("UPDATE FieldData SET WorkSheet='2026', DateToday=0");
    Work([&](QWidget& window) {
        EXPECT_EQ(TextOf(window, "lblXLS"), "Spreadsheet not yet defined");
        EXPECT_FALSE(CanUse(window, "btnOpenXLS"));
        EXPECT_EQ(TextOf(window, "edtWorksheet"), "2026");
        {
            context.folders.xlsFolder = folder.Path();
            const WhenModal dialog("frmImport", [&](QWidget& files) {
                EXPECT_EQ(TextOf(files, "btnImport"), "Select");
                ClickItem(files, "lbxSourceFiles", QFileInfo(LocalPath(workbook)).fileName());
                Click(files, "btnImport");
            });
            Click(window, "btnXLS");
        }
        EXPECT_EQ(TextOf(window, "lblXLS"), LocalPath(workbook));
        EXPECT_TRUE(CanUse(window, "btnOpenXLS"));
        Click(window, "chkShowOnJobClose");
        Click(window, "btnTransfer");
    });
    const auto stored =
        db.Files().locations->QueryFirst("SELECT XLS, XLSworksheet FROM Branches WHERE Warehouse='2567'");
    // The table keeps the path as workbook has it, while the label shows its LocalPath form.
    EXPECT_EQ(stored->Trimmed("XLS"), workbook);
    EXPECT_EQ(stored->Trimmed("XLSworksheet"), "2026");
    // The tick has to reach both the preferences in memory and the stored settings.
    EXPECT_TRUE(context.preferences.showXlsOnJobClose);
    EXPECT_TRUE(settings.ReadBool("XLSSettings", "ShowOnJobClose"));
    EXPECT_TRUE(Cell(2, 0).isEmpty());
    EXPECT_EQ(Cell(2, 1)["value"], "24117");
}

TEST_F(TransferWindowTest, AWorkbookThatCannotBeReplacedIsLeftAsItWas) {
    const QByteArray before = ReadFileBytes(workbook);
    // The hold lasts until the test ends, so it covers the attempt to save as well as the final
    // comparison. The bytes to compare with are read before it is taken.
    const FileHold held(workbook);
    prompts.Expect("The worksheet 2026 could not be saved.");
    const auto result = Work([&](QWidget& window) {
        Click(window, "btnTransfer");
        // A failed save leaves the window open, so it must be closed here for Work to return, and
        // the result still reports the problem.
        EXPECT_TRUE(window.isVisible());
        Click(window, "btnClose");
    });
    EXPECT_TRUE(result.problem);
    EXPECT_EQ(ReadFileBytes(workbook), before);
}

// A column letter or a tick still being typed when Transfer is pressed is the one the transfer uses.
TEST_F(TransferWindowTest, TheColumnsBeingTypedWhenTransferIsPressedAreTheOnesWritten) {
    const auto result = Work([&](QWidget& window) {
        TypeInto(window, "edtCompanyNameColumn", "H");
        Click(window, "chkJobSource");
        Click(window, "btnTransfer");
    });
    EXPECT_FALSE(result.problem);
    // Column H is index 7 counting from 0. The company goes there and not also into its usual
    // column C, index 2.
    EXPECT_EQ(Cell(2, 7)["value"], "Lakeshore Fire Protection");
    EXPECT_TRUE(Cell(2, 2).isEmpty());
    EXPECT_TRUE(Cell(2, 4).isEmpty()) << "the job source is no longer transferred";
    EXPECT_EQ(Cell(2, 1)["value"], "24117");
    // The typed letter is stored in the map file too, so it holds beyond this one transfer.
    EXPECT_EQ(MapFile().Scalar("SELECT CompanyNameColumn FROM FieldData").ToText().trimmed(), "H");
}

}  // namespace
}  // namespace korvel
