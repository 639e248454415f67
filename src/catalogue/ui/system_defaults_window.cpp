/*
 * Edits the single settings row of the catalogue and that of the job template in one modal window.
 * The table `kFields` describes the boxes; the constructor opens the lookup lists, makes an editor
 * for each field and sorts the editors into panels. Edits go into two data sets and raise flags.
 * Leaving the window posts both rows, lets the program take over the new defaults and, if jobs are
 * open, tells the main window what changed. `ProvideDefaultsWindows` registers this window and the
 * one for the listing defaults as answers to requests.
 */
#include "catalogue/shop/shop_defaults.h"
#include "catalogue/ui/defaults_windows.h"
#include "catalogue/ui/editor_frame.h"
#include "core/context.h"
#include "core/folders.h"
#include "core/messages.h"
#include "core/program_info.h"
#include "core/requests/shop_windows.h"
#include "core/window_directory.h"
#include "data/catalogue/catalogue.h"
#include "data/mod_db.h"
#include "data/open/databases.h"
#include "data/open/job_template.h"
#include "data/open/material_settings.h"
#include "platform/ui/application.h"
#include "platform/ui/bound_editors.h"
#include "platform/ui/tool_window.h"
#include "schema/catalogue.h"
#include "schema/job.h"
#include "tessellib/message_boxes.h"
#include "tessellib/numbers.h"
#include "tessellib/values.h"

