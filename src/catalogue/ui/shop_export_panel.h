// The "Export Print" panel of the per-branch value grids: one location or several, a workbook or a PDF, the
// order, and for the pieces per hour the labour cost per piece.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "catalogue/ui/shop_reports.h"

namespace korvel {

class TModDB;

/// What differs between the grids that report.
struct ExportKind {
    QString section;  ///< Of the settings: "PPHReport"
    QString files;    ///< "OperationsPerHour" gives OperationsPerHour.XLS and .PDF in the user-data folder
    QStringList sorts;
    bool operations = true;  ///< The pieces per hour, with the labour cost boxes; else the labour prices
    int pdfLocations = 8;
    QString tooMany;  ///< "Only Eight locations can fit on a report at a time."
};

class ShopExportPanel : public QGroupBox {
public:
    ShopExportPanel(const TModDB& db, ExportKind kind, QWidget* window);

    /// Centred on the window, for the display location or the first branch.
    void Open(const QString& displayLocation);
    /// The order and the kind of file, which the panel starts with the next time.
    void SaveSettings() const;
    /// For the labour prices: whether the cost columns are shown.
    std::function<bool()> costsShown = [] { return false; };
    /// After a run that was not refused, the panel is hidden and the grid takes the focus.
    std::function<void()> done;
    /// Enter in a file name box does what the search box's Enter does.
    std::function<void()> go;

private:
    void Refresh();
    void ShowChoices();
    void Fit();
    /// The chosen order, by its place in `ExportKind::sorts`.
    int Sort() const;
    void ChooseLocations();
    void Proceed();
    /// The locations, or nothing after the user was told why not; `keepOpen` when the panel should stay.
    std::optional<std::vector<Row>> Locations(bool& keepOpen);
    const Row* Branch(const QString& code) const;
    /// The branches marked in the multi-location dialog, in branch order.
    std::vector<Row> MarkedLocations() const;

    const TModDB& db_;
    ExportKind kind_;
    QRadioButton* rdoOneLoc_;
    QRadioButton* rdoMultLoc_;
    QComboBox* cboBranches_;
    QLabel* lblBranch_;
    QLabel* lblBranches_;
    QRadioButton* rdoXLS_;
    QRadioButton* rdoPDF_;
    std::vector<QRadioButton*> sorts_;
    QCheckBox* chkLaborBurden_;
    QLabel* lblLaborMarkup_;
    QLineEdit* edtLaborMarkup_;
    QCheckBox* chkExportChecked_;
    QLineEdit* edtXLSfile_;
    QLineEdit* edtPDFfile_;
};

}  // namespace korvel
