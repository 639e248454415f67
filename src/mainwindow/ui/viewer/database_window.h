// The administrator's window on any database file: one table at a time, to search or to edit.
#pragma once

#include "mainwindow/viewer/view_files.h"
#include "platform/ui/controls.h"
#include "platform/ui/grid/grid.h"
#include "platform/ui/tool_window.h"

namespace korvel {

struct Context;

class TfrmMDBopen : public ToolWindow {
public:
    explicit TfrmMDBopen(const Context& context);
    ~TfrmMDBopen() override;

protected:
    void FormShow() override;
    bool CanClose() override;
    void FormClose() override;

private:
    void LayOut();
    void ChooseFile();
    void OpenDatabaseFile();
    void CloseFile();
    void LoadTable();
    void ReadRows();
    void BuildColumns();
    void ApplyMode();
    void EnableControls();
    void FilterByFocusedCell();
    void SetFilter(RowFilter filter);
    QString ViewProposal() const;
    void SaveView(ViewFileKind kind);
    void RestoreView(ViewFileKind kind);

    const Context& context_;
    std::unique_ptr<Connection> file_;
    std::unique_ptr<DataSet> rows_;
    QString loadedTable_;
    QString rememberedTable_;
    RowFilter filter_;
    Grid* grid_ = new Grid("grdMDB", this);
    QLineEdit* edtFileName_ = NewEdit("edtFileName");
    QLineEdit* edtPassword_ = NewPasswordEdit("edtPassword");
    QComboBox* cbTables_ = NewCombo("cbTables", {}, [this] { LoadTable(); });
    QRadioButton* rdoSearch_ = NewRadio("rdoSearch", "Search", [this] { ApplyMode(); });
    QRadioButton* rdoEdit_ = NewRadio("rdoEdit", "Edit", [this] { ApplyMode(); });
    QLabel* lblRecords_ = NewLabel("lblRecords");
    QLabel* lblFields_ = NewLabel("lblFields");
    QPushButton* btnViews_ = nullptr;
};

}  // namespace korvel
