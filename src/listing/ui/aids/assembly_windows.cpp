/*
 * Two modal windows let the user choose an assembly, and the functions at the end put the choice
 * on the job's current line. The hanger window turns a list of abbreviations into a board of
 * picture buttons, while the other binds two queries to a grid of assemblies and their components.
 * Neither window changes the job: that happens after ShowModal has returned Ok, while the window
 * still exists to be asked for its choice. Both read through the job's databases, which must stay
 * open as long as they are shown.
 */
#include "listing/ui/aids/assembly_windows.h"

#include <QButtonGroup>
#include <QToolButton>

#include "core/context.h"
#include "core/folders.h"
#include "core/roles.h"
#include "core/ui/user_bitmap.h"
#include "data/catalogue/abbr_lookups.h"
#include "data/open/databases.h"
#include "listing/aids/picked_items.h"
#include "listing/ui/window/listing.h"
#include "platform/system/paths.h"
#include "platform/system/settings.h"
#include "platform/system/shown_paths.h"
#include "platform/ui/controls.h"
#include "platform/ui/grid/grid.h"
#include "platform/ui/menus.h"
#include "platform/ui/small_dialog.h"
#include "schema/job.h"
#include "tessellib/values.h"

namespace korvel {

namespace {

// The choice lives in `abbr_`, and SetAbbr is the one place that changes it, so the button text,
// description and picture agree with what Abbr returns.
class TfrmHangerPick final : public SmallDialog {
public:
    TfrmHangerPick(const TModDB& db, const QStringList& abbrs, const QString& current)
        : SmallDialog("frmHangerPick", "Hanger Selection", WindowKind::Resizable),
          db_(db),
          folders_(db.context.folders) {
        SetHelpPage("Hanger_Selection.htm");
        picture_->setAlignment(Qt::AlignCenter);
        picture_->setMinimumSize(kPictureSize);
        description_->setAlignment(Qt::AlignCenter);
        // The picture is null when the chosen abbreviation has no bitmap, and there is then
        // nothing to save.
        NewContextMenu(picture_, "PopupMenuImage",
                       {{.name = "mnuSaveImage",
                         .caption = "Save image as BMP file",
                         .run = [this] { SavePicture(); },
                         .enabled = [this] { return !picture_->pixmap().isNull(); }}});
        SetContent(Stack({board_, Grow(picture_), description_}), {"Select", ""});
        for (const QString& abbr : abbrs)
            AddButton(abbr);
        // With no button there is no choice, and disabling OK keeps an empty abbreviation from
        // being accepted.
        if (abbrs.isEmpty()) {
            description_->setText("This branch stocks no hanger assemblies.");
            OkButton()->setEnabled(false);
        } else {
            // The buttons were added in the order of `abbrs`, so an index there is also one here.
            // A `current` that is not in the list gives -1, which becomes 0 and picks the first. A
            // click, unlike setting the check mark, also runs the handler that calls SetAbbr.
            buttons_.buttons().at(std::max<qsizetype>(0, abbrs.indexOf(current)))->click();
        }
        // The height allows for an extra row of buttons, as the board gets its own height only in
        // resizeEvent.
        resize(db.context.settings.ReadInteger("HangerPick", "Width", 1003),
               sizeHint().height() + kButtonSize.height());
    }

    QString Abbr() const { return abbr_; }

private:
    static constexpr QSize kButtonSize{41, 50};
    static constexpr QSize kPictureSize{280, 350};

    void AddButton(const QString& abbr) {
        auto* button = new QToolButton(board_);
        button->setObjectName("imgBtn" + QString::number(buttons_.buttons().size() + 1));
        button->setCheckable(true);
        button->setFixedSize(kButtonSize);
        button->setToolTip(abbr);
        button->setText(abbr);
        // Without a small bitmap the icon is empty, and a tool button then shows its text, the
        // abbreviation, instead.
        button->setIcon(LoadUserBitmap(folders_, abbr + "-s").value_or(QIcon()));
        button->setIconSize(kButtonSize - QSize(6, 6));
        buttons_.addButton(button);
        // `abbr` is captured by copy, as the handler outlives this call.
        OnClick(button, [this, abbr] { SetAbbr(abbr); });
    }

