// What the main window and the listings are asked to do. "(a, b)" names `MessageArgs::first` and `second`.
#pragma once

#include "platform/system/messages.h"

namespace korvel {

/// Posted to `Context::mainWindow`. An index is a listing's place among the open job windows.
enum class MainMessage {
    Close = 0x10,
    ComeToFront = 0x49,
    OpenJobPath = 0x4A,  ///< (text: the path), from a second start of the program
    FinishStartup = 0x401,
    ApplyCurrentCustomer = 0x406,
    DeleteJob = 0x410,
    ListingReleased = 0x417,        ///< (index)
    BringJobWindowToFront = 0x419,  ///< (index, or -1 for the last opened)
    ListingOptionsChanged = 0x41D,
    MaterialChanged = 0x442,  ///< (1 to open the catalogue again)
    ListingDefaultsChanged = 0x444,
    MoveEnded = 0x448,
    TenKeyChanged = 0x449,
    OpenReportPdf = 0x44B,
    OpenSelectedJob = 0x464,  ///< (index of the asking listing)
    AskUserName = 0x46A,
    TakeoutsClosed = 0x471,
    SimplePipeModeChanged = 0x479,
    CoverSheetClosed = 0x47F,
    TransferOpenJob = 0x480,  ///< (index)
    TransferFile = 0x481,     ///< (FileID)
    ArmZipBackup = 0x483,
    ArmLocationZipBackup = 0x484,
    CustomerNippleMakeOnChanged = 0x48C,  ///< (CustID, 1 when omitted)
    OpenBundling = 0x493,
    BundlingIdle = 0x494,
    OpenRezUreCheckJob = 0x499,
    ApplyRezUreRename = 0x49B,        ///< (index; text: the job log's file name for the job, "\n", and its JobID)
    CustomerSettingsChanged = 0x49E,  ///< (CustID, value)
    LegendChanged = 0x49F,
    DescriptionChanged = 0x4A2,  ///< (1 of an abbreviation, 2 of a pipe)
    UseLocalUserData = 0x4A3,
    PleaseExit = 0x4A4,
    EditHlfConversionTable = 0x4C9,
    RequeryListing = 0x4CB,  ///< (index)
    JobWritten = 0x4CC,      ///< (index): that listing has written to its job, which other windows may show
    HtjEditorClosed = 0x4DA,
    ResynchListings = 0x4DE,  ///< Take-outs or report options changed.
    EditEmailDefaults = 0x4E4,
    BranchAssignClosed = 0x4F1,
    BranchesClosed = 0x4F2,
    SaveNewJobId = 0x4F3,  ///< (index; text: the JobID)
    EditSchedulerFolder = 0x4F4,
    WindowClosing = 0x4F5,  ///< (0 for a listing, which is still to be released; else -1)
    HideUpdating = 0x4F6,
    CheckForNewVersion = 0x500,
    DefaultCursor = 0x502,
    WeldSketchToggled = 0x5F5,  ///< (index, line ID)
    UpdateWeldSketch = 0x5F6,   ///< (index, line ID)
    WeldSketchPicked = 0x5F7,   ///< (index): that listing comes to the front
};

/// Sent to `Context::splash`. Nobody listens once start-up is over.
enum class SplashMessage {
    SetTitle,             ///< (text)
    SetCounterText,       ///< (text)
    ShowMaterialVersion,  ///< (version)
    CenterOn,             ///< (x, y)
    Hide,
    StartupFinished,  ///< It hides, unless it has a warning about disk space for the user to click away.
};

/// Posted to one listing. One that comes too late does nothing.
enum class ListingMessage {
    // Opening and closing.
    LoadLookupTables = 0x401,
    DefineJob = 0x40A,
    Close = 0x43D,
    StartLoading = 0x46D,
    CloseLookups = 0x48A,
    EnableEntryControls = 0x48E,  ///< (1 or 0)
    RenamePending = 0x49A,        ///< (1 to close now)
    ShowPleaseExit = 0x4A4,       ///< (1 or 0)
    Activate = 0x4DB,
    HideUpdating = 0x4F6,
    DefaultCursor = 0x502,

    // News from other windows.
    ReloadOptions = 0x41D,
    CheckBranchMaterial = 0x438,  ///< (branch, loose-material branch)
    HeaderClosed = 0x440,
    NonStockClosed = 0x441,
    BuildTenKeyCombos = 0x449,
    ReSynch = 0x456,  ///< (1 to focus the header afterwards or 2 on activation, 1 to reload the lines)
    ReapplyPipeCodes = 0x479,
    OmitNippleMakeOn = 0x48C,  ///< (1 or 0)
    ReSynchOnActivation = 0x49E,
    ReloadOptionsAndLegend = 0x49F,
    Requery = 0x4CB,
    ReReadJob = 0x4CA,                 ///< Another window of the job has written to it.
    AddLineFromMaterialTable = 0x4CD,  ///< (quantity)
    TrackingStale = 0x4D8,
    JobDataChanged = 0x501,  ///< (1 when it did)
    WeldSketchToggled = 0x5F5,

