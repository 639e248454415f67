/*
 * Prints a job's header report and, when asked, the cover page parts after it. PrintHeaderPagesOf
 * loads the two job rows and passes them to PrintHeaderReport, which has a HeaderPage print the
 * sections from top to bottom. The sections share the report's position, font and tab stops, and
 * some go on with the tabs of the one before, so their order is part of the layout. The user's
 * role, the shop's branch and the report options decide which lines appear, and fixed captions are
 * translated while job data is printed as stored.
 */
#include "mainwindow/ui/header/header_report.h"

#include "core/context.h"
#include "core/job_numbers.h"
#include "core/output_state.h"
#include "core/report_options.h"
#include "core/requests/header_pages.h"
#include "core/roles.h"
#include "data/catalogue/availability.h"
#include "data/catalogue/branches.h"
#include "data/catalogue/texts.h"
#include "data/extra_lines.h"
#include "mainwindow/ui/header/cover_page.h"
#include "platform/db/connection.h"
#include "platform/report/report.h"
#include "platform/system/scoped.h"
#include "schema/job.h"
#include "tessellib/dates.h"

namespace korvel {
namespace {

using namespace JobHeader;

class HeaderPage {
public:
    // Keeps references to both arguments, so the report and the job's rows must outlive the page.
    HeaderPage(Report& report, const PrintedJob& job) : report_(report), job_(job) {}

    void PrintTitle(const QString& title) {
        report_.SetFont("Arial", 15);
        report_.SetTabs({{8, Justify::Center}});
        report_.PrintCell(Words(title));
        report_.NewLine();
    }

    void PrintJobName() {
        report_.SetFont("Arial", 12);
        report_.font.bold = true;
        report_.Print(Words("Job") + ": " + job_.name);
        if (job_.other[JobOther::Hybrid])
            report_.PrintAt(6.8, Words("Hybrid"));
        report_.NewLine();
        // The note on origin takes no space beyond the usual line when it is hidden. Otherwise it
        // is printed small, with a bold star before the plain text.
        if (const QString origin = OriginText(); !origin.isEmpty()) {
            report_.font.size = 9;
            report_.PrintAt(6.9, "*");
            report_.font.bold = false;
            report_.Print(origin);
        }
        report_.SetFont("Arial", 12);
        report_.NewLine();
    }

    void PrintCustomer() {
        report_.SetTabs({{7.5}});
        CaptionLine({"Project Name"});
        ValueLine({header_[Project_Name]});
        CaptionLine({"Company Name"});
        ValueLine({header_[CompanyName]});
        CaptionLine({"Customer Name"});
        ValueLine({header_[CustomerName]});
        report_.NewLine();
    }

    void PrintShipping() {
        // With a third address line, the city moves down to the line beside the lister's phone
        // number. Without one, the city takes the third line and that place stays blank.
        const bool thirdLine = !header_[ShipTo3].isEmpty();
        report_.SetTabs({{4}, {3.5}});
        CaptionLine({"Ship To", "Customer Phone number"});
        ValueLine({header_[ShipTo1], header_[CustPhone]});
        ValueLine({header_[ShipTo2]});
        // There is no NewLine after this cell on purpose: the lister caption that follows belongs
        // in the second column of the same line.
        report_.PrintCell(kIndent + (thirdLine ? header_[ShipTo3] : job_.CityLine()));
        CaptionLine({"Lister Name & Phone number"});
        ValueLine({thirdLine ? job_.CityLine() : "", header_[ListerNamePhone]});
        report_.NewLine();

        report_.SetTabs({{4}, {2}, {1.7}});
        CaptionLine({"Ship Via", "Shop Location", "Salesman Code"});
        ValueLine({header_[ShipVia], job_.db.Available().BranchName(header_[Warehouse]), header_[SalesCode]});
        report_.NewLine();
        const Value& required = header_.Get(DateReqd);
        // A blank date leaves the caption alone on its line, with room to write the date in.
        Labelled("Date Required on site", VarIsBlankDate(required) ? QString() : "  " + VarToDateStr(required));
        report_.NewLine(2);
    }

