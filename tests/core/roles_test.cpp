/*
 * Drives the role passwords, the flag codes, virtualizing and the user name prompt through one
 * context whose installation starts without files. A test queues the prompts it expects, calls the
 * entry point, then checks the role flags, the files in the folder and the texts shown. Roles and
 * files carry over from step to step within a test, so the order of the steps matters.
 */
#include "core/roles.h"

#include "core/flag_codes.h"
#include "core/preferences.h"
#include "core/program_info.h"
#include "core/role_commands.h"
#include "core/site_settings.h"
#include "kit/installation.h"
#include "platform/system/files.h"
#include "platform/system/write_faults.h"

namespace korvel {
namespace {

struct RolesTest : testing::Test, Installation {
    RolesTest() : Installation(Files::None) {}

    std::optional<FlagFile> Enter(const QString& code) {
        prompts.ExpectInput("Enter Code:", code).Allow("Code accepted.");
        return EnterFlagCode(context);
    }

    Roles& roles = context.roles;
};

TEST_F(RolesTest, TheShippedPasswordsGiveTheRoles) {
    // The file must be in the folder before the settings are loaded, since the passwords entered
    // below are checked against what it holds.
    folder.Write("Korvel.ini", ReadFileBytes(ShippedFolder() + "Korvel.ini"));
    LoadSiteSettings(context);

    prompts.ExpectInput("Managers Password", "tovrelk4");
    ToggleManagerMode(context);
    EXPECT_TRUE(roles.managerMode && roles.velmostAllowed);

    // The entry with a blank at its end is refused and leaves manager mode as it was. The next one
    // is accepted and takes manager mode away, so the two roles are not held together.
    prompts.ExpectInput("Administrators Password", "plimb7 ");
    ToggleAdminMode(context);
    EXPECT_TRUE(roles.managerMode && !roles.adminMode);

    prompts.ExpectInput("Administrators Password", "PLIMB7");
    ToggleAdminMode(context);
    EXPECT_TRUE(roles.adminMode && !roles.managerMode);
    EXPECT_TRUE(prompts.inputs.back().masked);

    // No password is queued here: the administrator role ends by toggling it again, and
    // velmostAllowed goes with it.
    prompts.Expect("Already an Admin user");
    ToggleManagerMode(context);
    ToggleAdminMode(context);
    EXPECT_FALSE(roles.HasRole() || roles.velmostAllowed);
}

TEST_F(RolesTest, ACodeCreatesItsFileOnceAndSaysSo) {
    EXPECT_EQ(Enter("nojro"), FlagFile::NoJro);
    EXPECT_EQ(folder.Read("NOJRO.xxx"), "Flag file to turn OFF JRO recaching\r\n");
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].text, "Code accepted.\r\n\r\nFlag file to turn OFF JRO recaching");
    // Other contents are put in so that a second write by the same code would show.
    folder.Write("NOJRO.xxx", "mine");
    Enter("NOJRO");
    EXPECT_EQ(folder.Read("NOJRO.xxx"), "mine");
    EXPECT_EQ(prompts.shown.size(), 1u) << "a file that was there already is left alone, without a word";

    Enter("Velmost");
    Enter("rezure");
    EXPECT_TRUE(roles.velmostAllowed);
    EXPECT_FALSE(roles.rezUreAllowed) << "the job log also takes a role";
    EXPECT_EQ(Enter(""), std::nullopt);
}

TEST_F(RolesTest, ACodeThatShowsNothingAtOnceSaysWhatItWaitsFor) {
    // Two of the texts below contain the title, so it has to be set before a code is entered.
    context.program.appTitle = "Korvel";
    const struct {
        const char* code;
        const char* told;
    } kCodes[] = {
        {"SETBRANCHUSER", "Allows Branch User functions in Korvel\r\n\r\nIt takes effect the next time Korvel starts."},
        {"2501USEROK",
         "Allows Branch User functions in Korvel with Location 2501 special usage\r\n\r\n"
         "It takes effect the next time Korvel starts."},
        {"BUNDLING",
         "Flag file to allow Bundling assignments\r\n\r\n"
         "The Bundling button shows for branch users, managers and administrators."},
        {"MATLEDIT", "Flag file to allow Editing Material table"},
    };
    for (const auto& each : kCodes) {
        // The list of shown messages grows with each call, so it is emptied to count the messages
        // of one code.
        prompts.shown.clear();
        Enter(each.code);
        ASSERT_EQ(prompts.shown.size(), 1u) << each.code;
        EXPECT_EQ(prompts.shown[0].text, QString("Code accepted.\r\n\r\n") + each.told);
    }
}

