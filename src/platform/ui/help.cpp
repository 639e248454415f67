/*
 * Shows help pages, kept as Markdown resources, in a browser window that belongs to the window
 * asking. `ShowHtmlHelp` finds or creates that window and opens the page in it; a name with no
 * page leads to the welcome page. A change of page brings in new text, so the paragraph spacing is
 * applied again after it.
 */
#include "platform/ui/help.h"

#include <QFile>
#include <QFileInfo>
#include <QTextBlock>
#include <QTextBrowser>

#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/theme.h"
#include "platform/ui/tool_window.h"

namespace korvel {
namespace {

constexpr char kWelcomePage[] = "Welcome";

QString ResourceOf(const QString& page) {
    // `guide/Pick&Place.htm` becomes `:/help/pickandplace.md`: the folder and the last extension
    // go, so names that differ in these alone share a page.
    return ":/help/" + QFileInfo(page).completeBaseName().toLower().replace("&", "and") + ".md";
}

class HelpWindow : public ToolWindow {
public:
    explicit HelpWindow(QWidget* owner) : ToolWindow("frmHelp", "Help", WindowKind::Resizable, owner) {
        auto* back = NewButton("btnBack", "Back", [this] { browser_->backward(); });
        back->setEnabled(false);
        connect(browser_, &QTextBrowser::backwardAvailable, back, &QWidget::setEnabled);
        connect(browser_, &QTextBrowser::sourceChanged, this, [this] { SpaceParagraphs(); });
        browser_->document()->setDocumentMargin(18);
        SetBody(Stack({Grow(browser_), ButtonRow({back, NewButton("btnContents", "Contents", [this] { Open({}); })},
                                                 {NewAnswerButton("btnClose", "Close", Answer::Ok)})}));
        resize(720, 600);
    }

    // The resource path starts with a colon, so `qrc` in front makes it a URL the browser can
    // load.
    void Open(const QString& page) { browser_->setSource("qrc" + ResourceOf(HasHelpPage(page) ? page : kWelcomePage)); }

protected:
    bool FormKeyDown(const QKeyEvent& key) override { return key.key() == Qt::Key_Escape && Finish(Answer::Cancel); }

private:
    // Markdown comes out cramped, with headings that touch the text above them.
    void SpaceParagraphs() {
        for (QTextBlock block = browser_->document()->begin(); block.isValid(); block = block.next()) {
            QTextBlockFormat format = block.blockFormat();
            format.setLineHeight(120, QTextBlockFormat::ProportionalHeight);
            // Body text has level 0 and a top heading level 1, so neither gets the extra space.
            if (format.headingLevel() > 1)
                format.setTopMargin(16);
            QTextCursor(block).setBlockFormat(format);
        }
    }

    QTextBrowser* browser_ = Named("helpText", new QTextBrowser);
};

}  // namespace

bool HasHelpPage(const QString& page) {
    return QFile::exists(ResourceOf(page));
}

void ShowHtmlHelp(QWidget* owner, const QString& page) {
    // It belongs to the window that asks, or a modal one would shut it out.
    QWidget* window = owner ? owner->window() : FrontWindow();
    QWidget* open = window ? window->findChild<QWidget*>("frmHelp", Qt::FindDirectChildrenOnly) : nullptr;
    // The cast rests on the name alone, so no other kind of direct child of a window may be called
    // `frmHelp`.
    auto* help = open ? static_cast<HelpWindow*>(open) : new HelpWindow(window);
    // A window with no parent has nothing to delete it, so it deletes itself once closed.
    if (!window)
        help->onClosed = [help] { help->deleteLater(); };
    help->Open(page);
    help->Present();
}

}  // namespace korvel
