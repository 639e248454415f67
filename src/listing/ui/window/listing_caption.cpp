/*
 * Puts the job's name, the exit request, the session's identifier and the version on a listing's
 * caption bar. The constructor adds all labels once, in the order they appear, and the two Show
 * methods later change only the exit request and the identifier. The identifier is copied from the
 * label of the same name in the main window, which FindMainWindow looks up each time.
 */
#include "listing/ui/window/listing_caption.h"

#include <QApplication>
#include <QLabel>

#include "core/context.h"
#include "core/folders.h"
#include "core/program_info.h"
#include "core/requests/open_listing.h"
#include "core/roles.h"
#include "platform/system/paths.h"
#include "platform/system/shown_paths.h"
#include "platform/ui/controls.h"
#include "platform/ui/theme.h"
#include "platform/ui/tool_window.h"

namespace korvel {
namespace {

// A job named "Tower" that is open as a local copy reads "Tower (Local copy)"; in admin mode the
// folder of the working file follows after an @. The cyan background marks the copy as well.
QLabel* NewJobLabel(const Context& context, const OpenListing& opening) {
    QString text = ExtractNamePart(opening.jobPath);
    if (opening.localCopy)
        text += " (Local copy" +
                (context.roles.adminMode ? " @ " + ShownPath(ExtractPathPart(opening.workingPath)) : "") + ")";
    QLabel* label = NewLabel("lblJob", text);
    SetColors(*label, {}, opening.localCopy ? Qt::cyan : Qt::white);
    SetBold(*label);
    // A long name must not widen the window: the label's own width is ignored and it takes the
    // room it is given. The tooltip has the full path.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // Qt shows a tooltip that looks like markup as rich text, so characters such as & and < in a
    // path are escaped.
    label->setToolTip(opening.jobPath.toHtmlEscaped());
    return label;
}

}  // namespace

ListingCaption::ListingCaption(ToolWindow& window, const Context& context, const OpenListing& opening)
    : context_(context),
      lblPleaseExit_(NewLabel("lblPleaseExit", "Please Exit")),
      lblIdentifier_(NewLabel("lblIdentifier")) {
    window.setWindowTitle("Dbl.Clk:" + ExtractNamePart(opening.jobPath));
    window.AddToCaptionBar(NewLabel("lblCurrentJob", "Job:File:"));
    window.AddToCaptionBar(NewJobLabel(context, opening), 10);
    window.AddToCaptionBar(lblPleaseExit_);
    window.AddToCaptionBar(lblIdentifier_);
    window.AddToCaptionBar(NewLabel("lblVersion", context.program.FullVersion()));

    SetColors(*lblPleaseExit_, Qt::yellow, Qt::black);
    lblPleaseExit_->setContentsMargins(8, 0, 8, 0);
    lblPleaseExit_->setCursor(Qt::PointingHandCursor);
    lblPleaseExit_->hide();
    // The context is held by reference and must outlive the label. The click only posts a request
    // to the main window and closes nothing itself.
    OnMouseDown(lblPleaseExit_, [&context] { context.mainWindow.Post(MainMessage::PleaseExit, {1}); });

    SetBold(*lblIdentifier_);
    lblIdentifier_->setHidden(!context.folders.virtualInstall);
}

void ListingCaption::ShowPleaseExit(bool shown) {
    lblPleaseExit_->setVisible(shown);
}

void ListingCaption::ShowIdentifier(bool active) {
    // Outside a virtual install the search is skipped, and the label keeps its text; the
    // constructor has hidden it then.
    const ToolWindow* main = context_.folders.virtualInstall ? FindMainWindow() : nullptr;
    const QLabel* original = main ? main->findChild<QLabel*>("lblIdentifier") : nullptr;
    if (!original)
        return;
    // Copied at each call, so a new name or colour in the main window arrives with the next
    // activation.
    lblIdentifier_->setText(original->text());
    const QPalette& colors = original->palette();
    // An inactive window gets a grey background but keeps the text colour. The colours are read
    // through the original label's own roles, whichever these are.
    SetColors(*lblIdentifier_, active ? colors.color(original->backgroundRole()) : QColor(Qt::lightGray),
              colors.color(original->foregroundRole()));
}

ToolWindow* FindMainWindow() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        // The first widget of this name decides: if it is not a ToolWindow, the cast gives nullptr
        // and the search goes no further.
        if (window->objectName() == "frmMain")
            return dynamic_cast<ToolWindow*>(window);
    }
    return nullptr;
}

}  // namespace korvel