namespace korvel {
namespace {

namespace Sys = cat::System;

/// What a field offers to choose from.
enum class Choices { MaterialAbbrs, AllAbbrs, Finishes, EndOps, GroupsByPN, GroupNames, Kinds, WeldOutlets, Letter };

/// What an edit of the field means to the open listings.
enum class Counts { Data, DataAndLookups, DataAndKinds };

// One box of the window. `panel` must match a name in `kColumns` exactly, because the constructor
// brings the two together by that text; a field under another name would get an editor but no
// place in the window. `choices` picks the kind of editor and its list, `counts` what an edit sets
// off.
struct SystemField {
    const char* panel;
    const char* name;
    const char* caption;
    ColumnName column;
    Choices choices;
    Counts counts = Counts::Data;
};

// clang-format off
const SystemField kFields[] = {
    {"Miscellaneous", "cboNoFittingAbbr", "Abbr for \"No Fitting\"", Sys::NoFittingAbbr, Choices::MaterialAbbrs},
    {"Miscellaneous", "cboFinishNoShow", "Finish to leave off in reports/labels:", Sys::FinishNoShow, Choices::Finishes},
    {"EndOps", "edtLineEndop1", "Either side Definitesf Branchlines", Sys::LineEndop1, Choices::Letter},
    {"EndOps", "edtLineEndopOther", "Either side Secondary of Branchlines", Sys::LineEndopOther, Choices::Letter},
    {"EndOps", "edtPlainEndOp", "Plain (no fab)", Sys::PlainEndop, Choices::Letter},
    {"Nipples", "cboNippleEndop", "Threaded", Sys::NippleEndop, Choices::EndOps},
    {"Nipples", "cboNippleEndopGrvd", "Grooved", Sys::NippleEndopGrvd, Choices::EndOps},
    {"Nipples", "cboNippleEndopGrvdAssigned", "Grooved 6\" and less, Assigned", Sys::NippleEndopGrvdAssigned,
     Choices::EndOps},
    {"EndOps table", "cboEndOpGroup", "Group PN that EndOps belong to", Sys::EndOpGroup, Choices::GroupsByPN},
    {"Nipple Abbreviations", "cboNippleAbbr", "Threaded Nipple", Sys::NippleAbbr, Choices::MaterialAbbrs,
     Counts::DataAndLookups},
    {"Nipple Abbreviations", "cboNippleAbbrImport", "Import Nipple", Sys::NippleAbbrImport, Choices::MaterialAbbrs,
     Counts::DataAndLookups},
    {"Nipple Abbreviations", "cboNippleCloseAbbr", "Close Nipple", Sys::NippleCloseAbbr, Choices::MaterialAbbrs,
     Counts::DataAndLookups},
    {"Nipple Abbreviations", "cboNippleCloseAbbrImport", "Import Close", Sys::NippleCloseAbbrImport,
     Choices::MaterialAbbrs, Counts::DataAndLookups},
    {"Nipple Abbreviations", "cboNippleAbbrGrv", "IGS Grooved Nipple", Sys::NippleAbbrGrv, Choices::MaterialAbbrs,
     Counts::DataAndLookups},
    {"Nipple Abbreviations", "cboNippleAbbrGrvAssigned", "Assigned Grvd Nipple", Sys::NippleAbbrGrvAssigned,
     Choices::MaterialAbbrs, Counts::DataAndLookups},
    {"Nipple Abbreviations", "cboNippleAbbrSch80", "Sch 80 Nipple", Sys::NippleAbbrSch80, Choices::MaterialAbbrs,
     Counts::DataAndLookups},
    {"Nipple Abbreviations", "cboNippleCloseAbbrSch80", "Sch 80 Close", Sys::NippleCloseAbbrSch80,
     Choices::MaterialAbbrs, Counts::DataAndLookups},
    {"Slip On Flange identification", "cboSlipOnFlngKind", "\"Kind\" of Slip On Flanges", Sys::SlipOnFlngKind,
     Choices::Kinds},
    {"Slip On Flange identification", "cboSlipOnFlngOutlet", "\"Outlet\" of Slip On Flanges Default",
     Sys::SlipOnFlngOutlet, Choices::WeldOutlets},
    {"Other Definitions", "cboMechTeeKind", "\"Kind\" of Mechanical Tee", Sys::MechTeeKind, Choices::Kinds},
    {"Shipping", "cboPlasticThreadEndShip", "Threaded and Buff Pipe End", Sys::PlasticThreadEndShip, Choices::AllAbbrs},
    {"Shipping", "cboPlasticPlainEndShip", "Plain End Pipe End", Sys::PlasticPlainEndShip, Choices::AllAbbrs},
    {"Shipping", "cboPlasticGroovedEndShip", "Grooved Pipe End", Sys::PlasticGroovedEndShip, Choices::AllAbbrs},
    {"Shipping", "cboPlasticThreadOutletShip", "Threaded Outlets", Sys::PlasticThreadOutletShip, Choices::AllAbbrs},
    {"Shipping", "cboPlasticGrooveOutletShip", "Grooved Outlets", Sys::PlasticGrooveOutletShip, Choices::AllAbbrs},
    {"Coating", "cboPlasticThreadEndCoat", "Threaded and Buff Pipe End", Sys::PlasticThreadEndCoat, Choices::AllAbbrs},
    {"Coating", "cboPlasticPlainEndCoat", "Plain End Pipe End", Sys::PlasticPlainEndCoat, Choices::AllAbbrs},
    {"Coating", "cboPlasticGroovedEndCoat", "Grooved Pipe End", Sys::PlasticGroovedEndCoat, Choices::AllAbbrs},
    {"Coating", "cboPlasticThreadOutletCoat", "Threaded Outlets", Sys::PlasticThreadOutletCoat, Choices::AllAbbrs},
    {"Coating", "cboPlasticGrooveOutletCoat", "Grooved Outlets", Sys::PlasticGrooveOutletCoat, Choices::AllAbbrs},
    {"Weld Groups", "cboDefaultOutletGroup1", "\"Group\" of WeldLets and Weld Flanges", Sys::DefaultOutletGroup1,
     Choices::GroupNames, Counts::DataAndKinds},
    {"Weld Groups", "cboDefaultOutletGroup2", "\"Group\" of Holes", Sys::DefaultOutletGroup2, Choices::GroupNames,
     Counts::DataAndKinds},
};
// clang-format on

// Panels side by side, top to bottom within each column.
const std::vector<std::vector<const char*>> kColumns = {
    {"Miscellaneous", "EndOps", "Nipples", "EndOps table"},
    {"Nipple Abbreviations", "Slip On Flange identification", "Other Definitions"},
    {"Shipping", "Coating", "Weld Groups"},
};

class TfrmSysDefaults final : public ToolWindow {
public:
    // The two rows live in different files: `row_` uses the open material file, while `jobRow_`
    // has its own connection to the job template in the data folder.
    explicit TfrmSysDefaults(const TModDB& db)
        : ToolWindow("frmSysDefaults", "System Defaults"),
          db_(db),
          context_(db.context),
          row_(*db.Files().matl, "SELECT * FROM system", {}, "System"),
          jobFile_(context_.folders.dataFolder + kJobTemplateName),
          jobRow_(jobFile_, "SELECT * FROM System", {}, "System") {
        // Set before `OpenLists`, which may already post `row_` and so needs the versions filled
        // in.
        row_.beforePost = [this](Row& pending) {
            KeepVersion(row_, pending, Sys::AdminVersion, context_.program.matlAdminVersion);
            KeepVersion(row_, pending, Sys::LocationsVersion, db_.Material().matlLocationsVersion);
            return true;
        };
        jobRow_.beforePost = [this](Row& pending) {
            KeepVersion(jobRow_, pending, System::VersionReSynch, db_.Files().jobTemplateReSynchVersion);
            return true;
        };
        // Has to come before the editors are made, since `Editor` fetches its list with `at`,
        // which throws for a missing entry.
        OpenLists();
        std::map<QString, std::vector<LabelledItem>> panels;
        for (const SystemField& field : kFields)
            panels[field.panel].push_back({field.caption, Editor(field)});
        LayoutItems columns;
        // The third column is rearranged by position: groups 0 and 1, Shipping and Coating, go
        // into one outer group, and group 2, Weld Groups, stays below. The test looks at the first
        // name only, so a change to that column's order or length must be matched here.
        for (const auto& names : kColumns) {
            LayoutItems groups;
            for (const char* name : names)
                groups.push_back(Group(name, Fields(panels[name])));
            // The protectors for shipping and for coating stand together.
            if (names.front() == std::string_view("Shipping"))
                groups = {Group("Plastic Plug and Cap additions", Stack({groups[0], groups[1]})), groups[2]};
            groups.push_back(Spring());
            columns.push_back(Grow(Stack(groups)));
        }
        SetBody(Stack({Across(columns),
                       Across({Fields({{"Admin Version", AdminVersion()}}),
                               Fields({{"Resynch Version", VersionBox(jobEditors_, jobRow_, "edtVersionReSynch",
                                                                      System::VersionReSynch)}}),
                               Fields({{"Locations Version",
                                        VersionBox(editors_, row_, "edtLocationsVersion", Sys::LocationsVersion)}}),
                               Spring(), VersionLabel(), NewButton("btnExit", "Exit", [this] {
                                   // Stores and reports the edits before the window finishes. When
                                   // that succeeds the flags are down, so `FormClose` does not
                                   // send the message a second time.
                                   FormDeactivate();
                                   Finish(Answer::Ok);
                               })})}));
        SetHelpPage("Overview.htm");
    }

private:
    // Shows the version that the program holds, not the one in the box, so it stays the same while
    // a new version is typed.
    QLabel* VersionLabel() const {
        return NewLabel("lblMatlVers", "Matl Vers: " + QString::number(context_.program.matlAdminVersion));
    }

