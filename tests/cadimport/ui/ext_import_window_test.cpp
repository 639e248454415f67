/*
 * Opens the import window through a ConvertCadFile request, works it as a user would while it is
 * modal, and then checks what it left behind. The shared fixture lays out a source folder and a
 * job folder, and a test changes roles, settings or files before calling Convert, since the window
 * takes them up as it opens. Questions the window will raise are set up in prompts beforehand too.
 * What comes back is the path of the job made, or an empty string after an abort; the files,
 * settings, flags, prompts and launcher are then compared with what the clicks should have caused.
 */
#include "cadimport/ui/ext_import_window.h"

#include <QApplication>
#include <QDropEvent>
#include <QFile>
#include <QListWidget>
#include <QMimeData>

#include "core/flag_files.h"
#include "core/requests/convert_cad_file.h"
#include "core/requests/material_table.h"
#include "core/requests/select_file.h"
#include "core/roles.h"
#include "core/run_flags.h"
#include "core/window_directory.h"
#include "kit/shop.h"
#include "kit/ui/driver.h"
#include "platform/db/connection.h"
#include "platform/system/files.h"
#include "platform/system/paths.h"
#include "platform/system/shown_paths.h"
#include "platform/ui/file_browser.h"

namespace korvel {
namespace {

// Shop is a protected base, so tests use its folder, settings, prompts, context and launcher as if
// they were their own members. GoogleTest builds a new fixture for every test, so changes to these
// members do not carry over.
class ExtImportWindowTest : public testing::Test, protected Shop {
protected:
    // EXPECT_TRUE rather than ASSERT_TRUE, because the ASSERT macros return from the function and
    // so cannot be used in a constructor.
    ExtImportWindowTest() {
        // Admin is the starting point because DAT and HLF imports are held back from others. Tests
        // of those limits switch it off before they open the window.
        context.roles.adminMode = true;
        QFile sample(QString(KORVEL_EXAMPLES) + "Sample.DAT");
        EXPECT_TRUE(sample.open(QIODevice::ReadOnly));
        folder.Write("Src\\Sample.DAT", sample.readAll());
        // Empty is enough: this job is only there to be seen and clicked in the job list, and no
        // test converts it or opens it as a database.
        folder.Write("Jobs\\Old.job", "");
        settings.WriteString("DatSettings", "ImportDatDir", folder.Path("Src\\"));
        context.folders.jobsFolder = folder.Path("Jobs\\");
        ProvideCadImport(db);
    }

