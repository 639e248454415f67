// The labels in the main window's caption bar: version and role, "BETA", the identifier and "Please Exit".
#pragma once

class QLabel;

namespace korvel {

class ToolWindow;
struct Context;

class CaptionLabels {
public:
    CaptionLabels(const Context& context, ToolWindow& window);

    void ShowVersion();
    QLabel& PleaseExit() const { return *lblPleaseExit_; }

private:
    void ShowIdentifier();
    void ChooseIdentifierColor(bool ofText);

    const Context& context_;
    QLabel* lblVersion_;
    QLabel* lblIdentifier_;
    QLabel* lblPleaseExit_;
};

}  // namespace korvel
