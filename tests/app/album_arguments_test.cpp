/*
 * Tests for the album command-line parser, for expanding photo arguments, and for applying parsed
 * options to a Project. parse splits one line on spaces and drops empty parts, so each test writes
 * its command as a single string. The tests cover the defaults, both the "--opt value" and
 * "--opt=value" spellings, case-insensitive values, "--" ending the options, error messages that
 * name each mistake, the optional seed, the help text, folder expansion, and the fall-back to the
 * photo length rule when the project has no music.
 */
#include "app/album_arguments.h"

#include <gtest/gtest.h>

#include "model/error.h"
#include "model/project.h"
#include "model/sentinels.h"
#include "support/fixtures.h"

namespace solvane {
namespace {

AlbumOptions parse(const QString& line) {
  return parseAlbumArguments(line.split(QLatin1Char(' '), Qt::SkipEmptyParts));
}

TEST(AlbumOptions, DefaultsAreDvdPalHighQualityFollowingThePhotos) {
  // Only -o and the photos are given, so every other field shows its default.
  const AlbumOptions o = parse("-o out/album a.jpg b.jpg");
  EXPECT_EQ(o.output, "out/album");
  EXPECT_EQ(o.kind, OutputKind::Dvd);
  EXPECT_EQ(o.tv, TvStandard::Pal);
  EXPECT_EQ(o.quality, Quality::High);
  EXPECT_EQ(o.length, LengthRule::Photos);
  EXPECT_FALSE(o.loops.music_loop);
  EXPECT_TRUE(sameCrops(o.crops, CropSettings{}));
  EXPECT_EQ(o.photos, (QStringList{"a.jpg", "b.jpg"}));
}

TEST(AlbumOptions, EveryOptionIsReadInBothSpellingsAndAnyLetterCase) {
  // Lower-case "xltp" still selects Pictures, "bmp" comes back as "BMP", and "--odd-name.jpg"
  // after "--" is taken as a photo, not an option.
  const AlbumOptions o = parse(
      "--kind=xltp --format bmp --tv ntsc --quality=normal --length music --loop-pictures "
      "--landscape-crop template --portrait-crop=template --music s1.mp3 --music=s2.mp3 "
      "--lyrics s1.lrc --loop-music --library /opt/lib --output seq p1.jpg -- --odd-name.jpg");
  EXPECT_EQ(o.kind, OutputKind::Pictures);
  EXPECT_EQ(o.format, "BMP");
  EXPECT_EQ(o.tv, TvStandard::Ntsc);
  EXPECT_EQ(o.quality, Quality::Normal);
  EXPECT_EQ(o.length, LengthRule::Music);
  EXPECT_TRUE(o.loops.picture_loop);
  EXPECT_TRUE(o.loops.music_loop);
  EXPECT_EQ(o.crops.landscape, CropSettings::Landscape::moren);
  EXPECT_EQ(o.crops.portrait, CropSettings::Portrait::moren);
  EXPECT_EQ(o.music, (QStringList{"s1.mp3", "s2.mp3"}));
  EXPECT_EQ(o.lyrics, QStringList{"s1.lrc"});
  EXPECT_EQ(o.output, "seq");
  EXPECT_EQ(o.library, "/opt/lib");
  EXPECT_EQ(o.photos, (QStringList{"p1.jpg", "--odd-name.jpg"}));
}

TEST(AlbumOptions, MistakesAreRefusedWithAMessageNamingThem) {
  struct Case {
    const char* line;
    const char* says;
  };
  // Each case pairs a command that must be refused with text that the error message must contain.
  // The text is a fragment, not the whole message.
  const Case cases[] = {
      {"a.jpg", "-o OUTPUT"},
      {"-o x", "没有添加相片文件！"},
      {"-o x --kind WMV a.jpg", "--kind"},
      {"-o x --tv SECAM a.jpg", "PAL|NTSC"},
      {"-o x --quality best a.jpg", "high|normal"},
      {"-o x --lyric-type karaoke a.jpg", "lrc|ksc|both"},
      {"-o x --format PNG --kind XLTP a.jpg", "JPG|BMP|TGA|PCX"},
      {"-o x --format BMP a.jpg", "--format applies only"},
      {"-o x --length music a.jpg", "--length music needs"},
      {"-o x --loop-music a.jpg", "--loop-music needs"},
      {"-o x --music s.mp3 --loop-pictures a.jpg", "--loop-pictures applies only"},
      {"-o x --frobnicate a.jpg", "unknown option --frobnicate"},
      {"-o x --seed many a.jpg", "--seed: \"many\" is not a whole number"},
      {"-o x --seed -3 a.jpg", "--seed: \"-3\""},
      {"-o x --seed 4294967296 a.jpg", "0 to 4294967295"},
      {"-o x a.jpg --music", "--music needs a value"},
  };
  // If parse does not throw, ADD_FAILURE records it. An exception of any other type escapes the
  // loop and fails the test.
  for (const Case& c : cases) {
    try {
      parse(c.line);
      ADD_FAILURE() << c.line << " was accepted";
    } catch (const Error& e) {
      EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.says))) << c.line << ": " << e.what();
    }
  }
}

