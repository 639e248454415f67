/*
 * Lets the user choose tables, columns and an order, and writes them as a text file, a PDF or an
 * XLS workbook. The controls are bound to fields of one `MaterialPrintChoices`: `Show` copies the
 * fields to the controls, and `Gather` copies them back before an output is built and when the
 * window closes. Text and PDF share `Lines`, which asks for a price book and fetches the finished
 * lines; the workbook asks the same question but fills its cells from rows. The PDF definition
 * lays out the text file's lines and repeats a table's heading where the paper ends a page. The
 * provider at the end keeps one window for the requests to open, present or hide.
 */
#include "reports/ui/material_print_window.h"

#include <QRadioButton>
#include <QRegularExpression>

#include "core/context.h"
#include "core/folders.h"
#include "core/output_state.h"
#include "core/program_info.h"
#include "core/requests/report_options.h"
#include "core/requests/select_file.h"
#include "core/text_editor.h"
#include "core/ui/report_output.h"
#include "core/window_directory.h"
#include "core/xls_mod.h"
#include "data/mod_db.h"
#include "data/open/databases.h"
#include "platform/db/connection.h"
#include "platform/system/clock.h"
#include "platform/system/error.h"
#include "platform/system/files.h"
#include "platform/system/progress.h"
#include "platform/system/settings.h"
#include "platform/system/shown_paths.h"
#include "platform/system/text_file.h"
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/layouts.h"
#include "platform/ui/tool_window.h"
#include "reports/sheets/material_printout.h"
#include "tessellib/message_boxes.h"

namespace korvel {
namespace {

constexpr char kPriceBooks[] = "PRBSettings";

class TfrmMatlPrint : public ToolWindow {
public:
    explicit TfrmMatlPrint(const TModDB& db)
        : ToolWindow("frmMatlPrint", "Material Printing"), db_(db), context_(db.context) {
        // The stored choices are read before the controls exist. Building the body only binds
        // them, so `Show` has to come after `SetBody`.
        MaterialPrintTable(choices_).Read(context_.settings);
        SetBody(Stack({NewHint("lblNote", "Print output will go to a text file that can be printed"),
                       Across({MaterialPanel(), Stack({AbbreviationPanel(), TablesPanel(), Spring()})}), Bottom()}));
        SetHelpPage("Material_Printing.htm");
        Show();
    }

protected:
    void FormClose() override {
        // The controls do not write to `choices_` themselves, so their last state is fetched here.
        Gather();
        // Without the tick only the flag is written; the other stored choices keep their earlier
        // values and are read again the next time.
        if (choices_.remember)
            MaterialPrintTable(choices_).Write(context_.settings);
        else
            context_.settings.WriteBool("MatlPrintSettings", "Remember", false);
    }

private:
    // A control and the field it stands for. Through the member pointer `Show` and `Gather` handle
    // every such pair in one loop, so a new option needs no line of its own in either.
    struct BoundBox {
        QAbstractButton* box;
        bool MaterialPrintChoices::*choice;
    };

    // Returns the control with its own type, which lets `remember_` take the result of `Check`
    // without a cast.
    template <class Control>
    Control* Bind(Control* box, bool MaterialPrintChoices::*choice) {
        boxes_.push_back({box, choice});
        return box;
    }
    QCheckBox* Check(const char* name, const QString& caption, bool MaterialPrintChoices::*choice) {
        return Bind(NewCheckBox(name, caption), choice);
    }
    QRadioButton* Radio(const char* name, const QString& caption, bool MaterialPrintChoices::*choice) {
        return Bind(NewRadio(name, caption), choice);
    }

