/*
 * Sends report and listing options from the settings and the context into the job and sorting
 * databases, and checks what a load brings back. Save writes the current state, and Restore first
 * wipes the "Settings" section and context.report, so a value found afterwards came from the job
 * or is a default. In between, tests edit the stored rows or the schema by SQL, to see which
 * values a load takes, corrects or refuses.
 */
#include "data/options/job_options.h"

#include "core/options/listing_settings.h"
#include "core/options/report_option_table.h"
#include "core/options/report_settings.h"
#include "core/preferences.h"
#include "core/roles.h"
#include "core/run_flags.h"
#include "kit/installation.h"
#include "platform/db/connection.h"

namespace korvel {
namespace {

struct JobOptionsTest : testing::Test, Installation {
    void Save() { SaveReportOptions(context, job, sorting); }

    /// As on another computer, whose user has set nothing.
    bool Restore() {
        // Both copies have to go, the stored section and the loaded struct; a leftover in either
        // could pass for a restored value.
        settings.EraseSection("Settings");
        context.report = {};
        return LoadReportOptions(context, job, sorting);
    }

    // The text is spliced into the SELECT, so an expression such as COUNT(*) works as well as a
    // column name.
    QString InJob(const QString& column) { return job.Scalar("SELECT " + column + " FROM ReportOptions").ToText(); }

