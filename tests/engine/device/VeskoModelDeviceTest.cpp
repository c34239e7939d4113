// The character's generated models (model archive 4) loaded through every
// chunk loader of the Windows build, her pictures found through texture list
// 4, and her rest pose drawn skinned and lit on the real device.
#include <gtest/gtest.h>

#include <windows.h>
#include <d3d8.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/archive/ArchiveOpeners.h"
#include "engine/archive/ArchiveTable.h"
#include "engine/archive/DataFolder.h"
#include "engine/archive/ModelLoader.h"
#include "engine/archive/ModelPathPrefix.h"
#include "engine/camera/CameraResource.h"
#include "engine/core/FrameStamp.h"
#include "engine/drawlist/DrawList.h"
#include "engine/light/Light.h"
#include "engine/light/LightSet.h"
#include "engine/math/Vec3.h"
#include "engine/resource/ResourceManager.h"
#include "engine/scene/ModelInstanceNode.h"
#include "engine/scene/Transform.h"
#include "engine/shader/Shader.h"
#include "engine/texture/Texture.h"
#include "engine/texture/d3d/D3dTextureDevice.h"
#include "engine/render/RenderHooks.h"
#include "tests/engine/device/DeviceFixture.h"
#include "tests/engine/render/PassRenderer.h"
#include "tests/support/PictureCompare.h"

namespace {

// The window and back-buffer size. The projection's aspect is 120/200 = 0.6, and the probe mapping
// below works out to 200/110, or about 1.82 pixels per room unit.
constexpr int WIDTH = 120, HEIGHT = 200;
// Each name is loaded from "model/vesko/" in model archive 4. Each walk must finish, accept more
// than two chunks and refuse none.
const char* const FILES[] = {
    "vesko.hgm",    "veskoNagasode.hgm", "cloth.hgm",    "dynamicsClothPink.hgm", "dynamicsClothBlue.hgm", "chuchu.hgm",
    "katahimo.hgm", "miniSkirt.hgm",     "nagasode.hgm", "tightSkirt.hgm",        "etonaDress.hgm"};

// Counts calls of the missing-resource handler installed in SetUp. SetUp zeroes it, so the check
// after the loads covers only this test's loads.
int g_missing = 0;

class VeskoModelDeviceTest : public ::testing::Test {
protected:
    // Skips when the generated table has no directory for model slot 4. Otherwise it enters a
    // fresh data folder under the temp directory before creating the window and the renderer on
    // it.
    void SetUp() override {
        if (!GENERATED_ARCHIVE_DIRECTORIES[ArchiveSlot(AK_MODEL, 4)])
            GTEST_SKIP() << "this build has no generated archive table";
        data.Enter(std::filesystem::temp_directory_path() / "deskmate-vesko-device");
        window = MakeDeviceTestWindow(WIDTH, HEIGHT);
        ASSERT_NE(window, nullptr);
        renderer = std::make_unique<CPassRenderer>(window, WIDTH, HEIGHT, true, true);
        ASSERT_NE(renderer->GetDevice(), nullptr);
        g_missing = 0;
        // The lambda captures nothing, so it converts to a plain function pointer and can only
        // count into the global.
        SetMissingResourceHandler([](void*) { ++g_missing; });
    }
    // Undoes SetUp in reverse order. The window is destroyed only if one was made.
    void TearDown() override {
        SetMissingResourceHandler(nullptr);
        renderer.reset();
        if (window)
            DestroyWindow(window);
        data.Leave();
    }

    GeneratedDataRun data;
    HWND window = nullptr;
    std::unique_ptr<CPassRenderer> renderer;
};

TEST_F(VeskoModelDeviceTest, HerModelsLoadAndHerRestPoseDrawsSkinnedAndLit) {
    CResourceManager* registry = renderer->GetResourceManager();
    CTransform* sceneRoot = GetRootTransform();
    // A hidden subtree made the default parent. Nodes created while the models load hang here and
    // are not drawn.
    CTransform* templates = new CTransform("veskoTestTemplates");
    templates->SetParent(sceneRoot);
    templates->SetVisible(0.0f);
    SetDefaultParent(templates);
    // The archive stays open only for the loads. It is released before the missing-resource count
    // is checked.
    std::unique_ptr<CDataArchive> archive(OpenModelArchive(4));
    ASSERT_TRUE(archive);
    SetModelPathPrefix(4);
    for (const char* file : FILES) {
        ChunkWalkResult walk = LoadModelFromArchive(registry, archive.get(), std::string("model/vesko/") + file);
        EXPECT_TRUE(walk.complete) << file;
        EXPECT_GT(walk.accepted, 2) << file;
        EXPECT_EQ(walk.refused, 0) << file;
    }
    archive.reset();
    EXPECT_EQ(g_missing, 0);

    // The face: one texture with the twelve frames of list 4.
    CTexture* face = dynamic_cast<CTexture*>(registry->Find("vesko_face", RT_TEXTURE));
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->GetFrameCount(), 12);
    for (const char* material : {"vesko2003E_m0", "vesko2003E_m1", "clothPink2m0", "miniSkirt_m4"}) {
        CShader* shader = dynamic_cast<CShader*>(registry->Find(material, RT_SHADER));
        ASSERT_NE(shader, nullptr) << material;
        EXPECT_NE(shader->GetTexture(), nullptr) << material;
    }

