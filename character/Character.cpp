/*
 * Builds and runs one scene character. Assemble creates her, and Build checks the named resources,
 * each suffixed by her scope. It then sets up her body chain, collision shapes, hair, item
 * catalogue, sound cues, action prototypes and TV nodes, reporting the first missing name and
 * deleting her on failure. Each frame, Update runs the TV show, the show and ending flags set by
 * action callbacks, the AI player base, shadow placement, camera focus and hair. Her items live in
 * m_items, which the need evaluators, prototypes and console commands share; OnRequest rewrites
 * walk requests into detours or continuations.
 */
#include "character/Character.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "character/act/Act.h"
#include "character/act/ActMotion.h"
#include "character/act/BoneChainNode.h"
#include "character/ai/NeedsProposer.h"
#include "character/ai/PajamaAdjuster.h"
#include "character/ai/RoomWalkTest.h"
#include "character/assembly/AssemblyTables.h"
#include "character/assembly/SoundCueHook.h"
#include "character/collision/CollisionCapsule.h"
#include "character/collision/CollisionSphere.h"
#include "character/hair/HairRig.h"
#include "character/item/AccessoryItem.h"
#include "character/item/Catalogue.h"
#include "character/item/ClothItem.h"
#include "character/item/EndingItem.h"
#include "character/item/GoodsItem.h"
#include "character/item/Item.h"
#include "character/item/ItemNodes.h"
#include "character/proto/ActionPrototypes.h"
#include "character/show/TvShowProgram.h"
#include "engine/anim/AnimationSet.h"
#include "engine/core/Random.h"
#include "engine/resource/ResourceManager.h"
#include "engine/scene/Transform.h"
#include "shell/settings/Setting.h"

namespace {

// Only these two names count as walks for OnRequest.
bool IsWalkName(const std::string& name) { return name == "walk" || name == "walkSleep00"; }

bool HasWord(const std::vector<std::string>& words, const char* word) {
    return std::find(words.begin(), words.end(), word) != words.end();
}

// Without a current resource manager, nothing counts as loaded.
CResource* FindLoaded(const std::string& name, int kind) {
    return CurrentResourceManager ? CurrentResourceManager->Find(name.c_str(), kind) : nullptr;
}

// True when the resource is loaded; otherwise its name becomes the failure.
bool Require(const std::string& name, int kind, std::string& missing) {
    if (FindLoaded(name, kind))
        return true;
    missing = name;
    return false;
}

// Copies the table's material and texture pairs; a count of zero gives no rows.
std::vector<TextureSwapRow> SwapRows(const TextureSwapEntry* entries, int count) {
    std::vector<TextureSwapRow> rows;
    for (int i = 0; i < count; ++i)
        rows.push_back({entries[i].material, entries[i].texture});
    return rows;
}

// True when every swap's shader is loaded and its texture loaded or made;
// otherwise the first that is not becomes the failure.
bool RequireSwaps(const std::vector<TextureSwapRow>& rows, const std::string& scope, ITextureBinder* binder,
                  std::string& missing) {
    for (const TextureSwapRow& row : rows) {
        if (!Require(row.material + scope, RT_SHADER, missing))
            return false;
        // The texture counts as present when MakeTextureSwap yields one; on failure the texture's
        // own name, without the scope, is reported.
        if (!MakeTextureSwap(row, scope, binder).texture) {
            missing = row.texture;
            return false;
        }
    }
    return true;
}

// New transforms hang under the main scene root while she is built; the
// previous default parent comes back afterwards.
class DefaultParentScope {
public:
    // Saves the current default parent and sets the new one until the scope ends, so nested scopes
    // restore in reverse order.
    explicit DefaultParentScope(CTransform* parent) : m_saved(GetDefaultParent()) { SetDefaultParent(parent); }
    ~DefaultParentScope() { SetDefaultParent(m_saved); }

private:
    CTransform* m_saved;
};

} // namespace

