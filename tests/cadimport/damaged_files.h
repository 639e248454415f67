// Feeds a reader damaged copies of a sample: truncated, empty, binary, mis-encoded and enormous.
#pragma once

#include <QRandomGenerator>

#include "cadimport/import_run.h"
#include "core/roles.h"
#include "data/open/job_template.h"
#include "kit/shop.h"
#include "platform/db/connection.h"
#include "platform/system/safe_replace.h"

namespace korvel {

/// Each round reads into the same job and is undone, so only a crash, a hang or a sanitizer can fail it.
inline void FeedDamagedFiles(Shop& shop, ImportHost& host, ImportReader reader, const QByteArray& sample,
                             const QByteArray& enormous, const QString& extension, quint32 seed) {
    shop.prompts.Allow("", Answer::Yes);
    const QString jobPath = shop.folder.Path("Fuzz.job");
    CopyFileSafely(JobTemplatePath(shop.context), jobPath);
    Connection file(jobPath);
    QRandomGenerator random(seed);
    ImportRun run{.importFolder = shop.folder.Path(),
                  .importFileName = "Fuzz" + extension,
                  .importJobFolder = shop.folder.Path(),
                  .importJobName = "Fuzz.job",
                  .jobName = "Fuzz.job"};
    for (int round = 0; round < 600; ++round) {
        QByteArray bytes = round == 0 ? QByteArray() : round == 1 ? enormous : sample;
        if (round % 5 == 2)
            bytes.truncate(random.bounded(sample.size()));
        for (int change = round % 7; change > 0 && !bytes.isEmpty(); --change)
            bytes[random.bounded(bytes.size())] = static_cast<char>(random.bounded(256));
        if (round % 11 == 3)
            bytes = QByteArray(1 + random.bounded(400), static_cast<char>(random.bounded(256)));
        shop.folder.Write(run.importFileName, bytes);
        Transaction undo(file);
        NewJob job(file);
        reader(shop.db, run, host, job);
    }
}

}  // namespace korvel