    QWidget* MaterialPanel() {
        using C = MaterialPrintChoices;
        categories_ = NewEdit("edtMatlCats");
        categories_->setToolTip("e.g. 07,55 or blank for all");
        QStringList picks;
        // Each entry reads like "07: Name", with the number first.
        for (const Row& row : db_.Files().matl->Query("SELECT CatNo, CatName FROM Categories ORDER BY CatNo"))
            picks << row.Get("CatNo").ToText() + ": " + row.Get("CatName").ToText();
        // The whole entry goes to `AddCategory` with the text typed so far, and the result
        // replaces that text. The lambda reads `picker_` when it runs, so assigning the member
        // from this same call is enough.
        picker_ = NewCombo("cboCat", picks,
                           [this] { categories_->setText(AddCategory(categories_->text(), picker_->currentText())); });
        // Qt makes radio buttons exclusive among those with the same parent. The order buttons
        // therefore sit in a panel of their own, apart from the order of the abbreviations.
        return Group("Material",
                     Stack({Check("chkMatl", "Material", &C::material),
                            Panel("pnlMatlOrder",
                                  Stack({Radio("rdoMatlListno", "Order by List #", &C::orderByListNo),
                                         Radio("rdoMatlAbbr", "Order by Abbr", &C::orderByAbbr),
                                         Radio("rdoMatlMerrow", "Order by Merrow PartNo", &C::orderByMerrow),
                                         Radio("rdoMatlBrennic", "Order by Brennic PartNo", &C::orderByBrennic)})),
                            Fields({{"Limit to Categories:", categories_}, {"Include:", picker_}}),
                            Tabular({{Check("chkMatlDesc", "Description", &C::description),
                                      Check("chkMatlCat", "Categories", &C::categoryColumn)},
                                     {Check("chkMatlGroup", "Groups", &C::groupColumn),
                                      Check("chkMatlKind", "Kinds", &C::kindColumn)},
                                     {Check("chkMatlType", "Types", &C::typeColumn),
                                      Check("chkMatlFinish", "Finishes", &C::finishColumn)},
                                     {Check("chkMatlMerrow", "Merrow Part Number", &C::merrowColumn),
                                      Check("chkMatlBrennic", "Brennic Part Number", &C::brennicColumn)},
                                     {Check("chkMatlListNo", "List Number", &C::listNoColumn),
                                      Check("chkMatlPrice", "Price", &C::price)}})}),
                     "pnlMatl");
    }

    QWidget* AbbreviationPanel() {
        using C = MaterialPrintChoices;
        // These boxes are bound to the `abbr` fields, so the abbreviation table can show a
        // description or group that the material table leaves out, and the other way round.
        return Group(
            "Abbreviations",
            Stack({Check("chkAbbr", "Abbreviations", &C::abbreviations),
                   Panel("pnlAbbrOrder", Stack({Radio("rdoAbbrSort", "Order by displayed order", &C::abbrByDisplayed),
                                                Radio("rdoAbbrAbbr", "Order by Abbr", &C::abbrByAbbr)})),
                   Tabular(
                       {{Check("chkAbbrDesc", "Description", &C::abbrDescription),
                         Check("chkAbbrGroup", "Groups", &C::abbrGroup)},
                        {Check("chkAbbrKind", "Kinds", &C::abbrKind), Check("chkAbbrType", "Types", &C::abbrType)}})}),
            "pnlAbbr");
    }

    QWidget* TablesPanel() {
        using C = MaterialPrintChoices;
        // Five boxes in rows of two; the empty cell completes the last row.
        return Group(
            "Tables",
            Tabular({{Check("chkCat", "Categories", &C::categoryTable), Check("chkGroup", "Groups", &C::groupTable)},
                     {Check("chkKind", "Kinds", &C::kindTable), Check("chkType", "Types", &C::typeTable)},
                     {Check("chkFinish", "Finishes", &C::finishTable), {}}}),
            "pnlTables");
    }

    QLayout* Bottom() {
        // At most four characters, an optional minus and then digits, so the value lies between
        // -999 and 9999. It may also be blank, and it is carried as text.
        lines_ = Narrow(4, NewEdit("edtLines", {.maxLength = 4, .mask = "-?[0-9]*"}));
        remember_ = Check("chkRemember", "Remember these settings", &MaterialPrintChoices::remember);
        QPushButton* print = NewButton("btnPrint", "Print", [this] { PrintText(); });
        QPushButton* pdf = NewButton("btnPDF", "PDF", [this] { PrintPdf(); });
        QPushButton* xls = NewButton("btnXLS", "Material  XLS", [this] { PrintWorkbook(); });
        QPushButton* abort = NewButton("btnAbort", "Abort", [this] { Finish(Answer::Cancel); });
        abort->setToolTip("Press to leave Printing screen (will use Remember setting)");
        for (QPushButton* button : {print, pdf, xls})
            button->setToolTip("Press to create file");
        return ButtonRow({print, pdf, xls, "Lines per page (0 to ignore)", lines_, remember_}, {abort});
    }