    // Her copy and her everyday dress in the scene, lit as the room lights her.
    CTransform* mainRoot = new CTransform("veskoTestMain");
    mainRoot->SetParent(sceneRoot);
    SetDefaultParent(mainRoot);
    // Grey ambient at 0.3 plus a 0.8 point light in slot 0, hung under a transform at (100, 200,
    // 300).
    CAmbientLight ambient;
    ambient.SetColor(ColorRGBA(0.3f, 0.3f, 0.3f, 1.0f));
    CTransform* lamp = new CTransform("veskoTestLamp");
    lamp->SetTranslation(100, 200, 300);
    CPointLight* light = new CPointLight("veskoTestLight");
    light->SetParent(lamp);
    light->SetColor(ColorRGBA(0.8f, 0.8f, 0.8f, 1.0f));
    CLightSet lights;
    lights.SetAmbient(&ambient);
    lights.SetLight(0, light);
    // Both instances use the "::the" suffix. Their nodes are then found by name with that suffix,
    // as "veskoRoot::the" below shows.
    CModelInstanceNode body("veskoTestBody", "vesko2002", RT_TRANSFORM, "::the");
    CModelInstanceNode dress("veskoTestDress", "vesko_clothStandard", RT_TRANSFORM, "::the");
    ASSERT_TRUE(body.GetRoot() && dress.GetRoot());
    body.GetRoot()->SetLightSetTree(lights.GetLightSetHandle());
    dress.GetRoot()->SetLightSetTree(lights.GetLightSetHandle());
    CTransform* scaled = dynamic_cast<CTransform*>(registry->Find("veskoRoot::the", RT_TRANSFORM));
    ASSERT_NE(scaled, nullptr);
    scaled->SetScale(16.66f, 16.66f, 16.66f);
    // Accessories are worn only when bought.
    const char* const accessories[] = {
        "cap_Mugiwara",  "cap_Nurse",      "cap_Maid",      "capBexlaPapa",    "shampooHat",   "capNeneko",
        "capHelmet",     "capAlian",       "osageSpin",     "capSummer",       "capAoringo",   "capGreenBeret",
        "capAntena",     "capWitch",       "capAkazukin",   "capRibbonDeFron", "capKosmos",    "kitarou",
        "mimi_nekoMimi", "mimi_kumaMimi",  "mimi_usaMimi",  "mimiAsuka",       "multiSensor2", "osageBexla",
        "mimiSaru",      "mimiRei",        "mimiMomo",      "glass_kurobuchi", "glassStar",    "sippo_neko",
        "sippoSaru",     "henshinBelt",    "angelWing",     "angelRing",       "osageEtona",   "etonaWing",
        "etonaKubiwa",   "etonaBraceletR", "etonaBraceletL"};
    // Each accessory must exist, since ASSERT stops the test otherwise. Each is hidden so only the
    // body and dress are drawn.
    for (const char* name : accessories) {
        CTransform* t = dynamic_cast<CTransform*>(registry->Find((std::string(name) + "::the").c_str(), RT_TRANSFORM));
        ASSERT_NE(t, nullptr) << name;
        t->SetVisible(0.0f);
    }

