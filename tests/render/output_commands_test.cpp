/*
 * Checks PrepareOutput, which turns an output request into a target path and album name by talking
 * to a front end through the OutputInteraction callbacks. Recorder stands in for that front end:
 * each callback counts or logs its call and returns a scripted answer, so a test can close the
 * size window, cancel the save dialog or type a name. PrepareOutput refuses when no photo is
 * listed, shows the size window before the save dialog, records the requested kind in
 * Edit_VCDSVCDDVD_leixing and Form39, and asks for the lyric type only when music and karaoke are
 * both listed. Image sequences differ: they create a new folder and point at its first picture.
 */
#include "render/output_commands.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "model/error.h"
#include "model/project.h"
#include "model/sentinels.h"
#include "support/fixtures.h"

namespace solvane {
namespace {

namespace fs = std::filesystem;

// Records what an output command asked of its front end.
struct Recorder {
  QStringList messages;
  QStringList filters;
  int sizeWindows = 0;
  int lyricChoices = 0;
  // The answer askSaveName returns; when left empty it acts as cancelling the dialog, which stops
  // PrepareOutput after one filter has been asked.
  std::optional<QString> typedName;
  // When set, confirmSize closes the size window, which stops PrepareOutput before any save name
  // is asked.
  bool closeSizeWindow = false;

