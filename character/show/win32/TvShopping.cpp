/*
 * Draws the TV-shopping show in the render manager's indicator scene, on top of the running order
 * that CTvShowStage keeps. The constructor builds the money dial, the balloon's geometry, shader
 * and shape under the TV node, and three loose transforms that place the counter and the item.
 * Resources that join the registry are held by handle and resolved at each use and at destruction.
 * Each update, the draw overrides move the loose transforms to offsets from the TV placement, put
 * the dial or the item node under them for one draw-list entry, then put it back. ShowPanel
 * changes the name plate's and the cloth sprite's textures, loading a file only when it differs
 * from the kept one.
 */
#include "character/show/win32/TvShopping.h"

#include <cmath>
#include <cstring>

#include "character/item/Catalogue.h"
#include "character/item/Item.h"
#include "character/item/ItemNodes.h"
#include "character/show/TvPreload.h"
#include "engine/archive/ModelPathPrefix.h"
#include "engine/chunk/ChunkEnums.h"
#include "engine/chunk/VertexSize.h"
#include "engine/core/FrameStamp.h"
#include "engine/geometry/Geometry.h"
#include "engine/geometry/Shape.h"
#include "engine/math/MatrixStack.h"
#include "engine/resource/ResourceManager.h"
#include "engine/scene/ModelInstanceNode.h"
#include "engine/scene/ParentSwap.h"
#include "engine/scene/Transform.h"
#include "engine/shader/Shader.h"
#include "engine/texture/Texture.h"
#include "shell/render/RenderManager.h"
#include "shell/settings/Setting.h"
#include "shell/world/World.h"

