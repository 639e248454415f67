/*
 * Checks how label choices are read from a file of defaults and from the user's settings, and how
 * they are written back. Installation supplies the folder, the settings and the context that the
 * tests work on.
 */
#include "labels/label_choices.h"

#include "core/context.h"
#include "core/roles.h"
#include "core/run_flags.h"
#include "kit/installation.h"
#include "platform/system/ini_file.h"
#include "platform/system/settings.h"

namespace korvel {
namespace {

struct LabelChoicesTest : testing::Test, Installation {
    LabelChoicesTest() : Installation(Files::None) {}

    // What is stored stays for later calls in the same test.
    LabelChoices Read(std::initializer_list<std::pair<const char*, const char*>> stored) {
        for (const auto& [name, text] : stored)
            settings.WriteString("Settings", name, text);
        LabelChoices choices;
        ReadRegistrySettings(context, choices);
        return choices;
    }
};

TEST_F(LabelChoicesTest, ADefaultsFileWithoutItsTallySectionAsksForEveryTallyButVorlets) {
    IniFile file(folder.Path("LabelDefaults.ini"));
    file.WriteString("Label", "VorletLabels", "1");
    file.WriteString("Tally", "WeightNewPage", "0");
    // The 0 written above goes with the section, so `weight.newPage` must come out true again.
    file.EraseSection("Tally");
    const LabelChoices choices = LoadFromIni(file);
    EXPECT_TRUE(choices.vorlet && choices.tally && choices.tallyPrint && choices.weight.newPage);
    EXPECT_FALSE(choices.tallyVorlet.wanted);
    EXPECT_TRUE(choices.tallyVorlet.newPage && choices.tallyNippleGxGBagging.wanted && choices.tallySchedule.newPage);
    EXPECT_EQ(choices.coupons, "0");
    EXPECT_EQ(choices.identifier, "KZQ");
}

TEST_F(LabelChoicesTest, SettingsAreReadAsTheUsersRightsAndTheDevelopersMachineAllow) {
    LabelChoices choices = Read({{"TallyOutput", "1"}, {"NAPsawCSV", "1"}, {"LabelPrinterOutput", "1"}});
    EXPECT_FALSE(choices.tallyPrint) << "anything but 0 is a PDF";
    EXPECT_FALSE(choices.napSawCsv) << "the saw's file is for the shop";
    EXPECT_TRUE(choices.printerOutput);
    // Writing stores what was understood, not what was read: the 1 for the tally becomes 2, and
    // the saw file that was not allowed becomes 0.
    WriteRegistrySettings(context, choices);
    EXPECT_EQ(settings.ReadString("Settings", "TallyOutput"), "2");
    EXPECT_EQ(settings.ReadString("Settings", "NAPsawCSV"), "0");

    context.roles.branchUserMode = true;
    EXPECT_TRUE(Read({{"NAPsawCSV", "1"}}).napSawCsv);
    // A stored 0 would otherwise mean printing the tally; on the developer's machine neither
    // output may reach a printer.
    context.flags.developerMode = true;
    choices = Read({{"TallyOutput", "0"}});
    EXPECT_FALSE(choices.printerOutput || choices.tallyPrint);
}

// A file that a hand or another program has mangled: a switch whose text is no number keeps its default.
TEST_F(LabelChoicesTest, ADefaultsValueThatIsNoNumberKeepsItsDefault) {
    IniFile file(folder.Path("LabelDefaults.ini"));
    // " 0 " is a number despite its blanks and turns its switch off, and -1 is a number other than
    // 0 and leaves its switch on. "yes", "on" and "abc" are no numbers.
    for (const auto& [key, text] :
         {std::pair{"Labels", "yes"}, {"WeldPipeLabels", " 0 "}, {"NippleLabels", "-1"}, {"VorletLabels", "on"}})
        file.WriteString("Label", key, text);
    file.WriteString("Tally", "Print", "abc");
    const LabelChoices choices = LoadFromIni(file);
    EXPECT_TRUE(choices.labels && choices.nipple && choices.tallyPrint);
    EXPECT_FALSE(choices.weld || choices.vorlet);
}

}  // namespace
}  // namespace korvel