    // The work is registered under the window's name before Open is called, and the WhenModal
    // object lives until Open has returned. The work has to leave the window closed, either by a
    // conversion that succeeds or by clicking btnAbort.
    QString Convert(std::function<void(QWidget&)> work) {
        const WhenModal dialog("frmExtImport", std::move(work));
        return context.windows.Open(ConvertCadFile{});
    }
};

TEST_F(ExtImportWindowTest, ConvertsTheChosenListingIntoTheNamedJob) {
    // Comes from ticking chkCombinePG. The Yes given here is what sortCombinedByLabel records
    // below.
    prompts.Expect("sort by Label", Answer::Yes);
    const QString path = Convert([](QWidget& window) {
        EXPECT_EQ(TextOf(window, "lblTitle"), "Import DAT");
        // There is nothing to view until a source is chosen; the same button is checked again
        // after the click in the list.
        EXPECT_FALSE(CanSee(window, "btnView"));
        // A bare name is completed by the window: "mill" is put in capitals, given the .job ending
        // and placed in the jobs folder, which makes Jobs\MILL.job.
        TypeInto(window, "edtJob", "mill");
        // Both sides have an inner list called lbxSourceFiles, so the lookup goes through lbxEXT
        // or lbxJob first to reach the right one.
        ClickItem(Find(window, "lbxEXT"), "lbxSourceFiles", "Sample.DAT");
        EXPECT_EQ(TextOf(window, "edtEXT"), "Sample.DAT");
        EXPECT_TRUE(CanSee(window, "btnView"));
        Click(window, "chkCombinePG");
        EXPECT_TRUE(IsWholeAndReadable(window));
        Screenshot(window, "ext_import");
        // No btnAbort follows, as a conversion that succeeds closes the window itself.
        Click(window, "btnConvert");
    });
    EXPECT_EQ(path, folder.Path("Jobs\\MILL.job"));
    EXPECT_TRUE(FileExists(path));
    EXPECT_TRUE(context.flags.combinePGAfterImport);
    EXPECT_TRUE(context.flags.sortCombinedByLabel);
    EXPECT_EQ(context.flags.importedJobPath, path);
    // The chosen type is remembered as a number kept as text. Across these tests 0 goes with HLF,
    // 1 with DAT, 3 with HPO and 4 with TYL.
    EXPECT_EQ(settings.ReadString("DatSettings", "ImportDatRdo"), "1");
}

TEST_F(ExtImportWindowTest, TakesTheFilesAsTypedOrPastedWithTheirWholePaths) {
    // Neither is in the lists' folders, so only the paths can lead to them.
    const QString source = folder.Write("Elsewhere\\Mill.DAT", folder.Read("Src\\Sample.DAT"));
    MakeFolder(folder.Path("Shop\\"));
    // The first pair is spelt as folder.Local gives it, with no ending on the job; the second is
    // spelt as folder.Path gives it, with .job already there. Both must end at the same
    // Shop\MILL.job, so the ending is not added twice.
    const std::pair<QString, QString> forms[] = {
        {folder.Local("Elsewhere/Mill.DAT"), folder.Local("Shop/mill")},
        {source, folder.Path("Shop\\mill.job")},
    };
    for (const auto& [sourcePath, jobPath] : forms) {
        const QString made = Convert([&](QWidget& window) {
            TypeInto(window, "edtJob", jobPath);
            TypeInto(window, "edtEXT", sourcePath);
            Click(window, "btnConvert");
        });
        EXPECT_EQ(made, folder.Path("Shop\\MILL.job")) << sourcePath;
        EXPECT_TRUE(FileExists(made));
        // Both rounds compare with the one spelling that Write returned, so a path typed in the
        // local form must be turned into that form before it is stored in the job.
        EXPECT_EQ(Connection(made, OpenMode::ReadOnly).Scalar("SELECT ImportedFile FROM System").ToText(), source);
        // Without this the second round would find MILL.job in place and be asked whether to
        // overwrite it, a question this test does not expect.
        DeleteFile(made);
    }
}

TEST_F(ExtImportWindowTest, StaysOpenAfterARefusalAndAbortsWithNothingMade) {
    // One refusal for each click on btnConvert, in this order: first the missing source, then the
    // job name.
    prompts.Expect("Can not find:").Expect("Use of CON as a file name not allowed");
    const QString path = Convert([](QWidget& window) {
        // The name typed over a job chosen in the list is the one that stays to be put right, not the chosen job.
        ClickItem(Find(window, "lbxJob"), "lbxSourceFiles", "Old.job");
        TypeInto(window, "edtJob", "mill");
        // No file is chosen in the source list here, so there is nothing to fall back on and the
        // conversion is refused.
        TypeInto(window, "edtEXT", "Missing");
        Click(window, "btnConvert");
        EXPECT_TRUE(CanUse(window, "btnConvert"));
        // The name was already completed when the source was refused, and it stays completed in
        // the box.
        EXPECT_EQ(TextOf(window, "edtJob"), "MILL.job");
        // CON is a device name on Windows, even with an ending after it. The source is put right
        // in the same step, so the job name is the only reason left to refuse.
        TypeInto(window, "edtJob", "con");
        TypeInto(window, "edtEXT", "Sample.DAT");
        Click(window, "btnConvert");
        EXPECT_EQ(TextOf(window, "edtJob"), "CON.job");
        Click(window, "btnAbort");
    });
    EXPECT_TRUE(path.isEmpty());
    EXPECT_FALSE(FileExists(folder.Path("Jobs\\MILL.job")));
}

// A remembered source folder that has gone is told, and the list opens on the job folder instead.
TEST_F(ExtImportWindowTest, ASourceFolderThatHasGoneIsToldAndTheJobFolderListedInstead) {
    // Replaces the folder the fixture wrote, and must come before Convert because the window loads
    // its folders on opening.
    settings.WriteString("DatSettings", "ImportDatDir", folder.Path("Gone\\"));
    prompts.Expect("Tried to set " + ShownPath(folder.Path("Gone\\")) + " as the DAT file Directory");
    Convert([&](QWidget& window) {
        EXPECT_EQ(Find<FileBrowser>(window, "lbxEXT").Folder(), folder.Path("Jobs\\"));
        // The job folder does hold Old.job, but the source side lists only files of the type being
        // imported.
        EXPECT_TRUE(ItemsOf(Find(window, "lbxEXT"), "lbxSourceFiles").isEmpty()) << "no listing there";
        Click(window, "btnAbort");
    });
    prompts.Verify();
    // Stops the test here if the count is wrong, so that shown[0] below is not read from an empty
    // list.
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].caption, "ERROR loading default folders");
}