    // The job's structure.
    SetPipeGroupDropDowns = 0x40D,  ///< (pipe group ID)
    ChangeLineColors = 0x40E,
    ChangeLineFinishes = 0x40F,
    DelLine = 0x410,
    DelPipeGroup = 0x411,
    DelOutlet = 0x412,
    AddPipeGroup = 0x439,
    AddLine = 0x43A,
    InsertOutlet = 0x43B,
    AppendOutlet = 0x43C,
    AdjustChildCount = 0x450,         ///< (pipe group ID, signed count)
    SetPipeCodeFromCustomer = 0x47A,  ///< (pipe group ID)
    SetPipeGroupEndOp = 0x491,        ///< (pipe group ID)
    DropLines = 0x4A0,                ///< (x, y)
    DropPipeGroups = 0x4A1,           ///< (x, y)

    // Picks and the focus.
    ShowTenKeyAbbrPick = 0x414,    ///< (left, top)
    ShowTenKeyOutletPick = 0x415,  ///< (left, top)
    ShowOutletAbbrPick = 0x416,    ///< (left, top)
    OpenSizePick = 0x41A,          ///< (left, top)
    EditAbbr = 0x41B,
    JumpToDescription = 0x41C,  ///< (line ID)
    RefocusAfterAddOutlet = 0x41E,
    JumpToLabel = 0x421,           ///< (line ID)
    FocusNextColumn = 0x423,       ///< (line ID)
    MoveToPipeGroupLines = 0x43E,  ///< (pipe group ID, or 0 for the current one)
    ResetMaterialQuery = 0x44C,
    MakeCurrent = 0x453,  ///< (level 1 to 3, ID)
    RefreshGrid = 0x454,
    RestoreViewState = 0x461,
    ConfirmSizePick = 0x473,
    FindNextProblem = 0x487,  ///< (kind)
    OpenLastPipeGroup = 0x489,
    ConfirmEndOpPick = 0x48F,
    RefillEndOps = 0x490,
    FocusAfterColor = 0x492,

    // Posting and checks.
    SetBull = 0x426,  ///< (1 or 0, 1 to close the editor)
    PostPipeGroup = 0x433,
    PostLine = 0x434,
    VerifyBranch = 0x435,
    PostOutlet = 0x436,
    SynchSome = 0x445,
    SetPipeGroupBadFlags = 0x452,
    FirstLastLabels = 0x458,  ///< (pipe group ID)
    OutletDimensions = 0x45E,
    CalcOutletRunning = 0x45F,  ///< (outlet ID, line ID)
    DelayWeldChecks = 0x460,
    CheckPipeGroupStatus = 0x462,  ///< (pipe group ID)
    RePostLines = 0x465,           ///< (first line ID, count)
    SetBadOutlets = 0x468,         ///< (line ID, 1 or 0)
    RefuseCombinedHanger = 0x46F,
    CheckOutletsCenterToCenter = 0x472,  ///< (line ID)
    CheckInternalFlags = 0x493,
    SetCombinedMark = 0x4D1,  ///< (line ID, 1 or 0)
    CkAddFitQty = 0x4E6,      ///< (line ID)
    ToggleCombine = 0x4F0,

    // Commands.
    ShowHeader = 0x43F,
    SetPhantomAbbr = 0x47B,  ///< (1 or 0)
    SetHandTight = 0x48B,    ///< (1 or 0)
    ShowMaterialTable = 0x4CC,
    MarkItem = 0x4CE,
    AbbrAsPhantom = 0x4CF,
    EditNote = 0x4D0,
    CombineItems = 0x4D2,
    OrderByLabel = 0x4D4,
    ShowMetricSizes = 0x4E5,
    ShowPriceBookTable = 0x4F7,
    DeleteShortNipples = 0x4FB,
    PriceFromPriceBook = 0x5F4,

    // A job fresh from the CAD import.
    ApplyCadAdjustments = 0x4A5,
    RecomputeAndCombineItems = 0x4D3,
    FinishCadAdjustments = 0x4D6,
    CombinePipeGroups = 0x4E1,
    BreakUpPipeGroups = 0x4E2,
};

}  // namespace korvel
