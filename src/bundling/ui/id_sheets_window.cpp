/*
 * Lets the user tick a job's bundles in a modal window, then prints one ID sheet per ticked bundle
 * and, for a BitRip job in bundling mode, creates its label. The pieces are summed into one
 * TagSummary per bundle through a filter made from the kind boxes, and each kind click sums them
 * anew. The summaries and their check boxes are two lists matched by index, and printing picks the
 * ticked ones by that index. Sheet texts and pictures are read once at the start, while columns
 * and QR placement are taken from the edit boxes at printing. Controls must exist before settings
 * are read, and the kinds must be set before the list is built.
 */
#include "bundling/ui/id_sheets_window.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include "bundling/bitrip_labels.h"
#include "bundling/ui/id_sheet_pages.h"
#include "core/context.h"
#include "core/folders.h"
#include "core/job_numbers.h"
#include "core/program_info.h"
#include "core/run_flags.h"
#include "core/ui/report_output.h"
#include "core/ui/user_bitmap.h"
#include "data/bitrip/bitrip_client.h"
#include "data/catalogue/availability.h"
#include "data/catalogue/branches.h"
#include "data/mod_db.h"
#include "platform/db/connection.h"
#include "platform/net/raw_printer.h"
#include "platform/report/outputs.h"
#include "platform/system/error.h"
#include "platform/system/files.h"
#include "platform/system/settings.h"
#include "platform/system/shown_paths.h"
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/layouts.h"
#include "platform/ui/placement.h"
#include "platform/ui/theme.h"
#include "platform/ui/tool_window.h"
#include "schema/job.h"
#include "tessellib/message_boxes.h"
#include "tessellib/numbers.h"
#include "tessellib/text.h"
#include "tessellib/values.h"

namespace korvel {
namespace {

constexpr char kSection[] = "BundlingIDPrint";
// Named because each is used twice, on the kind's check box and on the bundles of that kind, so
// that the two match.
const QColor kHangerColour(238, 134, 119);
const QColor kAssemblyColour(185, 175, 155);

/// The colour of a bundle's box by the kind of its first piece.
QColor KindColour(int lineTypeCode) {
    // Built once, at the first call. A code without an entry here gives a white box rather than an
    // error.
    static const std::map<int, QColor> kColours = {{1, QColor(232, 221, 149)},
                                                   {3, QColor(177, 213, 151)},
                                                   {4, QColor(50, 252, 222)},
                                                   {7, kHangerColour},
                                                   {8, kAssemblyColour}};
    const auto found = kColours.find(lineTypeCode);
    return found != kColours.end() ? found->second : QColor(Qt::white);
}

// The icon's first listed size is taken, and `size` only when it lists none. The ratio 1.0 keeps
// screen scaling out of the printed picture. A picture that cannot be loaded gives a null image,
// which the sheet leaves out; for the help picture it then draws the video's address as a QR code.
QImage PictureOf(const Folders& folders, const QString& name, QSize size) {
    const auto icon = LoadUserBitmap(folders, name);
    return icon ? icon->pixmap(icon->availableSizes().value(0, size), 1.0).toImage() : QImage();
}

// Keeps references to the database and the job, so both must outlive the window.
class TfrmBundlingIDPrint : public ToolWindow {
public:
    TfrmBundlingIDPrint(TModDB& db, const IdSheetJob& job)
        : ToolWindow("frmBundlingIDPrint", "Bundling ID printing", WindowKind::Resizable),
          db_(db),
          context_(db.context),
          job_(job) {
        context_.flags.printerCheckPending = false;
        // An empty table gives a fresh row instead, so the reads below need no test for a missing
        // header.
        const Row header = job.job.QueryFirst("SELECT * FROM JobHeader").value_or(job.job.NewRow("JobHeader"));
        const Row other = job.job.QueryFirst("SELECT * FROM JobOther").value_or(job.job.NewRow("JobOther"));
        warehouse_ = header.Trimmed(JobHeader::Warehouse);
        // Columns and QR placement keep their defaults here, as PrintSheets sets them. An empty
        // colorText is what makes the sheet print the bundle's colour code alone in an undivided
        // box.
        layout_ = {.projectName = header.Trimmed(JobHeader::Project_Name),
                   .companyName = header.Trimmed(JobHeader::CompanyName),
                   .jobNumber = JobNumberWithHybrid(header, other),
                   .version = context_.program.FullVersion(),
                   .initials = job.initials,
                   .colorText =
                       db.Branches().BranchShowColorText(warehouse_) ? header.Trimmed(JobHeader::ColorText) : QString(),
                   .helpPicture = PictureOf(context_.folders, "BundlingQRhelp", {90, 90}),
                   .helpVideo = context_.settings.ReadString(kSection, "HelpVideo"),
                   .logo = PictureOf(context_.folders, "HalvorsenBundlingID", {256, 64})};
        // The caption names the filter only when there is one: an empty filter and "ALL" in any
        // letter case both leave it plain.
        if (job.tagFilter.compare("ALL", Qt::CaseInsensitive) != 0 && !job.tagFilter.isEmpty())
            SetCaption("Bundling ID printing    Tag = " + job.tagFilter);
        BuildControls();
        ReadSettings();
        ShowKinds();
        BuildTagList();
    }

protected:
    // The printer is not saved here, since it is stored as soon as it is chosen. The label columns
    // are not kept at all and start at 8 in each window.
    void FormClose() override {
        Settings& settings = context_.settings;
        settings.WriteInteger(kSection, "Top", y());
        settings.WriteInteger(kSection, "Left", x());
        settings.WriteInteger(kSection, "Height", height());
        settings.WriteInteger(kSection, "Width", width());
        settings.WriteString(kSection, "QRtop", edtQRtop_->text());
        settings.WriteString(kSection, "QRright", edtQRRight_->text());
        settings.WriteString(kSection, "QRscale", edtQRscale_->text());
    }

private:
    // A click rebuilds the whole tag list, so ticks the user set by hand give way to the
    // preselected ones.
    QCheckBox* KindBox(const char* name, const char* caption) {
        return NewCheckBox(name, caption, [this] { BuildTagList(); });
    }

