#include "reports/export/quote_export.h"

#include "core/context.h"
#include "core/roles.h"
#include "data/worktable/internal_values.h"
#include "kit/outside_xml.h"
#include "kit/sample_job.h"
#include "kit/shop.h"
#include "platform/db/connection.h"
#include "platform/system/files.h"
#include "reports/export/quote_document.h"

namespace korvel {
namespace {

class QuoteExportTest : public ShopTest {
protected:
    QuoteExportTest() { (void)SetInternalValues(db, job, {}); }

    ExportChoices Mill() const {
        return {.jobFileName = "Mill.job",
                .fabWarehouse = "2567",
                .activeWarehouse = "2567",
                .laborCode = "2567",
                .customerId = "100001",
                .scrapText = "0"};
    }

    Connection job{CopySampleJob(folder)};
};

TEST_F(QuoteExportTest, TheLooseHalfQuotesTheJobsLooseMaterialAsLoose) {
    (void)BuildQuote(db, job, Mill());
    ExportChoices choices = Mill();
    choices.fab = false;
    choices.loose = true;
    choices.activeWarehouse = "2610";
    const BuiltQuote quote = BuildQuote(db, job, choices);
    const QString text = QString::fromLatin1(quote.document);
    EXPECT_GT(text.count("<QuoteLine>"), 3) << quote.notes.specialItems.join("\n").toStdString();
    EXPECT_EQ(text.count("<QuoteLine>"), text.count(">LOOSE</Code>"));
}

}  // namespace
}  // namespace korvel
