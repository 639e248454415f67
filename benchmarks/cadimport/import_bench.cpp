// Converting the design programs' files into new jobs.
#include "cadimport/dat/dat_import.h"
#include "cadimport/hlf/hlf_import.h"
#include "cadimport/hpo/hpo_import.h"
#include "cadimport/new_job.h"
#include "cadimport/tyl/tyl_import.h"
#include "core/folders.h"
#include "kit/benchmark.h"
#include "kit/large_job.h"
#include "kit/shop.h"
#include "listing/job/job_session.h"
#include "listing/job/open/define_job.h"
#include "listing/job/synch/resynch.h"
#include "platform/db/connection.h"
#include "platform/system/error.h"
#include "platform/system/files.h"
#include "platform/system/safe_replace.h"
#include "schema/job.h"

namespace korvel {
namespace {

// Makes a source file for each of four import formats in the shop's folder and times ConvertToJob
// turning it into BENCH.job. The text generators derive their records from a running index, so
// equal sizes give equal files. Each timed function writes its source, fills a ConvertRequest,
// passes the format's reader to the conversion and deletes the job file between runs. Only the HLF
// case goes on to open and synchronise the new job within the measured time.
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
    // One transaction for all the inserts; with SQLite, each statement would otherwise be
    // committed on its own, which is very slow for 20,000 rows.
    Transaction whole(stj);
    // Even rows become EC with one size, odd rows TC with three, and NoSizes follows suit. Row 4
    // is P4, EC, size 2; row 5 is P5, TC, sizes 2, 2 and 2.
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
    // The part number jumps about the table instead of following the pieces: with 20,000 rows,
    // piece 3 gets 23757 % 20000, so P3757. As 7919 shares no factor with 20,000, 5,000 pieces
    // name 5,000 different parts. The product must fit an int, which holds up to about 271,000
    // pieces. Piece 0 is BLUE, as is every seventh one after it, and %3 runs from 4 to 20.
    for (int piece = 0; piece < pieces; ++piece)
        text += QString("%1,%2,L%1,1,2,%3,THREAD,THREAD,SCH40,,0,P%4\r\n")
                    .arg(piece)
                    .arg(piece % 7 ? "RED" : "BLUE")
                    .arg(4 + piece % 17)
                    .arg((piece * 7919) % rows)
                    .toLatin1();
    text += "Table: Outlets\r\nPipeNo,OutletNo\r\n";
    // Steps through the same numbers that the Piping records use as PipeNo, so each outlet belongs
    // to a pipe that exists: 5,000 pieces give outlets on 0, 10, 20 and so on to 4990.
    for (int piece = 0; piece < pieces; piece += 10)
        text += QString("%1,1,2,UP,,TOLET-1,,,1,,Outlet\r\n").arg(piece).toLatin1();
    text.chop(2);  // The design program writes no line break after the last record.
    return text;
}

void ImportTyl(Trial& trial) {
    Shop shop;
    // The row count here must be the one given to StockList below, since the stock list names
    // parts from P0 up to one less than that count.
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
            // The reader given here must fit the type in the request; the two are set separately.
            if (!ConvertToJob(shop.db, request, host, {.reader = TylImport}).done)
                throw Error("The stock list was not converted.");
        },
        [&] { DeleteFile(shop.folder.Path("BENCH.job")); });
}

constexpr int kHlfRows = 5'000;
constexpr int kHlfSections = 500;