    // `valid` takes the typed text and returns the text to show in its place. The same functions
    // serve when settings are read and when Qr() reads the boxes, so the three places agree on
    // what is accepted.
    QLineEdit* NumberBox(const char* name, const char* hint, QString (*valid)(const QString&)) {
        QLineEdit* edit = NewEdit(name, {.maxLength = 5, .mask = "[0-9./]*"});
        edit->setToolTip(hint);
        OnValidated(edit, [edit, valid] { edit->setText(valid(edit->text())); });
        return edit;
    }

    void BuildControls() {
        chkLine_ = KindBox("chkLine", "Line");
        chkNipple_ = KindBox("chkNipple", "Nipple");
        chkMain_ = KindBox("chkMain", "Main");
        chkWeld_ = KindBox("chkWeld", "Weld");
        chkHanger_ = KindBox("chkHanger", "Hanger");
        chkAssembly_ = KindBox("chkAssembly", "Assembly");
        SetColors(*chkHanger_, kHangerColour, Qt::black);
        SetColors(*chkAssembly_, kAssemblyColour, Qt::black);
        edtLabelColumns_ = NewEdit("edtLabelColumns", {.maxLength = 3, .mask = "[0-9./]*"});
        edtLabelColumns_->setText("8");
        edtLabelColumns_->setToolTip("Value from 4 to 8");
        // The text is put in order first, because CheckLabelColumns reads the column count back
        // from this box.
        OnValidated(edtLabelColumns_, [this] {
            edtLabelColumns_->setText(QString::number(LabelColumnsOf(edtLabelColumns_->text())));
            CheckLabelColumns();
            FocusPrintLater();
        });
        edtQRtop_ = NumberBox("edtQRtop", "Value from 0.05 to 1.0 in inches", QrTopText);
        edtQRRight_ = NumberBox("edtQRRight", "Value from 0.5 to 2 in inches", QrRightText);
        edtQRscale_ = NumberBox("edtQRscale", "Value from 4 to 15", QrScaleText);
        // Scale is the last of the three picture boxes, so leaving it leads on to the Print
        // button.
        OnValidated(edtQRscale_, [this] { FocusPrintLater(); });
        QLabel* qrTop = NewLabel("lblQRtop", "QR Code: Top");
        qrTop->setToolTip("Right click here to reset to defaults");
        // Without this policy Qt does not emit the signal connected below, and a right click would
        // do nothing.
        qrTop->setContextMenuPolicy(Qt::CustomContextMenu);
        QObject::connect(qrTop, &QWidget::customContextMenuRequested, this, [this] { ResetQr(); });
        lblPrinter_ = NewLabel("lblPrinter", "Printer: ");
        lblPrinter_->setToolTip("Click to change printer destination");
        lblPrinter_->setCursor(Qt::PointingHandCursor);
        OnMouseDown(lblPrinter_, [this] { ChoosePrinterClick(); });
        chkBitRipOnly_ = NewCheckBox("chkBitRipOnly", "BitRip Only", [this] { BitRipOnlyClick(); });
        // The same two conditions as in CreateLabel. Were the box offered without them, ticking it
        // would skip the sheets and create no labels either.
        chkBitRipOnly_->setVisible(!job_.bitRipProject.isEmpty() && context_.flags.bundlingMode);
        btnPrint_ = NewButton("btnPrint", "Print", [this] { PrintClick(); });
        QPushButton* exit = NewButton("btnExit", "Exit", [this] { Finish(Answer::Cancel); });
        exit->setToolTip("Press here to search quit this option");
        tags_ = new QWidget;
        tags_->setObjectName("ScrollBoxTags");
        tagLayout_ = new QVBoxLayout(tags_);
        tagLayout_->setSpacing(0);
        // The stretch stays last and pushes the boxes to the top; BuildTagList inserts them before
        // it.
        tagLayout_->addStretch();
        auto* scroll = new QScrollArea;
        scroll->setWidget(tags_);
        scroll->setWidgetResizable(true);
        lblStatus_ = NewLabel("lblStatus");
        SetBody(Stack({NewLabel("lblJobNumber", "Job #     " + layout_.jobNumber),
                       NewLabel("lblJobName", "Job Name: " + layout_.projectName),
                       NewLabel("lblCustomer", "Customer: " + layout_.companyName),
                       Across({chkLine_, chkNipple_, chkMain_, chkWeld_, chkHanger_, chkAssembly_, Spring()}),
                       Grow(scroll), lblStatus_,
                       Across({NewButton("btnSelectAll", "Select All", [this] { SelectAllClick(); }),
                               NewButton("btnSelectNone", "Clear Selected", [this] { SelectNoneClick(); }),
                               Captioned("Label Columns", edtLabelColumns_), chkBitRipOnly_, Spring(), lblPrinter_}),
                       Across({qrTop, edtQRtop_, NewLabel("lblQRRight", "From Right"), edtQRRight_,
                               NewLabel("lblQRscale", "Scale"), edtQRscale_, Spring(), btnPrint_, exit})}));
    }

