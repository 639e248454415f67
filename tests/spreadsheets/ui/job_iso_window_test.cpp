/*
 * Checks the window that writes the ISO cover sheet of a job, by reading the sheet with outside
 * readers. The fixture copies the shipped sample job and opens its header and other data on the
 * copy, and Show runs the steps of a test while the modal window is open. Besides the content, the
 * tests cover what happens when the write fails: the window stays open, the user is told, and no
 * damaged file is left.
 */
#include "spreadsheets/ui/job_iso_window.h"

#include "core/context.h"
#include "kit/installation.h"
#include "kit/outside_workbooks.h"
#include "kit/ui/driver.h"
#include "platform/db/data_set.h"
#include "platform/db/database_file.h"
#include "platform/system/file_hold.h"
#include "platform/system/files.h"
#include "platform/system/paths.h"
#include "platform/system/safe_replace.h"
#include "platform/system/write_faults.h"

namespace korvel {
namespace {

class JobIsoWindowTest : public testing::Test, public Installation {
protected:
    JobIsoWindowTest() : Installation(Files::None) {}

    // The shipped job is opened for reading only and copied, so the updates made by a test reach
    // nothing but the copy. It runs while job is being initialized, which is possible because the
    // Installation base with its folder already exists.
    QString CopySample() {
        Connection sample(ShippedFolder() + "examples\\Sample.job", OpenMode::ReadOnly);
        CopyDatabase(sample, folder.Path("Sample.job"));
        return folder.Path("Sample.job");
    }

    // The handler must be set up first, since ShowJobIsoWindow does not return until the window
    // has closed.
    void Show(const QString& name, std::function<void(QWidget&)> work) {
        const WhenModal dialog("frmXLSJobISO", std::move(work));
        ShowJobIsoWindow(context, {.workbookName = name, .header = header, .other = other});
    }

    // job has to come before the two data sets, as they are opened on it in the order of
    // declaration.
    Connection job{CopySample()};
    DataSet header{job, "SELECT * FROM JobHeader"};
    DataSet other{job, "SELECT * FROM JobOther"};
};

TEST_F(JobIsoWindowTest, WritesTheSampleJobsCoverSheetThatOutsideReadersOpen) {
    const QString name = folder.Path("Sample_ISOCoverSheet.XLS");
    Show(name, [&](QWidget& window) {
        EXPECT_TRUE(IsWholeAndReadable(window));
        Screenshot(window, "job_iso");
        // The box names the sheet as the desktop knows it, and the sheet is written where that says.
        EXPECT_EQ(TextOf(window, "edtWorkbook"), LocalPath(name));
        Click(window, "btnOK");
    });
    const QJsonObject book = ReadOutside(name);
    EXPECT_EQ(book["format"], "xls");
    EXPECT_EQ(book["sheets"][0]["name"], "ISO Cover Sheet");
    // Rows and columns count from 0, so 3, 1 is cell B4, the value beside the label in A4.
    const auto cell = [&](int row, int column) { return OutsideCell(book, 0, row, column); };
    EXPECT_EQ(cell(0, 0)["value"], "ISO Cover Sheet");
    EXPECT_EQ(cell(0, 0)["bold"], true);
    EXPECT_EQ(cell(3, 0)["value"], "Project Name");
    EXPECT_EQ(cell(3, 1)["value"], header.Get("Project Name").ToText());
    EXPECT_EQ(cell(4, 1)["value"], header.Get("CompanyName").ToText());
    EXPECT_EQ(book["sheets"][0]["widths"]["1"].toDouble(), 45);

    // LibreOffice opens it too.
    const QString csv = ConvertWithLibreOffice(name, "csv", folder.Local());
    // Label and value must be neighbours in the CSV, separated by a single comma, which shows that
    // they share a row in adjacent columns.
    EXPECT_TRUE(ReadFileBytes(csv).contains("Company Name," + header.Get("CompanyName").ToText().toUtf8()))
        << ReadFileBytes(csv).toStdString();
}

TEST_F(JobIsoWindowTest, TheRequiredAndShipDatesAreDatesThatReadAsMonthDayYear) {
    job.Execute("UPDATE JobHeader SET DateReqd = ?", {DateTime{46096}});
    // The half is noon of that day. It must survive in the cell, although the format shows only
    // the day.
    job.Execute("UPDATE JobOther SET ShipDate = ?", {DateTime{46114.5}});
    // Both data sets were opened before the updates and would still deliver the old dates without
    // a new query.
    header.Requery();
    other.Requery();
    const QString name = folder.Path("Dated_ISOCoverSheet.XLS");
    Show(name, [&](QWidget& window) { Click(window, "btnOK"); });
    const QJsonObject book = ReadOutside(name);
    const auto cell = [&](int row, int column) { return OutsideCell(book, 0, row, column); };
    // Each entry gives the row counted from 0, the label in column A and the number of days
    // expected in column B.
    struct {
        int row;
        const char* label;
        double days;
    } const kDates[] = {{11, "Date Required", 46096}, {22, "Ship Date", 46114.5}};
    for (const auto& date : kDates) {
        SCOPED_TRACE(date.label);
        EXPECT_EQ(cell(date.row, 0)["value"], date.label);
        // A date written as text would look the same to a reader but could not be sorted or
        // calculated with, so the type is checked too.
        EXPECT_EQ(cell(date.row, 1)["type"], "number");
        EXPECT_EQ(cell(date.row, 1)["value"].toDouble(), date.days);
        EXPECT_EQ(cell(date.row, 1)["format"], "m/d/y");
    }
}

TEST_F(JobIsoWindowTest, StaysOpenWhileTheOldSheetCannotBeReplaced) {
    const QString name = folder.Path("Sample_ISOCoverSheet.XLS");
    WriteFileBytes(name, "old");
    // Keeps the old sheet in use to the end of the test, so the first OK cannot replace it.
    const FileHold held(name);
    prompts.Expect("Can not create file");
    Show(name, [&](QWidget& window) {
        Click(window, "btnOK");
        EXPECT_TRUE(window.isVisible());
        // The window is still usable after the failure, and an emptied name is refused before
        // anything is written.
        TypeInto(window, "edtWorkbook", "{Ctrl+A}{Del}");
        prompts.Expect("Give the spreadsheet a name");
        Click(window, "btnOK");
        Click(window, "btnCancel");
    });
    EXPECT_EQ(ReadFileBytes(name), "old");
}

TEST_F(JobIsoWindowTest, AFullDiskIsToldWithTheSheetNamedAsTheDesktopKnowsIt) {
    const QString name = folder.Path("Sample_ISOCoverSheet.XLS");
    prompts.Expect("The ISO cover sheet could not be written to " + LocalPath(name) + ".");
    Show(name, [&](QWidget& window) {
        {
            // From the first write on each one fails, as on a full disk. The block lifts the fault
            // as soon as OK has returned, so the rest of the test runs under normal conditions.
            const WriteFaults diskFull(1, WriteFaults::Kind::FromThenOn);
            Click(window, "btnOK");
        }
        EXPECT_TRUE(window.isVisible());
        Click(window, "btnCancel");
    });
    prompts.Verify();
    // A failed first write must not leave a partial sheet behind under the chosen name.
    EXPECT_FALSE(FileExists(name));
}

}  // namespace
}  // namespace korvel
