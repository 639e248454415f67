/*
 * Turns the status of a program start into an English message by looking up its number in a fixed
 * table.
 */
#include "tessellib/programs.h"

namespace korvel {
namespace {

// Pairs a status number with its message. The texts are literals, so the pointers stay valid. A
// number should stand here once, because the first match wins.
constexpr std::pair<int, const char*> kErrorTexts[] = {
    {0, "The operating system is out of memory or resources."},
    {2, "The specified file was not found"},
    {3, "The specified path was not found."},
    {5, "Windows 95 only: The operating system denied access to the specified file\""},
    {8, "Windows 95 only: There was not enough memory to complete the operation."},
    {10, "Wrong Windows version."},
    {11, "The .EXE file is invalid (non-Win32 .EXE or error in .EXE image)."},
    {12, "Application was designed for a different operating system."},
    {13, "Application was designed for MS-DOS 4.0"},
    {15, "Attempt to load a real-mode program."},
    {16, "Attempt to load a second instance of an application with non-readonly data segments."},
    {19, "Attempt to load a compressed application file\"."},
    {20, "Dynamic-link library (DLL) file failure."},
    {26, "A sharing violation occurred."},
    {27, "The filename association is incomplete or invalid."},
    {28, "The DDE transaction could not be completed because the request timed out."},
    {29, "The DDE transaction failed."},
    {30, "The DDE transaction could not be completed because other DDE transactions were being processed."},
    {31, "There is no application associated with the given filename extension."},
    {32, "Windows 95 only: The specified dynamic-link library was not found."},
};

}  // namespace

QString ShellExecuteErrorText(LaunchStatus status) {
    for (const auto& [code, text] : kErrorTexts) {
        // The table holds plain integers, so the enumerators of `LaunchStatus` have to keep the
        // numbers used above.
        if (code == static_cast<int>(status))
            return text;
    }
    // A number without a row is shown as it is: a status of 7 gives "Undocumented error (7)".
    return QString("Undocumented error (%1)").arg(static_cast<int>(status));
}

}  // namespace korvel
