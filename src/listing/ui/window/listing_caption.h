// What a listing's caption bar says beside its title: the job, whose session this is, and the version.
#pragma once

#include <QString>

class QLabel;

namespace korvel {

class ToolWindow;
struct Context;
struct OpenListing;

class ListingCaption {
public:
    ListingCaption(ToolWindow& window, const Context& context, const OpenListing& opening);

    void ShowPleaseExit(bool shown);
    /// In a remote session every window bears the name and colours that the user gave the main window.
    void ShowIdentifier(bool active);

private:
    const Context& context_;
    QLabel* lblPleaseExit_;
    QLabel* lblIdentifier_;
};

/// Nullptr while there is none.
ToolWindow* FindMainWindow();

}  // namespace korvel