/// The large job's pieces, written as the design program writes a project: of every ten sections six are branch
/// lines, two mains with a weld outlet on each segment, one loose material and one hangers.
void WriteProject(Connection& hlf, const Rows& pieces, int rows, int sections) {
    // Clearing and refilling happen in a single transaction, so the project is committed only once
    // it is whole.
    Transaction whole(hlf);
    hlf.ExecuteScript(
        "DELETE FROM LineHeader; DELETE FROM LineData; DELETE FROM MainHeader; DELETE FROM MainData;"
        "DELETE FROM MiscHeader; DELETE FROM MiscData; DELETE FROM HangerHeader; DELETE FROM HangerData");
    // Integer division: 5,000 rows in 500 sections give 10 each, and a remainder would be dropped.
    // There must be at least one section, and no more sections than rows, or the sections would
    // have headers without data.
    const int perSection = rows / sections;
    for (int section = 0; section < sections; ++section) {
        // Kinds 0 to 5 are branch lines, 6 and 7 mains, 8 loose material and 9 hangers. With 500
        // sections that makes 300, 100, 50 and 50.
        const int kind = section % 10;
        const QString name = QString::number(section);
        for (int ref = 1; ref <= perSection; ++ref) {
            // The index wraps round, so the job may have fewer pieces than the project has rows,
            // but it must have at least one. Only the branch lines use the piece.
            const Row& piece = pieces[(section * perSection + ref) % pieces.size()];
            // Feet are kept under 20 and inches under 12: a piece of 21 feet at ref 15 becomes
            // 1'3".
            const QString length = QString("%1'%2\"").arg(piece.Get(Line::Feet).ToInt() % 20).arg(ref % 12);
            if (kind < 6)
                hlf.Execute(
                    "INSERT INTO LineData (SectionID, RefNum, Quantity, Diameter, Length, Fitting, FitSizes, "
                    "DimType, ColorCode, PipeType, EndPrep) VALUES (?, ?, '1', '1', ?, ?, '1', 'CL', ?, "
                    "'SCH40', 'TT')",
                    {name, ref, length, ref % 2 ? "ELL   90 SHORT" : "COUP  STRAIGHT", section % 3 ? "RED" : "BLUE"});
            else if (kind < 8)
                hlf.Execute(
                    "INSERT INTO MainData (SectionID, RefNum, Length, Fitting, FitSizes, FitPos, Diameter, "
                    "ColorCode, PipeType, EndPrep) VALUES (?, ?, ?, 'GOL', '4X2', '1', '4', 'RED', 'SCH10', "
                    "'GG')",
                    {"M" + name, ref, QString("%1'").arg(2 + ref % 4)});
            else if (kind < 9)
                hlf.Execute(
                    "INSERT INTO MiscData (SectionID, RefNum, Quan, Nomenclature, PN, NumDups) VALUES "
                    "(?, ?, '2', 'BALL VALVE', 'BV1', '1')",
                    {"V" + name, ref});
            else
                hlf.Execute(
                    "INSERT INTO HangerData (SectionID, RefNum, Quan, Code, Size, Dim, DimType, NumDups, "
                    "ColorCode) VALUES (?, ?, '1', '1', '1', '1''6', 'CL', '1', 'RED')",
                    {"H" + name, ref});
        }
        // The header goes in after its data rows, one for each section. The tail of the statement
        // is picked by the same limits as the data above; note that MainHeader has NumDup where
        // LineHeader has NumDups.
        const char* header = kind < 6   ? "LineHeader (SectionID, PipeType, NumDups) VALUES (?, 'SCH40', '1')"
                             : kind < 8 ? "MainHeader (SectionID, PipeType, NumDup) VALUES (?, 'SCH10', '1')"
                             : kind < 9 ? "MiscHeader (SectionID) VALUES (?)"
                                        : "HangerHeader (SectionID) VALUES (?)";
        // Must match the letter put before the name in the data rows, as SectionID is what ties a
        // header to them: section 16 is M16 in both MainHeader and MainData.
        const QString prefix = kind < 6 ? "" : kind < 8 ? "M" : kind < 9 ? "V" : "H";
        hlf.Execute(QString("INSERT INTO ") + header, {prefix + name});
    }
    whole.Commit();
}

/// To the job as the listing first opens it: synchronised with the catalogue.
void ImportHlf(Trial& trial) {
    Shop shop;
    shop.prompts.Allow("", Answer::Yes);
    // The temporary connection is gone at the end of this statement; the rows stay in memory for
    // WriteProject.
    const Rows pieces = Connection(CopyLargeJob(shop, trial), OpenMode::ReadOnly).Query("SELECT Feet FROM Line");
    // The shipped sample supplies the tables; WriteProject empties the eight it uses before
    // filling them.
    shop.folder.Write("Bench.HLF", ReadFileBytes(ShippedFolder() + "examples\\Sample.HLF"));
    {
        // The inner block closes this connection before the conversion reads the file.
        Connection hlf(shop.folder.Path("Bench.HLF"));
        WriteProject(hlf, pieces, trial.Size(kHlfRows), trial.Size(kHlfSections));
    }
    QuietHost host;
    const ConvertRequest request{.type = SourceType::Hlf,
                                 .jobFolder = shop.folder.Path(),
                                 .jobName = "BENCH",
                                 .sourceFolder = shop.folder.Path(),
                                 .sourceName = "Bench.HLF",
                                 .options = {.cutLongPipe = true}};
    trial.Measure(
        [&] {
            if (!ConvertToJob(shop.db, request, host, {.reader = HlfImport}).done)
                throw Error("The project was not converted.");
            // Opening and synchronising count towards the time. The opened job is local to the
            // lambda, so it is released before the other lambda deletes its file.
            OpenedJob opened = DefineJob(shop.db, {.path = shop.folder.Path("BENCH.job")});
            // The first test must stay first, because the second dereferences the job.
            if (!opened || !ReSynch(*opened.job))
                throw Error("The converted project did not open.");
        },
        [&] { DeleteFile(shop.folder.Path("BENCH.job")); });
}

constexpr int kDatBlocks = 5'000;

