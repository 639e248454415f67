/*
 * Builds the state that the program shares and ties a `Context` to it. The values live in one heap
 * block owned by `topics_`, and `context_` refers into that block. Order matters: the class
 * declares `topics_` first, so it is filled before `context_` is built from it, and destroyed
 * after it.
 */
#include "core/program_state.h"

#include "core/colors.h"
#include "core/current_customer.h"
#include "core/current_job.h"
#include "core/folders.h"
#include "core/listing_options.h"
#include "core/messages.h"
#include "core/output_state.h"
#include "core/outside_databases.h"
#include "core/preferences.h"
#include "core/program_info.h"
#include "core/report_options.h"
#include "core/roles.h"
#include "core/run_flags.h"
#include "core/site_settings.h"
#include "core/time_logs.h"
#include "core/window_directory.h"
#include "core/xls_mod.h"

namespace korvel {

struct ProgramState::Topics {
    ProgramInfo program;
    Folders folders;
    SiteSettings site;
    Roles roles;
    RunFlags flags;
    Preferences preferences;
    ListingOptions listing;
    ReportOptions report;
    Colors colors;
    OutsideDatabases outside;
    CurrentCustomer customer;
    CurrentJob job;
    OutputState output;
    TimeLogs timeLogs;
    FractionMode fractionMode = FractionMode::Quarter;
    Address<MainMessage> mainWindow;
    Address<SplashMessage> splash;
    WindowDirectory windows;
    // Null until the constructor fills it, as it needs the prompts from the services. Being last,
    // it is destroyed before the other topics.
    std::unique_ptr<TXLSmod> xls;
};

ProgramState::ProgramState(const Services& services)
    // The topics stay an aggregate, so that each starts as its defaults say, with nothing left unset.
    : topics_([&] {
          auto topics = std::make_unique<Topics>();
          // Must happen before the lambda returns, because the initialiser of `context_`
          // dereferences this pointer.
          topics->xls = std::make_unique<TXLSmod>(services.prompts);
          return topics;
      }()),
      context_{services,
               topics_->program,
               topics_->folders,
               topics_->site,
               topics_->roles,
               topics_->flags,
               topics_->preferences,
               topics_->listing,
               topics_->report,
               topics_->colors,
               topics_->outside,
               topics_->customer,
               topics_->job,
               topics_->output,
               topics_->timeLogs,
               topics_->fractionMode,
               topics_->mainWindow,
               topics_->splash,
               topics_->windows,
               *topics_->xls} {}

// Defaulted here, where `Topics` is complete: `unique_ptr` cannot delete a type that is only
// declared, as in the header.
ProgramState::~ProgramState() = default;

}  // namespace korvel
