// Converting the design programs' files into new jobs.
#include "cadimport/new_job.h"
#include "cadimport/tyl/tyl_import.h"
#include "core/folders.h"
#include "kit/benchmark.h"
#include "kit/large_job.h"
#include "kit/shop.h"
#include "platform/db/connection.h"
#include "platform/system/error.h"
#include "platform/system/files.h"
#include "platform/system/safe_replace.h"

namespace korvel {
namespace {

constexpr int kPieces = 5'000;
constexpr int kTranslationRows = 20'000;

/// Answers every question with Yes, and keeps quiet.
class QuietHost : public ImportHost {
public:
    bool Ask(const QString&, const QString&) override { return true; }
    void Tell(const QString&, const QString&) override {}
    std::optional<QString> PickDatPipe(const ChooseDatPipe&) override { return std::nullopt; }
    void Status(const QString&) override {}
    void Show(const QString&) override {}
};

/// The shipped parts, and as many made-up ones as it takes, each a size of a threaded elbow or tee.
void GrowTranslations(const QString& path, int rows) {
    Connection stj(path);
    Transaction whole(stj);
    for (int row = 0; row < rows; ++row)
        stj.Execute(
            "INSERT INTO Item (PartNo, Abbr, Size1, Size2, Size3, Finish, NoSizes) VALUES (?, ?, ?, ?, ?, ?, ?)",
            {QString("P%1").arg(row), row % 2 ? "TC" : "EC", "2", row % 2 ? "2" : "", row % 2 ? "2" : "", "Black",
             row % 2 ? 3 : 1});
    whole.Commit();
}

/// One Piping section of so many pieces, each with a part of the table, and an outlet on every tenth.
QByteArray StockList(int pieces, int rows) {
    QByteArray text =
        "Type: Stocklist\r\nProgram\r\nUnits\r\nTable: Jobs\r\nJobName,Project\r\nBENCH,BENCH\r\n"
        "Table: Piping\r\nPipeNo,Color,Label\r\n";
    for (int piece = 0; piece < pieces; ++piece)
        text += QString("%1,%2,L%1,1,2,%3,THREAD,THREAD,SCH40,,0,P%4\r\n")
                    .arg(piece)
                    .arg(piece % 7 ? "RED" : "BLUE")
                    .arg(4 + piece % 17)
                    .arg((piece * 7919) % rows)
                    .toLatin1();
    text += "Table: Outlets\r\nPipeNo,OutletNo\r\n";
    for (int piece = 0; piece < pieces; piece += 10)
        text += QString("%1,1,2,UP,,TOLET-1,,,1,,Outlet\r\n").arg(piece).toLatin1();
    return text;
}

void ImportTyl(Trial& trial) {
    Shop shop;
    GrowTranslations(shop.context.folders.stjFolder + shop.context.folders.stjFileName, trial.Size(kTranslationRows));
    shop.folder.Write("Bench.TYL", StockList(trial.Size(kPieces), trial.Size(kTranslationRows)));
    QuietHost host;
    const ConvertRequest request{.type = SourceType::Tyl,
                                 .jobFolder = shop.folder.Path(),
                                 .jobName = "BENCH",
                                 .sourceFolder = shop.folder.Path(),
                                 .sourceName = "Bench.TYL"};
    trial.Measure(
        [&] {
            if (!ConvertToJob(shop.db, request, host, {.reader = TylImport}).done)
                throw Error("The stock list was not converted.");
        },
        [&] { DeleteFile(shop.folder.Path("BENCH.job")); });
}

const Benchmark kImportTyl{"import-tyl", {.ratio = 10, .growth = 12}, ImportTyl, LargeJobFloor};

}  // namespace
}  // namespace korvel
