// The conversion job: format table, progress list, finishing and the stop command.
#include <QRegularExpression>

#include <gtest/gtest.h>

#include "model/sentinels.h"
#include "render/conversion_job.h"
#include "support/converter_test_album.h"
#include "support/fixtures.h"
#include "support/media_fixtures.h"

namespace solvane {
namespace {

using test::ScratchDir;

// One row of the format table: the inputs, then the expected preset, the TV standard expected with
// it, and the frame size.
struct TableCase {
  OutputKind kind;
  TvStandard tv;
  Quality quality;
  std::optional<FormatPreset> format;
  TvStandard standard;
  std::optional<QSize> size;
};

class FormatTable : public testing::TestWithParam<TableCase> {};

TEST_P(FormatTable, GivesThePresetAndFrameSizeCalls) {
  const TableCase& c = GetParam();
  const FormatChoice choice = formatFor(c.kind, c.tv, c.quality);
  EXPECT_EQ(choice.format, c.format);
  // The standard is compared only when a preset is expected, so for rows without one that column
  // is not checked.
  if (c.format) {
    EXPECT_EQ(choice.standard, c.standard);
  }
  EXPECT_EQ(choice.frameSize, c.size);
}

const QSize kHd(1920, 1080);
const QSize kSd(1280, 720);
// High quality gives 1920 × 1080 for DVD and SVCD, but VCD stays at 1280 × 720 at either quality.
// AVI and MP4 get no preset, and pictures get 1920 × 1080 at either quality.
const TableCase kTable[] = {
    {OutputKind::Dvd, TvStandard::Ntsc, Quality::High, FormatPreset::Dvd, TvStandard::Ntsc, kHd},
    {OutputKind::Dvd, TvStandard::Pal, Quality::Normal, FormatPreset::Dvd, TvStandard::Pal, kSd},
    {OutputKind::Vcd, TvStandard::Pal, Quality::High, FormatPreset::Vcd, TvStandard::Pal, kSd},
    {OutputKind::Vcd, TvStandard::Ntsc, Quality::Normal, FormatPreset::Vcd, TvStandard::Ntsc, kSd},
    {OutputKind::Svcd, TvStandard::Ntsc, Quality::High, FormatPreset::Svcd, TvStandard::Ntsc, kHd},
    {OutputKind::Svcd, TvStandard::Pal, Quality::Normal, FormatPreset::Svcd, TvStandard::Pal, kSd},
    {OutputKind::Avi, TvStandard::Ntsc, Quality::High, std::nullopt, TvStandard::Pal, kHd},
    {OutputKind::Avi, TvStandard::Pal, Quality::Normal, std::nullopt, TvStandard::Pal, kSd},
    {OutputKind::Mp4, TvStandard::Ntsc, Quality::High, std::nullopt, TvStandard::Pal, kHd},
    {OutputKind::Mp4, TvStandard::Pal, Quality::Normal, std::nullopt, TvStandard::Pal, kSd},
    {OutputKind::Pictures, TvStandard::Pal, Quality::High, std::nullopt, TvStandard::Pal, kHd},
    {OutputKind::Pictures, TvStandard::Pal, Quality::Normal, std::nullopt, TvStandard::Pal, kHd},
};
INSTANTIATE_TEST_SUITE_P(Rows, FormatTable, testing::ValuesIn(kTable));

// A stand-in make-album window: counts what the job asks of it and fires the finishing timer
// when events run, as the window's event loop would.
struct FakeWindow {
  // Set after the job is built, because the host lambdas need the job to call FinishAlbum.
  ConversionJob* job = nullptr;
  bool timerArmed = false;
  int arms = 0;
  int closes = 0;
  std::vector<QString> openedFolders;
  int frameSteps = 0;
  std::function<void(int)> onFrameStep;

  ConversionHost host() {
    ConversionHost h;
    // An armed finishing timer fires whenever the job lets events run, calling FinishAlbum from
    // inside the conversion.
    h.processEvents = [this] {
      if (timerArmed) job->FinishAlbum();
    };
    h.armFinishTimer = [this] {
      timerArmed = true;
      // Every arming is counted, so tests can check that finishing was armed exactly once.
      ++arms;
    };
    h.disarmFinishTimer = [this] { timerArmed = false; };
    h.closeWindow = [this] { ++closes; };
    h.openFolder = [this](const QString& folder) { openedFolders.push_back(folder); };
    // The hook sees the count before it is raised, so step 3 is the fourth frame.
    h.frameStep = [this] {
      if (onFrameStep) onFrameStep(frameSteps);
      ++frameSteps;
    };
    return h;
  }
};

class ConversionJobTest : public testing::Test {
 protected:
  // The run and library roots are the same folder, so staged files and the output sit together
  // under dir_.
  ConversionJobTest() : workspace_(dir_.qpath(), dir_.qpath()) {}

