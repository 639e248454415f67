// The user's ten-key codes, threaded and grooved: which family each code stands for with each kind of fitting,
// and how its further sizes follow from the first.
#pragma once

#include <QRadioButton>

#include "catalogue/ui/code_table_editor.h"

namespace korvel {

class TfrmTKmatl : public CodeTableEditor {
public:
    explicit TfrmTKmatl(const TModDB& db);

    void ShowGrooved(bool grooved);
    /// Replaces both tables with those of another ten-key file.
    void ImportCodes();

private:
    QRadioButton* rdoThreaded_;
    QRadioButton* rdoGrooved_;
};

/// For `EditTenKeyCodes`.
void ProvideTenKeyCodes(const TModDB& db);

}  // namespace korvel