/// A lister's listing of so many labels, each a pipe with two welded outlets, a fitting and a nipple, in sections of
/// a hundred labels.
QByteArray Listing(int blocks) {
    QByteArray text;
    for (int block = 0; block < blocks; ++block) {
        // A heading starts every hundredth label, and the two headings alternate: block 0 gets the
        // P40 one, block 100 the P10 one, block 200 the P40 one again.
        if (block % 100 == 0)
            text += block % 200 ? "B/G P10 G 1 BLUE\r\n" : "B P40 C 1 RED\r\n";
        // The number after 2NF runs from 11 to 19. Block 12 gives 11 + 3, so its line starts with
        // L12 2 2NF14-6.
        text += QString("L%1 2 2NF%2-6+1T5-6+1TA10-0 2CE 1CN6\r\n999\r\n").arg(block).arg(11 + block % 9).toLatin1();
    }
    return text + "END\r\n";
}

void ImportDat(Trial& trial) {
    Shop shop;
    shop.folder.Write("Bench.DAT", Listing(trial.Size(kDatBlocks)));
    QuietHost host;
    const ConvertRequest request{.type = SourceType::Dat,
                                 .jobFolder = shop.folder.Path(),
                                 .jobName = "BENCH",
                                 .sourceFolder = shop.folder.Path(),
                                 .sourceName = "Bench.DAT"};
    trial.Measure(
        [&] {
            if (!ConvertToJob(shop.db, request, host, {.reader = DatImport}).done)
                throw Error("The listing was not converted.");
        },
        [&] { DeleteFile(shop.folder.Path("BENCH.job")); });
}

constexpr int kHpoItems = 5'000;
constexpr int kHpoNotes = 10'000;

/// A purchase order of so many items, stock and not, and as many lines of notes.
QByteArray PurchaseOrder(int items, int notes) {
    QByteArray text =
        "PO for Halvorsen Fabrication - Purchase Order\r\nPO Number: PO-1                      Job Name: BENCH\r\n"
        " Qty    Part               Brennic name\r\n";
    // Running sum of the quantities, for the total line at the foot. Each nine items add 45, so
    // 5,000 items come to 24,990.
    int pieces = 0;
    for (int item = 0; item < items; ++item) {
        pieces += 1 + item % 9;
        // Fixed-width columns: a positive width pads on the left, a negative one on the right.
        // Counting from 0, the quantity ends at column 8, the part starts at 9, and the last field
        // at 135. Padding never shortens a value, so a longer one would push the later columns
        // along.
        const QString line = QString(" %1%2%3%4%5%6")
                                 .arg(QString::number(1 + item % 9), 8)
                                 .arg(item % 3 ? "EC-0020B" : "PAINT", -45)
                                 .arg("2", -23)
                                 .arg("BLK", -7)
                                 .arg(QString("ITEM %1").arg(item), -51)
                                 .arg(item % 3 ? "01-001-1-01-1-0020" : "");
        text += line.toLatin1() + "\r\n";
    }
    // The total has to equal the quantities printed above it, hence the sum kept in the loop. The
    // notes follow this block.
    text += QString("==========\r\nTotal: %1 pieces\r\nNon-Stock\r\n(notes)\r\n").arg(pieces).toLatin1();
    for (int note = 0; note < notes; ++note)
        text += QString("Note %1 of the order\r\n").arg(note).toLatin1();
    text.chop(2);  // The ordering system prints no line break after the last line.
    return text;
}

void ImportHpo(Trial& trial) {
    Shop shop;
    shop.folder.Write("Bench.HPO", PurchaseOrder(trial.Size(kHpoItems), trial.Size(kHpoNotes)));
    QuietHost host;
    const ConvertRequest request{.type = SourceType::Hpo,
                                 .jobFolder = shop.folder.Path(),
                                 .jobName = "BENCH",
                                 .sourceFolder = shop.folder.Path(),
                                 .sourceName = "Bench.HPO"};
    trial.Measure(
        [&] {
            if (!ConvertToJob(shop.db, request, host, {.reader = HpoImport}).done)
                throw Error("The purchase order was not converted.");
        },
        [&] { DeleteFile(shop.folder.Path("BENCH.job")); });
}

const Benchmark kImportTyl{"import-tyl", {.ratio = 10, .growth = 12}, ImportTyl, LargeJobFloor};
const Benchmark kImportDat{"import-dat", {.growth = 12, .peakMb = 110}, ImportDat, LargeJobFloor};
const Benchmark kImportHpo{"import-hpo", {.growth = 12, .peakMb = 100}, ImportHpo, LargeJobFloor};
const Benchmark kImportHlf{"import-hlf", {.ratio = 15, .growth = 12}, ImportHlf, LargeJobFloor};

}  // namespace
}  // namespace korvel