  AlbumOrder order(int frames, OutputKind kind = OutputKind::Vcd) {
    AlbumOrder o;
    const QString frame = QString::fromStdString((dir_ / "frame.bmp").string());
    // Every frame entry is the same published 64 × 36 picture.
    handoff_->publish(frame, test::albumPicture(0, 64, 36));
    for (int i = 0; i < frames; ++i) o.ListBox_Video << frame;
    o.Edit_VCDSVCDDVD_leixing = kind;
    o.Edit_VCDSVCDDVD_zhishi = TvStandard::Pal;
    // VCD, PAL and normal quality give 1280 × 720 by the table above, which the first test checks
    // in the output.
    o.Edit_huanmian_zhiliang = Quality::Normal;
    o.Edit_tongbu_shezhi = LengthRule::Photos;
    // Video and audio both go to one file, album.mpg.
    o.edVideoOut = o.edAudioOut = QString::fromStdString((dir_ / "album.mpg").string());
    return o;
  }

  ScratchDir dir_;
  Workspace workspace_;
  std::shared_ptr<FrameHandoff> handoff_ = std::make_shared<FrameHandoff>();
  FakeWindow window_;
};

TEST_F(ConversionJobTest, FinishedAlbumLogsItsLinesAndArmsTheFinishingOnce) {
  ConversionJob job(workspace_, window_.host(), handoff_);
  window_.job = &job;
  test::makeToneWav(dir_ / "song.wav", 0.5, 8000, 1);
  // 26 frames and a 0.5 s mono tone at 8000 Hz, which is 4000 samples.
  AlbumOrder o = order(26);
  o.ListBox_Audio << QString::fromStdString((dir_ / "song.wav").string());
  job.ConvertAlbum(o);

  const QStringList& lines = job.lstProgress();
  ASSERT_GE(lines.size(), 6);
  EXPECT_EQ(lines[0], "Total frames:  26");
  EXPECT_EQ(lines[1], "Total samples: 4000");
  EXPECT_EQ(lines[2], "Starting conversion...");
  EXPECT_EQ(lines[3], "Preparing conversion...");
  const QStringList counts = lines.filter(
      QRegularExpression("^Frame: \\d+, Sample: \\d+, Time Left: \\d\\d:\\d\\d:\\d\\d$"));
  EXPECT_EQ(counts.size(), 1) << lines.join("\n").toStdString();
  EXPECT_TRUE(lines.contains("Multiplexing done: 100%"));
  // Processing time is the second-to-last line and stays under a minute.
  EXPECT_TRUE(lines[lines.size() - 2].startsWith("Processing time: 00:00:"))
      << lines[lines.size() - 2].toStdString();
  EXPECT_EQ(lines.last(), "Conversion ended.");
  // There is one frame step per frame, and the finishing is armed once at the end.
  EXPECT_EQ(window_.frameSteps, 26);
  EXPECT_EQ(window_.arms, 1);
  const test::MediaFacts facts = test::readMedia(dir_ / "album.mpg");
  EXPECT_EQ(facts.video.width, 1280);
  EXPECT_EQ(facts.video.height, 720);
}

TEST_F(ConversionJobTest, EmptyListsConvertNothingAndWaitForTheStopCommand) {
  ConversionJob job(workspace_, window_.host(), handoff_);
  window_.job = &job;
  // With no frames and no audio nothing is written; finishing is neither armed nor the window
  // closed, and the job waits for StopCommand.
  job.ConvertAlbum(order(0));
  EXPECT_EQ(job.lstProgress(),
            (QStringList{"Total frames:  0", "Total samples: 0", "Nothing to convert."}));
  EXPECT_EQ(window_.arms, 0);
  EXPECT_EQ(window_.closes, 0);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "album.mpg"));
}

