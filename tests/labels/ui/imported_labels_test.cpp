// A job made from a design program's file, through the labels window: the saw's labels and its cut list tell the
// lengths that the fabrication report's cut lists give for the same job.
#include <QRegularExpression>
#include <algorithm>

#include "cadimport/dat/dat_import.h"
#include "cadimport/hlf/hlf_import.h"
#include "cadimport/import_host.h"
#include "cadimport/new_job.h"
#include "cadimport/tyl/tyl_import.h"
#include "core/requests/fab_cut_lists.h"
#include "core/requests/job_upkeep.h"
#include "core/window_directory.h"
#include "kit/ui/label_picture.h"
#include "labels/ui/label_window_fixture.h"
#include "listing/job/open/job_upkeep.h"
#include "platform/system/files.h"
#include "platform/system/processes.h"
#include "platform/system/safe_replace.h"
#include "reports/ui/fab_report.h"

namespace korvel {
namespace {

// One run of the suite. `type` and `reader` belong to the same kind of file and go to ConvertToJob
// together, and `metric` suits only a listing that holds the texts which Import replaces.
struct Design {
    const char* file;
    SourceType type;
    ImportReader reader;
    bool metric = false;  ///< The listing in millimetres.
};

// googletest finds this by its name and uses it to show the parameter in its messages. Without it
// the struct would be shown as raw bytes.
void PrintTo(const Design& design, std::ostream* out) {
    *out << design.file;
}

/// "19 - 11 3/4" of the report and "19-11.75" of a label, in inches.
double Inches(const QString& length) {
    // The groups are feet, whole or decimal inches, and an optional numerator and denominator. "19
    // - 11 3/4" gives 19 * 12 + 11 + 3 / 4 = 239.75, and "19-11.75" gives the same, so the two
    // notations compare as numbers.
    static const QRegularExpression parts(R"(^\s*(\d+)\s*-\s*(\d+(?:\.\d+)?)(?:\s+(\d+)/(\d+))?\s*$)");
    const QRegularExpressionMatch match = parts.match(length);
    // An EXPECT, since a function that returns a value cannot use ASSERT. A text that does not
    // match fails the test here and then counts as 0, its captures being empty.
    EXPECT_TRUE(match.hasMatch()) << length.toStdString();
    const double fraction =
        match.captured(3).isEmpty() ? 0 : match.captured(3).toDouble() / match.captured(4).toDouble();
    return match.captured(1).toDouble() * 12 + match.captured(2).toDouble() + fraction;
}

using Pieces = std::vector<std::pair<QString, double>>;  // label and length, one for each piece

class ImportedLabelsTest : public LabelWindowTest, public testing::WithParamInterface<Design> {
protected:
    // Import runs while the base class is still being built. It can read the design all the same,
    // because GetParam is static and googletest sets the parameter before it makes the fixture.
    ImportedLabelsTest() : LabelWindowTest(&Import) {}

    // As a user does: the import makes the job, and opening it brings its lines up to date.
    static QString Import(Shop& shop) {
        const Design design = GetParam();
        // The project database is made by the build; the other files are the examples themselves.
        const QString example = QString(KORVEL_EXAMPLES) + design.file;
        CopyFileSafely(FileExists(example) ? example : ShippedFolder() + "examples\\" + design.file,
                       shop.folder.Path(design.file));
        if (design.metric) {
            QByteArray listing = shop.folder.Read(design.file);
            // Where a text is not found, replace leaves the listing as it was, so the check below
            // looks for two of the new texts before the file is written back. The lengths are
            // millimetres: 20-0 becomes 6096, which is 20 * 304.8.
            listing.replace("Y\r\n999\r\n", "Y\r\n777\r\n")
                .replace("2NF10-6+1T5-6+1TA10-0 2CE 1CN6 2ZZQ", "50NF3000+26T1500.4+25TA500 50CE 25CN150 50ZZQ")
                .replace("2E8-0+2CE", "50E2445+50CE")
                .replace("2NF20-0+1G7-0 2GE", "50NF6096+25G2134 50GE");
            EXPECT_TRUE(listing.contains("50E2445") && listing.contains("50NF6096"));
            shop.folder.Write(design.file, listing);
        }
        shop.prompts.Allow("", Answer::Yes);
        PromptingHost host(shop.context, {});
        const ConvertRequest request{.type = design.type,
                                     .jobFolder = shop.folder.Path(),
                                     .jobName = "Mill",
                                     .sourceFolder = shop.folder.Path(),
                                     .sourceName = design.file};
        EXPECT_TRUE(ConvertToJob(shop.db, request, host, {.reader = design.reader}).done);
        EXPECT_TRUE(BringUpToDate(shop.db, {.path = shop.folder.Path("Mill.job")}));
        // Forgets the boxes of the import, so that `shown` holds only those of the test itself.
        shop.prompts.shown.clear();
        return shop.folder.Path("Mill.job");
    }

