// Lyric and karaoke styles: defaults, "默认" resets, write-back, colours and placement.
#include <gtest/gtest.h>

#include "lyrics/colour_names.h"
#include "lyrics/display_lists.h"
#include "lyrics/lyric_styles.h"
#include "lyrics/lyric_words.h"
#include "lyrics/text_fonts.h"
#include "model/columns.h"

namespace solvane {
namespace {

// Colour numbers keep red in the low byte and blue in the high byte. So clRed is 255 (0x0000FF)
// and clBlue is 16711680 (0xFF0000). A name outside the table gives std::nullopt rather than a
// fallback colour.
TEST(ColourNames, StandardNamesMapToBgrNumbers) {
  struct Case {
    const char* name;
    int value;
  };
  const Case cases[] = {{"clWhite", 16777215}, {"clBlue", 16711680},  {"clRed", 255},
                        {"clBlack", 0},        {"clLime", 0x00FF00},  {"clYellow", 0x00FFFF},
                        {"clNavy", 0x800000},  {"clMaroon", 0x000080}};
  for (const Case& c : cases) EXPECT_EQ(colourValue(c.name), c.value) << c.name;
  EXPECT_GE(colourNames().size(), 16);
  EXPECT_EQ(colourValue("clNoSuch"), std::nullopt);
  // The reverse lookup maps a stored number back to its name, here 16711680 to clBlue.
  EXPECT_EQ(colourNameOf(16711680), QString("clBlue"));
}

// A round trip over the whole table. The ASSERT stops before the empty optional is dereferenced.
// The equality fails if two names shared one number, because the reverse lookup can return only
// one of them.
TEST(ColourNames, EveryNameHasItsOwnNumber) {
  for (const QString& name : colourNames()) {
    ASSERT_TRUE(colourValue(name)) << name.toStdString();
    EXPECT_EQ(colourNameOf(*colourValue(name)), name);
  }
}

TEST(ColourNames, StoredNumbersDrawInTheirColour) {
  // Stored text is read as a decimal number in the same byte order, so "16711680" draws as
  // QColor(0, 0, 255). Text that is not a number falls back to white.
  EXPECT_EQ(colourFromValueText("16711680"), QColor(0, 0, 255));
  EXPECT_EQ(colourFromValueText("255"), QColor(255, 0, 0));
  EXPECT_EQ(colourFromValueText("garbage"), QColor(Qt::white));
  // Converting a colour back packs red into the low byte: red 0x12, green 0x34 and blue 0x56 give
  // 0x563412.
  EXPECT_EQ(colourValueOf(QColor(0x12, 0x34, 0x56)), 0x563412);
}

// Placement on a 513 by 289 area with a 10 pixel margin at whichever edge the alignment names.
// Centring halves the spare space with C++ integer division, which truncates toward zero: (513 -
// 100) / 2 = 206 and (289 - 21) / 2 = 134.
TEST(LrcPlacement, FollowsAlignmentWithTruncatingDivision) {
  struct Case {
    const char* h;
    const char* v;
    int w, h_;
    QPoint at;
  };
  // Right and bottom give 513 - 100 - 10 = 403 and 289 - 20 - 10 = 259. A line wider than the area
  // gives (513 - 600) / 2 = -43.5, kept as -43 rather than floored to -44. Likewise (289 - 310) /
  // 2 = -10.5 is kept as -10.
  const Case cases[] = {{"zuobian", "shangmian", 100, 20, {10, 10}},
                        {"juzhong", "zhongjian", 100, 21, {206, 134}},
                        {"youbian", "xiamian", 100, 20, {403, 259}},
                        {"juzhong", "xiamian", 600, 20, {-43, 259}},  // wider than the area
                        {"juzhong", "zhongjian", 600, 310, {-43, -10}}};
  for (const Case& c : cases)
    EXPECT_EQ(lrcPlacement(513, 289, c.w, c.h_, c.h, c.v), c.at) << c.h << " " << c.v << " " << c.w;
  // The sample's font size is scaled in proportion to the area width over 513. So 10 * 1920 / 513
  // = 37.4 is kept as 37, and a 513 wide area leaves the size unchanged.
  EXPECT_EQ(lrcFontSizeOnArea(10, 1920), 37);
  EXPECT_EQ(lrcFontSizeOnArea(10, 513), 10);
}

// Every one of the nine alignment pairs is tried at three sizes, on the 513 by 289 sample and on a
// 1920 by 1080 frame.
TEST(LrcPlacement, TheSampleShowsTheFrameLineScaledDown) {
  const QSize sample(513, 289), frame(1920, 1080);
  for (const char* h : {"zuobian", "juzhong", "youbian"})
    for (const char* v : {"shangmian", "zhongjian", "xiamian"})
      for (const int size : {10, 25, 40}) {
        SCOPED_TRACE(std::string(h) + " " + v + " " + std::to_string(size));
        LrcStyle style;
        style.hAlign = h;
        style.vAlign = v;
        style.fontSize = size;
        const LrcLineLayout small = lrcLineLayout(style, QStringLiteral("此处歌词内容"), sample);
        const LrcLineLayout large = lrcLineLayout(style, QStringLiteral("此处歌词内容"), frame);
        // Both follow the placement rule for their own box on their own area.
        EXPECT_EQ(small.box.topLeft(),
                  lrcPlacement(513, 289, small.box.width(), small.box.height(), h, v));
        EXPECT_EQ(large.box.topLeft(),
                  lrcPlacement(1920, 1080, large.box.width(), large.box.height(), h, v));
        // The frame's line is the sample's, about 1920 / 513 times larger.
        const double scale = 1920.0 / 513.0;
        EXPECT_NEAR(large.box.width() / double(small.box.width()), scale, 0.35);
        EXPECT_NEAR(large.box.center().x() / 1920.0, small.box.center().x() / 513.0, 0.03);
        EXPECT_NEAR(large.box.center().y() / 1080.0, small.box.center().y() / 289.0, 0.05);
      }
}

TEST(LrcStyles, ImportDefaultsDrawWhiteBoldCentredAtTheBottom) {
  const LrcStyle style = defaultLrcStyle();
  // The nine cells are, in order: the colour name and its stored number, the size, the font, the
  // bold, italic and underline words ("wu" meaning off), then the horizontal and vertical
  // alignment.
  EXPECT_EQ(style.cells(), (QStringList{"clWhite", "16777215", "10", "黑体", "cuti", "wu", "wu",
                                        "juzhong", "xiamian"}));
  Project p;
  // The stored lyric row is sequence, name, type, path, bound music key and bound music name ("wu"
  // when unbound), followed by the style cells.
  p.ListView_daoru_LRC.append(QStringList{"1", "a", ".lrc", "/a.lrc", "wu", "wu"} + style.cells());
  // The stored size 10 is first scaled to 37 for a 1920 wide area, then converted from points to
  // pixels.
  const QFont font = lrcFont(p.ListView_daoru_LRC, 0, 1920);
  EXPECT_TRUE(font.bold());
  EXPECT_FALSE(font.italic());
  EXPECT_EQ(font.pixelSize(), pointsToPixels(37));
}

TEST(LrcStyles, DefaultButtonsResetTheirGroupOnly) {
  // The aggregate order is colorName, fontSize, fontName, bold, italic, underline, hAlign, vAlign.
  LrcStyle style{"clRed", 30, "宋体", false, true, true, "zuobian", "shangmian"};
  // Each reset touches only its own group, so resetting the colour leaves the size at 30.
  resetLrcColour(style);
  EXPECT_EQ(style.colorName, "clWhite");
  EXPECT_EQ(style.fontSize, 30);
  resetLrcFont(style);
  resetLrcFontSize(style);
  EXPECT_EQ(style.fontName, "黑体");
  EXPECT_EQ(style.fontSize, 10);
  // The font and size resets leave the style flags alone, so italic survives until the style
  // reset.
  EXPECT_TRUE(style.italic);
  // The style reset sets all three flags at once: bold on, italic and underline off. The
  // alignments wait for their own resets.
  resetLrcFontStyle(style);
  EXPECT_TRUE(style.bold);
  EXPECT_FALSE(style.italic);
  EXPECT_FALSE(style.underline);
  EXPECT_EQ(style.hAlign, "zuobian");
  resetLrcHAlign(style);
  resetLrcVAlign(style);
  EXPECT_EQ(style.hAlign, "juzhong");
  EXPECT_EQ(style.vAlign, "xiamian");
}

TEST(LrcStyles, WritingBackUpdatesTheRowAndItsListLine) {
  Project p;
  p.ListView_daoru_LRC.append(QStringList{"1", "a", ".lrc", "/a.lrc", "wu", "wu"} +
                              defaultLrcStyle().cells());
  // The list is built before the style changes, so writeLrcStyle must update the list line itself.
  rebuildLyricList(p, marker::unbound_lyric);
  const LrcStyle style{"clBlue", 24, "宋体", false, true, true, "youbian", "zhongjian"};
  // The write rewrites the stored row from lyric_col::color_name onward and also the matching list
  // line. The colour number is recomputed from the name (clBlue gives 16711680). Flags that are
  // off become "wu", and flags that are on become their own words.
  writeLrcStyle(p, 0, style);
  EXPECT_EQ(p.ListView_daoru_LRC.row(0).mid(lyric_col::color_name),
            (QStringList{"clBlue", "16711680", "24", "宋体", "wu", "xieti", "xiahuaxian", "youbian",
                         "zhongjian"}));
  // The list line drops the stored colour number. It shows the flags as bracketed words and the
  // alignments as display words, and unbound rows show the marker passed to rebuildLyricList.
  EXPECT_EQ(p.suiListView_geci_liebiao.row(0),
            (QStringList{"1", "a", ".lrc", "/a.lrc", "未绑定音乐", "clBlue", "24", "宋体",
                         "[斜体][下划线]", "歌词右边", "歌词在中间"}));
  // Reading the row back gives the same cells, so writing and reading agree for these values.
  EXPECT_EQ(LrcStyle::fromRow(p.ListView_daoru_LRC, 0).cells(), style.cells());
  // The size choices are 31 entries, from "10" to "40".
  EXPECT_EQ(styleFontSizes().first(), "10");
  EXPECT_EQ(styleFontSizes().last(), "40");
  EXPECT_EQ(styleFontSizes().size(), 31);
}

TEST(KaraokeStyles, NewRowsStartBoldButTheDefaultButtonClearsBold) {
  // Starts from the empty karaoke table of a fresh Project.
  Table ksc = Project().suiListView_ksc;
  // appendKaraokeRow returns the new row's index. The name is the file name without ".ksc". The
  // new row gets: clWhite text, clBlue fill, 黑体 at 25, bold "T", italic and underline "F", the
  // path, both colour numbers, and "jianti".
  const int row = appendKaraokeRow(ksc, "/songs/小城故事.ksc");
  EXPECT_EQ(ksc.row(row),
            (QStringList{"1", "小城故事", "clWhite", "clBlue", "黑体", "25", "T", "F", "F",
                         "/songs/小城故事.ksc", "16777215", "16711680", "jianti"}));
  KaraokeStyle style = KaraokeStyle::fromRow(ksc, row);
  style.colorName = "clYellow";
  style.fillColorName = "clRed";
  style.fontName = "宋体";
  style.fontSize = 33;
  style.italic = true;
  style.script = "fanti";
  // Unlike the lyric style reset, the karaoke style reset clears bold. It also clears the italic
  // set above.
  resetKaraokeFontStyle(style);
  writeKaraokeStyle(ksc, row, style);
  EXPECT_EQ(ksc.cell(row, ksc_col::bold), "F");
  EXPECT_EQ(ksc.cell(row, ksc_col::italic), "F");
  // Writing recomputes both numbers from the names: clYellow is 0x00FFFF = 65535 and clRed is 255.
  EXPECT_EQ(ksc.cell(row, ksc_col::color_value), "65535");
  EXPECT_EQ(ksc.cell(row, ksc_col::fill_color_value), "255");
  // The display row turns the T/F flags into display words, drops both colour numbers and shows
  // the script as a display word.
  EXPECT_EQ(karaokeDisplayRow(ksc, row),
            (QStringList{"1", "小城故事", "clYellow", "clRed", "宋体", "33", "无", "无", "无",
                         "/songs/小城故事.ksc", "繁体"}));

  // The Render variant scales the size by 1920 / 800. In the test's integer arithmetic, 33 * 1920
  // / 800 is 79 (79.2 exactly). The Preview variant keeps 33.
  const QFont frameFont = karaokeLabelFont(ksc, row, KscVariant::Render);
  EXPECT_EQ(frameFont.pixelSize(), pointsToPixels(33 * 1920 / 800));
  EXPECT_FALSE(frameFont.bold());
  EXPECT_EQ(karaokeLabelFont(ksc, row, KscVariant::Preview).pixelSize(), pointsToPixels(33));

  // The other groups' resets bring back the values a new row starts with.
  resetKaraokeColour(style);
  resetKaraokeFillColour(style);
  resetKaraokeFont(style);
  resetKaraokeFontSize(style);
  resetKaraokeScript(style);
  EXPECT_EQ(style.colorName, "clWhite");
  EXPECT_EQ(style.fillColorName, "clBlue");
  EXPECT_EQ(style.fontName, "黑体");
  EXPECT_EQ(style.fontSize, 25);
  EXPECT_EQ(style.script, "jianti");
}

// At 96 dots per inch a point is 4/3 of a pixel, kept as a whole pixel. So 12 gives 16, 10 gives
// 13 (13.33), 25 gives 33 (33.33) and 9 gives 12.
TEST(TextFonts, PointSizesAreMeasuredAt96Dpi) {
  EXPECT_EQ(pointsToPixels(12), 16);
  EXPECT_EQ(pointsToPixels(10), 13);
  EXPECT_EQ(pointsToPixels(25), 33);
  EXPECT_EQ(fontAtPoints("黑体", 9).pixelSize(), 12);
}

}  // namespace
}  // namespace solvane