// The evaluators only keep the registry's address; it is built right after
// the AI player base.
CCharacter::CCharacter(const std::string& name, const CharacterSetup& setup)
    : CAiPlayer(name, new CNeedsProposer(&m_items), new CPajamaAdjuster(), new CRoomWalkTest(&m_items),
                RETHINK_SECONDS),
      m_body(setup.body),
      m_shadow(NULL_HANDLE),
      m_scope(setup.scope),
      m_items(name + "_items"),
      m_setting(setup.setting),
      m_focus(nullptr),
      m_tvShownToday(0),
      m_showPending(0),
      m_endingPending(0),
      m_oldTv(NULL_HANDLE),
      m_newTv(NULL_HANDLE),
      m_hairSetUp(false),
      m_walkDetours(0),
      m_hasLastDetour(false) {
    // The cue nodes start empty, so the destructor finds nothing in slots that were never filled.
    GetStats().mny = START_MONEY;
    for (CHandle& node : m_cueNodes)
        node = NULL_HANDLE;
    // Items that Add refuses are deleted here, so only accepted items stay.
    for (CItem* item : setup.items) {
        if (!m_items.Add(item))
            delete item;
    }
    // Prototypes are registered here only when the setup already brings a body; Assemble passes
    // none, and BuildActions registers them once the body is built.
    if (m_body) {
        PrototypeContext context;
        context.owner = m_body;
        context.scope = m_scope;
        context.items = &m_items;
        context.callbacks = this;
        context.renderer = setup.renderer;
        RegisterActionPrototypes(*this, context);
    }
}

CCharacter::~CCharacter() {
    // The sound nodes belong to the registry and may outlive her cues.
    for (int i = 0; i < CUE_SLOT_COUNT; ++i) {
        // A node's hook is cleared only while it is still this character's cue, so a hook set by
        // anyone else is left alone.
        CTransform* node = ResolveTransform(m_cueNodes[i]);
        if (node && node->GetRenderHook() == m_cues[i].get())
            node->SetRenderHook(nullptr);
    }
    // The prototypes (owned by the player base) only point at the body.
    delete m_body;
}

// missing is cleared first and, on failure, names the first resource not found; the half-built
// character is then deleted and null returned.
CCharacter* CCharacter::Assemble(const std::string& name, const std::string& scope, const CharacterScene& scene,
                                 ITvShow* show, std::string& missing) {
    CharacterSetup setup;
    setup.scope = scope;
    setup.setting = scene.setting;
    setup.renderer = scene.renderer;
    auto* character = new CCharacter(name, setup);
    character->SetShow(show);
    character->m_focus = scene.focus;
    missing.clear();
    if (!character->Build(scene, missing)) {
        delete character;
        return nullptr;
    }
    return character;
}

bool CCharacter::Build(const CharacterScene& scene, std::string& missing) {
    // The scope keeps new transforms under the main root and restores the old default on every
    // return path below.
    DefaultParentScope parent(scene.mainRoot);
    if (!BuildBody(scene, missing) || !BuildCollisionShapes(missing))
        return false;
    // Hair is optional: a failed set-up only leaves m_hairSetUp false, which Update checks every
    // frame.
    m_hairSetUp = CharacterHair().SetUp(m_scope);
    if (!BuildCatalogue(scene, missing) || !BuildCues(scene, missing) || !BuildActions(scene, missing))
        return false;
    // Both TV nodes are required because AfterLoad shows one and hides the other.
    if (!Require(OLD_TV_NODE + m_scope, RT_TRANSFORM, missing) ||
        !Require(NEW_TV_NODE + m_scope, RT_TRANSFORM, missing))
        return false;
    m_oldTv = FindTransformHandle(OLD_TV_NODE, m_scope);
    m_newTv = FindTransformHandle(NEW_TV_NODE, m_scope);
    // Every motion built shows its frame 0, so the body is left in the pose of
    // the last one, and her first motion would carry its placement over from
    // there. She starts in the first frame of that motion instead, where she
    // stands.
    if (auto* first = dynamic_cast<CActMotion*>(FindAction(START_ACTION))) {
        if (CAnimationSet* animation = first->GetAnimation())
            animation->Apply(0.0f, 1.0f, AWT_OVER_WRITE);
    }
    // She is then placed at the start point on the floor, and her first action is requested.
    m_body->GetRootTransform()->SetTranslation(START_X, 0.0f, START_Z);
    Request(CActRequest(START_ACTION, START_WORD));
    return true;
}

