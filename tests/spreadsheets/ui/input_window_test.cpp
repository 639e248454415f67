/*
 * Opens the window that writes the lines of a job into an "Input" workbook, and reads the result
 * with a reader outside the program. Each test works on its own copy of the sample job and passes
 * its steps to Show, which returns once the window has closed. What is checked after Show is
 * therefore final: the file, the remembered folder and the list of opened workbooks. Other tests
 * cover the choice of folder, number cells and a workbook that cannot be replaced.
 */
#include "spreadsheets/ui/input_window.h"

#include <QDir>
#include <QJsonArray>

#include "core/ui/import_window.h"
#include "core/window_directory.h"
#include "kit/installation.h"
#include "kit/outside_workbooks.h"
#include "kit/sample_job.h"
#include "kit/ui/driver.h"
#include "platform/db/data_set.h"
#include "platform/db/database_file.h"
#include "platform/system/file_hold.h"
#include "platform/system/files.h"
#include "platform/system/paths.h"
#include "platform/system/safe_replace.h"

namespace korvel {
namespace {

class InputWindowTest : public testing::Test, public Installation {
protected:
    InputWindowTest() : Installation(Files::None) {
        // The folder button asks for a SelectFile window, which has to be provided before the
        // button is clicked.
        context.windows.Provide<SelectFile>(std::bind_front(ShowImportWindow, std::cref(context)));
        QDir().mkpath(folder.Local("Sheets"));
    }

    // The handler is in place before ShowInputWindow, because that call blocks until the window
    // closes. Without a jobPath the job counts as Mill.job in the test folder, and the offered
    // name Mill_Input.xls is derived from it.
    void Show(std::function<void(QWidget&)> work, const QString& jobPath = {}) {
        const WhenModal window("frmXLSinput", std::move(work));
        ShowInputWindow(context, {.header = header,
                                  .other = other,
                                  .job = job,
                                  .outlets = outlets,
                                  .jobPath = jobPath.isEmpty() ? folder.Path("Mill.job") : jobPath});
    }