    // Both paths need `folder`, which exists by now because the Installation base is constructed
    // before the members.
    Connection job{folder.Path("JobInit.mdb")};
    Connection sorting{folder.Path("SortingInit.mdb")};
};

TEST_F(JobOptionsTest, EveryOptionWithAColumnTravelsWithTheJob) {
    context.roles.adminMode = context.preferences.retrieveBarcodeOptions = true;
    QMap<QString, QString> chosen;
    ReportOptions defaults;
    for (const Option& option : ReportOptionTable(defaults).options) {
        // An option without a job table, or with either rule flag, cannot make the round trip, so
        // it is left out of `chosen`.
        if (!option.job.table || (option.job.rules & (kNotSaved | kNotRestored)))
            continue;
        const bool isSwitch = std::holds_alternative<bool*>(option.member);
        // A switch gets the opposite of its default, "0" for "1" and otherwise "1", so that
        // falling back to the default cannot look like a restore.
        chosen[option.name] = !isSwitch ? "3" : option.Text() == "1" ? "0" : "1";
        settings.WriteString("Settings", option.name, chosen[option.name]);
    }
    LoadListingOptions(context);
    // Copied before Restore resets context.report, to compare the whole struct afterwards.
    const ReportOptions inForce = context.report;
    Save();

    ASSERT_TRUE(Restore());
    for (const auto& [name, text] : chosen.asKeyValueRange())
        EXPECT_EQ(settings.ReadString("Settings", name), text) << name;
    EXPECT_TRUE(context.report == inForce);
    EXPECT_EQ(job.Scalar("SELECT [User] FROM System").ToText(), "Admin");
}

TEST_F(JobOptionsTest, TheJobHoldsOneRowInItsOwnForms) {
    // Rows planted beforehand show that saving replaces what is there: one row is left, and its
    // Nipples is no longer the planted 1.
    for (int copy = 0; copy < 3; ++copy)
        job.Execute("INSERT INTO ReportOptions (Nipples) VALUES (1)");
    settings.WriteString("Settings", "ExportFabScrap", "7.75");
    settings.WriteString("Settings", "IncludeBinLocations", "0");
    settings.WriteString("Settings", "BCReportVerticalRatio", "2.5");
    Save();
    EXPECT_EQ(InJob("COUNT(*)"), "1");
    EXPECT_EQ(InJob("Nipples"), "9");
    EXPECT_EQ(InJob("Scrap"), "7");
    EXPECT_TRUE(job.Scalar("SELECT BinLocations FROM ReportOptions").ToBool()) << "a customer has no say in it";

    ASSERT_TRUE(Restore());
    // The job row is the same for both restores, so the flag alone decides between 2 and the saved
    // 2.5.
    EXPECT_EQ(context.report.bcReportVerticalRatio, 2) << "barcode options come back only on request";
    context.preferences.retrieveBarcodeOptions = true;
    ASSERT_TRUE(Restore());
    EXPECT_EQ(context.report.bcReportVerticalRatio, 2.5);
}

TEST_F(JobOptionsTest, AJobCannotPlantPrinterCommandsOrImpossibleSettings) {
    context.preferences.retrieveBarcodeOptions = true;
    Save();
    // Text after the leading number must not come back: '1~JR' is restored as "1", and '2^XZ' as
    // "2.0".
    job.Execute("UPDATE ReportOptions SET Barcoderatio = '2^XZ', Barcodebarwidth = '1~JR', EntryOrderOverride = True");
    job.Execute("UPDATE ReportOptions2 SET BarcodeIncludeCode128 = False");
    ASSERT_TRUE(Restore());
    EXPECT_EQ(settings.ReadString("Settings", "Barcodebarwidth"), "1");
    EXPECT_EQ(context.report.barcoderatio, "2.0");
    EXPECT_TRUE(context.report.barcodeIncludeCode128);
    EXPECT_FALSE(context.report.entryOrderOverride);

    // A number out of range makes the load answer false, and the option reads "6" instead of 500.
    job.Execute("UPDATE ReportOptions SET Nipples = 500");
    EXPECT_FALSE(Restore());
    EXPECT_EQ(context.report.maxNippleLengthText, "6");
}

TEST_F(JobOptionsTest, AnOldJobGivesWhatItHas) {
    // Dropped before Save, so saving and loading both have to cope with the smaller schema.
    job.ExecuteScript("ALTER TABLE ReportOptions2 DROP COLUMN HangerSortLabel; DROP TABLE OrderingOptions");
    settings.WriteBool("Settings", "AutoRoll", true);
    Save();
    job.Execute("UPDATE ReportOptions SET RackShortPipeLen = NULL, RackShortPipeGrouped = False");
    settings.WriteString("Settings", "RackShortPipeLen", "5-0");
    settings.WriteBool("Settings", "AutoRoll", false);

    // Restore would erase the "5-0" that stands in for the NULL column, so the load is called
    // directly. It answers false yet still takes values: autoRoll is true from the job although
    // the setting now says false, and "5-0" gives 5 * 12 + 0 = 60.
    EXPECT_FALSE(LoadReportOptions(context, job, sorting));
    EXPECT_TRUE(context.report.autoRoll && context.report.rackShortPipeGrouped);
    EXPECT_EQ(context.report.rackShortPipeLen, 60);
}

TEST_F(JobOptionsTest, OrderingsAndSizeBreaksComeBackAsFarAsTheJobKnowsThem) {
    sorting.ExecuteScript("DELETE FROM Ordering; DELETE FROM SizeNewPages");
    sorting.Execute("INSERT INTO Ordering (RegistryName, [Top], Checked) VALUES ('ByLabel', 32, True)");
    sorting.Execute("INSERT INTO SizeNewPages (SizeBreak, Checked) VALUES ('4', False)");
    Save();
    // The second Save must overwrite the first, so the job ends up with size 4 checked.
    sorting.Execute("UPDATE SizeNewPages SET Checked = True");
    Save();
    sorting.Execute("UPDATE Ordering SET [Top] = 16, Checked = False");
    sorting.Execute("UPDATE SizeNewPages SET Checked = False");
    sorting.Execute("INSERT INTO Ordering (RegistryName, [Top], Checked) VALUES ('ByColor', 48, True)");
    sorting.Execute("INSERT INTO SizeNewPages (SizeBreak, Checked) VALUES ('6', True)");

    // The job knows ByLabel at 32 and size 4. ByLabel returns from 16 to 32 and is checked again,
    // while ByColor, unknown to the job, loses its check. Size 6 is unknown too but keeps its
    // check, which makes two checked sizes.
    ASSERT_TRUE(Restore());
    const Rows checked = sorting.Query("SELECT * FROM Ordering WHERE Checked");
    ASSERT_EQ(checked.size(), 1U);
    EXPECT_EQ(checked[0].Get("Top").ToInt(), 32);
    EXPECT_EQ(sorting.Query("SELECT * FROM SizeNewPages WHERE Checked").size(), 2U);
}

TEST_F(JobOptionsTest, SaysSoWhenNothingWasSaved) {
    prompts.Expect("no Options saved in this job");
    EXPECT_FALSE(Restore());
    context.flags.bundlingMode = true;
    EXPECT_FALSE(Restore());
    prompts.Expect("no Listing Options saved in this job");
    EXPECT_FALSE(LoadListingOptions(context, job));
    EXPECT_TRUE(SaveAbbrAltOption(context, job, true));
}

TEST_F(JobOptionsTest, ListingOptionsComeBackToo) {
    // One option is changed in the settings and the next in the context, and the save has to pick
    // up both.
    settings.WriteInteger("Listing", "MaxLinesInPipeGroup", 35);
    context.listing.showsizesfor10key = false;
    SaveListingOptions(context, job, false);
    settings.EraseSection("Listing");
    context.listing = {};

    ASSERT_TRUE(LoadListingOptions(context, job));
    EXPECT_EQ(ReadListingOptions(context, settings),
              (ListingOptions{.maxLinesInPipeGroup = 35, .showsizesfor10key = false, .optionsLengthCC = true}));
    EXPECT_FALSE(settings.Find("Listing", "Showsizesfor10key"));
    EXPECT_FALSE(SaveAbbrAltOption(context, job, true));
}

}  // namespace
}  // namespace korvel
