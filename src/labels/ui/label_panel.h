// The label options, as both the labels window and the window of their defaults show them.
#pragma once

#include <QWidget>
#include <functional>
#include <vector>

class QAbstractButton;
class QLabel;
class QLineEdit;

namespace korvel {

struct LabelChoices;
struct UsableChoices;

/// Writes each of the user's changes straight into the choices.
class LabelPanel : public QWidget {
public:
    using Switch = bool LabelChoices::*;

    explicit LabelPanel(LabelChoices& choices);

    /// Told which switch the user changed; none for a text.
    std::function<void(Switch)> onChanged;

    void ShowChoices();
    void Enable(const UsableChoices& usable);
    void ShowOutletCount(int count);
    /// The control that stands for that value of a switch.
    QAbstractButton& ButtonOf(Switch member, bool value = true) const;

private:
    struct Binding {
        QAbstractButton* button;
        Switch member;
        bool value;
    };

    QAbstractButton* Check(const char* name, const QString& caption, Switch member);
    QAbstractButton* Radio(const char* name, const QString& caption, Switch member, bool value);
    QLineEdit* Text(QLineEdit* edit, QString LabelChoices::*member);
    QWidget* NewWeldPanel();
    QAbstractButton* NoWeldSymbol();
    QLayout* NewKinds();
    QLayout* NewOutputs();

    LabelChoices& choices_;
    std::vector<Binding> bindings_;
    QLineEdit* edtCoupon_;
    QLineEdit* edtLabelCompany_;
    QLabel* lblCoupon_;
    QLabel* lblTotOutlets_;
};

/// The colour by which a kind of label is known, as the settings store colours.
enum class KindColor {
    Line = 9821672,
    Nipple = 16762566,
    Weld = 9950641,
    Main = 8234632,
    Hanger = 7833326,
    HangerBox = 4975603,
    Assembly = 10203065,
};

QColor ColorOfKind(KindColor kind);

}  // namespace korvel
