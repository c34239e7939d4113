/*
 * Builds, in a registry of its own, the node and bone trees, animation sets, shaders and one
 * texture that CCharacter::Assemble looks up for "vesko", then assembles her against them. The
 * constructor points CurrentResourceManager at that registry before building anything. The
 * destructor frees the character before putting the saved manager back. Node and Shader leave out
 * every name in the skip set. RecordingTextureBinder stands in for the texture device and records
 * what is loaded and bound.
 */
#pragma once
// A small stand-in for her loaded data: every model top, node, bone and
// animation set that her assembly looks up, in a registry of its own, laid
// out as her files are (body and clothes as templates, goods models
// "<name>Root" > "<name>Init" > "<name>Handling" > view node, the room TVs
// in the tv model, sound nodes in the models that play them). Names in skip
// are left out, so a test can take one away.
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "character/Character.h"
#include "character/item/Catalogue.h"
#include "character/item/TextureSwap.h"
#include "character/preload/PreloadLists.h"
#include "engine/anim/AnimationSet.h"
#include "engine/core/FrameStamp.h"
#include "engine/resource/ResourceManager.h"
#include "engine/scene/Bone.h"
#include "engine/scene/Transform.h"

// Texture swaps without a device: a texture not loaded is made on the spot;
// every shader set is recorded.
class RecordingTextureBinder : public ITextureBinder {
public:
    // Returns null for names in unavailable. Any other name is recorded and gets a new texture
    // resource on every call, with no lookup of an existing one.
    CResource* FindOrLoadTexture(const std::string& fileName) override {
        if (unavailable.count(fileName))
            return nullptr;
        made.push_back(fileName);
        return new CResource(fileName.c_str(), RT_TEXTURE);
    }
    void SetShaderTexture(CResource* shader, CResource* texture) override {
        // Recorded as "shader=texture" by resource name, in call order, so a test can check which
        // swaps were applied.
        applied.push_back(shader->GetName() + "=" + texture->GetName());
    }
    std::vector<std::string> made;
    std::vector<std::string> applied;
    std::set<std::string> unavailable; // files that cannot be had
};

struct VeskoFixture {
    // Passed to Assemble as the scope and appended to shader names; Scoped appends it to the names
    // it looks up.
    static constexpr const char* SCOPE = "::the";

    // The saved pointer is what the destructor restores, so it must be read before
    // CurrentResourceManager is repointed.
    explicit VeskoFixture(std::set<std::string> skip = {}) : saved(CurrentResourceManager), m_skip(std::move(skip)) {
        CurrentResourceManager = &registry;
        SetDefaultParent(nullptr);
        mainRoot = new CTransform("renderRootMain");
        BuildBody();
        BuildClothes();
        BuildGoods();
        // Each set not skipped is made with length 30. The pointer is not kept, so the registry
        // alone is left to reach it.
        for (const char* set : CHARACTER_ANIMATION_SETS) {
            if (!m_skip.count(set)) {
                auto* animation = new CAnimationSet(set);
                animation->SetLength(30.0f);
            }
        }
        // The shaders of her swaps, as her instance's copies.
        for (const ClothRow& row : CLOTH_ROWS)
            for (int i = 0; i < row.swapCount; ++i)
                Shader(row.swaps[i].material);
        // Only the first body variant row's swap materials get shaders.
        for (int i = 0; i < BODY_VARIANT_ROWS[0].swapCount; ++i)
            Shader(BODY_VARIANT_ROWS[0].swaps[i].material);
        // One texture already loaded; the others come through the binder.
        new CResource("vesko_skinArm.tga", RT_TEXTURE);
    }
    ~VeskoFixture() {
        // Freed while the registry is still the current manager, before the saved one is restored.
        character.reset();
        SetDefaultParent(nullptr);
        CurrentResourceManager = saved;
    }

    // A fresh scene is built from the public fields on each call, so a test sets setting or focus
    // first. Storing the new character frees the one from any earlier call.
    CCharacter* Assemble(std::string& missing, ITvShow* show = nullptr) {
        CharacterScene scene;
        scene.mainRoot = mainRoot;
        scene.textures = &binder;
        scene.setting = setting;
        scene.focus = focus;
        character.reset(CCharacter::Assemble("vesko", SCOPE, scene, show, missing));
        return character.get();
    }

    CTransform* Scoped(const std::string& name, int kind = RT_TRANSFORM) {
        // Null when the name plus SCOPE is not found or is not a CTransform.
        return dynamic_cast<CTransform*>(registry.Find((name + SCOPE).c_str(), kind));
    }

    CResourceManager* saved;
    CResourceManager registry;
    CTransform* mainRoot = nullptr;
    RecordingTextureBinder binder;
    ISetting* setting = nullptr;
    IFocusPointSink* focus = nullptr;
    std::unique_ptr<CCharacter> character;

private:
    // Returns null for a skipped name. A node whose parent is null is made as an unattached top,
    // so skipping a parent still creates its children, but detached.
    CTransform* Node(const std::string& name, CTransform* parent, int kind = RT_TRANSFORM) {
        if (m_skip.count(name))
            return nullptr;
        CTransform* node = kind == RT_BONE ? new CBone(name.c_str()) : new CTransform(name.c_str());
        if (parent)
            parent->AddChild(node);
        return node;
    }
    // Skipping matches the plain material name. The Find check makes one shader for a material
    // that several rows share.
    void Shader(const std::string& material) {
        const std::string name = material + SCOPE;
        if (!m_skip.count(material) && !registry.Find(name.c_str(), RT_SHADER))
            new CResource(name.c_str(), RT_SHADER);
    }

