#include "labels/ui/hanger_printout.h"

#include "core/folders.h"
#include "kit/printers.h"
#include "kit/shop.h"
#include "kit/ui/driver.h"
#include "platform/system/files.h"
#include "platform/system/processes.h"

namespace korvel {
namespace {

class HangerPrintoutTest : public ShopTest {
protected:
    QString Printed() {
        TfrmHangerPrint window(db);
        ShowActive(window);
        Click(window, "btnPrint");
        EXPECT_FALSE(window.isVisible());
        if (const QString pictures = qEnvironmentVariable("KORVEL_SCREENSHOTS"); !pictures.isEmpty())
            QFile::copy(folder.Local("_Hangers.pdf"), pictures + "/_Hangers.pdf");
        return RunProcess({"pdftotext", {"-layout", folder.Local("_Hangers.pdf"), "-"}}).output;
    }
};

TEST_F(HangerPrintoutTest, EveryHangerAssemblyHasItsBlockAndTheLastPageSaysItEnds) {
    const std::vector<const Row*> hangers = HangerAssemblies(db, false);
    ASSERT_FALSE(hangers.empty());
    const QString text = Printed();
    for (const Row* hanger : hangers)
        EXPECT_THAT(text, HasText(hanger->Trimmed("Abbr"))) << hanger->Trimmed("Abbr");
    const QStringList pages = text.split('\f', Qt::SkipEmptyParts);
    EXPECT_THAT(pages.last(), HasText("End of printout"));
    for (int page = 0; page + 1 < pages.size(); ++page)
        EXPECT_THAT(pages[page].toStdString(), testing::Not(testing::HasSubstr("End of printout")));
}

TEST_F(HangerPrintoutTest, WithoutHangerAssembliesThereIsNothingToPrint) {
    EditCatalogue("UPDATE Abbr SET Assembly=False WHERE Hanger");
    prompts.Expect("No Hanger Assemblies in table.");
    Printed();
    EXPECT_FALSE(FileExists(folder.Path("_Hangers.pdf")));
}

}  // namespace
}  // namespace korvel
