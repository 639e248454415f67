/*
 * Lays out two printed papers, a job's cover sheet and the letter for hybrid systems, and prepares
 * the file path for a PDF. The two report functions return definitions whose print and footer
 * callbacks do the drawing later, when the report is run. Each print callback makes a small
 * printer object that writes from top to bottom on one Report, whose position, font, tabs and
 * margins carry over from step to step, so the steps must keep their order. PreparePdfTarget
 * stands apart and talks to the user through message boxes.
 */
#include "reports/ui/cover_sheet_report.h"

#include <QIcon>

#include "core/context.h"
#include "core/program_info.h"
#include "core/ui/non_stock_report.h"
#include "core/ui/report_output.h"
#include "core/ui/user_bitmap.h"
#include "data/catalogue/texts.h"
#include "data/mod_db.h"
#include "platform/report/report.h"
#include "platform/system/clock.h"
#include "platform/system/files.h"
#include "platform/system/paths.h"
#include "platform/system/progress.h"
#include "platform/system/shown_paths.h"
#include "tessellib/files.h"
#include "tessellib/message_boxes.h"

namespace korvel {
namespace {

/// The program's own logo is a drawing of 270 by 64, drawn at twice that, so that it prints as sharp as a bitmap.
constexpr QSize kDrawnLogoSize(540, 128);

// Dates print as on the shop's other papers, whatever language the desktop is set to.
constexpr char16_t kDateForm[] = u"M/d/yyyy";
constexpr char16_t kDateTimeForm[] = u"M/d/yyyy h:mm:ss AP";

// Whitespace counts as empty. The width is just the length of the line to write on: with 10, a
// blank value gives ten underscores, while a longer value is returned in full.
QString OrBlank(const QString& value, int width) {
    return value.trimmed().isEmpty() ? QString(width, u'_') : value.trimmed();
}

void PrintFooterLine(const Context& context, Report& report) {
    report.SetFont("Arial", 6);
    report.PrintFooter(context.clock.Now().toString(kDateTimeForm));
    report.PrintFooter(context.program.appTitle + " " + context.program.FullVersion(), Justify::Right);
}

// The captions are the dictionary's, so that a Spanish cover sheet reads in Spanish; what the user typed is not.
class CoverSheetPrinter {
public:
    // Keeps references, so the words have to outlive it. PrintHead leaves the font at Arial 12,
    // which the header rows and the material go on with, so call the four printing methods in the
    // order in which they stand.
    CoverSheetPrinter(Report& report, const CoverSheetFields& fields, const Texts& words)
        : report_(report), f_(fields), words_(words) {}

    void PrintHead() {
        report_.SetTabs({{4.0}, {3.5}});
        report_.SetFont("Arial", 16);
        report_.font.bold = true;
        report_.PrintAt(3.5, "Cover Sheet");
        report_.NewLine();
        report_.SetFont("Arial", 12);
        if (!f_.totalPages.trimmed().isEmpty())
            report_.PrintAt(6.5, "Total Pages: " + f_.totalPages.trimmed());
        report_.NewLine();
        report_.PrintCell(T("Shop Location") + ": ");
        Bold(f_.shopLocation);
        report_.NewLine();
        if (!f_.looseLocation.isEmpty()) {
            report_.Print(T("Loose Shop Location") + ": ");
            Bold(f_.looseLocation);
            report_.NewLine();
        }
    }

    void PrintHeaderRows() {
        report_.SetTabs({{1.17}, {2.55}, {0.95}, {2.7}});
        Row("Company", OrBlank(f_.company, 20), true, "Project", OrBlank(f_.project, 20), true);
        Row("Contact", OrBlank(f_.contact, 20), false, "Area", OrBlank(f_.area, 20), true);
        Row("Phone", OrBlank(f_.phone, 15), false, "Lister", OrBlank(f_.lister, 20), false);
        Row("Customer ID", OrBlank(f_.customerId, 10), false, "Sales Code", OrBlank(f_.salesCode, 10), false);
        report_.PrintCells({T("PO Number") + ":  ", OrBlank(f_.po, 15)});
        // The date's caption and value are printed as one text from the start of the third column,
        // 1.17 + 2.55 = 3.72 inches from the margin, so they are not held to the 0.95 inch cell
        // that the other captions there use.
        report_.x = report_.margins.left + 1.17 + 2.55;
        report_.Print(T("Date Required on site") + "  " + OrBlank(f_.dateRequired, 12));
        NextRow();
        report_.PrintCells(
            {T("Job Number") + ":  ", OrBlank(f_.jobNumber, 15), T("Ship Via") + ":  ", OrBlank(f_.shipVia, 20)});
        // The Job Number row is still open here, so the hybrid line first ends it, and afterwards
        // sets Arial 12 again for the material.
        if (f_.hybrid) {
            report_.NewLine();
            report_.y += 0.1;
            report_.SetFont("Arial", 16);
            report_.Print(QString(35, u' ') + "This is a HYBRID System");
            report_.SetFont("Arial", 12);
        }
        report_.NewLine(2);
    }