// A source name that does not exist gives way to the file chosen in the list.
TEST_F(ExtImportWindowTest, ASourceTypedThatDoesNotExistGivesWayToTheFileChosenInTheList) {
    const QString path = Convert([&](QWidget& window) {
        // Clicked before anything is typed. "Missing" later replaces the text in the box, yet the
        // chosen row is still there for Convert to use.
        ClickItem(Find(window, "lbxEXT"), "lbxSourceFiles", "Sample.DAT");
        TypeInto(window, "edtJob", "mill");
        TypeInto(window, "edtEXT", "Missing");
        Click(window, "btnConvert");
    });
    ASSERT_EQ(path, folder.Path("Jobs\\MILL.job"));
    // The job must name the file really read, not the text typed. Only the end of the path is
    // compared, in any letter case.
    EXPECT_TRUE(Connection(path, OpenMode::ReadOnly)
                    .Scalar("SELECT ImportedFile FROM System")
                    .ToText()
                    .endsWith("\\Src\\Sample.DAT", Qt::CaseInsensitive));
}

TEST_F(ExtImportWindowTest, RefusesAJobThatIsOpenAndFindsFilesAsTheyAreTyped) {
    // Reports MILL.job as open although no such file is in the folder, so the refusal can only
    // come from this answer and not from a file on disk.
    context.windows.Provide<ListOpenJobs>([&](const ListOpenJobs&) {
        return ListOpenJobs::Result{{.index = 2, .fileName = "MILL.job", .jobPath = folder.Path("Jobs\\MILL.job")}};
    });
    prompts.Expect("is already open.");
    Convert([](QWidget& window) {
        // Typing moves the list to the first name that begins with the text, whatever its case, so
        // "sam" finds Sample.DAT. The box keeps what was typed.
        TypeInto(window, "edtEXT", "sam");
        EXPECT_THAT(Find<QListWidget>(Find(window, "lbxEXT"), "lbxSourceFiles").currentItem()->text().toStdString(),
                    testing::Eq("Sample.DAT"));
        EXPECT_EQ(TextOf(window, "edtEXT"), "sam");
        // Enter starts the conversion here because the source box already has text; btnConvert is
        // never clicked in this test.
        TypeInto(window, "edtJob", "mill{Enter}");
        EXPECT_TRUE(CanUse(window, "btnConvert"));
        Click(window, "btnAbort");
    });
    EXPECT_FALSE(FileExists(folder.Path("Jobs\\MILL.job")));
}

