// The windows of the defaults that new listing entries and the rules start with: the user's "Listing Defaults"
// and the shared "System Defaults" of the material database.
#pragma once

#include <memory>

namespace korvel {

class TModDB;
class ToolWindow;

/// Replaces an earlier window by a fresh one, modeless.
void ShowListingDefaults(const TModDB& db, std::unique_ptr<ToolWindow>& window);

/// For `EditListingDefaults` and `EditSystemDefaults`.
void ProvideDefaultsWindows(const TModDB& db);

}  // namespace korvel