bool CCharacter::BuildBody(const CharacterScene& scene, std::string& missing) {
    BoneChainDesc desc;
    // All body models must be loaded before the chain node is made.
    for (const char* model : BODY_MODEL_NAMES) {
        if (!Require(model, RT_TRANSFORM, missing))
            return false;
        desc.models.push_back({model, RT_TRANSFORM});
    }
    desc.root = {BODY_CHAIN_ROOT, RT_TRANSFORM};
    desc.tip = {BODY_CHAIN_TIP, RT_BONE};
    desc.extra = {BODY_EXTRA_NODE, RT_TRANSFORM};
    m_body = new CBoneChainNode(BODY_INSTANCE_NAME, desc, m_scope);
    CTransform* root = m_body->GetRootTransform();
    // Each failure reports the part it expected, with the scope, as the missing name.
    if (!root) {
        missing = std::string(BODY_INSTANCE_NAME) + "_root" + m_scope;
        return false;
    }
    if (!m_body->IsChainComplete()) {
        missing = BODY_CHAIN_TIP + m_scope;
        return false;
    }
    auto* extra = dynamic_cast<CTransform*>(m_body->GetExtraNode());
    if (!extra) {
        missing = BODY_EXTRA_NODE + m_scope;
        return false;
    }
    if (scene.mainRoot)
        root->SetParent(scene.mainRoot);
    root->SetLightSetTree(scene.lightSet);
    // Only the extra node is scaled, by BODY_SCALE on all three axes.
    extra->SetScale(BODY_SCALE, BODY_SCALE, BODY_SCALE);
    // Only the shadow's handle is kept; GetShadow resolves it again on each use.
    if (!Require(SHADOW_NODE + m_scope, RT_TRANSFORM, missing))
        return false;
    m_shadow = FindTransformHandle(SHADOW_NODE, m_scope);
    return true;
}

bool CCharacter::BuildCollisionShapes(std::string& missing) {
    // Each row hangs a holder transform on one of her bones and a capsule or sphere under that
    // holder.
    for (const CollisionShapeRow& row : COLLISION_SHAPE_ROWS) {
        auto* bone = dynamic_cast<CTransform*>(FindLoaded(row.bone + m_scope, RT_BONE));
        if (!bone) {
            missing = row.bone + m_scope;
            return false;
        }
        auto* holder = new CTransform((row.transform + m_scope).c_str());
        holder->SetParent(bone);
        CMatrix rotation;
        rotation.SetRotationXYZ(row.rotation[0], row.rotation[1], row.rotation[2]);
        CMatrix translation;
        translation.SetTranslation(row.translation[0], row.translation[1], row.translation[2]);
        CMatrix local;
        // The holder's local matrix combines the row's rotation and translation, so the shape is
        // turned and offset relative to its bone.
        translation.PreMultiply(local, rotation);
        holder->SetLocalMatrix(local);
        const std::string node = row.node + m_scope;
        // Any kind but CS_CAPSULE becomes a sphere, which takes only the radius.
        CNode* shape = row.kind == CS_CAPSULE
                           ? static_cast<CNode*>(new CCollisionCapsule(node.c_str(), row.radius, row.length, row.flag))
                           : static_cast<CNode*>(new CCollisionSphere(node.c_str(), row.radius));
        shape->SetParent(holder);
    }
    return true;
}

bool CCharacter::BuildCatalogue(const CharacterScene& scene, std::string& missing) {
    ItemContext context;
    context.lightSet = scene.lightSet;
    context.textures = scene.textures;
    // Goods need their "<name>Root" transform, looked up without the scope; an item that Add
    // refuses is deleted, but it still counts as success.
    auto addGoods = [&](const GoodsRow& row) {
        if (!Require(std::string(row.name) + "Root", RT_TRANSFORM, missing))
            return false;
        CItem* item =
            new CGoodsItem(row.name, context, row.name, row.tvId, row.viewNode, m_scope, row.twoPart, (int)row.price);
        if (row.ownedAtStart)
            item->SetOwned(true);
        return m_items.Add(item) || (delete item, true);
    };
    // Room props come first, then body variants, clothes, accessories and the other goods, with
    // the ending item last.
    for (const GoodsRow& row : ROOM_PROP_ROWS) {
        if (!addGoods(row))
            return false;
    }
    // Body variants are all filled before any cloth item is made, since each cloth item gets the
    // address of m_variants.
    for (const BodyVariantRow& row : BODY_VARIANT_ROWS) {
        const std::vector<TextureSwapRow> swaps = SwapRows(row.swaps, row.swapCount);
        if (!Require(row.node + m_scope, RT_TRANSFORM, missing) ||
            !RequireSwaps(swaps, m_scope, scene.textures, missing))
            return false;
        m_variants.push_back(MakeClothVariant(row.node, swaps, m_scope, scene.textures));
    }
    for (const ClothRow& row : CLOTH_ROWS) {
        const std::vector<TextureSwapRow> swaps = SwapRows(row.swaps, row.swapCount);
        // A cloth with an empty model node has no model to check, only its texture swaps.
        if ((*row.modelNode && !Require(row.modelNode + m_scope, RT_TRANSFORM, missing)) ||
            !RequireSwaps(swaps, m_scope, scene.textures, missing))
            return false;
        CItem* item = new CClothItem(row.name, context, row.modelNode, &m_variants, row.bodyVariant, swaps,
                                     row.quillombOnly, row.tvId, m_scope, (int)row.price);
        if (row.ownedAtStart)
            item->SetOwned(true);
        if (!m_items.Add(item))
            delete item;
    }
    for (const AccessoryRow& row : ACCESSORY_ROWS) {
        if (!Require(row.modelNode + m_scope, RT_TRANSFORM, missing))
            return false;
        CItem* item =
            new CAccessoryItem(row.name, context, row.modelNode, row.tvId, m_scope, row.group, (int)row.price);
        if (row.ownedAtStart)
            item->SetOwned(true);
        if (!m_items.Add(item))
            delete item;
    }
    for (const GoodsRow& row : GOODS_ROWS) {
        if (!addGoods(row))
            return false;
    }
    // The ending item needs no resource check.
    CItem* ending = new CEndingItem(ENDING_ITEM_NAME, context, m_scope);
    if (!m_items.Add(ending))
        delete ending;
    return true;
}