TEST_F(ExtImportWindowTest, AFileThatWouldReplaceAJobIsSetAgainstItFirst) {
    QFile sample(QString(KORVEL_EXAMPLES) + "Sample.TYL");
    ASSERT_TRUE(sample.open(QIODevice::ReadOnly));
    const QByteArray stockList = sample.readAll();
    folder.Write("Src\\Mill.TYL", stockList);
    // Ends as a whole list might, a line short: its last outlet is missing.
    folder.Write("Src\\Short.TYL", stockList.left(stockList.lastIndexOf("\r\n")));
    // Makes the window open on TYL, so no type button needs clicking.
    settings.WriteString("DatSettings", "ImportDatRdo", "4");
    settings.WriteString("DatSettings", "ImportTYLDir", folder.Path("Src\\"));
    prompts.Allow("Could not find TYL Pipe Code");
    // Serves both outcomes: after a conversion the window is gone from view, and after a No it is
    // still visible and has to be aborted for Open to return.
    const auto convert = [&](const char* source) {
        return Convert([&](QWidget& window) {
            TypeInto(window, "edtJob", "mill");
            ClickItem(Find(window, "lbxEXT"), "lbxSourceFiles", source);
            Click(window, "btnConvert");
            // Declined, the window stays for another name.
            if (window.isVisible()) {
                EXPECT_TRUE(CanUse(window, "btnConvert"));
                Click(window, "btnAbort");
            }
        });
    };
    ASSERT_EQ(convert("Mill.TYL"), folder.Path("Jobs\\MILL.job"));
    // Kept so that the job can be compared byte for byte after the overwrite is declined.
    const QByteArray job = folder.Read("Jobs\\MILL.job");
    // Short.TYL lacks just the last line of the list, so its outlets drop from 3 to 2 while pipe
    // groups, lines and notes stay equal. That one difference is what the question lets the user
    // notice.
    prompts.Expect("File \"" + folder.Local("Jobs/MILL.job") +
                       "\" already exists.  Overwrite?\r\n\r\nShort.TYL makes 4 pipe groups, 10 lines, 2 outlets and 3 "
                       "notes.\r\nMILL.job holds 4 pipe groups, 10 lines, 3 outlets and 3 notes.",
                   Answer::No);
    EXPECT_TRUE(convert("Short.TYL").isEmpty());
    EXPECT_EQ(folder.Read("Jobs\\MILL.job"), job);
    // The new job's counts are known before the user answers, so a No must also leave no half-way
    // file beside the old job.
    EXPECT_FALSE(FileExists(folder.Path("Jobs\\~MILL.import.job")));

    // Asked again in the same window, and answered yes, the file takes the job's place.
    prompts.Expect("Short.TYL makes 4 pipe groups, 10 lines, 2 outlets", Answer::No)
        .Expect("Short.TYL makes 4 pipe groups, 10 lines, 2 outlets", Answer::Yes);
    const QString made = Convert([&](QWidget& window) {
        TypeInto(window, "edtJob", "mill");
        ClickItem(Find(window, "lbxEXT"), "lbxSourceFiles", "Short.TYL");
        Click(window, "btnConvert");
        // An ASSERT inside the lambda leaves only the lambda. It keeps the second click from going
        // to a window that has already closed.
        ASSERT_TRUE(window.isVisible());
        Click(window, "btnConvert");
    });
    EXPECT_EQ(made, folder.Path("Jobs\\MILL.job"));
    // Two outlets, not the three of Mill.TYL, show that the contents were replaced and not just
    // the path returned.
    EXPECT_EQ(Connection(made, OpenMode::ReadOnly).Scalar("SELECT COUNT(*) FROM Outlets").ToInt(), 2);
}

TEST_F(ExtImportWindowTest, OffersDatListingsOnlyToThoseWhoMayConvertThem) {
    context.roles.adminMode = false;
    settings.WriteString("DatSettings", "ImportDatRdo", "4");
    settings.WriteString("DatSettings", "ImportTYLDir", folder.Path("Src\\"));
    // Only its name matters, since this file is listed but never converted.
    folder.Write("Src\\Stock.TYL", "Type: Stocklist");
    Convert([](QWidget& window) {
        EXPECT_FALSE(CanSee(window, "rdoDAT"));
        EXPECT_EQ(TextOf(window, "lblTitle"), "Import TYL");
        EXPECT_EQ(TextOf(window, "chkCombinePG"), "Combine Qty of like items in PipeGroups");
        EXPECT_FALSE(CanSee(window, "chkLabelColors"));
        // Sample.DAT lies in the same folder and must not appear while TYL is the type.
        EXPECT_THAT(ItemsOf(Find(window, "lbxEXT"), "lbxSourceFiles"), testing::ElementsAre("Stock.TYL"));
        Click(window, "rdoHPO");
        EXPECT_EQ(TextOf(window, "lblTitle"), "Import HPO");
        EXPECT_FALSE(CanSee(window, "chkCombinePG"));
        Click(window, "btnAbort");
    });
    // The flag file alone opens DAT imports, as adminMode is still false at this point.
    CreateFlagFile(FlagFile::DatImporting);
    Convert([](QWidget& window) {
        EXPECT_TRUE(CanSee(window, "rdoDAT"));
        Click(window, "rdoDAT");
        EXPECT_EQ(TextOf(window, "lblTitle"), "Import DAT");
        EXPECT_THAT(ItemsOf(Find(window, "lbxEXT"), "lbxSourceFiles"), testing::ElementsAre("Sample.DAT"));
        Click(window, "btnAbort");
    });
    context.roles.adminMode = true;
    folder.Write("Src\\Stock.TYLX", "<?xml version=\"1.0\"?>");
    // Written again because the type last chosen is remembered even after an abort, and the
    // windows above ended on HPO and then DAT.
    settings.WriteString("DatSettings", "ImportDatRdo", "4");
    Convert([](QWidget& window) {
        EXPECT_EQ(TextOf(window, "lblEXT"), "TYL/TYLX file to import");
        EXPECT_THAT(ItemsOf(Find(window, "lbxEXT"), "lbxSourceFiles"), testing::ElementsAre("Stock.TYL", "Stock.TYLX"));
        Click(window, "btnAbort");
    });
}

