/*
 * Prints the material table to text, PDF and workbook files and reads them back with tools outside
 * the program. The fixture opens the printing window in its constructor and closes it in its
 * destructor; the window is not modal, so the tests work on it directly between calls. The prompts
 * a button will raise are laid out before the click, in the order they come. Prices come from a
 * price book built in the test folder, which the file dialog, or a provider answering in its
 * place, chooses.
 */
#include "reports/ui/material_print_window.h"

#include <QCheckBox>
#include <QJsonObject>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>

#include "core/folders.h"
#include "core/messages.h"
#include "core/output_state.h"
#include "core/requests/report_options.h"
#include "core/requests/select_file.h"
#include "core/ui/import_window.h"
#include "core/window_directory.h"
#include "data/open/databases.h"
#include "kit/outside_workbooks.h"
#include "kit/shop.h"
#include "kit/ui/driver.h"
#include "platform/db/database_file.h"
#include "platform/system/files.h"
#include "platform/system/processes.h"
#include "platform/system/settings.h"
#include "platform/system/text_file.h"

namespace korvel {
namespace {

class MaterialPrintWindowTest : public ShopTest {
protected:
    MaterialPrintWindowTest() {
        ProvideMaterialPrint(db);
        context.windows.Open(PrintMaterial{});
        window = QApplication::activeWindow() ? QApplication::activeWindow() : nullptr;
        // The window is looked up by its object name, as the active window may be another one or
        // none. The tests assert that the pointer is set before they use it.
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top->objectName() == "frmMatlPrint" && top->isVisible())
                window = top;
        }
    }
    /// The printing window on the screen; one being let go may still be there until the events are over.
    static QWidget* ShownWindow(const QWidget* goneBy = nullptr) {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top->objectName() == "frmMatlPrint" && top->isVisible() && top != goneBy)
                return top;
        }
        return nullptr;
    }
    ~MaterialPrintWindowTest() override {
        // A test may have closed the window itself, so only one still visible is closed here. This
        // runs before the base class is destroyed, and Settle lets the closing finish while the
        // context and the databases still exist.
        if (window && window->isVisible())
            Click(*window, "btnAbort");
        Settle();
    }

    /// A price book with one priced part, as the price book window writes it.
    QString PriceBook(const QString& part, const QString& path) {
        // The shipped example is opened for reading only and copied, so the new book has the real
        // tables while the example stays as it is.
        Connection book(ShippedFolder() + "examples\\Defprices.prb", OpenMode::ReadOnly);
        CopyDatabase(book, path);
        Connection priced(path);
        // Emptied first, so that the one part inserted is the only one with a price. The tests
        // rely on this when they look for "$7.25" exactly once.
        priced.Execute("DELETE FROM Parts");
        priced.Execute("INSERT INTO Parts (PartNo, Price) VALUES (?, 7.25)", {part});
        return path;
    }

    /// Category 07 alone, with its first item priced in a book that the dialog chooses.
    void PriceCategorySeven() {
        TypeInto(*window, "edtMatlCats", "07");
        // The part must have a number, since the book knows its prices by part number; items with
        // an empty PartNo are passed over. The first one by ListNo is taken.
        PriceBook(db.Files()
                      .matl->Scalar("SELECT PartNo FROM Matl WHERE CatNo='07' AND PartNo > '' ORDER BY ListNo")
                      .ToText()
                      .trimmed(),
                  folder.Path("Acme.PRB"));
        // Answers in place of the dialog. The book is asked for on printing and not as the box is
        // checked: the test with the real dialog scripts it only after checking the box.
        context.windows.Provide<SelectFile>([&](const SelectFile& request) {
            EXPECT_EQ(request.mode, ImportMode::PRBselect);
            EXPECT_TRUE(request.priceBook.offerNoPrices);
            return SelectFile::Result{Answer::Ok, folder.Path(), {"Acme.PRB"}};
        });
        Click(*window, "chkMatlPrice");
    }

    // Not owned by the fixture. A test that opens the printing window again has to look it up
    // anew, as the old one may have been replaced.
    QWidget* window = nullptr;
};

