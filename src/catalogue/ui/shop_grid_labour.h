// The window of what each labour item costs the plant and sells for at each fabrication branch: a sell column
// per branch and, for administrators, a cost column beside it.
#pragma once

#include <QCheckBox>

#include "catalogue/ui/shop_grid.h"

namespace korvel {

class LabourGridEditor : public ShopGridEditor {
public:
    explicit LabourGridEditor(const TModDB& db);

    /// The commands of the grid's menu.
    void EnterValue(Targets targets) override;
    void CopyFromBranch(bool displayed) override;
    void SearchForBrennic();

    /// The warehouse of the focused column, when its code is a number other than 0.
    QString FocusedWarehouse() const;

    /// The main "Import" button: a workbook is chosen, then the import panel shows.
    void ChooseImport();
    /// The panel's "Import".
    void RunImport();
    /// "Set Column via 0719": the focused warehouse takes the weld-prep prices of 0719.
    void CopyFrom0719();
    /// "MCOD Review": a workbook of times is chosen, then the review panel shows; its "Proceed" runs it.
    void ChooseReview();
    void RunReview();

protected:
    void HidePanels() override;
    /// Also the import's folder, columns and first row.
    void SaveSettings() override;

private:
    /// The column of the current branch's sell price, else the focused column; else the user is told.
    std::optional<std::pair<QString, QString>> TargetField();
    /// The price typed for `caption`; nothing when cancelled or not a number (which the user is told).
    std::optional<double> AskPrice(const QString& caption);
    /// One of the import, review and export panels shows at a time.
    void ShowPanel(QWidget* panel);

    /// A workbook chosen in `folder`; nothing when cancelled.
    std::optional<QString> ChooseWorkbook(const QString& caption, const QString& folder);
    void SetReviewFile(const QString& path);
    QString Stored(const QString& name, const QString& otherwise) const;
    QWidget* ImportPanel();
    QWidget* ReviewPanel();
    /// One of the panels below the grid, hidden until it is wanted; its "Abort" hides it again.
    QWidget* Panel(QWidget*& panel, const char* name, const QString& title, LayoutItems body, QPushButton* proceed,
                   const char* abort, const QString& colour);

    QCheckBox* chkShowCost_;
    QString dataLoc_;  ///< The folder of the last import, where the file dialogs start.
    QString importFile_;
    QLabel* lblXLS_;
    QLineEdit* edtBrenCol_;
    QLineEdit* edtCostCol_;
    QLineEdit* edtPriceCol_;
    QLineEdit* edtStartRow_;
    QWidget* grbImport_ = nullptr;
    QPushButton* btnImport_ = nullptr;
    QString reviewFile_;
    QLabel* lblMCODxls_;
    QLabel* lblOutputFileName_;
    QWidget* grbMCOD_ = nullptr;
    QPushButton* btnMCOD_ = nullptr;
};

/// The plant cost and sell price of every labour item.
ShopGrid LabourCosts(const TModDB& db);

}  // namespace korvel
