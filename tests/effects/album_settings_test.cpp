/*
 * Tests for the album-settings functions acting on a Project: the length rule and loops against
 * the presence of music, the independence of the TV system, quality and crop choices, the crop
 * captions, the output-size window's lists, defaults, format choice and refusals, and the settings
 * summary. addMusicRow gives a project one imported song row, which is the only thing these tests
 * need from music. The parameterised suites check each output kind and each quality pairing
 * against the size text it must preselect.
 */
#include "effects/album_settings.h"

#include <gtest/gtest.h>

#include "model/error.h"
#include "model/project.h"
#include "model/sentinels.h"

namespace solvane {
namespace {

void addMusicRow(Project& project) {
  // Only the row's presence matters here, and its fields are fixed sample values.
  project.ListView_daoru_yinyue.append(
      {"1", "song", ".mp3", "/music/song.mp3", "00:03:05", "4625", "wu", "wu"});
}

TEST(AlbumLength, WithoutMusicTheRuleFollowsPhotosAndBothLoopsSwitchOff) {
  Project project;
  ChooseMusicLength(project);
  // Both loops are switched on first, so the test can see the reset switch them off.
  project.album_loops = {true, true};
  // With no music rows, the reset forces the photo rule and switches off both loops.
  ResetAlbumLengthWithoutMusic(project);
  EXPECT_EQ(project.Edit_tongbu_shezhi, LengthRule::Photos);
  EXPECT_FALSE(project.album_loops.music_loop);
  EXPECT_FALSE(project.album_loops.picture_loop);
}

TEST(AlbumLength, WithMusicTheResetKeepsTheUsersChoice) {
  Project project;
  addMusicRow(project);
  ChooseMusicLength(project);
  project.album_loops = {true, true};
  // With a music row present, the reset leaves the music rule and both loops as they were.
  ResetAlbumLengthWithoutMusic(project);
  EXPECT_TRUE(followsMusic(project));
  EXPECT_TRUE(project.album_loops.music_loop);
  EXPECT_TRUE(project.album_loops.picture_loop);
}

TEST(AlbumLength, PhotoRuleSwitchesOnlyThePictureLoopOff) {
  Project project;
  addMusicRow(project);
  ChooseMusicLength(project);
  EXPECT_EQ(project.Edit_tongbu_shezhi, LengthRule::Music);
  project.album_loops = {true, true};
  // Choosing the photo rule switches off the picture loop but leaves the music loop on.
  ChoosePhotoLength(project);
  EXPECT_EQ(project.Edit_tongbu_shezhi, LengthRule::Photos);
  EXPECT_TRUE(project.album_loops.music_loop);
  EXPECT_FALSE(project.album_loops.picture_loop);
}

TEST(OtherSettings, StartValuesAndChoicesStayIndependent) {
  Project project;
  EXPECT_EQ(project.Edit_VCDSVCDDVD_zhishi, TvStandard::Pal);
  EXPECT_EQ(project.Edit_huanmian_zhiliang, Quality::High);
  EXPECT_EQ(project.crop_settings.landscape, CropSettings::Landscape::quanping);
  EXPECT_EQ(project.crop_settings.portrait, CropSettings::Portrait::jubufangda);

  ChooseTvSystem(project, TvStandard::Ntsc);
  // The landscape crop is changed and set back between choices, to show that crop edits leave the
  // TV system alone.
  project.crop_settings.landscape = CropSettings::Landscape::moren;
  project.crop_settings.landscape = CropSettings::Landscape::quanping;
  EXPECT_EQ(project.Edit_VCDSVCDDVD_zhishi, TvStandard::Ntsc);

  ChooseQuality(project, Quality::Normal);
  // Changing the quality must not move the TV system chosen before.
  project.crop_settings.portrait = CropSettings::Portrait::moren;
  EXPECT_EQ(project.Edit_huanmian_zhiliang, Quality::Normal);
  EXPECT_EQ(project.Edit_VCDSVCDDVD_zhishi, TvStandard::Ntsc);
}

TEST(OtherSettings, CropCaptionsNameTheChoices) {
  EXPECT_EQ(cropCaption(CropSettings::Landscape::quanping), "横照片剪裁成全屏效果");
  EXPECT_EQ(cropCaption(CropSettings::Landscape::moren), "横照片剪裁成模板特效默认效果");
  EXPECT_EQ(cropCaption(CropSettings::Portrait::jubufangda), "竖照片剪裁成局部放大效果");
  EXPECT_EQ(cropCaption(CropSettings::Portrait::moren), "竖照片使用模板特效默认效果");
}

struct SizeListCase {
  OutputKind kind;
  int entries;
  const char* defaultText;
};

class OutputSizeLists : public testing::TestWithParam<SizeListCase> {};

TEST_P(OutputSizeLists, OfferTheKindsEntriesAndPreselectItsDefault) {
  const auto& c = GetParam();
  // Every kind's list starts with 320×176. VCD offers 5 sizes and every other kind offers 8.
  EXPECT_EQ(static_cast<int>(outputSizes(c.kind).size()), c.entries);
  EXPECT_EQ(outputSizes(c.kind).front(), (OutputSize{320, 176}));
  OutputSizeWindow window;
  window.prepare(c.kind);
  // The preselected text and the text of size() must agree.
  EXPECT_EQ(window.current_size_text, c.defaultText);
  EXPECT_EQ(window.size().text(), c.defaultText);
  EXPECT_FALSE(window.cancelled());
}

INSTANTIATE_TEST_SUITE_P(Kinds, OutputSizeLists,
                         testing::Values(SizeListCase{OutputKind::Vcd, 5, "1280 × 720"},
                                         SizeListCase{OutputKind::Svcd, 8, "1920 × 1080"},
                                         SizeListCase{OutputKind::Dvd, 8, "1920 × 1080"},
                                         SizeListCase{OutputKind::Avi, 8, "1920 × 1080"},
                                         SizeListCase{OutputKind::Mp4, 8, "1920 × 1080"},
                                         SizeListCase{OutputKind::Pictures, 8, "1920 × 1080"}));

TEST(OutputSizeWindow, ImageSequencePreselectsJpgAndChoosingASizeResetsTheFormat) {
  OutputSizeWindow window;
  window.prepare(OutputKind::Pictures);
  EXPECT_EQ(window.current_size_text, "1920 × 1080");
  EXPECT_EQ(window.type_field, "JPG");
  // The picture-sequence window is 730 wide and shows the format choice, compared with 660 for AVI
  // below.
  EXPECT_EQ(window.windowWidth(), 730);
  EXPECT_TRUE(window.formatChoiceVisible());

  window.chooseFormat("PCX");
  EXPECT_EQ(window.type_field, "PCX");
  // Choosing size index 3 gives 800 × 480 and puts the format back to JPG, discarding the earlier
  // PCX.
  window.chooseSize(3);
  EXPECT_EQ(window.current_size_text, "800 × 480");
  EXPECT_EQ(window.Edit_chicun_width, 800);
  EXPECT_EQ(window.Edit_chicun_height, 480);
  EXPECT_EQ(window.format, "JPG");
  EXPECT_EQ(window.type_field, "JPG");
}

TEST(OutputSizeWindow, AlbumKindsShowTheKindAndDefaultReturnsToTheLastEntry) {
  OutputSizeWindow window;
  window.prepare(OutputKind::Avi);
  EXPECT_EQ(window.type_field, "AVI");
  EXPECT_EQ(window.windowWidth(), 660);
  // Index 0 is 320 wide, and chooseDefault returns to 1920 × 1080.
  window.chooseSize(0);
  EXPECT_EQ(window.Edit_chicun_width, 320);
  window.chooseDefault();
  EXPECT_EQ(window.Edit_chicun_width, 1920);
  EXPECT_EQ(window.Edit_chicun_height, 1080);
}

TEST(OutputSizeWindow, BadChoicesAreRefused) {
  OutputSizeWindow window;
  window.prepare(OutputKind::Vcd);
  // VCD's list has 5 entries, so index 5 is one past the end. PNG is not offered as a format.
  EXPECT_THROW(window.chooseSize(5), Error);
  EXPECT_THROW(window.chooseFormat("PNG"), Error);
  // Closing marks the window as cancelled, and the next prepare clears that mark.
  window.close();
  EXPECT_TRUE(window.cancelled());
  window.prepare(OutputKind::Vcd);
  EXPECT_FALSE(window.cancelled());
}

TEST(SettingsSummary, CountsRowsAndNamesTheChoices) {
  Project project;
  project.ListView_daoruxiangpian.append({"1"});
  project.ListView_daoruxiangpian.append({"2"});
  addMusicRow(project);
  // The summary holds eight entries in a fixed order. The first five count rows (2 photos, 1 song,
  // 0 for the rest), and the last three name the current choices.
  EXPECT_EQ(
      settingsSummary(project),
      (QStringList{"相片数量:2张", "音乐数量:1个", "歌词数量:0个", "文字特效:0个", "画面特效:0个",
                   "画面质量:高清画质", "电视制式:PAL制式", "相册长度:相片为准"}));
  ChooseQuality(project, Quality::Normal);
  ChooseTvSystem(project, TvStandard::Ntsc);
  ChooseMusicLength(project);
  const QStringList summary = settingsSummary(project);
  // mid(5) skips the five counts, so only the three choices are compared after changing them.
  EXPECT_EQ(summary.mid(5),
            (QStringList{"画面质量:一般画质", "电视制式:NTSC制式", "相册长度:音乐为准"}));
}

// The preselected entry is the size the picture quality gives the kind, so an album made
// without touching the list comes out as the quality promises, and "默认" returns to it.
struct QualityDefaultCase {
  OutputKind kind;
  Quality quality;
  const char* defaultText;
};

class OutputSizeDefaults : public testing::TestWithParam<QualityDefaultCase> {};

TEST_P(OutputSizeDefaults, FollowThePictureQuality) {
  const auto& c = GetParam();
  OutputSizeWindow window;
  // prepare takes the quality here. chooseSize(0) moves away from the default, then chooseDefault
  // must come back to it.
  window.prepare(c.kind, c.quality);
  EXPECT_EQ(window.current_size_text, c.defaultText);
  window.chooseSize(0);
  window.chooseDefault();
  EXPECT_EQ(window.size().text(), c.defaultText);
}

INSTANTIATE_TEST_SUITE_P(
    KindsAndQualities, OutputSizeDefaults,
    testing::Values(QualityDefaultCase{OutputKind::Vcd, Quality::High, "1280 × 720"},
                    QualityDefaultCase{OutputKind::Vcd, Quality::Normal, "1280 × 720"},
                    QualityDefaultCase{OutputKind::Dvd, Quality::High, "1920 × 1080"},
                    QualityDefaultCase{OutputKind::Dvd, Quality::Normal, "1280 × 720"},
                    QualityDefaultCase{OutputKind::Svcd, Quality::Normal, "1280 × 720"},
                    QualityDefaultCase{OutputKind::Avi, Quality::Normal, "1280 × 720"},
                    QualityDefaultCase{OutputKind::Pictures, Quality::Normal, "1920 × 1080"}));

}  // namespace
}  // namespace solvane