TEST_F(ExtImportWindowTest, ConvertsAProjectDatabaseWithTheOptionsOfItsKind) {
    folder.Write("Src\\Clinic.HLF", ReadFileBytes(ShippedFolder() + "examples\\Sample.HLF"));
    settings.WriteString("DatSettings", "ImportHLFDir", folder.Path("Src\\"));
    prompts.Allow("");
    const QString path = Convert([&](QWidget& window) {
        Click(window, "rdoHLF");
        EXPECT_EQ(TextOf(window, "lblTitle"), "Import HLF using:");
        EXPECT_EQ(TextOf(window, "lblHTJname"), LocalPath(context.folders.htjFolder + context.folders.htjFileName));
        EXPECT_TRUE(CanSee(window, "chkCutPipe"));
        EXPECT_TRUE(CanSee(window, "chkAddDotLinesM"));
        EXPECT_FALSE(CanSee(window, "chkCombinePG"));
        EXPECT_THAT(ItemsOf(Find(window, "lbxEXT"), "lbxSourceFiles"), testing::ElementsAre("Clinic.HLF"));
        TypeInto(window, "edtJob", "clinic");
        ClickItem(Find(window, "lbxEXT"), "lbxSourceFiles", "Clinic.HLF");
        Click(window, "chkAddDotLinesL");
        Click(window, "btnView");
        // An HLF is viewed in a window of the program itself, where a DAT listing goes to an
        // outside one, so the check looks among Qt's top-level widgets. These include hidden ones,
        // hence the test of isVisible as well as the name.
        const auto windows = QApplication::topLevelWidgets();
        EXPECT_TRUE(std::ranges::any_of(
            windows, [](const QWidget* shown) { return shown->objectName() == "frmHlf" && shown->isVisible(); }));
        EXPECT_TRUE(IsWholeAndReadable(window));
        Screenshot(window, "ext_import_hlf");
        Click(window, "btnConvert");
    });
    EXPECT_EQ(path, folder.Path("Jobs\\CLINIC.job"));
    EXPECT_EQ(settings.ReadString("DatSettings", "ImportDatRdo"), "0");
    Connection job(path, OpenMode::ReadOnly);
    // Finding a line by its label shows that rows came across, not just that an empty job was
    // made.
    EXPECT_TRUE(job.QueryFirst("SELECT * FROM Line WHERE Label = '1.1'"));
    // The error file names the files as the desktop shows them.
    const QString errors = QString::fromUtf8(folder.Read("Jobs\\CLINIC_Errors.txt"));
    const QString htj = LocalPath(context.folders.htjFolder + context.folders.htjFileName);
    EXPECT_TRUE(errors.contains("create " + LocalPath(path) + " from"));
    EXPECT_TRUE(errors.contains("Using translation file " + htj + " for")) << errors.toStdString();
    EXPECT_TRUE(errors.contains("are added to " + htj + " with")) << errors.toStdString();
}

// A hanger whose part the translation table does not know comes in as "???", and the error file says so.
TEST_F(ExtImportWindowTest, AStockListsUnknownHangerIsNamedInTheErrorFile) {
    // TYLX content is saved under a .TYL name on purpose of the test, and the import has to read
    // it all the same.
    folder.Write("Src\\Stock.TYL", ReadFileBytes(QString(KORVEL_EXAMPLES) + "Sample.TYLX"));
    settings.WriteString("DatSettings", "ImportTYLDir", folder.Path("Src\\"));
    prompts.Allow("");
    const QString path = Convert([](QWidget& window) {
        // No type was stored in the settings, so the window opens on DAT and has to be switched.
        Click(window, "rdoTYL");
        TypeInto(window, "edtJob", "stock");
        ClickItem(Find(window, "lbxEXT"), "lbxSourceFiles", "Stock.TYL");
        Click(window, "btnConvert");
    });
    EXPECT_EQ(Connection(path, OpenMode::ReadOnly).Scalar("SELECT Abbr FROM Line WHERE Label = 'H1'").ToText(), "???");
    EXPECT_TRUE(QString::fromUtf8(folder.Read("Jobs\\STOCK_Errors.txt"))
                    .contains("Hanger part number not in STJ table: ZZHGR, Label:H1"));
}