TEST_F(RolesTest, ARoleCodeRemovesTheOtherRolesFiles) {
    folder.Write("Branch0.xxx");
    folder.Write("Manager2.xxx");
    folder.Write("SystemAdmin_1.xxx");
    // Branch0.xxx is the file of this very role and stays, while the files of the two others go.
    Enter("SETBRANCHUSER");
    EXPECT_THAT(folder.Files(), testing::ElementsAre("Branch0.xxx"));

    folder.Write("Location2501.xxx");
    Enter("SETMANAGERUSER");
    // This code leaves Manager2.xxx in place, so files of two roles now lie side by side.
    // DetermineRights must settle that, and the branch user wins over the manager.
    Enter("2501USEROK");
    EXPECT_THAT(folder.Files(), testing::ElementsAre("Location2501.xxx", "Manager2.xxx"));
    DetermineRights(context);
    EXPECT_TRUE(roles.branchUserMode && !roles.managerMode);
}

TEST_F(RolesTest, OnlyAnAdministratorGetsTheListOfCodes) {
    prompts.ExpectInput("Enter Code:", "list").Expect("Not a valid code.");
    // Enter is not used here because it would queue an input of its own and allow the code to be
    // accepted.
    EnterFlagCode(context);
    roles.adminMode = true;
    prompts.ExpectInput("Enter Code:", "list").Expect("Allows Manager functions in Korvel");
    // Enter queues NAPBAR behind the list request and makes a single call, so that call must show
    // the list and then ask for a code again.
    EXPECT_EQ(Enter("NAPBAR"), FlagFile::Nap);
}

TEST_F(RolesTest, AFlagFileThatCannotBeWrittenChangesNothing) {
    folder.Write("Manager2.xxx");
    roles.adminMode = true;
    // Set up after Manager2.xxx is written, so that the failure hits the writes under test and not
    // the preparation.
    const WriteFaults diskFull(1, WriteFaults::Kind::FromThenOn);
    prompts.ExpectInput("Enter Code:", "SETBRANCHUSER").Expect("Could not create file: ");
    EXPECT_EQ(EnterFlagCode(context), std::nullopt);
    EXPECT_THROW(SetVirtualized(context, true), FileError);
    // The old role's file is still there, so it may not be removed before the new one has been
    // created.
    EXPECT_THAT(folder.Files(), testing::ElementsAre("Manager2.xxx"));
    EXPECT_FALSE(context.folders.sharedExe);
}

TEST_F(RolesTest, VirtualizingMovesTheUserDataAndCanBeUndone) {
    roles.adminMode = true;
    SetVirtualized(context, true);
    EXPECT_TRUE(folder.Has("Virtual.xxx") && context.folders.sharedExe && settings.ReadBool("Settings", "KVA"));
    EXPECT_EQ(context.folders.userDataFolder, context.folders.localAppFolder);
    // Going back must undo the file, the shared flag and the data folder together, or the program
    // would look for user data in the wrong place.
    SetVirtualized(context, false);
    EXPECT_FALSE(folder.Has("Virtual.xxx") || context.folders.sharedExe);
    EXPECT_EQ(context.folders.userDataFolder, folder.Path());
}

TEST_F(RolesTest, TheListersNameIsNeverBlankNorLongerThanThirtyCharacters) {
    const QString kept = "Bartholomew Featherstonehaugh";
    // The name kept has 29 characters, so with a blank before or after it, it fills the 30 that
    // are accepted. Neither blank may be stored.
    prompts.ExpectInput("Lister Identity", " ").ExpectInput("Lister Identity", " " + kept + " Jones");
    prompts.Expect("Only first 30 Characters accepted").ExpectInput("Lister Identity", std::nullopt);
    // Three answers serve these two calls. The last one is a cancelled prompt, which leaves the
    // stored name alone.
    ChangeUserName(context);
    ChangeUserName(context);
    EXPECT_EQ(context.preferences.userName, kept);
}

}  // namespace
}  // namespace korvel
