// The modes and marks of the running program. Hold a passing one with `Scoped`.
#pragma once

#include <QString>

#include "core/one_shot_flags.h"

namespace korvel {

struct RunFlags {
    // How the program was started.
    bool bundlingMode = false;     ///< By the job scheduler, to bundle one job.
    bool rezUreCheckMode = false;  ///< By the job log, to check one job.
    bool developerMode = false;
    bool developerShowMode = false;      ///< Grids show their key columns.
    bool htjPipeChanged = false;         ///< The HTJ editor changed a pipe type since the HLF viewer last looked.
    bool translationEditorOpen = false;  ///< A modeless translation editor is open: the import options wait.
    bool showJson = false;               ///< The label-tracking exchange shows its messages.
    bool startupTraceOn = false;
    bool startupAbandoned = false;
    bool startupVersionCheck = false;
    bool initFilesDownloaded = false;
    bool materialDownloadRequested = false;

    // The way out.
    bool terminateDue = false;   ///< The program is ending: start nothing long.
    bool exitRequested = false;  ///< Long loops stop at the next row.

    // While either is set, the error filter keeps quiet.
    bool inBatchOperation = false;
    bool moveInProgress = false;
    QString inputErrorHint;  ///< Why an editor refused an entry; the error filter shows it once.
    QString jobLocalNote;    ///< Added to the subject of an error report.

    bool allowMessagesInLoops = true;  ///< Off while a listing is driven unseen.
    bool bundlingWindowOpen = false;
    bool bundlingPdfOnly = false;  ///< The open bundling window only makes the scheduler's PDF.
    bool preferencesExportActive = false;
    bool printerCheckPending = false;
    bool menuOrReportsOpen = false;

    OneShotFlags oneShots;
    bool listingCreated = false;
    int activeListingIndex = -1;
    bool restructureAddedJob = false;  ///< The next job that is added has its structure updated.
    bool reportDataChanged = false;    ///< A report changed job lines, so the listing must reload.
    // Raised by the internal values of any job, and kept until the program ends.
    bool threadedWeldSeen = false;  ///< A welded piece with a threaded end, while such pipe is grouped first.
    bool badLengthSeen = false;     ///< A piece with end work and no length.

    // Left by the conversion of a design program's file for that job's first opening, which clears them.
    QString importedJobPath;
    bool combinePGAfterImport = false;
    bool sortCombinedByLabel = false;
    bool combineItemsAfterImport = false;
    // The DAT reader's answers, which hold for the rest of the run.
    QString datMissingPipeCode;   ///< For a qualifier line without a pipe code.
    QString datXPipeCode;         ///< For a qualifier whose pipe code is "X".
    int datPlainAsThreaded = -1;  ///< -1 until asked.
};

}  // namespace korvel