    QWidget* Editor(const SystemField& field) {
        if (field.choices == Choices::Letter) {
            // A letter field takes one character, in upper case, and has no list behind it.
            QLineEdit* edit = Narrow(3, editors_.Text(field.name, field.column, {.upperCase = true, .maxLength = 1}));
            // The field's `counts` is not consulted here; the letter fields in `kFields` all have
            // the default, which touches no lookups.
            OnEdited(edit, [this] { MarkEdited(false); });
            if (field.column == Sys::LineEndop1)
                OnUserEntry(edit, [this] {
                    // A lone space becomes empty text. The comparison avoids setting the field
                    // again when there is nothing to trim.
                    const QString stored = row_.Get(Sys::LineEndop1).ToText();
                    if (stored.trimmed() != stored)
                        row_.Set(Sys::LineEndop1, stored.trimmed());
                });
            if (field.column == Sys::PlainEndop)
                OnExited(edit, [this, edit] {
                    // This field does not stay blank: emptied or filled with a space, it becomes
                    // "P" when the box is left.
                    if (edit->text().trimmed().isEmpty())
                        row_.Set(Sys::PlainEndop, "P");
                });
            return edit;
        }
        const Counts counts = field.counts;
        // An edit of "cboNippleAbbr" raises both flags. One of "cboDefaultOutletGroup1" raises
        // only the data flag, but also fills the list of kinds again.
        LookupEdit* edit = editors_.Lookup(field.name, field.column, lists_.at(field.choices), {}, [this, counts] {
            MarkEdited(counts == Counts::DataAndLookups);
            if (counts == Counts::DataAndKinds)
                OpenKindLists();
        });
        return edit;
    }

    QWidget* AdminVersion() {
        QLineEdit* edit = Narrow(8, editors_.Text("edtAdminVersion", Sys::AdminVersion, {.upperCase = true}));
        OnValidated(edit, [this, edit] {
            MarkEdited(false);
            if (row_.IsEmpty())
                return;
            // The typed text is judged against the stored version, not against an earlier entry
            // that is still unposted. Without a result the row is not set here.
            if (const std::optional<int> version =
                    TypeAdminVersion(db_, edit->text(), row_.Stored().Get(Sys::AdminVersion)))
                row_.Set(Sys::AdminVersion, *version);
        });
        return edit;
    }

