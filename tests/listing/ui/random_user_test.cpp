// A user who presses, clicks, drags and chooses at random, and answers every dialog at random.
// KORVEL_SEED gives another run, and KORVEL_TRACE prints each step.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <random>

#include "listing/ui/listing_test.h"
#include "platform/ui/application.h"
#include "platform/ui/menus.h"
#include "schema/job.h"

namespace korvel {
namespace {

// Drives the listing with a seeded stream of random actions and checks after each step that the
// job file is still consistent. A step draws one action, lets it settle, works any window left
// open and trims a job that has grown too long. Modal dialogs are worked from an event filter,
// because the action that opened them is still waiting for them to close. The names of what was
// done gather in one set, which steers later choices towards untried commands and finally shows
// whether the important dialogs were reached.
constexpr int kSteps = 2000;
constexpr int kMostLines = 80;

// One entry is drawn at a time, so a repeated entry is likelier: {Enter} stands here five times.
// The last two entries are whole sequences typed in one step.
const QStringList kKeys =
    QString(
        "0|1|2|3|4|5|6|1|2|.|-|+|*|/| |a|b|c|e|g|r|t|{Enter}|{Enter}|{Enter}|{Enter}|{Enter}|{Esc}|{Up}|{Down}|"
        "{Left}|{Right}|{Right}|{Home}|{Ins}|{Del}|{Backspace}|{Shift+Down}|{Shift+Up}|{PgUp}|{F2}|{F3}|{Ctrl+M}|"
        "{Home}2{Enter}a1{Enter}2{Enter}12{Enter}3{Enter}20{Enter}|{Home}1{Enter}{Enter}{Enter}ec{Enter}c")
        .split('|');
const QStringList kDialogTexts = QString("|0|1|2|3|5|10|21|1.5|-1|99999|a|A1|EC|TC|PLUGC|'").split('|');
/// These leave the listing, or want a file or a typed answer.
const QStringList kNotChosen = {"mnuOptionsTransfertoanothercomputer", "mnuOptionsOpenjob", "mnuOptionsImportJob",
                                "mnuOptionsCreatenewPipeGroup", "mnuPopupTechSpec"};
const char* const kDamage[] = {
    "Line WHERE PipeID NOT IN (SELECT ID FROM PipeGroup)",
    "Outlets WHERE LineID NOT IN (SELECT ID FROM Line)",
    "Line a WHERE AddFitToID > 0 AND ID NOT IN (SELECT AddFitFromID FROM Line WHERE ID = a.AddFitToID)",
    "Line a WHERE AddFitFromID > 0 AND ID NOT IN (SELECT AddFitToID FROM Line WHERE ID = a.AddFitFromID)",
    "Line WHERE AddFitToID = ID",
};

class RandomUserTest : public ListingTest, public QObject {
protected:
    RandomUserTest() {
        Open();
        qApp->installEventFilter(this);
    }

    // Gives 0 to limit - 1. A limit of 0 counts as 1, which avoids a division by zero and gives 0,
    // so a list passed to `OneOf` must not be empty.
    int Below(qsizetype limit) { return static_cast<int>(random_() % std::max<qsizetype>(limit, 1)); }
    template <class List>
    auto OneOf(const List& list) {
        return list[Below(std::ssize(list))];
    }
    // Braces evaluate from left to right, so x is drawn before y and a seed repeats the same
    // points.
    QPoint PointIn(const QWidget& control) { return {Below(control.width()), Below(control.height())}; }
    void Note(const QString& step) {
        done.insert(step);
        if (qEnvironmentVariableIsSet("KORVEL_TRACE"))
            std::fprintf(stderr, "%s\n", qPrintable(step));
    }

    void Step() {
        prompts = {};
        // One answer is drawn for the whole step, Yes in four cases of five.
        prompts.Allow("", Below(5) > 0 ? Answer::Yes : Answer::No);
        // The bounds are cumulative percentages: clicks take 0 to 5, drags 6 and 7, and so on,
        // which leaves 24 to 99, or 76 in 100, to the keys.
        if (const int dice = Below(100); dice < 6)
            ClickInGrid();
        else if (dice < 8)
            DragInGrid();
        else if (dice < 14)
            ChooseFromPopup();
        else if (dice < 19)
            ChooseFrom(*Find<QAction>(*window, "mnuOptionsSynchData").parent());
        else if (dice < 21)
            ClickControl(Below(3) > 0 ? "chkCombine" : "chkCopy");
        else if (dice < 24)
            EnterWeldedPipe();
        else
            Keys(OneOf(kKeys));
        Rest();
        WorkModelessWindows();
        // This has to come before `DeleteGroup`, which replaces `prompts` and with it the boxes
        // shown.
        for (const MessageBox& box : prompts.shown)
            Note("  box: " + box.text.simplified());
        if (Job().lines.RecordCount() > kMostLines)
            DeleteGroup();
    }

