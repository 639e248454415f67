// The pieces-per-hour export for five locations of the large catalogue, as a workbook with labour costs and as
// a PDF.
#include "catalogue/ui/shop_reports.h"
#include "core/roles.h"
#include "data/catalogue/catalogue.h"
#include "data/open/databases.h"
#include "kit/benchmark.h"
#include "kit/catalogue_floor.h"
#include "kit/large_catalogue.h"
#include "kit/shop.h"
#include "platform/report/outputs.h"
#include "platform/system/error.h"
#include "platform/system/files.h"

namespace korvel {
namespace {

// Times one choice of locations being written twice, as a workbook through
// WritePiecesPerHourWorkbook and as a PDF composed by ComposeReport and written by WritePdf. The
// choice is filled once before timing; only its file name changes between the two outputs.
constexpr int kLocations = 5;

void ExportFiveLocations(Trial& trial) {
    Shop shop;
    UseLargeCatalogue(shop, trial.Size(kLargeCatalogueItems));
    shop.context.roles.adminMode = true;
    // Gives every branch the same absorption and markup figures before the branch rows are copied
    // into the choice.
    shop.EditCatalogue("UPDATE Branches SET FabAbsorption = 40, WeldAbsorption = 50, LaborMarkup = 1.5");
    ShopExport choice{.oneLocation = false, .labourCost = true};
    for (const Row& branch : shop.db.Tables().Table("Branches"))
        if (!branch.Get("Satellite").ToBool() && choice.locations.size() < kLocations)
            choice.locations.push_back(branch);
    shop.prompts.Allow("has been saved.");
    trial.Measure([&] {
        choice.file = shop.folder.Path("Rates.xls");
        if (!WritePiecesPerHourWorkbook(shop.db, choice))
            throw Error("The workbook was not written.");
        choice.file = shop.folder.Path("Rates.pdf");
        const ReportDocument document = ComposeReport(PiecesPerHourReport(shop.db, choice));
        WritePdf(document, choice.file);
        // A single page counts as a report without rows, so the PDF must have at least two.
        if (document.pages.size() < 2 || !FileExists(choice.file))
            throw Error("The report has no rows.");
    });
}

const Benchmark kPphExport{"pph-export", {.ratio = 10, .growth = 12}, ExportFiveLocations, ReadCatalogueFloor};

}  // namespace
}  // namespace korvel
