/*
 * Dialog that lets the user choose LRC lyrics, karaoke lyrics or both, writing each choice
 * straight into the project's Edit1_shiyong_lrc_or_ksc as its radio button turns on. "Both" is
 * checked and stored at construction, so closing the dialog untouched leaves Both in the project.
 * The confirm button only accepts the dialog.
 */
#include "ui/render/lyric_type_window.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "model/project.h"

namespace solvane::ui {

LyricTypeWindow::LyricTypeWindow(Project& project, QWidget* parent)
    : QDialog(parent), project_(project) {
  setWindowTitle(QStringLiteral("歌词类型选择"));
  auto* note = new QLabel(
      QStringLiteral(
          "说明：检测到已经添加了 LRC 歌词文件和卡拉OK歌词文件，选择后，点[确定]按钮开始制作"),
      this);
  note->setWordWrap(true);
  lrc_ = new QRadioButton(QStringLiteral("使用LRC歌词"), this);
  ksc_ = new QRadioButton(QStringLiteral("使用卡拉OK歌词"), this);
  both_ = new QRadioButton(QStringLiteral("两种歌词都使用"), this);
  both_->setChecked(true);
  // The value is stored directly because setChecked runs before the toggled connections exist, so
  // they never receive that first change.
  project_.Edit1_shiyong_lrc_or_ksc = LyricChoice::Both;
  const auto choose = [this](QRadioButton* button, LyricChoice choice) {
    connect(button, &QRadioButton::toggled, this, [this, choice](bool on) {
      // Only the button turning on writes a value; the button turning off sends false and is
      // ignored.
      if (on) project_.Edit1_shiyong_lrc_or_ksc = choice;
    });
  };
  choose(lrc_, LyricChoice::Lrc);
  choose(ksc_, LyricChoice::Ksc);
  choose(both_, LyricChoice::Both);

  auto* ok = new QPushButton(QStringLiteral("确定"), this);
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(20, 16, 20, 14);
  layout->addWidget(note);
  layout->addWidget(lrc_);
  layout->addWidget(ksc_);
  layout->addWidget(both_);
  layout->addLayout(buttons);
  setMinimumWidth(420);
}

}  // namespace solvane::ui
