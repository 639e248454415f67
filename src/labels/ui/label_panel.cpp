/*
 * Builds the panel of label kinds and outputs and ties its buttons to the members of a
 * LabelChoices held by reference. Each button is recorded in bindings_ with its member and the
 * value it stands for, and showing, enabling and looking up buttons all work from that list. An
 * edit is stored first and reported through onChanged afterwards. Which buttons are usable is not
 * worked out here: the owner passes that to Enable.
 */
#include "labels/ui/label_panel.h"

#include <QRadioButton>

#include "labels/label_job.h"
#include "platform/ui/controls.h"
#include "platform/ui/layouts.h"
#include "platform/ui/theme.h"

namespace korvel {
namespace {

using C = LabelChoices;

constexpr int kLongestIdentifier = 255;

QWidget* KindPanel(const char* name, KindColor kind, const LayoutItem& content) {
    QWidget* panel = Panel(name, content);
    panel->layout()->setContentsMargins(9, 6, 9, 6);
    SetColors(*panel, Blend(ColorOfKind(kind), Qt::white, 0.55));
    return panel;
}

QLayout* Indented(const LayoutItems& items) {
    QLayout* stack = Stack(items);
    stack->setContentsMargins(22, 0, 0, 0);
    return stack;
}

}  // namespace

QColor ColorOfKind(KindColor kind) {
    // The enumerator's number is passed on as the stored color, so renumbering KindColor can
    // change the colors of the panels.
    return ColorFromStored(static_cast<int>(kind));
}

LabelPanel::LabelPanel(LabelChoices& choices)
    : choices_(choices),
      edtCoupon_(Text(NewEdit("edtCoupon", {.maxLength = 4}), &C::coupons)),
      edtLabelCompany_(Text(NewEdit("edtLabelCompany", {.maxLength = kLongestIdentifier}), &C::identifier)),
      lblCoupon_(NewLabel("lblCoupon", "Coupon labels to print")),
      lblTotOutlets_(NewLabel("lblTotOutlets")) {
    setObjectName("pnlLabel");
    QAbstractButton* chkLabels = Check("chkLabels", "Labels", &C::labels);
    SetBold(*chkLabels);
    // The check boxes and radio buttons are made in the body, not among the initialisers, because
    // making one appends to bindings_ and the coupon controls must already exist when the weld
    // panel lays them out.
    QLayout* columns = Across({Grow(NewKinds()), NewOutputs()});
    columns->setSpacing(14);
    Fill(*this, Stack({chkLabels, columns}));

    edtCoupon_->setToolTip("Number of \"WELD COUPONS\" labels to print after Welds");
    // Each edit stores the text as typed. Validation then replaces it with the accepted count, in
    // the choice and in the field at once, so that the two cannot differ.
    OnValidated(edtCoupon_, [this] { edtCoupon_->setText(choices_.coupons = ValidCouponCount(choices_.coupons)); });
    ShowChoices();
}

QAbstractButton* LabelPanel::Check(const char* name, const QString& caption, Switch member) {
    QCheckBox* box = NewCheckBox(name, caption);
    // Only the choice itself is stored; other buttons that depend on it stay as they are until the
    // owner reacts to onChanged.
    OnClick(box, [this, box, member] {
        choices_.*member = box->isChecked();
        onChanged(member);
    });
    bindings_.push_back({box, member, true});
    return box;
}

// Two radio buttons share one bool, each with its own value. For leftToRight, "Right to Left" is
// bound to false: clicking it stores false, and it is shown as chosen while the member is false.
QAbstractButton* LabelPanel::Radio(const char* name, const QString& caption, Switch member, bool value) {
    QRadioButton* radio = NewRadio(name, caption, [this, member, value] {
        choices_.*member = value;
        onChanged(member);
    });
    bindings_.push_back({radio, member, value});
    return radio;
}

QLineEdit* LabelPanel::Text(QLineEdit* edit, QString LabelChoices::*member) {
    OnEdited(edit, [this, edit, member] {
        choices_.*member = edit->text();
        // A text has no switch to name, so a listener must expect a null member here.
        onChanged(nullptr);
    });
    return edit;
}

QWidget* LabelPanel::NewWeldPanel() {
    return KindPanel(
        "pnlWeldLabel", KindColor::Weld,
        Stack({Check("chkWeld", "Weld Pipe labels", &C::weld),
               Indented(
                   {Check("chkWeldArrow", "Include directional arrows", &C::weldArrow),
                    Indented({Across({Radio("rdoArrowPointRight", "Left to Right", &C::leftToRight, true),
                                      Radio("rdoArrowPointLeft", "Right to Left", &C::leftToRight, false), Spring()})}),
                    Check("chkWeldOutletDetail", "Include outlet detail label", &C::weldOutletDetail),
                    Check("chkReverse", "Reverse weld dimensions", &C::reverse),
                    Across({lblCoupon_, edtCoupon_, lblTotOutlets_, Spring()})})}));
}

/// Not offered on the window: the job and the defaults file keep it, and the main labels follow it.
QAbstractButton* LabelPanel::NoWeldSymbol() {
    QAbstractButton* box = Check("chkNoWeldSymbol", "Show Symbol for 'No Welds' rather than text", &C::noWeldSymbol);
    // The box is hidden but still in bindings_, so its state keeps following the choice and Enable
    // still reaches it. Enabling it does not make it visible.
    box->setVisible(false);
    return box;
}

QLayout* LabelPanel::NewKinds() {
    return Stack(
        {KindPanel("pnlLineLabel", KindColor::Line,
                   Stack({Across({Grow(Check("chkBranchline", "Branchline Pipe labels", &C::branchline)),
                                  Check("chkVorlet", "Vorlet labels", &C::vorlet)}),
                          Indented({Check("chkNAPsawCSV", "Create NAP saw CSV file", &C::napSawCsv)})})),
         KindPanel("pnlNippleLabel", KindColor::Nipple,
                   Across({Grow(Check("chkNipple", "Nipple Labels", &C::nipple)),
                           Check("chkNippleGxG", "GxG Nipple Labels", &C::nippleGxG)})),
         NewWeldPanel(),
         KindPanel("pnlMainLabel", KindColor::Main,
                   Stack({Check("chkNonWeldMain", "Non-Weld Main Pipe labels", &C::nonWeldMain),
                          Indented({Check("chkCombineWeldMain", "Combine Weld and Main labels", &C::combineWeldMain),
                                    NoWeldSymbol()})})),
         Across(
             {KindPanel("pnlHangerLabel", KindColor::Hanger, Stack({Check("chkHanger", "Hanger Labels", &C::hanger)})),
              KindPanel("pnlAssemblyLabel", KindColor::Assembly,
                        Stack({Check("chkAssembly", "Assembly Labels", &C::assembly)}))})});
}

QLayout* LabelPanel::NewOutputs() {
    // In both groups true stands for imperial alone and false for imperial with metric, so the two
    // groups differ only in names and member.
    const auto units = [this](const QString& title, const char* imperial, const char* both, Switch member) {
        return Group(title, Stack({Radio(imperial, "Imperial", member, true),
                                   Radio(both, "Imperial && Metric", member, false)}));
    };
    return Stack({units("Length Units", "rdoLabelLenImp", "rdoLabelLenImpMet", &C::imperialLength),
                  units("Size Units", "rdoLabelSizImp", "rdoLabelSizImpMet", &C::imperialSize),
                  Check("chkLblOutput", "Create LBL file", &C::lblOutput),
                  Indented({Check("chkLblNotepad", "Show LBL file", &C::lblNotepad)}),
                  Check("chkLblSimple", "Show simple LBL file", &C::lblSimple),
                  Check("chkPrinterOutput", "Output to Printer", &C::printerOutput),
                  Check("chkLblPDF", "Tally Output to PDF", &C::lblPdf),
                  Indented({Check("chkLblPDForder", "Order same as Labels", &C::lblPdfOrder)}), Spring(),
                  Captioned("Identifier in lower left corner", edtLabelCompany_)});
}

// Finds the button by member and value together, since a member with two radio buttons occurs
// twice: leftToRight with false gives "Right to Left". The pair has to be one that Check or Radio
// has bound, because the search result is used directly.
QAbstractButton& LabelPanel::ButtonOf(Switch member, bool value) const {
    return *std::ranges::find_if(bindings_, [&](const Binding& binding) {
                return binding.member == member && binding.value == value;
            })->button;
}

// Needed after the choices are changed from outside, for instance when a whole new set is assigned
// to the referenced object. A button is shown as chosen when its member equals its bound value,
// which serves check boxes and both halves of a radio pair alike.
void LabelPanel::ShowChoices() {
    for (const auto& [button, member, value] : bindings_)
        ShowChoice(*button, choices_.*member == value);
    edtCoupon_->setText(choices_.coupons);
    edtLabelCompany_->setText(choices_.identifier);
}

void LabelPanel::ShowOutletCount(int count) {
    lblTotOutlets_->setText(QString("(%1 holes)").arg(count));
}

void LabelPanel::Enable(const UsableChoices& usable) {
    // Lists the switches that have a condition of their own. Both radio buttons of leftToRight
    // share one entry, as the search below goes by member alone.
    const std::pair<Switch, bool> rules[] = {
        {&C::labels, usable.labels},
        {&C::branchline, usable.kinds.branchline},
        {&C::napSawCsv, usable.napSawCsv},
        {&C::vorlet, usable.kinds.vorlet},
        {&C::nipple, usable.kinds.nipple},
        {&C::nippleGxG, usable.kinds.nippleGxG},
        {&C::weld, usable.kinds.weld},
        {&C::weldArrow, usable.weldArrow},
        {&C::leftToRight, usable.direction},
        {&C::weldOutletDetail, usable.weldDetails},
        {&C::reverse, usable.weldDetails},
        {&C::nonWeldMain, usable.kinds.nonWeldMain},
        {&C::combineWeldMain, usable.combineWeldMain},
        {&C::noWeldSymbol, usable.noWeldSymbol},
        {&C::hanger, usable.kinds.hanger},
        {&C::assembly, usable.kinds.assembly},
        {&C::lblNotepad, usable.lblNotepad},
        {&C::lblPdfOrder, usable.lblPdfOrder},
    };
    for (const Binding& binding : bindings_) {
        const auto* rule = std::ranges::find(rules, binding.member, &std::pair<Switch, bool>::first);
        // A switch that is not in the table follows usable.output, as the unit choices, "Create
        // LBL file" and "Output to Printer" do. A newly added button therefore falls under that
        // rule until it gets an entry. Disabling a button leaves its stored choice untouched.
        binding.button->setEnabled(rule == std::end(rules) ? usable.output : rule->second);
    }
    edtLabelCompany_->setEnabled(usable.output);
    // The caption, the field and the hole count belong together and have no binding, so they are
    // switched here as a group.
    for (QWidget* control : std::initializer_list<QWidget*>{lblCoupon_, edtCoupon_, lblTotOutlets_})
        control->setEnabled(usable.coupons);
}

}  // namespace korvel
