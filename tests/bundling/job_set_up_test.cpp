/*
 * Checks how an opened job is brought up to date. CheckJobVersion and UpkeepDue decide from the
 * marks in the System table what is owed, while RenormaliseSortKeys, KeepOriginalOrder and
 * CleanHeaderTexts rewrite the rows. The tests put an old state in with direct SQL, call one of
 * these functions and read the tables back, with the program's version held at 4.0.0.
 */
#include "bundling/job_set_up.h"

#include "bundling/bundling_job.h"
#include "core/program_info.h"

namespace korvel {
namespace {

class JobSetUpTest : public BundlingJobTest {
protected:
    JobSetUpTest() { program.programVersion = "4.0.0"; }
    ProgramInfo program;
};

TEST_F(JobSetUpTest, TheVersionMarksSayWhatTheJobOwes) {
    struct Case {
        // The number packs the name as major * 10000 + minor * 100 + last: 3.6.15 is 30615 and
        // 1.40.6 is 14006.
        int version;
        QString fullName;
        int updateVersion;
        bool renormalise, rebuild, internals;
        int versionAfter;
        QString fullNameAfter;
    };
    // UpdateVersion 16700 alone forces a rebuild, and so does the name 2.0.0_03, whose name is
    // then rewritten while its number stays 20000. A plain older version only asks for new sort
    // keys and keeps its marks. 14006 also needs the internals and is marked 40000 at once.
    const Case cases[] = {
        {40000, "4.0.0", 16701, false, false, false, 40000, "4.0.0"},
        {30615, "3.6.15", 16701, true, false, false, 30615, "3.6.15"},
        {40000, "4.0.0", 16700, false, true, false, 40000, "4.0.0"},
        {20000, "2.0.0_03", 16701, true, true, false, 20000, "4.0.0"},
        {20000, "2.0.0", 16701, true, false, false, 20000, "2.0.0"},
        {14006, "1.40.6", 16701, true, false, true, 40000, "4.0.0"},
    };
    for (const Case& c : cases) {
        job.Execute("UPDATE System SET Version=?, FullVersionName=?, UpdateVersion=?",
                    {c.version, c.fullName, c.updateVersion});
        const JobVersionCheck check = CheckJobVersion(job, program);
        EXPECT_EQ(check.renormalise, c.renormalise) << c.version;
        EXPECT_EQ(check.forceRebuild, c.rebuild) << c.version << c.fullName.toStdString();
        EXPECT_EQ(check.internalsNeeded, c.internals) << c.version;
        EXPECT_EQ(job.Scalar("SELECT Version FROM System").ToInt(), c.versionAfter);
        EXPECT_EQ(job.Scalar("SELECT FullVersionName FROM System").ToText(), c.fullNameAfter);
    }
}

TEST_F(JobSetUpTest, AnOldStructureIsUpgradedAndABehindJobResynchronised) {
    job.Execute("UPDATE System SET UpdateVersion=16701, VersionReSynch=30616");
    EXPECT_EQ(UpkeepDue(job, false, 16701, 30616), JobUpkeep::None);
    EXPECT_EQ(UpkeepDue(job, false, 16701, 30617), JobUpkeep::ReSynch);
    // Both marks are behind here, and the upgrade wins over the resynchronising.
    EXPECT_EQ(UpkeepDue(job, false, 16702, 30617), JobUpkeep::Upgrade);
    EXPECT_FALSE(BundlingStructureOld(job));
    job.Execute("ALTER TABLE BundlingLine DROP COLUMN BundlingInfo");
    EXPECT_TRUE(BundlingStructureOld(job));
    // With these same numbers a sound structure owed nothing, so the missing column alone brings
    // the upgrade.
    EXPECT_EQ(UpkeepDue(job, BundlingStructureOld(job), 16701, 30616), JobUpkeep::Upgrade);
}

TEST_F(JobSetUpTest, OpeningRewritesTheSortKeysTheOrderAndTheHeaderTexts) {
    AddLine(SecType::LinePipe, "10", 1, "1:BDL10`|");
    AddLine(SecType::LinePipe, "2", 1, "1:BDL2`|");
    Build();
    // Both keys are blanked so that the order read below can come only from the rewrite. As plain
    // text BDL10 would sort before BDL2; the new keys must put BDL2 first.
    job.Execute("UPDATE BundlingLine SET BundleSortedLabel='', SortedLabel=''");
    RenormaliseSortKeys(job, program, false);
    const Rows keys = job.Query("SELECT BundlingTag FROM BundlingLine ORDER BY BundleSortedLabel");
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0].Trimmed(BundlingLine::BundlingTag), "BDL2");
    // Rewriting the keys also raises the version mark, which CheckJobVersion leaves alone for a
    // job that owes only this.
    EXPECT_EQ(job.Scalar("SELECT Version FROM System").ToInt(), 40000);

    // SortOrder is set apart from ID, so a mix-up of the two columns would show in the count.
    job.Execute("UPDATE Line SET SortOrder=ID+5, OldID=0, OrigSortOrder=0");
    KeepOriginalOrder(job, prompts);
    EXPECT_EQ(job.Scalar("SELECT COUNT(*) FROM Line WHERE OldID=ID AND OrigSortOrder=ID+5").ToInt(), 2);

    job.Execute("UPDATE JobHeader SET [Project Name]=?, CompanyName=?, CustomerName=?",
                {R"({\rtf1\ansi{\fonttbl{\f0 Arial;}}\f0\fs20 Mill \'e9 North\par Second line})",
                 " Acme Sprinklers \r\nBranch 2", "Plain"});
    CleanHeaderTexts(job);
    const Row header = *job.QueryFirst("SELECT * FROM JobHeader");
    EXPECT_EQ(header.Trimmed(JobHeader::Project_Name), QString("Mill \u00e9 North"));
    // Read with Get, not Trimmed, to show that the stored text itself has lost its outer spaces
    // and its second line.
    EXPECT_EQ(header.Get(JobHeader::CompanyName).ToText(), "Acme Sprinklers");
    EXPECT_EQ(header.Get(JobHeader::CustomerName).ToText(), "Plain");
}

// A rich-text control writes the characters beyond plain ASCII as code-page bytes or as Unicode numbers with a
// stand-in: each header keeps the character that was typed.
TEST_F(JobSetUpTest, RichTextHeadersKeepEveryTypedCharacter) {
    const struct {
        const char* rtf;
        const char16_t* plain;
    } cases[] = {
        {R"({\rtf1\ansi\ansicpg1252 O\'92Neil \'96 North})", u"O\u2019Neil \u2013 North"},
        {R"({\rtf1\ansi Caf\u233?s \uc2 \u8364??{\*\generator Riched20;}})", u"Caf\u00e9s \u20ac"},
        {R"({\rtf1\ansi Mill \{East\}\tab 2})", u"Mill {East}\t2"},
    };
    for (const auto& [rtf, plain] : cases) {
        job.Execute("UPDATE JobHeader SET CompanyName=?", {QString(rtf)});
        CleanHeaderTexts(job);
        EXPECT_EQ(job.Scalar("SELECT CompanyName FROM JobHeader").ToText(), QString::fromUtf16(plain)) << rtf;
    }
}

}  // namespace
}  // namespace korvel
