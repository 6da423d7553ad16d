#include "uvjitter/UVJitterParams.h"

#include "resources/UVJitterResource.h"
#include "uvjitter/UVJitterClassDesc.h"

// The radio values are the saved meanings of JitterSettings' enumerations (SampleKeySource,
// RotateSteps, JitterBlend). Rotation is a plain float in degrees, as the settings hold it.
// scale_min may exceed scale_max: evaluation takes the pair's smaller value as the minimum.
// clang-format off
ParamBlockDesc2 uvJitterParams(
    kUVJitterParamsBlockID, _M("params"), 0, GetUVJitterDesc(), P_AUTO_CONSTRUCT + P_AUTO_UI,
    kUVJitterParamsRef,
    IDD_UVJITTER_PANEL, IDS_UVJITTER_PARAMS, 0, 0, nullptr,

    jp_texture, _M("texture"), TYPE_TEXMAP, 0, IDS_UVJITTER_TEXTURE,
    p_ui, TYPE_TEXMAPBUTTON, IDC_JITTER_TEXTURE,
    p_end,

    jp_key_by, _M("key_by"), TYPE_INT, 0, IDS_UVJITTER_KEY_BY,
    p_default, 3, p_range, 0, 3,
    p_ui, TYPE_RADIO, 4, IDC_JITTER_KEY_MATERIAL_ID, IDC_JITTER_KEY_OBJECT, IDC_JITTER_KEY_TILE,
    IDC_JITTER_KEY_UV_CELL,
    p_vals, 0, 1, 2, 3,
    p_end,

    jp_seed, _M("seed"), TYPE_INT, 0, IDS_UVJITTER_SEED,
    p_default, 12345, p_range, 1, 99999,
    p_ui, TYPE_SPINNER, EDITTYPE_POS_INT, IDC_JITTER_SEED_EDIT, IDC_JITTER_SEED_SPIN, SPIN_AUTOSCALE,
    p_end,

    jp_channel, _M("channel"), TYPE_INT, 0, IDS_UVJITTER_CHANNEL,
    p_default, 1, p_range, 1, 99,
    p_ui, TYPE_SPINNER, EDITTYPE_POS_INT, IDC_JITTER_CHANNEL_EDIT, IDC_JITTER_CHANNEL_SPIN, 1.0f,
    p_end,

    jp_offset_u, _M("offset_u"), TYPE_FLOAT, P_ANIMATABLE, IDS_UVJITTER_OFFSET_U,
    p_default, 1.0f, p_range, 0.0f, 1.0f,
    p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_JITTER_OFFSET_U_EDIT, IDC_JITTER_OFFSET_U_SPIN, 0.01f,
    p_end,

    jp_offset_v, _M("offset_v"), TYPE_FLOAT, P_ANIMATABLE, IDS_UVJITTER_OFFSET_V,
    p_default, 1.0f, p_range, 0.0f, 1.0f,
    p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_JITTER_OFFSET_V_EDIT, IDC_JITTER_OFFSET_V_SPIN, 0.01f,
    p_end,

    jp_rotate, _M("rotate"), TYPE_FLOAT, P_ANIMATABLE, IDS_UVJITTER_ROTATE,
    p_default, 0.0f, p_range, 0.0f, 180.0f,
    p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_JITTER_ROTATE_EDIT, IDC_JITTER_ROTATE_SPIN, 1.0f,
    p_end,

    jp_rotate_steps, _M("rotate_steps"), TYPE_INT, 0, IDS_UVJITTER_ROTATE_STEPS,
    p_default, 0, p_range, 0, 1,
    p_ui, TYPE_RADIO, 2, IDC_JITTER_ROTATE_FREE, IDC_JITTER_ROTATE_QUARTERS,
    p_vals, 0, 1,
    p_end,

    jp_scale_min, _M("scale_min"), TYPE_FLOAT, P_ANIMATABLE, IDS_UVJITTER_SCALE_MIN,
    p_default, 1.0f, p_range, 0.01f, 100.0f,
    p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_JITTER_SCALE_MIN_EDIT, IDC_JITTER_SCALE_MIN_SPIN, 0.01f,
    p_end,

    jp_scale_max, _M("scale_max"), TYPE_FLOAT, P_ANIMATABLE, IDS_UVJITTER_SCALE_MAX,
    p_default, 1.0f, p_range, 0.01f, 100.0f,
    p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_JITTER_SCALE_MAX_EDIT, IDC_JITTER_SCALE_MAX_SPIN, 0.01f,
    p_end,

    jp_flip_u, _M("flip_u"), TYPE_FLOAT, P_ANIMATABLE, IDS_UVJITTER_FLIP_U,
    p_default, 0.0f, p_range, 0.0f, 1.0f,
    p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_JITTER_FLIP_U_EDIT, IDC_JITTER_FLIP_U_SPIN, 0.01f,
    p_end,

    jp_flip_v, _M("flip_v"), TYPE_FLOAT, P_ANIMATABLE, IDS_UVJITTER_FLIP_V,
    p_default, 0.0f, p_range, 0.0f, 1.0f,
    p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_JITTER_FLIP_V_EDIT, IDC_JITTER_FLIP_V_SPIN, 0.01f,
    p_end,

    jp_blend, _M("blend"), TYPE_INT, 0, IDS_UVJITTER_BLEND,
    p_default, 0, p_range, 0, 1,
    p_ui, TYPE_RADIO, 2, IDC_JITTER_BLEND_OFF, IDC_JITTER_BLEND_HEX,
    p_vals, 0, 1,
    p_end,

    jp_blend_width, _M("blend_width"), TYPE_FLOAT, P_ANIMATABLE, IDS_UVJITTER_BLEND_WIDTH,
    p_default, 0.25f, p_range, 0.0f, 1.0f,
    p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_JITTER_BLEND_WIDTH_EDIT, IDC_JITTER_BLEND_WIDTH_SPIN,
    0.01f,
    p_end,

    p_end);
// clang-format on