bool CCharacter::BuildCues(const CharacterScene& scene, std::string& missing) {
    for (const SoundCueRow& row : SOUND_CUE_ROWS) {
        // Table slots count from 1: slot 1 fills m_cues[0], and a slot outside 1..CUE_SLOT_COUNT
        // is skipped.
        const int slot = row.slot - 1;
        if (slot < 0 || slot >= CUE_SLOT_COUNT)
            continue;
        // The hook is made first and then attached to the scoped node as its render hook.
        m_cues[slot].reset(new CSoundCueHook(scene.sound, row.cue));
        CTransform* node = ResolveTransform(FindTransformHandle(row.node, m_scope));
        if (!node) {
            missing = row.node + m_scope;
            return false;
        }
        node->SetRenderHook(m_cues[slot].get());
        // The handle, not the pointer, is kept; the destructor resolves it again.
        m_cueNodes[slot] = node->GetTransformHandle();
    }
    return true;
}

// Every set a motion plays and every node a linked motion moves must be
// loaded before the prototypes are built on them.
bool CCharacter::BuildActions(const CharacterScene& scene, std::string& missing) {
    for (const ActionPrototypeRow& row : ActionPrototypeTable()) {
        if (row.animationSet && !Require(row.animationSet, RT_ANIMATION_SET, missing))
            return false;
        // Both links of a row are checked, and a null name means no link.
        for (const LinkRef* link : {&row.parent, &row.moved}) {
            if (!link->name)
                continue;
            std::string node;
            if (link->source == LINK_NODE) {
                node = link->name;
            } else if (auto* goods = dynamic_cast<CGoodsItem*>(m_items.Find(link->name))) {
                // Item links name a goods item: carried links need its handling node, the others
                // its initial node.
                node = link->source == LINK_ITEM_CARRIED ? goods->GetHandlingNodeName() : goods->GetInitNodeName();
            } else {
                // A name that is no goods item becomes the failure itself.
                missing = link->name;
                return false;
            }
            if (!Require(node + m_scope, RT_TRANSFORM, missing))
                return false;
        }
    }
    PrototypeContext context;
    context.owner = m_body;
    context.scope = m_scope;
    context.items = &m_items;
    context.callbacks = this;
    context.renderer = scene.renderer;
    RegisterActionPrototypes(*this, context);
    return true;
}

// The show goes to m_show's reset; with null she has no show, and Update and HitTestTv skip it.
void CCharacter::SetShow(ITvShow* show) { m_show.reset(show); }

// Returns null for a slot outside 0..CUE_SLOT_COUNT-1 or for one never filled.
const CSoundCueHook* CCharacter::GetCue(int slot) const {
    return slot >= 0 && slot < CUE_SLOT_COUNT ? m_cues[slot].get() : nullptr;
}

int CCharacter::GetCueCount() const {
    int count = 0;
    for (const auto& cue : m_cues)
        count += cue ? 1 : 0;
    return count;
}

