/*
 * Checks that each requested Chinese family name, Latin or Chinese, resolves through Qt's font
 * matching to an installed family whose name starts with one of the case's accepted prefixes. It
 * also checks that the resolved font really renders CJK text. drawText paints a string into a
 * small white image and inkedPixels counts its dark pixels, so the test compares real glyph output
 * instead of trusting the reported family name. A separate test only asserts that fontAliasFile()
 * returns a non-empty path.
 */
#include "model/fonts.h"

#include <QFont>
#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <QRawFont>

#include <gtest/gtest.h>

namespace solvane {
namespace {

struct FontCase {
  const char* id;  // test name
  const char* requested;
  // Matched with startsWith, so any style or weight suffix after the prefix still passes.
  QStringList acceptable;  // family prefixes
};

// Makes gtest print the requested name in failure messages, not the raw bytes of the struct.
void PrintTo(const FontCase& c, std::ostream* os) { *os << c.requested; }

class ChineseFontNames : public testing::TestWithParam<FontCase> {};

QImage drawText(const QFont& font, const QString& text) {
  QImage image(120, 60, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setFont(font);
  painter.setPen(Qt::black);
  painter.drawText(image.rect(), Qt::AlignCenter, text);
  return image;
}

// A pixel counts as ink when its grey level is below 128, the midpoint of 0..255; on the white
// background only drawn strokes fall below it.
int inkedPixels(const QImage& image) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) n += qGray(image.pixel(x, y)) < 128;
  return n;
}

TEST(FontAliases, TheAliasFileShipsBesideThePrograms) { EXPECT_FALSE(fontAliasFile().isEmpty()); }

TEST_P(ChineseFontNames, ResolveToACjkFontThatHasTheGlyphs) {
  const FontCase& c = GetParam();
  QFont font(QString::fromUtf8(c.requested));
  font.setPixelSize(32);
  const QString used = QFontInfo(font).family();
  bool cjk = false;
  for (const QString& prefix : c.acceptable) cjk |= used.startsWith(prefix);
  EXPECT_TRUE(cjk) << c.requested << " resolves to " << used.toStdString();

  // QFontInfo only names the family chosen; the raw font of that same QFont is what
  // supportsCharacter checks glyph by glyph.
  const QRawFont raw = QRawFont::fromFont(font);
  ASSERT_TRUE(raw.isValid());
  for (QChar ch : QStringLiteral("月亮代表我的心")) {
    EXPECT_TRUE(raw.supportsCharacter(ch))
        << c.requested << " lacks U+" << QString::number(ch.unicode(), 16).toStdString();
  }
  // Two different characters draw two different pictures: a missing glyph draws the
  // same box for both.
  const QImage yue = drawText(font, QStringLiteral("月"));
  const QImage xin = drawText(font, QStringLiteral("心"));
  // More than 20 dark pixels rules out a character that renders as nothing at all.
  EXPECT_GT(inkedPixels(yue), 20);
  EXPECT_GT(inkedPixels(xin), 20);
  EXPECT_NE(yue, xin);
}

INSTANTIATE_TEST_SUITE_P(
    WindowsNames, ChineseFontNames,
    testing::Values(FontCase{"Heiti", "黑体", {"Noto Sans CJK", "WenQuanYi"}},
                    FontCase{"SimHei", "SimHei", {"Noto Sans CJK", "WenQuanYi"}},
                    FontCase{"Yahei", "微软雅黑", {"Noto Sans CJK", "WenQuanYi"}},
                    FontCase{"MicrosoftYaHei", "Microsoft YaHei", {"Noto Sans CJK", "WenQuanYi"}},
                    FontCase{"Songti", "宋体", {"Noto Serif CJK", "WenQuanYi"}},
                    FontCase{"SimSun", "SimSun", {"Noto Serif CJK", "WenQuanYi"}}),
    [](const testing::TestParamInfo<FontCase>& info) { return std::string(info.param.id); });

}  // namespace
}  // namespace solvane