    // A missing bitmap gives an empty pixmap, which also clears the picture of the previous
    // choice.
    void SetAbbr(const QString& abbr) {
        abbr_ = abbr;
        OkButton()->setText("Select: " + abbr);
        description_->setText(db_.Abbrs().GetAbbrDescTrimmed(abbr));
        picture_->setPixmap(LoadUserBitmap(folders_, abbr).value_or(QIcon()).pixmap(kPictureSize));
    }

    // What is saved is the pixmap on show, fitted into `kPictureSize`, not the bitmap file it came
    // from. A second save of the same abbreviation writes to the same path.
    void SavePicture() {
        const QString path = folders_.userDataFolder + abbr_ + ".bmp";
        if (picture_->pixmap().save(LocalPath(path), "BMP"))
            db_.context.prompts.Tell("Image file saved:\r\n" + ShownPath(path), "BMP created");
    }

    // Lays the buttons out by hand in as many columns as fit. A width of 1003 gives (1003 - 26) /
    // 41 = 23 columns, so the 30th button, at index 29, goes to column 6 of the second row, at
    // (246, 50). At least one column is kept, which also rules out a division by zero.
    void resizeEvent(QResizeEvent* event) override {
        SmallDialog::resizeEvent(event);
        constexpr int kMargins = 26;
        const int columns = std::max(1, (width() - kMargins) / kButtonSize.width());
        int count = 0;
        for (QAbstractButton* button : buttons_.buttons()) {
            button->move(count % columns * kButtonSize.width(), count / columns * kButtonSize.height());
            ++count;
        }
        // Rounds the number of rows up: 30 buttons in 23 columns give (30 + 22) / 23 = 2 rows, and
        // no buttons give 0.
        board_->setFixedHeight((count + columns - 1) / columns * kButtonSize.height());
    }

    // The constructor reads this width back next time. The height is not stored, as it is worked
    // out from the content.
    void FormClose() override { db_.context.settings.WriteInteger("HangerPick", "Width", width()); }

    const TModDB& db_;
    const Folders& folders_;
    QWidget* board_ = new QWidget;
    QLabel* picture_ = NewLabel("imgHanger");
    QLabel* description_ = NewHeading("lblDescription");
    QButtonGroup buttons_;
    QString abbr_;
};

class TfrmAssemblies final : public SmallDialog {
public:
    // The second query repeats an assembly's components for each material row with its
    // abbreviation. If rows 7 and 8 share one, every component comes back once with MatlID 7 and
    // once with 8, so each row in the grid has a full set below it.
    explicit TfrmAssemblies(const TModDB& db)
        : SmallDialog("frmAssemblies", "Assemblies", WindowKind::Resizable),
          items_(*db.Files().matl,
                 "SELECT Matl.ID, Matl.Abbr, A.[Desc], Size1, Size2, Size3, Size4, Finish FROM Matl, Abbr A WHERE "
                 "Matl.Abbr = A.Abbr AND A.Assembly AND NOT A.Hanger ORDER BY Matl.Abbr, Matl.ListNo"),
          components_(*db.Files().matl,
                      "SELECT M.ID AS MatlID, C.ID, C.Abbr, C.[Desc], C.Qty, C.Finish FROM Matl M, Assembly C WHERE "
                      "M.Abbr = C.MatlAbbr ORDER BY C.SortOrder, C.ID") {
        AddLevels(db);
        edtQty_->setText("1");
        // Once the entry is left, the field shows the very number that the caller will get.
        OnValidated(edtQty_, [this] { edtQty_->setText(QString::number(GetDefaultQty())); });
        const Roles& roles = db.context.roles;
        const QString heading = roles.adminMode || roles.managerMode ? " Non Hanger Assemblies" : "Branch Availability";
        SetContent(Stack({NewHeading("lblHeader", heading), Grow(grid_)}), {"Select to include in job", ""},
                   {"Qty", edtQty_});
        OkButton()->setEnabled(!items_.IsEmpty());
        resize(760, 480);
    }