CTransform* CCharacter::GetShadow() const { return ResolveTransform(m_shadow); }
CTransform* CCharacter::GetOldTv() const { return ResolveTransform(m_oldTv); }
CTransform* CCharacter::GetNewTv() const { return ResolveTransform(m_newTv); }

// Console commands: each known word returns true even when its arguments are missing, after
// printing its usage; unknown words go to the AI player base.
bool CCharacter::HandleCommand(std::ostream& out, const std::string& command, const std::vector<std::string>& args) {
    if (IsWord(command, "buy")) {
        if (args.empty())
            out << "name buy itemname\n";
        else
            m_pendingPurchase = args[0];
        return true;
    }
    if (IsWord(command, "waste")) {
        if (args.empty()) {
            out << "name waste itemname\n";
        } else if (CItem* item = m_items.Find(args[0])) {
            item->SetOwned(false);
        }
        return true;
    }
    if (IsWord(command, "items")) {
        for (CItem* item : m_items.List()) {
            // Kinds print as a for accessory, c for cloth and t for anything else; then o or x for
            // owned and a bracketed o or x for collected, e.g. "name(c, 500) o(x)".
            const char kind = item->IsAccessory() ? 'a' : item->IsCloth() ? 'c' : 't';
            out << item->GetName() << "(" << kind << ", " << item->GetPrice() << ") " << (item->IsOwned() ? "o" : "x")
                << (item->IsCollected() ? "(o)" : "(x)") << "\n";
        }
        return true;
    }
    if (IsWord(command, "accessory")) {
        // Exactly one argument is needed, and the item's worn state is toggled.
        CItem* item = args.size() == 1 ? m_items.Find(args[0]) : nullptr;
        if (!item) {
            out << "name accessory itemname\n";
        } else if (item->IsWorn()) {
            item->TakeOff();
        } else {
            item->PutOn();
        }
        return true;
    }
    if (IsWord(command, "cloth")) {
        ChangeCloth(args);
        return true;
    }
    if (IsWord(command, "itemcomplete")) {
        for (CItem* item : m_items.List()) {
            // Gives every unowned item except the ending item.
            if (!item->IsOwned() && !item->IsEndingItem())
                item->SetOwned(true);
        }
        return true;
    }
    return CAiPlayer::HandleCommand(out, command, args);
}

int CCharacter::Update(ISetting* setting, CRenderManager* renderManager, CSoundManager* soundManager, CWorld& world,
                       bool clicked, float step) {
    int result = 0;
    // While the show's update reports it busy, the step is zeroed so that the AI player base does
    // not move her on.
    if (m_show && m_show->Update(setting, renderManager, soundManager, world, *this, clicked, step)) {
        step = 0.0f;
    } else if (m_showPending) {
        m_showPending = 0;
        m_tvShownToday = 1;
        // A show requested by callback is presented only when no show update is busy; tvShownToday
        // is set even when no item is picked.
        CItem* item = PickTvItem();
        if (item && m_show)
            m_show->Present(item, renderManager, *this);
    }
    // An ending requested by callback is reported once, as result 1.
    if (m_endingPending) {
        m_endingPending = 0;
        result = 1;
    }
    CAiPlayer::Update(setting, renderManager, world, step);
    const Vec3 position = GetPosition();
    PlaceShadow(position);
    CTransform* root = m_body ? m_body->GetRootTransform() : nullptr;
    // The focus point is her position carried into the root's parent frame and raised 30 units; it
    // is added only while the root is visible.
    if (root && m_focus && root->GetChannelValue(CTransform::TC_VISIBLE) > 0.0f) {
        Vec3 focus = position;
        if (CTransform* parent = root->GetParent())
            focus.TransformCoord(parent->GetWorldMatrix());
        m_focus->AddFocusPoint(focus.x, focus.y + 30.0f, focus.z, 100.0f);
    }
    if (m_hairSetUp)
        CharacterHair().Update();
    // Both osageBexla nodes are made visible every frame.
    SetNodeVisible(FindTransformHandle("osageBexlaR", m_scope), true);
    SetNodeVisible(FindTransformHandle("osageBexlaL", m_scope), true);
    return result;
}

