// What the whole program shares, by topic. Include the header of each topic that you read.
#pragma once

#include "platform/system/services.h"
#include "tessellib/fraction_mode.h"

namespace korvel {

struct Colors;
struct CurrentCustomer;
struct CurrentJob;
struct Folders;
struct ListingOptions;
struct OutputState;
struct OutsideDatabases;
struct Preferences;
struct ProgramInfo;
struct ReportOptions;
struct Roles;
struct RunFlags;
struct SiteSettings;
struct TimeLogs;
class TXLSmod;
class WindowDirectory;
enum class MainMessage;
enum class SplashMessage;
template <class Message>
class Address;

/// Passed as `const Context&`; the topics themselves stay writable.
struct Context : Services {
    ProgramInfo& program;              ///< core/program_info.h
    Folders& folders;                  ///< core/folders.h
    SiteSettings& site;                ///< core/site_settings.h
    Roles& roles;                      ///< core/roles.h
    RunFlags& flags;                   ///< core/run_flags.h
    Preferences& preferences;          ///< core/preferences.h
    ListingOptions& listing;           ///< core/listing_options.h
    ReportOptions& report;             ///< core/report_options.h
    Colors& colors;                    ///< core/colors.h
    OutsideDatabases& outside;         ///< core/outside_databases.h
    CurrentCustomer& customer;         ///< core/current_customer.h
    CurrentJob& job;                   ///< core/current_job.h
    OutputState& output;               ///< core/output_state.h
    TimeLogs& timeLogs;                ///< core/time_logs.h
    FractionMode& fractionMode;        ///< The user's, until a job sets its own.
    Address<MainMessage>& mainWindow;  ///< core/messages.h. Posting is harmless while there is no main window.
    Address<SplashMessage>& splash;
    WindowDirectory& windows;  ///< core/window_directory.h
    TXLSmod& xls;              ///< core/xls_mod.h: the workbook that windows write and read
};

}  // namespace korvel