    /// Every user's copy of the catalogue and of the locations, and every job, is measured against these versions, so
    /// no row goes without one: a box emptied and left, however it was left, stands for the version as it was.
    static void KeepVersion(const DataSet& row, Row& pending, ColumnName column, int program) {
        // Blanks count as empty. A column that the pending row does not have is left alone.
        if (!pending.Has(column) || !pending.Get(column).ToText().trimmed().isEmpty())
            return;
        // With 12 stored and the box emptied, 12 is written back. If the stored value is NULL too,
        // the program's own version is written instead.
        const Value stored = row.Stored().Get(column);
        pending.Set(column, stored.IsNull() ? Value(program) : stored);
    }

    /// A box emptied and left shows again the version that the row keeps.
    static QWidget* VersionBox(BoundEditors& editors, DataSet& row, const char* name, ColumnName column) {
        QLineEdit* edit = Narrow(8, editors.Text(name, column, {.upperCase = true}));
        // Acts only when the row has lost a version that is still stored. If none was stored the
        // box stays empty, and `KeepVersion` supplies the program's version at the post. The
        // handler keeps a reference to `row`, so the data set must live as long as the box is
        // used.
        OnValidated(edit, [&row, column] {
            if (!row.IsEmpty() && row.Get(column).IsNull() && !row.Stored().Get(column).IsNull())
                row.Set(column, row.Stored().Get(column));
        });
        return edit;
    }

    void OpenLists() {
        const Catalogue& tables = db_.Tables();
        Connection& file = *db_.Files().matl;
        namespace C = cat;
        const auto abbrs = [](const Rows& rows) {
            return MakeLookupList(C::Abbr::Abbr, {{C::Abbr::Abbr}, {C::Abbr::Desc, "Description"}}, rows);
        };
        // Leaves out the abbreviations of the end-op group. In SQL a NULL group name fails the
        // `<>` test as well, so such rows are not offered either.
        lists_[Choices::MaterialAbbrs] = abbrs(file.Query(
            "SELECT Abbr, [Desc] FROM Abbr WHERE PNGroupName <> ? ORDER BY Abbr", {db_.Material().endOpGroup}));
        // Unlike the list above, this one includes the end-op group; the Shipping and Coating
        // fields choose from it.
        lists_[Choices::AllAbbrs] = abbrs(tables.Table(C::Abbr::kTable));
        lists_[Choices::Finishes] = MakeLookupList(C::Finishes::Finish, {}, tables.Table(C::Finishes::kTable));
        lists_[Choices::EndOps] = MakeLookupList(
            C::EndOps::EndOp, {{C::EndOps::EndOp}, {C::EndOps::Desc, "Description"}}, tables.Table(C::EndOps::kTable));
        lists_[Choices::GroupsByPN] =
            MakeLookupList(C::GroupTypes::PN, {{C::GroupTypes::PN}, {C::GroupTypes::GroupName, "Group Name"}},
                           tables.Table(C::GroupTypes::kTable));
        lists_[Choices::GroupNames] = MakeLookupList(C::GroupTypes::GroupName, {}, tables.Table(C::GroupTypes::kTable));
        lists_[Choices::WeldOutlets] =
            MakeLookupList(C::Outlets::WeldOutlet, {{C::Outlets::WeldOutlet}, {C::Outlets::Desc, "Description"}},
                           tables.Table(C::Outlets::kTable));
        // Made without rows and filled by `OpenKindLists`. Later refills replace only the rows of
        // this same list object, the one that the editors were given.
        lists_[Choices::Kinds] = MakeLookupList(C::Kinds::Kind, {{C::Kinds::Kind}, {C::Kinds::GroupName, "Group"}});
        OpenKindLists();
    }

    /// The kinds of the mechanical tee's group; all of them when the program's kind is not among them, which the
    /// row then takes.
    void OpenKindLists() {
        namespace K = cat::Kinds;
        // The kind comes from the settings that the program is using, which can differ from an
        // entry in `row_` that has not been stored and taken over yet.
        const QString mechTee = db_.Material().mechTeeKind;
        const Rows all = db_.Files().matl->Query("SELECT * FROM Kinds ORDER BY Kind, GroupName");
        // Both sides are compared without padding only if the setting has none, as just the
        // table's value is trimmed. If a kind occurs in two groups, the first group in name order
        // wins, because the query sorts by kind and then by group.
        const auto found = std::ranges::find_if(all, [&](const Row& kind) { return kind.Trimmed(K::Kind) == mechTee; });
        if (found == all.end()) {
            lists_[Choices::Kinds]->SetRows(all);
            // Guarded, so that a failed store does not keep the window from opening or the editors
            // from being refreshed.
            RunGuarded([&] {
                row_.Set(Sys::MechTeeKind, mechTee);
                row_.Post();
            });
        } else {
            const QString group = found->Trimmed(K::GroupName);
            Rows narrowed;
            // If the kind belongs to group A, the list offers each kind of group A and none of the
            // others.
            for (const Row& kind : all)
                if (kind.Trimmed(K::GroupName) == group)
                    narrowed.push_back(kind);
            lists_[Choices::Kinds]->SetRows(narrowed);
        }
        // The boxes have to be redrawn in both cases, since the list and perhaps the row's own
        // value have changed.
        editors_.Refresh();
    }