    // The window's place, the QR picture's and the printer outlast the window; a shop without a printer is told,
    // unless its sheets go to a PDF, and only the first time the bundling window brings the sheets up.
    void ReadSettings() {
        const Settings& settings = context_.settings;
        const QRect monitor = screen() ? screen()->availableGeometry() : QRect(0, 0, 1280, 800);
        resize(settings.ReadInteger(kSection, "width", monitor.width()), settings.ReadInteger(kSection, "Height", 560));
        // Without a stored place the window stays where it is put by default. The check that
        // follows brings in a window whose stored place is no longer on a monitor.
        if (settings.Find(kSection, "Left"))
            move(settings.ReadInteger(kSection, "Left", x()), settings.ReadInteger(kSection, "Top", y()));
        KeepFormOnMonitor(*this);
        // Stored texts go through the same functions as typed ones, so a value edited in the
        // settings is treated like one entered here.
        edtQRtop_->setText(QrTopText(settings.ReadString(kSection, "QRtop", "0.19")));
        edtQRRight_->setText(QrRightText(settings.ReadString(kSection, "QRright", "1.0")));
        edtQRscale_->setText(QrScaleText(settings.ReadString(kSection, "QRscale", "9")));
        const InstalledPrinters printers = ListPrinters();
        // The stored number is a position in the printer list. With -1, or a number past the end,
        // the default printer is taken, and with no default the name stays empty, which leads to
        // the message below.
        const int index = settings.ReadInteger(kSection, "LabelPrinterIndex", -1);
        printer_ = index >= 0 && index < printers.names.size() ? printers.names[index]
                                                               : printers.names.value(printers.defaultIndex);
        lblPrinter_->setText("Printer: " + printer_);
        if (!printer_.isEmpty() || context_.flags.developerMode || (job_.noPrinterTold && *job_.noPrinterTold))
            return;
        ShowInfo(context_.prompts, "Check that you have at least one printer installed", "Printer error");
        // The flag belongs to the caller and so outlasts this window. A caller that passes none
        // gets the message at each opening.
        if (job_.noPrinterTold)
            *job_.noPrinterTold = true;
    }