    // The counterpart of `Gather`: a field that is not a bound box has to be copied in both.
    void Show() {
        for (const BoundBox& bound : boxes_)
            bound.box->setChecked(choices_.*bound.choice);
        categories_->setText(choices_.categories);
        lines_->setText(choices_.linesPerPage);
    }

    // `choices_` is up to date only after this call, so each output makes it before it looks at a
    // choice.
    void Gather() {
        for (const BoundBox& bound : boxes_)
            choices_.*bound.choice = bound.box->isChecked();
        choices_.categories = categories_->text();
        choices_.linesPerPage = lines_->text();
    }

    // Proposes a full path in the user data folder and returns whatever the user makes of it, or
    // nothing on cancel.
    std::optional<QString> AskPath(const QString& proposed) const {
        return context_.prompts.Input(
            {"FILE NAME", "Enter output file name", context_.folders.userDataFolder + proposed});
    }

    /// Nothing when the user cancels the whole output; an empty book for "No Prices".
    std::optional<std::optional<PricedBook>> ChoosePriceBook() {
        // An engaged outer optional around an empty inner one: go on without prices. It has to be
        // spelled out, because `{}` or `std::nullopt` would leave the outer one empty, which
        // callers take as a cancel.
        if (!choices_.material || !choices_.price)
            return std::optional<PricedBook>();
        Settings& settings = context_.settings;
        // The dialog starts on the price book of the last run, which is the book the program holds as chosen.
        PriceChoice& price = context_.output.price;
        // `price` refers to the program's shared output state, so folder and file name are set
        // there and not in a local copy.
        price.priceBookFolder = settings.ReadString(kPriceBooks, "PRBDir", context_.folders.userDataFolder);
        price.priceBookFileName = settings.ReadString(kPriceBooks, "PRBFile", "Unknown.prb");
        const SelectFile::Result chosen = context_.windows.Open(SelectFile{
            .mode = ImportMode::PRBselect, .caption = "Select Price Book file", .priceBook = {.offerNoPrices = true}});
        if (chosen.answer == Answer::Cancel)
            return std::nullopt;
        // Only Cancel stops the output. Any other answer but Ok, or an Ok without a file name,
        // goes on without prices.
        if (chosen.answer != Answer::Ok || chosen.fileNames.isEmpty())
            return std::optional<PricedBook>();
        try {
            PricedBook book = ReadPricedBook(chosen.folder, chosen.fileNames.front());
            // Stored only once the book has been read, so a book that fails to load does not
            // replace the remembered one.
            settings.WriteString(kPriceBooks, "PRBFile", book.fileName);
            settings.WriteString(kPriceBooks, "PRBDir", book.folder);
            book.includeUnpriced = MessageBoxTop(context_.prompts, "Include items without a price?", "Non priced items",
                                                 Buttons::YesNo, BoxIcon::Question) == Answer::Yes;
            // This makes the inner optional; the return wraps it in the outer one.
            return std::optional(std::move(book));
        } catch (const Error& error) {
            // Without this, a book that cannot be read would quietly give a list without prices.
            ShowInfo(context_.prompts,
                     "The price book " + chosen.Path() + " could not be read:\r\n" + MessageOf(error) +
                         "\r\nThe list is made without prices.",
                     "Price book");
            return std::optional<PricedBook>();
        }
    }

    // Returns nothing if the user cancels at the price book. Errors pass through to the caller,
    // which knows the path to name in its message.
    std::optional<QStringList> Lines(const QString& caption) {
        Gather();
        const auto book = ChoosePriceBook();
        if (!book)
            return std::nullopt;
        // Started after the questions, so that the user does not answer them under a wait cursor.
        // Both scopes end on return and on an exception alike.
        const WaitCursor wait;
        const ProgressScope notice(context_.progress, caption);
        return MaterialPrintoutLines(db_, choices_, *book,
                                     [this](const QString& text) { context_.progress.SetStatus(text); });
    }