TEST_F(ExtImportWindowTest, OffersHlfFilesOnlyToThoseWhoMay) {
    context.roles.adminMode = false;
    prompts.Expect("Please send the HLF file you want to Import");
    Convert([](QWidget& window) {
        Click(window, "rdoHLF");
        // The click on HLF is not honoured: after the prompt the window stands on HPO, and that is
        // the type remembered below.
        EXPECT_EQ(TextOf(window, "lblTitle"), "Import HPO");
        Click(window, "btnAbort");
    });
    EXPECT_EQ(settings.ReadString("DatSettings", "ImportDatRdo"), "3");
}

TEST_F(ExtImportWindowTest, ADroppedFileFillsTheSideOfItsKindAndLeavesTheTypeAsChosen) {
    for (const char* name : {"Other\\Plan.TYLX", "Other\\Plan.HLO", "Other\\Dock.job", "Other\\Plan.HLF"})
        folder.Write(name, "");
    // Sends the enter event before the drop, in the order Qt delivers them. The events only point
    // to the mime data, so it must outlive both; sendEvent returns once each has been handled,
    // which makes a local object enough.
    const auto drop = [this](QWidget& window, const QString& name) {
        QMimeData files;
        files.setUrls({QUrl::fromLocalFile(folder.Local("Other\\" + name))});
        QDragEnterEvent enter({9, 9}, Qt::CopyAction, &files, Qt::LeftButton, {});
        QDropEvent dropped({9, 9}, Qt::CopyAction, &files, Qt::LeftButton, {});
        QApplication::sendEvent(&window, &enter);
        QApplication::sendEvent(&window, &dropped);
    };
    Convert([&](QWidget& window) {
        EXPECT_EQ(TextOf(window, "lblTitle"), "Import DAT");
        // Only the last three letters tell the kind.
        for (const char* ignored : {"Plan.TYLX", "Plan.HLO"}) {
            drop(window, ignored);
            EXPECT_EQ(TextOf(window, "edtEXT"), "") << ignored;
            EXPECT_EQ(TextOf(window, "edtJob"), "") << ignored;
        }
        drop(window, "Dock.job");
        EXPECT_EQ(TextOf(window, "edtJob"), "Dock.job");
        EXPECT_EQ(TextOf(window, "edtEXT"), "");
        drop(window, "Plan.HLF");
        EXPECT_EQ(TextOf(window, "edtEXT"), "Plan.HLF");
        // The source box now names an HLF while the type is still DAT; a drop does not switch it.
        EXPECT_EQ(TextOf(window, "lblTitle"), "Import DAT");
        // Each drop also moves the list on its own side to the folder the file came from.
        EXPECT_EQ(Find<FileBrowser>(window, "lbxEXT").Folder(), folder.Path("Other\\"));
        EXPECT_EQ(Find<FileBrowser>(window, "lbxJob").Folder(), folder.Path("Other\\"));
        Click(window, "btnAbort");
    });
}

// The arrows in the source box walk its list, and the Network buttons take a file from anywhere for either side.
TEST_F(ExtImportWindowTest, TheArrowsAndTheNetworkButtonsPickTheFiles) {
    folder.Write("Src\\Second.DAT", folder.Read("Src\\Sample.DAT"));
    folder.Write("Far\\Dock.job", "");
    folder.Write("Far\\Mill.DAT", folder.Read("Src\\Sample.DAT"));
    // The answers are used in order, so the job button has to be clicked before the source button.
    prompts.ExpectFile("", folder.Path("Far\\Dock.job")).ExpectFile("", folder.Path("Far\\Mill.DAT"));
    Convert([&](QWidget& window) {
        // Enter in the job box goes on to the source while it has no name.
        TypeInto(window, "edtJob", "mill{Enter}");
        EXPECT_EQ(QApplication::focusWidget(), &Find(window, "edtEXT"));
        TypeInto(window, "edtEXT", "{Down}");
        EXPECT_EQ(TextOf(window, "edtEXT"), "Sample.DAT");
        // Type sends keys to whatever has the focus, so this relies on the source box still having
        // it. Up on the first file stays there and does not wrap round.
        Type("{Up}{Up}");
        EXPECT_EQ(TextOf(window, "edtEXT"), "Sample.DAT");
        // With two files listed, the first Down reaches Second.DAT and the other two have nowhere
        // to go.
        Type("{Down}{Down}{Down}");
        EXPECT_EQ(TextOf(window, "edtEXT"), "Second.DAT");
        Click(window, "btnNetworkJob");
        EXPECT_EQ(TextOf(window, "edtJob"), "Dock.job");
        EXPECT_EQ(Find<FileBrowser>(window, "lbxJob").Folder(), folder.Path("Far\\"));
        Click(window, "btnNetworkExt");
        EXPECT_EQ(TextOf(window, "edtEXT"), "Mill.DAT");
        EXPECT_EQ(Find<FileBrowser>(window, "lbxEXT").Folder(), folder.Path("Far\\"));
        Click(window, "btnAbort");
    });
    prompts.Verify();
    // Each box opens in the folder its own side was showing. The second still starts in Src, even
    // though the job side had moved to Far by then.
    EXPECT_EQ(prompts.fileBoxes.at(0).path, folder.Path("Jobs\\"));
    EXPECT_EQ(prompts.fileBoxes.at(1).path, folder.Path("Src\\"));
}

