/*
 * Maps output kinds to and from their words, gives the crop captions, and holds the fixed size
 * lists the output-size window picks from. The window's prepare sets kind and quality, then
 * selects the entry matching the quality's frame size. chooseSize fills the size text, width,
 * height and type field from that list, and size() reads the entry back. Every size index is
 * looked up through outputSizes(kind), so kind must be set before a size is chosen.
 */
#include "model/album_choices.h"

#include "model/error.h"
#include "model/sentinels.h"

namespace solvane {
namespace {

// Pairs the nth width with the nth height. Heights must hold at least as many values as widths,
// because its iterator is advanced without a check.
std::vector<OutputSize> pairedSizes(std::initializer_list<int> widths,
                                    std::initializer_list<int> heights) {
  std::vector<OutputSize> sizes;
  auto h = heights.begin();
  for (int w : widths) sizes.push_back({w, *h++});
  return sizes;
}

struct KindWord {
  OutputKind kind;
  QLatin1String word;
};
// One table serves both directions, so kindWord and outputKindNamed agree on every word.
constexpr KindWord kKindWords[] = {
    {OutputKind::Vcd, word::VCD}, {OutputKind::Svcd, word::SVCD},
    {OutputKind::Dvd, word::DVD}, {OutputKind::Avi, word::AVI},
    {OutputKind::Mp4, word::MP4}, {OutputKind::Pictures, word::XLTP},
};

}  // namespace

QString kindWord(OutputKind kind) {
  for (const KindWord& k : kKindWords)
    if (k.kind == kind) return k.word;
  // Reached only for a kind missing from the table.
  return {};
}

std::optional<OutputKind> outputKindNamed(const QString& text) {
  // The comparison ignores case, so "mp4" and "Mp4" both give Mp4.
  for (const KindWord& k : kKindWords)
    if (text.compare(k.word, Qt::CaseInsensitive) == 0) return k.kind;
  return std::nullopt;
}

QString tvWord(TvStandard standard) {
  return standard == TvStandard::Ntsc ? QStringLiteral("NTSC") : QStringLiteral("PAL");
}

bool isDiscKind(OutputKind kind) {
  return kind == OutputKind::Vcd || kind == OutputKind::Svcd || kind == OutputKind::Dvd;
}

QString cropCaption(CropSettings::Landscape choice) {
  return choice == CropSettings::Landscape::quanping
             ? QStringLiteral("横照片剪裁成全屏效果")
             : QStringLiteral("横照片剪裁成模板特效默认效果");
}

QString cropCaption(CropSettings::Portrait choice) {
  return choice == CropSettings::Portrait::jubufangda
             ? QStringLiteral("竖照片剪裁成局部放大效果")
             : QStringLiteral("竖照片使用模板特效默认效果");
}

bool sameCrops(const CropSettings& a, const CropSettings& b) {
  return a.landscape == b.landscape && a.portrait == b.portrait;
}

QString OutputSize::text() const {
  return QString::number(width) + QStringLiteral(" × ") + QString::number(height);
}

const std::vector<OutputSize>& outputSizes(OutputKind kind) {
  // Both lists share their first five entries. The VCD list stops at 1280 × 720, while the other
  // kinds go on to 1920 × 1080. The lists are static, so the returned references stay valid.
  static const std::vector<OutputSize> vcd =
      pairedSizes({320, 464, 640, 800, 1280}, {176, 256, 368, 480, 720});
  static const std::vector<OutputSize> others = pairedSizes(
      {320, 464, 640, 800, 1280, 1440, 1600, 1920}, {176, 256, 368, 480, 720, 816, 896, 1080});
  return kind == OutputKind::Vcd ? vcd : others;
}

OutputSize qualityFrameSize(OutputKind kind, Quality quality) {
  const OutputSize sd{1280, 720};
  const OutputSize hd{1920, 1080};
  if (kind == OutputKind::Vcd) return sd;
  if (kind == OutputKind::Pictures) return hd;
  return quality == Quality::Normal ? sd : hd;
}

// Traced: DVD at normal quality wants 1280 × 720, found at index 4; DVD at high quality wants 1920
// × 1080, index 7; VCD always wants 1280 × 720, index 4. If the wanted size were absent, the last
// entry is returned.
int defaultOutputSizeIndex(OutputKind kind, Quality quality) {
  const auto& sizes = outputSizes(kind);
  const OutputSize wanted = qualityFrameSize(kind, quality);
  for (int i = 0; i < static_cast<int>(sizes.size()); ++i)
    if (sizes[i] == wanted) return i;
  return static_cast<int>(sizes.size()) - 1;
}

const QStringList& imageSequenceFormats() {
  static const QStringList formats = {"JPG", "BMP", "TGA", "PCX"};
  return formats;
}

void OutputSizeWindow::prepare(OutputKind outputKind, Quality outputQuality) {
  kind = outputKind;
  quality = outputQuality;
  // The format and the cancel flag are reset before choosing, so a window reused for another album
  // starts from JPG and uncancelled.
  format = imageSequenceFormats().first();
  Edit_quxiao = false;
  chooseSize(defaultOutputSizeIndex(kind, quality));
}

void OutputSizeWindow::chooseSize(int index) {
  const auto& sizes = outputSizes(kind);
  // An index outside the kind's list throws before any field changes, leaving the previous choice
  // intact.
  if (index < 0 || index >= static_cast<int>(sizes.size()))
    throw Error(QStringLiteral("no output size entry %1 for %2").arg(index).arg(kindWord(kind)));
  selected = index;
  current_size_text = sizes[index].text();
  Edit_chicun_width = sizes[index].width;
  Edit_chicun_height = sizes[index].height;
  // Image sequences show the format in the type field, and any new size puts the format back to
  // the first one.
  if (kind == OutputKind::Pictures) {
    format = imageSequenceFormats().first();
    type_field = format;
  } else {
    type_field = kindWord(kind);
  }
}

void OutputSizeWindow::chooseDefault() { chooseSize(defaultOutputSizeIndex(kind, quality)); }

void OutputSizeWindow::chooseFormat(const QString& chosen) {
  // The match is case-sensitive, so "jpg" in lower case is rejected.
  if (!imageSequenceFormats().contains(chosen))
    throw Error(QStringLiteral("unknown picture format \"%1\" (JPG, BMP, TGA or PCX)").arg(chosen));
  format = chosen;
  type_field = chosen;
}

void OutputSizeWindow::close() { Edit_quxiao = true; }

bool OutputSizeWindow::cancelled() const { return Edit_quxiao; }

// Call after prepare or chooseSize: while selected is still -1, at throws std::out_of_range.
OutputSize OutputSizeWindow::size() const { return outputSizes(kind).at(selected); }

// The width changes exactly when formatChoiceVisible changes, so both follow the kind.
int OutputSizeWindow::windowWidth() const { return formatChoiceVisible() ? 730 : 660; }

bool OutputSizeWindow::formatChoiceVisible() const { return kind == OutputKind::Pictures; }

}  // namespace solvane