    // Refers into the window's own data set, so use it before the window goes out of scope. There
    // must be a row, which the disabled OK button sees to.
    const Row& Item() const { return items_.Current(); }
    // Only what stands before the first point counts, and the result is never below 1: "2.7" gives
    // 2 and "0" gives 1.
    int GetDefaultQty() const { return std::max(1, TextToIntParsed(edtQty_->text().section(u'.', 0, 0))); }

private:
    void AddLevels(const TModDB& db) {
        GridView& items = grid_->AddLevel({.name = "tvItems",
                                           .columns = {{.field = "Abbr", .width = 85},
                                                       {.field = "Desc", .caption = "Description", .width = 260},
                                                       {.field = "Size1", .width = 50},
                                                       {.field = "Size2", .width = 50},
                                                       {.field = "Size3", .width = 50},
                                                       {.field = "Size4", .width = 50},
                                                       {.field = "Finish"}},
                                           .options = kPickList});
        // A component's own description wins; the catalogue's is looked up only where it is empty.
        const auto described = [&db](const Row& component, const QString& text) {
            return text.isEmpty() ? db.Abbrs().GetAbbrDescTrimmed(component.Trimmed("Abbr")) : text;
        };
        GridView& components = grid_->AddLevel(
            {.name = "tvComponents",
             .columns = {{.field = "Abbr", .width = 85},
                         {.field = "Desc", .caption = "Description", .width = 260, .displayText = described},
                         {.field = "Qty"},
                         {.field = "Finish"}},
             .options = kPickList,
             .linkField = "MatlID"});
        items.Bind(&items_);
        components.Bind(&components_);
        // A double click outside the cells, as on a heading, must not accept the current row.
        items.events.doubleClick = [this](const GridClick& click) {
            if (click.hit.area == GridHit::Area::Cell)
                Finish(Answer::Ok);
        };
    }

    // Enter in the quantity field moves on to the list instead of accepting the window. Plus
    // accepts from the list, under the same condition that enables the OK button. The result tells
    // whether the key was used.
    bool FormKeyDown(const QKeyEvent& key) override {
        if (edtQty_->hasFocus() && (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter))
            grid_->setFocus();
        else if (grid_->hasFocus() && key.key() == Qt::Key_Plus && !items_.IsEmpty())
            Finish(Answer::Ok);
        else
            return false;
        return true;
    }

    DataSet items_;
    DataSet components_;
    Grid* grid_ = new Grid("grdAssemblies");
    QLineEdit* edtQty_ = Narrow(5, NewEdit("edtQty"));
};

}  // namespace

// The current line's abbreviation is handed in so that its button starts out chosen, if the branch
// has it.
void SelectHangerAssembly(Listing& listing) {
    JobSession& job = listing.job;
    TfrmHangerPick window(job.db, HangerAssembliesAtBranch(job), job.lines.Current().Trimmed(Line::Abbr));
    if (window.ShowModal() != Answer::Ok)
        return;
    SetHangerAssembly(job, window.Abbr());
    listing.grid.Focus().MoveToColumn("colLSize1");
}

void SelectNonHangerAssembly(Listing& listing) {
    TfrmAssemblies window(listing.job.db);
    if (window.ShowModal() != Answer::Ok)
        return;
    // The row is passed by reference out of `window`, which therefore has to be still alive here.
    SetAssembly(listing.job, window.Item(), window.GetDefaultQty());
    listing.grid.Focus().MoveToColumn("colLAbbr");
}

}  // namespace korvel