TEST(AlbumOptions, Mp4IsAKindAndTheSeedIsKeptOnlyWhenGiven) {
  const AlbumOptions o = parse("-o x --kind mp4 --seed=4294967295 a.jpg");
  EXPECT_EQ(o.kind, OutputKind::Mp4);
  // 4294967295 is accepted, while 4294967296 is refused above, so the seed range is that of an
  // unsigned 32-bit value.
  EXPECT_EQ(o.drawSeed, 4294967295u);
  // When --seed is absent, drawSeed tests false, so "not given" is kept apart from any given
  // number.
  EXPECT_FALSE(parse("-o x a.jpg").drawSeed);
}

TEST(AlbumOptions, HelpNeedsNothingElseAndExplainsEveryOption) {
  // --help alone, with no -o and no photos, parses without error.
  EXPECT_TRUE(parse("--help").help);
  const QString usage = albumUsage();
  for (const char* option :
       {"--output", "--kind", "--format", "--tv", "--quality", "--length", "--loop-music",
        "--loop-pictures", "--landscape-crop", "--portrait-crop", "--music", "--lyrics",
        "--overwrite", "--library", "--seed", "--help"})
    EXPECT_TRUE(usage.contains(option)) << option;
}

TEST(AlbumOptions, FoldersExpandToTheirJpegFilesInNameOrder) {
  test::ScratchDir dir;
  for (const char* name : {"b.JPG", "a.jpeg", "c.jpg", "notes.txt", "d.png"})
    test::writeFile(dir / "set" / name, "x");
  test::writeFile(dir / "single.jpg", "x");
  const QString set = dir.qpath() + "/set";
  const QStringList photos = expandPhotoArguments({dir.qpath() + "/single.jpg", set});
  // Arguments keep their order, and a folder's files come sorted by name: a, b, c.
  EXPECT_EQ(photos, (QStringList{dir.qpath() + "/single.jpg", set + "/a.jpeg", set + "/b.JPG",
                                 set + "/c.jpg"}));
}

TEST(AlbumOptions, MissingPathsAndEmptyFoldersAreRefused) {
  test::ScratchDir dir;
  test::writeFile(dir / "empty/readme.txt", "x");
  // A missing file and a folder with no JPEG files both throw.
  EXPECT_THROW(expandPhotoArguments({dir.qpath() + "/nothing.jpg"}), Error);
  EXPECT_THROW(expandPhotoArguments({dir.qpath() + "/empty"}), Error);
}

TEST(AlbumOptions, SettingsReachTheProjectAndMusicRuleNeedsMusic) {
  Project project;
  AlbumOptions o = parse(
      "-o x --tv NTSC --quality normal --length music --loop-pictures "
      "--landscape-crop template --music s.mp3 a.jpg");
  // The music row is added after parsing, so applyAlbumSettings sees a project that has music.
  project.ListView_daoru_yinyue.append({"1", "s", ".mp3", "s.mp3", "00:00:10", "250"});
  applyAlbumSettings(project, o);
  EXPECT_EQ(project.Edit_VCDSVCDDVD_zhishi, TvStandard::Ntsc);
  EXPECT_EQ(project.Edit_huanmian_zhiliang, Quality::Normal);
  EXPECT_EQ(project.Edit_tongbu_shezhi, LengthRule::Music);
  EXPECT_TRUE(project.album_loops.picture_loop);
  EXPECT_EQ(project.crop_settings.landscape, CropSettings::Landscape::moren);

  Project silent;  // the music failed to import: the album follows the photographs
  applyAlbumSettings(silent, o);
  // Without music rows the music rule is replaced by the photo rule, and the picture loop that was
  // asked for is switched off as well.
  EXPECT_EQ(silent.Edit_tongbu_shezhi, LengthRule::Photos);
  EXPECT_FALSE(silent.album_loops.picture_loop);
}

}  // namespace
}  // namespace solvane
