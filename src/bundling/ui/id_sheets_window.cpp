#include "bundling/ui/id_sheets_window.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "bundling/bitrip_labels.h"
#include "core/context.h"
#include "core/job_numbers.h"
#include "core/program_info.h"
#include "core/run_flags.h"
#include "core/ui/fit_text.h"
#include "core/ui/report_output.h"
#include "data/bitrip/bitrip_client.h"
#include "data/catalogue/availability.h"
#include "data/mod_db.h"
#include "platform/db/connection.h"
#include "platform/report/barcode.h"
#include "platform/system/settings.h"
#include "platform/ui/controls.h"
#include "platform/ui/layouts.h"
#include "platform/ui/tool_window.h"
#include "schema/job.h"
#include "tessellib/message_boxes.h"
#include "tessellib/numbers.h"

namespace korvel {
namespace {

constexpr char kSection[] = "BundlingIDPrint";
constexpr double kLabelsWidth = 6.8;

struct SheetJob {
    QString projectName;
    QString companyName;
    QString jobNumber;
    QString qrText;  ///< The help video's address; no QR code without one.
    QString version;
    int columns = 8;
};

int FitSize(const QString& text, double width, double height, int largest) {
    return std::min(largest, FitTextToWidth(text, QFont("Arial"), width, height));
}

/// One sheet, or several when the labels do not fit one: each further sheet repeats the header, and the lower
/// part is drawn once, after the last label.
class SheetPages {
public:
    SheetPages(const SheetJob& job, const std::vector<TagSummary>& bundles) : job_(job), bundles_(bundles) {}

    void Print(Report& report) {
        for (std::size_t index = 0; index < bundles_.size(); ++index) {
            if (index > 0)
                report.NewPage();
            current_ = &bundles_[index];
            PrintBundle(report, *current_);
        }
    }

    void Header(Report& report) {
        const double right = report.PageWidth() - report.margins.right;
        if (const auto symbol = EncodeBarcode(BarcodeKind::QrCode, job_.qrText); symbol && !job_.qrText.isEmpty())
            DrawBarcode(report, {right - 1.0, 0.19}, {0.03, 0.03}, *symbol);
        report.SetFont("Arial", 8);
        report.PrintAt(right - 1.1, "Please watch a brief video", Justify::Right);
        report.NewLine();
        report.PrintAt(right - 1.1, "on the best way to", Justify::Right);
        report.NewLine();
        report.PrintAt(right - 1.1, "unbundle your project", Justify::Right);
        report.y = report.margins.top + 0.45;
        report.SetFont("Arial", FitSize(job_.projectName, right - report.margins.left - 2.3, 0.5, 30));
        report.PrintAt(report.margins.left, job_.projectName);
        topRule_ = report.y + 0.1;
        report.pen.width = 12;
        report.DrawLine(report.margins.left, topRule_, right - 1.1, topRule_);
        report.y = topRule_ + 0.45;
        report.SetFont("Arial", FitSize(job_.companyName, kLabelsWidth, 0.4, 24));
        report.PrintAt(report.margins.left, job_.companyName);
        secondRule_ = report.y + 0.1;
        report.DrawLine(report.margins.left, secondRule_, right, secondRule_);
        report.y = secondRule_ + 0.45;
    }

private:
    void PrintBundle(Report& report, const TagSummary& bundle) {
        const int columns = job_.columns;
        const double width = kLabelsWidth / columns;
        const bool twoRows = bundle.Repeated();
        const double rowHeight = twoRows ? 0.75 : 0.5;
        const double lowest = report.PageHeight() - report.margins.bottom - 2.1;
        for (std::size_t first = 0; first < bundle.labels.size(); first += columns) {
            if (report.y + rowHeight > lowest) {
                report.NewPage();  // the rest of the labels on a further sheet
            }
            for (int column = 0; column < columns && first + column < bundle.labels.size(); ++column) {
                const SheetLabel& label = bundle.labels[first + column];
                const double centre = report.margins.left + (column + 0.5) * width;
                report.SetFont("Arial", FitSize(label.label, width, 0.5, 16));
                report.PrintAt(centre, label.label, Justify::Center);
                if (twoRows) {
                    report.SetFont("Arial", 16);
                    const QString count = label.count > 1 ? "(" + QString::number(label.count) + ")" : QString();
                    report.y += 0.25;
                    report.PrintAt(centre, count + label.mark, Justify::Center);
                    report.y -= 0.25;
                }
                nonWelded_ = nonWelded_ || !label.mark.isEmpty();
            }
            report.y += rowHeight - 0.42 + 0.08;
            report.pen.width = 6;
            report.DrawLine(report.margins.left, report.y, report.margins.left + columns * width, report.y);
            report.y += 0.42;
        }
        PrintLowerPart(report, bundle, std::max(report.y - 0.35, secondRule_ + 2.4));
    }

