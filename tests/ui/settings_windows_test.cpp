// The settings windows write the project as the user clicks, through the main window's
// commands.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "model/project.h"
#include "model/sentinels.h"
#include "ui/effects/album_length_window.h"
#include "ui/effects/other_settings_window.h"
#include "ui/ui_fixtures.h"

namespace solvane {
namespace {

using test::UiTest;

// Adds nothing to UiTest; the name only groups these cases.
class SettingsWindowsTest : public UiTest {};

TEST_F(SettingsWindowsTest, AlbumLengthWithMusicWritesTheRuleAndLoops) {
  // A song is added first, because without music the window disables the music rule (next test).
  questions.answerFiles({song("a.mp3", 2.0)});
  window->addMusicCommand();
  ASSERT_EQ(session->project.ListView_daoru_yinyue.count(), 1);

  // The window opens with the photograph rule checked; the handler switches to the music rule,
  // turns both loops on and accepts, which writes all three to the project.
  questions.answerWindow([](QDialog& w) {
    auto& length = dynamic_cast<ui::AlbumLengthWindow&>(w);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("相册时长"));
    EXPECT_TRUE(length.photoRule()->isChecked());
    length.musicRule()->click();
    length.pictureLoop()->click();
    length.musicLoop()->click();
    return int(QDialog::Accepted);
  });
  // Opened by its button caption here and through albumLengthCommand below; both routes open the
  // same window.
  window->command(QStringLiteral("相册长度"))->click();
  const Project& p = session->project;
  EXPECT_EQ(p.Edit_tongbu_shezhi, LengthRule::Music);
  EXPECT_TRUE(p.album_loops.picture_loop);
  EXPECT_TRUE(p.album_loops.music_loop);

  // Back to the photograph rule: the picture loop has nothing to fill and goes off.
  questions.answerWindow([](QDialog& w) {
    auto& length = dynamic_cast<ui::AlbumLengthWindow&>(w);
    EXPECT_TRUE(length.musicRule()->isChecked()) << "the window shows the project's choice";
    // Going back to the photograph rule unchecks the picture loop inside the window, while the
    // music loop stays on and is written as it is.
    length.photoRule()->click();
    EXPECT_FALSE(length.pictureLoop()->isChecked());
    return int(QDialog::Accepted);
  });
  window->albumLengthCommand();
  EXPECT_EQ(p.Edit_tongbu_shezhi, LengthRule::Photos);
  EXPECT_FALSE(p.album_loops.picture_loop);
  EXPECT_TRUE(p.album_loops.music_loop);
}

// The project is preset to the music rule with both loops on, but no music was added.
TEST_F(SettingsWindowsTest, AlbumLengthWithoutMusicResetsAndOffersOnlyThePhotographRule) {
  session->project.Edit_tongbu_shezhi = LengthRule::Music;
  session->project.album_loops = {true, true};
  // The window shows the reset state rather than the stored one, and accepting it writes the
  // photograph rule and turns the music loop off.
  questions.answerWindow([](QDialog& w) {
    auto& length = dynamic_cast<ui::AlbumLengthWindow&>(w);
    EXPECT_TRUE(length.photoRule()->isChecked());
    EXPECT_FALSE(length.musicRule()->isEnabled());
    EXPECT_FALSE(length.musicLoop()->isChecked());
    EXPECT_FALSE(length.pictureLoop()->isChecked());
    return int(QDialog::Accepted);
  });
  window->albumLengthCommand();
  EXPECT_EQ(session->project.Edit_tongbu_shezhi, LengthRule::Photos);
  EXPECT_FALSE(session->project.album_loops.music_loop);
}

// Each radio group is written on its own: the last crop click, landscapeFull, replaces
// landscapeTemplate for the landscape choice only, while portrait keeps portraitTemplate's value.
TEST_F(SettingsWindowsTest, OtherSettingsWriteEachGroupAloneAndShowTheProjectWhenReopened) {
  questions.answerWindow([](QDialog& w) {
    auto& other = dynamic_cast<ui::OtherSettingsWindow&>(w);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("其它设置"));
    EXPECT_TRUE(other.pal()->isChecked());
    EXPECT_TRUE(other.highQuality()->isChecked());
    other.ntsc()->click();
    other.normalQuality()->click();
    other.landscapeTemplate()->click();
    other.portraitTemplate()->click();
    other.landscapeFull()->click();  // a crop choice leaves the television system alone
    return int(QDialog::Accepted);
  });
  window->command(QStringLiteral("其它设置"))->click();
  const Project& p = session->project;
  EXPECT_EQ(p.Edit_VCDSVCDDVD_zhishi, TvStandard::Ntsc);
  EXPECT_EQ(p.Edit_huanmian_zhiliang, Quality::Normal);
  EXPECT_EQ(p.crop_settings.landscape, CropSettings::Landscape::quanping);
  EXPECT_EQ(p.crop_settings.portrait, CropSettings::Portrait::moren);

  // The reopened window must read the saved values back from the project.
  questions.answerWindow([](QDialog& w) {
    auto& other = dynamic_cast<ui::OtherSettingsWindow&>(w);
    EXPECT_TRUE(other.ntsc()->isChecked());
    EXPECT_TRUE(other.normalQuality()->isChecked());
    EXPECT_TRUE(other.portraitTemplate()->isChecked());
    return int(QDialog::Accepted);
  });
  // Nothing is asserted after this call; the handler's expectations are the check.
  window->otherSettingsCommand();
}

}  // namespace
}  // namespace solvane