    // From the front at her middle; 110 room units fill the height.
    CTransform* cameraPlace = new CTransform("veskoTestCameraPlace");
    CMatrix view, place, projection;
    // The eye sits 400 units in front, at height 52, looking straight at (0, 52, 0).
    view.SetLookAtRH(Vec3(0, 52, 400), Vec3(0, 52, 0), Vec3(0, 1, 0));
    cameraPlace->SetLocalMatrix(view.GetInverse(place));
    CCameraResource* camera = new CCameraResource("veskoTestCamera");
    camera->SetParent(cameraPlace);
    // A vertical field of 2·atan(55/400) spans 110 units at distance 400. So the plane z = 0 shows
    // heights from -3 to 107. The far plane passed here and the far distance both equal 2000.
    projection.SetPerspectiveFovRH(2 * std::atan(55.0f / 400), float(WIDTH) / HEIGHT, 10, 2000);
    camera->SetProjection(projection);
    camera->SetFarDistance(2000);
    CSceneDrawList list(0, 1024, 1024, 16, 1024);
    // Runs on each Pass. It adds the main tree and then advances the frame stamp, so each pass
    // counts as a new frame.
    renderer->queue = [&] {
        list.AddTree(mainRoot, camera, true);
        AdvanceFrameStamp();
    };
    IDirect3DDevice8* device = renderer->GetDevice();
    // Cleared to opaque black, which is why background probes expect a channel sum under 30.
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    // The scene is ended before the back buffer is read and is reopened afterwards, so later
    // passes run inside a scene again.
    renderer->Pass();
    device->EndScene();
    RgbPicture drawn;
    ASSERT_TRUE(ReadBackBuffer(device, drawn));
    // The picture is written beside the test program for inspection. It then must match the kept
    // reference with a mean channel difference under 3 and under 2% of pixels changed.
    WriteRgbPng(BesideTestProgram("vesko_device.png"), drawn);
    PictureDifference d = CompareWithKept(drawn, DESKMATE_SOURCE_DIR "/tests/engine/device/vesko_device_reference.png");
    ASSERT_TRUE(d.sameSize);
    EXPECT_LT(d.meanChannelDifference, 3.0);
    EXPECT_LT(d.changedShare, 0.02);
    // Maps a point in z = 0 to a pixel. For example, the cheek at (3, 84) gives x = int(60 +
    // 3·1.818) = 65 and y = int(100 − 32·1.818) = 41. Above the head, y = 106 gives row 1.
    auto at = [&](float x, float y, int rgb[3]) {
        // Room units in the plane z = 0 to pixels.
        const float perUnit = HEIGHT / 110.0f;
        return ReadBackBufferPixel(device, int(WIDTH / 2 + x * perUnit), int(HEIGHT / 2 - (y - 52) * perUnit), rgb);
    };
    struct Probe {
        const char* what;
        float x, y;
        int kind; // 0 background, 1 skin, 2 the blue dress, 3 hair
    };
    const Probe probes[] = {
        {"above her head", 0, 106, 0}, {"beside her knees", 45, 25, 0}, {"her cheek", 3, 84, 1},
        {"her dress", 0, 60, 2},       {"her knee", 4, 25, 1},          {"the top of her hair", 0, 98, 3},
    };
    for (const Probe& p : probes) {
        int rgb[3] = {-1, -1, -1};
        ASSERT_TRUE(at(p.x, p.y, rgb)) << p.what;
        SCOPED_TRACE(std::string(p.what) + ": " + std::to_string(rgb[0]) + " " + std::to_string(rgb[1]) + " " +
                     std::to_string(rgb[2]));
        // Skin must be reddish with red over 120 and red > green > blue. The dress must be bluer
        // than red by more than 20. Hair must be redder than blue by more than 20 but below 230
        // red.
        switch (p.kind) {
        case 0: EXPECT_LT(rgb[0] + rgb[1] + rgb[2], 30); break;
        case 1:
            EXPECT_GT(rgb[0], 120);
            EXPECT_GT(rgb[0], rgb[1]);
            EXPECT_GT(rgb[1], rgb[2]);
            break;
        case 2: EXPECT_GT(rgb[2], rgb[0] + 20); break;
        case 3:
            EXPECT_GT(rgb[0], rgb[2] + 20);
            EXPECT_LT(rgb[0], 230);
            break;
        }
    }
    // Reopens the scene ended before the read-back.
    device->BeginScene();

    // The pink dress instead: its skirt swings on the CPU (a dynamics bone);
    // its first frames start from the rigid pose, so the skirt is where it was bound.
    dress.GetRoot()->SetVisible(0.0f);
    CModelInstanceNode pink("veskoTestPink", "clothPink2", RT_TRANSFORM, "::the");
    ASSERT_NE(pink.GetRoot(), nullptr);
    pink.GetRoot()->SetLightSetTree(lights.GetLightSetHandle());
    // Three passes, each a new frame through the queue. Only the last frame's picture is probed.
    for (int frame = 0; frame < 3; ++frame) {
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
        renderer->Pass();
    }
    device->EndScene();
    // At x = 2, height 62 maps to row 63 and 46 to row 110. Both must be pink: red over 120 and
    // above blue by more than 20.
    for (float y : {62.0f, 46.0f}) { // the bodice and the skirt
        int rgb[3] = {-1, -1, -1};
        ASSERT_TRUE(at(2, y, rgb));
        EXPECT_GT(rgb[0], rgb[2] + 20) << y << ": " << rgb[0] << " " << rgb[1] << " " << rgb[2];
        EXPECT_GT(rgb[0], 120) << y;
    }
    // Reopens the scene for whatever runs after the test.
    device->BeginScene();
}

} // namespace
