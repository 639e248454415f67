/*
 * Lets the user edit one LabelChoices through three panels and a printer box, and saves it to or
 * reloads it from the defaults file. The panels write straight into choices_, and their callbacks
 * set changed_, which decides whether closing asks about saving. The preference to use the
 * defaults for new jobs is kept apart: its box writes to the preferences at once and leaves
 * changed_ alone.
 */
#include "labels/ui/defaults_window.h"

#include <QAbstractButton>
#include <QCheckBox>

#include "core/context.h"
#include "core/preferences.h"
#include "labels/ui/cut_list_panel.h"
#include "labels/ui/label_panel.h"
#include "labels/ui/tally_panel.h"
#include "platform/system/files.h"
#include "platform/system/shown_paths.h"
#include "platform/ui/controls.h"
#include "tessellib/message_boxes.h"

namespace korvel {

TfrmLabelDefaults::TfrmLabelDefaults(const Context& context)
    : ToolWindow("frmLabelDefaults", "Labels and Tallies Default Settings"),
      context_(context),
      choices_(LoadLabelDefaults(context)),
      panel_(new LabelPanel(choices_)),
      tallyPanel_(new TallyPanel(choices_)),
      cutLists_(new CutListPanel(choices_)),
      chkWindowsPrinterOutput_(NewCheckBox("chkWindowsPrinterOutput", "Output to Windows Printer",
                                           [this] {
                                               choices_.windowsPrinterOutput = chkWindowsPrinterOutput_->isChecked();
                                               changed_ = true;
                                           })),
      chkUselabelDefaults_(NewCheckBox(
          "chkUselabelDefaults",
          "Use these Labels and Tallies settings as the default for New jobs (settings stored in LabelDefaults.ini)",
          [this] { context_.preferences.useLabelDefaults = chkUselabelDefaults_->isChecked(); })),
      btnRetrieve_(NewButton("btnRetrieve", "Retrieve from current LabelDefaults.ini file", [this] { Retrieve(); })) {
    SetBody(Stack({chkUselabelDefaults_, Across({Stack({panel_, cutLists_, chkWindowsPrinterOutput_}), tallyPanel_}),
                   ButtonRow({btnRetrieve_}, {NewButton("btnSave", "Save", [this] { Save(); }),
                                              NewButton("btnExit", "Exit", [this] { Exit(); })})}));
    SetHelpPage("Labels_&_Tallys.htm");
    panel_->ButtonOf(&LabelChoices::lblNotepad).setText("Show LBL file in Notepad");
    // The box is found by its object name to get another caption here. The name has to match the
    // one given in CutListPanel, as the result is used directly.
    cutLists_->findChild<QAbstractButton*>("chkMainCutList")->setText("Main/Weld Cut List Report");
    panel_->onChanged = [this](LabelPanel::Switch) { changed_ = true; };
    // A change in the tally or cut list panel redraws the whole window, while one in the label
    // panel only marks the choices as changed.
    tallyPanel_->onChanged = cutLists_->onChanged = [this] {
        changed_ = true;
        ShowChoices();
    };
    ShowChoices();
    chkUselabelDefaults_->setChecked(context.preferences.useLabelDefaults);
    btnRetrieve_->setEnabled(HasFile());
}

bool TfrmLabelDefaults::HasFile() const {
    return FileExists(LabelDefaultsPath(context_));
}

// Returns whether the file was written, not what was answered about new jobs. On failure changed_
// keeps its value, so closing still offers to save.
bool TfrmLabelDefaults::Save() {
    const QString path = LabelDefaultsPath(context_);
    bool saved = true;
    try {
        SaveLabelDefaults(context_, choices_);
    } catch (const FileError&) {
        saved = false;
    }
    if (saved) {
        changed_ = false;
        btnRetrieve_->setEnabled(true);
        ShowInfo(context_.prompts, ShownPath(path) + "\r\nhas been created that contains the current settings.",
                 "File Created");
    } else {
        ShowInfo(context_.prompts, ShownPath(path) + "\r\nwas not able to be successfully created.", "File Error");
    }

    // Asked whatever became of the file: one supplied by another user may serve.
    bool& used = context_.preferences.useLabelDefaults;
    // The question is skipped when the preference is already on. A No leaves it off, and the
    // answer goes into the preferences through the reference.
    used = used || MessageBoxTop(context_.prompts,
                                 "These defaults have not been set to be used for New jobs.\r\nUse on New Jobs?",
                                 "Currently not set to use on new jobs", Buttons::YesNo) == Answer::Yes;
    chkUselabelDefaults_->setChecked(used);
    return saved;
}

void TfrmLabelDefaults::ShowChoices() {
    panel_->ShowChoices();
    tallyPanel_->Enable();
    tallyPanel_->ShowChoices();
    cutLists_->ShowChoices();
    chkWindowsPrinterOutput_->setChecked(choices_.windowsPrinterOutput);
}

void TfrmLabelDefaults::Retrieve() {
    if (HasFile()) {
        // Assigning into the same object keeps the panels' references valid; they only need to be
        // redrawn afterwards.
        choices_ = LoadLabelDefaults(context_);
        ShowChoices();
        // The choices now match the file, so earlier edits are gone and closing has nothing to ask
        // about them.
        changed_ = false;
    }
    TellDefaultsRetrieved(context_);
}

void TfrmLabelDefaults::Exit() {
    // Only the pair of preference on and file absent brings the notice. It does not hold the
    // window open, and unsaved edits are left to CanClose.
    if (context_.preferences.useLabelDefaults && !HasFile())
        ShowInfo(context_.prompts,
                 "A Defaults file has not been saved on your computer.\r\nSelecting the top option to use such file "
                 "will currently have no effect.\r\nYou can Save your own settings or be supplied a LabelDefaults.ini "
                 "from another user or UnCheck the top option.",
                 "NO DEFAULTS FILE");
    Finish(Answer::Cancel);
}

bool TfrmLabelDefaults::CanClose() {
    // With changed_ false no question appears. A No gives true and drops the edits, and a Yes
    // gives the result of Save, so a failed write keeps the window open.
    const bool save = changed_ && MessageBoxTop(context_.prompts, "Do you wish to save the changes you've made?",
                                                "Changes made that have not been saved", Buttons::YesNo) == Answer::Yes;
    return !save || Save();
}

}  // namespace korvel