    void ExpectSound() {
        for (const char* damage : kDamage)
            EXPECT_EQ(Job().file.Scalar(QString("SELECT COUNT(*) FROM ") + damage).ToInt(), 0) << damage;
        for (const auto& [table, rows] :
             {std::pair{"PipeGroup", &Job().groups}, {"Line", &Job().lines}, {"Outlets", &Job().outlets}}) {
            const int stored = Job().file.Scalar(QString("SELECT COUNT(*) FROM ") + table).ToInt();
            // A row still being inserted is in the data set but not yet in the file, so it is
            // taken off: 5 records in the Insert state must match 4 stored rows.
            EXPECT_EQ(rows->RecordCount() - (rows->GetState() == DataSet::State::Insert), stored) << table;
        }
    }

    // Holds step texts, command names and "dialog button" pairs. `Untried`, `WorkDialog` and the
    // test's last check look names up here, so their spelling must match what `Note` was given.
    QSet<QString> done;

private:
    void Keys(const QString& keys) {
        // Takes a braced name as one key and anything else by the character: "a1{Enter}" gives a,
        // 1 and {Enter}.
        static const QRegularExpression kKey("\\{.*?\\}|.");
        Note(keys);
        for (const QRegularExpressionMatch& key : kKey.globalMatch(keys)) {
            // No window manager is here to hand the focus back after a menu or a dialog.
            Settle();
            if (!QGuiApplication::focusWindow()) {
                QWidget* dialog = QApplication::activeModalWidget();
                ShowActive(dialog ? *dialog : *window);
            }
            Type(key.captured());
        }
    }

    QPoint PointOfSomeRow() {
        QWidget& cells = *JobGrid().viewport();
        // Keeps the point near the top when the job is short: with 3 lines, y stays below 22 * 7 =
        // 154, or below the viewport's height if that is less.
        return {Below(cells.width()), Below(std::min(cells.height(), 22 * (Job().lines.RecordCount() + 4)))};
    }

    void ClickInGrid() {
        Note("click");
        const auto modifier = OneOf(std::array{Qt::NoModifier, Qt::NoModifier, Qt::ShiftModifier, Qt::ControlModifier});
        ClickAt(*JobGrid().viewport(), PointOfSomeRow(), modifier);
    }

    void DragInGrid() {
        Note("drag");
        // Drawn in a statement of its own, because the order in which arguments are evaluated is
        // not fixed and a seed must repeat the same drag.
        const QPoint from = PointOfSomeRow();
        DragBetween(JobGrid(), from, JobGrid(), PointOfSomeRow());
    }

    void ClickControl(const QString& name) {
        Note(name);
        if (CanUse(*window, name))
            Click(*window, name);
        JobGrid().setFocus();
    }

    /// Keys alone seldom make a pipe that is worth cutting.
    void EnterWeldedPipe() {
        Note("welded pipe");
        // An edit that cannot be committed is dropped, so that it does not stand in the way of the
        // new row.
        if (!JobGrid().CommitEdit())
            JobGrid().Editor().Cancel();
        JobGrid().AddLineRow(Placement::InsertAfter);
        if (JobGrid().FocusedLevel() != GridLevel::Line || !JobGrid().CommitEdit())
            return;
        Job().lines.Set(Line::Qty, 1 + Below(3));
        for (const auto& [column, keys] : {std::pair{"colLSizeP", "3{Enter}"}, {"colLFeet", "30{Enter}"}}) {
            JobGrid().Focus().MoveToColumn(column);
            Keys(keys);
        }
        for (int outlets = Below(3); outlets > 0; --outlets) {
            JobGrid().AddOutletRow(Placement::Append);
            Keys(QString::number(1 + Below(14)) + "{Enter}");
        }
    }

    void DeleteGroup() {
        prompts = {};
        // The answer drawn for the step may have been No, which could keep the group and let the
        // job go on growing.
        prompts.Allow("", Answer::Yes);
        JobGrid().Editor().Cancel();
        JobGrid().Focus().MoveToLevel(0);
        Keys("{Del}");
    }

    void ChooseFromPopup() {
        Note("right click");
        ClickAt(*JobGrid().viewport(), PointOfSomeRow(), {}, Qt::RightButton);
        if (QMenu& menu = Find<QMenu>(*window, "PopupMenuGrid"); menu.isVisible()) {
            // The menu is only opened by the click; the command is then triggered directly, with
            // no popup left to hold the input.
            menu.close();
            ChooseFrom(menu);
        }
    }

    // `menu` must really be a QMenu, since the cast is unchecked. A submenu drawn here is entered
    // by recursion until a plain command is triggered.
    void ChooseFrom(QObject& menu) {
        RefreshMenus(*window);
        QList<QAction*> items = static_cast<QMenu&>(menu).actions();
        items.removeIf([](const QAction* item) { return !IsChoosable(*item); });
        // Like a user new to the listing, it tries every command before it settles into its habits, so that what it
        // reaches does not rest on where its clicks happen to land on this screen.
        if (const QList<QAction*> untried = Untried(items); !untried.isEmpty() && Below(2) == 0)
            items = untried;
        // A submenu holds many commands, so it gets more turns.
        for (QAction* item : QList(items)) {
            if (item->menu())
                items.insert(0, 3, item);
        }
        QAction* item = OneOf(items);
        if (item->menu())
            return ChooseFrom(*item->menu());
        Note(item->objectName());
        item->trigger();
    }