namespace {

constexpr const char* MONEY_DIAL_NAME = "money_dial";
// The dial model's top node.
constexpr const char* MONEY_DIAL_MODEL = "moneyDial";
// Looked up in the model scope once, in the constructor; ShowPanel shows or hides these nodes for
// each item.
constexpr const char* NAME_PLATE_NODE = "itemNamePlate";
constexpr const char* CLOTH_SPRITE_NODE = "clothSpriteImage";
constexpr const char* CLOTH_SHADOW_NODE = "clothShadow1";
// Materials whose shared shaders take the panel's file textures.
constexpr const char* NAME_PLATE_MATERIAL = "lambert10";
constexpr const char* CLOTH_SPRITE_MATERIAL = "clothSprite";

constexpr uint32_t BALLOON_VERTEX_MASK = 0x801; // position, texcoord
struct BalloonVertex {
    float x, y, z, u, v;
};
// Show units relative to the TV node, behind the set: two corners inside the
// panel; the third is moved to the room TV every update, so that the tail
// comes out from under the set towards it.
const BalloonVertex BALLOON_VERTICES[3] = {
    {-21000.0f, 2500.0f, -150.0f, 0.0f, 0.0f},
    {-13000.0f, 2500.0f, -150.0f, 1.0f, 0.0f},
    {-17000.0f, -6000.0f, -150.0f, 0.5f, 1.0f},
};
// One triangle, drawn as a single group of three indices.
const uint16_t BALLOON_INDICES[3] = {0, 1, 2};

// Offsets of the counter and the item from the TV node.
constexpr float DIAL_OFFSET_X = -14500.0f, DIAL_OFFSET_Y = -4000.0f, DIAL_SPACING = 1500.0f;
// Rotation for each unit of a wheel's value, so a fractional value leaves the wheel part of the
// way between digits.
constexpr float DIGIT_TURN = 0.6283185f;
constexpr float ITEM_OFFSET_X = -11300.0f, ITEM_OFFSET_Y = 14000.0f, ITEM_OFFSET_Z = 10000.0f;
constexpr float ITEM_TILT = 0.5235984f;
// Added once for each DrawItem call, so the item turns at the draw rate, not at a rate set in
// time.
constexpr float ITEM_TURN_PER_UPDATE = 0.01f;

// One angle for every show: the item keeps turning from where the last stopped.
float g_itemTurn = 0.0f;

// Saves the default parent, clears it while the transform is made, then restores it, so the new
// transform hangs under no parent until it is attached by hand.
CTransform* NewLooseTransform(const char* name) {
    CTransform* previous = GetDefaultParent();
    SetDefaultParent(nullptr);
    CTransform* t = new CTransform(name);
    SetDefaultParent(previous);
    return t;
}

// Null when there is no resource manager or when the found resource is not a shader.
CShader* FindSharedShader(const char* name) {
    return CurrentResourceManager ? dynamic_cast<CShader*>(CurrentResourceManager->Find(name, RT_SHADER)) : nullptr;
}

// Deletes the kept texture, if it still lives, and takes it off the
// material's shader first.
void DropKeptTexture(const char* material, CHandle& kept) {
    // A handle that no longer resolves gives null, so only the shader's reset is skipped and the
    // delete does nothing. The shader is cleared only when it still holds this exact texture.
    CResource* texture = ResourceHandles().Resolve(kept);
    if (CShader* shader = FindSharedShader(material))
        if (texture && shader->GetTexture() == texture)
            shader->SetTexture(nullptr);
    delete texture;
    kept = NULL_HANDLE;
}

// The file's texture from the show's folder, made when the kept one is not it.
void SetTextureFromFile(const std::string& file, const char* material, CHandle& kept, std::string& keptFile) {
    // Reloads when the file name changed or the kept handle no longer resolves to a file texture;
    // showing the same item twice reuses the texture.
    auto* texture = dynamic_cast<CFileTexture*>(ResourceHandles().Resolve(kept));
    if (file != keptFile || !texture) {
        DropKeptTexture(material, kept);
        // The path is the TV model group's prefix followed by the file name.
        SetModelPathPrefix(TV_MODEL_GROUP);
        const std::string path = std::string(GetModelPathPrefix()) + file;
        texture = new CFileTexture(file.c_str(), path.c_str(), TFM_LINEAR, TFM_LINEAR, TFM_LINEAR, TAM_CLAMP,
                                   TAM_CLAMP, 1, false);
        kept = texture->GetHandle();
        keptFile = file;
    }
    // The shader is pointed at the texture on every call, not only after a load.
    if (CShader* shader = FindSharedShader(material))
        shader->SetTexture(texture);
}

// With a null render manager, the stage gets null layers and null light-set handles, and null
// handles leave lighting alone.
CTransform* IndicatorRootOf(CRenderManager* renderManager) {
    return renderManager ? renderManager->GetIndicatorRoot() : nullptr;
}

CTransform* MainRootOf(CRenderManager* renderManager) { return renderManager ? renderManager->GetMainRoot() : nullptr; }

CHandle LightSetOf(CRenderManager* renderManager, CLightSet& (CRenderManager::*lightSet)()) {
    return renderManager ? (renderManager->*lightSet)().GetLightSetHandle() : NULL_HANDLE;
}

} // namespace

