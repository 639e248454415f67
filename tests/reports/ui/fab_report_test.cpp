#include "reports/ui/fab_report.h"

#include <QFile>

#include "core/report_options.h"
#include "data/worktable/internal_values.h"
#include "kit/code_reader.h"
#include "kit/shop.h"
#include "kit/ui/printed.h"
#include "platform/db/connection.h"
#include "platform/db/database_file.h"
#include "platform/report/outputs.h"
#include "schema/job.h"

namespace korvel {
namespace {

using testing::Contains;
using testing::ElementsAre;

class FabReportTest : public ShopTest {
protected:
    FabReportTest() { EXPECT_TRUE(SetInternalValues(db, job).completed); }

    ReportDocument Compose(const FabReportRequest& request) { return ComposeFabReport(db, job, request); }

    Connection job{CopySample()};

private:
    QString CopySample() {
        Connection sample(ShippedFolder() + "examples\\Sample.job", OpenMode::ReadOnly);
        CopyDatabase(sample, folder.Path("Mill.job"));
        return folder.Path("Mill.job");
    }
};

TEST_F(FabReportTest, PrintsBothCutLists) {
    const ReportDocument document = Compose(
        {.cutLists = {.lines = true, .weldsAndMains = true}, .cutlistJobNoBarcodes = true, .jobNumber = "4711"});
    WritePdf(document, folder.Path("Mill.pdf"));
    QFile::remove("/tmp/fabcut.pdf");
    QFile::copy(folder.Local("Mill.pdf"), "/tmp/fabcut.pdf");
    for (const ReportPage& page : document.pages)
        qDebug().noquote() << LinesOf(page).join("\n");
}

}  // namespace
}  // namespace korvel
