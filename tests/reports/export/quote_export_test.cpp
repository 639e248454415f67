#include "reports/export/quote_export.h"

#include "core/context.h"
#include "core/roles.h"
#include "data/worktable/internal_values.h"
#include "kit/failing_writes.h"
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

TEST_F(QuoteExportTest, SavingKeepsTheEarlierQuoteWholeWhateverWriteFails) {
    const QByteArray first = "<first/>\r\n", second = "<second/>\r\n";
    const QString xml = folder.Path("XML");
    const int writes = FailEachWrite({
        .prepare =
            [&] {
                for (const QString& name : ListFiles(xml))
                    DeleteFile(xml + "\\" + name);
                SaveQuote(xml, "Mill", first);
            },
        .run = [&] { SaveQuote(xml, "Mill", second); },
        .check =
            [&] {
                // The earlier quote is still the quote, or has been kept as the previous one.
                const QByteArray now = folder.Read("XML\\Mill.XML");
                EXPECT_TRUE(now == first || (now == second && folder.Read("XML\\Mill_Previous1.XML") == first));
            },
    });
    EXPECT_GT(writes, 0);
    EXPECT_EQ(folder.Read("XML\\Mill.XML"), second);
    SaveQuote(xml, "Mill", first);
    EXPECT_EQ(folder.Read("XML\\Mill_Previous2.XML"), second);
}

TEST_F(QuoteExportTest, TheQuoteOfTheWholeJobIsWellFormedAndNamesEveryLine) {
    const BuiltQuote quote = BuildQuote(db, job, Mill());
    const QString path = SaveQuote(folder.Path("XML"), "Mill", quote.document);
    EXPECT_EQ(XmlLintErrors(folder.Local("XML/Mill.XML")), "");
    EXPECT_GT(quote.document.count("<QuoteLine>"), 10);
    EXPECT_EQ(quote.notes.missingParts.first(), "Missing Part numbers discovered in: Mill.job");
    (void)path;
}

}  // namespace
}  // namespace korvel
