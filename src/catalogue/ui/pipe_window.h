// The pipes that the shop fabricates, with the options that listings, labels and cover sheets read of each,
// kept equal to their families' descriptions and schedule-80 flags.
#pragma once

#include <QCheckBox>

#include "catalogue/ui/code_table_editor.h"
#include "core/requests/catalogue_windows.h"

namespace korvel {

class TfrmPipe : public CodeTableEditor {
public:
    explicit TfrmPipe(const TModDB& db);

    /// Asks for the new pipe's family, and takes its description.
    void InsertAfter() override;
    void SetMaxSizes();
    void ShowSpanish(bool shown);
    /// Another window wrote pipes: the rows are read again.
    void Hear(CatalogueNews news);

protected:
    void FormDeactivate() override;
    void FormClose() override;

private:
    void CarryTypedCustomerDescriptions();
    void DescriptionEdited();
    void Sch80Edited();
    /// Stores the pipe's row and carries it into its family as one command, so that a failure halfway leaves both
    /// as they were; a failure is told, and the row goes back to what is stored. True once both are stored.
    bool StorePipe(const std::function<void()>& carry);

    QCheckBox* chkShowSpanish_;
    bool custDescChanged_ = false;
};

/// For `EditPipeSelection`.
void ProvidePipeSelection(const TModDB& db);

}  // namespace korvel
