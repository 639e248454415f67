// The label settings that new jobs start with.
#pragma once

#include "labels/label_choices.h"
#include "platform/ui/tool_window.h"

class QCheckBox;

namespace korvel {

class CutListPanel;
class LabelPanel;
class TallyPanel;

class TfrmLabelDefaults : public ToolWindow {
public:
    explicit TfrmLabelDefaults(const Context& context);

protected:
    bool CanClose() override;

private:
    bool Save();
    void Retrieve();
    void Exit();
    bool HasFile() const;
    void ShowChoices();

    const Context& context_;
    // Declared before the panels because members are initialised in this order, and each panel is
    // built on a reference to it.
    LabelChoices choices_;
    LabelPanel* panel_;
    TallyPanel* tallyPanel_;
    CutListPanel* cutLists_;
    QCheckBox* chkWindowsPrinterOutput_;
    QCheckBox* chkUselabelDefaults_;
    QPushButton* btnRetrieve_;
    // Set by edits of choices_, and cleared by a successful save or a reload from the file.
    bool changed_ = false;
};

}  // namespace korvel
