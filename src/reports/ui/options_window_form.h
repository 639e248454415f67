// The report options window: the class that its pages, its rules and its files share.
#pragma once

#include <QFrame>
#include <QTabWidget>

#include "core/context.h"
#include "core/options/option_table.h"
#include "core/options/report_option_table.h"
#include "core/options/report_settings.h"
#include "core/requests/report_options.h"
#include "platform/db/connection.h"
#include "platform/ui/controls.h"
#include "platform/ui/layouts.h"
#include "platform/ui/text_rules.h"
#include "platform/ui/tool_window.h"
#include "reports/options/option_file_writer.h"
#include "reports/ui/option_controls.h"
#include "reports/ui/ordering_group.h"

namespace korvel {

class TModDB;

class TfrmReportOptions : public ToolWindow {
public:
    TfrmReportOptions(const TModDB& db, const EditReportOptions& request);

protected:
    void FormShow() override;
    void FormClose() override;
    bool FormKeyDown(const QKeyEvent& key) override;

private:
    // --- Controls bound to options.

    const Option& Row(const char* name) const { return table_.Named(name); }
    QCheckBox* Check(const char* control, const char* name) { return controls_.Check(control, name); }
    QCheckBox* Opposite(const char* control, const char* name) { return controls_.Opposite(control, name); }
    QWidget* Radios(const char* first, const char* second, const char* name, const QString& secondCaption,
                    bool stacked = false) {
        return controls_.Radios(first, second, name, secondCaption, stacked);
    }
    QLineEdit* Edit(const char* control, const char* name, const TextRules& rules = {}) {
        return controls_.Edit(control, name, rules);
    }
    QComboBox* List(const char* control, const char* name, const QStringList& items) {
        return controls_.List(control, name, items);
    }

    /// A caption with its editor.
    /// Its caption greys with the editor.
    LayoutItem Labelled(const char* name, QWidget* editor, const QString& after = {});
    OrderingGroup* Ordering(const OrderingList& list, const char* name, std::vector<QWidget*> extra = {});

    // --- The pages.

    void AddPages();
    static QWidget* Page(const char* name, const LayoutItem& content);
    QWidget* WeldSizeRow(const char* label, const char* combo, const char* inches);
    QStringList MainSizes() const;
    QWidget* GeneralPage();
    QWidget* ShowPage();
    QWidget* ExportPage();
    QWidget* BranchlinesPage();
    QWidget* CopyButtons(int page);
    QWidget* NipplesPage();
    QWidget* WeldPage();
    QWidget* HangerPage();
    QWidget* SizeGroupingPage();
    QWidget* PrinterPage();
    QLineEdit* Dots(const char* control, const char* name) {
        return Narrow(5, Edit(control, name, {.mask = "[0-9]+"}));
    }

    QWidget* BarcodePage();
    QWidget* SchedulePage();
    QWidget* XmlPage();
    QLayout* BottomRow();

    // --- Who sees what.

    void ApplyRoles();
    QWidget& Find(const char* name) const {
        auto* found = findChild<QWidget*>(name);
        Q_ASSERT(found);
        return *found;
    }

    // --- The job's main size.

    void ShowJobWeldSize();
    QString WeldSize() const { return weldSizes_.front()->currentText(); }

    std::optional<OptionFileJob> FileJob() const;

    // --- Reading and showing the options.

    void ReadOptions();
    /// Reads the stored options again, keeping the edits of those that are put in force only at closing.
    void ReadOptionsKeeping(const ReportOptions& edited);
    void Push();
    void ShowBarcodeForms();
    void Pull();

    // --- The rules of the pages.

    void Changed(const QString& name);
    void Corrected(const char* name);
    void UpdateControlStates();

    /// An optimised list orders by size and finish alone.
    void ApplyOptimizedLists();

    /// Without a size group a list cannot order by one: its boxes go last, unchecked where they count.
    void ApplySizeGroupRule();

    /// The scheduler decides its own combining, unless the crews are the user's own.
    void ApplyScheduleRule();
    void CheckCombineOptions();

    /// The crews of each area, which the user edits only when they are the user's own.
    void ShowMen();

    /// Men are counted whole and at least one; the combined options hold only for areas of equal crews.
    void MenEdited(QLineEdit& edit, const Value& id);
    void MirrorOptimizedScrap();
    void MirrorFittings(bool fromLines);
    void PageChanged(int page);
    void SaveSizeBreaks();
    void ShowSizeBreaks();

    // --- The priority lists.

    void LoadOrderings();
    void OrderingChecked(OrderingGroup& group, QCheckBox& box);

    /// The page's label list into its report list, or back.
    void CopyLists(int page, bool toReport);

    // --- Files and the job.

    void SaveToFile();
    void RetrieveFromFile();
    void RetrieveFromJob();
    void AdjustScheduleLocation();

    // --- The label printer and the quote's address.

    void ShowPrinter();
    void ChooseLabelPrinter();
    void ShowAddressInForce();

    /// Where the window stands, for a user whose window has gone off the screens.
    void ShowPlacement();
    void ShowBarcodeInformation();

    // --- Closing.

    /// What the window shows becomes the options in force, and the job's main size.
    void Store();
    void WriteJobWeldSize();
    void Commit();
    const TModDB& db_;
    const Context& context_;
    EditReportOptions request_;
    Connection& sorting_;
    std::unique_ptr<Connection> ownJob_;
    Connection* job_ = nullptr;
    QString warehouse_;
    QString retrieveNote_;
    QString scheduleFolder_;  ///< The job schedule's folder of the job's warehouse; the data folder without a job. ///<
                              ///< Of the last file retrieved in this window.
    ReportOptions options_ = context_.report;
    const OptionTable table_ = ReportOptionTable(options_);
    OptionControls controls_{table_, [this](const char* name) { Changed(name); },
                             [this](const char* name) { Corrected(name); }};
    std::vector<OrderingGroup*> orderings_;  ///< Section, then label and report list of lines, nipples and welds.
    std::vector<QWidget*> copyButtons_;
    std::vector<QComboBox*> weldSizes_;
    std::vector<QWidget*> weldRows_;
    /// A row of the size groups' grid.
    struct SizeBreakRow {
        Value id;
        QLineEdit* size;
        QCheckBox* group;
    };
    std::vector<SizeBreakRow> sizeBreaks_;
    QTabWidget* pages_ = nullptr;
    QWidget* pricingScrap_ = nullptr;
    QWidget* brennicScrap_ = nullptr;
    QWidget* scrapRow_ = nullptr;
    QCheckBox* optimizedScrapExport_ = nullptr;
    QCheckBox* fittingsLines_ = nullptr;
    QCheckBox* dots_ = nullptr;
    QCheckBox* retrieveBarcodes_ = nullptr;
    QCheckBox* retrieveListing_ = nullptr;
    QPushButton* jobRetrieve_ = nullptr;
    QLabel* printer_ = nullptr;
    QLabel* controlled_ = nullptr;
    QLabel* folderLink_ = nullptr;
    QLabel* branch_ = nullptr;
    QWidget* men_ = nullptr;
    QLabel* url_ = nullptr;
    QFrame* info_ = nullptr;
    QWidget* nap_ = nullptr;
    QWidget* testing_ = nullptr;
    bool pagesReady_ = false;
    bool sortAlphaFirstLoaded_ = false;
    bool sizeBreaksEdited_ = false;
    int lastPage_ = 0;
};

}  // namespace korvel