TEST_F(MaterialPrintWindowTest, WritesTheTextFileAndThePdfWithTheSameRows) {
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(IsWholeAndReadable(*window));
    Screenshot(*window, "material-printing");
    PriceCategorySeven();

    prompts.ExpectInput("Enter output file name", folder.Path("Matl.TXT"))
        .Expect("Include items without a price?", Answer::Yes)
        .Expect("fixed font");
    Click(*window, "btnPrint");
    const QStringList lines = ReadLines(folder.Path("Matl.TXT"));
    // The first line of the file names the book in full, with its folder, so the reader can tell
    // which prices were used.
    EXPECT_TRUE(lines.front().endsWith("Prices based on: " + folder.Path() + "Acme.PRB"));
    EXPECT_EQ(launcher.opened.back(), folder.Path("Matl.TXT"));

    // Answering No leaves only the items with a price. Category 07 has one such item, so a single
    // dollar sign is expected in the whole PDF.
    prompts.ExpectInput("Enter output file name", folder.Path("Matl.PDF"))
        .Expect("Include items without a price?", Answer::No);
    Click(*window, "btnPDF");
    EXPECT_THAT(MainMessages(), testing::Contains(MainMessage::OpenReportPdf));
    // The "-" sends the text to standard output, and -layout keeps the columns side by side as
    // printed.
    const QString text = RunProcess({"pdftotext", {"-layout", folder.Local("Matl.PDF"), "-"}}).output;
    EXPECT_TRUE(text.contains("Material Table:")) << text.toStdString();
    EXPECT_TRUE(text.contains("$7.25")) << text.toStdString();
    EXPECT_EQ(text.count("$"), 1);

    // The choices are stored as the window closes, so the settings are read only after this click.
    Click(*window, "btnAbort");
    EXPECT_EQ(settings.ReadString("MatlPrintSettings", "MatlCatText"), "07");
    EXPECT_TRUE(settings.ReadBool("MatlPrintSettings", "MatlPrice"));
}

// The material window's Print brings back the window in use, with choices that are not to be remembered; the main
// window's menu starts anew.
TEST_F(MaterialPrintWindowTest, PrintFromTheMaterialWindowKeepsTheChoicesAndTheMenuStartsAfresh) {
    ASSERT_NE(window, nullptr);
    Click(*window, "chkRemember");
    Click(*window, "chkAbbr");
    TypeInto(*window, "edtMatlCats", "07");
    context.windows.Open(PrintMaterial{});
    Settle();
    window = ShownWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(Find<QCheckBox>(*window, "chkAbbr").isChecked());
    EXPECT_EQ(TextOf(*window, "edtMatlCats"), "07");

    context.windows.Open(PrintMaterial{.afresh = true});
    Settle();
    // The window of the first part may still be visible for a moment. It is passed as the one to
    // skip, or the checks below could read its choices and not those of the new window.
    window = ShownWindow(window);
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(Find<QCheckBox>(*window, "chkAbbr").isChecked());
    EXPECT_EQ(TextOf(*window, "edtMatlCats"), "");
}

TEST_F(MaterialPrintWindowTest, TheWorkbookHoldsTheSameRowsForAnOutsideReader) {
    ASSERT_NE(window, nullptr);
    PriceCategorySeven();
    // A name ending in .xlsx is refused before anything else is asked, so no question about items
    // without a price is expected here.
    prompts.ExpectInput("Enter output file name", folder.Path("Matl.xlsx")).Expect("Can only create .XLS files");
    Click(*window, "btnXLS");

    prompts.ExpectInput("Enter output file name", folder.Path("Matl.XLS"))
        .Expect("Include items without a price?", Answer::Yes)
        .Expect("Open XLS?\r\n" + folder.Local("Matl.XLS"), Answer::No);
    Click(*window, "btnXLS");
    const int items = db.Files().matl->Scalar("SELECT COUNT(*) FROM Matl WHERE CatNo='07'").ToInt();
    // As the outside world reads it, and as LibreOffice opens it.
    for (const QString& path :
         {folder.Path("Matl.XLS"), ConvertWithLibreOffice(folder.Path("Matl.XLS"), "xlsx", folder.Path("Office\\"))}) {
        const QJsonObject book = ReadOutside(path);
        const auto text = [&](int row, int column) { return OutsideCell(book, 0, row, column)["value"].toString(); };
        EXPECT_EQ(text(0, 0), "Korvel");
        EXPECT_TRUE(text(0, 1).startsWith("Matl Version: "));
        EXPECT_EQ(text(0, 5), "Prices based on: " + folder.Path() + "Acme.PRB");
        EXPECT_EQ(text(2, 0), "Material Table:");
        QStringList headings;
        for (int column = 0; column < 6; ++column)
            headings << text(3, column);
        EXPECT_EQ(headings, QStringList({"Abbr", "Description", "Sizes", "Finish", "Merrow#", "Cost"}));
        int rows = 0;
        int priced = 0;
        // Twice as many rows as items are read, which takes in blank rows between them and would
        // also bring to light rows of another category. With 10 items, rows 4 to 23 are read and
        // exactly 10 must have an Abbr.
        for (int row = 4; row < 4 + 2 * items; ++row) {
            rows += text(row, 0).isEmpty() ? 0 : 1;
            priced += text(row, 5) == "$7.25" ? 1 : 0;
        }
        EXPECT_EQ(rows, items);
        EXPECT_EQ(priced, 1);
    }
}