TEST_F(ExtImportWindowTest, ViewOpensAListingInTheViewerProgram) {
    Convert([](QWidget& window) {
        ClickItem(Find(window, "lbxEXT"), "lbxSourceFiles", "Sample.DAT");
        Click(window, "btnView");
        Click(window, "btnAbort");
    });
    ASSERT_EQ(launcher.started.size(), 1u);
    EXPECT_EQ(launcher.started[0].program, "NotePad.exe");
    // The program is given the local spelling of the path, while the desktop below is given the
    // folder.Path form.
    EXPECT_EQ(launcher.started[0].arguments, QStringList{folder.Local("Src\\Sample.DAT")});
    EXPECT_TRUE(launcher.opened.isEmpty());
    // Without that program the desktop opens the file with whatever it uses for text.
    launcher.status = LaunchStatus::NotFound;
    Convert([](QWidget& window) {
        ClickItem(Find(window, "lbxEXT"), "lbxSourceFiles", "Sample.DAT");
        Click(window, "btnView");
        Click(window, "btnAbort");
    });
    EXPECT_EQ(launcher.opened, QStringList{folder.Path("Src\\Sample.DAT")});
}

// Without a translation file nothing could be converted, so the user is sent to choose one, and Convert waits for it.
TEST_F(ExtImportWindowTest, AProjectDatabaseWaitsForATranslationFile) {
    // A copy, because the next line replaces the folder and the handler needs the real one to put
    // back.
    const QString htjFolder = context.folders.htjFolder;
    context.folders.htjFolder = folder.Path("NoHtj\\");
    bool chosen = false;
    // Plays the user in the choosing window: turns the first request down, and once chosen is set,
    // puts the real folder back and answers Ok. It is captured by reference so that the steps
    // below can change its answer.
    context.windows.Provide<SelectFile>([&](const SelectFile& asked) {
        EXPECT_EQ(asked.mode, ImportMode::HTJselect);
        if (!chosen)
            return SelectFile::Result{};
        context.folders.htjFolder = htjFolder;
        return SelectFile::Result{.answer = Answer::Ok};
    });
    // Two prompts, one for each click on rdoHLF, since the file is looked for again every time
    // that type is picked.
    prompts
        .Expect("Could not find the conversion file:\r\n" + folder.Local("NoHtj\\" + context.folders.htjFileName) +
                "\r\n\r\nPlease select a conversion file in the next step.")
        .Expect("Could not find the conversion file");
    Convert([&](QWidget& window) {
        Click(window, "rdoHLF");
        EXPECT_EQ(TextOf(window, "lblHTJname"), "HTJ file not found");
        EXPECT_FALSE(CanUse(window, "btnConvert"));
        // A DAT listing needs no translation file, so Convert comes back as soon as the type
        // changes.
        Click(window, "rdoDAT");
        EXPECT_TRUE(CanUse(window, "btnConvert"));
        chosen = true;
        Click(window, "rdoHLF");
        EXPECT_TRUE(CanUse(window, "btnConvert"));
        EXPECT_EQ(TextOf(window, "lblHTJname"), LocalPath(htjFolder + context.folders.htjFileName));
        Click(window, "btnAbort");
    });
    prompts.Verify();
    // The folder found through the choice is remembered even though the window was then aborted.
    EXPECT_EQ(settings.ReadString("HTJSettings", "HTJDir"), htjFolder);
}

}  // namespace
}  // namespace korvel