    void PrintText() {
        const auto path = AskPath("MatlPrintout.TXT");
        if (!path)
            return;
        try {
            // Building the lines and writing them share one handler, so a failure of either is
            // reported with the file's path.
            const auto lines = Lines("Creating Material PDF");
            if (!lines)
                return;
            WriteLines(*path, *lines);
        } catch (const Error& error) {
            ShowInfo(context_.prompts, ShownPath(*path) + "\r\nwas not able to be created:\r\n" + MessageOf(error),
                     "File Error");
            return;
        }
        ShowInfo(context_.prompts, "Be sure to use a fixed font, like Courier, when viewing/printing the upcoming file",
                 "Note");
        ShowWrittenText(context_, *path);
    }

    void PrintPdf() {
        const auto path = AskPath("MatlPrintout.PDF");
        if (!path)
            return;
        // Declared outside the `try` because the handler covers only the building of the lines;
        // the PDF output comes after it.
        std::optional<QStringList> lines;
        try {
            lines = Lines("Creating Material PDF");
        } catch (const Error& error) {
            ShowInfo(context_.prompts, ShownPath(*path) + "\r\nwas not able to be created:\r\n" + MessageOf(error),
                     "File Error");
            return;
        }
        if (lines)
            OutputToPdf(context_, MaterialPdfDefinition(*lines), *path);
    }

    void PrintWorkbook() {
        const auto path = AskPath("MatlPrintout.XLS");
        if (!path)
            return;
        // Tested before the price book is asked for. Case does not matter, so "list.xls" passes,
        // while "list.xlsx" is refused.
        if (!path->toUpper().endsWith(".XLS")) {
            ShowInfo(context_.prompts, "Can only create .XLS files", "Unsupported format");
            return;
        }
        Gather();
        const auto book = ChoosePriceBook();
        if (!book)
            return;
        bool built = false;
        try {
            // Cursor and progress notice belong to the `try` block, so they are gone before any
            // message box below, the handler's included.
            const WaitCursor wait;
            const ProgressScope notice(context_.progress, "Creating Material XLS");
            built = BuildWorkbook(*path, *book);
        } catch (const Error& error) {
            // `BuildWorkbook` closes the workbook as its last step, so an exception on the way can
            // leave it open.
            context_.xls.CloseWorkbooks();
            // A run that stops half way says so, rather than leaving the user to look for a file.
            ShowInfo(context_.prompts, "Problem writing: " + ShownPath(*path) + "\r\n" + MessageOf(error),
                     "Can not create file");
            return;
        }
        // A true result is not enough: the file must also be on the disk before the user is
        // offered to open it.
        if (built && FileExists(*path)) {
            if (MessageBoxTop(context_.prompts, "Open XLS?\r\n" + ShownPath(*path), "Confirmation", Buttons::YesNo,
                              BoxIcon::Question) == Answer::Yes)
                ShowWrittenFile(context_, *path);
        } else {
            ShowInfo(context_.prompts, "File not created: \r\n" + ShownPath(*path), "Problem");
        }
    }

