#pragma once
// The whole project of one run: every table and state field the main window owns. The
// windows and the command line share one Project; nothing here is saved between runs.
#include <optional>

#include <QString>
#include <QStringList>

#include "model/album_choices.h"
#include "model/table.h"
#include "model/window_layout.h"

namespace solvane {

// How a pane shows its rows: thumbnail cells ("图标") or the list ("列表").
enum class PaneView { Thumbnails, List };

struct Project {
  Project();

  // --- Photographs ---------------------------------------------------------------------
  Table ListView_daoruxiangpian;                 // imported photographs, album order
  Table ListView_daoruxiangpianchuli;            // staging rows of the current import
  Table ListView_daoruxiangpian_tuodong_linshi;  // drag scratch copy

  // --- Template catalogs and random pools ----------------------------------------------
  Table ListView_mobancanshu;
  Table ListView_hengzhaopian;
  Table ListView_shuzhaopian;
  Table ListView_gaojimoban;
  Table ListView_hengzhaopian_suijishu;
  Table ListView_shuzhaopian_suijishu;
  Table ListView_hengzhaopian_suijishu_wei_1;
  Table ListView_shuzhaopian_suijishu_wei_1;
  // Work lists of the library scan.
  QStringList ListBox_saomiaomobanwenjian;
  QStringList ListBox_saomiaomobanwenjian_bianhao;
  QStringList ListBox_saomiaomobanwenjian_ini;
  QStringList ListBox_saomiaomobanwenjian_swf;

  // --- Music and lyrics ----------------------------------------------------------------
  Table ListView_daoru_yinyue;
  Table ListView_daoruyinyue_tuodong_linshi;
  Table ListView_daoru_LRC;
  Table ListView_daorulrc_tuodong_linshi;
  Table suiListView_ksc;

  // --- Effects -------------------------------------------------------------------------
  Table ListView_Label;
  Table ListView_Image;

  // --- Render tables of the make-album window ------------------------------------------
  Table ListView_moban_shiyong_shuliang;
  Table ListView_moban_shiyong_shuliang_2;

  // --- Display lists of the main window ------------------------------------------------
  Table suiListView_xiangpian_liebiao;
  Table suiListView_yinyue_liebiao;
  Table suiListView_geci_liebiao;

  // --- Hidden state fields, with the values every run starts from -----------------------
  OutputKind Edit_VCDSVCDDVD_leixing = OutputKind::Dvd;
  TvStandard Edit_VCDSVCDDVD_zhishi = TvStandard::Pal;
  Quality Edit_huanmian_zhiliang = Quality::High;
  LengthRule Edit_tongbu_shezhi = LengthRule::Photos;
  int Edit_mobanleijia_sum = 0;  // template instances so far, numbered 1 … n
  PaneView Edit_tubiao_liebiao = PaneView::Thumbnails;
  std::optional<int> Edit_xiangpian_down_id;  // the photo or media cell pressed last
  WindowLayout Edit_jiemian = WindowLayout::Start;
  int Edit_xiangpian_Width = 180;  // the photo pane's cell size
  int Edit_xiangpian_Height = 180;
  // The rows of the last swap by drag and drop (the row dropped on), or none.
  std::optional<int> Edit_tuodong_huhuan_yes_id;
  // Cells shown in each pane's thumbnail view after the last change.
  int Edit_xianshikuang_pailie = 0;
  int Edit_xianshikuang_pailie_yinyue = 0;
  int Edit_xianshikuang_pailie_geci = 0;
  // The cell each pane's pointer rests on, whose tip is showing.
  std::optional<int> Edit_chakankongjian_shiyong_2;
  std::optional<int> Edit_chakankongjian_shiyong_yinyue2;
  std::optional<int> Edit_chakankongjian_shiyong_geci2;

  // File-name endings of workspace files.
  static inline const QString Edit_kuozhanming_1 = QStringLiteral(".rar");  // unpacked movies
  static inline const QString Edit_kuozhanming_2 = QStringLiteral(".rar");  // staged photographs
  static inline const QString Edit_kuozhanming_3 = QStringLiteral(".rar");  // crop scratch picture
  static inline const QString Edit_kuozhanming_4 =
      QStringLiteral(".rar");  // list-editing thumbnails
  static inline const QString Edit_kuozhanming_5 = QStringLiteral(".jpg");
  static inline const QString Edit_kuozhanming_6 = QStringLiteral(".png");
  static inline const QString Edit_kuozhanming_7 = QStringLiteral(".bmp");

  // --- Photo import and staging state ---------------------------------------------------
  // True while the staging folders must be reset before the next movie staging, false once
  // they have been; an import into an empty photo table sets it again.
  bool Edit_daoru_moban_kaishishiyong_kaiguan = true;
  // Grows with every staging run and every photo row it visits, so each unpacking uses a
  // new intermediate file name.
  long long Edit_wj_1_jy_leijia = 0;
  // Workspace folder prefix of the instance folders ("...tp_wjj_"), set once instances exist.
  QString Edit_str_mulu1;

  // --- Music, lyric and karaoke state ---------------------------------------------------
  // Which lyrics an album with both LRC and karaoke files draws.
  LyricChoice Edit1_shiyong_lrc_or_ksc = LyricChoice::Both;

  // --- Text effect and album settings state ---------------------------------------------
  LoopOptions album_loops;     // album-length window ("相册时长")
  CropSettings crop_settings;  // other-settings window ("其它设置")
  OutputSizeWindow Form39;     // output-size window ("输出相册尺寸")
};

// The "相册时长" command and every change that leaves the project without music: without
// music the album can only follow the photographs, so the rule goes back to them and both
// loops switch off. Nothing changes while music rows exist.
void ResetAlbumLengthWithoutMusic(Project& project);

}  // namespace solvane