// The shadow is a node of her model, so it hangs below the root that her
// motions place and turn: the room point is carried into its parent's frame,
// built from the local matrices up to and including that root, so that it
// does not move twice with her.
void CCharacter::PlaceShadow(const Vec3& position) {
    CTransform* shadow = GetShadow();
    if (!shadow)
        return;
    CTransform* root = m_body ? m_body->GetRootTransform() : nullptr;
    CMatrix frame;
    int depth = 0;
    // The walk from the shadow's parent upward stops once the root is included, at
    // MAX_SCENE_DEPTH, or at the top when the root is not above the shadow.
    for (CTransform* node = shadow->GetParent(); node && depth < MAX_SCENE_DEPTH; node = node->GetParent(), ++depth) {
        CMatrix product;
        frame = node->GetLocalMatrix().PreMultiply(product, frame);
        if (node == root)
            break;
    }
    CMatrix inverse;
    frame.GetInverse(inverse);
    Vec3 local(position.x, SHADOW_HEIGHT, position.z);
    // The inverse frame takes the room point, at height SHADOW_HEIGHT, into the shadow parent's
    // coordinates, so after the chain's own transforms the shadow lands on that point.
    local.TransformCoord(inverse);
    shadow->SetTranslation(local.x, local.y, local.z);
}

void CCharacter::Serialize(CSavedState& state, bool storing) {
    CAiPlayer::Serialize(state, storing);
    // Items are stored in their own section of the saved state, after the base.
    m_items.Serialize(state.items, storing);
}

void CCharacter::AfterLoad() {
    CAiPlayer::AfterLoad();
    m_items.AfterLoad();
    // An empty word list puts on a random owned cloth.
    ChangeCloth({});
    // Her sleeping action is "sleep"; there is no action of the name
    // "sleep00" to go back to.
    if (GetStats().bsl)
        Request(CActRequest("sleep"));
    // Only the first ending item counts; without one, the old TV stays shown.
    bool endingOwned = false;
    for (CItem* item : m_items.List()) {
        if (item->IsEndingItem()) {
            endingOwned = item->IsOwned();
            break;
        }
    }
    SetNodeVisible(m_oldTv, !endingOwned);
    SetNodeVisible(m_newTv, endingOwned);
}

// Asleep, she wears pajamaOrange when it is a candidate; otherwise a random owned cloth.
void CCharacter::RefreshCloth() {
    if (GetStats().bsl)
        ChangeCloth({"pajama"});
    else
        ChangeCloth({});
}

// Free items are left out: 8 priced items of which 6 are collected give 0.75, and with none priced
// the ratio is 0.
float CCharacter::GetCollectionRatio() const {
    int priced = 0;
    int collected = 0;
    for (CItem* item : m_items.List()) {
        if (item->GetPrice() == 0)
            continue;
        ++priced;
        collected += item->IsCollected() ? 1 : 0;
    }
    return priced ? (float)collected / (float)priced : 0.0f;
}

bool CCharacter::HitTestTv(CRenderManager* renderManager, int x, int y) {
    return m_show && m_show->IsPresenting() && m_show->HitTest(renderManager, x, y);
}

int CCharacter::OnRequest(CActRequest& out, const std::string& previousName, const CActRequest& request) {
    if (IsWalkName(request.name)) {
        // A walk repeating the previous one is sent again once with "continue" appended, replacing
        // it; one already carrying "continue" passes on unchanged.
        if (previousName == request.name && !HasWord(request.words, "continue")) {
            out = request;
            out.words.push_back("continue");
            return HOOK_REPLACE;
        }
        // Detours are bounded: from one standing point the detour of one
        // obstacle may lead through another and back.
        if (request.words.size() >= 2 && GetWalkTest() && m_walkDetours < MAX_WALK_DETOURS) {
            // The first two words are the target's x and z; atof gives 0 for text that is not a
            // number.
            const Vec3 target((float)std::atof(request.words[0].c_str()), 0.0f,
                              (float)std::atof(request.words[1].c_str()));
            const Vec3 position = GetPosition();
            Vec3 detour;
            // A detour that is found is inserted ahead as a walk to the detour point, unless it
            // repeats the last detour from the same spot.
            if (GetWalkTest()->Test(detour, position, target) && !IsSameDetourAgain(position, detour)) {
                out = CActRequest(request.name, detour.x, detour.z);
                ++m_walkDetours;
                m_lastDetour = detour;
                m_lastDetourFrom = position;
                m_hasLastDetour = true;
                return HOOK_INSERT;
            }
        }
    }
    // Any request started unchanged resets the count, so the next walk may again detour up to
    // MAX_WALK_DETOURS times.
    m_walkDetours = 0;
    return HOOK_START;
}