    void ShowKinds() {
        const SheetKinds kinds = SheetKindsOfSection(job_.sectionCode, job_.hasHangers, job_.hasAssemblies);
        const std::pair<QCheckBox*, bool> boxes[] = {{chkLine_, kinds.line},     {chkNipple_, kinds.nipple},
                                                     {chkMain_, kinds.main},     {chkWeld_, kinds.weld},
                                                     {chkHanger_, kinds.hanger}, {chkAssembly_, kinds.assembly}};
        for (const auto& [box, checked] : boxes)
            box->setChecked(checked);
        // A kind the job does not have keeps its box hidden; the filter in BuildTagList is told
        // the same through hangerShown and assemblyShown.
        chkHanger_->setVisible(job_.hasHangers);
        chkAssembly_->setVisible(job_.hasAssemblies);
    }

    void BuildTagList() {
        const WaitCursor waiting;
        lblStatus_->setText("Calculating bundling totals");
        // Deleting a box also takes it out of the layout and ends its click connection, so no
        // handler is left with an index into the old list.
        for (QCheckBox* box : boxes_)
            delete box;
        boxes_.clear();
        bundles_ = SummarizeTags(job_.pieces, job_.output,
                                 SheetKindFilter({.line = chkLine_->isChecked(),
                                                  .nipple = chkNipple_->isChecked(),
                                                  .main = chkMain_->isChecked(),
                                                  .weld = chkWeld_->isChecked(),
                                                  .hanger = chkHanger_->isChecked(),
                                                  .assembly = chkAssembly_->isChecked(),
                                                  .hangerShown = job_.hasHangers,
                                                  .assemblyShown = job_.hasAssemblies}),
                                 job_.lineTypeCode);
        lblStatus_->setText("Calculating bundling totals, checkBox creation");
        for (std::size_t index = 0; index < bundles_.size(); ++index) {
            const TagSummary& bundle = bundles_[index];
            lblStatus_->setText("Calculating bundling totals:  " + bundle.tag);
            lblStatus_->setText("Calculating bundling totals:  CheckBox: " + bundle.tag);
            // The index keeps names apart when two tags come out alike from KeepAlphaNumeric: they
            // end in _0 and _1, for example.
            const QString name = "Chk" + KeepAlphaNumeric(bundle.tag) + "_" + QString::number(index);
            QCheckBox* box = NewCheckBox(name.toLatin1().constData(), bundle.Caption());
            box->setChecked(bundle.preselected);
            SetColors(*box, KindColour(bundle.lineTypeCode), Qt::black);
            box->setAutoFillBackground(true);
            // Qt emits `clicked` for the user's clicks but not for setChecked, so preselecting a
            // bundle above brings up no suggestion. The captured index fits bundles_ and boxes_
            // until the next rebuild.
            QObject::connect(box, &QCheckBox::clicked, this, [this, index] { TagSelectClick(index); });
            tagLayout_->insertWidget(static_cast<int>(index), box);
            boxes_.push_back(box);
        }
        lblStatus_->setText("Completed");
        lblStatus_->clear();
    }

