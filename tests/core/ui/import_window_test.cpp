/*
 * Tests the modal window in which a user picks files, a folder or a price book. A test arms a
 * callback that works the window once it is up, then opens it with a request whose mode decides
 * which files and controls are offered. The answer, folder and file names come back as the result,
 * while price options land in the context and partly in the settings. Expected prompts, files on
 * disk and messages to the main window show the side effects.
 */
#include "core/ui/import_window.h"

#include <QDropEvent>
#include <QMimeData>

#include "core/output_state.h"
#include "core/roles.h"
#include "kit/installation.h"
#include "kit/ui/driver.h"

namespace korvel {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

constexpr char kFiles[] = "lbxSourceFiles";

class ImportWindowTest : public testing::Test, protected Installation {
protected:
    ImportWindowTest() : Installation(Files::None) {
        // Each file holds its own name as its content, so a copy can be traced to its source
        // later. The extensions mix upper and lower case, which the window's file lists have to
        // treat alike.
        for (const char* name : {"Korvel.htj", "Acme.PRB", "Shop.opt", "Jobs\\Mill.job", "Jobs\\Dock.JOB",
                                 "Jobs\\School.job", "Jobs\\Notes.txt"})
            folder.Write(name, name);
        // Spelled differently from Acme.PRB on disk; the window still finds the book and reports
        // it as the disk spells it.
        settings.WriteString("PRBSettings", "PRBFile", "acme.prb");
    }

    SelectFile::Result Select(const SelectFile& request, std::function<void(QWidget&)> work) {
        // Armed before the window opens, because ShowImportWindow does not return until the window
        // has closed. The work runs inside that call, so what its lambda captures by reference is
        // still alive.
        const WhenModal dialog("frmImport", std::move(work));
        return ShowImportWindow(context, request);
    }

    SelectFile::Result SelectPriceBook(std::function<void(QWidget&)> work, PriceBookOffer offer = {true}) {
        return Select({.mode = ImportMode::PRBselect, .priceBook = offer}, std::move(work));
    }

