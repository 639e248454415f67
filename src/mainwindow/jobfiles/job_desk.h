// What every command on job files works with. The main window owns one.
#pragma once

#include "data/mod_db.h"
#include "mainwindow/jobfiles/file_list.h"
#include "mainwindow/jobfiles/open_jobs.h"

namespace korvel {

struct JobDesk {
    explicit JobDesk(TModDB& modDb) : db(modDb) {}

    TModDB& db;
    const Context& context = db.context;
    FileList list{db};
    OpenJobs jobs{context, list};
};

}  // namespace korvel