    static bool IsChoosable(const QAction& item) {
        return !item.isSeparator() && item.isVisible() && item.isEnabled() && !kNotChosen.contains(item.objectName());
    }

    /// The commands among `items` not chosen yet, and the submenus that hold any.
    QList<QAction*> Untried(const QList<QAction*>& items) const {
        QList<QAction*> untried;
        for (QAction* item : items) {
            if (item->menu()) {
                QList<QAction*> inside = item->menu()->actions();
                inside.removeIf([](const QAction* each) { return !IsChoosable(*each); });
                if (!Untried(inside).isEmpty())
                    untried << item;
            } else if (!done.contains(item->objectName())) {
                untried << item;
            }
        }
        return untried;
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* dialog = event->type() == QEvent::Show ? qobject_cast<QWidget*>(watched) : nullptr;
        // The zero timer lets the dialog finish showing and runs the work from its own event loop.
        // With `dialog` as context, the call is dropped if the dialog is destroyed first.
        if (dialog && dialog->isWindow() && dialog->isModal())
            QTimer::singleShot(0, dialog, [this, dialog] { RunGuarded([&] { WorkDialog(dialog); }); });
        return false;
    }

    void WorkModelessWindows() {
        if (QWidget* other = QApplication::activeWindow(); other && other != window)
            WorkDialog(other);
        if (QApplication::activeWindow() != window)
            ShowActive(*window);
    }

    // Any click may close or delete the dialog. The QPointer then turns null, so `isOpen` is asked
    // again before each further use.
    void WorkDialog(const QPointer<QWidget>& dialog) {
        const auto isOpen = [&] { return dialog && dialog->isVisible(); };
        if (!isOpen())
            return;
        Note(dialog->objectName());
        ShowActive(*dialog);
        for (int turns = Below(8); turns > 0 && isOpen(); --turns)
            WorkSomeControl(*dialog);
        for (const char* name : {"btnProcess", "btnMove", "btnCopy", "btnOK"}) {
            // Each of a dialog's buttons is pressed the first time it can be; later only now and then.
            const QString press = dialog->objectName() + " " + name;
            if (isOpen() && dialog->findChild<QWidget*>(name) && CanUse(*dialog, name) &&
                (!done.contains(press) || Below(4) > 0)) {
                // Noted before the click, so the press is on record even if the click ends the
                // dialog.
                Note(press);
                Click(*dialog, name);
            }
        }
        if (isOpen() && !dialog->close()) {
            ADD_FAILURE() << qPrintable(dialog->objectName()) << " refuses to close";
            // Hidden after the failure is recorded, so that the dialog does not hold up the rest
            // of the run.
            dialog->hide();
        }
    }

    void WorkSomeControl(QWidget& dialog) {
        QList<QWidget*> controls = dialog.findChildren<QWidget*>();
        controls.removeIf([](const QWidget* control) {
            // Push buttons are left out because `WorkDialog` presses the ones it wants by name;
            // check boxes and radio buttons stay in.
            return !control->isVisible() || !control->isEnabled() || control->objectName().isEmpty() ||
                   control->focusPolicy() == Qt::NoFocus || qobject_cast<const QPushButton*>(control);
        });
        if (controls.isEmpty())
            return;
        QWidget* control = OneOf(controls);
        Note("  " + control->objectName());
        if (auto* button = qobject_cast<QAbstractButton*>(control)) {
            button->click();
        } else if (auto* list = qobject_cast<QAbstractScrollArea*>(control)) {
            // Halving the point keeps the click in the top left quarter, where even a short list
            // has its rows.
            ClickAt(*list->viewport(), PointIn(*list->viewport()) / 2);
        } else {
            control->setFocus();
            // Two combo boxes in three are scrolled by 1 to 5 rows; the rest, like other fields,
            // are cleared and given a text.
            const bool scrolls = qobject_cast<QComboBox*>(control) && Below(3) > 0;
            Keys(scrolls ? QString("{Down}").repeated(1 + Below(5)) : "{Ctrl+A}{Del}" + OneOf(kDialogTexts) + "{Tab}");
        }
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
    }

    // An unset variable reads as 0, so the run without a seed is the same each time.
    std::mt19937 random_{static_cast<unsigned>(qEnvironmentVariableIntValue("KORVEL_SEED"))};
};

TEST_F(RandomUserTest, ThousandsOfKeysClicksAndCommandsLeaveASoundJob) {
    // Stops at the first failure, since later steps would only build on a job already damaged.
    for (int step = 0; step < kSteps && !HasFailure(); ++step) {
        SCOPED_TRACE(step);
        Step();
        ExpectSound();
    }
    // These names have the form that `WorkDialog` notes. They are demanded only of the default
    // run, as another seed may not reach them all.
    for (const char* reached : {"frmCutPipe btnOK", "frmPGmove btnMove", "frmCombined btnProcess"})
        EXPECT_TRUE(HasFailure() || qEnvironmentVariableIsSet("KORVEL_SEED") || done.contains(reached)) << reached;
}

}  // namespace
}  // namespace korvel