    void MarkEdited(bool lookups) {
        dataChanged_ = true;
        // Once raised, the lookup flag stays up until the edits are reported: a nipple
        // abbreviation followed by a plain field still counts as a lookup change.
        lookupsChanged_ = lookupsChanged_ || lookups;
    }

    void FormShow() override {
        // Counting starts when the window is shown; whatever was set while it was being built is
        // not reported as a user's edit.
        dataChanged_ = false;
        lookupsChanged_ = false;
    }

    /// A row that could not be stored is read again, what was typed into it dropped.
    void FormActivate() override {
        // `FormDeactivate` lowers this flag once its store has succeeded, so finding it raised on
        // return means that the last store failed.
        if (!dataChanged_)
            return;
        row_.Cancel();
        row_.Requery();
    }

    void FormDeactivate() override {
        // What could not be stored is told to nobody, and the flags wait for the window's return.
        if (!RunGuarded([this] {
                // The rows are posted first, because posting fills in blank versions and can still
                // fail. Only then does the program take its defaults from the current row.
                PostRows();
                TakeSystemDefaults(db_, row_.Current());
            }))
            return;
        // Without an open job nobody needs telling, now or when the window closes.
        if (!dataChanged_)
            return;
        // The number sent along is 1 if lookups changed too and 0 if only data did.
        if (HasOpenJobs(context_))
            context_.mainWindow.Post(MainMessage::MaterialChanged, {lookupsChanged_ ? 1 : 0});
        dataChanged_ = lookupsChanged_ = false;
    }

    void FormClose() override {
        RunGuarded([this] {
            PostRows();
            TakeSystemDefaults(db_, row_.Current());
        });
        // Speaks up only for edits that no earlier `FormDeactivate` has settled, since that lowers
        // the flag after a successful store.
        if (dataChanged_)
            context_.mainWindow.Post(MainMessage::MaterialChanged, {lookupsChanged_ ? 1 : 0});
        dataChanged_ = lookupsChanged_ = false;
    }

    void PostRows() {
        // The rows are posted one after the other into separate files, with no shared transaction.
        // An error at the first one leaves the job template's row unposted.
        if (row_.IsEditing())
            row_.Post();
        if (jobRow_.IsEditing())
            jobRow_.Post();
        db_.Tables().NoteChanged(Sys::kTable);
    }

    const TModDB& db_;
    const Context& context_;
    DataSet row_;
    // The order of these members matters: the connection must exist before `jobRow_` is opened on
    // it, and each `BoundEditors` is given the address of a data set declared above it.
    Connection jobFile_;
    DataSet jobRow_;
    BoundEditors editors_{&row_};
    BoundEditors jobEditors_{&jobRow_};
    std::map<Choices, LookupListPtr> lists_;
    bool dataChanged_ = false;
    bool lookupsChanged_ = false;
};

void ShowSystemDefaults(const TModDB& db) {
    // Checked before the window is made, because its constructor alone can already write to the
    // shared file through `OpenKindLists`.
    if (db.context.folders.virtualInstall) {
        ShowInfo(db.context.prompts, "Editing of shared data can not be performed in a Virtual session.",
                 "Not available in Virtual session");
        return;
    }
    const WaitCursor wait;
    // Built anew for each request, so both rows and the lists are read afresh every time.
    TfrmSysDefaults window(db);
    window.ShowModal();
}

}  // namespace

void ProvideDefaultsWindows(const TModDB& db) {
    // The holder is shared with the handler below, so the listing window can outlast a single
    // request. The handlers refer to `db` without owning it, and it must outlive them.
    const auto listing = std::make_shared<std::unique_ptr<ToolWindow>>();
    db.context.windows.Provide<EditListingDefaults>(
        [&db, listing](const EditListingDefaults&) { ShowListingDefaults(db, *listing); });
    db.context.windows.Provide<EditSystemDefaults>([&db](const EditSystemDefaults&) { ShowSystemDefaults(db); });
}

}  // namespace korvel