CTvShopping::CTvShopping(const std::string& name, CRenderManager* renderManager, ISetting* setting,
                         const std::string& modelScope)
    : CTvShowStage(name, IndicatorRootOf(renderManager), MainRootOf(renderManager), setting, modelScope,
                   LightSetOf(renderManager, &CRenderManager::GetItemLightSet),
                   LightSetOf(renderManager, &CRenderManager::GetRoomLightSet)) {
    // The dial and the balloon are made while the indicator root is selected. The earlier default
    // parent is restored once the loose transforms exist.
    CTransform* previous = GetDefaultParent();
    if (renderManager)
        renderManager->SelectIndicatorRoot();

    m_dial = new CModelInstanceNode(MONEY_DIAL_NAME, MONEY_DIAL_MODEL, RT_TRANSFORM, modelScope);
    // Hidden until DrawMoneyCounter shows it for its own draw.
    if (CTransform* root = m_dial->GetRoot())
        root->SetVisible(0.0f);

    auto* geometry = new CIndexedGeometry("TvBalloonGeometry", BALLOON_VERTEX_MASK, 3, BALLOON_VERTICES);
    geometry->AddGroup(PT_TRIANGLE_LIST, 3, BALLOON_INDICES);
    m_balloonGeometry = geometry->GetGeometryHandle();
    CShader* shader = CreateShader("TvBalloonShader", ST_CONSTANT);
    if (shader) {
        shader->SetColor(1.0f, 1.0f, 1.0f, 1.0f);
        if (CurrentResourceManager)
            shader->SetTexture(dynamic_cast<CTexture*>(CurrentResourceManager->Find("dummyTex", RT_TEXTURE)));
        m_balloonShader = shader->GetShaderHandle();
    }
    auto* shape = new CShape("TvBalloonShape");
    shape->AddPair(shader, geometry);
    m_balloonShape = shape->GetShapeHandle();
    // Under the TV node, so the balloon's vertices, given in show units relative to that node,
    // follow the set.
    if (CTransform* root = GetTvTransform())
        root->AddChild(shape);

    m_moneyNumTrans = NewLooseTransform("money_num_trans");
    m_itemTrans = NewLooseTransform("item_trans");
    m_itemLocalTrans = NewLooseTransform("item_local_trans");
    // The outer transform places and scales the item; the inner one centres it and turns it.
    m_itemTrans->AddChild(m_itemLocalTrans);
    // Child first, so the destructor deletes the inner transform before its parent.
    m_placeHandles[0] = m_itemLocalTrans->GetTransformHandle();
    m_placeHandles[1] = m_itemTrans->GetTransformHandle();
    m_placeHandles[2] = m_moneyNumTrans->GetTransformHandle();
    SetDefaultParent(previous);

    m_namePlate = FindTransformHandle(NAME_PLATE_NODE, modelScope);
    m_clothSprite = FindTransformHandle(CLOTH_SPRITE_NODE, modelScope);
    m_clothShadow = FindTransformHandle(CLOTH_SHADOW_NODE, modelScope);
}

CTvShopping::~CTvShopping() {
    // The registry's resources by handle: what it has already let go is not
    // deleted twice.
    for (CHandle place : m_placeHandles)
        delete TransformHandles().Resolve(place);
    // The shape goes before the geometry and shader it pairs.
    delete ShapeHandles().Resolve(m_balloonShape);
    delete m_dial;
    delete GeometryHandles().Resolve(m_balloonGeometry);
    delete ShaderHandles().Resolve(m_balloonShader);
    DropKeptTexture(NAME_PLATE_MATERIAL, m_plateTexture);
    DropKeptTexture(CLOTH_SPRITE_MATERIAL, m_clothTexture);
}

void CTvShopping::ShowPanel(const CItem& item) {
    ShowNamePlate(item);
    ShowClothPicture(item);
}

void CTvShopping::ShowNamePlate(const CItem& item) {
    // An empty TV id hides the plate and keeps the last texture. An id "abc" loads "abc.tga".
    if (item.GetTvId().empty()) {
        SetNodeVisible(m_namePlate, false);
        return;
    }
    SetNodeVisible(m_namePlate, true);
    SetTextureFromFile(item.GetTvId() + ".tga", NAME_PLATE_MATERIAL, m_plateTexture, m_plateFile);
}

void CTvShopping::ShowClothPicture(const CItem& item) {
    // The sprite and its shadow show together, and only for cloth. With no catalogue row or an
    // empty picture name, the sprite keeps its previous texture.
    const bool cloth = item.IsCloth();
    SetNodeVisible(m_clothSprite, cloth);
    SetNodeVisible(m_clothShadow, cloth);
    if (!cloth)
        return;
    const ClothRow* row = FindClothRow(item.GetName().c_str());
    if (row && row->tvPicture[0])
        SetTextureFromFile(std::string(row->tvPicture) + ".tga", CLOTH_SPRITE_MATERIAL, m_clothTexture, m_clothFile);
}

