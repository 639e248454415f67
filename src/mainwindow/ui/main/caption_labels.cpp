#include "mainwindow/ui/main/caption_labels.h"

#include <QColorDialog>
#include <QMouseEvent>

#include "core/context.h"
#include "core/folders.h"
#include "core/program_info.h"
#include "mainwindow/options/identifier.h"
#include "mainwindow/options/option_commands.h"
#include "platform/ui/controls.h"
#include "platform/ui/event_watch.h"
#include "platform/ui/theme.h"
#include "platform/ui/tool_window.h"

namespace korvel {

CaptionLabels::CaptionLabels(const Context& context, ToolWindow& window)
    : context_(context),
      lblVersion_(NewLabel("lblVersion")),
      lblIdentifier_(NewLabel("lblIdentifier")),
      lblPleaseExit_(NewLabel("lblPleaseExit", " Please Exit ")) {
    QLabel* lblBeta = NewLabel("lblBeta", " BETA ");
    for (QLabel* label : {lblPleaseExit_, lblIdentifier_, lblBeta, lblVersion_})
        window.AddToCaptionBar(label);
    SetColors(*lblBeta, Qt::yellow, Qt::black);
    SetColors(*lblPleaseExit_, Qt::red, Qt::white);
    SetBold(*lblPleaseExit_);
    lblBeta->setVisible(context.program.betaBuild);
    lblPleaseExit_->hide();
    ShowVersion();

    lblIdentifier_->setVisible(context.folders.virtualInstall);
    lblIdentifier_->setToolTip(
        "Click to customize text, Right Click for background color, Shift Right Click for text color");
    WatchEvents(lblIdentifier_, [this](QEvent& event) {
        if (event.type() != QEvent::MouseButtonRelease)
            return event.type() == QEvent::MouseButtonPress;
        const auto& mouse = static_cast<const QMouseEvent&>(event);
        if (mouse.button() == Qt::LeftButton)
            AskIdentifierText(context_);
        else if (mouse.button() == Qt::RightButton)
            ChooseIdentifierColor(mouse.modifiers() == Qt::ShiftModifier);
        ShowIdentifier();
        return true;
    });
    if (context.folders.virtualInstall)
        ShowIdentifier();
}

void CaptionLabels::ShowVersion() {
    lblVersion_->setText(VersionCaption(context_));
}

void CaptionLabels::ShowIdentifier() {
    const Identifier identifier = ReadIdentifier(context_);
    lblIdentifier_->setText("  " + identifier.caption + "  ");
    SetColors(*lblIdentifier_, ColorFromStored(identifier.backgroundColor), ColorFromStored(identifier.fontColor));
}

void CaptionLabels::ChooseIdentifierColor(bool ofText) {
    Identifier identifier = ReadIdentifier(context_);
    ColorRef& color = ofText ? identifier.fontColor : identifier.backgroundColor;
    const QColor chosen = QColorDialog::getColor(ColorFromStored(color), lblIdentifier_->window());
    if (!chosen.isValid())
        return;
    color = StoredColor(chosen);
    SaveIdentifier(context_, identifier);
}

}  // namespace korvel