    void PrintMaterial(const MaterialSection& section) {
        // These widths put the BLK mark 1.5 inches from the margin, GLV at 2.0 and the label at
        // 2.5; the hanger line below uses 1.5 and 2.5 to match.
        report_.SetTabs({{1.5}, {0.5}, {0.5}, {3.0}});
        for (MaterialGroup group : kMaterialGroups) {
            bool first = true;
            for (const MaterialRow& row : section.Of(group)) {
                if (!row.blk && !row.glv)
                    continue;
                // The exchange gives true once for each group, so the caption comes with the first
                // row that prints, and a group without a chosen row has no caption.
                if (std::exchange(first, false))
                    Caption(T(CaptionOf(group)));
                // An outlet's row prints on the same condition but without marks. Elsewhere a mark
                // also needs its shown flag, so a row with glv alone set and glvShown clear prints
                // just its label.
                const bool outlet = group == MaterialGroup::Outlets;
                report_.PrintCells({"", !outlet && row.blk && row.blkShown ? "BLK" : "",
                                    !outlet && row.glv && row.glvShown ? "GLV" : "", row.label});
                report_.NewLine();
            }
        }
        Caption(T("Hanger Assemblies"));
        static const std::map<HangerChoice, const char*> kChoices = {
            {HangerChoice::Yes, "Includes"}, {HangerChoice::No, "No"}, {HangerChoice::NotApplicable, "N/A"}};
        // A choice that is not in the map prints as an empty text, and the words after it still
        // print.
        const auto found = kChoices.find(section.hangers);
        report_.PrintAt(report_.margins.left + 1.5, found == kChoices.end() ? "" : found->second);
        report_.x = report_.margins.left + 2.5;
        report_.Print("Hanger Assemblies");
        report_.NewLine(2);
    }

    // Comes last, as the font stays at Courier New afterwards.
    void PrintNotes() {
        report_.SetFont("Courier New", 12);
        report_.font.bold = true;
        report_.PrintCell(T("Notes"));
        report_.font.bold = false;
        report_.NewLine();
        for (const QString& line : WrapNonStock(f_.notes)) {
            report_.Print(line);
            report_.NewLine();
            // Looks ahead for the next line with 0.1 inch to spare: with a line height of 0.2 and
            // 0.25 left, 0.15 is too little and a new page starts.
            if (report_.RoomLeft() - 0.1 < report_.LineHeight())
                report_.NewPage();
        }
    }

private:
    QString T(const QString& english) const { return words_.Translate(english); }

    void Bold(const QString& text) {
        report_.font.bold = true;
        report_.Print(text);
        report_.font.bold = false;
    }

    // Needs the four tabs that PrintHeaderRows sets. The labels go through the dictionary here, so
    // pass them in English; the values print as they are.
    void Row(const QString& label1, const QString& value1, bool bold1, const QString& label3, const QString& value3,
             bool bold3) {
        report_.PrintCell(T(label1) + ":  ");
        report_.font.bold = bold1;
        report_.PrintCell(value1);
        report_.font.bold = false;
        report_.PrintCell(T(label3) + ":  ");
        report_.font.bold = bold3;
        report_.PrintCell(value3);
        report_.font.bold = false;
        NextRow();
    }

    /// The rows of the header are filled in by hand when empty, so they get a little room.
    void NextRow() {
        report_.NewLine();
        report_.y += 0.05;
    }

    // Begins by ending the line, so it leaves an empty one when the line before is already closed.
    // The caption stands at 1.25 inches, a quarter inch to the left of the marks below it.
    void Caption(const QString& caption) {
        report_.NewLine();
        report_.font.bold = true;
        report_.PrintAt(report_.margins.left + 1.25, caption);
        report_.font.bold = false;
        report_.NewLine();
    }

    Report& report_;
    const CoverSheetFields& f_;
    const Texts& words_;
};

// The letter's lines, each 0.04 inch below the one before.
class LetterPrinter {
public:
    explicit LetterPrinter(Report& report) : report_(report) {}