    // Sets no tabs of its own: this section, the job numbers and the flags all use the three stops
    // that PrintShipping sets last.
    void PrintOrderNumbers() {
        const QString customerId = header_.Trimmed(BrennicCustomerID);
        const QString bid = header_.Trimmed(BidNumber);
        Labelled("PO Number", "   " + header_[PONumber]);
        if (forStaff_) {
            // Missing numbers still print an empty cell. Without it the bid would slide into the
            // customer ID's column.
            BoldCell(customerId.isEmpty() ? "" : Words("Customer ID"));
            BoldCell(bid.isEmpty() ? QString() : Words("Bid") + " #");
        }
        report_.NewLine();
        if (forStaff_)
            report_.PrintCells({"", "  " + customerId, "  " + bid});
        report_.NewLine();
    }

    // Empty cells stand in for a missing job number or quote mark, so the loose bid keeps its
    // column in every case.
    void PrintJobNumbers() {
        if (forStaff_ && !header_.Trimmed(JobNumber).isEmpty())
            Labelled("Job Number", "  " + JobNumberWithHybrid(header_, job_.other));
        else
            report_.PrintCell("");
        if (header_[QuoteOnly])
            Starred("Quote Only");
        else
            report_.PrintCell("");
        report_.PrintCell("");
        // Remembered before the caption is printed, because NewLine leaves the column and the
        // value has to go under the caption.
        const double looseBidX = report_.x;
        if (!looseBid_.isEmpty()) {
            const Scoped bold(report_.font.bold, true);
            report_.Print(Words("Loose Bid") + " #");
        }
        report_.NewLine();
        // Directly under its caption, whether or not the line is shared with the QWV ID.
        if (!looseBid_.isEmpty())
            report_.PrintAt(looseBidX, "  " + looseBid_);
        if (forStaff_ && !header_.Trimmed(QWV_ID).isEmpty()) {
            Labelled("QWV ID", kIndent + header_[QWV_ID]);
            report_.NewLine();
        }
        // When no QWV ID line follows, nothing has ended the line of the loose bid, so x is put
        // back by hand for the flags to start at the margin.
        report_.x = report_.margins.left;
    }

    void PrintFlags() {
        // The loose bid may still stand on the current line, so the first flag moves one line down
        // to keep clear of it.
        if (header_[SubMatl] && !looseBid_.isEmpty())
            report_.NewLine();
        Flag(header_[SubMatl], "Ok to Substitute least expensive material");
        Flag(header_[Sketch], "See Sketch");
        // An unset flag takes no line. This one leaves a blank line instead, so the flags below
        // keep their height with or without a sketch.
        if (!header_[Sketch])
            report_.NewLine();
        Flag(header_[GlvNip], "Use GLV nipples on XL pipe");
        Flag(branches_.BranchOutputHeaderNo6NipMadeOn(branches_.BranchSortOrder(header_[Warehouse])),
             "ALL NIPPLES 6” and BELOW are NOT MADE ON");
        // A branch that hides the origin of the material also hides this flag, since it would give
        // the origin away.
        Flag(header_[ImportNip] && !hidesOrigin_, "Use Import nipples when available");
        report_.PrintCell("");
        BoldCell(" ");
        report_.Print(OriginText());
        report_.NewLine();
    }

    void PrintExtraLines() {
        constexpr double kWidth = 7;
        report_.SetTabs({{kWidth}});
        CaptionLine({"Extra Information"});
        for (const auto& column : kExtraLines) {
            // A line holds as much of the customer's instructions as the window takes: smaller, not cut short.
            const QString line = kIndent + header_[column];
            {
                // Up to 6.86 wide, which is 0.98 of 7, a line keeps its size. One that measures
                // 9.8 is scaled by 0.7, from 12 points to 8.4. The inner block restores the size
                // before NewLine, so one long line does not shrink the next.
                const Scoped size(report_.font.size,
                                  report_.font.size * std::min(1.0, 0.98 * kWidth / report_.TextWidth(line)));
                report_.PrintCell(line);
            }
            report_.NewLine();
        }
    }

private:
    static constexpr const char* kIndent = "    ";
    static constexpr double kUnprintableEdge = 0.3;

    // Translates with the reference that PrintHeaderReport sets for its own duration, so the page
    // must print within that call.
    QString Words(const QString& english) const { return job_.db.Words().Translate(english); }

