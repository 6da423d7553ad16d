// The UV Jitter map's rollout: CreateParamDlg builds the host's automatic dialog from the
// plug-in file's own template, every parameter bound to its control. Clicked and typed into
// with Qt's test library, each radio set moves only its own check, writes land in the block as
// one undo step each, and the texture button names the map in the slot.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QTest>
#include <set>
#include <string>

#include "hold.h"
#include "host/classes/SolidColorMap.h"
#include "host/ui/AutoParamDlg.h"
#include "host/ui/CustomControls.h"
#include "host/ui/DialogWindow.h"
#include "host/ui/WindowHandles.h"
#include "resources/UVJitterResource.h"
#include "tests/support/LoadedPluginFixture.h"
#include "tests/support/rollout_input.h"
#include "uvjitter/UVJitterParamIDs.h"

namespace {

class UVJitterRolloutTest : public LoadedUVJitterTest {
protected:
    void SetUp() override {
        AutoParamDlg::Install();
        theHold.ClearUndoStack();
        map = NewMap();
        block = map->GetParamBlock(0);
        dlg = map->CreateParamDlg(nullptr, &mtlParams);
        ASSERT_NE(dlg, nullptr) << "the map answers with the host's automatic dialog";
        auto* master = dynamic_cast<IAutoMParamDlg*>(dlg);
        ASSERT_NE(master, nullptr);
        ASSERT_NE(master->GetMap(), nullptr);
        EXPECT_EQ(master->GetMap()->GetParamBlock(), block);
        EXPECT_EQ(master->GetThing(), map);
        dialog = qobject_cast<DialogWindow*>(WidgetOf(master->GetMap()->GetHWnd()));
        ASSERT_NE(dialog, nullptr);
    }
    void TearDown() override {
        if (dlg != nullptr) {
            dlg->DeleteThis();
        }
        theHold.ClearUndoStack();
        map->DeleteThis();
    }

    template <typename T>
    T* Control(int id) {
        return RolloutControl<T>(dialog, id);
    }
    void Click(int id) { QTest::mouseClick(Control<QAbstractButton>(id), Qt::LeftButton); }
    bool Checked(int id) { return Control<QAbstractButton>(id)->isChecked(); }
    QString Text(int id) { return Control<QLineEdit>(id)->text(); }

    IMtlParams mtlParams;
    Texmap* map = nullptr;
    IParamBlock2* block = nullptr;
    ParamDlg* dlg = nullptr;
    DialogWindow* dialog = nullptr;
};

// Every text of the rollout's labels, buttons and group boxes.
std::set<QString> TextsOf(QWidget* dialog) {
    std::set<QString> texts;
    for (QLabel* label : dialog->findChildren<QLabel*>()) {
        texts.insert(label->text());
    }
    for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>()) {
        texts.insert(button->text());
    }
    for (QGroupBox* group : dialog->findChildren<QGroupBox*>()) {
        texts.insert(group->title());
    }
    return texts;
}

}  // namespace

TEST_F(UVJitterRolloutTest, ShowsEveryParameterAtItsDefaultUnderArtistsLabels) {
    const std::set<QString> texts = TextsOf(dialog);
    for (const char* label :
         {"Texture", "Key by", "Material ID", "Object", "Tile (channel 99)", "UV cell", "Seed",
          "Map channel", "Offset U/V", "Rotate (°)", "Free angle", "90° steps", "Scale min/max",
          "Flip U/V chance", "Blend", "Off", "Hex blend", "Blend width", "None"}) {
        EXPECT_EQ(texts.count(QString::fromUtf8(label)), 1u) << label;
    }
    EXPECT_TRUE(Checked(IDC_JITTER_KEY_UV_CELL));
    EXPECT_FALSE(Checked(IDC_JITTER_KEY_MATERIAL_ID));
    EXPECT_TRUE(Checked(IDC_JITTER_ROTATE_FREE));
    EXPECT_TRUE(Checked(IDC_JITTER_BLEND_OFF));
    EXPECT_EQ(Text(IDC_JITTER_SEED_EDIT), "12345");
    EXPECT_EQ(Text(IDC_JITTER_CHANNEL_EDIT), "1");
    EXPECT_EQ(Text(IDC_JITTER_OFFSET_U_EDIT), "1.000");
    EXPECT_EQ(Text(IDC_JITTER_OFFSET_V_EDIT), "1.000");
    EXPECT_EQ(Text(IDC_JITTER_ROTATE_EDIT), "0.000");
    EXPECT_EQ(Text(IDC_JITTER_SCALE_MIN_EDIT), "1.000");
    EXPECT_EQ(Text(IDC_JITTER_SCALE_MAX_EDIT), "1.000");
    EXPECT_EQ(Text(IDC_JITTER_FLIP_U_EDIT), "0.000");
    EXPECT_EQ(Text(IDC_JITTER_FLIP_V_EDIT), "0.000");
    EXPECT_EQ(Text(IDC_JITTER_BLEND_WIDTH_EDIT), "0.250");
    EXPECT_EQ(Control<CustButtonWidget>(IDC_JITTER_TEXTURE)->text(), "None");
    // The spinners carry the parameters' ranges.
    SpinnerWidget* channel = Control<SpinnerWidget>(IDC_JITTER_CHANNEL_SPIN);
    channel->SetValue(500);
    EXPECT_EQ(channel->Value(), 99);
}

