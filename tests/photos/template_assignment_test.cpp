// Template assignment over import batches, with the random draws fixed by the test.
#include <deque>

#include <gtest/gtest.h>

#include "model/columns.h"
#include "model/error.h"
#include "model/project.h"
#include "model/sentinels.h"
#include "photo_fixtures.h"
#include "templates/template_assignment.h"

namespace solvane {
namespace {

using test::catalogRow;

// Hands out the given draws in order and records the pool size of every draw.
struct FixedDraws {
  // Draws to return, front first; once the queue is empty every draw returns 0.
  std::deque<int> draws;
  // The m passed to each draw, which is the size of the pool it picks from.
  std::vector<int> poolSizes;
  // The lambda captures this, so the FixedDraws must outlive every use of the returned DrawIndex.
  DrawIndex fn() {
    return [this](int m) {
      poolSizes.push_back(m);
      if (draws.empty()) return 0;
      const int r = draws.front();
      draws.pop_front();
      return r;
    };
  }
};

class TemplateAssignment : public ::testing::Test {
 protected:
  void SetUp() override {
    // Landscape catalog: 0 single, 1 pair, 2 triple. Portrait catalog: 3 single, 4 pair.
    project.ListView_hengzhaopian.append(catalogRow(0, 1, 1, 0));
    // These are the pair template's slot sizes; a row filling its second slot is expected to need
    // 640 × 480.
    project.ListView_hengzhaopian.append(catalogRow(1, 2, 2, 0, {}, "|800|640|", "|600|480|"));
    project.ListView_hengzhaopian.append(catalogRow(2, 3, 3, 0));
    project.ListView_shuzhaopian.append(catalogRow(3, 1, 0, 1));
    project.ListView_shuzhaopian.append(catalogRow(4, 2, 0, 2));
  }

  // Batch rows with the given orientations ('h' landscape, 's' portrait).
  void batch(const std::string& orientations) {
    for (char o : orientations) {
      const int seq = project.ListView_daoruxiangpianchuli.count() + 1;
      // Seq, path and name come from the row number; every row claims 4000 × 3000 whatever its
      // orientation.
      QStringList row{QString::number(seq),
                      QStringLiteral("/p/%1.jpg").arg(seq),
                      QString::number(seq),
                      ".jpg",
                      "4000",
                      "3000",
                      o == 'h' ? QString(word::heng_zhao) : QString(word::shu_zhao)};
      while (row.size() < photo_col::staging_count) row << QString();
      // Rows go to the processing table, and assignment appends them to ListView_daoruxiangpian,
      // which photo() reads.
      project.ListView_daoruxiangpianchuli.append(row);
    }
  }

  QString photo(int row, int column) const {
    return project.ListView_daoruxiangpian.cell(row, column);
  }

