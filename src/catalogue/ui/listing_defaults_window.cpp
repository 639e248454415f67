#include <QRadioButton>
#include <utility>

#include "catalogue/shop/shop_defaults.h"
#include "catalogue/ui/defaults_windows.h"
#include "core/context.h"
#include "core/folders.h"
#include "core/messages.h"
#include "core/output_state.h"
#include "core/preferences.h"
#include "core/requests/select_file.h"
#include "core/requests/shop_windows.h"
#include "core/roles.h"
#include "core/window_directory.h"
#include "data/catalogue/catalogue.h"
#include "data/mod_db.h"
#include "data/open/databases.h"
#include "data/open/working_copy.h"
#include "platform/system/paths.h"
#include "platform/ui/application.h"
#include "platform/ui/bound_editors.h"
#include "platform/ui/tool_window.h"
#include "schema/catalogue.h"
#include "schema/list_def.h"
#include "tessellib/inches.h"
#include "tessellib/message_boxes.h"
#include "tessellib/values.h"

namespace korvel {
namespace {

namespace Def = listdef::System;

const QString kSizesQuery =
    "SELECT DISTINCT Size1 FROM Sizes WHERE ((LEN(Size2) = 0) OR ISNULL(Size2)) and (VAL(Size1) < 10) ORDER BY Size1";

/// The user's own defaults live in ListDef; a fraction box or the language lives in the program's settings.
class TfrmListDefaults final : public ToolWindow {
public:
    explicit TfrmListDefaults(const TModDB& db)
        : ToolWindow("frmListDefaults", "Listing Defaults"),
          db_(db),
          context_(db.context),
          file_(WorkingCopy(db.context, "ListDef").path),
          row_(file_, "SELECT * FROM System", {}, "System") {
        const Catalogue& tables = db.Tables();
        namespace C = cat;
        const auto lookup = [this](const char* name, ColumnName column, LookupListPtr list) {
            return editors_.Lookup(name, column, std::move(list), {.postAtOnce = true});
        };
        QWidget* finish = lookup("cboFinish", Def::Finish,
                                 MakeLookupList(C::Finishes::Finish, {}, tables.Table(C::Finishes::kTable)));
        QWidget* endop = lookup("cboEndop", Def::Endop,
                                MakeLookupList(C::EndOps::EndOp, {{C::EndOps::EndOp}, {C::EndOps::Desc, "Description"}},
                                               tables.Table(C::EndOps::kTable)));
        QWidget* pipe = lookup("cboPipeCode", Def::PipeCode,
                               MakeLookupList(C::Pipe::Abbr, {{C::Pipe::Abbr}, {C::Pipe::Desc, "Description"}},
                                              tables.Table(C::Pipe::kTable)));
        const LookupListPtr outlets = MakeLookupList("Abbr", {{"Abbr", "WeldOutlet"}, {"Desc", "Description"}});
        for (const WeldOutletChoice& choice : WeldOutletChoices(tables))
            outlets->Add(choice.code, {choice.code, choice.desc});
        QWidget* outlet = lookup("cboWeldOutlet", Def::WeldOutlet, outlets);
        QWidget* size = lookup("cboWeldOutletSize", Def::WeldOutletSize,
                               MakeLookupList("Size1", {}, db.Files().matl->Query(kSizesQuery)));
        QWidget* kind =
            lookup("cboKind", Def::Kind, MakeLookupList(C::TKkinds::Kind, {}, tables.Table(C::TKkinds::kTable)));
        QWidget* tkSize = lookup("cboListDefTKOutlet", Def::ListDefTKOutlet,
                                 MakeLookupList(C::TKoutlets::Outlet, {{C::TKoutlets::Outlet, "Outlet Size"}},
                                                tables.Table(C::TKoutlets::kTable)));
        QCheckBox* useOptFile = editors_.Check("chkUseOptFile", "Retrieve Options on changing customer",
                                               Def::UseOptFile, [this] { row_.Post(); });
        edtOptFile_ = editors_.Text("edtOptFile", Def::OptFile);
        edtOptFile_->setToolTip("Click to choose the saved options file");
        OnMouseDown(edtOptFile_, [this] { ChooseOptionsFile(); });
        OnEdited(edtOptFile_, [this] { optFileTyped_ = true; });
        OnValidated(edtOptFile_, [this] { NameTypedOptionsFile(); });
        edtMinOutletDist_ = editors_.Text("edtMinOutletDist", Def::MinOutletDist);
        OnValidated(edtMinOutletDist_, [this] { StoreOutletDistance(true); });
        QWidget* distance =
            Panel("pnlMinOutletDist", Fields({{"Outlet Minimum Distance to End (Cut Pipe)", edtMinOutletDist_}}));
        distance->hide();
        QWidget* language = Group("Description Language", Across({rdoEnglish_, rdoSpanish_}), "grpLanguage");
        language->hide();

        SetBody(Stack({Fields({{"Default Finish", finish},
                               {"Default EndOp", endop},
                               {"Default Pipe Code", pipe},
                               {"Default Weld Outlet", outlet},
                               {"Default Weld Outlet Size", size},
                               {"Default TenKey Kind", kind},
                               {"Default TK size", Across({tkSize, NewHint("lblTakeout", "Takeout 90 Degree Size")})},
                               {"Saved Options file", edtOptFile_}}),
                       useOptFile, distance, chkQuarter_, chkEighth_, chkSixteenth_, chkAbbrAlt_, language,
                       ButtonRow({}, {NewButton("btnExit", "Exit", [this] { Finish(Answer::Ok); })})}));
        SetHelpPage("Listing_Options.htm");
    }

private:
    void FormShow() override { FormActivate(); }