    // Empty when the branch hides the origin or the report option is off. PrintJobName tests for
    // that; PrintFlags prints the result either way.
    QString OriginText() const {
        if (hidesOrigin_ || !job_.db.context.report.printDomImpText)
            return {};
        return Words(header_[ImportOK] ? "Import OK to Sub" : "Domestic Only");
    }

    // Scoped puts back the earlier setting instead of plain, so a bold cell inside bold text does
    // not end the bold.
    void BoldCell(const QString& text) {
        const Scoped bold(report_.font.bold, true);
        report_.PrintCell(text);
    }

    void CaptionLine(const QStringList& captions) {
        for (const QString& caption : captions)
            BoldCell(Words(caption));
        report_.NewLine();
    }

    void ValueLine(const QStringList& values) {
        for (const QString& value : values)
            report_.PrintCell(kIndent + value);
        report_.NewLine();
    }

    // The value starts where the caption's cell has left x, and in the font that was set before
    // the caption.
    void Labelled(const QString& caption, const QString& value) {
        BoldCell(Words(caption));
        report_.PrintAt(report_.x, value);
    }

    void Starred(const QString& text) {
        BoldCell("* ");
        // The longest would end where a printer cannot reach.
        const QString words = Words(text);
        // On a page 8.5 wide with x at 4.5, the room is 3.7; words that measure 4.0 are then
        // scaled by 0.925. Text that fits is never enlarged.
        const double room = report_.PageWidth() - kUnprintableEdge - report_.x;
        const Scoped size(report_.font.size, report_.font.size * std::min(1.0, room / report_.TextWidth(words)));
        report_.Print(words);
    }

    // Puts the star in the second column by way of an empty cell, and ends the line. An unset flag
    // prints nothing at all.
    void Flag(bool set, const QString& text) {
        if (!set)
            return;
        report_.PrintCell("");
        Starred(text);
        report_.NewLine();
    }

    Report& report_;
    const PrintedJob& job_;
    // Members initialise in the order of declaration, and these defaults use earlier ones: header_
    // needs job_, and hidesOrigin_ needs both branches_ and header_. Moving one up would read a
    // member that is not set yet.
    const Row& header_ = job_.header;
    const BranchLookups branches_ = job_.db.Branches();
    const bool forStaff_ = job_.db.context.roles.HasRole();
    const bool hidesOrigin_ = branches_.BranchHdrOutExclImpDom(header_[Warehouse]);
    const QString looseBid_ = header_.Trimmed(LooseBidNumber);
};

}  // namespace

// Gives "Salem, OR 97301 USA". Without a city the comma goes too, and trimming removes the spaces
// that empty parts leave at the ends.
QString PrintedJob::CityLine() const {
    const QString rest = header.Trimmed(ShipToState) + ' ' + header[ShipToZip] + ' ' + header[ShipToCountry];
    return header[ShipToCity].isEmpty() ? rest.trimmed() : header[ShipToCity] + ", " + rest;
}

void PrintHeaderReport(Report& report, const PrintedJob& job, const CoverPage& cover) {
    // Sets the translation reference for the whole report, cover parts included, and restores the
    // former one on leaving.
    const Scoped dictionary(job.db.context.output.translationReference, "Header Report");
    HeaderPage page(report, job);
    if (!cover.title.isEmpty())
        page.PrintTitle(cover.title);
    page.PrintJobName();
    page.PrintCustomer();
    page.PrintShipping();
    page.PrintOrderNumbers();
    page.PrintJobNumbers();
    page.PrintFlags();
    page.PrintExtraLines();
    if (cover.bundleTotals)
        PrintBundleTotals(job.db.context, report, *cover.bundleTotals);
    if (cover.paperworkBoxes)
        PrintPaperworkBoxes(report);
}

void PrintHeaderPagesOf(const TModDB& db, const PrintHeaderPages& request) {
    // A job file without a row in one of these tables still prints, from a new row of that table.
    // Both rows are local variables here because the page refers to them until printing is done.
    const Row header = request.job.QueryFirst("SELECT * FROM JobHeader").value_or(request.job.NewRow("JobHeader"));
    const Row other = request.job.QueryFirst("SELECT * FROM JobOther").value_or(request.job.NewRow("JobOther"));
    PrintHeaderReport(
        request.report, {db, header, other, request.jobName},
        {.title = request.title, .bundleTotals = request.bundleTotals, .paperworkBoxes = request.paperworkBoxes});
}

}  // namespace korvel
