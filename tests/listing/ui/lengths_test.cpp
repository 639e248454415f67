// Lengths, sizes and positions as the user typed them or the design program placed them, kept through the listing.
#include <gmock/gmock.h>

#include <QAbstractButton>
#include <QAction>

#include "core/requests/job_labels.h"
#include "core/requests/job_reports.h"
#include "core/roles.h"
#include "core/window_directory.h"
#include "data/open/listing_defaults.h"
#include "kit/ui/driver.h"
#include "kit/ui/label_picture.h"
#include "labels/label_printer.h"
#include "labels/ui/label_window.h"
#include "listing/ui/listing_test.h"
#include "platform/db/database_file.h"
#include "platform/system/settings.h"
#include "platform/system/text_file.h"
#include "reports/ui/report_window.h"
#include "schema/job.h"
#include "tessellib/inches.h"

namespace korvel {
namespace {

using testing::ElementsAre;
using testing::Message;

class LengthsTest : public ListingTest {
protected:
    void Change(const QString& sql) const { Connection(jobPath).ExecuteScript(sql); }
    QStringList Outlets(const QString& columns) const {
        QStringList rows;
        for (const Row& row : Connection(jobPath).Query("SELECT " + columns + " FROM Outlets ORDER BY SortOrder")) {
            QStringList values;
            for (int column = 0; column < row.Columns()->Count(); ++column)
                values << row.At(column).ToText().trimmed();
            rows << values.join(' ').trimmed();
        }
        return rows;
    }
    /// Call before `Open`: the listing then has its Reports button, and the hub its labels.
    void OfferReports() {
        context.roles.branchUserMode = true;
        settings.WriteBool("Settings", "LabelLBLNotepad", false);
        settings.WriteBool("Settings", "LabelPrinterOutput", false);
        context.windows.Provide<OpenJobReports>(std::bind_front(ShowReportWindow, std::cref(db)));
        context.windows.Provide<OpenJobLabels>(
            [this](const OpenJobLabels& request) { TfrmLabel(db, request, ports).ShowModal(); });
    }
    /// The labels that the labels window prints from the listing's Reports button.
    std::vector<PrintedLabel> PrintLabels() {
        prompts.Allow("Possible Windows Default setting problem");
        const WhenModal hub("frmReport", [&](QWidget& reports) {
            Drain();
            const WhenModal labels("frmLabel", [&](QWidget& labelWindow) {
                if (!Find<QAbstractButton>(labelWindow, "chkLabels").isChecked())
                    Click(labelWindow, "chkLabels");
                Click(labelWindow, "btnPrint");
            });
            prompts.Allow("FILE CREATED");
            Click(reports, "btnLabelsTallys");
            Click(reports, "btnAbort");
        });
        Click(*window, "btnReports");
        Rest();
        return ReadLabels(ReadTextFile(folder.Path("Mill & Co.LBL")));
    }