void CTvShopping::DrawBalloon(CCameraResource* view) {
    auto* geometry = dynamic_cast<CIndexedGeometry*>(GeometryHandles().Resolve(m_balloonGeometry));
    if (!view || !geometry)
        return;
    // Only the tail vertex moves: the room TV's screen anchor, seen through the view, is turned
    // into show units relative to the TV placement. The working vertices are uploaded on every
    // call.
    int px = 0, py = 0;
    CWorld::ProjectTvScreenAnchor(*view, px, py);
    const TvShowPlacement tv = GetTvPlacement();
    auto* vertices = reinterpret_cast<BalloonVertex*>(geometry->GetWorkingVertices());
    vertices[2].x = ToShowX(float(px), GetWindowWidth(), tv.x);
    vertices[2].y = ToShowY(float(py), GetWindowHeight(), tv.y);
    geometry->UploadVertices(3);
}

void CTvShopping::DrawMoneyCounter(CRenderManager* renderManager, const float (&digits)[CTvShowProgram::WHEEL_COUNT]) {
    CTransform* dial = m_dial ? m_dial->GetRoot() : nullptr;
    if (!renderManager || !dial)
        return;
    const TvShowPlacement tv = GetTvPlacement();
    // Wheels run right to left. With tv.x = 0, wheel 0 sits at -14500, wheel 1 at -16000 and wheel
    // 2 at -17500.
    float x = tv.x + DIAL_OFFSET_X;
    // One dial model is drawn once per wheel; the swap puts it under the wheel transform until
    // Restore.
    CParentSwap swap(dial, m_moneyNumTrans);
    dial->SetVisible(1.0f);
    for (int i = 0; i < CTvShowProgram::WHEEL_COUNT; ++i) {
        m_moneyNumTrans->SetTranslation(x, tv.y + DIAL_OFFSET_Y, tv.z);
        m_moneyNumTrans->SetRotation(digits[i] * DIGIT_TURN, 0.0f, 0.0f);
        renderManager->GetIndicatorDrawList().AddTree(m_moneyNumTrans, renderManager->GetIndicatorCamera(), i == 0);
        // World matrices are cached a frame: the next wheel's place needs a new one.
        AdvanceFrameStamp();
        x -= DIAL_SPACING;
    }
    // Hidden again, so the dial adds nothing to draws outside this loop.
    dial->SetVisible(0.0f);
    swap.Restore();
}

void CTvShopping::DrawItem(CRenderManager* renderManager, CItem& item, CTransform* node) {
    if (!renderManager || !node)
        return;
    float cx = 0, cy = 0, cz = 0, radius = 0;
    item.GetBoundingSphere(cx, cy, cz, radius);
    // The item's scale comes from its bounding radius, so items of different sizes come out at a
    // size set by ItemShowScale.
    const float scale = ItemShowScale(radius);
    const TvShowPlacement tv = GetTvPlacement();
    m_itemTrans->SetTranslation(tv.x + ITEM_OFFSET_X, tv.y + ITEM_OFFSET_Y, tv.z + ITEM_OFFSET_Z);
    m_itemTrans->SetScale(scale, scale, scale);
    g_itemTurn += ITEM_TURN_PER_UPDATE;
    // Built from the negated sphere centre, the fixed tilt and the running turn.
    CMatrixStack stack(1);
    stack.Top().SetIdentity();
    stack.Translate(-cx, -cy, -cz);
    stack.RotateZ(ITEM_TILT);
    stack.RotateY(g_itemTurn);
    m_itemLocalTrans->SetLocalMatrix(stack.Top());
    // An accessory for sale is not worn, so its node is hidden: shown for
    // the show's draw only.
    const float visible = node->GetChannelValue(CTransform::TC_VISIBLE);
    node->SetVisible(1.0f);
    CParentSwap swap(node, m_itemLocalTrans);
    // The tree from the outer transform takes in the inner one and, through the swap, the
    // presented node.
    renderManager->GetIndicatorDrawList().AddTree(m_itemTrans, renderManager->GetIndicatorCamera(), false);
    swap.Restore();
    node->SetVisible(visible);
}
