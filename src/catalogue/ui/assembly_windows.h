// The assembly template editor, where the components of one assembly are listed with the rules by which their
// sizes and quantities follow the job line, and the hanger window, which lists the hanger assemblies with their
// templates.
#pragma once

#include <QComboBox>
#include <QLabel>

#include "catalogue/material/assembly_templates.h"
#include "catalogue/ui/editor_frame.h"
#include "platform/db/data_set.h"
#include "platform/ui/grid/grid.h"

namespace korvel {

class TfrmMatl;

class TfrmAssembly : public CatalogueEditor {
public:
    TfrmAssembly(const TModDB& db, const QString& owner);

    DataSet& Rows() { return rows_; }
    Grid& TemplateGrid() { return *grid_; }

    void InsertAfter();
    void AddToEnd();
    void DeleteCurrent();
    /// The import list drops down; choosing an entry copies that template into this one.
    void ShowImportList();
    void ImportChosen();

protected:
    void FormShow() override;
    void FormActivate() override;
    void FormDeactivate() override;
    void PostPendingEdits() override;
    void RefreshCopies() override;
    std::vector<DataSet*> CatalogueTables() override { return {&rows_}; }

private:
    GridViewSpec TemplateView();
    void Connect(GridView& view);
    void Run(const std::function<void()>& command);

    QString owner_;
    DataSet rows_;
    Grid* grid_;
    QComboBox* cboAssemblyImport_;
    TemplateSources sources_;
};

/// Opens the editor for one assembly, modal, and frees it on return.
void EditAssemblyTemplate(const TModDB& db, const QString& owner);

class TfrmHangerAdmin : public CatalogueEditor {
public:
    TfrmHangerAdmin(const TModDB& db, TfrmMatl& material);

    DataSet& Hangers() { return hangers_; }
    Grid& HangerGrid() { return *grid_; }
    void EditTemplate();

protected:
    void FormShow() override;
    void FormActivate() override;
    void FormDeactivate() override;
    bool FormKeyDown(const QKeyEvent& key) override;
    void PostPendingEdits() override;
    void RefreshCopies() override;
    std::vector<DataSet*> CatalogueTables() override { return {&hangers_, &components_}; }

private:
    void LoadHangers();

    TfrmMatl& material_;
    DataSet hangers_;
    DataSet components_;
    Grid* grid_;
};

}  // namespace korvel