TEST_F(ConversionJobTest, StopAbortsTheConversionAndFinishesOnceWithTheFolderOpened) {
  ConversionJob job(workspace_, window_.host(), handoff_);
  window_.job = &job;
  job.CheckBox_daikai_wenjianjia = true;
  // The stop is issued from inside the fourth frame step.
  window_.onFrameStep = [&](int step) {
    if (step == 3) job.StopCommand();
  };
  // Leftover intermediate files in the workspace that the stopped job must delete.
  test::writeFile(dir_ / "smxcwjj" / "tp_load" / "tp_load_1.bmp", "frame");
  test::writeFile(dir_ / "smxcwjj" / "tp_wjj" / "pic" / "picture_0.rar", "jpeg");
  // There are 200 frames, so only a working stop ends the conversion this early.
  job.ConvertAlbum(order(200));

  EXPECT_LE(window_.frameSteps, 5);  // the stop takes effect within a frame
  EXPECT_EQ(window_.arms, 1);        // only the stop armed the finishing
  EXPECT_EQ(window_.closes, 1);
  ASSERT_EQ(window_.openedFolders.size(), 1u);
  // CheckBox_daikai_wenjianjia is set, so the workspace root, dir_, is opened once on finishing.
  EXPECT_EQ(window_.openedFolders[0], dir_.qpath());
  EXPECT_FALSE(std::filesystem::exists(dir_ / "album.mpg"));
  // Neither the output nor a partial .part file may remain.
  EXPECT_FALSE(std::filesystem::exists(dir_ / "album.mpg.part"));
  EXPECT_FALSE(std::filesystem::exists(dir_ / "smxcwjj" / "tp_load" / "tp_load_1.bmp"));
  EXPECT_FALSE(std::filesystem::exists(dir_ / "smxcwjj" / "tp_wjj" / "pic" / "picture_0.rar"));
  EXPECT_EQ(job.lstProgress().last(), "Conversion ended.");
  // The second-to-last line reports the removal.
  EXPECT_NE(job.lstProgress()[job.lstProgress().size() - 2].indexOf("removed"), -1);
  job.FinishAlbum();  // a late timer does nothing more
  EXPECT_EQ(window_.closes, 1);
}

TEST_F(ConversionJobTest, StopBeforeTheConversionStartsWritesNothing) {
  ConversionHost host = window_.host();
  ConversionJob* jobPointer = nullptr;
  // The stop arrives through the line hook as soon as the conversion announces its start, before
  // any frame.
  host.lineAdded = [&](const QString& line) {
    if (line == "Starting conversion...") jobPointer->StopCommand();
  };
  ConversionJob job(workspace_, host, handoff_);
  // Assigned after construction; the hook first fires during ConvertAlbum.
  jobPointer = &job;
  window_.job = &job;
  job.ConvertAlbum(order(10));
  EXPECT_EQ(window_.frameSteps, 0);
  EXPECT_EQ(window_.closes, 1);
  EXPECT_EQ(window_.arms, 1);
  EXPECT_EQ(job.lstProgress().last(), "Conversion ended.");
  EXPECT_FALSE(std::filesystem::exists(dir_ / "album.mpg"));
}

TEST_F(ConversionJobTest, ErrorIsLoggedOnceAndTheAlbumStillFinishes) {
  ConversionJob job(workspace_, window_.host(), handoff_);
  window_.job = &job;
  // A file with an .mp3 name but text content, so audio decoding fails.
  test::writeFile(dir_ / "broken.mp3", "no sound here");
  AlbumOrder o = order(5, OutputKind::Dvd);
  o.ListBox_Audio << QString::fromStdString((dir_ / "broken.mp3").string());
  job.ConvertAlbum(o);
  // The failure is logged once, in a line naming the file.
  const QStringList errors = job.lstProgress().filter("broken.mp3");
  EXPECT_EQ(errors.size(), 1) << job.lstProgress().join("\n").toStdString();
  EXPECT_EQ(job.lstProgress().last(), "Conversion ended.");
  EXPECT_EQ(window_.arms, 1);
  // No output file is left, though the album still finishes.
  EXPECT_FALSE(std::filesystem::exists(dir_ / "album.mpg"));
}

TEST_F(ConversionJobTest, ProgressListKeepsTheLast32000Lines) {
  ConversionJob job(workspace_, window_.host(), handoff_);
  // Adding 32005 lines to a list capped at 32000 drops the five oldest, 0 to 4.
  for (int i = 0; i < 32005; ++i) job.AddProgressLine(QString::number(i));
  EXPECT_EQ(job.lstProgress().size(), 32000);
  EXPECT_EQ(job.lstProgress().first(), "5");
  EXPECT_EQ(job.lstProgress().last(), "32004");
}

}  // namespace
}  // namespace solvane
