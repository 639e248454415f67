/*
 * Holds the controls above the grid and turns their state into new or replaced lines. The
 * constructor only makes and lays out the controls; Serve must follow, because it stores the
 * listing that the handlers and the Show methods read. An add in the item box then runs through
 * AddSelectedItem, which starts from NextLine, puts in the picked item and hands the entry to
 * AddLine. Most handlers end by giving the focus back to the grid, so that typing goes on there.
 */
#include "listing/ui/window/entry_controls.h"

#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>

#include "core/colors.h"
#include "core/context.h"
#include "core/listing_options.h"
#include "core/requests/edit_header.h"
#include "core/requests/entry_aids.h"
#include "core/requests/job_reports.h"
#include "core/window_directory.h"
#include "listing/ui/aids/aid_commands.h"
#include "listing/ui/aids/non_stock_window.h"
#include "listing/ui/window/item_box.h"
#include "listing/ui/window/job_commands.h"
#include "listing/ui/window/listing_menus.h"
#include "listing/ui/window/option_commands.h"
#include "platform/system/progress.h"
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/event_watch.h"
#include "platform/ui/layouts.h"
#include "platform/ui/theme.h"
#include "schema/job.h"
#include "tessellib/values.h"

namespace korvel {

EntryControls::EntryControls()
    : btnHeader_(NewButton("btnHeader", "&Header")),
      btnNonStock_(NewButton("btnNonStock", "&Non Stock")),
      btnAddPipeGroup_(NewButton("btnAddPipeGroup", "Add Pipe &Group")),
      btnReports_(NewButton("btnReports", "&Reports")),
      btnOptions_(NewButton("btnOptions", "&Options")),
      itemBox_(new ItemBox),
      hintRoom_(new QWidget),
      chkAutoLine_(NewCheckBox("chkAutoLine", "Auto Increment")),
      chkCopy_(NewCheckBox("chkCopy", "Copy")),
      edtLabelPrefix_(NewEdit("edtLabelPrefix", {.upperCase = true, .maxLength = 6})),
      edtQtyDefault_(Narrow(3, NewEdit("edtQtyDefault"))) {
    edtLabelPrefix_->setToolTip("Right click to set current item's label");
    SetQtyDefault(1);
    // Fill has to come before the search for buttons further down, since findChildren sees only
    // widgets already placed under this one. The search goes through all depths, so the item box's
    // buttons and the check boxes lose their click focus too.
    Fill(*this, Stack({Across({btnHeader_, btnNonStock_, btnAddPipeGroup_, Spring(), chkAutoLine_, chkCopy_,
                               "Label prefix", edtLabelPrefix_, NewLabel("lblQtyDefault", "Default Qty"),
                               edtQtyDefault_, btnReports_, btnOptions_}),
                       itemBox_, hintRoom_}));
    // These stay hidden until OnCommand gives them a command. Header and Reports therefore never
    // appear where the window directory does not offer their windows.
    for (QPushButton* button : {btnHeader_, btnNonStock_, btnReports_})
        button->hide();
    // The keypad must go on working in the grid after a click.
    for (QAbstractButton* button : findChildren<QAbstractButton*>())
        button->setFocusPolicy(Qt::NoFocus);
}

// The listing is stored first because every Serve and Show call below reads it. The handlers are
// connected before ShowOptions and ShowItems fill the controls.
void EntryControls::Serve(Listing& listing) {
    listing_ = &listing;
    Fill(*hintRoom_, Across({&listing.grid.KeypadHints(), Spring(), &listing.grid.LineInfo()}));
    // Keeps this row at least as tall as a button, whatever the hints and the line info show.
    hintRoom_->setMinimumHeight(btnOptions_->sizeHint().height());
    ServeButtons();
    ServeItemBox();
    ServeEditors();
    ShowOptions();
    ShowItems();
}

// `command` is a plain function pointer, so a lambda passed here cannot capture anything; it gets
// what it needs from the Listing it is given.
void EntryControls::OnCommand(QPushButton* button, void (*command)(Listing&)) {
    OnClick(button, [this, command] { listing_->run([&] { command(*listing_); }); });
    button->show();
}

void EntryControls::ServeButtons() {
    const WindowDirectory& windows = listing_->context.windows;
    if (windows.Offers<EditHeader>())
        OnCommand(btnHeader_, ShowHeader);
    if (windows.Offers<OpenJobReports>())
        OnCommand(btnReports_, ShowReports);
    OnCommand(btnNonStock_, ShowNonStock);
    OnCommand(btnAddPipeGroup_, [](Listing& listing) { listing.grid.AddGroupRow(Placement::InsertAfter); });

    QMenu* menu = NewMenu(this, "PopupMenuOptions", Followed(OptionsMenu(*listing_), AidOptions(*listing_)));
    OnClick(btnOptions_, [this, menu] {
        // The menu opens only if the grid could commit its edit, so an option is not changed while
        // a cell is still half entered.
        if (listing_->grid.CommitEdit())
            menu->popup(btnOptions_->mapToGlobal(btnOptions_->rect().bottomLeft() + QPoint(4, 4)));
    });
}

void EntryControls::ServeItemBox() {
    // ItemBox calls its callbacks without testing whether they are set, so all four must be
    // assigned before the user can pick or click.
    itemBox_->onChosen = [this] { listing_->grid.setFocus(); };
    itemBox_->onAdd = [this](Placement placement, bool withSizes, bool pickQty) {
        listing_->run([&] { AddSelectedItem(placement, withSizes, pickQty); });
    };
    itemBox_->onReplace = [this](bool withSizes) { listing_->run([&] { ReplaceWithSelectedItem(withSizes); }); };
    itemBox_->onStockedOnly = [this] { ToggleLimitMaterial(*listing_); };
}

void EntryControls::ServeEditors() {
    ListingOptions& options = listing_->context.listing;
    for (const auto& [box, option] :
         {std::pair{chkAutoLine_, &options.autoLine}, {chkCopy_, &options.copymaterialonadd}}) {
        // The init-captures copy both pointers, as the loop's bindings are gone when the click
        // comes. `option` points into the shared context, so the handler writes the option in
        // place and then passes the change on through ShareListingOptions.
        OnClick(box, [this, box = box, option = option] {
            *option = box->isChecked();
            ShareListingOptions(*listing_);
            listing_->grid.setFocus();
        });
    }
    // Writes back the value as QtyDefault reads it, so that a 0 typed here turns into a visible 1.
    OnValidated(edtQtyDefault_, [this] { SetQtyDefault(QtyDefault()); });
    for (QLineEdit* edit : {edtLabelPrefix_, edtQtyDefault_})
        connect(edit, &QLineEdit::returnPressed, this, [this] { listing_->grid.setFocus(); });

    // With this policy Qt opens no context menu and delivers the right button's events to the edit
    // itself, where the watch below takes them.
    edtLabelPrefix_->setContextMenuPolicy(Qt::PreventContextMenu);
    WatchEvents(edtLabelPrefix_, [this](QEvent& event) {
        if (event.type() != QEvent::MouseButtonRelease || !isEnabled() ||
            static_cast<QMouseEvent&>(event).button() != Qt::RightButton)
            return false;
        RunGuarded([this] {
            listing_->grid.setFocus();
            // With a blank prefix the right click only moves the focus to the grid.
            if (!LabelPrefix().isEmpty())
                listing_->grid.EditLabelFrom(LabelPrefix());
        });
        return true;
    });
}

void EntryControls::AddSelectedItem(Placement placement, bool withSizes, bool pickQty) {
    const SelectedItem item = itemBox_->Selected(withSizes);
    LineEntry entry = NextLine();
    entry.placement = placement;
    entry.pickedItem = item.entry;
    // Without sizes, `item` carries an empty size text, because Selected was given the same flag.
    entry.pickedSizes = InchSizesOf(listing_->job, item);
    entry.withSizes = withSizes;

    const WindowDirectory& windows = listing_->context.windows;
    if (pickQty && windows.Offers<PickQuantity>()) {
        // Leaving the window without a quantity counts as 0, and 0 adds no line. Where the window
        // is not offered, the request to pick is passed over and the line is added with the
        // quantity NextLine left in the entry.
        entry.qty = windows.Open(PickQuantity{}).value_or(0);
        if (entry.qty == 0) {
            listing_->grid.Focus().MoveToFirstColumn();
            return;
        }
    }
    AddLine(listing_->job, entry);
}

void EntryControls::ReplaceWithSelectedItem(bool withSizes) {
    // On a pipe group's row the cursors of lines and outlets stand on rows that the user does not see.
    const GridLevel level = listing_->grid.FocusedLevel();
    // The focused row's level decides what is replaced; on a level other than these two nothing
    // happens.
    if (level == GridLevel::Line)
        ReplaceLineMaterial(listing_->job, itemBox_->Selected(withSizes));
    else if (level == GridLevel::Outlets)
        ApplyPickToOutlet(listing_->job, itemBox_->Selected(withSizes));
}

// Read afresh for each new line, so a change to the controls takes effect from the next one.
// Selected(false) is enough, as only the finish is used.
LineEntry EntryControls::NextLine() const {
    return {.defaultQty = QtyDefault(),
            .copy = chkCopy_->isChecked(),
            .nextLabel = chkAutoLine_->isChecked(),
            .finishFilter = itemBox_->Selected(false).finish};
}

QString EntryControls::LabelPrefix() const {
    return edtLabelPrefix_->text().trimmed();
}

// Never below 1: a parsed 0 or -3 gives 1, while 12 stays 12.
int EntryControls::QtyDefault() const {
    return std::max(1, TextToIntParsed(edtQtyDefault_->text()));
}

void EntryControls::SetQtyDefault(int qty) {
    edtQtyDefault_->setText(QString::number(qty));
}

void EntryControls::ShowOptions() {
    chkAutoLine_->setChecked(listing_->context.listing.autoLine);
    chkCopy_->setChecked(listing_->context.listing.copymaterialonadd);
}

void EntryControls::ShowItems() {
    itemBox_->ShowChoicesOf(listing_->job);
}

void EntryControls::CheckNonStock() {
    Progress& progress = listing_->context.progress;
    DataSet& header = listing_->job.header;
    // The non-stock window and the header window write the note through files of their own.
    if (!header.IsEditing()) {
        // While the header is being edited this block is skipped, and the note is judged by the
        // current row as it stands, unsaved entries included.
        progress.SetStatus("Checking Non Stock (Active Off)", 3);
        progress.SetStatus("Checking Non Stock (Active On)", 3);
        header.Requery();
    }
    const bool noted = !header.Current().Trimmed(JobHeader::NonStock).isEmpty();
    progress.SetStatus(noted ? "Checking Non Stock (Button Notify)" : "Checking Non Stock (Button Normal)", 3);
    // QColor() is an invalid colour in Qt; it stands for no colour of the button's own when there
    // is no note.
    SetColors(*btnNonStock_, noted ? ColorFromStored(listing_->context.colors.buttonNotify) : QColor());
    // Clears both panes, though only pane 3 was written above.
    progress.SetStatus({}, 2);
    progress.SetStatus({}, 3);
}

}  // namespace korvel
