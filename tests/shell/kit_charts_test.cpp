/*
 * Checks the chart and paint widgets on three levels. Tables of cases pin down the plain geometry
 * and number functions, including zero, negative, empty and NaN input. The widgets are then filled
 * with data, and their accessible descriptions, scales and positions are compared with the same
 * rules. Last, lists of lines are painted offscreen and single pixels are compared with the
 * current theme's colours, at places worked out from the widget's own size hint.
 */
#include "shell/theme.h"
#include "shell/ui/charts.h"
#include "shell/ui/line_list.h"
#include "shell/ui/widgets.h"

#include <QLinearGradient>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <vector>

namespace tavelo::ui {
namespace {

// NaN is unequal to everything, itself included, so the tables use it as input and expect ordinary
// numbers back.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The scale's maximum is the largest of the bars and the target unless a top is given. With bars 2
// and 4, a target of 8 and a height of 100, the maximum is 8, so the bars stand at 25 and 50 and
// the target line at 100.
TEST(KitCharts, BarScaleReachesTheTopWithTheLargestOfValuesAndTarget) {
  struct Case {
    const char* name;
    std::vector<double> values;
    std::optional<double> target;
    double height;
    double max;
    std::vector<double> heights;
    std::optional<double> targetHeight;
    // The default lets rows without a fixed top leave this value out. With a top of 60 in a height
    // of 60, a value of 4 is drawn 4 high and 144 stops at 60.
    std::optional<double> top = std::nullopt;
  } cases[] = {
      {"tallest bar fills", {2, 4}, std::nullopt, 100, 4, {50, 100}, std::nullopt},
      {"target above bars sets the scale", {2, 4}, 8, 100, 8, {25, 50}, 100},
      {"target below bars", {6, 3}, 2, 60, 6, {60, 30}, 20},
      {"all zero: no division", {0, 0}, std::nullopt, 100, 0, {0, 0}, std::nullopt},
      {"zero target with zero bars", {0}, 0, 50, 0, {0}, 0},
      {"negative stands at 0", {-3, 6}, std::nullopt, 60, 6, {0, 60}, std::nullopt},
      {"negative target", {5}, -2, 50, 5, {50}, 0},
      {"not a number stands at 0", {kNaN, 2}, std::nullopt, 10, 2, {0, 10}, std::nullopt},
      {"no bars, only target", {}, 5, 50, 5, {}, 50},
      {"no room to draw", {2, 4}, 8, -10, 8, {0, 0}, 0},
      {"fixed top: pixels stay pixels", {20, 50}, std::nullopt, 80, 80, {20, 50}, std::nullopt, 80},
      {"fixed top: taller stops there", {144, 4}, 60, 60, 60, {60, 4}, 60, 60},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const BarScale s = barScale(c.values, c.target, c.height, c.top);
    EXPECT_DOUBLE_EQ(s.max, c.max);
    ASSERT_EQ(s.heights.size(), c.heights.size());
    for (std::size_t i = 0; i < c.heights.size(); ++i)
      EXPECT_DOUBLE_EQ(s.heights[i], c.heights[i]) << "bar " << i;
    // A target of 0 and no target are different results: the first has a height of 0, the second
    // has no height at all. The check is fatal because the value is read right after it.
    ASSERT_EQ(s.targetHeight.has_value(), c.targetHeight.has_value());
    if (c.targetHeight) {
      EXPECT_DOUBLE_EQ(*s.targetHeight, *c.targetHeight);
    }
  }
}

// Each value above zero gets its part of 360 degrees, and each span starts where the last one
// ended. For 1, 1 and 2 the sum is 4, so the spans are 90, 90 and 180 degrees, starting at 0, 90
// and 180.
TEST(KitCharts, RingSpansGoClockwiseFromTheTopAndSkipWhatIsNotAboveZero) {
  struct Span {
    std::size_t index;
    double start;
    double span;
  };
  struct Case {
    const char* name;
    std::vector<double> values;
    std::vector<Span> spans;
  } cases[] = {
      {"shares", {1, 1, 2}, {{0, 0, 90}, {1, 90, 90}, {2, 180, 180}}},
      {"zero, negative and NaN skipped", {0, 5, -1, kNaN, 15}, {{1, 0, 90}, {4, 90, 270}}},
      {"one value is the full ring", {3}, {{0, 0, 360}}},
      {"nothing above zero", {0, -2}, {}},
      {"empty", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<RingSpan> spans = ringSpans(c.values);
    ASSERT_EQ(spans.size(), c.spans.size());
    for (std::size_t i = 0; i < spans.size(); ++i) {
      // The index is the place in the input and not among the spans. In the row with 5 and 15 the
      // spans carry 1 and 4, because the values at 0, 2 and 3 were skipped.
      EXPECT_EQ(spans[i].index, c.spans[i].index);
      EXPECT_DOUBLE_EQ(spans[i].startDegrees, c.spans[i].start);
      EXPECT_DOUBLE_EQ(spans[i].spanDegrees, c.spans[i].span);
      // The share is a fraction of the whole ring, so a span of 90 degrees is 0.25.
      EXPECT_DOUBLE_EQ(spans[i].share, c.spans[i].span / 360);
    }
  }
}

TEST(KitCharts, TrendPointsSpreadAcrossAndScaleBetweenLowestAndHighest) {
  // Origin and size are all different, so a mixed-up axis or a forgotten offset shows: x runs from
  // 10 to 110, y from 20 to 70, and the middle is (60, 45).
  const QRectF area(10, 20, 100, 50);
  struct Case {
    const char* name;
    std::vector<double> values;
    std::vector<QPointF> points;
  } cases[] = {
      {"none", {}, {}},
      {"one point in the middle", {70}, {{60, 45}}},
      {"equal values at mid-height", {5, 5}, {{10, 45}, {110, 45}}},
      {"lowest at bottom, highest at top", {1, 3, 2}, {{10, 70}, {60, 20}, {110, 45}}},
      {"NaN drawn at the lowest", {2, kNaN, 4}, {{10, 70}, {60, 70}, {110, 20}}},
  };
  // y grows downwards, so the lowest value lands on 70 and the highest on 20. For 1, 3 and 2 the
  // last lies halfway and gets 45. Equal values have no range to divide by and are placed at
  // mid-height.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<QPointF> points = trendPoints(c.values, area);
    ASSERT_EQ(points.size(), c.points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
      EXPECT_DOUBLE_EQ(points[i].x(), c.points[i].x()) << "point " << i;
      EXPECT_DOUBLE_EQ(points[i].y(), c.points[i].y()) << "point " << i;
    }
  }
}

// Numbers are rounded to two decimals before the zeros are dropped. That makes -0.001 a plain "0"
// without a minus sign, and NaN is written as "0" too.
TEST(KitCharts, NumbersDropTrailingZeros) {
  const std::pair<double, const char*> cases[] = {
      {8, "8"},       {7.5, "7.5"},  {7.25, "7.25"}, {1234.567, "1234.57"},
      {-2.5, "-2.5"}, {-0.001, "0"}, {kNaN, "0"},    {0, "0"},
  };
  for (const auto& [value, text] : cases)
    EXPECT_EQ(chartNumber(value), text) << value;
}

// The charts are painted offscreen as well, so a drawing fault on odd inputs shows up here.
void render(QWidget& chart, QSize size) {
  // grab() paints the widget without showing it. The size check also demands that no minimum size
  // widens the chart, since a tiny size such as 4 by 4 has to come back unchanged.
  chart.resize(size);
  const QImage image = chart.grab().toImage();
  EXPECT_EQ(image.size(), size);
}

TEST(KitCharts, BarChartDescribesEachBarAndTheTarget) {
  BarChart chart("Sleep per night");
  EXPECT_EQ(chart.accessibleName(), "Sleep per night");
  EXPECT_EQ(chart.accessibleDescription(), "No values");
  render(chart, {320, 180});

  // The third member is the text said and shown for the bar. Where it is empty the number itself
  // is used, so Monday reads "7.5 h" and Tuesday "6".
  chart.setBars({{"Mon", 7.5, "7.5 h", Tone::Green},
                 {"Tue", 6, {}, Tone::Amber},
                 {"Wed", 0, {}, Paint(QColor("#EC4899"))},
                 {"Thu", -1, {}, {}}});
  EXPECT_EQ(chart.accessibleDescription(), "Mon: 7.5 h, Tue: 6, Wed: 0, Thu: -1");
  chart.setTarget(BarChart::Target{8, "Target", "8 h"});
  EXPECT_EQ(chart.accessibleDescription(), "Mon: 7.5 h, Tue: 6, Wed: 0, Thu: -1. Target: 8 h");
  const BarScale s = chart.scale(80);
  EXPECT_DOUBLE_EQ(s.max, 8) << "the target is above every bar";
  // 7.5 of 8 on a plot 80 high is 75.
  EXPECT_DOUBLE_EQ(s.heights[0], 75);
  render(chart, {320, 180});
  // Far too small for labels and bars, so this exercises painting with hardly any room left for
  // the plot.
  render(chart, {20, 20});

  chart.setTarget(std::nullopt);
  // Emptying the bars has to work after they were drawn, and with the target gone the description
  // falls back to its starting text.
  chart.setBars({});
  EXPECT_EQ(chart.accessibleDescription(), "No values");
  EXPECT_TRUE(chart.scale(80).heights.empty());
  chart.setTitle("Calories per day");
  EXPECT_EQ(chart.accessibleName(), "Calories per day");
}

TEST(KitCharts, BarChartOnAFixedScaleDrawsPixelValuesAndSaysTheDetails) {
  BarChart chart("Weight Trend");
  chart.setFixedScale(80, 80);
  chart.setVerticalLabels(true);
  // The values here are heights in pixels, already worked out by the caller, while the weights are
  // just their texts. There are two details for three bars, so the last one falls back to its
  // label and text.
  chart.setBars({{"03-01", 20, "70", Tone::Accent},
                 {"03-05", 80, "74", Tone::Accent},
                 {"03-08", 40, "72", Tone::Accent}},
                {"2026-03-01: 70 kg", "2026-03-05: 74 kg"});
  EXPECT_EQ(chart.accessibleDescription(), "2026-03-01: 70 kg, 2026-03-05: 74 kg, 03-08: 72")
      << "a bar without a detail is its label and value";
  // Only the width is chosen here. The height is the one the chart set for itself, which the next
  // check relies on.
  chart.resize(320, chart.height());
  EXPECT_DOUBLE_EQ(chart.plotRect().height(), 80) << "the chart's height follows the plot's";
  EXPECT_EQ(chart.scale(chart.plotRect().height()).heights, (std::vector<double>{20, 80, 40}));
  render(chart, {320, chart.height()});

  // Longer labels need more room under the plot, not a shorter plot.
  const int before = chart.height();
  chart.setBars({{"2026-03-01 (Sunday)", 20, {}, Tone::Accent}});
  // The chart grows by the room the longer label needs, and the plot keeps its 80, so the pixel
  // heights of the bars stay true.
  EXPECT_GT(chart.height(), before);
  EXPECT_DOUBLE_EQ(chart.plotRect().height(), 80);
}

TEST(KitCharts, RingChartDescribesTheCentreAndTheShownSharesOnly) {
  RingChart ring("Spending by category");
  EXPECT_EQ(ring.accessibleDescription(), "No values");
  render(ring, {160, 160}); // the track alone

  // Shares are taken of the values above zero: 300 and 200 make 500, hence 60% and 40%. The zero
  // and the negative segment are neither drawn nor described, and the refund does not lower the
  // sum.
  ring.setSegments({{"Food", 300, Tone::Primary, "₹300"},
                    {"Travel", 0, Tone::Purple, {}},
                    {"Rent", 200, Paint(QColor("#F59E0B")), {}},
                    {"Refund", -50, Tone::Green, {}}});
  ring.setCentre("₹500", "this month");
  EXPECT_EQ(ring.accessibleDescription(), "₹500 this month. Food: ₹300 (60%), Rent: 200 (40%)");
  const std::vector<RingSpan> spans = ring.spans();
  ASSERT_EQ(spans.size(), 2U);
  // Rent is the second span but the third segment, so a painter using the span's own place would
  // pick Travel's colour.
  EXPECT_EQ(spans[1].index, 2U) << "the span points back at its segment";
  render(ring, {160, 160});
  render(ring, {4, 4});

  ring.setCentre({}, {});
  // Each percentage is rounded by itself: a third gives 33% and two thirds give 67%. With no
  // centre set, the description starts directly with the shares.
  ring.setSegments({{"A", 1, {}, {}}, {"B", 2, {}, {}}});
  EXPECT_EQ(ring.accessibleDescription(), "A: 1 (33%), B: 2 (67%)");
}

TEST(KitCharts, ProgressRingClampsItsValueAndSaysThePercentage) {
  struct Case {
    double value;
    double stored;
    const char* description;
    const char* centre;
  } cases[] = {
      {0.45, 0.45, "Doses taken: 45%", "45%"},     {1.7, 1, "Doses taken: 100%", "100%"},
      {-0.2, 0, "Doses taken: 0%", "0%"},          {kNaN, 0, "Doses taken: 0%", "0%"},
      {0.999, 0.999, "Doses taken: 100%", "100%"},
  };
  // One ring goes through all the rows, so each value must fully replace the one before it. The
  // row with 0.999 shows that rounding is a matter of the text: 100% is said while 0.999 stays
  // stored.
  ProgressRing ring("Doses taken");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    ring.setValue(c.value);
    EXPECT_DOUBLE_EQ(ring.value(), c.stored);
    EXPECT_EQ(ring.accessibleDescription(), c.description);
    EXPECT_EQ(ring.centreText(), c.centre);
    render(ring, {120, 120});
  }