// Each radio set is a group of its own: a click checks its button, unchecks the rest of its
// set only, and writes its parameter as one undo step.
TEST_F(UVJitterRolloutTest, EachRadioSetWritesItsOwnParameter) {
    struct Case {
        int button;
        ParamID id;
        int value;
    };
    const Case cases[] = {
        {IDC_JITTER_KEY_MATERIAL_ID, jp_key_by, 0},
        {IDC_JITTER_KEY_OBJECT, jp_key_by, 1},
        {IDC_JITTER_KEY_TILE, jp_key_by, 2},
        {IDC_JITTER_ROTATE_QUARTERS, jp_rotate_steps, 1},
        {IDC_JITTER_BLEND_HEX, jp_blend, 1},
        {IDC_JITTER_KEY_UV_CELL, jp_key_by, 3},
        {IDC_JITTER_ROTATE_FREE, jp_rotate_steps, 0},
        {IDC_JITTER_BLEND_OFF, jp_blend, 0},
    };
    int steps = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        Click(c.button);
        EXPECT_EQ(block->GetInt(c.id), c.value);
        EXPECT_EQ(theHold.NumUndoSteps(), ++steps);
    }
    Click(IDC_JITTER_KEY_OBJECT);
    Click(IDC_JITTER_BLEND_HEX);
    // One check per set, where the last clicks put it.
    EXPECT_TRUE(Checked(IDC_JITTER_KEY_OBJECT));
    EXPECT_FALSE(Checked(IDC_JITTER_KEY_UV_CELL));
    EXPECT_TRUE(Checked(IDC_JITTER_ROTATE_FREE));
    EXPECT_FALSE(Checked(IDC_JITTER_ROTATE_QUARTERS));
    EXPECT_TRUE(Checked(IDC_JITTER_BLEND_HEX));
    EXPECT_FALSE(Checked(IDC_JITTER_BLEND_OFF));
    ASSERT_TRUE(theHold.Undo());
    EXPECT_EQ(block->GetInt(jp_blend), 0);
    EXPECT_TRUE(Checked(IDC_JITTER_BLEND_OFF));
    EXPECT_EQ(block->GetInt(jp_key_by), 1);
}

// Typed values land in their parameters, clamped to the range; edits made elsewhere show.
TEST_F(UVJitterRolloutTest, TypedValuesLandClampedAndBlockEditsShow) {
    struct Case {
        int edit;
        const char* typed;
        ParamID id;
        float stored;
    };
    const Case cases[] = {
        {IDC_JITTER_SEED_EDIT, "777", jp_seed, 777},
        {IDC_JITTER_CHANNEL_EDIT, "150", jp_channel, 99},
        {IDC_JITTER_OFFSET_U_EDIT, "0.25", jp_offset_u, 0.25f},
        {IDC_JITTER_OFFSET_V_EDIT, "-3", jp_offset_v, 0.0f},
        {IDC_JITTER_ROTATE_EDIT, "270", jp_rotate, 180.0f},
        {IDC_JITTER_SCALE_MIN_EDIT, "3", jp_scale_min, 3.0f},
        {IDC_JITTER_SCALE_MAX_EDIT, "0", jp_scale_max, 0.01f},
        {IDC_JITTER_FLIP_U_EDIT, "0.5", jp_flip_u, 0.5f},
        {IDC_JITTER_FLIP_V_EDIT, "2", jp_flip_v, 1.0f},
        {IDC_JITTER_BLEND_WIDTH_EDIT, "0.75", jp_blend_width, 0.75f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        TypeIntoControl(dialog, c.edit, QString::fromUtf8(c.typed));
        const float stored = block->GetParameterType(c.id) == TYPE_INT
                                 ? static_cast<float>(block->GetInt(c.id))
                                 : block->GetFloat(c.id);
        EXPECT_EQ(stored, c.stored);
    }
    block->SetValue(jp_seed, 0, 4321);
    EXPECT_EQ(Text(IDC_JITTER_SEED_EDIT), "4321");
}

// The texture button names the map in the slot, follows the slot through undo, and a click
// changes nothing (the stand-in host has no map browser).
TEST_F(UVJitterRolloutTest, TheTextureButtonNamesTheMapInTheSlot) {
    auto* button = Control<CustButtonWidget>(IDC_JITTER_TEXTURE);
    auto* texture = new SolidColorMap(AColor(0.2f, 0.3f, 0.4f, 1.0f));
    texture->SetName(_M("Slate"));
    theHold.Begin();
    map->SetSubTexmap(0, texture);
    theHold.Accept(_M("Assign"));
    EXPECT_EQ(button->text(), "Slate (Solid Color)");
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(map->GetSubTexmap(0), texture);
    EXPECT_EQ(theHold.NumUndoSteps(), 1);
    ASSERT_TRUE(theHold.Undo());
    EXPECT_EQ(button->text(), "None");
}