    /// False when the workbook could not be started, or not written; the user has been told why.
    bool BuildWorkbook(const QString& path, const std::optional<PricedBook>& book) {
        Progress& progress = context_.progress;
        TXLSmod& xls = context_.xls;
        progress.SetStatus("Opening spreadsheet");
        // Nothing has been filled in yet, so there is no workbook to close on this way out.
        if (!xls.NewWorkbook(path)) {
            progress.SetCaption("XLS Locked");
            progress.SetStatus("Unable to create");
            return false;
        }
        progress.SetStatus("Populating spreadsheet");
        const auto rows =
            MaterialSheetRows(db_, choices_, book, [&](const QString& text) { progress.SetStatus(text); });
        // The first row holds the headings and must be there, even for an empty table; the data
        // starts at index 1.
        const QStringList& headings = rows.front();
        // Each value goes in as text, costs included.
        const auto text = [&](int row, int column, const QString& value, bool bold = false) {
            xls.SetCell(row, column, value, kXLSText);
            if (bold)
                xls.SetCellBold(row, column);
        };
        text(0, 0, "Korvel", true);
        text(0, 1, "Matl Version: " + QString::number(context_.program.matlAdminVersion));
        text(0, 2, context_.clock.Now().toString("M/d/yyyy"));
        text(2, 0, "Material Table:", true);
        for (int column = 0; column < headings.size(); ++column)
            text(3, column, headings[column], true);
        // The note stands above the Cost column, which has to be the last one. With ten headings
        // that is column 9.
        if (book && headings.back() == "Cost")
            text(0, static_cast<int>(headings.size()) - 1, "Prices based on: " + book->folder + book->fileName);
        // Rows count from zero: the headings are in sheet row 3, so `rows[1]` goes to row 4,
        // directly below them.
        for (std::size_t row = 1; row < rows.size(); ++row) {
            for (int column = 0; column < rows[row].size(); ++column)
                text(static_cast<int>(row) + 3, column, rows[row][column]);
        }
        progress.SetStatus("", 2);
        progress.SetStatus("", 3);
        progress.SetStatus("Saving spreadsheet");
        // Widths are looked up by heading with `at`, which throws `std::out_of_range` for one not
        // listed here. A heading added to the rows therefore needs an entry too.
        static const std::map<QString, double> kWidths = {
            {"Abbr", 12}, {"Description", 44}, {"Sizes", 17},  {"Cat", 4},       {"Group", 16}, {"Kind", 15},
            {"Type", 15}, {"Finish", 10},      {"Merrow#", 9}, {"Brennic#", 22}, {"List#", 18}, {"Cost", 11}};
        for (int column = 0; column < headings.size(); ++column)
            xls.SetColumnWidth(column, kWidths.at(headings[column]));
        xls.ApplyColumnWidths();
        // Keeps sheet rows 0 to 3 in view, from the title to the headings. One more column is held
        // when the description is shown.
        xls.FreezeRows(4);
        xls.FreezeColumns(choices_.description ? 3 : 2);
        progress.SetStatus("Completed");
        progress.SetStatus("Done", 2);
        // Written first and closed after; if writing throws, the handler in `PrintWorkbook` does
        // the closing.
        xls.WriteWorkbook();
        xls.CloseWorkbooks();
        return true;
    }