// The detour walk has already been tried from this very spot and got her no
// further (a walk that cannot move ends at once): walking straight instead
// keeps her from detouring to the same point in every update.
bool CCharacter::IsSameDetourAgain(const Vec3& position, const Vec3& detour) const {
    // Points within 0.01 on x and z count as the same, and y is ignored; only the first detour of
    // a new walk, with the count at 0, is compared.
    const float near = 0.01f;
    return m_hasLastDetour && std::fabs(detour.x - m_lastDetour.x) < near &&
           std::fabs(detour.z - m_lastDetour.z) < near && std::fabs(position.x - m_lastDetourFrom.x) < near &&
           std::fabs(position.z - m_lastDetourFrom.z) < near && m_walkDetours == 0;
}

Vec3 CCharacter::GetPosition() {
    Vec3 position;
    if (!m_body)
        return position;
    // Her place is the body chain's position on the floor plane, plus the root's animated x and z
    // translation channels.
    CMatrix chain;
    m_body->GetChainMatrix(chain);
    position = MatrixPosition(chain);
    position.y = 0.0f;
    if (CTransform* root = m_body->GetRootTransform()) {
        position.x += root->GetChannelValue(CTransform::TC_TRANSLATION_X);
        position.z += root->GetChannelValue(CTransform::TC_TRANSLATION_Z);
    }
    return position;
}

bool CCharacter::GetActionStart(const std::string& actionName, Vec3& position) const {
    CAct* act = FindAction(actionName);
    if (!act)
        return false;
    // The start is the position of the action's reference chain matrix; false when no action has
    // that name.
    position = MatrixPosition(act->GetReferenceChainMatrix());
    return true;
}

void CCharacter::ChangeAccessory(const std::vector<std::string>& words) {
    // All owned accessories come off first.
    TakeOffAllAccessories();
    // Without "select", she at most puts on bexlaMimi, with chance 0.1 and only when it is owned.
    if (words.empty() || words[0] != "select") {
        if (RandUnit() < 0.1f) {
            CItem* bexla = m_items.Find("bexlaMimi");
            if (bexla && bexla->IsOwned())
                bexla->PutOn();
        }
        return;
    }
    // Owned accessories are sorted by category 0 to 4, and other categories are ignored; category
    // 4 holds the set pieces.
    std::vector<CAccessoryItem*> groups[5];
    int total = 0;
    for (CItem* item : m_items.List()) {
        CAccessoryItem* accessory = item->IsAccessory() ? dynamic_cast<CAccessoryItem*>(item) : nullptr;
        if (!accessory || !accessory->IsOwned())
            continue;
        const int category = accessory->GetCategory();
        if (category < 0 || category > 4)
            continue;
        groups[category].push_back(accessory);
        ++total;
    }
    // With nothing owned there is nothing to choose (and no share to divide).
    if (total == 0)
        return;
    bool enabled[4] = {true, true, true, true};
    // A set is worn with chance equal to the set pieces' share of all owned accessories, and only
    // when all its partners are owned; it then closes the categories it fills. Example: 2 set
    // pieces among 10 give 0.2.
    const float setShare = (float)groups[4].size() / (float)total;
    auto owns = [this](const char* name) {
        CItem* item = m_items.Find(name);
        return item && item->IsOwned();
    };
    for (CAccessoryItem* piece : groups[4]) {
        if (piece->GetName() == "haibane") {
            if (RandUnit() < setShare && owns("haibaneRing")) {
                PutOnItem("haibane");
                PutOnItem("haibaneRing");
                enabled[0] = false;
            }
        } else if (piece->GetName() == "etonaOsage") {
            if (RandUnit() < setShare && owns("etonaWing") && owns("etonaKubiwa") && owns("etonaBraceletR") &&
                owns("etonaBraceletL")) {
                PutOnItem("etonaOsage");
                PutOnItem("etonaWing");
                PutOnItem("etonaKubiwa");
                PutOnItem("etonaBraceletR");
                PutOnItem("etonaBraceletL");
                enabled[0] = enabled[1] = enabled[3] = false;
            }
        }
    }
    for (int g = 0; g < 4; ++g) {
        const int size = (int)groups[g].size();
        if (!enabled[g] || size == 0)
            continue;
        // An open category gets one random piece with chance 1.5 times its share: 3 of 10 owned
        // gives 0.45, while 7 of 10 gives 1.05, a certain pick.
        if (RandUnit() < (float)size / (float)total * 1.5f)
            groups[g][Rand() % size]->PutOn();
    }
}