    void Line(const QString& text = {}) {
        if (!text.isEmpty())
            report_.Print(text);
        report_.NewLine();
        report_.y += 0.04;
    }
    void Bullet(const QString& text) {
        if (!text.isEmpty())
            report_.Print(QString(QChar(0x2022)) + "   " + text);
        Line();
    }
    /// Takes effect at once at the start of a line, and else from the next line on.
    void Indent(double inches) {
        // Tested before the margin moves, since afterwards x would no longer match it. The
        // tolerance allows for rounding in x, which is a sum of fractions.
        const bool atStart = std::abs(report_.x - report_.margins.left) < 1e-6;
        report_.margins.left = left_ + inches;
        if (atStart)
            report_.x = report_.margins.left;
    }
    // Does not end the line, so a call of Line has to follow.
    void Link(const QString& address) {
        report_.font.color = Qt::blue;
        report_.Print(address);
        report_.font.color = Qt::black;
    }

private:
    Report& report_;
    // The margin before any indent. Indents count from here and do not add up: 0.44 after 0.25
    // gives 0.44, not 0.69. The object must therefore be made before the margin is moved.
    const double left_ = report_.margins.left;
};

void PrintLetterPage1(const Context& context, Report& report, LetterPrinter& letter, const HybridLetterFields& f) {
    if (const auto logo = LoadUserBitmap(context.folders, "KZQhybridIcon")) {
        // A shop's own bitmap prints at its own size; the program's drawing has none, so it is drawn at twice its
        // design size.
        const QSize size = logo->availableSizes().value(0, kDrawnLogoSize);
        // The ratio of 1.0 keeps the desktop's scaling out of the pixel count, on which the
        // printed size rests.
        const QImage picture = logo->pixmap(size, 1.0).toImage();
        // At this scale 100 pixels print as 0.6 inch. A picture 128 pixels high takes 0.768 inch,
        // so the text starts at 0.5 + 0.768 + 0.25 = 1.518 inches. Without a logo, y is left as it
        // was.
        report.DrawBitmap({report.margins.left, 0.5}, 0.6 * kReportDpi / 100, 0.6 * kReportDpi / 100, picture);
        report.y = 0.5 + picture.height() * 0.6 / 100 + 0.25;
    }
    for (const QString& line :
         {"Date: " + context.clock.Now().date().toString(kDateForm), QString(),
          QString("Re: Materials for Combination (or Hybrid) System utilizing steel pipe and CPVC pipe & fittings."),
          QString(), "Contractor: " + f.company, "Project name: " + f.project, "Address: " + f.address,
          "Project number: " + f.projectNumber, QString(), "Ship or pick up date: " + f.dateText,
          "Contractor PO#: " + f.po, "Halvorsen Veze Order#: " + f.orderNumber, QString()})
        letter.Line(line);
    report.y += 0.05;
    report.Print("Dear Customer:");
    letter.Line();
    letter.Line();
    for (const char* line :
         {"  As you know, the compatibility of certain materials for use in combination (or hybrid) systems with",
          "CPVC components has recently become a high-profile topic. There are a variety of protocols available",
          "for the purpose of evaluating suitability. Halvorsen does not endorse any protocol, nor",
          "have we undertaken to determine the suitability of products for use in hybrid systems.  As always, we",
          "stand ready to assist you in gathering information from manufacturers. However, as we are not able to",
          "know all the details of our customer's jobs, you and your customers continue to be responsible for the",
          "ultimate selection of, and determination of compatibility for, products used on the project.  Our",
          "commitment to you is to utilize the high-quality products listed below for any work performed by us for",
          "the above referenced project"})
        letter.Line(line);
    letter.Indent(0.25);
    report.y += 0.07;
    for (const char* line : {"Bull Moose Tube Company Eddy Guard II antimicrobial coated sprinkler pipe ",
                             "Youngstown Tube Company YTC Guard® antimicrobial coated sprinkler pipe ",
                             "Wheatland Tube Company MIC SHIELD™sprinkler pipe "})
        letter.Bullet(line);
    // Put together by hand, as Bullet prints one plain text and ends the line, while here just the
    // opening words are bold.
    report.Print(QString(QChar(0x2022)) + "   ");
    report.font.bold = true;
    report.Print("For Lubrizol's");
    report.font.bold = false;
    letter.Line("     BlazeMaster, Corzan, and Flow Guard Gold products, Lubrizol maintains a list at");
    letter.Indent(0.44);
    letter.Link("https://www.lubrizol.com/CPVC/FBC-System-Compatible-Program");
    // The address is longer than the line leaves room for; what follows it starts the next line.
    letter.Line();
    letter.Line("of ancillary products which have been submitted by their manufacturers");
    letter.Line("for testing to evaluate their effects on Lubrizol branded CPVC products and have had their");
    letter.Line("manufacturers agree to other requirements that help assure consistent quality.");
    letter.Indent(0.25);
    for (const char* line : {"Products used in fabrication are:", "For make-on of fittings;",
                             "Permabond LH056 Thread Sealant or other approved sealants.", "For threading;",
                             "Veze Protection Products Threadfit Clear, or Products Approved by manufactures of CPVC"})
        letter.Bullet(line);
}

void PrintLetterPage2(Report& report, LetterPrinter& letter) {
    report.NewPage();
    report.SetFont("Calibri", 11);
    letter.Indent(0.25);
    report.Print(QString(QChar(0x2022)) + "   ");
    report.font.bold = true;
    report.Print("For Spears® ");
    report.font.bold = false;
    // Called in the middle of a line, so the rest of this bullet stays where it is, and the
    // address on the next line starts at 0.44.
    letter.Indent(0.44);
    letter.Line("     FlameGuard®, EverTUFF®CTS, LabWaste®, fittings and components.");
    letter.Link("https://www.spearsmfg.com/compatibility");
    letter.Line();
    letter.Indent(0.25);
    letter.Line();
    letter.Bullet("For make-on of fittings;");
    letter.Indent(0.44);
    letter.Line("JC Whitlam Blue Magic");
    letter.Indent(0.25);
    letter.Bullet("For threading;");
    letter.Indent(0.44);
    letter.Line("Veze Protection Products Threadfit Clear, or Products Approved by manufactures of CPVC");
    letter.Indent(0);
    for (const char* line :
         {"", "Per our Standard Procedure SP 7.44.1.2 document we will not use 2-part Dye Penetrant for inspection.",
          "", "Sincerely,", "", "Halvorsen, Inc."})
        letter.Line(line);
}

// Takes the user's margins but fixes the right and top ones at 0.5 inch, so the user's own values
// for those two have no effect here.
PageMargins CoverMargins(const Context& context) {
    PageMargins margins = UserMargins(context);
    margins.right = margins.top = 0.5;
    return margins;
}

}  // namespace

// The callbacks hold references to db, fields and section, so these must live until the report has
// printed; a temporary passed here would be gone by then. The same holds for the arguments of
// HybridLetter.
ReportDefinition CoverSheetReport(const TModDB& db, const CoverSheetFields& fields, const MaterialSection& section) {
    const Context& context = db.context;
    return {.title = "Korvel Cover Sheet Report",
            .margins = CoverMargins(context),
            .print =
                [&db, &fields, &section](Report& report) {
                    const Texts words = db.Words();
                    CoverSheetPrinter printer(report, fields, words);
                    printer.PrintHead();
                    printer.PrintHeaderRows();
                    printer.PrintMaterial(section);
                    printer.PrintNotes();
                },
            .footer = [&context](Report& report) { PrintFooterLine(context, report); }};
}

ReportDefinition HybridLetter(const Context& context, const HybridLetterFields& fields) {
    return {.title = "Korvel Hybrid Report",
            .margins = CoverMargins(context),
            .print =
                [&context, &fields](Report& report) {
                    report.SetFont("Calibri", 11);
                    // Both pages indent from the letter's own margin, not from where the first page left it.
                    LetterPrinter letter(report);
                    PrintLetterPage1(context, report, letter, fields);
                    PrintLetterPage2(report, letter);
                },
            .footer =
                [&context](Report& report) {
                    if (report.PageNumber() > 1)
                        PrintFooterLine(context, report);
                }};
}

// Gives the full path, or nothing once the user has been told why. focus may be null; otherwise it
// then gets 0 for a problem with the folder and 1 for one with the file name. The folder is made
// before the name is checked, so a new folder remains even if the name is missing.
std::optional<QString> PreparePdfTarget(const Context& context, const QString& folder, const QString& name,
                                        int* focus) {
    Prompts& prompts = context.prompts;
    const auto fail = [&](const QString& text, const QString& caption, int box) {
        ShowInfo(prompts, text, caption);
        if (focus)
            *focus = box;
        return std::nullopt;
    };
    if (!FolderExists(ExcludeTrailingBackslash(folder))) {
        if (MessageBoxTop(prompts, "Create new Folder:\r\n" + ShownPath(folder), "Folder does not exist",
                          Buttons::YesNo, BoxIcon::Question) != Answer::Yes)
            return fail("Unable to use Folder:\r\n" + ShownPath(folder), "Folder does not exist", 0);
        if (!ForceFolder(ExcludeTrailingBackslash(folder)))
            return fail("Unable to create Folder:\r\n" + ShownPath(folder), "PROBLEM", 0);
    }
    QString file = CleanPdfName(name);
    if (file.isEmpty())
        return fail("File name is missing", "Need File Name", 1);
    // Case does not matter: a cleaned name of JOB.PDF stays as it is, and Job12 becomes Job12.pdf.
    if (!file.toLower().contains(".pdf"))
        file += ".pdf";
    const QString path = IncludeTrailingBackslash(folder) + file;
    // An old file is deleted now, before anything is printed, and if that fails it is taken to be
    // open in another program. The progress display is hidden before the message shows.
    if (FileExists(path) && !DeleteFile(path)) {
        context.progress.Hide();
        return fail("Please close application using: " + ShownPath(path), "File in use", 1);
    }
    return path;
}

}  // namespace korvel