    const TModDB& db_;
    const Context& context_;
    MaterialPrintChoices choices_;
    // Filled while the panels are built, so it is complete by the time `Show` walks through it.
    std::vector<BoundBox> boxes_;
    QLineEdit* categories_ = nullptr;
    QComboBox* picker_ = nullptr;
    QLineEdit* lines_ = nullptr;
    QCheckBox* remember_ = nullptr;
};

/// Each glyph costs, and so does each text: the runs of words of a fixed-font line go to their columns, and the
/// wide gaps between the runs are left out.
void PrintWords(Report& report, const QString& line, double column) {
    // Words up to five spaces apart form one run; six or more spaces start a new one. "AB  TEE",
    // eight spaces and "3/4" give two runs, starting at characters 0 and 15.
    static const QRegularExpression kRuns(R"(\S+(?: {1,5}\S+)*)");
    for (auto runs = kRuns.globalMatch(line); runs.hasNext();) {
        const QRegularExpressionMatch run = runs.next();
        // The place comes from the run's index in the line, so the second run of that example
        // starts 15 columns from the margin. This holds only while `column` is the width of every
        // character, as in a fixed font.
        report.PrintAt(report.margins.left + column * static_cast<double>(run.capturedStart()), run.captured());
    }
}

}  // namespace

ReportDefinition MaterialPdfDefinition(const QStringList& lines) {
    // The widest line fits across the page: a character of Courier is six tenths of its size wide.
    constexpr double kRoomInPoints = 7.6 * 72;
    // Starting at 80 keeps the divisor below from being zero when there are no lines.
    qsizetype widest = 80;
    for (const QString& line : lines)
        widest = std::max(widest, line.size());
    // The room is 547.2 points, so lines of up to 114 characters print at the full 8 points. A
    // widest line of 152 characters gives 547.2 / 91.2 = 6 points for the whole document.
    const double size = std::min(8.0, kRoomInPoints / (0.6 * static_cast<double>(widest)));
    // A page that the paper ends, rather than the file's own page length, is headed as the file heads a page:
    // with no lines per page, or more than a sheet holds, the columns would otherwise go on unnamed.
    struct Pages {
        QStringList heading;  ///< The five lines that head the table being printed.
        // True while the coming page is the first or was asked for by the file, whose own lines
        // then bring the heading.
        bool ownBreak = true;
    };
    // Shared, because `print` and `header` are separate closures and have to see the same heading
    // and flag.
    auto pages = std::make_shared<Pages>();
    // The column width is measured at each line, so the font must be set before this is called.
    const auto printLine = [](Report& report, const QString& line) {
        PrintWords(report, line, report.TextWidth("0"));
        report.NewLine();
    };
    return {.title = "Material tables",
            .margins = {.left = 0.45, .top = 0.4, .right = 0.45, .bottom = 0.4},
            .print =
                [lines, size, pages, printLine](Report& report) {
                    report.SetFont("Courier New", size);
                    for (qsizetype at = 0; at < lines.size(); ++at) {
                        const QString& line = lines[at];
                        // A form feed stands for a page break and is not printed. The flag is set
                        // before `NewPage`, so that the header of the new page finds it.
                        if (line == QChar(12)) {
                            pages->ownBreak = true;
                            report.NewPage();
                            continue;
                        }
                        // A heading is known by its shape: the title line, a blank, a line ending
                        // in "Table:", a blank, and the line that follows. The size test comes
                        // first, so that the later indexes stay within the list.
                        if (at + 4 < lines.size() && line.contains("  Material tables  ") && lines[at + 1].isEmpty() &&
                            lines[at + 2].endsWith("Table:") && lines[at + 3].isEmpty())
                            pages->heading = lines.mid(at, 5);
                        // Cleared before the line is printed, because the line feed itself may run
                        // onto a new page, which then needs the repeated heading.
                        pages->ownBreak = false;
                        printLine(report, line);
                    }
                },
            .header =
                [size, pages, printLine](Report& report) {
                    report.SetFont("Courier New", size);
                    // Reads the flag and clears it in one step, so one break by the file
                    // suppresses one header. In a file without form feeds, page 1 prints nothing
                    // here and page 2 repeats the heading.
                    if (std::exchange(pages->ownBreak, false))
                        return;
                    for (const QString& line : pages->heading)
                        printLine(report, line);
                }};
}

void ProvideMaterialPrint(const TModDB& db) {
    // One window at most, freed when it closes.
    auto window = std::make_shared<std::unique_ptr<TfrmMatlPrint>>();
    // The holder is shared so that the handler can be copied and still refer to the same window; a
    // `unique_ptr` captured directly would make it uncopyable.
    db.context.windows.Provide<PrintMaterial>([&db, window](const PrintMaterial& request) {
        // Only Open builds a window, and only if there is none or a fresh one is wanted. Otherwise
        // Hide hides the present window, any other request brings it forward, and without a window
        // nothing happens.
        if (request.action != PrintMaterial::Action::Open || (*window && !request.afresh)) {
            if (*window && request.action == PrintMaterial::Action::Hide)
                (*window)->hide();
            else if (*window)
                (*window)->Present();
            return;
        }
        if (*window) {
            // Off the screen at once: it is freed only once the events are over.
            (*window)->hide();
            // `release` gives up ownership first; otherwise the assignment below would delete the
            // old window a second time.
            window->release()->deleteLater();
        }
        *window = std::make_unique<TfrmMatlPrint>(db);
        (*window)->onClosed = [slot = window.get()] {
            // `slot` is a plain pointer: a shared one, kept by the window that the holder owns,
            // would form a cycle that frees neither.
            if (*slot)
                slot->release()->deleteLater();
        };
        (*window)->Present();
    });
}

}  // namespace korvel
