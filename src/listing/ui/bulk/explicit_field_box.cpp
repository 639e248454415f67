/*
 * Lets the user pick one line field and enter its new value, then packs both into a `FieldChange`.
 * The table `kFields` drives it: the index of the radio button selects a row, and the row's editor
 * kind selects the one entry of `editors_` that is visible. The abbreviation editor brings up four
 * size lists as well, each filled according to the sizes chosen before it.
 */
#include "listing/ui/bulk/explicit_field_box.h"

#include "data/catalogue/abbr_lookups.h"
#include "data/catalogue/branches.h"
#include "data/catalogue/catalogue.h"
#include "data/catalogue/item_key.h"
#include "data/open/listing_defaults.h"
#include "data/open/material_settings.h"
#include "listing/bulk/change_lists.h"
#include "listing/job/job_marks.h"
#include "listing/job/job_session.h"
#include "platform/ui/controls.h"
#include "platform/ui/layouts.h"
#include "platform/ui/lookup_edit.h"
#include "platform/ui/radio_group.h"
#include "schema/catalogue.h"
#include "schema/job.h"

namespace korvel {
namespace {

// These values are indexes into `editors_`, so their order must match the list built in
// `MakeEditors`.
enum EditorKind { kInteger, kFloat, kEndOp, kLabel, kSize, kAbbr, kFinish, kPartNo };

struct Field {
    const char* radio;
    const char* caption;
    ColumnName column;
    LineColumn kind;
    EditorKind editor;
};

// Row order is button order, since `NewFieldGroup` adds the rows in turn and `Index()` is used to
// find the row again. "Feet" is row 4 and has kind `kInteger`, so it shares `editors_[0]` with
// "Qty", and text typed for one is still there for the other.
const Field kFields[] = {
    {"rdoQty", "Qty", Line::Qty, LineColumn::Qty, kInteger},
    {"rdoEndOp", "EndOp", Line::EndOp, LineColumn::EndOp, kEndOp},
    {"rdoLabel", "Label", Line::Label, LineColumn::Label, kLabel},
    {"rdoSizeP", "Pipe Size", Line::SizeP, LineColumn::SizeP, kSize},
    {"rdoFeet", "Feet", Line::Feet, LineColumn::Length, kInteger},
    {"rdoSinch", "Inches", Line::sInch, LineColumn::Inch, kFloat},
    {"rdoAbbr", "Abbreviation", Line::Abbr, LineColumn::Abbr, kAbbr},
    {"rdoSize1", "Size 1", Line::Size1, LineColumn::Size1, kSize},
    {"rdoSize2", "Size 2", Line::Size2, LineColumn::Size2, kSize},
    {"rdoSize3", "Size 3", Line::Size3, LineColumn::Size3, kSize},
    {"rdoSize4", "Size 4", Line::Size4, LineColumn::Size4, kSize},
    {"rdoFinish", "Finish", Line::Finish, LineColumn::Finish, kFinish},
    {"rdoPartNo", "Brennic", Line::BrennicPartName, LineColumn::BrennicPartName, kPartNo},
};

RadioGroup* NewFieldGroup() {
    std::vector<RadioGroup::Choice> choices;
    for (const Field& field : kFields)
        choices.push_back({field.radio, field.caption});
    return new RadioGroup("grpKind", "Change Field", choices, 3);
}

LookupEdit* NewLookup(const char* name, LookupListPtr list, const QString& value, bool freeText = false) {
    auto* edit = Named(name, new LookupEdit(std::move(list), {.freeText = freeText}));
    edit->SetValue(value);
    return edit;
}

// The list is filled on the first popup rather than here. The handler refers to `db`, which
// therefore has to outlive the editor.
LookupEdit* NewPartLookup(const TModDB& db) {
    using namespace cat::Matl;
    const auto parts = MakeLookupList(BrennicPartName, {{BrennicPartName, "Brennic"},
                                                        {cat::Matl::Abbr},
                                                        {Size1},
                                                        {Size2},
                                                        {Size3},
                                                        {Size4},
                                                        {Finish},
                                                        {cat::Abbr::Desc, "Description"}});
    LookupEdit* edit = NewLookup("cboPartNo", parts, {});
    // The whole catalogue, which is seldom wanted.
    edit->onInitPopup = [parts, &db] {
        // Rows from an earlier popup are kept, so the catalogue is read once unless it gave no
        // parts.
        if (parts->Count() > 0)
            return;
        for (const Row* item : BrennicParts(db)) {
            const ItemKey key = ItemKey::Of(*item);
            const QString name = item->Trimmed(BrennicPartName);
            // The cells follow the order of the eight columns declared above; the separate first
            // argument is the part's name again.
            parts->Add(name, {name, key.abbr, key.size1, key.size2, key.size3, key.size4, key.finish,
                              db.Abbrs().GetAbbrDescTrimmed(key.abbr)});
        }
    };
    return edit;
}

}  // namespace

ExplicitFieldBox::ExplicitFieldBox(const JobSession& job)
    : QGroupBox("Explicit Field"),
      job_(job),
      fields_(NewFieldGroup()),
      confirm_(NewCheckBox("chkFieldConfirmation", "Confirm change")),
      sizesToo_(NewCheckBox("chkChgSizes", "Change sizes also")),
      noAvailability_(NewHint(
          "lblNoAvailability",
          "No Sizes Available for Warehouse " + job.db.Branches().WarehouseOfSortOrder(job.Marks().branchIndex))) {
    setObjectName("gbFieldDirect");
    confirm_->setChecked(true);
    // Builds `editors_` before anything calls `Editor()` or `FillSizeLists`, which index into it.
    MakeEditors();
    const char* names[] = {"cboSize1", "cboSize2", "cboSize3", "cboSize4"};
    LayoutItems sizes;
    for (int index = 0; index < std::ssize(sizes_); ++index) {
        // A choice in one list refills only the lists after it: a new size 1 refills sizes 2 to 4,
        // while size 4 refills none.
        sizes_[index] = NewCombo(names[index], {}, [this, index] { FillSizeLists(index + 1); });
        sizes.push_back(Captioned("Size " + QString::number(index + 1), sizes_[index]));
    }
    sizesBox_ =
        Group("Sizes", Stack({sizesToo_, noAvailability_, Tabular({{sizes[0], sizes[1]}, {sizes[2], sizes[3]}})}),
              "grbSizes");
    Fill(*this, Stack({fields_, Stack(LayoutItems(editors_.begin(), editors_.end())), sizesBox_, Spring(), confirm_}),
         9);
    // Has to come after the combos and `sizesBox_` are made, because `FillSizeLists` uses all of
    // them and the pointers are not set earlier.
    ShowEditor();
    // Attached after the first display, so building the box neither moves the focus nor notifies
    // the owner. `onFieldChosen` must be set before a user can click, as calling an empty
    // `std::function` throws.
    fields_->onClick = [this] {
        ShowEditor();
        Editor()->setFocus();
        Editor()->selectAll();
        onFieldChosen();
    };
}

void ExplicitFieldBox::MakeEditors() {
    const TModDB& db = job_.db;
    const auto ends = MakeLookupList(cat::EndOps::EndOp, {{cat::EndOps::EndOp}, {cat::EndOps::Desc, "Description"}});
    ends->SetRows(EndOpChoices(db));
    LookupEdit* abbr = NewLookup(
        "cboAbbr",
        MakeLookupList(cat::Abbr::Abbr, {{cat::Abbr::Abbr}, {cat::Abbr::Desc}}, db.Tables().Table(cat::Abbr::kTable)),
        db.Material().noFittingAbbr);
    // Set after the starting abbreviation is in place, because the size lists do not exist yet at
    // that point.
    abbr->onChange = [this] { FillSizeLists(0); };
    // In the order of `EditorKind`.
    editors_ = {
        NewEdit("edtInteger", {.mask = "[0-9]+"}),
        NewEdit("edtFloat", {.mask = "[0-9]*[.]?[0-9]{0,2}"}),
        NewLookup("cboEndOp", ends, db.Defaults().listDefEndop),
        NewEdit("edtLabel", {.upperCase = true}),
        NewLookup("cboSize", MakeLookupList(StdSizesFor(db, StdSizeUse::PipeOrMisc)), "1", true),
        abbr,
        NewLookup("cboFinish", MakeLookupList(cat::Finishes::Finish, {}, db.Tables().Table(cat::Finishes::kTable)),
                  db.Defaults().listDefFinish),
        NewPartLookup(db),
    };
    editors_[kInteger]->setText("1");
    editors_[kFloat]->setText("0");
}

QLineEdit* ExplicitFieldBox::Editor() const {
    return editors_[kFields[fields_->Index()].editor];
}

void ExplicitFieldBox::ShowEditor() {
    for (QLineEdit* editor : editors_)
        editor->setVisible(editor == Editor());
    // The size box depends on which editor is current, so it is brought up to date with every
    // switch.
    FillSizeLists(0);
}

void ExplicitFieldBox::FillSizeLists(int first) {
    const QString abbr = editors_[kAbbr]->text().trimmed();
    const int count = job_.db.Abbrs().GetAbbrNoSizes(abbr);
    QStringList chosen;
    // Stops at the first list without a real choice, since entry 0 is the blank one. With size 1
    // set, size 2 blank and size 3 set, only size 1 narrows what size 4 offers.
    for (int index = 0; index < first && sizes_[index]->currentIndex() > 0; ++index)
        chosen << sizes_[index]->currentText();
    for (int index = first; index < std::ssize(sizes_); ++index) {
        sizes_[index]->clear();
        sizes_[index]->addItem({});  // Keeps each line's own size.
        // Lists beyond the number of sizes of the abbreviation keep just the blank entry and are
        // hidden below.
        if (index < count)
            sizes_[index]->addItems(SizesOfAbbr(job_, abbr, index, chosen));
        sizes_[index]->setVisible(sizes_[index]->count() > 1);
    }
    // An abbreviation without sizes hides the whole box, the notice about availability included.
    // The notice therefore appears only when sizes are needed but the first list has none to
    // offer.
    sizesBox_->setVisible(count > 0 && Editor() == editors_[kAbbr]);
    sizesToo_->setVisible(sizes_[0]->count() > 1);
    noAvailability_->setVisible(sizes_[0]->count() <= 1);
}

QString ExplicitFieldBox::FieldLabel() const {
    const Field& field = kFields[fields_->Index()];
    return field.editor == kAbbr ? "Abbr" : field.caption;
}

FieldChange ExplicitFieldBox::Chosen() const {
    const Field& field = kFields[fields_->Index()];
    FieldChange change{field.column, field.kind, Editor()->text().trimmed()};
    // Only an emptied part number is replaced; the other editors hand on empty text as it is.
    if (field.editor == kPartNo && change.value.isEmpty())
        change.value = "000000";
    // `sizes` stays unset unless sizes are to change too. Once set, it holds the text of all four
    // lists, and an empty text stands for keeping the line's own size.
    if (field.editor == kAbbr && sizesToo_->isChecked())
        std::ranges::transform(sizes_, change.sizes.emplace().begin(), &QComboBox::currentText);
    return change;
}

bool ExplicitFieldBox::WantsConfirmation() const {
    return confirm_->isChecked();
}

}  // namespace korvel
