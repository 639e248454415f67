/*
 * Drives the pipe products window through its widgets and then reads the saved workbook back with
 * ReadOutside, so both the screen and the written file are checked. The fixture copies a sample
 * job, opens two record sets on it and supplies the file dialog the window asks for. A test hands
 * Show the steps to perform while the window is open and checks the workbook once Show has
 * returned.
 */
#include "spreadsheets/ui/pipe_products_window.h"

#include "core/folders.h"
#include "core/ui/import_window.h"
#include "core/window_directory.h"
#include "kit/outside_workbooks.h"
#include "kit/sample_job.h"
#include "kit/shop.h"
#include "kit/ui/driver.h"
#include "platform/db/data_set.h"
#include "platform/db/database_file.h"
#include "platform/system/files.h"
#include "platform/system/paths.h"

namespace korvel {
namespace {

// The order-list branch's pipe products as LibreOffice keeps them: a heading and one job already there.
const char* const kPipeProducts = R"fods(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
  xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
  xmlns:of="urn:oasis:names:tc:opendocument:xmlns:of:1.2" office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.spreadsheet">
 <office:body><office:spreadsheet>
  <table:table table:name="Pipe">
   <table:table-row>
    <table:table-cell office:value-type="string"><text:p>Company</text:p></table:table-cell>
    <table:table-cell office:value-type="string"><text:p>Project</text:p></table:table-cell>
    <table:table-cell office:value-type="string"><text:p>Color</text:p></table:table-cell>
    <table:table-cell table:formula="of:=COUNTA([.A2:.A99])" office:value-type="float" office:value="1"/>
   </table:table-row>
   <table:table-row>
    <table:table-cell office:value-type="string"><text:p>Harbor Sprinkler</text:p></table:table-cell>
   </table:table-row>
  </table:table>
 </office:spreadsheet></office:body>
</office:document>
)fods";

class PipeProductsWindowTest : public ShopTest {
protected:
    // The dialog is bound to a reference to context, not to a copy, so a folder that a test sets
    // later is the one the dialog sees.
    PipeProductsWindowTest() {
        context.windows.Provide<SelectFile>(std::bind_front(ShowImportWindow, std::cref(context)));
    }

    // The connection used for the update is a temporary that ends with its statement, so job opens
    // the file afterwards with these values already in place for header to read.
    QString CopySample() {
        const QString path = CopySampleJob(folder);
        Connection(path).Execute("UPDATE JobHeader SET Warehouse='2501', ColorText='Red', JobSourceCode='TYL'");
        return path;
    }

    // The steps are registered before the window is shown, because they have to run while it is
    // open.
    void Show(std::function<void(QWidget&)> work) {
        const WhenModal window("frmXLSPipeProdTransfer", std::move(work));
        ShowPipeProductsWindow(context, {.header = header, .other = other});
    }

    // Members are set up in the order they are declared. Both record sets need job, so it stays
    // first.
    Connection job{CopySample()};
    DataSet header{job, "SELECT * FROM JobHeader"};
    DataSet other{job, "SELECT * FROM JobOther"};
};

TEST_F(PipeProductsWindowTest, WritesTheJobsValuesUnderTheLastJobOfTheWorkbookItWasGiven) {
    const QString made = ConvertWithLibreOffice(folder.Write("Pipe.fods", kPipeProducts), "xlsx", folder.Local());
    const QString workbook = folder.Path(QFileInfo(made).fileName());
    Show([&](QWidget& window) {
        EXPECT_EQ(TextOf(window, "lblXLS"), "Spreadsheet not yet defined");
        EXPECT_EQ(TextOf(window, "lblCompanyName"), "Lakeshore Fire Protection");
        EXPECT_EQ(TextOf(window, "lblColorText"), "Red");
        EXPECT_EQ(TextOf(window, "lblJobSource"), "TYL");
        {
            context.folders.importFolder = folder.Path();
            const WhenModal dialog("frmImport", [&](QWidget& files) {
                ClickItem(files, "lbxSourceFiles", "Pipe.xlsx");
                Click(files, "btnImport");
            });
            Click(window, "btnXLS");
        }
        EXPECT_EQ(TextOf(window, "lblXLS"), LocalPath(workbook));
        // With no worksheet named, the first click ends in a prompt and the window stays open for
        // the steps that follow.
        prompts.Expect("Worksheet not defined");
        Click(window, "btnTransfer");
        TypeInto(window, "edtWorksheet", "Pipe");
        // Takes the job source out of the transfer, which is why its cell is empty below although
        // the job holds TYL.
        Click(window, "chkJobSource");
        EXPECT_TRUE(IsWholeAndReadable(window));
        Screenshot(window, "xls_pipe_products");
        Click(window, "btnTransfer");
        EXPECT_FALSE(window.isVisible());
    });
    const QJsonObject book = ReadOutside(workbook);
    EXPECT_EQ(book["format"], "xlsx");
    // Sheet, row and column count from 0. Row 0 is the heading and row 1 the job already listed,
    // so the new job goes into row 2.
    EXPECT_EQ(OutsideCell(book, 0, 1, 0)["value"], "Harbor Sprinkler");
    EXPECT_EQ(OutsideCell(book, 0, 2, 0)["value"], "Lakeshore Fire Protection");
    EXPECT_EQ(OutsideCell(book, 0, 2, 2)["value"], "Red");
    EXPECT_TRUE(OutsideCell(book, 0, 2, 3).isEmpty());
    EXPECT_EQ(OutsideCell(book, 0, 0, 3)["formula"], "COUNTA(A2:A99)");

    // The workbook and the sheet are kept for the next job.
    Show([&](QWidget& window) {
        EXPECT_EQ(TextOf(window, "lblXLS"), LocalPath(workbook));
        EXPECT_EQ(TextOf(window, "edtWorksheet"), "Pipe");
        EXPECT_FALSE(Find<QCheckBox>(window, "chkJobSource").isChecked());
        Click(window, "btnClose");
    });
}

TEST_F(PipeProductsWindowTest, IsNotShownWithoutAColumnMapToWriteBy) {
    DeleteFile(folder.Path("LoadXLS.mdb"));
    DeleteFile(folder.Path("LoadXLSInit.mdb"));
    prompts.Expect("Unable to Transfer.");
    // No steps are registered here, since the prompt is expected in place of the window.
    ShowPipeProductsWindow(context, {.header = header, .other = other});
}

}  // namespace
}  // namespace korvel