    // Bound to the context's own price choice, so it shows the newest state after each window.
    // Choices of an earlier window in the same test are still there when the next one opens.
    const PriceChoice& price = context.output.price;
};

TEST_F(ImportWindowTest, WalksIntoAFolderAndTakesSeveralJobs) {
    const auto chosen = Select({ImportMode::JobImport, "Import Job data", folder.Path()}, [](QWidget& window) {
        EXPECT_FALSE(CanUse(window, "btnImport"));
        EXPECT_FALSE(CanSee(window, "mnuCopy"));
        // The drives and the way down are named as the desktop names them.
        EXPECT_EQ(TextOf(window, "cbxSourceDrive"), "/");
        EXPECT_EQ(ItemsOf(window, "lbxSourceDir").value(0), "/");
        DoubleClickItem(window, "lbxSourceDir", "Jobs");
        // Notes.txt lies in the same folder but is left out, as the mode lists jobs. Dock.JOB is
        // listed in spite of its capitals.
        EXPECT_THAT(ItemsOf(window, kFiles), ElementsAre("Dock.JOB", "Mill.job", "School.job"));
        Click(window, "chkMultiSelect");
        ClickItem(window, kFiles, "School.job");
        // Control adds to the selection instead of replacing it. School.job is clicked first, yet
        // the names come back in the order of the list, Dock.JOB before it.
        ClickItem(window, kFiles, "Dock.JOB", Qt::ControlModifier);
        EXPECT_TRUE(IsWholeAndReadable(window));
        Screenshot(window, "import_jobs");
        Type("{Enter}");
    });
    EXPECT_EQ(chosen.answer, Answer::Ok);
    EXPECT_EQ(chosen.folder, folder.Path("Jobs\\"));
    EXPECT_THAT(chosen.fileNames, ElementsAre("Dock.JOB", "School.job"));
}

TEST_F(ImportWindowTest, GoesToAFileThatIsDroppedOrFoundOnTheNetwork) {
    // The request names no folder. Picking the file in this prompt takes the window to Jobs and
    // selects the file there, so Import can be clicked right away.
    prompts.ExpectFile("Import", folder.Path("Jobs\\Dock.JOB"));
    const auto found = Select({ImportMode::JobImport}, [](QWidget& window) {
        Click(window, "btnNetwork");
        Click(window, "btnImport");
    });
    EXPECT_EQ(found.Path(), folder.Path("Jobs\\Dock.JOB"));

    const auto dropped = Select({ImportMode::TXTfile, "Import", folder.Path()}, [this](QWidget& window) {
        QMimeData files;
        files.setUrls({QUrl::fromLocalFile(folder.Local("Jobs\\Notes.txt"))});
        QDragEnterEvent enter({9, 9}, Qt::CopyAction, &files, Qt::LeftButton, {});
        QDropEvent drop({9, 9}, Qt::CopyAction, &files, Qt::LeftButton, {});
        // The enter event goes first, as in a real drag, where Qt offers a drop to a widget that
        // has accepted the enter. sendEvent runs the handlers before it returns, so events and
        // data can live on the stack.
        QApplication::sendEvent(&window, &enter);
        QApplication::sendEvent(&window, &drop);
        Choose(window, "mnuImport");
    });
    EXPECT_EQ(dropped.Path(), folder.Path("Jobs\\Notes.txt"));
}

TEST_F(ImportWindowTest, ChoosesAFolderWithoutAFile) {
    const auto chosen = Select({ImportMode::XLS_Input}, [](QWidget& window) {
        EXPECT_FALSE(CanSee(window, kFiles));
        Screenshot(window, "import_folder");
        Click(window, "btnImport");
    });
    EXPECT_EQ(chosen.answer, Answer::Ok);
    // There is no file name in this mode, so the path of the result is the folder itself, and the
    // answer is still Ok.
    EXPECT_EQ(chosen.Path(), folder.Path());
}

TEST_F(ImportWindowTest, OffersOnlySomeModesInAVirtualSession) {
    context.folders.virtualInstall = true;
    prompts.Expect("Editing of shared data can not be performed");
    // Refused with a prompt before there is a window to work, hence the direct call without a
    // callback. Loading a transfer, below, still opens the window.
    EXPECT_EQ(ShowImportWindow(context, {ImportMode::XLS_Transfer}).answer, Answer::Cancel);
    Select({ImportMode::XLS_LoadTransfer}, [](QWidget&) { Type("{Esc}"); });
}

TEST_F(ImportWindowTest, ForgetsAFolderThatIsGoneEvenWhenCancelled) {
    context.folders.htjFolder = folder.Path("Gone\\");
    EXPECT_EQ(Select({ImportMode::HTJselect}, [](QWidget& window) { Click(window, "imgClose"); }).answer,
              Answer::Cancel);
    // The missing folder is replaced by the installation's own as the window opens, and the change
    // outlives a cancel.
    EXPECT_EQ(context.folders.htjFolder, folder.Path());
}

TEST_F(ImportWindowTest, ACopyBecomesTheTranslationFileOnlyOnceItExists) {
    const auto copy = [](QWidget& window) { Click(window, "btnCopy"); };
    // A name that leads into another folder ends in the Copy Problem prompt, and no copy is taken
    // over.
    prompts.ExpectInput("New File Name", "Jobs\\Elsewhere").Expect("Copy Problem");
    Select({ImportMode::HTJselect}, copy);
    // The typed name gets the table's extension and matches the existing file without regard to
    // case: korvel means Korvel.htj. Agreeing to overwrite then fails, because source and target
    // are the same file, and the context and main window are left as they were.
    prompts.ExpectInput("New File Name", "korvel")
        .Expect("File: " + folder.Local("Korvel.htj") + " already exists.", Answer::Yes)
        .Expect("to itself")
        .Expect("Copy Problem");
    Select({ImportMode::HTJselect}, copy);
    EXPECT_EQ(context.folders.htjFileName, "Korvel.htj");
    EXPECT_THAT(MainMessages(), IsEmpty());

    // The typed extension is replaced, so New.Table becomes New.htj. Its content, Korvel.htj,
    // proves which file was copied.
    prompts.ExpectInput("New File Name", "New.Table");
    EXPECT_EQ(Select({ImportMode::HTJselect}, copy).answer, Answer::Ok);
    EXPECT_EQ(context.folders.htjFileName, "New.htj");
    EXPECT_EQ(folder.Read("New.htj"), "Korvel.htj");
    EXPECT_THAT(MainMessages(), ElementsAre(MainMessage::EditHlfConversionTable));
}

TEST_F(ImportWindowTest, ViewsAndDeletesFilesAndStaysOpenForOneThatVanished) {
    folder.Write("Old.opt");
    prompts.Expect("Are you sure you want to delete " + folder.Local("Old.opt") + " ?", Answer::Yes)
        .Expect("Unable to locate file: " + folder.Local("Shop.opt"));
    Select({ImportMode::OptionsSelect}, [this](QWidget& window) {
        ClickItem(window, kFiles, "Old.opt");
        Click(window, "btnView");
        EXPECT_THAT(launcher.started.at(0).arguments, ElementsAre(folder.Local("Old.opt")));
        Choose(window, "mnuDelete");
        EXPECT_THAT(ItemsOf(window, kFiles), ElementsAre("Shop.opt"));

        ClickItem(window, kFiles, "Shop.opt");
        // Removed behind the window's back while still listed. Import must then report the loss
        // and stay open, which the status text and the later click on btnAbort rely on.
        QFile::remove(folder.Local("Shop.opt"));
        Click(window, "btnImport");
        EXPECT_EQ(TextOf(window, "StatusBar"), "Unable to locate file: " + folder.Local("Shop.opt"));
        Click(window, "btnAbort");
    });
}

TEST_F(ImportWindowTest, TakesTheLastPriceBookWithFactorsThatAreNeverBelowZero) {
    context.roles.adminMode = true;
    CreateFlagFile(FlagFile::BurdenPricing);
    // No file is clicked: the book comes from the stored setting.
    const auto chosen = SelectPriceBook(
        [](QWidget& window) {
            Click(window, "chkLaborBurden");
            TypeInto(window, "edtPRBPriceMarkMat", "1.25");
            TypeInto(window, "edtBurdenMarkLabor", "-2");
            EXPECT_TRUE(IsWholeAndReadable(window));
            Screenshot(window, "import_price_book");
            Click(window, "btnImportTotal");
        },
        {.withOptions = true, .typicalLabor = true});
    EXPECT_EQ(chosen.answer, Answer::Ok);
    EXPECT_EQ(price.priceBookFolder + price.priceBookFileName, folder.Path("Acme.PRB"));
    EXPECT_EQ(price.priceMaterialFactor, 1.25);
    // After -2 was typed the factor is 1, so a negative entry is neither used nor cut to 0.
    EXPECT_EQ(price.priceBurdenFactor, 1);
    EXPECT_TRUE(price.priceTotalOnly && price.priceUseBurden && price.priceTypicalWelds);

    // The first window left both flags true, so this one must actively clear them: the total by
    // the plain Import button, the burden by an absorption of 0. The material factor of 1.25 is
    // carried over.
    SelectPriceBook([](QWidget& window) { Click(window, "btnImport"); }, {.withOptions = true, .fabAbsorption = 0});
    EXPECT_FALSE(price.priceTotalOnly || price.priceUseBurden) << "a branch without absorption has no burden rate";
    EXPECT_EQ(price.priceMaterialFactor, 1.25);
}

TEST_F(ImportWindowTest, TheGroupingNamesLabourOnlyWhereThePricesCarryIt) {
    context.roles.adminMode = true;
    for (const bool noLabor : {false, true}) {
        QString grouping;
        SelectPriceBook(
            [&grouping](QWidget& window) {
                // Read while the window still exists and compared after it has closed. The doubled
                // ampersand is Qt's way of writing one that is shown as such and not taken for a
                // shortcut key.
                grouping = TextOf(window, "chkPriceGroup");
                Click(window, "btnAbort");
            },
            {.withOptions = true, .priceNoLabor = noLabor});
        EXPECT_EQ(grouping, noLabor ? "Group Fab material && Loose seperately"
                                    : "Group Fab material, Loose, && Labor seperately");
    }
}

TEST_F(ImportWindowTest, LaborOnlyPricesFromTheTableNeedNoBook) {
    context.roles.managerMode = true;
    CreateFlagFile(FlagFile::AllowLaborCosts);
    CreateFlagFile(FlagFile::BurdenPricing);
    const auto chosen = SelectPriceBook([](QWidget& window) {
        Click(window, "chkLaborTable");
        Click(window, "chkLaborBurden");
        // Burden pricing on top of the labor table locks labor-only prices and hides the cost
        // price. The second click on the box below takes burden off again, which brings
        // chkCostPrice back for the next step.
        EXPECT_FALSE(CanUse(window, "chkLaborOnlyPrices"));
        EXPECT_FALSE(CanSee(window, "chkCostPrice"));
        Click(window, "chkLaborBurden");
        Click(window, "chkCostPrice");
        EXPECT_FALSE(CanUse(window, "btnImport"));
        EXPECT_EQ(TextOf(window, "btnNoPrices"), "Labor Prices");
        Click(window, "btnNoPrices");
    });
    // The answer is No because no book was taken, but the price flags are filled in all the same.
    // A caller that looks at the answer alone would miss the labor prices.
    EXPECT_EQ(chosen.answer, Answer::No);
    EXPECT_EQ(price.priceBookFileName, "");
    EXPECT_TRUE(price.priceLaborOnly && price.priceUseLaborTable && price.priceIncludeCost);
    EXPECT_TRUE(settings.ReadBool("Settings", "PriceLaborTable"));
}

TEST_F(ImportWindowTest, APlainUserGetsNoPricingOptions) {
    // Left over as if from a user with more rights. Without a role the option is hidden, and the
    // stored value must not slip into the price choice.
    settings.WriteBool("Settings", "PriceLaborTable", true);
    SelectPriceBook([](QWidget& window) {
        for (const char* option : {"edtPRBPriceMarkMat", "chkLaborTable", "chkLaborBurden", "chkCostPrice"})
            EXPECT_FALSE(CanSee(window, option)) << option;
        Screenshot(window, "import_plain_user");
        Click(window, "btnImport");
    });
    EXPECT_FALSE(price.priceUseLaborTable);

    // In this mode btnCopy declines prices, while for translation tables it copies a file.
    const auto declined = SelectPriceBook([](QWidget& window) { Click(window, "btnCopy"); }, {.offerNoPrices = true});
    EXPECT_EQ(declined.answer, Answer::No);
}

}  // namespace
}  // namespace korvel