  OutputInteraction interaction() {
    OutputInteraction i;
    // Each callback captures this, so the Recorder must outlive the OutputInteraction it returns.
    i.confirmSize = [this](OutputSizeWindow& w) {
      ++sizeWindows;
      if (closeSizeWindow) w.close();
    };
    i.askSaveName = [this](const QString& filter) {
      filters << filter;
      return typedName;
    };
    i.chooseLyricType = [this] { ++lyricChoices; };
    i.showMessage = [this](const QString& m) { messages << m; };
    return i;
  }
};

// One photo row is enough to pass the check that stops output when no photos are listed.
void addPhoto(Project& project) { project.ListView_daoruxiangpian.append({"1", "/p/a.jpg"}); }

TEST(OutputCommands, WithoutPhotosTheCommandStopsWithItsMessageAndChangesNothing) {
  Project project;
  Recorder r;
  r.typedName = "album";
  EXPECT_FALSE(PrepareOutput(project, OutputKind::Vcd, r.interaction()));
  EXPECT_EQ(r.messages, QStringList{"没有添加相片文件！"});
  EXPECT_EQ(r.sizeWindows, 0);
  // The kind stays at Dvd, the value a new Project holds here, because the command stopped before
  // recording Vcd.
  EXPECT_EQ(project.Edit_VCDSVCDDVD_leixing, OutputKind::Dvd);
}

struct AlbumPathCase {
  OutputKind kind;
  const char* typed;
  const char* path;
  const char* name;
  const char* filter;
};

class AlbumOutputPaths : public testing::TestWithParam<AlbumPathCase> {};

TEST_P(AlbumOutputPaths, AddTheEndingOnceAndNameTheAlbum) {
  const auto& c = GetParam();
  Project project;
  addPhoto(project);
  Recorder r;
  r.typedName = c.typed;
  auto target = PrepareOutput(project, c.kind, r.interaction());
  ASSERT_TRUE(target);
  EXPECT_EQ(target->path, c.path);
  EXPECT_EQ(target->name, c.name);
  EXPECT_EQ(r.filters, QStringList{c.filter});
  EXPECT_EQ(project.Edit_VCDSVCDDVD_leixing, c.kind);
  EXPECT_EQ(project.Form39.kind, c.kind);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, AlbumOutputPaths,
    testing::Values(AlbumPathCase{OutputKind::Vcd, "/out/album", "/out/album.mpg", "album",
                                  "VCD 格式相册|*.mpg"},
                    AlbumPathCase{OutputKind::Vcd, "/out/album.mpg", "/out/album.mpg", "album",
                                  "VCD 格式相册|*.mpg"},
                    AlbumPathCase{OutputKind::Svcd, "/out/Album.MPG", "/out/Album.MPG", "Album",
                                  "SVCD 格式相册|*.mpg"},
                    AlbumPathCase{OutputKind::Dvd, "/out/第一集.avi", "/out/第一集.avi.mpg",
                                  "第一集.avi", "DVD 格式相册|*.mpg"},
                    AlbumPathCase{OutputKind::Avi, "/out/holiday.2024", "/out/holiday.2024.avi",
                                  "holiday.2024", "AVI 格式相册|*.avi"},
                    AlbumPathCase{OutputKind::Mp4, "/out/holiday", "/out/holiday.mp4", "holiday",
                                  "MP4 视频文件(*.mp4)|*.mp4"},
                    AlbumPathCase{OutputKind::Mp4, "/out/Holiday.MP4", "/out/Holiday.MP4",
                                  "Holiday", "MP4 视频文件(*.mp4)|*.mp4"}));

// Closing the size window stops before the save dialog, so no filter is asked; cancelling stops
// after one filter and shows no message. Either way the project keeps the kind that was just
// requested.
TEST(OutputCommands, ClosingTheSizeWindowOrCancellingTheDialogStopsButKeepsTheKind) {
  Project project;
  addPhoto(project);
  Recorder closed;
  closed.closeSizeWindow = true;
  closed.typedName = "x";
  EXPECT_FALSE(PrepareOutput(project, OutputKind::Svcd, closed.interaction()));
  EXPECT_TRUE(closed.filters.isEmpty());
  EXPECT_EQ(project.Edit_VCDSVCDDVD_leixing, OutputKind::Svcd);

  Recorder cancelled;
  EXPECT_FALSE(PrepareOutput(project, OutputKind::Avi, cancelled.interaction()));
  EXPECT_EQ(cancelled.filters.size(), 1);
  EXPECT_EQ(project.Edit_VCDSVCDDVD_leixing, OutputKind::Avi);
  EXPECT_TRUE(cancelled.messages.isEmpty());
}

TEST(OutputCommands, ImageSequenceCreatesANewFolderNamedAfterIt) {
  test::ScratchDir dir;
  Project project;
  addPhoto(project);
  Recorder r;
  const QString folder = dir.qpath() + "/片集/第一集";
  r.typedName = folder;
  auto target = PrepareOutput(project, OutputKind::Pictures, r.interaction());
  ASSERT_TRUE(target);
  // Both the missing parent 片集 and the folder are created; the target is the first picture,
  // 01.JPG, inside it, and the name is the last folder.
  EXPECT_TRUE(fs::is_directory((dir / "片集/第一集")));
  EXPECT_EQ(target->path, folder + "/01.JPG");
  EXPECT_EQ(target->name, "第一集");
  EXPECT_EQ(r.filters, QStringList{"生成 JPG 序列图片|*.JPG"});
  EXPECT_EQ(project.Edit_VCDSVCDDVD_leixing, OutputKind::Pictures);
}

TEST(OutputCommands, ImageSequenceUsesTheFormatChosenInTheSizeWindow) {
  test::ScratchDir dir;
  Project project;
  addPhoto(project);
  Recorder r;
  // A trailing slash still yields the name seq, and the format chosen in the size window sets both
  // the file ending and the dialog filter.
  r.typedName = dir.qpath() + "/seq/";
  OutputInteraction i = r.interaction();
  i.confirmSize = [](OutputSizeWindow& w) { w.chooseFormat("TGA"); };
  auto target = PrepareOutput(project, OutputKind::Pictures, i);
  ASSERT_TRUE(target);
  EXPECT_EQ(target->path, dir.qpath() + "/seq/01.TGA");
  EXPECT_EQ(target->name, "seq");
  EXPECT_EQ(r.filters, QStringList{"生成 TGA 序列图片|*.TGA"});
}

TEST(OutputCommands, ImageSequenceRefusesANameThatExistsAndLeavesItAlone) {
  test::ScratchDir dir;
  test::writeFile(dir / "taken.txt", "keep me");
  fs::create_directory(dir / "folder");
  test::writeFile(dir / "folder/01.JPG", "old picture");
  // An existing file and an existing folder are both refused with the same message, and neither
  // the file nor the folder's picture is touched.
  for (const char* name : {"taken.txt", "folder"}) {
    Project project;
    addPhoto(project);
    Recorder r;
    r.typedName = dir.qpath() + "/" + name;
    EXPECT_FALSE(PrepareOutput(project, OutputKind::Pictures, r.interaction())) << name;
    EXPECT_EQ(r.messages, QStringList{"输入的文件名存在, 请更换保存的文件名！"});
  }
  EXPECT_EQ(test::readFile(dir / "taken.txt"), "keep me");
  EXPECT_EQ(test::readFile(dir / "folder/01.JPG"), "old picture");
}

TEST(OutputCommands, LyricTypeIsAskedOnlyWithMusicAndKaraoke) {
  struct Case {
    bool music;
    bool karaoke;
    int asked;
  };
  // The lyric type is asked once, and only when there is both a music row and a karaoke row.
  for (Case c : {Case{true, true, 1}, Case{false, true, 0}, Case{true, false, 0}}) {
    Project project;
    addPhoto(project);
    if (c.music) project.ListView_daoru_yinyue.append({"1", "song"});
    if (c.karaoke) project.suiListView_ksc.append({"1", "ksc"});
    Recorder r;
    r.typedName = "/out/a";
    ASSERT_TRUE(PrepareOutput(project, OutputKind::Dvd, r.interaction()));
    EXPECT_EQ(r.lyricChoices, c.asked) << c.music << c.karaoke;
  }
}

TEST(OutputCommands, TipsAndCaptionsOfTheButtons) {
  EXPECT_EQ(outputCommand(OutputKind::Vcd).tip, "画面效果最高达到1280*720");
  EXPECT_EQ(outputCommand(OutputKind::Svcd).tip, "画面效果最高达到1280*720");
  EXPECT_EQ(outputCommand(OutputKind::Avi).tip, "画面效果最高达到1920*1080");
  EXPECT_EQ(outputCommand(OutputKind::Mp4).caption, "MP4");
  EXPECT_EQ(outputCommand(OutputKind::Mp4).tip,
            "手机、电脑、电视和网站都能播放, 画面效果最高达到1920*1080");
  EXPECT_EQ(outputCommand(OutputKind::Pictures).caption, "序列图");
}

}  // namespace
}  // namespace solvane