    /// The pieces of the report's cut list whose title holds `title`, a row for each label and length.
    Pieces CutList(const QString& title) {
        // Works only after a run has written the PDF. `-layout` keeps the columns of a row on one
        // text line, which the pattern below depends on.
        const QString text = RunProcess({"pdftotext", {"-layout", folder.Local("Mill_CutList.pdf"), "-"}}).output;
        // Captures the label, the count and the length. The figures between count and length are
        // matched but not kept.
        static const QRegularExpression row(R"(^(\S+)\s+(\d+)\s+[\d ./]+?\s+(\d+\s*-\s*\d+(?: \d+/\d+)?)\s)");
        Pieces pieces;
        bool inList = false;
        // A heading switches `inList` on or off by its title, and the rows that follow belong to
        // it until the next heading. A row with a count of 3 becomes three equal pieces, to
        // compare with labels that come one for a piece.
        for (const QString& line : text.split('\n')) {
            if (line.contains("Cut List Fab Report"))
                inList = line.contains(title);
            const QRegularExpressionMatch match = row.match(line);
            if (inList && match.hasMatch())
                for (int piece = 0; piece < match.captured(2).toInt(); ++piece)
                    pieces.emplace_back(match.captured(1), Inches(match.captured(3)));
        }
        std::ranges::sort(pieces);
        return pieces;
    }
};

TEST_P(ImportedLabelsTest, TheSawsLabelsAndItsFileTellTheLengthsOfTheFabReportsCutLists) {
    context.report.chopSawInclude = true;
    // The labels window asks for its cut lists through this request. The real report answers it
    // here, since the test reads the PDF that comes of it.
    context.windows.Provide<PrintFabCutLists>(
        [&](const PrintFabCutLists& request) { return PrintCutLists(db, request); });
    prompts.Allow("UNKNOWN PIPE CODE", Answer::Yes).Allow("CSV NAP saw file created");
    Open();
    // Pressing a ticked box would untick it, and a design without such pieces does not offer the
    // box, so both are passed over. One list thus serves all the designs.
    for (const char* box : {"chkNAPsawCSV", "chkLineCutList", "chkMainCutList", "chkWeld", "chkNonWeldMain"})
        if (CanUse(*window, box) && !Checked(box))
            Press({box});
    const std::vector<PrintedLabel> labels = ReadLabels(Proceed());

    // A cut label for each weld and main piece, in the length of the cut list, its saw code the same length.
    Pieces cut;
    static const QRegularExpression name(R"(^\((.+)\)$)"), length(R"(^(?:CUT=|NO CUT for )(.+)$)");
    for (const PrintedLabel& label : labels) {
        const QStringList texts = label.Texts().split('|');
        // A piece's label has its name in brackets and a stock text such as size X length. Labels
        // without both are skipped, and so are those with a foot mark in the stock text, which
        // Inches cannot read.
        const auto named = std::ranges::find_if(texts, [](const QString& text) { return name.match(text).hasMatch(); });
        const auto stock = std::ranges::find_if(texts, [](const QString& text) { return text.contains(" X "); });
        if (named == texts.end() || stock == texts.end() || stock->contains('\''))
            continue;
        const QString piece = name.match(*named).captured(1);
        // The length after " X " holds unless a "CUT=" or "NO CUT for" text on the same label
        // gives another, which then takes its place.
        double inches = Inches(stock->section(" X ", 1));
        for (const QString& text : texts)
            if (const QRegularExpressionMatch cutAt = length.match(text); cutAt.hasMatch())
                inches = Inches(cutAt.captured(1));
        cut.emplace_back(piece, inches);
        for (const LabelField& field : label.fields) {
            if (field.kind == LabelField::Kind::Barcode) {
                // The code's digits are two for feet, two for inches and one for quarters: "19113"
                // is 19 * 12 + 11 + 3 / 4.0 = 239.75. The tolerance is half a quarter inch, as
                // much as rounding to the nearest quarter can move a length.
                EXPECT_NEAR(
                    field.data.left(2).toInt() * 12 + field.data.mid(2, 2).toInt() + field.data.mid(4, 1).toInt() / 4.0,
                    inches, 0.125)
                    << piece.toStdString() << " " << field.data.toStdString();
            }
        }
    }
    std::ranges::sort(cut);
    const Pieces welds = CutList("Weld");
    ASSERT_FALSE(welds.empty());
    // The loop below indexes both lists by the same number, so unequal sizes must end the test
    // here. Both are sorted by label and then by length, which brings the same pieces side by
    // side.
    ASSERT_EQ(cut.size(), welds.size());
    for (size_t piece = 0; piece < cut.size(); ++piece) {
        EXPECT_EQ(cut[piece].first, welds[piece].first);
        EXPECT_NEAR(cut[piece].second, welds[piece].second, 0.005) << cut[piece].first.toStdString();
    }

    // The saw's file: feet, whole inches and quarters of each branch line's length, and its count.
    const QString script = "import csv,sys\nfor row in csv.reader(open(sys.argv[1], newline='')): print('|'.join(row))";
    // Python's csv module takes the file apart, so quoting is judged by a reader other than the
    // program's own.
    const QStringList rows = QString(RunProcess({"python3", {"-c", script, folder.Local("Mill.CSV")}}).output)
                                 .split('\n', Qt::SkipEmptyParts);
    Pieces sawn;
    for (const QString& row : rows) {
        QStringList fields = row.split('|');
        ASSERT_EQ(fields.size(), 6) << row.toStdString();
        // A row "9|10|2|4|12|#4########" stands for twelve pieces labelled "4" of 9 * 12 + 10 + 2
        // / 4.0 = 118.5 inches. The fourth field takes no part.
        for (int piece = 0; piece < fields[4].toInt(); ++piece)
            sawn.emplace_back(fields[5].remove('#'),
                              fields[0].toInt() * 12 + fields[1].toInt() + fields[2].toInt() / 4.0);
    }
    Pieces lines = CutList("Branchline");
    for (auto& [label, inches] : lines)
        label.remove(QRegularExpression("\\D"));
    // The sort must follow the stripping of the letters: CutList sorted by the full labels, and
    // their digits alone can fall in another order.
    std::ranges::sort(sawn);
    std::ranges::sort(lines);
    EXPECT_FALSE(lines.empty());
    // Exact equality of doubles holds here because quarters of an inch have an exact binary form.
    EXPECT_EQ(sawn, lines);
}

INSTANTIATE_TEST_SUITE_P(EachDesign, ImportedLabelsTest,
                         testing::Values(Design{"Sample.DAT", SourceType::Dat, DatImport},
                                         Design{"Sample.DAT", SourceType::Dat, DatImport, true},
                                         Design{"Sample.TYL", SourceType::Tyl, TylImport},
                                         Design{"Sample.TYLX", SourceType::Tyl, TylImport},
                                         Design{"Sample.HLF", SourceType::Hlf, HlfImport}),
                         [](const testing::TestParamInfo<Design>& info) {
                             // Test names must be unique and may hold no dot. The metric run
                             // therefore ends in "_mm", or "DAT" would come twice.
                             return QString(info.param.file).remove("Sample.").toStdString() +
                                    (info.param.metric ? "_mm" : "");
                         });

}  // namespace
}  // namespace korvel
