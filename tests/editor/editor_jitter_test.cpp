// The editor on a UV Jitter map: the wall example opened on its hex-blended jitter shows the
// jitter's rollout, and the plane layout, chosen in the window's layout list, previews repeats
// that differ from cell to cell (hex blended or not) where the stone bitmap alone repeats
// exactly.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <cmath>
#include <filesystem>
#include <string>

#include "host/app/render/Layout.h"
#include "resources/UVJitterResource.h"
#include "tests/editor/editor_fixture.h"

namespace {

// The preview's side: a whole number of pixels per repeat of the plane, so that pixels one
// repeat apart sample the same texture coordinates.
constexpr int kPlaneSide = 6 * 16;
constexpr int kRepeat = kPlaneSide / Layout::kPlaneRepeats;

class EditorJitterTest : public EditorTest {
public:
    void SetUp() override {
        std::filesystem::copy(ExamplesDir() / "jitter", folder.path / "jitter",
                              std::filesystem::copy_options::recursive);
        scenePath = (folder.path / "jitter" / "wall.json").string();
        EditorOptions options;
        options.width = kPlaneSide;
        options.height = kPlaneSide;
        OpenWindow(scenePath, options, "Stone, hex blend");
    }

    // Chooses the layout labelled label as a user does: the arrow keys on the list.
    void ChooseLayout(const QString& label) {
        QComboBox& chooser = window->LayoutChooser();
        chooser.setFocus();
        for (int step = 0; step < chooser.count() && chooser.currentText() != label; ++step) {
            QTest::keyClick(&chooser, Qt::Key_Down);
        }
        ASSERT_EQ(chooser.currentText(), label);
        WaitForPreview();
    }
};

// Of the pixel pairs one repeat apart across the picture, how many differ visibly: by more
// than a step of an 8-bit channel, not by the rounding of coordinates a few repeats apart.
int PairsOneRepeatApartThatDiffer(const FloatImage& image) {
    constexpr float kVisible = 1.0f / 255.0f;
    int differing = 0;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x + kRepeat < image.width; ++x) {
            const float* a = image.Texel(x, y);
            const float* b = image.Texel(x + kRepeat, y);
            bool visible = false;
            for (int c = 0; c < 3; ++c) {
                visible = visible || std::fabs(a[c] - b[c]) > kVisible;
            }
            differing += visible ? 1 : 0;
        }
    }
    return differing;
}

TEST_F(EditorJitterTest, ShowsTheJittersRolloutWithItsControls) {
    EXPECT_EQ(window->Document().MapName(), "Stone, hex blend");
    EXPECT_EQ(ShownTitle(), QStringLiteral("wall.json — Stone, hex blend — Kaleidra"));
    EXPECT_TRUE(Control<QAbstractButton>(IDC_JITTER_KEY_UV_CELL)->isChecked());
    EXPECT_FALSE(Control<QAbstractButton>(IDC_JITTER_KEY_TILE)->isChecked());
    EXPECT_TRUE(Control<QAbstractButton>(IDC_JITTER_BLEND_HEX)->isChecked());
    EXPECT_EQ(Control<QLineEdit>(IDC_JITTER_SEED_EDIT)->text(), QStringLiteral("12345"));
    EXPECT_EQ(Control<QAbstractButton>(IDC_JITTER_TEXTURE)->text(),
              QStringLiteral("Stone (Bitmap)"));

    // The rollout edits the jitter: a new seed reaches its block and its preview.
    TypeInto(IDC_JITTER_SEED_EDIT, QStringLiteral("77"));
    EXPECT_EQ(Param(_M("seed")), 77);
    ExpectPreviewOfCurrentMap();
}

TEST_F(EditorJitterTest, ThePlaneLayoutPreviewsRepeatsThatDifferFromCellToCell) {
    ChooseLayout(QStringLiteral("Plane (UV cells)"));
    const RenderSettings settings = window->PreviewSettings();
    ASSERT_EQ(settings.layout, LayoutKind::Plane);
    ASSERT_EQ(settings.width, kPlaneSide);
    ExpectPreviewOfCurrentMap();

    // The stone alone repeats exactly from cell to cell: the pairs compared are equal there.
    Texmap* stone = Session().FindMap(window->Document().GetScene(), L"Stone");
    ASSERT_NE(stone, nullptr);
    EXPECT_EQ(PairsOneRepeatApartThatDiffer(RenderDirectly(*stone, settings)), 0);

    // Through the jitter most of them differ: the hex blend's copies, and with the blend off
    // each cell's own placement.
    const int pairs = kPlaneSide * (kPlaneSide - kRepeat);
    EXPECT_GT(PairsOneRepeatApartThatDiffer(window->Preview().ShownImage()), pairs / 2);
    Click(IDC_JITTER_BLEND_OFF);
    EXPECT_EQ(Param(_M("blend")), 0);
    ExpectPreviewOfCurrentMap();
    EXPECT_GT(PairsOneRepeatApartThatDiffer(window->Preview().ShownImage()), pairs / 2);
}

}  // namespace
