// The window "Alternative Brennic Part Numbers": the part names that each warehouse orders items by.
#pragma once

#include <memory>

namespace korvel {

class TModDB;
class ToolWindow;

/// Modeless. Nothing when the catalogue is not open.
std::unique_ptr<ToolWindow> NewAlternateBrennicWindow(const TModDB& db);

}  // namespace korvel