TEST_F(MaterialPrintWindowTest, TheBookDialogOpensOnTheBookUsedLast) {
    ASSERT_NE(window, nullptr);
    folder.Write("Books\\Other.PRB");
    // The second book makes the choice a real one: the dialog has to select Acme.PRB from the
    // settings, not just the only file there. The part "none" is there to give the book a row.
    PriceBook("none", folder.Path("Books\\Acme.PRB"));
    settings.WriteString("PRBSettings", "PRBDir", folder.Path("Books\\"));
    settings.WriteString("PRBSettings", "PRBFile", "Acme.PRB");
    // The real dialog is used here. std::cref passes the context by reference, as bind_front would
    // otherwise store a copy of it.
    context.windows.Provide<SelectFile>(std::bind_front(ShowImportWindow, std::cref(context)));
    Click(*window, "chkMatlPrice");
    TypeInto(*window, "edtMatlCats", "07");

    QStringList offered;
    const WhenModal dialog("frmImport", [&](QWidget& books) {
        // Folder and selection are noted before the import button is clicked, so they are what the
        // dialog opened with.
        offered << TextOf(books, "lblSourceData");
        for (const QListWidgetItem* book : books.findChild<QListWidget*>("lbxSourceFiles")->selectedItems())
            offered << book->text();
        Click(books, "btnImport");
    });
    prompts.ExpectInput("Enter output file name", folder.Path("Matl.TXT"))
        .Expect("Include items without a price?", Answer::Yes)
        .Expect("fixed font");
    Click(*window, "btnPrint");
    EXPECT_THAT(offered, testing::ElementsAre(folder.Local("Books\\"), "Acme.PRB"));
    const QStringList lines = ReadLines(folder.Path("Matl.TXT"));
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_TRUE(lines.front().endsWith("Prices based on: " + folder.Path("Books\\Acme.PRB")))
        << lines.front().toStdString();
}

TEST_F(MaterialPrintWindowTest, TellsWhenTheFileOrThePriceBookCannotBeUsed) {
    ASSERT_NE(window, nullptr);
    folder.Write("Broken.PRB", "not a database");
    context.windows.Provide<SelectFile>([&](const SelectFile&) {
        return SelectFile::Result{Answer::Ok, folder.Path(), {"Broken.PRB"}};
    });
    Click(*window, "chkMatlPrice");
    TypeInto(*window, "edtMatlCats", "07");
    // Both messages are expected from one print: a book that cannot be read does not end it, and
    // the window still goes on to the file, whose folder does not exist.
    prompts.ExpectInput("Enter output file name", folder.Path("Missing\\Matl.TXT"))
        .Expect("could not be read")
        .Expect("was not able to be created");
    Click(*window, "btnPrint");
    EXPECT_FALSE(FileExists(folder.Path("Missing\\Matl.TXT")));

    // Cancelling the choice of the book ends the print without a message and without a file, so
    // only the file name is expected as a prompt.
    context.windows.Provide<SelectFile>([&](const SelectFile&) { return SelectFile::Result{Answer::Cancel}; });
    prompts.ExpectInput("Enter output file name", folder.Path("Matl.TXT"));
    Click(*window, "btnPrint");
    EXPECT_FALSE(FileExists(folder.Path("Matl.TXT")));
}

TEST_F(MaterialPrintWindowTest, EveryPageOfThePdfIsHeadedWhereverThePageBreaks) {
    ASSERT_NE(window, nullptr);
    Click(*window, "chkAbbr");
    // 0 lines per page heads each table once; 90 gives pages longer than a sheet of paper.
    for (const char* lines : {"0", "90"}) {
        TypeInto(*window, "edtLines", lines);
        prompts.ExpectInput("Enter output file name", folder.Path("Matl.PDF"));
        Click(*window, "btnPDF");
        // pdftotext ends a page with a form feed, character 12. The text is split there, and the
        // empty piece after the last page is dropped.
        const QStringList pages =
            QString::fromUtf8(RunProcess({"pdftotext", {"-layout", folder.Local("Matl.PDF"), "-"}}).output)
                .split(QChar(12), Qt::SkipEmptyParts);
        // Several pages are needed, or the test would say nothing about what happens at a page
        // break.
        ASSERT_GT(pages.size(), 4) << lines;
        for (int page = 0; page < pages.size(); ++page) {
            // With MultilineOption the ^ matches at the start of a line anywhere in the page, so
            // the heading may stand below other lines. The blanks between its words may vary with
            // the column widths.
            static const QRegularExpression kHeading(R"(^\s*Abbr +Description)", QRegularExpression::MultilineOption);
            EXPECT_TRUE(pages[page].contains("Table:") && pages[page].contains(kHeading))
                << lines << " lines per page, page " << page + 1 << ":\n"
                << pages[page].left(400).toStdString();
        }
    }
}

}  // namespace
}  // namespace korvel