    PrinterPorts ports{.list = [] { return InstalledPrinters{{"Office", "Shop"}, 0}; }};
};

TEST_F(LengthsTest, OutletsPlacedByTheDesignStayWhereItPutThemAfterAResynchronisation) {
    struct Case {
        bool metric;
        const char* column;  ///< What the design program gave for each outlet's position.
        double step;         ///< In that column's unit.
    };
    // How far the shop's step may read a place from where it is: halves are cut to the half inch, and the finer
    // steps lean to the shorter side.
    constexpr std::pair<FractionMode, double> kModes[] = {{FractionMode::Half, 0.25},
                                                          {FractionMode::Quarter, 0.125},
                                                          {FractionMode::Eighth, 0.1},
                                                          {FractionMode::Sixteenth, 0.06}};
    for (const auto& [mode, tolerance] : kModes) {
        for (const auto& [metric, column, step] :
             {Case{false, "Inch", 1000 / kMmPerInch}, Case{false, "Inch", 13.3}, Case{true, "mm", 1000}}) {
            SCOPED_TRACE(Message() << FractionModeName(mode) << ": " << column << " every " << step);
            handle.reset();
            context.fractionMode = mode;
            CopyDatabase(NewJobFile("Design.job"), jobPath);
            Change(QString("INSERT INTO JobHeader (CompanyName, Warehouse, Metric, FractionalLengths) VALUES ('Acme "
                           "Fire', '2567', %1, %2);"
                           "INSERT INTO PipeGroup (ID, SortOrder, PipeCode, Finish, EndOp) VALUES (1, 1, 'PD1021', "
                           "'Black', 'GG');"
                           "INSERT INTO Line (ID, PipeID, SortOrder, Qty, Label, PipeCode, SizeP, EndOp, Inches, Feet, "
                           "sInch, Welds, AddFitToID, AddFitFromID) VALUES (1, 1, 1, 1, 'M1', 'PD1021', '4', 'GG', "
                           "480, 0, '', -1, 0, 0)")
                       .arg(metric ? -1 : 0)
                       .arg(static_cast<int>(mode)));
            for (int k = 1; k <= 10; ++k)
                Change(QString("INSERT INTO Outlets (LineID, SortOrder, %1, Size, Orien, Outlet) VALUES (1, %2, %3, "
                               "'1', '1', 'P')")
                           .arg(column)
                           .arg(k)
                           .arg(k * step, 0, 'f', 4));
            Open();
            Find<QAction>(*window, "mnuOptionsSynchData").trigger();
            Rest();

            // What the lister reads off the grid and the fitter off the label: the running dimension.
            const QStringList stored = Outlets("Running, MetRunning");
            ASSERT_EQ(stored.size(), 10);
            for (int k = 1; k <= 10; ++k) {
                const double inches = k * (metric ? step / kMmPerInch : step);
                const QStringList values = stored[k - 1].split(' ');
                ASSERT_EQ(values.size(), 2) << stored[k - 1].toStdString();
                // Never further off for being further along. A metric job is laid out by its millimetres; its
                // inches are those of each distance, as the lister reads them outlet by outlet.
                if (metric) {
                    EXPECT_NEAR(values[1].toDouble(), k * step, 1) << "outlet " << k;
                } else {
                    EXPECT_NEAR(FeetInchesTextToInches(values[0]), inches, tolerance + 0.005) << "outlet " << k;
                }
            }
        }
    }
}

TEST_F(LengthsTest, ALengthWipedInAnImportedJobStaysWipedWhenItIsSynchronisedAgain) {
    // A design program's job, brought in through its translation table: every first synchronisation of an
    // opening works its lengths out again from what the line holds.
    Change(
        "INSERT INTO JobHeader (CompanyName, Warehouse, Metric) VALUES ('Acme Fire', '2567', 0);"
        "UPDATE System SET CreationApp = 'External Application', PreviouslyOpened = 0, ImportFileUsed = "
        "'C:\\Jobs\\Korvel.htj';"
        "INSERT INTO PipeGroup (ID, SortOrder, PipeCode, Finish, EndOp) VALUES (1, 1, 'PD4021', 'Black', 'TT');"
        "INSERT INTO Line (ID, PipeID, SortOrder, Qty, Label, PipeCode, SizeP, EndOp, Inches, Abbr, Size1, "
        "AddFitToID, AddFitFromID) VALUES (1, 1, 1, 1, 'A1', 'PD4021', '2', 'TT', 126, 'EC', '2', 0, 0)");
    const auto stored = [&] {
        const Row pipe = Connection(jobPath).QueryFirst("SELECT * FROM Line WHERE Label = 'A1'").value();
        return QString("%1-%2 %3 cc %4-%5")
            .arg(pipe.Get(Line::Feet).ToText(), pipe.Trimmed(Line::sInch), pipe.Get(Line::Inches).ToText(),
                 pipe.Get(Line::FeetCC).ToText(), pipe.Trimmed(Line::sInchCC));
    };
    Open();
    ASSERT_TRUE(stored().startsWith("10-6 126"));
    ClickCell(JobGrid(), 1, "colLQty");
    JobGrid().Focus().MoveToColumn("colLFeet");
    Type("0{Enter} {Enter}");
    Rest();
    const QString wiped = stored();
    ASSERT_TRUE(wiped.startsWith("0-") && wiped.contains(" 0 cc ")) << wiped.toStdString();
    Open();
    Find<QAction>(*window, "mnuOptionsSynchData").trigger();
    Rest();
    EXPECT_EQ(stored(), wiped);
}

TEST_F(LengthsTest, InchesThatTheTapeReadsAsAFootAreCarriedIntoTheFeet) {
    Open();
    // A pipe of 10 ft 11.9 in, and an outlet 5 ft 11.9 in along it.
    Type("+1{Enter}a1{Enter}2{Enter}10{Enter}11.9{Enter}10{Enter}*5{Enter}11.9{Enter}1{Enter}");
    Rest();
    const Row pipe = Connection(jobPath).QueryFirst("SELECT * FROM Line WHERE Label = 'A1'").value();
    EXPECT_EQ(QString("%1-%2").arg(pipe[Line::Feet]).arg(pipe.Trimmed(Line::sInch)), "11-0");
    EXPECT_THAT(Outlets("Feet, sInch, Running"), ElementsAre("6 0 6-0"));
}

TEST_F(LengthsTest, AnImperialPipesOutletsStandAsManyMillimetresAlongAsTheirInchesSay) {
    // The labels and the fabrication sketches print the millimetres beside the feet and inches: 1 ft 1/2 in is
    // 317.5 mm, which a distance keeps as 320, and sixteen of those must not put the last outlet 40 mm further on.
    context.fractionMode = FractionMode::Eighth;
    Change("INSERT INTO JobHeader (CompanyName, Warehouse, Metric) VALUES ('Acme Fire', '2567', 0)");
    Open();
    QString keys = "+1{Enter}a1{Enter}2{Enter}21{Enter}{Enter}10{Enter}*";
    for (int k = 1; k <= 16; ++k)
        keys += QString(k > 1 ? "+" : "") + "1{Enter}0.5{Enter}" + QString::number(k % 2 + 1) + "{Enter}";
    Type(keys + "{Esc}");
    Rest();
    const auto check = [&] {
        const QStringList stored = Outlets("Running, MetRunning, MetComment");
        ASSERT_EQ(stored.size(), 16);
        for (int k = 1; k <= 16; ++k) {
            const QStringList values = stored[k - 1].split(' ');
            EXPECT_NEAR(FeetInchesTextToInches(values[0]), k * 12.5, 0.001) << "outlet " << k;
            EXPECT_NEAR(values[1].toDouble(), k * 12.5 * kMmPerInch, 2.5) << "outlet " << k;
        }
        // 21 ft less 200 in is 52 in, 1320.8 mm.
        EXPECT_THAT(stored.back().toStdString(), testing::EndsWith("To end: 1320"));
    };
    check();
    Find<QAction>(*window, "mnuOptionsSynchData").trigger();
    Rest();
    check();
}

TEST_F(LengthsTest, ARunningDimensionIsReadAsTypedWhateverItsBlanks) {
    Change("INSERT INTO JobHeader (CompanyName, Warehouse, Metric) VALUES ('Acme Fire', '2567', 0)");
    Open();
    // A 21 ft pipe with an outlet at 5-6 and a second one behind it, whose place is then typed.
    Type("+1{Enter}a1{Enter}2{Enter}21{Enter}{Enter}10{Enter}*5{Enter}6{Enter}1{Enter}+3{Enter}0{Enter}1{Enter}");
    Rest();
    for (const auto& [typed, stored] : {std::pair{"7 - 7 1/2", "2 1.5 7-7.5"},
                                        {"12 - 3", "6 9 12-3"},
                                        {"9 1/2", "3 6 9-0"},
                                        {"8-1 1/2", "2 7.5 8-1.5"}}) {
        JobGrid().Focus().MoveToColumn("colORunning");
        Type(typed + QString("{Enter}"));
        Rest();
        EXPECT_EQ(Outlets("Feet, sInch, Running").value(1), QString(stored)) << typed;
    }
}

TEST_F(LengthsTest, TheOptionsMenuMeasuresTheOutletsOfTheCurrentLineAgain) {
    // Two welded pipes whose outlets another program left without their running dimensions.
    Change(
        "INSERT INTO JobHeader (CompanyName, Warehouse, Metric) VALUES ('Acme Fire', '2567', 0);"
        "INSERT INTO PipeGroup (ID, SortOrder, PipeCode, Finish, EndOp) VALUES (1, 1, 'PD1021', 'Black', 'GG');"
        "INSERT INTO Line (ID, PipeID, SortOrder, Qty, Label, PipeCode, SizeP, EndOp, Inches, Feet, sInch, MetLen, "
        "Welds, AddFitToID, AddFitFromID) VALUES (1, 1, 1, 1, 'M1', 'PD1021', '4', 'GG', 120, 10, '0', '3050', -1, 0, "
        "0), (2, 1, 2, 1, 'M2', 'PD1021', '4', 'GG', 120, 10, '0', '3050', -1, 0, 0);"
        "INSERT INTO Outlets (LineID, SortOrder, Feet, sInch, MetLen, Size, Orien, Outlet) VALUES "
        "(1, 1, 2, '6', '760', '1', '1', 'P'), (1, 2, 3, '0', '915', '1', '1', 'P'), "
        "(2, 1, 4, '0', '1220', '1', '1', 'P')");
    Open();
    Change("UPDATE Outlets SET Running = NULL, Comment = NULL");
    Open();
    ASSERT_THAT(Outlets("Running"), ElementsAre("", "", ""));
    ClickExpandButton(JobGrid(), 0, 1);
    ClickCell(JobGrid(), 2, "colLQty");
    Rest();
    ASSERT_EQ(Job().lines[Line::Label], "M2");
    Find<QAction>(*window, "mnuOptionsReCalculateOutletRunningLengths").trigger();
    Rest();
    // Ordered by their place on each line: M1 keeps what it had.
    EXPECT_THAT(Outlets("LineID, Running, Comment"), ElementsAre("1", "2 4-0 To end:  6-0", "1"));
}

TEST_F(LengthsTest, MillimetresTypedInAMetricJobAreKeptAndAddUpAlikeFromAnyOutlet) {
    Change("INSERT INTO JobHeader (CompanyName, Warehouse, Metric) VALUES ('Acme Fire', '2567', -1)");
    Open();
    // A 50 mm pipe of 3000 mm with an elbow, and two outlets 1000 and then 915 mm along it.
    Type("+1{Enter}a1{Enter}50{Enter}3000{Enter}10{Enter}*1000{Enter}1{Enter}+915{Enter}1{Enter}");
    Rest();
    const auto metric = [&] {
        const Row pipe = Connection(jobPath).QueryFirst("SELECT * FROM Line WHERE Label = 'A1'").value();
        return QStringList{pipe.Trimmed(Line::MetLen)} + Outlets("MetLen, MetRunning, MetComment");
    };
    const QStringList typed = metric();
    EXPECT_THAT(typed, ElementsAre("3000", "1000 1000", "915 1915 To end: 1085"));
    // The second outlet's walk began in the middle of the line; a walk of the whole line must agree with it.
    Find<QAction>(*window, "mnuOptionsSynchData").trigger();
    Rest();
    EXPECT_EQ(metric(), typed);
}

TEST_F(LengthsTest, AMetricRunningDimensionStandsWhereItsMillimetresSay) {
    Change("INSERT INTO JobHeader (CompanyName, Warehouse, Metric) VALUES ('Acme Fire', '2567', -1)");
    Open();
    // A metre is 39.37 inches: it must not become the 39 1/4 inches of 995 mm on its way to the distance.
    Type("+1{Enter}a1{Enter}50{Enter}3000{Enter}10{Enter}*");
    for (const char* running : {"1000", "2250"}) {
        JobGrid().Focus().MoveToColumn("colOMetRunning");
        Type(running + QString("{Enter}+"));
    }
    Type("{Esc}");
    Rest();
    EXPECT_THAT(Outlets("MetLen, MetRunning").mid(0, 2), ElementsAre("1000 1000", "1250 2250"));
}

TEST_F(LengthsTest, AMetricPipeEndsWhereItsMillimetresSay) {
    // A metre reads half an inch long in halves and a little short in quarters; three of them must not move the
    // end of a three-metre pipe.
    for (const FractionMode mode : {FractionMode::Half, FractionMode::Quarter}) {
        for (const auto& [last, end] :
             {std::pair{"990", "2990 False To end:   10"}, {"1000", "3000 True To end: Unknown"}}) {
            SCOPED_TRACE(Message() << FractionModeName(mode) << ", last " << last);
            handle.reset();
            context.fractionMode = mode;
            CopyDatabase(NewJobFile("Metres.job"), jobPath);
            Change("INSERT INTO JobHeader (CompanyName, Warehouse, Metric) VALUES ('Acme Fire', '2567', -1)");
            Open();
            Type(QString("+1{Enter}a1{Enter}50{Enter}3000{Enter}{Enter}*1000{Enter}1{Enter}+1000{Enter}1{Enter}+") +
                 last + "{Enter}1{Enter}");
            Rest();
            EXPECT_THAT(Outlets("MetRunning, BadTotLength, MetComment"), ElementsAre("1000 False", "2000 False", end));
            const Row pipe = Connection(jobPath).QueryFirst("SELECT * FROM Line WHERE Label = 'A1'").value();
            EXPECT_EQ(pipe[Line::BadOutlets], QString(last) == "1000");
        }
    }
}

TEST_F(LengthsTest, AMetricRunningCentreToCentreAddsTheTakeoutToTheMillimetres) {
    context.fractionMode = FractionMode::Half;
    Change("INSERT INTO JobHeader (CompanyName, Warehouse, Metric) VALUES ('Acme Fire', '2567', -1)");
    Open();
    Find<QAction>(*window, "mnuOptionsLengthCC").trigger();
    // Metres centre to centre from the elbow's centre, whose 1 1/2" are 40 mm.
    Type("+1{Enter}a1{Enter}50{Enter}3000{Enter}10{Enter}*1000{Enter}1{Enter}+1000{Enter}1{Enter}+1000{Enter}1{Enter}");
    Rest();
    QStringList running;
    for (const Row& outlet :
         Connection(jobPath).Query("SELECT MetLen, MetRunning, MetRunningCC FROM Outlets ORDER BY LineID, SortOrder"))
        running << QString("%1 %2 %3")
                       .arg(outlet.Trimmed(Outlets::MetLen), outlet.Trimmed(Outlets::MetRunning),
                            outlet.Trimmed(Outlets::MetRunningCC));
    EXPECT_THAT(running, ElementsAre("960 960 1000", "1000 1960 2000", "1000 2960 3000"));
}

TEST_F(LengthsTest, AnOutletSizeTypedInEitherUnitIsCheckedAsTyped) {
    // The pipe group gives its outlets no size, so each starts out flagged for the lack of one.
    db.Defaults().listDefWeldOutletSize = "";
    for (const auto& [metric, keys] :
         {std::pair{false, "+1{Enter}a1{Enter}4{Enter}10{Enter}{Enter}*2{Enter}0{Enter}1{Enter}"},
          {true, "+1{Enter}a1{Enter}100{Enter}3000{Enter}{Enter}*1000{Enter}1{Enter}"}}) {
        SCOPED_TRACE(metric ? "metric" : "imperial");
        handle.reset();
        CopyDatabase(NewJobFile("Sizes.job"), jobPath);
        Change(QString("INSERT INTO JobHeader (CompanyName, Warehouse, Metric) VALUES ('Acme Fire', '2567', %1)")
                   .arg(metric ? -1 : 0));
        Open();
        Type(keys);
        Rest();
        EXPECT_THAT(Outlets("BadSize"), ElementsAre("True"));
        Type(QString("{Enter}") + (metric ? "25" : "1") + "{Enter}");
        Rest();
        EXPECT_THAT(Outlets("Size, MetSize, BadSize, BadBranchOutletSize"), ElementsAre("1 25 False False"));
    }
}

TEST_F(LengthsTest, APipeWithoutFittingsReadsTheSameMillimetresCutOrCentreToCentre) {
    Change("INSERT INTO JobHeader (CompanyName, Warehouse, Metric) VALUES ('Acme Fire', '2567', -1)");
    Open();
    Type("+1{Enter}a1{Enter}25{Enter}1234{Enter}{Enter}");
    Rest();
    Find<QAction>(*window, "mnuOptionsLengthCC").trigger();
    Type("+1{Enter}a2{Enter}25{Enter}1234{Enter}{Enter}");
    Rest();
    for (const Row& pipe : Connection(jobPath).Query("SELECT * FROM Line WHERE Label > '' ORDER BY Label"))
        EXPECT_EQ(pipe.Trimmed(Line::MetLen) + " " + pipe.Trimmed(Line::MetLenCC), "1234 1234") << pipe[Line::Label];
    // The cut length that the window tells is the one the piece's label prints.
    Type("{Up}");
    Rest();
    EXPECT_EQ(TextOf(*window, "lblCutLength"), "Cut: 1234");
}

TEST_F(LengthsTest, TheTakeoutShownIsTheOneTheCutLengthLost) {
    Open();
    Find<QAction>(*window, "mnuOptionsLengthCC").trigger();
    // A 2" pipe 10 ft centre to centre with an elbow, whose size is then wiped.
    Type("+1{Enter}a1{Enter}2{Enter}10{Enter}{Enter}ec{Enter}");
    Rest();
    JobGrid().Focus().MoveToColumn("colLSize1");
    Type(" {Enter}");
    Rest();
    const Row pipe = Connection(jobPath).QueryFirst("SELECT * FROM Line WHERE Label = 'A1'").value();
    const double takenOut = 120 - pipe[Line::Inches];
    EXPECT_NEAR(pipe[Line::AbbrTakeoutLength] + pipe[Line::AddnlTakoutLength], takenOut, 0.001);
}

TEST_F(LengthsTest, AFarEndTakeoutChosenOnOneLineIsGivenToTheNextWithTheSameEnds) {
    EditCatalogue(
        "INSERT INTO Takeouts (TakeoutType, SizeP, OtherSize_5, SortOrder) VALUES ('Coupling', '2', 0.5, 99)");
    OfferReports();
    Open();
    Choose(*window, "mnuOptionsLengthCC");
    // Two 2" pipes 10 ft between centres with an elbow; the first is finished by a coupling, picked from the list.
    Type("+1{Enter}a1{Enter}2{Enter}10{Enter}0{Enter}10{Enter}");
    JobGrid().Focus().MoveToColumn("colLTakeoutType");
    Type("{Ins}cou{Enter}");
    Type("+1{Enter}a2{Enter}2{Enter}10{Enter}0{Enter}10{Enter}");
    Rest();
    QStringList stored;
    double cutA2 = 0;
    for (const Row& pipe : Connection(jobPath).Query("SELECT * FROM Line WHERE Label > '' ORDER BY Label")) {
        stored << QString("%1 %2 %3 %4 %5-%6")
                      .arg(pipe.Trimmed(Line::Label), pipe.Trimmed(Line::TakeoutType), pipe.Trimmed(Line::TakeoutSize))
                      .arg(pipe[Line::AddnlTakoutLength])
                      .arg(pipe[Line::Feet])
                      .arg(pipe.Trimmed(Line::sInch));
        if (pipe.Trimmed(Line::Label) == "A2")
            cutA2 = pipe[Line::Feet] * 12 + pipe.Trimmed(Line::sInch).toDouble();
    }
    EXPECT_THAT(stored, ElementsAre("A1 Coupling .5 0.5 9-10", "A2 Coupling .5 0.5 9-10"));

    // The fitter cuts what the label says.
    static const QRegularExpression length(R"(^2 X (\d+)'-(\d+)(?: (\d+)/(\d+))?"$)");
    QStringList read;
    for (const PrintedLabel& label : PrintLabels()) {
        if (!label.Texts().contains("(A2)"))
            continue;
        for (const QString& text : label.Texts().split('|'))
            if (const auto found = length.match(text); found.hasMatch()) {
                const double fraction =
                    found.captured(4).isEmpty() ? 0 : found.captured(3).toDouble() / found.captured(4).toDouble();
                EXPECT_DOUBLE_EQ(found.captured(1).toInt() * 12 + found.captured(2).toInt() + fraction, cutA2);
                read << text;
            }
    }
    EXPECT_EQ(read.size(), 1) << read.join(", ").toStdString();
}

TEST_F(LengthsTest, ALineWithoutAFarEndTakeoutLeavesTheNextLineItsOwn) {
    Open();
    Choose(*window, "mnuOptionsLengthCC");
    // A piece whose length is wiped, and so its take-out with it, is looked at again before the next is entered.
    Type("+1{Enter}a1{Enter}2{Enter}10{Enter}0{Enter}10{Enter}");
    JobGrid().Focus().MoveToColumn("colLFeet");
    Type(" {Up}{Down}");
    Type("+1{Enter}a2{Enter}2{Enter}10{Enter}0{Enter}10{Enter}");
    Rest();
    const Row pipe = Connection(jobPath).QueryFirst("SELECT * FROM Line WHERE Label = 'A2'").value();
    EXPECT_EQ(
        QString("%1 %2-%3").arg(pipe.Trimmed(Line::TakeoutType)).arg(pipe[Line::Feet]).arg(pipe.Trimmed(Line::sInch)),
        "90/Tee 9-9.75");
}

TEST_F(LengthsTest, AFarEndTakeoutGivenToTheNextLineOfAMetricJobKeepsItsMillimetres) {
    Change("INSERT INTO JobHeader (CompanyName, Warehouse, Metric) VALUES ('Acme Fire', '2567', -1)");
    EditCatalogue(
        "INSERT INTO Takeouts (TakeoutType, SizeP, OtherSize_5, SortOrder) VALUES ('Coupling', '2', 0.5, 99)");
    Open();
    Choose(*window, "mnuOptionsLengthCC");
    // Two 50 mm pipes 3048 mm between centres with an elbow; the first is finished by a coupling, picked from the list.
    Type("+1{Enter}a1{Enter}50{Enter}3048{Enter}10{Enter}");
    JobGrid().Focus().MoveToColumn("colLTakeoutType");
    Type("{Ins}cou{Enter}");
    Type("+1{Enter}a2{Enter}50{Enter}3048{Enter}10{Enter}");
    Rest();
    QStringList stored;
    for (const Row& pipe : Connection(jobPath).Query("SELECT * FROM Line WHERE Label > '' ORDER BY Label"))
        stored << QStringList{pipe.Trimmed(Line::Label),       pipe.Trimmed(Line::TakeoutType),
                              pipe.Trimmed(Line::TakeoutSize), pipe.Trimmed(Line::MetTakeoutSize),
                              pipe.Trimmed(Line::MetLen),      pipe.Trimmed(Line::MetLenCC)}
                      .join(' ');
    // 3048 less 1.5 and 0.5 inch is 118 inches, which the shop's millimetres give to the nearest 5.
    EXPECT_THAT(stored, ElementsAre("A1 Coupling .5 12 2995 3048", "A2 Coupling .5 12 2995 3048"));
}

TEST_F(LengthsTest, ATenKeyFittingHasItsSizeAndTakeoutInEitherUnit) {
    // The same 2" pipe, 9 ft 10 in or 3000 mm, with the elbow of ten-key code 10.
    for (const auto& [metric, keys] : {std::pair{false, "2{Enter}9{Enter}10{Enter}"}, {true, "50{Enter}3000{Enter}"}}) {
        SCOPED_TRACE(metric ? "metric" : "imperial");
        handle.reset();
        CopyDatabase(NewJobFile("Ten key.job"), jobPath);
        Change(QString("INSERT INTO JobHeader (CompanyName, Warehouse, Metric) VALUES ('Acme Fire', '2567', %1)")
                   .arg(metric ? -1 : 0));
        Open();
        Type(QString("+1{Enter}a1{Enter}") + keys + "10{Enter}");
        Rest();
        const Row pipe = Connection(jobPath).QueryFirst("SELECT * FROM Line WHERE Label = 'A1'").value();
        EXPECT_EQ(pipe.Trimmed(Line::Abbr) + " " + pipe.Trimmed(Line::Size1) + " " + pipe.Trimmed(Line::MetSize1),
                  "EC 2 50");
        EXPECT_FALSE(pipe[Line::BadSize1]);
        EXPECT_NEAR(pipe[Line::AbbrTakeoutLength], 1.5, 0.001);
        EXPECT_EQ(QString("%1-%2").arg(pipe[Line::FeetCC]).arg(pipe.Trimmed(Line::sInchCC)), "10-0.25");
    }
}

TEST_F(LengthsTest, ARodWhoseLengthIsTypedInMillimetresIsCutAsLongAsItsSizeSays) {
    Change("INSERT INTO JobHeader (CompanyName, Warehouse, Metric) VALUES ('Acme Fire', '2567', -1)");
    Open();
    // A metre of rod by the foot, and of a ring hanger's rod: both are cut to their own steps of an inch.
    for (const auto& [label, abbr, size1] : {std::tuple{"R1", "atrf", "10"}, {"H1", "hrr", "50"}}) {
        Type(QString("+1{Enter}") + label + "{Enter}");
        for (const auto& [column, keys] :
             {std::pair{"colLAbbr", abbr}, {"colLMetSize1", size1}, {"colLMetLen", "1000"}}) {
            JobGrid().Focus().MoveToColumn(column);
            Type(keys + QString("{Enter}"));
            Rest();
        }
    }
    Type("{Down}");
    Rest();
    for (const Row& rod : Connection(jobPath).Query("SELECT * FROM Line WHERE Label > '' ORDER BY Label")) {
        SCOPED_TRACE(rod.Trimmed(Line::Label).toStdString());
        const double size2 = rod.Trimmed(Line::Size2).toDouble();
        EXPECT_NEAR(size2, 1000 / kMmPerInch, 0.5);
        // The length that the rod work table cuts is the one its size orders, by either length.
        EXPECT_DOUBLE_EQ(rod[Line::Inches], size2);
        EXPECT_DOUBLE_EQ(rod[Line::Feet] * 12 + rod.Trimmed(Line::sInch).toDouble(), size2);
        EXPECT_DOUBLE_EQ(rod[Line::FeetCC] * 12 + rod.Trimmed(Line::sInchCC).toDouble(), size2);
    }
}

TEST_F(LengthsTest, ARodTurnedIntoAFittingTakesNoPipeOfTheRodsLength) {
    Open();
    // 30 inches of 3/8 rod by the foot, whose line is then given an elbow instead.
    Type("+1{Enter}r1{Enter}");
    for (const auto& [column, keys] :
         {std::pair{"colLAbbr", "atrf"}, {"colLSize1", ".38"}, {"colLSize2", "30"}, {"colLAbbr", "ec"}}) {
        JobGrid().Focus().MoveToColumn(column);
        Type(keys + QString("{Enter}"));
        Rest();
    }
    Type("{Down}");
    Rest();
    const Row line = Connection(jobPath).QueryFirst("SELECT * FROM Line WHERE Label = 'R1'").value();
    EXPECT_EQ(line.Trimmed(Line::Abbr), "EC");
    EXPECT_EQ(QString("%1|%2|%3|%4|%5")
                  .arg(line.Trimmed(Line::SizeP), line.Trimmed(Line::EndOp), line.Get(Line::Feet).ToText(),
                       line.Trimmed(Line::sInch), line.Trimmed(Line::MetLen)),
              "||||");
    EXPECT_EQ(line[Line::Inches], 0);
}

TEST_F(LengthsTest, APipeTypedWithoutLengthIsMeasuredToItsLastOutletAndWhatIsLeft) {
    struct Case {
        bool metric;
        const char* pipe;    ///< Typed up to the first outlet, without a length.
        const char* column;  ///< Where the outlet's place is typed.
        const char* outlets;
        const char* toEnd;
        const char* stored;  ///< The line's length columns as the file holds them.
    };
    for (const auto& [metric, pipe, column, outlets, toEnd, stored] :
         {Case{false, "+1{Enter}a1{Enter}2{Enter}{Enter}{Enter}10{Enter}*", "colOFeet", "10{Enter}0{Enter}1{Enter}",
               "24", "12 0 144"},
          Case{false, "+1{Enter}a1{Enter}2{Enter}{Enter}{Enter}10{Enter}*", "colORunning", "6-6{Enter}", "2-1 1/2",
               "8 7.5 103.5"},
          // Millimetres are kept to fives.
          Case{true, "+1{Enter}a1{Enter}50{Enter}{Enter}10{Enter}*", "colOMetRunning", "3000{Enter}", "512", "3510"}}) {
        SCOPED_TRACE(Message() << (metric ? "metric, " : "") << toEnd);
        handle.reset();
        CopyDatabase(NewJobFile("Zero.job"), jobPath);
        Change(QString("INSERT INTO JobHeader (CompanyName, Warehouse, Metric) VALUES ('Acme Fire', '2567', %1)")
                   .arg(metric ? -1 : 0));
        Open();
        Find<QAction>(*window, "mnuOptionsAllowOutletsZeroLength").trigger();
        Rest();
        Type(pipe);
        Rest();
        JobGrid().Focus().MoveToColumn(column);
        Type(outlets);
        Rest();
        JobGrid().Focus().MoveToColumn(metric ? "colOMetComment" : "colOComment");
        Type(QString(toEnd) + "{Enter}");
        Rest();
        // The option going off again re-checks the line, which must keep its length.
        Find<QAction>(*window, "mnuOptionsAllowOutletsZeroLength").trigger();
        Rest();
        const Row line = Connection(jobPath).QueryFirst("SELECT * FROM Line WHERE Label = 'A1'").value();
        const QStringList columns =
            metric ? QStringList{line.Trimmed(Line::MetLen)}
                   : QStringList{line.Trimmed(Line::Feet), line.Trimmed(Line::sInch), line.Trimmed(Line::Inches)};
        EXPECT_EQ(columns.join(' '), stored);
        EXPECT_THAT(Outlets(metric ? "MetComment" : "Comment").join('|').toStdString(),
                    testing::Not(testing::HasSubstr("Unknown")));
    }
}

}  // namespace
}  // namespace korvel
