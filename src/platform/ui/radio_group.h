// A titled set of radio buttons that answers with the number of the chosen one.
#pragma once

#include <QGroupBox>
#include <functional>
#include <vector>

class QAbstractButton;
class QButtonGroup;

namespace korvel {

class RadioGroup : public QGroupBox {
public:
    struct Choice {
        const char* name;
        QString caption;
    };

    /// The first choice starts chosen.
    RadioGroup(const char* name, const QString& title, const std::vector<Choice>& choices, int columns = 1);

    int Index() const;
    void SetIndex(int index);
    QAbstractButton* Button(int index) const;

    std::function<void()> onClick;

private:
    QButtonGroup* buttons_;
};

}  // namespace korvel
