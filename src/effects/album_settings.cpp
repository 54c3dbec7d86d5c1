/*
 * Stores the album-length rule, TV system and picture quality straight into the project's fields
 * and reads them back as the main window's summary lines. The summary reads the five table counts
 * and the three settings when it is called, so it must be rebuilt after any change. It keeps no
 * state of its own.
 */
#include "effects/album_settings.h"

#include "model/project.h"

namespace solvane {

void ChoosePhotoLength(Project& project) {
  // Switching to the photograph rule also clears the picture loop. Switching to music leaves the
  // loops as they are.
  project.Edit_tongbu_shezhi = LengthRule::Photos;
  project.album_loops.picture_loop = false;
}

void ChooseMusicLength(Project& project) { project.Edit_tongbu_shezhi = LengthRule::Music; }

bool followsMusic(const Project& project) {
  return project.Edit_tongbu_shezhi == LengthRule::Music;
}

void ChooseTvSystem(Project& project, TvStandard system) {
  project.Edit_VCDSVCDDVD_zhishi = system;
}

void ChooseQuality(Project& project, Quality quality) { project.Edit_huanmian_zhiliang = quality; }

QStringList settingsSummary(const Project& project) {
  auto count = [](const Table& t, const char* unit) {
    return QString::number(t.count()) + QString::fromUtf8(unit);
  };
  // Only the two named values are tested: any quality other than Normal reads "高清画质", and any
  // standard other than Ntsc reads "PAL制式".
  const bool normal = project.Edit_huanmian_zhiliang == Quality::Normal;
  const bool ntsc = project.Edit_VCDSVCDDVD_zhishi == TvStandard::Ntsc;
  // The line order is fixed: five counts, then quality, TV system and length. A table with 3 rows
  // gives, for example, "相片数量:3张".
  return {
      QStringLiteral("相片数量:") + count(project.ListView_daoruxiangpian, "张"),
      QStringLiteral("音乐数量:") + count(project.ListView_daoru_yinyue, "个"),
      QStringLiteral("歌词数量:") + count(project.ListView_daoru_LRC, "个"),
      QStringLiteral("文字特效:") + count(project.ListView_Label, "个"),
      QStringLiteral("画面特效:") + count(project.ListView_Image, "个"),
      QStringLiteral("画面质量:") +
          (normal ? QStringLiteral("一般画质") : QStringLiteral("高清画质")),
      QStringLiteral("电视制式:") + (ntsc ? QStringLiteral("NTSC制式") : QStringLiteral("PAL制式")),
      QStringLiteral("相册长度:") +
          (followsMusic(project) ? QStringLiteral("音乐为准") : QStringLiteral("相片为准")),
  };
}

}  // namespace solvane
