
/*
 * Drives the price view as a user would, on a scratch copy of the shipped example price book, and
 * checks what reaches the disk. Save As makes a new file and the view goes on working in it, so
 * the current price book in the context changes while a test runs. Quantities typed in the view
 * are read back from that file with plain SQL, and the open job hears of them through its mailbox.
 * A dialog handler or an expected prompt has to be set up before the step that brings it up.
 */
#include "core/requests/price_view.h"

#include <QLineEdit>

#include "core/price_book.h"
#include "core/requests/material_table.h"
#include "core/window_directory.h"
#include "kit/shop.h"
#include "kit/ui/driver.h"
#include "platform/db/database_file.h"
#include "platform/system/files.h"
#include "platform/ui/grid/grid.h"
#include "pricebook/price_books.h"
#include "pricebook/ui/price_view.h"

namespace korvel {

namespace {

class PriceViewTest : public ShopTest {};

TEST_F(PriceViewTest, QuantitiesGoIntoTheCopyAndTheJobIsTold) {
    // The current book is set first because the next line copies the example to whatever path it
    // names.
    SetCurrentPriceBook(context, folder.Path("Acme.prb"));
    CopyDatabase(ShippedFolder() + "examples\\Defprices.prb", CurrentPriceBook(context));
    std::vector<ListingMessage> told;
    const Mailbox<ListingMessage> listing(messages,
                                          [&](ListingMessage message, const MessageArgs&) { told.push_back(message); });
    // The job listed here has the number 4, the same that OpenPriceView carries below, and its
    // mailbox is the one that fills told.
    context.windows.Provide<ListOpenJobs>([&](const ListOpenJobs&) {
        return ListOpenJobs::Result{{4, "Mill.job", listing}};
    });
    ProvidePriceView(db);
    context.windows.Open(OpenPriceView{4});
    Settle();
    QWidget& view = WindowInFront();
    EXPECT_TRUE(IsWholeAndReadable(view));
    Screenshot(view, "frmPriceView");
    // The book and its folder are named as the desktop knows them.
    EXPECT_EQ(view.windowTitle(), "Price Book: " + folder.Local("Acme.prb"));
    const WhenModal saveAs("frmSaveAs", [this](QWidget& dialog) {
        EXPECT_EQ(TextOf(dialog, "lblOrigFile"), folder.Local("Acme.prb"));
        EXPECT_EQ(TextOf(dialog, "lblNewDir"), folder.Local());
        EXPECT_FALSE(CanUse(dialog, "btnOK"));
        TypeInto(dialog, "edtNewName", "Copy of book.xyz");
        Screenshot(dialog, "frmSaveAs");
        Click(dialog, "btnOK");
    });
    // The handler above types a name ending in .xyz, yet the book is looked up below as "Copy of
    // book.prb": the extension typed gives way to the book's own.
    Click(view, "btnSaveAs");
    ShowActive(view);
    TypeInto(view, "edtLocate", "ring{Enter}");
    // These quantities, 3 and 4, and the 7 typed further down make the sum of 14 expected at the
    // end, so no other part may hold a quantity.
    Type("3{Enter}4{Enter}");
    // The database cannot take a condition of so many terms.
    Find<QLineEdit>(view, "edtLocate").setText(QString("bell ").repeated(1200));
    prompts.Expect("The search is too long");
    // The field already holds 6000 characters, 1200 times "bell "; typing one more at the end is
    // what has to bring the prompt.
    TypeInto(view, "edtLocate", "{End}s");
    Find<QLineEdit>(view, "edtLocate").clear();
    TypeInto(view, "edtLocate", "bell alarm{Down}");
    Type("7");
    Click(view, "btnAddQuantities");
    Drain();
    EXPECT_EQ(told, std::vector{ListingMessage::PriceFromPriceBook});
    EXPECT_EQ(Connection(folder.Path("Copy of book.prb")).Scalar("SELECT Desc FROM Parts WHERE Qty = 7").ToText(),
              "6 ALARM BELL");
    EXPECT_EQ(Connection(CurrentPriceBook(context)).Scalar("SELECT SUM(Qty) FROM Parts").ToInt(), 14);

    // Source and target are the same file here, so the copy must fail with a prompt and a false
    // result.
    prompts.Expect("Could not copy file");
    EXPECT_FALSE(SavePriceBookAs(context, CurrentPriceBook(context)));
}

TEST_F(PriceViewTest, SaveAsTakesAWholePathTypedOrPasted) {
    SetCurrentPriceBook(context, folder.Path("Acme.prb"));
    CopyDatabase(ShippedFolder() + "examples\\Defprices.prb", CurrentPriceBook(context));
    MakeFolder(folder.Path("Books\\"));
    ProvidePriceView(db);
    context.windows.Open(OpenPriceView{4});
    Settle();
    QWidget& view = WindowInFront();
    // The first path has forward slashes and its extension, the second has backslashes and none;
    // both must end as .prb files in Books.
    for (const QString& typed : {folder.Local("Books/Shop copy.prb"), folder.Path("Books\\Branch copy")}) {
        const WhenModal saveAs("frmSaveAs", [&](QWidget& dialog) {
            TypeInto(dialog, "edtNewName", typed);
            Click(dialog, "btnOK");
        });
        Click(view, "btnSaveAs");
    }
    EXPECT_TRUE(FileExists(folder.Path("Books\\Shop copy.prb")));
    EXPECT_TRUE(FileExists(folder.Path("Books\\Branch copy.prb")));
    // The current book follows the last save, not the first.
    EXPECT_EQ(CurrentPriceBook(context), folder.Path("Books\\Branch copy.prb"));
}

}  // namespace

}  // namespace korvel