    int Columns() const { return LabelColumnsOf(edtLabelColumns_->text()); }

    /// Suggests fewer columns when a ticked bundle's labels would print small; true when it did.
    bool TagSelectClick(std::size_t index) {
        // Nothing is suggested at 4 columns, the fewest there are, nor for BitRip only, where no
        // sheet is printed.
        const int columns = Columns();
        if (loading_ || columns == 4 || !boxes_[index]->isChecked() || chkBitRipOnly_->isChecked())
            return false;
        // 16 points is the normal size and the largest SmallestLabelSize returns. If the longest
        // label fits only at 12, the message says 12 * 100 / 16 = 75%; fractions are dropped, so
        // 11 gives 68%.
        const int smallest = SmallestLabelSize(bundles_[index], columns);
        if (smallest >= 16)
            return false;
        TimedInfo(context_.prompts,
                  "You may want to reduce the number for Label Columns.\r\nSelection of " + QString::number(columns) +
                      " will result in a font that is " + QString::number(smallest * 100 / 16) + "% of normal.",
                  "Suggestion for Label Columns");
        return true;
    }

    // Stops at the first bundle that brings a suggestion, so one change of the columns shows one
    // message and not one per ticked bundle.
    void CheckLabelColumns() {
        if (chkBitRipOnly_->isChecked())
            return;
        for (std::size_t index = 0; index < boxes_.size(); ++index)
            if (TagSelectClick(index))
                return;
    }

    // Called while focus may still be moving between controls, so the change waits until the
    // current event is done; set at once, it could be overridden by that move. With the button as
    // the timer's context, nothing runs once the button is gone.
    void FocusPrintLater() {
        QTimer::singleShot(0, btnPrint_, [button = btnPrint_] { button->setFocus(); });
    }

    // The same values as the defaults in ReadSettings and in QrPlacement; change them together.
    void ResetQr() {
        edtQRtop_->setText("0.19");
        edtQRRight_->setText("1.0");
        edtQRscale_->setText("9");
    }

    void ChoosePrinterClick() {
        const auto chosen = ChoosePrinter(this);
        if (!chosen)
            return;
        printer_ = *chosen;
        // Stored at once, not on closing. A name missing from the list is stored as -1, which the
        // next opening reads as no choice.
        context_.settings.WriteInteger(kSection, "LabelPrinterIndex",
                                       static_cast<int>(ListPrinters().names.indexOf(printer_)));
        lblPrinter_->setText("Printer: " + printer_);
    }

    void BitRipOnlyClick() {
        // Has an effect only when the box has just been cleared: the sheets will be printed again,
        // so their label size matters again.
        CheckLabelColumns();
        btnPrint_->setText(chkBitRipOnly_->isChecked() ? "Process" : "Print");
        FocusPrintLater();
    }

    void SelectAllClick() {
        // While this is set TagSelectClick returns at once, so ticking every box cannot bring a
        // suggestion for each.
        loading_ = true;
        for (QCheckBox* box : boxes_)
            box->setChecked(true);
        loading_ = false;
        FocusPrintLater();
    }

    void SelectNoneClick() {
        for (QCheckBox* box : boxes_)
            box->setChecked(false);
        FocusPrintLater();
    }

