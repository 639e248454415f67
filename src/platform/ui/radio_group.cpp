/*
 * Lays radio buttons out in rows and gives each its index in `choices` as its id in a
 * `QButtonGroup`, which then answers for the chosen one.
 */
#include "platform/ui/radio_group.h"

#include <QButtonGroup>
#include <QLayout>
#include <QRadioButton>

#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/layouts.h"

namespace korvel {

// `columns` must be at least 1. Five choices in two columns give rows of 2, 2 and 1.
RadioGroup::RadioGroup(const char* name, const QString& title, const std::vector<Choice>& choices, int columns)
    : QGroupBox(title), buttons_(new QButtonGroup(this)) {
    setObjectName(name);
    std::vector<LayoutItems> rows;
    for (int index = 0; index < std::ssize(choices); ++index) {
        QRadioButton* radio = NewRadio(choices[index].name, choices[index].caption, [this] { RunGuarded(onClick); });
        buttons_->addButton(radio, index);
        if (index % columns == 0)
            rows.emplace_back();
        rows.back().push_back(radio);
    }
    Fill(*this, Tabular(rows), 9);
    layout()->setAlignment(Qt::AlignTop);
    SetIndex(0);
}

// Gives -1 while no button is checked, as when there are no choices.
int RadioGroup::Index() const {
    return buttons_->checkedId();
}

// An index without a button changes nothing.
void RadioGroup::SetIndex(int index) {
    if (QAbstractButton* button = Button(index))
        button->setChecked(true);
}

QAbstractButton* RadioGroup::Button(int index) const {
    return buttons_->button(index);
}

}  // namespace korvel
