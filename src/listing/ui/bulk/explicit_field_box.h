// The area "Explicit Field" of "Global Changes": a field, and the editor that suits it.
#pragma once

#include <QGroupBox>

#include "listing/bulk/line_changes.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace korvel {

class RadioGroup;

class ExplicitFieldBox : public QGroupBox {
public:
    explicit ExplicitFieldBox(const JobSession& job);

    QString FieldLabel() const;
    FieldChange Chosen() const;
    bool WantsConfirmation() const;

    std::function<void()> onFieldChosen;

private:
    void MakeEditors();
    QLineEdit* Editor() const;
    void ShowEditor();
    /// Offers the sizes from `first` on that go with the ones before it.
    void FillSizeLists(int first);

    const JobSession& job_;
    RadioGroup* fields_;
    QCheckBox* confirm_;
    QCheckBox* sizesToo_;
    QLabel* noAvailability_;
    std::vector<QLineEdit*> editors_;
    std::array<QComboBox*, 4> sizes_;
    QGroupBox* sizesBox_;
};

}  // namespace korvel