    void FormActivate() override {
        chkAbbrAlt_->setVisible(db_.Files().abbrAlt != nullptr || context_.roles.HasRole());
        chkAbbrAlt_->setChecked(context_.preferences.allowAbbrAlt);
        chkQuarter_->setChecked(context_.fractionMode == FractionMode::Quarter);
        chkEighth_->setChecked(context_.fractionMode == FractionMode::Eighth);
        chkSixteenth_->setChecked(context_.fractionMode == FractionMode::Sixteenth);
        (context_.output.outputSpanish ? rdoSpanish_ : rdoEnglish_)->setChecked(true);
    }

    void FormDeactivate() override { Leave(); }

    void FormClose() override {
        Leave();
        context_.preferences.allowAbbrAlt = chkAbbrAlt_->isChecked();
        const bool spanish = !rdoEnglish_->isChecked();
        if (spanish == context_.output.outputSpanish)
            return;
        context_.output.outputSpanish = spanish;
        context_.mainWindow.Post(MainMessage::ListingDefaultsChanged);
    }

    /// A name still being typed as the user turns away or closes the window is stored all the same, so it is named
    /// as an options file first.
    void Leave() {
        RunGuarded([this] {
            NameTypedOptionsFile();
            TakeListingDefaults(db_, row_);
        });
    }

    void NameTypedOptionsFile() {
        if (!std::exchange(optFileTyped_, false))
            return;
        const QString name = OptionsFileName(edtOptFile_->text());
        if (name != edtOptFile_->text())
            row_.Set(Def::OptFile, name);
    }

    void ChooseOptionsFile() {
        if (!context_.windows.Offers<SelectFile>())
            return;
        const SelectFile::Result chosen =
            context_.windows.Open(SelectFile{.mode = ImportMode::OptionsSelect, .caption = "Set Saved Options file"});
        if (chosen.answer != Answer::Ok || chosen.fileNames.isEmpty())
            return;
        row_.Set(Def::OptFile, ExtractNamePart(chosen.fileNames.front()));
        row_.Post();
    }

    /// The clicked box's fraction is the one in force; at most one box is checked.
    void FractionClicked(QCheckBox* clicked, FractionMode mode) {
        for (QCheckBox* box : {chkQuarter_, chkEighth_, chkSixteenth_})
            if (box != clicked && clicked->isChecked())
                box->setChecked(false);
        context_.fractionMode = clicked->isChecked() ? mode : FractionMode::Half;
        StoreOutletDistance(false);
        if (context_.fractionMode == FractionMode::Half)
            ShowInfo(context_.prompts,
                     "Selecting none of the fractional length options will force pipe lengths to be whole or half "
                     "inches only",
                     "Warning");
    }

    void StoreOutletDistance(bool zeroIsSix) {
        const QString text = OutletDistanceText(edtMinOutletDist_->text(), context_.fractionMode, zeroIsSix);
        edtMinOutletDist_->setText(text);
        RunGuarded([&] {
            row_.Set(Def::MinOutletDist,
                     VarToFloatParsed(Value(InchesToQuarterText(static_cast<float>(VarToFloatParsed(Value(text))),
                                                                context_.fractionMode))));
            row_.Post();
        });
    }

    const TModDB& db_;
    const Context& context_;
    Connection file_;
    DataSet row_;
    BoundEditors editors_{&row_};
    QLineEdit* edtOptFile_ = nullptr;
    QLineEdit* edtMinOutletDist_ = nullptr;
    bool optFileTyped_ = false;
    QCheckBox* chkQuarter_ = NewCheckBox("chkAllowQuarterLengths", "Allow quarter inch in lengths",
                                         [this] { FractionClicked(chkQuarter_, FractionMode::Quarter); });
    QCheckBox* chkEighth_ = NewCheckBox("chkAllowEighthLengths", "Allow eighth inch in lengths",
                                        [this] { FractionClicked(chkEighth_, FractionMode::Eighth); });
    QCheckBox* chkSixteenth_ = NewCheckBox("chkAllowSixteenthLengths", "Allow sixteenth inch in lengths",
                                           [this] { FractionClicked(chkSixteenth_, FractionMode::Sixteenth); });
    QCheckBox* chkAbbrAlt_ = NewCheckBox("chkAbbr_CompanyAllowed", "Allow External AbbrAlt file substitutions");
    QRadioButton* rdoEnglish_ = NewRadio("rdoEnglish", "English");
    QRadioButton* rdoSpanish_ = NewRadio("rdoSpanish", "Spanish");
};

}  // namespace

void ShowListingDefaults(const TModDB& db, std::unique_ptr<ToolWindow>& window) {
    if (!CloseAndFree(window))
        return;
    window = std::make_unique<TfrmListDefaults>(db);
    window->Present();
}

}  // namespace korvel