    void PrintLowerPart(Report& report, const TagSummary& bundle, double bottom) {
        const double right = report.PageWidth() - report.margins.right;
        const double x3 = report.margins.left + kLabelsWidth;
        report.pen.width = 12;
        report.DrawLine(x3, topRule_, x3, bottom + 1);
        report.SetFont("Arial", FitSize(bundle.tag, 3.7, bottom - secondRule_, 200));
        report.y = secondRule_ + (bottom - secondRule_) / 2 + report.font.size / 144;
        report.PrintAt(x3 + 1.85, bundle.tag, Justify::Center);
        report.SetFont("Arial", 20);
        report.y = bottom - 0.1;
        report.PrintAt(x3 + 3.35, bundle.initials, Justify::Center);
        report.DrawLine(report.margins.left, bottom, right, bottom);
        report.DrawLine(x3 - 1.7, bottom, x3 - 1.7, bottom + 1);
        report.y = bottom + 0.45;
        report.PrintAt(x3 - 0.85, "PCS = " + QString::number(bundle.pieces), Justify::Center);
        report.y += 0.35;
        report.PrintAt(x3 - 0.85, FixedText(bundle.weight + 0.001, 1) + " lbs", Justify::Center);
        report.SetFont("Arial", FitSize(bundle.colorCode, 3.7, 1, 48));
        report.y = bottom + 0.75;
        report.PrintAt(x3 + 1.85, bundle.colorCode, Justify::Center);
        report.DrawLine(report.margins.left, bottom + 1, right, bottom + 1);
        if (nonWelded_) {
            report.SetFont("Arial", 12);
            report.y = bottom + 1.3;
            report.PrintAt(report.margins.left, "* = Non-Welded");
        }
        const double room = report.PageHeight() - report.margins.bottom - (bottom + 1);
        report.SetFont("Arial", FitSize(job_.jobNumber, right - report.margins.left - 0.5, room, 400));
        report.y = std::min(bottom + 3.75, 8.25);
        report.PrintAt((report.margins.left + right) / 2, job_.jobNumber, Justify::Center);
        report.SetFont("Arial", 4);
        report.y = bottom + 0.83;
        report.PrintAt(x3 - 1.72, "V: " + job_.version);
        nonWelded_ = false;
    }