    // Members are initialized in the order of declaration, so job must stay above the data sets
    // that are opened on it. They are also destroyed before it.
    Connection job{CopySampleJob(folder)};
    DataSet header{job, "SELECT * FROM JobHeader"};
    DataSet other{job, "SELECT * FROM JobOther"};
    DataSet outlets{job, "SELECT * FROM Outlets"};
};

TEST_F(InputWindowTest, WritesEachLineWithItsOutletsBelowItAndOpensTheWorkbook) {
    const QString path = folder.Path("Sheets\\Mill_Input.xls");
    Show([&](QWidget& window) {
        EXPECT_EQ(TextOf(window, "edtWorkbook"), "Mill_Input.xls");
        {
            // Here the import window serves to pick a folder: the double click goes into Sheets,
            // and the button accepts the folder without a file being chosen.
            const WhenModal dialog("frmImport", [&](QWidget& folders) {
                DoubleClickItem(folders, "lbxSourceDir", "Sheets");
                Click(folders, "btnImport");
            });
            Click(window, "btnFolder");
        }
        EXPECT_EQ(TextOf(window, "lblFolder"), folder.Local("Sheets\\"));
        EXPECT_TRUE(IsWholeAndReadable(window));
        Screenshot(window, "xls_input");
        Click(window, "btnOK");
        EXPECT_FALSE(window.isVisible());
    });
    EXPECT_EQ(launcher.opened, QStringList{path});
    // The setting keeps the stored form of the folder with its closing backslash, while the label
    // above shows the local form.
    EXPECT_EQ(settings.ReadString("XLSSettings", "InputFolder"), folder.Path("Sheets\\"));

    const QJsonObject book = ReadOutside(path);
    // Rows and columns count from 0: row 5 holds the headings and row 6 is the first line of the
    // job.
    const auto cell = [&](int row, int column) { return OutsideCell(book, 0, row, column).value("value"); };
    EXPECT_EQ(book["sheets"][0]["name"], "Input");
    EXPECT_EQ(cell(0, 2), "24117");
    EXPECT_EQ(cell(5, 0), "Group");
    EXPECT_EQ(cell(5, 15), "Outlet");
    // Six frozen rows are rows 0 to 5, so the headings stay in sight while the lines scroll.
    EXPECT_EQ(book["sheets"][0]["frozen"][0], 6);
    // The first line of the job: group 1, "A1", twelve reducing tees 2 x ..., 4-10 long.
    EXPECT_EQ(cell(6, 0).toDouble(), 1);
    EXPECT_EQ(cell(6, 2), "A1");
    EXPECT_EQ(cell(6, 3).toDouble(), 12);
    EXPECT_EQ(cell(6, 4), "TRC");
    EXPECT_EQ(cell(6, 11).toDouble(), 4);
    EXPECT_EQ(cell(6, 12).toDouble(), 10);

    // Looks for the line labelled M1 and stops at the first hit. Without one main stays -1, and
    // the ASSERT ends the test before the offsets below read unrelated rows. The bound of 200
    // keeps the search finite.
    int main = -1;
    for (int row = 6; row < 200 && main < 0; ++row)
        main = cell(row, 2) == "M1" ? row : -1;
    ASSERT_GT(main, 0);
    for (int outlet = 1; outlet <= 3; ++outlet) {
        // An outlet row has no label of its own; it belongs to the line above it by position
        // alone.
        EXPECT_TRUE(cell(main + outlet, 2).isUndefined());
        EXPECT_EQ(cell(main + outlet, 15), "P");
        EXPECT_EQ(cell(main + outlet, 16), "2");
    }
    EXPECT_EQ(cell(main + 1, 11).toDouble(), 1);
    EXPECT_EQ(cell(main + 1, 12).toDouble(), 6);
    EXPECT_NE(cell(main + 4, 2), "");
}

// Lengths are numbers that a spreadsheet can add up, in either kind of workbook: the inches of a fraction read as
// they do in the listing, and a text that is no number stays text.
TEST_F(InputWindowTest, LengthsAreNumberCells) {
    // The lengths are stored as text in the job. "10 1/2" has to become 10.5 with a fraction
    // format, whereas "7" has no fraction and keeps the General format.
    job.Execute("UPDATE Line SET sInch='10 1/2', MetLen='3200' WHERE Label='A1'");
    job.Execute("UPDATE Line SET sInch='7', MetLen='2235.5' WHERE Label='M1'");
    for (const char* name : {"Sheets/Mill.xls", "Sheets/Mill.xlsx"}) {
        Show([&](QWidget& window) {
            // Ctrl+A marks the offered name, so that the typed path replaces it.
            TypeInto(window, "edtWorkbook", "{Ctrl+A}" + folder.Local(name));
            Click(window, "btnOK");
        });
        const QJsonObject book = ReadOutside(folder.Local(name));
        int main = -1;
        for (int row = 6; row < 200 && main < 0; ++row)
            main = OutsideCell(book, 0, row, 2).value("value") == "M1" ? row : -1;
        ASSERT_GT(main, 0) << name;
        const struct {
            int row, column;
            double value;
            const char* format;
        } cells[] = {{6, 11, 4, "General"},
                     {6, 12, 10.5, "# ?\?/?\?"},
                     {6, 13, 3200, "General"},
                     {main, 12, 7, "General"},
                     {main, 13, 2235.5, "General"}};
        for (const auto& c : cells) {
            const QJsonObject cell = OutsideCell(book, 0, c.row, c.column);
            EXPECT_EQ(cell["type"].toString(), "number")
                << name << " " << c.row << "," << c.column << ": " << cell["value"].toString().toStdString();
            // Comparing doubles exactly is fine here, since 10.5 and 2235.5 have exact binary
            // values.
            EXPECT_EQ(cell["value"].toDouble(), c.value) << name << " " << c.row << "," << c.column;
            EXPECT_EQ(cell["format"].toString(), c.format) << name << " " << c.row << "," << c.column;
        }
    }
}

TEST_F(InputWindowTest, AWorkbookTypedWithItsWholePathGoesIntoThatFolder) {
    Show([&](QWidget& window) {
        // A folder that is not there is told, and the window waits for a name it can write.
        TypeInto(window, "edtWorkbook", folder.Local("Gone/Mill lines.xls"));
        prompts.Expect("There is no folder " + folder.Local("Gone"));
        Click(window, "btnOK");
        EXPECT_TRUE(window.isVisible());
        // A name without its extension is a workbook all the same.
        TypeInto(window, "edtWorkbook", "{Ctrl+A}" + folder.Local("Sheets/Mill lines"));
        Click(window, "btnOK");
        EXPECT_FALSE(window.isVisible());
    });
    // Makes sure the message about the missing folder did appear, as the window staying open would
    // not prove it.
    prompts.Verify();
    EXPECT_FALSE(FileExists(folder.Path("Gone\\Mill lines.xls")));
    EXPECT_EQ(launcher.opened, QStringList{folder.Path("Sheets\\Mill lines.xls")});
    // The folder of a typed path is remembered just like one picked with the button.
    EXPECT_EQ(settings.ReadString("XLSSettings", "InputFolder"), folder.Path("Sheets\\"));
}

TEST_F(InputWindowTest, TheWorkbookGoesBesideTheJobAndIsNamedWhereNoProgramCanShowIt) {
    const QString path = folder.Path("Jobs\\Mill_Input.xls");
    QDir().mkpath(folder.Local("Jobs"));
    // The launcher will report that no program opens the file. The workbook must be written all
    // the same, and the message is then the one place where the user learns its path.
    launcher.status = LaunchStatus::NoAssociation;
    prompts.Expect("FILE CREATED");
    Show(
        [&](QWidget& window) {
            EXPECT_EQ(TextOf(window, "lblFolder"), folder.Local("Jobs\\"));
            Click(window, "btnOK");
            EXPECT_FALSE(window.isVisible());
        },
        folder.Path("Jobs\\Mill.job"));
    EXPECT_TRUE(FileExists(path));
    // Calling back() on an empty list is undefined, so the test has to stop here if nothing was
    // shown.
    ASSERT_FALSE(prompts.shown.empty());
    EXPECT_EQ(prompts.shown.back().text, "File: \r\n" + LocalPath(path) + "\r\nhas been created");

    // A folder that the user chose stays theirs for the next job.
    settings.WriteString("XLSSettings", "InputFolder", folder.Path("Sheets\\"));
    launcher.status = LaunchStatus::Started;
    Show(
        [&](QWidget& window) {
            EXPECT_EQ(TextOf(window, "lblFolder"), folder.Local("Sheets\\"));
            Click(window, "btnCancel");
        },
        folder.Path("Jobs\\Mill.job"));
}

TEST_F(InputWindowTest, StaysOpenWhileTheOldWorkbookCannotBeReplaced) {
    const QString path = folder.Path("Mill_Input.xls");
    WriteFileBytes(path, "old");
    // The hold lasts until the end of the test, so replacing the file fails for as long as the
    // window is open.
    const FileHold held(path);
    prompts.Expect("Can not create file");
    Show([&](QWidget& window) {
        Click(window, "btnOK");
        EXPECT_TRUE(window.isVisible());
        // A relative path that leaves the folder is refused, unlike the whole path accepted in an
        // earlier test.
        TypeInto(window, "edtWorkbook", "{Ctrl+A}..\\Other.xls");
        prompts.Expect("without a folder");
        Click(window, "btnOK");
        Click(window, "btnCancel");
    });
    // The earlier bytes must be intact, so a failed attempt may not have emptied or cut short the
    // old workbook.
    EXPECT_EQ(ReadFileBytes(path), "old");
    EXPECT_TRUE(launcher.opened.isEmpty());
}

}  // namespace
}  // namespace korvel