    void BuildBody() {
        CTransform* top = Node("vesko2002", nullptr);
        CTransform* root = Node("veskoRoot", top);
        // koshi sits 3 up from veskoRoot, and head 2 up from koshi.
        CTransform* koshi = Node("koshi", root, RT_BONE);
        if (koshi)
            koshi->SetTranslation(0.0f, 3.0f, 0.0f);
        Node("legL1", koshi, RT_BONE);
        Node("legR1", koshi, RT_BONE);
        CTransform* head = Node("head", koshi, RT_BONE);
        if (head)
            head->SetTranslation(0.0f, 2.0f, 0.0f);
        // Strands start sideways and backwards, so that they have somewhere to fall.
        struct Strand {
            std::vector<const char*> bones;
            float x, z;
        } strands[] = {
            {{"hairMomiL", "hairMomiLm", "hairMomiLe"}, 0.3f, 0.0f},
            {{"hairMomiR", "hairMomiRm", "hairMomiRe"}, -0.3f, 0.0f},
            {{"hairBackLA", "hairBackLAe"}, 0.1f, -0.3f},
            {{"hairBackRA", "hairBackRAe"}, -0.1f, -0.3f},
            {{"hairBackLB", "hairBackLBe"}, 0.15f, -0.25f},
            {{"hairBackRB", "hairBackRBe"}, -0.15f, -0.25f},
            {{"hairBackC", "hairBackCe"}, 0.0f, -0.35f},
        };
        for (const Strand& strand : strands) {
            CTransform* parent = head;
            for (const char* bone : strand.bones) {
                CTransform* node = Node(bone, parent, RT_BONE);
                // Unlike elsewhere, a skipped bone ends its strand, so the bones after it are
                // never made.
                if (!node)
                    break;
                // Example: hairMomiL gets (0.3, 0.2, 0) under head, then hairMomiLm gets (0.3, 0,
                // 0) under hairMomiL. Only the first bone of a strand is raised.
                node->SetTranslation(strand.x, parent == head ? 0.2f : 0.0f, strand.z);
                parent = node;
            }
        }
        for (const char* anchor : {"veskoHandlingC", "veskoHandlingR", "veskoHandlingL"})
            Node(anchor, koshi);
        // One node per accessory row, all under head.
        for (const AccessoryRow& row : ACCESSORY_ROWS)
            Node(row.modelNode, head);
        Node("osageBexlaR", head);
        Node("osageBexlaL", head);
        Node("vesko2003E", top);
        Node("maruKage", top);
    }

    void BuildClothes() {
        // The loop starts at 1, so BODY_MODEL_NAMES[0] gets no top here.
        for (int i = 1; i < BODY_MODEL_COUNT; ++i)
            Node(BODY_MODEL_NAMES[i], nullptr);
    }

    void BuildGoods() {
        // Builds the chain name+"Root" > "Init" > "Handling" > view, with the view at (1, 2, 3). A
        // skipped link leaves the nodes below it as unattached tops, and a skipped root comes back
        // as null.
        auto goods = [this](const GoodsRow& row) {
            const std::string name = row.name;
            CTransform* root = Node(name + "Root", nullptr);
            CTransform* init = Node(name + "Init", root);
            CTransform* handling = Node(name + "Handling", init);
            CTransform* view = Node(row.viewNode, handling);
            if (view)
                view->SetTranslation(1.0f, 2.0f, 3.0f);
            return root;
        };
        for (const GoodsRow& row : ROOM_PROP_ROWS) {
            CTransform* root = goods(row);
            // Only tv, door and chair get extra screen or sound nodes under their roots.
            if (name(row) == "tv") {
                Node("Tv", root);
                Node("tv2003lcdvc", root);
                Node("tvBrokenSound", root);
            } else if (name(row) == "door") {
                for (const char* sound :
                     {"doorOutSound", "doorInSound", "furoSound0", "furoSound1", "furoSound2", "furoSound3"})
                    Node(sound, root);
            } else if (name(row) == "chair") {
                Node("chairSound0", root);
                Node("chairSound1", root);
            }
        }
        for (const GoodsRow& row : GOODS_ROWS) {
            CTransform* root = goods(row);
            const std::string n = name(row);
            if (n == "kotatsu")
                Node("kotatsuBody", Scan("kotatsu"));
            else if (n == "lightSaber")
                Node("lightSaberSound", root);
            else if (n == "teleporter") {
                Node("teleporterSound0", root);
                Node("teleporterSound1", root);
            } else if (n == "conga") {
                for (const char* sound : {"congaSound0", "congaSound1", "congaSound2", "congaSound3"})
                    Node(sound, root);
            } else if (n == "otama")
                Node("otamaSound", root);
            else if (n == "bodyBlade")
                Node("bodyBladeSound", root);
        }
    }

    static std::string name(const GoodsRow& row) { return row.name; }
    // Looks up the plain name without SCOPE, unlike Scoped.
    CTransform* Scan(const char* plain) { return dynamic_cast<CTransform*>(registry.Find(plain, RT_TRANSFORM)); }

    // Names that Node, Shader and the animation loop leave out.
    std::set<std::string> m_skip;
};