  ring.setValue(0.75);
  // A centre of its own replaces the percentage in the middle, but the description still says the
  // percentage and adds the centre in brackets.
  ring.setCentre("6/8", "today");
  EXPECT_EQ(ring.centreText(), "6/8");
  EXPECT_EQ(ring.accessibleDescription(), "Doses taken: 75% (6/8 today)");
  ring.setTitle("Goal");
  EXPECT_EQ(ring.accessibleDescription(), "Goal: 75% (6/8 today)") << "the title leads";
}

TEST(KitCharts, TrendLineDescribesItsPointsAndPlacesNoneOneOrMany) {
  TrendLine trend("Weight");
  trend.setFilled(true);
  EXPECT_EQ(trend.accessibleDescription(), "No values");
  // No points give no positions, and the drawing that follows must cope with that even though
  // filling is switched on.
  EXPECT_TRUE(trend.positions({300, 150}).empty());
  render(trend, {300, 150});

  trend.setPoints({{"1 Mar", 70.2, "70.2 kg"}});
  EXPECT_EQ(trend.accessibleDescription(), "1 Mar: 70.2 kg");
  ASSERT_EQ(trend.positions({300, 150}).size(), 1U);
  // Half of the width of 300. A single point has no neighbour to spread towards.
  EXPECT_DOUBLE_EQ(trend.positions({300, 150})[0].x(), 150) << "a lone point stands in the middle";
  render(trend, {300, 150});

  trend.setPoints({{"1 Mar", 70.2, {}}, {"8 Mar", 69.5, {}}, {"15 Mar", 69.8, {}}});
  EXPECT_EQ(trend.accessibleDescription(), "1 Mar: 70.2, 8 Mar: 69.5, 15 Mar: 69.8");
  const std::vector<QPointF> at = trend.positions({300, 150});
  ASSERT_EQ(at.size(), 3U);
  // Smaller y is higher up, so the greater weight must have the smaller y.
  EXPECT_LT(at[0].y(), at[2].y()) << "70.2 is drawn above 69.8";
  EXPECT_GT(at[1].y(), at[2].y()) << "69.5, the lowest, is drawn lowest";
  render(trend, {300, 150});
  render(trend, {10, 10});
}

TEST(KitPaint, NamesReadBackAndResolveToTheThemeTokens) {
  using Token = QColor ThemeTokens::*;
  struct Case {
    const char* name;
    const char* readBack;
    Token token;
  } cases[] = {
      {"accent", "accent", &ThemeTokens::primary}, {"primary", "primary", &ThemeTokens::primary},
      {"cyan", "primary", &ThemeTokens::primary},  {"purple", "purple", &ThemeTokens::purple},
      {"green", "green", &ThemeTokens::green},     {"amber", "amber", &ThemeTokens::amber},
      {"red", "red", &ThemeTokens::red},           {"muted", "muted", &ThemeTokens::text3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Several names can lead to one colour. "cyan" is another way to write "primary" and reads
    // back as that, while "accent" keeps its own name although its single colour is the same
    // token.
    const Paint paint = Paint::named(c.name);
    EXPECT_FALSE(paint.isData());
    EXPECT_EQ(paint.name(), c.readBack);
    // The name a paint gives back must produce an equal paint, so a colour can be kept as text and
    // read again.
    EXPECT_EQ(Paint::named(paint.name()), paint);
    for (const ThemeTokens* t : {&darkTokens(), &lightTokens()})
      EXPECT_EQ(paint.colour(*t), (*t).*c.token) << "light: " << t->light;
  }

  const Paint data = Paint::named("#EC4899");
  EXPECT_TRUE(data.isData());
  // A data colour reads back in lower case, so its text may differ from what was put in while the
  // colour stays the same.
  EXPECT_EQ(data.name(), "#ec4899");
  EXPECT_EQ(data.colour(darkTokens()), QColor("#EC4899")) << "data is not themed";
  // Text that is neither a tone nor a valid colour yields the fallback passed in. Without a
  // fallback, as with the empty name below, the result is the accent.
  EXPECT_EQ(Paint::named("#nothex", Tone::Red), Paint(Tone::Red));
  EXPECT_EQ(Paint::named("teal", Tone::Muted), Paint(Tone::Muted));
  EXPECT_EQ(Paint::named("").name(), "accent");
}

TEST(KitPaint, OnlyTheAccentIsAGradient) {
  const ThemeTokens& t = darkTokens();
  // A default Paint is the accent. The two points are where the gradient starts and ends, and it
  // runs from the primary to the purple token.
  const QBrush accent = Paint().brush(t, {0, 0}, {100, 0});
  ASSERT_EQ(accent.style(), Qt::LinearGradientPattern);
  const QGradientStops stops = accent.gradient()->stops();
  EXPECT_EQ(stops.front().second, t.primary);
  EXPECT_EQ(stops.back().second, t.purple);
  const QBrush amber = Paint(Tone::Amber).brush(t, {0, 0}, {100, 0});
  EXPECT_EQ(amber.style(), Qt::SolidPattern);
  EXPECT_EQ(amber.color(), t.amber);
}

TEST(KitPaint, CheckBoxAndProgressBarTakeAToneOrARecordColour) {
  CheckBox box("Done");
  // The paint in use can be read back by name as a property. The two widgets start differently:
  // the check box with "primary", the progress bar with "accent".
  EXPECT_EQ(box.property("colourName").toString(), "primary");
  box.setColour(Tone::Green);
  EXPECT_EQ(box.property("colourName").toString(), "green");
  box.setColour(Paint(QColor("#EC4899")));
  EXPECT_EQ(box.property("colourName").toString(), "#ec4899");
  box.setChecked(true);
  // Grabbed after it was checked, so the mark is painted in the record's colour as well.
  EXPECT_EQ(box.grab().size(), QSize(20, 20));

  ProgressBar bar;
  EXPECT_EQ(bar.property("fillName").toString(), "accent");
  bar.setFill(Tone::Red);
  EXPECT_EQ(bar.property("fillName").toString(), "red");
  bar.setFill(Paint::named("#10B981"));
  EXPECT_EQ(bar.property("fillName").toString(), "#10b981");
}

// Painted lines: the bar filled to its value in its paint, the figure kept whole when narrow, a
// legend's key before the name, and what each line shows said to a screen reader.
TEST(KitPaint, LineListDrawsBarsAndKeysAndKeepsFigures) {
  // The theme is set before the tokens are read, since the expected pixel colours below are taken
  // from the current theme.
  applyTheme(false);
  const ThemeTokens& t = currentTokens();
  Line goal;
  goal.name = "Marathon training";
  goal.figure = "21/42 km (50%)";
  goal.bar = 0.5;
  goal.barPaint = Tone::Red;
  goal.figurePaint = Tone::Purple;
  Line over = goal;
  // Looks like markup on purpose: the name must be said letter for letter and not read as rich
  // text.
  over.name = "<b>Read</b>";
  over.figure = "9/3";
  over.bar = 3.0;
  LineList bars({goal, over});
  EXPECT_EQ(bars.accessibleDescription(), "Marathon training: 21/42 km (50%); <b>Read</b>: 9/3");
  EXPECT_EQ(bars.lines()[1].bar, 1.0) << "clamped";
  const QSize hint = bars.sizeHint();
  const QSize least = bars.minimumSizeHint();
  EXPECT_LT(least.width(), hint.width()) << "the names may shrink";
  EXPECT_GT(least.width(), 0) << "the figures may not";
  EXPECT_EQ(least.height(), hint.height());

  bars.resize(200, hint.height());
  const QImage shown = bars.grab().toImage();
  // Two lines with a gap of 10 between them make up the height, so one line is half of what is
  // left without the gap.
  const int lineHeight = (hint.height() - 10) / 2;
  const int y = lineHeight - 3; // the first bar's middle row
  // At a width of 200 a half-filled bar ends at 100, so 50 lies in the fill and 150 on the bare
  // track.
  EXPECT_EQ(shown.pixelColor(50, y), t.red) << "filled to half";
  EXPECT_EQ(shown.pixelColor(150, y), t.border) << "the track beyond";
  EXPECT_EQ(shown.pixelColor(190, hint.height() - 3), t.red) << "the second filled whole";
  // Edges of letters are blended with the background, so the search is for a single pixel of the
  // pure colour. It covers the right half, where the figure stands, and stops above the bar.
  bool purple = false;
  for (int x = 100; x < 200 && !purple; ++x)
    for (int row = 0; row < lineHeight - 8 && !purple; ++row)
      purple = shown.pixelColor(x, row) == t.purple;
  EXPECT_TRUE(purple) << "the figure in its paint";

  // A legend: a key before each name, no bar.
  Line slice;
  slice.name = "Food";
  slice.figure = "60%";
  slice.key = Paint(QColor("#10B981"));
  slice.strongFigure = false;
  LineList legend({slice}, 6);
  const QSize keyed = legend.sizeHint();
  // One line without a bar must be lower than half of the two lines with bars, which also had a
  // gap between them.
  EXPECT_LT(keyed.height(), hint.height() / 2) << "no bar under the text";
  legend.resize(keyed);
  const QImage key = legend.grab().toImage();
  EXPECT_EQ(key.pixelColor(5, keyed.height() / 2), QColor("#10B981"));
}

// The cards look: each line on a card of its own with the gap between them bare, the bar at its
// height, and the note under it in the quiet text colour, kept whole when narrow.
TEST(KitPaint, LineListCardsFrameEachLineWithItsNote) {
  applyTheme(false);
  const ThemeTokens& t = currentTokens();
  Line budget;
  budget.name = "Food & Dining";
  budget.strongName = true;
  budget.figure = "₹6.0K / ₹5.0K";
  budget.figurePaint = Tone::Red;
  budget.strongFigure = false;
  budget.bar = 1.2;
  budget.barPaint = Tone::Red;
  budget.note = "120% used";
  // The second card is a copy, so both are laid out alike and a row found in the first can be
  // looked up in the second. Its bar is empty, which shows the track.
  Line second = budget;
  second.bar = 0.0;
  LineList cards({budget, second}, 10);
  cards.setLook(LineList::Look::Cards);
  cards.setBarHeight(8);
  EXPECT_EQ(cards.accessibleDescription(),
            "Food & Dining: ₹6.0K / ₹5.0K, 120% used; Food & Dining: ₹6.0K / ₹5.0K, 120% used");
  const QSize hint = cards.sizeHint();
  EXPECT_GE(cards.minimumSizeHint().width(),
            QFontMetrics(cards.font()).horizontalAdvance("120% used") * 11 / 12)
      << "the note is kept whole";

  cards.resize(300, hint.height());
  const QImage shown = cards.grab().toImage();
  const int cardHeight = (hint.height() - 10) / 2;
  EXPECT_EQ(shown.pixelColor(150, 3), t.bgCard) << "inside the first card";
  // The gap of 10 starts right below the first card, so 5 further down is its middle.
  EXPECT_NE(shown.pixelColor(150, cardHeight + 5), t.bgCard) << "the gap is bare";
  // The first bar (over full, so filled whole): its rows found by its fill.
  int barRows = 0, lastBar = -1;
  for (int y = 0; y < cardHeight; ++y)
    if (shown.pixelColor(150, y) == t.red) {
      ++barRows;
      lastBar = y;
    }
  // One of the 8 rows may be blended with its surroundings at the bar's edge and then misses the
  // exact colour, so 7 pure rows are accepted.
  EXPECT_GE(barRows, 7) << "8 units high, whole";
  EXPECT_LE(barRows, 8);
  // The second card begins at cardHeight + 10, and the same offset inside it hits its bar. One row
  // less than the last stays clear of the bar's edge.
  EXPECT_EQ(shown.pixelColor(150, cardHeight + 10 + (lastBar - 1)), t.border)
      << "the second bar is an empty track";
  bool note = false;
  // The search starts below the last row of the bar, so a match cannot come from the name or the
  // figure above it.
  for (int y = lastBar + 1; y < cardHeight && !note; ++y)
    for (int x = 17; x < 100 && !note; ++x)
      note = shown.pixelColor(x, y) == t.text3;
  EXPECT_TRUE(note) << "the note under the bar, in the quiet colour";
}

} // namespace
} // namespace tavelo::ui