    // Read as they stand: the sheet tells the usual place of the picture, 1.0 from the right at scale 9, from any
    // other.
    QrPlacement Qr() const {
        // The sheet's second rule runs to the margin only while scale is at most 9 and right at
        // most 1. At scale 10 and 1.0 from the right it ends 1.0 + (10 - 9) * 0.1 = 1.1 inches
        // before the margin.
        return {.top = TextToFloatParsed(QrTopText(edtQRtop_->text())),
                .right = TextToFloatParsed(QrRightText(edtQRRight_->text())),
                .scale = TextToFloatParsed(QrScaleText(edtQRscale_->text()))};
    }

    // The ticked bundles' sheets are one print job, so that they come out together and in order, not among other
    // users' pages; a developer's go to one PDF in the job's folder.
    bool PrintSheets(const std::vector<TagSummary>& sheets) {
        layout_.columns = Columns();
        layout_.qr = Qr();
        // The report refers to layout_ and `sheets` without copying them, so neither may change or
        // go away until the output is done.
        const ReportDefinition report = IdSheetReport(layout_, sheets);
        if (!context_.flags.developerMode)
            return OutputToPrinterNamed(context_, report, printer_);
        // The names are simply joined, so jobFolder has to end with a separator.
        const QString path = job_.jobFolder + "BundlingTag_" + layout_.jobNumber + ".pdf";
        if (!MakeFolder(job_.jobFolder)) {
            ShowInfo(context_.prompts, "Unable to create file: " + ShownPath(path), "File path/name problem");
            return false;
        }
        return OutputToPdf(context_, report, path);
    }

    void CreateLabel(BitRipClient& client, const TagSummary& bundle) {
        // Also reached after ordinary printing, when the job may have no BitRip project; then
        // nothing is created.
        if (job_.bitRipProject.isEmpty() || !context_.flags.bundlingMode)
            return;
        CreateBitRipLabel({context_, job_.job, client, job_.bitRipProject,
                           warehouse_ + " (" + db_.Available().BranchName(warehouse_) + "), by " + job_.initials},
                          bundle);
    }

    void PrintClick() {
        std::vector<TagSummary> chosen;
        for (std::size_t index = 0; index < boxes_.size(); ++index)
            if (boxes_[index]->isChecked())
                chosen.push_back(bundles_[index]);
        // The window stays open here, so the user can tick something and try again.
        if (chosen.empty())
            return void(TimedInfo(context_.prompts, "No tags have been selected", "Nothing to Print"));
        if (!chkBitRipOnly_->isChecked())
            PrintSheets(chosen);
        // One client serves all the labels of this run, which are created in the order of the
        // list.
        BitRipClient client(context_);
        for (const TagSummary& bundle : chosen)
            CreateLabel(client, bundle);
        Finish(Answer::Abort);
    }

    TModDB& db_;
    const Context& context_;
    const IdSheetJob& job_;
    SheetLayout layout_;
    QString warehouse_;
    QString printer_;
    // Entry i of boxes_ stands for entry i of bundles_. BuildTagList refills both together, and
    // nothing else may add, drop or reorder entries in either.
    std::vector<TagSummary> bundles_;
    std::vector<QCheckBox*> boxes_;
    bool loading_ = false;
    QCheckBox *chkLine_ = nullptr, *chkNipple_ = nullptr, *chkMain_ = nullptr, *chkWeld_ = nullptr;
    QCheckBox *chkHanger_ = nullptr, *chkAssembly_ = nullptr;
    QLineEdit* edtLabelColumns_ = nullptr;
    QLineEdit *edtQRtop_ = nullptr, *edtQRRight_ = nullptr, *edtQRscale_ = nullptr;
    QLabel* lblPrinter_ = nullptr;
    QLabel* lblStatus_ = nullptr;
    QCheckBox* chkBitRipOnly_ = nullptr;
    QPushButton* btnPrint_ = nullptr;
    QWidget* tags_ = nullptr;
    QVBoxLayout* tagLayout_ = nullptr;
};

}  // namespace

// Returns once the window is closed, so `job` need only live as long as this call.
void ShowIdSheets(TModDB& db, const IdSheetJob& job) {
    TfrmBundlingIDPrint window(db, job);
    window.ShowModal();
}

}  // namespace korvel