    const SheetJob& job_;
    const std::vector<TagSummary>& bundles_;
    const TagSummary* current_ = nullptr;
    double topRule_ = 0;
    double secondRule_ = 0;
    bool nonWelded_ = false;
};

class TfrmBundlingIDPrint : public ToolWindow {
public:
    TfrmBundlingIDPrint(TModDB& db, const IdSheetJob& job)
        : ToolWindow("frmBundlingIDPrint", "Bundling ID printing", WindowKind::Resizable), db_(db), job_(job) {
        const Row header = job.job.QueryFirst("SELECT * FROM JobHeader").value_or(job.job.NewRow("JobHeader"));
        const Row other = job.job.QueryFirst("SELECT * FROM JobOther").value_or(job.job.NewRow("JobOther"));
        sheet_ = {.projectName = header.Trimmed(JobHeader::Project_Name),
                  .companyName = header.Trimmed(JobHeader::CompanyName),
                  .jobNumber = JobNumberWithHybrid(header, other),
                  .qrText = db.context.settings.ReadString(kSection, "HelpVideo"),
                  .version = db.context.program.FullVersion()};
        if (job.tagFilter.compare("ALL", Qt::CaseInsensitive) != 0)
            SetCaption("Bundling ID printing    Tag = " + job.tagFilter);
        const auto kind = [this](const char* name, const char* caption, bool checked) {
            QCheckBox* box = NewCheckBox(name, caption, [this] { BuildTagList(); });
            box->setChecked(checked);
            return box;
        };
        const SheetKinds& kinds = job.kinds;
        chkLine_ = kind("chkLine", "Line", kinds.line);
        chkNipple_ = kind("chkNipple", "Nipple", kinds.nipple);
        chkMain_ = kind("chkMain", "Main", kinds.main);
        chkWeld_ = kind("chkWeld", "Weld", kinds.weld);
        chkHanger_ = kind("chkHanger", "Hanger", kinds.hanger);
        chkAssembly_ = kind("chkAssembly", "Assembly", kinds.assembly);
        chkHanger_->setVisible(kinds.hangerShown);
        chkAssembly_->setVisible(kinds.assemblyShown);
        edtLabelColumns_ = NewEdit("edtLabelColumns");
        edtLabelColumns_->setText("8");
        edtLabelColumns_->setToolTip("Value from 4 to 8");
        OnValidated(edtLabelColumns_, [this] {
            edtLabelColumns_->setText(QString::number(std::clamp(edtLabelColumns_->text().toInt(), 4, 8)));
        });
        chkBitRipOnly_ = NewCheckBox("chkBitRipOnly", "BitRip Only",
                                     [this] { btnPrint_->setText(chkBitRipOnly_->isChecked() ? "Process" : "Print"); });
        chkBitRipOnly_->setVisible(!job.bitRipProject.isEmpty());
        btnPrint_ = NewButton("btnPrint", "Print", [this] { PrintClick(); });
        warehouse_ = header.Trimmed(JobHeader::Warehouse);
        tags_ = new QWidget;
        tags_->setObjectName("ScrollBoxTags");
        tagLayout_ = new QVBoxLayout(tags_);
        auto* scroll = new QScrollArea;
        scroll->setWidget(tags_);
        scroll->setWidgetResizable(true);
        SetBody(Stack({NewLabel("lblJobNumber", "Job #     " + sheet_.jobNumber),
                       NewLabel("lblJobName", "Job Name: " + sheet_.projectName),
                       NewLabel("lblCustomer", "Customer: " + sheet_.companyName),
                       Across({chkLine_, chkNipple_, chkMain_, chkWeld_, chkHanger_, chkAssembly_}), Grow(scroll),
                       Across({NewButton("btnSelectAll", "Select All", [this] { CheckAll(true); }),
                               NewButton("btnSelectNone", "Clear Selected", [this] { CheckAll(false); }),
                               Captioned("Label Columns", edtLabelColumns_), chkBitRipOnly_, Spring(), btnPrint_,
                               NewButton("btnExit", "Exit", [this] { Finish(Answer::Cancel); })})}));
        resize(700, 500);
        BuildTagList();
    }

private:
    void BuildTagList() {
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
                                                  .hangerShown = job_.kinds.hangerShown,
                                                  .assemblyShown = job_.kinds.assemblyShown}));
        for (std::size_t index = 0; index < bundles_.size(); ++index) {
            const QString name = "Chk" + QString(bundles_[index].tag).remove(QRegularExpression("[^A-Za-z0-9]")) + "_" +
                                 QString::number(index);
            QCheckBox* box = NewCheckBox(name.toLatin1().constData(), bundles_[index].Caption());
            box->setChecked(bundles_[index].preselected);
            tagLayout_->addWidget(box);
            boxes_.push_back(box);
        }
    }

    void CheckAll(bool checked) {
        for (QCheckBox* box : boxes_)
            box->setChecked(checked);
    }

    void PrintClick() {
        std::vector<TagSummary> chosen;
        for (std::size_t index = 0; index < boxes_.size(); ++index)
            if (boxes_[index]->isChecked())
                chosen.push_back(bundles_[index]);
        const Context& context = db_.context;
        if (chosen.empty())
            return void(ShowInfo(context.prompts, "No tags have been selected", "Nothing to Print"));
        sheet_.columns = std::clamp(edtLabelColumns_->text().toInt(), 4, 8);
        auto pages = std::make_shared<SheetPages>(sheet_, chosen);
        const ReportDefinition report{.title = "Bundling ID",
                                      .margins = {0.25, 0.25, 0.25, 0.25},
                                      .landscape = true,
                                      .print = [pages](Report& page) { pages->Print(page); },
                                      .header = [pages](Report& page) { pages->Header(page); }};
        if (!chkBitRipOnly_->isChecked() &&
            !(context.flags.developerMode
                  ? OutputToPdf(context, report, job_.jobFolder + "BundlingTag_" + sheet_.jobNumber + ".pdf")
                  : OutputToDefaultPrinter(context, report)))
            return;
        if (!job_.bitRipProject.isEmpty()) {
            BitRipClient client(context);
            for (const TagSummary& bundle : chosen)
                CreateBitRipLabel(
                    {context, job_.job, client, job_.bitRipProject,
                     warehouse_ + " (" + db_.Available().BranchName(warehouse_) + "), by " + bundle.initials},
                    bundle);
        }
        Finish(Answer::Ok);
    }

    TModDB& db_;
    const IdSheetJob& job_;
    SheetJob sheet_;
    std::vector<TagSummary> bundles_;
    std::vector<QCheckBox*> boxes_;
    QCheckBox *chkLine_, *chkNipple_, *chkMain_, *chkWeld_, *chkHanger_, *chkAssembly_;
    QLineEdit* edtLabelColumns_ = nullptr;
    QCheckBox* chkBitRipOnly_ = nullptr;
    QPushButton* btnPrint_ = nullptr;
    QString warehouse_;
    QWidget* tags_ = nullptr;
    QVBoxLayout* tagLayout_ = nullptr;
};

}  // namespace

void ShowIdSheets(TModDB& db, const IdSheetJob& job) {
    TfrmBundlingIDPrint window(db, job);
    window.ShowModal();
}

}  // namespace korvel