void CCharacter::ChangeCloth(const std::vector<std::string>& words) {
    const bool quillomb = m_setting && m_setting->IsQuillombMode();
    std::vector<CItem*> candidates;
    for (CItem* item : m_items.List()) {
        if (!item->IsCloth() || !item->IsOwned())
            continue;
        CClothItem* cloth = dynamic_cast<CClothItem*>(item);
        const bool marked = cloth && cloth->GetSelectionFlag() != 0;
        // When IsQuillombMode holds, only clothDefault is left out; otherwise items with a nonzero
        // selection flag are. Every owned cloth is taken off either way.
        const bool excluded = quillomb ? item->GetName() == "clothDefault" : marked;
        if (!excluded)
            candidates.push_back(item);
        item->TakeOff();
    }
    // With no candidate, clothDefault is put on by name.
    if (candidates.empty()) {
        PutOnItem("clothDefault");
        return;
    }
    if (!words.empty()) {
        // "pajama" means pajamaOrange; a wanted name not among the candidates falls through to the
        // random pick.
        const std::string wanted = words[0] == "pajama" ? std::string("pajamaOrange") : words[0];
        for (CItem* item : candidates) {
            if (item->GetName() == wanted) {
                item->PutOn();
                return;
            }
        }
    }
    candidates[Rand() % (int)candidates.size()]->PutOn();
}

void CCharacter::RoomOut(const std::vector<std::string>& words) {
    CTransform* root = m_body ? m_body->GetRootTransform() : nullptr;
    if (words.empty() || !root)
        return;
    // "in" shows the root and "out" hides it; any other word moves it to (0, -2000, -2000).
    if (words[0] == "in") {
        root->SetVisible(1.0f);
    } else if (words[0] == "out") {
        root->SetVisible(0.0f);
    } else {
        root->SetTranslation(0.0f, -2000.0f, -2000.0f);
    }
}

void CCharacter::Eaten(const std::vector<std::string>& words) {
    if (words.empty())
        return;
    // The named item stops being owned; an unknown name does nothing.
    if (CItem* item = m_items.Find(words[0]))
        item->SetOwned(false);
}

void CCharacter::OnShowCallback(const std::vector<std::string>&) { m_showPending = 1; }

void CCharacter::OnEndingCallback(const std::vector<std::string>&) { m_endingPending = 1; }

// Reads and clears the flag, so each request is taken only once.
bool CCharacter::TakeShowPending() {
    const bool pending = m_showPending != 0;
    m_showPending = 0;
    return pending;
}

bool CCharacter::TakeEndingPending() {
    const bool pending = m_endingPending != 0;
    m_endingPending = 0;
    return pending;
}

CItem* CCharacter::PickTvItem() {
    std::vector<CItem*> candidates;
    std::vector<CItem*> uncollected;
    const uint32_t money = GetStats().mny;
    for (CItem* item : m_items.List()) {
        // The free items are not the show's to sell: never offered, and one
        // thrown away does not keep the ending from coming last.
        if (!IsPresentable(*item))
            continue;
        // Unowned, affordable items are offered, goods four times as often as each accessory or
        // cloth: one goods item and two clothes make six entries, with the goods drawn at 4/6.
        if (!item->IsOwned() && !item->IsEndingItem() && (uint32_t)item->GetPrice() <= money) {
            const int entries = item->IsAccessory() || item->IsCloth() ? 1 : 4;
            candidates.insert(candidates.end(), entries, item);
        }
        if (!item->IsCollected())
            uncollected.push_back(item);
    }
    // When the ending item is the only one still uncollected, it is returned whatever the money.
    if (uncollected.size() == 1 && uncollected[0]->IsEndingItem())
        return uncollected[0];
    if (candidates.empty())
        return nullptr;
    // Null when nothing is both unowned and affordable.
    return candidates[Rand() % (int)candidates.size()];
}

void CCharacter::PutOnItem(const std::string& name) {
    if (CItem* item = m_items.Find(name))
        item->PutOn();
}

void CCharacter::TakeOffAllAccessories() {
    for (CItem* item : m_items.List()) {
        // Only owned accessories are taken off.
        if (item->IsAccessory() && item->IsOwned())
            item->TakeOff();
    }
}
