#include "labels/ui/defaults_window.h"

#include "core/context.h"
#include "core/preferences.h"
#include "labels/ui/label_panel.h"
#include "platform/system/files.h"
#include "platform/ui/controls.h"
#include "tessellib/message_boxes.h"

namespace korvel {

TfrmLabelDefaults::TfrmLabelDefaults(const Context& context)
    : ToolWindow("frmLabelDefaults", "Labels and Tallies Default Settings"),
      context_(context),
      choices_(LoadLabelDefaults(context)),
      panel_(new LabelPanel(choices_)),
      chkUselabelDefaults_(NewCheckBox(
          "chkUselabelDefaults",
          "Use these Labels and Tallies settings as the default for New jobs (settings stored in LabelDefaults.ini)",
          [this] { context_.preferences.useLabelDefaults = chkUselabelDefaults_->isChecked(); })),
      btnRetrieve_(NewButton("btnRetrieve", "Retrieve from current LabelDefaults.ini file", [this] { Retrieve(); })) {
    SetBody(Stack({chkUselabelDefaults_, panel_,
                   ButtonRow({btnRetrieve_}, {NewButton("btnSave", "Save", [this] { Save(); }),
                                              NewButton("btnExit", "Exit", [this] { Exit(); })})}));
    SetHelpPage("Labels_&_Tallys.htm");
    panel_->ButtonOf(&LabelChoices::lblNotepad).setText("Show LBL file in Notepad");
    panel_->onChanged = [this](LabelPanel::Switch) { changed_ = true; };
    chkUselabelDefaults_->setChecked(context.preferences.useLabelDefaults);
    btnRetrieve_->setEnabled(HasFile());
}

bool TfrmLabelDefaults::HasFile() const {
    return FileExists(LabelDefaultsPath(context_));
}

bool TfrmLabelDefaults::Save() {
    const QString path = LabelDefaultsPath(context_);
    try {
        SaveLabelDefaults(context_, choices_);
    } catch (const FileError&) {
        ShowInfo(context_.prompts, path + "\r\nwas not able to be successfully created.", "File Error");
        return false;
    }
    changed_ = false;
    btnRetrieve_->setEnabled(true);
    ShowInfo(context_.prompts, path + "\r\nhas been created that contains the current settings.", "File Created");

    bool& used = context_.preferences.useLabelDefaults;
    used = used || MessageBoxTop(context_.prompts,
                                 "These defaults have not been set to be used for New jobs.\r\nUse on New Jobs?",
                                 "Currently not set to use on new jobs", Buttons::YesNo) == Answer::Yes;
    chkUselabelDefaults_->setChecked(used);
    return true;
}

void TfrmLabelDefaults::Retrieve() {
    if (HasFile()) {
        choices_ = LoadLabelDefaults(context_);
        panel_->ShowChoices();
        changed_ = false;
    }
    TellDefaultsRetrieved(context_);
}

void TfrmLabelDefaults::Exit() {
    if (context_.preferences.useLabelDefaults && !HasFile())
        ShowInfo(context_.prompts,
                 "A Defaults file has not been saved on your computer.\r\nSelecting the top option to use such file "
                 "will currently have no effect.\r\nYou can Save your own settings or be supplied a LabelDefaults.ini "
                 "from another user or UnCheck the top option.",
                 "NO DEFAULTS FILE");
    Finish(Answer::Cancel);
}

bool TfrmLabelDefaults::CanClose() {
    const bool save = changed_ && MessageBoxTop(context_.prompts, "Do you wish to save the changes you've made?",
                                                "Changes made that have not been saved", Buttons::YesNo) == Answer::Yes;
    return !save || Save();
}

}  // namespace korvel