  Project project;
  FixedDraws draws;
};

TEST_F(TemplateAssignment, SmallBatchGivesEverySinglePhotographItsOwnInstance) {
  // Three instances are already counted, so new ones are numbered from 4 and the four rows leave
  // the counter at 7.
  project.Edit_mobanleijia_sum = 3;
  batch("hshs");
  draws.draws = {0, 0, 0, 0};
  int steps = 0;
  // The progress callback runs once per batch row.
  assignTemplates(project, draws.fn(), [&] { ++steps; });

  EXPECT_EQ(steps, 4);
  ASSERT_EQ(project.ListView_daoruxiangpian.count(), 4);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(photo(i, photo_col::template_folder), QString::number(4 + i));
    EXPECT_EQ(photo(i, photo_col::template_photo_count), "1");
    EXPECT_EQ(photo(i, photo_col::picture_name), "picture_1");
    EXPECT_EQ(photo(i, photo_col::test_picture_name), "picture_1");
    EXPECT_EQ(photo(i, photo_col::thumb_done), word::jiancai_no);
    EXPECT_EQ(photo(i, photo_col::crop_done), word::jiancai_no);
  }
  EXPECT_EQ(photo(0, photo_col::template_no), "0");
  EXPECT_EQ(photo(1, photo_col::template_no), "3");
  EXPECT_EQ(photo(1, photo_col::need_width), "800");
  EXPECT_EQ(photo(1, photo_col::path), "/p/2.jpg");
  EXPECT_EQ(project.Edit_mobanleijia_sum, 7);
  // Main pools hold the single-photograph templates only; fallback pools stay untouched.
  EXPECT_EQ(project.ListView_hengzhaopian_suijishu.count(), 1);
  EXPECT_EQ(project.ListView_shuzhaopian_suijishu.count(), 1);
  EXPECT_TRUE(project.ListView_hengzhaopian_suijishu_wei_1.empty());
  // A four-row batch offers only single templates, so each pool has one entry.
  EXPECT_EQ(draws.poolSizes, (std::vector<int>{1, 1, 1, 1}));
}

TEST_F(TemplateAssignment, PairTemplateTakesTheNextLandscapeRowWhichThenDrawsNothing) {
  batch("hhhhhh");
  draws.draws = {1, 0, 0, 0, 0};  // row 1 draws the pair, rows 3..6 the single
  assignTemplates(project, draws.fn());

  EXPECT_EQ(photo(0, photo_col::template_folder), "1");
  // Template 1 fills two rows but is one instance, folder 1; the rows that follow get folders 2 to
  // 5.
  EXPECT_EQ(photo(1, photo_col::template_folder), "1");
  EXPECT_EQ(photo(0, photo_col::picture_name), "picture_1");
  EXPECT_EQ(photo(1, photo_col::picture_name), "picture_2");
  // Rows filled by a multi-photo template get names like "picture_1  heng", while a single
  // landscape row gets "picture_1h".
  EXPECT_EQ(photo(0, photo_col::test_picture_name), "picture_1  heng");
  EXPECT_EQ(photo(1, photo_col::test_picture_name), "picture_2  heng");
  EXPECT_EQ(photo(1, photo_col::need_width), "640");
  EXPECT_EQ(photo(1, photo_col::need_height), "480");
  EXPECT_EQ(photo(1, photo_col::template_photo_count), "2");
  EXPECT_EQ(photo(2, photo_col::template_folder), "2");
  EXPECT_EQ(photo(2, photo_col::test_picture_name), "picture_1h");
  EXPECT_EQ(photo(5, photo_col::template_folder), "5");
  EXPECT_EQ(draws.poolSizes.size(), 5u) << "row 2 was already assigned and draws nothing";
  // Regime B: singles and pairs only, never the triple.
  EXPECT_EQ(project.ListView_hengzhaopian_suijishu.count(), 2);
}

TEST_F(TemplateAssignment, PortraitRowsNeedMoreThanTheSlotCountWhileLandscapeRowsNeedEnough) {
  batch("hhhss");
  // Row 4 draws the portrait pair. Counting itself, only two portrait rows remain, not more than
  // its two slots, so it falls back to a single from the fallback pool and is marked as such.
  draws.draws = {0, 0, 0, /*row 4*/ 1, /*fallback*/ 0, /*row 5*/ 0};
  assignTemplates(project, draws.fn());
  EXPECT_EQ(photo(3, photo_col::test_picture_name), "picture_1sh不成立");
  EXPECT_EQ(photo(3, photo_col::template_photo_count), "1");
  EXPECT_EQ(photo(4, photo_col::test_picture_name), "picture_1s");
  // Row 5 was not taken by the failed pair, so it draws its own instance.
  EXPECT_NE(photo(3, photo_col::template_folder), photo(4, photo_col::template_folder));

  // A fresh project keeps only the catalogs, so the second batch starts from empty tables and
  // counters.
  Project again;
  again.ListView_hengzhaopian = project.ListView_hengzhaopian;
  again.ListView_shuzhaopian = project.ListView_shuzhaopian;
  project = again;
  batch("ssshh");
  // The same two-row tail, here landscape, is enough for the landscape pair, which takes both
  // rows.
  draws.draws = {0, 0, 0, /*row 4*/ 1};
  assignTemplates(project, draws.fn());
  EXPECT_EQ(photo(3, photo_col::test_picture_name), "picture_1  heng");
  EXPECT_EQ(photo(4, photo_col::test_picture_name), "picture_2  heng");
  EXPECT_EQ(photo(3, photo_col::template_folder), photo(4, photo_col::template_folder));
}

TEST_F(TemplateAssignment, LandscapeRowFallsBackWhenFewerRowsThanSlotsAreLeft) {
  batch("shhhhsssssss");  // twelve rows: every template may be drawn
  draws.draws = {0, /*row 2: triple*/ 2, /*row 5: triple again*/ 2, /*fallback*/ 0};
  assignTemplates(project, draws.fn());
  EXPECT_EQ(photo(1, photo_col::test_picture_name), "picture_1  heng");
  // The triple drawn for row 2 takes rows 2 to 4, all landscape; the single before it makes this
  // instance folder 2.
  EXPECT_EQ(photo(3, photo_col::test_picture_name), "picture_3  heng");
  EXPECT_EQ(photo(3, photo_col::template_folder), "2");
  // Row 5 draws the triple again, but it is the only landscape row left, fewer than three slots,
  // so it falls back to a single marked with "he".
  EXPECT_EQ(photo(4, photo_col::test_picture_name), "picture_1he不成立");
  EXPECT_EQ(photo(4, photo_col::template_photo_count), "1");
}

TEST_F(TemplateAssignment, MixedBatchTemplateSkipsRowsOfTheOtherOrientation) {
  batch("hshhh");
  // Row 1 draws the pair, and its second slot goes to row 3, the next landscape row, past the
  // portrait row 2.
  draws.draws = {1, 0, 0};
  assignTemplates(project, draws.fn());
  EXPECT_EQ(photo(0, photo_col::template_folder), "1");
  EXPECT_EQ(photo(2, photo_col::template_folder), "1");
  EXPECT_EQ(photo(2, photo_col::picture_name), "picture_2");
  // The skipped portrait row still gets the next instance, folder 2, ahead of the rows after the
  // pair's partner.
  EXPECT_EQ(photo(1, photo_col::template_folder), "2");
  EXPECT_EQ(photo(3, photo_col::template_folder), "3");
}

TEST_F(TemplateAssignment, LargeBatchOffersEveryTemplateAndFallbackPoolsGrowPerBatch) {
  batch("hhhhhhhhhhhh");
  draws.draws = {2};
  assignTemplates(project, draws.fn());
  // A twelve-row batch offers all three landscape templates.
  EXPECT_EQ(project.ListView_hengzhaopian_suijishu.count(), 3);
  // The triple drawn for row 1 fills rows 1 to 3; row 4 then starts instance 2 with the default
  // draw of 0.
  EXPECT_EQ(photo(2, photo_col::picture_name), "picture_3");
  EXPECT_EQ(photo(2, photo_col::template_folder), "1");
  EXPECT_EQ(photo(3, photo_col::template_folder), "2");
  // Each batch adds one entry to each fallback pool.
  EXPECT_EQ(project.ListView_hengzhaopian_suijishu_wei_1.count(), 1);
  EXPECT_EQ(project.ListView_shuzhaopian_suijishu_wei_1.count(), 1);

  // Clearing the processing table starts a new batch; the assigned table keeps the 12 earlier
  // rows, giving 12 + 5 = 17.
  project.ListView_daoruxiangpianchuli.clear();
  batch("hhhhh");
  assignTemplates(project, draws.fn());
  EXPECT_EQ(project.ListView_hengzhaopian_suijishu_wei_1.count(), 2);
  EXPECT_EQ(project.ListView_daoruxiangpian.count(), 17);
}

TEST_F(TemplateAssignment, MissingSinglePhotographTemplateIsReportedBeforeAnythingChanges) {
  // Removing the portrait single leaves portrait rows with no fallback, and the check runs before
  // any row or counter changes.
  project.ListView_shuzhaopian.remove(0);
  batch("hs");
  EXPECT_THROW(assignTemplates(project, draws.fn()), Error);
  EXPECT_TRUE(project.ListView_daoruxiangpian.empty());
  EXPECT_EQ(project.Edit_mobanleijia_sum, 0);
}

TEST(SeededDraw, TheSameSeedDrawsTheSameRowsWithinThePool) {
  // Two generators with seed 7 must agree draw for draw, including repeated pool sizes, while seed
  // 8 must differ at least once.
  DrawIndex a = seededDraw(7), b = seededDraw(7), other = seededDraw(8);
  bool differs = false;
  for (int pool : {1, 2, 5, 42, 42, 42, 3, 17}) {
    const int x = a(pool);
    EXPECT_EQ(x, b(pool));
    EXPECT_GE(x, 0);
    // Every draw lies in 0 to pool − 1, even for a pool of 1.
    EXPECT_LT(x, pool);
    differs = differs || other(pool) != x;
  }
  EXPECT_TRUE(differs) << "another seed draws another sequence";
}

}  // namespace
}  // namespace solvane
