// The address of each family's technical specification: typed in, taken from another material database, or
// written to a workbook.
#pragma once

#include <QComboBox>
#include <QLineEdit>

#include "catalogue/ui/code_table_editor.h"
#include "platform/ui/small_dialog.h"

namespace korvel {

class TechSpecWindow : public CodeTableEditor {
public:
    explicit TechSpecWindow(const TModDB& db);

    /// Copies the addresses of the families shown from the same families of another material database.
    void ImportFrom(const QString& path);
    void Export();
    void Reload();

protected:
    void FormShow() override;
    void FormClose() override;

private:
    QLineEdit* edtLocate_;
    QComboBox* cbGroup_;
};

/// "XLS TechSpec Export": the families' addresses into a workbook of the user's naming.
class TechSpecExportWindow : public SmallDialog {
public:
    explicit TechSpecExportWindow(const TModDB& db);
    /// False, after telling the user, when the workbook could not be written.
    bool Write(const QString& path);

private:
    const TModDB& db_;
    QLineEdit* edtFile_;
};

/// For `EditTechSpecLinks`.
void ProvideTechSpecWindow(const TModDB& db);

}  // namespace korvel
